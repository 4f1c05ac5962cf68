// The tag layout and what it keeps between layouts, so that typing a tag costs the same
// whether the list holds a hundred tags or tens of thousands.
#pragma once

#include "engine/TagLayout.h"
#include "engine/TagList.h"
#include "engine/TextMeasure.h"

#include <climits>
#include <cstdint>
#include <span>
#include <vector>

namespace quoril {

/// The leads of tags (TagWidthSource::LeadWidths) as a face knows them: the room its icon takes.
class TagLeadSource {
public:
    /// The lead of tag index (0 <= index < the list's count), in pixels.
    virtual int32_t LeadWidth(int32_t index) const = 0;

protected:
    ~TagLeadSource() = default;
};

/// Lays out a tag list and keeps the last geometry. Between layouts it keeps
/// - every caption's measured widths (with and without the remove mark) and its tag's lead,
///   under the measure's stamp (TextMeasure::Stamp; 0 keeps none), in step with the list's
///   changes (FollowList): a lead is asked of the lead source once, when its tag is first laid
///   out, and again only when NoteLead tells it changed or the measure's stamp did; and
/// - where the last multi-line layout ended, so that tags appended since are placed after it
///   without placing the others again; and likewise, after one change of a tag (added, removed,
///   moved or renamed) or of the edit in place, the rows are placed again from the first tag
///   that change can move, the ones before it kept (an edit of the last tags costs what they
///   cost).
/// Whatever it keeps, the geometry is the one a layout from scratch gives.
class TagLayoutCache {
public:
    /// Lays out params.TagCount tags of `tags` (its first ones), measuring their captions with
    /// `measure` as it measures now, and returns the new geometry. Errors of the list or the
    /// measure pass through; the cache then keeps nothing for the next layout.
    const TagGeometry& Update(const LayoutParams& params, const TagList& tags, const TextMeasure& measure);

    /// Where the leads come from; none (the default): every lead is 0. Setting another source
    /// forgets the kept leads.
    void SetLeadSource(const TagLeadSource* source);
    /// Forgets every kept lead: they are asked again at the next layout.
    void ForgetLeads();
    /// Tag index's lead is now `width` (its icon changed). False when that is the lead kept
    /// for it: nothing needs laying out. True otherwise: the width is kept, and the next layout
    /// places the rows again from that tag on, the ones before it kept.
    bool NoteLead(const TagList& tags, int32_t index, int32_t width);

    /// The geometry of the last layout; empty before the first.
    const TagGeometry& Geometry() const { return geometry_; }

    /// The content height a layout for params would give, without changing the last layout:
    /// for a host that asks how tall the control wants to be at another width.
    int32_t ContentHeight(const LayoutParams& params, const TagList& tags, const TextMeasure& measure);
    /// Whether that content height is above `height`, measuring only as many tags as it takes
    /// to pass it (ContentTallerThan): whether a scroll bar is needed, at the cost of a screenful.
    bool ContentTallerThan(const LayoutParams& params, const TagList& tags, const TextMeasure& measure,
                           int32_t height);

private:
    class Widths;
    /// Widths kept for one caption, valid while Stamp is the measure's stamp.
    struct WidthMemo {
        uint32_t Stamp = 0;
        int32_t WithMark = 0;
        int32_t WithoutMark = 0;
        int32_t Lead = 0;
    };
    /// Where the last layout ended, and under what it was made.
    struct AppendPoint {
        RowCursor Cursor;
        LayoutParams Params;
        uint32_t MeasureStamp = 0;  // 0: nothing to continue
        uint64_t ListRevision = 0;
        /// The first tag whose lead changed since (NoteLead); INT32_MAX: none.
        int32_t LeadsChangedFrom = INT32_MAX;
    };

    /// True when the last layout can be continued for params: the same properties, size and
    /// measuring, and the list changed only by tags added at its end.
    /// Whether the list's one change since the last layout renamed a tag to a caption of the
    /// same widths, under the same terms: the geometry stands, and only that box looks other.
    bool RenamedToSameWidth(const LayoutParams& params, const TagList& tags, const TextMeasure& measure, uint32_t stamp);
    bool CanAppendTo(const LayoutParams& params, const TagList& tags, uint32_t stamp) const;
    /// Where a layout for params can take up layout `g`, made as `made` tells: before the first
    /// tag whose box may differ. Placed 0: from scratch.
    static RowCursor ResumePoint(const AppendPoint& made, const TagGeometry& g, const LayoutParams& params,
                                 const TagList& tags, uint32_t stamp);
    /// The widths of tags first .. first + out.size() - 1, kept ones where they are still good.
    void Measure(const TagList& tags, const TextMeasure& measure, uint32_t stamp, bool withMark, int32_t first,
                 std::span<int32_t> out);
    /// The leads of tags first .. first + out.size() - 1, kept ones where they are still good.
    void MeasureLeads(const TagList& tags, uint32_t stamp, int32_t first, std::span<int32_t> out);
    /// The memo of tag index under stamp: a fresh one, nothing measured, if it was kept under
    /// another.
    static WidthMemo& MemoUnder(WidthMemo& memo, uint32_t stamp);

    TagGeometry geometry_;
    std::vector<WidthMemo> memos_;  // one per tag of the list
    uint64_t memosRevision_ = 0;    // the list revision memos_ follows
    AppendPoint appendPoint_;
    const TagLeadSource* leads_ = nullptr;
    TagGeometry trial_;  // ContentHeight's layouts
    AppendPoint trialPoint_;  // how the last of them was made
};

}  // namespace quoril
