// A string list over the engine's tag list: changes the control's parts make on List() reach
// the string list's objects and its OnChange as its own do.
#include "platform/Exceptions.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quoril {
namespace {

// The objects by entry: a letter per object of `pool`, "-" for nil.
std::string ObjectsOf(const TStringList& list, const std::vector<TObject>& pool) {
    std::string out;
    for (int i = 0; i < list.Count(); ++i) {
        const TObject* object = list.Objects(i);
        out += object ? static_cast<char>('A' + (object - pool.data())) : '-';
    }
    return out;
}

TEST(StringListOverTagList, ObjectsFollowChangesMadeThroughTheEngineList) {
    struct Case {
        const char* name;
        std::function<void(TagList&)> change;
        const char* objects;  // after the change
        int notifications;
    };
    const Case cases[] = {
        {"Add", [](TagList& l) { l.Add(u"d"); }, "A-C-", 1},
        {"Insert", [](TagList& l) { l.Insert(1, u"d"); }, "A--C", 1},
        {"Delete", [](TagList& l) { l.Delete(0); }, "-C", 1},
        {"Move", [](TagList& l) { l.Move(0, 2); }, "-CA", 1},
        {"Clear", [](TagList& l) { l.Clear(); }, "", 1},
        {"Replace", [](TagList& l) { l.Replace(StringColumn()); }, "", 1},
        {"several in an update", [](TagList& l) {
             l.BeginUpdate(); l.Move(2, 0); l.Add(u"d"); l.Delete(1); l.EndUpdate();
         }, "C--", 1},
    };
    std::vector<TObject> pool(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        list.AddObject(u"a", &pool[0]);
        list.Add(u"b");
        list.AddObject(u"c", &pool[2]);
        int notifications = 0;
        std::string seen;  // the objects as OnChange sees them
        list.OnChange = [&](TObject*) {
            ++notifications;
            seen = ObjectsOf(list, pool);
        };
        c.change(list.List());
        EXPECT_EQ(ObjectsOf(list, pool), c.objects);
        EXPECT_EQ(seen, c.objects) << "in step before OnChange";
        EXPECT_EQ(notifications, c.notifications);
    }
}

// AddObject's object is there when OnChange runs, also for the first object of a list that had
// none, and a nil object after it keeps the others.
TEST(StringListOverTagList, AnAddedObjectIsInPlaceWhenOnChangeRuns) {
    std::vector<TObject> pool(2);
    TStringList list;
    list.Add(u"a");
    std::string seen;
    list.OnChange = [&](TObject*) { seen = ObjectsOf(list, pool); };
    list.AddObject(u"b", &pool[1]);
    EXPECT_EQ(seen, "-B");
    list.AddObject(u"c", nullptr);
    EXPECT_EQ(seen, "-B-");
    list.List().Add(u"d");
    EXPECT_EQ(seen, "-B--");
    TStringList copy;
    copy.Assign(&list);
    EXPECT_EQ(ObjectsOf(copy, pool), "-B--");
}

}  // namespace
}  // namespace quoril
