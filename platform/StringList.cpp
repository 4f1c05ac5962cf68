#include "platform/StringList.h"

#include "platform/Compare.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <string>

namespace quoril {

namespace {

UnicodeString AsciiToUtf16(std::string_view text) { return UnicodeString(text.begin(), text.end()); }

[[noreturn]] void ThrowIndexOutOfBounds(int index) {
    throw EStringListError(u"List index out of bounds (" + AsciiToUtf16(std::to_string(index)) + u")");
}

/// Blanks and control characters, the separators of the non-strict text form (NUL ends the text
/// before it is ever looked at).
bool IsBlankOrControl(WideChar c) { return c >= 0x01 && c <= 0x20; }

/// Parses the delimited text form. The text ends at its end or at its first NUL.
class DelimitedParser {
public:
    DelimitedParser(std::u16string_view text, WideChar delimiter, WideChar quote, bool strict)
        : text_(text.substr(0, text.find(u'\0'))), delimiter_(delimiter), quote_(quote), strict_(strict) {}

    std::vector<UnicodeString> Parse() {
        std::vector<UnicodeString> items;
        SkipBlanks();
        while (pos_ < text_.size()) {
            items.push_back(text_[pos_] == quote_ ? ReadQuoted() : ReadPlain());
            SkipBlanks();
            if (pos_ < text_.size() && text_[pos_] == delimiter_) {
                // A delimiter as the very last character closes one more, empty, item.
                if (pos_ + 1 == text_.size()) items.emplace_back();
                ++pos_;
                SkipBlanks();
            }
            // Anything else starts the next item at once.
        }
        return items;
    }

private:
    // The delimiter and the quotation mark are never skipped, so that a blank or control
    // character chosen for either keeps its meaning.
    void SkipBlanks() {
        if (strict_) return;
        while (pos_ < text_.size() && IsBlankOrControl(text_[pos_]) && text_[pos_] != delimiter_ &&
               text_[pos_] != quote_) {
            ++pos_;
        }
    }

    bool EndsPlainItem(WideChar c) const {
        return c == delimiter_ || (!strict_ && IsBlankOrControl(c));
    }

    UnicodeString ReadPlain() {
        const size_t start = pos_;
        while (pos_ < text_.size() && !EndsPlainItem(text_[pos_])) ++pos_;
        return UnicodeString(text_.substr(start, pos_ - start));
    }

    // From an opening quotation mark to the next one that is not doubled; a doubled one stands
    // for one. Without a closing mark the item runs to the end of the text and keeps every
    // character after the opening mark.
    UnicodeString ReadQuoted() {
        ++pos_;
        UnicodeString item;
        size_t runStart = pos_;
        while (pos_ < text_.size()) {
            if (text_[pos_] != quote_) {
                ++pos_;
                continue;
            }
            item.append(text_.substr(runStart, pos_ - runStart));
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote_) {
                item.push_back(quote_);
                pos_ += 2;
                runStart = pos_;
                continue;
            }
            ++pos_;  // the closing mark
            return item;
        }
        item.append(text_.substr(runStart));
        return item;
    }

    std::u16string_view text_;
    size_t pos_ = 0;
    WideChar delimiter_;
    WideChar quote_;
    bool strict_;
};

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

int TStringList::Add(const UnicodeString& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const UnicodeString& s, TObject* object) {
    items_.push_back(Entry{s, object});
    Changed();
    return Count() - 1;
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear() {
    if (items_.empty()) return;
    items_.clear();
    Changed();
}

int TStringList::IndexOf(const UnicodeString& s) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (SameTextLocale(items_[i].text, s)) return static_cast<int>(i);
    }
    return -1;
}

void TStringList::Move(int from, int to) {
    CheckIndex(from);
    CheckIndex(to);
    if (from == to) return;
    const auto first = items_.begin();
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    Changed();
}

void TStringList::Assign(const TStringList* source) {
    if (!source) {
        throw EConvertError(u"Cannot assign a nil to a " + AsciiToUtf16(ClassName()));
    }
    // Copied before anything changes, so that assigning a list to itself keeps its entries.
    std::vector<Entry> entries = source->items_;
    BeginUpdate();
    items_ = std::move(entries);
    delimiter_ = source->delimiter_;
    quoteChar_ = source->quoteChar_;
    strictDelimiter_ = source->strictDelimiter_;
    nameValueSeparator_ = source->nameValueSeparator_;
    lineBreak_ = source->lineBreak_;
    EndUpdate();
}

bool TStringList::NeedsQuotes(std::u16string_view entry) const {
    const std::u16string_view beforeNul = entry.substr(0, entry.find(u'\0'));
    return std::any_of(beforeNul.begin(), beforeNul.end(), [this](WideChar c) {
        return c == delimiter_ || c == quoteChar_ || (!strictDelimiter_ && IsBlankOrControl(c));
    });
}

UnicodeString TStringList::DelimitedText() const {
    if (items_.size() == 1 && items_.front().text.empty()) return UnicodeString(2, quoteChar_);

    // Worst case: every character doubled plus quotes and a delimiter per entry.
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
        text.push_back(quoteChar_);
        for (WideChar c : entry) {
            if (c == quoteChar_) text.push_back(quoteChar_);
            text.push_back(c);
        }
        text.push_back(quoteChar_);
    }
    return text;
}

void TStringList::SetDelimitedText(std::u16string_view text) {
    std::vector<UnicodeString> parsed =
        DelimitedParser(text, delimiter_, quoteChar_, strictDelimiter_).Parse();
    std::vector<Entry> entries;
    entries.reserve(parsed.size());
    for (UnicodeString& item : parsed) entries.push_back(Entry{std::move(item), nullptr});

    BeginUpdate();
    items_ = std::move(entries);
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
