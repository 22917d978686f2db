// contour-plotter — draws the contour lines of a grid file:
//   contour-plotter /bat /anylevel /config CONFIG GRID
// The output file and the levels come from the configuration (">8", ">13").
#include <string>
#include <vector>

#include "plotter.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return plotter::Run(args);
}
