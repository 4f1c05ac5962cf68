/*
 * Holds the scroll record and keeps a QScrollBar in step with it. Set limits the record, copies it
 * to the bar and reports when the bar appears or goes. User actions take the other way: OnAction
 * puts the thumb back and sends a scroll code through the callback, and the window answers by
 * calling Set. A flag keeps the bar's own signals during a sync from being taken for user actions,
 * and the event filter ends a drag on release.
 */
#include "platform/qt/VerticalScrollBar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace quoril {

VerticalScrollBar::VerticalScrollBar(QWidget* window, bool enabled, std::function<void()> shownChanged,
                                     std::function<void(uint32_t wparam)> scroll)
    : window_(window), enabled_(enabled), shownChanged_(std::move(shownChanged)), scroll_(std::move(scroll)) {
    // Without a window no bar is made, but the record still works and the callbacks are still
    // stored.
    if (!window) return;
    auto* bar = new QScrollBar(Qt::Vertical, window);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setCursor(Qt::ArrowCursor);
    bar->hide();
    bar->installEventFilter(this);
    connect(bar, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
    bar_ = bar;
    extent_ = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
}

QScrollBar* VerticalScrollBar::Bar() const { return static_cast<QScrollBar*>(bar_.data()); }

// The window may have deleted its child bar already; the pointer is then null and the delete does
// nothing.
VerticalScrollBar::~VerticalScrollBar() { delete bar_.data(); }

// Fields the mask leaves out keep their values, but the limits are applied to the whole record on
// each call. With range 0 to 99 and page 10 the highest position is 90, so a request for 95
// returns 90.
int VerticalScrollBar::Set(const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        min_ = info.nMin;
        max_ = info.nMax;
    }
    if (info.fMask & SIF_PAGE) page_ = info.nPage;
    if (info.fMask & SIF_POS) pos_ = info.nPos;

    // The page is at most the range's length + 1; the position lies in min .. max - page + 1.
    const int64_t length = int64_t{max_} - min_ + 1;
    if (length <= 0) {
        page_ = 0;
    } else if (page_ > length) {
        page_ = static_cast<uint32_t>(length);
    }
    const int64_t highest = HighestPosition();
    pos_ = static_cast<int32_t>(std::clamp<int64_t>(pos_, min_, highest));
    // During a drag the tracked position stays where the user pulled the thumb, even if the
    // handler sets another position.
    if (!tracking_) trackPos_ = pos_;

    const bool show = enabled_ && length > 0 && length > int64_t{page_};
    SyncBar();
    if (show != shown_) {
        shown_ = show;
        if (bar_) {
            Place();
            Bar()->setVisible(show);
            if (show) Bar()->raise();
        }
        // The callback may lead to a new layout that calls Set again. The new shown state is
        // stored before it, so the nested call does not report the same change twice, and the
        // position returned below includes its effect.
        shownChanged_();
    }
    return pos_;
}

void VerticalScrollBar::Get(SCROLLINFO& info) const {
    if (info.fMask & SIF_RANGE) {
        info.nMin = min_;
        info.nMax = max_;
    }
    if (info.fMask & SIF_PAGE) info.nPage = page_;
    if (info.fMask & SIF_POS) info.nPos = pos_;
    // This gives the full 32-bit thumb position; the scroll message carries only its low 16 bits.
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = tracking_ ? trackPos_ : pos_;
}

int64_t VerticalScrollBar::HighestPosition() const {
    // A page of 0 counts as 1: the position can reach nMax.
    return std::max<int64_t>(min_, int64_t{max_} - std::max<uint32_t>(page_, 1) + 1);
}

int VerticalScrollBar::Extent() const { return extent_; }

void VerticalScrollBar::Place() {
    if (!bar_ || !window_) return;
    const int extent = Extent();
    Bar()->setGeometry(atLeft_ ? 0 : window_->width() - extent, 0, extent, window_->height());
}

void VerticalScrollBar::SetAtLeft(bool atLeft) {
    if (atLeft == atLeft_) return;
    atLeft_ = atLeft;
    Place();
}

void VerticalScrollBar::SyncBar() {
    if (!bar_) return;
    // Only what differs is set: the slider repaints itself on every step change, even to the
    // same value, and a layout syncs the bar several times.
    QScrollBar* bar = Bar();
    const int highest = static_cast<int>(HighestPosition());
    const int page = static_cast<int>(std::min<uint32_t>(page_, INT32_MAX));
    // Moving the slider from code also raises actionTriggered, which OnAction would otherwise send
    // on as a thumb drag.
    syncing_ = true;
    if (bar->minimum() != min_ || bar->maximum() != highest) bar->setRange(min_, highest);
    if (bar->pageStep() != page) bar->setPageStep(page);
    bar->setSliderPosition(pos_);
    bar->setValue(pos_);
    syncing_ = false;
}

void VerticalScrollBar::OnAction(int action) {
    if (syncing_ || !bar_) return;
    // Qt has already moved the slider position when it signals, so it must be read before the next
    // step overwrites it.
    const int wanted = Bar()->sliderPosition();
    // The thumb stays where the window's position has it until SetScrollInfo moves it.
    syncing_ = true;
    Bar()->setSliderPosition(pos_);
    syncing_ = false;
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: Send(SB_LINEUP, 0); break;
        case QAbstractSlider::SliderSingleStepAdd: Send(SB_LINEDOWN, 0); break;
        case QAbstractSlider::SliderPageStepSub: Send(SB_PAGEUP, 0); break;
        case QAbstractSlider::SliderPageStepAdd: Send(SB_PAGEDOWN, 0); break;
        case QAbstractSlider::SliderToMinimum: Send(SB_TOP, 0); break;
        case QAbstractSlider::SliderToMaximum: Send(SB_BOTTOM, 0); break;
        case QAbstractSlider::SliderMove:
            // Stays set until the left button is released, so that the release knows a drag has to
            // be finished.
            tracking_ = true;
            trackPos_ = wanted;
            Send(SB_THUMBTRACK, wanted);
            break;
        default: break;
    }
}

// The code fills the low word and the position the high word, cut to 16 bits: 70000 arrives as
// 4464. The handler may destroy this object, so callers must check before touching members
// afterwards.
void VerticalScrollBar::Send(uint16_t code, int position) {
    scroll_(code | (static_cast<uint32_t>(static_cast<uint16_t>(position)) << 16));
}

bool VerticalScrollBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != bar_) return false;
    switch (event->type()) {
        case QEvent::Wheel:
            return true;  // the wheel does not scroll the window
        case QEvent::MouseButtonRelease: {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            QPointer<VerticalScrollBar> alive(this);
            // The bar handles the release first, so the closing messages come after any action it
            // still raises. Calling event directly does not pass through this filter again.
            static_cast<QObject*>(Bar())->event(event);
            if (!alive) return true;
            if (tracking_) {
                const int position = trackPos_;
                Send(SB_THUMBPOSITION, position);
                if (!alive) return true;
                // Cleared only after SB_THUMBPOSITION, so a handler asking for nTrackPos still
                // gets the thumb's final place.
                tracking_ = false;
                trackPos_ = pos_;
            }
            // Sent after arrow and page clicks too, not only after a drag.
            Send(SB_ENDSCROLL, 0);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace quoril
