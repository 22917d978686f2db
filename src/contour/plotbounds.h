// plotbounds.h — how much one run of the contour plotter may draw. The program refuses a run
// past them before it starts the plotter, the plotter stops at them itself, and each refusal
// names the bound; the plotter's exit code tells the program which one it met.
#pragma once
#include <cstdint>

namespace vek {

// Contour levels times grid cells (the top grid's and every subgrid's): the tracing's work.
constexpr int64_t kMaxContourLevelCells = 100'000'000;
// Bytes of the contour lines written as DXF, and read back by the program.
constexpr int64_t kMaxContourOutputBytes = int64_t{256} << 20;

constexpr int kPlotterExitTooManyLevelCells = 12;
constexpr int kPlotterExitOutputTooLarge = 13;

}  // namespace vek
