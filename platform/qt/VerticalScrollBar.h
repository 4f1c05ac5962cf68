// The vertical scroll bar of a window: the SCROLLINFO record with the Win32 limits, and a
// QScrollBar at the window's right edge (left, laid out right to left) whose user actions become
// WM_VSCROLL messages. The bar
// never moves the content itself: its thumb goes where SetScrollInfo puts it. Private to the
// platform layer.
#pragma once

#include "platform/ScrollBar.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QScrollBar;
class QWidget;

namespace quoril {

class VerticalScrollBar : public QObject {
public:
    /// A bar at the right edge of window. enabled: the window has WS_VSCROLL, so the bar may
    /// show. shownChanged is called when the bar appears or goes (the client area changed);
    /// scroll carries the WParam of each WM_VSCROLL the user's actions cause to the window.
    VerticalScrollBar(QWidget* window, bool enabled, std::function<void()> shownChanged,
                      std::function<void(uint32_t wparam)> scroll);
    ~VerticalScrollBar() override;

    /// Applies the fields info.fMask selects, limits page and position, shows or hides the bar.
    /// Returns the position.
    int Set(const SCROLLINFO& info);
    void Get(SCROLLINFO& info) const;
    bool Shown() const { return shown_; }
    /// The width the bar takes from the client area while shown.
    int Extent() const;
    /// Puts the bar at the right edge of the window, or the left one.
    void Place();
    /// The bar goes to the left edge (a window laid out right to left) or back to the right.
    void SetAtLeft(bool atLeft);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int64_t HighestPosition() const;
    void OnAction(int action);
    void Send(uint16_t code, int position);
    void SyncBar();

    /// The bar while it exists. Kept as a QWidget: the filter still sees it while ~QWidget runs.
    QScrollBar* Bar() const;

    QPointer<QWidget> window_;
    bool enabled_;
    bool atLeft_ = false;
    std::function<void()> shownChanged_;
    std::function<void(uint32_t wparam)> scroll_;
    QPointer<QWidget> bar_;
    int extent_ = 16;  // the style's scroll bar width, read once
    int32_t min_ = 0;
    int32_t max_ = 0;
    uint32_t page_ = 0;
    int32_t pos_ = 0;
    int32_t trackPos_ = 0;
    bool tracking_ = false;
    bool shown_ = false;
    bool syncing_ = false;
};

}  // namespace quoril
