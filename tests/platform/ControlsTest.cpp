// Windowed controls: when the window may be created, WM_SIZE for every change of the client
// size, message dispatch to the handlers, fonts handed down, tab order, alignment, lifetime.
#include "PlatformHarness.h"

#include "platform/Exceptions.h"
#include "platform/StdCtrls.h"

#include <QVBoxLayout>

namespace quoril {
namespace {

using namespace platform_testing;

std::string Utf8(const UnicodeString& s) { return ToUtf8(s); }

TEST(WindowCreation, AControlWithoutParentWindowHasNoHandle) {
    struct Case {
        const char* name;
        bool withParent;
        const char* expected;
    };
    // A child whose parent has no parent names the parent: the parent's window is made first.
    const Case cases[] = {
        {"alone", false, "Control 'Quoril1' has no parent window"},
        {"under a parentless panel", true, "Control 'Panel1' has no parent window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWinControl panel(nullptr);
        panel.SetName(u"Panel1");
        // Declared after the panel and therefore destroyed before it, while its parent still
        // exists.
        TWinControl control(nullptr);
        control.SetName(u"Quoril1");
        if (c.withParent) control.SetParent(&panel);
        try {
            // The request climbs to the topmost control, which has neither a parent nor a host,
            // and the exception names that one. The same text must arrive through Message() and
            // what(), and the failed attempt leaves no handle behind.
            control.HandleNeeded();
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(Utf8(e.Message()), c.expected);
            EXPECT_STREQ(e.what(), c.expected);
        }
        EXPECT_FALSE(control.HandleAllocated());
    }
}

TEST(WindowCreation, FormsAndEmbeddedControlsNeedNoParent) {
    TForm form(nullptr);
    // A window handle is the control's own address, so comparing it with a pointer to the control
    // is enough.
    EXPECT_EQ(form.Handle(), &form);
    EXPECT_TRUE(form.HandleAllocated());

    QWidget host;
    TWinControl control(nullptr);
    // A foreign Qt widget takes the place of the parent control; from then on the window can be
    // made although the control still has no Parent.
    EmbedInWidget(&control, &host);
    EXPECT_EQ(control.Handle(), &control);
    EXPECT_EQ(WidgetOf(&control)->parentWidget(), &host);
}

TEST(WindowCreation, AParentlessControlNeverBecomesAWindowOfItsOwn) {
    TWinControl control(nullptr);
    control.Show();
    // The Qt widget exists before the control counts as having a window. Qt shows a widget without
    // a parent as a top-level window, so Show must hold back until there is a parent.
    QWidget* widget = WidgetOf(&control);
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_FALSE(control.HandleAllocated());
}

// ---- WM_SIZE ------------------------------------------------------------------------------------

class SizeReports : public ::testing::Test {
protected:
    // Unpacks the width and height from the LParam of each recorded WM_SIZE, in the order of
    // arrival.
    std::vector<std::pair<int, int>> Sizes(const Probe* p) const {
        std::vector<std::pair<int, int>> sizes;
        for (const TMessage& m : p->Of(WM_SIZE)) sizes.emplace_back(PointParamX(m.LParam), PointParamY(m.LParam));
        return sizes;
    }
    Window window;
};

TEST_F(SizeReports, EveryChangeOfTheClientSizeIsReportedOnce) {
    Probe* probe = window.Add<Probe>(10, 10, 100, 50);
    probe->HandleNeeded();
    // Drops whatever creating the window reported, so that the counts below start from zero.
    probe->messages.clear();
    using Sizes_ = std::vector<std::pair<int, int>>;

    probe->SetBounds(20, 30, 100, 50);  // moved only
    EXPECT_TRUE(probe->Of(WM_SIZE).empty());
    probe->SetBounds(20, 30, 120, 50);
    EXPECT_EQ(Sizes(probe), (Sizes_{{120, 50}}));
    // The probe has no border, so client height and height agree. Setting the same value again, as
    // below, sends nothing and the count stays at 2.
    probe->SetClientHeight(70);
    EXPECT_EQ(probe->Height(), 70);
    EXPECT_EQ(Sizes(probe), (Sizes_{{120, 50}, {120, 70}}));
    probe->SetClientHeight(70);
    EXPECT_EQ(Sizes(probe).size(), 2u);
    EXPECT_EQ(WidgetOf(probe)->geometry(), QRect(20, 30, 120, 70));
}

TEST_F(SizeReports, NoReportBeforeTheWindowExists) {
    TWinControl parent(nullptr);
    Probe probe(nullptr);
    // The parent has no parent itself, so neither of the two can have a window. The bounds change
    // twice without a message.
    probe.SetParent(&parent);
    probe.SetBounds(0, 0, 40, 40);
    probe.SetBounds(0, 0, 50, 40);
    EXPECT_TRUE(probe.Of(WM_SIZE).empty());
}

/// Grows its client height by 20 from inside WM_SIZE until it reaches 60.
class Grower : public Probe {
public:
    using Probe::Probe;
    std::vector<int> depths;
    int depth = 0;

protected:
    void WndProc(TMessage& message) override {
        // The base class records the message first. If the resize came before it, the nested sizes
        // would be logged ahead of the one that caused them.
        Probe::WndProc(message);
        if (message.Msg != WM_SIZE) return;
        depths.push_back(++depth);
        // SetClientHeight sends its WM_SIZE before it returns, so this call re-enters WndProc.
        // Starting at 20 the heights are 20, 40 and 60 at depths 1, 2 and 3; at 60 the condition
        // fails and the calls unwind. Without that limit the recursion would not end.
        if (ClientHeight() < 60) SetClientHeight(ClientHeight() + 20);
        --depth;
    }
};

TEST_F(SizeReports, AResizeInsideWmSizeArrivesNestedUntilTheSizeSettles) {
    auto* grower = window.Add<Grower>(10, 10, 100, 10);
    grower->HandleNeeded();
    // A size reported on creation would already have set off the growing, so both records are
    // cleared before the resize under test.
    grower->messages.clear();
    grower->depths.clear();
    grower->SetBounds(10, 10, 100, 20);
    using Sizes_ = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Sizes(grower), (Sizes_{{100, 20}, {100, 40}, {100, 60}}));
    EXPECT_EQ(grower->depths, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(grower->Height(), 60);
}

TEST_F(SizeReports, AResizeFromOutsideBecomesTheBoundsAndIsReportedAtOnce) {
    QWidget host;
    host.resize(200, 100);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    Probe probe(nullptr);
    EmbedInWidget(&probe, &host);
    layout->addWidget(WidgetOf(&probe));
    host.show();
    // Lets the show and layout events run, after which the layout has given the probe the whole
    // 200 x 100 host.
    Pump();
    EXPECT_EQ(probe.Width(), 200);
    EXPECT_EQ(probe.Height(), 100);
    probe.messages.clear();

    host.resize(240, 90);
    // Applies the new layout directly, without a turn of the event loop. The report must therefore
    // have arrived by the next line, and exactly one.
    layout->activate();
    ASSERT_EQ(Sizes(&probe).size(), 1u);
    EXPECT_EQ(Sizes(&probe)[0], std::make_pair(240, 90));
    EXPECT_EQ(probe.ClientWidth(), 240);
    EXPECT_EQ(probe.ClientHeight(), 90);
}

TEST_F(SizeReports, APlaceGivenFromOutsideBecomesTheBounds) {
    QWidget host;
    host.resize(200, 100);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(12, 7, 0, 0);
    Probe probe(nullptr);
    EmbedInWidget(&probe, &host);
    layout->addWidget(WidgetOf(&probe));
    host.show();
    Pump();
    // The bounds are edges in the host's coordinates: margins of 12 and 7 leave the probe 188 x 93
    // pixels, and its right and bottom stay at 200 and 100.
    EXPECT_EQ(probe.BoundsRect(), (TRect{12, 7, 200, 100}));

    layout->setContentsMargins(30, 20, 0, 0);
    layout->activate();
    EXPECT_EQ(probe.BoundsRect(), (TRect{30, 20, 200, 100}));
}

// ---- Dispatch -----------------------------------------------------------------------------------

TEST(Dispatch, CharactersReachOnKeyPressThenKeyPressThenTheDefaultHandling) {
    Probe probe(nullptr);
    // The key is passed by reference, and what the handler leaves in it goes on to KeyPress and
    // the default handling. Sending 'a' shows 97 in the handler and 98 afterwards. A key of 0
    // still reaches KeyPress but ends there, without the default handling.
    probe.OnKeyPress = [&](TObject* sender, WideChar& key) {
        EXPECT_EQ(sender, &probe);
        probe.log.push_back("OnKeyPress " + std::to_string(key));
        if (key == u'a') key = u'b';
        if (key == u'x') key = 0;
    };
    struct Case {
        char16_t sent;
        std::vector<std::string> log;
        uint32_t wparamAfter;
    };
    const Case cases[] = {
        {u'q', {"OnKeyPress 113", "KeyPress 113", "Default 113"}, u'q'},
        {u'a', {"OnKeyPress 97", "KeyPress 98", "Default 98"}, u'b'},
        {u'x', {"OnKeyPress 120", "KeyPress 0"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sent));
        probe.log.clear();
        TMessage message{WM_CHAR, c.sent, 0, 0};
        probe.WndProc(message);
        EXPECT_EQ(probe.log, c.log);
        // The changed key is also written back into the message, so the caller can see that it was
        // replaced or swallowed.
        EXPECT_EQ(message.WParam, c.wparamAfter);
    }
}

TEST(Dispatch, KeyDownRaisesOnKeyDownWithAChangeableKey) {
    TWinControl control(nullptr);
    std::vector<uint16_t> seen;
    control.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        seen.push_back(key);
        key = 0;
    };
    TMessage message{WM_KEYDOWN, VK_END, 1, 0};
    // WndProc is called directly, so no window is needed. The key that the handler set to 0 must
    // come back in WParam.
    control.WndProc(message);
    EXPECT_EQ(seen, std::vector<uint16_t>{VK_END});
    EXPECT_EQ(message.WParam, 0u);
}

TEST(Dispatch, MouseMessagesCarryButtonShiftAndSignedClientPoint) {
    TWinControl control(nullptr);
    std::vector<std::string> log;
    control.OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        log.push_back("down " + std::to_string(static_cast<int>(b)) + " " + std::to_string(s) + " " +
                      std::to_string(x) + "," + std::to_string(y));
    };
    control.OnMouseMove = [&](TObject*, TShiftState s, int x, int y) {
        log.push_back("move " + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    control.OnMouseUp = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        log.push_back("up " + std::to_string(static_cast<int>(b)) + " " + std::to_string(s) + " " +
                      std::to_string(x) + "," + std::to_string(y));
    };
    // The button follows from the message number and the shift state from the key flags in WParam.
    // Negative coordinates occur when the mouse is dragged out of the window and must keep their
    // sign when the point is unpacked.
    control.Perform(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MakePointParam(-5, 7));
    control.Perform(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(300, -40));
    // On release the button is no longer among the flags, so the state holds just ssCtrl while the
    // button is still reported as 0, the left one.
    control.Perform(WM_LBUTTONUP, MK_CONTROL, MakePointParam(3, 4));
    // A double click arrives through OnMouseDown, marked by ssDouble.
    control.Perform(WM_RBUTTONDBLCLK, MK_RBUTTON, MakePointParam(1, 2));
    control.Perform(WM_MBUTTONDOWN, MK_MBUTTON, MakePointParam(0, 0));
    const std::vector<std::string> expected = {
        "down 0 " + std::to_string(ssLeft | ssShift) + " -5,7",
        "move " + std::to_string(ssLeft) + " 300,-40",
        "up 0 " + std::to_string(ssCtrl) + " 3,4",
        "down 1 " + std::to_string(ssRight | ssDouble) + " 1,2",
        "down 2 " + std::to_string(ssMiddle) + " 0,0",
    };
    EXPECT_EQ(log, expected);
}

// ---- Fonts --------------------------------------------------------------------------------------

TEST(Fonts, ChildrenTakeTheParentsFontUntilTheyGetTheirOwn) {
    TForm form(nullptr);
    EXPECT_EQ(Utf8(form.Font().Name()), "Tahoma");
    EXPECT_EQ(form.Font().Height(), -11);
    auto* inheriting = new TEdit(&form);
    inheriting->SetParent(&form);
    auto* own = new TEdit(&form);
    own->SetParent(&form);
    // Changing a control's own font cuts its link to the parent's font, without a separate call to
    // SetParentFont.
    own->Font().SetHeight(-20);
    EXPECT_FALSE(own->ParentFont());

    form.Font().SetHeight(-15);
    form.Font().SetName(u"DejaVu Sans");
    EXPECT_TRUE(inheriting->ParentFont());
    EXPECT_EQ(inheriting->Font().Height(), -15);
    EXPECT_EQ(Utf8(inheriting->Font().Name()), "DejaVu Sans");
    // The font must reach the Qt widget as well; a height of -15 means 15 pixels there.
    EXPECT_EQ(WidgetOf(inheriting)->font().pixelSize(), 15);
    EXPECT_EQ(own->Font().Height(), -20);

    // Restoring the link takes over the parent's font at once, not just at its next change.
    own->SetParentFont(true);
    EXPECT_EQ(own->Font().Height(), -15);

    // A control placed later takes the font it finds.
    auto* late = new TEdit(&form);
    late->SetParent(&form);
    EXPECT_EQ(late->Font().Height(), -15);
}

// ---- Tab order ----------------------------------------------------------------------------------

TEST(TabOrder, SettingAnOrderMovesTheControlAndRenumbersTheOthers) {
    TForm form(nullptr);
    std::vector<TEdit*> edits;
    for (int i = 0; i < 4; ++i) {
        edits.push_back(new TEdit(&form));
        edits.back()->SetParent(&form);
        EXPECT_EQ(edits.back()->TabOrder(), i);
    }
    // The order starts as 0, 1, 2, 3. Moving edit 3 to the front gives 3, 0, 1, 2, and moving edit
    // 0 to the end gives 3, 1, 2, 0. Read per edit, the positions are 3, 1, 2, 0 as well.
    edits[3]->SetTabOrder(0);
    edits[0]->SetTabOrder(99);  // beyond the end: last
    std::vector<int> orders;
    for (TEdit* e : edits) orders.push_back(e->TabOrder());
    EXPECT_EQ(orders, (std::vector<int>{3, 1, 2, 0}));

    // Qt's focus chain follows: 3, 1, 2, 0.
    QWidget* w = WidgetOf(edits[3]);
    for (int next : {1, 2, 0}) {
        // The chain also contains widgets that take no focus, and these are skipped. It is a ring,
        // so the walk ends at the latest when it is back at its start.
        do w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus);
        EXPECT_EQ(w, WidgetOf(edits[static_cast<size_t>(next)])) << next;
    }

    // A control without a parent has no place in any tab order.
    TEdit loose(nullptr);
    EXPECT_EQ(loose.TabOrder(), -1);
}

// ---- Alignment and lifetime ---------------------------------------------------------------------

TEST(Alignment, AClientAlignedChildFillsTheClientAreaAndFollowsIt) {
    TWinControl panel(nullptr);
    panel.SetBounds(0, 0, 200, 100);
    auto* top = new TWinControl(&panel);
    top->SetParent(&panel);
    top->SetHeight(20);
    // The top strip keeps its height of 20 and takes the panel's width; the client-aligned child
    // gets what is left, from row 20 down. Shrinking the panel to 150 x 60 lays out both again,
    // and all this happens without a window.
    top->SetAlign(TAlign::alTop);
    auto* fill = new TWinControl(&panel);
    fill->SetParent(&panel);
    fill->SetAlign(TAlign::alClient);
    EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 200, 20}));
    EXPECT_EQ(fill->BoundsRect(), (TRect{0, 20, 200, 100}));
    panel.SetBounds(0, 0, 150, 60);
    EXPECT_EQ(fill->BoundsRect(), (TRect{0, 20, 150, 60}));
}

TEST(Lifetime, ChildrenOutliveTheirParentWindowAndOwnersFreeThem) {
    auto* owner = new TComponent(nullptr);
    auto* parent = new TWinControl(nullptr);
    parent->SetParent(nullptr);
    // Owner and parent are different objects here: the owner decides when the control is freed,
    // the parent merely where it is shown. Deleting the parent therefore detaches the child, which
    // keeps its text and its place in the owner's list.
    auto* child = new TEdit(owner);
    child->SetParent(parent);
    child->SetText(u"kept");
    delete parent;
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(Utf8(child->Text()), "kept");
    EXPECT_EQ(owner->ComponentCount(), 1);
    delete owner;  // frees the child
}

TEST(Lifetime, OwnedComponentsGoWithTheirOwnerAndLeaveItsListWhenFreedEarlier) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    EXPECT_EQ(owner.ComponentCount(), 2);
    // A freed component takes itself off its owner's list; otherwise the owner would delete it a
    // second time at the end of the test.
    delete a;
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), b);
    TComponent other(nullptr);
    // Inserting a component that already has an owner moves it. It must leave the old list,
    // because both owners would otherwise free it.
    other.InsertComponent(b);
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(b->Owner(), &other);
}

}  // namespace
}  // namespace quoril
