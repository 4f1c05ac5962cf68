// The widget in a right-to-left layout, as a Qt program gets it by setting the layout direction
// of the widget, its window or the application: mirrored tags, hits, drags and keys, the text
// still readable, and the accessible items where the tags are drawn.
#include <quoril/TagEdit.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The inline editor while it is open, or null. The widget keeps the focus itself.
QLineEdit* OpenEditor(const QWidget* edit) {
    for (QLineEdit* line : edit->findChildren<QLineEdit*>())
        if (line->isVisible()) return line;
    return nullptr;
}

using quoril::TagEdit;
using Log = std::vector<std::string>;

std::string Text(const QString& s) { return s.toStdString(); }

/// A shown, active window holding one TagEdit with the tags a, b, c, laid out in the given
/// direction (set on the window: the widget inherits it; Qt::LayoutDirectionAuto: the
/// application's).
class Window {
public:
    explicit Window(Qt::LayoutDirection direction, QStringList tags = {"a", "b", "c"}) : edit(new TagEdit) {
        if (direction != Qt::LayoutDirectionAuto) window.setLayoutDirection(direction);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addStretch();
        window.resize(320, 240);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        edit->setTags(tags);
        QApplication::processEvents();
    }

    QWidget* Inner() const { return edit; }
    QPoint InInner(QPoint p) const { return Inner()->mapFrom(edit, p); }
    /// A point of tag i's caption, and of its remove mark: on the left of the box, right to left.
    QPoint Body(int i) const {
        const QRect r = edit->tagRect(i);
        return InInner(QPoint(RightToLeft() ? r.right() - 3 : r.left() + 3, r.center().y()));
    }
    QPoint Mark(int i) const { return InInner(edit->removeMarkRect(i).center()); }
    bool RightToLeft() const { return edit->layoutDirection() == Qt::RightToLeft; }
    QImage Picture() const { return edit->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget window;
    TagEdit* edit;
};

void Record(TagEdit* edit, Log& log) {
    QObject::connect(edit, &TagEdit::tagRemoved, [&log](const QString& t) { log.push_back("removed " + Text(t)); });
    QObject::connect(edit, &TagEdit::tagMoved, [&log](int from, int to) {
        log.push_back("moved " + std::to_string(from) + " " + std::to_string(to));
    });
    QObject::connect(edit, &TagEdit::tagClicked,
                     [&log](int i, const QString& t) { log.push_back("clicked " + std::to_string(i) + " " + Text(t)); });
}

TEST(TagEditRightToLeft, TagsAreWhereTheLeftToRightOnesAreMirrored) {
    Window ltr(Qt::LeftToRight), rtl(Qt::RightToLeft);
    ASSERT_EQ(rtl.edit->layoutDirection(), Qt::RightToLeft) << "inherited from the window";
    ASSERT_EQ(ltr.edit->size(), rtl.edit->size());
    const int width = rtl.edit->width();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect l = ltr.edit->tagRect(i), r = rtl.edit->tagRect(i);
        ASSERT_FALSE(l.isEmpty());
        // The frame is as wide on both sides: the mirror across the content is the mirror
        // across the widget.
        EXPECT_EQ(r, QRect(width - l.x() - l.width(), l.y(), l.width(), l.height()));
        EXPECT_EQ(rtl.edit->tagAt(r.center()), i);
        EXPECT_EQ(rtl.edit->tagAt(r.topLeft()), i);
        EXPECT_EQ(rtl.edit->tagAt(r.bottomRight()), i);
    }
    EXPECT_GT(rtl.edit->tagRect(0).left(), rtl.edit->tagRect(1).right()) << "the first tag at the right";
    EXPECT_EQ(rtl.edit->tagAt(ltr.edit->tagRect(0).center()), -1) << "nothing where the first tag is left to right";
}

TEST(TagEditRightToLeft, UserActionsHitTheMirroredPlaces) {
    struct Case {
        const char* name;
        std::function<void(Window&)> act;
        Log emitted;
        const char* tagsAfter;
    };
    const Case cases[] = {
        {"a click on b's mark removes b", [](Window& w) { QTest::mouseClick(w.Inner(), Qt::LeftButton, {}, w.Mark(1)); },
         {"removed b"}, "a,c"},
        {"a click on b's caption clicks it",
         [](Window& w) { QTest::mouseClick(w.Inner(), Qt::LeftButton, {}, w.Body(1)); }, {"clicked 1 b"}, "a,b,c"},
        {"a dragged past c goes after it",
         [](Window& w) {
             const QPoint start = w.Body(0);
             const QRect c = w.edit->tagRect(2);
             const QPoint end = w.InInner(QPoint(c.left() - 2, c.center().y()));  // the gap on c's far side
             QTest::mousePress(w.Inner(), Qt::LeftButton, {}, start);
             QTest::mouseMove(w.Inner(), start - QPoint(1, 0));
             QTest::mouseMove(w.Inner(), end);
             QTest::mouseRelease(w.Inner(), Qt::LeftButton, {}, end);
         },
         {"moved 0 2"}, "b,c,a"},
        {"c dragged onto a goes before it",
         [](Window& w) {
             const QPoint start = w.Body(2);
             const QRect a = w.edit->tagRect(0);
             const QPoint end = w.InInner(QPoint(a.right() - 1, a.center().y()));
             QTest::mousePress(w.Inner(), Qt::LeftButton, {}, start);
             QTest::mouseMove(w.Inner(), start - QPoint(1, 0));
             QTest::mouseMove(w.Inner(), end);
             QTest::mouseRelease(w.Inner(), Qt::LeftButton, {}, end);
         },
         {"moved 2 0"}, "c,a,b"},
        {"Right from the empty editor marks the last tag",
         [](Window& w) {
             w.edit->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         {"clicked 2 c"}, "a,b,c"},
        {"Right twice marks the one before",
         [](Window& w) {
             w.edit->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         {"clicked 1 b"}, "a,b,c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(Qt::RightToLeft);
        Log log;
        Record(w.edit, log);
        c.act(w);
        EXPECT_EQ(log, c.emitted);
        EXPECT_EQ(Text(w.edit->tags().join(u',')), c.tagsAfter);
    }
}

/// The columns of r that hold pixels of the text colour (or, smoothed, near it), as runs
/// [first, last].
std::vector<std::pair<int, int>> InkColumns(const QImage& image, const QRect& r, const QColor& ink) {
    const auto near = [&ink](QRgb p) {
        return std::abs(qRed(p) - ink.red()) < 80 && std::abs(qGreen(p) - ink.green()) < 80 &&
               std::abs(qBlue(p) - ink.blue()) < 80;
    };
    std::vector<std::pair<int, int>> runs;
    for (int x = r.left(); x <= r.right(); ++x) {
        bool inked = false;
        for (int y = r.top(); y <= r.bottom() && !inked; ++y) inked = near(image.pixel(x, y));
        if (!inked) continue;
        if (!runs.empty() && runs.back().second == x - 1) {
            runs.back().second = x;
        } else {
            runs.emplace_back(x, x);
        }
    }
    return runs;
}

// Run right to left, "L ×" reads "× L": the same glyphs in the other order, as far from the
// box's edges as they are left to right. A caption keeps its own direction inside: the dots of
// "L.." stay after the L instead of taking the paragraph's direction ("× ..L").
TEST(TagEditRightToLeft, TheCaptionReadsWithItsMarkOnTheLeft) {
    const QColor tag(0, 0, 160), ink(255, 255, 255);
    for (const char* caption : {"L", "L.."}) {
        SCOPED_TRACE(caption);
        std::vector<std::pair<int, int>> runs[2];
        QRect boxes[2];
        QImage pictures[2];
        for (const bool rightToLeft : {false, true}) {
            Window w(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, {QString(caption)});
            w.edit->setTagColor(tag);
            w.edit->setTagTextColor(ink);
            w.edit->setTagBorderColor(tag);
            QApplication::processEvents();
            boxes[rightToLeft] = w.edit->tagRect(0).adjusted(1, 1, -1, -1);
            pictures[rightToLeft] = w.Picture();
            runs[rightToLeft] = InkColumns(pictures[rightToLeft], boxes[rightToLeft], ink);
        }
        const auto& ltr = runs[0];
        const auto& rtl = runs[1];
        ASSERT_GE(ltr.size(), std::strlen(caption) + 1);
        ASSERT_EQ(rtl.size(), ltr.size());
        const auto width = [](std::pair<int, int> run) { return run.second - run.first + 1; };
        // The mark first, then the caption's glyphs in their own order.
        EXPECT_NEAR(width(rtl.front()), width(ltr.back()), 1) << "the mark comes first on the left";
        for (size_t k = 0; k + 1 < ltr.size(); ++k)
            EXPECT_NEAR(width(rtl[k + 1]), width(ltr[k]), 1) << "glyph " << k << " of the caption";
        EXPECT_NEAR(boxes[1].right() - rtl.back().second, ltr.front().first - boxes[0].left(), 1);
        EXPECT_NEAR(rtl.front().first - boxes[1].left(), boxes[0].right() - ltr.back().second, 1);
        // The caption is not mirrored: the stem of its L stays on the glyph's left.
        const auto stem = [](const QImage& image, const QRect& box, std::pair<int, int> run, const QColor& color) {
            int best = run.first, most = -1;
            for (int x = run.first; x <= run.second; ++x) {
                int count = 0;
                for (int y = box.top(); y <= box.bottom(); ++y) count += QColor(image.pixel(x, y)) == color;
                if (count > most) {
                    most = count;
                    best = x;
                }
            }
            return best - run.first;
        };
        EXPECT_LE(stem(pictures[1], boxes[1], rtl[1], ink), 1);
        EXPECT_LE(stem(pictures[0], boxes[0], ltr.front(), ink), 1);
    }
}

TEST(TagEditRightToLeft, PaintsTheFirstTagRightAndTheScrollBarLeft) {
    QStringList many;
    for (int i = 0; i < 40; ++i) many << QString("tag%1").arg(i);
    Window w(Qt::RightToLeft, many);
    w.edit->setAutoHeight(false);
    w.edit->setFixedHeight(60);
    const QColor tag(0, 0, 160);
    w.edit->setTagColor(tag);
    QApplication::processEvents();

    QScrollBar* bar = w.edit->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const QRect barRect(bar->mapTo(w.edit, QPoint(0, 0)), bar->size());
    EXPECT_LT(barRect.right(), w.edit->width() / 4) << "at the left edge";
    const QRect first = w.edit->tagRect(0);
    EXPECT_GT(first.left(), w.edit->width() / 2);
    const QImage picture = w.Picture();
    EXPECT_EQ(QColor(picture.pixel(first.right() - 2, first.top() + 2)), tag) << "the first tag's fill at the right";
    EXPECT_NE(QColor(picture.pixel(barRect.center())), tag);
    // The tags keep clear of the bar.
    for (int i = 0; i < many.size(); ++i) {
        const QRect r = w.edit->tagRect(i);
        if (r.bottom() < 0 || r.top() >= w.edit->height()) continue;
        EXPECT_GT(r.left(), barRect.right()) << i;
    }
}

TEST(TagEditRightToLeft, SwitchingBackAtRunTimeGivesBackThePicture) {
    Window w(Qt::LeftToRight);
    const QImage before = w.Picture();
    const QRect first = w.edit->tagRect(0);
    w.edit->setLayoutDirection(Qt::RightToLeft);
    QApplication::processEvents();
    const QImage mirrored = w.Picture();
    EXPECT_NE(mirrored, before);
    EXPECT_EQ(w.edit->tagRect(0), QRect(w.edit->width() - first.x() - first.width(), first.y(), first.width(),
                                        first.height()));
    w.edit->setLayoutDirection(Qt::LeftToRight);
    QApplication::processEvents();
    EXPECT_EQ(w.Picture(), before);
    EXPECT_EQ(w.edit->tagRect(0), first);
}

TEST(TagEditRightToLeft, AWidgetMadeInARightToLeftApplicationStartsMirrored) {
    // Made in that direction, its widgets hear of no change of it.
    struct Restore {
        ~Restore() { QApplication::setLayoutDirection(Qt::LeftToRight); }
    } restore;
    QApplication::setLayoutDirection(Qt::RightToLeft);
    Window w(Qt::LayoutDirectionAuto);
    ASSERT_EQ(w.edit->layoutDirection(), Qt::RightToLeft);
    EXPECT_GT(w.edit->tagRect(0).left(), w.edit->tagRect(2).right());
    EXPECT_EQ(w.edit->tagAt(w.edit->tagRect(0).center()), 0);
    // The editor opens after the last tag, on its left, and its text starts on its right.
    w.edit->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QLineEdit* editor = OpenEditor(w.edit);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), w.edit);
    const QRect editorRect(editor->mapTo(w.edit, QPoint(0, 0)), editor->size());
    const QRect last = w.edit->tagRect(2);
    EXPECT_LT(editorRect.right(), last.left());
    EXPECT_GT(editorRect.bottom(), last.center().y());
    EXPECT_LT(editorRect.top(), last.center().y());
    QTest::keyClicks(w.edit, "xy");
    const QColor ink = editor->palette().color(QPalette::Text);
    QApplication::processEvents();
    const std::vector<std::pair<int, int>> runs =
        InkColumns(editor->grab().toImage().convertToFormat(QImage::Format_RGB32), editor->rect(), ink);
    ASSERT_FALSE(runs.empty());
    EXPECT_GT(runs.front().first, editor->width() / 2) << "typed text at the editor's right";
}

TEST(TagEditRightToLeft, AccessibleItemsAreWhereTheTagsAreDrawn) {
    Window w(Qt::RightToLeft);
    QAccessibleInterface* outer = QAccessible::queryAccessibleInterface(w.edit);
    QAccessibleInterface* list = nullptr;
    for (int i = 0; outer && i < outer->childCount(); ++i)
        if (QAccessibleInterface* child = outer->child(i); child && child->role() == QAccessible::List) list = child;
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect drawn = w.edit->tagRect(i);
        EXPECT_EQ(list->child(i)->rect(), QRect(w.edit->mapToGlobal(drawn.topLeft()), drawn.size()));
        const QPoint centre = w.edit->mapToGlobal(drawn.center());
        QAccessibleInterface* hit = list->childAt(centre.x(), centre.y());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->text(QAccessible::Name), w.edit->tags()[i]);
    }
}

}  // namespace
