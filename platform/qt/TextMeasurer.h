// Measuring canvas text: one measurer per canvas font, which adds up the advances of simple
// characters instead of laying out every text. Private to the platform layer.
#pragma once

#include "platform/Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace quoril {

/// The Qt font in which canvases measure and draw: the face, size and style of the font, with
/// neither kerning nor shaping for scripts that need none (as GDI draws by default). In such a
/// font the width of a simple text is the sum of its characters' advances.
QFont ToCanvasQFont(const TFont& font);

/// Measures texts in one canvas font. A text made only of simple characters (Latin letters,
/// digits, punctuation and blanks from U+0020 to U+017F, control characters and the soft
/// hyphen excepted) is measured by adding the advances of its characters, each measured once;
/// any other text goes through Qt's full text layout. Both ways give the same width.
class FontMeasurer {
public:
    FontMeasurer(const QFont& font, uint32_t stamp);

    /// Width in pixels, as QFontMetrics::horizontalAdvance gives it for this font.
    int Width(std::u16string_view text);
    /// Width of text followed directly by suffix, as Width gives it for the joined text.
    int Width(std::u16string_view text, std::u16string_view suffix);
    /// Nonzero and unique among all measurers made in this process.
    uint32_t Stamp() const { return stamp_; }
    const QFont& Font() const { return font_; }
    const QFontMetrics& Metrics() const { return metrics_; }
    /// Advances in 1/64 pixel of the characters below kSimpleAdvanceEnd, negative for those
    /// not measured yet or not simple, then a negative entry for all others; see
    /// AddSimpleAdvances.
    const int32_t* Advances() const { return advances_.data(); }
    // Adds the advances of text to sum (in 1/64 pixel), measuring characters met for the
    // first time; false at the first character that is not simple.
    bool AddAdvances(std::u16string_view text, int64_t& sum) {
        if (AddSimpleAdvances(advances_.data(), text, sum)) return true;
        for (const char16_t c : text) {
            const int32_t advance = c < kTableEnd ? Advance(c) : kComplex;
            if (advance < 0) return false;
            sum += advance;
        }
        return true;
    }

private:
    static constexpr char16_t kTableEnd = kSimpleAdvanceEnd;
    static constexpr int32_t kUnknown = -1;  // not measured yet
    static constexpr int32_t kComplex = -2;  // never added up: such texts are laid out

    // The advance of a character below kTableEnd: a table read once it has been measured.
    int32_t Advance(char16_t c) {
        const int32_t advance = advances_[c];
        return advance != kUnknown ? advance : MeasureAdvance(c);
    }
    int32_t MeasureAdvance(char16_t c);
    // Qt rounds its 1/64-pixel totals the same way.
    static int Pixels(int64_t sum) { return PixelsOfAdvances(sum); }

    QFont font_;
    QFontMetrics metrics_;
    QFontMetricsF exactMetrics_;
    uint32_t stamp_;
    std::array<int32_t, kTableEnd + 1> advances_;  // in 1/64 pixel
};

/// The measurer of a font description, made at its first use and kept.
FontMeasurer& MeasurerFor(const TFont& font);

}  // namespace quoril
