// Assistive technology (screen readers, switch access) for controls that draw a list of items
// themselves: what such a control tells, and how it reports its changes.
#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace quoril {

class TWinControl;

/// A control's items as assistive technology reads them: the control shows as a list with one
/// list item per entry, named with its text, plus the child windows the control has (an edit
/// box of its own last). Answers in constant time per item, so long lists cost a screen reader
/// no more than short ones.
class TAccessibleItems {
public:
    virtual int32_t ItemCount() const = 0;
    /// The text of item index (0 <= index < ItemCount()).
    virtual UnicodeString ItemName(int32_t index) const = 0;
    /// Where item index is drawn, in the control's client coordinates; it may lie outside the
    /// client area, where the item counts as off screen.
    virtual TRect ItemRect(int32_t index) const = 0;
    /// The item drawn at a point of the client area, or -1.
    virtual int32_t ItemAt(TPoint point) const = 0;
    /// The item that carries the keyboard focus while the control has it, or -1.
    virtual int32_t FocusedItem() const = 0;
    /// Whether the items can be removed (RemoveItem does something).
    virtual bool ItemsRemovable() const = 0;
    /// What a click on the item does. Called later than asked, from the event loop, with the
    /// item's index and text as they were when asked: an item that is no longer there (the
    /// text at the index differs) is left alone.
    virtual void PressItem(int32_t index, const UnicodeString& name) = 0;
    /// Removes the item as the user would (with any confirmation the control asks for); called
    /// as PressItem is.
    virtual void RemoveItem(int32_t index, const UnicodeString& name) = 0;

protected:
    ~TAccessibleItems() = default;
};

/// What changed among a control's items.
enum class TAccessibleChange {
    ItemAdded,         // index: the new item
    ItemRemoved,       // index: where the item was
    ItemsReordered,    // the items moved or were replaced as a whole (index unused)
    ItemFocused,       // index: the item that took the keyboard focus
    ItemNameChanged,   // index: the item whose text changed
};

/// Tells assistive technology of a change among control's items. Costs nothing while no
/// assistive technology listens.
void NotifyAccessibleChange(TWinControl* control, TAccessibleChange change, int32_t index = -1);

}  // namespace quoril
