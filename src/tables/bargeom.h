// bargeom.h — the quantities of a barrier segment that the barrier tables show: its end heights
// at the input heights or at a design's step, its length, face area and berm volume, and its
// cost rounded to hundreds of dollars. Everything in the stored English units (feet, square
// feet, cubic yards, dollars). Then the cells both barrier tables write of them.
#pragma once
#include "nobject/converter.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "tables/colcells.h"

namespace vek {

struct FSegmentMeasure {
    double h1 = 0, h2 = 0;  // end heights
    double length = 0;      // horizontal
    double area = 0;        // face area
    double volume = 0;      // berm earth
    // Whether the segment counts: an end above 0.
    bool Counts() const { return h1 > 0 || h2 > 0; }
};

// The berm's side slope, run over rise (0 when the rise is 0).
double BermSlope(const FBarrier& barrier);

// The segment from first to second; step null: the input heights, else the design's step for
// the segment, which moves both ends by the first point's change. Length, area and volume stay
// 0 for a segment that does not count; the volume is worked out for a berm only.
FSegmentMeasure MeasureSegment(const FBarrier& barrier, const FBarrierPoint& first,
                               const FBarrierPoint& second, const int16* step);

// A wall's cost by its area, any other barrier's by its volume, each with the cost per length.
double BarrierCost(const FBarrier& barrier, double area, double volume, double length);

// Rounded to hundreds of dollars: 50 added, truncated toward zero, the remainder of 100 taken
// off (149.99 gives 100, 150 gives 200).
double RoundToHundreds(double cost);

// A stored English quantity in the run's units, through its converter.
template <class Converter>
double InUnits(double english, int16 units) {
    return Converter(static_cast<float32>(english)).Get(units);
}

// The barrier's name and its type letter, W for a wall and B for a berm.
void PutNameAndType(FColumnCells& cells, const FBarrier& barrier);
// Two heights around the average and the length, stored feet in the stream's units.
void PutHeightsAndLength(FColumnCells& cells, double first, double average, double second,
                         double length);

}  // namespace vek
