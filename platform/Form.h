// The top-level window TForm.
#pragma once

#include "platform/Controls.h"

namespace quoril {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter, poOwnerFormCenter };

class TForm;

/// Told of a form's closing and of its destruction. The application object watches its main
/// form through it: to end Run when the form closes and to forget it when it is destroyed.
class TFormWatcher {
public:
    /// form closed (Close, or the user closing its window); its window is hidden.
    virtual void FormClosed(TForm* form) = 0;
    /// form is being destroyed.
    virtual void FormDestroyed(TForm* form) = 0;

protected:
    ~TFormWatcher() = default;
};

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
    /// The watcher told of this form's closing and destruction, or null (platform use).
    void SetWatcher(TFormWatcher* watcher) { watcher_ = watcher; }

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
    /// Tells the watcher that the form closed (its window is hidden now).
    void Closed();

    UnicodeString caption_;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TPosition position_ = TPosition::poDesigned;
    int pixelsPerInch_ = 96;
    TWinControl* activeControl_ = nullptr;
    bool closing_ = false;
    TFormWatcher* watcher_ = nullptr;
};

}  // namespace quoril
