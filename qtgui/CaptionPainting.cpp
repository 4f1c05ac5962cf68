#include "qtgui/CaptionPainting.h"

#include "engine/TagLayout.h"

#include <QPainter>

#include <algorithm>

namespace quoril {

QString DrawnCaption(std::u16string_view caption, bool withMark, bool rightToLeft) {
    QString text;
    text.reserve(static_cast<qsizetype>(caption.size()) + 4);
    if (rightToLeft) text += QChar(0x2068);  // first strong isolate
    text += QStringView(caption.data(), static_cast<qsizetype>(caption.size()));
    if (rightToLeft) text += QChar(0x2069);  // pop directional isolate
    if (withMark) text += QStringView(kRemoveMarkSuffix.data(), static_cast<qsizetype>(kRemoveMarkSuffix.size()));
    return text;
}

void DrawTagCaption(QPainter& painter, const QRect& box, std::u16string_view caption, bool withMark,
                    bool rightToLeft, int spacing, const FontTextMeasure& measure) {
    const QFontMetrics& metrics = measure.Metrics();
    const int room = std::max(0, box.width() - spacing);
    QString drawn = DrawnCaption(caption, withMark, rightToLeft);
    int width = measure.Width(caption, withMark ? kRemoveMarkSuffix : std::u16string_view());
    if (width > room) {
        drawn = metrics.elidedText(drawn, Qt::ElideRight, room);
        width = metrics.horizontalAdvance(drawn);
    }
    const int baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
    const int x = rightToLeft ? box.right() + 1 - spacing - width : box.left() + spacing;
    painter.drawText(QPoint(x, baseline), drawn);
}

}  // namespace quoril
