// Contrast between colours as WCAG 2 measures it, for colours chosen at paint time so that what
// they draw stays readable: a caption on its box, a selected tag against the others. Qt GUI only.
#pragma once

#include <QColor>

#include <initializer_list>

namespace quoril {

/// The contrast WCAG 2 asks of text against its background (level AA, normal text).
inline constexpr double kTextContrast = 4.5;
/// The contrast WCAG 2 asks of a user interface component against what is next to it.
inline constexpr double kComponentContrast = 3.0;

/// WCAG 2's relative luminance of a colour (its sRGB channels, alpha ignored): 0 for black to 1
/// for white.
double RelativeLuminance(const QColor& color);

/// WCAG 2's contrast ratio of two colours: from 1 (the same luminance) to 21 (black and white),
/// whichever is the lighter.
double ContrastRatio(const QColor& a, const QColor& b);
/// The same of two relative luminances, for a search that measures one colour against many.
double LuminanceContrast(double a, double b);

/// Text for `background`: the first of `preferred` that reaches kTextContrast on it, else black
/// or white, whichever contrasts more (one of them always reaches it).
QColor ReadableOn(const QColor& background, std::initializer_list<QColor> preferred);

/// `from` mixed towards `toward` by `share` (0: from, 1: toward), channel by channel.
QColor Mixed(const QColor& from, const QColor& toward, double share);

}  // namespace quoril
