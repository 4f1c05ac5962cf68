// Caption widths for the layout function, from tables, so that layouts come out to the pixel.
#pragma once

#include "engine/TagLayout.h"
#include "engine/PixelMath.h"

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace quoril::testing_support {

/// Tag i measures WithMark[i] followed by " ×", and WithoutMark[i] alone (or, without that
/// table, 10 less). Counts what it measures.
class FakeWidths final : public TagWidthSource {
public:
    static constexpr int32_t kMark = 7;

    explicit FakeWidths(std::vector<int32_t> withMark) : withMark_(std::move(withMark)) {}
    FakeWidths(std::vector<int32_t> withMark, std::vector<int32_t> withoutMark)
        : withMark_(std::move(withMark)), withoutMark_(std::move(withoutMark)) {}
    /// Every caption measures w with the mark.
    static FakeWidths Uniform(int32_t w) {
        FakeWidths widths({w});
        widths.uniform_ = true;
        return widths;
    }
    /// count captions of random widths from lo to hi with the mark.
    static FakeWidths Random(uint32_t seed, size_t count, int32_t lo = 17, int32_t hi = 132) {
        std::mt19937 random(seed);
        std::vector<int32_t> widths(count);
        for (int32_t& w : widths) w = std::uniform_int_distribution<int32_t>(lo, hi)(random);
        return FakeWidths(std::move(widths));
    }

    int32_t MarkWidth() override { return kMark; }
    int32_t CaptionWidth(int32_t index, bool withMark) override {
        ++(withMark ? measuredWith : measuredWithout);
        const auto i = uniform_ ? 0 : static_cast<size_t>(index);
        if (!withMark && !withoutMark_.empty()) return withoutMark_.at(i);
        const int32_t w = withMark_.at(i);
        return withMark ? w : SaturatedPx(int64_t{w} - 10);
    }
    /// Tag i's lead is leads[i]; 0 past its end.
    void LeadWidths(int32_t first, std::span<int32_t> out) override {
        for (size_t i = 0; i < out.size(); ++i) {
            const auto index = static_cast<size_t>(first) + i;
            out[i] = index < leads.size() ? leads[index] : 0;
        }
    }
    int Measured() const { return measuredWith + measuredWithout; }

    std::vector<int32_t> leads;

    int measuredWith = 0;
    int measuredWithout = 0;

private:
    std::vector<int32_t> withMark_, withoutMark_;
    bool uniform_ = false;
};

}  // namespace quoril::testing_support
