/*
 * Keeps a font description and tells its owner about changes: the setters here ignore an equal
 * value, otherwise store it and raise OnChange. Point sizes are converted to and from the stored
 * pixel height.
 */
#include "platform/Graphics.h"

#include <cmath>

namespace quoril {

namespace {

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const double exact = static_cast<double>(number) * numerator / denominator;
    return static_cast<int>(std::lround(exact));
}

}  // namespace

TFont::TFont() : name_(u"Tahoma"), height_(-11), color_(clWindowText) {}

void TFont::Assign(const TFont& source) {
    // The target keeps its own OnChange, which is raised once after all fields are copied, however
    // many differ.
    if (&source == this || source == *this) return;
    name_ = source.name_;
    height_ = source.height_;
    color_ = source.color_;
    style_ = source.style_;
    charset_ = source.charset_;
    pixelsPerInch_ = source.pixelsPerInch_;
    Changed();
}

void TFont::SetName(const UnicodeString& name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, pixelsPerInch_, 72)); }

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}

}  // namespace quoril
