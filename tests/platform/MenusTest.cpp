#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/Forms.h"
#include "platform/Menus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace quoril {
namespace {

/// The open popup menu as Qt shows it (the top-level QMenu that is visible).
QMenu* VisibleMenu() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) return menu;
    }
    return nullptr;
}

/// Counts how often each item of a menu was clicked and by whom.
struct ClickLog {
    std::vector<TObject*> senders;
    TNotifyEvent Handler() {
        return [this](TObject* sender) { senders.push_back(sender); };
    }
};

/// A popup menu with the item the control builds: no owner, appended to Items.
class PopupMenuTest : public ::testing::Test {
protected:
    PopupMenuTest() : menu_(new TPopupMenu(nullptr)), item_(new TMenuItem(nullptr)) {
        item_->SetCaption(u"Delete");
        item_->SetHint(u"Deletes the selected tag.");
        item_->OnClick = log_.Handler();
        menu_->Items()->Add(item_);
    }
    ~PopupMenuTest() override {
        delete menu_;
        SetMessageBoxHook(nullptr);
    }

    TPopupMenu* menu_;
    TMenuItem* item_;
    ClickLog log_;
};

TEST_F(PopupMenuTest, PopupOpensAtTheScreenPointWithTheCurrentCaptions) {
    item_->SetCaption(u"Delete tag \"red & blue\"");
    menu_->Popup(120, 80);
    ASSERT_TRUE(menu_->IsOpen());
    QMenu* shown = VisibleMenu();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pos(), QPoint(120, 80));
    ASSERT_EQ(shown->actions().size(), 1);
    // '&' is shown as written, not taken as a mnemonic marker.
    EXPECT_EQ(shown->actions()[0]->text(), QStringLiteral("Delete tag \"red && blue\""));
    EXPECT_EQ(shown->actions()[0]->iconText(), QStringLiteral("Delete tag \"red & blue\""));
    EXPECT_EQ(shown->actions()[0]->statusTip(), QStringLiteral("Deletes the selected tag."));
    EXPECT_TRUE(log_.senders.empty()) << "opening chooses nothing";

    // A later caption shows at the next opening.
    menu_->CloseMenu();
    EXPECT_FALSE(menu_->IsOpen());
    item_->SetCaption(u"Delete tag \"green\"");
    menu_->Popup(10, 10);
    ASSERT_NE(VisibleMenu(), nullptr);
    EXPECT_EQ(VisibleMenu()->actions()[0]->text(), QStringLiteral("Delete tag \"green\""));
}

TEST_F(PopupMenuTest, ChoosingRunsOnClickWithTheItemAsSenderAndCloses) {
    item_->SetTag(3);
    int tagSeen = -1;
    item_->OnClick = [&](TObject* sender) {
        log_.senders.push_back(sender);
        if (auto* item = dynamic_cast<TMenuItem*>(sender)) tagSeen = item->Tag();
    };
    menu_->Popup(0, 0);
    menu_->ChooseForTesting(0);
    ASSERT_EQ(log_.senders.size(), 1u);
    EXPECT_EQ(log_.senders[0], item_);
    EXPECT_EQ(tagSeen, 3);
    EXPECT_FALSE(menu_->IsOpen());
}

TEST_F(PopupMenuTest, EachActionRunsItsOwnItem) {
    auto* second = new TMenuItem(nullptr);
    ClickLog secondLog;
    second->OnClick = secondLog.Handler();
    menu_->Items()->Add(second);

    menu_->Popup(0, 0);
    menu_->ChooseForTesting(1);
    EXPECT_TRUE(log_.senders.empty());
    ASSERT_EQ(secondLog.senders.size(), 1u);
    EXPECT_EQ(secondLog.senders[0], second);
}

TEST_F(PopupMenuTest, ExceptionInOnClickGoesToTheErrorBox) {
    std::vector<MessageBoxCall> boxes;
    SetMessageBoxHook([&](const MessageBoxCall& call) {
        boxes.push_back(call);
        return IDOK;
    });
    item_->OnClick = [](TObject*) { throw EStringListError(u"List index out of bounds (5)"); };
    menu_->Popup(0, 0);
    EXPECT_NO_THROW(menu_->ChooseForTesting(0));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"List index out of bounds (5)");
    EXPECT_EQ(boxes[0].type & 0xF0u, MB_ICONERROR);
}

TEST_F(PopupMenuTest, ChoosingWithoutAnOpenMenuOrOutsideTheItemsFails) {
    EXPECT_THROW(menu_->ChooseForTesting(0), EInvalidOperation);
    menu_->Popup(0, 0);
    EXPECT_THROW(menu_->ChooseForTesting(1), EInvalidOperation);
    EXPECT_THROW(menu_->ChooseForTesting(-1), EInvalidOperation);
    EXPECT_TRUE(log_.senders.empty());
}

TEST_F(PopupMenuTest, HandlerMayFreeTheMenuWhileItRuns) {
    bool ran = false;
    item_->OnClick = [&](TObject*) {
        delete menu_;
        menu_ = nullptr;
        ran = true;
    };
    menu_->Popup(0, 0);
    menu_->ChooseForTesting(0);
    EXPECT_TRUE(ran);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MenuItemTest, ItemsFormATreeThatFreesItsChildren) {
    auto* root = new TMenuItem(nullptr);
    auto* a = new TMenuItem(nullptr);
    auto* b = new TMenuItem(nullptr);
    auto* child = new TMenuItem(nullptr);
    root->Add(a);
    root->Add(b);
    a->Add(child);
    EXPECT_EQ(root->Count(), 2);
    EXPECT_EQ(root->Items(0), a);
    EXPECT_EQ((*root)[1], b);
    EXPECT_EQ(child->ParentItem(), a);

    // An item freed on its own leaves its parent.
    delete b;
    EXPECT_EQ(root->Count(), 1);
    // Moving an item to another parent takes it out of the first.
    root->Add(child);
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(root->Count(), 2);
    EXPECT_EQ(child->ParentItem(), root);
    delete root;  // frees a and child; the sanitizer build checks for leaks and double frees
}

// An item may have both an owning component and a parent item; whichever goes first, it is
// freed once (the sanitizer build reports a double free or a leak).
TEST(MenuItemTest, ItemWithOwnerAndParentIsFreedOnce) {
    {
        auto* owner = new TComponent(nullptr);
        auto* root = new TMenuItem(nullptr);
        auto* item = new TMenuItem(owner);
        root->Add(item);
        delete owner;
        EXPECT_EQ(root->Count(), 0);
        delete root;
    }
    {
        auto* owner = new TComponent(nullptr);
        auto* root = new TMenuItem(nullptr);
        root->Add(new TMenuItem(owner));
        delete root;
        EXPECT_EQ(owner->ComponentCount(), 0);
        delete owner;
    }
}

}  // namespace
}  // namespace quoril
