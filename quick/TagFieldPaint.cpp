// TagFieldView: drawing the tag boxes with their captions and remove marks, the keyboard's mark
// and a dragged tag's drop place. Only the tags whose rows the item shows are drawn.
#include "TagFieldView.h"

#include "engine/HitTesting.h"
#include "engine/PixelMath.h"
#include "qtgui/QtTerms.h"

#include <QPainter>

#include <algorithm>

namespace quoril {

namespace {

constexpr int kMarkInset = 2;       // the keyboard's mark inside the tag's box
constexpr int kDropCaretWidth = 2;

}  // namespace

void TagFieldView::paint(QPainter* painter) {
    const TagGeometry& g = Geometry();
    const auto [first, last] = TagsReaching(g, scrollY_, SaturatedPx(int64_t{scrollY_} + static_cast<int>(height())),
                                            LaidOutCount());
    const QFontMetrics& metrics = measure_->Metrics();
    const bool marks = g.ShowsMarks();
    const std::u16string_view suffix = marks ? kRemoveMarkSuffix : std::u16string_view();
    painter->setFont(measure_->Font());
    painter->setLayoutDirection(mirrored_ ? Qt::RightToLeft : Qt::LeftToRight);
    for (size_t i = first; i < last; ++i) {
        const QRect box = tagRect(static_cast<int>(i)).toRect();
        painter->fillRect(box, tagBorderColor_);
        painter->fillRect(box.adjusted(1, 1, -1, -1), tagColor_);
        // Drawn from the baseline as wide as it was measured; elided only when it does not fit.
        const std::u16string_view view = list_.View(static_cast<int32_t>(i));
        const int room = std::max(0, box.width() - spacing_);
        QString caption = DrawnCaption(view, marks, mirrored_);
        int captionWidth = measure_->Width(view, suffix);
        if (captionWidth > room) {
            caption = metrics.elidedText(caption, Qt::ElideRight, room);
            captionWidth = metrics.horizontalAdvance(caption);
        }
        const int baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
        const int x = mirrored_ ? box.right() + 1 - spacing_ - captionWidth : box.left() + spacing_;
        painter->setPen(tagTextColor_);
        painter->drawText(QPoint(x, baseline), caption);
    }
    if (marked_ >= 0 && hasActiveFocus()) {
        const QRect box = tagRect(marked_).toRect();
        painter->setPen(QPen(markColor_, 1, Qt::DotLine));
        painter->drawRect(box.adjusted(kMarkInset, kMarkInset, -kMarkInset - 1, -kMarkInset - 1));
    }
    if (drag_.Dragging() && dropIndex_ >= 0) {
        // In the gap before the tag the dragged one would go before, or after the last tag.
        const size_t count = LaidOutCount();
        const bool after = static_cast<size_t>(dropIndex_) >= count;
        const size_t at = after ? count - 1 : static_cast<size_t>(dropIndex_);
        if (at < count) {
            const int64_t x = after ? int64_t{g.Rights[at]} + spacing_ / 2 : int64_t{g.Lefts[at]} - spacing_ / 2 - 1;
            painter->fillRect(Shown(x, g.Tops[at], kDropCaretWidth, g.ActualTagHeight), markColor_);
        }
    }
}

}  // namespace quoril
