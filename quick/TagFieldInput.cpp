// TagFieldView: the editor's keys by the rules of typing, the keyboard's mark, the clipboard,
// and the mouse (a click on a remove mark, a drag that moves a tag).
#include "TagFieldView.h"

#include "engine/DelimitedText.h"
#include "engine/HitTesting.h"
#include "engine/TagFocus.h"
#include "qtgui/QtTerms.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QVariant>

namespace quoril {

namespace {

/// Text a key types: printable characters, without Control, Alt or Meta (AltGr types with both).
bool TypesText(const QKeyEvent* event) {
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::NoModifier && held != (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

// ---- The editor: a TextInput, reached through its properties -------------------------------------

QString TagFieldView::EditorText() const { return editor_ ? editor_->property("text").toString() : QString(); }

void TagFieldView::SetEditorText(const QString& text) {
    if (editor_) editor_->setProperty("text", text);
}

bool TagFieldView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_) return QQuickPaintedItem::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) return EditorKeyPress(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut && !readOnly_) {
        // Typed text becomes a tag when the user moves on (Tab, a click elsewhere), as it does
        // in the widget, so that a form reading the tags finds it there.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason) &&
            !EditorText().isEmpty())
            Accept();
    }
    return false;
}

bool TagFieldView::EditorKeyPress(QKeyEvent* event) {
    const bool empty = EditorText().isEmpty();
    // Only the empty editor leads into the tags.
    if (empty && KeyOfTheMark(event, -1)) return true;
    if (event->matches(QKeySequence::Copy) && editor_->property("selectedText").toString().isEmpty()) {
        copy();
        return true;
    }
    if (readOnly_) return false;
    if (event->matches(QKeySequence::Paste)) return PasteIntoEditor();
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Accept();
            return true;
        case Qt::Key_Backspace:
            // The empty editor's Backspace takes the last tag; otherwise the editor's own.
            return event->modifiers() == Qt::NoModifier && entry_.RemoveLastTag(empty);
        default: break;
    }
    if (!TypesText(event)) return false;
    const QString text = event->text();
    for (const QChar c : text) {
        switch (entry_.KeyAction(c.unicode(), EditorText().isEmpty())) {
            case quoril::EditorKey::Accept: Accept(); break;
            case quoril::EditorKey::Drop: break;
            default:
                if (text.size() != 1) {
                    // A key typing several characters goes in piece by piece, at the cursor.
                    QMetaObject::invokeMethod(editor_, "insert", Q_ARG(int, editor_->property("cursorPosition").toInt()),
                                              Q_ARG(QString, QString(c)));
                    break;
                }
                return false;  // the editor inserts it itself
        }
    }
    return true;
}

bool TagFieldView::Accept() {
    const std::u16string typed = FromQString(EditorText());
    std::u16string text = entry_.Offered(typed);
    const std::u16string offered = text;
    const AcceptResult result = entry_.Add(text);
    if (result != AcceptResult::Added) {
        // The refused text stays, selected, for the user to correct or type over.
        SetEditorText(ToQString(offered));
        if (editor_) QMetaObject::invokeMethod(editor_, "selectAll");
        Reject(text, result);
        return false;
    }
    SetEditorText(QString());
    ScrollEditorIntoView();
    return true;
}

// ---- The clipboard ---------------------------------------------------------------------------------

void TagFieldView::copy() const {
    QGuiApplication::clipboard()->setText(ToQString(JoinDelimited(list_.Texts())));
}

void TagFieldView::paste() {
    if (readOnly_) return;
    const QString pasted = QGuiApplication::clipboard()->text();
    if (pasted.isEmpty()) return;
    TellRefusals(entry_.AddPasted(entry_.PastedPieces(FromQString(pasted))));
    ScrollEditorIntoView();
}

bool TagFieldView::PasteIntoEditor() {
    const QString pasted = QGuiApplication::clipboard()->text();
    if (pasted.isEmpty() || !entry_.SplitsTags(FromQString(pasted))) return false;  // the editor pastes it
    // What the editor would hold after the paste, in place of its selection, is split.
    QString whole = EditorText();
    const int start = editor_->property("selectionStart").toInt();
    const int end = editor_->property("selectionEnd").toInt();
    const int cursor = editor_->property("cursorPosition").toInt();
    if (end > start) whole.replace(start, end - start, pasted);
    else whole.insert(cursor, pasted);
    const PasteResult result = entry_.AddPasted(entry_.PastedPieces(FromQString(whole)));
    if (!result.RefusedFull) SetEditorText(QString());
    TellRefusals(result);
    ScrollEditorIntoView();
    return true;
}

// ---- The keyboard's mark ---------------------------------------------------------------------------

void TagFieldView::MarkTag(int index, bool tell) {
    const bool another = index != marked_;
    marked_ = index;
    markRevision_ = list_.Revision();
    if (!another) return;
    update();
    if (tell && index >= 0) TellAccessibleTagChange(this, AccessibleTagChange::Marked, index);
    emit markedIndexChanged();
}

bool TagFieldView::KeyOfTheMark(QKeyEvent* event, int marked) {
    const MarkStep step = MarkKeyStep(MarkKeyOf(event, mirrored_), MarkModifiersOf(event), marked, list_.Count(),
                                      readOnly_);
    // From the editor, only the keys that put the mark on a tag are the mark's.
    if (marked < 0 && step.Command != MarkCommand::Mark) return false;
    switch (step.Command) {
        case MarkCommand::None: return false;
        case MarkCommand::Mark:
            // The focus first: assistive technology hears of the list taking it, then of the tag.
            if (!hasActiveFocus()) forceActiveFocus(Qt::OtherFocusReason);
            MarkTag(step.Target);
            return true;
        case MarkCommand::ToEditor:
        case MarkCommand::Unmark:
            MarkTag(-1);
            if (editor_) editor_->forceActiveFocus(Qt::OtherFocusReason);
            return true;
        case MarkCommand::Remove: RemoveTagAsUser(marked); return true;
        case MarkCommand::Click: emit tagClicked(marked); return true;
        // No menu and no edit in place in this face yet: the keys do nothing.
        case MarkCommand::Menu:
        case MarkCommand::Edit:
        case MarkCommand::Swallow: return true;
    }
    return false;
}

void TagFieldView::RemoveTagAsUser(int index) {
    if (readOnly_ || index < 0 || index >= list_.Count()) return;
    list_.Delete(index);  // the mark follows to a neighbour (FollowMark)
}

void TagFieldView::keyPressEvent(QKeyEvent* event) {
    if (marked_ >= 0 && KeyOfTheMark(event, marked_)) return;
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (marked_ >= 0 && TypesText(event) && editor_ && !readOnly_) {
        // Typing goes to the editor, as in the widget: the mark goes and the key follows it.
        MarkTag(-1);
        editor_->forceActiveFocus(Qt::OtherFocusReason);
        QKeyEvent copyOfKey(event->type(), event->key(), event->modifiers(), event->text());
        QCoreApplication::sendEvent(editor_, &copyOfKey);
        return;
    }
    event->ignore();
}

void TagFieldView::focusOutEvent(QFocusEvent* event) {
    if (drag_.Cancel()) {
        dropIndex_ = -1;
        update();
    }
    MarkTag(-1);
    QQuickPaintedItem::focusOutEvent(event);
}

// ---- The mouse -------------------------------------------------------------------------------------

void TagFieldView::mousePressEvent(QMouseEvent* event) {
    const THitCode hit = HitAt(event->position());
    drag_.Press(hit);
    if (HitIndex(hit) < LaidOutCount()) {
        // A press on a tag marks it; the drag or the click is told at the release.
        if (!hasActiveFocus()) forceActiveFocus(Qt::MouseFocusReason);
        MarkTag(static_cast<int>(HitIndex(hit)));
    } else if (editor_) {
        MarkTag(-1);
        editor_->forceActiveFocus(Qt::MouseFocusReason);
    }
    event->accept();
}

void TagFieldView::mouseMoveEvent(QMouseEvent* event) {
    if (readOnly_ || !drag_.Step(event->buttons() & Qt::LeftButton, LaidOutCount())) return;
    const QPoint content = ContentPoint(event->position());
    const int drop = InsertionIndexAt(Geometry(), content.x(), content.y(), LaidOutCount());
    if (drop == dropIndex_) return;
    dropIndex_ = drop;
    update();
}

void TagFieldView::mouseReleaseEvent(QMouseEvent* event) {
    const THitCode hit = HitAt(event->position());
    if (drag_.Dragging()) {
        const QPoint content = ContentPoint(event->position());
        const auto move = drag_.Drop(InsertionIndexAt(Geometry(), content.x(), content.y(), LaidOutCount()),
                                     LaidOutCount());
        dropIndex_ = -1;
        update();
        if (move) list_.Move(move->From, move->To);  // the mark goes along with the tag
        return;
    }
    if (!drag_.Clicks(hit) || HitIndex(hit) >= LaidOutCount()) return;
    const int index = static_cast<int>(HitIndex(hit));
    if (HitPart(hit) == PART_REMOVE_BUTTON && Geometry().ShowsMarks()) RemoveTagAsUser(index);
    else emit tagClicked(index);
}

void TagFieldView::mouseUngrabEvent() {
    if (!drag_.Cancel()) return;
    dropIndex_ = -1;
    update();
}

}  // namespace quoril
