// Conversions between the platform's value types and Qt's. Private to the platform layer.
#pragma once

#include "platform/Graphics.h"
#include "platform/Types.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <climits>

namespace quoril {

/// A deep copy of the text as a QString.
inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
/// A QString that reads the caller's buffer without copying; valid while the buffer is.
inline QString RawQString(std::u16string_view text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
inline UnicodeString FromQString(const QString& text) {
    return UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

inline QColor ToQColor(COLORREF rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}
inline QColor ColorToQColor(TColor color) { return ToQColor(ColorToRGB(color)); }
inline COLORREF FromQColor(const QColor& c) {
    return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

/// The rectangle with every edge brought within +-2^29: far beyond any device, yet close enough
/// that widths, centres and Qt's own rectangle arithmetic cannot overflow. What it covers on any
/// device is unchanged.
inline TRect WithinDrawingRange(const TRect& r) {
    constexpr int kFar = 1 << 29;
    const auto far = [](int v) { return v < -kFar ? -kFar : v > kFar ? kFar : v; };
    return TRect{far(r.Left), far(r.Top), far(r.Right), far(r.Bottom)};
}

/// A rectangle given as edges; an inverted one becomes empty.
inline QRect ToQRect(const TRect& r) {
    // An edge at INT_MIN has no pixel before it: nothing lies inside.
    if (r.Right == INT_MIN || r.Bottom == INT_MIN) return QRect();
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}
inline TRect FromQRect(const QRect& r) { return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

/// The Qt font for a font description: face, pixel height (Height < 0: character height;
/// Height > 0: cell height), style.
QFont ToQFont(const TFont& font);

/// True when a Qt GUI application exists, so that fonts, palettes and widgets can be used.
bool GuiAvailable();
/// True when a Qt Widgets application exists.
bool WidgetsAvailable();

}  // namespace quoril
