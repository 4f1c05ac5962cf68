// The layout cache over a text measure without a window: widths are measured once per caption
// and stamp and stay with their tags through the list's changes; a stamp of 0 keeps nothing;
// tags added at the end are placed without measuring the others again. Whatever it kept, the
// geometry is the one a layout from scratch gives.
#include "support/GeometryChecks.h"
#include "TestTags.h"

#include "engine/TagLayoutCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>

namespace quoril {
namespace {

using namespace testing_support;

/// Every character measures 5 pixels, the remove mark 7; counts what it measures, by text.
class CountingMeasure final : public TextMeasure {
public:
    int32_t Width(std::u16string_view text) const override {
        ++measured[ToUtf8(text)];
        int32_t w = 0;
        for (const char16_t c : text) w += c == u'\u00D7' ? 7 : 5;
        return w;
    }
    uint32_t Stamp() const override { return stamp; }
    /// Measurements of captions (with or without the mark), the remove mark alone not counted.
    int Captions() const {
        int n = 0;
        for (const auto& [text, count] : measured)
            if (text != ToUtf8(kRemoveMark)) n += count;
        return n;
    }

    uint32_t stamp = 1;
    mutable std::map<std::string, int> measured;
};

LayoutParams Params(int32_t count) {
    LayoutParams p;
    p.TagCount = count;
    p.Spacing = 4;
    p.TagHeight = 20;
    p.MultiLine = true;
    p.ClientWidth = 120;
    p.ClientHeight = 100;
    p.EditorHeight = 14;
    return p;
}

/// Leads by the tag's text, so that they go where their tags go; counts what it is asked.
class TableLeads final : public TagLeadSource {
public:
    explicit TableLeads(const TagList& tags) : tags_(tags) {}
    int32_t LeadWidth(int32_t index) const override {
        ++asked;
        const auto found = byText.find(ToUtf8(tags_.View(index)));
        return found == byText.end() ? 0 : found->second;
    }

    std::map<std::string, int32_t> byText;
    mutable int asked = 0;

private:
    const TagList& tags_;
};

/// A list laid out once by a cache that takes its leads from a table.
struct LaidOutWithLeads {
    LaidOutWithLeads(std::u16string_view texts, std::map<std::string, int32_t> byText) {
        tags.SetDelimitedText(texts);
        leads.byText = std::move(byText);
        cache.SetLeadSource(&leads);
        cache.Update(Params(tags.Count()), tags, measure);
    }

    TestTags tags;
    TableLeads leads{tags};
    CountingMeasure measure;
    TagLayoutCache cache;
};

/// The widths straight from the measure, one caption at a time, nothing kept.
class DirectWidths final : public TagWidthSource {
public:
    explicit DirectWidths(const TagList& tags, const TagLeadSource* leads = nullptr) : tags_(tags), leads_(leads) {}
    int32_t MarkWidth() override { return measure_.Width(kRemoveMark); }
    int32_t CaptionWidth(int32_t index, bool withMark) override {
        return measure_.Width(std::u16string(tags_.View(index)) + std::u16string(withMark ? kRemoveMarkSuffix : u""));
    }
    void LeadWidths(int32_t first, std::span<int32_t> out) override {
        for (size_t i = 0; i < out.size(); ++i) out[i] = leads_ ? leads_->LeadWidth(first + static_cast<int32_t>(i)) : 0;
    }

private:
    const TagList& tags_;
    const TagLeadSource* leads_;
    CountingMeasure measure_;
};

/// The geometry of a layout from scratch of the list as it is now.
TagGeometry Fresh(const TagList& tags, const LayoutParams& params, const TagLeadSource* leads = nullptr) {
    DirectWidths widths(tags, leads);
    TagGeometry g;
    LayOutTags(params, widths, g);
    return g;
}

/// Inserts `texts` together so that the first ends at `at` (one InsertMany, one change).
void InsertTogether(TagList& list, int32_t at, std::initializer_list<std::u16string_view> texts) {
    StringColumn column;
    std::vector<int32_t> indexes;
    for (const std::u16string_view text : texts) {
        indexes.push_back(at + static_cast<int32_t>(indexes.size()));
        column.Append(text);
    }
    list.InsertMany(indexes, column);
}

TEST(TagLayoutCache, MeasuresEachCaptionOncePerStampAndFollowsTheList) {
    struct Case {
        const char* name;
        std::function<void(TestTags&, CountingMeasure&)> change;
        int measuredAgain;  // captions measured by the next layout
    };
    const Case cases[] = {
        {"nothing", [](TestTags&, CountingMeasure&) {}, 0},
        {"a tag added at the end", [](TestTags& l, CountingMeasure&) { l.Add(u"new"); }, 1},
        {"a tag inserted", [](TestTags& l, CountingMeasure&) { l.Insert(1, u"new"); }, 1},
        // Texts inserted together at the end are appends: the captions before keep their widths.
        {"tags inserted together at the end",
         [](TestTags& l, CountingMeasure&) { InsertTogether(l, l.Count(), {u"new", u"newer"}); }, 2},
        {"tags inserted together in the middle",
         [](TestTags& l, CountingMeasure&) { InsertTogether(l, 1, {u"new", u"newer"}); }, 6},
        {"a tag removed", [](TestTags& l, CountingMeasure&) { l.Delete(1); }, 0},
        {"a tag moved", [](TestTags& l, CountingMeasure&) { l.Move(3, 0); }, 0},
        // Only the renamed caption is measured again; one that gets wider moves the tags after
        // it, which must not be placed from where the last layout ended.
        {"a tag renamed", [](TestTags& l, CountingMeasure&) { l.SetText(1, u"be-is-now-rather-long"); }, 1},
        {"the last tag renamed", [](TestTags& l, CountingMeasure&) { l.SetText(3, u"d"); }, 1},
        {"the list replaced by itself", [](TestTags& l, CountingMeasure&) { l.SetDelimitedText(u"alpha,be,gamma,delta"); },
         4},
        {"another stamp", [](TestTags&, CountingMeasure& m) { m.stamp = 2; }, 4},
        {"stamp 0 keeps nothing", [](TestTags&, CountingMeasure& m) { m.stamp = 0; }, 4},
        {"two changes at once", [](TestTags& l, CountingMeasure&) {
             l.BeginUpdate(); l.Delete(0); l.Add(u"x"); l.EndUpdate();
         }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags tags;
        tags.SetDelimitedText(u"alpha,be,gamma,delta");
        CountingMeasure measure;
        TagLayoutCache cache;
        cache.Update(Params(tags.Count()), tags, measure);
        ASSERT_EQ(measure.Captions(), 4);
        measure.measured.clear();
        c.change(tags, measure);
        const TagGeometry& g = cache.Update(Params(tags.Count()), tags, measure);
        EXPECT_EQ(measure.Captions(), c.measuredAgain);
        ExpectSameGeometry(g, Fresh(tags, Params(tags.Count())));
        if (measure.stamp == 0) {
            measure.measured.clear();
            cache.Update(Params(tags.Count()), tags, measure);
            EXPECT_EQ(measure.Captions(), 4) << "measured again at every layout";
        }
    }
}

// A tag renamed to a caption of the same width keeps the geometry as it is: the new caption is
// measured, and no layout runs (a layout asks for the mark's width); any other width lays out.
TEST(TagLayoutCache, ARenameToTheSameWidthLaysNothingOut) {
    struct Case {
        const char* name;
        std::function<void(TestTags&)> change;
        bool laidOut;
    };
    const Case cases[] = {
        {"renamed as wide", [](TestTags& l) { l.SetText(1, u"xy"); }, false},
        {"renamed wider", [](TestTags& l) { l.SetText(1, u"xyz"); }, true},
        {"renamed as wide after another change", [](TestTags& l) { l.Add(u"omega"); l.SetText(1, u"xy"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags tags;
        tags.SetDelimitedText(u"alpha,be,gamma,delta,epsilon,zeta,eta,theta");
        CountingMeasure measure;
        TagLayoutCache cache;
        cache.Update(Params(tags.Count()), tags, measure);
        measure.measured.clear();
        c.change(tags);
        const TagGeometry& g = cache.Update(Params(tags.Count()), tags, measure);
        EXPECT_EQ(measure.measured.count(ToUtf8(kRemoveMark)) > 0, c.laidOut);
        EXPECT_GE(measure.Captions(), 1) << "the new caption is measured";
        ExpectSameGeometry(g, Fresh(tags, Params(tags.Count())));
        // The layout after it takes up from there as from any other.
        tags.Add(u"last");
        ExpectSameGeometry(cache.Update(Params(tags.Count()), tags, measure), Fresh(tags, Params(tags.Count())));
    }
}

// A tag edited in place, and the list changing under it, one step after another: each layout
// takes up the last one from the first tag the step can move, and every one is the layout from
// scratch; so is the content height asked for at another width (a scroll bar's question).
TEST(TagLayoutCache, EditsAndSingleChangesLayOutAsFromScratch) {
    struct Step {
        const char* name;
        std::function<void(TestTags&)> change;
        int32_t editedIndex;
        bool isNew;
        int32_t editedWidth;
    };
    const auto none = [](TestTags&) {};
    const Step steps[] = {
        {"an edit opens on the next to last tag", none, 6, false, 10},
        {"its text grows past the row", none, 6, false, 80},
        {"and shrinks", none, 6, false, 5},
        {"it closes", none, -1, false, 0},
        {"a tag renamed wider", [](TestTags& l) { l.SetText(2, u"gamma-and-more"); }, -1, false, 0},
        {"a new tag's edit after the fourth", none, 4, true, 30},
        {"a tag inserted before the edit", [](TestTags& l) { l.Insert(1, u"x"); }, 5, true, 30},
        {"the first tag removed", [](TestTags& l) { l.Delete(0); }, 4, true, 30},
        {"a tag moved forward", [](TestTags& l) { l.Move(6, 1); }, 4, true, 60},
        {"a tag added at the end", [](TestTags& l) { l.Add(u"omega"); }, 4, true, 60},
        {"tags inserted together at the end", [](TestTags& l) { InsertTogether(l, l.Count(), {u"pi", u"rho-rho"}); },
         4, true, 60},
        {"the new tag added where it was edited", [](TestTags& l) { l.Insert(4, u"new"); }, -1, false, 0},
        {"the first tag edited wide", none, 0, false, 200},
        {"the last tag renamed while the first is edited", [](TestTags& l) { l.SetText(l.Count() - 1, u"z"); }, 0,
         false, 200},
    };
    TestTags tags;
    tags.SetDelimitedText(u"alpha,be,gamma,delta,epsilon,zeta,eta,theta");
    CountingMeasure measure;
    TagLayoutCache cache;
    cache.Update(Params(tags.Count()), tags, measure);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(tags);
        LayoutParams params = Params(tags.Count());
        params.EditedIndex = step.editedIndex;
        params.EditedIsNew = step.isNew;
        params.EditedWidth = step.editedWidth;
        LayoutParams narrower = params;
        narrower.ClientWidth = 90;
        EXPECT_EQ(cache.ContentHeight(narrower, tags, measure), Fresh(tags, narrower).DesiredHeight);
        ExpectSameGeometry(cache.Update(params, tags, measure), Fresh(tags, params));
    }
}

// Rows with their own margin and gap that fit their tags, taken up after each change as after
// any other: every layout is the one from scratch, wide tags narrowed to the row included.
TEST(TagLayoutCache, RowsThatFitTheirTagsLayOutAsFromScratch) {
    const auto params = [](int32_t count) {
        LayoutParams p = Params(count);
        p.RowMargin = 1;
        p.RowSpacing = 2;
        p.FitRows = true;
        return p;
    };
    const std::function<void(TestTags&)> steps[] = {
        [](TestTags& l) { l.Add(u"a-caption-too-wide-for-any-row"); },
        [](TestTags& l) { l.Add(u"short"); },
        [](TestTags& l) { l.Add(u"another-caption-much-too-wide"); },
        [](TestTags& l) { InsertTogether(l, l.Count(), {u"pi", u"rho-rho"}); },
        [](TestTags& l) { l.SetText(1, u"now-wider-than-the-row-itself"); },
        [](TestTags& l) { l.Delete(0); },
        [](TestTags& l) { l.Move(0, 3); },
    };
    TestTags tags;
    tags.SetDelimitedText(u"alpha,be");
    CountingMeasure measure;
    TagLayoutCache cache;
    cache.Update(params(tags.Count()), tags, measure);
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i](tags);
        LayoutParams narrower = params(tags.Count());
        narrower.ClientWidth = 50;
        EXPECT_EQ(cache.ContentHeight(narrower, tags, measure), Fresh(tags, narrower).DesiredHeight);
        const TagGeometry& g = cache.Update(params(tags.Count()), tags, measure);
        ExpectSameGeometry(g, Fresh(tags, params(tags.Count())));
        for (size_t t = 0; t < g.Count(); ++t) EXPECT_LE(g.Rights[t] + 4, 120) << "tag " << t << " within its row";
    }
}

// A single row too long for the control lays the captions out without their marks as well:
// both widths are kept, each measured once.
TEST(TagLayoutCache, KeepsBothWidthsOfACaption) {
    TestTags tags;
    tags.SetDelimitedText(u"alpha,beta,gamma,delta,epsilon");
    CountingMeasure measure;
    TagLayoutCache cache;
    LayoutParams p = Params(tags.Count());
    p.MultiLine = false;
    const TagGeometry& g = cache.Update(p, tags, measure);
    ASSERT_TRUE(g.Shrunk);
    EXPECT_EQ(measure.measured["alpha \u00D7"], 1);
    EXPECT_EQ(measure.measured["alpha"], 1);
    measure.measured.clear();
    cache.Update(p, tags, measure);
    EXPECT_EQ(measure.Captions(), 0);
}

// The floor under a single row's cap is part of what a layout is made under: turning it on and
// off gives the layout from scratch each time, without measuring a caption again.
TEST(TagLayoutCache, FollowsTheSingleRowsFloor) {
    TestTags tags;
    tags.SetDelimitedText(u"alpha,beta,gamma,delta,epsilon");
    CountingMeasure measure;
    TagLayoutCache cache;
    LayoutParams scrolling = Params(tags.Count());
    scrolling.MultiLine = false;
    scrolling.MinTagWidth = 30;
    LayoutParams classic = scrolling;
    classic.MinTagWidth = 0;

    const TagGeometry& g = cache.Update(scrolling, tags, measure);
    EXPECT_FALSE(g.Shrunk);
    EXPECT_GT(g.DesiredWidth, scrolling.ClientWidth);
    EXPECT_EQ(measure.measured["alpha"], 0) << "a scrolling row never measures captions without their marks";
    ExpectSameGeometry(g, Fresh(tags, scrolling));

    cache.Update(classic, tags, measure);
    EXPECT_TRUE(g.Shrunk);
    EXPECT_LE(g.DesiredWidth, classic.ClientWidth);
    ExpectSameGeometry(g, Fresh(tags, classic));

    measure.measured.clear();
    cache.Update(scrolling, tags, measure);
    ExpectSameGeometry(g, Fresh(tags, scrolling));
    EXPECT_EQ(measure.Captions(), 0);
}

// Asking for the height at another width changes neither the last geometry nor what the next
// layout measures.
TEST(TagLayoutCache, ContentHeightLeavesTheLastLayout) {
    TestTags tags;
    tags.SetDelimitedText(u"alpha,be,gamma,delta,epsilon,zeta");
    CountingMeasure measure;
    TagLayoutCache cache;
    const TagGeometry before = cache.Update(Params(tags.Count()), tags, measure);
    LayoutParams narrow = Params(tags.Count());
    narrow.ClientWidth = 50;
    const int32_t height = cache.ContentHeight(narrow, tags, measure);
    EXPECT_EQ(height, Fresh(tags, narrow).DesiredHeight);
    EXPECT_GT(height, before.DesiredHeight);
    ExpectSameGeometry(cache.Geometry(), before);
    measure.measured.clear();
    tags.Add(u"eta");
    cache.Update(Params(tags.Count()), tags, measure);
    EXPECT_EQ(measure.Captions(), 1);
    ExpectSameGeometry(cache.Geometry(), Fresh(tags, Params(tags.Count())));
}

// A tag's lead is asked once, when the tag is first laid out, and goes where its tag goes; it
// is asked again only where its caption is measured again.
TEST(TagLayoutCache, AsksEachLeadOnceAndFollowsTheList) {
    struct Case {
        const char* name;
        std::function<void(TestTags&, CountingMeasure&)> change;
        int askedAgain;
    };
    const Case cases[] = {
        {"nothing", [](TestTags&, CountingMeasure&) {}, 0},
        {"a tag added at the end", [](TestTags& l, CountingMeasure&) { l.Add(u"new"); }, 1},
        {"a tag inserted before the leading ones", [](TestTags& l, CountingMeasure&) { l.Insert(0, u"new"); }, 1},
        {"a leading tag removed", [](TestTags& l, CountingMeasure&) { l.Delete(1); }, 0},
        {"a leading tag moved first", [](TestTags& l, CountingMeasure&) { l.Move(3, 0); }, 0},
        {"a tag renamed", [](TestTags& l, CountingMeasure&) { l.SetText(2, u"gamma-longer"); }, 1},
        {"the list replaced by itself", [](TestTags& l, CountingMeasure&) { l.SetDelimitedText(u"alpha,be,gamma,delta"); },
         4},
        {"another stamp (a new font sizes the icons anew)", [](TestTags&, CountingMeasure& m) { m.stamp = 2; }, 4},
        {"stamp 0 keeps nothing", [](TestTags&, CountingMeasure& m) { m.stamp = 0; }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutWithLeads f(u"alpha,be,gamma,delta", {{"be", 17}, {"delta", 40}});
        auto& [tags, leads, measure, cache] = f;
        ASSERT_EQ(leads.asked, 4);
        leads.asked = 0;
        c.change(tags, measure);
        const TagGeometry& g = cache.Update(Params(tags.Count()), tags, measure);
        EXPECT_EQ(leads.asked, c.askedAgain);
        ExpectSameGeometry(g, Fresh(tags, Params(tags.Count()), &leads));
        EXPECT_EQ(g.Lead(static_cast<size_t>(tags.IndexOf(u"delta"))), 40);
    }
}

// NoteLead, one step after another, with list changes between: a lead that did not change asks
// for no layout; one that did is kept (not asked again), and the next layout, taken up from that
// tag, is the one from scratch, as is the content height at another width.
TEST(TagLayoutCache, NotedLeadsLayOutAsFromScratch) {
    struct Step {
        const char* name;
        std::function<void(TestTags&)> change;
        std::vector<std::pair<const char*, int32_t>> noted;  // tag text, its new lead
        bool changes;                                        // what NoteLead answers (the last)
    };
    const auto none = [](TestTags&) {};
    const Step steps[] = {
        {"the same lead", none, {{"gamma", 20}}, false},
        {"a wider lead in the middle", none, {{"gamma", 60}}, true},
        {"the first tag's lead", none, {{"alpha", 30}}, true},
        {"the last tag's lead", none, {{"theta", 90}}, true},
        {"two leads before one layout", none, {{"zeta", 5}, {"be", 44}}, true},
        {"a tag removed before a noted one", [](TestTags& l) { l.Delete(1); }, {{"eta", 25}}, true},
        {"a tag added, its lead noted", [](TestTags& l) { l.Add(u"omega"); }, {{"omega", 12}}, true},
        {"a lead taken away", none, {{"gamma", 0}}, true},
        {"taken away again: no change", none, {{"gamma", 0}}, false},
    };
    LaidOutWithLeads f(u"alpha,be,gamma,delta,epsilon,zeta,eta,theta", {{"gamma", 20}, {"eta", 10}});
    auto& [tags, leads, measure, cache] = f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(tags);
        if (static_cast<size_t>(tags.Count()) != cache.Geometry().Count()) cache.Update(Params(tags.Count()), tags, measure);
        leads.asked = 0;
        bool changes = false;
        for (const auto& [text, width] : step.noted) {
            leads.byText[text] = width;
            changes = cache.NoteLead(tags, tags.IndexOf(std::u16string(text, text + std::char_traits<char>::length(text))),
                                     width);
        }
        EXPECT_EQ(changes, step.changes);
        LayoutParams narrower = Params(tags.Count());
        narrower.ClientWidth = 90;
        EXPECT_EQ(cache.ContentHeight(narrower, tags, measure), Fresh(tags, narrower, &leads).DesiredHeight);
        const int askedByFresh = leads.asked;
        ExpectSameGeometry(cache.Update(Params(tags.Count()), tags, measure), Fresh(tags, Params(tags.Count()), &leads));
        EXPECT_EQ(leads.asked, 2 * askedByFresh) << "the noted leads are kept, none asked by the cache";
    }
    // Without a source every lead is 0, and one set again is asked for every tag.
    cache.SetLeadSource(nullptr);
    ExpectSameGeometry(cache.Update(Params(tags.Count()), tags, measure), Fresh(tags, Params(tags.Count())));
    leads.asked = 0;
    cache.SetLeadSource(&leads);
    cache.Update(Params(tags.Count()), tags, measure);
    EXPECT_EQ(leads.asked, tags.Count());
}

// More captions than the measure is handed at once: every one gets its own width, with the
// remove mark and without.
TEST(TagLayoutCache, ManyCaptionsMeasureEachTheirOwn) {
    TestTags tags;
    for (int i = 0; i < 300; ++i) tags.Add(std::u16string(static_cast<size_t>(1 + i % 17), u'x'));
    for (const uint32_t stamp : {0u, 1u}) {
        SCOPED_TRACE(stamp);
        CountingMeasure measure;
        measure.stamp = stamp;
        TagLayoutCache cache;
        LayoutParams p = Params(tags.Count());
        p.Marks = stamp != 0;  // the captions alone too
        const TagGeometry& g = cache.Update(p, tags, measure);
        ASSERT_EQ(g.Count(), 300u);
        ExpectSameGeometry(g, Fresh(tags, p));
    }
}

// A tag with an icon renamed to as wide a caption: the geometry kept keeps the icon's room and
// the cache asks for no lead; a new icon noted with the rename is asked for once and lays out as
// from scratch.
TEST(TagLayoutCache, ARenameToTheSameWidthKeepsOrRedoesTheTagsLead) {
    struct Case {
        const char* name;
        int32_t newLead;  // the renamed tag's lead after the rename; noted when it differs
        int askedByCache;
    };
    const Case cases[] = {
        {"the same icon", 17, 0},
        {"a wider icon noted with the rename", 40, 1},
        {"the icon taken away", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutWithLeads f(u"alpha,be,gamma,delta", {{"be", 17}, {"xy", c.newLead}});
        auto& [tags, leads, measure, cache] = f;
        tags.SetText(1, u"xy");
        if (c.newLead != 17) {
            EXPECT_TRUE(cache.NoteLead(tags, 1, c.newLead));
        }
        leads.asked = 0;
        const TagGeometry& g = cache.Update(Params(tags.Count()), tags, measure);
        EXPECT_EQ(leads.asked, c.askedByCache);
        EXPECT_EQ(g.Lead(1), c.newLead);
        ExpectSameGeometry(g, Fresh(tags, Params(tags.Count()), &leads));
    }
}

}  // namespace
}  // namespace quoril
