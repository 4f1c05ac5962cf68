// Colours that stay readable and selections that stay plain to see, measured as WCAG 2 measures
// contrast: the arithmetic against WCAG's own figures, then the widget's pictures in a light and
// a dark palette, over the tags' default look and model rows of every kind of colour.
#include "Pictures.h"

#include <quoril/TagEdit.h>

#include "qtgui/Contrast.h"

#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

using quoril::ContrastRatio;
using quoril::ReadableOn;
using quoril::TagEdit;
using namespace tagedit_testing;

// ---- The arithmetic ------------------------------------------------------------------------------

TEST(Contrast, GivesWcagsFigures) {
    const struct {
        const char* name;
        QColor a, b;
        double ratio;
    } cases[] = {
        {"black on white", Qt::black, Qt::white, 21.0},
        {"a colour on itself", QColor("#3d7bd9"), QColor("#3d7bd9"), 1.0},
        {"#767676 on white, the lightest grey text that passes", QColor("#767676"), Qt::white, 4.54},
        {"#777777 on white, just too light", QColor("#777777"), Qt::white, 4.48},
        {"pure red on white", Qt::red, Qt::white, 4.00},
        {"pure blue on white", Qt::blue, Qt::white, 8.59},
        {"white on Fusion's highlight", Qt::white, QColor("#308cc6"), 3.69},
        {"the order does not count", Qt::white, Qt::black, 21.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
    }
    EXPECT_NEAR(quoril::RelativeLuminance(QColor("#808080")), 0.2159, 0.0001) << "sRGB's curve, not a straight line";
}

TEST(Contrast, ReadableTextIsThePreferredColourThatReadsElseBlackOrWhite) {
    const QColor red("#d00000"), pastel("#d4f7d4"), grey("#808080");
    EXPECT_EQ(ReadableOn(red, {Qt::white, Qt::black}), QColor(Qt::white)) << "the first that reads";
    EXPECT_EQ(ReadableOn(pastel, {Qt::white, QColor("#102030")}), QColor("#102030")) << "the second, the first not";
    EXPECT_EQ(ReadableOn(pastel, {Qt::white, QColor("#c0c0c0")}), QColor(Qt::black)) << "neither: black";
    EXPECT_EQ(ReadableOn(QColor("#202020"), {QColor("#404040")}), QColor(Qt::white)) << "neither: white";
    EXPECT_EQ(ReadableOn(grey, {}), QColor(Qt::black)) << "mid grey: black contrasts more";
    EXPECT_EQ(ReadableOn(pastel, {QColor(), Qt::black}), QColor(Qt::black)) << "an invalid colour is passed over";
}

// ---- The widget's pictures -------------------------------------------------------------------------

/// A TagEdit of bold 16-pixel captions (strokes two pixels wide, fully inked) in a palette,
/// shown, the tags a model's rows.
class Colours {
public:
    explicit Colours(bool dark) {
        edit.setPalette(TestPalette(dark));
        QFont font = edit.font();
        font.setPixelSize(16);
        font.setBold(true);
        edit.setFont(font);
        edit.resize(640, 120);
        edit.setModel(&model);
        edit.show();
        (void)QTest::qWaitForWindowExposed(&edit);
    }
    QStandardItem* Add(const QString& text, const QColor& fill = QColor()) {
        auto* item = new QStandardItem(text);
        if (fill.isValid()) item->setBackground(fill);
        model.appendRow(item);
        return item;
    }
    QImage Picture() {
        QApplication::processEvents();
        return edit.grab().toImage();
    }
    /// The fill of tag i: inside its frame (a selected tag's is two pixels wide), before its caption.
    QColor Fill(const QImage& picture, int i) const {
        const QRect box = edit.tagRect(i);
        return picture.pixelColor(box.left() + 2, box.center().y());
    }
    /// The caption of tag i as it stands out of its fill.
    double CaptionContrast(const QImage& picture, int i) const {
        const QRect inside = edit.tagRect(i).adjusted(2, 2, -2, -2);
        const QColor fill = Fill(picture, i);
        return ContrastRatio(MostContrasting(picture, inside, fill), fill);
    }

    QStandardItemModel model;
    TagEdit edit;
};

struct Background {
    const char* name;
    QColor color;
};

const Background kBackgrounds[] = {
    {"pastel green", QColor("#d4f7d4")}, {"pastel pink", QColor("#fdd8db")},  {"pastel blue", QColor("#d0e4ff")},
    {"saturated red", QColor("#d00000")}, {"saturated blue", QColor("#0040ff")}, {"gold", QColor("#ffd700")},
    {"mid grey", QColor("#808080")},      {"near-black", QColor("#101010")},   {"near-white", QColor("#fafafa")},
};

// A row that colours its box and not its caption: the caption reads on the box (WCAG's 4.5:1),
// whatever the box's colour, in a light and a dark palette.
TEST(TagEditColours, ARowsOwnBoxKeepsItsCaptionReadable) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark palette" : "light palette");
        Colours w(dark);
        for (const Background& b : kBackgrounds) w.Add(QStringLiteral("HHH"), b.color);
        const QImage picture = w.Picture();
        for (int i = 0; i < w.edit.count(); ++i) {
            SCOPED_TRACE(kBackgrounds[i].name);
            ASSERT_EQ(w.Fill(picture, i), kBackgrounds[i].color) << "the box in the row's colour";
            EXPECT_GE(w.CaptionContrast(picture, i), quoril::kTextContrast);
        }
    }
}

// A row that colours its caption keeps that colour, readable or not: the program chose it.
TEST(TagEditColours, ARowsOwnCaptionColourIsKept) {
    Colours w(false);
    w.Add(QStringLiteral("HHH"), QColor("#d4f7d4"))->setForeground(QColor("#e0ffe0"));
    const QImage picture = w.Picture();
    const QRect inside = w.edit.tagRect(0).adjusted(2, 2, -2, -2);
    EXPECT_EQ(MostContrasting(picture, inside, w.Fill(picture, 0)), QColor("#e0ffe0"));
}

// Selected tags stand out of what they look like unselected by WCAG's 3:1 for components, their
// captions readable on them (4.5:1): tags of the widget's colours, of a tag colour the program
// set, and model rows with boxes of their own, in a light and a dark palette.
TEST(TagEditColours, SelectedTagsStandOutOfTheirOwnLook) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark palette" : "light palette");
        for (const bool programsColour : {false, true}) {
            SCOPED_TRACE(programsColour ? "a tag colour set" : "the palette's tag colour");
            Colours w(dark);
            if (programsColour) w.edit.setTagColor(QColor("#ffcc00"));
            w.Add(QStringLiteral("HHH"));
            w.Add(QStringLiteral("HHH"));
            for (const Background& b : kBackgrounds) w.Add(QStringLiteral("HHH"), b.color);
            const QImage before = w.Picture();
            QList<int> all;
            for (int i = 0; i < w.edit.count(); ++i) all << i;
            w.edit.setSelectedIndexes(all);
            const QImage after = w.Picture();
            for (int i = 0; i < w.edit.count(); ++i) {
                SCOPED_TRACE(i < 2 ? std::string("the widget's look") : kBackgrounds[i - 2].name);
                const QColor own = w.Fill(before, i), selected = w.Fill(after, i);
                EXPECT_GE(ContrastRatio(own, selected), quoril::kComponentContrast)
                    << own.name().toStdString() << " selected as " << selected.name().toStdString();
                EXPECT_GE(w.CaptionContrast(after, i), quoril::kTextContrast);
            }
            // The selection's frame stands out of the field around it.
            const QRect box = w.edit.tagRect(0);
            EXPECT_GE(ContrastRatio(after.pixelColor(box.topLeft()), w.edit.palette().color(QPalette::Base)),
                      quoril::kComponentContrast);
        }
    }
}

}  // namespace
