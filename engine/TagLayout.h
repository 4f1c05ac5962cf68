// Tag layout: where every tag box, its remove mark and the inline editor go, and how tall the
// content is. A pure function over measured widths; the control supplies the measuring and
// keeps the result.
#pragma once

#include "engine/TagGeometry.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quoril {

/// Room kept free to the right of the last tag for the inline editor, in pixels.
inline constexpr int32_t kEditorRoom = 64;
/// The remove mark, and the suffix that follows a caption while tags show their marks.
inline constexpr std::u16string_view kRemoveMark = u"\u00D7";
inline constexpr std::u16string_view kRemoveMarkSuffix = u" \u00D7";

/// The widths the layout needs, measured in one font. The layout cache measures through a
/// TextMeasure; tests answer from tables.
class TagWidthSource {
public:
    /// Width of the remove mark "×" alone.
    virtual int32_t MarkWidth() = 0;
    /// Width of tag index's caption, followed by " ×" when withMark is true.
    virtual int32_t CaptionWidth(int32_t index, bool withMark) = 0;
    /// The widths of tags first .. first + out.size() - 1 in order, as CaptionWidth gives them.
    /// Sources that keep their widths hand them out in one go.
    virtual void CaptionWidths(bool withMark, int32_t first, std::span<int32_t> out) {
        for (size_t i = 0; i < out.size(); ++i) out[i] = CaptionWidth(first + static_cast<int32_t>(i), withMark);
    }
    /// The leads of tags first .. first + out.size() - 1: room at the start of each box, before
    /// its caption, where a face draws the tag's icon. The box is that much wider. None by
    /// default.
    virtual void LeadWidths(int32_t first, std::span<int32_t> out) {
        (void)first;
        std::fill(out.begin(), out.end(), 0);
    }

protected:
    ~TagWidthSource() = default;
};

/// Everything besides the captions that the layout depends on.
struct LayoutParams {
    int32_t TagCount = 0;
    int32_t Spacing = 8;
    int32_t TagHeight = 32;
    bool MultiLine = false;
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;
    int32_t EditorHeight = 0;
    /// Every tag shows its remove mark (unless a single row drops them); false lays out the
    /// captions alone.
    bool Marks = true;
    /// The narrowest a single row caps a tag box to (in Widths' terms: caption plus spacing on
    /// both sides); a box narrower than that keeps its own width. 0 or less: no floor, and a row
    /// too long drops its marks and caps every box to an equal share of the client width, down
    /// to slivers, so that the row always fits (the classic control). Above 0 the row scrolls
    /// sideways instead: it keeps its marks, caps no box below the floor and may run past the
    /// client width (TagGeometry::DesiredWidth says how far). A floor narrower than a mark and
    /// twice the spacing lets capped boxes' marks overhang their left edges. Multi-line layouts
    /// ignore it.
    int32_t MinTagWidth = 0;
    /// A tag edited where it stands: the editor takes the place of tag EditedIndex's box (or,
    /// with EditedIsNew, a box of its own before tag EditedIndex, 0..TagCount, for a new tag
    /// typed there), and the tags after it flow around it. -1: no edit.
    int32_t EditedIndex = -1;
    bool EditedIsNew = false;
    /// The editor's text and cursor, in pixels. The edited box is that plus the spacing on both
    /// sides, at most the client width less the spacing on both sides (the editor scrolls its
    /// text beyond), and never narrower than the tag's own box: the edit opens where the tag
    /// stood, and grows as its text does.
    int32_t EditedWidth = 0;
    /// The rows' own gaps, for a face whose rows keep to a line of text rather than to the gaps
    /// between tags: RowMargin above the first row and below the last (above and below the
    /// single row), RowSpacing between rows. Negative: Spacing, as the classic control lays out.
    int32_t RowMargin = -1;
    int32_t RowSpacing = -1;
    /// Multi-line rows that hold their tags: a box wider than a row is narrowed to the row (the
    /// face elides its caption; the mark stays at its right edge), and a tag that starts a row
    /// stays there even where the row is narrower than the narrowest box, so that no row is left
    /// empty. False: the classic control's rows, where a tag too wide for the client goes to the
    /// next row whatever stands before it, and overhangs the client there.
    bool FitRows = false;

    /// The gap above the first row and below the last.
    int32_t TopMargin() const { return RowMargin < 0 ? Spacing : RowMargin; }
    /// The gap between rows.
    int32_t RowGap() const { return RowSpacing < 0 ? Spacing : RowSpacing; }
    friend bool operator==(const LayoutParams&, const LayoutParams&) = default;
};

/// Where a multi-line layout stood after its last tag: enough to place tags appended later
/// without placing the earlier ones again.
struct RowCursor {
    int32_t Placed = 0;  // tags placed so far
    int64_t X = 0;       // where the next tag would start
    int64_t Y = 0;
    int32_t Rows = 1;    // rows used by the tags so far (the editor's own row not counted)
};

/// Lays out params.TagCount tags. Multi-line: rows of TagHeight that wrap when the next tag does
/// not fit (see FitRows for a tag wider than a row). Single-line: one row filling the client height; when it is too long the remove marks
/// are dropped (Shrunk) and, if that is not enough, every tag is capped to an equal share; with a
/// MinTagWidth the marks stay and no tag is capped below it, so the row may outgrow the client.
/// The columns are resized to TagCount and reused; nothing else is allocated.
void LayOutTags(const LayoutParams& params, TagWidthSource& widths, TagGeometry& out);

/// The same, resuming after a multi-line layout whose cursor is given: its first cursor.Placed
/// tags are kept as they are and only the tags after them are measured and placed. The caller
/// vouches that since that layout the params differ at most in TagCount (not below
/// cursor.Placed) and the edit, the first tags' widths are the same and the geometry was not
/// touched; a cursor past the edited box (EditedIndex below cursor.Placed) is not used.
/// Without a cursor to resume from (cursor.Placed 0, or single-line mode) everything is laid
/// out. The cursor is left where the new layout ends, Placed 0 in single-line mode.
void LayOutTags(const LayoutParams& params, TagWidthSource& widths, TagGeometry& out, RowCursor& cursor);

/// Whether the content of a layout for params would be taller than `height`, as
/// LayOutTags(params, ...).DesiredHeight > height tells, placing nothing: a multi-line layout
/// stops measuring at the first row that passes the height, so that asking costs the tags in
/// view, not the list. The single row's height is known without a tag. Rows that do not advance
/// downwards (TagHeight + RowGap() <= 0) and layouts with a tag edited in place take a full pass.
bool ContentTallerThan(const LayoutParams& params, TagWidthSource& widths, int32_t height);

}  // namespace quoril
