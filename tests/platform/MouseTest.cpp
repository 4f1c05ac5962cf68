// Mouse delivery: client coordinates, capture after a left press (outside and negative
// points still arrive), none after other presses, one press per double click, hover moves,
// and the button state GetKeyState reports.
#include "PlatformHarness.h"

#include "platform/Input.h"

namespace quoril {
namespace {

using namespace platform_testing;
using Log = std::vector<std::string>;

// The probe covers client columns 0 to 99 and rows 0 to 79, so a point such as 150,20 lies outside
// it. The expected strings are in the format Probe logs: the button number (0 left, 1 right, 2
// middle), then x,y in client coordinates.
class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe = window.Add<Probe>(50, 50, 100, 80);
        Pump();
        // Creating and showing the control may already have delivered moves; the tests compare the
        // whole log, so it must start empty.
        probe->log.clear();
    }
    QWidget* W() const { return WidgetOf(probe); }

    Window window;
    // Constructed with the form as its owner, so the fixture holds a plain pointer and does not
    // delete it.
    Probe* probe = nullptr;
};

TEST_F(MouseTest, ALeftPressCapturesMovesAndTheReleaseOutside) {
    QTest::mousePress(W(), Qt::LeftButton, {}, {10, 20});
    QTest::mouseMove(W(), {-30, 200});
    QTest::mouseRelease(W(), Qt::LeftButton, {}, {-5, -7});
    EXPECT_EQ(probe->log, (Log{"Down 0 10,20", "Move -30,200", "Up 0 -5,-7"}));
}

TEST_F(MouseTest, OtherButtonsDoNotCapture) {
    QTest::mousePress(W(), Qt::RightButton, {}, {10, 20});
    // Column 150 is past the right edge, so without capture this move is dropped; the next one, at
    // 20,30, is inside and arrives. The release at 150,20 is lost in the same way, which is why
    // the log has no "Up 1".
    QTest::mouseMove(W(), {150, 20});
    QTest::mouseMove(W(), {20, 30});
    QTest::mouseRelease(W(), Qt::RightButton, {}, {150, 20});
    QTest::mousePress(W(), Qt::MiddleButton, {}, {10, 20});
    QTest::mouseRelease(W(), Qt::MiddleButton, {}, {10, 20});
    EXPECT_EQ(probe->log, (Log{"Down 1 10,20", "Move 20,30", "Down 2 10,20", "Up 2 10,20"}));
}

TEST_F(MouseTest, AnotherButtonWhileTheLeftIsHeldArrivesAnywhere) {
    QTest::mousePress(W(), Qt::LeftButton, {}, {10, 20});
    QTest::mousePress(W(), Qt::RightButton, {}, {300, 20});
    QTest::mouseRelease(W(), Qt::RightButton, {}, {300, 20});
    // Releasing the right button must not end the capture the left press began, or this last
    // release at column 300 would be missing.
    QTest::mouseRelease(W(), Qt::LeftButton, {}, {300, 20});
    EXPECT_EQ(probe->log, (Log{"Down 0 10,20", "Down 1 300,20", "Up 1 300,20", "Up 0 300,20"}));
}

TEST_F(MouseTest, ADoubleClickGivesOnePressPerClick) {
    // Qt's own sequence for a double click: press, release, press, double click, release.
    const auto send = [this](QEvent::Type type, Qt::MouseButtons buttons) {
        // The last button argument is the state after the event, so a release passes NoButton
        // although the left button caused it.
        QMouseEvent event(type, QPointF(10, 20), W()->mapToGlobal(QPointF(10, 20)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(W(), &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Five events give four entries: the double click follows a press that was already logged and
    // adds nothing.
    EXPECT_EQ(probe->log, (Log{"Down 0 10,20", "Up 0 10,20", "Down 0 10,20", "Up 0 10,20"}));

    // A double click that comes alone is the window's double-click message.
    probe->log.clear();
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(probe->log, (Log{"Down 0 10,20 double", "Up 0 10,20"}));
}

TEST_F(MouseTest, HoverMovesArriveWithoutAButton) {
    QTest::mouseMove(W(), {30, 40});
    Pump();
    // Stops the test here, since back() on an empty log is undefined.
    ASSERT_FALSE(probe->log.empty());
    EXPECT_EQ(probe->log.back(), "Move 30,40");
}

TEST_F(MouseTest, KeyStateFollowsTheButtonsDelivered) {
    std::vector<std::pair<std::string, bool>> seen;
    // GetKeyState sets the high bit while a key is down, so a negative result means pressed.
    const auto note = [&](const char* what) { seen.emplace_back(what, GetKeyState(VK_LBUTTON) < 0); };
    // A plain control is used because Probe's mouse overrides only log and do not call the
    // inherited methods.
    auto* plain = window.Add<TCustomControl>(200, 50, 100, 80);
    plain->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { note("down"); };
    plain->OnMouseMove = [&](TObject*, TShiftState, int, int) { note("move"); };
    plain->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { note("up"); };
    QWidget* w = WidgetOf(plain);
    QTest::mousePress(w, Qt::LeftButton, {}, {10, 10});
    QTest::mouseMove(w, {20, 10});
    QTest::mouseRelease(w, Qt::LeftButton, {}, {20, 10});
    // The state is already cleared when OnMouseUp runs, hence "up" with false.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"down", true}, {"move", true}, {"up", false}}));
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);

    QTest::mousePress(w, Qt::RightButton, {}, {10, 10});
    EXPECT_LT(GetKeyState(VK_RBUTTON), 0);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
    QTest::mouseRelease(w, Qt::RightButton, {}, {10, 10});
    EXPECT_GE(GetKeyState(VK_RBUTTON), 0);
}

TEST_F(MouseTest, ClientPointsConvertToTheScreenAndBack) {
    const TPoint screen = probe->ClientToScreen({7, 9});
    const QPoint expected = W()->mapToGlobal(QPoint(7, 9));
    EXPECT_EQ(screen, (TPoint{expected.x(), expected.y()}));
    EXPECT_EQ(probe->ScreenToClient(screen), (TPoint{7, 9}));
}

}  // namespace
}  // namespace quoril
