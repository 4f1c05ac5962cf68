// quorilTest's icon and desktop entry: the icon compiled into the program is picked up by
// Application->Initialize (which the test main runs as quorilTest's main does) and shown by the
// test window; the desktop entry starts the installed program under its installed icon.
#include "platform/Forms.h"
#include "platform/QtEmbed.h"
#include "testapp/mainWin.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quoril {
namespace {

const std::vector<int> kShippedSizes = {16, 24, 32, 48, 64, 128, 256};

std::vector<int> SquareSizes(const QIcon& icon) {
    std::vector<int> sizes;
    for (const QSize& size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sizes.push_back(size.width());
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

QRgb Opaque(TColor color) {
    const COLORREF rgb = ColorToRGB(color);
    return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

/// How many pixels of a and b differ, both compared in premultiplied form; every pixel when the
/// sizes differ.
int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return std::max(a.width() * a.height(), b.width() * b.height());
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x) differing += pa.pixel(x, y) != pb.pixel(x, y);
    return differing;
}

// ---- The icon -------------------------------------------------------------------------------

TEST(ProgramIcon, InitializeGivesTheApplicationEveryShippedSize) {
    EXPECT_EQ(Application->IconSizes(), kShippedSizes);
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(SquareSizes(icon), kShippedSizes);

    // Every size is a drawing of a tag in the colours of the test window's tags, on a clear
    // ground, and the icon shows the stored picture of that size itself, not another one scaled.
    TForm4 form(nullptr);
    const QRgb fill = Opaque(form.Quoril1->TagBgColor());
    const QRgb border = Opaque(form.Quoril1->TagBorderColor());
    for (int size : kShippedSizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        const QImage stored =
            QImage(QString::fromLatin1(AppIconResourceFolder) + QString::number(size) + QStringLiteral(".png"))
                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(stored.size(), QSize(size, size));
        // A pixmap keeps its pixels premultiplied: the stored picture is compared in that form.
        const QImage shown = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_EQ(DifferingPixels(shown, stored), 0);

        int fills = 0, borders = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                fills += stored.pixel(x, y) == fill;
                borders += stored.pixel(x, y) == border;
            }
        }
        EXPECT_GE(fills, size * size / 8) << "the tag's box";
        EXPECT_GE(borders, size) << "the tag's border and remove mark";
        for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            EXPECT_EQ(qAlpha(stored.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
}

TEST(ProgramIcon, TheTestWindowShowsIt) {
    TForm4 form(nullptr);
    form.ShowForm();
    QApplication::processEvents();
    QWidget* window = WidgetOf(&form);
    ASSERT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    // What the desktop is handed: the icon of the window's native window.
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(SquareSizes(window->windowHandle()->icon()), kShippedSizes);
}

// ---- The desktop entry ----------------------------------------------------------------------

/// The keys of the [Desktop Entry] group of a desktop entry file; a key given twice fails.
std::map<std::string, std::string> ReadDesktopEntry(const char* path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::map<std::string, std::string> keys;
    std::string line, group;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            continue;
        }
        if (group != "Desktop Entry") continue;
        const size_t equals = line.find('=');
        EXPECT_NE(equals, std::string::npos) << line;
        if (equals == std::string::npos) continue;
        const bool fresh = keys.emplace(line.substr(0, equals), line.substr(equals + 1)).second;
        EXPECT_TRUE(fresh) << "key given twice: " << line;
    }
    return keys;
}

TEST(DesktopEntry, StartsTheInstalledProgramUnderItsInstalledIcon) {
    const std::map<std::string, std::string> entry = ReadDesktopEntry(QUORIL_DESKTOP_ENTRY);
    const auto key = [&](const char* name) {
        const auto found = entry.find(name);
        return found == entry.end() ? std::string("(missing)") : found->second;
    };
    EXPECT_EQ(key("Type"), "Application");
    EXPECT_EQ(key("Name"), ToUtf8(TForm4(nullptr).Caption())) << "named as the window is titled";

    // The program is installed into bin (on the search path) under its own file name; Exec may
    // pass it arguments.
    std::istringstream exec(key("Exec"));
    std::string program;
    exec >> program;
    EXPECT_EQ(program, QUORIL_PROGRAM_FILE_NAME);
    if (entry.count("TryExec")) {
        EXPECT_EQ(key("TryExec"), QUORIL_PROGRAM_FILE_NAME);
    }

    // A themed icon is looked up by its bare name, as installed into the hicolor theme.
    EXPECT_EQ(key("Icon"), QUORIL_ICON_NAME);

    const std::string categories = key("Categories");
    EXPECT_NE((";" + categories).find(";Development;"), std::string::npos) << categories;
    EXPECT_EQ(categories.back(), ';') << categories;
}

}  // namespace
}  // namespace quoril
