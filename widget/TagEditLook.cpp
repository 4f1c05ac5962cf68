// A tag's own look, from its row when the tags are a model's: the icon before the caption
// (Qt::DecorationRole, room the layout keeps as the tag's lead), the box and text colours over
// the widget's, a disabled row drawn in the palette's Disabled group, the tooltip (an elided
// caption's whole text where the row has none), and what assistive technology reads. Only the
// rows being painted, laid out for the first time or changed are asked. And a selected tag's
// look, which stands out of its own.
#include "TagEditPrivate.h"

#include "qtgui/CaptionPainting.h"
#include "qtgui/Contrast.h"

#include <QAbstractItemModel>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

namespace quoril {

namespace {

/// Whether a DecorationRole value is one the widget draws.
bool Drawable(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QIcon: return !value.value<QIcon>().isNull();
        case QMetaType::QPixmap: return !value.value<QPixmap>().isNull();
        case QMetaType::QImage: return !value.value<QImage>().isNull();
        case QMetaType::QColor: return value.value<QColor>().isValid();
        default: return false;
    }
}

/// How many shades between the highlight and where it is mixed towards a selection looks at.
constexpr int kSelectionShades = 20;

/// The colour a brush paints most like: a gradient's middle stop, else its colour.
QColor ColorOf(const QBrush& brush) {
    if (const QGradient* gradient = brush.gradient(); gradient && !gradient->stops().isEmpty())
        return gradient->stops().at(gradient->stops().size() / 2).second;
    return brush.color();
}

/// A brush from a BackgroundRole or ForegroundRole value (QBrush or QColor); none otherwise.
QBrush BrushOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QBrush) return value.value<QBrush>();
    if (value.typeId() == QMetaType::QColor) {
        const QColor color = value.value<QColor>();
        if (color.isValid()) return QBrush(color);
    }
    return QBrush();
}

}  // namespace

// ---- Leads -------------------------------------------------------------------------------------

void TagEditPrivate::FollowLeadTerms() {
    const QAbstractItemModel* now = model.data();
    if (now == leadTerms.model && modelColumn == leadTerms.column && rootIndex == leadTerms.root) return;
    leadTerms = {now, modelColumn, rootIndex};
    // Without a model no tag has an icon, and the layout asks nobody.
    layout.SetLeadSource(now ? this : nullptr);
    layout.ForgetLeads();
    barNeed = {};
}

int TagEditPrivate::DecorationSide() const { return measure->Metrics().height(); }

int32_t TagEditPrivate::LeadWidth(int32_t index) const {
    if (!Drawable(TagData(index, Qt::DecorationRole))) return 0;
    // The icon, then a blank's gap, as a blank parts the caption from its remove mark.
    return DecorationSide() + measure->Metrics().horizontalAdvance(QLatin1Char(' '));
}

QPixmap TagEditPrivate::DecorationPixmap(int tag, qreal pixelRatio, bool enabled) const {
    const QVariant value = TagData(tag, Qt::DecorationRole);
    const int side = DecorationSide();
    QPixmap pixmap;
    switch (value.typeId()) {
        case QMetaType::QIcon:
            return value.value<QIcon>().pixmap(QSize(side, side), pixelRatio, enabled ? QIcon::Normal : QIcon::Disabled);
        case QMetaType::QPixmap: pixmap = value.value<QPixmap>(); break;
        case QMetaType::QImage: pixmap = QPixmap::fromImage(value.value<QImage>()); break;
        case QMetaType::QColor:
            // A swatch, as an item view draws a colour decoration.
            pixmap = QPixmap(QSize(side, side) * pixelRatio);
            pixmap.setDevicePixelRatio(pixelRatio);
            pixmap.fill(value.value<QColor>());
            break;
        default: return {};
    }
    if (enabled || pixmap.isNull()) return pixmap;
    QStyleOption option;
    option.initFrom(q);
    return q->style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
}

void TagEditPrivate::PaintDecoration(QPainter& painter, int tag, const QRect& box, bool enabled) {
    const int side = DecorationSide();
    const QPixmap pixmap = DecorationPixmap(tag, painter.device()->devicePixelRatio(), enabled);
    if (pixmap.isNull()) return;
    // At the start of the box, where the caption would begin, on the caption's line; an image
    // of another shape keeps it, fitted into the square and centred there.
    const int left = RightToLeft() ? box.right() + 1 - spacing - side : box.left() + spacing;
    const QRect square(left, box.top() + (box.height() - side) / 2, side, side);
    const QSizeF size = (QSizeF(pixmap.size()) / pixmap.devicePixelRatio()).scaled(QSizeF(square.size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(QRectF(square).center());
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);  // a box narrowed below its lead
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    painter.restore();
}

// ---- Colours -----------------------------------------------------------------------------------

TagEditPrivate::TagLook TagEditPrivate::LookOf(int tag, const TagLook& widgets) const {
    TagLook look = widgets;
    if (!TagFlags(tag).testFlag(Qt::ItemIsEnabled)) {
        // A row the user cannot act on looks as the whole widget does when disabled.
        look.fill = PaletteColor(Tag, QPalette::Disabled);
        look.border = PaletteColor(TagBorder, QPalette::Disabled);
        look.text = PaletteColor(TagText, QPalette::Disabled);
        look.enabled = false;
        return look;
    }
    const QBrush fill = BrushOf(TagData(tag, Qt::BackgroundRole));
    if (fill.style() != Qt::NoBrush) {
        look.fill = fill;
        // The border goes with the row's colour as the palette's goes with the highlight,
        // unless the program chose a border of its own.
        if (!explicitColor[TagBorder].isValid()) look.border = fill.color().darker(125);
    }
    const QBrush text = BrushOf(TagData(tag, Qt::ForegroundRole));
    if (text.style() != Qt::NoBrush) {
        look.text = text.color();
    } else if (fill.style() != Qt::NoBrush) {
        // A box of the row's own colour without a text colour of its own: the tags' text colour
        // where it reads on it, else the palette's Text as an item view has it, else black or
        // white. The highlight's text on a pastel box would be white on white.
        const QPalette::ColorGroup group = q->isEnabled() ? QPalette::Active : QPalette::Disabled;
        look.text = ReadableOn(ColorOf(fill), {widgets.text, q->palette().color(group, QPalette::Text)});
    }
    return look;
}

TagEditPrivate::TagLook TagEditPrivate::SelectedLook(const TagLook& own) const {
    const QPalette::ColorGroup group = q->isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QPalette& palette = q->palette();
    const QColor highlight = palette.color(group, QPalette::Highlight);
    const QColor highlightedText = palette.color(group, QPalette::HighlightedText);
    const QColor text = palette.color(group, QPalette::Text), base = palette.color(group, QPalette::Base);
    const double ownLuminance = RelativeLuminance(ColorOf(own.fill));
    const double textLuminance = RelativeLuminance(highlightedText);
    const auto look = [&](const QColor& fill) {
        // Framed in the palette's Text, which stands out of the field's Base.
        return TagLook{QBrush(fill), text, ReadableOn(fill, {highlightedText, base, text}), own.enabled};
    };
    // The highlight, where it stands out of the tag's own fill (the tags take the highlight by
    // default, so mostly it does not), else the highlight mixed towards the palette's Text just
    // as far as it must: darker in a light palette, lighter in a dark one. The highlight's own
    // text is kept where a shade allows it; towards the Base, a box nearly the field's, only
    // where the Text is too like the tag's fill.
    for (const QColor& toward : {text, base}) {
        for (const bool keepText : {true, false}) {
            for (int shade = 0; shade <= kSelectionShades; ++shade) {
                const QColor fill = Mixed(highlight, toward, static_cast<double>(shade) / kSelectionShades);
                const double luminance = RelativeLuminance(fill);
                if (LuminanceContrast(luminance, ownLuminance) < kComponentContrast) continue;
                if (keepText && LuminanceContrast(luminance, textLuminance) < kTextContrast) continue;
                return look(fill);
            }
        }
    }
    // A palette whose Text and Base are both like the tag's fill: black or white.
    return look(ReadableOn(ColorOf(own.fill), {}));
}

// ---- Changes of a row's look -------------------------------------------------------------------

void TagEditPrivate::TagLookChanged(int tag, const QList<int>& roles) {
    if (tag < 0 || tag >= list.Count()) return;
    const auto changed = [&roles](int role) { return roles.isEmpty() || roles.contains(role); };
    const bool laidOut = static_cast<size_t>(tag) < LaidOutCount();
    FollowLeadTerms();
    if (laidOut && changed(Qt::DecorationRole) && layout.NoteLead(list, tag, LeadWidth(tag))) {
        // Another width: the rows from this tag on move; an icon swapped for one as wide does not.
        barNeed = {};
        Relayout();
        NoteContentHeight();
        q->update();
    } else if (laidOut) {
        q->update(TagBox(static_cast<size_t>(tag)));
    }
    if (changed(Qt::AccessibleTextRole)) NotifyAccessibleTagChange(q, AccessibleTagChange::Renamed, tag);
    if (changed(Qt::AccessibleDescriptionRole)) NotifyAccessibleTagChange(q, AccessibleTagChange::Described, tag);
    // Flags have no role of their own: a change of any role may come with other flags.
    if (roles.isEmpty()) NotifyAccessibleTagChange(q, AccessibleTagChange::StateChanged, tag);
}

void TagEditPrivate::TagLooksChanged() {
    FollowLeadTerms();
    layout.ForgetLeads();
    barNeed = {};
    Relayout();
    NoteContentHeight();
    q->update();
    NotifyAccessibleTagChange(q, AccessibleTagChange::Reordered);
}

// ---- The tooltip -------------------------------------------------------------------------------

bool TagEditPrivate::ShowTagToolTip(const QHelpEvent& event) {
    const int tag = q->tagAt(event.pos());
    if (tag < 0) return false;
    QString tip = TagData(tag, Qt::ToolTipRole).toString();
    // A caption cut short shows whole there, unless its row says something else of it.
    if (tip.isEmpty() && CaptionElided(CaptionBox(static_cast<size_t>(tag)), list.View(tag), Geometry().ShowsMarks(),
                                       spacing, *measure))
        tip = tagText(tag);
    if (tip.isEmpty()) return false;  // the widget's own tooltip, if it has one
    // Kept while the pointer stays on the tag's box.
    QToolTip::showText(event.globalPos(), tip, q, q->tagRect(tag));
    return true;
}

// ---- What assistive technology reads -----------------------------------------------------------

QString TagEditPrivate::tagName(int index) const { return TagData(index, Qt::AccessibleTextRole).toString(); }

QString TagEditPrivate::tagDescription(int index) const {
    return TagData(index, Qt::AccessibleDescriptionRole).toString();
}

bool TagEditPrivate::isTagEnabled(int index) const { return TagAllows(index); }

}  // namespace quoril
