// The text the user is typing, as the program reads and ends it: editText, currentTags (the
// widget's USER property, which item delegates and widget mappers read) and commitEditText. The
// rules are the engine's: what Enter would make of the text is asked of them without doing it.
#include "TagEditPrivate.h"

#include <QLineEdit>
#include <QMetaMethod>

namespace quoril {

TagEditPrivate::TypedTag TagEditPrivate::TypedTagNow() const {
    using Kind = TypedTag::Kind;
    if (readOnly) return {};  // nothing typed can end while read-only
    if (inPlaceOpen) {
        std::u16string text = FromQString(editor->text());
        const InPlaceVerdict verdict = inPlace.Check(text);
        switch (verdict.Outcome) {
            case InPlaceOutcome::Renamed: return {Kind::Rename, inPlace.Index(), ToQString(text)};
            case InPlaceOutcome::Added: return {Kind::Insert, inPlace.Index(), ToQString(text)};
            // With confirmRemoval the program is asked first: the tag stays until it agrees.
            case InPlaceOutcome::Removed: return confirmRemoval ? TypedTag{} : TypedTag{Kind::Remove, inPlace.Index(), {}};
            default: return {};
        }
    }
    if (editor->text().isEmpty()) return {};
    // As Enter offers it (Accept): trimmed, then the rules with the judge's rewrite.
    std::u16string text = FromQString(editor->text());
    if (entry.Options().TrimInput) text = entry.Offered(text);
    if (entry.Check(text) != AcceptResult::Added) return {};
    return {Kind::Insert, list.Count(), ToQString(text)};
}

QStringList TagEditPrivate::CurrentTags() const {
    const TypedTag typed = TypedTagNow();
    QStringList value = mirror;
    if (typed.index < 0) return value;
    switch (typed.kind) {
        case TypedTag::Kind::None: break;
        case TypedTag::Kind::Insert:
            if (typed.index <= value.size()) value.insert(typed.index, typed.text);
            break;
        case TypedTag::Kind::Rename:
            if (typed.index < value.size()) value[typed.index] = typed.text;
            break;
        case TypedTag::Kind::Remove:
            if (typed.index < value.size()) value.removeAt(typed.index);
            break;
    }
    return value;
}

void TagEditPrivate::DiscardTypedText() {
    if (inPlaceOpen) {
        CloseInPlace();
        return;
    }
    HidePopup();
    editor->clear();
}

void TagEditPrivate::NoteCurrentTags() {
    if (!q->isSignalConnected(QMetaMethod::fromSignal(&TagEdit::currentTagsChanged))) {
        shownCurrentTags = QStringList();
        return;
    }
    QStringList now = CurrentTags();
    if (now == shownCurrentTags) return;
    shownCurrentTags = now;
    emit q->currentTagsChanged(now);
}

// ---- TagEdit -----------------------------------------------------------------------------------

QStringList TagEdit::currentTags() const { return d->CurrentTags(); }

void TagEdit::setCurrentTags(const QStringList& tags) {
    const bool typed = d->TypedTagNow().kind != TagEditPrivate::TypedTag::Kind::None;
    if (!typed && tags == d->mirror) return;  // a refused text stays for the user to correct
    TagEditPrivate::ProgramCall call(*d);
    // The new value stands for the typed text too: it holds it, or replaces it.
    d->DiscardTypedText();
    if (tags != d->mirror) d->ReplaceList(tags);
    d->NoteCurrentTags();
}

QString TagEdit::editText() const { return d->editor->text(); }

void TagEdit::setEditText(const QString& text) {
    if (d->readOnly || text == d->editor->text()) return;
    if (!d->editing) d->OpenEditor();
    d->editor->setText(text);
}

bool TagEdit::commitEditText() {
    if (d->editor->text().isEmpty() && !d->inPlaceOpen) return true;
    if (d->readOnly) return false;
    // The text is the user's: ending it is the user's change, one step to undo.
    TagEditPrivate::UserAction action(*d);
    if (d->inPlaceOpen) return d->FinishInPlace(TagEditPrivate::InPlaceEnd::Enter);
    const bool added = d->Accept();
    d->ScrollEditorIntoView();
    return added;
}

}  // namespace quoril
