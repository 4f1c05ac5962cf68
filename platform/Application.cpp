#include "platform/Application.h"

#include "platform/Caret.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/qt/AccessibleItems.h"
#include "platform/qt/AppIcon.h"
#include "platform/qt/Lifetime.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/WindowBinding.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>

#include <cstdlib>

namespace quoril {

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// ---- The globals -----------------------------------------------------------------------------

namespace detail {

namespace {
int globalsUsers = 0;  // zero before any dynamic initialization runs
}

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
    if (Screen) Screen->SetCursor(crDefault);
    DestroyCaret();
    if (Application) {
        while (Application->ComponentCount() > 0) delete Application->Components(Application->ComponentCount() - 1);
    }
    WindowBinding::DropAllWidgets();
}

QCoreApplication* cleanupRegisteredFor = nullptr;

/// The Qt application that Initialize created, deleted at exit.
QApplication* ownedApplication = nullptr;

void DeleteOwnedApplication() {
    if (!ownedApplication) return;
    ReleaseWindows();
    delete ownedApplication;
    ownedApplication = nullptr;
}

}  // namespace

void EnsureWindowCleanup() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app == cleanupRegisteredFor) return;
    cleanupRegisteredFor = app;
    qAddPostRoutine([] {
        ReleaseWindows();
        cleanupRegisteredFor = nullptr;
    });
}

// ---- TApplication ----------------------------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    // Forms outliving the application (its own ones go as it goes) tell it nothing more.
    if (mainForm_) mainForm_->SetWatcher(nullptr);
}

void TApplication::SetMainForm(TForm* form) {
    mainForm_ = form;
    form->SetWatcher(this);
}

void TApplication::FormClosed(TForm* form) {
    if (form == mainForm_) Terminate();
}

void TApplication::FormDestroyed(TForm* form) {
    if (form == mainForm_) mainForm_ = nullptr;
}

void TApplication::Initialize(int argc, char** argv) {
    if (!QCoreApplication::instance()) {
        // Qt keeps a reference to the argument count: it must outlive the application.
        static int storedArgc = 0;
        static char* noArguments[] = {const_cast<char*>("quoril"), nullptr};
        storedArgc = argc > 0 && argv ? argc : 1;
        ownedApplication = new QApplication(storedArgc, argc > 0 && argv ? argv : noArguments);
        std::atexit(DeleteOwnedApplication);
    }
    // Before any window shows, so that assistive technology meets each control as it is.
    InstallAccessibleItems();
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
    if (mainForm_ && mainForm_->Showing()) code = QApplication::exec();
    running_ = false;
    return code;
}

void TApplication::ProcessMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void TApplication::Terminate() {
    if (running_) QCoreApplication::quit();
}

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

void TApplication::ShowException(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    const UnicodeString text = own ? own->Message() : FromUtf8(error.what());
    UnicodeString title = title_;
    if (title.empty() && QCoreApplication::instance()) title = FromQString(QCoreApplication::applicationName());
    HWND owner = mainForm_;
    if (WidgetsAvailable()) {
        if (auto* active = dynamic_cast<TForm*>(WindowBinding::ControlOf(QApplication::activeWindow()))) owner = active;
    }
    MessageBoxW(owner, text, title, MB_ICONERROR | MB_OK);
}

}  // namespace quoril
