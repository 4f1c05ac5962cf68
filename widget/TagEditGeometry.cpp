// Where things go: the layout for the widget's size, the scroll bar, the mapping between the
// engine's content coordinates and the widget's (mirrored right to left), and the size hints.
#include "TagEditPrivate.h"

#include "engine/PixelMath.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace quoril {

namespace {

constexpr int kHintWidthInCharacters = 17;  // as QLineEdit's size hint
constexpr int kHintWidthCap = 3;            // the tags widen the hint up to this many line edits
// What QLineEdit's size hint gives its text before the style adds its frame: the room around
// the text, and the line's least height.
constexpr int kLineEditHorizontalMargin = 2;
constexpr int kLineEditVerticalMargin = 1;
constexpr int kLineEditLeastTextHeight = 14;

}  // namespace

void TagEditPrivate::MeasureLine() {
    // As QLineEdit::sizeHint asks the style, with this widget's options, so that a style sheet's
    // rules for the widget (its border, its padding) count as they count for a line edit's.
    const QFontMetrics metrics(q->font());
    const int icon = q->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, q);
    const int width = metrics.horizontalAdvance(QLatin1Char('x')) * kHintWidthInCharacters;
    const int height = std::max({metrics.height(), kLineEditLeastTextHeight, icon - 2});
    const QSize text(width + 2 * kLineEditHorizontalMargin, height + 2 * kLineEditVerticalMargin);
    QStyleOptionFrame option = FrameOption();
    const int uncounted = UncountedFrame(option);
    const QSize field =
        q->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, q) + 2 * QSize(uncounted, uncounted);
    option.rect = QRect(QPoint(), field);
    const QRect contents = ContentsOf(option);
    lineMeasures = {field, field - contents.size(), contents.height()};
}

int TagEditPrivate::UncountedFrame(const QStyleOptionFrame& option) const {
    // A style sheet's box (a padding, a margin) for the widget makes the style measure the
    // contents by the sheet's own border, and a sheet that declares none counts none: it still
    // has the style draw its native frame, which Qt's default sheet counts for a QLineEdit alone.
    // The sheet's measure is the one that does not follow the option's line width; the border
    // it counts is what it answers for a panel's width.
    if (!q->testAttribute(Qt::WA_StyleSheetTarget)) return 0;
    const QStyle* style = q->style();
    QStyleOptionFrame wider = option;
    wider.lineWidth += 1;
    if (style->subElementRect(QStyle::SE_LineEditContents, &option, q) !=
        style->subElementRect(QStyle::SE_LineEditContents, &wider, q))
        return 0;
    const int counted = style->pixelMetric(QStyle::PM_MenuPanelWidth, &option, q);
    return std::max(0, option.lineWidth - counted);
}

QRect TagEditPrivate::ContentsOf(const QStyleOptionFrame& option) const {
    const int uncounted = UncountedFrame(option);
    const QRect contents = q->style()->subElementRect(QStyle::SE_LineEditContents, &option, q);
    return contents.adjusted(uncounted, uncounted, -uncounted, -uncounted);
}

QRect TagEditPrivate::InsideFrame() const {
    const int frame = FrameWidth();
    return q->rect().adjusted(frame, frame, -frame, -frame);
}

QRect TagEditPrivate::ViewportRect() const {
    // Asked for every tag placed and every point hit: asked of the style once per size and
    // direction (a right-to-left padding may differ on each side), and after LineChanged.
    Viewport& kept = viewportKept;
    if (!kept.valid || kept.size != q->size() || kept.direction != q->layoutDirection())
        kept = {q->size(), q->layoutDirection(), ContentsOf(FrameOption()), true};
    return kept.rect;
}

QRect TagEditPrivate::ClientRect() const {
    QRect client = ViewportRect();
    if (vbar->isHidden()) return client;
    const int bar = vbar->width();
    if (RightToLeft())
        client.setLeft(client.left() + bar);
    else
        client.setRight(client.right() - bar);
    return client;
}

LayoutParams TagEditPrivate::ParamsFor(int clientWidth, int clientHeight) const {
    LayoutParams params;
    params.TagCount = list.Count();
    params.Spacing = spacing;
    params.TagHeight = EffectiveTagHeight();
    params.MultiLine = multiLine;
    params.ClientWidth = std::max(0, clientWidth);
    params.ClientHeight = std::max(0, clientHeight);
    params.EditorHeight = EditorHeight();
    params.Marks = !readOnly;
    // Rows a line of text apart, each holding its tags: a caption too wide for its row is elided.
    params.RowMargin = kRowMargin;
    params.RowSpacing = kRowSpacing;
    params.FitRows = true;
    if (inPlaceOpen && inPlace.Editing()) {
        params.EditedIndex = inPlace.Index();
        params.EditedIsNew = inPlace.Adding();
        params.EditedWidth = InPlaceTextWidth();
    }
    // A single row keeps its captions readable, a few characters at the least, and scrolls
    // sideways when they do not fit.
    if (!multiLine) {
        const QFontMetrics& metrics = measure->Metrics();
        params.MinTagWidth = metrics.horizontalAdvance(QStringLiteral("xxx\u2026 \u00D7")) + 2 * spacing;
    }
    return params;
}

int TagEditPrivate::ContentHeightAt(int clientWidth) {
    FollowLeadTerms();
    return layout.ContentHeight(ParamsFor(clientWidth, ClientRect().height()), list, *measure);
}

void TagEditPrivate::Relayout() {
    FollowLeadTerms();
    const QRect viewport = ViewportRect();
    // The bar shows only while the content is taller than the viewport at its full width: a
    // widget given its height for width shows none.
    bool bar = multiLine && !vbar->isHidden() && ScrollBarNeeded(viewport);
    ShowScrollBar(bar, viewport);
    QRect client = ClientRect();
    layout.Update(ParamsFor(client.width(), client.height()), list, *measure);
    if (multiLine && !bar && Geometry().DesiredHeight > client.height()) {
        barNeed = {ParamsFor(viewport.width(), viewport.height()), measure->Stamp(), list.Revision()};
        barNeed.params.TagCount = 0;
        ShowScrollBar(true, viewport);
        client = ClientRect();
        layout.Update(ParamsFor(client.width(), client.height()), list, *measure);
    }
    UpdateScrollRange();
    PlaceEditor();
}

bool TagEditPrivate::ScrollBarNeeded(const QRect& viewport) {
    LayoutParams full = ParamsFor(viewport.width(), viewport.height());
    full.TagCount = 0;
    // An edit in place only widens its tag's box or adds one, which never makes the rows fewer:
    // content that needed the bar before the edit opened needs it still.
    LayoutParams unedited = full;
    unedited.EditedIndex = -1;
    unedited.EditedIsNew = false;
    unedited.EditedWidth = 0;
    const bool sameTerms = barNeed.params == full || barNeed.params == unedited;
    const uint32_t stamp = measure->Stamp();
    if (barNeed.stamp == stamp && sameTerms && list.OnlyAppendedSince(barNeed.revision)) return true;
    const bool needed =
        layout.ContentTallerThan(ParamsFor(viewport.width(), viewport.height()), list, *measure, viewport.height());
    barNeed = needed ? ScrollBarNeed{full, stamp, list.Revision()} : ScrollBarNeed{};
    return needed;
}

void TagEditPrivate::ShowScrollBar(bool show, const QRect& viewport) {
    if (show) {
        const int width = q->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vbar);
        const int left = RightToLeft() ? viewport.left() : viewport.right() + 1 - width;
        vbar->setGeometry(left, viewport.top(), width, viewport.height());
    }
    if (show == !vbar->isHidden()) return;
    vbar->setVisible(show);
    if (!show) vbar->setValue(0);
}

void TagEditPrivate::UpdateScrollRange() {
    const int clientHeight = ClientRect().height();
    const int pitch = std::max(1, RowPitch());
    const int top = multiLine ? std::max(0, Geometry().DesiredHeight - clientHeight) : 0;
    // A step is a row; a page is the whole rows the client area shows.
    vbar->setSingleStep(pitch);
    vbar->setPageStep(std::max(pitch, clientHeight / pitch * pitch));
    vbar->setRange(0, top);
    scrollY = vbar->value();
    scrollX = std::clamp(scrollX, 0, MaxScrollX());
}

void TagEditPrivate::ScrollTo(int y) {
    if (y == scrollY) return;
    scrollY = y;
    PlaceEditor();
    q->update();
}

int TagEditPrivate::MaxScrollX() const {
    return multiLine ? 0 : std::max(0, ContentWidth() - ClientRect().width());
}

void TagEditPrivate::ScrollSidewaysTo(int x) {
    x = std::clamp(x, 0, MaxScrollX());
    if (x == scrollX) return;
    scrollX = x;
    PlaceEditor();
    q->update();
}

int TagEditPrivate::ContentWidth() const { return Geometry().DesiredWidth; }

size_t TagEditPrivate::LaidOutCount() const {
    // While an update of the list is open the geometry may describe more tags than exist.
    return std::min(Geometry().Count(), static_cast<size_t>(list.Count()));
}

QRect TagEditPrivate::Shown(int64_t x, int64_t y, int64_t width, int64_t height) const {
    const QRect client = ClientRect();
    int64_t left = x - scrollX;
    if (RightToLeft()) left = int64_t{client.width()} - left - width;
    return QRect(SaturatedPx(client.left() + left), SaturatedPx(client.top() + y - scrollY), SaturatedPx(width),
                 SaturatedPx(height));
}

QRect TagEditPrivate::TagBox(size_t index) const {
    const TagGeometry& g = Geometry();
    return Shown(g.Lefts[index], g.Tops[index], g.Widths[index], g.ActualTagHeight);
}

QRect TagEditPrivate::CaptionBox(size_t index) const {
    // The box less the icon's lead on its leading side.
    const QRect box = TagBox(index);
    const int lead = Geometry().Lead(index);
    return RightToLeft() ? box.adjusted(0, 0, -lead, 0) : box.adjusted(lead, 0, 0, 0);
}

QRect TagEditPrivate::MarkBox(size_t index) const {
    const TagGeometry& g = Geometry();
    return Shown(g.CloseBtnLefts[index], g.CloseBtnTops[index], g.CloseBtnWidth, g.ActualTagHeight);
}

QPoint TagEditPrivate::ContentPoint(const QPoint& widgetPoint) const {
    const QRect client = ClientRect();
    int64_t x = int64_t{widgetPoint.x()} - client.left();
    if (RightToLeft()) x = int64_t{client.width()} - 1 - x;
    return QPoint(SaturatedPx(x + scrollX), SaturatedPx(int64_t{widgetPoint.y()} - client.top() + scrollY));
}

THitCode TagEditPrivate::HitAt(const QPoint& widgetPoint) const {
    if (!ClientRect().contains(widgetPoint)) return NOWHERE;
    const QPoint c = ContentPoint(widgetPoint);
    return HitTestAt(Geometry(), c.x(), c.y(), LaidOutCount());
}

int TagEditPrivate::DropPlaceAt(const QPoint& widgetPoint) const {
    if (!q->rect().contains(widgetPoint)) return kDropOutside;
    const QPoint c = ContentPoint(widgetPoint);
    return InsertionIndexAt(Geometry(), c.x(), c.y(), LaidOutCount());
}

void TagEditPrivate::ScrollTagIntoView(size_t index) {
    const TagGeometry& g = Geometry();
    if (index >= LaidOutCount()) return;
    ScrollBoxIntoView(g.Lefts[index], g.Widths[index], g.Tops[index]);
}

void TagEditPrivate::ScrollBoxIntoView(int64_t left, int64_t width, int64_t top) {
    const TagGeometry& g = Geometry();
    const QRect client = ClientRect();
    if (!multiLine) {
        const int64_t right = left + width;
        if (left - spacing < scrollX) ScrollSidewaysTo(SaturatedPx(left - spacing));
        else if (right + spacing > int64_t{scrollX} + client.width())
            ScrollSidewaysTo(SaturatedPx(right + spacing - client.width()));
        return;
    }
    const int64_t height = std::max(0, g.ActualTagHeight);
    const int64_t bottom = top + height;
    const int64_t visible = client.height();
    // The row's margins show with the box where the client area has room for them: whole rows.
    const int64_t margin = std::min<int64_t>(kRowMargin, std::max<int64_t>(0, (visible - height) / 2));
    int64_t wanted = scrollY;
    if (top - margin < scrollY) {
        wanted = top - margin;
    } else if (bottom + margin > scrollY + visible) {
        wanted = std::min(bottom + margin - visible, top - margin);  // a box taller than the area: its top
    }
    vbar->setValue(SaturatedPx(wanted));
}

void TagEditPrivate::ScrollEditorIntoView() {
    if (inPlaceOpen) {
        const TagGeometry& g = Geometry();
        ScrollBoxIntoView(g.EditedPos.X, g.EditedBoxWidth, g.EditedPos.Y);
        return;
    }
    const Point pos = Geometry().EditPos;
    const QRect client = ClientRect();
    if (!multiLine) {
        // The row scrolls as a line edit scrolls its text: far enough to show the editor's room.
        const int64_t end = int64_t{pos.X} + kEditorRoom;
        if (end > int64_t{scrollX} + client.width()) ScrollSidewaysTo(SaturatedPx(end - client.width()));
        return;
    }
    const int64_t bottom = int64_t{pos.Y} + EditorHeight();
    if (int64_t{client.height()} + scrollY < bottom) vbar->setValue(SaturatedPx(bottom - client.height()));
}

int TagEditPrivate::HintContentWidth() const {
    // A line edit's width for the editor, and beside it the tags the widget holds, up to a cap:
    // a form set up before it is shown opens wide enough for its first tags, and a long list
    // wraps onto rows instead of widening the window. Reads the tags until the cap only.
    const int editor = QFontMetrics(q->font()).horizontalAdvance(QLatin1Char('x')) * kHintWidthInCharacters + 2 * spacing;
    const int64_t cap = int64_t{kHintWidthCap} * editor;
    const TagGeometry& g = Geometry();
    const size_t laidOut = LaidOutCount();
    int64_t width = editor;
    for (size_t i = 0; i < laidOut && width < cap; ++i) width += int64_t{g.Widths[i]} + spacing;
    return static_cast<int>(std::min(width, cap));
}

void TagEditPrivate::NoteContentHeight() {
    const int hintWidth = HintContentWidth();
    if (hintWidth != lastHintWidth) {
        lastHintWidth = hintWidth;
        q->updateGeometry();
    }
    const int height = Geometry().DesiredHeight;
    if (height == lastContentHeight) return;
    lastContentHeight = height;
    if (multiLine) q->updateGeometry();
}

}  // namespace quoril
