// plotter.h — our own contour plotter: it reads the configuration and the
// grid file the program writes, draws the contour lines of the refined grid
// and writes them as a DXF file, one layer per level. A program of its own,
// started by the program with an argument vector.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plotter {

struct Config {
    std::string output;          // the ">8" section
    std::vector<double> levels;  // the ">13" section
};

// False with the reason in error when the file cannot be read or lacks ">8".
bool ReadConfig(const std::string& file, Config& config, std::string& error);

struct Subgrid {
    std::string name, parent;
    int32_t ir = 0, jr = 0, n = 0, m = 0;
    std::vector<double> values;  // the points with an odd index, i outer, j inner
};

struct Grid {
    double di = 0, dj = 0, xr = 0, yr = 0;
    int32_t ni = 0, nj = 0;
    std::vector<double> values;  // (i, j) at i * nj + j
    std::vector<Subgrid> subgrids;
};

bool ReadGrid(const std::string& file, Grid& grid, std::string& error);

struct Vertex {
    double x, y;
};
struct Polyline {
    double level;
    bool closed;
    std::vector<Vertex> vertices;
};

// The contour lines of every level over the leaf cells of the refined grid.
// -10000 and 120 are no data. False when the subgrids do not fit their parents.
bool Contour(const Grid& grid, const std::vector<double>& levels, std::vector<Polyline>& lines,
             std::string& error);

// "Contour_55", "Contour_57.5".
std::string LayerName(double level);

// The lines as a DXF ENTITIES section, with a label per line, written beside
// the file's name and then renamed to it.
bool WriteDXF(const std::string& file, const std::vector<Polyline>& lines, double labelHeight,
              std::string& error);

// The whole run from the program's arguments: 0, or 1 after a message on stderr.
int Run(const std::vector<std::string>& args);

}  // namespace plotter
