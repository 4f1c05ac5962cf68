// Editing a tag where it stands, as a user does it: opened by a double-click, F2 on the marked tag
// or editTag; ended by Enter, Escape, a delimiter, Tab or a click elsewhere; the signals in their
// order, the refusals told, the editor's place and the rows flowing around it, left to right and
// right to left; and what assistive technology hears of the renamed tag.
#include <quoril/TagEdit.h>

#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using quoril::TagEdit;
using Log = std::vector<std::string>;

// Gives UTF-8 bytes, so log entries and expectations compare as plain strings and gtest can print
// them readably.
std::string Text(const QString& s) { return s.toStdString(); }

// Turns a reason into the last words of a "rejected" log entry; the expected logs in the tables
// spell the same words, so changing one here means changing it there too.
const char* ReasonName(TagEdit::RejectReason reason) {
    switch (reason) {
        case TagEdit::EmptyTag: return "empty";
        case TagEdit::DuplicateTag: return "duplicate";
        case TagEdit::TagLimitReached: return "limit";
        case TagEdit::TagTooLong: return "too long";
        case TagEdit::InvalidTag: return "invalid";
        case TagEdit::UnknownTag: return "unknown";
        case TagEdit::RefusedByModel: return "refused by the model";
    }
    // Reached only with a value that none of the cases names; the log then ends in "?" and the
    // comparison fails visibly.
    return "?";
}

/// The inline editor while it is shown, or null.
QLineEdit* ShownEditor(const TagEdit* edit) {
    // The search goes through all descendants, and a line edit can be there while hidden, so
    // visibility decides. The line edit still belongs to the widget tree: callers must not delete
    // it, and they ask again after keys that may have closed it.
    for (QLineEdit* line : edit->findChildren<QLineEdit*>())
        if (line->isVisible()) return line;
    return nullptr;
}

/// A form: the tags, then a line edit to leave to, shown and active; every signal of the tags
/// logged in order.
class Form {
public:
    // The members edit and after are made without a parent and handed to the window through its
    // layout, so the window deletes them and Form needs no destructor. The tests read the two raw
    // pointers only while the form lives.
    explicit Form(const QStringList& tags, Qt::LayoutDirection direction = Qt::LeftToRight)
        : edit(new TagEdit), after(new QLineEdit) {
        // Children without a direction of their own take over the window's, so setting it here
        // mirrors the tags as well.
        window.setLayoutDirection(direction);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(after);
        // The width decides where rows break. The reflow test relies on it: its first tags must
        // share a row, and its long text must still fit into one.
        window.resize(320, 200);
        window.show();
        // Without an active window there is no focus widget, and Press would fail at its first
        // key.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        // Set before the signals are connected, so filling the form leaves the log empty.
        edit->setTags(tags);
        // The entry reads "text", the index, then old>new: renaming the second of red, green, blue
        // to lime gives "text 1 green>lime".
        QObject::connect(edit, &TagEdit::tagTextChanged, [this](int i, const QString& previous, const QString& current) {
            log.push_back("text " + std::to_string(i) + " " + Text(previous) + ">" + Text(current));
        });
        QObject::connect(edit, &TagEdit::tagAdded, [this](const QString& t) { log.push_back("added " + Text(t)); });
        QObject::connect(edit, &TagEdit::tagRemoved, [this](const QString& t) { log.push_back("removed " + Text(t)); });
        QObject::connect(edit, &TagEdit::tagsEdited, [this] { log.push_back("edited"); });
        QObject::connect(edit, &TagEdit::tagsChanged,
                         [this](const QStringList& t) { log.push_back("changed " + Text(t.join(u','))); });
        // The refused text is logged as the signal carries it, so a test can tell that RED was
        // refused as typed and not in the spelling of the tag it collides with.
        QObject::connect(edit, &TagEdit::tagRejected, [this](const QString& t, TagEdit::RejectReason reason) {
            log.push_back("rejected " + Text(t) + " " + ReasonName(reason));
        });
        QObject::connect(edit, &TagEdit::removeRequested, [this](int i, const QString& t) {
            log.push_back("requested " + std::to_string(i) + " " + Text(t));
        });
    }

    /// Keys to whatever has the focus, as the user presses them. Besides text: '\r' Enter,
    /// '\x1b' Escape, '\b' Backspace, '\t' Tab, '^' Home, '>' Right, '<' Left, '~' F2, '#' Ctrl+V.
    static void Press(const std::string& keys) {
        // The focus is looked up anew for every key, since a key such as Tab moves it and the next
        // one must go where a user's would. A failed assertion here leaves only Press; the calling
        // test runs on.
        for (const char c : keys) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            switch (c) {
                case '\r': QTest::keyClick(focus, Qt::Key_Return); break;
                case '\x1b': QTest::keyClick(focus, Qt::Key_Escape); break;
                case '\b': QTest::keyClick(focus, Qt::Key_Backspace); break;
                case '\t': QTest::keyClick(focus, Qt::Key_Tab); break;
                case '^': QTest::keyClick(focus, Qt::Key_Home); break;
                case '>': QTest::keyClick(focus, Qt::Key_Right); break;
                case '<': QTest::keyClick(focus, Qt::Key_Left); break;
                case '~': QTest::keyClick(focus, Qt::Key_F2); break;
                case '#': QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier); break;
                // Everything without a case is typed as text, the delimiters comma, semicolon and
                // blank among them. The characters standing for keys, such as '^' or '#', can
                // therefore not be typed as text through Press.
                default: QTest::keyClicks(focus, QString(QChar(c))); break;
            }
        }
    }
    void DoubleClick(int index) {
        // The rectangle is read at the time of the call, so the click meets the tag where the
        // current layout has it. The point lies four pixels inside the left edge, at half height.
        const QRect r = edit->tagRect(index);
        const QPoint p(r.left() + 4, r.center().y());
        QTest::mouseClick(edit, Qt::LeftButton, {}, p);
        QTest::mouseDClick(edit, Qt::LeftButton, {}, p);
    }

    QWidget window;
    TagEdit* edit;
    QLineEdit* after;
    Log log;
};

enum class Open { EditTag, DoubleClick, F2 };

// Runs a table of key sequences, each on a fresh form with red, green and blue, and compares the
// whole log, the tags left and the state of the editor. A new behaviour usually needs just a new
// row.
TEST(TagEditInPlace, EditSequences) {
    struct Case {
        const char* name;
        Open open;
        int index;  // the tag opened; F2 marks it from the end with Left
        // Written in the codes of Form::Press. The editor opens with its text all selected, so a
        // first letter replaces the text, while '^' or '>' first drops the selection and keeps it.
        std::string keys;
        // The complete log in order, not a selection from it: an empty one demands that none of
        // the logged signals came.
        Log emitted;
        const char* tagsAfter;
        const char* editorText;  // still open with this text (all selected); nullptr: closed
        // Runs once the tags are set and before the edit opens, so a limit can be put on tags that
        // already exceed it. Left out, it is an empty function and is skipped.
        std::function<void(TagEdit&)> setUp = {};
    };
    // Two rows traced: ">\bx\r" on red drops the selection at the end, deletes the d, and with a
    // limit of 1 the x finds no room, so Enter offers "re" and is refused. "^>>,\r" on green goes
    // to the start and two to the right; the comma commits "gr", the remaining "een" becomes the
    // new tag's text, and Enter adds it. In "RED\rlime\r" no deletion is needed, because a refused
    // text is selected again and lime replaces it.
    const Case cases[] = {
        {"Enter renames", Open::EditTag, 1, "lime\r", {"text 1 green>lime", "edited", "changed red,lime,blue"},
         "red,lime,blue", nullptr},
        {"opened by a double-click", Open::DoubleClick, 0, "pink\r", {"text 0 red>pink", "edited", "changed pink,green,blue"},
         "pink,green,blue", nullptr},
        {"opened by F2 on the marked tag", Open::F2, 1, "lime\r", {"text 1 green>lime", "edited", "changed red,lime,blue"},
         "red,lime,blue", nullptr},
        {"the text is trimmed", Open::EditTag, 2, "\x20navy\x20\r", {"text 2 blue>navy", "edited", "changed red,green,navy"},
         "red,green,navy", nullptr},
        {"Escape cancels", Open::EditTag, 1, "lime\x1b", {}, "red,green,blue", nullptr},
        {"its own text changes nothing", Open::EditTag, 1, "green\r", {}, "red,green,blue", nullptr},
        {"itself in another case is no duplicate", Open::EditTag, 1, "GREEN\r",
         {"text 1 green>GREEN", "edited", "changed red,GREEN,blue"}, "red,GREEN,blue", nullptr},
        {"another tag's text is refused, the edit stays", Open::EditTag, 1, "RED\r", {"rejected RED duplicate"},
         "red,green,blue", "RED"},
        {"refused, then corrected", Open::EditTag, 1, "RED\rlime\r",
         {"rejected RED duplicate", "text 1 green>lime", "edited", "changed red,lime,blue"}, "red,lime,blue", nullptr},
        {"duplicates enabled", Open::EditTag, 1, "red\r", {"text 1 green>red", "edited", "changed red,red,blue"},
         "red,red,blue", nullptr, [](TagEdit& e) { e.setDuplicatesEnabled(true); }},
        {"typing stops at the length limit", Open::EditTag, 0, "yellow\r",
         {"text 0 red>yello", "edited", "changed yello,green,blue"}, "yello,green,blue", nullptr,
         [](TagEdit& e) { e.setMaximumTagLength(5); }},
        {"a tag longer than the limit, shortened too little: refused", Open::EditTag, 0, ">\bx\r",
         {"rejected re too long"}, "red,green,blue", "re", [](TagEdit& e) { e.setMaximumTagLength(1); }},
        {"nothing left removes the tag", Open::EditTag, 1, "\b\r", {"removed green", "edited", "changed red,blue"},
         "red,blue", nullptr},
        {"nothing left, with confirmRemoval: asked", Open::EditTag, 1, "\b\r", {"requested 1 green"}, "red,green,blue",
         nullptr, [](TagEdit& e) { e.setConfirmRemoval(true); }},
        {"a delimiter ends the tag and a new one follows it", Open::EditTag, 1, "lime,teal\r",
         {"text 1 green>lime", "edited", "changed red,lime,blue", "added teal", "edited", "changed red,lime,teal,blue"},
         "red,lime,teal,blue", nullptr},
        {"a delimiter in the middle: the rest starts the new tag", Open::EditTag, 1, "^>>,\r",
         {"text 1 green>gr", "edited", "changed red,gr,blue", "added een", "edited", "changed red,gr,een,blue"},
         "red,gr,een,blue", nullptr},
        {"delimiters go on splitting", Open::EditTag, 2, "a b c\r",
         {"text 2 blue>a", "edited", "changed red,green,a", "added b", "edited", "changed red,green,a,b", "added c",
          "edited", "changed red,green,a,b,c"},
         "red,green,a,b,c", nullptr},
        {"a delimiter, then Escape: the new tag goes, the edited one stays", Open::EditTag, 1, "lime;te\x1b",
         {"text 1 green>lime", "edited", "changed red,lime,blue"}, "red,lime,blue", nullptr},
        {"a delimiter with nothing before it is dropped", Open::EditTag, 1, "^,\r", {}, "red,green,blue", nullptr},
        {"a delimiter typed over the whole text is dropped, the text kept", Open::EditTag, 1, ",", {},
         "red,green,blue", "green"},
        {"a refused text before a delimiter stays", Open::EditTag, 1, "blue,", {"rejected blue duplicate"},
         "red,green,blue", "blue"},
        {"the new tag on the terms of typing: the limit", Open::EditTag, 1, "lime,teal\r",
         {"text 1 green>lime", "edited", "changed red,lime,blue", "rejected teal limit"}, "red,lime,blue", "teal",
         [](TagEdit& e) { e.setMaximumTagCount(3); }},
        {"a paste is typed: its delimiter ends the tag", Open::EditTag, 1, "#\r",
         {"text 1 green>lime", "edited", "changed red,lime,blue", "added teal", "edited", "changed red,lime,teal,blue"},
         "red,lime,teal,blue", nullptr, [](TagEdit&) { QGuiApplication::clipboard()->setText("lime,teal"); }},
        {"a paste without a delimiter goes into the text", Open::EditTag, 1, "^#\r",
         {"text 1 green>limegreen", "edited", "changed red,limegreen,blue"}, "red,limegreen,blue", nullptr,
         [](TagEdit&) { QGuiApplication::clipboard()->setText("lime"); }},
        {"the validator refuses", Open::EditTag, 0, "5\r", {"rejected 5 invalid"}, "red,green,blue", "5",
         [](TagEdit& e) { e.setValidator(new QIntValidator(10, 99, &e)); }},
        {"Tab commits as the focus leaves", Open::EditTag, 1, "lime\t",
         {"text 1 green>lime", "edited", "changed red,lime,blue"}, "red,lime,blue", nullptr},
        {"Tab with a refused text: told, and the tag keeps its text", Open::EditTag, 1, "RED\t",
         {"rejected RED duplicate"}, "red,green,blue", nullptr},
        {"Backspace in the emptied editor removes no other tag", Open::EditTag, 2, "\b\b\b\x1b", {}, "red,green,blue",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form({"red", "green", "blue"});
        if (c.setUp) c.setUp(*form.edit);
        // Needed for F2 above all: its keys go to the focus widget, and nothing has been opened
        // yet that could have taken the focus.
        form.edit->setFocus();
        switch (c.open) {
            case Open::EditTag: form.edit->editTag(c.index); break;
            case Open::DoubleClick: form.DoubleClick(c.index); break;
            // Left marks tags from the end backwards, so index i takes count - i presses: for
            // index 1 of three tags, "<<" passes blue and reaches green, then '~' opens it.
            case Open::F2: Form::Press(std::string(static_cast<size_t>(form.edit->count() - c.index), '<') + "~"); break;
        }
        QLineEdit* editor = ShownEditor(form.edit);
        ASSERT_NE(editor, nullptr) << "the editor opened";
        // Nothing has been committed yet, so the index still names the tag that was opened.
        EXPECT_EQ(editor->text(), form.edit->tags()[c.index]);
        EXPECT_EQ(editor->selectedText(), editor->text()) << "its text all selected";
        form.log.clear();  // a double-click's first click tells tagClicked
        Form::Press(c.keys);
        EXPECT_EQ(form.log, c.emitted);
        EXPECT_EQ(Text(form.edit->tags().join(u',')), c.tagsAfter);
        // Looked up again rather than reusing the earlier pointer, since the keys may have ended
        // the edit or begun one for a new tag. Null means that no line edit is shown at all,
        // neither in a tag's place nor after the tags.
        QLineEdit* open = ShownEditor(form.edit);
        if (c.editorText) {
            ASSERT_NE(open, nullptr) << "the edit stays open";
            EXPECT_EQ(Text(open->text()), c.editorText);
            // Where an edit stays open, its text must be selected again, so that the next typing
            // replaces it.
            EXPECT_EQ(open->selectedText(), open->text());
        } else {
            EXPECT_EQ(open, nullptr) << "the edit ended";
        }
    }
}

// A click anywhere else ends the edit as the focus leaving does: on another tag, on the free
// area after the tags, or on another widget.
TEST(TagEditInPlace, AClickElsewhereCommits) {
    for (const char* where : {"another tag", "the free area", "another widget"}) {
        SCOPED_TRACE(where);
        Form form({"red", "green", "blue"});
        form.edit->editTag(1);
        Form::Press("lime");
        // Made a std::string so that == compares the characters and not the addresses of the
        // literals.
        const std::string place = where;
        if (place == "another tag") {
            // The rectangle is asked for after lime was typed, so the click hits blue where it
            // stands beside the open editor.
            QTest::mouseClick(form.edit, Qt::LeftButton, {}, form.edit->tagRect(2).center());
        } else if (place == "the free area") {
            QTest::mouseClick(form.edit, Qt::LeftButton, {}, QPoint(form.edit->width() - 10, form.edit->height() - 10));
        } else {
            QTest::mouseClick(form.after, Qt::LeftButton);
            EXPECT_TRUE(form.after->hasFocus());
        }
        EXPECT_EQ(form.edit->tags(), (QStringList{"red", "lime", "blue"}));
        // Must stop the test here, since front() on an empty log is undefined.
        ASSERT_FALSE(form.log.empty());
        // Only the first entry is compared: the rename has to come before whatever else the click
        // brings about.
        EXPECT_EQ(form.log.front(), "text 1 green>lime");
        if (QLineEdit* open = ShownEditor(form.edit)) {
            EXPECT_TRUE(open->text().isEmpty()) << "only the editor at the end";
        }
    }
}

// The input method's text reaches the tag's editor as it reaches the one at the end: the widget
// has the focus and hands the events on.
TEST(TagEditInPlace, AnInputMethodComposesIntoTheTagsEditor) {
    Form form({"red", "green"});
    form.edit->editTag(1);
    // The focus is on the tag widget itself and not on its inner line edit, which is why the
    // events below are sent to form.edit.
    ASSERT_TRUE(form.edit->hasFocus());
    QInputMethodEvent composing(QString::fromUtf8("\xED\x95\x9C"), {});  // a syllable being composed
    QApplication::sendEvent(form.edit, &composing);
    // Its composition text is empty, which ends the composing; the commit string then takes the
    // place of the composed syllable instead of being added to it.
    QInputMethodEvent committed;
    committed.setCommitString(QString::fromUtf8("\xED\x95\x9C\xEA\xB8\x80"));
    QApplication::sendEvent(form.edit, &committed);
    QLineEdit* editor = ShownEditor(form.edit);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString::fromUtf8("\xED\x95\x9C\xEA\xB8\x80")) << "in place of the selected text";
    // Asked of the widget that has the focus, as an input method would do. An answer for the place
    // after the tags would fall outside the editor's geometry.
    const QRect cursor = form.edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(editor->geometry().contains(cursor.center())) << "the input method's window goes by the tag";
    Form::Press("\r");
    EXPECT_EQ(form.edit->tags(), (QStringList{"red", QString::fromUtf8("\xED\x95\x9C\xEA\xB8\x80")}));
}

TEST(TagEditInPlace, ALongPasteIsOneChangeOfTheEditor) {
    // The pasted characters go in as runs between the delimiters, not one by one: the editor's
    // text changes once for each run, whatever the paste's length.
    struct Case {
        const char* name;
        QString pasted;
        QStringList tags;    // after the paste, then Enter
        int changesAtMost;   // of the editor's text during the paste
    };
    // Different letters keep the second run from being refused as a duplicate of the first.
    const QString xs(1000, u'x'), ys(999, u'y');
    // The bounds allow one change for a run and one for the split between two. The second row
    // pastes 1000 + 1 + 999 = 2000 characters and may change the text three times; inserted one by
    // one they would change it about 2000 times.
    const Case cases[] = {
        {"a run", xs, {xs, "green"}, 1},
        {"two runs and a comma", xs + "," + ys, {xs, ys, "green"}, 3},
        {"a leading blank dropped and a line break", " " + xs + "\n" + ys, {xs, ys, "green"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form({"red", "green"});
        form.edit->editTag(0);  // the tag's text all selected: the paste replaces it
        QApplication::clipboard()->setText(c.pasted);
        int changes = 0;
        // Connected once the editor is open, so putting the tag's text into it is not counted.
        QObject::connect(form.edit, &TagEdit::editTextChanged, [&changes] { ++changes; });
        Form::Press("#");
        // Checked before Enter, which may change the editor's text once more. It is an upper
        // bound, so fewer changes pass too.
        EXPECT_LE(changes, c.changesAtMost);
        Form::Press("\r");
        EXPECT_EQ(form.edit->tags(), c.tags);
    }
}

TEST(TagEditInPlace, ReadOnlyEditsNothing) {
    Form form({"red", "green"});
    form.edit->setReadOnly(true);
    form.edit->setFocus();
    form.edit->editTag(0);
    EXPECT_EQ(ShownEditor(form.edit), nullptr) << "editTag";
    form.DoubleClick(1);
    EXPECT_EQ(ShownEditor(form.edit), nullptr) << "a double-click";
    // On an editable widget these keys would mark green, open it, replace its text with x and
    // commit; here the tags must come out unchanged.
    Form::Press("<~x\r");
    EXPECT_EQ(ShownEditor(form.edit), nullptr) << "F2";
    EXPECT_EQ(form.edit->tags(), (QStringList{"red", "green"}));

    // Made read-only while a tag is edited: the edit ends as when the focus leaves.
    form.edit->setReadOnly(false);
    form.edit->editTag(0);
    Form::Press("pink");
    // The typed text is committed and not thrown away: red becomes pink although the widget is
    // read-only from this call on.
    form.edit->setReadOnly(true);
    EXPECT_EQ(ShownEditor(form.edit), nullptr);
    EXPECT_EQ(form.edit->tags(), (QStringList{"pink", "green"}));
}

TEST(TagEditInPlace, TheProgramRemovingTheEditedTagClosesTheEdit) {
    Form form({"red", "green", "blue"});
    form.edit->editTag(1);
    Form::Press("lime");
    // Green moves from index 1 to 0 while it is edited. An edit that held on to its old index
    // would rename blue at Enter instead of green.
    form.edit->removeTag(0);
    ASSERT_NE(ShownEditor(form.edit), nullptr) << "a tag before it went: the edit follows its tag";
    Form::Press("\r");
    EXPECT_EQ(form.edit->tags(), (QStringList{"lime", "blue"}));
    // This time the edited tag itself goes, so there is nothing left to commit to, and its text
    // must not come back as a new tag.
    form.edit->editTag(0);
    form.edit->removeTag(0);
    EXPECT_EQ(form.edit->tags(), QStringList{"blue"});
    EXPECT_EQ(form.edit->editText(), QString()) << "the edit closed unsaved";
    const QLineEdit* editor = ShownEditor(form.edit);
    ASSERT_NE(editor, nullptr) << "the keys went back to the editor after the tags";
    // To the right of the only tag left, as the form runs left to right; this tells the editor at
    // the end from one in a tag's place.
    EXPECT_GT(editor->geometry().left(), form.edit->tagRect(0).right());
}

// The editor takes the tag's box (inside its one-pixel frame) and grows with its text; the tags
// after it flow on from its right edge or wrap to the next row, mirrored right to left.
TEST(TagEditInPlace, TheEditorStandsAtTheTagsPlaceAndTheRowsReflow) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        Form form({"alpha", "beta", "gamma", "delta", "epsilon"}, direction);
        TagEdit* edit = form.edit;
        const int spacing = edit->spacing();
        // The layout before editing is the yardstick for the whole test: opening the editor must
        // not move a tag, and Escape must bring every rectangle back.
        std::vector<QRect> before;
        for (int i = 0; i < edit->count(); ++i) before.push_back(edit->tagRect(i));
        // Without this the wrap of gamma below would prove nothing, as it might have stood on the
        // second row from the start.
        ASSERT_EQ(before[1].top(), before[2].top()) << "beta and gamma share the first row";

        edit->editTag(1);
        QLineEdit* editor = ShownEditor(edit);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->geometry(), before[1].adjusted(1, 1, -1, -1)) << "the tag's own box";
        for (int i = 0; i < edit->count(); ++i) EXPECT_EQ(edit->tagRect(i), before[i]) << "tag " << i << " stays";

        // Grown past the rest of the row: gamma wraps to the start of the next row, and the
        // tags after it follow it there.
        Form::Press("beta-with-a-much-longer-text");
        const QFontMetrics metrics = editor->fontMetrics();
        // Room for the text, one average character more, and the spacing on both sides. With an
        // advance of 150, an average width of 7 and a spacing of 3 the box is 150 + 7 + 6 = 163
        // wide.
        const int boxWidth = metrics.horizontalAdvance(editor->text()) + metrics.averageCharWidth() + 2 * spacing;
        // The box grows away from the edge where its row starts. Right to left, the right edge
        // stays; as QRect::right() is the last pixel inside, the left edge is right + 1 - width:
        // with right 299 and width 163 that is 137, and 137 + 163 - 1 is 299 again.
        const QRect box = rtl ? QRect(before[1].right() + 1 - boxWidth, before[1].top(), boxWidth, before[1].height())
                              : QRect(before[1].topLeft(), QSize(boxWidth, before[1].height()));
        ASSERT_LT(boxWidth, edit->width()) << "a text that fits the row";
        EXPECT_EQ(editor->geometry(), box.adjusted(1, 1, -1, -1));
        EXPECT_EQ(edit->tagRect(1), box);
        EXPECT_EQ(edit->tagRect(0), before[0]) << "the tag before it stays";
        const int rowPitch = before[0].height() + 2;  // rows stand two pixels apart
        const QRect gamma = edit->tagRect(2);
        // Wrapping moves a tag but does not resize it.
        EXPECT_EQ(gamma.size(), before[2].size());
        EXPECT_EQ(gamma.top(), before[1].top() + rowPitch) << "the next row";
        if (rtl)
            EXPECT_EQ(gamma.right(), before[0].right()) << "at the row's start, on the right";
        else
            EXPECT_EQ(gamma.left(), before[0].left()) << "at the row's start";
        // The gap is exactly the spacing. With gamma's last pixel at 79 and a spacing of 3, delta
        // starts at 83 and leaves 80 to 82 free; right to left the same sum runs the other way.
        const QRect delta = edit->tagRect(3);
        EXPECT_EQ(delta.top(), gamma.top());
        if (rtl)
            EXPECT_EQ(delta.right(), gamma.left() - 1 - spacing);
        else
            EXPECT_EQ(delta.left(), gamma.right() + 1 + spacing);

        // Escape: every tag where it was.
        Form::Press("\x1b");
        EXPECT_EQ(ShownEditor(edit), nullptr);
        for (int i = 0; i < edit->count(); ++i) EXPECT_EQ(edit->tagRect(i), before[i]) << "tag " << i;
    }
}

// A new tag begun by a delimiter stands between the tag it follows and the next one.
TEST(TagEditInPlace, ANewTagsEditorStandsAfterTheTagItFollows) {
    Form form({"alpha", "beta", "gamma"});
    TagEdit* edit = form.edit;
    const int spacing = edit->spacing();
    edit->editTag(0);
    // Right comes first because it drops the selection: a comma typed over the whole selected text
    // would be discarded and no new tag begun.
    Form::Press(">,");  // after its text
    QLineEdit* editor = ShownEditor(edit);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->text().isEmpty());
    const QRect alpha = edit->tagRect(0), beta = edit->tagRect(1);
    // Growing the geometry by a pixel on every side undoes the inset of the frame, which makes the
    // box comparable with the rectangles of the tags.
    const QRect box = editor->geometry().adjusted(-1, -1, 1, 1);
    EXPECT_EQ(box.left(), alpha.right() + 1 + spacing);
    EXPECT_EQ(box.top(), alpha.top());
    EXPECT_EQ(box.height(), alpha.height());
    EXPECT_EQ(beta.left(), box.right() + 1 + spacing) << "beta makes room for it";
    Form::Press("new\r");
    // Enter puts the new tag at index 1, where its editor stood, and not at the end of the list.
    EXPECT_EQ(edit->tags(), (QStringList{"alpha", "new", "beta", "gamma"}));
}

// The completer's suggestions serve the tag's editor as they serve the one at the end: a picked
// suggestion becomes the tag's text at once; Escape closes the popup first, then the edit.
TEST(TagEditInPlace, SuggestionsAreOfferedInTheTagsEditor) {
    // QTest delivers a key straight to the widget it is given, so an open popup has to be
    // addressed itself, as it would receive the user's keys. Once it has closed, the same call
    // reaches the focus widget.
    const auto press = [](Qt::Key key) {
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : QApplication::focusWidget(), key);
    };
    for (const bool pick : {true, false}) {
        SCOPED_TRACE(pick ? "picked" : "escaped");
        Form form({"cherry", "banana"});
        QCompleter completer(QStringList{"apple", "apricot", "avocado"});
        form.edit->setCompleter(&completer);
        form.edit->editTag(1);
        Form::Press("ap");
        // Lets pending events run before the popup is checked.
        QApplication::processEvents();
        ASSERT_TRUE(completer.popup()->isVisible());
        if (pick) {
            // "ap" matches apple and apricot. The first Down marks apple, the second apricot, and
            // Return on the popup takes it; no further Enter follows, so the pick itself must have
            // committed the tag.
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            press(Qt::Key_Return);
            EXPECT_EQ(form.edit->tags(), (QStringList{"cherry", "apricot"}));
            EXPECT_EQ(ShownEditor(form.edit), nullptr);
        } else {
            press(Qt::Key_Escape);
            EXPECT_FALSE(completer.popup()->isVisible());
            ASSERT_NE(ShownEditor(form.edit), nullptr) << "the first Escape closes the popup only";
            EXPECT_EQ(ShownEditor(form.edit)->text(), QString("ap"));
            press(Qt::Key_Escape);
            EXPECT_EQ(ShownEditor(form.edit), nullptr);
            EXPECT_EQ(form.edit->tags(), (QStringList{"cherry", "banana"}));
        }
        EXPECT_FALSE(completer.popup()->isVisible());
        // The completer is a local declared after the form and is destroyed before it, so it is
        // detached while both still exist.
        form.edit->setCompleter(nullptr);
    }
}

/// Records the name-changed events about the tags' items, with the name the item has then.
std::vector<std::string>* heard = nullptr;
// Qt takes a plain function pointer as its update handler, which can capture nothing; that is why
// the target list is reached through a global.
void RecordNames(QAccessibleEvent* event) {
    // An event that carries a QObject is about a widget; the tags' items are reported through
    // their interface alone, with a null object.
    if (!heard || event->type() != QAccessible::NameChanged || event->object()) return;
    QAccessibleInterface* item = event->accessibleInterface();
    if (!item || item->role() != QAccessible::ListItem) return;
    // The name is read while the event is being handled, so an event sent before the item has its
    // new text would be recorded with the old one.
    heard->push_back(Text(item->text(QAccessible::Name)) + " at " + std::to_string(item->parent()->indexOfChild(item)));
}

TEST(TagEditInPlace, AssistiveTechnologyHearsTheRenamedItemsNewName) {
    Form form({"red", "green", "blue"});
    QPlatformAccessibility* accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(accessibility, nullptr);
    // Qt passes accessibility updates on only while accessibility is active, and in a test run no
    // assistive tool has switched it on.
    accessibility->setActive(true);
    std::vector<std::string> events;
    heard = &events;
    // Installing replaces the handler in place, so the previous one is kept to be put back after
    // the edit.
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&RecordNames);

    QAccessibleInterface* outer = QAccessible::queryAccessibleInterface(form.edit);
    QAccessibleInterface* list = nullptr;
    // The list is found by its role, so its position among the children may change. If there is no
    // interface, the loop does not run and the assertion below reports it.
    for (int i = 0; outer && i < outer->childCount(); ++i)
        if (outer->child(i)->role() == QAccessible::List) list = outer->child(i);
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* item = list->child(1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(QAccessible::Name), QString("green"));
    // Taken before the rename and compared after it: an item removed and made anew would carry the
    // right name but could be caught by its id.
    const QAccessible::Id id = QAccessible::uniqueId(item);

    form.edit->editTag(1);
    Form::Press("lime\r");
    // Put back before the results are compared, so that no later event is written into the local
    // list.
    QAccessible::installUpdateHandler(previous);
    heard = nullptr;
    accessibility->setActive(false);

    // Exactly one event is expected: a second announcement of the same rename, or one about a
    // neighbouring tag, fails here.
    EXPECT_EQ(events, std::vector<std::string>{"lime at 1"});
    EXPECT_EQ(QAccessible::uniqueId(list->child(1)), id) << "the same item, renamed";
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QString("lime"));
}

}  // namespace
