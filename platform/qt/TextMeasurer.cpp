/*
 * Finds text widths by adding cached character advances, and leaves texts that cannot be added up
 * to Qt's layout. MeasurerFor looks a font description up in a process-wide table and builds a
 * measurer on a miss, using the font from ToCanvasQFont. That font must have kerning and shaping
 * turned down, or the sums would differ from the laid-out width.
 */
#include "platform/qt/TextMeasurer.h"

#include "platform/qt/QtConvert.h"

#include <QString>

#include <cmath>
#include <memory>
#include <vector>

namespace quoril {

QFont ToCanvasQFont(const TFont& font) {
    QFont q = ToQFont(font);
    q.setKerning(false);
    q.setStyleStrategy(static_cast<QFont::StyleStrategy>(q.styleStrategy() | QFont::PreferNoShaping));
    return q;
}

FontMeasurer::FontMeasurer(const QFont& font, uint32_t stamp)
    : font_(font), metrics_(font), exactMetrics_(font), stamp_(stamp) {
    advances_.fill(kUnknown);
    for (char16_t c = 0; c < 0x20; ++c) advances_[c] = kComplex;
    for (char16_t c = 0x7F; c < 0xA0; ++c) advances_[c] = kComplex;
    advances_[0xAD] = kComplex;  // the soft hyphen shows or not depending on its place
    advances_[kTableEnd] = kComplex;
}

int32_t FontMeasurer::MeasureAdvance(char16_t c) {
    // Qt keeps advances in 1/64 pixel; the exact metrics hand them out unrounded.
    const double exact = exactMetrics_.horizontalAdvance(QString(QChar(c))) * 64.0;
    // A 7.5 pixel advance is stored as 480. A negative one is stored as kComplex, since negative
    // entries are markers and not widths.
    return advances_[c] = exact >= 0 ? static_cast<int32_t>(std::lround(exact)) : kComplex;
}

int FontMeasurer::Width(std::u16string_view text) {
    int64_t sum = 0;
    // Rounding happens once, on the total: three advances of 7.4 pixels are stored as 474 each and
    // give 1422/64, so 22 pixels, not 21. A sum broken off at a complex character is discarded.
    return AddAdvances(text, sum) ? Pixels(sum) : metrics_.horizontalAdvance(RawQString(text));
}

int FontMeasurer::Width(std::u16string_view text, std::u16string_view suffix) {
    int64_t sum = 0;
    // Both parts add to one sum, so the result is rounded as for the joined text, without building
    // it.
    if (AddAdvances(text, sum) && AddAdvances(suffix, sum)) return Pixels(sum);
    return metrics_.horizontalAdvance(RawQString(text) + RawQString(suffix));
}

namespace {

struct FontKey {
    UnicodeString name;
    int height = 0;
    TFontStyles style = 0;

    bool Matches(const TFont& font) const {
        return height == font.Height() && style == font.Style() && name == font.Name();
    }
};

struct Registry {
    // Few fonts are ever measured; past this many the table starts afresh (stamps stay unique).
    static constexpr size_t kMaxFonts = 32;
    std::vector<std::pair<FontKey, std::unique_ptr<FontMeasurer>>> measurers;
    size_t last = 0;
    uint32_t nextStamp = 1;
};

Registry& Measurers() {
    static Registry registry;
    return registry;
}

}  // namespace

FontMeasurer& MeasurerFor(const TFont& font) {
    Registry& r = Measurers();
    // Repeated calls for the same font skip the search. The bounds check covers the empty table.
    if (r.last < r.measurers.size() && r.measurers[r.last].first.Matches(font)) return *r.measurers[r.last].second;
    for (size_t i = 0; i < r.measurers.size(); ++i) {
        if (!r.measurers[i].first.Matches(font)) continue;
        r.last = i;
        return *r.measurers[i].second;
    }
    // The 33rd distinct font destroys all measurers made so far, so a reference from an earlier
    // call must not be kept across a later one.
    if (r.measurers.size() >= Registry::kMaxFonts) r.measurers.clear();
    r.measurers.emplace_back(FontKey{font.Name(), font.Height(), font.Style()},
                             std::make_unique<FontMeasurer>(ToCanvasQFont(font), r.nextStamp++));
    r.last = r.measurers.size() - 1;
    return *r.measurers.back().second;
}

}  // namespace quoril
