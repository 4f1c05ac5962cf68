#include "platform/Menus.h"

#include "platform/Controls.h"
#include "platform/Exceptions.h"
#include "platform/GuardMessage.h"
#include "platform/qt/QtConvert.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

namespace quoril {

namespace {


// A caption is shown as written: '&' marks no mnemonic here.
QString LiteralMenuText(const UnicodeString& caption) {
    QString text = ToQString(caption);
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TMenuItem

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
    if (parent_) {
        auto& siblings = parent_->items_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
    // Children detach themselves from items_ as they go, so take the list first.
    std::vector<TMenuItem*> children;
    children.swap(items_);
    for (TMenuItem* child : children) {
        child->parent_ = nullptr;
        delete child;
    }
}

void TMenuItem::Add(TMenuItem* item) {
    if (!item || item == this) return;
    if (item->parent_) {
        auto& siblings = item->parent_->items_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    }
    item->parent_ = this;
    items_.push_back(item);
}

void TMenuItem::Click() {
    if (!OnClick) return;
    // A copy runs, so that the handler may free this item (or its whole menu).
    const TNotifyEvent handler = OnClick;
    handler(this);
}

// ---------------------------------------------------------------------------------------------
// TPopupMenu

struct TPopupMenu::Impl {
    // The menu of the current (or last) Popup; rebuilt at every Popup so that it shows the
    // captions as they are at that moment. Actions are in item order.
    QMenu* menu = nullptr;
    std::vector<QAction*> actions;
    // True while a chosen item's OnClick runs: the menu must then outlive the click even if the
    // handler frees this popup menu. Shared with the actions' handlers, which may outlive this.
    std::shared_ptr<bool> clicking = std::make_shared<bool>(false);

    ~Impl() { DiscardMenu(); }

    void DiscardMenu() {
        actions.clear();
        if (!menu) return;
        menu->hide();
        if (*clicking) {
            menu->deleteLater();
        } else {
            delete menu;
        }
        menu = nullptr;
    }
};

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), items_(new TMenuItem(nullptr)), impl_(new Impl) {}

TPopupMenu::~TPopupMenu() {
    delete impl_;
    delete items_;
}

namespace {

using ClickFlag = std::shared_ptr<bool>;

void AddItems(QMenu* menu, const TMenuItem* parent, std::vector<QAction*>* topLevelActions,
              const ClickFlag& clicking);

QAction* AddItem(QMenu* menu, TMenuItem* item, const ClickFlag& clicking) {
    if (item->Count() > 0) {
        QMenu* submenu = menu->addMenu(LiteralMenuText(item->Caption()));
        AddItems(submenu, item, nullptr, clicking);
        return submenu->menuAction();
    }
    QAction* action = menu->addAction(LiteralMenuText(item->Caption()));
    action->setStatusTip(ToQString(item->Hint()));
    QObject::connect(action, &QAction::triggered, menu, [item, clicking] {
        *clicking = true;
        GuardMessage([item] { item->Click(); });
        *clicking = false;
    });
    return action;
}

void AddItems(QMenu* menu, const TMenuItem* parent, std::vector<QAction*>* topLevelActions,
              const ClickFlag& clicking) {
    for (int i = 0; i < parent->Count(); ++i) {
        QAction* action = AddItem(menu, parent->Items(i), clicking);
        if (topLevelActions) topLevelActions->push_back(action);
    }
}

}  // namespace

void TPopupMenu::Popup(int x, int y) {
    if (!WidgetsAvailable()) {
        throw EInvalidOperation(u"Cannot show a menu without a widget application");
    }
    impl_->DiscardMenu();
    impl_->menu = new QMenu();
    AddItems(impl_->menu, items_, &impl_->actions, impl_->clicking);
    // The menu of a control laid out right to left reads right to left and hangs leftwards
    // from the point, its right edge there: the mirror of a menu whose left edge is there.
    // (Qt turns a right-to-left menu so only at the mouse pointer, not at a keyboard's point.)
    const auto* control = dynamic_cast<const TWinControl*>(Owner());
    if (control && control->RightToLeftLayout()) {
        impl_->menu->setLayoutDirection(Qt::RightToLeft);
        const int64_t left = int64_t{x} - impl_->menu->sizeHint().width() + 1;
        x = static_cast<int>(std::max<int64_t>(left, INT_MIN));
    }
    impl_->menu->popup(QPoint(x, y));
}

bool TPopupMenu::IsOpen() const { return impl_->menu && impl_->menu->isVisible(); }

void TPopupMenu::ChooseForTesting(int index) {
    if (!IsOpen()) throw EInvalidOperation(u"The menu is not open");
    if (index < 0 || index >= static_cast<int>(impl_->actions.size())) {
        const std::string number = std::to_string(index);
        throw EInvalidOperation(u"Menu index out of range (" + UnicodeString(number.begin(), number.end()) + u")");
    }
    // As with a real choice, the menu closes before the item's handler runs.
    QAction* action = impl_->actions[static_cast<size_t>(index)];
    impl_->menu->hide();
    action->trigger();
}

void TPopupMenu::CloseMenu() {
    if (impl_->menu) impl_->menu->hide();
}

}  // namespace quoril
