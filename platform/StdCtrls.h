// Standard controls: edit box, check box, memo.
#pragma once

#include "platform/Controls.h"
#include "platform/StringList.h"

namespace quoril {

enum class TBorderStyle { bsNone, bsSingle };

/// A single-line edit box.
///
/// Each typed character first reaches OnKeyPress (and KeyPress) as one modifiable UTF-16 code
/// unit; #0 swallows it. Characters that survive are then handled by the box itself: printable
/// ones inserted, #8 deletes before the cursor. A character outside the basic plane is inserted
/// only as a whole pair; a lone half is dropped. Perform(WM_CHAR, c, 0) delivers a character the
/// same way, as if typed.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    ~TEdit() override;
    const char* ClassName() const override { return "TEdit"; }

    UnicodeString Text() const;
    void SetText(const UnicodeString& text);
    /// The selection: where it starts (the cursor's place when nothing is selected) and how
    /// many UTF-16 units it holds.
    int SelStart() const;
    int SelLength() const;
    /// Inserts the clipboard's text at the cursor, replacing the selection, as the box's own
    /// Ctrl+V does.
    void PasteFromClipboard();
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    void SetColor(TColor color) override;
    /// The most characters (UTF-16 units) the box's window holds, longer text being cut; 0,
    /// the default, sets no limit short of memory.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    /// A hint the empty box shows in a dimmed colour; empty (the default) shows none.
    const UnicodeString& TextHint() const { return textHint_; }
    void SetTextHint(const UnicodeString& hint);
    /// The box's natural height for its font (AutoSize): set whenever the font changes.
    TNotifyEvent OnChange;

protected:
    void CreateWnd() override;
    /// WM_CHAR: inserts a printable character at the cursor (replacing the selection), #8
    /// deletes before the cursor, other control characters do nothing.
    void DefaultHandler(TMessage& message) override;
    void FontChanged() override;
    void ApplyTabStop() override;

private:
    void AdjustHeight();
    void ApplyColor();
    void Insert(std::u16string_view text);
    void Backspace();

    void ApplyMaxLength();

    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    int maxLength_ = 0;
    UnicodeString textHint_;
    char16_t pendingHighSurrogate_ = 0;
    UnicodeString textWithoutWindow_;  // the text while no Qt application exists
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);
    ~TCheckBox() override;
    const char* ClassName() const override { return "TCheckBox"; }
    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    bool Checked() const { return checked_; }
    /// Raises OnClick when the tick changes.
    void SetChecked(bool checked);

protected:
    void CreateWnd() override;
    void ApplyTabStop() override;

private:
    void Toggled(bool checked);

    UnicodeString caption_;
    bool checked_ = false;
};

/// A multi-line text box; Lines lists its lines.
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;
    const char* ClassName() const override { return "TMemo"; }

    /// The number of lines; a final empty line after a line break does not count.
    int LineCount() const;
    /// Line index, or the empty text outside 0..LineCount-1.
    UnicodeString Line(int index) const;
    /// Appends a line at the end.
    void AddLine(const UnicodeString& line);
    void ClearLines();
    /// The lines joined with line breaks ("\n").
    UnicodeString Text() const;
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    /// Whether Tab types a tab into the text; when false (the default) it moves the focus on,
    /// as from any other control.
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool v);

    void SetColor(TColor color) override;

protected:
    void CreateWnd() override;
    void ApplyTabStop() override;

private:
    std::vector<UnicodeString> linesWithoutWindow_;  // the lines while no Qt application exists
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    bool readOnly_ = false;
    bool wantTabs_ = false;
};

}  // namespace quoril
