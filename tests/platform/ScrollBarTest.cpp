// The window's vertical scroll bar and window scrolling: the limits of the record, the bar
// showing only while the range is longer than the page (with the client width and WM_SIZE that
// go with it), the user's actions as WM_VSCROLL codes, and ScrollWindowEx moving real pixels.
#include "PlatformHarness.h"

#include "platform/ScrollBar.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace quoril {
namespace {

using namespace platform_testing;

// Fills every field whatever the mask says, so a test can put odd values in the unmasked ones and
// show that they are ignored.
SCROLLINFO Info(uint32_t mask, int32_t min, int32_t max, uint32_t page, int32_t pos) {
    SCROLLINFO info;
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = mask;
    info.nMin = min;
    info.nMax = max;
    info.nPage = page;
    info.nPos = pos;
    return info;
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot be used in a
// function that returns one.
SCROLLINFO Read(HWND window) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(window, SB_VERT, info));
    return info;
}

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe = new Probe(window.form.get());
        // CreateParams reads this flag to add WS_VSCROLL, so it must be set before the window is
        // created.
        probe->scrollBarStyle = true;
        probe->SetParent(window.form.get());
        probe->SetBounds(10, 10, 120, 80);
        probe->HandleNeeded();
        Pump();
        // Drops the messages from creation and placing, so that the tests count WM_SIZE and
        // WM_VSCROLL from zero.
        probe->messages.clear();
    }
    // Finds the bar among the window's child widgets, also while it is hidden.
    QScrollBar* Bar() const { return WidgetOf(probe)->findChild<QScrollBar*>(); }
    // The low word of WParam holds the SB_ code; the high word, which carries the position for
    // thumb messages, is masked off.
    std::vector<uint32_t> ScrollCodes() const {
        std::vector<uint32_t> codes;
        for (const TMessage& m : probe->Of(WM_VSCROLL)) codes.push_back(m.WParam & 0xFFFF);
        return codes;
    }

    Window window;
    Probe* probe = nullptr;
};

TEST_F(ScrollBarTest, PageAndPositionAreLimitedToTheRange) {
    struct Case {
        const char* name;
        SCROLLINFO set;
        uint32_t page;
        int32_t pos;
        bool shown;
    };
    // The page is limited to nMax - nMin + 1, and the position to nMin .. nMax - (page - 1), or
    // nMax when the page is 0. For 0..99 with page 30 the last position is 99 - 29 = 70, so 90
    // becomes 70. Page 200 is cut to 100, which leaves only position 0 and hides the bar, while
    // page 99 still leaves 0 and 1, so 40 becomes 1.
    const Case cases[] = {
        {"inside", Info(SIF_ALL, 0, 99, 30, 50), 30, 50, true},
        {"beyond the last page", Info(SIF_ALL, 0, 99, 30, 90), 30, 70, true},
        {"before the start", Info(SIF_ALL, 0, 99, 30, -5), 30, 0, true},
        {"page longer than the range", Info(SIF_ALL, 0, 99, 200, 40), 100, 0, false},
        {"page exactly the range", Info(SIF_ALL, 0, 99, 100, 40), 100, 0, false},
        {"page one short", Info(SIF_ALL, 0, 99, 99, 40), 99, 1, true},
        {"range not at zero", Info(SIF_ALL, 10, 20, 5, 0), 5, 10, true},
        {"page 0 reaches nMax", Info(SIF_ALL, 10, 20, 0, 50), 0, 20, true},
    };
    // All rows run on the same control, so the bar also has to hide and come back between them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int returned = SetScrollInfo(probe->Handle(), SB_VERT, c.set, true);
        const SCROLLINFO info = Read(probe->Handle());
        // The return value is the position after limiting, not the one asked for.
        EXPECT_EQ(returned, c.pos);
        EXPECT_EQ(info.nMin, c.set.nMin);
        EXPECT_EQ(info.nMax, c.set.nMax);
        EXPECT_EQ(info.nPage, c.page);
        EXPECT_EQ(info.nPos, c.pos);
        // With no drag in progress the tracking position equals the position.
        EXPECT_EQ(info.nTrackPos, c.pos);
        EXPECT_EQ(Bar()->isVisibleTo(WidgetOf(probe)), c.shown);
    }
}

TEST_F(ScrollBarTest, OnlyTheMaskedFieldsChangeAndAreRead) {
    SetScrollInfo(probe->Handle(), SB_VERT, Info(SIF_ALL, 0, 199, 50, 100), true);
    // A new range alone limits the kept position again.
    SetScrollInfo(probe->Handle(), SB_VERT, Info(SIF_RANGE, 0, 119, 999, 999), true);
    // Only the range was masked, so both 999 values are ignored and page 50 stays. The last
    // position is now 119 - 49 = 70, which pulls the kept 100 down to 70.
    SCROLLINFO info = Read(probe->Handle());
    EXPECT_EQ(info.nPage, 50u);
    EXPECT_EQ(info.nPos, 70);

    // The -1 and 7 are markers: only the position is asked for, so the other fields must come back
    // untouched.
    SCROLLINFO partial = Info(SIF_POS, -1, -1, 7, -1);
    ASSERT_TRUE(GetScrollInfo(probe->Handle(), SB_VERT, partial));
    EXPECT_EQ(partial.nPos, 70);
    EXPECT_EQ(partial.nMin, -1);
    EXPECT_EQ(partial.nMax, -1);
    EXPECT_EQ(partial.nPage, 7u);
}

TEST_F(ScrollBarTest, ShowingTheBarNarrowsTheClientAndReportsItBeforeReturning) {
    ASSERT_EQ(probe->ClientWidth(), 120);
    // The bar's width depends on the Qt style, so the expected sizes are worked out from it.
    const int extent = WidgetOf(probe)->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    ASSERT_GT(extent, 0);

    SetScrollInfo(probe->Handle(), SB_VERT, Info(SIF_RANGE | SIF_PAGE, 0, 199, 80, 0), true);
    EXPECT_EQ(probe->ClientWidth(), 120 - extent);
    EXPECT_EQ(probe->ClientHeight(), 80);
    // No events are pumped after SetScrollInfo, so the message must have been sent before the call
    // returned.
    ASSERT_EQ(probe->Of(WM_SIZE).size(), 1u);
    EXPECT_EQ(PointParamX(probe->Of(WM_SIZE)[0].LParam), 120 - extent);
    EXPECT_EQ(PointParamY(probe->Of(WM_SIZE)[0].LParam), 80);
    // The bar covers the right edge, outside the client area.
    EXPECT_EQ(Bar()->geometry(), QRect(120 - extent, 0, extent, 80));

    // Unchanged visibility: no new WM_SIZE.
    SetScrollInfo(probe->Handle(), SB_VERT, Info(SIF_RANGE | SIF_PAGE, 0, 299, 80, 0), true);
    EXPECT_EQ(probe->Of(WM_SIZE).size(), 1u);

    // A range of 0..79 is 80 long, exactly the page, so the bar hides, the client gets its full
    // width back and a second WM_SIZE reports it.
    SetScrollInfo(probe->Handle(), SB_VERT, Info(SIF_RANGE | SIF_PAGE, 0, 79, 80, 0), true);
    EXPECT_EQ(probe->ClientWidth(), 120);
    ASSERT_EQ(probe->Of(WM_SIZE).size(), 2u);
    EXPECT_EQ(PointParamX(probe->Of(WM_SIZE)[1].LParam), 120);
}

TEST_F(ScrollBarTest, AWindowWithoutTheStyleNeverShowsTheBar) {
    Probe* plain = window.Add<Probe>(150, 10, 100, 80);
    plain->messages.clear();
    SetScrollInfo(plain->Handle(), SB_VERT, Info(SIF_ALL, 0, 999, 80, 500), true);
    EXPECT_EQ(plain->ClientWidth(), 100);
    // The record is still kept without a bar, and 500 is below the last position, 999 - 79 = 920.
    EXPECT_EQ(Read(plain->Handle()).nPos, 500);
    EXPECT_TRUE(plain->Of(WM_SIZE).empty());
}

TEST_F(ScrollBarTest, ActionsOnTheBarBecomeMessagesWithoutMovingIt) {
    // Position 100 lies between the ends 0 and 399 - 79 = 320, so every action below would have
    // room to move the thumb.
    SetScrollInfo(probe->Handle(), SB_VERT, Info(SIF_ALL, 0, 399, 80, 100), true);
    QScrollBar* bar = Bar();
    struct Case {
        QAbstractSlider::SliderAction action;
        uint32_t code;
    };
    const Case cases[] = {
        {QAbstractSlider::SliderSingleStepSub, SB_LINEUP},   {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
        {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},     {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
        {QAbstractSlider::SliderToMinimum, SB_TOP},          {QAbstractSlider::SliderToMaximum, SB_BOTTOM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        probe->messages.clear();
        // Does what a click or key on the bar does in Qt, which by itself would change the
        // slider's position.
        bar->triggerAction(c.action);
        EXPECT_EQ(ScrollCodes(), std::vector<uint32_t>{c.code});
        // The window did not act on it, so nothing moved.
        EXPECT_EQ(bar->value(), 100);
        // Qt keeps the slider position apart from the value, so both are checked, and then the
        // window's own record.
        EXPECT_EQ(bar->sliderPosition(), 100);
        EXPECT_EQ(Read(probe->Handle()).nPos, 100);
    }
}

/// A window that scrolls as it is told: it applies the codes like a list would.
class Follower : public Probe {
public:
    using Probe::Probe;
    // The tracking positions in the order they were reported during a drag.
    std::vector<int32_t> trackSeen;

protected:
    void WndProc(TMessage& message) override {
        // Runs first so that the message is recorded before the window reacts to it.
        Probe::WndProc(message);
        if (message.Msg != WM_VSCROLL) return;
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        GetScrollInfo(Handle(), SB_VERT, info);
        // Only thumb tracking is applied here; the other codes are recorded and change nothing.
        if ((message.WParam & 0xFFFF) == SB_THUMBTRACK) {
            trackSeen.push_back(info.nTrackPos);
            // The message has just 16 bits for the position, while nTrackPos holds 32. The two
            // agree here because the test's range ends at 999.
            EXPECT_EQ(static_cast<int32_t>(message.WParam >> 16), info.nTrackPos);
            info.nPos = info.nTrackPos;
            // Narrowed to the position, so that writing the record back leaves range and page
            // alone.
            info.fMask = SIF_POS;
            SetScrollInfo(Handle(), SB_VERT, info, true);
        }
    }
};

// Returns the middle of the thumb in the bar's own coordinates, as the style lays it out. The
// option is filled by hand from public properties because QScrollBar's initStyleOption is
// protected. A press elsewhere on the bar would not grab the thumb.
QPoint SliderCentre(QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).center();
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenReportsPositionAndEnd) {
    auto* follower = window.Add<Follower>(150, 10, 100, 120);
    // Has to be set before HandleNeeded creates the window, since CreateParams reads it.
    follower->scrollBarStyle = true;
    follower->HandleNeeded();
    SetScrollInfo(follower->Handle(), SB_VERT, Info(SIF_ALL, 0, 999, 120, 0), true);
    Pump();
    QScrollBar* bar = WidgetOf(follower)->findChild<QScrollBar*>();
    ASSERT_TRUE(bar && bar->isVisible());
    follower->messages.clear();

    const QPoint grip = SliderCentre(bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(0, 20));
    QTest::mouseMove(bar, grip + QPoint(0, 40));
    ASSERT_GE(follower->trackSeen.size(), 2u);
    EXPECT_GT(follower->trackSeen.back(), follower->trackSeen.front());
    EXPECT_EQ(bar->value(), follower->trackSeen.back());  // the window moved the thumb
    // Asks for the tracking position alone, while the button is still down.
    SCROLLINFO during;
    during.fMask = SIF_TRACKPOS;
    GetScrollInfo(follower->Handle(), SB_VERT, during);
    EXPECT_EQ(during.nTrackPos, follower->trackSeen.back());

    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, 40));
    std::vector<uint32_t> codes;
    for (const TMessage& m : follower->Of(WM_VSCROLL)) codes.push_back(m.WParam & 0xFFFF);
    // Two tracking messages at least, then the final position and the end of scrolling.
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    // Everything before the last two codes is tracking. Writing i + 2 < size avoids subtracting
    // from an unsigned size.
    for (size_t i = 0; i + 2 < codes.size(); ++i) EXPECT_EQ(codes[i], SB_THUMBTRACK);
    // The final position message repeats the last tracked position, in its high word.
    const TMessage position = follower->Of(WM_VSCROLL)[codes.size() - 2];
    EXPECT_EQ(static_cast<int32_t>(position.WParam >> 16), follower->trackSeen.back());
}

TEST_F(ScrollBarTest, AThumbDragIgnoredByTheWindowLeavesTheThumbInPlace) {
    // This probe only records messages and never sets a position, so the thumb has to return to 0
    // once the drag is over.
    SetScrollInfo(probe->Handle(), SB_VERT, Info(SIF_ALL, 0, 999, 80, 0), true);
    Pump();
    QScrollBar* bar = Bar();
    const QPoint grip = SliderCentre(bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(0, 30));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, 30));
    ASSERT_FALSE(ScrollCodes().empty());
    EXPECT_EQ(ScrollCodes().front(), SB_THUMBTRACK);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(Read(probe->Handle()).nPos, 0);
    EXPECT_EQ(Read(probe->Handle()).nTrackPos, 0);  // tracking is over
}

// ---- ScrollWindowEx and Update -----------------------------------------------------------------

/// Paints a row pattern shifted by `offset`, or all in `flat` when set.
class Striped : public Probe {
public:
    using Probe::Probe;
    int offset = 0;
    // A default QColor is invalid, which selects the pattern; assigning a colour makes later
    // paints stand out from pixels that were merely moved.
    QColor flat;

    // Neighbouring rows differ, so a shift by even one row shows: row 13 gives (91, 169, 90) and
    // row 20 gives (140, 4, 90). The fixed blue of 90 keeps every row distinct from pure red.
    static QColor RowColor(int contentRow) { return QColor((contentRow * 7) % 256, (contentRow * 13) % 256, 90); }

protected:
    void Paint() override {
        // Probe counts the paint, which the tests rely on.
        Probe::Paint();
        for (int y = 0; y < ClientHeight(); ++y) {
            const QColor c = flat.isValid() ? flat : RowColor(y + offset);
            Canvas().Brush().SetColor(static_cast<TColor>(RGB(c.red(), c.green(), c.blue())));
            Canvas().Pen().SetColor(static_cast<TColor>(RGB(c.red(), c.green(), c.blue())));
            // Pen and brush share the colour, so the one-row rectangle has no visible border.
            // Every client row is drawn on each paint; the clip decides which of them reach the
            // window.
            Canvas().Rectangle(0, y, ClientWidth(), y + 1);
        }
    }
};

TEST_F(ScrollBarTest, ScrollWindowExMovesPixelsAndUpdatePaintsOnlyTheUncoveredStrip) {
    auto* striped = window.Add<Striped>(150, 10, 60, 50);
    Pump();
    QWidget* widget = WidgetOf(striped);
    const QImage before = ShownPixels(widget);
    ASSERT_EQ(before.pixelColor(5, 20), Striped::RowColor(20));

    // Compared as a difference, since showing the window has already painted an unspecified number
    // of times.
    const int paints = striped->paints;
    // Covers columns 3 to 56 and rows 3 to 46, leaving a border of 3 pixels that must not change.
    const TRect area{3, 3, 57, 47};
    striped->flat = Qt::red;  // whatever paints from now on is red
    ScrollWindowEx(striped->Handle(), 0, -10, &area, &area, nullptr, nullptr, SW_INVALIDATE);
    EXPECT_EQ(striped->paints, paints) << "scrolling paints nothing by itself";
    // Reads what the window shows now. A fresh rendering would run Paint and come out red, hiding
    // whether the pixels moved.
    const QImage moved = ShownPixels(widget);
    // Moving up by 10 makes row y show the old row y + 10: row 3 shows 13, and row 36 shows 46,
    // the last row of the area. Rows 37 to 46 have no source and are left for the next paint.
    EXPECT_EQ(moved.pixelColor(5, 3), Striped::RowColor(13));
    EXPECT_EQ(moved.pixelColor(5, 36), Striped::RowColor(46));
    EXPECT_EQ(moved.pixelColor(5, 1), Striped::RowColor(1)) << "outside the rectangle nothing moves";
    EXPECT_EQ(moved.pixelColor(1, 20), Striped::RowColor(20));

    striped->Update();
    // Update paints before it returns, in a single call to Paint and without pumping events.
    EXPECT_EQ(striped->paints, paints + 1);
    const QImage updated = ShownPixels(widget);
    EXPECT_EQ(updated.pixelColor(5, 36), Striped::RowColor(46)) << "moved pixels are not painted again";
    for (int y = 37; y < 47; ++y) EXPECT_EQ(updated.pixelColor(5, y), QColor(Qt::red)) << y;
    EXPECT_EQ(updated.pixelColor(5, 48), Striped::RowColor(48));

    striped->Update();
    // The first Update used up the invalid area, so a second one must not call Paint.
    EXPECT_EQ(striped->paints, paints + 1) << "nothing is left to paint";
}

TEST_F(ScrollBarTest, ScrollWindowExLeavesChildWindowsWhereTheyAre) {
    auto* striped = window.Add<Striped>(150, 10, 100, 100);
    auto* child = new Probe(striped);
    child->SetParent(striped);
    child->SetBounds(10, 40, 30, 20);
    Pump();
    const TRect area{0, 0, 100, 100};
    // The child lies inside the scrolled area and would end up at row 15 if it moved along. The
    // flags do not include SW_SCROLLCHILDREN, so it stays at 40, both in the control's own record
    // and in the widget's geometry.
    ScrollWindowEx(striped->Handle(), 0, -25, &area, &area, nullptr, nullptr, SW_INVALIDATE);
    EXPECT_EQ(child->Top(), 40);
    EXPECT_EQ(WidgetOf(child)->geometry(), QRect(10, 40, 30, 20));
}

}  // namespace
}  // namespace quoril
