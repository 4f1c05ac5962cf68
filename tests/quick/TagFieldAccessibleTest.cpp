// The Qt Quick TagField for assistive technology, as a tool walks it: the field (a grouping)
// holds the view's list, whose children are the tags and then the editor; what each tag tells,
// its remove action, its place on screen in both directions, and the events of each change.
// The field is loaded from the built QML module, as a program imports it.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string Text(const QString& s) { return s.toStdString(); }

std::vector<std::string>* recording = nullptr;
const QObject* recordedView = nullptr;

/// Records the events about the tags and their list as "<event> <role> <name> @<index in parent>".
void Record(QAccessibleEvent* event) {
    QAccessibleInterface* iface = recording ? event->accessibleInterface() : nullptr;
    if (!iface) return;
    const bool item = iface->role() == QAccessible::ListItem;
    if (!item && !(iface->role() == QAccessible::List && iface->object() == recordedView)) return;
    std::string kind;
    switch (event->type()) {
        case QAccessible::ObjectCreated: kind = "created"; break;
        case QAccessible::ObjectDestroyed: kind = "destroyed"; break;
        case QAccessible::ObjectReorder: kind = "reorder"; break;
        case QAccessible::Focus: kind = "focus"; break;
        case QAccessible::NameChanged: kind = "name"; break;
        default: return;  // Qt Quick's own news of the item (its state, its location)
    }
    QAccessibleInterface* parent = iface->parent();
    const int index = parent ? parent->indexOfChild(iface) : -1;
    recording->push_back(kind + (item ? " item " : " list ") + Text(iface->text(QAccessible::Name)) + " @" +
                         std::to_string(index));
}

/// A TagField in a window of its own, 300 pixels wide, at (20, 10) in it.
class TagFieldAccessible : public ::testing::Test {
public:
    void SetUp() override { Listen(true); }
    void TearDown() override {
        Listen(false);
        field.reset();
        window.reset();
    }

    /// Loads the field with the tags and the extra QML properties, and shows it.
    void Load(const QStringList& tags, const QString& properties = {}) {
        engine.addImportPath(QStringLiteral(QUORIL_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        component.setData(("import QtQuick\nimport Quoril\nTagField { x: 20; y: 10; width: 300\n" + properties + "\n}")
                              .toUtf8(),
                          QUrl());
        window = std::make_unique<QQuickWindow>();
        window->resize(360, 240);
        field.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_NE(field, nullptr) << Text(component.errorString());
        field->setParentItem(window->contentItem());
        field->setProperty("tags", tags);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        view = field->property("view").value<QQuickItem*>();
        editor = field->property("editor").value<QQuickItem*>();
        ASSERT_NE(view, nullptr);
        recordedView = view;
    }

    void Listen(bool on) {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
        if (on) {
            previous = QAccessible::installUpdateHandler(&Record);
        } else {
            QAccessible::installUpdateHandler(previous);
            recording = nullptr;
        }
    }
    void StartRecording() {
        events.clear();
        recording = &events;
    }

    QAccessibleInterface* Field() const { return QAccessible::queryAccessibleInterface(field.get()); }
    QAccessibleInterface* List() const { return QAccessible::queryAccessibleInterface(view); }
    QAccessibleInterface* Item(int i) const { return List()->child(i); }
    /// Where the view draws tag index, on the screen.
    QRect TagOnScreen(int index) const {
        QRectF r;
        QMetaObject::invokeMethod(view, "tagRect", Q_RETURN_ARG(QRectF, r), Q_ARG(int, index));
        const QPoint at = window->mapToGlobal(view->mapToScene(r.topLeft()).toPoint());
        return QRect(at, r.toAlignedRect().size());
    }
    int Count() const { return field->property("count").toInt(); }
    void Press(Qt::Key key) { QTest::keyClick(window.get(), key); }
    void Call(const char* method, QGenericArgument a, QGenericArgument b = QGenericArgument()) {
        QMetaObject::invokeMethod(view, method, a, b);
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> field;
    QQuickItem* view = nullptr;
    QQuickItem* editor = nullptr;
    std::vector<std::string> events;
    QAccessible::UpdateHandler previous = nullptr;
};

/// The tree and each tag's place, left to right and mirrored.
struct Direction {
    const char* name;
    const char* properties;
    bool mirrored;
};

void PrintTo(const Direction& direction, std::ostream* out) { *out << direction.name; }

class TagFieldAccessibleDirection : public TagFieldAccessible, public ::testing::WithParamInterface<Direction> {};

TEST_P(TagFieldAccessibleDirection, TheFieldHoldsTheListOfTagsThenTheEditor) {
    Load({"alpha", "beta", "gamma"}, QString::fromUtf8(GetParam().properties));
    QAccessibleInterface* outer = Field();
    ASSERT_NE(outer, nullptr);
    QAccessibleInterface* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->object(), view);
    EXPECT_EQ(list->parent(), outer);
    EXPECT_GE(outer->indexOfChild(list), 0);

    ASSERT_EQ(list->childCount(), 4);  // the tags, then the editor
    QAccessibleInterface* edit = list->child(3);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->object(), editor);
    EXPECT_EQ(edit->role(), QAccessible::EditableText);
    EXPECT_EQ(edit->parent(), list);
    EXPECT_EQ(list->indexOfChild(edit), 3);

    const QStringList names{"alpha", "beta", "gamma"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* item = list->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(Text(item->text(QAccessible::Name)), Text(names[i]));
        EXPECT_EQ(Text(item->text(QAccessible::Description)), "") << "its place is its index, which screen readers say";
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), i);
        EXPECT_EQ(list->child(i), item);  // the same interface each time
        const QRect r = item->rect();
        EXPECT_EQ(r, TagOnScreen(i));
        EXPECT_TRUE(list->rect().contains(r)) << "inside the field";
        EXPECT_EQ(list->childAt(r.center().x(), r.center().y()), item);
        const QAccessible::State state = item->state();
        EXPECT_TRUE(state.focusable);
        EXPECT_FALSE(state.focused);
        EXPECT_FALSE(state.offscreen);
        EXPECT_FALSE(state.readOnly);
    }
    // The first tag stands at the start of the row: the left, or mirrored the right.
    const QRect first = list->child(0)->rect(), second = list->child(1)->rect();
    EXPECT_EQ(first.top(), second.top());
    EXPECT_EQ(first.left() > second.left(), GetParam().mirrored);
}

INSTANTIATE_TEST_SUITE_P(Directions, TagFieldAccessibleDirection,
                         ::testing::Values(Direction{"LeftToRight", "", false},
                                           Direction{"RightToLeft", "LayoutMirroring.enabled: true", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TagFieldAccessible, TheRemoveActionRemovesTheTagAsItsMarkDoes) {
    Load({"alpha", "beta", "gamma"});
    QSignalSpy removed(field.get(), SIGNAL(tagRemoved(QString)));
    auto* actions = Item(1)->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QStringLiteral("Remove")));
    actions->doAction(QStringLiteral("Remove"));
    QCoreApplication::processEvents();
    EXPECT_EQ(field->property("tags").toStringList(), (QStringList{"alpha", "gamma"}));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), QStringLiteral("beta"));
    EXPECT_EQ(List()->childCount(), 3);
    EXPECT_EQ(Text(Item(1)->text(QAccessible::Name)), "gamma");

    QSignalSpy clicked(field.get(), SIGNAL(tagClicked(int)));
    Item(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 0);
}

TEST_F(TagFieldAccessible, AReadOnlyFieldOffersNoRemoval) {
    Load({"alpha", "beta"}, QStringLiteral("readOnly: true"));
    QAccessibleInterface* item = Item(0);
    EXPECT_TRUE(item->state().readOnly);
    EXPECT_FALSE(item->actionInterface()->actionNames().contains(QStringLiteral("Remove")));
    item->actionInterface()->doAction(QStringLiteral("Remove"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Count(), 2);
}

TEST_F(TagFieldAccessible, ATagScrolledOutOfTheFieldIsOffscreen) {
    QStringList many;
    for (int i = 0; i < 60; ++i) many.append(QStringLiteral("tag%1").arg(i));
    Load(many, QStringLiteral("height: 40"));
    EXPECT_FALSE(Item(0)->state().offscreen);
    EXPECT_TRUE(Item(59)->state().offscreen);
    EXPECT_FALSE(List()->rect().intersects(Item(59)->rect()));
}

/// A change made by the program or the user, and what a tool hears of it.
struct Change {
    const char* name;
    std::function<void(TagFieldAccessible&)> make;
    std::vector<std::string> told;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class TagFieldAccessibleEvents : public TagFieldAccessible, public ::testing::WithParamInterface<Change> {};

TEST_P(TagFieldAccessibleEvents, EachChangeIsToldAtItsPlace) {
    Load({"alpha", "beta", "gamma"});
    editor->forceActiveFocus();
    // A tool has read the list: its items exist and must follow their tags.
    for (int i = 0; i < List()->childCount(); ++i) (void)List()->child(i)->text(QAccessible::Name);
    StartRecording();
    GetParam().make(*this);
    EXPECT_EQ(events, GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TagFieldAccessibleEvents,
    ::testing::Values(
        Change{"Added", [](auto& t) { t.Call("addTag", Q_ARG(QString, "delta")); }, {"created item delta @3"}},
        Change{"Typed",
               [](auto& t) {
                   t.editor->setProperty("text", "delta");
                   t.Press(Qt::Key_Return);
               },
               {"created item delta @3"}},
        Change{"Removed", [](auto& t) { t.Call("removeTag", Q_ARG(int, 1)); }, {"destroyed item  @-1"}},
        Change{"RemovedByBackspace", [](auto& t) { t.Press(Qt::Key_Backspace); }, {"destroyed item  @-1"}},
        Change{"Moved", [](auto& t) { t.Call("moveTag", Q_ARG(int, 0), Q_ARG(int, 2)); }, {"reorder list  @0"}},
        // The list takes the focus (Qt Quick tells it), then the mark its tag.
        Change{"Marked", [](auto& t) { t.Press(Qt::Key_Left); }, {"focus list  @0", "focus item gamma @2"}},
        Change{"MarkMoved",
               [](auto& t) {
                   t.Press(Qt::Key_Left);
                   t.Press(Qt::Key_Left);
               },
               {"focus list  @0", "focus item gamma @2", "focus item beta @1"}},
        Change{"MarkedRemoved",
               [](auto& t) {
                   t.Press(Qt::Key_Home);
                   t.Press(Qt::Key_Delete);
               },
               // The successor takes the mark once the removed tag's item is gone.
               {"focus list  @0", "focus item alpha @0", "destroyed item  @-1", "focus item beta @0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TagFieldAccessible, AChangeToALongListIsToldOnce) {
    QStringList many;
    for (int i = 0; i < 65534 - 1; ++i) many.append(QString::number(i));
    Load(many);
    (void)Item(0)->text(QAccessible::Name);
    (void)Item(65532)->text(QAccessible::Name);
    StartRecording();
    QMetaObject::invokeMethod(view, "removeTag", Q_ARG(int, 0));
    QMetaObject::invokeMethod(view, "addTag", Q_ARG(QString, QStringLiteral("last")));
    EXPECT_EQ(events, (std::vector<std::string>{"destroyed item  @-1", "created item last @65532"}));
    // The item a tool read at the end follows its tag.
    EXPECT_EQ(Text(Item(65531)->text(QAccessible::Name)), "65532");
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless told otherwise (ctest lists the tests without the tests' environment).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Fusion");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
