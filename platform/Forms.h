// Top-level windows, the screen object (cursors) and the application object.
#pragma once

#include "platform/Controls.h"

#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace quoril {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter, poOwnerFormCenter };

/// A top-level window. Its font is the font of every child that has none of its own.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;
    const char* ClassName() const override { return "TForm"; }

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }

    /// The control that has (or gets, when the window is activated) the focus.
    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* control);

    /// Shows the window (centred on the screen with poScreenCenter) and activates it.
    void ShowForm();
    void Close();
    /// True once shown and not yet closed.
    bool Showing() const;

    TNotifyEvent OnClose;

    bool IsTopLevel() const override { return true; }

protected:
    void CreateWnd() override;
    void BoundsChanged() override;
    /// Bookkeeping of the control that last took the focus inside this window.
    void ControlFocused(TWinControl* control) override { activeControl_ = control; }
    /// A leaving control (or one holding it) stops being the active control.
    void ControlLeaving(TWinControl* control) override;

private:
    friend class FormEvents;
    void ApplyBorderStyle();
    /// The control that takes the focus when the window is first shown: ActiveControl, else
    /// the first control in tab order that is a tab stop.
    TWinControl* InitialFocus() const;

    UnicodeString caption_;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TPosition position_ = TPosition::poDesigned;
    int pixelsPerInch_ = 96;
    TWinControl* activeControl_ = nullptr;
    bool closing_ = false;
};

/// An opaque system cursor, as LoadCursorW returns it.
using HCURSOR = intptr_t;
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_HAND = 32649;
/// The system cursor with the given IDC_* identifier (instance must be 0).
HCURSOR LoadCursorW(void* instance, int id);

/// The screen: the application's cursor table and the application-wide cursor.
class TScreen : public TComponent {
public:
    TScreen();
    const char* ClassName() const override { return "TScreen"; }
    /// The application-wide cursor: any value but crDefault overrides the cursor of every
    /// control of the application; crDefault gives each control its own back.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    HCURSOR Cursors(TCursor index) const;
    void SetCursors(TCursor index, HCURSOR cursor);

private:
    TCursor cursor_ = crDefault;
    bool overriding_ = false;
    std::vector<std::pair<TCursor, HCURSOR>> cursors_;
};

/// Where a program keeps its main icon among its Qt resources: a folder of square PNG pictures,
/// one for each size, each named after its size in pixels (16.png, 32.png, 256.png, ...).
inline constexpr char AppIconResourceFolder[] = ":/quoril/app-icon/";

/// The application object: start-up, the message loop and the standard error box.
class TApplication : public TComponent {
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
        if (!mainForm_) mainForm_ = reference;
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
    friend class TForm;
    bool mainFormOnTaskBar_ = false;
    UnicodeString title_;
    TForm* mainForm_ = nullptr;
    bool running_ = false;
    std::vector<int> iconSizes_;
};

extern TApplication* Application;
extern TScreen* Screen;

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

/// Runs fn; an exception escaping it goes to Application->HandleException. The platform wraps
/// every delivery of a window message in this so that no exception reaches Qt's event loop.
void GuardMessage(const std::function<void()>& fn) noexcept;

}  // namespace quoril
