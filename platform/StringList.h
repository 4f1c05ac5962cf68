// An ordered list of strings with one change notification per change and a delimited text form.
#pragma once

#include "platform/Classes.h"
#include "engine/TagList.h"

#include <cstdint>
#include <vector>

namespace quoril {

enum class TDuplicates { dupIgnore, dupAccept, dupError };

/// One change of the list's entries (the engine's ListChange).
using TListChange = ListChange;

/// Ordered, unsorted list of UTF-16 strings, each with an associated object. The strings are
/// an engine TagList (List()), which the control's parts work on directly; this class adds the
/// objects, the text form and the platform's errors and events.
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
    TStringList();
    ~TStringList() override;  // drops OnChange first: destroying raises nothing
    const char* ClassName() const override { return "TStringList"; }

    int Count() const { return list_.Count(); }
    /// Entry i; raises EStringListError "List index out of bounds (%d)" outside 0..Count-1.
    UnicodeString Strings(int index) const { return UnicodeString(View(index)); }
    UnicodeString operator[](int index) const { return Strings(index); }
    /// Entry i without a copy (same errors as Strings), valid until the list next changes.
    std::u16string_view View(int index) const {
        CheckIndex(index);
        return list_.Texts().View(static_cast<size_t>(index));
    }
    TObject* Objects(int index) const;

    // What changed. Owners that derive values from the entries (widths, positions) keep them
    // in step with these instead of comparing texts.

    /// Goes up with every change of the entries (each operation that raises or, inside an
    /// update, would raise a notification). Equal revisions mean that the list has not changed
    /// in between, so an index taken at the first still names the same entry.
    uint64_t Revision() const { return list_.Revision(); }
    /// The latest change of the entries; its Revision is Revision().
    const TListChange& LastChange() const { return list_.LastChange(); }
    /// True when every change since `revision` (a value Revision() gave) added entries at the
    /// end: the entries seen then are still the list's first ones, in order, with the same texts.
    bool OnlyAppendedSince(uint64_t revision) const { return list_.OnlyAppendedSince(revision); }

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

    void BeginUpdate() { list_.BeginUpdate(); }
    void EndUpdate() { list_.EndUpdate(); }

    /// The strings as the engine's list. Changes made through it reach this list's objects and
    /// OnChange as its own do (an added entry's object is nil).
    TagList& List() { return list_; }
    const TagList& List() const { return list_; }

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
    /// Keeps the objects in step with a change of the strings.
    void FollowObjects(const TListChange& change);
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count()) ThrowIndexError(index);
    }
    [[noreturn]] static void ThrowIndexError(int index);

    TagList list_;
    std::vector<TObject*> objects_;  // empty while every entry's object is nil
    TObject* addedObject_ = nullptr;  // the object of the entry being added
    bool sorted_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
    bool caseSensitive_ = false;
    WideChar delimiter_ = u',';
    WideChar quoteChar_ = u'"';
    bool strictDelimiter_ = false;
    WideChar nameValueSeparator_ = u'=';
    UnicodeString lineBreak_ = u"\n";
};

/// FollowList over the list's strings.
template <class T>
uint64_t FollowList(const TStringList& list, uint64_t followed, std::vector<T>& column, const T& fresh) {
    return FollowList(list.List(), followed, column, fresh);
}

}  // namespace quoril
