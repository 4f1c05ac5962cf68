/*
 * Keeps a window's vertical scroll range, page and position, shows them in a Qt scroll bar at the
 * window's right edge, and moves the window's pixels when its content scrolls. The stored numbers
 * lead and the Qt bar follows: Set clamps and stores them, then SyncBar copies them to the bar. A
 * user's action goes the other way: it is undone on the bar and sent to the control as WM_VSCROLL.
 * Handlers run inside Send, so they may call Set again or even free the object.
 */
#include "platform/ScrollBar.h"

#include "platform/Controls.h"
#include "platform/GuardMessage.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/VerticalScrollBar.h"
#include "platform/qt/WindowBinding.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace quoril {

// Without a widget no bar is made, yet Set and Get still keep and report the numbers. A bar is
// made even when enabled is false; Set then never shows it.
VerticalScrollBar::VerticalScrollBar(WindowBinding& owner, bool enabled) : owner_(owner), enabled_(enabled) {
    QWidget* window = owner_.Widget();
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

VerticalScrollBar::~VerticalScrollBar() { delete bar_.data(); }

// Takes over the fields fMask selects, then clamps page and position together, since a new range
// can make the old position invalid. With range 0 to 99 and page 10 the highest position is 90, so
// a wanted 95 becomes 90.
int VerticalScrollBar::Set(const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        min_ = info.nMin;
        max_ = info.nMax;
    }
    if (info.fMask & SIF_PAGE) page_ = info.nPage;
    if (info.fMask & SIF_POS) pos_ = info.nPos;

    // The page is at most the range's length + 1; the position lies in min .. max - page + 1.
    const int64_t length = int64_t{max_} - min_ + 1;
    // A maximum below the minimum gives a length of zero or less: the page becomes 0,
    // HighestPosition falls back to min_ and the bar is hidden.
    if (length <= 0) {
        page_ = 0;
    } else if (page_ > length) {
        page_ = static_cast<uint32_t>(length);
    }
    const int64_t highest = HighestPosition();
    pos_ = static_cast<int32_t>(std::clamp<int64_t>(pos_, min_, highest));
    if (!tracking_) trackPos_ = pos_;

    const bool show = enabled_ && length > 0 && length > int64_t{page_};
    SyncBar();
    if (show != shown_) {
        // shown_ changes before CheckClientSize, because the WM_SIZE it can cause may lead the
        // window to call SetScrollInfo again; that inner call must compare with the new state.
        shown_ = show;
        if (bar_) {
            Place();
            Bar()->setVisible(show);
            if (show) Bar()->raise();
        }
        owner_.CheckClientSize();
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
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = tracking_ ? trackPos_ : pos_;
}

int64_t VerticalScrollBar::HighestPosition() const {
    // A page of 0 counts as 1: the position can reach nMax.
    return std::max<int64_t>(min_, int64_t{max_} - std::max<uint32_t>(page_, 1) + 1);
}

int VerticalScrollBar::Extent() const { return extent_; }

void VerticalScrollBar::Place() {
    QWidget* window = owner_.Widget();
    if (!bar_ || !window) return;
    const int extent = Extent();
    Bar()->setGeometry(window->width() - extent, 0, extent, window->height());
}

void VerticalScrollBar::SyncBar() {
    if (!bar_) return;
    // Only what differs is set: the slider repaints itself on every step change, even to the
    // same value, and a layout syncs the bar several times.
    QScrollBar* bar = Bar();
    const int highest = static_cast<int>(HighestPosition());
    const int page = static_cast<int>(std::min<uint32_t>(page_, INT32_MAX));
    // Moving the slider can itself raise actionTriggered with SliderMove; syncing_ keeps OnAction
    // from sending that to the window as a user's drag.
    syncing_ = true;
    if (bar->minimum() != min_ || bar->maximum() != highest) bar->setRange(min_, highest);
    if (bar->pageStep() != page) bar->setPageStep(page);
    bar->setSliderPosition(pos_);
    bar->setValue(pos_);
    syncing_ = false;
}

void VerticalScrollBar::OnAction(int action) {
    if (syncing_ || !bar_) return;
    // Qt has already moved the slider but not yet its value, so the position asked for is read
    // before it is put back.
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
            // Both fields are set before sending, so that the handler can get the full position
            // through SIF_TRACKPOS; the message carries only its low 16 bits.
            tracking_ = true;
            trackPos_ = wanted;
            Send(SB_THUMBTRACK, wanted);
            break;
        default: break;
    }
}

void VerticalScrollBar::Send(uint16_t code, int position) {
    TWinControl* control = owner_.Control();
    // The code goes in the low half and the position in the high half, cut to 16 bits: 70000
    // arrives as 4464.
    const uint32_t wparam = code | (static_cast<uint32_t>(static_cast<uint16_t>(position)) << 16);
    GuardMessage([&] { control->Perform(WM_VSCROLL, wparam, 0); });
}

bool VerticalScrollBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != bar_) return false;
    switch (event->type()) {
        case QEvent::Wheel:
            return true;  // the wheel does not scroll the window
        case QEvent::MouseButtonRelease: {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            QPointer<VerticalScrollBar> alive(this);
            // The bar handles the release first, so its drag or repeat ends before the closing
            // messages go out. The direct call passes no event filter, and returning true
            // afterwards keeps the bar from getting the event twice. A handler may free this
            // object on the way, hence the tests of alive.
            static_cast<QObject*>(Bar())->event(event);
            if (!alive) return true;
            if (tracking_) {
                const int position = trackPos_;
                Send(SB_THUMBPOSITION, position);
                if (!alive) return true;
                // Tracking ends only after SB_THUMBPOSITION, so its handler can still read the
                // dropped position in full.
                tracking_ = false;
                trackPos_ = pos_;
            }
            Send(SB_ENDSCROLL, 0);
            return true;
        }
        default:
            return false;
    }
}

// ---- The API ---------------------------------------------------------------------------------

namespace {

// Null for a horizontal bar, a null window or one without a binding; SetScrollInfo then returns 0
// and GetScrollInfo false.
VerticalScrollBar* BarOf(HWND window, int bar) {
    if (!window || bar != SB_VERT) return nullptr;
    WindowBinding* binding = window->Binding();
    return binding ? &binding->VScroll() : nullptr;
}

}  // namespace

int SetScrollInfo(HWND window, int bar, const SCROLLINFO& info, bool /*redraw*/) {
    VerticalScrollBar* scroll = BarOf(window, bar);
    return scroll ? scroll->Set(info) : 0;
}

bool GetScrollInfo(HWND window, int bar, SCROLLINFO& info) {
    VerticalScrollBar* scroll = BarOf(window, bar);
    if (!scroll) return false;
    scroll->Get(info);
    return true;
}

namespace {

/// The part of area that still shows pixels after they moved by (dx, dy), formed in 64 bits.
QRect StillCovered(const QRect& area, int dx, int dy) {
    // Moving rows 0 to 49 by dy = -20 leaves rows 0 to 29 covered and uncovers rows 30 to 49; dy =
    // -50 gives bottom = -1, so nothing stays covered.
    const int64_t left = std::max<int64_t>(area.left(), int64_t{area.left()} + dx);
    const int64_t right = std::min<int64_t>(area.right(), int64_t{area.right()} + dx);
    const int64_t top = std::max<int64_t>(area.top(), int64_t{area.top()} + dy);
    const int64_t bottom = std::min<int64_t>(area.bottom(), int64_t{area.bottom()} + dy);
    if (left > right || top > bottom) return QRect();
    return QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
                 QPoint(static_cast<int>(right), static_cast<int>(bottom)));
}

}  // namespace

int ScrollWindowEx(HWND window, int dx, int dy, const TRect* scroll, const TRect* clip, void* /*updateRegion*/,
                   TRect* updateRect, uint32_t flags) {
    constexpr int kError = 0, kNullRegion = 1, kSimpleRegion = 2;
    WindowBinding* binding = window ? window->Binding() : nullptr;
    QWidget* widget = binding ? binding->Widget() : nullptr;
    if (!widget) return kError;

    const TRect client = window->ClientRect();
    const QRect clientRect = ToQRect(client);
    const QRect source = scroll ? ToQRect(*scroll) & clientRect : clientRect;
    const QRect limit = clip ? ToQRect(*clip) & clientRect : clientRect;
    const QRect area = source & limit;
    if (area.isEmpty()) return kNullRegion;

    // The pixels move inside `area`; what they leave behind is the uncovered part. A shift as
    // large as the area (up to the int range) leaves nothing covered and moves no pixel.
    const QRect covered = StillCovered(area, dx, dy);
    const QRegion uncovered = QRegion(area) - QRegion(covered);
    // Given a rectangle, Qt's scroll leaves child widgets where they are.
    if ((dx != 0 || dy != 0) && !covered.isEmpty()) widget->scroll(dx, dy, area);
    if (flags & SW_INVALIDATE) binding->InvalidateRegion(uncovered);
    if (updateRect) *updateRect = FromQRect(uncovered.boundingRect());
    return uncovered.isEmpty() ? kNullRegion : kSimpleRegion;
}

}  // namespace quoril
