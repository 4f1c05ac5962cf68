// Drawing: the style's line edit frame, the tag boxes with their captions and remove marks, the
// placeholder, the keyboard's mark and the drop place of a dragged tag. Only the tags whose rows
// reach the area being painted are drawn.
#include "TagEditPrivate.h"

#include "engine/PixelMath.h"
#include "qtgui/CaptionPainting.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <optional>

namespace quoril {

namespace {

constexpr int kTagFocusInset = 2;       // the marked tag's focus rectangle inside its box
constexpr int kPlaceholderIndent = 2;   // where an empty line edit shows its placeholder
constexpr int kDropCaretWidth = 2;
constexpr int kSelectedFrame = 2;       // the frame round a selected tag

}  // namespace

void TagEditPrivate::Paint(QPainter& painter, const QRect& area) {
    PaintFrame(painter, area);
    const QRect tagArea = ClientRect() & area;
    painter.save();
    painter.setClipRect(tagArea);
    painter.setFont(measure->Font());
    PaintTags(painter, tagArea);
    PaintInPlaceBox(painter);
    if (list.Count() == 0 && !editing && !placeholder.isEmpty()) PaintPlaceholder(painter);
    if (q->hasFocus() && marked >= 0 && static_cast<size_t>(marked) < LaidOutCount()) {
        // The marked tag shows the focus in a dotted rectangle inside its box, black on white
        // whatever the tag's colours.
        const QRect box = TagBox(static_cast<size_t>(marked));
        const QRect inner = box.adjusted(kTagFocusInset, kTagFocusInset, -kTagFocusInset - 1, -kTagFocusInset - 1);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(inner);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(inner);
    }
    if (drag.Dragging() && dropIndex >= 0) PaintDropCaret(painter);
    painter.restore();
}

QStyleOptionFrame TagEditPrivate::FrameOption() const {
    QStyleOptionFrame option;
    option.initFrom(q);
    option.rect = q->rect();
    option.lineWidth = FrameWidth();
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (readOnly) option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

void TagEditPrivate::PaintFrame(QPainter& painter, const QRect& area) {
    const QStyleOptionFrame option = FrameOption();
    const qreal ratio = painter.device()->devicePixelRatio();
    const FrameLook look{option.rect.size(),
                         ratio,
                         q->style(),
                         option.palette.cacheKey(),
                         static_cast<int>(option.state),
                         option.direction,
                         Color(Background).rgba(),
                         explicitColor[Border].isValid() ? explicitColor[Border].rgba() : 0};
    if (framePixmap.isNull() || !(look == frameLook)) {
        framePixmap = QPixmap(option.rect.size() * ratio);
        framePixmap.setDevicePixelRatio(ratio);
        framePixmap.fill(Qt::transparent);
        QPainter frame(&framePixmap);
        DrawFrame(frame, option);
        frameLook = look;
    }
    const QRect part = area & option.rect;
    painter.drawPixmap(part.topLeft(), framePixmap, QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
}

void TagEditPrivate::DrawFrame(QPainter& painter, const QStyleOptionFrame& option) {
    if (explicitColor[Border].isValid()) {
        painter.fillRect(option.rect, explicitColor[Border]);
    } else {
        q->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, q);
        // The style's panel is filled with the palette's Base already.
        if (Color(Background) == option.palette.color(QPalette::Base)) return;
    }
    painter.fillRect(InsideFrame(), Color(Background));
}

std::pair<size_t, size_t> TagEditPrivate::TagsReaching(int top, int bottom) const {
    return quoril::TagsReaching(Geometry(), top, bottom, LaidOutCount());
}

void TagEditPrivate::PaintTags(QPainter& painter, const QRect& area) {
    if (area.isEmpty()) return;
    const TagGeometry& g = Geometry();
    const QRect client = ClientRect();
    // The content rows the area shows.
    const int64_t top = int64_t{area.top()} - client.top() + scrollY;
    const auto [first, last] = TagsReaching(SaturatedPx(top), SaturatedPx(top + area.height()));
    const bool rightToLeft = RightToLeft();
    // A model's rows may colour their own boxes; without one every box has the widget's look,
    // and no row is asked anything.
    const TagLook widgets{QBrush(Color(Tag)), Color(TagBorder), Color(TagText), true};
    const bool rowsLook = !model.isNull();
    // Selected tags stand out of the others by their fill (SelectedLook), framed besides. Tags of
    // the widget's own look share one selected look, found once.
    const bool anySelected = !selection.Empty();
    std::optional<TagLook> selectedWidgets;
    painter.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const size_t edited = inPlaceOpen && !inPlace.Adding() ? static_cast<size_t>(inPlace.Index()) : SIZE_MAX;
    for (size_t i = first; i < last; ++i) {
        if (i == edited) continue;  // the editor's box stands there
        const QRect box = TagBox(i);
        if (!box.intersects(area) && !multiLine) continue;  // a single row passes off the sides
        const auto tag = static_cast<int>(i);
        const TagLook look = rowsLook ? LookOf(tag, widgets) : widgets;
        // The border as one pixel of the widget at any device pixel ratio: the box in the
        // border's colour, its inside in the fill.
        const bool selected = anySelected && selection.IsSelected(static_cast<int32_t>(i));
        if (selected) {
            const bool ownLook = look.fill == widgets.fill;
            if (ownLook && !selectedWidgets) selectedWidgets = SelectedLook(widgets);
            const TagLook shown = ownLook ? *selectedWidgets : SelectedLook(look);
            painter.fillRect(box, shown.border);
            painter.fillRect(box.adjusted(kSelectedFrame, kSelectedFrame, -kSelectedFrame, -kSelectedFrame), shown.fill);
            painter.setPen(shown.text);
        } else {
            painter.fillRect(box, look.border);
            painter.fillRect(box.adjusted(1, 1, -1, -1), look.fill);
            painter.setPen(look.text);
        }
        const int lead = g.Lead(i);
        if (lead > 0) PaintDecoration(painter, tag, box, look.enabled);
        DrawTagCaption(painter, CaptionBox(i), list.View(static_cast<int32_t>(i)), g.ShowsMarks(), rightToLeft, spacing,
                       *measure);
    }
}

void TagEditPrivate::PaintPlaceholder(QPainter& painter) {
    // Where the editor shows its own placeholder once it opens, on the line a line edit puts
    // its text on: centred in the editor's height as QLineEdit centres it, an odd pixel below.
    const Point pos = Geometry().EditPos;
    const QFontMetrics metrics(q->font());
    const int64_t left = int64_t{pos.X} + kPlaceholderIndent;
    const int64_t top = int64_t{pos.Y} + (EditorHeight() - metrics.height() + 1) / 2;
    const QRect line = Shown(left, top, std::max<int64_t>(0, int64_t{ClientRect().width()} - spacing - left), metrics.height());
    const QPalette::ColorGroup group = q->isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(q->palette().color(group, QPalette::PlaceholderText));
    painter.setFont(q->font());
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::AlignAbsolute |
                      (RightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    painter.drawText(line, flags, metrics.elidedText(placeholder, Qt::ElideRight, line.width()));
}

void TagEditPrivate::PaintDropCaret(QPainter& painter) {
    // In the middle of the gap before the tag it would go before, or after the last tag.
    const TagGeometry& g = Geometry();
    const auto count = static_cast<int>(LaidOutCount());
    if (count == 0) return;
    const int half = spacing / 2;
    int64_t x = 0;
    int32_t y = 0;
    if (dropIndex >= count) {
        const auto lastTag = static_cast<size_t>(count - 1);
        x = int64_t{g.Lefts[lastTag]} + g.Widths[lastTag] + half;
        y = g.Tops[lastTag];
    } else {
        const auto next = static_cast<size_t>(dropIndex);
        x = int64_t{g.Lefts[next]} - half;
        y = g.Tops[next];
    }
    const QPalette::ColorGroup group = q->isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.fillRect(Shown(x - kDropCaretWidth / 2, y, kDropCaretWidth, g.ActualTagHeight),
                     q->palette().color(group, QPalette::Text));
}

// ---- TagEdit -----------------------------------------------------------------------------------

void TagEdit::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    d->Paint(painter, event->rect());
}

void TagEdit::resizeEvent(QResizeEvent* event) {
    d->Relayout();
    QWidget::resizeEvent(event);
}

void TagEdit::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::StyleChange: d->framePixmap = QPixmap(); break;  // a style sheet's rules are not in the key
        case QEvent::PaletteChange:
        case QEvent::EnabledChange: d->ColorsChanged(); update(); break;
        case QEvent::FontChange:
            d->FontChanged();
            updateGeometry();
            update();
            break;
        case QEvent::LayoutDirectionChange:
            d->FollowLayoutDirection();
            d->Relayout();
            update();
            break;
        default: break;
    }
    QWidget::changeEvent(event);
}

}  // namespace quoril
