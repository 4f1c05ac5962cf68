#include "qtgui/CaptionPainting.h"

#include "engine/TagLayout.h"

#include <QPainter>

#include <algorithm>

namespace quoril {

namespace {

/// The width a caption may take in its box before it is elided.
int Room(const QRect& box, bool withMark, int spacing) {
    return std::max(0, box.width() - (withMark ? 2 : 1) * spacing);
}

std::u16string_view Suffix(bool withMark) { return withMark ? kRemoveMarkSuffix : std::u16string_view(); }

}  // namespace

QString DrawnCaption(std::u16string_view caption, bool withMark, bool rightToLeft) {
    QString text;
    text.reserve(static_cast<qsizetype>(caption.size()) + 4);
    if (rightToLeft) text += QChar(0x2068);  // first strong isolate
    text += QStringView(caption.data(), static_cast<qsizetype>(caption.size()));
    if (rightToLeft) text += QChar(0x2069);  // pop directional isolate
    if (withMark) text += QStringView(kRemoveMarkSuffix.data(), static_cast<qsizetype>(kRemoveMarkSuffix.size()));
    return text;
}

bool CaptionElided(const QRect& box, std::u16string_view caption, bool withMark, int spacing,
                   const FontTextMeasure& measure) {
    return measure.Width(caption, Suffix(withMark)) > Room(box, withMark, spacing);
}

void DrawTagCaption(QPainter& painter, const QRect& box, std::u16string_view caption, bool withMark,
                    bool rightToLeft, int spacing, const FontTextMeasure& measure) {
    const QFontMetrics& metrics = measure.Metrics();
    // Centred as a line edit centres its line, an odd pixel below: captions stand on the
    // baseline of a line edit's text beside them.
    const int baseline = box.top() + (box.height() - metrics.height() + 1) / 2 + metrics.ascent();
    const int leading = rightToLeft ? box.right() + 1 - spacing : box.left() + spacing;
    const auto drawAtLeadingEdge = [&](const QString& text, int width) {
        painter.drawText(QPoint(rightToLeft ? leading - width : leading, baseline), text);
    };
    if (!CaptionElided(box, caption, withMark, spacing, measure)) {
        drawAtLeadingEdge(DrawnCaption(caption, withMark, rightToLeft), measure.Width(caption, Suffix(withMark)));
        return;
    }
    const int room = Room(box, withMark, spacing);
    if (!withMark) {
        const QString elided = metrics.elidedText(DrawnCaption(caption, false, rightToLeft), Qt::ElideRight, room);
        drawAtLeadingEdge(elided, metrics.horizontalAdvance(elided));
        return;
    }
    // The caption gives way to its mark: elided into what the blank and the mark leave, the mark
    // where a click on it lands.
    const int markRoom = measure.Width(std::u16string_view(), kRemoveMarkSuffix);
    const QString elided =
        metrics.elidedText(DrawnCaption(caption, false, rightToLeft), Qt::ElideRight, std::max(0, room - markRoom));
    drawAtLeadingEdge(elided, metrics.horizontalAdvance(elided));
    const QString mark = QString::fromUtf16(kRemoveMark.data(), static_cast<qsizetype>(kRemoveMark.size()));
    const int markWidth = measure.Width(kRemoveMark);
    const int trailing = rightToLeft ? box.left() + spacing : box.right() + 1 - spacing - markWidth;
    painter.drawText(QPoint(trailing, baseline), mark);
}

}  // namespace quoril
