#include "platform/qt/QtConvert.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace quoril {

namespace {

/// The pixel size at which the font's line is about `cell` pixels high, given that its line is
/// `line` pixels high at pixel size `cell` (lines grow with the pixel size).
int PixelSizeForCell(int cell, int line) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(cell) * cell / line)));
}

}  // namespace

bool GuiAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
bool WidgetsAvailable() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

QFont ToQFont(const TFont& font) {
    QFont q(ToQString(font.Name()));
    q.setStyleStrategy(QFont::PreferDefault);
    const int height = font.Height();
    if (height < 0) {
        q.setPixelSize(-height);
    } else if (height > 0) {
        // A cell height: pick the pixel size whose line height comes closest to it.
        q.setPixelSize(height);
        const int line = QFontMetrics(q).height();
        if (line > 0 && line != height) q.setPixelSize(PixelSizeForCell(height, line));
    }
    q.setBold((font.Style() & fsBold) != 0);
    q.setItalic((font.Style() & fsItalic) != 0);
    q.setUnderline((font.Style() & fsUnderline) != 0);
    q.setStrikeOut((font.Style() & fsStrikeOut) != 0);
    return q;
}

}  // namespace quoril
