/*
 * Keeps a page control's list of sheets in step with the tabs of a QTabWidget. A sheet enters
 * pages_ in its SetParent, and the base class then places its window through InsertChildWindow,
 * which adds the tab. A tab change made in Qt comes back through CurrentChanged, which updates
 * activePage_. The page list and the sheets' pageControl_ pointers refer to each other without
 * ownership, so both destructors clear the other side's link.
 */
#include "platform/ComCtrls.h"

#include "platform/qt/QtConvert.h"
#include "platform/qt/WindowBinding.h"

#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace quoril {

namespace {

QTabWidget* TabsOf(const TPageControl* control) {
    return control && control->Binding() ? qobject_cast<QTabWidget*>(control->Binding()->Widget()) : nullptr;
}

QWidget* WidgetOfControl(const TWinControl* control) {
    return control && control->Binding() ? control->Binding()->Widget() : nullptr;
}

}  // namespace

// ---- TTabSheet -------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
    TControl::SetColor(clBtnFace);
    EnsureWindow();
}

TTabSheet::~TTabSheet() {
    if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::CreateWnd() {
    binding_ = std::make_unique<WindowBinding>(AsWindowClient(), new ControlWidget, WindowBinding::Input::Own, false);
}

void TTabSheet::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    // A sheet without a tab needs nothing more: InsertChildWindow reads the caption when it adds
    // the tab.
    QTabWidget* tabs = TabsOf(pageControl_);
    QWidget* page = WidgetOfControl(this);
    if (tabs && page && tabs->indexOf(page) >= 0) tabs->setTabText(tabs->indexOf(page), ToQString(caption));
}

void TTabSheet::SetPageControl(TPageControl* control) { SetParent(control); }

void TTabSheet::SetParent(TWinControl* parent) {
    if (parent == Parent()) return;
    // The tab is removed while the sheet still has its old parent. pageControl_ must be set before
    // the base call, and before SetActivePage, which refuses a sheet of another control.
    if (pageControl_) {
        pageControl_->RemovePage(this);
        pageControl_ = nullptr;
    }
    auto* pages = dynamic_cast<TPageControl*>(parent);
    if (pages) {
        pageControl_ = pages;
        pages->InsertPage(this);
    }
    TWinControl::SetParent(parent);
    if (pages && !pages->ActivePage()) pages->SetActivePage(this);
}

// Skips TWinControl::SetVisible on purpose: the tab widget alone shows and hides the page's
// widget.
void TTabSheet::SetVisible(bool visible) { TControl::SetVisible(visible); }

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    auto it = std::find(pages.begin(), pages.end(), this);
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

// ---- TPageControl ----------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    TControl::SetBounds(0, 0, 289, 193);
    EnsureWindow();
}

TPageControl::~TPageControl() {
    // Sheets may outlive the control; a pointer left here would make their destructors call
    // RemovePage on a freed object.
    for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
}

void TPageControl::CreateWnd() {
    auto* tabs = new QTabWidget;
    binding_ = std::make_unique<WindowBinding>(AsWindowClient(), tabs, WindowBinding::Input::Native, false);
    // With the binding as context object, Qt drops the connection when the binding goes, so the
    // lambda cannot run on a destroyed control.
    QObject::connect(tabs, &QTabWidget::currentChanged, binding_.get(), [this](int index) { CurrentChanged(index); });
}

void TPageControl::ApplyTabStop() {
    // Either policy lets a click focus the tab bar; only StrongFocus lets the Tab key reach it.
    if (QTabWidget* tabs = TabsOf(this)) tabs->tabBar()->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TPageControl::InsertChildWindow(TWinControl* child) {
    auto* sheet = dynamic_cast<TTabSheet*>(child);
    QTabWidget* tabs = TabsOf(this);
    QWidget* page = WidgetOfControl(child);
    if (!sheet || !tabs || !page) {
        TWinControl::InsertChildWindow(child);
        return;
    }
    if (tabs->indexOf(page) < 0) tabs->addTab(page, ToQString(sheet->Caption()));
}

void TPageControl::InsertPage(TTabSheet* page) {
    if (std::find(pages_.begin(), pages_.end(), page) == pages_.end()) pages_.push_back(page);
}

void TPageControl::RemovePage(TTabSheet* page) {
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    QTabWidget* tabs = TabsOf(this);
    QWidget* widget = WidgetOfControl(page);
    // Removing the current tab can make Qt report a new one, so CurrentChanged may already have
    // moved activePage_. The next line covers the rest: with sheets A, B, C, no widget and B
    // active, removing B activates A.
    if (tabs && widget && tabs->indexOf(widget) >= 0) tabs->removeTab(tabs->indexOf(widget));
    if (activePage_ == page) activePage_ = pages_.empty() ? nullptr : pages_.front();
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->pageControl_ != this) return;
    activePage_ = page;
    QTabWidget* tabs = TabsOf(this);
    QWidget* widget = WidgetOfControl(page);
    if (tabs && widget && tabs->indexOf(widget) >= 0) tabs->setCurrentWidget(widget);
}

void TPageControl::CurrentChanged(int index) {
    QTabWidget* tabs = TabsOf(this);
    // Qt reports index -1 when the last tab goes; RemovePage then clears activePage_ itself.
    if (!tabs || index < 0) return;
    if (auto* sheet = dynamic_cast<TTabSheet*>(WindowBinding::ControlOf(tabs->widget(index)))) activePage_ = sheet;
}

TRect TPageControl::ClientRect() const {
    // The page area: the size the sheets get.
    QTabWidget* tabs = TabsOf(this);
    // Until the tab widget is visible its layout may not have sized the pages, so the control's
    // own area serves instead.
    if (tabs && tabs->currentWidget() && tabs->isVisible()) {
        const QSize size = tabs->currentWidget()->size();
        return {0, 0, size.width(), size.height()};
    }
    return TWinControl::ClientRect();
}

}  // namespace quoril
