// bargeom.cpp — barrier segment quantities.
#include "tables/bargeom.h"

#include "calcsnd/planegeo.h"

namespace vek {

double BermSlope(const FBarrier& barrier) {
    return barrier.bermRise_ != 0 ? double(barrier.bermRun_) / barrier.bermRise_ : 0.0;
}

FSegmentMeasure MeasureSegment(const FBarrier& barrier, const FBarrierPoint& first,
                               const FBarrierPoint& second, const int16* step) {
    FSegmentMeasure m;
    if (step) {
        // The chosen step sets the first end, and the second end moves by the same amount, so the
        // top keeps its input slope. With input heights 10 and 12 and a step that gives 14, h2 is
        // 14 - 10 + 12 = 16.
        m.h1 = first.GetPerturbedHeight(*step);
        m.h2 = m.h1 - first.height_.Value() + second.height_.Value();
    } else {
        m.h1 = first.height_.Value();
        m.h2 = second.height_.Value();
    }
    if (!m.Counts()) return m;
    m.length = PointDistanceXY(first, second);
    const double d = m.h2 - m.h1;
    // Mean height times length: ends of 10 and 14 over 50 ft give (4 / 2 + 10) * 50 = 600 square
    // feet.
    m.area = (d / 2.0 + m.h1) * m.length;
    if (barrier.barrierType_ != kBarrierWall) {
        const double w = barrier.bermTopWidth_.Value();
        const double s = BermSlope(barrier);
        // The cross-section h * w + s * h * h integrated along the segment while h runs evenly
        // from h1 to h2; 27 turns cubic feet into cubic yards. With both ends 10, w = 3, s = 2 and
        // length 27, the result is 30 + 200 = 230.
        m.volume = m.length *
                   (s * d * d / 3.0 + d * w / 2.0 + (d * s + w) * m.h1 + m.h1 * m.h1 * s) / 27.0;
    }
    return m;
}

double BarrierCost(const FBarrier& barrier, double area, double volume, double length) {
    const double perLength = length * barrier.additionalCost_.Value();
    if (barrier.barrierType_ == kBarrierWall) return area * barrier.wallCost_.Value() + perLength;
    return volume * barrier.bermCost_.Value() + perLength;
}

double RoundToHundreds(double cost) {
    const auto n = static_cast<int32>(cost + 50.0);
    return static_cast<double>(n - n % 100);
}

void PutNameAndType(FColumnCells& cells, const FBarrier& barrier) {
    cells.Text(barrier.name_.str()).Mark(barrier.barrierType_ == kBarrierWall ? 'W' : 'B');
}

void PutHeightsAndLength(FColumnCells& cells, double first, double average, double second,
                         double length) {
    const int16 units = cells.GetUnits();
    for (double height : {first, average, second})
        cells.Number(InUnits<Float32MetersFeet>(height, units));
    cells.Number(InUnits<Float32MetersFeet>(length, units));
}

}  // namespace vek
