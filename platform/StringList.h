// An ordered list of strings with one change notification per change and a delimited text form.
#pragma once

#include "platform/Classes.h"
#include "platform/StringColumn.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quoril {

enum class TDuplicates { dupIgnore, dupAccept, dupError };

/// Room that a list's owner may use on every entry for values it derives from the entry's
/// text, such as measured widths. Zeroed on a new entry; see TStringList::Memos.
struct TEntryMemo {
    uint32_t Stamp = 0;
    int32_t Values[2] = {0, 0};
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
    /// The owner's memo of entry i (same errors as Strings). The list never reads it. It moves
    /// with its entry (Move, Delete of another entry) and starts zeroed on every entry that
    /// Add, AddObject, Assign or DelimitedText brings in. Unlike Objects it is no part of the
    /// list's contents: it is a cache that its owner can always compute again.
    TEntryMemo& Memos(int index) const;
    /// The memos of all entries in list order, valid until the list next changes.
    std::span<TEntryMemo> Memos() const { return memos_; }
    /// Changes with every change of the list other than adding entries at its end (Add,
    /// AddObject). While it stays the same, the entries seen before are still the list's first
    /// entries, in the same order, with the same texts and memos.
    uint32_t PrefixStamp() const { return prefixStamp_; }
    /// Goes up with every change of the entries (each operation that raises or, inside an
    /// update, would raise a notification). Equal revisions mean that the list has not changed
    /// in between, so an index taken at the first still names the same entry.
    uint64_t Revision() const { return revision_; }

    /// Adds s at the end; s may be a view of one of the list's own entries. A list whose texts
    /// would exceed 2^32 - 1 characters in all raises EStringListError "List capacity out of
    /// bounds (%d)" and stays unchanged.
    int Add(std::u16string_view s);
    int AddObject(std::u16string_view s, TObject* object);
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
    void Changed();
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
    mutable std::vector<TEntryMemo> memos_;
    uint32_t prefixStamp_ = 1;
    uint64_t revision_ = 0;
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

}  // namespace quoril
