// Measuring captions in the widget's font for the engine's layout, without laying out every
// caption: the advances of simple characters are measured once and added up.
#pragma once

#include "engine/TextMeasure.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quoril {

/// The font tags are drawn and measured in: the widget's, without kerning and without shaping
/// for scripts that need none, so that the width of a simple caption is the sum of its
/// characters' advances and the painter draws it exactly as wide as it was measured.
QFont CaptionFont(const QFont& font);

/// Measures texts in one caption font. A text made only of simple characters (U+0020 to
/// U+017F, the soft hyphen and the C1 controls excepted) is measured by adding the advances of
/// its characters, each measured once; any other text goes through Qt's text layout. Both ways
/// give QFontMetrics::horizontalAdvance's width. Each measure has a stamp of its own: a new font
/// means a new measure, and the widths kept under the old stamp are measured again.
class FontTextMeasure final : public TextMeasure {
public:
    explicit FontTextMeasure(const QFont& captionFont);

    int32_t Width(std::u16string_view text) const override;
    int32_t Width(std::u16string_view text, std::u16string_view suffix) const override;
    void Widths(std::span<const std::u16string_view> texts, std::u16string_view suffix,
                std::span<int32_t> out) const override;
    uint32_t Stamp() const override { return stamp_; }

    const QFont& Font() const { return font_; }
    const QFontMetrics& Metrics() const { return metrics_; }

private:
    static constexpr char16_t kTableEnd = 0x180;
    static constexpr int32_t kUnknown = -1;  // not measured yet
    static constexpr int32_t kComplex = -2;  // such texts are laid out

    /// Adds the advances of text to sum, in 1/64 pixel; false at the first character that is
    /// not simple.
    bool AddAdvances(std::u16string_view text, int64_t& sum) const;

    QFont font_;
    QFontMetrics metrics_;
    QFontMetricsF exact_;
    uint32_t stamp_;
    mutable std::array<int32_t, kTableEnd> advances_;  // in 1/64 pixel
};

}  // namespace quoril
