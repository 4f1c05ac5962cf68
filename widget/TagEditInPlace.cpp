// Editing a tag where it stands: a double-click, F2 on the marked tag or editTag turns the tag's
// box into the inline editor, which the rows flow around as it grows. Enter and the focus leaving
// commit by the rules of typing (the engine's InPlaceEdit), Escape cancels, a delimiter ends the
// edit and starts a new tag after it. The one inline QLineEdit serves here too.
#include "TagEditPrivate.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quoril {

namespace {

/// QLineEdit's own margin between its edge and its text (QLineEditPrivate::horizontalMargin).
constexpr int kLineEditTextMargin = 2;
/// The editor stands inside the box's one-pixel border.
constexpr int kInPlaceBorder = 1;

}  // namespace

int TagEditPrivate::InPlaceTextWidth() const {
    // The text, and room for the next character so that typing never scrolls it.
    const QFontMetrics metrics = editor->fontMetrics();
    return metrics.horizontalAdvance(editor->text()) + metrics.averageCharWidth();
}

void TagEditPrivate::EditInPlace(int index) {
    if (readOnly || index < 0 || index >= list.Count() || !TagAllows(index, Qt::ItemIsEditable)) return;
    if (inPlaceOpen && inPlace.Index() == index && !inPlace.Adding()) {
        editor->selectAll();
        return;
    }
    // Whatever is being typed elsewhere ends first, as if the focus had left it; that may move
    // the tag (a tag removed before it), so it is followed.
    FollowedTag target;
    target.Start(index, list);
    CommitEditor();
    target.Follow(list);
    if (editing || target.Index < 0) return;  // a refused typed text keeps the editor, or the tag went
    inPlace.Begin(target.Index);
    ShowInPlace(EditText(target.Index), true);
}

void TagEditPrivate::ShowInPlace(const QString& text, bool selectAll) {
    MarkTag(-1);
    const bool opening = !editing;
    // The text starts where the caption did: the box's spacing in from its edge.
    const int margin = std::max(0, spacing - kInPlaceBorder - kLineEditTextMargin);
    editor->setTextMargins(margin, 0, margin, 0);
    editor->setPlaceholderText(QString());
    editor->setText(text);  // before the editor counts as open: laid out once, below
    inPlaceOpen = true;
    editing = true;
    if (selectAll)
        editor->selectAll();
    else
        editor->setCursorPosition(0);
    Relayout();
    NoteContentHeight();
    if (opening) {
        editor->show();
        if (q->hasFocus()) {
            QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
            static_cast<QObject*>(editor)->event(&in);
        }
    }
    ScrollEditorIntoView();
    q->update();
}

void TagEditPrivate::CloseInPlace(bool relayout) {
    if (!inPlaceOpen) return;
    inPlaceOpen = false;
    inPlace.Cancel();
    editor->setTextMargins(0, 0, 0, 0);
    CloseEditor();
    UpdatePlaceholder();
    if (!relayout) return;
    Relayout();
    NoteContentHeight();
}

void TagEditPrivate::FollowInPlace() {
    // The list's change is laid out next, with the editor gone.
    if (inPlaceOpen && !inPlace.Editing()) CloseInPlace(false);
}

bool TagEditPrivate::FinishInPlace(InPlaceEnd end) {
    if (!inPlaceOpen) return true;
    const int index = inPlace.Index();
    std::u16string text = FromQString(editor->text());
    if (confirmRemoval) {
        std::u16string checked = text;
        if (inPlace.Check(checked).Outcome == InPlaceOutcome::Removed) {
            // Asked as a click on the remove mark asks; the program removes it or not.
            CloseInPlace();
            RemoveTagAsked(index);
            if (keyboardNavigation) MarkTag(index);
            return true;
        }
    }
    HidePopup();
    // One change of the list (a rename, a removal, a new tag) or none; the editor closes as the
    // change is told, so that its listeners find no edit open.
    const InPlaceVerdict verdict = inPlace.Commit(text);
    if (verdict.Outcome == InPlaceOutcome::Refused) {
        Beep();
        Reject(text, verdict.Reason);
        if (end == InPlaceEnd::Enter) {
            // The text stays, selected, for the user to correct or to type over.
            editor->selectAll();
        } else {
            // Nobody is left to correct it: the tag keeps its text.
            CloseInPlace();
        }
        return false;
    }
    CloseInPlace();
    if (verdict.Outcome != InPlaceOutcome::Gone && keyboardNavigation && list.Count() > 0)
        MarkTag(std::min(index, list.Count() - 1));
    return true;
}

void TagEditPrivate::CancelInPlace() {
    if (!inPlaceOpen) return;
    const int index = inPlace.Index();
    const bool adding = inPlace.Adding();
    CloseInPlace();
    // The keyboard goes back to the tag it came from (a new tag's: the one before it).
    if (keyboardNavigation && index >= 0) MarkTag(adding ? index - 1 : index);
}

void TagEditPrivate::SplitInPlace() {
    // The delimiter goes where the cursor is, in place of the selection; dropped or refused, it
    // leaves the text as it was.
    const QString text = editor->text();
    const bool selected = editor->hasSelectedText();
    const int start = selected ? editor->selectionStart() : editor->cursorPosition();
    const int end = selected ? editor->selectionEnd() : start;
    std::u16string before = FromQString(text.left(start));
    const InPlaceVerdict verdict = inPlace.Split(before);
    switch (verdict.Outcome) {
        case InPlaceOutcome::Kept: return;  // nothing before it to end: the delimiter is dropped
        case InPlaceOutcome::Refused:
            Beep();
            HidePopup();
            Reject(before, verdict.Reason);
            editor->setSelection(0, start);  // what would have ended, for the user to correct
            return;
        case InPlaceOutcome::Gone: CloseInPlace(); return;
        default: break;
    }
    // The edit goes on as a new tag after the one that ended, with what followed the cursor.
    HidePopup();
    ShowInPlace(text.mid(end), false);
}

QRect TagEditPrivate::InPlaceBox() const {
    const TagGeometry& g = Geometry();
    if (!inPlaceOpen || g.EditedBoxWidth <= 0) return {};
    return Shown(g.EditedPos.X, g.EditedPos.Y, g.EditedBoxWidth, g.ActualTagHeight);
}

void TagEditPrivate::PlaceInPlaceEditor() {
    editor->setGeometry(InPlaceBox().adjusted(kInPlaceBorder, kInPlaceBorder, -kInPlaceBorder, -kInPlaceBorder));
}

void TagEditPrivate::PaintInPlaceBox(QPainter& painter) {
    // An editor's field in the tag's frame: where the tag stood, and what is typed into it.
    const QRect box = InPlaceBox();
    if (box.isEmpty()) return;
    painter.fillRect(box, Color(TagBorder));
    painter.fillRect(box.adjusted(kInPlaceBorder, kInPlaceBorder, -kInPlaceBorder, -kInPlaceBorder), Color(Editor));
}

// ---- TagEdit -----------------------------------------------------------------------------------

void TagEdit::editTag(int index) {
    if (d->readOnly || index < 0 || index >= count()) return;
    setFocus(Qt::OtherFocusReason);
    // Text typed elsewhere ends first, as the user's own change: one step to undo, as when the
    // focus leaves it.
    TagEditPrivate::UserAction action(*d);
    d->EditInPlace(index);
}

void TagEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    const THitCode hit = d->HitAt(event->position().toPoint());
    const uint32_t index = HitIndex(hit);
    const bool onBody = index < static_cast<uint32_t>(count()) && HitPart(hit) != PART_REMOVE_BUTTON;
    if (d->readOnly || event->button() != Qt::LeftButton || !onBody) {
        QWidget::mouseDoubleClickEvent(event);  // a press as any other
        return;
    }
    // The release that ends the double-click is no click of the tag: it is being edited.
    d->drag.Press(NOWHERE);
    d->EditInPlace(static_cast<int>(index));
    event->accept();
}

}  // namespace quoril
