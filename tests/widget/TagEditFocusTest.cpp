// The widget owns the keyboard focus as Qt's own editors do: while the user types it is the focus
// widget, its event filters see the keys and the focus changes, keys sent to it type, one
// Shift+Tab leaves it, and the focus moves only when the user moves it. Written against the
// public header alone: the package test builds it against the installed library too.
#include <quoril/TagEdit.h>

#include <QApplication>
#include <QDataWidgetMapper>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using quoril::TagEdit;

/// A form: a line edit, the tags, another line edit, in that tab order, shown and active, with
/// the focus on the first line edit.
class Form {
public:
    // The fields are created without a parent and handed to the window as the layout takes them,
    // so the window deletes them at its end and the raw pointers own nothing. They are created and
    // added in the same order, which gives the default tab order before, edit, after.
    Form() : before(new QLineEdit), edit(new TagEdit), after(new QLineEdit) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        window.resize(320, 240);
        window.show();
        // Qt has no focus widget while none of the application's windows is active, and Press and
        // Type send their keys to the focus widget, so the form waits for activation before a test
        // uses them.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        // The focus begins outside the tags, so one Tab brings it into them and one Backtab from
        // them has somewhere to go.
        before->setFocus();
    }
    /// A key to whatever has the focus, as the user presses it.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The focus widget is looked up again for each press, so a key after a Tab goes to the
        // field that Tab reached. Some widget must have the focus. Being static, this serves the
        // dialog tests below as well, which have no Form.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // The focus widget is looked up once for the whole string: if a character moved the focus, the
    // rest would still go to the first widget. An empty string sends nothing, which the cases with
    // nothing typed depend on.
    static void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    QWidget window;
    QLineEdit* before;
    TagEdit* edit;
    QLineEdit* after;
};

/// Records the types of the events a widget's event filter sees.
class EventRecorder : public QObject {
public:
    // Only focus changes and key presses are kept; key releases, paints and the like would make
    // the expected sequence depend on details no test is about. The base class returns false, so
    // the watched widget still gets each event and behaves as it would without the recorder.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::KeyPress: seen.push_back(event->type()); break;
            default: break;
        }
        return QObject::eventFilter(watched, event);
    }
    std::vector<QEvent::Type> seen;
};

// The focus is checked in the middle of a word, when an editor inside the widget would be open. If
// that child took the focus, focusWidget() would return the child and hasFocus() on the TagEdit
// would be false. The word is then finished in a second call, so a tag ended early would show as
// "gre" and "en" instead of "green".
TEST(TagEditFocus, TheWidgetHasTheFocusWhileTheUserTypes) {
    Form form;
    Form::Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.edit);
    Form::Type("gre");
    EXPECT_TRUE(form.edit->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), form.edit) << "no child of its own takes the focus";
    Form::Type("en");
    Form::Press(Qt::Key_Return);
    EXPECT_TRUE(form.edit->hasFocus());
    EXPECT_EQ(form.edit->tags(), QStringList{"green"}) << "the keys sent to the focus widget typed one tag";
}

TEST(TagEditFocus, KeysSentToTheWidgetTypeTags) {
    Form form;
    form.edit->setFocus();
    // The keys go straight to the TagEdit and not through Form::Type, so the test does not depend
    // on which widget Qt reports as focused.
    QTest::keyClicks(form.edit, "green");
    QTest::keyClick(form.edit, Qt::Key_Return);
    // The comma ends blue and the trailing space ends red, so no Return is needed for the last two
    // tags.
    QTest::keyClicks(form.edit, "blue,red ");
    EXPECT_EQ(form.edit->tags(), (QStringList{"green", "blue", "red"}));
}

TEST(TagEditFocus, AnEventFilterSeesTheFocusComeTheKeysAndTheFocusGo) {
    Form form;
    EventRecorder recorder;
    // The filter goes in before the Tab, or the FocusIn that the Tab causes would be missed.
    form.edit->installEventFilter(&recorder);
    Form::Press(Qt::Key_Tab);
    Form::Type("ab");
    Form::Press(Qt::Key_Return);
    Form::Press(Qt::Key_Tab);
    // The order matters as well as the number: the Tab's own key press has to be seen before the
    // FocusOut it brings about.
    EXPECT_EQ(recorder.seen, (std::vector<QEvent::Type>{QEvent::FocusIn, QEvent::KeyPress, QEvent::KeyPress,
                                                         QEvent::KeyPress, QEvent::KeyPress, QEvent::FocusOut}))
        << "in, a, b, Return, Tab, out";
    EXPECT_EQ(form.edit->tags(), QStringList{"ab"});
}

TEST(TagEditFocus, OneTabOrShiftTabLeavesFromTheEditorOrAMarkedTag) {
    struct Case {
        const char* name;
        const char* typed;  // before leaving
        bool mark;          // Left first: a tag marked instead of the editor
        bool backwards;
    };
    const Case cases[] = {
        {"Shift+Tab from the empty editor", "", false, true},
        {"Shift+Tab from the editor with text", "x", false, true},
        {"Tab from the editor with text", "x", false, false},
        {"Shift+Tab from a marked tag", "", true, true},
        {"Tab from a marked tag", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        form.edit->setTags({"a", "b"});
        Form::Press(Qt::Key_Tab);
        Form::Press(Qt::Key_End);  // the editor opens
        Form::Type(c.typed);
        if (c.mark) Form::Press(Qt::Key_Left);
        // Shift+Tab is sent as Key_Backtab with the Shift modifier, the form in which Qt delivers
        // it to a widget.
        Form::Press(c.backwards ? Qt::Key_Backtab : Qt::Key_Tab, c.backwards ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.backwards ? static_cast<QWidget*>(form.before) : form.after);
        // The first character of the typed text tells whether there was any: "" begins with the
        // terminating zero, so the two tags a and b stay two, while "x" adds a third.
        EXPECT_EQ(form.edit->count(), *c.typed ? 3 : 2) << "typed text became a tag as the focus left";
    }
}

TEST(TagEditFocus, FocusChangedFiresOnceInAndOnceOutNotPerTag) {
    std::vector<std::pair<QWidget*, QWidget*>> changes;  // outlives the form, whose end moves the focus
    Form form;
    QObject::connect(qApp, &QApplication::focusChanged, &form.window,
                     [&changes](QWidget* old, QWidget* now) { changes.emplace_back(old, now); });
    Form::Press(Qt::Key_Tab);
    Form::Type("alpha");
    Form::Press(Qt::Key_Return);
    // The space ends beta and the comma ends gamma, so three tags stand before the Backspace, and
    // alpha and beta are left after it.
    Form::Type("beta gamma,");
    Form::Press(Qt::Key_Backspace);  // removes gamma from the empty editor
    Form::Press(Qt::Key_Left);       // marks beta
    Form::Press(Qt::Key_Escape);     // back to the editor
    Form::Press(Qt::Key_Tab);
    EXPECT_EQ(form.edit->tags(), (QStringList{"alpha", "beta"}));
    // This stops the test on a wrong count, as the lines after it index the first two entries. A
    // focus change for an opened editor, a finished tag or a marked tag would push the count above
    // two.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_pair(static_cast<QWidget*>(form.before), static_cast<QWidget*>(form.edit)));
    EXPECT_EQ(changes[1], std::make_pair(static_cast<QWidget*>(form.edit), static_cast<QWidget*>(form.after)));
}

TEST(TagEditFocus, ADataWidgetMapperWritesTheTagsWhenTheFocusLeaves) {
    Form form;
    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 0), QStringList{"red"});
    model.setData(model.index(0, 1), QStringLiteral("name"));
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    // With AutoSubmit the mapper writes a widget's value to the model when that widget loses the
    // focus, so the test never calls submit().
    mapper.setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
    // Mapped sections are columns by default: column 0 holds the tag list and column 1 the line
    // edit's text. No property is named here, so the mapper uses the widget's user property.
    mapper.addMapping(form.edit, 0);
    mapper.addMapping(form.after, 1);
    // The widgets are filled only once the mapper has a current row, here the model's single row.
    mapper.toFirst();
    ASSERT_EQ(form.edit->tags(), QStringList{"red"}) << "the mapper reads the tags property";

    form.edit->setFocus();
    Form::Type("green");
    Form::Press(Qt::Key_Return);
    Form::Type("blue");  // not ended: the focus leaving ends it
    Form::Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.after);
    EXPECT_EQ(model.data(model.index(0, 0)).toStringList(), (QStringList{"red", "green", "blue"}));

    // The line edit in the same mapper, for comparison: it writes its text the same way.
    form.after->selectAll();
    // With everything selected, the typing replaces "name" and is not added to it.
    Form::Type("other");
    Form::Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("other"));
}

// ---- The focus arriving finds the editor -------------------------------------------------------

/// The form with a label naming the tags (Alt+T).
class LabelledForm : public Form {
public:
    LabelledForm() {
        auto* label = new QLabel(QStringLiteral("&Tags"));
        label->setBuddy(edit);
        // The label goes between the first line edit and the tags. A plain label takes no focus by
        // Tab, so the tab order stays that of Form. The cast holds because Form's constructor gave
        // the window a QVBoxLayout.
        static_cast<QVBoxLayout*>(window.layout())->insertWidget(1, label);
        edit->setTags({"a", "b", "c"});
        before->setFocus();
        QApplication::processEvents();
    }
    /// Whether the editor shows its caret after the last tag.
    bool CaretAfterTheTags() const {
        const QLineEdit* editor = edit->findChild<QLineEdit*>();
        if (!editor || !editor->isVisible()) return false;
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QRect last = edit->tagRect(edit->count() - 1);
        // A null rectangle means no caret is reported. With no tags a caret anywhere will do, and
        // the rectangle asked for index -1 is not used. Otherwise only horizontal positions are
        // compared, so the check depends on the tags and the caret sharing one row.
        return !caret.isNull() && (edit->count() == 0 || caret.left() > last.right());
    }
};

TEST(TagEditFocus, TheFocusArrivingFindsTheEditorWithItsCaret) {
    struct Arrival {
        const char* name;
        std::function<void(LabelledForm&)> arrive;
    };
    const Arrival arrivals[] = {
        {"Tab", [](LabelledForm&) { Form::Press(Qt::Key_Tab); }},
        {"Shift+Tab", [](LabelledForm& f) { f.after->setFocus(); Form::Press(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"the label's shortcut", [](LabelledForm&) { Form::Press(Qt::Key_T, Qt::AltModifier); }},
        {"setFocus()", [](LabelledForm& f) { f.edit->setFocus(); }},
        {"a click on the empty area",
         [](LabelledForm& f) { QTest::mouseClick(f.edit, Qt::LeftButton, {}, QPoint(f.edit->width() - 6, f.edit->height() / 2)); }},
    };
    struct Keys {
        const char* name;
        std::function<void()> press;
        QStringList tags;
    };
    const Keys keys[] = {
        {"Backspace removes the last tag", [] { Form::Press(Qt::Key_Backspace); }, {"a", "b"}},
        {"Delete removes nothing", [] { Form::Press(Qt::Key_Delete); }, {"a", "b", "c"}},
        {"a character types", [] { Form::Type("d"); Form::Press(Qt::Key_Return); }, {"a", "b", "c", "d"}},
        {"Ctrl+A then Delete clears", [] { Form::Press(Qt::Key_A, Qt::ControlModifier); Form::Press(Qt::Key_Delete); }, {}},
    };
    // Five ways of arriving times four key actions make twenty runs, each on a new form, so no run
    // inherits tags, undo steps or focus from the one before.
    for (const Arrival& arrival : arrivals) {
        for (const Keys& k : keys) {
            SCOPED_TRACE(std::string(arrival.name) + ", " + k.name);
            LabelledForm form;
            arrival.arrive(form);
            QApplication::processEvents();
            // If the arrival failed, the keys below would go to some other field, so the run ends
            // here.
            ASSERT_TRUE(form.edit->hasFocus());
            EXPECT_TRUE(form.CaretAfterTheTags());
            k.press();
            EXPECT_EQ(form.edit->tags(), k.tags);
            EXPECT_TRUE(form.CaretAfterTheTags()) << "the keys stay in the editor";
        }
    }
}

TEST(TagEditFocus, NoSingleKeyClearsTheListAndClearingIsOneStep) {
    LabelledForm form;
    Form::Press(Qt::Key_Tab);
    // Delete is tried on arrival, after Escape and after End, since each of those keys could leave
    // the widget in a state where Delete acts on the tags.
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Delete, Qt::Key_End, Qt::Key_Delete})
        Form::Press(key);
    EXPECT_EQ(form.edit->tags(), (QStringList{"a", "b", "c"}));
    Form::Press(Qt::Key_A, Qt::ControlModifier);
    Form::Press(Qt::Key_Delete);
    ASSERT_TRUE(form.edit->tags().isEmpty());
    Form::Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.edit->tags(), (QStringList{"a", "b", "c"})) << "one undo brings every tag back";
}

TEST(TagEditFocus, KeysSentToAWidgetWhoseWindowIsNotActiveStillType) {
    // A test's first keys, sent straight to the widget before its window is ever activated.
    TagEdit edit;
    // This widget is never shown and has no Form around it, so the keys are sent to it directly;
    // there may be no focus widget for Form::Press to find.
    edit.setTags({"a", "b"});
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.tags(), QStringList{"a"});
    QTest::keyClicks(&edit, "c");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.tags(), (QStringList{"a", "c"}));
}

// ---- Enter and Escape in a dialog --------------------------------------------------------------

/// A dialog with the tags and an OK default button, shown and active, the focus in the tags.
class Dialog {
public:
    Dialog() : edit(new TagEdit) {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(edit);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        // The default button is what a dialog presses on an Enter that the focused widget leaves
        // unhandled; an unhandled Escape rejects the dialog without any button.
        buttons->button(QDialogButtonBox::Ok)->setDefault(true);
        // The dialog is opened with show(), not exec(), so the test keeps running and learns of
        // the closing through this signal.
        QObject::connect(&dialog, &QDialog::finished, [this](int r) { result = r; });
        dialog.show();
        dialog.activateWindow();
        (void)QTest::qWaitForWindowActive(&dialog);
        edit->setFocus();
        QApplication::processEvents();
    }
    QDialog dialog;
    TagEdit* edit;
    // QDialog's own results are 0 for Rejected and 1 for Accepted, so -1 cannot be mistaken for
    // either.
    int result = -1;  // -1: still open
};

TEST(TagEditFocus, EnterAndEscapeWithNothingToDoReachTheDialog) {
    struct Case {
        const char* name;
        std::function<void(Dialog&)> before;
        Qt::Key key;
        int result;
        QStringList tags;
    };
    // Some of the cases capture this lambda by reference, so it has to be declared before them and
    // outlive their calls.
    const auto typeAbc = [](Dialog&) {
        Form::Type("abc");
        Form::Press(Qt::Key_Return);
    };
    // In the first four cases the widget has nothing to do with the key and the dialog closes. In
    // the other five the widget uses the key itself, so the result stays -1 and only the tags may
    // tell of it.
    const Case cases[] = {
        {"Enter in the fresh dialog", {}, Qt::Key_Return, QDialog::Accepted, {}},
        {"Escape in the fresh dialog", {}, Qt::Key_Escape, QDialog::Rejected, {}},
        {"Enter after a tag was typed", typeAbc, Qt::Key_Return, QDialog::Accepted, {"abc"}},
        {"Escape after a tag was typed", typeAbc, Qt::Key_Escape, QDialog::Rejected, {"abc"}},
        {"Enter with text typed ends the tag", [](Dialog&) { Form::Type("x"); }, Qt::Key_Return, -1, {"x"}},
        {"Escape with text typed discards it", [](Dialog&) { Form::Type("x"); }, Qt::Key_Escape, -1, {}},
        {"Enter on a marked tag clicks it",
         [&typeAbc](Dialog& d) { typeAbc(d); Form::Press(Qt::Key_Left); }, Qt::Key_Return, -1, {"abc"}},
        {"Escape on a marked tag goes back to the editor",
         [&typeAbc](Dialog& d) { typeAbc(d); Form::Press(Qt::Key_Left); }, Qt::Key_Escape, -1, {"abc"}},
        {"Escape clearing a selection",
         [&typeAbc](Dialog& d) { typeAbc(d); Form::Press(Qt::Key_A, Qt::ControlModifier); }, Qt::Key_Escape, -1, {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d;
        // An empty std::function marks a case without preparation; calling it would throw.
        if (c.before) c.before(d);
        // The preparation presses Return itself, so this makes sure the dialog was not closed
        // before the key under test.
        ASSERT_EQ(d.result, -1);
        Form::Press(c.key);
        QApplication::processEvents();
        EXPECT_EQ(d.result, c.result);
        EXPECT_EQ(d.edit->tags(), c.tags);
    }
}

TEST(TagEditFocus, AfterWhatTheWidgetDidTheNextEnterAndEscapeAreTheDialogs) {
    // Either key closes the dialog, so each gets a dialog of its own.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Escape");
        Dialog d;
        Form::Type("abc");
        Form::Press(Qt::Key_Return);
        Form::Press(Qt::Key_Left);    // marks abc
        Form::Press(Qt::Key_Escape);  // back to the editor
        // The Escape above is spent on leaving the marked tag; had it reached the dialog, the
        // result would already be Rejected.
        ASSERT_EQ(d.result, -1);
        Form::Press(key);  // once: nothing is left for the widget to do
        QApplication::processEvents();
        EXPECT_EQ(d.result, key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
    }
}

}  // namespace
