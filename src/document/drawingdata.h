// drawingdata.h — the drawing data a run owns, as the run document sees it:
// made for the run and its main window, its layers defined, every entity built.
// The drawing layer supplies the real one through a maker; without a maker a
// run has no drawing data.
#pragma once
#include <functional>
#include <memory>

#include <vector>

#include "platform/core/types.h"
#include "platform/db/ptobject.h"

namespace vek {

class FPolylineObject;
class FZORDocument;

class FDrawingData {
public:
    virtual ~FDrawingData() = default;
    virtual void DefineLayers() = 0;
    virtual void BuildAll() = 0;
    // Builds (uflag KX_ADD), builds again (KX_MODIFY) or removes (KX_DELETE) the entities of
    // one object, so that what a dialog applied or deleted is drawn as the run now holds it.
    // A drawing data that keeps no entities of the run's objects has nothing to do.
    virtual void UpdateObject(FPolylineObject* /*object*/, int16 /*uflag*/,
                              int16 /*onlyIfAbsent*/, int16 /*draw*/) {}
    // Builds the entities of the objects with these ids again from what the run holds of them
    // now: one the run no longer has loses its entities. False when this drawing data cannot;
    // the run then builds a drawing data afresh.
    virtual bool RebuildObjects(const std::vector<PtObjectId>& /*ids*/) { return false; }
    // Takes over from the drawing data this one replaces what was read into it from files
    // rather than built from the run's objects (DXF backgrounds, contours), which a rebuild
    // from the run cannot make again.
    virtual void TakeReadDrawing(FDrawingData& /*previous*/) {}
};

using FDrawingDataMaker = std::function<std::unique_ptr<FDrawingData>(FZORDocument&, TWindow*)>;
// Installs the maker and answers the one it replaces.
FDrawingDataMaker SetDrawingDataMaker(FDrawingDataMaker maker);
std::unique_ptr<FDrawingData> MakeDrawingData(FZORDocument& document, TWindow* owner);

}  // namespace vek
