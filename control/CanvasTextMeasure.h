// The control's canvas as the engine's layout measures text.
#pragma once

#include "engine/TextMeasure.h"
#include "platform/Graphics.h"

namespace quoril {

/// Measures with the canvas in its current font; the stamp is the canvas's TextWidthStamp (0
/// while a measuring hook is installed). Many captions in a row go through one TextMeter.
class CanvasTextMeasure final : public TextMeasure {
public:
    explicit CanvasTextMeasure(const TCanvas& canvas) : canvas_(canvas) {}

    int32_t Width(std::u16string_view text) const override { return canvas_.TextWidth(text); }
    int32_t Width(std::u16string_view text, std::u16string_view suffix) const override {
        return canvas_.TextWidth(text, suffix);
    }
    uint32_t Stamp() const override { return canvas_.TextWidthStamp(); }
    void Widths(std::span<const std::u16string_view> texts, std::u16string_view suffix,
                std::span<int32_t> out) const override {
        const TCanvas::TextMeter meter = canvas_.Meter(suffix);
        for (size_t i = 0; i < texts.size(); ++i) out[i] = meter.Width(texts[i]);
    }

private:
    const TCanvas& canvas_;
};

}  // namespace quoril
