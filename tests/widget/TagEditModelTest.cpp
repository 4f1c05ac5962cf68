// The tags as an item model's rows: each gesture of the user becomes the model's calls, in order,
// and the model ends as the widget shows it; each change the model makes itself reaches the
// screen; a call the model refuses changes nothing and is told; the rows' flags gate the
// gestures; a sorting proxy, a tree's branch, a second column, and the model deleted while set.
// Every model here is watched by Qt's QAbstractItemModelTester.
#include "widget/TagEditField.h"

#include <QAbstractItemModelTester>
#include <QCompleter>
#include <QIdentityProxyModel>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>

#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace tagedit_testing;

std::string Join(const QStringList& list) { return Text(list.join(u',')); }

/// A model that writes down the calls the widget makes of it, and refuses those it is told to:
/// every call of a name ("removeRows"), or one call as written down ("removeRows 0+1").
template <class Base>
class Recording : public Base {
public:
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override {
        return Call("insertRows", std::to_string(row) + "+" + std::to_string(count)) && Base::insertRows(row, count, parent);
    }
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override {
        return Call("removeRows", std::to_string(row) + "+" + std::to_string(count)) && Base::removeRows(row, count, parent);
    }
    bool moveRows(const QModelIndex& from, int row, int count, const QModelIndex& to, int child) override {
        return Call("moveRows", std::to_string(row) + "+" + std::to_string(count) + ">" + std::to_string(child)) &&
               Base::moveRows(from, row, count, to, child);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override {
        return Call("setData", std::to_string(index.row()) + " " + Text(value.toString()) +
                                   (role == Qt::EditRole ? "" : " role " + std::to_string(role))) &&
               Base::setData(index, value, role);
    }
    bool setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles) override {
        calls.push_back("setItemData " + std::to_string(index.row()) + " " + Text(roles.value(Qt::DisplayRole).toString()));
        return Base::setItemData(index, roles);
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (role == Qt::DisplayRole) ++displayReads;
        return Base::data(index, role);
    }

    Log calls;
    QSet<std::string> refuse;
    mutable int displayReads = 0;

private:
    /// Writes the call down; whether it is let through.
    bool Call(const std::string& name, const std::string& arguments) {
        calls.push_back(name + " " + arguments);
        return !refuse.contains(name) && !refuse.contains(calls.back());
    }
};

using ListModel = Recording<QStringListModel>;
using ItemModel = Recording<QStandardItemModel>;

void Fill(QStandardItemModel& model, const QStringList& texts) {
    model.clear();
    for (const QString& text : texts) model.appendRow(new QStandardItem(text));
}

QStringList Rows(const QAbstractItemModel& model, const QModelIndex& parent = {}, int column = 0) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) rows << model.index(row, column, parent).data().toString();
    return rows;
}

/// A shown field over a model of a, b, c; the model watched by Qt's tester, its calls and the
/// widget's signals and refusals logged.
template <class Model>
class ModelField : public Field {
public:
    ModelField() : Field(QStringList()) {
        if constexpr (std::is_same_v<Model, ListModel>) {
            model.setStringList({"a", "b", "c"});
        } else {
            Fill(model, {"a", "b", "c"});
        }
        tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        edit->setModel(&model);
        Listen();
        QObject::connect(edit, &TagEdit::tagRejected, [this](const QString& text, TagEdit::RejectReason reason) {
            log.push_back("rejected " + Text(text) + (reason == TagEdit::RefusedByModel ? " by the model" : " by the rules"));
        });
        model.calls.clear();
        log.clear();
    }
    ~ModelField() { edit->setModel(nullptr); }

    Model model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

struct Gesture {
    const char* name;
    std::function<void(Field&)> act;
    Log listCalls;  // of a QStringListModel
    Log itemCalls;  // of a QStandardItemModel, which moves no rows itself
    const char* tags;
};

std::vector<Gesture> Gestures() {
    return {
        {"a typed tag: a row at the end, then its text",
         [](Field& f) {
             f.Type("kiwi");
             f.Key(Qt::Key_Return);
         },
         {"insertRows 3+1", "setData 3 kiwi"}, {"insertRows 3+1", "setData 3 kiwi"}, "a,b,c,kiwi"},
        {"a paste: a row for each piece",
         [](Field& f) {
             QApplication::clipboard()->setText("x, y");
             f.Key(Qt::CTRL | Qt::Key_V);
         },
         {"insertRows 3+1", "setData 3 x", "insertRows 4+1", "setData 4 y"},
         {"insertRows 3+1", "setData 3 x", "insertRows 4+1", "setData 4 y"}, "a,b,c,x,y"},
        {"Backspace in the empty editor removes the last row", [](Field& f) { f.Keys({Qt::Key_End, Qt::Key_Backspace}); },
         {"removeRows 2+1"}, {"removeRows 2+1"}, "a,b"},
        {"Delete on the marked tag", [](Field& f) { f.Keys({Qt::Key_Home, Qt::Key_Right, Qt::Key_Delete}); },
         {"removeRows 1+1"}, {"removeRows 1+1"}, "a,c"},
        {"the remove mark", [](Field& f) { f.Click(f.RemoveMark(0), Qt::LeftButton); }, {"removeRows 0+1"},
         {"removeRows 0+1"}, "b,c"},
        {"the selection deleted: the rows of each run of neighbours at once, the last run first",
         [](Field& f) {
             f.edit->setSelectedIndexes({0, 2});
             f.Key(Qt::Key_Delete);
         },
         {"removeRows 2+1", "removeRows 0+1"}, {"removeRows 2+1", "removeRows 0+1"}, "b"},
        {"a cut of every tag", [](Field& f) { f.edit->cut(); }, {"removeRows 0+3"}, {"removeRows 0+3"}, ""},
        {"a drag: moveRows, or the row taken out and put back with its data",
         [](Field& f) { f.Drag(0, 2); },
         {"moveRows 0+1>2"}, {"moveRows 0+1>2", "insertRows 2+1", "setItemData 2 a", "removeRows 0+1"}, "b,a,c"},
        {"an edit in place: the row's text", [](Field& f) {
             f.edit->editTag(1);
             f.Type("beta");
             f.Key(Qt::Key_Return);
         },
         {"setData 1 beta"}, {"setData 1 beta"}, "a,beta,c"},
        {"an edit in place emptied removes the row", [](Field& f) {
             f.edit->editTag(1);
             f.Key(Qt::Key_Backspace);
             f.Key(Qt::Key_Return);
         },
         {"removeRows 1+1"}, {"removeRows 1+1"}, "a,c"},
    };
}

TEST(TagEditModel, EachGestureBecomesTheModelsCallsAndTheModelHoldsWhatIsShown) {
    for (const Gesture& g : Gestures()) {
        SCOPED_TRACE(g.name);
        {
            ModelField<ListModel> f;
            g.act(f);
            EXPECT_EQ(f.model.calls, g.listCalls) << "QStringListModel";
            EXPECT_EQ(Join(f.model.stringList()), g.tags);
            EXPECT_EQ(Join(f.edit->tags()), g.tags);
            // The user's change, told as without a model.
            EXPECT_NE(std::find(f.log.begin(), f.log.end(), "edited"), f.log.end());
        }
        {
            ModelField<ItemModel> f;
            g.act(f);
            EXPECT_EQ(f.model.calls, g.itemCalls) << "QStandardItemModel";
            EXPECT_EQ(Join(Rows(f.model)), g.tags);
            EXPECT_EQ(Join(f.edit->tags()), g.tags);
        }
    }
}

TEST(TagEditModel, AMoveWithoutMoveRowsCarriesTheRowsData) {
    ModelField<ItemModel> f;
    f.model.item(0)->setBackground(Qt::red);
    f.model.item(0)->setToolTip("first");
    f.Drag(0, 2);
    ASSERT_EQ(Join(Rows(f.model)), "b,a,c");
    EXPECT_EQ(f.model.item(1)->background().color(), QColor(Qt::red));
    EXPECT_EQ(f.model.item(1)->toolTip(), "first");
    EXPECT_EQ(f.model.item(0)->toolTip(), "");
}

TEST(TagEditModel, ARefusedCallChangesNothingAndIsTold) {
    struct Case {
        const char* name;
        const char* refused;
        std::function<void(Field&)> act;
        const char* told;
        const char* editor;
    };
    const std::vector<Case> cases = {
        {"no new row: the typed text stays, selected", "insertRows",
         [](Field& f) {
             f.Type("kiwi");
             f.Key(Qt::Key_Return);
         },
         "rejected kiwi by the model", "open:kiwi[kiwi]"},
        {"the new row's text refused: the empty row goes again", "setData",
         [](Field& f) {
             f.Type("kiwi");
             f.Key(Qt::Key_Return);
         },
         "rejected kiwi by the model", "open:kiwi[kiwi]"},
        {"a removal", "removeRows", [](Field& f) { f.Keys({Qt::Key_End, Qt::Key_Backspace}); }, "rejected c by the model",
         "open:"},
        {"a move, neither moved nor put in place", "moveRows insertRows", [](Field& f) { f.Drag(0, 2); },
         "rejected a by the model", "open:"},

        // A cut that removed nothing copied nothing: the clipboard keeps what it held.
        {"selected tags cut with Ctrl+X", "removeRows",
         [](Field& f) {
             f.edit->setSelectedIndexes({1, 2});
             f.log.clear();
             f.Key(Qt::CTRL | Qt::Key_X);
         },
         "rejected b by the model", "open:"},
        {"every tag cut from the field's menu", "removeRows",
         [](Field& f) {
             f.Click(f.Empty(), Qt::RightButton);
             ASSERT_TRUE(Field::Choose("Cut"));
         },
         "rejected a by the model", "open:"},
        {"a rename: the edit stays open", "setData",
         [](Field& f) {
             f.edit->editTag(1);
             f.Type("beta");
             f.Key(Qt::Key_Return);
         },
         "rejected beta by the model", "open:beta[beta]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelField<ListModel> f;
        for (const QString& call : QString(c.refused).split(u' ')) f.model.refuse.insert(Text(call));
        QApplication::clipboard()->setText("p,q");
        QSignalSpy changed(f.edit, &TagEdit::tagsChanged);
        c.act(f);
        EXPECT_EQ(Text(QApplication::clipboard()->text()), "p,q");
        EXPECT_EQ(Join(f.model.stringList()), "a,b,c");
        EXPECT_EQ(Join(f.edit->tags()), "a,b,c");
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(f.log, Log{c.told});
        EXPECT_EQ(Text(f.Read().editor), c.editor);
    }
}

TEST(TagEditModel, AMoveWhoseOldRowCannotGoLosesNoTag) {
    // The row is put in its new place before the old one goes: a model that then refuses the
    // removal holds the tag twice, never nowhere, and the widget shows what the model holds.
    ModelField<ListModel> f;
    f.model.refuse = {"moveRows", "removeRows"};
    f.Drag(0, 2);
    EXPECT_EQ(Join(f.model.stringList()), "a,b,a,c");
    EXPECT_EQ(Join(f.edit->tags()), "a,b,a,c");
    EXPECT_EQ(f.log.back(), "rejected a by the model");
}

// A change the model makes in several calls, refused at a later one: the earlier calls are
// taken back, latest first, and the model ends as it began.
TEST(TagEditModel, AChangeRefusedHalfwayIsTakenBackWhole) {
    struct Case {
        const char* name;
        std::vector<std::string> refused;
        std::function<void(Field&)> act;
        const char* told;  // nullptr: the program's call, told nothing
    };
    const std::vector<Case> cases = {
        {"the selection's second run of rows", {"removeRows 0+1"},
         [](Field& f) {
             f.edit->setSelectedIndexes({0, 2});
             f.log.clear();
             f.Key(Qt::Key_Delete);
         },
         "rejected a by the model"},
        {"a block's second row moved", {"moveRows 0+1>2", "insertRows"},
         [](Field& f) {
             f.edit->setSelectedIndexes({0, 1});
             f.log.clear();
             f.Drag(0, 3);
         },
         "rejected a by the model"},
        {"the program's list, its second new row", {"setData 1 q"}, [](Field& f) { f.edit->setTags({"p", "q"}); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelField<ListModel> f;
        f.edit->setTags({"a", "b", "c", "d"});
        f.model.calls.clear();
        f.log.clear();
        for (const std::string& call : c.refused) f.model.refuse.insert(call);
        c.act(f);
        EXPECT_EQ(Join(f.model.stringList()), "a,b,c,d");
        EXPECT_EQ(Join(f.edit->tags()), "a,b,c,d");
        EXPECT_EQ(f.log, c.told ? Log{c.told} : Log{});
        // The calls went as far as the refused one, and the model took back each one before it.
        EXPECT_GT(f.model.calls.size(), 2u);
    }
}

TEST(TagEditModel, ThePastesRefusedPiecesAreTold) {
    ModelField<ListModel> f;
    f.model.refuse.insert("setData");
    QApplication::clipboard()->setText("x,y");
    f.Key(Qt::CTRL | Qt::Key_V);
    EXPECT_EQ(Join(f.model.stringList()), "a,b,c");
    EXPECT_EQ(f.log, (Log{"rejected x by the model", "rejected y by the model"}));
}

TEST(TagEditModel, TheProgramsCallsGoToTheModelAndARefusalAnswersFalse) {
    ModelField<ListModel> f;
    EXPECT_TRUE(f.edit->addTag("d"));
    f.edit->insertTag(0, "z");
    f.edit->moveTag(0, 4);
    f.edit->removeTag(1);
    EXPECT_EQ(Join(f.model.stringList()), "a,c,d,z");
    f.edit->setTags({"p", "q"});
    EXPECT_EQ(Join(f.model.stringList()), "p,q");
    EXPECT_EQ(Join(f.edit->tags()), "p,q");
    f.model.refuse.insert("insertRows");
    EXPECT_FALSE(f.edit->addTag("r"));
    EXPECT_EQ(Join(f.edit->tags()), "p,q");
    // The program hears its own refusals by the answer, not as the user's.
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "edited"), 0);
    EXPECT_EQ(std::count_if(f.log.begin(), f.log.end(), [](const std::string& s) { return s.starts_with("rejected"); }), 0);
    f.edit->clear();
    EXPECT_EQ(f.model.rowCount(), 0);
}

TEST(TagEditModel, TheModelsOwnChangesReachTheScreen) {
    struct Case {
        const char* name;
        std::function<void(QStringListModel&)> change;
        const char* tags;
        Log told;  // empty: not compared
    };
    const std::vector<Case> cases = {
        {"a row inserted", [](QStringListModel& m) {
             m.insertRows(1, 1);
             m.setData(m.index(1), "x");
         },
         "a,x,b,c", {"added ", "changed a,,b,c", "changed a,x,b,c"}},
        {"rows inserted", [](QStringListModel& m) {
             m.insertRows(3, 2);
             m.setData(m.index(3), "x");
             m.setData(m.index(4), "y");
         },
         "a,b,c,x,y", {"added ", "added ", "changed a,b,c,,", "changed a,b,c,x,", "changed a,b,c,x,y"}},
        {"a row removed", [](QStringListModel& m) { m.removeRows(0, 1); }, "b,c", {"removed a", "changed b,c"}},
        {"rows removed", [](QStringListModel& m) { m.removeRows(0, 2); }, "c", {"removed a", "removed b", "changed c"}},
        {"a row moved", [](QStringListModel& m) { m.moveRows({}, 2, 1, {}, 0); }, "c,a,b", {"moved 2>0", "changed c,a,b"}},
        {"rows moved", [](QStringListModel& m) { m.moveRows({}, 0, 2, {}, 3); }, "c,a,b",
         {"moved 1>2", "moved 0>1", "changed c,a,b"}},
        {"a caption changed", [](QStringListModel& m) { m.setData(m.index(1), "bee"); }, "a,bee,c", {"changed a,bee,c"}},
        // Not a turn of the rows: the middle told as removed and added.
        {"sorted: the layout changed", [](QStringListModel& m) { m.sort(0, Qt::DescendingOrder); }, "c,b,a",
         {"removed a", "removed b", "removed c", "added c", "added b", "added a", "changed c,b,a"}},
        {"reset", [](QStringListModel& m) { m.setStringList({"a", "q"}); }, "a,q",
         {"removed b", "removed c", "added q", "changed a,q"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelField<ListModel> f;
        c.change(f.model);
        EXPECT_EQ(Join(f.edit->tags()), c.tags);
        if (!c.told.empty()) {
            EXPECT_EQ(f.log, c.told);
        }
        // The model's changes are the program's: never the user's edits.
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "edited"), 0);
        ASSERT_FALSE(f.log.empty());
        EXPECT_EQ(f.log.back(), "changed " + Join(f.edit->tags()));
        for (int i = 0; i < f.edit->count(); ++i) EXPECT_FALSE(f.edit->tagRect(i).isEmpty()) << i;
    }
}

TEST(TagEditModel, ALookChangedRepaintsTheTagAndMovesNothing) {
    ModelField<ItemModel> f;
    const QRect before = f.edit->tagRect(1);
    QSignalSpy changed(f.edit, &TagEdit::tagsChanged);
    f.model.item(1)->setBackground(Qt::green);
    f.model.item(1)->setToolTip("tip");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(f.edit->tagRect(1), before);
    // A longer caption moves the tags after it.
    const QRect third = f.edit->tagRect(2);
    f.model.item(1)->setText("a much longer caption");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NE(f.edit->tagRect(2), third);
}

TEST(TagEditModel, OnlyTheRowsUnderTheRootInTheColumnAreTags) {
    QStandardItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* fruit = new QStandardItem("fruit");
    fruit->appendRow({new QStandardItem("apple"), new QStandardItem("red")});
    fruit->appendRow({new QStandardItem("lime"), new QStandardItem("green")});
    model.appendRow({fruit, new QStandardItem("-")});
    model.appendRow({new QStandardItem("veg"), new QStandardItem("-")});
    Field f{QStringList()};
    f.edit->setModel(&model);
    EXPECT_EQ(Join(f.edit->tags()), "fruit,veg");
    f.edit->setRootIndex(fruit->index());
    EXPECT_EQ(Join(f.edit->tags()), "apple,lime");
    f.edit->setModelColumn(1);
    EXPECT_EQ(Join(f.edit->tags()), "red,green");
    // Rows of other parents change nothing here; a row under the root does.
    model.appendRow(new QStandardItem("nuts"));
    fruit->child(0, 1)->setText("crimson");
    fruit->appendRow({new QStandardItem("plum"), new QStandardItem("purple")});
    EXPECT_EQ(Join(f.edit->tags()), "crimson,green,purple");
    f.Type("blue");
    f.Key(Qt::Key_Return);
    EXPECT_EQ(Join(Rows(model, fruit->index(), 1)), "crimson,green,purple,blue");
    EXPECT_EQ(model.rowCount(), 3);
    // The root's row removed: its rows go with it, and the top level is shown.
    model.removeRow(0);
    EXPECT_FALSE(f.edit->rootIndex().isValid());
    EXPECT_EQ(Join(f.edit->tags()), "-,");  // veg, and nuts without a second column
    f.edit->setModel(nullptr);
}

TEST(TagEditModel, ASortingProxyPlacesTheTypedTagAndTheWidgetFollows) {
    for (const bool standard : {false, true}) {
        SCOPED_TRACE(standard ? "over QStandardItemModel" : "over QStringListModel");
        QStringListModel list({"apple", "melon"});
        QStandardItemModel items;
        Fill(items, {"apple", "melon"});
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(standard ? static_cast<QAbstractItemModel*>(&items) : &list);
        proxy.sort(0);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
        Field f{QStringList()};
        f.edit->setModel(&proxy);
        f.Type("kiwi");
        f.Key(Qt::Key_Return);
        EXPECT_EQ(Join(f.edit->tags()), "apple,kiwi,melon");
        EXPECT_EQ(Join(Rows(proxy)), "apple,kiwi,melon");
        f.Key(Qt::Key_Backspace);  // the editor is empty: the last tag goes
        EXPECT_EQ(Join(f.edit->tags()), "apple,kiwi");
        EXPECT_EQ(Join(standard ? Rows(items) : list.stringList()).find("melon"), std::string::npos);
        f.edit->setModel(nullptr);
    }
}

TEST(TagEditModel, TheRowsFlagsGateTheUsersGestures) {
    ModelField<ItemModel> f;
    f.model.item(2)->setEnabled(false);     // c: neither removed, moved nor edited
    f.model.item(0)->setEditable(false);    // a: not edited
    f.model.item(1)->setDragEnabled(false);  // b: not dragged
    f.Keys({Qt::Key_End, Qt::Key_Backspace});
    f.edit->editTag(0);
    f.Key(Qt::Key_Escape);
    f.Drag(1, 0);
    f.edit->selectAll();
    f.Key(Qt::Key_Delete);
    EXPECT_EQ(Join(Rows(f.model)), "a,b,c");
    EXPECT_TRUE(f.model.calls.empty()) << Join([&] {
        QStringList calls;
        for (const std::string& call : f.model.calls) calls << QString::fromStdString(call);
        return calls;
    }());
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "rejected c by the model"), 2);
    // The tag's menu offers what the row allows, greyed out otherwise.
    f.Click(f.Body(1), Qt::RightButton);
    EXPECT_EQ(Text(Field::MenuItems()), "Delete 3 tags-|Copy");
    f.Read();
    f.edit->setSelectedIndexes({});
    f.Click(f.Body(2), Qt::RightButton);
    EXPECT_EQ(Text(Field::MenuItems()), "Delete tag \"c\"-|Edit-|Copy");
    f.Read();  // closes the menu
    f.Click(f.Body(1), Qt::RightButton);
    EXPECT_EQ(Text(Field::MenuItems()), "Delete tag \"b\"|Edit|Copy");
    f.Read();
    // The program is not the user: its calls reach the model whatever the flags.
    f.edit->removeTag(2);
    EXPECT_EQ(Join(Rows(f.model)), "a,b");
}

TEST(TagEditModel, ADeletedModelLeavesAnEmptyListOfTheWidgetsOwn) {
    Field f{QStringList()};
    auto model = std::make_unique<QStringListModel>(QStringList{"a", "b"});
    new QAbstractItemModelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal, model.get());
    f.edit->setModel(model.get());
    f.Type("c");
    f.Key(Qt::Key_Return);
    EXPECT_EQ(Join(model->stringList()), "a,b,c");
    EXPECT_FALSE(f.edit->isUndoAvailable());  // off while a model is set
    model.reset();
    EXPECT_EQ(f.edit->model(), nullptr);
    EXPECT_TRUE(f.edit->tags().isEmpty());
    f.Type("d");
    f.Key(Qt::Key_Return);
    EXPECT_EQ(Join(f.edit->tags()), "d");
    EXPECT_TRUE(f.edit->isUndoAvailable());
}

TEST(TagEditModel, AnAppendedRowReadsOnlyItsOwnCaption) {
    Field f{QStringList()};
    ListModel model;
    QStringList many;
    for (int i = 0; i < 5000; ++i) many << QString::number(i);
    model.setStringList(many);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.edit->setModel(&model);
    model.displayReads = 0;
    model.insertRows(5000, 1);
    model.setData(model.index(5000), "last");
    EXPECT_EQ(f.edit->tags().last(), "last");
    EXPECT_EQ(f.edit->count(), 5001);
    // The rows before it are not read again (the tester reads a few rows of its own).
    EXPECT_LT(model.displayReads, 100);
    // Nor before a range of rows appended in one signal; the boxes before them stay.
    const QRect first = f.edit->tagRect(0), last = f.edit->tagRect(5000);
    model.displayReads = 0;
    model.insertRows(5001, 3);
    EXPECT_EQ(f.edit->count(), 5004);
    EXPECT_LT(model.displayReads, 100);
    EXPECT_EQ(f.edit->tagRect(0), first);
    EXPECT_EQ(f.edit->tagRect(5000), last);
    f.edit->setModel(nullptr);
}

TEST(TagEditModel, AnEditInPlaceStartsFromTheEditRole) {
    Field f{QStringList()};
    // A model whose captions are not the editable texts.
    class Captioned : public QStringListModel {
    public:
        using QStringListModel::QStringListModel;
        QVariant data(const QModelIndex& index, int role) const override {
            const QVariant text = QStringListModel::data(index, Qt::EditRole);
            return role == Qt::DisplayRole ? QVariant("#" + text.toString()) : QStringListModel::data(index, role);
        }
    } captioned({"one", "two"});
    QAbstractItemModelTester tester(&captioned, QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.edit->setModel(&captioned);
    EXPECT_EQ(Join(f.edit->tags()), "#one,#two");
    f.edit->editTag(1);
    EXPECT_EQ(Text(f.Read().editor), "open:two[two]");
    f.Type("three");
    f.Key(Qt::Key_Return);
    EXPECT_EQ(Join(captioned.stringList()), "one,three");
    EXPECT_EQ(Join(f.edit->tags()), "#one,#three");
    f.edit->setModel(nullptr);
}

// ---- A range of rows in one signal -------------------------------------------------------------

/// A model of a..e whose rows change by ranges, each in one signal of the model: a
/// QStringListModel, a QStandardItemModel, or a QSortFilterProxyModel (unsorted) over either.
struct RangeModel {
    const char* name;
    std::function<QAbstractItemModel*(QObject* owner)> make;
    /// Inserts `texts` before `row` in one rowsInserted (a QStringListModel's rows come empty).
    std::function<void(QAbstractItemModel&, int row, const QStringList& texts)> insert;
    bool moves;    // whether the model moves rows
    bool proxied;  // a proxy, which tells a move of its source's rows as its layout changed
};

QStringListModel& Source(QAbstractItemModel& m) {
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(&m);
    return *qobject_cast<QStringListModel*>(proxy ? proxy->sourceModel() : &m);
}

QStandardItemModel& Items(QAbstractItemModel& m) {
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(&m);
    return *qobject_cast<QStandardItemModel*>(proxy ? proxy->sourceModel() : &m);
}

std::vector<RangeModel> RangeModels() {
    const QStringList start = {"a", "b", "c", "d", "e"};
    const auto strings = [start](QObject* owner) { return new QStringListModel(start, owner); };
    const auto items = [start](QObject* owner) {
        auto* model = new QStandardItemModel(owner);
        Fill(*model, start);
        return model;
    };
    const auto proxied = [](auto make) {
        return [make](QObject* owner) {
            auto* proxy = new QSortFilterProxyModel(owner);
            proxy->setSourceModel(make(owner));
            return proxy;
        };
    };
    const auto emptyRows = [](QAbstractItemModel& m, int row, const QStringList& texts) {
        Source(m).insertRows(row, static_cast<int>(texts.size()));
    };
    const auto itemRows = [](QAbstractItemModel& m, int row, const QStringList& texts) {
        QList<QStandardItem*> rows;
        for (const QString& text : texts) rows << new QStandardItem(text);
        Items(m).invisibleRootItem()->insertRows(row, rows);
    };
    return {
        {"QStringListModel", strings, emptyRows, true, false},
        {"QStandardItemModel", items, itemRows, false, false},
        {"QSortFilterProxyModel over a QStringListModel", proxied(strings), emptyRows, true, true},
        {"QSortFilterProxyModel over a QStandardItemModel", proxied(items), itemRows, false, true},
    };
}

// The model's one signal for several rows is one change of the list, told as what it is: the
// tags added, removed or moved, each once, never the others after them.
TEST(TagEditModel, ARangeOfRowsIsToldAsExactlyTheRowsChanged) {
    struct Case {
        const char* name;
        std::function<void(const RangeModel&, QAbstractItemModel&)> change;
        const char* stringTags;  // the tags after it, rows inserted empty
        const char* itemTags;    // the tags after it, rows inserted with their texts
        Log stringTold;
        Log itemTold;
    };
    const auto insert = [](int row) {
        return [row](const RangeModel& r, QAbstractItemModel& m) { r.insert(m, row, {"x", "y", "z"}); };
    };
    const Log threeEmpty = {"added ", "added ", "added "};
    const Log xyz = {"added x", "added y", "added z"};
    const auto then = [](Log told, const char* tags) {
        told.push_back(std::string("changed ") + tags);
        return told;
    };
    const std::vector<Case> cases = {
        {"three rows at the start", insert(0), ",,,a,b,c,d,e", "x,y,z,a,b,c,d,e", then(threeEmpty, ",,,a,b,c,d,e"),
         then(xyz, "x,y,z,a,b,c,d,e")},
        {"three rows in the middle", insert(2), "a,b,,,,c,d,e", "a,b,x,y,z,c,d,e", then(threeEmpty, "a,b,,,,c,d,e"),
         then(xyz, "a,b,x,y,z,c,d,e")},
        {"three rows at the end", insert(5), "a,b,c,d,e,,,", "a,b,c,d,e,x,y,z", then(threeEmpty, "a,b,c,d,e,,,"),
         then(xyz, "a,b,c,d,e,x,y,z")},
        {"two rows removed in the middle", [](const RangeModel&, QAbstractItemModel& m) { m.removeRows(1, 2); },
         "a,d,e", "a,d,e", {"removed b", "removed c", "changed a,d,e"}, {"removed b", "removed c", "changed a,d,e"}},
        {"a block of two moved forward",
         [](const RangeModel&, QAbstractItemModel& m) { Source(m).moveRows({}, 0, 2, {}, 4); }, "c,d,a,b,e", nullptr,
         {"moved 1>3", "moved 0>2", "changed c,d,a,b,e"}, {}},
        {"a block of two moved back",
         [](const RangeModel&, QAbstractItemModel& m) { Source(m).moveRows({}, 3, 2, {}, 1); }, "a,d,e,b,c", nullptr,
         {"moved 3>1", "moved 4>2", "changed a,d,e,b,c"}, {}},
    };
    for (const RangeModel& r : RangeModels()) {
        for (const Case& c : cases) {
            const bool strings = r.moves;
            if (!strings && !c.itemTags) continue;  // the model moves no rows
            SCOPED_TRACE(std::string(r.name) + ": " + c.name);
            Field f{QStringList()};
            QObject owner;
            QAbstractItemModel* model = r.make(&owner);
            QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
            f.edit->setModel(model);
            f.Listen();
            c.change(r, *model);
            const char* tags = strings ? c.stringTags : c.itemTags;
            EXPECT_EQ(Join(Rows(*model)), tags);
            EXPECT_EQ(Join(f.edit->tags()), tags);
            const Log& told = strings ? c.stringTold : c.itemTold;
            if (!(r.proxied && c.itemTags == nullptr)) {
                EXPECT_EQ(f.log, told);
            } else {
                // Told as moves too, though maybe of the other part of the turned middle: as
                // many, and replayed on the old tags they give the new ones.
                ASSERT_FALSE(f.log.empty());
                EXPECT_EQ(f.log.size(), told.size());
                QStringList replayed = {"a", "b", "c", "d", "e"};
                for (size_t k = 0; k + 1 < f.log.size(); ++k) {
                    int from = -1, to = -1;
                    ASSERT_EQ(std::sscanf(f.log[k].c_str(), "moved %d>%d", &from, &to), 2) << f.log[k];
                    replayed.move(from, to);
                }
                EXPECT_EQ(Join(replayed), tags);
                EXPECT_EQ(f.log.back(), told.back());
            }
            for (int i = 0; i < f.edit->count(); ++i) EXPECT_FALSE(f.edit->tagRect(i).isEmpty()) << i;
            f.edit->setModel(nullptr);
        }
    }
}

}  // namespace

// ---- Proxies: a change made as asked, or every model left as it was ------------------------------

namespace proxied {

/// A source that refuses the text "kiwi" when told to, as a model with rules of its own does.
class NoKiwi : public QStandardItemModel {
public:
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override {
        return !(refusesKiwi && value.toString() == "kiwi") && QStandardItemModel::setData(index, value, role);
    }
    bool refusesKiwi = false;
};

/// Every row of a source as it stands, an empty row without an item told apart from a row
/// whose item holds no text (a program reading item(row) of the first finds nothing).
std::string Snapshot(const QStandardItemModel& source) {
    QStringList rows;
    for (int row = 0; row < source.rowCount(); ++row) {
        const QStandardItem* item = source.item(row);
        rows << (item ? item->text() : QStringLiteral("<no item>"));
    }
    return Join(rows);
}

struct Proxy {
    const char* name;
    std::function<QAbstractProxyModel*(QObject* owner)> make;
    bool sourceRefusesKiwi;  // else the proxy itself keeps "kiwi" out
};

std::vector<Proxy> Proxies() {
    return {
        {"a filtering proxy showing the rows with an a",
         [](QObject* owner) {
             auto* proxy = new QSortFilterProxyModel(owner);
             proxy->setFilterFixedString("a");
             return proxy;
         },
         false},
        {"a sorting proxy",
         [](QObject* owner) {
             auto* proxy = new QSortFilterProxyModel(owner);
             proxy->sort(0);
             return proxy;
         },
         true},
        {"an identity proxy", [](QObject* owner) { return new QIdentityProxyModel(owner); }, true},
    };
}

/// A field over a proxy over a source of `rows`, both watched by Qt's tester; refusals logged.
struct ProxiedField : Field {
    ProxiedField(const Proxy& kind, const QStringList& rows) : Field(QStringList()), proxy(kind.make(&owner)) {
        Fill(source, rows);
        source.refusesKiwi = kind.sourceRefusesKiwi;
        proxy->setSourceModel(&source);
        sourceTester = std::make_unique<QAbstractItemModelTester>(&source, QAbstractItemModelTester::FailureReportingMode::Fatal);
        proxyTester = std::make_unique<QAbstractItemModelTester>(proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
        edit->setModel(proxy);
        Listen();
        QObject::connect(edit, &TagEdit::tagRejected, [this](const QString& text, TagEdit::RejectReason reason) {
            log.push_back("rejected " + Text(text) + (reason == TagEdit::RefusedByModel ? " by the model" : " by the rules"));
        });
    }
    ~ProxiedField() { edit->setModel(nullptr); }

    /// The tags are the proxy's rows, whatever the last step did.
    void ExpectFollows() const { EXPECT_EQ(Join(edit->tags()), Join(Rows(*proxy))); }

    QObject owner;
    NoKiwi source;
    QAbstractProxyModel* proxy;
    std::unique_ptr<QAbstractItemModelTester> sourceTester, proxyTester;
};

struct Offer {
    const char* name;
    std::function<void(Field&, const QString&)> act;
};

/// Each way the user offers a text as a tag, or as a tag's new text (the first tag's).
std::vector<Offer> Offers() {
    return {
        {"typed, ended by a comma", [](Field& f, const QString& text) { f.Type(text + ","); }},
        {"typed, ended by Enter",
         [](Field& f, const QString& text) {
             f.Type(text);
             f.Key(Qt::Key_Return);
         }},
        {"pasted",
         [](Field& f, const QString& text) {
             // With its delimiter: a plain word pasted into the editor is only typed text.
             QApplication::clipboard()->setText(text + ",");
             f.Key(Qt::CTRL | Qt::Key_V);
         }},
        {"picked from the suggestions",
         [](Field& f, const QString& text) {
             auto* completer = new QCompleter(QStringList{text}, f.edit);
             f.edit->setCompleter(completer);
             f.Type(text.left(2));
             QAbstractItemView* popup = completer->popup();
             ASSERT_TRUE(popup->isVisible());
             // The open popup has the keyboard.
             QTest::keyClick(popup, Qt::Key_Down);
             QTest::keyClick(popup, Qt::Key_Return);
         }},
        {"the first tag edited in place",
         [](Field& f, const QString& text) {
             f.edit->editTag(0);
             f.Type(text);
             f.Key(Qt::Key_Return);
         }},
    };
}

}  // namespace proxied

TEST(TagEditModel, AChangeAProxyRefusesOrFiltersOutLeavesEveryModelAsItWas) {
    using namespace proxied;
    for (const Proxy& kind : Proxies()) {
        for (const Offer& offer : Offers()) {
            SCOPED_TRACE(std::string(kind.name) + ", " + offer.name);
            ProxiedField f(kind, {"avocado", "apple"});
            const std::string source = Snapshot(f.source), shown = Join(Rows(*f.proxy));
            f.ExpectFollows();
            f.log.clear();
            // The source refuses "kiwi" below the sorting and identity proxies; the filter hides it.
            offer.act(f, "kiwi");
            EXPECT_EQ(Snapshot(f.source), source);
            EXPECT_EQ(Join(Rows(*f.proxy)), shown);
            f.ExpectFollows();
            EXPECT_EQ(f.log, Log{"rejected kiwi by the model"});
            f.Key(Qt::Key_Escape);  // a refused text stays in the editor: dropped
            EXPECT_EQ(Snapshot(f.source), source);
            f.ExpectFollows();
        }
    }
}

TEST(TagEditModel, TheProgramsChangeAProxyRefusesOrFiltersOutChangesNothing) {
    using namespace proxied;
    for (const Proxy& kind : Proxies()) {
        SCOPED_TRACE(kind.name);
        ProxiedField f(kind, {"avocado", "apple"});
        const std::string source = Snapshot(f.source), shown = Join(Rows(*f.proxy));
        f.log.clear();
        EXPECT_FALSE(f.edit->addTag("kiwi"));
        f.edit->insertTag(0, "kiwi");
        f.edit->setTags({"banana", "kiwi"});
        EXPECT_EQ(Snapshot(f.source), source);
        EXPECT_EQ(Join(Rows(*f.proxy)), shown);
        f.ExpectFollows();
        EXPECT_TRUE(f.log.empty());
    }
}

TEST(TagEditModel, ATagAProxyShowsIsAddedWhereverItPlacesIt) {
    using namespace proxied;
    for (const Proxy& kind : Proxies()) {
        for (const Offer& offer : Offers()) {
            SCOPED_TRACE(std::string(kind.name) + ", " + offer.name);
            ProxiedField f(kind, {"avocado", "apple"});
            // Added at the end of the source, or, edited in place, given to the first tag's row.
            QStringList expected = QString::fromStdString(Snapshot(f.source)).split(u',');
            if (QString(offer.name).contains("edited")) {
                expected[expected.indexOf(f.edit->tags().first())] = "banana";
            } else {
                expected << "banana";
            }
            offer.act(f, "banana");
            EXPECT_EQ(Snapshot(f.source), Join(expected));
            f.ExpectFollows();
            EXPECT_EQ(f.edit->count(), expected.size());
            EXPECT_NE(std::find(f.log.begin(), f.log.end(), "edited"), f.log.end());
        }
    }
}

TEST(TagEditModel, AMoveTheModelCannotMakeWhereAskedIsRefusedWithEveryRowAsItWas) {
    struct Case {
        const char* name;
        std::function<void(Field&)> act;
        Log told;
    };
    const std::vector<Case> cases = {
        {"the program's moveTag: nothing changes, nothing is told", [](Field& f) { f.edit->moveTag(1, 3); }, {}},
        {"the user's drag of one tag", [](Field& f) { f.Drag(1, 4); }, {"rejected b by the model"}},
        {"the user's drag of selected tags",
         [](Field& f) {
             f.edit->setSelectedIndexes({0, 1});
             f.log.clear();
             f.Drag(0, 4);
         },
         {"rejected a by the model"}},
    };
    for (const bool strings : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(strings ? "over a QStringListModel, " : "over a QStandardItemModel, ") + c.name);
            const QStringList rows = {"d", "b", "e", "a", "c"};
            QStringListModel list(rows);
            QStandardItemModel items;
            Fill(items, rows);
            QAbstractItemModel& source = strings ? static_cast<QAbstractItemModel&>(list) : items;
            QSortFilterProxyModel proxy;
            proxy.setSourceModel(&source);
            proxy.sort(0);
            QAbstractItemModelTester sourceTester(&source, QAbstractItemModelTester::FailureReportingMode::Fatal);
            QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
            Field f{QStringList()};
            f.edit->setModel(&proxy);
            f.Listen();
            QObject::connect(f.edit, &TagEdit::tagRejected, [&f](const QString& text, TagEdit::RejectReason reason) {
                f.log.push_back("rejected " + Text(text) + (reason == TagEdit::RefusedByModel ? " by the model" : ""));
            });
            ASSERT_EQ(Join(f.edit->tags()), "a,b,c,d,e");
            c.act(f);
            EXPECT_EQ(Join(Rows(source)), "d,b,e,a,c");
            if (!strings) {
                for (int row = 0; row < items.rowCount(); ++row) EXPECT_NE(items.item(row), nullptr) << row;
            }
            EXPECT_EQ(Join(Rows(proxy)), "a,b,c,d,e");
            EXPECT_EQ(Join(f.edit->tags()), "a,b,c,d,e");
            EXPECT_EQ(f.log, c.told);
            f.edit->setModel(nullptr);
        }
    }
}

TEST(TagEditModel, AProxyThatKeepsTheSourcesOrderMovesTheRows) {
    // Unsorted, the proxy puts a row where it was asked to: the move is made through it, also
    // when it filters rows out (the new row, hidden while empty, shows once it holds the data).
    struct Case {
        const char* name;
        const char* filter;
        const char* afterMove;  // the source's rows after moveTag(1, 3)
        const char* afterDrag;  // and after the first tag is dragged before the fourth
    };
    const std::vector<Case> cases = {
        {"every row shown", "", "dad,kiwi,eat,bar,ant,cat", "kiwi,eat,dad,bar,ant,cat"},
        {"the rows with an a shown", "a", "dad,kiwi,eat,ant,bar,cat", "kiwi,eat,ant,dad,bar,cat"},
    };
    for (const bool strings : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(strings ? "over a QStringListModel, " : "over a QStandardItemModel, ") + c.name);
            const QStringList rows = {"dad", "bar", "kiwi", "eat", "ant", "cat"};
            QStringListModel list(rows);
            QStandardItemModel items;
            Fill(items, rows);
            QAbstractItemModel& source = strings ? static_cast<QAbstractItemModel&>(list) : items;
            QSortFilterProxyModel proxy;
            proxy.setSourceModel(&source);
            proxy.setFilterFixedString(c.filter);
            QAbstractItemModelTester sourceTester(&source, QAbstractItemModelTester::FailureReportingMode::Fatal);
            QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
            Field f{QStringList()};
            f.edit->setModel(&proxy);
            f.edit->moveTag(1, 3);
            EXPECT_EQ(Join(Rows(source)), c.afterMove);
            EXPECT_EQ(Join(f.edit->tags()), Join(Rows(proxy)));
            f.Drag(0, 3);
            EXPECT_EQ(Join(Rows(source)), c.afterDrag);
            EXPECT_EQ(Join(f.edit->tags()), Join(Rows(proxy)));
            if (!strings) {
                for (int row = 0; row < items.rowCount(); ++row) EXPECT_NE(items.item(row), nullptr) << row;
            }
            f.edit->setModel(nullptr);
        }
    }
}

TEST(TagEditModel, AfterAResetTookTheRootAwayTheWidgetFollowsTheTopLevel) {
    QStandardItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* fruit = new QStandardItem("fruit");
    fruit->appendRow(new QStandardItem("apple"));
    model.appendRow(fruit);
    Field f{QStringList()};
    f.edit->setModel(&model);
    f.edit->setRootIndex(fruit->index());
    ASSERT_EQ(Join(f.edit->tags()), "apple");
    model.clear();  // a reset: the root is gone, the top level is shown
    EXPECT_FALSE(f.edit->rootIndex().isValid());
    Fill(model, {"m", "c", "x"});
    EXPECT_EQ(Join(f.edit->tags()), "m,c,x");
    model.sort(0);
    EXPECT_EQ(Join(f.edit->tags()), "c,m,x");
    // The user's changes act on the rows they are shown over.
    f.Keys({Qt::Key_End, Qt::Key_Backspace});
    EXPECT_EQ(Join(Rows(model)), "c,m");
    EXPECT_EQ(Join(f.edit->tags()), "c,m");
    f.edit->setModel(nullptr);
}

TEST(TagEditModel, ADeletedModelLeavesNothingOfItsRowsToUndo) {
    struct Case {
        const char* name;
        std::function<void(Field&)> act;  // the user's change before the model goes
    };
    const std::vector<Case> cases = {
        {"every tag selected and deleted", [](Field& f) { f.Keys({Qt::CTRL | Qt::Key_A, Qt::Key_Delete}); }},
        {"the last tag removed", [](Field& f) { f.Key(Qt::Key_Backspace); }},
        {"a tag renamed in place", [](Field& f) {
             f.edit->editTag(0);
             f.Type("public");
             f.Key(Qt::Key_Return);
         }},
        {"a tag being edited in place as the model goes", [](Field& f) {
             f.edit->editTag(0);
             f.Type("x");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f{QStringList()};
        auto model = std::make_unique<QStringListModel>(QStringList{"private1", "private2"});
        f.edit->setModel(model.get());
        c.act(f);
        model.reset();
        EXPECT_FALSE(f.edit->isUndoAvailable());
        EXPECT_FALSE(f.edit->isRedoAvailable());
        f.edit->undo();
        f.Keys({Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Z});
        EXPECT_TRUE(f.edit->tags().isEmpty());
        // The widget's own list, and its own undo, from here on: nothing of the rows under it.
        f.Type("mine");
        f.Key(Qt::Key_Return);
        EXPECT_EQ(Join(f.edit->tags()), "mine");
        f.edit->undo();
        EXPECT_TRUE(f.edit->tags().isEmpty());
        EXPECT_FALSE(f.edit->isUndoAvailable());
        f.edit->undo();
        EXPECT_TRUE(f.edit->tags().isEmpty());
        // Nor does the editor's own undo bring back a row's text it once held.
        f.Type("q");
        f.Keys({Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Z});
        EXPECT_FALSE(f.Read().editor.contains("private")) << Text(f.Read().editor);
        EXPECT_TRUE(f.edit->tags().isEmpty());
    }
}
