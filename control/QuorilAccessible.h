// The tag control as assistive technology reads it. Private to the control.
#pragma once

#include "control/Quoril.h"
#include "platform/Accessibility.h"

namespace quoril {

/// The tags as a list of items: each named with its caption, pressed as a click on its body
/// and removed as a click on its remove mark would (asking OnRemoveConfirm first).
class TQuoril::AccessibleTags final : public TAccessibleItems {
public:
    explicit AccessibleTags(TQuoril& control) : control_(control) {}

    int32_t ItemCount() const override;
    UnicodeString ItemName(int32_t index) const override;
    TRect ItemRect(int32_t index) const override;
    int32_t ItemAt(TPoint point) const override;
    int32_t FocusedItem() const override;
    bool ItemsRemovable() const override;
    void PressItem(int32_t index, const UnicodeString& name) override;
    void RemoveItem(int32_t index, const UnicodeString& name) override;

private:
    /// Whether index still names the tag that was asked about.
    bool StillNamed(int32_t index, const UnicodeString& name) const;

    TQuoril& control_;
};

}  // namespace quoril
