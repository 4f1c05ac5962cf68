// Popup menus and menu items.
#pragma once

#include "platform/Classes.h"

#include <vector>

namespace quoril {

/// A menu item; an item owns the items added to it and frees them with itself. An item freed
/// on its own leaves its parent item.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;
    const char* ClassName() const override { return "TMenuItem"; }

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption) { caption_ = caption; }
    const UnicodeString& Hint() const { return hint_; }
    void SetHint(const UnicodeString& hint) { hint_ = hint; }

    void Add(TMenuItem* item);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    TMenuItem* operator[](int index) const { return Items(index); }
    TMenuItem* ParentItem() const { return parent_; }

    /// Runs OnClick with this item as Sender (what choosing the item does). The handler may free
    /// the item or its menu.
    virtual void Click();
    TNotifyEvent OnClick;

private:
    UnicodeString caption_;
    UnicodeString hint_;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
};

/// A context menu shown at a screen point.
class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;
    const char* ClassName() const override { return "TPopupMenu"; }
    TMenuItem* Items() const { return items_; }
    /// Opens the menu at the screen point (x, y) and returns at once; owned by a control laid
    /// out right to left, it reads right to left and hangs leftwards from the point. The items'
    /// captions are read now and shown as written ('&' marks no mnemonic). Choosing an item
    /// runs its Click; an exception escaping it goes to the application's error box.
    void Popup(int x, int y);
    /// True while the menu is open.
    bool IsOpen() const;
    /// Closes the open menu and chooses its item at index, as a user would (tests). Raises
    /// EInvalidOperation when no menu is open or index names no item.
    void ChooseForTesting(int index);
    /// Closes the open menu without choosing anything.
    void CloseMenu();

private:
    TMenuItem* items_;
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace quoril
