#include "platform/qt/WindowBinding.h"

#include "platform/GuardMessage.h"
#include "engine/PixelMath.h"
#include "platform/qt/Cursors.h"
#include "platform/qt/DeviceContext.h"
#include "platform/qt/InputState.h"
#include "platform/qt/KeyTranslation.h"
#include "platform/qt/Lifetime.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/VerticalScrollBar.h"

#include <QApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <utility>

namespace quoril {

namespace {

// Never destroyed: bindings may go away during static destruction.
QHash<const QWidget*, WindowBinding*>& Registry() {
    static auto* registry = new QHash<const QWidget*, WindowBinding*>;
    return *registry;
}

uint32_t MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uint32_t keys = 0;
    if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
}

/// The message of a press, double click or release of button; 0 for buttons without one.
uint32_t ButtonMessage(QEvent::Type type, Qt::MouseButton button) {
    int column = 0;
    if (type == QEvent::MouseButtonRelease) column = 1;
    if (type == QEvent::MouseButtonDblClick) column = 2;
    switch (button) {
        case Qt::LeftButton: return WM_LBUTTONDOWN + static_cast<uint32_t>(column);
        case Qt::RightButton: return WM_RBUTTONDOWN + static_cast<uint32_t>(column);
        case Qt::MiddleButton: return WM_MBUTTONDOWN + static_cast<uint32_t>(column);
        default: return 0;
    }
}

/// True while a control answers WM_IME_STARTCOMPOSITION: a focus it moves then carries the
/// composition along instead of ending it (TakeFocus).
bool carryingComposition = false;

}  // namespace

// ---- ControlWidget ---------------------------------------------------------------------------

ControlWidget::ControlWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ControlWidget::paintEvent(QPaintEvent* event) {
    if (binding_) binding_->PaintEvent(event);
}

// ---- WindowBinding ---------------------------------------------------------------------------

WindowBinding::WindowBinding(WindowClient& client, QWidget* widget, Input input, bool paints)
    : client_(client), widget_(widget), input_(input), paints_(paints) {
    EnsureWindowCleanup();
    Registry().insert(widget, this);
    if (auto* own = dynamic_cast<ControlWidget*>(widget)) own->SetBinding(this);
    widget->installEventFilter(this);
    if (input_ == Input::Own) widget->setAttribute(Qt::WA_InputMethodEnabled);
    if (paints_) widget->setMouseTracking(true);
}

WindowBinding::~WindowBinding() { DropWidget(); }

void WindowBinding::DropWidget() {
    vscroll_.reset();
    QWidget* widget = widget_.data();
    // Entries of this widget and of widgets deleted along with it.
    for (auto it = Registry().begin(); it != Registry().end();) {
        if (it.value() == this || (widget && widget->isAncestorOf(it.key()))) {
            it = Registry().erase(it);
        } else {
            ++it;
        }
    }
    if (widget) {
        widget->removeEventFilter(this);
        if (auto* own = dynamic_cast<ControlWidget*>(widget)) own->SetBinding(nullptr);
        widget_ = nullptr;
        delete widget;
    }
}

void WindowBinding::DropAllWidgets() {
    const QList<WindowBinding*> bindings = Registry().values();
    for (WindowBinding* binding : bindings) binding->DropWidget();
    Registry().clear();
}

WindowBinding* WindowBinding::BindingOf(const QWidget* widget) {
    return widget ? Registry().value(widget, nullptr) : nullptr;
}

TWinControl* WindowBinding::ControlOf(const QWidget* widget) {
    WindowBinding* binding = BindingOf(widget);
    return binding ? binding->Control() : nullptr;
}

void WindowBinding::Embed(QWidget* parent) {
    embedded_ = true;
    if (widget_) widget_->setParent(parent);
}

void WindowBinding::HandleCreated() {
    if (reporting_) return;
    reporting_ = true;
    const TRect client = client_.ClientRect();
    reportedClientSize_ = QSize(client.Width(), client.Height());
}

// ---- Window operations -----------------------------------------------------------------------

void WindowBinding::SetBounds(int left, int top, int width, int height) {
    QWidget* widget = widget_.data();
    if (!widget) return;
    // Qt keeps a widget's size within QWIDGETSIZE_MAX and its edges (left + width - 1 among
    // them) as ints: bounds beyond either are limited here (the widget then reports what it got
    // back as the bounds).
    width = std::clamp(width, 0, QWIDGETSIZE_MAX);
    height = std::clamp(height, 0, QWIDGETSIZE_MAX);
    if (widget->isWindow() && !embedded_) {
        widget->resize(width, height);
    } else {
        const int64_t shownLeft = ParentMirror().SpanLeft(left, width);
        widget->setGeometry(static_cast<int>(std::clamp<int64_t>(shownLeft, INT_MIN + 1, INT_MAX - width)),
                            std::clamp(top, INT_MIN + 1, INT_MAX - height), width, height);
    }
    if (vscroll_) vscroll_->Place();
    // Mirrored children hang on the right edge: a new width moves them all (a hidden widget
    // hears of its new size only once shown).
    if (mirrored_) PlaceChildren();
}

Mirror WindowBinding::ParentMirror() const {
    const QWidget* widget = widget_.data();
    return widget && !widget->isWindow() ? ClientMirrorOf(widget->parentWidget()) : Mirror();
}

void WindowBinding::PlaceChildren() {
    QWidget* widget = widget_.data();
    if (!widget || muted_) return;
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        WindowBinding* binding = child && !child->isWindow() ? BindingOf(child) : nullptr;
        if (!binding || binding->muted_) continue;
        const WindowClient::Bounds bounds = binding->client_.ControlBounds();
        binding->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    }
}

bool WindowBinding::PlaceInside(const WindowBinding& parent) {
    QWidget* widget = widget_.data();
    QWidget* parentWidget = parent.widget_.data();
    if (!widget || !parentWidget) return false;
    if (widget->parentWidget() != parentWidget) widget->setParent(parentWidget);
    return true;
}

void WindowBinding::Detach() {
    if (!widget_) return;
    widget_->hide();
    widget_->setParent(nullptr);
}

bool WindowBinding::HasParentWindow() const { return widget_ && widget_->parentWidget(); }

void WindowBinding::SetShown(bool shown) {
    if (widget_) widget_->setVisible(shown);
}

void WindowBinding::SetEnabled(bool enabled) {
    if (widget_) widget_->setEnabled(enabled);
}

void WindowBinding::SetFont(const TFont& font) {
    if (widget_) widget_->setFont(ToQFont(font));
}

void WindowBinding::SetCursor(TCursor cursor) { ApplyCursor(widget_, cursor); }

void WindowBinding::SetFocusable(bool byTab, bool byClick) {
    if (!widget_) return;
    Qt::FocusPolicy policy = Qt::NoFocus;
    if (byTab && byClick) {
        policy = Qt::StrongFocus;
    } else if (byTab) {
        policy = Qt::TabFocus;
    } else if (byClick) {
        policy = Qt::ClickFocus;
    }
    widget_->setFocusPolicy(policy);
}

void WindowBinding::TakeFocus() {
    QWidget* widget = widget_.data();
    if (!widget) return;
    QWidget* window = widget->window();
    if (window->isVisible() && !window->isActiveWindow()) window->activateWindow();
    // Qt commits the input method's composition whenever the focus leaves a widget that takes
    // input-method events (QWidget::setFocus calls QInputMethod::commit), and IBus carries that
    // out by resetting its engine, which flushes a half-composed syllable as bare letters. Qt
    // leaves the composition alone only for a move it is told a popup (or the menu bar) makes;
    // OnFocus still counts this one as a move between controls.
    widget->setFocus(carryingComposition ? Qt::PopupFocusReason : Qt::OtherFocusReason);
}

bool WindowBinding::HasFocus() const { return widget_ && widget_->hasFocus(); }

void WindowBinding::PassFocusToWindow() {
    QWidget* widget = widget_.data();
    if (!widget) return;
    QWidget* focus = QApplication::focusWidget();
    QWidget* window = widget->window();
    if (focus && window != widget && (focus == widget || widget->isAncestorOf(focus)))
        window->setFocus(Qt::OtherFocusReason);
}

void WindowBinding::ChainTabOrder(const std::vector<WindowBinding*>& order) {
    std::vector<QWidget*> chain;
    for (const WindowBinding* binding : order)
        if (binding->widget_) chain.push_back(binding->widget_);
    for (size_t i = 1; i < chain.size(); ++i)
        if (chain[i - 1]->window() == chain[i]->window()) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

std::optional<TPoint> WindowBinding::ClientToScreen(TPoint point) const {
    if (!widget_) return std::nullopt;
    const QPoint global = widget_->mapToGlobal(ClientMirror().Point(QPoint(point.X, point.Y)));
    return TPoint{global.x(), global.y()};
}

std::optional<TPoint> WindowBinding::ScreenToClient(TPoint point) const {
    if (!widget_) return std::nullopt;
    const QPoint local = ClientMirror().Point(widget_->mapFromGlobal(QPoint(point.X, point.Y)));
    return TPoint{local.x(), local.y()};
}

void WindowBinding::SetMirrored(bool mirrored) {
    if (mirrored == mirrored_) return;
    mirrored_ = mirrored;
    QWidget* widget = widget_.data();
    if (!widget) return;
    // Qt's widgets inside (an edit box) take the direction: their text runs right to left.
    widget->setLayoutDirection(mirrored ? Qt::RightToLeft : Qt::LeftToRight);
    if (vscroll_) vscroll_->SetAtLeft(mirrored);
    PlaceChildren();
    Invalidate();
}

Mirror WindowBinding::ClientMirror() const {
    return mirrored_ && widget_ ? Mirror::Across(widget_->width()) : Mirror();
}

Mirror WindowBinding::ClientMirrorOf(const QWidget* widget) {
    const WindowBinding* binding = BindingOf(widget);
    return binding ? binding->ClientMirror() : Mirror();
}

// ---- Window state ----------------------------------------------------------------------------

int WindowBinding::ScrollBarWidth() const { return vscroll_ && vscroll_->Shown() ? vscroll_->Extent() : 0; }

VerticalScrollBar& WindowBinding::VScroll() {
    if (!vscroll_) {
        const auto shownChanged = [this] { CheckClientSize(); };
        const auto scroll = [this](uint32_t wparam) {
            TMessage message{WM_VSCROLL, wparam, 0, 0};
            Deliver(message);
        };
        vscroll_ = std::make_unique<VerticalScrollBar>(widget_, client_.HasScrollBarStyle(), shownChanged, scroll);
        vscroll_->SetAtLeft(mirrored_);
    }
    return *vscroll_;
}

void WindowBinding::CheckClientSize() {
    if (muted_) return;
    const TRect client = client_.ClientRect();
    const QSize size(client.Width(), client.Height());
    if (size == reportedClientSize_) return;
    reportedClientSize_ = size;
    client_.ClientSizeChanged();
    if (!reporting_) return;
    TMessage message{WM_SIZE, 0, MakePointParam(size.width(), size.height()), 0};
    Deliver(message);
}

void WindowBinding::Invalidate() {
    if (!widget_) return;
    const QRect whole = widget_->rect();
    if (invalid_.rectCount() != 1 || invalid_.boundingRect() != whole) invalid_ = QRegion(whole);
    widget_->update();
}

void WindowBinding::InvalidateRegion(const QRegion& region) {
    if (!widget_ || region.isEmpty()) return;
    const QRegion shown = ClientMirror().Region(region);
    invalid_ += shown;
    widget_->update(shown);
}

void WindowBinding::ScrollPixels(int dx, int dy, const QRect& area) {
    if (!widget_) return;
    const Mirror mirror = ClientMirror();
    widget_->scroll(mirror.Shift(dx), dy, mirror.Rect(area));
}

void WindowBinding::UpdateNow() {
    if (!widget_ || invalid_.isEmpty()) return;
    const QRegion region = invalid_;
    invalid_ = QRegion();
    widget_->repaint(region);
}

void WindowBinding::PaintEvent(QPaintEvent* event) {
    invalid_ -= event->region();
    if (muted_) return;
    QPainter painter(widget_);
    // The window's background first, as the system erases it before WM_PAINT.
    painter.fillRect(event->rect(), ColorToQColor(client_.Color()));
    if (!paints_) return;
    DeviceContext dc(painter, event->rect(), ClientMirror());
    paintContext_ = &dc;
    TMessage message{WM_PAINT, 0, 0, 0};
    QPointer<WindowBinding> alive(this);
    Deliver(message);
    if (alive) paintContext_ = nullptr;
}

// ---- Events ----------------------------------------------------------------------------------

bool WindowBinding::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_ || muted_) return false;
    switch (event->type()) {
        case QEvent::Resize: OnResized(); return false;
        case QEvent::Move: OnMoved(); return false;
        case QEvent::Show: OnShown(); return false;
        case QEvent::FocusIn: OnFocus(true, static_cast<QFocusEvent*>(event)->reason()); return false;
        case QEvent::FocusOut: OnFocus(false, static_cast<QFocusEvent*>(event)->reason()); return false;
        case QEvent::KeyPress: return Consumed(event, OnKeyPress(static_cast<QKeyEvent*>(event)));
        case QEvent::KeyRelease: return Consumed(event, OnKeyRelease(static_cast<QKeyEvent*>(event)));
        case QEvent::InputMethod: return OnInputMethod(static_cast<QInputMethodEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: return OnMouse(static_cast<QMouseEvent*>(event));
        default: return false;
    }
}

bool WindowBinding::Consumed(QEvent* event, bool handled) {
    // A key message goes to the focused window and no other. Qt hands a key event that its
    // receiver leaves ignored on to the parent widget, where another control would take it
    // for its own (an edit box's unused chord running the keys of the control around it).
    if (handled) event->accept();
    return handled;
}

void WindowBinding::Deliver(TMessage& message) {
    GuardMessage([&] { client_.Deliver(message); });
}

bool WindowBinding::PassToWidget(QEvent* event) {
    if (input_ != Input::Own && widget_) static_cast<QObject*>(widget_.data())->event(event);
    return true;
}

void WindowBinding::OnResized() {
    QWidget* widget = widget_.data();
    if (vscroll_) vscroll_->Place();
    // First: what the control hears next may read its children's bounds back.
    if (mirrored_) PlaceChildren();
    // A size imposed from outside (a layout, the user resizing a window) becomes the bounds.
    client_.Resized(widget->width(), widget->height());
    CheckClientSize();
}

void WindowBinding::OnMoved() {
    QWidget* widget = widget_.data();
    if (widget->isWindow()) return;
    const int64_t left = ParentMirror().SpanLeft(widget->x(), widget->width());
    client_.Moved(SaturatedPx(left), widget->y());
}

void WindowBinding::OnShown() {
    GuardMessage([&] { client_.Shown(); });
}

void WindowBinding::OnFocus(bool in, Qt::FocusReason reason) {
    // Window (de)activation and popups opening over the window move the focus without the
    // user moving it between controls: those changes raise no OnEnter / OnExit. A move that
    // carries a composition (TakeFocus) is one between controls, whatever Qt was told.
    const bool betweenControls = (carryingComposition && reason == Qt::PopupFocusReason) ||
                                 (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                                  reason != Qt::MenuBarFocusReason);
    QPointer<WindowBinding> alive(this);
    TMessage message{in ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0, 0};
    Deliver(message);
    if (!alive || !betweenControls) return;
    GuardMessage([&] { client_.FocusMoved(in); });
}

WindowBinding::CharDelivery WindowBinding::DeliverCharacters(std::u16string_view units) {
    CharDelivery result;
    QPointer<WindowBinding> self(this);
    QPointer<QWidget> target = widget_;
    for (char16_t unit : units) {
        WindowBinding* binding = BindingOf(target);
        if (!binding) break;
        TMessage message{WM_CHAR, unit, 1, 0};
        binding->Deliver(message);
        if (binding == this && message.WParam == 0) result.swallowed = true;
        if (!self) {
            result.selfDestroyed = true;
            return result;
        }
        // Later units go where the input goes now: a handler may have moved the focus.
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus != target && BindingOf(focus)) {
            target = focus;
            result.allToSelf = false;
        }
    }
    return result;
}

bool WindowBinding::OnKeyPress(QKeyEvent* event) {
    if (IsFocusNavigationKey(*event)) return false;
    NoteModifiers(event->modifiers());
    QPointer<WindowBinding> self(this);
    if (const uint16_t key = VirtualKeyOf(*event)) {
        const int32_t flags = 1 | (event->isAutoRepeat() ? (1 << 30) : 0);
        TMessage message{WM_KEYDOWN, key, flags, 0};
        Deliver(message);
        if (!self) return true;
        if (message.WParam == 0) return true;  // the key was swallowed
    }
    const std::u16string units = CharactersOf(*event);
    if (units.empty()) return PassToWidget(event);
    const CharDelivery delivery = DeliverCharacters(units);
    if (delivery.selfDestroyed || !delivery.allToSelf || delivery.swallowed) return true;
    switch (input_) {
        case Input::Own: return true;
        case Input::Native: return PassToWidget(event);
        case Input::NativeCharactersByHandler: {
            // The handler inserted the characters; a Ctrl+letter shortcut (copy, paste, select
            // all, ...) that went through unswallowed is still the box's own to carry out.
            const char16_t first = units.front();
            const bool shortcut = (event->modifiers() & Qt::ControlModifier) && units.size() == 1 && first < 0x20 &&
                                  first != u'\b' && first != u'\r' && first != 0x1B;
            return shortcut ? PassToWidget(event) : true;
        }
    }
    return true;
}

bool WindowBinding::OnKeyRelease(QKeyEvent* event) {
    if (IsFocusNavigationKey(*event)) return false;
    NoteModifiers(event->modifiers());
    QPointer<WindowBinding> self(this);
    if (const uint16_t key = VirtualKeyOf(*event)) {
        TMessage message{WM_KEYUP, key, static_cast<int32_t>(0xC0000001u), 0};
        Deliver(message);
        if (!self || message.WParam == 0) return true;
    }
    return PassToWidget(event);
}

bool WindowBinding::OnInputMethod(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (input_ == Input::Own && (!commit.isEmpty() || !event->preeditString().isEmpty()) &&
        HandOverComposition(event))
        return true;
    if (commit.isEmpty()) return input_ == Input::Own ? true : PassToWidget(event);
    const UnicodeString units = FromQString(commit);
    QPointer<WindowBinding> self(this);
    const CharDelivery delivery = DeliverCharacters(units);
    if (!self) return true;
    if (input_ == Input::Own) return true;
    if (input_ == Input::Native && !delivery.swallowed && delivery.allToSelf) return PassToWidget(event);
    // The characters are delivered; the widget still shows the composition in progress.
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    return PassToWidget(&rest);
}

bool WindowBinding::HandOverComposition(QInputMethodEvent* event) {
    QPointer<WindowBinding> self(this);
    TMessage message{WM_IME_STARTCOMPOSITION, 0, 0, 0};
    {
        const bool outer = std::exchange(carryingComposition, true);
        Deliver(message);
        carryingComposition = outer;
    }
    if (!self) return true;
    // The event goes whole to the widget that took the focus: the editor shows the composition
    // and gets its commits as it would have with the focus from the start.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == widget_ || !focus->testAttribute(Qt::WA_InputMethodEnabled)) return false;
    QCoreApplication::sendEvent(focus, event);
    return true;
}

bool WindowBinding::OnMouse(QMouseEvent* event) {
    const Qt::MouseButtons before = DeliveredMouseButtons();
    NoteMouseButtons(event->buttons());
    NoteModifiers(event->modifiers());
    const QPoint point = ClientMirror().Point(event->position().toPoint());
    const TRect client = client_.ClientRect();
    const bool inside = point.x() >= 0 && point.y() >= 0 && point.x() < client.Right && point.y() < client.Bottom;
    // The window keeps the mouse after a left press until the left button goes up; other
    // buttons do not capture it.
    const bool captured = (before | event->buttons()) & Qt::LeftButton;

    uint32_t msg = 0;
    if (event->type() == QEvent::MouseMove) {
        msg = WM_MOUSEMOVE;
    } else {
        msg = ButtonMessage(event->type(), event->button());
    }
    // Qt reports the second press of a double click twice, as a press and then as a double
    // click. The window gets it once: as the press already delivered (a double click that
    // arrives alone becomes WM_xBUTTONDBLCLK).
    if (event->type() == QEvent::MouseButtonDblClick && pressDelivered_ == event->button()) msg = 0;
    pressDelivered_ = event->type() == QEvent::MouseButtonPress ? event->button() : Qt::NoButton;
    const bool deliver = msg != 0 && (inside || captured || event->type() == QEvent::MouseButtonPress ||
                                      event->type() == QEvent::MouseButtonDblClick);
    if (deliver) {
        QPointer<WindowBinding> self(this);
        TMessage message{msg, MouseKeys(event->buttons(), event->modifiers()), MakePointParam(point.x(), point.y()), 0};
        Deliver(message);
        if (!self) return true;
    }
    return PassToWidget(event);
}

}  // namespace quoril
