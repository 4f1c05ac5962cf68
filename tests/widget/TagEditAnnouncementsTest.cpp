// What a screen reader user hears of the changes they make in the widget: each told once, in
// words, through a notification that shows (the one thing Orca voices whatever has the focus);
// and the inline editor named as the field and described by its hint whenever the keyboard
// reaches it. Read as a tool reads it, through Qt's accessibility switched on.
#include <quoril/TagEdit.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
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
};
Told* told = nullptr;

std::string Text(const QString& s) { return s.toStdString(); }

void Record(QAccessibleEvent* event) {
    QAccessibleInterface* iface = told ? event->accessibleInterface() : nullptr;
    if (!iface) return;
    if (event->type() == QAccessible::ObjectShow && iface->role() == QAccessible::Notification) {
        told->announced.push_back(Text(iface->text(QAccessible::Name)));
        told->shown.push_back(event->uniqueId());
    }
    if (event->type() == QAccessible::Focus)
        told->focused.push_back(
            {iface->role(), Text(iface->text(QAccessible::Name)), Text(iface->text(QAccessible::Description))});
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

void SelectAllAndDelete() {
    Form::Press(Qt::Key_A, Qt::ControlModifier);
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
         {"alpha, beta, and gamma removed"}, {}},
        {"clearing counts many", {"a", "b", "c", "d"}, nullptr, [](Form&) { SelectAllAndDelete(); },
         {"4 tags removed"}, {}},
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

TEST(TagEditAnnouncements, WhatTheProgramDoesIsNotTold) {
    Form form;
    Listening listening;
    form.Enter();
    form.edit->setTags({"alpha", "beta"});
    form.edit->addTag("gamma");
    form.edit->removeTag(0);
    form.edit->moveTag(0, 1);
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

}  // namespace
