#include "engine/TagLayoutCache.h"

#include <algorithm>
#include <array>
#include <climits>

namespace quoril {

namespace {

constexpr int32_t kNotMeasured = INT32_MIN;  // a kept width that is yet to be measured

}  // namespace

/// The widths the layout asks for, from the cache's memos where they are still good.
class TagLayoutCache::Widths final : public TagWidthSource {
public:
    Widths(TagLayoutCache& cache, const TagList& tags, const TextMeasure& measure, uint32_t stamp)
        : cache_(cache), tags_(tags), measure_(measure), stamp_(stamp) {}

    int32_t MarkWidth() override { return measure_.Width(kRemoveMark); }
    int32_t CaptionWidth(int32_t index, bool withMark) override {
        int32_t width = 0;
        CaptionWidths(withMark, index, std::span<int32_t>(&width, 1));
        return width;
    }
    void CaptionWidths(bool withMark, int32_t first, std::span<int32_t> out) override {
        cache_.Measure(tags_, measure_, stamp_, withMark, first, out);
    }
    void LeadWidths(int32_t first, std::span<int32_t> out) override { cache_.MeasureLeads(tags_, stamp_, first, out); }

private:
    TagLayoutCache& cache_;
    const TagList& tags_;
    const TextMeasure& measure_;
    uint32_t stamp_;
};

const TagGeometry& TagLayoutCache::Update(const LayoutParams& params, const TagList& tags, const TextMeasure& measure) {
    // Widths hold while the measure measures the same way (stamp 0: nothing may be kept).
    const uint32_t stamp = measure.Stamp();
    if (RenamedToSameWidth(params, tags, measure, stamp)) {
        appendPoint_.ListRevision = tags.Revision();
        return geometry_;
    }
    // Kept widths move with their captions; whatever the list did, each memo belongs to its tag.
    memosRevision_ = FollowList(tags, memosRevision_, memos_, WidthMemo{});
    RowCursor cursor =
        CanAppendTo(params, tags, stamp) ? appendPoint_.Cursor : ResumePoint(appendPoint_, geometry_, params, tags, stamp);
    appendPoint_ = AppendPoint{};  // until this layout is complete
    Widths widths(*this, tags, measure, stamp);
    LayOutTags(params, widths, geometry_, cursor);
    if (stamp != 0) appendPoint_ = AppendPoint{cursor, params, stamp, tags.Revision()};
    return geometry_;
}

int32_t TagLayoutCache::ContentHeight(const LayoutParams& params, const TagList& tags, const TextMeasure& measure) {
    memosRevision_ = FollowList(tags, memosRevision_, memos_, WidthMemo{});
    // Asked at every layout while a scroll bar may be needed: it takes up its own last layout
    // as Update does.
    const uint32_t stamp = measure.Stamp();
    RowCursor cursor = ResumePoint(trialPoint_, trial_, params, tags, stamp);
    trialPoint_ = AppendPoint{};
    Widths widths(*this, tags, measure, stamp);
    LayOutTags(params, widths, trial_, cursor);
    if (stamp != 0) trialPoint_ = AppendPoint{cursor, params, stamp, tags.Revision()};
    return trial_.DesiredHeight;
}

bool TagLayoutCache::ContentTallerThan(const LayoutParams& params, const TagList& tags, const TextMeasure& measure,
                                       int32_t height) {
    // With an edit open, the content height picks up its own last layout, which costs less than
    // the full pass the free function would make.
    if (params.EditedIndex >= 0) return ContentHeight(params, tags, measure) > height;
    memosRevision_ = FollowList(tags, memosRevision_, memos_, WidthMemo{});
    Widths widths(*this, tags, measure, measure.Stamp());
    return quoril::ContentTallerThan(params, widths, height);
}

void TagLayoutCache::SetLeadSource(const TagLeadSource* source) {
    if (source == leads_) return;
    leads_ = source;
    ForgetLeads();
}

void TagLayoutCache::ForgetLeads() {
    for (WidthMemo& memo : memos_) memo.Lead = kNotMeasured;
    // Every box may differ: neither last layout can be taken up.
    appendPoint_ = AppendPoint{};
    trialPoint_ = AppendPoint{};
}

bool TagLayoutCache::NoteLead(const TagList& tags, int32_t index, int32_t width) {
    memosRevision_ = FollowList(tags, memosRevision_, memos_, WidthMemo{});
    if (index < 0 || static_cast<size_t>(index) >= memos_.size()) return false;
    WidthMemo& memo = memos_[static_cast<size_t>(index)];
    // A lead kept under the last layout's measure, and the same: the boxes stand as they are.
    const bool kept = memo.Stamp != 0 && memo.Stamp == appendPoint_.MeasureStamp && memo.Lead != kNotMeasured;
    if (kept && memo.Lead == width) return false;
    if (kept) memo.Lead = width;
    for (AppendPoint* point : {&appendPoint_, &trialPoint_})
        point->LeadsChangedFrom = std::min(point->LeadsChangedFrom, index);
    return true;
}

bool TagLayoutCache::RenamedToSameWidth(const LayoutParams& params, const TagList& tags, const TextMeasure& measure,
                                        uint32_t stamp) {
    const AppendPoint& a = appendPoint_;
    const ListChange& change = tags.LastChange();
    if (stamp == 0 || a.MeasureStamp != stamp || !(a.Params == params) || change.kind != ListChange::Kind::Renamed ||
        change.Revision != a.ListRevision + 1 || memosRevision_ != a.ListRevision ||
        memos_.size() != static_cast<size_t>(tags.Count()) || a.LeadsChangedFrom != INT32_MAX)
        return false;
    const auto index = static_cast<size_t>(change.Index);
    const WidthMemo before = memos_[index];
    if (before.Stamp != stamp || (before.WithMark == kNotMeasured && before.WithoutMark == kNotMeasured)) return false;
    // The renamed caption is measured in each form the last layout used; the rest keep theirs.
    memosRevision_ = FollowList(tags, memosRevision_, memos_, WidthMemo{});
    // The tag's icon is its row's, not its caption's: a change of it would have been noted
    // (NoteLead), so the one it had still stands.
    memos_[index].Lead = before.Lead;
    bool same = true;
    for (const bool withMark : {true, false}) {
        const int32_t was = withMark ? before.WithMark : before.WithoutMark;
        if (was == kNotMeasured) continue;
        int32_t now = 0;
        Measure(tags, measure, stamp, withMark, change.Index, std::span<int32_t>(&now, 1));
        same = same && now == was;
    }
    return same;
}

bool TagLayoutCache::CanAppendTo(const LayoutParams& params, const TagList& tags, uint32_t stamp) const {
    const AppendPoint& a = appendPoint_;
    LayoutParams sameCount = params;
    sameCount.TagCount = a.Params.TagCount;
    return stamp != 0 && a.MeasureStamp == stamp && tags.OnlyAppendedSince(a.ListRevision) &&
           a.Cursor.Placed <= params.TagCount && a.LeadsChangedFrom == INT32_MAX && sameCount == a.Params;
}

RowCursor TagLayoutCache::ResumePoint(const AppendPoint& a, const TagGeometry& g, const LayoutParams& params,
                                      const TagList& tags, uint32_t stamp) {
    const int64_t pitch = int64_t{params.TagHeight} + params.RowGap();
    if (stamp == 0 || a.MeasureStamp != stamp || !params.MultiLine || !g.TopsAscend || pitch <= 0) return {};
    LayoutParams same = params;
    same.TagCount = a.Params.TagCount;
    same.EditedIndex = a.Params.EditedIndex;
    same.EditedIsNew = a.Params.EditedIsNew;
    same.EditedWidth = a.Params.EditedWidth;
    if (!(same == a.Params)) return {};
    // The first tag whose box may have changed: an edit moves the tags from its box on.
    int64_t first = std::min(a.Params.TagCount, params.TagCount);
    const bool editChanged = params.EditedIndex != a.Params.EditedIndex || params.EditedIsNew != a.Params.EditedIsNew ||
                             params.EditedWidth != a.Params.EditedWidth;
    first = std::min<int64_t>(first, a.LeadsChangedFrom);
    if (editChanged) {
        for (const int32_t edited : {params.EditedIndex, a.Params.EditedIndex})
            if (edited >= 0) first = std::min<int64_t>(first, edited);
    }
    if (!tags.OnlyAppendedSince(a.ListRevision)) {
        const ListChange& change = tags.LastChange();
        if (change.Revision != a.ListRevision + 1 || change.kind == ListChange::Kind::Replaced) return {};
        first = std::min<int64_t>(first, change.kind == ListChange::Kind::Moved ? std::min(change.Index, change.To)
                                                                                 : change.Index);
    }
    if (first <= 0 || static_cast<size_t>(first) > g.Count()) return {};
    // The row cursor right after the tag before it, as the row pass left it there.
    const auto before = static_cast<size_t>(first - 1);
    const int32_t right = g.Rights[before], top = g.Tops[before];
    const int32_t margin = params.TopMargin();
    if (right == INT32_MAX || right == INT32_MIN || top == INT32_MAX || top < margin) return {};
    const int64_t rows = (int64_t{top} - margin) / pitch + 1;
    return RowCursor{static_cast<int32_t>(first), int64_t{right} + params.Spacing, top, static_cast<int32_t>(rows)};
}

void TagLayoutCache::Measure(const TagList& tags, const TextMeasure& measure, uint32_t stamp, bool withMark,
                             int32_t first, std::span<int32_t> out) {
    if (out.empty()) return;
    // Both ends name tags, or the list's index error is raised before anything is read.
    (void)tags.View(first);
    (void)tags.View(static_cast<int32_t>(first + static_cast<int64_t>(out.size()) - 1));
    const std::u16string_view suffix = withMark ? kRemoveMarkSuffix : std::u16string_view();
    const StringColumn& captions = tags.Texts();
    // The captions to measure go to the measure in batches, so that one that measures many
    // texts in a row faster can; the batches live on the stack, not in the cache.
    constexpr size_t kBatch = 64;
    std::array<std::u16string_view, kBatch> texts;
    std::array<int32_t, kBatch> widths;
    std::array<int32_t*, kBatch> targets;
    size_t pending = 0;
    const auto flush = [&] {
        measure.Widths(std::span(texts.data(), pending), suffix, std::span(widths.data(), pending));
        for (size_t k = 0; k < pending; ++k) *targets[k] = widths[k];
        pending = 0;
    };
    const auto ask = [&](size_t i, int32_t* target) {
        texts[pending] = captions.View(static_cast<size_t>(first) + i);
        targets[pending] = target;
        if (++pending == kBatch) flush();
    };
    if (stamp == 0) {
        for (size_t i = 0; i < out.size(); ++i) ask(i, &out[i]);
        if (pending > 0) flush();
        return;
    }
    // The common case, every width kept, reads one compact column.
    WidthMemo* const memos = memos_.data() + first;
    for (size_t i = 0; i < out.size(); ++i) {
        WidthMemo& memo = MemoUnder(memos[i], stamp);
        int32_t& kept = withMark ? memo.WithMark : memo.WithoutMark;
        if (kept == kNotMeasured) ask(i, &kept);
    }
    if (pending > 0) flush();
    for (size_t i = 0; i < out.size(); ++i) out[i] = withMark ? memos[i].WithMark : memos[i].WithoutMark;
}

TagLayoutCache::WidthMemo& TagLayoutCache::MemoUnder(WidthMemo& memo, uint32_t stamp) {
    if (memo.Stamp != stamp) memo = WidthMemo{stamp, kNotMeasured, kNotMeasured, kNotMeasured};
    return memo;
}

void TagLayoutCache::MeasureLeads(const TagList& tags, uint32_t stamp, int32_t first, std::span<int32_t> out) {
    if (!leads_) {
        std::fill(out.begin(), out.end(), 0);
        return;
    }
    if (out.empty()) return;
    (void)tags.View(first);
    (void)tags.View(static_cast<int32_t>(first + static_cast<int64_t>(out.size()) - 1));
    if (stamp == 0) {
        for (size_t i = 0; i < out.size(); ++i) out[i] = leads_->LeadWidth(first + static_cast<int32_t>(i));
        return;
    }
    WidthMemo* const memos = memos_.data() + first;
    for (size_t i = 0; i < out.size(); ++i) {
        WidthMemo& memo = MemoUnder(memos[i], stamp);
        if (memo.Lead == kNotMeasured) memo.Lead = leads_->LeadWidth(first + static_cast<int32_t>(i));
        out[i] = memo.Lead;
    }
}

}  // namespace quoril
