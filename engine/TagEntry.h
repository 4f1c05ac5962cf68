// The rules of typing tags: which characters end a tag, how a typed text becomes a tag or is
// refused, and what Backspace in the empty editor removes. No window: the control feeds it the
// editor's characters and text and carries out what it answers.
#pragma once

#include "engine/TagList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quoril {

/// The input options, read at every key.
struct TagEntryOptions {
    bool SpaceAccepts = true;         // a blank ends the tag
    bool CommaAccepts = true;         // "," ends the tag
    bool SemicolonAccepts = true;     // ";" ends the tag
    bool TrimInput = true;            // blanks and control characters go from both ends
    bool NoLeadingSpaceInput = true;  // a blank typed into the empty editor is dropped
    bool AllowDuplicates = false;     // a text already in the list (ignoring case) may be added
    int32_t MaxTagCount = 0;          // typed tags stop at this many; 0: no limit
    int32_t MaxTagLength = 0;         // the most UTF-16 code units a tag may have (counted as
                                      // QLineEdit's maxLength counts, after trimming); 0: no limit
};

/// What a character typed into the editor does.
enum class EditorKey {
    Insert,     // an ordinary character: the edit box inserts it
    Drop,       // swallowed, nothing happens (a leading blank)
    Accept,     // Enter, or a delimiter acting as Enter: the text is offered as a tag
    Backspace,  // the edit box's Backspace; in the empty editor it first removes the last tag
    Close,      // Escape: the editor closes, its text discarded
};

/// How an offered text fared.
enum class AcceptResult {
    Added,             // appended to the list
    RefusedEmpty,      // nothing left (after trimming): refused with a beep
    RefusedDuplicate,  // already in the list: refused with a beep
    RefusedFull,       // the list holds MaxTagCount tags already: refused with a beep
    RefusedTooLong,    // longer than MaxTagLength
    RefusedInvalid,    // the judge refused its form (a validator's answer)
    RefusedUnknown,    // the judge did not find it among the known tags
    RefusedByOwner,    // the rules let it through, but the list's gate (ListGate) refused it
};

/// The rules a face adds for what the engine cannot decide alone (a validator, a list of known
/// tags). Called with the offered text once it is neither empty nor too long; it may rewrite
/// the text (a validator's fixup) and answers Added to let it through, or the refusal
/// (RefusedInvalid, RefusedUnknown), which is passed on as it is.
using TagJudge = std::function<AcceptResult(std::u16string& text)>;

/// A piece of a paste that was not added, and why.
struct RefusedPiece {
    std::u16string Text;  // as Add would hand it back: trimmed, and as the judge rewrote it
    AcceptResult Reason;
};

/// How a paste fared: each piece offered by the rules of typing.
struct PasteResult {
    int32_t Added = 0;             // pieces added, in one change of the list
    int32_t RefusedDuplicate = 0;  // pieces already in the list, or earlier in the paste
    bool RefusedFull = false;      // the accepted pieces would pass MaxTagCount: none was added
    /// Every piece not added, in paste order, with its reason (empty pieces are skipped, not
    /// refused). When the paste would pass MaxTagCount, the pieces that would have been added
    /// are here as RefusedFull.
    std::vector<RefusedPiece> Refusals;

    /// Whether the user is to be told (with the beep a refused typed tag gets).
    bool Refused() const { return !Refusals.empty(); }
};

/// The editing rules over one tag list.
class TagEntry {
public:
    explicit TagEntry(TagList& tags) : tags_(tags) {}

    /// The list the rules add to.
    TagList& Tags() const { return tags_; }
    TagEntryOptions& Options() { return options_; }
    const TagEntryOptions& Options() const { return options_; }

    /// What `key`, typed into an editor that is empty or not, does under the current options.
    EditorKey KeyAction(char16_t key, bool editorEmpty) const;
    /// The text as it is offered: without its leading and trailing blanks and control characters
    /// when TrimInput is on (other blanks, such as U+00A0, stay).
    std::u16string Offered(const std::u16string& typed) const;
    /// How many UTF-16 code units of `inserted` go into the editor between `before` and `after`
    /// (its text on either side of the insertion, a selection the insertion replaces left out),
    /// as QLineEdit::maxLength lets them in: all of them without MaxTagLength; else the longest
    /// start of `inserted` with which the text as offered (trimmed as Offered trims) stays within
    /// the limit, never half of a surrogate pair. Nothing when the text around is past the limit
    /// already. A key, an input method's commit and a paste into the editor are cut so, and a
    /// typed tag is then never too long.
    size_t FittingLength(std::u16string_view before, std::u16string_view inserted, std::u16string_view after) const;
    /// Installs the judge every offered text and pasted piece goes through; an empty one: none.
    void SetJudge(TagJudge judge);

    /// Adds an offered text at the end of the list, or answers why not. The checks, in order
    /// (the first that refuses answers):
    ///   1. empty: nothing to add (RefusedEmpty);
    ///   2. too long: more than MaxTagLength UTF-16 code units (RefusedTooLong);
    ///   3. the judge, when one is installed (RefusedInvalid, RefusedUnknown); its rewrite
    ///      replaces the text, and is held to checks 1 and 2 again;
    ///   4. duplicate: without AllowDuplicates, the text equals a tag under the list's
    ///      case-insensitive comparison (RefusedDuplicate);
    ///   5. full: the list holds MaxTagCount tags already (RefusedFull).
    /// `text` comes back with the judge's rewrite once checks 1 to 3 passed it (the text added,
    /// or refused as a duplicate or for a full list); refused by them, it comes back as offered.
    /// The list's change notification runs before this returns.
    AcceptResult Add(std::u16string& text);
    /// What Add would answer for an offered text, with `text` rewritten as Add would, without
    /// adding it.
    AcceptResult Check(std::u16string& text) const;
    /// What Check would answer for `text` offered as the new text of tag `index` rather than as
    /// a new tag: the same checks in the same order, `text` rewritten the same way, except that
    /// a duplicate is one of the other tags (the tag itself written otherwise is none) and the
    /// count is not checked (a rename adds no tag). RefusedFull never comes back. An index
    /// outside the list raises the list's index error.
    AcceptResult CheckReplacement(int32_t index, std::u16string& text) const;
    /// Backspace in the editor: when the editor is empty and the list is not, removes the last
    /// tag. Returns whether a tag went.
    bool RemoveLastTag(bool editorEmpty);
    /// Whether `count` more tags still fit under MaxTagCount.
    bool Fits(int64_t count) const;

    // Pasted text, taken as the user's input.

    /// Whether a text pasted into the open editor ends tags in it: it holds a delimiter key that
    /// is on, or a line break. A text without one goes into the editor as it is.
    bool SplitsTags(std::u16string_view pasted) const;
    /// The pieces of a pasted text, before trimming: items end at a line break, at a comma (the
    /// form the clipboard gets from a copy) and at each delimiter key that is on; an item in
    /// quotation marks, as a copy quotes it, keeps what it holds ("" inside stands for ").
    std::vector<std::u16string> PastedPieces(std::u16string_view pasted) const;
    /// Offers every piece by the rules of typing: trimmed as Offered trims, empty pieces
    /// skipped, then the checks of Add in their order, a duplicate being one of the list or of
    /// an earlier piece (as the judge rewrote both). The accepted pieces are added at the end in
    /// one change of the list, or none when they would pass MaxTagCount. Costs what the paste
    /// costs, the judge once per piece, plus one scan of the list's digests for each piece (one
    /// scan in all for a large paste).
    PasteResult AddPasted(const std::vector<std::u16string>& pieces);

private:
    /// Checks 1 to 3 of Add: what can be told of a text without the list.
    AcceptResult CheckAlone(std::u16string& text) const;

    TagList& tags_;
    TagEntryOptions options_;
    TagJudge judge_;
};

}  // namespace quoril
