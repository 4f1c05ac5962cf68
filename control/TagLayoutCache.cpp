#include "control/TagLayoutCache.h"

#include <climits>

namespace quoril {

namespace {

constexpr int32_t kNotMeasured = INT32_MIN;  // a kept width that is yet to be measured

}  // namespace

/// The widths the layout asks for, from the cache's memos where they are still good.
class TagLayoutCache::Widths final : public TagWidthSource {
public:
    Widths(TagLayoutCache& cache, const TStringList& tags, const TCanvas& canvas, uint32_t stamp)
        : cache_(cache), tags_(tags), canvas_(canvas), stamp_(stamp) {}

    int32_t MarkWidth() override { return canvas_.TextWidth(kRemoveMark); }
    int32_t CaptionWidth(int32_t index, bool withMark) override {
        int32_t width = 0;
        CaptionWidths(withMark, index, std::span<int32_t>(&width, 1));
        return width;
    }
    void CaptionWidths(bool withMark, int32_t first, std::span<int32_t> out) override {
        cache_.Measure(tags_, canvas_, stamp_, withMark, first, out);
    }

private:
    TagLayoutCache& cache_;
    const TStringList& tags_;
    const TCanvas& canvas_;
    uint32_t stamp_;
};

const TagGeometry& TagLayoutCache::Update(const LayoutParams& params, const TStringList& tags, const TCanvas& canvas) {
    // Kept widths move with their captions; whatever the list did, each memo belongs to its tag.
    memosRevision_ = FollowList(tags, memosRevision_, memos_, WidthMemo{});
    // Widths hold while the canvas measures the same way (stamp 0: nothing may be kept).
    const uint32_t stamp = canvas.TextWidthStamp();
    RowCursor cursor = CanAppendTo(params, tags, stamp) ? appendPoint_.Cursor : RowCursor{};
    appendPoint_ = AppendPoint{};  // until this layout is complete
    Widths widths(*this, tags, canvas, stamp);
    LayOutTags(params, widths, geometry_, cursor);
    if (stamp != 0) appendPoint_ = AppendPoint{cursor, params, stamp, tags.Revision()};
    return geometry_;
}

int32_t TagLayoutCache::ContentHeight(const LayoutParams& params, const TStringList& tags, const TCanvas& canvas) {
    memosRevision_ = FollowList(tags, memosRevision_, memos_, WidthMemo{});
    Widths widths(*this, tags, canvas, canvas.TextWidthStamp());
    LayOutTags(params, widths, trial_);
    return trial_.DesiredHeight;
}

bool TagLayoutCache::CanAppendTo(const LayoutParams& params, const TStringList& tags, uint32_t stamp) const {
    const AppendPoint& a = appendPoint_;
    LayoutParams sameCount = params;
    sameCount.TagCount = a.Params.TagCount;
    return stamp != 0 && a.MeasureStamp == stamp && tags.OnlyAppendedSince(a.ListRevision) &&
           a.Cursor.Placed <= params.TagCount && sameCount == a.Params;
}

void TagLayoutCache::Measure(const TStringList& tags, const TCanvas& canvas, uint32_t stamp, bool withMark,
                             int32_t first, std::span<int32_t> out) {
    if (out.empty()) return;
    // Both ends name tags, or the list's index error is raised before anything is read.
    (void)tags.View(first);
    (void)tags.View(static_cast<int32_t>(first + static_cast<int64_t>(out.size()) - 1));
    const TCanvas::TextMeter meter = canvas.Meter(withMark ? kRemoveMarkSuffix : std::u16string_view());
    const auto caption = [&tags, first](size_t i) { return tags.View(first + static_cast<int32_t>(i)); };
    if (stamp == 0) {
        for (size_t i = 0; i < out.size(); ++i) out[i] = meter.Width(caption(i));
        return;
    }
    // The common case, every width kept, reads one compact column.
    WidthMemo* const memos = memos_.data() + first;
    for (size_t i = 0; i < out.size(); ++i) {
        WidthMemo& memo = memos[i];
        if (memo.Stamp != stamp) memo = WidthMemo{stamp, kNotMeasured, kNotMeasured};
        int32_t& kept = withMark ? memo.WithMark : memo.WithoutMark;
        if (kept == kNotMeasured) kept = meter.Width(caption(i));
        out[i] = kept;
    }
}

}  // namespace quoril
