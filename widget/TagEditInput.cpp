// What the user does: the inline editor and the rules of typing, the clipboard, the keyboard's
// mark among the tags, clicks, the drag and the context menu. The widget owns the focus and hands
// its editor what belongs to it, as a combo box hands its line edit.
#include "TagEditPrivate.h"

#include "engine/PixelMath.h"

#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>
#include <optional>
#include <utility>

namespace quoril {

namespace {

/// Hands an event to the editor as its own, as QComboBox hands events to its line edit.
bool Forward(QLineEdit* editor, QEvent* event) { return static_cast<QObject*>(editor)->event(event); }

/// Whether the user moves the focus away (a key, a click, a shortcut), so that typed text is
/// ended as the focus is about to go. The program's own focus changes are seen only once done.
bool CommitsBeforeLeaving(Qt::FocusReason reason) {
    switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::MenuBarFocusReason: return true;
        default: return false;
    }
}

/// Text a key types: printable characters only, without Control, Alt or Meta held (the
/// AltGr combinations of some layouts come with both and do type).
bool TypesText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return false;
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return held == Qt::NoModifier || held == (Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

// ---- The inline editor -------------------------------------------------------------------------

void TagEditPrivate::UpdatePlaceholder() {
    // The editor shows the hint itself once it is open; while it is closed the widget draws it.
    editor->setPlaceholderText(list.Count() == 0 ? placeholder : QString());
}

void TagEditPrivate::PlaceEditor() {
    if (!editing) return;
    if (inPlaceOpen) return PlaceInPlaceEditor();
    const Point pos = Geometry().EditPos;
    const int64_t width = std::max<int64_t>(0, int64_t{ContentWidth()} - spacing - pos.X);
    const int64_t shownWidth = multiLine ? int64_t{ClientRect().width()} - spacing - pos.X : width;
    editor->setGeometry(Shown(pos.X, pos.Y, std::max<int64_t>(0, shownWidth), EditorHeight()));
}

void TagEditPrivate::OpenEditor(bool scroll) {
    if (readOnly) return;
    MarkTag(-1);
    if (!editing) {
        editing = true;
        NameEditor();
        PlaceEditor();
        editor->show();
        q->update();
        if (q->hasFocus()) {
            // The editor shows its cursor while the widget has the focus.
            QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
            Forward(editor, &in);
            TellEditorFocused();
        }
    }
    if (scroll) ScrollEditorIntoView();
}

void TagEditPrivate::KeysToEditor() {
    if (editing || readOnly || marked >= 0 || focusLeaving || !q->hasFocus()) return;
    OpenEditor(false);
}

void TagEditPrivate::CloseEditor() {
    if (inPlaceOpen) return CancelInPlace();
    if (!editing) return;
    HidePopup();
    editing = false;
    preedit.clear();
    editor->clear();
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    Forward(editor, &out);
    editor->hide();
    q->update();
}

bool TagEditPrivate::Accept() {
    if (inPlaceOpen) return FinishInPlace(InPlaceEnd::Enter);
    std::u16string offered = FromQString(editor->text());
    if (entry.Options().TrimInput) offered = entry.Offered(offered);
    std::u16string text = offered;
    const AcceptResult result = entry.Add(text);
    if (result != AcceptResult::Added) {
        Beep();
        // The refused text stays, selected, for the user to correct or to type over. Written
        // again only when trimming changed it: a line edit tells assistive technology of
        // setText as the old text deleted and the new one inserted, and a screen reader that
        // reads the selection first (an input method's commit came just before) calls that
        // deletion "Selection deleted".
        if (editor->text() != ToQString(offered)) editor->setText(ToQString(offered));
        editor->selectAll();
        HidePopup();
        Reject(text, result);
        return false;
    }
    editor->clear();
    HidePopup();
    return true;
}

void TagEditPrivate::CommitEditor() {
    if (inPlaceOpen) {
        FinishInPlace(InPlaceEnd::Leaving);
        return;
    }
    if (!editing) return;
    if (editor->text().isEmpty()) {
        CloseEditor();
    } else if (Accept()) {
        CloseEditor();
    }
}

QString TagEditPrivate::FittingText(const QString& text, const QString& held, int start, int end) const {
    start = std::clamp(start, 0, static_cast<int>(held.size()));
    end = std::clamp(end, start, static_cast<int>(held.size()));
    const std::u16string_view whole = ViewOf(held);
    return text.first(static_cast<qsizetype>(
        entry.FittingLength(whole.substr(0, static_cast<size_t>(start)), ViewOf(text), whole.substr(static_cast<size_t>(end)))));
}

QString TagEditPrivate::FittingAtCursor(const QString& text) const {
    if (!editor->hasSelectedText()) return FittingText(text, editor->text(), editor->cursorPosition(), editor->cursorPosition());
    return FittingText(text, editor->text(), editor->selectionStart(), editor->selectionEnd());
}

QString TagEditPrivate::CommittedFitting(const QInputMethodEvent& event) const {
    if (event.commitString().isEmpty()) return event.commitString();
    // As the line edit places a commit: its selection goes, then the range the event replaces,
    // counted from the cursor.
    QString held = editor->text();
    int cursor = editor->cursorPosition();
    if (editor->hasSelectedText()) {
        cursor = editor->selectionStart();
        held.remove(cursor, editor->selectionLength());
    }
    const int start = std::max(0, cursor + event.replacementStart());
    return FittingText(event.commitString(), held, start, start + std::max(0, event.replacementLength()));
}

void TagEditPrivate::TypeText(const QString& text) {
    // The characters the rules let in go into the editor together, a run at a time: a paste of
    // many characters is one change of the editor (one layout of an edit in place), not one a
    // character. The rules still look at each character as if the ones before it were in.
    QString run;
    const auto insertRun = [&] {
        if (run.isEmpty()) return;
        // Past maximumTagLength nothing more goes in, as a line edit's maxLength cuts a paste (a
        // delimiter after it still ends the tag).
        editor->insert(FittingAtCursor(run));
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        // A line end is Enter, once for CR LF.
        if (c == u'\n') {
            if (i > 0 && text[i - 1] == u'\r') continue;
            c = u'\r';
        }
        const EditorKey action = entry.KeyAction(c, run.isEmpty() && editor->text().isEmpty());
        if (action != EditorKey::Insert && action != EditorKey::Drop) insertRun();
        switch (action) {
            case EditorKey::Insert: {
                // Control characters no key of the editor's stands for are not typed.
                if (text[i].category() == QChar::Other_Control) break;
                // A character outside the basic plane goes in as its pair.
                const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
                run += text.mid(i, pair ? 2 : 1);
                if (pair) ++i;
                break;
            }
            case EditorKey::Drop: break;
            case EditorKey::Accept:
                if (inPlaceOpen) {
                    // At a tag's place the delimiter ends the tag there; the edit goes on after it.
                    SplitInPlace();
                    if (!inPlaceOpen) return;
                    break;
                }
                Accept();
                ScrollEditorIntoView();
                break;
            case EditorKey::Backspace:
                // At a tag's place Backspace edits the text alone: no other tag goes.
                if (editor->text().isEmpty() && !inPlaceOpen) entry.RemoveLastTag(true);
                editor->backspace();
                break;
            case EditorKey::Close: CloseEditor(); return;
        }
    }
    insertRun();
}

bool TagEditPrivate::TakesAsTyped(const QString& committed) const {
    bool empty = editor->text().isEmpty();
    for (const QChar c : committed) {
        if (c.category() == QChar::Other_Control || entry.KeyAction(c.unicode(), empty) != EditorKey::Insert)
            return false;
        empty = false;
    }
    return true;
}

void TagEditPrivate::CommitAsTyped(const QInputMethodEvent& event) {
    // The composition ends where it stands, taking with it the text it replaces, as the editor
    // ends it; then the committed text is typed.
    QInputMethodEvent ending;
    ending.setCommitString(QString(), event.replacementStart(), event.replacementLength());
    Forward(editor, &ending);
    TypeText(event.commitString());
    ScrollEditorIntoView();
    // The composition that follows the committed text goes on in the editor, wherever the
    // typing left it (a new tag after the ones a delimiter ended).
    if (!editing || event.preeditString().isEmpty()) return;
    QInputMethodEvent composing(event.preeditString(), event.attributes());
    Forward(editor, &composing);
}

void TagEditPrivate::PasteAsTags(const QString& text) {
    PasteAnnouncement told(*this);
    TellRefusals(entry.AddPasted(entry.PastedPieces(FromQString(text))));
}

void TagEditPrivate::TellRefusals(const PasteResult& result) {
    if (!result.Refused()) return;
    Beep();
    for (const RefusedPiece& piece : result.Refusals) Reject(piece.Text, piece.Reason);
}

bool TagEditPrivate::PasteIntoEditor() {
    if (readOnly) return false;
    const QString pasted = QGuiApplication::clipboard()->text();
    if (pasted.isEmpty()) return false;
    if (!entry.SplitsTags(ViewOf(pasted))) {
        // One piece for the editor: it pastes it itself, or what fits under maximumTagLength
        // goes in, as a line edit with a maxLength cuts a paste.
        const QString fitting = FittingAtCursor(pasted);
        if (fitting.size() == pasted.size()) return false;
        editor->insert(fitting);
        return true;
    }
    if (inPlaceOpen) {
        // Into a tag being edited a paste is typed: a delimiter in it ends the tag there.
        TypeText(pasted);
        return true;
    }
    // The text the editor would hold after the paste, replacing its selection, is split.
    QString whole = editor->text();
    const int start = editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
    const int length = editor->hasSelectedText() ? static_cast<int>(editor->selectedText().size()) : 0;
    whole.replace(start, length, pasted);
    PasteAnnouncement told(*this);
    const PasteResult result = entry.AddPasted(entry.PastedPieces(FromQString(whole)));
    if (!result.RefusedFull) editor->clear();
    TellRefusals(result);
    return true;
}

// ---- The mark ----------------------------------------------------------------------------------

void TagEditPrivate::MarkTag(int index) {
    // The keys go to the marked tag: the empty editor at the end makes way for it (typed text
    // stays where it is until it ends).
    if (index >= 0 && editing && !inPlaceOpen && editor->text().isEmpty()) CloseEditor();
    // A mark the list's changes have not been followed to names whatever tag is at its index now.
    const bool another = index != marked || (index >= 0 && markRevision != list.Revision());
    markRevision = list.Revision();
    if (another) {
        marked = index;
        q->update();
        if (index >= 0 && q->hasFocus()) {
            announcer.editorFocusTold = false;
            TellMarkFocused();
        }
    }
    if (marked >= 0) ScrollTagIntoView(static_cast<size_t>(marked));
}

bool TagEditPrivate::CarryOut(MarkStep step) {
    switch (step.Command) {
        case MarkCommand::None: return false;
        case MarkCommand::Swallow: return true;
        case MarkCommand::Mark:
            CloseEditor();
            MarkTag(step.Target);
            return true;
        case MarkCommand::Unmark: MarkTag(-1); return true;
        case MarkCommand::ToEditor: OpenEditor(); return true;
        case MarkCommand::Remove:
            RemoveTagAsked(marked);
            // The mark has gone to the neighbour; after the last tag there is only the editor.
            if (list.Count() == 0) OpenEditor();
            return true;
        case MarkCommand::Click: EmitClicked(marked); return true;
        case MarkCommand::Edit: EditInPlace(marked); return true;
        case MarkCommand::Menu: {
            const auto i = static_cast<size_t>(marked);
            if (marked < 0 || i >= LaidOutCount()) return true;
            ScrollTagIntoView(i);
            // Under the box's leading corner, as a menu opens under a button.
            const QRect box = TagBox(i);
            OpenTagMenu(marked, RightToLeft() ? box.bottomRight() + QPoint(0, 1) : box.bottomLeft() + QPoint(0, 1));
            return true;
        }
    }
    return false;
}

bool TagEditPrivate::KeyOfTheMark(QKeyEvent* event) {
    if (!keyboardNavigation) return false;
    if (editing) {
        // Only the empty editor at the end leads into the tags: with text in it, or at a tag's
        // place, the keys move the cursor.
        if (!editor->text().isEmpty() || inPlaceOpen) return false;
        const MarkStep step = MarkKeyStep(MarkKeyOf(event, RightToLeft()), MarkModifiersOf(event), -1,
                                          list.Count(), readOnly);
        return step.Command == MarkCommand::Mark && CarryOut(step);
    }
    return CarryOut(
        MarkKeyStep(MarkKeyOf(event, RightToLeft()), MarkModifiersOf(event), marked, list.Count(), readOnly));
}

// ---- Clicks, the menu, removal -----------------------------------------------------------------

void TagEditPrivate::EmitClicked(int index) {
    if (index < 0 || index >= list.Count()) return;
    emit q->tagClicked(index, tagText(index));
}

void TagEditPrivate::ClickTag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, THitCode hit,
                              const QPoint& widgetPoint) {
    const uint32_t index = HitIndex(hit);
    const bool onTag = index < static_cast<uint32_t>(list.Count());
    const bool onMark = onTag && HitPart(hit) == PART_REMOVE_BUTTON;
    // A click with Shift or Ctrl on a tag selects and is no click; any other left click but a
    // remove mark's leaves nothing selected.
    if (button == Qt::LeftButton && !onMark && ClickSelects(modifiers, onTag ? static_cast<int>(index) : -1)) {
        if (keyboardNavigation) MarkTag(static_cast<int>(index));
        return;
    }
    if (index == EDITOR) {
        OpenEditor();
        return;
    }
    if (index == NOWHERE) return;
    const auto tag = static_cast<int>(index);
    // A click on a tag makes it the keyboard's tag, as a click makes an item of a Qt view its
    // current one; a click on a remove mark removes the tag and leaves the mark where it was.
    if (keyboardNavigation && button != Qt::MiddleButton && !onMark) MarkTag(tag);
    if (button == Qt::LeftButton) {
        if (onMark)
            RemoveTagAsked(tag);
        else
            EmitClicked(tag);
    } else if (button == Qt::RightButton && !readOnly) {
        OpenTagMenu(tag, widgetPoint);
    }
}

void TagEditPrivate::RemoveTagAsked(int index) {
    if (index < 0 || index >= list.Count()) return;
    if (confirmRemoval) {
        emit q->removeRequested(index, tagText(index));
        return;
    }
    list.Delete(index);
}

void TagEditPrivate::FollowAskedTags() {
    asked.Follow(list);
    menuTag.Follow(list);
}

void TagEditPrivate::clickTagAsUser(int index, const QString& text) {
    if (tagText(index) != text || index >= list.Count()) return;
    if (keyboardNavigation) MarkTag(index);
    EmitClicked(index);
}

void TagEditPrivate::removeTagAsUser(int index, const QString& text) {
    if (readOnly || index < 0 || index >= list.Count() || tagText(index) != text) return;
    RemoveTagAsked(index);
}

// ---- TagEdit's event handlers ------------------------------------------------------------------

bool TagEdit::event(QEvent* event) {
    if (!d) return QWidget::event(event);  // being made (TagEdit's constructor)
    // The suggestions' popup never has the keyboard: its keys come here first, as they reach a
    // popup before the widget under it.
    if (event->type() == QEvent::KeyPress && d->KeyOfPopup(static_cast<QKeyEvent*>(event))) return true;
    // Undo and redo take back the user's actions and are none themselves: they come first.
    if (event->type() == QEvent::KeyPress && d->KeyOfHistory(static_cast<QKeyEvent*>(event))) return true;
    // Whatever the user does through an event is one action, one step to undo. A context menu
    // only opens, and its Undo and Redo are offered as they stand outside any action.
    std::optional<TagEditPrivate::UserAction> action;
    if (event->type() != QEvent::ContextMenu) action.emplace(*d);
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // The widget's keys (undo, redo, the clipboard, select all), the open popup's and
            // the editor's are theirs while the widget has the focus, not the window's
            // shortcuts, as in a line edit.
            if (d->OverridesShortcut(static_cast<QKeyEvent*>(event)) ||
                d->PopupOverridesShortcut(static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            if (d->editing) return Forward(d->editor, event);
            break;
        case QEvent::FocusAboutToChange:
            // The suggestions go with the focus (the completer would keep the widget from
            // hearing that the focus left while its popup is open).
            d->HidePopup();
            d->preeditDropped.clear();
            // Typed text becomes a tag before anyone hears that the user moved the focus (an
            // item delegate or a mapper reads the tags then).
            if (CommitsBeforeLeaving(static_cast<QFocusEvent*>(event)->reason())) {
                d->focusLeaving = true;
                d->CommitEditor();
            }
            break;
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
        case QEvent::ContextMenu:
            // Another window has the keyboard, the widget is no longer shown or a menu opens over
            // it: the suggestions close, as a popup closes then. The typed text stays.
            d->HidePopup();
            break;
        case QEvent::ToolTip:
            // A tag's own tooltip (its row's) over the widget's.
            if (d->ShowTagToolTip(*static_cast<QHelpEvent*>(event))) return true;
            break;
        case QEvent::StyleChange:
        case QEvent::PolishRequest: d->LineChanged(); break;
        default: break;
    }
    const bool handled = QWidget::event(event);
    // Polished (by QWidget::event), the widget may have a style sheet's rules: a line edit's
    // line is measured under them.
    if (event->type() == QEvent::Polish) d->LineChanged();
    return handled;
}

void TagEdit::keyPressEvent(QKeyEvent* event) {
    // A key the input method passed on: what it ended before is over.
    d->preeditDropped.clear();
    // A key for no marked tag is the editor's, even where no focus event opened it yet (a key
    // sent to a widget whose window is not active).
    if (!d->editing && !d->readOnly && d->marked < 0) d->OpenEditor();
    if (d->KeyOfSelection(event)) return;
    if (d->KeyOfTheMark(event)) return;
    if (d->editing) {
        if (event->matches(QKeySequence::Paste) && d->PasteIntoEditor()) return;
        // Enter and Escape with nothing to end or discard are the window's, as from a line edit:
        // a dialog's default button, its rejection.
        const bool nothingTyped = d->editor->text().isEmpty() && !d->inPlaceOpen;
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (nothingTyped) return event->ignore();
                d->Accept();
                d->ScrollEditorIntoView();
                return;
            case Qt::Key_Escape:
                if (nothingTyped) return event->ignore();
                if (d->inPlaceOpen) return d->CancelInPlace();
                // The typed text goes; the editor's own undo brings it back.
                d->editor->clear();
                d->HidePopup();
                return;
            case Qt::Key_Backspace:
                if (d->editor->text().isEmpty() && !d->inPlaceOpen) d->entry.RemoveLastTag(true);
                break;
            default:
                if (!TypesText(event)) break;
                // One character the rules let in, with room for it: the editor takes the key itself.
                if (event->text().size() == 1 &&
                    d->entry.KeyAction(event->text()[0].unicode(), d->editor->text().isEmpty()) == EditorKey::Insert &&
                    d->FittingAtCursor(event->text()).size() == 1)
                    break;
                d->TypeText(event->text());
                d->ScrollEditorIntoView();
                return;
        }
        Forward(d->editor, event);
        // The caret where the keys act comes into view, as a line edit keeps its cursor shown.
        if (!d->inPlaceOpen) d->ScrollEditorIntoView();
        return;
    }
    if (event->matches(QKeySequence::Paste)) return paste();
    if (!d->readOnly) {
        switch (event->key()) {
            case Qt::Key_End: return d->OpenEditor();
            case Qt::Key_Insert: return paste();
            default: break;
        }
        if (TypesText(event)) {
            d->OpenEditor();
            d->TypeText(event->text());
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TagEdit::focusInEvent(QFocusEvent* event) {
    d->focusLeaving = false;
    // The focus arriving finds the editor, as it finds a line edit's caret; a marked tag keeps
    // the keys it had. Assistive technology hears of it once Qt told the widget's focus.
    const bool wasOpen = d->editing;
    d->announcer.editorFocusTold = true;
    d->KeysToEditor();
    d->TellFocusLater();
    if (wasOpen) Forward(d->editor, event);
    update();  // the frame shows the focus
    QWidget::focusInEvent(event);
}

void TagEdit::focusOutEvent(QFocusEvent* event) {
    // Focus taken by the program: the typed text becomes a tag now that the focus has gone. A
    // popup (a menu) or another window taking the keyboard for a while leaves the text where it
    // is.
    d->focusLeaving = false;
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !CommitsBeforeLeaving(reason))
        d->CommitEditor();
    if (event->reason() != Qt::PopupFocusReason && d->drag.Cancel()) {
        d->dropIndex = -1;
        unsetCursor();
        setCursor(Qt::IBeamCursor);
    }
    if (d->editing) Forward(d->editor, event);
    update();
    QWidget::focusOutEvent(event);
}

void TagEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (d->readOnly) {
        event->ignore();
        return;
    }
    // The input method ending a composition a picked suggestion replaced commits it all the same
    // (after clearing what it showed): that commit is no typing. Any other text ends the wait.
    if (!d->preeditDropped.isEmpty() && (!event->commitString().isEmpty() || !event->preeditString().isEmpty())) {
        const QString dropped = std::exchange(d->preeditDropped, QString());
        if (event->commitString() == dropped && event->preeditString().isEmpty() && event->replacementLength() == 0)
            return;
    }
    // The input method's text opens the editor as a typed character does.
    if (!d->editing && (!event->commitString().isEmpty() || !event->preeditString().isEmpty())) d->OpenEditor();
    if (!d->editing) return;
    d->preedit = event->preeditString();
    // Committed text is typed text: the rules of typing act on its delimiters, a leading blank
    // and control characters as they act on keys.
    if (!d->TakesAsTyped(event->commitString())) return d->CommitAsTyped(*event);
    const QString fitting = d->CommittedFitting(*event);
    if (fitting.size() == event->commitString().size()) {
        Forward(d->editor, event);
        return;
    }
    // The commit cut at maximumTagLength, as a line edit with a maxLength cuts it.
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fitting, event->replacementStart(), event->replacementLength());
    Forward(d->editor, &cut);
    event->setAccepted(cut.isAccepted());
}

QVariant TagEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (!d->editing) return QWidget::inputMethodQuery(query);
    const QVariant answer = d->editor->inputMethodQuery(query);
    switch (query) {
        case Qt::ImCursorRectangle:
        case Qt::ImAnchorRectangle:
        case Qt::ImInputItemClipRectangle:
            // The editor answers in its own coordinates; the input method asks the widget.
            return answer.toRectF().translated(d->editor->pos());
        default: return answer;
    }
}

void TagEdit::mousePressEvent(QMouseEvent* event) {
    const THitCode hit = d->HitAt(event->position().toPoint());
    d->drag.Press(hit);
    // A press outside the editor's place ends typing, as the focus leaving it would; the editor
    // standing at a tag's place is not there.
    if (HitIndex(hit) != EDITOR || d->inPlaceOpen) d->CommitEditor();
    event->accept();
}

void TagEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!d->readOnly && d->PressedTagDraggable() && d->drag.Step(event->buttons() & Qt::LeftButton, d->LaidOutCount())) {
        // Off the widget the tag would drop nowhere: no drop place, and the cursor says so.
        const int drop = d->DropPlaceAt(event->position().toPoint());
        const Qt::CursorShape shape = drop == kDropOutside ? Qt::ForbiddenCursor : Qt::DragMoveCursor;
        if (cursor().shape() != shape) setCursor(shape);
        if (drop != d->dropIndex) {
            d->dropIndex = drop;
            update();
        }
        return;
    }
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (HitIndex(d->HitAt(event->position().toPoint()))) {
        case EDITOR: shape = d->readOnly ? Qt::ArrowCursor : Qt::IBeamCursor; break;
        case NOWHERE: break;
        default: shape = Qt::PointingHandCursor; break;  // a tag, body or remove mark
    }
    if (cursor().shape() != shape) setCursor(shape);
}

void TagEdit::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (d->drag.Dragging()) {
        const int to = d->DropPlaceAt(point);
        d->dropIndex = -1;
        setCursor(Qt::ArrowCursor);
        update();
        if (d->DropSelection(to)) return;
        if (const std::optional<TagMove> move = d->drag.Drop(to, d->LaidOutCount())) d->list.Move(move->From, move->To);
        return;
    }
    const THitCode hit = d->HitAt(point);
    if (d->drag.Clicks(hit)) d->ClickTag(event->button(), event->modifiers(), hit, point);
}

void TagEdit::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // A tag's menu opens on the right button's click and on the menu key on a marked tag;
    // elsewhere, and for the editor, which leaves its menu to the widget, the field's menu.
    QPoint at = event->pos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        if (HitIndex(d->HitAt(at)) < static_cast<uint32_t>(count())) return;
    } else if (d->editing) {
        at = d->editor->geometry().bottomLeft();
    }
    d->OpenFieldMenu(at);
}

#if QT_CONFIG(wheelevent)
void TagEdit::wheelEvent(QWheelEvent* event) {
    if (d->vbar->isHidden()) {
        event->ignore();
        return;
    }
    QCoreApplication::sendEvent(d->vbar, event);
}
#endif

}  // namespace quoril
