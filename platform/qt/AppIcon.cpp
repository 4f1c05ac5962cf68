/*
 * Decodes a folder's PNG files in name order and gives the square ones to the caller's icon, using
 * the pixel width as the key, so the first file of a width wins.
 */
#include "platform/qt/AppIcon.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>

namespace quoril {

std::vector<int> ReadIconFolder(const QString& folder, QIcon& icon) {
    std::vector<int> sizes;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        QImageReader reader(dir.filePath(name), "png");
        const QImage picture = reader.read();
        if (picture.isNull() || picture.width() != picture.height()) continue;
        // Width alone identifies the size, since only squares get this far.
        if (std::find(sizes.begin(), sizes.end(), picture.width()) != sizes.end()) continue;
        icon.addPixmap(QPixmap::fromImage(picture));
        sizes.push_back(picture.width());
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

}  // namespace quoril
