// What the platform keeps so that texts are measured and searched once: per-character advances
// of canvas fonts, measuring stamps, the string list's memos, prefix stamp and search digests.
#include "engine/Compare.h"
#include "platform/Exceptions.h"
#include "platform/Graphics.h"
#include "platform/StringList.h"
#include "platform/qt/TextMeasurer.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quoril {
namespace {

using namespace std::string_literals;

// ---- Measuring ------------------------------------------------------------------------------

struct FontChoice {
    const char16_t* name;
    int height;
    TFontStyles style;

    void ApplyTo(TFont& font) const {
        font.SetName(name);
        font.SetHeight(height);
        font.SetStyle(style);
    }
};

/// The width that full text layout gives in the canvas font.
int LaidOut(const TFont& font, const std::u16string& text) {
    return QFontMetrics(ToCanvasQFont(font))
        .horizontalAdvance(QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())));
}

const FontChoice kFonts[] = {
    {u"Tahoma", -11, 0},      {u"Tahoma", -13, fsBold},     {u"DejaVu Sans", -17, fsItalic},
    {u"DejaVu Serif", 15, 0}, {u"Courier New", -12, 0},     {u"Tahoma", -9, fsBold | fsItalic},
};

// Texts of simple characters are measured by adding up per-character advances: the sum must be
// what laying the whole text out gives, for every font, in any order and repetition.
TEST(CanvasMeasuring, AddedUpAdvancesEqualTheLaidOutWidth) {
    std::u16string alphabet = u" &\u00D7";
    for (char16_t c = 0x21; c < 0x7F; ++c) alphabet += c;
    for (char16_t c = 0xA0; c < 0x180; ++c)
        if (c != 0xAD) alphabet += c;
    std::mt19937 random(7);
    TCanvas canvas;
    for (const FontChoice& choice : kFonts) {
        choice.ApplyTo(canvas.Font());
        const TFont& font = canvas.Font();
        SCOPED_TRACE(ToUtf8(font.Name()) + " " + std::to_string(font.Height()));
        for (int round = 0; round < 400; ++round) {
            std::u16string text;
            const size_t length = 1 + random() % 24;
            for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
            ASSERT_EQ(canvas.TextWidth(text), LaidOut(font, text)) << ToUtf8(text);
        }
        ASSERT_EQ(canvas.TextWidth(u"tag00001 \u00D7"), LaidOut(font, u"tag00001 \u00D7"));
    }
}

// Text that needs shaping or fallback fonts, or holds characters that show depending on their
// neighbours, is laid out whole; a simple prefix must not be added up on its own.
TEST(CanvasMeasuring, ComplexTextIsLaidOutWhole) {
    const std::u16string texts[] = {
        u"e\u0301te\u0301",                      // combining accents
        u"tag\u0301",                            // simple text, then a combining mark
        u"\u0645\u0631\u062D\u0628\u0627",       // Arabic: joined letters
        u"\u05E9\u05DC\u05D5\u05DD abc",         // Hebrew and Latin
        u"\U0001F600 smile",                     // a surrogate pair
        u"a\u00ADb",                             // soft hyphen
        u"tab\there",                            // control character
        u"x\u009Cy",                             // C1 control
        u"\u4E2D\u6587 text",                    // CJK
        u"\u0915\u094D\u0937",                   // Devanagari conjunct
        u"lone \xD800 surrogate",                // ill-formed UTF-16
        u"a\u200Db",                             // zero-width joiner
        u"\u0152uvre \u0153",                    // Latin Extended-A: still simple
        u"\u0180\u01C4",                         // Latin Extended-B: beyond the table
    };
    TCanvas canvas;
    for (const FontChoice& choice : kFonts) {
        choice.ApplyTo(canvas.Font());
        const TFont& font = canvas.Font();
        for (const std::u16string& text : texts)
            EXPECT_EQ(canvas.TextWidth(text), LaidOut(font, text)) << ToUtf8(font.Name()) << ": " << ToUtf8(text);
    }
}

// A meter measures text followed by its suffix as the joined text measures, whether both are
// simple or either needs full layout (a combining suffix joins the text's last character).
TEST(CanvasMeasuring, MeterWidthIsTheWidthOfTheJoinedText) {
    const std::u16string texts[] = {u"", u"tag00001", u"\u0152uvre", u"e", u"\u4E2D\u6587", u"a\u00ADb", u"\U0001F600"};
    const std::u16string suffixes[] = {u"", u" \u00D7", u"\u0301", u"\u05E9"};
    for (const FontChoice& choice : {FontChoice{u"DejaVu Sans Mono", -23, fsBold}, kFonts[0], kFonts[2]}) {
        TCanvas canvas;  // the first font is new here: its advances are measured through the meter
        choice.ApplyTo(canvas.Font());
        const TFont& font = canvas.Font();
        for (const std::u16string& suffix : suffixes) {
            const TCanvas::TextMeter meter = canvas.Meter(suffix);
            for (const std::u16string& text : texts) {
                EXPECT_EQ(meter.Width(text), LaidOut(font, text + suffix))
                    << ToUtf8(font.Name()) << ": " << ToUtf8(text) << " + " << ToUtf8(suffix);
                EXPECT_EQ(meter.Width(text), canvas.TextWidth(text, suffix));
            }
        }
    }
    // Under a hook every text goes to the hook, joined.
    std::vector<std::u16string> asked;
    SetTextMeasureHook([&asked](const TFont&, std::u16string_view text) {
        asked.emplace_back(text);
        return static_cast<int>(text.size());
    });
    TCanvas canvas;
    EXPECT_EQ(canvas.Meter(u" \u00D7").Width(u"tag"), 5);
    SetTextMeasureHook(nullptr);
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"tag \u00D7"}));
}

TEST(CanvasMeasuring, StampNamesTheMeasuringFontAndIsZeroUnderAHook) {
    TCanvas canvas;
    const FontChoice tahomaChoice{u"Tahoma", -11, 0};
    tahomaChoice.ApplyTo(canvas.Font());
    const uint32_t tahoma = canvas.TextWidthStamp();
    ASSERT_NE(tahoma, 0u);
    EXPECT_EQ(canvas.TextWidthStamp(), tahoma);

    const std::pair<const char*, std::function<void(TFont&)>> changes[] = {
        {"face", [](TFont& f) { f.SetName(u"DejaVu Sans"); }},
        {"height", [](TFont& f) { f.SetHeight(-12); }},
        {"style", [](TFont& f) { f.SetStyle(fsBold); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change(canvas.Font());
        EXPECT_NE(canvas.TextWidthStamp(), tahoma);
        EXPECT_NE(canvas.TextWidthStamp(), 0u);
        tahomaChoice.ApplyTo(canvas.Font());
        EXPECT_EQ(canvas.TextWidthStamp(), tahoma) << "the same font again measures the same way";
    }
    canvas.Font().SetColor(clRed);  // colour is not measured
    EXPECT_EQ(canvas.TextWidthStamp(), tahoma);
    TCanvas other;
    other.Font().Assign(canvas.Font());
    EXPECT_EQ(other.TextWidthStamp(), tahoma) << "canvases share what a font measures";

    SetTextMeasureHook([](const TFont&, std::u16string_view text) { return static_cast<int>(text.size()); });
    EXPECT_EQ(canvas.TextWidthStamp(), 0u);
    SetTextMeasureHook({});
    EXPECT_EQ(canvas.TextWidthStamp(), tahoma);
}

// ---- String list ----------------------------------------------------------------------------

TStringList* ListOf(const char16_t* delimited) {
    auto* list = new TStringList;
    list->SetDelimitedText(delimited);
    return list;
}

TEST(SearchDigests, TextsFoundEqualHaveEqualDigests) {
    const std::pair<std::u16string, std::u16string> equal[] = {
        {u"tag", u"TAG"},
        {u"T\u00C0G", u"t\u00E0g"},
        {u"\u041F\u0420\u0418", u"\u043F\u0440\u0438"},
        {u"\U00010400", u"\U00010428"},
        {u"a\0b"s, u"A\0B"s},
        {u"", u""},
    };
    for (const auto& [a, b] : equal) {
        ASSERT_TRUE(SameTextLocale(a, b)) << ToUtf8(a);
        EXPECT_EQ(SameTextLocaleDigest(a), SameTextLocaleDigest(b)) << ToUtf8(a);
        EXPECT_NE(SameTextLocaleDigest(a), 0u);
    }
    EXPECT_NE(SameTextLocaleDigest(u"tag"), SameTextLocaleDigest(u"t\u00E0g")) << "accents count";
}

// Digests are kept per entry once a search has computed them: later changes of the list must
// not leave a search comparing against another entry's digest.
TEST(SearchDigests, SearchesAfterChangesFindTheFirstEqualEntry) {
    std::unique_ptr<TStringList> list(ListOf(u"alpha,beta,gamma,delta"));
    ASSERT_EQ(list->IndexOf(u"nothing"), -1);  // every digest computed
    struct Step {
        const char* name;
        std::function<void(TStringList&)> change;
        const char16_t* search;
        int found;
    };
    const Step steps[] = {
        {"unchanged", [](TStringList&) {}, u"GAMMA", 2},
        {"moved", [](TStringList& l) { l.Move(2, 0); }, u"gamma", 0},
        {"moved, the one behind it", [](TStringList&) {}, u"Alpha", 1},
        {"deleted before it", [](TStringList& l) { l.Delete(0); }, u"beta", 1},
        {"added behind", [](TStringList& l) { l.Add(u"Epsilon"); }, u"EPSILON", 3},
        {"a second equal entry", [](TStringList& l) { l.Add(u"ALPHA"); }, u"alpha", 0},
        {"the first of them gone", [](TStringList& l) { l.Delete(0); }, u"alpha", 3},
        {"assigned", [](TStringList& l) {
             std::unique_ptr<TStringList> other(ListOf(u"one,two"));
             (void)other->IndexOf(u"x");
             l.Assign(other.get());
         }, u"TWO", 1},
        {"assigned, gone", [](TStringList&) {}, u"beta", -1},
        {"text replaced", [](TStringList& l) { l.SetDelimitedText(u"x,y,z"); }, u"Z", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*list);
        EXPECT_EQ(list->IndexOf(step.search), step.found);
    }
}

TEST(SearchDigests, LongListFindsEveryEntryAndOnlyThose) {
    std::u16string text;
    for (int i = 0; i < 1000; ++i) text += (i ? u"," : u"") + FromUtf8("Tag" + std::to_string(i));
    std::unique_ptr<TStringList> list(ListOf(text.c_str()));
    for (int i = 999; i >= 0; i -= 37) EXPECT_EQ(list->IndexOf(FromUtf8("TAG" + std::to_string(i))), i);
    EXPECT_EQ(list->IndexOf(u"tag1000"), -1);
    list->Move(999, 0);
    EXPECT_EQ(list->IndexOf(u"tag999"), 0);
    EXPECT_EQ(list->IndexOf(u"tag998"), 999);
}

}  // namespace
}  // namespace quoril
