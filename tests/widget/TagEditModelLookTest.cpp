// A tag's look from its row's roles: what is drawn (the pixels of its box, its text and its icon,
// left to right and right to left) and what assistive technology reads, each role and value
// from a table; the box grown by the icon, to the pixel; a change of one row repainting that
// box alone; the tag's tooltip.
#include <quoril/TagEdit.h>

#include "qtgui/Contrast.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using quoril::TagEdit;

QPixmap Filled(QColor color, QSize size = {32, 32}) {
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

QImage FilledImage(QColor color) {
    QImage image(20, 40, QImage::Format_ARGB32);  // taller than wide: fitted into the square
    image.fill(color);
    return image;
}

/// Whether some pixel of `area` is within a few steps of `color` in every channel.
bool Shows(const QImage& image, const QRect& area, const QColor& color) {
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) <= 24 && std::abs(c.green() - color.green()) <= 24 &&
                std::abs(c.blue() - color.blue()) <= 24)
                return true;
        }
    return false;
}

/// Three rows, alpha, beta and gamma, in a QStandardItemModel (checked by Qt's tester) shown in
/// a TagEdit of a known font.
class ModelLook : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* text : {"alpha", "beta", "gamma"}) model.appendRow(new QStandardItem(QString::fromLatin1(text)));
        tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QFont font = edit.font();
        font.setPixelSize(16);
        edit.setFont(font);
        edit.resize(420, 100);
        edit.setModel(&model);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        ASSERT_EQ(edit.tags(), (QStringList{"alpha", "beta", "gamma"}));
    }

    QStandardItem* beta() { return model.item(1); }
    /// The side of an icon's square and the gap after it: the caption's line, a blank.
    int IconSide() const { return QFontMetrics(edit.font()).height(); }
    int Lead() const { return IconSide() + QFontMetrics(edit.font()).horizontalAdvance(QLatin1Char(' ')); }
    /// The icon's square in tag `index`'s box, at its leading edge.
    QRect IconSquare(int index) const {
        const QRect box = edit.tagRect(index);
        const int side = IconSide();
        const int left = edit.layoutDirection() == Qt::RightToLeft ? box.right() + 1 - edit.spacing() - side
                                                                   : box.left() + edit.spacing();
        return QRect(left, box.top() + (box.height() - side) / 2, side, side);
    }
    QAccessibleInterface* Item(int index) {
        QAccessibleInterface* widget = QAccessible::queryAccessibleInterface(&edit);
        QAccessibleInterface* list = widget ? widget->child(0) : nullptr;
        return list ? list->child(index) : nullptr;
    }

    QStandardItemModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    TagEdit edit;
};

// Each role and value, set on the second row: the colours its box and caption are drawn in, and
// what is drawn in the icon's square, left to right and right to left.
TEST_F(ModelLook, EachRoleDrawsTheTagsBox) {
    const QColor red(200, 40, 40), green(30, 160, 60), yellow(250, 230, 20), blue(20, 40, 220), magenta(230, 0, 230),
        cyan(0, 220, 220), orange(250, 140, 0);
    const QPalette palette = edit.palette();
    const QColor disabledFill = palette.color(QPalette::Disabled, QPalette::Highlight);
    const QColor disabledText = palette.color(QPalette::Disabled, QPalette::HighlightedText);
    struct Case {
        const char* name;
        std::function<void(QStandardItem*)> set;
        QColor fill;  // invalid: the widget's tag colour
        QColor text;  // invalid: the widget's tag text colour
        QColor icon;  // invalid: no icon, the square shows the fill or the caption
        bool selected = false;  // drawn in the selection's look: neither the row's fill nor its text
    };
    const Case cases[] = {
        {"no role", [](QStandardItem*) {}, {}, {}, {}},
        {"background, a colour", [&](QStandardItem* i) { i->setData(red, Qt::BackgroundRole); }, red, {}, {}},
        // White on this green reads at 3.4:1 only: the caption takes the palette's Text.
        {"background, a brush", [&](QStandardItem* i) { i->setBackground(QBrush(green)); }, green,
         palette.color(QPalette::Active, QPalette::Text), {}},
        {"foreground, a colour", [&](QStandardItem* i) { i->setData(yellow, Qt::ForegroundRole); }, {}, yellow, {}},
        {"foreground, a brush", [&](QStandardItem* i) { i->setForeground(QBrush(blue)); }, {}, blue, {}},
        {"both", [&](QStandardItem* i) {
             i->setBackground(blue);
             i->setForeground(yellow);
         }, blue, yellow, {}},
        {"decoration, a colour swatch", [&](QStandardItem* i) { i->setData(magenta, Qt::DecorationRole); }, {}, {}, magenta},
        {"decoration, a pixmap", [&](QStandardItem* i) { i->setData(Filled(cyan), Qt::DecorationRole); }, {}, {}, cyan},
        {"decoration, an image", [&](QStandardItem* i) { i->setData(FilledImage(orange), Qt::DecorationRole); }, {}, {},
         orange},
        {"decoration, an icon", [&](QStandardItem* i) { i->setIcon(QIcon(Filled(green, {64, 64}))); }, {}, {}, green},
        {"decoration of a type not drawn", [&](QStandardItem* i) { i->setData(QStringLiteral("icon"), Qt::DecorationRole); },
         {}, {}, {}},
        {"disabled", [](QStandardItem* i) { i->setEnabled(false); }, disabledFill, disabledText, {}},
        {"disabled, its own colours give way", [&](QStandardItem* i) {
             i->setEnabled(false);
             i->setBackground(red);
             i->setForeground(yellow);
         }, disabledFill, disabledText, {}},
        {"selected: the selection's look over the row's", [&](QStandardItem* i) {
             i->setBackground(red);
             i->setForeground(yellow);
             edit.setSelectedIndexes({1});
         }, {}, {}, {}, true},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        edit.setLayoutDirection(direction);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direction == Qt::RightToLeft ? ", right to left" : ""));
            beta()->setData(QVariant(), Qt::BackgroundRole);
            beta()->setData(QVariant(), Qt::ForegroundRole);
            beta()->setData(QVariant(), Qt::DecorationRole);
            beta()->setEnabled(true);
            edit.setSelectedIndexes({});
            c.set(beta());
            QApplication::processEvents();
            const QImage image = edit.grab().toImage();
            const QRect box = edit.tagRect(1);
            const QColor fill = c.fill.isValid() ? c.fill : edit.tagColor();
            const QColor text = c.text.isValid() ? c.text : edit.tagTextColor();
            // Inside the border, at the trailing end of the top edge: the fill alone.
            const QPoint inside = direction == Qt::RightToLeft ? box.topLeft() + QPoint(2, 2) : box.topRight() + QPoint(-2, 2);
            if (c.selected) {
                // Its fill stands out of the row's own (TagEditColoursTest measures how far).
                EXPECT_GE(quoril::ContrastRatio(image.pixelColor(inside), red), quoril::kComponentContrast);
                EXPECT_FALSE(Shows(image, box.adjusted(2, 2, -2, -2), yellow)) << "nor is its caption the row's";
            } else {
                EXPECT_EQ(image.pixelColor(inside), fill);
                EXPECT_TRUE(Shows(image, box.adjusted(2, 2, -2, -2), text)) << "the caption in its colour";
            }
            const QRect square = IconSquare(1);
            if (c.icon.isValid()) {
                EXPECT_EQ(image.pixelColor(square.center()), c.icon);
                EXPECT_FALSE(Shows(image, IconSquare(0), c.icon)) << "the other tags draw no icon";
            } else {
                EXPECT_FALSE(Shows(image, square.adjusted(2, 2, -2, -2), magenta));
            }
            // The others keep the widget's look.
            EXPECT_EQ(image.pixelColor(edit.tagRect(2).topLeft() + QPoint(2, 2)), edit.tagColor());
        }
    }
}

// An icon widens its box by its square and a blank: the boxes after it move on by as much, and
// the rows flow around it; taken away, every box is back where it was.
TEST_F(ModelLook, AnIconWidensItsBoxToThePixel) {
    const QRect plain[] = {edit.tagRect(0), edit.tagRect(1), edit.tagRect(2)};
    ASSERT_EQ(plain[1].top(), plain[2].top()) << "one row";
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        edit.setLayoutDirection(direction);
        const QRect before[] = {edit.tagRect(0), edit.tagRect(1), edit.tagRect(2)};
        beta()->setData(QColor(Qt::red), Qt::DecorationRole);
        const int lead = Lead();
        EXPECT_EQ(edit.tagRect(0), before[0]);
        const int shift = direction == Qt::RightToLeft ? -lead : lead;
        if (direction == Qt::RightToLeft) {
            EXPECT_EQ(edit.tagRect(1), before[1].adjusted(-lead, 0, 0, 0));
        } else {
            EXPECT_EQ(edit.tagRect(1), before[1].adjusted(0, 0, lead, 0));
        }
        EXPECT_EQ(edit.tagRect(2), before[2].translated(shift, 0));
        // Another icon as wide changes no box.
        beta()->setData(QColor(Qt::blue), Qt::DecorationRole);
        EXPECT_EQ(edit.tagRect(2), before[2].translated(shift, 0));
        beta()->setData(QVariant(), Qt::DecorationRole);
        EXPECT_EQ(edit.tagRect(1), before[1]);
        EXPECT_EQ(edit.tagRect(2), before[2]);
    }
    // Icons wide enough in sum wrap the last tag onto the next row.
    edit.setLayoutDirection(Qt::LeftToRight);
    for (int row = 0; row < 3; ++row) model.item(row)->setData(QColor(Qt::red), Qt::DecorationRole);
    edit.resize(plain[2].right() + 3 * Lead() / 2, edit.height());
    QApplication::processEvents();
    EXPECT_EQ(edit.tagRect(1).width(), plain[1].width() + Lead());
    EXPECT_GT(edit.tagRect(2).top(), edit.tagRect(1).top());
}

// The rows a model had before it was set, and a new model's rows, are measured with their own
// icons: no lead stays from a model that is gone.
TEST_F(ModelLook, LeadsFollowTheModel) {
    beta()->setData(QColor(Qt::red), Qt::DecorationRole);
    const int wide = edit.tagRect(1).width();
    QStandardItemModel plain;
    QAbstractItemModelTester plainTester(&plain, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const char* text : {"alpha", "beta", "gamma"}) plain.appendRow(new QStandardItem(QString::fromLatin1(text)));
    edit.setModel(&plain);
    EXPECT_EQ(edit.tagRect(1).width(), wide - Lead());
    edit.setModel(&model);
    EXPECT_EQ(edit.tagRect(1).width(), wide);
    edit.setModel(nullptr);
    edit.setTags({"alpha", "beta", "gamma"});
    EXPECT_EQ(edit.tagRect(1).width(), wide - Lead());
}

// What assistive technology reads of a tag, each role and flag from a table.
TEST_F(ModelLook, EachRoleIsReadByAssistiveTechnology) {
    struct Case {
        const char* name;
        std::function<void(QStandardItem*)> set;
        QString name_;
        QString description;
        bool disabled;
    };
    const Case cases[] = {
        {"no role: the caption, no description", [](QStandardItem*) {}, "beta", "", false},
        {"an accessible name", [](QStandardItem* i) { i->setData(QStringLiteral("Beta, a label"), Qt::AccessibleTextRole); },
         "Beta, a label", "", false},
        {"an accessible description",
         [](QStandardItem* i) { i->setData(QStringLiteral("Used by 3 files"), Qt::AccessibleDescriptionRole); }, "beta",
         "Used by 3 files", false},
        {"both", [](QStandardItem* i) {
             i->setData(QStringLiteral("B"), Qt::AccessibleTextRole);
             i->setData(QStringLiteral("second"), Qt::AccessibleDescriptionRole);
         }, "B", "second", false},
        {"an empty name: the caption", [](QStandardItem* i) { i->setData(QString(), Qt::AccessibleTextRole); }, "beta",
         "", false},
        // Orca voices no list item's disabled state: the description says it.
        {"disabled", [](QStandardItem* i) { i->setEnabled(false); }, "beta", "unavailable", true},
        {"disabled, with a description",
         [](QStandardItem* i) {
             i->setData(QStringLiteral("Used by 3 files"), Qt::AccessibleDescriptionRole);
             i->setEnabled(false);
         },
         "beta", "Used by 3 files, unavailable", true},
        {"the tooltip is no name", [](QStandardItem* i) { i->setToolTip(QStringLiteral("tip")); }, "beta", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beta()->setData(QVariant(), Qt::AccessibleTextRole);
        beta()->setData(QVariant(), Qt::AccessibleDescriptionRole);
        beta()->setData(QVariant(), Qt::ToolTipRole);
        beta()->setEnabled(true);
        c.set(beta());
        QAccessibleInterface* item = Item(1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), c.name_);
        EXPECT_EQ(item->text(QAccessible::Description), c.description);
        EXPECT_EQ(item->state().disabled, c.disabled);
        QAccessibleActionInterface* actions = item->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(actions->actionNames().contains(QStringLiteral("Remove")), !c.disabled)
            << "a disabled tag offers no removal";
        EXPECT_EQ(Item(0)->text(QAccessible::Name), QStringLiteral("alpha"));
        EXPECT_FALSE(Item(0)->state().disabled);
    }
}

/// Collects the areas the widget paints.
class PaintedAreas : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion painted;
};

// A look role of one row repaints that box and nothing else; a new icon of another width repaints
// the tags it moves.
TEST_F(ModelLook, OneRowsChangeRepaintsItsBox) {
    PaintedAreas areas;
    edit.installEventFilter(&areas);
    const struct {
        const char* name;
        int role;
        QVariant value;
    } cases[] = {
        {"background", Qt::BackgroundRole, QColor(Qt::red)},
        {"foreground", Qt::ForegroundRole, QColor(Qt::blue)},
        {"tooltip", Qt::ToolTipRole, QStringLiteral("tip")},
        {"accessible name", Qt::AccessibleTextRole, QStringLiteral("name")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::processEvents();
        areas.painted = QRegion();
        beta()->setData(c.value, c.role);
        QApplication::processEvents();
        EXPECT_FALSE(areas.painted.intersects(edit.tagRect(0)));
        EXPECT_FALSE(areas.painted.intersects(edit.tagRect(2)));
        EXPECT_TRUE(QRegion(edit.tagRect(1)).subtracted(areas.painted).isEmpty()) << "the whole box painted again";
    }
    areas.painted = QRegion();
    beta()->setData(QColor(Qt::red), Qt::DecorationRole);
    QApplication::processEvents();
    EXPECT_TRUE(QRegion(edit.tagRect(2)).subtracted(areas.painted).isEmpty()) << "the moved tag painted";
}

// A tag's tooltip shows over its box; a tag without one, and the gaps, show the widget's own.
TEST_F(ModelLook, TheTagsTooltipOverItsBox) {
    beta()->setToolTip(QStringLiteral("The second tag"));
    edit.setToolTip(QStringLiteral("Tags of the document"));
    const auto tipAt = [&](const QPoint& point) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, point, edit.mapToGlobal(point));
        QApplication::sendEvent(&edit, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tipAt(edit.tagRect(1).center()), QStringLiteral("The second tag"));
    EXPECT_EQ(tipAt(edit.tagRect(0).center()), QStringLiteral("Tags of the document"));
    const QRect last = edit.tagRect(2);
    EXPECT_EQ(tipAt(QPoint(last.right() + 30, last.center().y())), QStringLiteral("Tags of the document"));
    beta()->setToolTip(QString());
    EXPECT_EQ(tipAt(edit.tagRect(1).center()), QStringLiteral("Tags of the document"));
    QToolTip::hideText();
}

}  // namespace
