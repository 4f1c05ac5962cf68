/*
 * Reduces colours to luminances and those to ratios, by which a readable text colour is picked;
 * nothing is kept between calls.
 */
#include "qtgui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace quoril {

namespace {

// A channel of 0 to 1 from sRGB's curve to light as it adds up.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

// The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
double LuminanceContrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double ContrastRatio(const QColor& a, const QColor& b) {
    return LuminanceContrast(RelativeLuminance(a), RelativeLuminance(b));
}

QColor ReadableOn(const QColor& background, std::initializer_list<QColor> preferred) {
    for (const QColor& color : preferred)
        if (color.isValid() && ContrastRatio(color, background) >= kTextContrast) return color;
    // The two ratios are equal at a background luminance near 0.179, where both are about 4.58, so
    // the larger never falls below 4.5.
    const QColor black(Qt::black), white(Qt::white);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QColor Mixed(const QColor& from, const QColor& toward, double share) {
    const QColor a = from.toRgb(), b = toward.toRgb();
    // Works on the encoded channels, not on linear light, and does not clamp share: 0.2 towards
    // 0.6 by 0.25 gives 0.3.
    const auto mix = [share](double x, double y) { return x + (y - x) * share; };
    return QColor::fromRgbF(static_cast<float>(mix(a.redF(), b.redF())), static_cast<float>(mix(a.greenF(), b.greenF())),
                            static_cast<float>(mix(a.blueF(), b.blueF())), static_cast<float>(mix(a.alphaF(), b.alphaF())));
}

}  // namespace quoril
