// Undo and redo of the user's changes to a tag list. No window: the face wraps each user action
// in a step, and carries out Undo and Redo from its keys and menu.
#pragma once

#include "engine/StringColumn.h"
#include "engine/TagList.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quoril {

/// The user's changes of one tag list as steps that can be taken back and done again.
///
/// The history watches the list (it is the list's ListWatcher while it lives). Each user action
/// is wrapped in a UserStep; every change made inside it, however many (a paste of many tags,
/// a removal and then an insertion), becomes one step. A change made outside every step is the
/// program's own: it clears the history, as a program's setText clears a line edit's. A new step
/// after some undos drops the steps that could have been redone.
///
/// Undo and Redo make ONE change of the list each, so that its owners hear of it once:
///   - a typed, inserted, removed, moved or renamed tag is taken back and done again by the
///     single change that is its opposite (Deleted, Added, Moved, Renamed), at what that change
///     costs, whatever the length of the list;
///   - tags appended together (a paste) go and come back by one DeleteMany or InsertMany at the
///     end, costing the appended tags;
///   - tags removed together (DeleteMany: a selection) come back by one InsertMany at their
///     places, and go again by one DeleteMany;
///   - anything else (the list cleared or replaced by the user, several kinds of change in one
///     step) is one Replace by the list as it was before the step, or after it.
/// What a step keeps follows the same lines: the tags and indexes concerned, or for the last
/// kind the whole list before and after.
class TagHistory final : private ListWatcher {
public:
    /// Starts watching `list`, whose watcher it becomes; the history must not outlive it.
    explicit TagHistory(TagList& list);
    ~TagHistory();
    TagHistory(const TagHistory&) = delete;
    TagHistory& operator=(const TagHistory&) = delete;

    /// One user action, for as long as it lives: every change of the list meanwhile is one step,
    /// recorded when the outermost UserStep ends (inner ones join it). An action that changed
    /// nothing leaves no step, and keeps what could be redone.
    class UserStep {
    public:
        explicit UserStep(TagHistory& history);
        ~UserStep();
        UserStep(const UserStep&) = delete;
        UserStep& operator=(const UserStep&) = delete;

    private:
        TagHistory& history_;
    };

    /// The program's own call, for as long as it lives, also inside a user step (a slot that
    /// answers a user's change): its changes clear the history, the open step's changes so far
    /// included, and the step goes on from the list as the program left it.
    class ProgramStep {
    public:
        explicit ProgramStep(TagHistory& history);
        ~ProgramStep();
        ProgramStep(const ProgramStep&) = delete;
        ProgramStep& operator=(const ProgramStep&) = delete;

    private:
        TagHistory& history_;
    };

    /// Whether there is a step to take back, or to do again; neither while a user step is open.
    bool CanUndo() const { return depth_ == 0 && !undo_.empty(); }
    bool CanRedo() const { return depth_ == 0 && !redo_.empty(); }
    /// Takes back the latest step, in one change of the list; false when there is none (or a
    /// user step is open). List errors pass through, the history as it was.
    bool Undo();
    /// Does again the latest step taken back, in one change of the list; false when there is none.
    bool Redo();
    /// Forgets every step.
    void Clear();
    /// Keeps at most `steps` steps to take back, forgetting the oldest; 0: no limit (the default).
    void SetLimit(size_t steps);
    /// Off: every change is as the program's own, and the history stays empty. For a list whose
    /// entries are another store's (an item model), which the store may change under any step,
    /// and whose entries the history should not keep once the store is gone. Turning it off
    /// forgets every step. On by default.
    void SetRecording(bool on);
    bool IsRecording() const { return recording_; }

private:
    /// A change as recorded, or a step made of the changes of one user action.
    struct Edit {
        enum class Kind : uint8_t {
            Added,     // Text at Index
            Deleted,   // Text from Index
            Moved,     // from Index to To
            Renamed,   // at Index from Text to NewText
            Appended,  // Count tags added at the end from Index on (as a step: Texts)
            Removed,   // Texts taken from Indexes (ascending)
            Whole,     // the list was Texts and became After
        };
        Kind kind = Kind::Whole;
        uint64_t Revision = 0;  // as a record: the change's
        int32_t Count = 0;
        int32_t Index = 0;
        int32_t To = 0;
        std::u16string Text;
        std::u16string NewText;
        std::vector<int32_t> Indexes;
        StringColumn Texts;
        StringColumn After;
    };

    void BeforeChange(const TagList& list, const ListChange& change, std::span<const int32_t> removed) override;
    void AfterChange(const TagList& list, const ListChange& change) override;

    /// Makes the records of the action that ended into a step, if it changed anything.
    void Close() noexcept;
    std::optional<Edit> StepOfRecords();
    /// The list as it was before the records, from the list as it is.
    StringColumn ListBeforeRecords();
    void Push(Edit step);
    /// Takes the latest step of `from` back (forward false) or does it again, and puts it on `to`.
    bool Shift(std::deque<Edit>& from, std::deque<Edit>& to, bool forward);
    void Apply(const Edit& step, bool forward);

    TagList& list_;
    std::deque<Edit> undo_;
    std::deque<Edit> redo_;
    size_t limit_ = 0;
    bool recording_ = true;
    int depth_ = 0;                 // user steps open
    int programDepth_ = 0;          // program steps open
    std::vector<Edit> records_;     // the open action's changes, in order
    std::optional<Edit> pending_;   // a change told before, not yet after
    bool applying_ = false;         // Undo or Redo at work
    bool ownChange_ = false;        // the next change told is Undo's or Redo's own
    uint64_t ownRevision_ = 0;      // the revision of that change
    uint64_t generation_ = 0;       // goes up as steps are forgotten or a new one is recorded
};

}  // namespace quoril
