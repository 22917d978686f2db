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

// Ground and tree zones: their outline closes on its first point.
bool IsClosedKind(FDXFConversion kind);

// 1 when the view's ordered selection can become an object, closed or not: no input dialog
// keeps unapplied changes (asked), the selection is not empty and an outline has more than
// one segment; 0 after the message, if any. Nothing is made, attached or numbered.
int16 CanBuildFromDXFPath(FObjectView* view, bool closed);

// The whole command in the view: the selection checked and ordered, the object made and
// filled; 1 when an object was made.
int16 ConvertDXFSelection(FObjectView* view, FDXFConversion kind);

// Gives the new object (attached to the run's database, held by the caller) the points of the
// view's ordered selection of DXF segments, stores it and shows it; 1 when it was built. It
// works inside the view's undoable edit, which the caller opened and ends when it failed.
int16 BuildFromDXFPath(FObjectView* view, FPolylineObject* object);

}  // namespace vek
