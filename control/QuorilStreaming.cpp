/*
 * Maps stored property and event names to TQuoril's setters and event fields, so that a
 * description can fill in a control. Values go through the same setters that program code uses,
 * with their layout and repaint effects. The whole table is registered once per process, on the
 * first call of the public function.
 */
#include "control/QuorilStreaming.h"

#include "control/Quoril.h"
#include "platform/FormReader.h"

namespace quoril {

namespace {

// Later options such as ReadOnly, MaxTagCount and TextHint have no entry in this table; they keep
// their defaults until code sets them.
void RegisterQuoril() {
    RegisterPlatformClasses();
    ClassRegistrar<TQuoril>("TQuoril", "TCustomControl")
        // The bounds every control stores, and the base properties the class republishes.
        .Republishes({"Left", "Top", "Width", "Height", "TabOrder", "TabStop", "Color", "Anchors", "Align", "Tag",
                      "Cursor"})
        .Color("BgColor", &TQuoril::SetBgColor)
        .Color("BorderColor", &TQuoril::SetBorderColor)
        .Color("TagBgColor", &TQuoril::SetTagBgColor)
        .Color("TagBorderColor", &TQuoril::SetTagBorderColor)
        .Integer("Spacing", &TQuoril::SetSpacing)
        // The tag list is stored as its delimited text and written through SetTags.
        .Property("Tags",
                  [](TQuoril& quoril, const StoredValue& value, ReadContext&) {
                      // A temporary list parses the text. SetTags copies it, so the list may die
                      // with this call, and the stored tags replace those present instead of
                      // joining them.
                      TStringList tags;
                      tags.SetDelimitedText(ReadString(value));
                      quoril.SetTags(&tags);
                  })
        .Color("TextColor", &TQuoril::SetTextColor)
        .Boolean("SpaceAccepts", &TQuoril::SetSpaceAccepts)
        .Boolean("CommaAccepts", &TQuoril::SetCommaAccepts)
        .Boolean("SemicolonAccepts", &TQuoril::SetSemicolonAccepts)
        .Boolean("TrimInput", &TQuoril::SetTrimInput)
        .Boolean("NoLeadingSpaceInput", &TQuoril::SetNoLeadingSpaceInput)
        .Boolean("AllowDuplicates", &TQuoril::SetAllowDuplicates)
        .Boolean("MultiLine", &TQuoril::SetMultiLine)
        .Integer("TagHeight", &TQuoril::SetTagHeight)
        .Color("EditorColor", &TQuoril::SetEditorColor)
        .Boolean("AutoHeight", &TQuoril::SetAutoHeight)
        .Integer("MaxHeight", &TQuoril::SetMaxHeight)
        .Event("OnTagClick", &TQuoril::OnTagClick)
        .Event("OnTagAdded", &TQuoril::OnTagAdded)
        .Event("OnTagRemoved", &TQuoril::OnTagRemoved)
        .Event("OnChange", &TQuoril::OnChange)
        .Event("OnRemoveConfirm", &TQuoril::OnRemoveConfirm);
}

}  // namespace

void RegisterQuorilClasses() {
    // A local static is initialised once, even with concurrent callers; the comma expression runs
    // the registration and yields true.
    static const bool registered = (RegisterQuoril(), true);
    (void)registered;
}

}  // namespace quoril
