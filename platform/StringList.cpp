#include "platform/StringList.h"

#include "platform/Compare.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <string>

namespace quoril {

namespace {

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

    /// Calls emit(std::u16string_view) for every item in order; the view lasts until the next
    /// call.
    template <class Emit>
    void Parse(Emit&& emit) {
        SkipBlanks();
        while (pos_ != end_) {
            emit(*pos_ == quote_ ? ReadQuoted() : ReadPlain());
            SkipBlanks();
            if (pos_ != end_ && *pos_ == delimiter_) {
                // A delimiter as the very last character closes one more, empty, item.
                if (pos_ + 1 == end_) emit(std::u16string_view());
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
    std::u16string_view ReadPlain() {
        const char16_t* p = pos_;
        if (strict_) {
            while (p != end_ && *p != delimiter_) ++p;
        } else {
            while (p != end_ && *p > 0x20 && *p != delimiter_) ++p;
        }
        const std::u16string_view item(pos_, static_cast<size_t>(p - pos_));
        pos_ = p;
        return item;
    }

    // From an opening quotation mark to the next one that is not doubled; a doubled one stands
    // for one. Without a closing mark the item runs to the end of the text and keeps every
    // character after the opening mark. Items without doubled marks are read in place.
    std::u16string_view ReadQuoted() {
        const char16_t* run = ++pos_;
        UnicodeString& item = quoted_;
        item.clear();
        for (const char16_t* p = run; p != end_; ++p) {
            if (*p != quote_) continue;
            if (p + 1 != end_ && p[1] == quote_) {
                item.append(run, p + 1);
                run = ++p + 1;
                continue;
            }
            pos_ = p + 1;  // past the closing mark
            return Joined(run, p);
        }
        pos_ = end_;
        return Joined(run, end_);
    }

    // The quoted item read so far followed by [run, end).
    std::u16string_view Joined(const char16_t* run, const char16_t* end) {
        if (quoted_.empty()) return {run, static_cast<size_t>(end - run)};
        quoted_.append(run, end);
        return quoted_;
    }

    const char16_t* pos_;
    const char16_t* end_;
    WideChar delimiter_;
    WideChar quote_;
    bool strict_;
    UnicodeString quoted_;  // a quoted item with doubled marks, put together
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

TObject* TStringList::Objects(int index) const {
    CheckIndex(index);
    return objects_.empty() ? nullptr : objects_[static_cast<size_t>(index)];
}

int TStringList::Add(std::u16string_view s) { return AddObject(s, nullptr); }

int TStringList::AddObject(std::u16string_view s, TObject* object) {
    // The first object that is not nil gives every entry its object slot.
    const bool objectColumn = object || !objects_.empty();
    if (objectColumn && objects_.capacity() <= texts_.Count())
        objects_.reserve(std::max<size_t>(8, 2 * (texts_.Count() + 1)));
    ReserveOneMore(digests_);
    texts_.Append(s);  // the last step that can fail: the columns stay in step
    if (objectColumn) {
        objects_.resize(texts_.Count() - 1);
        objects_.push_back(object);
    }
    digests_.push_back(0);
    const int index = Count() - 1;
    Changed({TListChange::Kind::Added, index, index});
    return index;
}

void TStringList::Insert(int index, std::u16string_view s) {
    if (index != Count()) CheckIndex(index);
    ReserveOneMore(digests_);
    if (!objects_.empty()) ReserveOneMore(objects_);
    texts_.Append(s);  // the last step that can fail: the columns stay in step
    const auto at = static_cast<size_t>(index);
    texts_.Move(texts_.Count() - 1, at);
    if (!objects_.empty()) objects_.insert(objects_.begin() + index, nullptr);
    digests_.insert(digests_.begin() + index, 0);
    Changed({TListChange::Kind::Added, index, index});
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    texts_.Erase(static_cast<size_t>(index));
    if (!objects_.empty()) objects_.erase(objects_.begin() + index);
    digests_.erase(digests_.begin() + index);
    Changed({TListChange::Kind::Deleted, index, index});
}

void TStringList::Clear() {
    if (texts_.Empty()) return;
    texts_.Clear();
    objects_ = std::vector<TObject*>();
    digests_ = std::vector<uint32_t>();
    Changed({TListChange::Kind::Replaced});
}

int TStringList::IndexOf(const UnicodeString& s) const {
    const uint32_t wanted = SameTextLocaleDigest(s);
    uint32_t* const digests = digests_.data();
    const size_t count = texts_.Count();
    for (size_t i = NextCandidate(digests, 0, count, wanted); i < count; i = NextCandidate(digests, i + 1, count, wanted)) {
        if (digests[i] == 0) digests[i] = SameTextLocaleDigest(texts_.View(i));
        if (digests[i] == wanted && SameTextLocale(texts_.View(i), s)) return static_cast<int>(i);
    }
    return -1;
}

void TStringList::Move(int from, int to) {
    CheckIndex(from);
    CheckIndex(to);
    if (from == to) return;
    const auto f = static_cast<size_t>(from), t = static_cast<size_t>(to);
    texts_.Move(f, t);
    if (!objects_.empty()) MoveElement(objects_, f, t);
    MoveElement(digests_, f, t);
    Changed({TListChange::Kind::Moved, from, to});
}

void TStringList::Assign(const TStringList* source) {
    if (!source) {
        throw EConvertError(u"Cannot assign a nil to a " + FromUtf8(ClassName()));
    }
    // Copied before anything changes, so that assigning a list to itself keeps its entries.
    StringColumn texts = source->texts_;
    std::vector<TObject*> objects = source->objects_;
    std::vector<uint32_t> digests = source->digests_;  // the same texts: the same digests
    BeginUpdate();
    texts_ = std::move(texts);
    objects_ = std::move(objects);
    digests_ = std::move(digests);
    Changed({TListChange::Kind::Replaced});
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
    const size_t count = texts_.Count();
    if (count == 1 && texts_.View(0).empty()) return UnicodeString(2, quoteChar_);

    // Room for every entry quoted; doubled quotation marks inside may still grow it.
    UnicodeString text;
    text.reserve(texts_.LiveChars() + 3 * count);

    for (size_t i = 0; i < count; ++i) {
        if (i > 0) text.push_back(delimiter_);
        const std::u16string_view entry = texts_.View(i);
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
    // Usually one item per delimiter, and never more characters than the text has: spares
    // large pastes their reallocations.
    StringColumn texts;
    texts.Reserve(static_cast<size_t>(std::count(text.begin(), text.end(), delimiter_)) + 1, text.size());
    DelimitedParser(text, delimiter_, quoteChar_, strictDelimiter_).Parse([&texts](std::u16string_view item) {
        texts.Append(item);
    });
    texts.Trim();

    std::vector<uint32_t> digests(texts.Count());
    BeginUpdate();
    texts_ = std::move(texts);
    objects_ = std::vector<TObject*>();
    digests_ = std::move(digests);
    Changed({TListChange::Kind::Replaced});
    EndUpdate();
}

void TStringList::BeginUpdate() { ++updateCount_; }

void TStringList::EndUpdate() {
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0 && OnChange) OnChange(this);
}

void TStringList::Changed(TListChange change) {
    change.Revision = ++revision_;
    const bool appended = change.kind == TListChange::Kind::Added && change.Index == Count() - 1;
    if (!appended) lastRewrite_ = revision_;
    lastChange_ = change;
    if (updateCount_ == 0 && OnChange) OnChange(this);
}

void TStringList::ThrowIndexError(int index) {
    throw EStringListError(u"List index out of bounds (" + FromUtf8(std::to_string(index)) + u")");
}

}  // namespace quoril
