#include "qtgui/FontTextMeasure.h"

#include <QString>

#include <atomic>
#include <cmath>

namespace quoril {

namespace {

QString View(std::u16string_view text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

uint32_t NextStamp() {
    // Nonzero and unique in the process: widths kept under one font are never taken for another's.
    static std::atomic<uint32_t> next{1};
    uint32_t stamp = next.fetch_add(1);
    return stamp != 0 ? stamp : next.fetch_add(1);
}

}  // namespace

QFont CaptionFont(const QFont& font) {
    QFont caption = font;
    caption.setKerning(false);
    caption.setStyleStrategy(static_cast<QFont::StyleStrategy>(caption.styleStrategy() | QFont::PreferNoShaping));
    return caption;
}

FontTextMeasure::FontTextMeasure(const QFont& captionFont)
    : font_(captionFont), metrics_(captionFont), exact_(captionFont), stamp_(NextStamp()) {
    advances_.fill(kUnknown);
    for (char16_t c = 0; c < 0x20; ++c) advances_[c] = kComplex;
    for (char16_t c = 0x7F; c < 0xA0; ++c) advances_[c] = kComplex;
    advances_[0xAD] = kComplex;  // the soft hyphen shows or not depending on its place
}

bool FontTextMeasure::AddAdvances(std::u16string_view text, int64_t& sum) const {
    int64_t total = 0;
    for (const char16_t c : text) {
        if (c >= kTableEnd) return false;
        int32_t advance = advances_[c];
        if (advance == kUnknown) {
            // Qt keeps advances in 1/64 pixel; the exact metrics hand them out unrounded.
            const double exact = exact_.horizontalAdvance(QString(QChar(c))) * 64.0;
            advance = advances_[c] = exact >= 0 ? static_cast<int32_t>(std::lround(exact)) : kComplex;
        }
        if (advance < 0) return false;
        total += advance;
    }
    sum += total;
    return true;
}

int32_t FontTextMeasure::Width(std::u16string_view text) const {
    int64_t sum = 0;
    if (AddAdvances(text, sum)) return static_cast<int32_t>((sum + 32) >> 6);  // Qt rounds its totals so
    return metrics_.horizontalAdvance(View(text));
}

int32_t FontTextMeasure::Width(std::u16string_view text, std::u16string_view suffix) const {
    int64_t sum = 0;
    if (AddAdvances(text, sum) && AddAdvances(suffix, sum)) return static_cast<int32_t>((sum + 32) >> 6);
    return metrics_.horizontalAdvance(View(text) + View(suffix));
}

void FontTextMeasure::Widths(std::span<const std::u16string_view> texts, std::u16string_view suffix,
                             std::span<int32_t> out) const {
    // The suffix (the remove mark) is the same for every caption: its advances are added once.
    int64_t suffixSum = 0;
    if (!AddAdvances(suffix, suffixSum)) return TextMeasure::Widths(texts, suffix, out);
    for (size_t i = 0; i < texts.size(); ++i) {
        int64_t sum = suffixSum;
        out[i] = AddAdvances(texts[i], sum) ? static_cast<int32_t>((sum + 32) >> 6)
                                            : metrics_.horizontalAdvance(View(texts[i]) + View(suffix));
    }
}

}  // namespace quoril
