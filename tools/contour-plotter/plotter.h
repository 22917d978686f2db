// plotter.h — our own contour plotter: it reads the configuration and the
// grid file the program writes, draws the contour lines of the refined grid
// and writes them as a DXF file, one layer per level. A program of its own,
// started by the program with an argument vector.
#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "contour/plotbounds.h"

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

// The same, handed over level by level as each is traced, so that only one level's lines are
// held; each answers false to stop (the result is then false too).
using LevelLines = std::function<bool(std::vector<Polyline>& lines)>;
bool ContourEachLevel(const Grid& grid, const std::vector<double>& levels, const LevelLines& each,
                      std::string& error);

// The cells of the top grid and of every subgrid: what one level costs to trace.
int64_t GridCells(const Grid& grid);

// "Contour_55", "Contour_57.5".
std::string LayerName(double level);

// The lines as a DXF ENTITIES section, with a label per line, written beside
// the file's name and renamed to it when closed; a writer that is not closed
// leaves nothing. It refuses to write past maxBytes.
class DXFWriter {
public:
    DXFWriter(const std::string& file, double labelHeight,
              int64_t maxBytes = vek::kMaxContourOutputBytes);
    ~DXFWriter();
    DXFWriter(const DXFWriter&) = delete;
    DXFWriter& operator=(const DXFWriter&) = delete;

    // False once the output cannot take the line (the writer then writes nothing more).
    bool Write(const Polyline& line);
    bool TooLarge() const { return tooLarge_; }
    // Ends the file and puts it at its name; false with the reason in error.
    bool Close(std::string& error);

private:
    void Group(const char* code, const std::string& value);

    std::string file_, part_, error_;
    std::ofstream out_;
    double labelHeight_;
    int64_t maxBytes_;
    int64_t written_ = 0;
    bool tooLarge_ = false, closed_ = false;
};

bool WriteDXF(const std::string& file, const std::vector<Polyline>& lines, double labelHeight,
              std::string& error);

// The whole run from the program's arguments: 0, or after a message on stderr 1, or the exit
// codes of plotbounds.h for a run past a bound.
int Run(const std::vector<std::string>& args);

}  // namespace plotter
