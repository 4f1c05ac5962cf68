// The test window as it runs: its stored layout read back from the live controls, the option
// check boxes, the edit box's Enter and the two message boxes.
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/QtEmbed.h"
#include "testapp/mainWin.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quoril {
namespace {

std::string Utf8(const UnicodeString& s) { return ToUtf8(s); }

// Searches what the owner owns, not what lies directly on it. The form owns the check boxes on its
// pages as well, so a single call finds them without walking the pages. The comparison is exact,
// the first match wins, and an unknown name gives null.
TComponent* FindByName(TComponent& owner, const char* name) {
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (Utf8(owner.Components(i)->Name()) == name) return owner.Components(i);
    return nullptr;
}

std::vector<std::string> MemoLines(const TMemo& memo) {
    std::vector<std::string> lines;
    for (int i = 0; i < memo.LineCount(); ++i) lines.push_back(Utf8(memo.Line(i)));
    return lines;
}

// Copies the tags out as UTF-8, so a test can compare them with a plain list of literals and a
// later change of the control does not alter what was read.
std::vector<std::string> Tags(const TQuoril& quoril) {
    std::vector<std::string> tags;
    for (int i = 0; i < quoril.Tags()->Count(); ++i) tags.push_back(Utf8(quoril.Tags()->Strings(i)));
    return tags;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    // The filter is installed here and removed in the destructor through the same pointer, so the
    // widget must outlive the counter. A test may declare one as a local, because the fixture's
    // form is destroyed later.
    explicit PaintCounter(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~PaintCounter() override { widget_->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False lets the event go on to the widget, so counting does not stop it from painting.
        return false;
    }

private:
    QWidget* widget_;
};

// A copy of the parts of the last layout that show on the screen.
struct LayoutSnapshot {
    std::vector<int32_t> lefts, rights, tops, bottoms;
    int32_t numRows = 0;
    int32_t desiredHeight = 0;
    bool shrunk = false;
    Point editPos;
    // The defaulted comparison covers every field, vectors element by element. A field added to
    // the struct joins the comparison on its own, but Snapshot must fill it as well.
    friend bool operator==(const LayoutSnapshot&, const LayoutSnapshot&) = default;
};

LayoutSnapshot Snapshot(const TQuoril& quoril) {
    const TagGeometry g = quoril.LastLayout();
    // The values are matched to the fields by position. The four edge lists have the same type, so
    // swapping two of them would still compile.
    return {g.Lefts, g.Rights, g.Tops, g.Bottoms, g.NumRows, g.DesiredHeight, g.Shrunk, g.EditPos};
}

class MainWindowTest : public ::testing::Test {
protected:
    // Creating the form reads its stored description, but the window is not shown yet. Tests that
    // need focus, real sizes or paints call ShowAndSettle first.
    void SetUp() override { form = std::make_unique<TForm4>(nullptr); }
    // The hook is shared by the whole program. It is cleared here, before the form goes, so that a
    // leftover one cannot answer message boxes in a later test.
    void TearDown() override { SetMessageBoxHook(nullptr); }

    void ShowAndSettle() {
        form->ShowForm();
        // Showing a window leaves events queued. Handling them now means that later checks see the
        // finished state and that the first paints are over.
        QApplication::processEvents();
    }
    // The key goes straight to the edit box's widget, so the edit box needs no focus. The tests of
    // Enter use this without showing the window.
    void PressEnterInEdit1() { QTest::keyClick(WidgetOf(form->Edit1), Qt::Key_Return); }

    std::unique_ptr<TForm4> form;
};

// ---------------------------------------------------------------------------------------------
// The stored description, as the running window shows it

TEST_F(MainWindowTest, WindowHasItsStoredFrameFontAndSize) {
    EXPECT_EQ(form->ActiveControl(), nullptr) << "the stored form names no active control";
    ShowAndSettle();
    // Quoril1 has tab order 0 and is a tab stop, so it comes before Edit1 with order 1. The page
    // control is not a tab stop.
    EXPECT_EQ(form->ActiveControl(), form->Quoril1) << "activation picks the first tab stop";
    EXPECT_TRUE(form->Quoril1->Focused());
    EXPECT_EQ(Utf8(form->Name()), "Form4");
    EXPECT_EQ(Utf8(form->Caption()), "Quoril Test Project");
    EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::bsDialog);
    EXPECT_EQ(form->Position(), TPosition::poScreenCenter);
    EXPECT_EQ(form->Color(), clBtnFace);
    EXPECT_EQ(form->PixelsPerInch(), 96);

    EXPECT_EQ(form->ClientWidth(), 566);
    EXPECT_EQ(form->ClientHeight(), 254);
    QWidget* window = WidgetOf(form.get());
    // Qt's size() leaves out the window frame, so it must equal the stored client size.
    EXPECT_EQ(window->size(), QSize(566, 254));
    EXPECT_EQ(window->windowTitle(), QString("Quoril Test Project"));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "a dialog frame cannot be resized";

    // The available area leaves out space the desktop reserves, while frameGeometry includes the
    // title bar and borders. Centres are rounded to whole pixels, hence the tolerance of 1.
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_NEAR(window->frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(window->frameGeometry().center().y(), screen.center().y(), 1);

    const TFont& font = form->Font();
    EXPECT_EQ(Utf8(font.Name()), "Tahoma");
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_EQ(font.Style(), 0);
    EXPECT_EQ(form->Quoril1->Font(), font) << "the control takes the window's font";
}

// Positions are relative to the parent, so the check boxes count from their page and not from the
// form.
struct Placement {
    const char* name;
    const char* parent;
    int left, top, width, height;
    int tabOrder;
    bool tabStop;
};

TEST_F(MainWindowTest, ControlsStandWhereTheDescriptionPutsThem) {
    ShowAndSettle();
    const Placement placements[] = {
        {"Edit1", "Form4", 319, 225, 234, 21, 1, true},
        {"Quoril1", "Form4", 16, 16, 289, 89, 0, true},
        {"PageControl1", "Form4", 319, 8, 234, 211, 2, false},
        {"cbAllowDuplicates", "TabSheet1", 3, 3, 198, 17, 6, false},
        {"cbCommaAccepts", "TabSheet1", 3, 26, 198, 17, 5, false},
        {"cbSemicolonAccepts", "TabSheet1", 3, 49, 198, 17, 4, false},
        {"cbSpaceAccepts", "TabSheet1", 3, 72, 198, 17, 3, false},
        {"cbTrimInput", "TabSheet1", 3, 93, 198, 17, 2, false},
        {"cbNoLeadingSpaceInput", "TabSheet1", 3, 116, 198, 17, 1, false},
        {"cbMultiline", "TabSheet1", 3, 139, 198, 17, 0, false},
        {"cbAutoHeight", "TabSheet1", 3, 162, 198, 17, 7, false},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        // The cast of a null pointer is null again, so the check below catches both a missing
        // component and one that is not a windowed control.
        auto* control = dynamic_cast<TWinControl*>(FindByName(*form, p.name));
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->Parent(), nullptr);
        EXPECT_EQ(Utf8(control->Parent()->Name()), p.parent);
        // The table stores sizes while TRect holds edges: Edit1 at 319, 225 with 234 by 21 must
        // give a right edge of 553 and a bottom edge of 246.
        EXPECT_EQ(control->BoundsRect(), (TRect{p.left, p.top, p.left + p.width, p.top + p.height}));
        EXPECT_EQ(control->TabOrder(), p.tabOrder);
        EXPECT_EQ(control->TabStop(), p.tabStop);
        // The live widget agrees with the control's own record.
        if (p.parent == std::string("Form4")) {
            EXPECT_EQ(WidgetOf(control)->geometry(), QRect(p.left, p.top, p.width, p.height));
        }
    }

    // The fields are the components the description created.
    EXPECT_EQ(form->Edit1, FindByName(*form, "Edit1"));
    EXPECT_EQ(form->Quoril1, FindByName(*form, "Quoril1"));
    EXPECT_EQ(form->PageControl1, FindByName(*form, "PageControl1"));
    EXPECT_EQ(form->cbAutoHeight, FindByName(*form, "cbAutoHeight"));
    EXPECT_EQ(form->Memo1, FindByName(*form, "Memo1"));

    // Pages: "Options" shown first; "Events" second, with an image index but no image list.
    TPageControl& pages = *form->PageControl1;
    // Must hold before the second page is fetched by index below.
    ASSERT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(pages.Pages(0), form->TabSheet1);
    EXPECT_EQ(pages.Pages(1), form->TabSheet2);
    EXPECT_EQ(Utf8(form->TabSheet1->Caption()), "Options");
    EXPECT_EQ(Utf8(form->TabSheet2->Caption()), "Events");
    EXPECT_EQ(form->TabSheet2->ImageIndex(), 1);
    EXPECT_EQ(pages.ActivePage(), form->TabSheet1);

    // The log fills its page, without a border, empty and editable.
    TMemo& memo = *form->Memo1;
    EXPECT_EQ(memo.Parent(), form->TabSheet2);
    EXPECT_EQ(memo.Align(), TAlign::alClient);
    pages.SetActivePage(form->TabSheet2);  // a hidden page has no size yet
    QApplication::processEvents();
    // Without these two checks the comparison after them would also pass with two empty
    // rectangles.
    EXPECT_GT(form->TabSheet2->ClientRect().Width(), 0);
    EXPECT_GT(form->TabSheet2->ClientRect().Height(), 0);
    EXPECT_EQ(memo.BoundsRect(), form->TabSheet2->ClientRect());
    EXPECT_EQ(memo.BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(memo.TabOrder(), 0);
    EXPECT_FALSE(memo.TabStop());
    EXPECT_FALSE(memo.ReadOnly());
    EXPECT_EQ(memo.LineCount(), 0);

    EXPECT_EQ(Utf8(form->Edit1->Text()), "");
    EXPECT_TRUE(form->Edit1->OnKeyPress.Assigned());
    EXPECT_FALSE(form->Edit1->OnChange.Assigned()) << "a change handler could loop back into the list";
}

TEST_F(MainWindowTest, TagControlHasItsStoredPropertiesAndIsLaidOut) {
    const TQuoril& q = *form->Quoril1;
    EXPECT_EQ(q.BgColor(), clWindow);
    EXPECT_EQ(q.BorderColor(), clWindowFrame);
    EXPECT_EQ(q.TagBgColor(), clSkyBlue);
    EXPECT_EQ(q.TagBorderColor(), clNavy);
    EXPECT_EQ(q.Spacing(), 8);
    EXPECT_EQ(q.TextColor(), clBlack);
    EXPECT_TRUE(q.MultiLine());
    EXPECT_FALSE(q.AutoHeight());
    EXPECT_EQ(q.MaxHeight(), 230);
    // Not stored: the control's own defaults.
    EXPECT_EQ(q.TagHeight(), 32);
    EXPECT_EQ(q.EditorColor(), clWindow);
    EXPECT_TRUE(q.SpaceAccepts());
    EXPECT_TRUE(q.CommaAccepts());
    EXPECT_TRUE(q.SemicolonAccepts());
    EXPECT_TRUE(q.TrimInput());
    EXPECT_TRUE(q.NoLeadingSpaceInput());
    EXPECT_FALSE(q.AllowDuplicates());
    EXPECT_EQ(q.Tags()->Count(), 0);

    EXPECT_TRUE(q.OnTagClick.Assigned());
    EXPECT_TRUE(q.OnTagAdded.Assigned());
    EXPECT_TRUE(q.OnTagRemoved.Assigned());
    EXPECT_TRUE(q.OnChange.Assigned());
    EXPECT_TRUE(q.OnRemoveConfirm.Assigned());

    // Reading ends with a layout: one empty row of the multi-line content.
    EXPECT_EQ(q.LastLayout().NumRows, 1);
    // One Spacing above the row, one TagHeight, one Spacing below: 48 in total. The editor of an
    // empty list starts one Spacing in from the left, at 8. The layout exists although the window
    // has not been shown.
    EXPECT_EQ(q.LastLayout().DesiredHeight, 8 + 32 + 8);
    EXPECT_EQ(q.LastLayout().EditPos.X, 8);
    EXPECT_EQ(form->Memo1->LineCount(), 0) << "reading the description changes no tags";
}

// ---------------------------------------------------------------------------------------------
// Option check boxes

struct OptionBox {
    // The name finds the box on the form, and ticked is the starting state of both box and option.
    // The getter is a member pointer, so one loop can read whichever option a row stands for.
    // layoutWriter marks the options that lay the control out again when changed.
    const char* name;
    const char16_t* caption;
    bool ticked;
    bool (TQuoril::*property)() const;
    bool layoutWriter;
};

const OptionBox kOptionBoxes[] = {
    {"cbAllowDuplicates", u"Allow duplicates", false, &TQuoril::AllowDuplicates, false},
    {"cbCommaAccepts", u"Comma (,) accepts", true, &TQuoril::CommaAccepts, false},
    {"cbSemicolonAccepts", u"Semicolon (;) accepts", true, &TQuoril::SemicolonAccepts, false},
    {"cbSpaceAccepts", u"Space ( ) accepts", true, &TQuoril::SpaceAccepts, false},
    {"cbTrimInput", u"Trim input", true, &TQuoril::TrimInput, false},
    {"cbNoLeadingSpaceInput", u"No leading space ( ) input", true, &TQuoril::NoLeadingSpaceInput, false},
    {"cbMultiline", u"MultiLine", true, &TQuoril::MultiLine, true},
    {"cbAutoHeight", u"AutoHeight", false, &TQuoril::AutoHeight, true},
};

TEST_F(MainWindowTest, EachCheckBoxStartsAgreeingWithItsOptionAndSwitchesOnlyIt) {
    TQuoril& q = *form->Quoril1;
    // Every option as the control holds it, with the one at `flipped` expected inverted.
    auto expectOptions = [&](const OptionBox* flipped) {
        // The flipped row is recognised by its address, so callers must pass an element of
        // kOptionBoxes and not a copy. With nullptr no row matches, and all options are expected
        // in their starting state.
        for (const OptionBox& o : kOptionBoxes)
            EXPECT_EQ((q.*o.property)(), &o == flipped ? !o.ticked : o.ticked) << o.name;
    };
    for (const OptionBox& o : kOptionBoxes) {
        SCOPED_TRACE(o.name);
        auto* box = dynamic_cast<TCheckBox*>(FindByName(*form, o.name));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Caption(), o.caption);
        EXPECT_EQ(box->Checked(), o.ticked);
        expectOptions(nullptr);
        // Setting the tick from code has to reach the control through the box's own event, so no
        // mouse or visible window is needed. Checking all eight options afterwards catches a box
        // wired to the wrong one.
        box->SetChecked(!o.ticked);
        expectOptions(&o);
        // Going back tests the other direction too and restores the starting state that the next
        // row relies on.
        box->SetChecked(o.ticked);
        expectOptions(nullptr);
    }
    EXPECT_EQ(form->Memo1->LineCount(), 0) << "options log nothing";
}

TEST_F(MainWindowTest, PlainOptionsChangeNothingVisibleWhileLayoutOptionsLayOutAndRepaint) {
    TQuoril& q = *form->Quoril1;
    // This assignment logs the single "Tags changed" line that the last check of the test expects.
    q.Tags()->SetDelimitedText(u"alpha,beta,gamma,delta,epsilon,zeta,eta,theta,iota");
    ShowAndSettle();
    const LayoutSnapshot multiLine = Snapshot(q);
    ASSERT_GE(multiLine.numRows, 3) << "the sample must wrap for this test to mean anything";
    // Created after the window has settled, so the paints that belong to showing it are not
    // counted.
    PaintCounter paints(WidgetOf(&q));

    for (const OptionBox& o : kOptionBoxes) {
        if (o.layoutWriter) continue;
        SCOPED_TRACE(o.name);
        auto* box = dynamic_cast<TCheckBox*>(FindByName(*form, o.name));
        box->SetChecked(!box->Checked());
        // A repaint is queued, not done at once, so the zero below means something only after the
        // queue has been handled.
        QApplication::processEvents();
        EXPECT_EQ(Snapshot(q), multiLine);
        // The counter is not reset inside the loop. Switching an option back is therefore covered
        // by the next round's check, and one stray paint fails the rounds after it as well.
        EXPECT_EQ(paints.paints, 0);
        box->SetChecked(!box->Checked());
    }

    form->cbMultiline->SetChecked(false);
    // Read before events are handled: the new layout must be ready when SetChecked returns, and
    // only the painting waits.
    EXPECT_EQ(q.LastLayout().NumRows, 1) << "one row in single-line mode";
    QApplication::processEvents();
    EXPECT_GT(paints.paints, 0);
    const int heightWithout = q.Height();
    // With AutoHeight off the control keeps its stored height, even though its content has shrunk
    // to one row.
    EXPECT_EQ(heightWithout, 89);

    paints.paints = 0;
    form->cbMultiline->SetChecked(true);
    // Going back to several rows must give the same edges, row count and editor position as
    // before, not just a similar layout.
    EXPECT_EQ(Snapshot(q), multiLine);
    QApplication::processEvents();
    EXPECT_GT(paints.paints, 0);

    // AutoHeight: the client height follows the content, at most MaxHeight.
    form->cbAutoHeight->SetChecked(true);
    const int32_t desired = q.LastLayout().DesiredHeight;
    // The limit applies to the client height, so a border comes on top of it. Content that wants
    // 300 would get 230; content that wants 128 would get 128.
    EXPECT_EQ(q.ClientHeight(), std::min(desired, 230));
    EXPECT_NE(q.Height(), 89);
    // The window's client area is 254 high and the control starts at 16, so it may be at most 238
    // high before it runs out of the window.
    EXPECT_LE(q.Top() + q.Height(), 254);
    const int grownHeight = q.Height();

    // Nothing brings back the stored height: neither unticking AutoHeight nor MultiLine.
    form->cbAutoHeight->SetChecked(false);
    EXPECT_EQ(q.Height(), grownHeight);
    form->cbAutoHeight->SetChecked(true);
    form->cbMultiline->SetChecked(false);
    // AutoHeight is ticked again and the content is down to one row, yet the control does not
    // shrink: in single-line mode the height is left as it was.
    EXPECT_EQ(q.Height(), grownHeight);
    EXPECT_EQ(form->Memo1->LineCount(), 1) << "only the tags set above were logged";
}

// ---------------------------------------------------------------------------------------------
// Enter in Edit1

struct EnterCase {
    const char* what;
    const char16_t* before;  // the list's delimited text before
    const char16_t* typed;   // Edit1's text when Enter is pressed
    std::vector<std::string> tags;
    const char* shown;  // Edit1's text afterwards
};

// Each row sets its own starting list, so the rows do not depend on their order. Blanks separate
// items just as commas do, an item containing a blank needs quotes, and the edit box afterwards
// shows the list's own spelling: "red, green ,blue" comes back as "red,green,blue".
TEST_F(MainWindowTest, EnterInEdit1ReplacesTheListAndLogsOneChange) {
    const EnterCase cases[] = {
        {"blanks and commas", u"", u"red, green ,blue", {"red", "green", "blue"}, "red,green,blue"},
        {"a blank separates", u"x", u"red green", {"red", "green"}, "red,green"},
        {"quoted item", u"", u"\"dark blue\",x", {"dark blue", "x"}, "\"dark blue\",x"},
        {"empty item kept", u"", u"a,,b", {"a", "", "b"}, "a,,b"},
        {"duplicates kept", u"", u"a,A,a", {"a", "A", "a"}, "a,A,a"},
        {"the list it already holds", u"a,b", u"a,b", {"a", "b"}, "a,b"},
        {"empty edit box empties the list", u"a,b", u"", {}, ""},
        {"empty on empty", u"", u"", {}, ""},
    };
    TQuoril& q = *form->Quoril1;
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.what);
        q.Tags()->SetDelimitedText(c.before);
        // Must follow the line above: changing the list overwrites Edit1, so text typed earlier
        // would be lost. The log is counted after both steps, which keeps the line from the
        // preparation out of the result.
        form->Edit1->SetText(c.typed);
        const int logged = form->Memo1->LineCount();
        PressEnterInEdit1();
        EXPECT_EQ(Tags(q), c.tags);
        EXPECT_EQ(Utf8(form->Edit1->Text()), c.shown);
        const std::vector<std::string> lines = MemoLines(*form->Memo1);
        // One line more, whether the list grew, stayed equal or was empty before and after.
        // Replacing the list therefore has to count as one change, not one per tag. The check also
        // guarantees that back() has an element.
        ASSERT_EQ(lines.size(), static_cast<size_t>(logged + 1));
        EXPECT_EQ(lines.back(), "Tags changed");
    }
}

TEST_F(MainWindowTest, Edit1TextWithoutEnterLeavesTheListAlone) {
    TQuoril& q = *form->Quoril1;
    q.Tags()->SetDelimitedText(u"keep,these");
    EXPECT_EQ(Utf8(form->Edit1->Text()), "keep,these") << "the edit box mirrors every change";
    // Removes the line logged by the preparation, so the zero below speaks for the typing alone.
    form->Memo1->ClearLines();

    QTest::keyClicks(WidgetOf(form->Edit1), ",more");
    EXPECT_EQ(Utf8(form->Edit1->Text()), "keep,these,more") << "other keys reach the edit box";
    EXPECT_EQ(Tags(q), (std::vector<std::string>{"keep", "these"}));
    EXPECT_EQ(form->Memo1->LineCount(), 0);

    // The next change of the list overwrites the unconfirmed text.
    q.Tags()->Add(u"new");
    // The edit box is rebuilt from the list, which did not take in ",more", so the typed part
    // disappears and is not merged.
    EXPECT_EQ(Utf8(form->Edit1->Text()), "keep,these,new");
}

// An edit box with no MaxLength holds any length: a long list makes the round trip through
// Edit1 whole (Qt's line edit would cut it at 32,767 characters).
TEST_F(MainWindowTest, AFiveThousandTagListMakesTheRoundTripThroughEdit1Unchanged) {
    TQuoril& q = *form->Quoril1;
    TStringList tags;
    for (int i = 0; i < 5000; ++i) {
        char name[16];
        // Each name has 8 characters, so 5000 names and 4999 commas make 44,999 characters, well
        // over the limit mentioned above. The names hold no blanks or commas and so need no
        // quotes.
        std::snprintf(name, sizeof name, "tag%05d", i);
        tags.Add(FromUtf8(name));
    }
    q.SetTags(&tags);
    // The expected text comes from the local list and not from the control, so the control is not
    // compared with itself.
    const UnicodeString text = tags.DelimitedText();
    // Keeps the test meaningful: with fewer or shorter tags the text would fit below the limit and
    // prove nothing.
    ASSERT_GT(text.size(), 32767u);
    EXPECT_EQ(form->Edit1->Text(), text);
    PressEnterInEdit1();
    ASSERT_EQ(q.Tags()->Count(), 5000);
    EXPECT_EQ(q.Tags()->DelimitedText(), text);
    EXPECT_EQ(form->Edit1->Text(), text);
}

// The log holds no tabs: Tab in it moves the focus on, as from any other control.
TEST_F(MainWindowTest, TabInTheLogMovesTheFocusOn) {
    // Focus can be checked only in a window that is showing, and the log's page must be in front
    // before the click can land on it.
    ShowAndSettle();
    form->PageControl1->SetActivePage(form->TabSheet2);
    QApplication::processEvents();
    QTest::mouseClick(WidgetOf(form->Memo1), Qt::LeftButton);
    ASSERT_TRUE(form->Memo1->Focused());
    QTest::keyClick(WidgetOf(form->Memo1), Qt::Key_Tab);
    EXPECT_FALSE(form->Memo1->Focused());
    // The key must not do both: move the focus and leave a tab character in the log.
    EXPECT_EQ(form->Memo1->Text().find(u'\t'), UnicodeString::npos);
    // The log, the page control and the check boxes are not tab stops, which leaves these two.
    // Either is accepted, so the test does not fix where the search for the next control starts.
    EXPECT_TRUE(form->Quoril1->Focused() || form->Edit1->Focused());
}

// ---------------------------------------------------------------------------------------------
// Message boxes

class MessageBoxScript {
public:
    // The hook keeps a pointer to this object, so the script must stay where it was created. There
    // is one hook for the program, and the destructor clears it instead of restoring an earlier
    // one, so scripts cannot be nested.
    explicit MessageBoxScript(int answer) : answer_(answer) {
        SetMessageBoxHook([this](const MessageBoxCall& call) {
            calls.push_back(call);
            // The caller receives this as the button pressed, and the same answer is given however
            // many boxes are asked for.
            return answer_;
        });
    }
    ~MessageBoxScript() { SetMessageBoxHook(nullptr); }
    std::vector<MessageBoxCall> calls;

private:
    int answer_;
};

TEST_F(MainWindowTest, TagClickShowsAnInformationBoxAndLogsNothing) {
    TQuoril& q = *form->Quoril1;
    // Inside a quoted item a doubled quote stands for one, so the second tag is: say "hi".
    q.Tags()->SetDelimitedText(u"red,\"say \"\"hi\"\"\"");
    form->Memo1->ClearLines();
    MessageBoxScript script(IDOK);
    // The event is raised directly, so the test depends neither on where the tag lies nor on a
    // mouse click. The script must already be in place, because the box is asked for during this
    // call.
    q.OnTagClick(&q, 1, q.Tags()->Strings(1));
    ASSERT_EQ(script.calls.size(), 1u);
    const MessageBoxCall& call = script.calls[0];
    EXPECT_EQ(call.owner, form.get());
    // The tag's own quotes appear as they are: the message shows the tag itself and not its quoted
    // form from the delimited text.
    EXPECT_EQ(Utf8(call.text), "Tag \"say \"hi\"\" clicked.");
    EXPECT_EQ(Utf8(call.caption), "Quoril Test Project");
    // The information icon is 0x40, and a single OK button adds 0.
    EXPECT_EQ(call.type, 0x40u) << "information icon, one OK button";
    EXPECT_EQ(form->Memo1->LineCount(), 0);
    EXPECT_EQ(q.Tags()->Count(), 2);
}

TEST_F(MainWindowTest, RemoveConfirmAsksAQuestionAndOnlyYesAllowsRemoval) {
    TQuoril& q = *form->Quoril1;
    const struct {
        int answer;
        bool canRemove;
    } answers[] = {{IDYES, true}, {IDNO, false}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        // Created anew in each round, so its list of calls starts empty and the count below covers
        // this answer alone.
        MessageBoxScript script(a.answer);
        // Starts as the opposite of what is expected, so a handler that leaves the variable
        // untouched fails for both answers.
        bool canRemove = !a.canRemove;
        // The list is empty in this test, so the question can take the tag's name only from the
        // text passed in, not by looking up index 0.
        q.OnRemoveConfirm(&q, 0, u"dark blue", canRemove);
        EXPECT_EQ(canRemove, a.canRemove);
        ASSERT_EQ(script.calls.size(), 1u);
        const MessageBoxCall& call = script.calls[0];
        EXPECT_EQ(call.owner, form.get());
        EXPECT_EQ(Utf8(call.text), "Remove tag \"dark blue\"?");
        EXPECT_EQ(Utf8(call.caption), "Quoril Test Project");
        // The question icon is 0x20 and the Yes and No buttons are 0x04, which together make 0x24.
        EXPECT_EQ(call.type, 0x24u) << "question icon, Yes and No";
    }
    EXPECT_EQ(form->Memo1->LineCount(), 0);
}

}  // namespace
}  // namespace quoril
