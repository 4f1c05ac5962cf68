// The Qt side of a windowed control: owns its QWidget, turns the widget's Qt events into window
// messages for the control's WndProc, and keeps the window state that Win32 keeps for a window
// (client size reported by WM_SIZE, invalid region, vertical scroll bar). It is the one code
// that handles the widget as a window (geometry, visibility, focus, tab order, font, enabled
// state, cursor, parent); controls ask it for that through the operations below. Private to
// the platform layer.
//
// A window laid out right to left (SetMirrored) shows its control's client coordinates
// mirrored: the binding maps them at its boundary (paint, mouse, child bounds, invalidation,
// scrolling, screen points) and puts the scroll bar at the left edge; the control itself keeps
// working left to right.
#pragma once

#include "platform/Cursors.h"
#include "platform/Graphics.h"
#include "platform/Messages.h"
#include "platform/Types.h"
#include "platform/qt/Mirror.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QInputMethodEvent;
class QMouseEvent;
class QPaintEvent;

namespace quoril {

class DeviceContext;
class TWinControl;
class VerticalScrollBar;
class WindowBinding;

/// The control as its binding sees it: what the binding asks of the control and what it reports
/// to it. The control implements it (Controls.cpp) and outlives its binding.
class WindowClient {
public:
    virtual TWinControl* Control() = 0;
    /// Runs one window message through the control's WndProc.
    virtual void Deliver(TMessage& message) = 0;
    /// The focus moved to (entered) or away from the control between controls: OnEnter / OnExit.
    virtual void FocusMoved(bool entered) = 0;
    /// The platform gave the widget another size or, inside a parent, another position (a
    /// layout, the user): the control's bounds follow.
    virtual void Resized(int width, int height) = 0;
    virtual void Moved(int left, int top) = 0;
    /// The client area changed size: the control lays its children out again.
    virtual void ClientSizeChanged() = 0;
    virtual TRect ClientRect() const = 0;
    /// The control's position in its parent's client coordinates, and its size.
    struct Bounds {
        int left, top, width, height;
    };
    virtual Bounds ControlBounds() const = 0;
    /// The background the window is erased with before it paints.
    virtual TColor Color() const = 0;
    /// The widget is being shown: a window shown counts as created.
    virtual void Shown() = 0;
    /// The control's window has WS_VSCROLL, so its vertical scroll bar may show.
    virtual bool HasScrollBarStyle() const = 0;

protected:
    ~WindowClient() = default;
};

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
    WindowBinding(WindowClient& client, QWidget* widget, Input input, bool paints);
    ~WindowBinding() override;

    /// The widget, for platform code that hands it out or drives a native widget's own
    /// features (text, check mark, pages); its window handling goes through the operations.
    QWidget* Widget() const { return widget_; }
    TWinControl* Control() const { return client_.Control(); }
    /// The control whose window is widget, or null.
    static TWinControl* ControlOf(const QWidget* widget);

    bool Embedded() const { return embedded_; }
    /// Places the widget inside a foreign widget; from now on it is no window of its own.
    void Embed(QWidget* parent);

    /// Called when the control's window counts as created: client size reporting starts here.
    void HandleCreated();

    // ---- Window operations (each does nothing while there is no widget) ----------------------

    /// The widget takes these bounds (a window only the size: it goes where the system puts it).
    void SetBounds(int left, int top, int width, int height);
    /// Makes the widget a child of parent's widget; false when either has no widget.
    bool PlaceInside(const WindowBinding& parent);
    /// Takes the widget out of its parent's, hidden.
    void Detach();
    bool HasParentWindow() const;
    void SetShown(bool shown);
    void SetEnabled(bool enabled);
    void SetFont(const TFont& font);
    void SetCursor(TCursor cursor);
    /// Whether the widget takes the focus by Tab and by a click.
    void SetFocusable(bool byTab, bool byClick);
    /// Gives the widget the focus, activating its window first when it shows inactive.
    void TakeFocus();
    bool HasFocus() const;
    /// When the focus is on the widget or inside it, the widget's window itself takes it, as
    /// when a focused window is hidden (Qt would hand it to the next widget in the chain).
    void PassFocusToWindow();
    /// Tab moves through the widgets in this order (among those of one window).
    static void ChainTabOrder(const std::vector<WindowBinding*>& order);
    /// A client point on the screen, and a screen point in client coordinates; nothing while
    /// there is no widget.
    std::optional<TPoint> ClientToScreen(TPoint point) const;
    std::optional<TPoint> ScreenToClient(TPoint point) const;

    /// Lays the window out right to left: its client area shows mirrored, its scroll bar at the
    /// left edge, and its widget (with the child widgets that follow it) takes that direction.
    void SetMirrored(bool mirrored);
    bool Mirrored() const { return mirrored_; }
    /// How the control's client coordinates map onto the widget's, as they are now.
    Mirror ClientMirror() const;
    /// The same for any widget: none for a widget that is no control's window.
    static Mirror ClientMirrorOf(const QWidget* widget);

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
    /// Invalidates a region of the client area (client coordinates).
    void InvalidateRegion(const QRegion& region);
    /// Moves the pixels the widget shows inside area (client coordinates) by (dx, dy).
    void ScrollPixels(int dx, int dy, const QRect& area);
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
    /// Asks the control with WM_IME_STARTCOMPOSITION to take an input method's text where it
    /// edits text (its own editor), and sends event there whole when another widget took the
    /// focus for it. False when the focus stayed: the event is the window's own as before.
    bool HandOverComposition(QInputMethodEvent* event);
    bool OnMouse(QMouseEvent* event);
    void OnFocus(bool in, Qt::FocusReason reason);
    void OnResized();
    void OnMoved();
    /// How the parent window maps its client coordinates onto its widget, where this widget
    /// is a child.
    Mirror ParentMirror() const;
    /// Puts the child windows where their controls' bounds are, as the mirror shows them now.
    void PlaceChildren();
    void OnShown();
    /// Runs message through the control's WndProc; an exception goes to the error box.
    void Deliver(TMessage& message);
    /// The binding of widget, or null.
    static WindowBinding* BindingOf(const QWidget* widget);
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

    WindowClient& client_;
    QPointer<QWidget> widget_;
    Input input_;
    bool paints_;
    bool embedded_ = false;
    bool mirrored_ = false;
    bool muted_ = false;
    bool reporting_ = false;
    QSize reportedClientSize_;
    Qt::MouseButton pressDelivered_ = Qt::NoButton;  // the last event was this button's press
    QRegion invalid_;
    DeviceContext* paintContext_ = nullptr;
    std::unique_ptr<VerticalScrollBar> vscroll_;
};

}  // namespace quoril
