// A tag wider than the widget: it stays on its row (none is left empty), its box fits the row,
// its caption ends in an ellipsis before its remove mark, which stays in reach; its whole text
// is in its tooltip, in what assistive technology reads and in an edit in place. Left to right
// and right to left, on rows and on a single row.
#include "Pictures.h"

#include <quoril/TagEdit.h>

#include <QAccessible>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using quoril::TagEdit;
using namespace tagedit_testing;

const QString kWide = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");

/// A TagEdit 240 pixels wide in a window, the tags given, laid out one way or the other.
class Narrow {
public:
    Narrow(const QStringList& tags, Qt::LayoutDirection direction) : edit(new TagEdit) {
        window.setLayoutDirection(direction);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addStretch();
        edit->setTags(tags);
        window.resize(240, 200);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        QApplication::processEvents();
    }
    bool RightToLeft() const { return edit->layoutDirection() == Qt::RightToLeft; }
    /// Where tag i's remove mark is drawn and clicked: its box's trailing end, the spacing in.
    QRect Mark(int i) const {
        const QRect box = edit->tagRect(i);
        const int width = QFontMetrics(edit->font()).horizontalAdvance(QChar(0x00D7));
        const int left = RightToLeft() ? box.left() + edit->spacing() : box.right() + 1 - edit->spacing() - width;
        return QRect(left, box.top() + 1, width, box.height() - 2);
    }
    /// Whether tag i's mark is drawn where it is clicked, as tag `reference`'s whole box draws
    /// its own: ink of the same size at the same place in its mark's room, to a pixel.
    ::testing::AssertionResult MarkDrawnAsIn(const QImage& picture, int i, int reference) const {
        const auto ink = [&](int tag) {
            const QRect mark = Mark(tag);
            const QRect box = edit->tagRect(tag);
            return InkBox(picture, mark.adjusted(-2, 0, 2, 0), picture.pixelColor(box.left() + 1, box.top() + 1))
                .translated(-mark.topLeft());
        };
        const QRect drawn = ink(i), expected = ink(reference);
        if (expected.isEmpty()) return ::testing::AssertionFailure() << "no mark in the reference";
        const bool same = std::abs(drawn.left() - expected.left()) <= 1 && std::abs(drawn.right() - expected.right()) <= 1 &&
                          drawn.top() == expected.top() && drawn.bottom() == expected.bottom();
        if (same) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "ink at " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
                                             << drawn.height() << ", a mark's at " << expected.x() << "," << expected.y()
                                             << " " << expected.width() << "x" << expected.height();
    }
    QString TipAt(const QPoint& point) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, point, edit->mapToGlobal(point));
        QApplication::sendEvent(edit, &help);
        const QString tip = QToolTip::text();
        QToolTip::hideText();
        return tip;
    }
    QString AccessibleName(int i) const {
        QAccessibleInterface* widget = QAccessible::queryAccessibleInterface(edit);
        QAccessibleInterface* list = widget ? widget->child(0) : nullptr;
        QAccessibleInterface* item = list ? list->child(i) : nullptr;
        return item ? item->text(QAccessible::Name) : QString();
    }

    QWidget window;
    TagEdit* edit;
};

const Qt::LayoutDirection kDirections[] = {Qt::LeftToRight, Qt::RightToLeft};

// The tag too wide for any row stays on the first one, its box as wide as the row lets it be;
// the others follow on the rows after it and the widget is no taller than they need.
TEST(TagEditWideTag, StaysOnItsRowNarrowedToIt) {
    for (const Qt::LayoutDirection direction : kDirections) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        Narrow w({kWide, QStringLiteral("b"), QStringLiteral("c")}, direction);
        TagEdit* edit = w.edit;
        Narrow plain({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, direction);
        const QRect wide = edit->tagRect(0);
        EXPECT_EQ(wide.top(), plain.edit->tagRect(0).top()) << "on the first row: none is left empty";
        EXPECT_TRUE(edit->rect().contains(wide)) << "within the widget";
        // As wide as the row: as far in from both edges as a tag starts from its row's start.
        const QRect start = plain.edit->tagRect(0);
        const int margin = w.RightToLeft() ? edit->width() - 1 - start.right() : start.left();
        EXPECT_EQ(wide.left(), margin);
        EXPECT_EQ(wide.right(), edit->width() - 1 - margin);
        const int pitch = edit->tagHeight() + 2;
        EXPECT_EQ(edit->tagRect(1).top(), wide.top() + pitch) << "the next tag on the second row";
        EXPECT_EQ(edit->height(), edit->heightForWidth(edit->width()));
        EXPECT_EQ(edit->heightForWidth(edit->width()), plain.edit->heightForWidth(edit->width()) + pitch)
            << "one row more than the short tags take, not two";
        EXPECT_FALSE(edit->findChild<QScrollBar*>()->isVisible());
    }
}

// Its caption is cut short by an ellipsis before its mark, which is drawn and clicked where it
// stands in every box; the whole text is in the tooltip and in what a screen reader reads.
TEST(TagEditWideTag, EndsInAnEllipsisWithItsMarkInReach) {
    for (const Qt::LayoutDirection direction : kDirections) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        Narrow w({kWide, QStringLiteral("WW")}, direction);
        TagEdit* edit = w.edit;
        const QImage picture = edit->grab().toImage();
        const QRect box = edit->tagRect(0);
        const QColor fill = picture.pixelColor(box.left() + 1, box.top() + 1);
        const QRect mark = w.Mark(0);
        EXPECT_TRUE(w.MarkDrawnAsIn(picture, 0, 1));

        // The caption is Latin text: it ends at its right, in an ellipsis whose dots sit low on
        // the line where a W's strokes would reach the top of it. A blank parts it from the mark.
        const QRect caption = box.adjusted(1, 1, -1, -1);
        const auto inked = [&](int column) {
            return InkBottom(picture, QRect(column, caption.top(), 1, caption.height()), fill) >= 0;
        };
        const auto firstInk = [&](int from, int step) {
            int x = from;
            while (caption.contains(x, caption.center().y()) && !inked(x)) x += step;
            return x;
        };
        const int last = firstInk(w.RightToLeft() ? caption.right() : mark.left() - 1, -1);
        ASSERT_TRUE(caption.contains(last, caption.center().y())) << "a caption";
        const int gap = w.RightToLeft() ? firstInk(mark.right() + 1, 1) - mark.right() - 1 : mark.left() - 1 - last;
        EXPECT_GE(gap, 3) << "a blank between the caption and the mark";
        const auto inkTop = [&](int column) {
            for (int y = caption.top(); y <= caption.bottom(); ++y)
                if (Inked(picture.pixelColor(column, y), fill)) return y;
            return caption.bottom() + 1;
        };
        const QRect wwBox = edit->tagRect(1).adjusted(1, 1, -1, -1);
        int wTop = wwBox.bottom() + 1;
        for (int column = wwBox.left(); column <= wwBox.right(); ++column)
            for (int y = wwBox.top(); y <= wwBox.bottom(); ++y)
                if (Inked(picture.pixelColor(column, y), fill)) wTop = std::min(wTop, y);
        EXPECT_GT(inkTop(last) - box.top(), wTop - edit->tagRect(1).top() + 3) << "the ellipsis, not a W";

        EXPECT_EQ(w.TipAt(box.center()), kWide) << "the whole text in the tooltip";
        EXPECT_EQ(w.AccessibleName(0), kWide);
        EXPECT_NE(w.TipAt(edit->tagRect(1).center()), QStringLiteral("WW")) << "a whole caption has no tooltip";

        QSignalSpy removed(edit, &TagEdit::tagRemoved);
        QTest::mouseClick(edit, Qt::LeftButton, {}, mark.center());
        EXPECT_EQ(removed.count(), 1) << "a click on the mark removes the tag";
        EXPECT_EQ(edit->tags(), QStringList{QStringLiteral("WW")});
    }
}

// A row's own tooltip stays its own, elided caption or not.
TEST(TagEditWideTag, ARowsOwnTooltipWins) {
    QStandardItemModel model;
    model.appendRow(new QStandardItem(kWide));
    model.item(0)->setToolTip(QStringLiteral("The label of the release"));
    Narrow w({}, Qt::LeftToRight);
    w.edit->setModel(&model);
    QApplication::processEvents();
    EXPECT_EQ(w.TipAt(w.edit->tagRect(0).center()), QStringLiteral("The label of the release"));
}

// Edited where it stands, the tag's whole text is in the editor, and kept when the edit ends.
TEST(TagEditWideTag, IsEditedWhole) {
    Narrow w({kWide, QStringLiteral("b")}, Qt::LeftToRight);
    w.edit->editTag(0);
    QLineEdit* editor = nullptr;
    for (QLineEdit* line : w.edit->findChildren<QLineEdit*>())
        if (line->isVisible()) editor = line;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), kWide);
    EXPECT_TRUE(w.edit->rect().contains(editor->geometry())) << "the editor within the widget";
    QTest::keyClick(w.edit, Qt::Key_End);
    QTest::keyClicks(w.edit, QStringLiteral("X"));
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(w.edit->tags(), (QStringList{kWide + QStringLiteral("X"), QStringLiteral("b")}));
}

// On a single row a long caption's box is capped too: its mark stays drawn and in reach.
TEST(TagEditWideTag, OnASingleRowItsMarkStaysInReach) {
    for (const Qt::LayoutDirection direction : kDirections) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        Narrow w({QStringLiteral("a"), kWide}, direction);
        w.edit->setMultiLine(false);
        QApplication::processEvents();
        const QRect box = w.edit->tagRect(1);
        ASSERT_LT(box.width(), QFontMetrics(w.edit->font()).horizontalAdvance(kWide)) << "capped";
        const QImage picture = w.edit->grab().toImage();
        const QRect mark = w.Mark(1);
        ASSERT_TRUE(w.edit->rect().contains(mark)) << "in view";
        EXPECT_TRUE(w.MarkDrawnAsIn(picture, 1, 0));
        QSignalSpy removed(w.edit, &TagEdit::tagRemoved);
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, mark.center());
        EXPECT_EQ(removed.count(), 1);
    }
}

}  // namespace
