// How much of a widget's picture is ink: the columns of its fresh rendering that hold a pixel
// clearly unlike its most common colour (its background). Text a widget shows, typed or still
// being composed by an input method, inks as many columns as it is wide; a caret one or two.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace quoril::testing_support {

inline int InkedColumns(QWidget* widget) {
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    const auto unlike = [background](QRgb pixel) {
        return std::max({std::abs(qRed(pixel) - qRed(background)), std::abs(qGreen(pixel) - qGreen(background)),
                         std::abs(qBlue(pixel) - qBlue(background))}) > 96;
    };
    int inked = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (unlike(image.pixel(x, y))) {
                ++inked;
                break;
            }
        }
    }
    return inked;
}

}  // namespace quoril::testing_support
