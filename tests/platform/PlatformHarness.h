// Shared set-up for the platform tests: a shown, active window, a custom control that records
// the messages it handles, and reading the pixels a window really shows.
#pragma once

#include "platform/Forms.h"
#include "platform/QtEmbed.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quoril::platform_testing {

inline void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

/// A custom control that logs its messages and handler calls, and paints with `paint`.
class Probe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    const char* ClassName() const override { return "TProbe"; }

    std::vector<std::string> log;
    std::vector<TMessage> messages;
    std::function<void(TCanvas&)> paint;
    bool scrollBarStyle = false;
    int paints = 0;

    /// The messages of one kind, in order.
    std::vector<TMessage> Of(uint32_t msg) const {
        std::vector<TMessage> found;
        for (const TMessage& m : messages)
            if (m.Msg == msg) found.push_back(m);
        return found;
    }

    void WndProc(TMessage& message) override {
        messages.push_back(message);
        TCustomControl::WndProc(message);
    }

protected:
    void CreateParams(TCreateParams& params) override {
        TCustomControl::CreateParams(params);
        if (scrollBarStyle) params.Style |= WS_VSCROLL;
    }
    void Paint() override {
        ++paints;
        if (paint) paint(Canvas());
    }
    void KeyDown(uint16_t& key, TShiftState shift) override {
        log.push_back("KeyDown " + std::to_string(key));
        TCustomControl::KeyDown(key, shift);
    }
    void KeyPress(WideChar& key) override {
        TCustomControl::KeyPress(key);  // OnKeyPress first
        log.push_back("KeyPress " + std::to_string(key));
    }
    void DefaultHandler(TMessage& message) override {
        if (message.Msg == WM_CHAR) log.push_back("Default " + std::to_string(message.WParam));
        TCustomControl::DefaultHandler(message);
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        log.push_back("Down " + std::to_string(static_cast<int>(button)) + " " + std::to_string(x) + "," +
                      std::to_string(y) + ((shift & ssDouble) ? " double" : ""));
    }
    void MouseMove(TShiftState, int x, int y) override {
        log.push_back("Move " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(TMouseButton button, TShiftState, int x, int y) override {
        log.push_back("Up " + std::to_string(static_cast<int>(button)) + " " + std::to_string(x) + "," +
                      std::to_string(y));
    }
};

/// A shown and active window of 400 x 300.
class Window {
public:
    Window() {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        form->ShowForm();
        QWidget* window = WidgetOf(form.get());
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        Pump();
    }
    ~Window() { Screen->SetCursor(crDefault); }

    /// A control of class T on the window at the given bounds.
    template <class T>
    T* Add(int left, int top, int width, int height) {
        T* control = new T(form.get());
        control->SetParent(form.get());
        control->SetBounds(left, top, width, height);
        return control;
    }

    std::unique_ptr<TForm> form;
};

/// The pixels the window system shows for widget now (not a fresh rendering): what earlier
/// paints and scrolls left in the window's backing store.
inline QImage ShownPixels(QWidget* widget) {
    QWidget* window = widget->window();
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    const QPixmap pixmap = window->screen()->grabWindow(window->winId(), origin.x(), origin.y(), widget->width(),
                                                        widget->height());
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

/// A fresh rendering of the widget through its paint handling.
inline QImage Rendered(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace quoril::platform_testing
