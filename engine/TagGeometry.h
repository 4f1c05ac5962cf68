// Where a layout put every tag, its remove mark and the inline editor. The layout writes one
// such value; hit testing and painting read it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quoril {

/// A point in pixels.
struct Point {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

/// The geometry of one layout, in content coordinates: the client X plus the horizontal scroll
/// position (a single row wider than the client), and the client Y plus the vertical one. The
/// columns hold one entry per tag, in list order.
struct TagGeometry {
    std::vector<int32_t> Lefts, Rights, Widths, Tops, Bottoms;  // the tag boxes
    std::vector<int32_t> CloseBtnLefts, CloseBtnTops;          // their remove marks
    /// The room at the start of each box before its caption (TagWidthSource::LeadWidths), part
    /// of its width. A geometry made by hand may leave it short: Lead answers 0 past its end.
    std::vector<int32_t> Leads;
    int32_t CloseBtnWidth = 0;
    /// The height of every tag box (and remove mark).
    int32_t ActualTagHeight = 0;
    /// The tags were laid out with their remove marks (a read-only control lays them out without).
    bool Marks = true;
    /// A single row too long for the control: the marks were dropped, the boxes maybe narrowed.
    bool Shrunk = false;
    /// The inline editor's top-left corner.
    Point EditPos;
    /// The box a tag edited where it stands gives its editor (LayoutParams::EditedIndex), as
    /// tall as the tags; width 0 without one.
    Point EditedPos;
    int32_t EditedBoxWidth = 0;
    int32_t NumRows = 0;
    /// The content's height: what the control needs to show every row.
    int32_t DesiredHeight = 0;
    /// The content's width. Multi-line: the client width. A single row: where its last tag ends,
    /// plus the spacing and the editor's room after it (kEditorRoom), i.e. the narrowest client
    /// the row fits in as laid out. A face scrolls sideways by up to DesiredWidth minus its client
    /// width, when that is positive, to bring the editor at the end into view. Limited to 32 bits.
    int32_t DesiredWidth = 0;
    /// The gap the tags were laid out with; drop positions lie in the gaps.
    int32_t Spacing = 0;
    /// The gap above the first row, as LayoutParams::RowMargin gives it (negative: Spacing).
    int32_t RowMargin = -1;
    /// Neither Tops nor Bottoms decrease along the list (rows advance downwards): queries and
    /// painting may search for the rows that matter instead of passing every tag.
    bool TopsAscend = false;

    int32_t Lead(size_t index) const { return index < Leads.size() ? Leads[index] : 0; }

    /// Where the first row starts: a point above it is on that row.
    int32_t TopMargin() const { return RowMargin < 0 ? Spacing : RowMargin; }

    /// Whether the boxes show their remove marks, and a click on one removes the tag.
    bool ShowsMarks() const { return Marks && !Shrunk; }

    /// The tags described: the length of the shortest column (all are equally long after a
    /// layout).
    size_t Count() const {
        return std::min({Lefts.size(), Rights.size(), Widths.size(), Tops.size(), Bottoms.size(), CloseBtnLefts.size(),
                         CloseBtnTops.size()});
    }
};

}  // namespace quoril
