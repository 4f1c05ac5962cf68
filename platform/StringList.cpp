#include "platform/StringList.h"

#include "engine/DelimitedText.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <string>
#include <utility>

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

/// Runs f, passing the engine list's errors on as the platform's, word for word.
template <class F>
decltype(auto) WithPlatformErrors(F&& f) {
    try {
        return f();
    } catch (const ListError& e) {
        throw EStringListError(e.Message());
    }
}

}  // namespace

TStringList::TStringList() {
    list_.SetOnEachChange([this](const TListChange& change) { FollowObjects(change); });
    list_.SetOnChange([this] {
        if (OnChange) OnChange(this);
    });
}

TStringList::~TStringList() { OnChange = TNotifyEvent(); }

TObject* TStringList::Objects(int index) const {
    CheckIndex(index);
    return objects_.empty() ? nullptr : objects_[static_cast<size_t>(index)];
}

int TStringList::Add(std::u16string_view s) { return AddObject(s, nullptr); }

int TStringList::AddObject(std::u16string_view s, TObject* object) {
    // The first object that is not nil gives every entry its object slot; the room is made
    // before the list changes, so that the objects cannot fall out of step.
    if ((object || !objects_.empty()) && objects_.capacity() <= static_cast<size_t>(Count()))
        objects_.reserve(std::max<size_t>(8, 2 * (static_cast<size_t>(Count()) + 1)));
    addedObject_ = object;
    try {
        return WithPlatformErrors([&] { return list_.Add(s); });
    } catch (...) {
        addedObject_ = nullptr;
        throw;
    }
}

void TStringList::Insert(int index, std::u16string_view s) {
    if (index != Count()) CheckIndex(index);
    if (!objects_.empty() && objects_.size() == objects_.capacity())
        objects_.reserve(std::max<size_t>(8, 2 * objects_.capacity()));
    WithPlatformErrors([&] { list_.Insert(index, s); });
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    list_.Delete(index);
}

void TStringList::Clear() { list_.Clear(); }

int TStringList::IndexOf(const UnicodeString& s) const { return list_.IndexOf(s); }

void TStringList::Move(int from, int to) {
    CheckIndex(from);
    CheckIndex(to);
    list_.Move(from, to);
}

void TStringList::Assign(const TStringList* source) {
    if (!source) {
        throw EConvertError(u"Cannot assign a nil to a " + FromUtf8(ClassName()));
    }
    // Copied before anything changes, so that assigning a list to itself keeps its objects.
    std::vector<TObject*> objects = source->objects_;
    BeginUpdate();
    list_.Assign(source->list_);
    objects_ = std::move(objects);
    delimiter_ = source->delimiter_;
    quoteChar_ = source->quoteChar_;
    strictDelimiter_ = source->strictDelimiter_;
    nameValueSeparator_ = source->nameValueSeparator_;
    lineBreak_ = source->lineBreak_;
    EndUpdate();
}

void TStringList::FollowObjects(const TListChange& change) {
    TObject* const added = std::exchange(addedObject_, nullptr);
    if (change.kind == TListChange::Kind::Replaced) {
        objects_ = std::vector<TObject*>();
        return;
    }
    if (objects_.empty() && !(change.kind == TListChange::Kind::Added && added)) return;
    const auto index = static_cast<size_t>(change.Index);
    switch (change.kind) {
        case TListChange::Kind::Added:
            if (objects_.empty()) objects_.resize(static_cast<size_t>(Count()) - 1);
            objects_.insert(objects_.begin() + static_cast<ptrdiff_t>(index), added);
            break;
        case TListChange::Kind::Deleted: objects_.erase(objects_.begin() + static_cast<ptrdiff_t>(index)); break;
        case TListChange::Kind::Moved: MoveElement(objects_, index, static_cast<size_t>(change.To)); break;
        case TListChange::Kind::Replaced: break;
        case TListChange::Kind::Renamed: break;  // the entry keeps its object
    }
}

UnicodeString TStringList::DelimitedText() const {
    return JoinDelimited(list_.Texts(), delimiter_, quoteChar_, strictDelimiter_);
}

void TStringList::SetDelimitedText(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));  // a NUL ends the text

    // Parsed aside first: the list changes in one step, and not at all if parsing fails.
    // Usually one item per delimiter, and never more characters than the text has: spares
    // large pastes their reallocations.
    StringColumn texts;
    WithPlatformErrors([&] {
        texts.Reserve(static_cast<size_t>(std::count(text.begin(), text.end(), delimiter_)) + 1, text.size());
        DelimitedParser(text, delimiter_, quoteChar_, strictDelimiter_).Parse([&texts](std::u16string_view item) {
            texts.Append(item);
        });
    });
    texts.Trim();

    list_.Replace(std::move(texts));
}

void TStringList::ThrowIndexError(int index) {
    throw EStringListError(u"List index out of bounds (" + FromUtf8(std::to_string(index)) + u")");
}

}  // namespace quoril
