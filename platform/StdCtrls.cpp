/*
 * Implements a one-line edit, a check box and a memo, each in front of a Qt widget that CreateWnd
 * makes and binding_ holds. Methods ask WidgetAs for that widget: with one they work on it, and
 * without one they keep to the fields, which CreateWnd later puts into the new widget. In the edit
 * and the memo the text lives in the widget once there is one, while the check box keeps checked_
 * in step with it. User changes come back through Qt signals, which lead to OnChange or Click;
 * WM_CHAR messages reach the edit's text through DefaultHandler.
 */
#include "platform/StdCtrls.h"

#include "platform/GuardMessage.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/WindowBinding.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace quoril {

namespace {

// Text is kept in UTF-16, so a character beyond the basic plane takes two units: U+1F600 is
// 0xD83D, then 0xDE00.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

template <class W>
W* WidgetAs(const std::unique_ptr<WindowBinding>& binding) {
    return binding ? qobject_cast<W*>(binding->Widget()) : nullptr;
}

void SetBaseColor(QWidget* widget, TColor color) {
    if (!widget) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, ColorToQColor(color));
    widget->setPalette(palette);
}

/// Keeps a line edit's text running in its layout direction. Qt's line edit takes the direction
/// of the text it holds instead: in a box laid out right to left, Latin text would start at the
/// left edge and an empty box would show its cursor there, away from where the line begins.
/// A box that never was right to left is left as Qt has it.
class TextDirectionFollower final : public QObject {
public:
    // The edit is the parent and frees this object with itself. Its alignment is saved before
    // Follow can change it, and Follow runs at once for an edit that is already right to left.
    explicit TextDirectionFollower(QLineEdit* edit) : QObject(edit), edit_(edit), alignment_(edit->alignment()) {
        edit->installEventFilter(this);
        Follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A widget made inside a right-to-left window takes the direction without an event.
        const QEvent::Type type = event->type();
        if (watched == edit_ &&
            (type == QEvent::LayoutDirectionChange || type == QEvent::ParentChange || type == QEvent::Show))
            Follow();
        return false;
    }

private:
    // Acts only when the direction differs from the one last applied, so repeated Show events do
    // nothing. AlignAbsolute is needed because Qt otherwise swaps left and right in a
    // right-to-left widget, which would put AlignRight at the left edge.
    void Follow() {
        const Qt::LayoutDirection direction = edit_->layoutDirection();
        if (direction == applied_) return;
        applied_ = direction;
        const bool rightToLeft = direction == Qt::RightToLeft;
        // The line edit's own answer to the keyboard's direction keys sets the paragraph's
        // direction; sent past the event filters, it is no key of the control's.
        QKeyEvent key(QEvent::KeyPress, rightToLeft ? Qt::Key_Direction_R : Qt::Key_Direction_L, Qt::NoModifier);
        static_cast<QObject*>(edit_)->event(&key);
        // The placeholder follows its own text's direction: at the leading edge it stays where
        // the control drew it while the box was closed.
        edit_->setAlignment(rightToLeft ? (Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter) : alignment_);
    }

    QLineEdit* edit_;
    Qt::Alignment alignment_;  // the box's own, for left to right
    Qt::LayoutDirection applied_ = Qt::LeftToRight;
};

}  // namespace

// ---- TEdit -----------------------------------------------------------------------------------

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    TControl::SetBounds(0, 0, 121, 21);
    EnsureWindow();
    AdjustHeight();
}

TEdit::~TEdit() = default;

void TEdit::CreateWnd() {
    auto* edit = new QLineEdit;
    edit->setFrame(borderStyle_ == TBorderStyle::bsSingle);
    edit->setText(ToQString(textWithoutWindow_));
    binding_ =
        std::make_unique<WindowBinding>(AsWindowClient(), edit, WindowBinding::Input::NativeCharactersByHandler, false);
    // Connected after setText, so that stored text moving into the edit raises no OnChange. With
    // binding_ as the context, the connection ends when the binding goes.
    QObject::connect(edit, &QLineEdit::textChanged, binding_.get(), [this] {
        if (OnChange) GuardMessage([this] { OnChange(this); });
    });
    ApplyColor();
    ApplyMaxLength();
    if (!textHint_.empty()) edit->setPlaceholderText(ToQString(textHint_));
    new TextDirectionFollower(edit);
}

void TEdit::SetTextHint(const UnicodeString& hint) {
    if (hint == textHint_) return;
    textHint_ = hint;
    if (QLineEdit* edit = WidgetAs<QLineEdit>(binding_)) edit->setPlaceholderText(ToQString(hint));
}

void TEdit::SetMaxLength(int length) {
    length = std::max(0, length);
    if (length == maxLength_) return;
    maxLength_ = length;
    ApplyMaxLength();
}

void TEdit::ApplyMaxLength() {
    // Qt's line edit cuts at 32,767 characters unless told otherwise, and cuts the program's
    // own text too: without a limit of the user's, it gets the largest it can hold.
    if (QLineEdit* edit = WidgetAs<QLineEdit>(binding_))
        edit->setMaxLength(maxLength_ > 0 ? maxLength_ : std::numeric_limits<int>::max());
}

void TEdit::ApplyTabStop() {
    if (binding_) binding_->SetFocusable(TabStop(), true);
}

UnicodeString TEdit::Text() const {
    if (QLineEdit* edit = WidgetAs<QLineEdit>(binding_)) return FromQString(edit->text());
    return textWithoutWindow_;
}

int TEdit::SelStart() const {
    QLineEdit* edit = WidgetAs<QLineEdit>(binding_);
    if (!edit) return static_cast<int>(textWithoutWindow_.size());
    // The cursor can stand at either end of a selection: with the characters at 2 to 4 selected it
    // may be at 5, while the start is 2.
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

int TEdit::SelLength() const {
    QLineEdit* edit = WidgetAs<QLineEdit>(binding_);
    return edit ? static_cast<int>(edit->selectionLength()) : 0;
}

void TEdit::PasteFromClipboard() {
    if (QLineEdit* edit = WidgetAs<QLineEdit>(binding_)) edit->paste();
}

void TEdit::SetText(const UnicodeString& text) {
    // A first half typed before must not join a second half typed after the text was replaced.
    pendingHighSurrogate_ = 0;
    if (QLineEdit* edit = WidgetAs<QLineEdit>(binding_)) {
        // Here OnChange comes from textChanged, which Qt emits only if the text differs; the other
        // branch makes the same test itself.
        edit->setText(ToQString(text));
    } else if (text != textWithoutWindow_) {
        textWithoutWindow_ = text;
        if (OnChange) OnChange(this);
    }
}

void TEdit::SetBorderStyle(TBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    if (QLineEdit* edit = WidgetAs<QLineEdit>(binding_)) edit->setFrame(style == TBorderStyle::bsSingle);
    AdjustHeight();
}

void TEdit::SetColor(TColor color) {
    if (color == Color()) return;
    TWinControl::SetColor(color);
    ApplyColor();
}

void TEdit::ApplyColor() { SetBaseColor(binding_ ? binding_->Widget() : nullptr, Color()); }

void TEdit::FontChanged() {
    TWinControl::FontChanged();
    AdjustHeight();
}

void TEdit::AdjustHeight() {
    // The box's natural height: one line of the font, plus the frame and margins when framed.
    const int margin = borderStyle_ == TBorderStyle::bsNone ? 3 : 10;
    int line = 0;
    if (GuiAvailable()) {
        line = QFontMetrics(ToQFont(Font())).height();
    } else {
        // Without a GUI there are no font metrics, so a line counts as six fifths of the font
        // height, rounded up. A height of -11 gives (66 + 4) / 5 = 14, and a framed box is 24
        // high.
        line = (std::abs(Font().Height()) * 6 + 4) / 5;
    }
    SetHeight(line + margin);
}

// Handles WM_CHAR one UTF-16 unit at a time and leaves other messages to the base class. A first
// half waits in pendingHighSurrogate_ and goes in only with its second half; if another unit
// follows, the waiting half is dropped and that unit is treated as usual.
void TEdit::DefaultHandler(TMessage& message) {
    if (message.Msg != WM_CHAR) {
        TWinControl::DefaultHandler(message);
        return;
    }
    const auto unit = static_cast<char16_t>(message.WParam);
    // A character outside the basic plane arrives as two units and goes in as one pair.
    if (pendingHighSurrogate_) {
        const char16_t high = pendingHighSurrogate_;
        pendingHighSurrogate_ = 0;
        if (IsLowSurrogate(unit)) {
            const char16_t pair[] = {high, unit};
            Insert({pair, 2});
            return;
        }
    }
    if (IsHighSurrogate(unit)) {
        pendingHighSurrogate_ = unit;
        return;
    }
    // A second half with no first half before it is no character and is dropped.
    if (IsLowSurrogate(unit)) return;
    if (unit == u'\b') {
        Backspace();
        return;
    }
    if (unit < 0x20 || unit == 0x7F) return;
    Insert({&unit, 1});
}

// The edit puts the text at its cursor in place of any selection; without an edit it is appended,
// and SetText raises OnChange.
void TEdit::Insert(std::u16string_view text) {
    if (QLineEdit* edit = WidgetAs<QLineEdit>(binding_)) {
        edit->insert(ToQString(text));
    } else {
        SetText(textWithoutWindow_ + UnicodeString(text));
    }
}

void TEdit::Backspace() {
    if (QLineEdit* edit = WidgetAs<QLineEdit>(binding_)) {
        edit->backspace();
    } else if (!textWithoutWindow_.empty()) {
        UnicodeString text = textWithoutWindow_;
        text.pop_back();
        // A pair goes as a whole: after 0xDE00 is removed, a remaining 0xD83D goes too.
        if (!text.empty() && IsHighSurrogate(text.back())) text.pop_back();
        SetText(text);
    }
}

// ---- TCheckBox -------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    TControl::SetBounds(0, 0, 97, 17);
    EnsureWindow();
}

TCheckBox::~TCheckBox() = default;

void TCheckBox::CreateWnd() {
    auto* box = new QCheckBox(ToQString(caption_));
    box->setChecked(checked_);
    binding_ = std::make_unique<WindowBinding>(AsWindowClient(), box, WindowBinding::Input::Native, false);
    QObject::connect(box, &QCheckBox::toggled, binding_.get(), [this](bool checked) { Toggled(checked); });
}

void TCheckBox::ApplyTabStop() {
    if (binding_) binding_->SetFocusable(TabStop(), true);
}

void TCheckBox::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (QCheckBox* box = WidgetAs<QCheckBox>(binding_)) box->setText(ToQString(caption));
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    // checked_ changes before the box does, because the box emits toggled at once. Toggled then
    // finds the values equal and returns, and Click runs once, from here.
    checked_ = checked;
    if (QCheckBox* box = WidgetAs<QCheckBox>(binding_)) box->setChecked(checked);
    if (!Loading()) Click();
}

void TCheckBox::Toggled(bool checked) {
    if (checked == checked_) return;  // SetChecked's own change
    // The box has already switched; checked_ is brought in step before Click, so that a handler
    // reads the new state.
    checked_ = checked;
    if (!Loading()) GuardMessage([this] { Click(); });
}

// ---- TMemo -----------------------------------------------------------------------------------

TMemo::TMemo(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    TControl::SetBounds(0, 0, 185, 89);
    EnsureWindow();
}

TMemo::~TMemo() = default;

void TMemo::CreateWnd() {
    auto* memo = new QPlainTextEdit;
    memo->setFrameShape(borderStyle_ == TBorderStyle::bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    memo->setReadOnly(readOnly_);
    memo->setTabChangesFocus(!wantTabs_);
    // Read-only holds off the user's edits and not the program's, so the lines still go in. They
    // are cleared afterwards, as the widget holds the text from now on.
    for (const UnicodeString& line : linesWithoutWindow_) memo->appendPlainText(ToQString(line));
    linesWithoutWindow_.clear();
    binding_ = std::make_unique<WindowBinding>(AsWindowClient(), memo, WindowBinding::Input::Native, false);
    SetBaseColor(memo, Color());
}

void TMemo::ApplyTabStop() {
    if (binding_) binding_->SetFocusable(TabStop(), true);
}

void TMemo::SetColor(TColor color) {
    if (color == Color()) return;
    TWinControl::SetColor(color);
    SetBaseColor(binding_ ? binding_->Widget() : nullptr, color);
}

int TMemo::LineCount() const {
    auto* memo = WidgetAs<QPlainTextEdit>(binding_);
    if (!memo) return static_cast<int>(linesWithoutWindow_.size());
    const QTextDocument* document = memo->document();
    int count = document->blockCount();
    // The text a, break, b, break has three blocks but two lines; an empty memo has one block and
    // no line.
    if (count > 0 && document->lastBlock().text().isEmpty()) --count;
    return count;
}

UnicodeString TMemo::Line(int index) const {
    // An index outside 0 to LineCount() - 1 gives an empty string, so neither the vector nor the
    // block lookup goes out of range.
    if (index < 0 || index >= LineCount()) return {};
    auto* memo = WidgetAs<QPlainTextEdit>(binding_);
    if (!memo) return linesWithoutWindow_[static_cast<size_t>(index)];
    return FromQString(memo->document()->findBlockByNumber(index).text());
}

void TMemo::AddLine(const UnicodeString& line) {
    auto* memo = WidgetAs<QPlainTextEdit>(binding_);
    if (!memo) {
        linesWithoutWindow_.push_back(line);
        return;
    }
    // The line goes after the last one, also when the text ends in a line break.
    QTextDocument* document = memo->document();
    // With blocks a, b and an empty one, c fills the empty block; appending would leave a blank
    // line before it. An empty memo has a single block and takes the other way, where
    // appendPlainText fills that block.
    if (document->blockCount() > 1 && document->lastBlock().text().isEmpty()) {
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(ToQString(line));
    } else {
        memo->appendPlainText(ToQString(line));
    }
}

void TMemo::ClearLines() {
    linesWithoutWindow_.clear();
    if (auto* memo = WidgetAs<QPlainTextEdit>(binding_)) memo->clear();
}

UnicodeString TMemo::Text() const {
    auto* memo = WidgetAs<QPlainTextEdit>(binding_);
    if (memo) return FromQString(memo->toPlainText());
    UnicodeString text;
    for (size_t i = 0; i < linesWithoutWindow_.size(); ++i) text += (i ? u"\n" : u"") + linesWithoutWindow_[i];
    return text;
}

void TMemo::SetBorderStyle(TBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    if (auto* memo = WidgetAs<QPlainTextEdit>(binding_))
        memo->setFrameShape(style == TBorderStyle::bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TMemo::SetWantTabs(bool v) {
    if (v == wantTabs_) return;
    wantTabs_ = v;
    // Qt's setting is the reverse: Tab moves the focus only if the memo does not want it.
    if (auto* memo = WidgetAs<QPlainTextEdit>(binding_)) memo->setTabChangesFocus(!v);
}

void TMemo::SetReadOnly(bool v) {
    if (v == readOnly_) return;
    readOnly_ = v;
    if (auto* memo = WidgetAs<QPlainTextEdit>(binding_)) memo->setReadOnly(v);
}

}  // namespace quoril
