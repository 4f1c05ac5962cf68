// The program's icon: read from a folder of pictures, one for each size, and given to every
// window by Application->Initialize when the program's resources hold one.
#include "platform/Forms.h"
#include "platform/qt/AppIcon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace quoril {
namespace {

// ---- Reading a folder of pictures -----------------------------------------------------------

enum class Content { Png, Bmp, Text };

struct StoredFile {
    const char* name;
    int width, height;
    Content content = Content::Png;
};

struct FolderCase {
    const char* what;
    std::vector<StoredFile> files;
    /// The sizes the icon gets, each with the file its picture must come from.
    std::vector<std::pair<int, const char*>> expected;
};

/// A colour of its own for every file, so that a picture in the icon tells which file it is.
QRgb ColourOf(const char* name) { return qRgb(name[0], name[1], static_cast<int>(8 * std::strlen(name))); }

void Store(const QDir& dir, const StoredFile& file) {
    const QString path = dir.filePath(QString::fromLatin1(file.name));
    if (file.content == Content::Text) {
        QFile text(path);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture\n");
        return;
    }
    QImage picture(file.width, file.height, QImage::Format_ARGB32);
    picture.fill(ColourOf(file.name));
    ASSERT_TRUE(picture.save(path, file.content == Content::Png ? "PNG" : "BMP")) << file.name;
}

TEST(IconFolder, EverySquarePngIsTheIconsPictureForItsSize) {
    const std::vector<FolderCase> cases = {
        {"sizes come from the pictures, not from the names",
         {{"16.png", 16, 16}, {"48.png", 48, 48}, {"big.png", 32, 32}},
         {{16, "16.png"}, {32, "big.png"}, {48, "48.png"}}},
        {"a picture that is not square is passed over",
         {{"20.png", 20, 10}, {"24.png", 24, 24}},
         {{24, "24.png"}}},
        {"a file that is no picture is passed over",
         {{"32.png", 0, 0, Content::Text}, {"64.png", 64, 64}},
         {{64, "64.png"}}},
        {"only PNG files count",
         {{"24.bmp", 24, 24, Content::Bmp}, {"24", 24, 24}, {"16.png", 16, 16}},
         {{16, "16.png"}}},
        {"the first file by name keeps a size taken twice",
         {{"b.png", 16, 16}, {"a.png", 16, 16}, {"c.png", 32, 32}},
         {{16, "a.png"}, {32, "c.png"}}},
        {"a folder without pictures gives no icon", {{"readme.txt", 0, 0, Content::Text}}, {}},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const StoredFile& file : c.files) Store(QDir(dir.path()), file);

        QIcon icon;
        const std::vector<int> sizes = ReadIconFolder(dir.path(), icon);
        std::vector<int> expectedSizes;
        for (const auto& [size, file] : c.expected) expectedSizes.push_back(size);
        EXPECT_EQ(sizes, expectedSizes);
        EXPECT_EQ(icon.isNull(), expectedSizes.empty());
        EXPECT_EQ(icon.availableSizes().size(), static_cast<qsizetype>(expectedSizes.size()));
        for (const auto& [size, file] : c.expected) {
            const QImage shown = icon.pixmap(QSize(size, size)).toImage();
            EXPECT_EQ(shown.size(), QSize(size, size)) << "size " << size;
            EXPECT_EQ(shown.pixel(size / 2, size / 2), ColourOf(file)) << "size " << size << " from " << file;
        }
    }
}

TEST(IconFolder, AMissingFolderGivesNoIcon) {
    QTemporaryDir dir;
    QIcon icon;
    EXPECT_TRUE(ReadIconFolder(dir.filePath(QStringLiteral("absent")), icon).empty());
    EXPECT_TRUE(icon.isNull());
}

// ---- The program without an icon ------------------------------------------------------------

TEST(ProgramIcon, AProgramWhoseResourcesHoldNoneGetsNoIconAndNoError) {
    ASSERT_FALSE(QDir(QString::fromLatin1(AppIconResourceFolder)).exists())
        << "the platform tests are built without a program icon";
    EXPECT_TRUE(Application->IconSizes().empty());
    EXPECT_TRUE(QApplication::windowIcon().isNull());

    // An icon the host program set itself stays when Initialize finds none.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(picture)));
    const qint64 hosts = QApplication::windowIcon().cacheKey();
    Application->Initialize();
    EXPECT_TRUE(Application->IconSizes().empty());
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), hosts);
    QApplication::setWindowIcon(QIcon());
}

}  // namespace
}  // namespace quoril
