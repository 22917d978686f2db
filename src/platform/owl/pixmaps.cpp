/*
 * Turns bitmap resources drawn as text, one character per pixel, into Qt pixmaps, and joins two
 * renderings of the same bitmap into an icon.
 */
#include "platform/owl/pixmaps.h"

#include <QImage>
#include <algorithm>

#include "resources/resource.h"

namespace vek {

QPixmap BitmapPixmap(uint32 id, int scale) {
    const BitmapResource* bitmap = FindBitmapResource(id);
    if (!bitmap || bitmap->rows.empty()) return {};
    scale = std::max(scale, 1);
    std::size_t width = 0;
    // Rows may differ in length: the longest sets the width, and the rest of a shorter row stays
    // transparent.
    for (const std::string& row : bitmap->rows) width = std::max(width, row.size());
    const int height = static_cast<int>(bitmap->rows.size());
    QImage image(static_cast<int>(width) * scale, height * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < height; ++y) {
        const std::string& row = bitmap->rows[static_cast<std::size_t>(y)];
        for (std::size_t x = 0; x < row.size(); ++x) {
            uint32 rgb = 0;
            // A character without a palette colour leaves its block transparent.
            if (!BitmapPaletteColor(row[x], rgb)) continue;
            // At scale 2 the character at x 3, y 1 fills columns 6 to 7 of rows 2 to 3.
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    image.setPixel(static_cast<int>(x) * scale + dx, y * scale + dy,
                                   0xFF000000u | rgb);
        }
    }
    return QPixmap::fromImage(image);
}

QIcon BitmapIcon(uint32 id) {
    QIcon icon;
    const QPixmap one = BitmapPixmap(id, 1);
    if (one.isNull()) return icon;
    icon.addPixmap(one);
    icon.addPixmap(BitmapPixmap(id, 2));
    return icon;
}

}  // namespace vek
