// TagFieldView: the list's changes told to QML, and the refusals of the user's input.
#include "TagFieldView.h"

#include "engine/TagFocus.h"
#include "qtgui/QtTerms.h"

#include <algorithm>
#include <utility>

namespace quoril {

void TagFieldView::ListChanged() {
    Relayout();
    const bool markMoved = FollowMark();
    ReplayChange();
    // Told after the change, so that a tool hears of the tag the mark went to where it stands
    // now (a removed marked tag's successor takes its index, and its item, only then).
    if (markMoved && marked_ >= 0) TellAccessibleTagChange(this, AccessibleTagChange::Marked, marked_);
    emit tagsChanged();
}

void TagFieldView::ReplayChange() {
    // One change since the last one told is replayed on the QStringList the program reads, at
    // the cost of that change, and tags appended since (a paste) are appended; anything else (a
    // list replaced, several changes at once) makes the list again and tells the tags after the
    // longest common start of the old and the new list as removed and added.
    const ListChange& change = list_.LastChange();
    const uint64_t told = std::exchange(mirrorRevision_, list_.Revision());  // first: a slot may change it again
    const bool single = change.Revision == told + 1;
    const auto at = static_cast<qsizetype>(change.Index);
    switch (single ? change.kind : ListChange::Kind::Replaced) {
        case ListChange::Kind::Added:
            mirror_.insert(at, ToQString(list_.View(change.Index)));
            TellAccessibleTagChange(this, AccessibleTagChange::Added, change.Index);
            emit tagAdded(mirror_.at(at));
            return;
        case ListChange::Kind::Deleted: {
            const QString gone = mirror_.takeAt(at);
            TellAccessibleTagChange(this, AccessibleTagChange::Removed, change.Index);
            emit tagRemoved(gone);
            return;
        }
        case ListChange::Kind::Moved:
            mirror_.move(at, change.To);
            TellAccessibleTagChange(this, AccessibleTagChange::Reordered);
            emit tagMoved(change.Index, change.To);
            return;
        case ListChange::Kind::Renamed:
            mirror_[at] = ToQString(list_.View(change.Index));
            TellAccessibleTagChange(this, AccessibleTagChange::Renamed, change.Index);
            return;
        case ListChange::Kind::Replaced: break;
    }
    // The list is whole before any slot hears of a tag.
    qsizetype kept = mirror_.size();
    QStringList gone;
    if (!list_.OnlyAppendedSince(told)) {
        const qsizetype common = std::min<qsizetype>(mirror_.size(), list_.Count());
        kept = 0;
        while (kept < common && mirror_.at(kept) == ToQString(list_.View(static_cast<int32_t>(kept)))) ++kept;
        gone = mirror_.mid(kept);
        mirror_.resize(kept);
    }
    for (auto i = static_cast<int32_t>(kept); i < list_.Count(); ++i) mirror_.append(ToQString(list_.View(i)));
    // Assistive technology hears of a few tags appended (a paste) one by one, of many (a list
    // set whole) or of anything else as a new order: one event, not one per tag.
    constexpr qsizetype kToldOneByOne = 32;
    if (gone.isEmpty() && mirror_.size() - kept <= kToldOneByOne) {
        for (auto i = static_cast<int>(kept); i < mirror_.size(); ++i)
            TellAccessibleTagChange(this, AccessibleTagChange::Added, i);
    } else {
        TellAccessibleTagChange(this, AccessibleTagChange::Reordered);
    }
    for (const QString& tag : gone) emit tagRemoved(tag);
    for (qsizetype i = kept; i < mirror_.size(); ++i) emit tagAdded(mirror_.at(i));
}

bool TagFieldView::FollowMark() {
    const FollowedMark followed = quoril::FollowMark(marked_, markRevision_, list_);
    if (followed.SameTag) {
        marked_ = followed.Index;
        markRevision_ = list_.Revision();
        update();
        return false;
    }
    MarkTag(followed.Index, false);
    return true;
}

void TagFieldView::Reject(const std::u16string& text, AcceptResult reason) {
    emit tagRejected(ToQString(text), static_cast<RejectReason>(RefusalNumber(reason)));
}

void TagFieldView::TellRefusals(const PasteResult& result) {
    for (const RefusedPiece& piece : result.Refusals) Reject(piece.Text, piece.Reason);
}

bool TagFieldView::addTag(const QString& tag) {
    std::u16string text = entry_.Offered(FromQString(tag));
    // The user's length limit is no rule of the program's.
    const int32_t length = std::exchange(entry_.Options().MaxTagLength, 0);
    const AcceptResult result = entry_.Add(text);
    entry_.Options().MaxTagLength = length;
    return result == AcceptResult::Added;
}

void TagFieldView::removeTag(int index) {
    if (index < 0 || index >= list_.Count()) return;
    list_.Delete(index);
}

void TagFieldView::moveTag(int from, int to) {
    const int count = list_.Count();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    list_.Move(from, to);
}

}  // namespace quoril
