/*
 * Keeps a form's caption, border style and active control in step with a Qt window that exists
 * only once CreateWnd has run; the setters store the value and touch the window if there is one. A
 * form closes by two routes: a call of Close(), or the user closing the Qt window, which arrives
 * through the FormEvents filter. Both raise OnClose, make the form invisible and then tell the
 * watcher. closing_ keeps a close event that arrives during Close() from doing this twice.
 */
#include "platform/Form.h"

#include "platform/GuardMessage.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/WindowBinding.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace quoril {

// ---- TForm -----------------------------------------------------------------------------------

/// Qt events of a form's window that concern the form itself.
class FormEvents : public QObject {
public:
    // The window is the filter's QObject parent and deletes it, so CreateWnd need not keep the
    // pointer.
    FormEvents(TForm* form, QWidget* window) : QObject(window), form_(form) { window->installEventFilter(this); }

protected:
    // Returns false on every path: the filter only looks on, and Qt still carries out the show or
    // close itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!form_->Binding() || watched != form_->Binding()->Widget()) return false;
        QWidget* window = form_->Binding()->Widget();
        switch (event->type()) {
            case QEvent::Show:
                // The first focus of a window that has none yet; the window's activation gives
                // it to the control (a focus change that raises no OnEnter).
                if (!window->focusWidget()) {
                    TWinControl* first = form_->InitialFocus();
                    QWidget* target = first && first->Binding() ? first->Binding()->Widget() : nullptr;
                    if (target) target->setFocus(Qt::ActiveWindowFocusReason);
                }
                return false;
            case QEvent::Close:
                if (form_->closing_) return false;
                GuardMessage([&] {
                    if (form_->OnClose) form_->OnClose(form_);
                });
                form_->TControl::SetVisible(false);
                form_->Closed();
                return false;
            default:
                return false;
        }
    }

private:
    TForm* form_;
};

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    TControl::SetVisible(false);
    TControl::SetColor(clBtnFace);
}

TForm::~TForm() {
    // watcher_ is not owned, so a watcher that goes away before the form must first be taken off
    // with SetWatcher(nullptr).
    if (watcher_) watcher_->FormDestroyed(this);
}

void TForm::CreateWnd() {
    auto* window = new ControlWidget(nullptr, Qt::Window);
    // binding_ has to be set before ApplyBorderStyle, which reaches the window through it and does
    // nothing without one.
    binding_ = std::make_unique<WindowBinding>(AsWindowClient(), window, WindowBinding::Input::Own, false);
    window->setWindowTitle(ToQString(caption_));
    new FormEvents(this, window);
    ApplyBorderStyle();
}

void TForm::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (binding_ && binding_->Widget()) binding_->Widget()->setWindowTitle(ToQString(caption_));
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    ApplyBorderStyle();
}

// Fixed border styles pin the window's minimum and maximum to the form's size, so a new width or
// height needs new limits.
void TForm::BoundsChanged() { ApplyBorderStyle(); }

void TForm::ApplyBorderStyle() {
    QWidget* window = binding_ ? binding_->Widget() : nullptr;
    if (!window) return;
    Qt::WindowFlags flags = Qt::Window;
    bool fixed = false;
    switch (borderStyle_) {
        case TFormBorderStyle::bsNone: flags |= Qt::FramelessWindowHint; break;
        case TFormBorderStyle::bsDialog:
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            fixed = true;
            break;
        case TFormBorderStyle::bsSingle:
        case TFormBorderStyle::bsToolWindow:
            fixed = true;
            break;
        case TFormBorderStyle::bsSizeable:
        case TFormBorderStyle::bsSizeToolWin: break;
    }
    if (window->windowFlags() != flags) {
        // setWindowFlags hides a visible window, so one that was on screen has to be shown again.
        const bool shown = window->isVisible();
        window->setWindowFlags(flags);
        if (shown) window->show();
    }
    if (fixed) {
        const QSize size(std::max(0, Width()), std::max(0, Height()));
        if (window->minimumSize() != size || window->maximumSize() != size) window->setFixedSize(size);
    } else if (window->minimumSize() != QSize(0, 0) || window->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
        // Lifts the limits left by an earlier fixed style; 0 and QWIDGETSIZE_MAX are Qt's
        // defaults.
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

TWinControl* TForm::ActiveControl() const { return activeControl_; }

void TForm::SetActiveControl(TWinControl* control) {
    activeControl_ = control;
    // Showing() comes first because it proves that binding_ and its widget exist. In an inactive
    // window the choice is just stored.
    if (control && Showing() && binding_->Widget()->isActiveWindow()) control->SetFocus();
}

void TForm::ControlLeaving(TWinControl* control) {
    // Climbing from the active control also catches a leaving container: with an edit active
    // inside a panel, the panel matches at the second step.
    for (TWinControl* c = activeControl_; c; c = c->Parent()) {
        if (c == control) {
            activeControl_ = nullptr;
            return;
        }
    }
}

TWinControl* TForm::InitialFocus() const {
    if (activeControl_ && activeControl_->CanFocus()) return activeControl_;
    // Depth-first search in tab order; the lambda is passed to itself because it cannot name
    // itself. A hidden or disabled child is skipped with all it holds. A panel with order 0 that
    // is no tab stop offers its own controls before a button with order 1.
    const auto first = [](const auto& self, const TWinControl* parent) -> TWinControl* {
        std::vector<TWinControl*> children;
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* win = dynamic_cast<TWinControl*>(parent->Controls(i))) children.push_back(win);
        std::stable_sort(children.begin(), children.end(),
                         [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
        for (TWinControl* child : children) {
            if (!child->Visible() || !child->Enabled()) continue;
            if (child->TabStop()) return child;
            if (TWinControl* inner = self(self, child)) return inner;
        }
        return nullptr;
    };
    return first(first, this);
}

void TForm::ShowForm() {
    HandleNeeded();
    QWidget* window = binding_ ? binding_->Widget() : nullptr;
    if (!window) return;
    ApplyBorderStyle();
    if (position_ == TPosition::poScreenCenter || position_ == TPosition::poMainFormCenter ||
        position_ == TPosition::poOwnerFormCenter) {
        if (QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // For an available area of 1920 by 1040 at the origin, center() is (959, 519), and an
            // 800 by 600 form moves to (559, 219).
            window->move(area.center() - QPoint(Width() / 2, Height() / 2));
        }
    }
    SetVisible(true);
    window->show();
    // Windowless platforms (offscreen) have no stacking order to change.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) window->raise();
    window->activateWindow();
}

void TForm::Close() {
    closing_ = true;
    try {
        if (OnClose) OnClose(this);
    } catch (...) {
        // When OnClose throws, the form stays open; without this reset the filter would ignore the
        // user's later closing of the window.
        closing_ = false;
        throw;
    }
    SetVisible(false);
    closing_ = false;
    Closed();
}

void TForm::Closed() {
    if (watcher_) watcher_->FormClosed(this);
}

bool TForm::Showing() const { return binding_ && binding_->Widget() && binding_->Widget()->isVisible(); }

}  // namespace quoril
