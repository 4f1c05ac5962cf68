// The application and the standard controls around the tag control: the error box for an
// exception escaping a handler (the program goes on), the form, check box, memo and page
// control as the test window uses them.
#include "PlatformHarness.h"

#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/StdCtrls.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include <optional>
#include <stdexcept>

namespace quoril {
namespace {

using namespace platform_testing;

// Turns the platform layer's text into std::string, so that it compares with plain literals and a
// failed expectation prints it readably.
std::string Utf8(const UnicodeString& s) { return ToUtf8(s); }

// Puts a recorder in the place of the message boxes. The tests make something throw, then read
// from boxes what the user would have been told, in order. Application outlives each test, so
// whatever SetUp or a test sets on it has to be undone in TearDown.
class ErrorBox : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook answers IDOK itself, so a test runs on without anybody pressing a button.
        SetMessageBoxHook([this](const MessageBoxCall& call) {
            boxes.push_back(call);
            return IDOK;
        });
        Application->SetTitle(u"Quoril Test Project");
    }
    void TearDown() override {
        // The hook holds this fixture's address, and the OnException handlers hold references to
        // locals of a test body that has already ended, so neither may stay behind for the next
        // test.
        SetMessageBoxHook(nullptr);
        Application->SetTitle(u"");
        Application->OnException = {};
    }

    std::vector<MessageBoxCall> boxes;
};

// Three presses throw three kinds of exception: the platform layer's own, a standard one, and an
// int that is no exception class at all. The fourth throws nothing and shows that the handler is
// still called afterwards, hence 4 presses but 3 boxes.
TEST_F(ErrorBox, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    Window window;
    auto* probe = window.Add<Probe>(10, 10, 100, 50);
    probe->SetTabStop(true);
    probe->SetFocus();
    int presses = 0;
    probe->OnKeyPress = [&](TObject*, WideChar& key) {
        ++presses;
        // QTest::keyClick without modifiers types the small letter, so Key_E arrives here as 'e'.
        if (key == u'e') throw EInvalidOperation(u"Control 'X' has no parent window");
        if (key == u'r') throw std::runtime_error("plain failure");
        // An int has no what() to quote, so the box can only say "Unknown exception".
        if (key == u'i') throw 42;
    };
    QTest::keyClick(WidgetOf(probe), Qt::Key_E);
    QTest::keyClick(WidgetOf(probe), Qt::Key_R);
    QTest::keyClick(WidgetOf(probe), Qt::Key_I);
    QTest::keyClick(WidgetOf(probe), Qt::Key_Q);
    EXPECT_EQ(presses, 4);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(Utf8(boxes[0].text), "Control 'X' has no parent window");
    EXPECT_EQ(Utf8(boxes[0].caption), "Quoril Test Project");
    EXPECT_EQ(boxes[0].type, MB_ICONERROR | MB_OK);
    // The box belongs to the form that holds the control, not to the control whose handler threw.
    EXPECT_EQ(boxes[0].owner, window.form.get());
    EXPECT_EQ(Utf8(boxes[1].text), "plain failure");
    EXPECT_EQ(Utf8(boxes[2].text), "Unknown exception");
    EXPECT_TRUE(probe->Focused());
}

// With a handler set, the exception goes there instead of into a box. The sender is Application,
// whatever code threw. GuardMessage is called directly, so no window or event is needed.
TEST_F(ErrorBox, OnExceptionTakesThePlaceOfTheBox) {
    std::string seen;
    Application->OnException = [&](TObject* sender, const std::exception& e) {
        EXPECT_EQ(sender, Application);
        seen = e.what();
    };
    GuardMessage([] { Assert(false, "Quoril", 370); });
    EXPECT_EQ(seen, "Assertion failure (Quoril, line 370)");
    EXPECT_TRUE(boxes.empty());
}

// The handler itself throws while reporting "first". That second exception must not be reported in
// turn, or the handler would be called again and again; reports staying at 1 proves it. The second
// GuardMessage call shows that later work still runs.
TEST_F(ErrorBox, AFailingErrorReportIsSwallowedToo) {
    int reports = 0;
    Application->OnException = [&](TObject*, const std::exception&) {
        ++reports;
        throw std::runtime_error("again");
    };
    bool after = false;
    GuardMessage([] { throw std::runtime_error("first"); });  // returns: nothing escapes
    GuardMessage([&] { after = true; });
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(after);
}

// ---- Form -----------------------------------------------------------------------------------------

TEST(FormTest, ADialogFormHasAFixedClientSizeItsCaptionAndCentres) {
    TForm form(nullptr);
    form.SetCaption(u"Quoril Test Project");
    form.SetBorderStyle(TFormBorderStyle::bsDialog);
    form.SetPosition(TPosition::poScreenCenter);
    form.SetClientWidth(566);
    form.SetClientHeight(254);
    // Setting the caption, style, position and size must not show the form yet.
    EXPECT_FALSE(form.Showing());
    form.ShowForm();
    EXPECT_TRUE(form.Showing());
    QWidget* w = WidgetOf(&form);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quoril Test Project"));
    // QWidget::size() leaves out the window frame, so it is the client size that is compared.
    EXPECT_EQ(w->size(), QSize(566, 254));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    const QRect screen = w->screen()->availableGeometry();
    // Centres are whole pixels, so an odd difference between screen and form can put them one
    // apart.
    EXPECT_NEAR(w->geometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(w->geometry().center().y(), screen.center().y(), 1);

    int closes = 0;
    form.OnClose = [&](TObject*) { ++closes; };
    form.Close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form.Showing());
}

TEST(FormTest, ClosingTheMainFormEndsRun) {
    // Another window stays open throughout, so only the main form's closing can end the loop.
    QWidget other;
    other.show();
    struct Case {
        const char* name;
        bool byWindowSystem;
    };
    for (const Case& c : {Case{"Close", false}, Case{"the window's close button", true}}) {
        SCOPED_TRACE(c.name);
        TForm* main = nullptr;
        Application->CreateForm(main);
        ASSERT_EQ(Application->MainForm(), main);
        int closes = 0;
        main->OnClose = [&](TObject*) { ++closes; };
        bool runningInside = false;
        // Run blocks until the loop ends, so the closing is queued beforehand and happens once the
        // loop turns. Should closing the main form fail to end the loop, this test would hang
        // rather than fail.
        QTimer::singleShot(0, [&] {
            runningInside = Application->Running() && main->Showing();
            if (c.byWindowSystem) {
                WidgetOf(main)->close();
            } else {
                main->Close();
            }
        });
        EXPECT_EQ(Application->Run(), 0);
        EXPECT_TRUE(runningInside);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(main->Showing());
        EXPECT_FALSE(Application->Running());
        // The form is deleted here so that Application lets go of it; the next round expects its
        // own new form to be the main one.
        delete main;
        EXPECT_EQ(Application->MainForm(), nullptr);
    }
}

// ---- Check box --------------------------------------------------------------------------------

TEST(CheckBoxTest, EveryChangeOfTheTickRaisesOnClickOnce) {
    Window window;
    auto* box = window.Add<TCheckBox>(10, 10, 198, 17);
    box->SetCaption(u"MultiLine");
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    // The second call changes nothing, so it must not count as a click.
    box->SetChecked(true);
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    auto* qbox = qobject_cast<QCheckBox*>(WidgetOf(box));
    EXPECT_TRUE(qbox->isChecked());
    EXPECT_EQ(qbox->text(), QStringLiteral("MultiLine"));
    QTest::mouseClick(qbox, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);

    // The tick does change here, from off to on, so the count staying at 2 shows that loading
    // holds the event back and that Loaded does not raise it late.
    box->SetLoading(true);  // a stored tick raises nothing
    box->SetChecked(true);
    box->Loaded();
    EXPECT_EQ(clicks, 2);
}

// ---- Memo -----------------------------------------------------------------------------------------

TEST(MemoTest, LinesAreAppendedAtTheEnd) {
    Window window;
    auto* memo = window.Add<TMemo>(10, 10, 200, 100);
    // An empty QPlainTextEdit still has one text block, so the line count cannot simply be the
    // number of blocks.
    EXPECT_EQ(memo->LineCount(), 0);
    memo->AddLine(u"Tags changed");
    memo->AddLine(u"Tag added");
    EXPECT_EQ(memo->LineCount(), 2);
    EXPECT_EQ(Utf8(memo->Line(1)), "Tag added");
    EXPECT_EQ(Utf8(memo->Text()), "Tags changed\nTag added");
    // Typed text ending in a line break: the next line still goes after it.
    auto* edit = qobject_cast<QPlainTextEdit*>(WidgetOf(memo));
    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText(QStringLiteral("\n"));
    EXPECT_EQ(memo->LineCount(), 2);
    memo->AddLine(u"Tag removed");
    EXPECT_EQ(memo->LineCount(), 3);
    EXPECT_EQ(Utf8(memo->Line(2)), "Tag removed");
    memo->SetBorderStyle(TBorderStyle::bsNone);
    EXPECT_EQ(edit->frameShape(), QFrame::NoFrame);
    memo->ClearLines();
    EXPECT_EQ(memo->LineCount(), 0);
}

// ---- Page control ---------------------------------------------------------------------------------

TEST(PageControlTest, SheetsArePagesAndTheirChildrenLiveOnThem) {
    Window window;
    auto* pages = window.Add<TPageControl>(10, 10, 234, 211);
    auto* options = new TTabSheet(window.form.get());
    // This call makes the sheet a page, and the order of the calls gives the index: Options 0,
    // Events 1.
    options->SetPageControl(pages);
    options->SetCaption(u"Options");
    auto* events = new TTabSheet(window.form.get());
    events->SetPageControl(pages);
    events->SetCaption(u"Events");
    events->SetImageIndex(1);
    auto* memo = new TMemo(window.form.get());
    memo->SetParent(events);
    memo->SetAlign(TAlign::alClient);

    auto* tabs = qobject_cast<QTabWidget*>(WidgetOf(pages));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Options"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Events"));
    // The page control was given no images, so image index 1 leaves the tab without an icon.
    EXPECT_TRUE(tabs->tabIcon(1).isNull());
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(events->PageIndex(), 1);
    // Nobody has chosen a page yet; the first one is active by itself.
    EXPECT_EQ(pages->ActivePage(), options);
    EXPECT_EQ(WidgetOf(memo)->parentWidget(), WidgetOf(events));

    pages->SetActivePage(events);
    Pump();
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(WidgetOf(memo)->isVisible());
    EXPECT_EQ(memo->Width(), WidgetOf(events)->width()) << "the memo fills its page";
    EXPECT_EQ(memo->Height(), WidgetOf(events)->height());

    // The opposite direction to SetActivePage: a change made in the Qt widget must reach
    // ActivePage.
    tabs->setCurrentIndex(0);  // the user picks the first tab
    EXPECT_EQ(pages->ActivePage(), options);
    // Deleting the active sheet takes its page away, and the remaining one becomes active.
    delete options;
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->ActivePage(), events);
}

}  // namespace
}  // namespace quoril
