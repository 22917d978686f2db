// dxfconv.h — Input | Convert DXF Segments to: the selected DXF segments of a view, joined into
// one chain, become the points of a new roadway, barrier, building row, terrain line, ground
// zone or tree zone (a selected DXF point a receiver), as one undoable edit of the view.
#pragma once
#include "platform/core/types.h"

namespace vek {

class FObjectView;
class FPolylineObject;

// The object kinds a conversion makes, by their commands.
enum class FDXFConversion {
    Roadway,
    Barrier,
    BuildingRow,
    TerrainLine,
    GroundZone,
    TreeZone,
    Receiver
};

// The whole command in the view: the selection checked and ordered, the object made and
// filled; 1 when an object was made.
int16 ConvertDXFSelection(FObjectView* view, FDXFConversion kind);

// Gives the new object (attached to the run's database, held by the caller) the points of the
// view's ordered selection of DXF segments, stores it and shows it; 1 when it was built.
int16 BuildFromDXFPath(FObjectView* view, FPolylineObject* object);

}  // namespace vek
