// tablecols.h — a table's columns, described once: each column's title lines and unit, its width,
// how its cells stand and the decimals of its numbers. A table's template takes its widths, its
// title cells and its units row from the list; the table's rows take from the same list how many
// cells a row has, each number's decimals and each cell's alignment.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/types.h"

namespace vek {

// How a column's cells stand: texts on the left, numbers on the right, one-letter marks centred.
enum class CellAlign : uint8_t { kText, kNumber, kMark };

struct TableColumn {
    // The column's cells in the title rows, the top one first (where they stand is the
    // template's choice); a heading over several columns stands in the first of them.
    std::vector<const char*> titles;
    const char* unit = "";  // the units row's cell, placeholders and all
    float width = 0;        // average characters
    CellAlign align = CellAlign::kText;
    int decimals = 0;  // of the column's numbers that have decimals
};
using TableColumns = std::vector<TableColumn>;

// Sound Levels, for the run and for a barrier design; its summary lines stand under the
// dwelling units column and the ones after it, at the noise reduction's decimals.
const TableColumns& SoundLevelsColumns();
constexpr int32 kSoundLevelsDwellingUnits = 3;
constexpr int32 kSoundLevelsNoiseReduction = 11;

// The diagnoses and the barrier and segment descriptions, of the run or of a barrier design; the
// noise reduction coefficients and the structure barriers.
const TableColumns& DiagnosisByBarrierColumns();
const TableColumns& DiagnosisByVehicleColumns();
const TableColumns& BarrierDetailsColumns();
const TableColumns& BarrierSegmentColumns();
const TableColumns& ReflectorBarrierColumns();
const TableColumns& StructureBarrierColumns();
// The input tables (Tables > Sound-level Input).
const TableColumns& RoadwayColumns();
const TableColumns& ReceiverColumns();
const TableColumns& AdjustmentColumns();
const TableColumns& GroundZoneColumns();
const TableColumns& TreeZoneColumns();
const TableColumns& BuildingRowColumns();
const TableColumns& BarrierColumns();
const TableColumns& ContourZoneColumns();
const TableColumns& TerrainLineColumns();
// The traffic tables of an entry type (0 hourly volumes, 1 hourly percentages, 2 Ldn, 3 Lden).
const TableColumns& TrafficColumns(int16 trafficType);
// The parallel-barrier design's analysis locations, cross section and roadways.
const TableColumns& ParallelLocationColumns();
const TableColumns& ParallelCrossColumns();
const TableColumns& ParallelRoadwayColumns();

}  // namespace vek
