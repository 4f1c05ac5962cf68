// Page control with tab sheets.
#pragma once

#include "platform/Controls.h"

namespace quoril {

class TPageControl;

/// One page of a TPageControl; its children show while it is the active page.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;
    const char* ClassName() const override { return "TTabSheet"; }
    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index) { imageIndex_ = index; }
    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* control);
    int PageIndex() const;
    /// A sheet's parent is its page control: SetParent and SetPageControl are the same.
    void SetParent(TWinControl* parent) override;
    /// A sheet shows while it is the active page; its own Visible is only stored.
    void SetVisible(bool visible) override;

protected:
    void CreateWnd() override;

private:
    friend class TPageControl;
    UnicodeString caption_;
    int imageIndex_ = -1;
    TPageControl* pageControl_ = nullptr;
};

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;
    const char* ClassName() const override { return "TPageControl"; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.at(static_cast<size_t>(index)); }
    TTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TTabSheet* page);
    TRect ClientRect() const override;

protected:
    void CreateWnd() override;
    void InsertChildWindow(TWinControl* child) override;
    void ApplyTabStop() override;

private:
    friend class TTabSheet;
    void CurrentChanged(int index);
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
};

}  // namespace quoril
