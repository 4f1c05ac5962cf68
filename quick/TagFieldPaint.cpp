// TagFieldView: drawing the tag boxes with their captions and remove marks, the keyboard's mark
// and a dragged tag's drop place. Only the tags whose rows the item shows are drawn.
#include "TagFieldView.h"

#include "engine/HitTesting.h"
#include "engine/PixelMath.h"
#include "qtgui/CaptionPainting.h"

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
    const bool marks = g.ShowsMarks();
    painter->setFont(measure_->Font());
    painter->setLayoutDirection(mirrored_ ? Qt::RightToLeft : Qt::LeftToRight);
    for (size_t i = first; i < last; ++i) {
        const QRect box = tagRect(static_cast<int>(i)).toRect();
        painter->fillRect(box, tagBorderColor_);
        painter->fillRect(box.adjusted(1, 1, -1, -1), tagColor_);
        painter->setPen(tagTextColor_);
        DrawTagCaption(*painter, box, list_.View(static_cast<int32_t>(i)), marks, mirrored_, spacing_, *measure_);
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
