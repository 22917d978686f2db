/*
 * Builds the class list that a calculated run is opened with. AddCalcsndClasses appends to a list
 * the caller supplies, and CalculatedRunClasses puts the object model's classes first, then these,
 * in one shared list.
 */
#include "calcsnd/classlist.h"

#include "calcsnd/energy.h"
#include "calcsnd/intersct.h"
#include "calcsnd/legs.h"
#include "calcsnd/results.h"
#include "calcsnd/runtime.h"
#include "calcsnd/speeds.h"
#include "nobject/classlist.h"

namespace vek {

void AddCalcsndClasses(PtClassList& list) {
    list.Add(FReceiverResults::StaticClassInfo());
    list.Add(FPerturbVectorResult::StaticClassInfo());
    list.Add(FPerturbMatrixResult::StaticClassInfo());
    list.Add(FRunTime::StaticClassInfo());
    list.Add(FSegment::StaticClassInfo());
    list.Add(FLeg::StaticClassInfo());
    list.Add(FIntersect::StaticClassInfo());
    list.Add(FIntersectPackage::StaticClassInfo());
    list.Add(FVehicleOverride::StaticClassInfo());
    list.Add(FTrafficOverride::StaticClassInfo());
    list.Add(FRoadSegment::StaticClassInfo());
    list.Add(FImageSegment::StaticClassInfo());
    list.Add(FFreeEnergy::StaticClassInfo());
}

const PtClassList& CalculatedRunClasses() {
    // Built during the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing.
    static const PtClassList list = [] {
        PtClassList l;
        AddNobjectClasses(l);
        AddCalcsndClasses(l);
        return l;
    }();
    return list;
}

}  // namespace vek
