// The text the user is typing is the program's to read and to end: editText, currentTags (the
// USER property an item delegate and a widget mapper read) and commitEditText, and the places Qt
// programmers meet them: a table's delegate, a QDataWidgetMapper, a Save shortcut. Written
// against the public header alone.
#include <quoril/TagEdit.h>

#include <QAction>
#include <QApplication>
#include <QDataWidgetMapper>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

using quoril::TagEdit;

/// A TagEdit in a shown, active window with the focus, beside a line edit and a tool button
/// (which takes no focus, as a toolbar's).
class Window {
public:
    // The layout makes the three widgets children of the window, which deletes them. The window is
    // made active before the edit gets the focus, and the events are run, so that keys typed by a
    // test right after construction reach the edit.
    explicit Window(const QStringList& tags = {"a", "b"}) : edit(new TagEdit), other(new QLineEdit), tool(new QToolButton) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        layout->addWidget(tool);
        // A click on this button leaves the focus, and so the text being typed, in the edit. Its
        // handler must end that text itself.
        tool->setFocusPolicy(Qt::NoFocus);
        window.resize(320, 200);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        edit->setTags(tags);
        edit->setFocus();
        QApplication::processEvents();
    }
    // Keys go to whatever widget holds the focus at the moment, not to edit by name, so a test
    // that moves the focus also moves where its next keys land.
    void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(QApplication::focusWidget(), key, modifiers); }

    QWidget window;
    TagEdit* edit;
    QLineEdit* other;
    QToolButton* tool;
};

TEST(TagEditTypedText, TheUserPropertyIsTheValueWithTheTypedTag) {
    EXPECT_STREQ(TagEdit::staticMetaObject.userProperty().name(), "currentTags");

    // An empty setUp means the edit keeps its defaults; the loop tests the function before calling
    // it, since calling an empty std::function throws.
    struct Case {
        const char* name;
        std::function<void(TagEdit&)> setUp;
        const char* typed;
        QStringList current;
    };
    const Case cases[] = {
        {"nothing typed", {}, "", {"a", "b"}},
        {"a typed tag comes last", {}, "c", {"a", "b", "c"}},
        {"trimmed as Enter trims", {}, "c  ", {"a", "b", "c"}},
        {"a duplicate is left out", {}, "A", {"a", "b"}},
        {"past maximumTagCount is left out", [](TagEdit& e) { e.setMaximumTagCount(2); }, "c", {"a", "b"}},
        {"blanks alone are no tag", [](TagEdit& e) { e.setLeadingSpaceIgnored(false); }, "  ", {"a", "b"}},
        {"duplicates allowed", [](TagEdit& e) { e.setDuplicatesEnabled(true); }, "a", {"a", "b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        if (c.setUp) c.setUp(*w.edit);
        w.edit->setDelimiters(TagEdit::Comma);  // blanks type into the editor
        w.Type(c.typed);
        // editText is the text exactly as typed, while the value holds the tag it would make: for
        // "c  " the text keeps both blanks and the value ends in "c".
        EXPECT_EQ(w.edit->editText(), QString::fromLatin1(c.typed));
        EXPECT_EQ(w.edit->currentTags(), c.current);
        // Read by name through the meta-object, the way a delegate or a mapper gets at it; it must
        // agree with the getter.
        EXPECT_EQ(w.edit->property("currentTags").toStringList(), c.current);
        EXPECT_EQ(w.edit->tags(), (QStringList{"a", "b"})) << "reading it ends nothing";
        // Asked a second time, after both reads of the value: a getter that ended the text would
        // have emptied it by now.
        EXPECT_EQ(w.edit->editText(), QString::fromLatin1(c.typed));
    }
}

TEST(TagEditTypedText, TextSetPastTheLengthLimitIsNoPartOfTheValue) {
    // Typing stops at the limit; the program's setEditText does not, and Enter would refuse it.
    Window w;
    w.edit->setMaximumTagLength(2);
    // Three characters against a limit of two: left out of the value. The two of "xy" below stand
    // exactly at the limit and count.
    w.edit->setEditText(QStringLiteral("xyz"));
    EXPECT_EQ(w.edit->currentTags(), (QStringList{"a", "b"}));
    w.edit->setEditText(QStringLiteral("xy"));
    EXPECT_EQ(w.edit->currentTags(), (QStringList{"a", "b", "xy"}));
}

TEST(TagEditTypedText, AValidatorsFixupAndRefusalShowInTheValue) {
    Window w;
    // The pattern needs at least two digits. "1" could still grow into a match, so it may be typed
    // but is not acceptable; "12" matches.
    QRegularExpressionValidator digits(QRegularExpression(QStringLiteral("[0-9]{2,}")));
    w.edit->setValidator(&digits);
    w.Type("1");
    EXPECT_EQ(w.edit->currentTags(), (QStringList{"a", "b"})) << "Intermediate text is no tag yet";
    w.Type("2");
    EXPECT_EQ(w.edit->currentTags(), (QStringList{"a", "b", "12"}));
}

TEST(TagEditTypedText, AnEditInPlaceStandsForItsTag) {
    struct Case {
        const char* name;
        bool confirmRemoval;
        const char* text;
        QStringList current;
    };
    const Case cases[] = {
        {"renamed", false, "beta", {"a", "beta", "c"}},
        {"a duplicate keeps the tag", false, "c", {"a", "b", "c"}},
        {"nothing left removes it", false, "", {"a", "c"}},
        {"nothing left with confirmRemoval asks first: the tag stays", true, "", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w({"a", "b", "c"});
        w.edit->setConfirmRemoval(c.confirmRemoval);
        // The middle tag is the one edited, so the value shows that the text takes its tag's
        // place: "beta" gives a, beta, c, not a, b, c, beta.
        w.edit->editTag(1);
        ASSERT_EQ(w.edit->editText(), QStringLiteral("b")) << "the edit starts from the tag's text";
        w.edit->setEditText(QString::fromLatin1(c.text));
        EXPECT_EQ(w.edit->currentTags(), c.current);
        // Whatever the value says, the list itself has not changed while the edit is open.
        EXPECT_EQ(w.edit->tags(), (QStringList{"a", "b", "c"}));
    }
}

TEST(TagEditTypedText, EditTextAndCurrentTagsTellTheirChanges) {
    Window w;
    QSignalSpy text(w.edit, &TagEdit::editTextChanged);
    QSignalSpy current(w.edit, &TagEdit::currentTagsChanged);
    w.Type("cd");
    ASSERT_EQ(text.count(), 2);
    EXPECT_EQ(text.at(1).at(0).toString(), QStringLiteral("cd"));
    ASSERT_EQ(current.count(), 2) << "c, then cd: each makes another value";
    EXPECT_EQ(current.at(1).at(0).toStringList(), (QStringList{"a", "b", "cd"}));
    // Before Enter the value is the tags a, b and the text "cd"; after it, the tags a, b, cd and
    // no text. The lists are equal, so the signal stays silent.
    w.Key(Qt::Key_Return);
    EXPECT_EQ(current.count(), 2) << "the typed tag became a tag: the value stayed";
    w.Type("a");  // a duplicate: the value is the tags alone, as it was
    EXPECT_EQ(current.count(), 2);
    // The typed "a" outlives the new tags. It was a duplicate beside a, b but is none beside x, so
    // it now joins the value, which becomes x, a.
    w.edit->setTags({"x"});
    ASSERT_EQ(current.count(), 3);
    EXPECT_EQ(current.last().at(0).toStringList(), (QStringList{"x", "a"}));
}

TEST(TagEditTypedText, CommitEditTextEndsTheTypingAsEnterDoes) {
    Window w;
    QSignalSpy edited(w.edit, &TagEdit::tagsEdited);
    QSignalSpy rejected(w.edit, &TagEdit::tagRejected);
    EXPECT_TRUE(w.edit->commitEditText()) << "nothing typed: nothing to refuse";
    EXPECT_EQ(edited.count(), 0);

    w.Type("c");
    EXPECT_TRUE(w.edit->commitEditText());
    EXPECT_EQ(w.edit->tags(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(w.edit->editText(), QString());
    EXPECT_EQ(edited.count(), 1) << "the user's tag";
    EXPECT_TRUE(w.edit->isUndoAvailable()) << "one step to undo, as Enter's";

    // Differs from the tag "b" in case alone and is refused as its duplicate.
    w.Type("B");
    EXPECT_FALSE(w.edit->commitEditText());
    ASSERT_EQ(rejected.count(), 1);
    // The signal's second argument is the reason, held in a QVariant and so taken out by its type.
    EXPECT_EQ(rejected.at(0).at(1).value<TagEdit::RejectReason>(), TagEdit::DuplicateTag);
    EXPECT_EQ(w.edit->editText(), QStringLiteral("B")) << "a refused text stays for the user";

    // The refused "B" is still in the editor, so the first undo takes back that typing and the
    // second takes back the tag "c".
    w.edit->undo();  // the typing first, then the tag
    w.edit->undo();
    EXPECT_EQ(w.edit->tags(), (QStringList{"a", "b"}));
}

TEST(TagEditTypedText, CommitEditTextEndsAnEditInPlace) {
    Window w({"a", "b"});
    w.edit->editTag(0);
    w.edit->setEditText(QStringLiteral("alpha"));
    EXPECT_TRUE(w.edit->commitEditText());
    EXPECT_EQ(w.edit->tags(), (QStringList{"alpha", "b"}));
    EXPECT_EQ(w.edit->editText(), QString()) << "the edit closed";
}

TEST(TagEditTypedText, ReadOnlyEndsNothing) {
    Window w;
    w.Type("c");
    w.edit->setReadOnly(true);  // the typed tag ended as the focus leaving ends it
    EXPECT_EQ(w.edit->tags(), (QStringList{"a", "b", "c"}));
    w.edit->setEditText(QStringLiteral("z"));
    EXPECT_EQ(w.edit->editText(), QString()) << "no editor while read-only";
    // The "z" was never taken up, so there is nothing to refuse: the result is true, as with an
    // empty editor, and the tags stay as they were.
    EXPECT_TRUE(w.edit->commitEditText());
    EXPECT_EQ(w.edit->currentTags(), (QStringList{"a", "b", "c"}));
}

TEST(TagEditTypedText, WritingTheValueReplacesTheTypedText) {
    struct Case {
        const char* name;
        QStringList written;
        QStringList tags;
        const char* editText;
    };
    const Case cases[] = {
        {"the value read back: the typed tag becomes a tag", {"a", "b", "c"}, {"a", "b", "c"}, ""},
        {"another value replaces the typed text", {"x"}, {"x"}, ""},
        {"the tags alone: the typed text goes", {"a", "b"}, {"a", "b"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.Type("c");
        // Goes through the property system, as a delegate or mapper writes its editor. "c" is in
        // the editor in each case and is gone afterwards, whether or not the written list holds
        // it.
        w.edit->setProperty("currentTags", c.written);
        EXPECT_EQ(w.edit->tags(), c.tags);
        EXPECT_EQ(w.edit->editText(), QString::fromLatin1(c.editText));
    }
    // A text the rules refuse is no part of the value: the value read back leaves it to the user.
    Window w;
    w.Type("a");
    // The value read is a, b, the same list the last case above writes. There "c" was part of the
    // value and went; here the duplicate "a" never was, so it stays.
    w.edit->setCurrentTags(w.edit->currentTags());
    EXPECT_EQ(w.edit->editText(), QStringLiteral("a"));
}

TEST(TagEditTypedText, TypedTextEndedByTheProgramsCallsIsTheUsersStep) {
    // Ending the text is what the focus leaving does; it stays the user's change, one step to
    // undo, whatever call ended it.
    struct Case {
        const char* name;
        std::function<void(TagEdit&)> end;
    };
    const Case cases[] = {
        {"editTag", [](TagEdit& e) { e.editTag(0); }},
        {"setReadOnly", [](TagEdit& e) {
             e.setReadOnly(true);
             // An undo step is not offered while read-only, so the edit must be writable again
             // before the loop asks for one.
             e.setReadOnly(false);
         }},
        {"commitEditText", [](TagEdit& e) { e.commitEditText(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.Key(Qt::Key_Return);  // nothing typed: nothing to undo before
        ASSERT_FALSE(w.edit->isUndoAvailable());
        w.Type("c");
        // Listens from after the typing, so the one signal counted comes from ending the text.
        QSignalSpy edited(w.edit, &TagEdit::tagsEdited);
        c.end(*w.edit);
        EXPECT_EQ(w.edit->tags(), (QStringList{"a", "b", "c"}));
        EXPECT_EQ(edited.count(), 1);
        ASSERT_TRUE(w.edit->isUndoAvailable());
        // After editTag the edit of "a" is still open, its text unchanged; the undo passes over it
        // to the tags and takes back "c".
        w.edit->undo();
        EXPECT_EQ(w.edit->tags(), (QStringList{"a", "b"}));
    }
}

// ---- Where programs read the value -------------------------------------------------------------

/// A column of tags edited by a TagEdit, data through the USER property, as a Qt programmer
/// writes such a delegate.
class TagDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class does the rest: it fills the editor and reads it back through the USER
    // property, so no setEditorData or setModelData is needed here.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return new TagEdit(parent);
    }
};

class Table {
public:
    Table() : model(2, 2) {
        model.setData(model.index(0, 0), QStringList{"t1"});
        model.setData(model.index(0, 1), QStringLiteral("x"));
        model.setData(model.index(1, 0), QStringList{"t2"});
        view.setModel(&model);
        view.setItemDelegateForColumn(0, &delegate);
        view.resize(400, 200);
        view.show();
        view.activateWindow();
        (void)QTest::qWaitForWindowActive(&view);
    }
    /// Double-clicks the cell, as the user opens its editor.
    TagEdit* Open(int row) {
        // The rectangle is in the viewport's coordinates, hence the clicks are sent to the
        // viewport and not to the view.
        const QRect cell = view.visualRect(model.index(row, 0));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
        // Null when the focus is not on a TagEdit, as when no editor opened; callers must check
        // before use.
        return qobject_cast<TagEdit*>(QApplication::focusWidget());
    }
    // Reads the model and not the editor, so it shows what has been written to the cell.
    QStringList Tags(int row) const { return model.data(model.index(row, 0)).toStringList(); }

    // The view owns neither the model nor the delegate. Both are declared before it so that they
    // are destroyed after it.
    QStandardItemModel model;
    TagDelegate delegate;
    QTableView view;
};

TEST(TagEditTypedText, ATablesDelegateWritesTheTypedTag) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Tab, which the delegate takes before the editor sees it", Qt::Key_Tab, {}},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Enter", Qt::Key_Return, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        TagEdit* edit = table.Open(0);
        ASSERT_NE(edit, nullptr) << "the cell's editor has the focus";
        EXPECT_EQ(edit->tags(), QStringList{"t1"});
        QTest::keyClicks(edit, "y1");
        QTest::keyClick(edit, c.key, c.modifiers);
        // For Enter the delegate lets the editor handle the key first and queues the commit, so
        // the model is up to date once the events have run. The editor is closed by then; edit is
        // not used again.
        QApplication::processEvents();
        EXPECT_EQ(table.Tags(0), (QStringList{"t1", "y1"}));
    }
}

TEST(TagEditTypedText, ARefusedTypedTextIsNoPartOfTheCell) {
    Table table;
    TagEdit* edit = table.Open(0);
    ASSERT_NE(edit, nullptr);
    // The value stays t1 although "T1" is in the editor, so the commit on Tab writes back the list
    // the cell already had.
    QTest::keyClicks(edit, "T1");  // a duplicate of the cell's tag
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(table.Tags(0), QStringList{"t1"});
}

/// A form of two fields on a model's row, the tags and a name, with the focus in the tags.
class MappedForm {
public:
    MappedForm() : model(2, 2) {
        model.setData(model.index(0, 0), QStringList{"one"});
        model.setData(model.index(1, 0), QStringList{"red"});
        mapper.setModel(&model);
        // The model is written when submit() is called, not when the focus leaves a field, so a
        // test decides the moment.
        mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
        mapper.addMapping(w.edit, 0);
        mapper.addMapping(w.other, 1);
        mapper.toFirst();
        w.edit->setFocus();
    }
    QStringList Tags(int row) const { return model.data(model.index(row, 0)).toStringList(); }

    // Brings no tags of its own: toFirst() fills the edit from row 0, which gives "one".
    Window w{{}};
    QStandardItemModel model;
    QDataWidgetMapper mapper;
};

TEST(TagEditTypedText, AMappersSubmitWritesTheTypedTag) {
    MappedForm form;
    ASSERT_EQ(form.w.edit->tags(), QStringList{"one"});
    form.w.Type("two");
    // With the focus still here, nothing has ended "two" yet; submit() has to find it in the
    // value.
    ASSERT_TRUE(form.w.edit->hasFocus());
    ASSERT_TRUE(form.mapper.submit());
    EXPECT_EQ(form.Tags(0), (QStringList{"one", "two"}));
    // The model's change comes back through the mapper: the typed text is now that tag.
    EXPECT_EQ(form.w.edit->tags(), (QStringList{"one", "two"}));
    EXPECT_EQ(form.w.edit->editText(), QString());
    // Starts from an empty editor. Had "two" been left there, these keys would have been added to
    // it and made another tag.
    form.w.Type("three");
    form.w.Key(Qt::Key_Return);
    ASSERT_TRUE(form.mapper.submit());
    EXPECT_EQ(form.Tags(0), (QStringList{"one", "two", "three"})) << "no duplicate of the written tag";
}

TEST(TagEditTypedText, ASaveActionEndsTheTypedTagFirst) {
    Window w;
    QStringList saved;
    // Declared after w, so it is destroyed first and leaves the window's children before the
    // window deletes them.
    QAction save(QStringLiteral("Save"), &w.window);
    save.setShortcut(QKeySequence::Save);
    w.window.addAction(&save);
    QObject::connect(&save, &QAction::triggered, [&] {
        // Saves when the typed text became a tag or there was none; a refused text leaves the last
        // saved list alone.
        if (w.edit->commitEditText()) saved = w.edit->tags();
    });
    w.tool->setDefaultAction(&save);

    w.Type("c");
    w.Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved, (QStringList{"a", "b", "c"})) << "Ctrl+S while typing";
    w.Type("d");
    // The click runs the same action through the button. The focus does not move, so it is
    // commitEditText in the handler that ends "d".
    QTest::mouseClick(w.tool, Qt::LeftButton);
    EXPECT_EQ(saved, (QStringList{"a", "b", "c", "d"})) << "a tool button that takes no focus";
    EXPECT_TRUE(w.edit->hasFocus());
}

}  // namespace
