/*
 * Computes window rectangles by arithmetic alone: no widget is touched and nothing is kept between
 * calls. The child placements count from the area's top left, while FitFrameToScreen uses the
 * coordinates of the available rectangle. CascadeInArea settles the sizes and leaves the positions
 * to PlaceInArea, so both wrap alike.
 */
#include "platform/owl/placement.h"

#include <algorithm>
#include <cmath>

namespace vek {

QSize DefaultChildSize(const QSize& area) {
    return QSize(std::max(area.width() * 3 / 4, 1), std::max(area.height() * 3 / 4, 1));
}

QRect PlaceInArea(const QSize& area, const QSize& wanted, int index, int step) {
    // Without a usable area there is nothing to clip against, so the wanted size is kept.
    if (area.width() <= 0 || area.height() <= 0) return QRect(QPoint(0, 0), wanted);
    const QSize size = wanted.boundedTo(area).expandedTo(QSize(1, 1));
    // An 800 × 600 area, a 600 × 450 window and step 20 give min(200, 150) / 20 + 1 = 8 places, so
    // index 8 is back at the top left.
    const int places =
        step > 0 ? std::min(area.width() - size.width(), area.height() - size.height()) / step + 1
                 : 1;
    const int k = std::max(index, 0) % std::max(places, 1);
    return QRect(QPoint(k * step, k * step), size);
}

std::vector<QRect> CascadeInArea(const QSize& area, const std::vector<TCascadeWindow>& windows,
                                 int step) {
    const int n = static_cast<int>(windows.size());
    const int shift = std::max(n - 1, 0) * std::max(step, 0);
    // Four windows at step 20 shift by 60, leaving 740 × 540 of 800 × 600. With many windows the
    // two-thirds floor takes over and PlaceInArea wraps the positions.
    const QSize left(std::max(area.width() - shift, area.width() * 2 / 3),
                     std::max(area.height() - shift, area.height() * 2 / 3));
    std::vector<QRect> places;
    places.reserve(windows.size());
    for (int i = 0; i < n; ++i)
        places.push_back(PlaceInArea(area, windows[i].fixedSize ? windows[i].size : left, i, step));
    return places;
}

std::vector<QRect> TileInArea(const QSize& area, int n, bool horizontal) {
    std::vector<QRect> places;
    if (n <= 0) return places;
    // Lines of windows along the tiling direction, and how many share a line.
    const int wanted = n <= 3 ? n : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int across = (n + wanted - 1) / wanted;
    const int lines = (n + across - 1) / across;
    const int w = area.width(), h = area.height();
    for (int i = 0; i < n; ++i) {
        const int line = i / across;  // a column (vertical) or a row (horizontal)
        const int inLine = i % across;
        const int shared = line == lines - 1 ? n - line * across : across;  // the last is short
        if (horizontal) {
            // Rows one above the other; the windows of a row side by side.
            const int y0 = line * h / lines, y1 = (line + 1) * h / lines;
            // Both edges come from the full width, so neighbours meet without a gap: 100 pixels
            // for three give 33, 33 and 34.
            const int x0 = inLine * w / shared, x1 = (inLine + 1) * w / shared;
            places.emplace_back(x0, y0, x1 - x0, y1 - y0);
        } else {
            // Columns side by side; the windows of a column one above the other.
            const int x0 = line * w / lines, x1 = (line + 1) * w / lines;
            const int y0 = inLine * h / shared, y1 = (inLine + 1) * h / shared;
            places.emplace_back(x0, y0, x1 - x0, y1 - y0);
        }
    }
    return places;
}

QRect FitFrameToScreen(const QRect& wanted, const QRect& available) {
    if (!wanted.isValid() || wanted.isEmpty()) return available;
    // Clipping the size first keeps the upper bounds below from falling under the lower ones,
    // which std::clamp requires.
    const QSize size = wanted.size().boundedTo(available.size());
    const int x = std::clamp(wanted.x(), available.left(),
                             available.left() + available.width() - size.width());
    const int y = std::clamp(wanted.y(), available.top(),
                             available.top() + available.height() - size.height());
    return QRect(QPoint(x, y), size);
}

}  // namespace vek
