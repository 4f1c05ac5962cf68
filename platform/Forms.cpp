/*
 * Runs the application and screen objects, top-level form windows, mouse cursors and the clean-up
 * at exit on top of Qt. Control usually enters through Initialize, which makes sure a Qt
 * application exists, and Run, which shows the main form and enters the event loop. Closing the
 * main form calls Terminate, which ends that loop. Forms keep their own state and copy it to a
 * widget once CreateWnd has made one, so setters also work before the window exists. Exceptions
 * caught at a Qt callback go through GuardMessage to HandleException. Widgets must be gone before
 * the Qt application is, so ReleaseWindows runs from two exit paths.
 */
#include "platform/Forms.h"

#include "platform/Caret.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/Input.h"
#include "platform/qt/AppIcon.h"
#include "platform/qt/Cursors.h"
#include "platform/qt/Lifetime.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/WindowBinding.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace quoril {

// Both pointers are null before the first PlatformGlobals exists and after the last one is gone,
// so code that can run at start-up or exit tests them first.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// ---- The globals -----------------------------------------------------------------------------

namespace detail {

namespace {
int globalsUsers = 0;  // zero before any dynamic initialization runs
}

// Counts its instances: with two of them, the first (0 to 1) creates the objects and the second (1
// to 2) changes nothing. Screen is created first and deleted last, so it exists for the whole life
// of Application.
PlatformGlobals::PlatformGlobals() {
    if (globalsUsers++ == 0) {
        Screen = new TScreen;
        Application = new TApplication;
    }
}

PlatformGlobals::~PlatformGlobals() {
    if (--globalsUsers == 0) {
        delete Application;
        Application = nullptr;
        delete Screen;
        Screen = nullptr;
    }
}

}  // namespace detail

// As this is noexcept, an exception leaving it would end the program. Without an Application the
// error is dropped silently.
void GuardMessage(const std::function<void()>& fn) noexcept {
    try {
        fn();
    } catch (...) {
        if (Application) Application->HandleException(std::current_exception());
    }
}

// ---- Tear-down -------------------------------------------------------------------------------

namespace {

/// Frees the application's forms and deletes every remaining widget while Qt exists.
void ReleaseWindows() {
    // Takes back the override cursor while Qt can still do so.
    if (Screen) Screen->SetCursor(crDefault);
    DestroyCaret();
    // Deletes from the end and reads the count again on each pass, so a component that goes away
    // together with another is not deleted twice.
    if (Application) {
        while (Application->ComponentCount() > 0) delete Application->Components(Application->ComponentCount() - 1);
    }
    WindowBinding::DropAllWidgets();
}

// The Qt application that already has the clean-up routine. The routine clears it when it runs, so
// a later application gets its own registration, even at the same address.
QCoreApplication* cleanupRegisteredFor = nullptr;

/// The Qt application that Initialize created, deleted at exit.
QApplication* ownedApplication = nullptr;

// Windows are released before the application object is deleted. Its destructor then runs the post
// routine of EnsureWindowCleanup, whose second ReleaseWindows finds the components already freed.
void DeleteOwnedApplication() {
    if (!ownedApplication) return;
    ReleaseWindows();
    delete ownedApplication;
    ownedApplication = nullptr;
}

}  // namespace

// Covers a Qt application created elsewhere too: Qt calls the post routine when that application
// is destroyed. Repeated calls for one application register it once.
void EnsureWindowCleanup() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app == cleanupRegisteredFor) return;
    cleanupRegisteredFor = app;
    qAddPostRoutine([] {
        ReleaseWindows();
        cleanupRegisteredFor = nullptr;
    });
}

// ---- Cursors ---------------------------------------------------------------------------------

namespace {

// Handles are shifted by one so that 0 can mean "no cursor": Qt::ArrowCursor is 0 and becomes
// handle 1.
HCURSOR CursorOfShape(Qt::CursorShape shape) { return static_cast<HCURSOR>(shape) + 1; }

// The inverse of CursorOfShape. Handles outside 1 to Qt::LastCursor + 1 give no shape, so the cast
// cannot produce an unknown one.
std::optional<Qt::CursorShape> ShapeOfCursor(HCURSOR cursor) {
    if (cursor <= 0 || cursor > Qt::LastCursor + 1) return std::nullopt;
    return static_cast<Qt::CursorShape>(cursor - 1);
}

Qt::CursorShape StandardShape(TCursor cursor) {
    switch (cursor) {
        case crNone: return Qt::BlankCursor;
        case crCross: return Qt::CrossCursor;
        case crIBeam: return Qt::IBeamCursor;
        case crSizeNS: return Qt::SizeVerCursor;
        case crSizeWE: return Qt::SizeHorCursor;
        case crDrag: return Qt::DragMoveCursor;
        case crNoDrop: return Qt::ForbiddenCursor;
        case crHourGlass: return Qt::WaitCursor;
        default: return Qt::ArrowCursor;  // crDefault, crArrow, and crHandPoint until mapped
    }
}

// Asks Screen first so that cursors replaced through SetCursors take effect. A handle with no
// shape, such as the 0 of a failed LoadCursorW, shows as the arrow.
Qt::CursorShape ShapeFor(TCursor cursor) {
    const HCURSOR handle = Screen ? Screen->Cursors(cursor) : CursorOfShape(StandardShape(cursor));
    return ShapeOfCursor(handle).value_or(Qt::ArrowCursor);
}

}  // namespace

// Knows just the system's cursors: a non-null instance or an unlisted id gives 0. The result can
// be passed to TScreen::SetCursors.
HCURSOR LoadCursorW(void* instance, int id) {
    if (instance) return 0;
    switch (id) {
        case IDC_ARROW: return CursorOfShape(Qt::ArrowCursor);
        case IDC_IBEAM: return CursorOfShape(Qt::IBeamCursor);
        case IDC_WAIT: return CursorOfShape(Qt::WaitCursor);
        case IDC_CROSS: return CursorOfShape(Qt::CrossCursor);
        case IDC_HAND: return CursorOfShape(Qt::PointingHandCursor);
        default: return 0;
    }
}

// For crDefault the widget's own cursor is removed, so Qt lets it inherit its parent's. Other
// cursors are resolved now; a later SetCursors does not reach a widget already set.
void ApplyCursor(QWidget* widget, TCursor cursor) {
    if (!widget) return;
    if (cursor == crDefault) {
        widget->unsetCursor();
    } else {
        widget->setCursor(ShapeFor(cursor));
    }
}

TScreen::TScreen() : TComponent(nullptr) {}

HCURSOR TScreen::Cursors(TCursor index) const {
    for (const auto& [id, handle] : cursors_)
        if (id == index) return handle;
    return CursorOfShape(StandardShape(index));
}

// Replaces an existing entry, which keeps one entry per index. The handle is stored unchecked,
// since ShapeFor deals with invalid ones.
void TScreen::SetCursors(TCursor index, HCURSOR cursor) {
    for (auto& entry : cursors_) {
        if (entry.first == index) {
            entry.second = cursor;
            return;
        }
    }
    cursors_.emplace_back(index, cursor);
}

void TScreen::SetCursor(TCursor cursor) {
    // Comparing the cursor alone is not enough. If crHourGlass was set while no GUI was available,
    // cursor_ holds it but overriding_ is false; the same call made later must get through to
    // install it.
    if (cursor == cursor_ && overriding_ == (cursor != crDefault)) return;
    cursor_ = cursor;
    if (!GuiAvailable()) {
        overriding_ = false;
        return;
    }
    // Qt keeps a stack of override cursors. This class holds at most one entry on it: the first
    // cursor pushes, later ones change that entry, and crDefault pops it.
    if (cursor == crDefault) {
        if (overriding_) QGuiApplication::restoreOverrideCursor();
        overriding_ = false;
        return;
    }
    const QCursor shape(ShapeFor(cursor));
    if (overriding_) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
        overriding_ = true;
    }
}

// ---- TForm -----------------------------------------------------------------------------------

/// Qt events of a form's window that concern the form itself.
class FormEvents : public QObject {
public:
    // The window is the QObject parent and deletes this filter with itself.
    FormEvents(TForm* form, QWidget* window) : QObject(window), form_(form) { window->installEventFilter(this); }

protected:
    // Returns false on every path, so it observes events and Qt still handles them.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The binding may be missing, or hold another widget, while a window is being torn down or
        // replaced.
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
                // TForm::Close raises OnClose itself; a close event arriving during it must not
                // raise it again.
                if (form_->closing_) return false;
                // An exception from the handler is reported here rather than passed into Qt, and
                // the window closes all the same.
                GuardMessage([&] {
                    if (form_->OnClose) form_->OnClose(form_);
                });
                form_->TControl::SetVisible(false);
                if (Application && Application->MainForm() == form_) Application->Terminate();
                return false;
            default:
                return false;
        }
    }

private:
    TForm* form_;
};

// A form starts hidden; ShowForm makes it visible.
TForm::TForm(TComponent* owner) : TWinControl(owner) {
    TControl::SetVisible(false);
    TControl::SetColor(clBtnFace);
}

// Run and the close handling compare or use the main form, so the pointer must not outlive it.
TForm::~TForm() {
    if (Application && Application->mainForm_ == this) Application->mainForm_ = nullptr;
}

// The binding has to be stored before ApplyBorderStyle, which finds the window through it. Caption
// and border style may have been set earlier, when there was no window to receive them.
void TForm::CreateWnd() {
    auto* window = new ControlWidget(nullptr, Qt::Window);
    binding_ = std::make_unique<WindowBinding>(this, window, WindowBinding::Input::Own, false);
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

// Fixed border styles pin the window to the form's size, so the pin has to follow new bounds.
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
    // Qt hides a window when its flags change. Flags are therefore set just when they differ, and
    // a window that was visible is shown again.
    if (window->windowFlags() != flags) {
        const bool shown = window->isVisible();
        window->setWindowFlags(flags);
        if (shown) window->show();
    }
    // A bsDialog form of 400 by 300 gets 400 by 300 as both minimum and maximum size. Switching to
    // a style that is not fixed must lift both limits, or the window would stay unresizable.
    if (fixed) {
        const QSize size(std::max(0, Width()), std::max(0, Height()));
        if (window->minimumSize() != size || window->maximumSize() != size) window->setFixedSize(size);
    } else if (window->minimumSize() != QSize(0, 0) || window->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

TWinControl* TForm::ActiveControl() const { return activeControl_; }

// Focus moves at once if the form's window is the active one. Otherwise the choice is just
// remembered, and InitialFocus uses it when the window is shown without a focus.
void TForm::SetActiveControl(TWinControl* control) {
    activeControl_ = control;
    if (control && Showing() && binding_->Widget()->isActiveWindow()) control->SetFocus();
}

// Walks up from the active control, so it is also forgotten when the leaving control is a
// container around it.
void TForm::ControlLeaving(TWinControl* control) {
    for (TWinControl* c = activeControl_; c; c = c->Parent()) {
        if (c == control) {
            activeControl_ = nullptr;
            return;
        }
    }
}

// Prefers the active control if it can take focus, then searches depth first in tab order. A
// hidden or disabled control rules out everything inside it. A panel with tab order 0 and no tab
// stop has its contents searched before a sibling with tab order 1. Equal orders keep their
// control order, and null means nothing qualifies.
TWinControl* TForm::InitialFocus() const {
    if (activeControl_ && activeControl_->CanFocus()) return activeControl_;
    // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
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
    // All three positions centre on the screen's available area. For an area of 1920 by 1040 at
    // the origin, the centre is (959, 519), so a 400 by 300 form moves to (759, 369).
    if (position_ == TPosition::poScreenCenter || position_ == TPosition::poMainFormCenter ||
        position_ == TPosition::poOwnerFormCenter) {
        if (QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            window->move(area.center() - QPoint(Width() / 2, Height() / 2));
        }
    }
    SetVisible(true);
    window->show();
    // Windowless platforms (offscreen) have no stacking order to change.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) window->raise();
    window->activateWindow();
}

// closing_ stays set until the form is hidden, which keeps the event filter from raising OnClose
// twice. If the handler throws, the flag is reset and the form stays open, so it can be closed
// again later.
void TForm::Close() {
    closing_ = true;
    try {
        if (OnClose) OnClose(this);
    } catch (...) {
        closing_ = false;
        throw;
    }
    SetVisible(false);
    closing_ = false;
    if (Application && Application->MainForm() == this) Application->Terminate();
}

// Reports the actual window's visibility, which requires a binding; SetActiveControl relies on
// that before it uses binding_.
bool TForm::Showing() const { return binding_ && binding_->Widget() && binding_->Widget()->isVisible(); }

// ---- TApplication ----------------------------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

// An existing Qt application is kept and stays its creator's to delete; one created here is
// deleted at exit. A missing argument list is replaced by a static one holding one name, because
// Qt goes on using the array.
void TApplication::Initialize(int argc, char** argv) {
    if (!QCoreApplication::instance()) {
        // Qt keeps a reference to the argument count: it must outlive the application.
        static int storedArgc = 0;
        static char* noArguments[] = {const_cast<char*>("quoril"), nullptr};
        storedArgc = argc > 0 && argv ? argc : 1;
        ownedApplication = new QApplication(storedArgc, argc > 0 && argv ? argv : noArguments);
        std::atexit(DeleteOwnedApplication);
    }
    EnsureWindowCleanup();
    // Text is measured and drawn in Tahoma; where the system lacks it, a compatible face
    // shipped with the system's fonts stands in.
    if (GuiAvailable() && !QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive)) {
        const QString substitute = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
        if (QFile::exists(substitute)) QFontDatabase::addApplicationFont(substitute);
    }
    // The program's own icon, as a desktop shows it for every window that sets none itself.
    if (GuiAvailable()) {
        QIcon icon;
        iconSizes_ = ReadIconFolder(QString::fromLatin1(AppIconResourceFolder), icon);
        if (!iconSizes_.empty()) QGuiApplication::setWindowIcon(icon);
    }
}

int TApplication::Run() {
    if (!mainForm_ || !WidgetsAvailable()) return 0;
    running_ = true;
    int code = 0;
    mainForm_->ShowForm();
    // Showing the form runs handlers that may close or free it. Quitting before exec has no effect
    // on the loop, so entering it then could leave nothing to end it.
    if (mainForm_ && mainForm_->Showing()) code = QApplication::exec();
    running_ = false;
    return code;
}

void TApplication::ProcessMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// Quits just while Run is active, so closing the main form under someone else's event loop leaves
// that loop running.
void TApplication::Terminate() {
    if (running_) QCoreApplication::quit();
}

// Rethrows the stored exception to recover its type; one not derived from std::exception is
// reported as an unknown exception. A null pointer is ignored, and OnException replaces the
// standard message box.
void TApplication::HandleException(std::exception_ptr error) {
    if (!error) return;
    const auto report = [this](const std::exception& e) {
        try {
            if (OnException) {
                OnException(this, e);
            } else {
                ShowException(e);
            }
        } catch (...) {
            // The error report itself failed; nothing may escape into the event loop.
        }
    };
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        report(e);
    } catch (...) {
        report(Exception(u"Unknown exception"));
    }
}

// Exception carries its text as a UnicodeString, while what() of other exceptions is read as
// UTF-8. An empty title falls back to Qt's application name.
void TApplication::ShowException(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    const UnicodeString text = own ? own->Message() : FromUtf8(error.what());
    UnicodeString title = title_;
    if (title.empty() && QCoreApplication::instance()) title = FromQString(QCoreApplication::applicationName());
    HWND owner = mainForm_;
    // The active form is preferred as owner, so the message belongs to the window in use;
    // otherwise the main form, possibly null, is passed.
    if (WidgetsAvailable()) {
        if (auto* active = dynamic_cast<TForm*>(WindowBinding::ControlOf(QApplication::activeWindow()))) owner = active;
    }
    MessageBoxW(owner, text, title, MB_ICONERROR | MB_OK);
}

}  // namespace quoril
