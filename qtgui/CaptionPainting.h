// Drawing a tag's caption as the layout measured it, for both Qt faces. Qt GUI only.
#pragma once

#include "qtgui/FontTextMeasure.h"

#include <QRect>
#include <QString>

#include <string_view>

class QPainter;

namespace quoril {

/// A caption as it is drawn. Right to left, the caption is isolated in the right-to-left
/// paragraph: it keeps its own direction (the "++" of a Latin "C++" stays after the C) and the
/// remove mark goes to the paragraph's end, on the left.
QString DrawnCaption(std::u16string_view caption, bool withMark, bool rightToLeft);

/// Draws a caption (with " ×" when withMark) in its tag's box with the painter's pen and font
/// (the measure's): from its baseline, centred in the box's height, `spacing` in from the box's
/// leading edge (the right one right to left), as wide as it was measured for the layout. Only
/// a caption that does not fit its box is elided: laying text out costs more than drawing it.
void DrawTagCaption(QPainter& painter, const QRect& box, std::u16string_view caption, bool withMark,
                    bool rightToLeft, int spacing, const FontTextMeasure& measure);

}  // namespace quoril
