// Choosing tags: suggestions from a QCompleter while the user types, tags limited to the
// completer's entries, a QValidator's judgement, and every refusal told with its reason. The
// rules themselves are the engine's (TagEntry: length, judge, duplicates, limit); this file is
// the judge and the completer's wiring.
#include "TagEditPrivate.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QValidator>

namespace quoril {

namespace {

TagEdit::RejectReason ReasonOf(AcceptResult result) {
    switch (result) {
        case AcceptResult::RefusedDuplicate: return TagEdit::DuplicateTag;
        case AcceptResult::RefusedFull: return TagEdit::TagLimitReached;
        case AcceptResult::RefusedTooLong: return TagEdit::TagTooLong;
        case AcceptResult::RefusedInvalid: return TagEdit::InvalidTag;
        case AcceptResult::RefusedUnknown: return TagEdit::UnknownTag;
        case AcceptResult::RefusedByOwner: return TagEdit::RefusedByModel;
        case AcceptResult::RefusedEmpty:
        case AcceptResult::Added: break;
    }
    return TagEdit::EmptyTag;
}

}  // namespace

void TagEditPrivate::Reject(const std::u16string& text, AcceptResult reason) {
    emit q->tagRejected(ToQString(text), ReasonOf(reason));
}

// ---- The judge: the validator and the known tags -----------------------------------------------

AcceptResult TagEditPrivate::Judge(std::u16string& text) {
    if (!userTerms) return AcceptResult::Added;
    QString judged = ToQString(text);
    if (validator) {
        int position = static_cast<int>(judged.size());
        if (validator->validate(judged, position) != QValidator::Acceptable) {
            validator->fixup(judged);
            position = static_cast<int>(judged.size());
            if (validator->validate(judged, position) != QValidator::Acceptable) return AcceptResult::RefusedInvalid;
        }
    }
    if (completionsOnly && !IsKnown(judged)) return AcceptResult::RefusedUnknown;
    text = FromQString(judged);
    return AcceptResult::Added;
}

QString TagEditPrivate::CompletionKey(const QString& text) const {
    return completer && completer->caseSensitivity() == Qt::CaseSensitive ? text : text.toCaseFolded();
}

bool TagEditPrivate::IsKnown(const QString& text) {
    QAbstractItemModel* model = completer ? completer->model() : nullptr;
    if (!model) return false;
    if (model != knownModel) WatchKnownModel();
    const KnownTerms terms{completer->completionColumn(), completer->completionRole(), completer->caseSensitivity()};
    if (!knownValid || terms != knownTerms) {
        knownTerms = terms;
        // Read once, then kept until the model, its column or role or the case rule changes:
        // a typed tag costs a lookup, not a pass over every suggestion.
        knownTags.clear();
        const int column = completer->completionColumn(), role = completer->completionRole();
        const int rows = model->rowCount();
        knownTags.reserve(rows);
        for (int row = 0; row < rows; ++row)
            knownTags.insert(CompletionKey(model->index(row, column).data(role).toString()));
        knownValid = true;
    }
    return knownTags.contains(CompletionKey(text));
}

void TagEditPrivate::WatchKnownModel() {
    for (QMetaObject::Connection& c : knownConnections) QObject::disconnect(c);
    knownModel = completer ? completer->model() : nullptr;
    knownValid = false;
    if (!knownModel) return;
    const auto stale = [this] { knownValid = false; };
    QAbstractItemModel* m = knownModel;
    knownConnections[0] = QObject::connect(m, &QAbstractItemModel::rowsInserted, q, stale);
    knownConnections[1] = QObject::connect(m, &QAbstractItemModel::rowsRemoved, q, stale);
    knownConnections[2] = QObject::connect(m, &QAbstractItemModel::dataChanged, q, stale);
    knownConnections[3] = QObject::connect(m, &QAbstractItemModel::modelReset, q, stale);
    knownConnections[4] = QObject::connect(m, &QAbstractItemModel::layoutChanged, q, stale);
    knownConnections[5] = QObject::connect(m, &QAbstractItemModel::rowsMoved, q, stale);
}

// ---- Suggestions -------------------------------------------------------------------------------

void TagEditPrivate::FollowUsedTags() {
    if (!completer) return;
    const ListChange& change = list.LastChange();
    const bool one = change.Revision == usedRevision + 1;
    usedRevision = list.Revision();
    if (one && change.kind == ListChange::Kind::Moved) return;
    if (one && change.kind == ListChange::Kind::Added) {
        ++usedTags[ToQString(list.View(change.Index)).toCaseFolded()];
        return;
    }
    if (one && change.kind == ListChange::Kind::Deleted && change.Index < mirror.size()) {
        // The mirror still holds the removed tag here.
        const auto found = usedTags.find(mirror[change.Index].toCaseFolded());
        if (found != usedTags.end() && --found.value() <= 0) usedTags.erase(found);
        return;
    }
    CountUsedTags();
}

void TagEditPrivate::CountUsedTags() {
    usedTags.clear();
    for (int32_t i = 0; i < list.Count(); ++i) ++usedTags[ToQString(list.View(i)).toCaseFolded()];
    usedRevision = list.Revision();
}

void TagEditPrivate::UpdateCompletion() {
    if (!completer || !editing) return;
    const QString typed = editor->text();
    if (typed.isEmpty()) {
        HidePopup();
        return;
    }
    if (completer->completionPrefix() != typed) completer->setCompletionPrefix(typed);
    QAbstractItemModel* completions = completer->completionModel();
    auto* view = qobject_cast<QListView*>(completer->popup());
    int offered = completions->rowCount();
    if (view && !entry.Options().AllowDuplicates && !usedTags.isEmpty()) {
        // Only the rows that match the prefix are looked at: the cost follows the suggestions
        // shown, not the model.
        const int column = completer->completionColumn(), role = completer->completionRole();
        for (int row = 0; row < completions->rowCount(); ++row) {
            const bool used = usedTags.contains(completions->index(row, column).data(role).toString().toCaseFolded());
            view->setRowHidden(row, used);
            offered -= used;
        }
    }
    if (offered <= 0) {
        HidePopup();
        return;
    }
    PreparePopup();
    completer->complete(editor->geometry());
    if (PopupVisible()) PopupPlaced();
}

void TagEditPrivate::PickCompletion(const QString& text) {
    if (!editing || readOnly) return;
    DropComposition();
    editor->setText(text);
    Accept();
}

// ---- TagEdit -----------------------------------------------------------------------------------

void TagEdit::setCompleter(QCompleter* completer) {
    if (completer == d->completer) return;
    if (d->completer) {
        QObject::disconnect(d->completer, nullptr, this, nullptr);
        if (d->completer->widget() == this) d->completer->setWidget(nullptr);
    }
    // The popup the widget showed its suggestions in goes back to the completer as it was.
    d->ReleasePopup();
    d->completer = completer;
    d->knownModel = nullptr;
    d->knownValid = false;
    d->usedTags.clear();
    if (!completer) return;
    completer->setWidget(this);
    QObject::connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
                     [this](const QString& text) {
                         // A suggestion picked from its popup: the popup's event, the user's action.
                         TagEditPrivate::UserAction action(*d);
                         d->PickCompletion(text);
                     });
    d->CountUsedTags();
}

QCompleter* TagEdit::completer() const { return d->completer; }

bool TagEdit::completionsOnly() const { return d->completionsOnly; }

void TagEdit::setCompletionsOnly(bool only) {
    if (only == d->completionsOnly) return;
    d->completionsOnly = only;
    emit completionsOnlyChanged(only);
}

void TagEdit::setValidator(const QValidator* validator) {
    // Held as QLineEdit holds it: not owned, and forgotten when it goes.
    d->validator = const_cast<QValidator*>(validator);
    d->editor->setValidator(validator);
}

const QValidator* TagEdit::validator() const { return d->validator; }

int TagEdit::maximumTagLength() const { return d->entry.Options().MaxTagLength; }

void TagEdit::setMaximumTagLength(int length) {
    length = std::max(0, length);
    if (length == maximumTagLength()) return;
    d->entry.Options().MaxTagLength = length;
    emit maximumTagLengthChanged(length);
}

}  // namespace quoril
