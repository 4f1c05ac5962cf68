/*
 * Turns the changes of a tag list into steps that can be reversed and repeated. The list calls
 * BeforeChange, which saves what the change is about to destroy, then AfterChange, which files
 * that record. When the outermost UserStep ends, Close folds the records into one Edit and Push
 * puts it on the undo stack. Undo and Redo go through Shift, which carries a step between the
 * stacks while Apply changes the list. That change comes back through BeforeChange, so ownChange_
 * marks it as not to be recorded.
 */
#include "engine/TagHistory.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace quoril {

namespace {

bool SameTexts(const StringColumn& a, const StringColumn& b) {
    if (a.Count() != b.Count()) return false;
    for (size_t i = 0; i < a.Count(); ++i)
        if (a.View(i) != b.View(i)) return false;
    return true;
}

/// count indexes from `first` on.
std::vector<int32_t> Run(int32_t first, size_t count) {
    std::vector<int32_t> indexes(count);
    std::iota(indexes.begin(), indexes.end(), first);
    return indexes;
}

}  // namespace

TagHistory::TagHistory(TagList& list) : list_(list) { list_.SetWatcher(this); }

TagHistory::~TagHistory() {
    // Another watcher may have been set since, and that one must stay.
    if (list_.Watcher() == this) list_.SetWatcher(nullptr);
}

TagHistory::UserStep::UserStep(TagHistory& history) : history_(history) { ++history_.depth_; }

TagHistory::UserStep::~UserStep() {
    if (--history_.depth_ == 0) history_.Close();
}

TagHistory::ProgramStep::ProgramStep(TagHistory& history) : history_(history) { ++history_.programDepth_; }

TagHistory::ProgramStep::~ProgramStep() { --history_.programDepth_; }

// ---- Recording -----------------------------------------------------------------------------------

void TagHistory::BeforeChange(const TagList& list, const ListChange& change, std::span<const int32_t> removed) {
    // A record still waiting here is from a change that AfterChange never filed, so it must not be
    // taken for the new one.
    pending_.reset();
    // The first change told uses the flag up, so a further change made during Undo or Redo is
    // judged like any other. AfterChange skips the own change by its revision.
    if (std::exchange(ownChange_, false)) {
        ownRevision_ = change.Revision;
        return;
    }
    if (depth_ == 0 || programDepth_ > 0 || !recording_) {
        Clear();  // the program's own change
        return;
    }
    // Whatever can fail happens here, before the list changes: AfterChange only moves.
    if (records_.size() == records_.capacity()) records_.reserve(std::max<size_t>(4, 2 * records_.capacity()));
    Edit record;
    record.Revision = change.Revision;
    record.Index = change.Index;
    record.To = change.To;
    switch (change.kind) {
        case ListChange::Kind::Added:
            // Appends one after another (a paste) make one record: a run of Count tags.
            record.kind = change.Index == list.Count() ? Edit::Kind::Appended : Edit::Kind::Added;
            record.Count = 1;
            break;
        case ListChange::Kind::Deleted:
            record.kind = Edit::Kind::Deleted;
            // Copied while the list still holds the tag; afterwards this index means another tag
            // or none.
            record.Text = list.View(change.Index);
            break;
        case ListChange::Kind::Moved: record.kind = Edit::Kind::Moved; break;
        case ListChange::Kind::Renamed:
            record.kind = Edit::Kind::Renamed;
            record.Text = list.View(change.Index);
            break;
        case ListChange::Kind::Replaced:
            if (!removed.empty()) {
                record.kind = Edit::Kind::Removed;
                record.Indexes.assign(removed.begin(), removed.end());
                // Indexes and Texts run in parallel and refer to the list before the removal:
                // taking 1 and 3 out of a, b, c, d keeps {1, 3} with b, d.
                for (const int32_t index : removed) record.Texts.Append(list.View(index));
            } else {
                record.kind = Edit::Kind::Whole;
                record.Texts = list.Texts();
            }
            break;
    }
    pending_ = std::move(record);
}

void TagHistory::AfterChange(const TagList& /*list*/, const ListChange& change) {
    if (change.Revision == ownRevision_ || !pending_ || pending_->Revision != change.Revision) return;
    Edit* const last = records_.empty() ? nullptr : &records_.back();
    // Appends at 5, 6 and 7 leave one record with Index 5 and Count 3; a record of another kind in
    // between ends the run.
    if (pending_->kind == Edit::Kind::Appended && last && last->kind == Edit::Kind::Appended &&
        last->Index + last->Count == pending_->Index) {
        ++last->Count;
    } else {
        records_.push_back(std::move(*pending_));  // room was made before the change
    }
    pending_.reset();
}

// Called from UserStep's destructor, so no exception may leave it. On failure the older steps go
// too: their indexes refer to the list before this action and could now hit the wrong tags.
void TagHistory::Close() noexcept {
    pending_.reset();
    if (records_.empty()) return;
    try {
        std::optional<Edit> step = StepOfRecords();
        records_.clear();
        if (step) Push(std::move(*step));
    } catch (...) {
        // Too little memory to keep the step: nothing to take back rather than a wrong step.
        records_.clear();
        Clear();
    }
}

std::optional<TagHistory::Edit> TagHistory::StepOfRecords() {
    // One change is its own step, read off the list as it is now where it added text.
    if (records_.size() == 1) {
        // With a single record, no later change of the action can have shifted its Index.
        Edit& only = records_.front();
        switch (only.kind) {
            case Edit::Kind::Appended:
                if (only.Count == 1) {
                    only.kind = Edit::Kind::Added;
                    only.Text = list_.View(only.Index);
                } else {
                    only.Texts.Reserve(static_cast<size_t>(only.Count), 0);
                    for (int32_t i = 0; i < only.Count; ++i) only.Texts.Append(list_.View(only.Index + i));
                }
                return std::move(only);
            case Edit::Kind::Added: only.Text = list_.View(only.Index); return std::move(only);
            case Edit::Kind::Renamed:
                only.NewText = list_.View(only.Index);
                // Without a step Push is not called, so the redo stack survives a rename to the
                // same text.
                if (only.NewText == only.Text) return std::nullopt;
                return std::move(only);
            case Edit::Kind::Deleted:
            case Edit::Kind::Moved:
            case Edit::Kind::Removed: return std::move(only);
            case Edit::Kind::Whole: break;
        }
    }
    Edit step;
    step.kind = Edit::Kind::Whole;
    step.Texts = ListBeforeRecords();
    step.After = list_.Texts();
    if (SameTexts(step.Texts, step.After)) return std::nullopt;
    return step;
}

StringColumn TagHistory::ListBeforeRecords() {
    // Back from the list as it is, or from the list as the latest whole replacement found it.
    size_t whole = records_.size();
    while (whole > 0 && records_[whole - 1].kind != Edit::Kind::Whole) --whole;
    size_t next = whole > 0 ? whole - 1 : records_.size();
    // Records after the newest Whole need no reversing: for Added, Whole, Deleted the walk starts
    // from the texts saved in record 1 and reverses only record 0. Moving texts out spends the
    // records, which Close then clears.
    StringColumn texts = whole > 0 ? std::move(records_[next].Texts) : list_.Texts();
    while (next > 0) {
        // Newest first, because an Index fits only the list of its own moment. Adding x at 1 and
        // then y at 0 turns a, b into y, a, x, b; erasing 0 and then 1 restores a, b, while
        // erasing 1 first would take a.
        Edit& record = records_[--next];
        const auto index = static_cast<size_t>(record.Index);
        switch (record.kind) {
            case Edit::Kind::Added: texts.Erase(index); break;
            case Edit::Kind::Appended: texts.EraseMany(Run(record.Index, static_cast<size_t>(record.Count))); break;
            case Edit::Kind::Deleted:
                // Appending and then moving acts as an insertion: c appended to a, b and moved to
                // 0 gives c, a, b.
                texts.Append(record.Text);
                texts.Move(texts.Count() - 1, index);
                break;
            case Edit::Kind::Moved: texts.Move(static_cast<size_t>(record.To), index); break;
            case Edit::Kind::Renamed: texts.Set(index, record.Text); break;
            case Edit::Kind::Removed: texts.InsertMany(record.Indexes, record.Texts); break;
            case Edit::Kind::Whole: texts = std::move(record.Texts); break;
        }
    }
    return texts;
}

void TagHistory::Push(Edit step) {
    // The steps to redo were made for the list as the undo left it, which the new step has
    // changed.
    redo_.clear();
    undo_.push_back(std::move(step));
    if (limit_ > 0 && undo_.size() > limit_) undo_.pop_front();
    ++generation_;
}

// Dropping records_ makes an open user step start afresh from the current list. Raising
// generation_ makes a running Shift discard the step it holds.
void TagHistory::Clear() {
    undo_.clear();
    redo_.clear();
    records_.clear();
    ++generation_;
}

void TagHistory::SetRecording(bool on) {
    if (on == recording_) return;
    recording_ = on;
    if (!on) Clear();
}

void TagHistory::SetLimit(size_t steps) {
    limit_ = steps;
    while (limit_ > 0 && undo_.size() > limit_) undo_.pop_front();
}

// ---- Undo and redo -------------------------------------------------------------------------------

bool TagHistory::Undo() { return Shift(undo_, redo_, false); }

bool TagHistory::Redo() { return Shift(redo_, undo_, true); }

bool TagHistory::Shift(std::deque<Edit>& from, std::deque<Edit>& to, bool forward) {
    // applying_ turns away an Undo or Redo called while another is still changing the list.
    if (depth_ > 0 || applying_ || from.empty()) return false;
    // Off the stack while it is applied: whoever hears of the change may record a step of its
    // own or clear the history (generation_ tells), and then the step belongs on neither stack.
    Edit step = std::move(from.back());
    from.pop_back();
    const uint64_t generation = generation_;
    const uint64_t revision = list_.Revision();
    try {
        applying_ = true;
        Apply(step, forward);
        applying_ = false;
    } catch (...) {
        applying_ = false;
        ownChange_ = false;
        // The revision tells whether the change took place before the throw. If it did not move,
        // the step returns to its own stack; if it did, the list already shows the result and the
        // step belongs on the other.
        if (generation_ == generation) (list_.Revision() == revision ? from : to).push_back(std::move(step));
        throw;
    }
    if (generation_ == generation) to.push_back(std::move(step));
    return true;
}

void TagHistory::Apply(const Edit& step, bool forward) {
    ownChange_ = true;  // taken by the change's BeforeChange, or cleared when it fails before
    // Also covers a list call that returns without telling of a change; a flag left set would let
    // the next user change pass unrecorded.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{ownChange_};
    using Kind = Edit::Kind;
    switch (step.kind) {
        case Kind::Added:
            if (forward) list_.Insert(step.Index, step.Text);
            else list_.Delete(step.Index);
            break;
        case Kind::Deleted:
            if (forward) list_.Delete(step.Index);
            else list_.Insert(step.Index, step.Text);
            break;
        case Kind::Moved:
            // For a tag moved from 2 to 5, redo is Move(2, 5) and undo is Move(5, 2).
            if (forward) list_.Move(step.Index, step.To);
            else list_.Move(step.To, step.Index);
            break;
        case Kind::Renamed: list_.SetText(step.Index, forward ? step.NewText : step.Text); break;
        case Kind::Appended: {
            const std::vector<int32_t> run = Run(step.Index, step.Texts.Count());
            if (forward) list_.InsertMany(run, step.Texts);
            else list_.DeleteMany(run);
            break;
        }
        case Kind::Removed:
            if (forward) list_.DeleteMany(step.Indexes);
            else list_.InsertMany(step.Indexes, step.Texts);
            break;
        case Kind::Whole: list_.Replace(forward ? step.After : step.Texts); break;
    }
}

}  // namespace quoril
