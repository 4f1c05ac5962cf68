/*
 * Decides what a typed key does and which texts become tags, working directly on the tag list.
 * Text passes through Offered for trimming before Add applies the rules; Add itself does not trim.
 */
#include "control/TagEntry.h"

namespace quoril {

EditorKey TagEntry::KeyAction(char16_t key, bool editorEmpty) const {
    // A leading blank is dropped before it could act as a delimiter.
    if (key == u' ' && options_.NoLeadingSpaceInput && editorEmpty) return EditorKey::Drop;
    // A delimiter whose option is off falls through to the switch and is inserted as text.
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

UnicodeString TagEntry::Offered(const UnicodeString& typed) const {
    if (!options_.TrimInput) return typed;
    // Control characters and tabs go as well as spaces; text made up of these alone becomes empty,
    // which Add refuses.
    size_t first = 0, last = typed.size();
    while (first < last && typed[first] <= u' ') ++first;
    while (last > first && typed[last - 1] <= u' ') --last;
    return typed.substr(first, last - first);
}

AcceptResult TagEntry::Add(const UnicodeString& offered) {
    if (offered.empty()) return AcceptResult::RefusedEmpty;
    if (!Fits(1)) return AcceptResult::RefusedFull;
    if (!options_.AllowDuplicates && tags_.IndexOf(offered) != -1) return AcceptResult::RefusedDuplicate;
    tags_.Add(offered);
    return AcceptResult::Added;
}

bool TagEntry::Fits(int64_t count) const {
    // With a limit of 5 and 3 tags, 2 more fit but 3 do not.
    return options_.MaxTagCount <= 0 || tags_.Count() + count <= options_.MaxTagCount;
}

bool TagEntry::RemoveLastTag(bool editorEmpty) {
    if (!editorEmpty || tags_.Count() == 0) return false;
    tags_.Delete(tags_.Count() - 1);
    return true;
}

}  // namespace quoril
