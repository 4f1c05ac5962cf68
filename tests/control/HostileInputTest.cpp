// Hostile input: clipboard texts of 16 MiB, texts no keyboard types, a tag of 100,000
// characters, 100,000 tags, property values of 0, negative and near the 32-bit limits, and a
// control of no size. None may crash, hang, corrupt memory, overflow or lose a tag; where a
// layout sum leaves 32 bits it keeps the nearest 32-bit value, and every sum that fits is the
// plain one. The sanitizer build runs these under AddressSanitizer and UBSan.
#include "ControlHarness.h"
#include "support/FakeWidths.h"

#include "engine/TagLayout.h"
#include "platform/Clipboard.h"
#include "engine/PixelMath.h"
#include "platform/ScrollBar.h"

#include <QWindow>

#include <array>
#include <functional>
#include <random>
#include <climits>
#include <cstdio>

namespace quoril {
namespace {

using namespace testing_support;

UnicodeString Repeat(char16_t c, size_t n) { return UnicodeString(n, c); }

std::vector<UnicodeString> TagsIn(const TQuoril& q) {
    std::vector<UnicodeString> tags;
    for (int i = 0; i < q.Tags()->Count(); ++i) tags.push_back(q.Tags()->Strings(i));
    return tags;
}

bool Holds(const std::vector<UnicodeString>& tags, const UnicodeString& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

/// The largest position the bar allows.
int64_t HighestPosition(const SCROLLINFO& info) {
    return std::max<int64_t>(info.nMin, int64_t{info.nMax} - std::max<uint32_t>(info.nPage, 1) + 1);
}

/// One geometry entry per tag, the kept position is the bar's and lies in its range.
void ExpectConsistent(TQuoril& q, const std::string& where) {
    const TagGeometry g = q.LastLayout();
    const auto count = static_cast<size_t>(q.Tags()->Count());
    for (const auto* a : {&g.Lefts, &g.Rights, &g.Widths, &g.Tops, &g.Bottoms, &g.CloseBtnLefts, &g.CloseBtnTops})
        EXPECT_EQ(a->size(), count) << where;
    const SCROLLINFO info = ScrollInfoOf(q);
    EXPECT_EQ(info.nPos, q.ScrollPos()) << where;
    EXPECT_GE(info.nPos, info.nMin) << where;
    EXPECT_LE(info.nPos, HighestPosition(info)) << where;
}

/// Everything a user does to a control, once: paint, hover, click and drag (which may reorder
/// the tags), scroll both ways, open the editor and add a tag. Removal marks ask, and the
/// answer is no.
void Exercise(Host& host) {
    TQuoril& q = *host.q;
    q.OnRemoveConfirm = [](TObject*, int32_t, const UnicodeString&, bool&) {};
    QWidget* w = host.Widget();
    q.Repaint();
    for (int code : {SB_BOTTOM, SB_LINEDOWN, SB_PAGEDOWN, SB_LINEUP, SB_PAGEUP, SB_TOP, SB_BOTTOM})
        q.Perform(WM_VSCROLL, static_cast<uint32_t>(code), 0);
    QTest::mouseMove(w, {20, 20});
    QTest::mousePress(w, Qt::LeftButton, {}, {20, 20});
    QTest::mouseMove(w, {21, 21});
    QTest::mouseMove(w, {200, 60});
    QTest::mouseRelease(w, Qt::LeftButton, {}, {200, 60});
    QTest::mouseClick(w, Qt::LeftButton, {}, {30, 15});
    q.SetFocus();
    QTest::keyClick(w, Qt::Key_End);
    if (q.InlineEditor()->Visible()) QTest::keyClicks(host.Editor(), "hostile\r");
    Pump();
}

// ---- Huge clipboard texts -----------------------------------------------------------------

TEST(HostileClipboard, AMillionShortItemsOf16MiBArePastedAndCopiedWhole) {
    TextWidths widths;
    Host host;
    constexpr int kItems = 1 << 20;  // 8 UTF-16 units each with the comma: 16 MiB in all
    UnicodeString text;
    text.reserve(size_t{kItems} * 8);
    char item[8];
    for (int i = 0; i < kItems; ++i) {
        if (i > 0) text += u',';
        std::snprintf(item, sizeof item, "t%06x", i);
        text.append(item, item + 7);
    }
    ASSERT_EQ(text.size() * sizeof(char16_t), (16u << 20) - 2);

    Clipboard()->SetAsText(text);
    host.q->Perform(WM_PASTE, 0, 0);
    ASSERT_EQ(host.q->Tags()->Count(), kItems);
    EXPECT_EQ(host.q->Tags()->Strings(0), u"t000000");
    EXPECT_EQ(host.q->Tags()->Strings(kItems - 1), u"t0fffff");
    ExpectConsistent(*host.q, "after the paste");

    host.q->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    const TagGeometry g = host.q->LastLayout();
    EXPECT_EQ(host.q->ScrollPos(), g.DesiredHeight - host.q->ClientHeight());
    host.q->Repaint();

    host.q->Perform(WM_COPY, 0, 0);
    EXPECT_TRUE(Clipboard()->AsText() == text);
}

TEST(HostileClipboard, OneItemOf16MiBBecomesOneTag) {
    TextWidths widths;
    Host host(289, 89, false);
    const UnicodeString text = Repeat(u'x', 8u << 20);
    Clipboard()->SetAsText(text);
    host.q->Perform(WM_PASTE, 0, 0);
    ASSERT_EQ(host.q->Tags()->Count(), 1);
    EXPECT_TRUE(host.q->Tags()->Strings(0) == text);
    // 10 pixels a character: far too wide for one row, so it is narrowed to the row's share.
    const TagGeometry g = host.q->LastLayout();
    EXPECT_TRUE(g.Shrunk);
    EXPECT_EQ(g.Widths, (std::vector<int32_t>{289 - 16 - 64 - 8}));
    Exercise(host);
    EXPECT_TRUE(host.q->Tags()->Strings(0) == text);
}

// ---- Texts that no keyboard types ------------------------------------------------------------

struct OddText {
    const char* name;
    UnicodeString text;
};

const std::vector<OddText>& OddTexts() {
    static const std::vector<OddText> texts = {
        {"lone high surrogate", UnicodeString(1, char16_t{0xD800}) + u"a"},
        {"lone low surrogate", u"a" + UnicodeString(1, char16_t{0xDFFF})},
        {"reversed pair", UnicodeString{char16_t{0xDE00}, char16_t{0xD83D}}},
        {"combining marks", u"e\u0301\u0302\u0303\u0304\u0305"},
        {"combining marks alone", u"\u0301\u0301"},
        {"right-to-left", u"\u05E9\u05DC\u05D5\u05DD \u0627\u0644\u0639\u0631\u0628\u064A\u0629"},
        {"direction overrides", u"\u202Eabc\u202Ddef\u200F"},
        {"emoji sequence", u"\U0001F469\u200D\U0001F469\u200D\U0001F467\U0001F1E9\U0001F1EA"},
        {"byte order mark and noncharacters", u"\uFEFF\uFFFE\uFFFF"},
        {"control characters", u"a\x01\x1F\x7F" "b"},
        {"the remove mark", u"\u00D7 \u00D7"},
    };
    return texts;
}

TEST(HostileText, OddTagsAreLaidOutPaintedAndSurviveCutAndPaste) {
    Host host;
    for (const OddText& odd : OddTexts()) {
        SCOPED_TRACE(odd.name);
        TStringList list;
        list.Add(u"before");
        list.Add(odd.text);
        list.Add(u"after");
        host.q->SetTags(&list);
        Exercise(host);
        const std::vector<UnicodeString> tags = TagsIn(*host.q);
        EXPECT_GE(tags.size(), 3u);
        EXPECT_TRUE(Holds(tags, odd.text));
        ExpectConsistent(*host.q, odd.name);

        host.q->Perform(WM_CUT, 0, 0);
        EXPECT_EQ(host.q->Tags()->Count(), 0);
        host.q->Perform(WM_PASTE, 0, 0);
        EXPECT_TRUE(TagsIn(*host.q) == tags);
    }
}

TEST(HostileText, ATagHoldingANulIsKeptWholeByTheListAndCutAtTheNulByPaste) {
    Host host;
    TStringList list;
    const UnicodeString withNul = UnicodeString(u"nul") + char16_t{0} + u"inside";
    list.Add(u"a");
    list.Add(withNul);
    list.Add(u"b");
    host.q->SetTags(&list);
    host.q->Repaint();
    EXPECT_TRUE(host.q->Tags()->Strings(1) == withNul);
    ExpectConsistent(*host.q, "with a NUL");

    // The delimited text ends at its first NUL: what follows it is not read back.
    host.q->Perform(WM_CUT, 0, 0);
    host.q->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(TagsIn(*host.q), (std::vector<UnicodeString>{u"a", u"nul"}));
}

TEST(HostileText, CharactersFromAnInputMethodBecomeTags) {
    Host host;
    host.q->SetFocus();
    QWindow* window = host.Widget()->window()->windowHandle();
    const auto type = [&](const UnicodeString& units) {
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown,
                            QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())), Qt::NoModifier);
        Pump();
    };
    const auto enter = [&] {
        QTest::keyClick(window, Qt::Key_Return);
        Pump();
    };
    const struct {
        UnicodeString typed;
        UnicodeString tag;
    } cases[] = {
        {u"\U0001F600", u"\U0001F600"},
        {u"e\u0301", u"e\u0301"},
        {u"\u05D0\u05D1", u"\u05D0\u05D1"},
        // A lone half of a pair is dropped by the edit box; the rest stays.
        {UnicodeString(1, char16_t{0xD83D}) + u"z", u"z"},
    };
    for (const auto& c : cases) {
        type(c.typed);
        enter();
    }
    std::vector<UnicodeString> expected;
    for (const auto& c : cases) expected.push_back(c.tag);
    EXPECT_TRUE(TagsIn(*host.q) == expected);
    ExpectConsistent(*host.q, "after typing");
}

// ---- A huge tag and a huge list --------------------------------------------------------------

TEST(HostileSize, ATagOf100000CharactersStandsAloneAndIsKept) {
    TextWidths widths;  // 10 pixels a character, 3 a blank, 7 the mark
    Host host;          // multi-line, 289 x 89
    const UnicodeString tag = Repeat(u'w', 100'000);
    host.q->Tags()->Add(tag);
    const TagGeometry g = host.q->LastLayout();
    // W = 1,000,000 + 3 + 7 + 16: too wide for row 1, so it wraps and overhangs row 2; the
    // editor takes row 3.
    EXPECT_EQ(g.Lefts, (std::vector<int32_t>{8}));
    EXPECT_EQ(g.Rights, (std::vector<int32_t>{1'000'034}));
    EXPECT_EQ(g.Tops, (std::vector<int32_t>{48}));
    EXPECT_EQ(g.NumRows, 3);
    EXPECT_EQ(g.DesiredHeight, 128);
    EXPECT_EQ(host.q->HitTest(500'000, 60), 0u);
    // The duplicate test of the editor finds it under any case (a collation key far longer than
    // any buffer kept between searches).
    EXPECT_EQ(host.q->Tags()->IndexOf(Repeat(u'W', 100'000)), 0);
    Exercise(host);
    EXPECT_TRUE(Holds(TagsIn(*host.q), tag));

    host.q->SetMultiLine(false);
    EXPECT_TRUE(host.q->LastLayout().Shrunk);
    Exercise(host);
    EXPECT_TRUE(Holds(TagsIn(*host.q), tag));
    ExpectConsistent(*host.q, "single-line");
}

TEST(HostileSize, AHundredThousandTagsAreLaidOutScrolledAndEdited) {
    TextWidths widths;
    Host host;  // multi-line, 289 wide
    UnicodeString text;
    for (int i = 0; i < 100'000; ++i) text += i ? u",abc" : u"abc";
    host.q->Tags()->SetDelimitedText(text);
    ASSERT_EQ(host.q->Tags()->Count(), 100'000);

    // Boxes 56 wide, four to a row (lefts 8, 72, 136, 200): 25,000 rows, and the editor, after
    // x = 264, takes a row of its own.
    TagGeometry g = host.q->LastLayout();
    EXPECT_EQ(g.Lefts[99'999], 200);
    EXPECT_EQ(g.Tops[99'999], 8 + 40 * 24'999);
    EXPECT_EQ(g.NumRows, 25'001);
    EXPECT_EQ(g.DesiredHeight, 8 + 40 * 25'001);

    host.q->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(host.q->ScrollPos(), g.DesiredHeight - host.q->ClientHeight());

    // Typing a duplicate of 100,000 tags is refused; a new tag joins them; Backspace takes it
    // back; the Delete key clears everything at once.
    host.q->SetFocus();
    QTest::keyClick(host.Widget(), Qt::Key_End);
    QTest::keyClicks(host.Editor(), "ABC\r");
    EXPECT_EQ(host.q->Tags()->Count(), 100'000);
    QTest::keyClicks(host.Editor(), "new\r");
    EXPECT_EQ(host.q->Tags()->Count(), 100'001);
    EXPECT_EQ(host.q->Tags()->Strings(100'000), u"new");
    QTest::keyClick(host.Editor(), Qt::Key_Backspace);
    EXPECT_EQ(host.q->Tags()->Count(), 100'000);
    Exercise(host);
    ExpectConsistent(*host.q, "after editing");
    host.q->Perform(WM_CLEAR, 0, 0);
    EXPECT_EQ(host.q->Tags()->Count(), 0);
}

// ---- Extreme property values -----------------------------------------------------------------

class ExtremeProperty : public ::testing::TestWithParam<std::tuple<int, int32_t, bool>> {};

TEST_P(ExtremeProperty, KeepsTheTagsAndTheInvariantsWhateverTheUserDoes) {
    const auto [property, value, multiLine] = GetParam();
    TextWidths widths;
    Host host(289, 89, multiLine);
    host.q->SetAutoHeight(true);
    host.SetTags("red,green,blue");
    switch (property) {
        case 0: host.q->SetSpacing(value); break;
        case 1: host.q->SetTagHeight(value); break;
        default: host.q->SetMaxHeight(value); break;
    }
    ExpectConsistent(*host.q, "after the write");
    Exercise(host);
    const std::vector<UnicodeString> tags = TagsIn(*host.q);
    for (const UnicodeString tag : {u"red", u"green", u"blue"}) EXPECT_TRUE(Holds(tags, tag)) << ToUtf8(tag);
    ExpectConsistent(*host.q, "after the session");
    host.q->SetMultiLine(!multiLine);
    Exercise(host);
    ExpectConsistent(*host.q, "after switching the mode");
}

std::string ExtremeName(const ::testing::TestParamInfo<ExtremeProperty::ParamType>& info) {
    static constexpr std::array<const char*, 3> kNames = {"Spacing", "TagHeight", "MaxHeight"};
    const int32_t v = std::get<1>(info.param);
    const std::string value = v < 0 ? "minus" + std::to_string(-int64_t{v}) : std::to_string(v);
    return std::string(kNames[static_cast<size_t>(std::get<0>(info.param))]) + "_" + value +
           (std::get<2>(info.param) ? "_multiLine" : "_singleLine");
}

INSTANTIATE_TEST_SUITE_P(SpacingTagHeightMaxHeight, ExtremeProperty,
                         ::testing::Combine(::testing::Values(0, 1, 2),
                                            ::testing::Values(0, -1, -1000, 1'000'000'000, INT32_MAX / 2, INT32_MIN / 2,
                                                              INT32_MAX, INT32_MIN),
                                            ::testing::Bool()),
                         ExtremeName);

TagGeometry LayOut(int32_t count, bool multiLine, int32_t spacing, int32_t tagHeight, int32_t clientWidth,
                   int32_t clientHeight, int32_t width = 40) {
    LayoutParams p;
    p.TagCount = count;
    p.Spacing = spacing;
    p.TagHeight = tagHeight;
    p.MultiLine = multiLine;
    p.ClientWidth = clientWidth;
    p.ClientHeight = clientHeight;
    p.EditorHeight = 14;
    FakeWidths widths = FakeWidths::Uniform(width);
    TagGeometry g;
    LayOutTags(p, widths, g);
    return g;
}

TEST(LayoutLimits, ContentHeightIsExactWhileItFitsAndTheLimitBeyond) {
    // TagHeight 2^30 - 1 and Spacing 0: two rows make 2,147,483,646, which fits; a third row
    // (the editor wrapping on a narrow control) would make 3,221,225,469, which does not.
    constexpr int32_t kRow = (1 << 30) - 1;
    const TagGeometry twoRows = LayOut(1, true, 0, kRow, 100, 50);  // the editor after x = 40: row 2
    EXPECT_EQ(twoRows.NumRows, 2);
    EXPECT_EQ(twoRows.DesiredHeight, 2 * kRow);
    EXPECT_EQ(twoRows.EditPos.Y, kRow + (kRow - 14) / 2);

    const TagGeometry threeRows = LayOut(1, true, 0, kRow, 30, 50);  // the tag wraps too
    EXPECT_EQ(threeRows.NumRows, 3);
    EXPECT_EQ(threeRows.Tops, (std::vector<int32_t>{kRow}));
    EXPECT_EQ(threeRows.DesiredHeight, INT32_MAX);
    EXPECT_EQ(threeRows.EditPos.Y, INT32_MAX);  // 2 * kRow + (kRow - 14) / 2 leaves the range
}

TEST(LayoutLimits, PositionsPastTheLimitStopAtIt) {
    const TagGeometry wide = LayOut(2, true, INT32_MAX, 32, 289, 89);
    EXPECT_EQ(wide.Lefts, (std::vector<int32_t>{INT32_MAX, INT32_MAX}));
    EXPECT_EQ(wide.Rights, (std::vector<int32_t>{INT32_MAX, INT32_MAX}));
    EXPECT_EQ(wide.Widths, (std::vector<int32_t>{INT32_MAX, INT32_MAX}));  // 40 + 2 * Spacing
    EXPECT_EQ(wide.Tops, (std::vector<int32_t>{INT32_MAX, INT32_MAX}));
    EXPECT_EQ(wide.DesiredHeight, INT32_MAX);
    EXPECT_EQ(LayOut(0, false, INT32_MAX, 32, 289, 89).ActualTagHeight, INT32_MIN);  // 89 - 2 * Spacing

    const TagGeometry negative = LayOut(2, true, INT32_MIN, 32, 289, 89);
    EXPECT_EQ(negative.Widths, (std::vector<int32_t>{INT32_MIN, INT32_MIN}));  // 40 - 2^32
    EXPECT_EQ(negative.Lefts, (std::vector<int32_t>{INT32_MIN, INT32_MIN}));
    EXPECT_EQ(negative.DesiredHeight, INT32_MIN);
}

TEST(LayoutLimits, LargeValuesThatFitAreNotLimited) {
    // Spacing 2^28 on a narrow control: each tag wraps, and the editor takes a fourth row; the
    // largest sum, the content height, is 5 * 2^28 + 128.
    constexpr int32_t kSpacing = 1 << 28;
    const TagGeometry g = LayOut(2, true, kSpacing, 32, 289, 89);
    EXPECT_EQ(g.Lefts, (std::vector<int32_t>{kSpacing, kSpacing}));
    EXPECT_EQ(g.Rights, (std::vector<int32_t>{805'306'408, 805'306'408}));  // 2^28 + 2^29 + 40
    EXPECT_EQ(g.Tops, (std::vector<int32_t>{536'870'944, 805'306'432}));
    EXPECT_EQ(g.NumRows, 4);
    EXPECT_EQ(g.EditPos.Y, 1'073'741'929);
    EXPECT_EQ(g.DesiredHeight, 1'342'177'408);
}

/// The layout's rules worked out in 64 bits, each stored value limited once: what the layout
/// must give whether or not its sums come near the 32-bit limits.
TagGeometry ModelLayout(const LayoutParams& p, const std::vector<int32_t>& withMark) {
    TagGeometry g;
    const size_t n = withMark.size();
    for (auto* column : {&g.Lefts, &g.Rights, &g.Widths, &g.Tops, &g.Bottoms, &g.CloseBtnLefts, &g.CloseBtnTops})
        column->assign(n, 0);
    const int64_t s = p.Spacing, cw = p.ClientWidth;
    const int64_t h = p.MultiLine ? p.TagHeight : SaturatedPx(int64_t{p.ClientHeight} - 2 * s);
    const auto place = [&](size_t i, int64_t x, int64_t y, int64_t w) {
        g.Lefts[i] = SaturatedPx(x);
        g.Rights[i] = SaturatedPx(x + w);
        g.Widths[i] = SaturatedPx(w);
        g.Tops[i] = g.CloseBtnTops[i] = SaturatedPx(y);
        g.Bottoms[i] = SaturatedPx(y + h);
        g.CloseBtnLefts[i] = SaturatedPx(int64_t{g.Rights[i]} - FakeWidths::kMark - s);
    };
    const auto rowPass = [&](int64_t drop) {
        int64_t x = s;
        for (size_t i = 0; i < n; ++i) {
            const int64_t w = std::max<int64_t>(int64_t{withMark[i]} - drop, INT32_MIN) + 2 * s;
            place(i, x, s, w);
            x += w + s;
        }
        return cw < x + kEditorRoom;
    };
    g.NumRows = 1;
    if (p.MultiLine) {
        int64_t x = s, y = s;
        for (size_t i = 0; i < n; ++i) {
            const int64_t w = int64_t{withMark[i]} + 2 * s;
            if (cw < x + w + s) x = s, y += h + s, ++g.NumRows;
            place(i, x, y, w);
            x += w + s;
        }
    } else if (rowPass(0) && rowPass(10) && n > 0) {
        const int32_t cap = SaturatedPx((cw - 2 * s - kEditorRoom) / static_cast<int64_t>(n) - s);
        int64_t x = s;
        for (size_t i = 0; i < n; ++i) {
            g.Widths[i] = std::min(g.Widths[i], cap);
            g.Lefts[i] = SaturatedPx(x);
            g.Rights[i] = SaturatedPx(x + g.Widths[i]);
            x += int64_t{g.Widths[i]} + s;
        }
    }
    // The editor after the last tag, centred on its row; a row of its own in multi-line mode
    // when less than its room is left.
    const int64_t dy = (h - p.EditorHeight) / 2;
    g.EditPos = {p.Spacing, SaturatedPx(s + dy)};
    if (n > 0) {
        const int64_t top = g.Tops[n - 1];
        g.EditPos = {SaturatedPx(int64_t{g.Rights[n - 1]} + s), SaturatedPx(top + dy)};
        if (p.MultiLine && cw < int64_t{g.EditPos.X} + kEditorRoom) {
            g.EditPos = {p.Spacing, SaturatedPx(top + p.TagHeight + s + dy)};
            ++g.NumRows;
        }
    }
    g.DesiredHeight = SaturatedPx(s + (int64_t{p.TagHeight} + s) * g.NumRows);
    return g;
}

TEST(LayoutLimits, LayoutsOnBothSidesOfTheLimitMatchTheLimitedExactSums) {
    // Every value drawn with its own magnitude, from a few pixels to the full range, so that
    // the sums of some layouts stay just inside 32 bits and others go just past them.
    std::mt19937 random(20261215);
    const auto drawn = [&random](int maxBits) {
        const int bits = std::uniform_int_distribution<int>(0, maxBits)(random);
        const int64_t limit = std::min<int64_t>(int64_t{1} << bits, INT32_MAX);
        return static_cast<int32_t>(std::uniform_int_distribution<int64_t>(-limit, limit)(random));
    };
    int past = 0, inside = 0;
    for (int round = 0; round < 3000; ++round) {
        LayoutParams p;
        p.TagCount = std::uniform_int_distribution<int>(1, 40)(random);
        p.MultiLine = round % 2 == 0;
        p.Spacing = drawn(31);
        p.TagHeight = drawn(31);
        p.ClientWidth = drawn(31);
        p.ClientHeight = drawn(31);
        p.EditorHeight = 14;
        const int widthBits = std::uniform_int_distribution<int>(0, 31)(random);
        std::vector<int32_t> withMark(static_cast<size_t>(p.TagCount));
        for (int32_t& w : withMark) w = drawn(widthBits);

        FakeWidths widths(withMark);
        TagGeometry laidOut;
        LayOutTags(p, widths, laidOut);
        const TagGeometry model = ModelLayout(p, withMark);
        const std::string context = "round " + std::to_string(round);
        EXPECT_EQ(laidOut.Lefts, model.Lefts) << context;
        EXPECT_EQ(laidOut.Rights, model.Rights) << context;
        EXPECT_EQ(laidOut.Widths, model.Widths) << context;
        EXPECT_EQ(laidOut.Tops, model.Tops) << context;
        EXPECT_EQ(laidOut.Bottoms, model.Bottoms) << context;
        EXPECT_EQ(laidOut.CloseBtnLefts, model.CloseBtnLefts) << context;
        EXPECT_EQ(laidOut.CloseBtnTops, model.CloseBtnTops) << context;
        EXPECT_EQ(laidOut.EditPos, model.EditPos) << context;
        EXPECT_EQ(laidOut.NumRows, model.NumRows) << context;
        EXPECT_EQ(laidOut.DesiredHeight, model.DesiredHeight) << context;
        if (::testing::Test::HasFailure()) break;

        const auto atLimit = [](const std::vector<int32_t>& v) {
            return std::any_of(v.begin(), v.end(), [](int32_t x) { return x == INT32_MAX || x == INT32_MIN; });
        };
        ++(atLimit(model.Lefts) || atLimit(model.Rights) || atLimit(model.Tops) || atLimit(model.Bottoms) ? past
                                                                                                          : inside);
    }
    // Both kinds of layout were drawn often enough to mean something.
    EXPECT_GT(past, 300);
    EXPECT_GT(inside, 300);
}

TEST(ScrollLimits, LineStepsOfTheLargestTagHeightStopAtTheEnds) {
    TextWidths widths;
    Host host;  // multi-line, 89 high
    host.SetTags("a,b");
    host.q->SetTagHeight(INT32_MAX);
    const SCROLLINFO range = ScrollInfoOf(*host.q);
    EXPECT_EQ(range.nMax, INT32_MAX - 1);  // the content height stops at the limit
    const int64_t bottom = HighestPosition(range);

    host.q->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(host.q->ScrollPos(), bottom);
    // bottom + TagHeight leaves 32 bits; the step still ends at the bottom, not at the top.
    host.q->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(host.q->ScrollPos(), bottom);
    host.q->Perform(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(host.q->ScrollPos(), 0);
    host.q->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(host.q->ScrollPos(), bottom);

    QTest::mouseClick(host.Widget(), Qt::LeftButton, {}, {30, 80});
    Exercise(host);
    ExpectConsistent(*host.q, "scrolled to the limit");
}

// ---- A control of no size --------------------------------------------------------------------

TEST(ZeroSize, EveryTagIsLaidOutAndKeptWhateverTheUserDoes) {
    struct Case {
        const char* name;
        bool multiLine;
        std::function<void(TQuoril&)> expectLayout;
    };
    const Case cases[] = {
        {"single line narrows every tag to the negative share", false,
         [](TQuoril& q) {
             const TagGeometry& g = q.LastLayout();
             // Boxes without marks are 26 wide; the share is (0 - 16 - 64) / 3 = -26, the cap -34.
             EXPECT_TRUE(g.Shrunk);
             EXPECT_EQ(g.ActualTagHeight, -16);
             EXPECT_EQ(g.Widths, (std::vector<int32_t>{-34, -34, -34}));
             EXPECT_EQ(g.Lefts, (std::vector<int32_t>{8, -18, -44}));
             EXPECT_EQ(g.EditPos.X, -70);
         }},
        {"multi-line gives every tag its own row and grows with AutoHeight", true,
         [](TQuoril& q) {
             const TagGeometry& g = q.LastLayout();
             EXPECT_EQ(g.Tops, (std::vector<int32_t>{48, 88, 128}));
             EXPECT_EQ(g.NumRows, 5);  // an empty first row, three tags, the editor
             EXPECT_EQ(g.DesiredHeight, 208);
             q.SetAutoHeight(true);
             EXPECT_EQ(q.ClientHeight(), 208);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextWidths widths;
        Host host(0, 0, c.multiLine);
        host.SetTags("A,B,C");
        c.expectLayout(*host.q);
        Exercise(host);
        for (const UnicodeString tag : {u"A", u"B", u"C"}) EXPECT_TRUE(Holds(TagsIn(*host.q), tag)) << ToUtf8(tag);
        ExpectConsistent(*host.q, "zero size");
    }
}

}  // namespace
}  // namespace quoril
