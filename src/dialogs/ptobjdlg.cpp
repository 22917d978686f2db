/*
 * Turns one outline point into tab-separated row text for a sheet and reads such text back into
 * the point, converting the coordinates to and from the given unit system on the way.
 */
#include "dialogs/ptobjdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vek {

std::string FormatOutlineRow(const FPoint& p, int16 units, bool withZ) {
    const char* format = withZ ? "%d\t%f\t%f\t%f\r" : "%d\t%f\t%f\r";
    const double x = p.x_.Shown(units), y = p.y_.Shown(units), z = p.z_.Shown(units);
    // Made to the length it needs: no coordinate is too large for the row.
    const int size = std::snprintf(nullptr, 0, format, p.number_, x, y, z);
    if (size <= 0) return {};
    // One byte more than the text, for the terminating zero snprintf writes; the resize below
    // drops it again.
    std::string row(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(row.data(), row.size(), format, p.number_, x, y, z);
    row.resize(static_cast<std::size_t>(size));
    return row;
}

void ParseOutlineRow(const std::string& text, FPoint* p, int16 units, bool withZ) {
    if (!p || text.empty()) return;
    const char* s = text.c_str();
    p->number_ = static_cast<int16>(std::atoi(s));
    FCoordinate* coordinates[] = {&p->x_, &p->y_, &p->z_};
    const int count = withZ ? 3 : 2;
    for (int i = 0; i < count; ++i) {
        s = std::strchr(s, '\t');
        if (!s) return;
        ++s;
        // atof stops at the next tab or the "\r", so "7\t1.5\t2\r" gives x 1.5 and y 2.
        coordinates[i]->Set(units, static_cast<float>(std::atof(s)));
    }
}

}  // namespace vek
