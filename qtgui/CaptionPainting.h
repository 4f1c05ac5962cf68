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

/// Whether a caption (with " ×" when withMark) is elided in its tag's box: it is wider than the
/// box leaves it, `spacing` in from the box's leading edge (and, with the mark, from its
/// trailing edge, where the mark stands).
bool CaptionElided(const QRect& box, std::u16string_view caption, bool withMark, int spacing,
                   const FontTextMeasure& measure);

/// Draws a caption (with " ×" when withMark) in its tag's box with the painter's pen and font
/// (the measure's): from its baseline, centred in the box's height as a line edit centres its
/// text, `spacing` in from the box's leading edge (the right one right to left), as wide as it
/// was measured for the layout. Only a caption that does not fit its box is elided (laying text
/// out costs more than drawing it), and then the caption alone: the mark keeps its place at the
/// box's trailing end, `spacing` in, where the layout put it for a click.
void DrawTagCaption(QPainter& painter, const QRect& box, std::u16string_view caption, bool withMark,
                    bool rightToLeft, int spacing, const FontTextMeasure& measure);

}  // namespace quoril
