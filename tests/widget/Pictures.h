// Reading a widget's picture as a user's eye does: where text is inked, how it stands out of
// what is behind it, in the palettes the widget is tested in. For the widget's look tests.
#pragma once

#include "qtgui/Contrast.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

namespace tagedit_testing {

/// Fusion's own light palette, or a dark one as dark desktops have it: light text on dark
/// fields, a mid blue highlight with white text.
inline QPalette TestPalette(bool dark) {
    QPalette palette = QApplication::style()->standardPalette();
    if (!dark) return palette;
    const QColor window(0x2d, 0x2f, 0x33), base(0x1f, 0x21, 0x24), text(0xe8, 0xea, 0xed);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, window.lighter(115));
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, QColor(0x3d, 0x7b, 0xd9));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::PlaceholderText, QColor(0x80, 0x84, 0x8a));
    }
    return palette;
}

/// Whether a pixel is ink on `background`: a third of the way to black or white at least.
inline bool Inked(QColor pixel, QColor background) {
    const int far = std::max({std::abs(pixel.red() - background.red()), std::abs(pixel.green() - background.green()),
                              std::abs(pixel.blue() - background.blue())});
    return far >= 80;
}

/// The lowest row of `area` holding ink on `background` (text without descenders: the row above
/// its baseline), or -1.
inline int InkBottom(const QImage& image, const QRect& area, QColor background) {
    const QRect inside = area & image.rect();
    for (int y = inside.bottom(); y >= inside.top(); --y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (Inked(image.pixelColor(x, y), background)) return y;
    return -1;
}

/// The smallest rectangle holding every inked pixel of `area` (empty without ink).
inline QRect InkBox(const QImage& image, const QRect& area, QColor background) {
    QRect box;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (Inked(image.pixelColor(x, y), background)) box |= QRect(x, y, 1, 1);
    return box;
}

/// The pixel of `area` that stands out most of `background`: where text is inked fully.
inline QColor MostContrasting(const QImage& image, const QRect& area, QColor background) {
    const QRect inside = area & image.rect();
    QColor best = background;
    double bestRatio = 1;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double ratio = quoril::ContrastRatio(c, background);
            if (ratio > bestRatio) {
                bestRatio = ratio;
                best = c;
            }
        }
    return best;
}

}  // namespace tagedit_testing
