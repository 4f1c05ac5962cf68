#include "platform/StringList.h"

#include "platform/Compare.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <string>

namespace quoril {

namespace {

[[noreturn]] void ThrowIndexOutOfBounds(int index) {
    throw EStringListError(u"List index out of bounds (" + FromUtf8(std::to_string(index)) + u")");
}

/// Blanks and control characters U+0001..U+0020, the separators of the non-strict text form.
/// (NUL never gets here: it ends the text.)
bool IsBlankOrControl(WideChar c) { return static_cast<unsigned>(c) - 1u < 0x20u; }

/// Parses the delimited text form (already cut at its first NUL) in one pass. Runs over raw
/// pointers: it sees every character of pasted texts of any size.
class DelimitedParser {
public:
    DelimitedParser(std::u16string_view text, WideChar delimiter, WideChar quote, bool strict)
        : pos_(text.data()),
          end_(text.data() + text.size()),
          delimiter_(delimiter),
          quote_(quote),
          strict_(strict) {}

    /// Calls emit(UnicodeString&&) for every item in order.
    template <class Emit>
    void Parse(Emit&& emit) {
        SkipBlanks();
        while (pos_ != end_) {
            emit(*pos_ == quote_ ? ReadQuoted() : ReadPlain());
            SkipBlanks();
            if (pos_ != end_ && *pos_ == delimiter_) {
                // A delimiter as the very last character closes one more, empty, item.
                if (pos_ + 1 == end_) emit(UnicodeString());
                ++pos_;
                SkipBlanks();
            }
            // Anything else starts the next item at once.
        }
    }

private:
    // The delimiter and the quotation mark are never skipped, so that a blank or control
    // character chosen for either keeps its meaning.
    void SkipBlanks() {
        if (strict_) return;
        const char16_t* p = pos_;
        while (p != end_ && IsBlankOrControl(*p) && *p != delimiter_ && *p != quote_) ++p;
        pos_ = p;
    }

    // Up to the delimiter, or (not strict) to a blank or control character.
    UnicodeString ReadPlain() {
        const char16_t* p = pos_;
        if (strict_) {
            while (p != end_ && *p != delimiter_) ++p;
        } else {
            while (p != end_ && *p > 0x20 && *p != delimiter_) ++p;
        }
        UnicodeString item(pos_, p);
        pos_ = p;
        return item;
    }

    // From an opening quotation mark to the next one that is not doubled; a doubled one stands
    // for one. Without a closing mark the item runs to the end of the text and keeps every
    // character after the opening mark.
    UnicodeString ReadQuoted() {
        UnicodeString item;
        const char16_t* run = ++pos_;
        for (const char16_t* p = run; p != end_; ++p) {
            if (*p != quote_) continue;
            item.append(run, p);
            if (p + 1 != end_ && p[1] == quote_) {
                item.push_back(quote_);
                run = ++p + 1;
                continue;
            }
            pos_ = p + 1;  // past the closing mark
            return item;
        }
        item.append(run, end_);
        pos_ = end_;
        return item;
    }

    const char16_t* pos_;
    const char16_t* end_;
    WideChar delimiter_;
    WideChar quote_;
    bool strict_;
};

/// The first index from `from` on whose digest is `wanted` or not computed yet (0), or count.
/// Looks at blocks of digests at a time: most searches compare every digest and find nothing.
size_t NextCandidate(const uint32_t* digests, size_t from, size_t count, uint32_t wanted) {
    constexpr size_t kBlock = 16;
    size_t i = from;
    for (; i + kBlock <= count; i += kBlock) {
        bool any = false;
        for (size_t k = 0; k < kBlock; ++k) any |= (digests[i + k] == wanted) | (digests[i + k] == 0);
        if (any) break;
    }
    for (; i < count; ++i)
        if (digests[i] == wanted || digests[i] == 0) return i;
    return count;
}

/// Makes room for one more element, growing geometrically as push_back does.
template <class T>
void ReserveOneMore(std::vector<T>& v) {
    if (v.size() == v.capacity()) v.reserve(std::max<size_t>(8, 2 * v.capacity()));
}

}  // namespace

TStringList::~TStringList() { OnChange = TNotifyEvent(); }

const UnicodeString& TStringList::Strings(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].text;
}

TObject* TStringList::Objects(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].object;
}

TEntryMemo& TStringList::Memos(int index) const {
    CheckIndex(index);
    return memos_[static_cast<size_t>(index)];
}

int TStringList::Add(const UnicodeString& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const UnicodeString& s, TObject* object) {
    ReserveOneMore(items_);
    ReserveOneMore(digests_);
    ReserveOneMore(memos_);
    items_.push_back(Entry{s, object});  // nothing below can fail: the columns stay in step
    digests_.push_back(0);
    memos_.emplace_back();
    Changed();
    return Count() - 1;
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
    digests_.erase(digests_.begin() + index);
    memos_.erase(memos_.begin() + index);
    ++prefixStamp_;
    Changed();
}

void TStringList::Clear() {
    if (items_.empty()) return;
    items_.clear();
    digests_.clear();
    memos_.clear();
    ++prefixStamp_;
    Changed();
}

int TStringList::IndexOf(const UnicodeString& s) const {
    const uint32_t wanted = SameTextLocaleDigest(s);
    uint32_t* const digests = digests_.data();
    const size_t count = items_.size();
    for (size_t i = NextCandidate(digests, 0, count, wanted); i < count; i = NextCandidate(digests, i + 1, count, wanted)) {
        if (digests[i] == 0) digests[i] = SameTextLocaleDigest(items_[i].text);
        if (digests[i] == wanted && SameTextLocale(items_[i].text, s)) return static_cast<int>(i);
    }
    return -1;
}

void TStringList::Move(int from, int to) {
    CheckIndex(from);
    CheckIndex(to);
    if (from == to) return;
    const auto move = [from, to](auto& column) {
        const auto first = column.begin();
        if (from < to) {
            std::rotate(first + from, first + from + 1, first + to + 1);
        } else {
            std::rotate(first + to, first + from, first + from + 1);
        }
    };
    move(items_);
    move(digests_);
    move(memos_);
    ++prefixStamp_;
    Changed();
}

void TStringList::Assign(const TStringList* source) {
    if (!source) {
        throw EConvertError(u"Cannot assign a nil to a " + FromUtf8(ClassName()));
    }
    // Copied before anything changes, so that assigning a list to itself keeps its entries.
    std::vector<Entry> entries = source->items_;
    std::vector<uint32_t> digests = source->digests_;  // the same texts: the same digests
    std::vector<TEntryMemo> memos(entries.size());     // the source's memos belong to its owner
    BeginUpdate();
    items_ = std::move(entries);
    digests_ = std::move(digests);
    memos_ = std::move(memos);
    ++prefixStamp_;
    delimiter_ = source->delimiter_;
    quoteChar_ = source->quoteChar_;
    strictDelimiter_ = source->strictDelimiter_;
    nameValueSeparator_ = source->nameValueSeparator_;
    lineBreak_ = source->lineBreak_;
    EndUpdate();
}

bool TStringList::NeedsQuotes(std::u16string_view entry) const {
    // Only what comes before a NUL counts: parsing stops there anyway.
    for (const char16_t c : entry) {
        if (c == u'\0') return false;
        if (c == delimiter_ || c == quoteChar_ || (!strictDelimiter_ && c <= 0x20)) return true;
    }
    return false;
}

UnicodeString TStringList::DelimitedText() const {
    if (items_.size() == 1 && items_.front().text.empty()) return UnicodeString(2, quoteChar_);

    // Room for every entry quoted; doubled quotation marks inside may still grow it.
    size_t capacity = 0;
    for (const Entry& e : items_) capacity += e.text.size() + 3;
    UnicodeString text;
    text.reserve(capacity);

    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) text.push_back(delimiter_);
        const UnicodeString& entry = items_[i].text;
        if (!NeedsQuotes(entry)) {
            text.append(entry);
            continue;
        }
        // Quoted, every quotation mark inside doubled.
        text.push_back(quoteChar_);
        const char16_t* run = entry.data();
        const char16_t* const end = run + entry.size();
        for (const char16_t* p = run; p != end; ++p) {
            if (*p != quoteChar_) continue;
            text.append(run, p + 1);
            text.push_back(quoteChar_);
            run = p + 1;
        }
        text.append(run, end);
        text.push_back(quoteChar_);
    }
    return text;
}

void TStringList::SetDelimitedText(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));  // a NUL ends the text

    // Parsed aside first: the list changes in one step, and not at all if parsing fails.
    std::vector<Entry> entries;
    // Usually one item per delimiter: spares large pastes their reallocations.
    entries.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), delimiter_)) + 1);
    DelimitedParser(text, delimiter_, quoteChar_, strictDelimiter_).Parse([&entries](UnicodeString&& item) {
        entries.emplace_back().text = std::move(item);
    });

    std::vector<uint32_t> digests(entries.size());
    std::vector<TEntryMemo> memos(entries.size());
    BeginUpdate();
    items_ = std::move(entries);
    digests_ = std::move(digests);
    memos_ = std::move(memos);
    ++prefixStamp_;
    EndUpdate();
}

void TStringList::BeginUpdate() { ++updateCount_; }

void TStringList::EndUpdate() {
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0 && OnChange) OnChange(this);
}

void TStringList::Changed() {
    if (updateCount_ == 0 && OnChange) OnChange(this);
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) ThrowIndexOutOfBounds(index);
}

}  // namespace quoril
