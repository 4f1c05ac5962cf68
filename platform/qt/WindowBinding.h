// The Qt side of a windowed control: owns its QWidget, turns the widget's Qt events into window
// messages for the control's WndProc, and keeps the window state that Win32 keeps for a window
// (client size reported by WM_SIZE, invalid region, vertical scroll bar). Private to the
// platform layer.
#pragma once

#include "platform/Controls.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <memory>

class QKeyEvent;
class QInputMethodEvent;
class QMouseEvent;
class QPaintEvent;

namespace quoril {

class DeviceContext;
class VerticalScrollBar;

/// The plain widget of TWinControl, TCustomControl and TForm: paints through its binding.
class ControlWidget : public QWidget {
public:
    explicit ControlWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    void SetBinding(WindowBinding* binding) { binding_ = binding; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WindowBinding* binding_ = nullptr;
};

class WindowBinding : public QObject {
public:
    /// How the widget's input is handled.
    enum class Input {
        /// The control handles everything (custom-drawn controls, forms, sheets).
        Own,
        /// A native Qt widget whose characters the control's DefaultHandler inserts (TEdit);
        /// keys without characters and unswallowed Ctrl+letter shortcuts still reach the widget.
        NativeCharactersByHandler,
        /// A native Qt widget that keeps its own handling of everything the control lets pass.
        Native,
    };

    /// Takes ownership of widget.
    WindowBinding(TWinControl* control, QWidget* widget, Input input, bool paints);
    ~WindowBinding() override;

    QWidget* Widget() const { return widget_; }
    TWinControl* Control() const { return control_; }
    /// The control whose window is widget, or null.
    static TWinControl* ControlOf(const QWidget* widget);

    bool Embedded() const { return embedded_; }
    void Embed(QWidget* parent);
    /// The control's widget, created if needed; its window is created when it may have one.
    static QWidget* WidgetFor(TWinControl* control);
    /// Places a control inside a foreign widget and creates its window there.
    static void EmbedControl(TWinControl* control, QWidget* parent);

    /// Called when the control's window counts as created: client size reporting starts here.
    void HandleCreated();
    /// The widget takes the control's bounds.
    void ApplyBounds();
    /// Width taken from the client area by the vertical scroll bar while it shows.
    int ScrollBarWidth() const;
    VerticalScrollBar& VScroll();
    /// When the client size differs from the one last reported: aligns the children and, once
    /// the window counts as created, sends WM_SIZE (at once; a layout inside it may resize
    /// again and get a nested WM_SIZE).
    void CheckClientSize();
    /// Deletes the widget while Qt still exists; the binding stays, windowless.
    void DropWidget();
    /// Drops the widget of every binding (the Qt application is going away).
    static void DropAllWidgets();
    /// A muted binding delivers nothing (its control is being torn down).
    void SetMuted(bool muted) { muted_ = muted; }

    void Invalidate();
    void InvalidateRegion(const QRegion& region);
    /// Paints the invalid region now.
    void UpdateNow();
    /// The device context of the paint in progress, or null.
    DeviceContext* PaintContext() const { return paintContext_; }
    void PaintEvent(QPaintEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnKeyPress(QKeyEvent* event);
    bool OnKeyRelease(QKeyEvent* event);
    bool OnInputMethod(QInputMethodEvent* event);
    bool OnMouse(QMouseEvent* event);
    void OnFocus(bool in, Qt::FocusReason reason);
    void OnResized();
    void OnMoved();
    void OnShown();
    /// Delivers characters one UTF-16 unit at a time as WM_CHAR, each to the control that has
    /// the focus by then. Returns whether all went to this control, unswallowed.
    struct CharDelivery {
        bool allToSelf = true;
        bool swallowed = false;
        bool selfDestroyed = false;
    };
    CharDelivery DeliverCharacters(std::u16string_view units);
    /// Lets the native widget handle an event the control passed on.
    bool PassToWidget(QEvent* event);
    /// Marks a key event that was delivered here as taken, so that Qt does not hand it on to
    /// the parent widget; returns handled.
    static bool Consumed(QEvent* event, bool handled);

    TWinControl* control_;
    QPointer<QWidget> widget_;
    Input input_;
    bool paints_;
    bool embedded_ = false;
    bool muted_ = false;
    bool reporting_ = false;
    QSize reportedClientSize_;
    Qt::MouseButton pressDelivered_ = Qt::NoButton;  // the last event was this button's press
    QRegion invalid_;
    DeviceContext* paintContext_ = nullptr;
    std::unique_ptr<VerticalScrollBar> vscroll_;
};

}  // namespace quoril
