// Dragging a tag out of the widget: the drag holds the mouse wherever the pointer goes, and a
// release over another widget, or off the window, moves nothing, as an item view moving its own
// items drops nothing outside itself. The mouse comes to the window as the window system sends
// it, so that Qt hands the moves and the release to the widget the press was on.
#include <quoril/TagEdit.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using quoril::TagEdit;
using Log = std::vector<std::string>;

/// Two TagEdits and a line edit in a shown window: the tags are dragged from the first.
class TwoFields {
public:
    TwoFields() : first(new TagEdit), second(new TagEdit), line(new QLineEdit) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(line);
        layout->addStretch();
        window.resize(320, 240);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        first->setTags({"a", "b", "c", "d"});
        second->setTags({"x", "y"});
        for (TagEdit* edit : {first, second}) {
            const std::string name = edit == first ? "first " : "second ";
            QObject::connect(edit, &TagEdit::tagsChanged, [this, name](const QStringList& tags) {
                log.push_back(name + "changed " + tags.join(u',').toStdString());
            });
            QObject::connect(edit, &TagEdit::tagClicked, [this, name](int index, const QString&) {
                log.push_back(name + "clicked " + std::to_string(index));
            });
        }
        QApplication::processEvents();
    }

    /// Points of the window: a tag's body in either field, the line edit, off the window.
    QPoint Body(const TagEdit* edit, int i) const {
        const QRect r = edit->tagRect(i);
        return edit->mapTo(&window, QPoint(r.left() + 3, r.center().y()));
    }
    QPoint Before(const TagEdit* edit, int i) const {
        const QRect r = edit->tagRect(i);
        return edit->mapTo(&window, QPoint(r.left() + 1, r.center().y()));
    }
    QPoint Line() const { return line->mapTo(&window, line->rect().center()); }
    QPoint OffTheWindow() const { return QPoint(window.width() + 40, window.height() + 40); }

    void Press(QPoint at) { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at); }
    void MoveTo(QPoint at) { QTest::mouseMove(window.windowHandle(), at); }
    void Release(QPoint at) {
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    /// A press on tag `from` of the first field, a step to start the drag, the pointer through
    /// `path`, and the release at its last point.
    void Drag(int from, const std::vector<QPoint>& path) {
        const QPoint start = Body(first, from);
        Press(start);
        MoveTo(start + QPoint(1, 1));
        for (const QPoint& p : path) MoveTo(p);
        Release(path.back());
    }

    QImage Picture() const { return first->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget window;
    TagEdit* first;
    TagEdit* second;
    QLineEdit* line;
    Log log;
};

TEST(TagEditDrag, AReleaseOutsideTheWidgetMovesNothing) {
    struct Case {
        const char* name;
        std::function<void(TwoFields&)> act;
        QStringList first;
        Log log;
    };
    const Case cases[] = {
        {"released over another TagEdit's first tag",
         [](TwoFields& f) { f.Drag(3, {f.Body(f.second, 0)}); }, {"a", "b", "c", "d"}, {}},
        {"released over a line edit", [](TwoFields& f) { f.Drag(1, {f.Line()}); }, {"a", "b", "c", "d"}, {}},
        {"released off the window", [](TwoFields& f) { f.Drag(2, {f.OffTheWindow()}); }, {"a", "b", "c", "d"}, {}},
        {"a selection released over a line edit",
         [](TwoFields& f) {
             f.first->setSelectedIndexes({0, 2});
             f.Drag(0, {f.Line()});
         },
         {"a", "b", "c", "d"}, {}},
        {"out and back in before the release: dropped where it is released",
         [](TwoFields& f) { f.Drag(0, {f.Body(f.second, 0), f.Line(), f.Before(f.first, 3)}); },
         {"b", "c", "a", "d"}, {"first changed b,c,a,d"}},
        {"a selection out and back in moves as a block",
         [](TwoFields& f) {
             f.first->setSelectedIndexes({0, 1});
             f.Drag(1, {f.Line(), f.Before(f.first, 3)});
         },
         {"c", "a", "b", "d"}, {"first changed c,a,b,d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoFields f;
        c.act(f);
        EXPECT_EQ(f.first->tags(), c.first);
        EXPECT_EQ(f.second->tags(), QStringList({"x", "y"})) << "nothing drops into another widget";
        EXPECT_EQ(f.log, c.log) << "nor is the release a click there";
    }
}

// The drop place is drawn only while the pointer is over the widget: over another widget the
// picture is the one before the drag began, and the cursor tells that nothing would drop.
TEST(TagEditDrag, NoDropPlaceIsDrawnWhileThePointerIsOutside) {
    TwoFields f;
    const QPoint start = f.Body(f.first, 0);
    f.Press(start);
    QApplication::processEvents();
    const QImage before = f.Picture();

    f.MoveTo(f.Before(f.first, 2));
    ASSERT_NE(f.Picture(), before) << "a drop place drawn before c";
    EXPECT_EQ(f.first->cursor().shape(), Qt::DragMoveCursor);

    for (const QPoint& outside : {f.Body(f.second, 0), f.Line(), f.OffTheWindow()}) {
        f.MoveTo(outside);
        EXPECT_EQ(f.Picture(), before) << "no drop place with the pointer at " << outside.x() << "," << outside.y();
        EXPECT_EQ(f.first->cursor().shape(), Qt::ForbiddenCursor);
    }

    f.MoveTo(f.Before(f.first, 2));
    EXPECT_NE(f.Picture(), before) << "the drop place again once the pointer is back";
    EXPECT_EQ(f.first->cursor().shape(), Qt::DragMoveCursor);
    f.Release(f.Before(f.first, 2));
    EXPECT_EQ(f.first->tags(), QStringList({"b", "a", "c", "d"}));
}

}  // namespace
