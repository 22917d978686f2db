// contourzone.h — a contour zone quick to calculate, its tolerance, and the contour command's
// design question answered with a design of the run, for the tests and benchmarks that run
// Calculate Sound Level Contour.
#pragma once
#include <vector>

#include "contour/contcmd.h"
#include "document/zordoc.h"
#include "examples/samplerun.h"
#include "nobject/barrdesn.h"
#include "nobject/fobject.h"
#include "platform/db/ptbase.h"

namespace vek::test {

// A zone over one receiver and nothing to hear: every grid point is quick.
inline SampleStudy QuietZoneStudy() {
    SampleStudy study;
    SampleReceiver r;
    r.name = "R1";
    r.point = {1000, 200, 0};
    study.receivers.push_back(r);
    study.outlines.push_back({kTypeContourZone,
                              "Study Area",
                              {{-100, -250, 0}, {2100, -250, 0}, {2100, 500, 0}, {-100, 500, 0}},
                              0});
    return study;
}

// Every contour zone of the database given the tolerance (a zone calculates at one above 0);
// false when one cannot be read or stored.
inline bool GiveZonesTolerance(PtBase* db, int16 tolerance) {
    std::vector<PtObjectId> zones;
    if (db->ListIds(FContourZone::StaticClassInfo(), zones) != PtOK) return false;
    for (const PtObjectId id : zones) {
        PtObject* o = nullptr;
        if (db->Load(id, o) != PtOK) return false;
        static_cast<FContourZone*>(o)->tolerance_ = tolerance;
        const bool stored = o->Store() == PtOK;
        o->Release();
        if (!stored) return false;
    }
    return true;
}

// The design question answered, as OK answers it, with the design whose id design holds at
// the time it is asked.
inline FContourLaunch LaunchWithDesign(const PtObjectId& design) {
    return [&design](TWindow*, int16, FContourZone&, FZORDocument& document,
                     PtHolder<FBarrierDesign>& first, PtHolder<FBarrierDesign>&) {
        PtObject* o = nullptr;
        if (document.GetDatabase()->Load(design, o) != PtOK) return false;
        first.reset(static_cast<FBarrierDesign*>(o));
        return true;
    };
}

}  // namespace vek::test
