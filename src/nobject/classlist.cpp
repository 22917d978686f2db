/*
 * Gathers the class descriptions of the persistent object model, either appended to a caller's
 * list or in one shared list built on first use. The shared list is filled through the same
 * function that callers use, so both get the same classes in the same order.
 */
#include "nobject/classlist.h"

#include "nobject/barrdesn.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "nobject/prefer.h"
#include "nobject/tldesign.h"
#include "nobject/trafic.h"

namespace vek {

// A new persistent class of the object model needs an entry here besides its PT_CLASS declaration,
// because both lists draw on this one table.
void AddNobjectClasses(PtClassList& list) {
    for (const PtClassInfo* info : {
             &FVehicleFlowStruct::StaticClassInfo(),
             &FTrafficChoice::StaticClassInfo(),
             &FEmissionElementStruct::StaticClassInfo(),
             &FUserDefinedVehicleStruct::StaticClassInfo(),
             &FEmission::StaticClassInfo(),
             &FPoint::StaticClassInfo(),
             &FNamedPoint::StaticClassInfo(),
             &FStructurePoint::StaticClassInfo(),
             &FRoadPoint::StaticClassInfo(),
             &FRoadPortion::StaticClassInfo(),
             &FRoadAdjustment::StaticClassInfo(),
             &FBarrierPoint::StaticClassInfo(),
             &FImageRoadPoint::StaticClassInfo(),
             &FObject::StaticClassInfo(),
             &FPolylineObject::StaticClassInfo(),
             &FAttenuator::StaticClassInfo(),
             &FReceiver::StaticClassInfo(),
             &FRoadway::StaticClassInfo(),
             &FBarrier::StaticClassInfo(),
             &FBuilding::StaticClassInfo(),
             &FElevationLine::StaticClassInfo(),
             &FGroundZone::StaticClassInfo(),
             &FTreeZone::StaticClassInfo(),
             &FContourZone::StaticClassInfo(),
             &FImageRoadway::StaticClassInfo(),
             &FDXFPolyline::StaticClassInfo(),
             &FPreferences::StaticClassInfo(),
             &FPerturb::StaticClassInfo(),
             &FBarrierWrapper::StaticClassInfo(),
             &FLosLine::StaticClassInfo(),
             &FBarrierDesign::StaticClassInfo(),
             &TLSurfacePoint::StaticClassInfo(),
             &TLReceiver::StaticClassInfo(),
             &TLSource::StaticClassInfo(),
             &TLSurface::StaticClassInfo(),
             &TLDesign::StaticClassInfo(),
         })
        list.Add(*info);
}

const PtClassList& NobjectClassList() {
    // The language initialises a local static once, on the first call, even when several threads
    // arrive together. Later calls answer the same object, so callers may keep the reference while
    // the program runs.
    static const PtClassList list = [] {
        PtClassList l;
        AddNobjectClasses(l);
        return l;
    }();
    return list;
}

}  // namespace vek
