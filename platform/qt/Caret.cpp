// The caret of platform/Caret.h on Qt: a small widget inside the owner's window that blinks.
#include "platform/Caret.h"

#include "platform/Controls.h"
#include "engine/PixelMath.h"
#include "platform/qt/WindowBinding.h"

#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace quoril {

namespace {

constexpr int kBlinkMilliseconds = 530;

/// The application's one caret. A caret is shown when its hide level reaches 0: it starts at 1
/// (hidden), ShowCaret lowers it (never below 0), HideCaret raises it.
struct Caret {
    bool exists = false;
    HWND owner = nullptr;
    QPointer<QWidget> bar;  // a child of the owner's widget; owns the blink timer
    QPoint position;
    QSize size;
    int hideLevel = 1;
};

// Never destroyed: windows may be torn down during static destruction.
Caret& TheCaret() {
    static auto* caret = new Caret;
    return *caret;
}

/// Puts the bar where the owner's window shows the caret's client rectangle (mirrored in a
/// window laid out right to left).
void PlaceBar(const Caret& caret) {
    if (!caret.bar) return;
    const WindowBinding* binding = caret.owner ? caret.owner->Binding() : nullptr;
    const Mirror mirror = binding ? binding->ClientMirror() : Mirror();
    // The owner may place the caret anywhere in the int range; a bar that far outside the
    // window shows nothing, and Qt keeps a widget's edges in ints, so the bar stops at a
    // distance every widget size allows.
    const auto within = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    };
    const int64_t left = mirror.SpanLeft(caret.position.x(), caret.size.width());
    caret.bar->move(within(left), within(caret.position.y()));
}

void ShowBar(Caret& caret) {
    if (!caret.bar) return;
    const bool visible = caret.hideLevel == 0;
    auto* timer = caret.bar->findChild<QTimer*>();
    if (visible) {
        caret.bar->raise();
        caret.bar->show();
        if (timer) timer->start();
    } else {
        caret.bar->hide();
        if (timer) timer->stop();
    }
}

}  // namespace

bool CreateCaret(HWND window, void* /*bitmap*/, int width, int height) {
    if (!window) return false;
    DestroyCaret();
    Caret& caret = TheCaret();
    caret.exists = true;
    caret.owner = window;
    caret.size = QSize(width > 0 ? width : 1, std::max(0, height));
    caret.position = QPoint(0, 0);
    caret.hideLevel = 1;
    QWidget* parent = window->Binding() ? window->Binding()->Widget() : nullptr;
    if (parent) {
        auto* bar = new QWidget(parent);
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setAutoFillBackground(true);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, parent->palette().color(QPalette::Text));
        bar->setPalette(palette);
        bar->resize(caret.size);
        bar->hide();
        auto* blink = new QTimer(bar);
        blink->setInterval(kBlinkMilliseconds);
        QObject::connect(blink, &QTimer::timeout, bar, [bar] { bar->setVisible(!bar->isVisible()); });
        caret.bar = bar;
        PlaceBar(caret);
    }
    return true;
}

bool SetCaretPos(int x, int y) {
    Caret& caret = TheCaret();
    if (!caret.exists) return false;
    caret.position = QPoint(x, y);
    PlaceBar(caret);
    return true;
}

bool ShowCaret(HWND window) {
    Caret& caret = TheCaret();
    if (!caret.exists || (window && window != caret.owner)) return false;
    if (caret.hideLevel > 0) --caret.hideLevel;
    ShowBar(caret);
    return true;
}

bool HideCaret(HWND window) {
    Caret& caret = TheCaret();
    if (!caret.exists || (window && window != caret.owner)) return false;
    ++caret.hideLevel;
    ShowBar(caret);
    return true;
}

bool DestroyCaret() {
    Caret& caret = TheCaret();
    if (!caret.exists) return false;
    delete caret.bar.data();
    caret = Caret{};
    return true;
}

CaretState GetCaretState() {
    const Caret& caret = TheCaret();
    CaretState state;
    state.exists = caret.exists;
    state.visible = caret.exists && caret.hideLevel == 0;
    state.owner = caret.owner;
    state.rect = TRect{caret.position.x(), caret.position.y(),
                       SaturatedPx(int64_t{caret.position.x()} + caret.size.width()),
                       SaturatedPx(int64_t{caret.position.y()} + caret.size.height())};
    return state;
}

}  // namespace quoril
