// TagFieldView: the layout for the item's size, the editor's place, scrolling and the mapping
// between the engine's content coordinates and the item's (mirrored right to left).
#include "TagFieldView.h"

#include "engine/HitTesting.h"
#include "engine/PixelMath.h"

#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quoril {

namespace {

constexpr int kTagHeightOverFont = 8;  // room above and below a line of the font in a tag box
constexpr int kEditorOverFont = 6;     // the editor's height over a line of the font

}  // namespace

// A height of zero or less means none is set: a font line of 16 pixels then gives tags of 24.
int TagFieldView::EffectiveTagHeight() const {
    return tagHeight_ > 0 ? tagHeight_ : measure_->Metrics().height() + kTagHeightOverFont;
}

int TagFieldView::EditorHeight() const { return measure_->Metrics().height() + kEditorOverFont; }

LayoutParams TagFieldView::Params() const {
    LayoutParams params;
    params.TagCount = list_.Count();
    params.Spacing = spacing_;
    params.TagHeight = EffectiveTagHeight();
    params.MultiLine = true;
    // Fractions are cut off, so an item 199.7 wide is laid out in 199 pixels.
    params.ClientWidth = std::max(0, static_cast<int>(width()));
    params.ClientHeight = std::max(0, static_cast<int>(height()));
    params.EditorHeight = EditorHeight();
    params.Marks = !readOnly_;
    return params;
}

// The order matters: ScrollTo() clamps against contentHeight_, so the new height must be stored
// before it runs.
void TagFieldView::Relayout() {
    // The cache places only what changed: a tag typed at the end of a long list costs that tag.
    layout_.Update(Params(), list_, *measure_);
    const int content = Geometry().DesiredHeight;
    if (content != contentHeight_) {
        contentHeight_ = content;
        emit contentHeightChanged();
    }
    // Scrolling to the present offset only clamps it: at offset 200 in an item 100 high, content
    // shrinking to 150 brings it to 50.
    ScrollTo(scrollY_);
    // Needed even so, since ScrollTo() returns early when the offset stands, though the layout may
    // have moved the editor.
    PlaceEditor();
    update();
}

int TagFieldView::contentHeight() const { return contentHeight_; }

void TagFieldView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) Relayout();
}

void TagFieldView::ScrollTo(int y) {
    const int most = std::max(0, contentHeight_ - static_cast<int>(height()));
    y = std::clamp(y, 0, most);
    if (y == scrollY_) return;
    scrollY_ = y;
    PlaceEditor();
    update();
}

// Scrolls no further than needed: an editor from 190 to 212 in an item 100 high, at offset 0,
// scrolls to 112.
void TagFieldView::ScrollEditorIntoView() {
    const int top = Geometry().EditPos.Y;
    const int bottom = top + EditorHeight();
    if (bottom > scrollY_ + static_cast<int>(height())) ScrollTo(bottom - static_cast<int>(height()));
    else if (top < scrollY_) ScrollTo(top);
}

void TagFieldView::wheelEvent(QWheelEvent* event) {
    const int before = scrollY_;
    // A notch of the wheel (120) scrolls one row.
    const int rows = event->angleDelta().y() / 120;
    ScrollTo(scrollY_ - rows * (EffectiveTagHeight() + spacing_));
    // At either end of the content nothing moves, and the event is left for an item behind this
    // one.
    event->setAccepted(scrollY_ != before);
}

void TagFieldView::PlaceEditor() {
    if (!editor_) return;
    const Point pos = Geometry().EditPos;
    // The editor takes the rest of its row less one spacing: width 300, spacing 4 and X 120 leave
    // 176. It never goes below zero.
    const int64_t room = std::max<int64_t>(0, int64_t{static_cast<int>(width())} - spacing_ - pos.X);
    const QRectF box = Shown(pos.X, pos.Y, room, EditorHeight());
    editor_->setPosition(box.topLeft());
    editor_->setSize(box.size());
}

// The list can change before the next layout does; the smaller count keeps an index valid in both.
size_t TagFieldView::LaidOutCount() const {
    return std::min(Geometry().Count(), static_cast<size_t>(list_.Count()));
}

// Content to item coordinates. Mirrored in a width of 300, a box at x 10 and 50 wide starts at
// 240. The parameter hides the item's width(), hence this->.
QRectF TagFieldView::Shown(int64_t x, int64_t y, int64_t width, int64_t height) const {
    const int64_t left = mirrored_ ? int64_t{static_cast<int>(this->width())} - x - width : x;
    return QRectF(SaturatedPx(left), SaturatedPx(y - scrollY_), SaturatedPx(width), SaturatedPx(height));
}

// The inverse of Shown() for a pixel: mirrored in a width of 300, item pixels 240 to 289 give
// content 59 to 10, hence the -1. Flooring puts -0.5 at -1, outside the item, where a plain cast
// would give 0.
QPoint TagFieldView::ContentPoint(const QPointF& point) const {
    const int x = static_cast<int>(std::floor(point.x()));
    const int y = static_cast<int>(std::floor(point.y()));
    return {mirrored_ ? static_cast<int>(width()) - 1 - x : x, y + scrollY_};
}

THitCode TagFieldView::HitAt(const QPointF& point) const {
    const QPoint content = ContentPoint(point);
    return HitTestAt(Geometry(), content.x(), content.y(), LaidOutCount());
}

// Any part of a tag counts, its remove mark included.
int TagFieldView::tagAt(qreal x, qreal y) const {
    const THitCode hit = HitAt(QPointF(x, y));
    const uint32_t index = HitIndex(hit);
    return index < LaidOutCount() ? static_cast<int>(index) : -1;
}

// In item coordinates, so a tag scrolled out of sight has a box outside the item; an index not
// laid out gives an empty one.
QRectF TagFieldView::tagRect(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= LaidOutCount()) return {};
    const TagGeometry& g = Geometry();
    const auto i = static_cast<size_t>(index);
    return Shown(g.Lefts[i], g.Tops[i], g.Widths[i], g.ActualTagHeight);
}

// The box is as high as the whole tag, and empty while the layout shows no marks.
QRectF TagFieldView::removeMarkRect(int index) const {
    const TagGeometry& g = Geometry();
    if (index < 0 || static_cast<size_t>(index) >= LaidOutCount() || !g.ShowsMarks()) return {};
    const auto i = static_cast<size_t>(index);
    return Shown(g.CloseBtnLefts[i], g.CloseBtnTops[i], g.CloseBtnWidth, g.ActualTagHeight);
}

}  // namespace quoril
