// Undo and redo: each user action one step of the engine's history (TagHistory), taken back and
// done again by the keys, the slots and the field's menu; while the inline editor holds typing to
// take back, the editor's own undo comes first, as in a line edit.
#include "TagEditPrivate.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace quoril {

namespace {

bool IsUndo(const QKeyEvent* event) { return event->matches(QKeySequence::Undo); }

/// Both forms the users of either family of desktops know, whatever the platform binds.
bool IsRedo(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Redo)) return true;
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return (event->key() == Qt::Key_Z && held == (Qt::ControlModifier | Qt::ShiftModifier)) ||
           (event->key() == Qt::Key_Y && held == Qt::ControlModifier);
}

}  // namespace

// A model's rows are the program's: a step taken back could find them changed under it.
bool TagEditPrivate::UndoAvailable() const { return !readOnly && !model && history.CanUndo(); }

bool TagEditPrivate::RedoAvailable() const { return !readOnly && !model && history.CanRedo(); }

void TagEditPrivate::TellHistory() {
    if (historyNewsHeld > 0) return;
    const bool undo = UndoAvailable(), redo = RedoAvailable();
    if (undo != undoShown) {
        undoShown = undo;
        emit q->undoAvailable(undo);
    }
    if (redo != redoShown) {
        redoShown = redo;
        emit q->redoAvailable(redo);
    }
}

bool TagEditPrivate::EditorUndoes() const {
    return editing && !readOnly && !editor->text().isEmpty() && editor->isUndoAvailable();
}

bool TagEditPrivate::EditorRedoes() const { return editing && !readOnly && editor->isRedoAvailable(); }

void TagEditPrivate::Undo() {
    if (EditorUndoes()) {
        editor->undo();
        return;
    }
    if (!UndoAvailable()) return;
    HistoryNews news(*this);
    history.Undo();
}

void TagEditPrivate::Redo() {
    // In the reverse order of Undo: the typing was taken back before the tags' step.
    if (RedoAvailable()) {
        HistoryNews news(*this);
        history.Redo();
    } else if (EditorRedoes()) {
        editor->redo();
    }
}

bool TagEditPrivate::KeyOfHistory(QKeyEvent* event) {
    const bool undo = IsUndo(event);
    if (!undo && !IsRedo(event)) return false;
    // The editor's typing: the key is the editor's, handed on with its other keys.
    if (undo ? EditorUndoes() : !RedoAvailable() && EditorRedoes()) return false;
    if (undo) {
        Undo();
    } else {
        Redo();
    }
    return true;
}

bool TagEditPrivate::OverridesShortcut(QKeyEvent* event) const {
    return IsUndo(event) || IsRedo(event) || event->matches(QKeySequence::Copy) ||
           event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste) ||
           event->matches(QKeySequence::SelectAll);
}

// ---- TagEdit -----------------------------------------------------------------------------------

bool TagEdit::isUndoAvailable() const { return d->UndoAvailable(); }

bool TagEdit::isRedoAvailable() const { return d->RedoAvailable(); }

void TagEdit::undo() { d->Undo(); }

void TagEdit::redo() { d->Redo(); }

}  // namespace quoril
