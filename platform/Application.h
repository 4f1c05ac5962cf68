// The application object and the platform's global objects (Application, Screen) with their
// lifetime.
#pragma once

#include "platform/Form.h"
#include "platform/GuardMessage.h"
#include "platform/Screen.h"

#include <exception>
#include <vector>

namespace quoril {

/// Where a program keeps its main icon among its Qt resources: a folder of square PNG pictures,
/// one for each size, each named after its size in pixels (16.png, 32.png, 256.png, ...).
inline constexpr char AppIconResourceFolder[] = ":/quoril/app-icon/";

/// The application object: start-up, the message loop and the standard error box.
class TApplication : public TComponent, private TFormWatcher {
public:
    TApplication();
    ~TApplication() override;
    const char* ClassName() const override { return "TApplication"; }

    /// Creates the Qt application object unless one exists (tests and host programs make their
    /// own), registers the platform's fonts and readies the platform. The program's main icon,
    /// when its resources hold one in AppIconResourceFolder, becomes the icon of all its windows;
    /// a program without one keeps the windows' icon as it was.
    void Initialize(int argc = 0, char** argv = nullptr);
    /// The sizes in pixels of the main icon that Initialize found, ascending; empty when the
    /// program has none.
    const std::vector<int>& IconSizes() const { return iconSizes_; }
    bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void SetMainFormOnTaskBar(bool v) { mainFormOnTaskBar_ = v; }
    const UnicodeString& Title() const { return title_; }
    void SetTitle(const UnicodeString& t) { title_ = t; }

    /// Creates a form of class T owned by the application; the first one becomes MainForm.
    template <class T>
    void CreateForm(T*& reference) {
        reference = new T(this);
        if (!mainForm_) SetMainForm(reference);
    }
    TForm* MainForm() const { return mainForm_; }
    /// Shows the main form and dispatches messages until it is closed. Returns the exit code.
    int Run();
    void ProcessMessages();
    void Terminate();

    /// Called for an exception that escaped the handling of a window message: raises
    /// OnException when assigned, else shows the standard error box. Never rethrows.
    void HandleException(std::exception_ptr error);
    /// The standard error box: the message, the error icon, OK, titled with Title.
    void ShowException(const std::exception& error);
    TEvent<void(TObject* Sender, const std::exception& E)> OnException;

    /// True while Run dispatches messages.
    bool Running() const { return running_; }

private:
    /// Watches form as the main form: its closing ends Run, its destruction leaves no MainForm.
    void SetMainForm(TForm* form);
    void FormClosed(TForm* form) override;
    void FormDestroyed(TForm* form) override;

    bool mainFormOnTaskBar_ = false;
    UnicodeString title_;
    TForm* mainForm_ = nullptr;
    bool running_ = false;
    std::vector<int> iconSizes_;
};

extern TApplication* Application;

namespace detail {
/// Creates Application and Screen before the first static initializer of any unit that
/// includes this header runs, and frees them after the last such unit's statics are gone.
struct PlatformGlobals {
    PlatformGlobals();
    ~PlatformGlobals();
    PlatformGlobals(const PlatformGlobals&) = delete;
    PlatformGlobals& operator=(const PlatformGlobals&) = delete;
};
static PlatformGlobals platformGlobals;
}  // namespace detail

}  // namespace quoril
