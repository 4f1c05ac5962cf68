// An ordered list of strings with one change notification per change and a delimited text form.
#pragma once

#include "platform/Classes.h"
#include "platform/StringColumn.h"

#include <cstdint>
#include <vector>

namespace quoril {

enum class TDuplicates { dupIgnore, dupAccept, dupError };

/// One change of a list's entries, in the terms an owner needs to replay it on values of its
/// own that it keeps for every entry, in list order (see FollowList).
struct TListChange {
    enum class Kind : uint8_t {
        Added,     // a new entry at Index (the end of the list after Add)
        Deleted,   // the entry at Index removed
        Moved,     // the entry at Index taken out and inserted at To
        Replaced,  // every entry replaced (Assign, DelimitedText, Clear)
    };
    Kind kind = Kind::Replaced;
    int32_t Index = 0;
    int32_t To = 0;
    uint64_t Revision = 0;  // the list's revision right after the change
};

/// Ordered, unsorted list of UTF-16 strings, each with an associated object.
///
/// Every change raises OnChange once, after the list holds its new contents, unless an update
/// (BeginUpdate/EndUpdate) is open: then single changes are held back and closing the outermost
/// update raises exactly one notification, whether or not anything changed.
///
/// The delimited text form joins the entries with Delimiter (default ',') and quotes an entry
/// with QuoteChar (default '"', doubled inside) when, before its first NUL, it holds the
/// delimiter, the quotation mark or (unless StrictDelimiter) a blank or control character
/// U+0001..U+0020. A single empty entry is written as two quotation marks. Parsing stops at
/// the first NUL; without StrictDelimiter blanks and control characters also separate items
/// and are skipped around them; a delimiter as the last character adds an empty item; a
/// quoted item without its closing mark keeps everything up to the end of the text. Lists
/// without NULs come back unchanged from producing and parsing.
class TStringList : public TObject {
public:
    TStringList() = default;
    ~TStringList() override;  // drops OnChange first: destroying raises nothing
    const char* ClassName() const override { return "TStringList"; }

    int Count() const { return static_cast<int>(texts_.Count()); }
    /// Entry i; raises EStringListError "List index out of bounds (%d)" outside 0..Count-1.
    UnicodeString Strings(int index) const { return UnicodeString(View(index)); }
    UnicodeString operator[](int index) const { return Strings(index); }
    /// Entry i without a copy (same errors as Strings), valid until the list next changes.
    std::u16string_view View(int index) const {
        CheckIndex(index);
        return texts_.View(static_cast<size_t>(index));
    }
    TObject* Objects(int index) const;

    // What changed. Owners that derive values from the entries (widths, positions) keep them
    // in step with these instead of comparing texts.

    /// Goes up with every change of the entries (each operation that raises or, inside an
    /// update, would raise a notification). Equal revisions mean that the list has not changed
    /// in between, so an index taken at the first still names the same entry.
    uint64_t Revision() const { return revision_; }
    /// The latest change of the entries; its Revision is Revision().
    const TListChange& LastChange() const { return lastChange_; }
    /// True when every change since `revision` (a value Revision() gave) added entries at the
    /// end: the entries seen then are still the list's first ones, in order, with the same texts.
    bool OnlyAppendedSince(uint64_t revision) const { return lastRewrite_ <= revision && revision <= revision_; }

    /// Adds s at the end; s may be a view of one of the list's own entries. A list whose texts
    /// would exceed 2^32 - 1 characters in all raises EStringListError "List capacity out of
    /// bounds (%d)" and stays unchanged.
    int Add(std::u16string_view s);
    int AddObject(std::u16string_view s, TObject* object);
    /// Inserts s before entry `index` (0..Count: Count appends, as Add does); one notification.
    /// Out of range: EStringListError, nothing changes. Capacity as for Add.
    void Insert(int index, std::u16string_view s);
    /// Removes entry i; later entries move up. Out of range: EStringListError, nothing changes.
    void Delete(int index);
    /// Removes every entry; no notification on an empty list.
    void Clear();
    /// First entry equal to s under a case-insensitive linguistic comparison in the user's
    /// locale, or -1. A linear search; each entry's comparison digest is computed at its first
    /// search and kept, so later searches compare numbers and collate only where they match.
    int IndexOf(const UnicodeString& s) const;
    /// Takes entry `from` out and inserts it at `to` of the shortened list. Equal indexes: no
    /// change, no notification. Out of range: EStringListError, nothing changes.
    void Move(int from, int to);
    /// Replaces every entry (and its object) by the source's and copies its text settings
    /// (Delimiter, QuoteChar, StrictDelimiter, NameValueSeparator, LineBreak); exactly one
    /// notification. A null source raises EConvertError "Cannot assign a nil to a TStringList"
    /// and changes nothing.
    void Assign(const TStringList* source);

    /// The whole list as delimited text (see the class comment). Linear in the text's length.
    UnicodeString DelimitedText() const;
    /// Replaces the entries by the items parsed from text; exactly one notification, also when
    /// nothing changes. Linear in the text's length.
    void SetDelimitedText(std::u16string_view text);

    void BeginUpdate();
    void EndUpdate();

    // Settings. Sorted, Duplicates and CaseSensitive are kept but have no effect on this
    // unsorted list; Assign copies only the text settings.
    bool Sorted() const { return sorted_; }
    TDuplicates Duplicates() const { return duplicates_; }
    bool CaseSensitive() const { return caseSensitive_; }
    WideChar Delimiter() const { return delimiter_; }
    void SetDelimiter(WideChar c) { delimiter_ = c; }
    WideChar QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(WideChar c) { quoteChar_ = c; }
    bool StrictDelimiter() const { return strictDelimiter_; }
    void SetStrictDelimiter(bool v) { strictDelimiter_ = v; }
    WideChar NameValueSeparator() const { return nameValueSeparator_; }
    void SetNameValueSeparator(WideChar c) { nameValueSeparator_ = c; }
    const UnicodeString& LineBreak() const { return lineBreak_; }
    void SetLineBreak(const UnicodeString& s) { lineBreak_ = s; }

    TNotifyEvent OnChange;

private:
    /// Records a change of the entries; raises the notification unless an update is open.
    void Changed(TListChange change);
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count()) ThrowIndexError(index);
    }
    [[noreturn]] static void ThrowIndexError(int index);
    bool NeedsQuotes(std::u16string_view entry) const;

    // The entries as columns, one value per entry in each: compact, so that long lists take
    // little more memory than their text and a search or a layout over them reads little.
    StringColumn texts_;
    std::vector<TObject*> objects_;          // empty while every entry's object is nil
    mutable std::vector<uint32_t> digests_;  // SameTextLocaleDigest of the text; 0 until searched
    uint64_t revision_ = 0;
    uint64_t lastRewrite_ = 0;  // the revision of the latest change other than an append
    TListChange lastChange_;
    int updateCount_ = 0;
    bool sorted_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
    bool caseSensitive_ = false;
    WideChar delimiter_ = u',';
    WideChar quoteChar_ = u'"';
    bool strictDelimiter_ = false;
    WideChar nameValueSeparator_ = u'=';
    UnicodeString lineBreak_ = u"\n";
};

/// Keeps `column`, one value per entry of `list` in list order as of revision `followed`, in
/// step with the list: when the list's last change is the only one since, it is replayed on the
/// column (a Move moves the value along, an Add appends `fresh`); after anything else every
/// entry starts afresh with `fresh`. Returns the revision the column now follows.
template <class T>
uint64_t FollowList(const TStringList& list, uint64_t followed, std::vector<T>& column, const T& fresh) {
    const TListChange& change = list.LastChange();
    const auto count = static_cast<size_t>(list.Count());
    if (followed == list.Revision() && column.size() == count) return followed;
    const bool replayable = change.Revision == followed + 1 && change.kind != TListChange::Kind::Replaced;
    const auto index = static_cast<size_t>(change.Index);
    if (replayable && change.kind == TListChange::Kind::Added && column.size() + 1 == count) {
        column.insert(column.begin() + static_cast<ptrdiff_t>(index), fresh);
    } else if (replayable && change.kind == TListChange::Kind::Deleted && column.size() == count + 1) {
        column.erase(column.begin() + static_cast<ptrdiff_t>(index));
    } else if (replayable && change.kind == TListChange::Kind::Moved && column.size() == count) {
        MoveElement(column, index, static_cast<size_t>(change.To));
    } else {
        column.assign(count, fresh);
    }
    return list.Revision();
}

}  // namespace quoril
