// programicon — writes the main window's icon as a scalable picture for the desktop entry, so
// that the menus of the desktop show the picture the program's own window shows.
//
//     programicon <output file>
//
// Every run of equal pixels in a row becomes one square-edged rectangle; transparent pixels
// stay empty.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "resources/ids.h"
#include "resources/resource.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: programicon <output file>\n";
        return 2;
    }
    const vek::BitmapResource* icon = vek::FindBitmapResource(vek::kMainIcon);
    if (!icon || icon->rows.empty()) {
        std::cerr << "programicon: the program has no main icon\n";
        return 1;
    }
    const std::size_t height = icon->rows.size();
    std::size_t width = 0;
    for (const std::string& row : icon->rows) width = std::max(width, row.size());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width * 4 << "\" height=\""
        << height * 4 << "\" viewBox=\"0 0 " << width << ' ' << height
        << "\" shape-rendering=\"crispEdges\">\n";
    for (std::size_t y = 0; y < height; ++y) {
        const std::string& row = icon->rows[y];
        for (std::size_t x = 0; x < row.size();) {
            std::size_t end = x + 1;
            while (end < row.size() && row[end] == row[x]) ++end;
            vek::uint32 rgb = 0;
            if (vek::BitmapPaletteColor(row[x], rgb)) {
                char colour[8];
                std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(rgb));
                out << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
                    << "\" height=\"1\" fill=\"" << colour << "\"/>\n";
            }
            x = end;
        }
    }
    out << "</svg>\n";
    out.flush();
    if (!out) {
        std::cerr << "programicon: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
