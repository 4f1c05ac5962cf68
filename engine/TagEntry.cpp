#include "engine/TagEntry.h"

#include "engine/Compare.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>
#include <utility>

namespace quoril {

EditorKey TagEntry::KeyAction(char16_t key, bool editorEmpty) const {
    // A leading blank is dropped before it could act as a delimiter.
    if (key == u' ' && options_.NoLeadingSpaceInput && editorEmpty) return EditorKey::Drop;
    if ((key == u' ' && options_.SpaceAccepts) || (key == u',' && options_.CommaAccepts) ||
        (key == u';' && options_.SemicolonAccepts))
        return EditorKey::Accept;
    switch (key) {
        case u'\r': return EditorKey::Accept;
        case u'\b': return EditorKey::Backspace;
        case 0x1B: return EditorKey::Close;
        default: return EditorKey::Insert;
    }
}

namespace {

/// What trimming takes from the ends of a typed text: blanks and control characters.
bool Trimmed(char16_t c) { return c <= u' '; }

bool HighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool LowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

/// The length of `parts` joined and trimmed, without joining them.
size_t TrimmedLength(std::initializer_list<std::u16string_view> parts) {
    size_t total = 0, lead = 0, trail = 0;
    bool inked = false;  // a character that stays has been seen
    for (const std::u16string_view part : parts) {
        total += part.size();
        for (const char16_t c : part) {
            if (Trimmed(c)) {
                ++(inked ? trail : lead);
            } else {
                inked = true;
                trail = 0;
            }
        }
    }
    return inked ? total - lead - trail : 0;
}

}  // namespace

std::u16string TagEntry::Offered(const std::u16string& typed) const {
    if (!options_.TrimInput) return typed;
    size_t first = 0, last = typed.size();
    while (first < last && Trimmed(typed[first])) ++first;
    while (last > first && Trimmed(typed[last - 1])) --last;
    return typed.substr(first, last - first);
}

size_t TagEntry::FittingLength(std::u16string_view before, std::u16string_view inserted,
                               std::u16string_view after) const {
    if (options_.MaxTagLength <= 0) return inserted.size();
    const auto limit = static_cast<size_t>(options_.MaxTagLength);
    const auto offeredLength = [&](size_t n) {
        const std::u16string_view start = inserted.substr(0, n);
        return options_.TrimInput ? TrimmedLength({before, start, after}) : before.size() + n + after.size();
    };
    // The offered text grows with each code unit let in (a blank at an end at worst leaves it
    // as long), so the longest start that fits is found by halving.
    size_t fits = 0, tooLong = inserted.size() + 1;
    while (tooLong - fits > 1) {
        const size_t n = fits + (tooLong - fits) / 2;
        (offeredLength(n) <= limit ? fits : tooLong) = n;
    }
    if (fits > 0 && fits < inserted.size() && HighSurrogate(inserted[fits - 1]) && LowSurrogate(inserted[fits])) --fits;
    return fits;
}

void TagEntry::SetJudge(TagJudge judge) { judge_ = std::move(judge); }

AcceptResult TagEntry::CheckAlone(std::u16string& text) const {
    const auto tooLong = [this](const std::u16string& t) {
        return options_.MaxTagLength > 0 && t.size() > static_cast<size_t>(options_.MaxTagLength);
    };
    if (text.empty()) return AcceptResult::RefusedEmpty;
    if (tooLong(text)) return AcceptResult::RefusedTooLong;
    if (!judge_) return AcceptResult::Added;
    // The judge works on a copy: a text it refuses is reported as the user offered it.
    std::u16string judged = text;
    const AcceptResult verdict = judge_(judged);
    if (verdict != AcceptResult::Added) return verdict;
    // A rewrite is held to the rules the text it replaces passed.
    if (judged.empty()) return AcceptResult::RefusedEmpty;
    if (tooLong(judged)) return AcceptResult::RefusedTooLong;
    text = std::move(judged);
    return AcceptResult::Added;
}

AcceptResult TagEntry::Check(std::u16string& text) const {
    const AcceptResult alone = CheckAlone(text);
    if (alone != AcceptResult::Added) return alone;
    if (!options_.AllowDuplicates && tags_.IndexOf(text) != -1) return AcceptResult::RefusedDuplicate;
    if (!Fits(1)) return AcceptResult::RefusedFull;
    return AcceptResult::Added;
}

AcceptResult TagEntry::CheckReplacement(int32_t index, std::u16string& text) const {
    (void)tags_.View(index);  // raises the index error before the judge is asked
    const AcceptResult alone = CheckAlone(text);
    if (alone != AcceptResult::Added) return alone;
    if (options_.AllowDuplicates) return AcceptResult::Added;
    int32_t found = tags_.IndexOf(text);
    if (found == index) found = tags_.IndexOf(text, index + 1);
    return found == -1 ? AcceptResult::Added : AcceptResult::RefusedDuplicate;
}

AcceptResult TagEntry::Add(std::u16string& text) {
    const AcceptResult result = Check(text);
    if (result == AcceptResult::Added && tags_.Add(text) < 0) return AcceptResult::RefusedByOwner;
    return result;
}

bool TagEntry::Fits(int64_t count) const {
    return options_.MaxTagCount <= 0 || tags_.Count() + count <= options_.MaxTagCount;
}

bool TagEntry::RemoveLastTag(bool editorEmpty) {
    if (!editorEmpty || tags_.Count() == 0) return false;
    tags_.Delete(tags_.Count() - 1);
    return true;
}

namespace {

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

}  // namespace

bool TagEntry::SplitsTags(std::u16string_view pasted) const {
    for (const char16_t c : pasted) {
        if (IsLineBreak(c) || (c == u' ' && options_.SpaceAccepts) || (c == u',' && options_.CommaAccepts) ||
            (c == u';' && options_.SemicolonAccepts))
            return true;
    }
    return false;
}

std::vector<std::u16string> TagEntry::PastedPieces(std::u16string_view pasted) const {
    const auto ends = [this](char16_t c) {
        return IsLineBreak(c) || c == u',' || (c == u' ' && options_.SpaceAccepts) ||
               (c == u';' && options_.SemicolonAccepts);
    };
    std::vector<std::u16string> pieces;
    std::u16string piece;
    size_t i = 0;
    const size_t n = pasted.size();
    while (i < n) {
        piece.clear();
        // Blanks before a quotation mark belong to no item (a copy writes none there).
        size_t start = i;
        while (start < n && pasted[start] == u' ' && !options_.SpaceAccepts) ++start;
        if (start < n && pasted[start] == u'"') {
            i = start + 1;
            while (i < n) {
                if (pasted[i] == u'"') {
                    if (i + 1 < n && pasted[i + 1] == u'"') {
                        piece.push_back(u'"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                piece.push_back(pasted[i++]);
            }
            // What follows the closing mark up to the item's end still belongs to it.
            while (i < n && !ends(pasted[i])) piece.push_back(pasted[i++]);
        } else {
            while (i < n && !ends(pasted[i])) piece.push_back(pasted[i++]);
        }
        pieces.push_back(piece);
        if (i < n) ++i;  // the character that ended the item
    }
    return pieces;
}

PasteResult TagEntry::AddPasted(const std::vector<std::u16string>& pieces) {
    PasteResult result;
    // Every piece offered, in paste order: the refused ones with their reason, the accepted ones
    // as Added until the end tells whether they fit; those then leave the list of refusals.
    std::vector<RefusedPiece>& offered = result.Refusals;
    offered.reserve(pieces.size());  // the views in `taken` point into these texts
    int32_t accepted = 0;
    // Digests of the texts a piece must not repeat: the pieces accepted so far, and for a large
    // paste the list's tags too (one pass over the list instead of one search per piece).
    std::unordered_multimap<uint32_t, std::u16string_view> taken;
    constexpr size_t kSearchesBeforeIndexing = 32;
    const bool listIndexed = !options_.AllowDuplicates && pieces.size() > kSearchesBeforeIndexing;
    if (listIndexed) {
        taken.reserve(static_cast<size_t>(tags_.Count()) + pieces.size());
        for (int i = 0; i < tags_.Count(); ++i) taken.emplace(SameTextLocaleDigest(tags_.View(i)), tags_.View(i));
    }
    for (const std::u16string& piece : pieces) {
        std::u16string text = Offered(piece);
        if (text.empty()) continue;
        AcceptResult verdict = CheckAlone(text);
        uint32_t digest = 0;
        if (verdict == AcceptResult::Added && !options_.AllowDuplicates) {
            digest = SameTextLocaleDigest(text);
            const auto [first, last] = taken.equal_range(digest);
            const bool repeated =
                std::any_of(first, last, [&](const auto& entry) { return SameTextLocale(entry.second, text); }) ||
                (!listIndexed && tags_.IndexOf(text) != -1);
            if (repeated) verdict = AcceptResult::RefusedDuplicate;
        }
        if (verdict == AcceptResult::RefusedDuplicate) ++result.RefusedDuplicate;
        offered.push_back({std::move(text), verdict});
        if (verdict != AcceptResult::Added) continue;
        ++accepted;
        if (!options_.AllowDuplicates) taken.emplace(digest, offered.back().Text);
    }
    const auto isAccepted = [](const RefusedPiece& piece) { return piece.Reason == AcceptResult::Added; };
    if (accepted == 0) return result;
    if (!Fits(accepted)) {
        result.RefusedFull = true;
        for (RefusedPiece& piece : offered)
            if (isAccepted(piece)) piece.Reason = AcceptResult::RefusedFull;
        return result;
    }
    // One change for the whole paste: the owners lay out and tell once.
    tags_.BeginUpdate();
    try {
        for (RefusedPiece& piece : offered) {
            if (!isAccepted(piece) || tags_.Add(piece.Text) >= 0) continue;
            piece.Reason = AcceptResult::RefusedByOwner;
            --accepted;
        }
    } catch (...) {
        tags_.EndUpdate();
        throw;
    }
    tags_.EndUpdate();
    result.Added = accepted;
    std::erase_if(offered, isAccepted);
    return result;
}

}  // namespace quoril
