// The Qt widget as a Qt program uses it, through its public header alone: properties and their
// notify signals, the signals of every user action and program call in order, the list the
// signals describe, the palette, height for width, hit queries and high-DPI rendering.
#include <quoril/TagEdit.h>

#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using quoril::TagEdit;
using Log = std::vector<std::string>;

// Converted to UTF-8 std::string because gtest prints that readably in a failure and compares it
// by content with the tables' plain char literals.
std::string Text(const QString& s) { return s.toStdString(); }

/// The inline editor while it is open, or null. The widget keeps the focus itself.
QLineEdit* OpenEditor(const QWidget* edit) {
    // findChildren also returns hidden children, so visibility is what tells an open editor from
    // one that is merely kept. A widget in a window that is not shown has no visible children, so
    // callers need a shown window.
    for (QLineEdit* line : edit->findChildren<QLineEdit*>())
        if (line->isVisible()) return line;
    return nullptr;
}


/// A shown, active window holding one TagEdit in a layout.
class Window {
public:
    // The widget starts without a parent; addWidget makes it a child of window, which owns it from
    // then on.
    Window() : edit(new TagEdit) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        // The stretch takes the height left over below the widget, so tests can compare the
        // widget's height with what its rows ask for.
        layout->addStretch();
        window.resize(320, 240);
        window.show();
        // QApplication::focusWidget() is null until a window of the application is active, and
        // Type and Key send their keys there. The result of the wait is dropped, so a window that
        // never became active shows up as a failed assertion in Type.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }

    /// The window of the tags: the one that takes the mouse and the keys.
    QWidget* Inner() const { return edit; }
    // Three pixels inside the left edge, at half height: in a left-to-right widget the remove mark
    // stands at the other end, so a press here lands on the tag itself and can click it, drag it
    // or open its menu.
    QPoint Body(int i) const {
        const QRect r = edit->tagRect(i);
        return Inner()->mapFrom(edit, QPoint(r.left() + 3, r.center().y()));
    }
    // The tag must have a mark: for a read-only widget or an index outside the list removeMarkRect
    // is empty, and its centre is no place to click.
    QPoint Mark(int i) const { return Inner()->mapFrom(edit, edit->removeMarkRect(i).center()); }
    void Click(QPoint p, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(Inner(), button, {}, p); }
    // Drops tag from in front of tag before, both counted in the list as it stands at the press.
    // On a,b,c, Drag(0, 2) gives b,a,c and the signal says 0>1: its target index is counted with
    // the dragged tag already taken out.
    void Drag(int from, int before) {
        const QPoint start = Body(from);
        const QRect target = edit->tagRect(before);
        // One pixel inside the target's left edge, so that the drop means the place before that
        // tag and not the one after it.
        const QPoint end = Inner()->mapFrom(edit, QPoint(target.left() + 1, target.center().y()));
        QTest::mousePress(Inner(), Qt::LeftButton, {}, start);
        // A first move of one pixel, then the rest of the way, so that the widget sees movement
        // between press and release as it would from a hand.
        QTest::mouseMove(Inner(), start + QPoint(1, 1));
        QTest::mouseMove(Inner(), end);
        QTest::mouseRelease(Inner(), Qt::LeftButton, {}, end);
    }
    /// Types into whatever has the focus, as a user does; '\r' is Enter, '\b' Backspace.
    static void Type(const QString& keys) {
        for (const QChar c : keys) {
            // Looked up again for each character, since a key may move the focus. A failed
            // assertion here returns from Type alone; the calling test goes on and fails at its
            // own checks.
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            if (c == u'\r') {
                QTest::keyClick(target, Qt::Key_Return);
            } else if (c == u'\b') {
                QTest::keyClick(target, Qt::Key_Backspace);
            } else {
                // toLatin1 gives 0 for a character outside Latin-1, so keys must hold characters
                // of that set.
                QTest::keyClick(target, c.toLatin1());
            }
        }
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Unlike Type, this gives the widget the focus first, so a test can press a key whatever
        // had the focus before. The key then goes to the application's focus widget, which may be
        // another one if the widget has a focus proxy.
        edit->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    /// Chooses the first item of the open context menu.
    static void ChooseMenuItem() {
        // The cast gives null both when no popup is open and when the popup is not a menu, so the
        // one assertion below covers both.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->actions().isEmpty());
        QAction* item = menu->actions().front();
        // Closed before the item is triggered, so the action runs with no popup open. The item is
        // still valid after close(): even a menu set to delete itself on closing is deleted later,
        // from the event loop.
        menu->close();
        item->trigger();
    }

    // Declared before edit, so it exists when the constructor's body puts the widget into it. Its
    // destructor deletes the widget as its child.
    QWidget window;
    // Not owned here. A test may delete the widget early, since Qt then takes it out of the
    // window's children; it should set this to null afterwards.
    TagEdit* edit;
};

/// The widget's change signals, recorded in order as text.
class SignalLog {
public:
    // The lambdas hold this object's address and are connected without a context object, so the
    // connections last as long as edit does. The log must stay where it is, and edit must emit
    // none of these signals after the log is gone. Created after a test's setTags, it leaves the
    // signals of the setup out.
    explicit SignalLog(TagEdit* edit) {
        QObject::connect(edit, &TagEdit::tagAdded, [this](const QString& t) { log.push_back("added " + Text(t)); });
        QObject::connect(edit, &TagEdit::tagRemoved, [this](const QString& t) { log.push_back("removed " + Text(t)); });
        QObject::connect(edit, &TagEdit::tagMoved, [this](int from, int to) {
            log.push_back("moved " + std::to_string(from) + ">" + std::to_string(to));
        });
        QObject::connect(edit, &TagEdit::tagsEdited, [this] { log.push_back("edited"); });
        // An empty list is recorded as "changed " with the blank at its end, which is why the
        // expectations for clearing and cutting everything end that way.
        QObject::connect(edit, &TagEdit::tagsChanged, [this](const QStringList& tags) {
            log.push_back("changed " + Text(tags.join(u',')));
        });
        QObject::connect(edit, &TagEdit::tagClicked, [this](int i, const QString& t) {
            log.push_back("clicked " + std::to_string(i) + " " + Text(t));
        });
        QObject::connect(edit, &TagEdit::removeRequested, [this](int i, const QString& t) {
            log.push_back("requested " + std::to_string(i) + " " + Text(t));
        });
    }
    // Tests compare the whole vector, so a signal missing, repeated, out of order or not expected
    // fails the case.
    Log log;
};

// ---- Properties ---------------------------------------------------------------------------------

TEST(TagEditProperties, EachNotifiesOncePerRealChangeAndNeverForAnEqualValue) {
    // Each value must differ from the property's default and have the type the property reads
    // back, since QVariants are compared. That is why the delimiters are wrapped as
    // TagEdit::Delimiters and not given as a plain enumerator.
    const std::pair<const char*, QVariant> cases[] = {
        {"tags", QStringList{"a", "b"}},
        {"placeholderText", QString("Add a tag")},
        {"readOnly", true},
        {"maximumTagCount", 3},
        {"confirmRemoval", true},
        {"keyboardNavigation", false},
        {"multiLine", false},
        {"autoHeight", false},
        {"maximumAutoHeight", 120},
        {"duplicatesEnabled", true},
        {"trimInput", false},
        {"leadingSpaceIgnored", false},
        {"delimiters", QVariant::fromValue(TagEdit::Delimiters(TagEdit::Comma))},
        {"tagHeight", 40},
        {"spacing", 7},
        {"backgroundColor", QColor(1, 2, 3)},
        {"borderColor", QColor(4, 5, 6)},
        {"tagColor", QColor(7, 8, 9)},
        {"tagBorderColor", QColor(10, 11, 12)},
        {"tagTextColor", QColor(13, 14, 15)},
        {"editorColor", QColor(16, 17, 18)},
    };
    const QMetaObject& meta = TagEdit::staticMetaObject;
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        // A new widget for each property: it starts from the defaults, and no earlier case can
        // have caused a notification.
        TagEdit edit;
        // An unknown name gives index -1 and from it an invalid property, which the next assertion
        // reports under the name in the trace. An ASSERT leaves the whole test, so the properties
        // after a failing one are not tried.
        const QMetaProperty property = meta.property(meta.indexOfProperty(name));
        ASSERT_TRUE(property.isValid());
        ASSERT_TRUE(property.hasNotifySignal());
        ASSERT_TRUE(property.isWritable());
        // The spy takes the signal the property itself declares, so the test fails if a property
        // names a notify signal that its setter does not emit.
        QSignalSpy spy(&edit, property.notifySignal());
        ASSERT_TRUE(spy.isValid());
        const QVariant initial = property.read(&edit);
        ASSERT_NE(initial, value) << "the case must change the property";

        ASSERT_TRUE(property.write(&edit, initial));
        EXPECT_EQ(spy.count(), 0) << "the value it has";
        ASSERT_TRUE(property.write(&edit, value));
        EXPECT_EQ(property.read(&edit), value);
        ASSERT_EQ(spy.count(), 1);
        // A notify signal may have no parameters; the spy then records an empty row and only the
        // count can be checked.
        if (!spy.front().isEmpty()) {
            EXPECT_EQ(spy.front().front(), value) << "the signal carries the new value";
        }
        ASSERT_TRUE(property.write(&edit, value));
        EXPECT_EQ(spy.count(), 1) << "the same value again";
    }
}

// A style sheet reaches the tags through the palette, as it reaches Qt's own widgets: the
// selection colours are the tags', the background the field's, color its text and border its
// frame; a colour set on the widget still wins.
TEST(TagEditProperties, AStyleSheetColoursTheTags) {
    Window w;
    w.edit->setTags({"a", "b"});
    // A style sheet's type selector writes the namespace separator as two hyphens, so this matches
    // quoril::TagEdit. The qproperty- entries set Qt properties by name when the style polishes
    // the widget; the others reach it as palette colours and as the frame.
    w.edit->setStyleSheet("quoril--TagEdit { color: #102030; background: #fafad2; "
                          "selection-background-color: #800000; selection-color: #ffff00; "
                          "border: 3px solid #00ff00; qproperty-tagBorderColor: #000080; qproperty-spacing: 6; }");
    // Handles the events the new sheet has posted, so that the layout has settled before tagRect
    // and the picture are read.
    QApplication::processEvents();
    EXPECT_EQ(w.edit->tagColor(), QColor("#800000"));
    EXPECT_EQ(w.edit->tagTextColor(), QColor("#ffff00"));
    EXPECT_EQ(w.edit->backgroundColor(), QColor("#fafad2"));
    EXPECT_EQ(w.edit->tagBorderColor(), QColor("#000080"));
    EXPECT_EQ(w.edit->spacing(), 6);
    const QImage picture = w.edit->grab().toImage();
    const QRect tag = w.edit->tagRect(0);
    // Three pixels in from the corner on both axes is past the tag's border and still before its
    // caption, so the pixel shows the plain fill.
    EXPECT_EQ(QColor(picture.pixel(tag.left() + 3, tag.top() + 3)), QColor("#800000")) << "inside the first tag";
    // The border is three pixels thick, columns 0 to 2 on the left side; column 1 is its middle.
    EXPECT_EQ(QColor(picture.pixel(1, w.edit->height() / 2)), QColor("#00ff00")) << "the border";
    // Eight pixels from the right and six from the bottom: clear of the three-pixel border and far
    // from the two short tags at the left.
    EXPECT_EQ(QColor(picture.pixel(w.edit->width() - 8, w.edit->height() - 6)), QColor("#fafad2"))
        << "the field's background";
    w.edit->setTagColor(Qt::blue);
    EXPECT_EQ(w.edit->tagColor(), QColor(Qt::blue));
}

// The frame is drawn once and kept between paints: every change of what it looks like (the
// palette, a style sheet, the size, the border colour, the style) shows at the next paint.
TEST(TagEditProperties, TheKeptFrameFollowsEveryChangeOfItsLook) {
    Window w;
    w.edit->setTags({"a"});
    // Each call grabs the widget anew, so every check forces a paint and reads what that paint
    // drew, not an earlier picture.
    const auto pixel = [&w](int x, int y) { return QColor(w.edit->grab().toImage().pixel(x, y)); };
    // Worked out at each call, because the widget is resized near the end of the test.
    const auto inside = [&w] { return QPoint(w.edit->width() - 8, w.edit->height() - 6); };
    (void)w.edit->grab();  // the frame as first drawn is kept now

    QPalette palette = w.edit->palette();
    palette.setColor(QPalette::Base, QColor("#123456"));
    w.edit->setPalette(palette);
    EXPECT_EQ(pixel(inside().x(), inside().y()), QColor("#123456")) << "the palette";

    w.edit->setBorderColor(QColor("#ff00ff"));
    EXPECT_EQ(pixel(0, w.edit->height() / 2), QColor("#ff00ff")) << "the border colour";
    // Without the reset the colour set on the widget would still be in force during the style
    // sheet checks below.
    w.edit->resetBorderColor();

    w.edit->setStyleSheet("quoril--TagEdit { border: 3px solid #00ff00; background: #fafad2; }");
    QApplication::processEvents();
    EXPECT_EQ(pixel(1, w.edit->height() / 2), QColor("#00ff00")) << "a style sheet";
    // The same sheet but for the border's colour. Neither the size nor the border's thickness
    // changes, so a kept frame compared by geometry alone would still show the green one.
    w.edit->setStyleSheet("quoril--TagEdit { border: 3px solid #0000ff; background: #fafad2; }");
    QApplication::processEvents();
    EXPECT_EQ(pixel(1, w.edit->height() / 2), QColor("#0000ff")) << "another style sheet";

    // The widget is resized directly and no events are processed before the pixels are read, so
    // the layout has no turn to set its own size again. A frame kept from the old size would end
    // 40 pixels short of the right edge checked next.
    w.edit->resize(w.edit->width() + 40, w.edit->height() + 20);
    EXPECT_EQ(pixel(w.edit->width() - 2, w.edit->height() / 2), QColor("#0000ff")) << "the new size's border";
    EXPECT_EQ(pixel(inside().x(), inside().y()), QColor("#fafad2")) << "the new size's field";
}

// A script or a QML host reaches the methods through the meta-object, as it reaches the slots.
TEST(TagEditProperties, TheMethodsAreInvokable) {
    TagEdit edit;
    bool added = false;
    // invokeMethod returns false when no invokable method has this name and these argument types.
    // The call runs at once because the widget lives in the calling thread, so the return value is
    // there on the next line.
    ASSERT_TRUE(QMetaObject::invokeMethod(&edit, "addTag", Q_RETURN_ARG(bool, added), Q_ARG(QString, "a")));
    EXPECT_TRUE(added);
    // Inserted at 0 this gives b,a; moving 0 to 1 then gives a,b, so both calls must have worked
    // for the check to hold.
    ASSERT_TRUE(QMetaObject::invokeMethod(&edit, "insertTag", Q_RETURN_ARG(bool, added), Q_ARG(int, 0), Q_ARG(QString, "b")));
    EXPECT_TRUE(QMetaObject::invokeMethod(&edit, "moveTag", Q_ARG(int, 0), Q_ARG(int, 1)));
    EXPECT_EQ(edit.tags(), (QStringList{"a", "b"}));
    EXPECT_TRUE(QMetaObject::invokeMethod(&edit, "removeTag", Q_ARG(int, 0)));
    EXPECT_EQ(edit.tags(), QStringList{"b"});
    QRect rect;
    ASSERT_TRUE(QMetaObject::invokeMethod(&edit, "tagRect", Q_RETURN_ARG(QRect, rect), Q_ARG(int, 0)));
    EXPECT_EQ(rect, edit.tagRect(0));
    // Neither an index nor the -1 that tagAt gives for no tag, so a call that wrote no result
    // would be noticed.
    int at = -2;
    ASSERT_TRUE(QMetaObject::invokeMethod(&edit, "tagAt", Q_RETURN_ARG(int, at), Q_ARG(QPoint, rect.center())));
    EXPECT_EQ(at, 0);
}


TEST(TagEditProperties, ColoursFollowThePaletteUntilSet) {
    TagEdit edit;
    EXPECT_EQ(edit.backgroundColor(), edit.palette().color(QPalette::Base));
    EXPECT_EQ(edit.tagColor(), edit.palette().color(QPalette::Highlight));
    EXPECT_EQ(edit.tagTextColor(), edit.palette().color(QPalette::HighlightedText));

    QSignalSpy tagColorChanged(&edit, &TagEdit::tagColorChanged);
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Highlight, QColor(200, 10, 10));
    edit.setPalette(palette);
    EXPECT_EQ(edit.tagColor(), QColor(200, 10, 10));
    // No setter was called: the palette alone changed the colour that tagColor() returns, and that
    // counts as a change to notify.
    EXPECT_EQ(tagColorChanged.count(), 1);

    edit.setTagColor(QColor(0, 128, 0));
    palette.setColor(QPalette::Highlight, QColor(10, 10, 200));
    // Silent, because the colour set hides the palette's. The count of 2 below is made up of the
    // first palette change and setTagColor.
    edit.setPalette(palette);
    EXPECT_EQ(edit.tagColor(), QColor(0, 128, 0)) << "a colour set wins over the palette";
    EXPECT_EQ(tagColorChanged.count(), 2);

    edit.resetTagColor();
    // The reset returns to the palette as it is now, with the blue set meanwhile, and not to the
    // red that was in force when the colour was set.
    EXPECT_EQ(edit.tagColor(), QColor(10, 10, 200));
    EXPECT_EQ(tagColorChanged.count(), 3);

    // A disabled widget reads the palette's Disabled group, so the colours follow the widget's
    // state as well as its palette.
    edit.setEnabled(false);
    EXPECT_EQ(edit.backgroundColor(), edit.palette().color(QPalette::Disabled, QPalette::Base));
}

// ---- Signals ------------------------------------------------------------------------------------

struct ActionCase {
    const char* name;
    // Runs on a shown window whose widget already holds a, b, c, with the recorder connected just
    // before.
    std::function<void(Window&)> act;
    // The complete record in order; empty means the action must emit none of the signals SignalLog
    // listens to.
    Log emitted;
    // The tags joined by commas. Checked beside the signals, since a right list with wrong signals
    // and right signals with a wrong list are different failures.
    const char* tagsAfter;
};

// Every user action: its own signal or signals first, then tagsEdited, then tagsChanged with
// the new list.
TEST(TagEditSignals, UserActionsEmitTheirSignalsThenEditedThenChanged) {
    // Typing "A" is refused beside the tag "a": duplicates are found without regard to case, and a
    // refused tag emits nothing. Ctrl+X and the cut slot take every tag here because none is
    // selected. Ctrl+V and the paste slot stand beside each other to show that key and slot give
    // the same signals.
    const ActionCase cases[] = {
        {"typing a tag", [](Window&) { Window::Type("d\r"); }, {"added d", "edited", "changed a,b,c,d"}, "a,b,c,d"},
        {"a delimiter", [](Window&) { Window::Type("d,"); }, {"added d", "edited", "changed a,b,c,d"}, "a,b,c,d"},
        {"a refused duplicate", [](Window&) { Window::Type("A\r"); }, {}, "a,b,c"},
        {"Backspace in the empty editor",
         [](Window& w) {
             // End goes to the editor after the last tag. With no text there to erase, the
             // Backspace that follows removes the tag before it.
             w.Key(Qt::Key_End);
             Window::Type("\b");
         },
         {"removed c", "edited", "changed a,b"}, "a,b"},
        {"the remove mark", [](Window& w) { w.Click(w.Mark(1)); }, {"removed b", "edited", "changed a,c"}, "a,c"},
        {"a click on a tag", [](Window& w) { w.Click(w.Body(1)); }, {"clicked 1 b"}, "a,b,c"},
        {"a drag", [](Window& w) { w.Drag(0, 2); }, {"moved 0>1", "edited", "changed b,a,c"}, "b,a,c"},
        {"the menu's Delete",
         [](Window& w) {
             // A right click on the tag opens that tag's own menu, whose first item deletes it.
             // The menu is a popup of its own, so the item is chosen through the application and
             // not through the window.
             w.Click(w.Body(1), Qt::RightButton);
             Window::ChooseMenuItem();
         },
         {"removed b", "edited", "changed a,c"}, "a,c"},
        {"Ctrl+V",
         [](Window& w) {
             // Two tags come from one paste, so there are two added signals but one edited and one
             // changed: the paste counts as a single edit.
             QApplication::clipboard()->setText("x,y");
             w.Key(Qt::Key_V, Qt::ControlModifier);
         },
         {"added x", "added y", "edited", "changed a,b,c,x,y"}, "a,b,c,x,y"},
        {"Ctrl+X", [](Window& w) { w.Key(Qt::Key_X, Qt::ControlModifier); },
         {"removed a", "removed b", "removed c", "edited", "changed "}, ""},
        {"Ctrl+C", [](Window& w) { w.Key(Qt::Key_C, Qt::ControlModifier); }, {}, "a,b,c"},
        {"Ctrl+A, Delete clears",
         [](Window& w) {
             // Selects every tag, which is a change of selection, but SignalLog does not listen
             // for that; what it records comes from the Delete.
             w.Key(Qt::Key_A, Qt::ControlModifier);
             w.Key(Qt::Key_Delete);
         },
         {"removed a", "removed b", "removed c", "edited", "changed "}, ""},
        {"the paste slot",
         [](Window& w) {
             QApplication::clipboard()->setText("y,z");
             w.edit->paste();
         },
         {"added y", "added z", "edited", "changed a,b,c,y,z"}, "a,b,c,y,z"},
        {"the cut slot", [](Window& w) { w.edit->cut(); },
         {"removed a", "removed b", "removed c", "edited", "changed "}, ""},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.edit->setTags({"a", "b", "c"});
        // The keys go to whatever has the focus, so the widget must have it before the action
        // runs.
        w.edit->setFocus();
        QApplication::processEvents();
        SignalLog recorded(w.edit);
        c.act(w);
        EXPECT_EQ(recorded.log, c.emitted);
        EXPECT_EQ(Text(w.edit->tags().join(u',')), c.tagsAfter);
    }
}

TEST(TagEditSignals, ProgramCallsAreNoEdits) {
    // No expectation here holds "edited": that signal is for what the user does. setTags reports
    // the difference between the lists: from a,b,c to a,x it removes b and c, adds x and says
    // nothing of a, and the same list again is silent. An index outside the list, such as
    // insertTag at 4 with three tags, is refused without a signal.
    const ActionCase cases[] = {
        {"setTags", [](Window& w) { w.edit->setTags({"a", "x"}); },
         {"removed b", "removed c", "added x", "changed a,x"}, "a,x"},
        {"setTags with the same list", [](Window& w) { w.edit->setTags({"a", "b", "c"}); }, {}, "a,b,c"},
        {"addTag", [](Window& w) { EXPECT_TRUE(w.edit->addTag("d")); }, {"added d", "changed a,b,c,d"}, "a,b,c,d"},
        {"addTag of a duplicate", [](Window& w) { EXPECT_FALSE(w.edit->addTag("B")); }, {}, "a,b,c"},
        {"addTag of nothing", [](Window& w) { EXPECT_FALSE(w.edit->addTag("")); }, {}, "a,b,c"},
        {"insertTag", [](Window& w) { EXPECT_TRUE(w.edit->insertTag(1, "i")); }, {"added i", "changed a,i,b,c"},
         "a,i,b,c"},
        {"insertTag outside", [](Window& w) { EXPECT_FALSE(w.edit->insertTag(4, "i")); }, {}, "a,b,c"},
        {"removeTag", [](Window& w) { w.edit->removeTag(0); }, {"removed a", "changed b,c"}, "b,c"},
        {"removeTag outside", [](Window& w) { w.edit->removeTag(3); }, {}, "a,b,c"},
        {"moveTag", [](Window& w) { w.edit->moveTag(2, 0); }, {"moved 2>0", "changed c,a,b"}, "c,a,b"},
        {"moveTag outside", [](Window& w) { w.edit->moveTag(0, 5); }, {}, "a,b,c"},
        {"clear", [](Window& w) { w.edit->clear(); }, {"removed a", "removed b", "removed c", "changed "}, ""},
        {"the copy slot", [](Window& w) { w.edit->copy(); }, {}, "a,b,c"},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.edit->setTags({"a", "b", "c"});
        SignalLog recorded(w.edit);
        c.act(w);
        EXPECT_EQ(recorded.log, c.emitted);
        EXPECT_EQ(Text(w.edit->tags().join(u',')), c.tagsAfter);
    }
    // The table shows that copy emits nothing; this shows that it fills the clipboard, and with no
    // tag selected it takes them all.
    Window w;
    w.edit->setTags({"a", "b", "c"});
    w.edit->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QString("a,b,c"));
}

TEST(TagEditSignals, ConfirmedRemovalAsksTheProgram) {
    Window w;
    w.edit->setTags({"a", "b", "c"});
    w.edit->setConfirmRemoval(true);
    SignalLog recorded(w.edit);
    w.Click(w.Mark(1));
    // The request comes alone: no click, no removal, and no change until the program answers.
    EXPECT_EQ(recorded.log, (Log{"requested 1 b"}));
    EXPECT_EQ(w.edit->count(), 3) << "the mark removes nothing by itself";
    // confirmRemoval holds back what the user does; a removal by the program goes through at once.
    w.edit->removeTag(1);
    EXPECT_EQ(Text(w.edit->tags().join(u',')), "a,c");

    // A program that removes in answer to the request removes just the one tag.
    QObject::connect(w.edit, &TagEdit::removeRequested, w.edit, [&w](int index) { w.edit->removeTag(index); });
    // The program's slot runs inside the click, so the tag is gone before the widget has finished
    // handling it. Were the widget to remove the tag at that place as well, c would follow a and
    // the list would be empty.
    w.Click(w.Mark(0));
    EXPECT_EQ(Text(w.edit->tags().join(u',')), "c");
}

// Whatever the user and the program do, the added, removed and moved signals replayed on a
// list give the widget's tags, and tagsChanged always carries them.
TEST(TagEditSignals, TheSignalsDescribeTheList) {
    Window w;
    QStringList model;
    QStringList lastChanged;
    QObject::connect(w.edit, &TagEdit::tagAdded, [&](const QString&) {
        // Where it went: the first place the model and the widget's list differ.
        const QStringList now = w.edit->tags();
        // The signal carries the text but no index. With a,c in the model and a,b,c in the widget
        // the comparison stops at 1, and b goes in there; a tag added at the end is found when the
        // model runs out.
        qsizetype at = 0;
        while (at < model.size() && model[at] == now[at]) ++at;
        model.insert(at, now[at]);
    });
    QObject::connect(w.edit, &TagEdit::tagRemoved, [&](const QString& tag) {
        const QStringList now = w.edit->tags();
        // The same search the other way round: a,b,c in the model against a,c stops at 1, so b was
        // removed. When the last tag went, the loop ends at the shorter list's size, which is that
        // tag's index in the model.
        qsizetype at = 0;
        while (at < now.size() && model[at] == now[at]) ++at;
        // A failure leaves just this lambda, with the model unchanged; the comparison after the
        // step then ends the test.
        ASSERT_EQ(model[at], tag);
        model.removeAt(at);
    });
    // The signal's indexes mean what QList::move takes them to mean: the tag is taken out of from
    // and then stands at to.
    QObject::connect(w.edit, &TagEdit::tagMoved, [&](int from, int to) { model.move(from, to); });
    // A step that changes nothing emits nothing, and the list kept from the last change is still
    // the right one to compare with.
    QObject::connect(w.edit, &TagEdit::tagsChanged, [&](const QStringList& tags) { lastChanged = tags; });

    // A fixed seed, and remainders in place of the library's distributions: the standard fixes
    // what mt19937 yields but not what distributions make of it, so a failing step comes up again
    // in the next run and with another standard library.
    std::mt19937 random(7);
    for (int step = 0; step < 300; ++step) {
        const int count = w.edit->count();
        const int pick = static_cast<int>(random() % 9);
        // An empty list leaves no index to draw and would mean a division by zero. Index 0 then
        // still makes sense: inserting there works, while removing and moving do nothing.
        const int i = count ? static_cast<int>(random() % static_cast<unsigned>(count)) : 0;
        // Named after the step, so the tag is new to the list and no addition is refused as a
        // duplicate.
        const QString fresh = QString("t%1").arg(step);
        switch (pick) {
            case 0: w.edit->addTag(fresh); break;
            case 1: w.edit->insertTag(i, fresh); break;
            case 2: w.edit->removeTag(i); break;
            case 3: w.edit->moveTag(i, count ? static_cast<int>(random() % static_cast<unsigned>(count)) : 0); break;
            // Keeps the first i tags, drops the rest and adds one, so a single call emits removals
            // and an addition and the model has to follow them in order.
            case 4: w.edit->setTags(w.edit->tags().mid(0, i) + QStringList{fresh}); break;
            case 5:
                // Two tags in one paste, in step 12 for example t12 and pt12, so that two added
                // signals come from a single change.
                QApplication::clipboard()->setText(fresh + ",p" + fresh);
                w.edit->paste();
                break;
            case 6:
                w.edit->setFocus();
                Window::Type(fresh + "\r");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            case 7:
                // A click needs a tag to aim at. One that hits no mark would leave both lists as
                // they were, and the comparison would still hold.
                if (count) w.Click(w.Mark(i));
                break;
            case 8:
                if (count > 1) w.Drag(i, 0);
                break;
        }
        // Compared after each step, so the test stops at the first action whose signals do not
        // match the list, and not at some later one that inherited the difference.
        ASSERT_EQ(model, w.edit->tags()) << "step " << step << ", action " << pick;
        ASSERT_EQ(lastChanged, w.edit->tags()) << "step " << step;
    }
}

// ---- Paste --------------------------------------------------------------------------------------

// A paste is the user's input: the clipboard's text split into tags, each offered as a typed tag
// would be, whether the editor is closed or open (a text that ends no tag goes into the open
// editor as it is). The widget starts with the tags a, b.
TEST(TagEditPaste, PastedTextFollowsTheRulesOfTyping) {
    // Closed: a tag marked, the keys on it; OpenWithText: "x" typed, the cursor after it.
    enum Editor { Closed, Open, OpenWithText };
    struct Options {
        bool duplicates = false;
        bool trim = true;
        TagEdit::Delimiters delimiters = TagEdit::AllDelimiters;
        // 0 sets no limit; the cases that use it add tags freely.
        int limit = 0;
    };
    struct Case {
        const char* name;
        const char* clipboard;
        Editor editor;
        Options options;
        const char* tagsAfter;
        // Ignored for the cases with a closed editor, where there is no text to compare.
        const char* editorAfter;  // the editor's text after the paste, where it is open
    };
    const Options none{};
    const Options duplicates{true, true, TagEdit::AllDelimiters, 0};
    const Options commaOnly{false, true, TagEdit::Comma, 0};
    // With every delimiter off a comma is ordinary text, but a line break still ends a tag, as the
    // line break cases show.
    const Options noDelimiters{false, true, TagEdit::NoDelimiter, 0};
    const Options untrimmedComma{false, false, TagEdit::Comma, 0};
    const Options limit3{false, true, TagEdit::AllDelimiters, 3};
    // "b, c,A" adds c alone, because b and A match tags already there. Empty items, as in "c,,d,",
    // are dropped. A quoted item keeps its delimiters, and a doubled quote inside it stands for
    // one. With the limit at 3 and two tags present, "c,d" needs two places where one is free, so
    // the whole paste is refused and c is not taken alone; "a,c,B" fits, since its duplicates need
    // no place.
    const Case cases[] = {
        {"duplicates and blanks", "b, c,A", Closed, none, "a,b,c", ""},
        {"duplicates and blanks, editor open", "b, c,A", Open, none, "a,b,c", ""},
        {"duplicates allowed", "b, c,A", Closed, duplicates, "a,b,b,c,A", ""},
        {"a duplicate inside the paste", "c,C,c", Closed, none, "a,b,c", ""},
        {"nothing", "", Closed, none, "a,b", ""},
        {"empty items", "c,,d,", Closed, none, "a,b,c,d", ""},
        {"blank items", " , ,c", Closed, commaOnly, "a,b,c", ""},
        {"blanks split with Space on", "p1,p2 p3", Closed, none, "a,b,p1,p2,p3", ""},
        {"blanks split with Space on, editor open", "p1,p2 p3", Open, none, "a,b,p1,p2,p3", ""},
        {"blanks kept with Space off", "p1,p2 p3", Closed, commaOnly, "a,b,p1,p2 p3", ""},
        {"blanks kept with Space off, editor open", "p1,p2 p3", Open, commaOnly, "a,b,p1,p2 p3", ""},
        {"line breaks", "c\r\nd\ne\n", Closed, noDelimiters, "a,b,c,d,e", ""},
        {"line breaks, editor open", "c\nd", Open, noDelimiters, "a,b,c,d", ""},
        {"semicolons", "c;d", Closed, none, "a,b,c,d", ""},
        {"semicolons kept with Semicolon off", "c;d", Closed, commaOnly, "a,b,c;d", ""},
        {"a quoted item keeps its delimiters", "\"New York\",\"say \"\"hi\"\"\"", Closed, none,
         "a,b,New York,say \"hi\"", ""},
        {"a plain word goes into the editor", "word", Open, none, "a,b", "word"},
        {"a plain word after typed text", "word", OpenWithText, none, "a,b", "xword"},
        {"no delimiter on: the comma goes into the editor", "p1,p2 p3", Open, noDelimiters, "a,b", "p1,p2 p3"},
        {"the editor's text takes part", ",y", OpenWithText, none, "a,b,x,y", ""},
        {"untrimmed", " c ,d", Closed, untrimmedComma, "a,b, c ,d", ""},
        {"within the limit", "c", Closed, limit3, "a,b,c", ""},
        {"past the limit: nothing", "c,d", Closed, limit3, "a,b", ""},
        {"past the limit, editor open: nothing, the text kept", "c,d", OpenWithText, limit3, "a,b", "x"},
        {"duplicates do not count against the limit", "a,c,B", Closed, limit3, "a,b,c", ""},
    };
    for (const Case& c : cases) {
        // Each case runs by the key and by the slot, each time in a new window, and both must come
        // to the same result.
        for (const bool bySlot : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bySlot ? " (paste())" : " (Ctrl+V)"));
            Window w;
            w.edit->setTags({"a", "b"});
            w.edit->setDuplicatesEnabled(c.options.duplicates);
            w.edit->setTrimInput(c.options.trim);
            w.edit->setDelimiters(c.options.delimiters);
            w.edit->setMaximumTagCount(c.options.limit);
            w.edit->setFocus();
            QApplication::processEvents();
            // Left from the empty editor marks the last tag and closes the editor, so the paste
            // comes while the keys are on a tag.
            if (c.editor == Closed) w.Key(Qt::Key_Left);
            if (c.editor == Open) w.Key(Qt::Key_End);
            if (c.editor == OpenWithText) Window::Type("x");
            // Taken before the paste and read after it. The paste may close the editor, but the
            // QLineEdit must live on for its text to be checked.
            auto* editor = OpenEditor(w.edit);
            // The case's starting state is checked first, so that a wrong start is not mistaken
            // for a wrong paste.
            ASSERT_EQ(editor != nullptr, c.editor != Closed);
            ASSERT_EQ(QApplication::focusWidget(), w.edit) << "the widget keeps the focus while the user types";
            QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
            if (bySlot) {
                w.edit->paste();
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            }
            EXPECT_EQ(Text(w.edit->tags().join(u',')), c.tagsAfter);
            if (editor) {
                EXPECT_EQ(Text(editor->text()), c.editorAfter);
            }
        }
    }
}

// What the clipboard gets from a copy comes back whole from a paste.
TEST(TagEditPaste, ACopyPastesBackAsTheSameTags) {
    // Each tag after the first holds a character that could split or spoil it on the way: a blank,
    // a comma, quotes, a semicolon.
    const QStringList tags{"plain", "two words", "a,comma", "say \"hi\"", "semi;colon"};
    Window from;
    from.edit->setTags(tags);
    from.edit->copy();
    Window to;
    // The comma is the one delimiter on here, so "a,comma" comes back whole only if the copy put
    // it in quotes, and the quotes inside the fourth tag only if they were written so that the
    // paste can read them back.
    to.edit->setDelimiters(TagEdit::Comma);
    to.edit->paste();
    EXPECT_EQ(to.edit->tags(), tags);
}

// ---- The program's own calls -------------------------------------------------------------------

// addTag and insertTag add on the terms of typing, as the header says; setTags keeps the
// program's list whole.
TEST(TagEditProgramCalls, AddAndInsertFollowTheRulesOfTypingAndSetTagsDoesNot) {
    struct Case {
        const char* name;
        // Runs on the tags a, b. A case that needs another setting makes it here, just before the
        // call whose result it returns.
        std::function<bool(TagEdit&)> call;  // false: refused
        bool added;
        const char* tagsAfter;
    };
    const Case cases[] = {
        {"addTag", [](TagEdit& e) { return e.addTag("c"); }, true, "a,b,c"},
        {"addTag trims", [](TagEdit& e) { return e.addTag("  c\t"); }, true, "a,b,c"},
        {"addTag of blanks", [](TagEdit& e) { return e.addTag("  "); }, false, "a,b"},
        {"addTag of blanks untrimmed",
         [](TagEdit& e) {
             // With trimming off, blanks are a tag like any other text; the same call with
             // trimming on is refused in the case before.
             e.setTrimInput(false);
             return e.addTag("  ");
         },
         true, "a,b,  "},
        {"addTag at the limit",
         [](TagEdit& e) {
             // The limit equals the two tags already there, so there is no place left and even a
             // new, valid tag is refused.
             e.setMaximumTagCount(2);
             return e.addTag("c");
         },
         false, "a,b"},
        {"insertTag at the limit",
         [](TagEdit& e) {
             e.setMaximumTagCount(2);
             return e.insertTag(0, "c");
         },
         false, "a,b"},
        {"insertTag of blanks", [](TagEdit& e) { return e.insertTag(0, " "); }, false, "a,b"},
        {"insertTag of a duplicate, trimmed", [](TagEdit& e) { return e.insertTag(0, " A "); }, false, "a,b"},
        {"setTags past the limit, with blanks and duplicates",
         [](TagEdit& e) {
             // The limit of 1 is below the two tags already present and the four that follow, and
             // setTags heeds neither it nor the rules on blanks and duplicates.
             e.setMaximumTagCount(1);
             e.setTags({"x", " ", "X", "x"});
             // setTags returns nothing, so the case counts as added and the comparison of the
             // lists decides it.
             return true;
         },
         true, "x, ,X,x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagEdit edit;
        edit.setTags({"a", "b"});
        EXPECT_EQ(c.call(edit), c.added);
        EXPECT_EQ(Text(edit.tags().join(u',')), c.tagsAfter);
    }
}

// setReadOnly(true) while the user types: accepted text becomes a tag; refused text is not lost
// but waits in the editor for when the widget is editable again.
TEST(TagEditReadOnly, SwitchedOnWhileTypingItKeepsWhatTheRulesRefuse) {
    struct Case {
        const char* name;
        const char* typed;
        int limit;
        const char* tagsAfter;
        const char* editorAfter;
    };
    // The limits matter beside the two tags the widget starts with: 0 is none, 2 is full. "A" is
    // refused as a duplicate of "a".
    const Case cases[] = {
        {"accepted", "c", 0, "a,b,c", ""},
        {"a duplicate", "A", 0, "a,b", "A"},
        {"the list full", "c", 2, "a,b", "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.edit->setTags({"a", "b"});
        w.edit->setMaximumTagCount(c.limit);
        w.edit->setFocus();
        // Typed without Enter, so the text is still in the editor when the widget turns read-only.
        Window::Type(c.typed);
        w.edit->setReadOnly(true);
        EXPECT_EQ(Text(w.edit->tags().join(u',')), c.tagsAfter);
        EXPECT_EQ(OpenEditor(w.edit), nullptr) << "the editor closed";
        w.edit->setReadOnly(false);
        // Opens the editor again, which shows whether the text survived. Accepted text must not
        // come back, or it would stand there beside the tag it became.
        w.Key(Qt::Key_End);
        auto* editor = OpenEditor(w.edit);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(Text(editor->text()), c.editorAfter);
    }
}

// ---- The context menu --------------------------------------------------------------------------

class MenuTranslator : public QTranslator {
public:
    // A QTranslator with no file loaded calls itself empty, and installTranslator then returns
    // false and announces no change of language.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        (void)disambiguation;
        (void)n;
        // The context is the class name with its namespace, as tr() passes it. The translation
        // keeps %1, because the tag's text is filled in after the lookup.
        if (QLatin1String(context) == QLatin1String("quoril::TagEdit") && QLatin1String(source) == QLatin1String("Delete tag \"%1\""))
            return QStringLiteral("Etikett \u201E%1\u201C l\u00F6schen");
        // A null string means no translation here: Qt goes on to the next translator and in the
        // end to the source text.
        return {};
    }
};

TEST(TagEditMenu, TheMenuItemIsTranslated) {
    MenuTranslator translator;
    QCoreApplication::installTranslator(&translator);
    Window w;
    w.edit->setTags({"a", "b"});
    w.Click(w.Body(1), Qt::RightButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().front()->text(), QString::fromUtf8("Etikett \u201Eb\u201C l\u00F6schen"));
    menu->close();
    // Taken out before the tests that read the English texts. If an assertion above returns early,
    // QTranslator's destructor does the same.
    QCoreApplication::removeTranslator(&translator);
}

// ---- Size ---------------------------------------------------------------------------------------

TEST(TagEditSize, HeightFollowsTheRowsAtTheWidthItGets) {
    TagEdit edit;
    ASSERT_TRUE(edit.hasHeightForWidth());
    // The height with no tags, the least that any list of tags can be compared with.
    const int empty = edit.heightForWidth(300);
    EXPECT_EQ(edit.sizeHint().height(), edit.heightForWidth(edit.sizeHint().width()));
    EXPECT_GE(edit.minimumSizeHint().height(), edit.tagHeight());
    QStringList tags;
    for (int i = 0; i < 30; ++i) tags << QString("tag%1").arg(i);
    edit.setTags(tags);
    // The same 30 tags at a quarter of the width wrap into more rows.
    const int narrow = edit.heightForWidth(150), wide = edit.heightForWidth(600);
    EXPECT_GT(wide, empty);
    EXPECT_GT(narrow, wide) << "more rows at a smaller width";
    // One more row adds at least the height of a tag, so a smaller difference would not be a whole
    // row.
    EXPECT_GE(narrow - wide, edit.tagHeight());

    edit.setMaximumAutoHeight(80);
    // The 30 tags need more than 80 pixels at this width, so the answer is the cap itself.
    EXPECT_EQ(edit.heightForWidth(150), 80);
    // One row has the same height at any width, so the widget stops offering a height for a width,
    // and -1 is what QWidget answers in that case too.
    edit.setMultiLine(false);
    EXPECT_FALSE(edit.hasHeightForWidth());
    EXPECT_EQ(edit.heightForWidth(150), -1);
}

TEST(TagEditSize, ALayoutGivesTheWidgetTheHeightItsRowsNeed) {
    Window w;
    w.window.resize(320, 600);  // room for every row
    w.edit->setTags({"one"});
    QApplication::processEvents();
    const int before = w.edit->height();
    QStringList tags;
    for (int i = 0; i < 40; ++i) tags << QString("tag%1").arg(i);
    w.edit->setTags(tags);
    // The new tags post a request to the layout, and handling it may post further events, so a few
    // rounds are run until the sizes have settled.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_GT(w.edit->height(), before + w.edit->tagHeight()) << "the layout was asked again";
    EXPECT_EQ(w.edit->height(), w.edit->heightForWidth(w.edit->width()));
}

// Squeezed until its rows no longer fit (the scroll bar appears), then given room again: the
// widget gets the height heightForWidth asks for, and at that height it needs and shows no
// scroll bar, its last tag and its editor's row in view. The height is asked for at the full
// width, so the tags must be laid out there too, not beside a bar left over from the squeeze.
TEST(TagEditSize, GivenItsHeightForWidthAgainItShowsNoScrollBar) {
    Window w;
    // Found although it is hidden, because the bar is a child of the widget whether it is needed
    // or not. The same pointer is used in every round below.
    auto* bar = w.edit->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList words;
    // Up to four x's after the w, w0, wx1, wxx2 and so on, give tags of different widths, so that
    // rows break at different places as the window widens.
    for (int i = 0; i < 40; ++i) words << QString("w%1%2").arg(QString(i % 5, QChar('x'))).arg(i);
    int checked = 0;
    for (const int count : {3, 8, 14, 25, 40}) {
        w.edit->setTags(words.mid(0, count));
        // From 150 to 420 in steps of 9 makes 31 widths, and with five tag counts 155 rounds.
        for (int width = 150; width <= 420; width += 9) {
            SCOPED_TRACE(QString("%1 tags, window %2 wide").arg(count).arg(width).toStdString());
            w.window.resize(width, 30);  // squeezed: the rows no longer fit
            // The squeeze has to be handled before there is room again; without this the two sizes
            // could be dealt with as one, and no bar would be left over to go away.
            QApplication::processEvents();
            w.window.resize(width, 900);  // room for every row again
            QApplication::processEvents();
            // An ASSERT, because what follows is a claim about the widget at just this height.
            ASSERT_EQ(w.edit->height(), w.edit->heightForWidth(w.edit->width()));
            EXPECT_FALSE(bar->isVisible());
            const QRect last = w.edit->tagRect(count - 1);
            EXPECT_TRUE(w.edit->rect().contains(last)) << "the last tag is in view";
            ++checked;
        }
    }
    // Guards the loops themselves: if their ranges were cut down, the test could pass having tried
    // almost nothing.
    EXPECT_GT(checked, 100);
}

// A form set up before it is shown opens as wide as a line edit plus the tags the field holds,
// up to a cap, and as tall as the rows need there: every tag in view, no scroll bar.
TEST(TagEditSize, AFormSetUpBeforeShowOpensWithEveryTagInView) {
    TagEdit empty;
    QLineEdit line;
    EXPECT_GE(empty.sizeHint().width(), line.sizeHint().width());
    EXPECT_EQ(empty.minimumSizeHint().height(), empty.sizeHint().height()) << "one row, empty or not";

    QStringList tags;
    for (int i = 0; i < 60; ++i) tags << QString("tag number %1").arg(i);
    // Starts from the hint of the empty widget, so the first tag already has to make it wider.
    int previous = empty.sizeHint().width();
    int capped = 0;
    for (const int count : {1, 2, 30, 60}) {
        SCOPED_TRACE(count);
        TagEdit edit;
        edit.setTags(tags.mid(0, count));
        const QSize hint = edit.sizeHint();
        // Growth is asked for just these small counts; with 30 and 60 tags the width has reached
        // its cap and stays the same.
        if (count <= 2) {
            EXPECT_GT(hint.width(), previous) << "more tags, a wider hint";
        }
        EXPECT_EQ(hint.height(), edit.heightForWidth(hint.width()));
        // The least height is one row however many tags there are, so a layout short of room may
        // squeeze the widget and let it scroll.
        EXPECT_EQ(edit.minimumSizeHint().height(), empty.minimumSizeHint().height());
        previous = hint.width();
        if (count >= 30) {
            // 0 means no cap has been seen yet: the round with 30 tags records its width, and the
            // round with 60 has to match it.
            if (capped) {
                EXPECT_EQ(hint.width(), capped) << "the width stops at its cap";
            }
            capped = hint.width();
        }
    }
    // Keeps the cap in proportion: a field with many tags must not open a window several line
    // edits wide.
    EXPECT_LT(capped, 4 * line.sizeHint().width());

    for (const int count : {4, 12, 40}) {
        SCOPED_TRACE(count);
        QWidget form;
        auto* layout = new QFormLayout(&form);
        auto* edit = new TagEdit;
        // The tags are set before the form is shown, so the first size the form takes comes from a
        // hint that holds them.
        edit->setTags(tags.mid(0, count));
        layout->addRow("Tags", edit);
        layout->addRow("Name", new QLineEdit);
        form.show();
        // Waiting for exposure is enough here: the test reads geometry and sends no keys, so the
        // window need not be active.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
        EXPECT_EQ(edit->height(), edit->heightForWidth(edit->width()));
        EXPECT_TRUE(edit->rect().contains(edit->tagRect(count - 1))) << "the last tag in view";
        EXPECT_FALSE(edit->findChild<QScrollBar*>()->isVisible());
        EXPECT_GE(edit->width(), line.sizeHint().width());
    }
}

TEST(TagEditQueries, TagAtFindsTheTagOfEveryTagRect) {
    Window w;
    w.edit->setTags({"alpha", "b", "gamma", "delta", "epsilon", "z"});
    QApplication::processEvents();
    for (int i = 0; i < w.edit->count(); ++i) {
        SCOPED_TRACE(i);
        const QRect r = w.edit->tagRect(i);
        // Asserted first, because the centre and the corner of an empty rectangle would say
        // nothing about the hit test.
        ASSERT_FALSE(r.isEmpty());
        EXPECT_TRUE(w.edit->rect().contains(r));
        EXPECT_EQ(w.edit->tagAt(r.center()), i);
        // The corner pixel belongs to the tag's box as much as its centre does.
        EXPECT_EQ(w.edit->tagAt(r.topLeft()), i);
    }
    // Three pixels inside the bottom right corner, past the end of the last row: within the
    // widget, but on no tag.
    EXPECT_EQ(w.edit->tagAt(QPoint(w.edit->width() - 3, w.edit->height() - 3)), -1);
    EXPECT_EQ(w.edit->tagAt(QPoint(-5, 5)), -1);
    // Index 6 is one past the six tags. An index outside the list gives an empty rectangle, so a
    // caller can ask without checking the count first.
    EXPECT_TRUE(w.edit->tagRect(6).isEmpty());
    EXPECT_TRUE(w.edit->tagRect(-1).isEmpty());
}

// A program or a test finds each remove mark where the widget answers a click on it, in either
// direction, and nowhere the user cannot remove the tag.
TEST(TagEditQueries, AClickAtTheCentreOfRemoveMarkRectRemovesTheTag) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string(direction == Qt::LeftToRight ? "left to right, tag " : "right to left, tag ") +
                         std::to_string(i));
            Window w;
            w.edit->setLayoutDirection(direction);
            w.edit->setTags({"alpha", "beta", "gamma"});
            QApplication::processEvents();
            const QRect tag = w.edit->tagRect(i), mark = w.edit->removeMarkRect(i);
            ASSERT_FALSE(mark.isEmpty());
            EXPECT_TRUE(tag.contains(mark)) << "within the tag's box";
            // The distances from the mark to the two ends of its tag. The smaller one names the
            // end it stands at, without the test having to know the mark's size or margin.
            const int leftGap = mark.left() - tag.left(), rightGap = tag.right() - mark.right();
            EXPECT_TRUE(direction == Qt::LeftToRight ? rightGap < leftGap : leftGap < rightGap)
                << "at the caption's end: the right left to right, the left right to left";
            // The mark is part of the tag's box, so the hit query names the tag there too,
            // although a click at that point removes it.
            EXPECT_EQ(w.edit->tagAt(mark.center()), i);
            QRect invoked;
            ASSERT_TRUE(QMetaObject::invokeMethod(w.edit, "removeMarkRect", Q_RETURN_ARG(QRect, invoked), Q_ARG(int, i)));
            EXPECT_EQ(invoked, mark);

            SignalLog recorded(w.edit);
            w.Click(mark.center());
            QStringList left{"alpha", "beta", "gamma"};
            left.removeAt(i);
            EXPECT_EQ(w.edit->tags(), left);
            // Had the widget taken the press for a click on the tag, "clicked" would be the first
            // entry.
            EXPECT_EQ(recorded.log.front(), "removed " + Text(QStringList({"alpha", "beta", "gamma"})[i]))
                << "removed, not clicked";
        }
    }
}

TEST(TagEditQueries, RemoveMarkRectIsEmptyWhereNoMarkRemoves) {
    struct Case {
        const char* name;
        // Runs after a, b and c style tags are in place and before the events are handled; the
        // query comes after both.
        std::function<void(Window&)> prepare;
        int index;
    };
    const Case cases[] = {
        {"before the first tag", [](Window&) {}, -1},
        {"past the last tag", [](Window&) {}, 3},
        {"read-only", [](Window& w) { w.edit->setReadOnly(true); }, 1},
        {"the tag being edited in place", [](Window& w) { w.edit->editTag(1); }, 1},
        {"a model's row the user cannot remove",
         [](Window& w) {
             // The window owns the model, so it outlives this lambda. Its rows have the same texts
             // as the list it replaces, so index 1 still means beta.
             auto* model = new QStandardItemModel(&w.window);
             for (const char* text : {"alpha", "beta", "gamma"}) model->appendRow(new QStandardItem(text));
             // A disabled row is one the user may not remove, so it gets no mark, while rows 0 and
             // 2 keep theirs.
             model->item(1)->setEnabled(false);
             w.edit->setModel(model);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.edit->setTags({"alpha", "beta", "gamma"});
        c.prepare(w);
        QApplication::processEvents();
        EXPECT_TRUE(w.edit->removeMarkRect(c.index).isEmpty());
        // The others keep theirs where the user may remove them.
        if (c.index == 1 && !w.edit->isReadOnly()) {
            EXPECT_FALSE(w.edit->removeMarkRect(0).isEmpty());
        }
    }
}

// A program may hand the widget's own children to it: they go with the widget, whose last
// moments they must not disturb.
TEST(TagEditLifetime, AModelAndACompleterThatAreItsChildrenGoWithIt) {
    struct Case {
        const char* name;
        std::function<void(TagEdit*)> give;
    };
    const Case cases[] = {
        {"a model", [](TagEdit* e) { e->setModel(new QStringListModel({"a", "b"}, e)); }},
        {"a proxy over a model, both its children",
         [](TagEdit* e) {
             // A chain of ownership: the widget owns the proxy and the proxy owns its source
             // model, so both go while the widget is being destroyed.
             auto* proxy = new QSortFilterProxyModel(e);
             proxy->setSourceModel(new QStringListModel({"b", "a"}, proxy));
             proxy->sort(0);
             e->setModel(proxy);
         }},
        {"a completer over a model of its own",
         [](TagEdit* e) {
             // The model and the completer are both children of the widget. QObject deletes
             // children in the order they were added, so the model goes before the completer that
             // reads it.
             auto* completer = new QCompleter(new QStringListModel({"kiwi", "mango"}, e), e);
             e->setCompleter(completer);
             // Tags are now limited to what the completer offers, so kiwi here and the mango typed
             // below both have to be in its model.
             e->setCompletionsOnly(true);
             e->addTag("kiwi");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        c.give(w.edit);
        w.edit->setFocus();
        // Puts the editor and what the widget was given to use before the deletion, so that there
        // are live connections to take down.
        Window::Type("mango\r");
        EXPECT_FALSE(w.edit->tags().isEmpty());
        // The test has no check after this: it passes if the destruction runs through. The widget
        // leaves its window's children as it goes, so the window does not delete it again.
        delete w.edit;  // and with it what it was given
        w.edit = nullptr;
    }
}

// ---- High DPI -----------------------------------------------------------------------------------

// At a device pixel ratio of 2 (ctest runs this test again under QT_SCALE_FACTOR=2) the widget
// draws at the device's resolution: a one-pixel border is two device pixels with nothing
// blended beside them, and the text holds detail that drawing at ratio 1 and enlarging lacks.
TEST(TagEditHighDpi, DrawsSharpAtTwiceTheResolution) {
    Window w;
    // At ratio 1 there is no finer detail to look for, so the test reports itself as skipped and
    // not as passed.
    if (w.edit->devicePixelRatioF() < 2) GTEST_SKIP() << "runs under QT_SCALE_FACTOR=2";
    // Background and fill are both white, the text black and the border pure blue, so any other
    // shade beside the border can come from blending alone.
    w.edit->setBackgroundColor(Qt::white);
    w.edit->setTagColor(Qt::white);
    w.edit->setTagBorderColor(QColor(0, 0, 255));
    w.edit->setTagTextColor(Qt::black);
    w.edit->setTags({"Sharp"});
    QApplication::processEvents();
    const QRect tag = w.edit->tagRect(0);

    // The picture holds the tag's box alone, in device pixels, so column 0 is its left border. The
    // fixed format lets its pixels be compared with qRgb values.
    const QImage sharp = w.edit->grab(tag).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(sharp.width(), 2 * tag.width());
    const int y = sharp.height() / 2;
    // Counts the pure blue pixels from the left edge, half-way down and so away from the corners.
    int blue = 0;
    while (blue < sharp.width() && sharp.pixel(blue, y) == qRgb(0, 0, 255)) ++blue;
    EXPECT_EQ(blue, 2) << "the left border is one pixel of the widget";
    // The third device pixel must be plain white; a border drawn across a pixel's edge would leave
    // a pale blue here.
    EXPECT_EQ(sharp.pixel(blue, y), qRgb(255, 255, 255)) << "and nothing is blended beside it";

    QImage once(tag.size(), QImage::Format_RGB32);
    once.setDevicePixelRatio(1);
    // Draws the same tag at ratio 1 with its box at the image's origin, as it would look without
    // the finer resolution.
    w.edit->render(&once, QPoint(), QRegion(tag));
    // The fast transformation repeats pixels without smoothing, so each becomes a block of two by
    // two and no new shades appear that would count as differences.
    const QImage enlarged = once.scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    int different = 0;
    for (int yy = 0; yy < sharp.height(); ++yy)
        for (int x = 0; x < sharp.width(); ++x) different += sharp.pixel(x, yy) != enlarged.pixel(x, yy);
    // A widget that drew at ratio 1 and was enlarged would give nearly the same picture; the
    // margin of 20 keeps a few stray pixels from passing for real detail.
    EXPECT_GT(different, 20) << "the text is drawn at the device's resolution";
}

}  // namespace
