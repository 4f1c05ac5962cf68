// What a screen reader user hears of the changes they make in the widget: each told once, in
// words, through a notification that shows (the one thing Orca voices whatever has the focus);
// and the inline editor named as the field and described by its hint whenever the keyboard
// reaches it. Read as a tool reads it, through Qt's accessibility switched on.
#include <quoril/TagEdit.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using quoril::TagEdit;

const QString kHint = QStringLiteral("Type a tag, then Enter");

/// What tools were told while a Listening lives.
struct Told {
    std::vector<std::string> announced;  // the notifications shown, by name
    std::vector<QAccessible::Id> shown;   // and by id
    struct Focus {
        QAccessible::Role role;
        std::string name;
        std::string description;
    };
    std::vector<Focus> focused;
    /// Both in the order told: "said: TEXT", "focus: NAME".
    std::vector<std::string> sequence;
    /// What the inline editor told of its text: "inserted", "removed", "updated", "selected".
    std::vector<std::string> editorText;
};
Told* told = nullptr;

std::string Text(const QString& s) { return s.toStdString(); }

void Record(QAccessibleEvent* event) {
    QAccessibleInterface* iface = told ? event->accessibleInterface() : nullptr;
    if (!iface) return;
    if (event->type() == QAccessible::ObjectShow && iface->role() == QAccessible::Notification) {
        told->announced.push_back(Text(iface->text(QAccessible::Name)));
        told->shown.push_back(event->uniqueId());
        told->sequence.push_back("said: " + told->announced.back());
    }
    if (qobject_cast<QLineEdit*>(event->object()) && event->object()->parent() &&
        qobject_cast<TagEdit*>(event->object()->parent())) {
        switch (event->type()) {
            case QAccessible::TextInserted: told->editorText.push_back("inserted"); break;
            case QAccessible::TextRemoved: told->editorText.push_back("removed"); break;
            case QAccessible::TextUpdated: told->editorText.push_back("updated"); break;
            case QAccessible::TextSelectionChanged: told->editorText.push_back("selected"); break;
            default: break;
        }
    }
    if (event->type() == QAccessible::Focus) {
        told->focused.push_back(
            {iface->role(), Text(iface->text(QAccessible::Name)), Text(iface->text(QAccessible::Description))});
        told->sequence.push_back("focus: " + told->focused.back().name);
    }
}

/// Qt's accessibility on, as a tool's connection turns it on, with its events recorded.
class Listening {
public:
    Listening() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        previous_ = QAccessible::installUpdateHandler(&Record);
        told = &told_;
    }
    ~Listening() {
        QAccessible::installUpdateHandler(previous_);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        told = nullptr;
    }
    /// What was told since the last call, once the events under way are over.
    Told Take() {
        // Twice: an accessible action is carried out from the event loop, and what it told
        // follows it there.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        return std::exchange(told_, {});
    }

private:
    Told told_;
    QAccessible::UpdateHandler previous_ = nullptr;
};

/// A form as a user meets it: a name field, then the tags with their "&Tags" label, the focus in
/// the name field. In English, whatever the machine's language.
class Form {
public:
    Form() : name(new QLineEdit), label(new QLabel("&Tags")), edit(new TagEdit) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(name);
        layout->addWidget(label);
        layout->addWidget(edit);
        label->setBuddy(edit);
        edit->setPlaceholderText(kHint);
        window.resize(320, 200);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        name->setFocus();
    }
    ~Form() { QLocale::setDefault(QLocale::c()); }

    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    /// Into the tags, by Tab from the name field.
    void Enter() {
        Press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), edit);
    }
    QAccessibleInterface* Editor() const {
        QAccessibleInterface* outer = QAccessible::queryAccessibleInterface(edit);
        for (int i = 0; outer && i < outer->childCount(); ++i)
            if (QAccessibleInterface* child = outer->child(i); child && child->role() == QAccessible::EditableText)
                return child;
        return nullptr;
    }

    QWidget window;
    QLineEdit* name;
    QLabel* label;
    TagEdit* edit;
};

struct ChangeCase {
    const char* name;
    QStringList tags;                      // set by the program first: told nothing
    std::function<void(Form&)> configure;  // options, or null
    std::function<void(Form&)> act;        // what the user does, in the tags
    std::vector<std::string> heard;        // in order, one notification each
    QStringList after;
};

void Typed(const char* text) {
    Form::Type(text);
    Form::Press(Qt::Key_Return);
}

/// Removes tag index through the item's "Remove" action, as a screen reader user would.
void RemoveByAction(Form& form, int index) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form.edit)->child(0);
    ASSERT_NE(list, nullptr);
    list->child(index)->actionInterface()->doAction(QStringLiteral("Remove"));
}

/// Each key an event of its own, what it told said before the next.
void SelectAllAndDelete() {
    Form::Press(Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents();
    Form::Press(Qt::Key_Delete);
}

TEST(TagEditAnnouncements, EachChangeTheUserMakesIsToldOnceInWords) {
    const ChangeCase cases[] = {
        {"a typed tag and the count", {}, nullptr, [](Form&) { Typed("alpha"); }, {"alpha added, 1 tag"}, {"alpha"}},
        {"the count past one", {"alpha"}, nullptr, [](Form&) { Typed("beta"); }, {"beta added, 2 tags"},
         {"alpha", "beta"}},
        {"a typed delimiter adds too", {"alpha"}, nullptr, [](Form&) { Form::Type("beta,"); }, {"beta added, 2 tags"},
         {"alpha", "beta"}},
        {"a duplicate refused with its reason", {"alpha"}, nullptr, [](Form&) { Typed("alpha"); },
         {"alpha is already a tag"}, {"alpha"}},
        {"the limit", {"alpha"}, [](Form& f) { f.edit->setMaximumTagCount(1); }, [](Form&) { Typed("beta"); },
         {"beta not added, at most 1 tag"}, {"alpha"}},
        {"the limit past one", {"alpha", "beta"}, [](Form& f) { f.edit->setMaximumTagCount(2); },
         [](Form&) { Typed("gamma"); }, {"gamma not added, at most 2 tags"}, {"alpha", "beta"}},
        {"an unknown tag where only suggestions count", {},
         [](Form& f) {
             f.edit->setCompleter(new QCompleter(QStringList{"alpha", "beta"}, f.edit));
             f.edit->setCompletionsOnly(true);
         },
         [](Form&) { Typed("zeta"); }, {"zeta is not a known tag"}, {}},
        {"Return on blanks alone: what its beep means", {"alpha"},
         [](Form& f) {
             f.edit->setLeadingSpaceIgnored(false);
             f.edit->setDelimiters(TagEdit::Comma);
         },
         [](Form&) {
             Form::Type("  ");
             Form::Press(Qt::Key_Return);
         },
         {"Empty tag not added"}, {"alpha"}},
        {"a paste too long", {"alpha"}, [](Form& f) { f.edit->setMaximumTagLength(4); },
         [](Form&) {
             QGuiApplication::clipboard()->setText("beta,gamma");
             Form::Press(Qt::Key_V, Qt::ControlModifier);
         },
         {"1 tag pasted. gamma is too long, at most 4 characters"}, {"alpha", "beta"}},
        {"a dragged tag by its new place", {"alpha", "beta", "gamma"}, nullptr,
         [](Form& f) {
             const QPoint from = f.edit->tagRect(2).center();
             const QPoint to = f.edit->tagRect(0).topLeft() + QPoint(2, f.edit->tagRect(0).height() / 2);
             QTest::mousePress(f.edit, Qt::LeftButton, {}, from);
             for (int step = 1; step <= 8; ++step) {
                 QMouseEvent move(QEvent::MouseMove, from + (to - from) * step / 8, f.edit->mapToGlobal(from + (to - from) * step / 8),
                                  Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                 QApplication::sendEvent(f.edit, &move);
             }
             QTest::mouseRelease(f.edit, Qt::LeftButton, {}, to);
         },
         {"gamma moved to 1 of 3"}, {"gamma", "alpha", "beta"}},
        {"Backspace in the empty editor names the tag", {"alpha", "beta"}, nullptr,
         [](Form&) {
             Form::Press(Qt::Key_End);
             Form::Press(Qt::Key_Backspace);
         },
         {"beta removed"}, {"alpha"}},
        {"Delete on the marked tag names it", {"alpha", "beta", "gamma"}, nullptr,
         [](Form&) {
             Form::Press(Qt::Key_Left);
             Form::Press(Qt::Key_Left);
             Form::Press(Qt::Key_Delete);
         },
         {"beta removed"}, {"alpha", "gamma"}},
        {"the Remove action names it", {"alpha", "beta", "gamma"}, nullptr, [](Form& f) { RemoveByAction(f, 0); },
         {"alpha removed"}, {"beta", "gamma"}},
        {"clearing names a few", {"alpha", "beta", "gamma"}, nullptr, [](Form&) { SelectAllAndDelete(); },
         {"3 tags selected", "alpha, beta, and gamma removed"}, {}},
        {"clearing counts many", {"a", "b", "c", "d"}, nullptr, [](Form&) { SelectAllAndDelete(); },
         {"4 tags selected", "4 tags removed"}, {}},
        {"cut names the tag", {"alpha"}, nullptr, [](Form&) { Form::Press(Qt::Key_X, Qt::ControlModifier); },
         {"alpha removed"}, {}},
        {"a paste by its count", {"alpha"}, nullptr,
         [](Form&) {
             QGuiApplication::clipboard()->setText("beta,gamma,delta");
             Form::Press(Qt::Key_V, Qt::ControlModifier);
         },
         {"3 tags pasted"}, {"alpha", "beta", "gamma", "delta"}},
        {"a paste into the editor, then its refusals, told together", {"alpha"}, nullptr,
         [](Form&) {
             QGuiApplication::clipboard()->setText("alpha,beta");
             Form::Press(Qt::Key_End);
             Form::Press(Qt::Key_V, Qt::ControlModifier);
         },
         {"1 tag pasted. alpha is already a tag"}, {"alpha", "beta"}},
        {"an undo by what it took back", {"alpha"}, nullptr,
         [](Form&) {
             Typed("beta");
             Form::Press(Qt::Key_Z, Qt::ControlModifier);
         },
         {"beta added, 2 tags. beta removed"}, {"alpha"}},
        {"a tag edited in place by its new text", {"alpha", "beta"}, nullptr,
         [](Form& f) {
             f.edit->editTag(0);
             Form::Type("gamma");
             Form::Press(Qt::Key_Return);
         },
         {"alpha changed to gamma"}, {"gamma", "beta"}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        form.edit->setTags(c.tags);
        if (c.configure) c.configure(form);
        Listening listening;
        form.Enter();
        (void)listening.Take();
        c.act(form);
        EXPECT_EQ(listening.Take().announced, c.heard);
        EXPECT_EQ(form.edit->tags(), c.after);
    }
}

/// Keys pressed one by one, as a user presses them: what each told is said before the next.
void Keys(std::initializer_list<QKeyCombination> keys) {
    for (const QKeyCombination key : keys) {
        Form::Press(key.key(), key.keyboardModifiers());
        QCoreApplication::sendPostedEvents();
    }
}

/// Ctrl+click on tag index.
void CtrlClick(Form& f, int index) {
    QTest::mouseClick(f.edit, Qt::LeftButton, Qt::ControlModifier, f.edit->tagRect(index).center());
}

// A screen reader hears the mark move with Shift as it moves without: the words tell what the
// selection gained or lost.
TEST(TagEditAnnouncements, TheUsersSelectionIsToldInWords) {
    struct Case {
        const char* name;
        QStringList tags;
        std::function<void(Form&)> act;  // from the empty editor
        std::vector<std::string> heard;
    };
    const QStringList three{"alpha", "beta", "gamma"};
    const Case cases[] = {
        {"Shift+Left from the editor selects the last tag", three,
         [](Form&) { Keys({Qt::SHIFT | Qt::Key_Left}); }, {"gamma selected"}},
        {"each Shift+Left the tag it adds", three,
         [](Form&) { Keys({Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Left}); }, {"gamma selected", "beta selected"}},
        {"a selection that shrinks: the tag it lost", three,
         [](Form&) { Keys({Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Right}); },
         {"gamma selected", "beta selected", "beta not selected"}},
        {"Shift+Home: the count selected", three,
         [](Form&) { Keys({Qt::Key_Left, Qt::SHIFT | Qt::Key_Home}); }, {"3 tags selected"}},
        {"Ctrl+A: the count", three, [](Form&) { Keys({Qt::CTRL | Qt::Key_A}); }, {"3 tags selected"}},
        {"Ctrl+A over one tag names it", {"alpha"}, [](Form&) { Keys({Qt::CTRL | Qt::Key_A}); }, {"alpha selected"}},
        {"Ctrl+A again changes nothing and says nothing", three,
         [](Form&) { Keys({Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_A}); }, {"3 tags selected"}},
        {"Escape clears a selection", three, [](Form&) { Keys({Qt::CTRL | Qt::Key_A, Qt::Key_Escape}); },
         {"3 tags selected", "Selection cleared"}},
        {"Escape clears one tag: its name", three,
         [](Form&) { Keys({Qt::SHIFT | Qt::Key_Left, Qt::Key_Escape}); }, {"gamma selected", "gamma not selected"}},
        {"Ctrl+click adds a tag and takes it out", three,
         [](Form& f) {
             CtrlClick(f, 0);
             QCoreApplication::sendPostedEvents();
             CtrlClick(f, 2);
             QCoreApplication::sendPostedEvents();
             CtrlClick(f, 0);
         },
         {"alpha selected", "gamma selected", "alpha not selected"}},
        {"the selectAll slot a program's menu calls", three, [](Form& f) { f.edit->selectAll(); },
         {"3 tags selected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        form.edit->setTags(c.tags);
        Listening listening;
        form.Enter();
        (void)listening.Take();
        c.act(form);
        EXPECT_EQ(listening.Take().announced, c.heard);
    }
}

// A screen reader speaks in the order it is told: what the user did, then where the keys went.
TEST(TagEditAnnouncements, WhatWasDoneIsToldBeforeWhereTheKeysWent) {
    struct Case {
        const char* name;
        QStringList tags;
        std::vector<QKeyCombination> keys;  // from the empty editor; the last one's telling checked
        std::vector<std::string> sequence;
    };
    const QStringList three{"alpha", "beta", "gamma"};
    const Case cases[] = {
        {"Delete: the removal, then the tag the mark went to", three, {Qt::Key_Left, Qt::Key_Left, Qt::Key_Delete},
         {"said: beta removed", "focus: gamma"}},
        {"Delete on the last tag: the mark goes to the one before", three, {Qt::Key_Left, Qt::Key_Delete},
         {"said: gamma removed", "focus: beta"}},
        {"the only tag deleted: the editor", {"alpha"}, {Qt::Key_Left, Qt::Key_Delete},
         {"said: alpha removed", "focus: Tags"}},
        {"Shift+Left: the selection, then the tag marked", three, {Qt::SHIFT | Qt::Key_Left},
         {"said: gamma selected", "focus: gamma"}},
        {"a plain Left says only the tag", three, {Qt::Key_Left}, {"focus: gamma"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        form.edit->setTags(c.tags);
        Listening listening;
        form.Enter();
        for (size_t i = 0; i + 1 < c.keys.size(); ++i) Keys({c.keys[i]});
        (void)listening.Take();
        Keys({c.keys.back()});
        EXPECT_EQ(listening.Take().sequence, c.sequence);
    }
}

/// Drags tag `from` with the mouse to the place before tag `to`.
void Drag(Form& f, int from, int to) {
    const QPoint start = f.edit->tagRect(from).center();
    const QPoint end = f.edit->tagRect(to).topLeft() + QPoint(2, f.edit->tagRect(to).height() / 2);
    QTest::mousePress(f.edit, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 8; ++step) {
        const QPoint at = start + (end - start) * step / 8;
        QMouseEvent move(QEvent::MouseMove, at, f.edit->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.edit, &move);
    }
    QTest::mouseRelease(f.edit, Qt::LeftButton, {}, end);
}

/// A list model that refuses to remove rows.
class KeepingModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    bool removeRows(int, int, const QModelIndex& = {}) override { return false; }
};

// A row the program made disabled cannot be removed or moved by the user: said so, by the tag's
// name, not as a refusal of the model's own.
TEST(TagEditAnnouncements, ATagTheModelForbidsIsToldAsSuch) {
    struct Case {
        const char* name;
        int disabled;                   // the row without Qt::ItemIsEnabled, or -1
        bool modelRefuses;              // the model answers false to removeRows
        std::function<void(Form&)> act;  // from the empty editor
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"Delete on the marked tag", 1, false, [](Form&) { Keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Delete}); },
         {"beta cannot be removed"}},
        {"Backspace in the empty editor", 2, false, [](Form&) { Keys({Qt::Key_Backspace}); },
         {"gamma cannot be removed"}},
        {"every tag selected and deleted", 1, false, [](Form&) { Keys({Qt::CTRL | Qt::Key_A, Qt::Key_Delete}); },
         {"3 tags selected", "beta cannot be removed"}},
        {"a selection dragged along with it", 1, false,
         [](Form& f) {
             CtrlClick(f, 1);
             QCoreApplication::sendPostedEvents();
             CtrlClick(f, 2);
             QCoreApplication::sendPostedEvents();
             Drag(f, 2, 0);
         },
         {"beta selected", "gamma selected", "beta cannot be moved"}},
        {"the model's own refusal", -1, true, [](Form&) { Keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Delete}); },
         {"beta not changed, the list refused it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        QStandardItemModel standard;
        KeepingModel keeping;
        if (c.modelRefuses) {
            keeping.setStringList({"alpha", "beta", "gamma"});
            form.edit->setModel(&keeping);
        } else {
            for (const char* tag : {"alpha", "beta", "gamma"}) standard.appendRow(new QStandardItem(tag));
            if (c.disabled >= 0) standard.item(c.disabled)->setEnabled(false);
            form.edit->setModel(&standard);
        }
        Listening listening;
        form.Enter();
        (void)listening.Take();
        c.act(form);
        EXPECT_EQ(listening.Take().announced, c.heard);
        EXPECT_EQ(form.edit->tags(), QStringList({"alpha", "beta", "gamma"})) << "nothing changed";
        form.edit->setModel(nullptr);
    }
}

// A refused text stays in the editor, selected. A screen reader that reads the selection before
// the editor's older text events (as it does after an input method's commit) would call a text
// written again "Selection deleted": the text is selected where it stands, written again only
// when trimming changed it.
TEST(TagEditAnnouncements, ARefusedTextIsSelectedWhereItStands) {
    struct Case {
        const char* name;
        const char* typed;
        std::vector<std::string> editorText;  // what the editor told once Enter refused it
    };
    const Case cases[] = {
        {"a duplicate", "alpha", {"selected"}},
        {"a duplicate trimmed: the trimmed text written", "alpha  ", {"updated", "selected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        form.edit->setTags({"alpha"});
        form.edit->setDelimiters(TagEdit::Comma);  // blanks are typed, and trimmed
        Listening listening;
        form.Enter();
        Form::Type(c.typed);
        (void)listening.Take();
        Form::Press(Qt::Key_Return);
        const Told t = listening.Take();
        EXPECT_EQ(t.editorText, c.editorText);
        EXPECT_EQ(t.announced, std::vector<std::string>{"alpha is already a tag"});
        EXPECT_EQ(form.edit->editText(), QString("alpha"));
        EXPECT_EQ(form.Editor()->textInterface()->selectionCount(), 1) << "selected, to correct or type over";
    }
}

TEST(TagEditAnnouncements, WhatTheProgramDoesIsNotTold) {
    Form form;
    Listening listening;
    form.Enter();
    form.edit->setTags({"alpha", "beta"});
    form.edit->addTag("gamma");
    form.edit->removeTag(0);
    form.edit->moveTag(0, 1);
    form.edit->setSelectedIndexes({0, 1});
    form.edit->setSelectedIndexes({});
    form.edit->clear();
    EXPECT_EQ(listening.Take().announced, std::vector<std::string>{});
    Typed("delta");  // and the user's next change is still told
    EXPECT_EQ(listening.Take().announced, std::vector<std::string>{"delta added, 1 tag"});
}

TEST(TagEditAnnouncements, AnAnnouncementIsANotificationInAStatusRegionOfTheWidget) {
    // Orca voices a notification that shows, and speaks no role for one under a status bar; it
    // reads the notification after it was shown.
    Form form;
    Listening listening;
    form.Enter();
    (void)listening.Take();
    Typed("alpha");
    const Told t = listening.Take();
    ASSERT_EQ(t.shown.size(), 1u);
    QAccessibleInterface* shown = QAccessible::accessibleInterface(t.shown.front());
    ASSERT_NE(shown, nullptr) << "still there for the screen reader to read";
    EXPECT_EQ(shown->text(QAccessible::Name), QString("alpha added, 1 tag"));
    QAccessibleInterface* region = shown->parent();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->role(), QAccessible::StatusBar);
    EXPECT_GE(region->indexOfChild(shown), 0);
    ASSERT_NE(region->parent(), nullptr);
    EXPECT_EQ(region->parent()->object(), form.edit) << "the widget's own";
    EXPECT_TRUE(shown->state().invisible == false && region->state().invisible) << "told, not drawn";
}

TEST(TagEditAnnouncements, TheEditorIsNamedAsTheFieldAndDescribedByTheHint) {
    Form form;
    Listening listening;
    form.Enter();
    Form::Press(Qt::Key_End);
    QAccessibleInterface* editor = form.Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(QAccessible::Name), QString("Tags")) << "the label's text, without its &";
    EXPECT_EQ(editor->text(QAccessible::Description), kHint);
    Typed("alpha");
    EXPECT_EQ(editor->text(QAccessible::Description), kHint) << "the hint, though no longer drawn";

    form.edit->setAccessibleName("Keywords");
    form.edit->setPlaceholderText("One word each");
    form.name->setFocus();
    form.Enter();
    (void)listening.Take();
    EXPECT_EQ(editor->text(QAccessible::Name), QString("Keywords")) << "a name the program gives wins";
    EXPECT_EQ(editor->text(QAccessible::Description), QString("One word each"));
}

struct FocusCase {
    const char* name;
    std::function<void(Form&)> reach;  // from the name field
};

TEST(TagEditAnnouncements, ReachingTheEditorTellsItFocusedNamedAndDescribed) {
    const FocusCase cases[] = {
        {"Tab", [](Form&) { Form::Press(Qt::Key_Tab); }},
        {"the label's shortcut", [](Form& f) { QTest::keyClick(&f.window, Qt::Key_T, Qt::AltModifier); }},
        {"End from a marked tag",
         [](Form&) {
             Form::Press(Qt::Key_Tab);
             Form::Press(Qt::Key_Left);
             Form::Press(Qt::Key_End);
         }},
        {"Escape from a marked tag",
         [](Form&) {
             Form::Press(Qt::Key_Tab);
             Form::Press(Qt::Key_Left);
             Form::Press(Qt::Key_Escape);
         }},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        form.edit->setTags({"alpha"});
        Listening listening;
        c.reach(form);
        ASSERT_EQ(QApplication::focusWidget(), form.edit);
        const Told t = listening.Take();
        ASSERT_FALSE(t.focused.empty());
        const Told::Focus& last = t.focused.back();
        EXPECT_EQ(last.role, QAccessible::EditableText) << "the editor has the screen reader's focus last";
        EXPECT_EQ(last.name, "Tags");
        EXPECT_EQ(last.description, Text(kHint));
    }
}

TEST(TagEditAnnouncements, AMarkedTagKeepsTheFocusItTook) {
    // Tabbing back into the widget with a tag marked: the tag is where the keys go.
    Form form;
    form.edit->setTags({"alpha", "beta"});
    Listening listening;
    form.Enter();
    Form::Press(Qt::Key_Left);
    form.name->setFocus();
    (void)listening.Take();
    form.Enter();
    const Told t = listening.Take();
    ASSERT_FALSE(t.focused.empty());
    EXPECT_EQ(t.focused.back().role, QAccessible::ListItem);
    EXPECT_EQ(t.focused.back().name, "beta");
}

TEST(TagEditAnnouncements, AcceptingTagsMovesNoFocus) {
    Form form;
    Listening listening;
    form.Enter();
    (void)listening.Take();
    int moves = 0;
    QObject::connect(qApp, &QApplication::focusChanged, &form.window, [&moves] { ++moves; });
    // Each key is an event of its own, as the user presses it.
    std::vector<std::string> heard;
    std::vector<Told::Focus> focused;
    const auto take = [&] {
        Told t = listening.Take();
        heard.insert(heard.end(), t.announced.begin(), t.announced.end());
        focused.insert(focused.end(), t.focused.begin(), t.focused.end());
    };
    for (const char* text : {"alpha\r", "beta ", "alpha\r"}) {
        for (const char* c = text; *c; ++c) {
            if (*c == '\r')
                Form::Press(Qt::Key_Return);
            else
                Form::Type(std::string(1, *c).c_str());
            take();
        }
    }
    EXPECT_EQ(moves, 0);
    EXPECT_TRUE(focused.empty()) << "no focus event for what the user did not move";
    EXPECT_EQ(heard, (std::vector<std::string>{"alpha added, 1 tag", "beta added, 2 tags", "alpha is already a tag"}));
}

// The suggestions' popup opening at the first letter and closing at the second, mid-word: the
// field is not told again (a screen reader would read "Tags text. ex. Type a tag" over the
// typing), and the word goes on.
TEST(TagEditAnnouncements, SuggestionsComingAndGoingTellNoFocus) {
    Form form;
    auto* completer = new QCompleter(QStringList{"echo", "epsilon", "eta"}, form.edit);
    form.edit->setCompleter(completer);
    Listening listening;
    form.Enter();
    (void)listening.Take();
    std::vector<bool> shown;
    for (const char* key : {"e", "x", "i", "t"}) {
        Form::Type(key);
        QCoreApplication::processEvents();
        shown.push_back(completer->popup()->isVisible());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false})) << "the popup opened and closed mid-word";
    Form::Press(Qt::Key_Return);
    const Told t = listening.Take();
    EXPECT_TRUE(t.focused.empty()) << "focus told " << t.focused.size() << " times, first to "
                                   << (t.focused.empty() ? "" : t.focused.front().name);
    EXPECT_EQ(t.announced, std::vector<std::string>{"exit added, 1 tag"});
    EXPECT_EQ(QApplication::focusWidget(), form.edit);
}

}  // namespace
