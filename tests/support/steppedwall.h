// steppedwall.h — the study of the barrier design tests: one wall of three points along y = 0
// from x 0 to 200 (10 ft high, 2 steps up and 1 down of 2 ft), the receivers and the roadway a
// test puts beside it, and a new design of the run's wall and receivers.
#pragma once
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "document/zordoc.h"
#include "examples/samplerun.h"
#include "nobject/barrdesn.h"

namespace vek::test {

inline SampleStudy SteppedWallStudy(float32 ground, std::vector<SampleReceiver> receivers,
                                    std::vector<SampleVertex> road) {
    SampleStudy study;
    SampleBarrier wall;
    wall.name = "W";
    wall.points = {{0, 0, ground}, {100, 0, ground}, {200, 0, ground}};
    wall.heightFeet = 10;
    wall.stepsUp = 2;
    wall.stepsDown = 1;
    wall.incrementFeet = 2;
    study.barriers.push_back(wall);
    study.receivers = std::move(receivers);
    SampleRoadway roadway;
    roadway.name = "Road";
    roadway.points = std::move(road);
    study.roadways.push_back(roadway);
    return study;
}

// A design, assigned to the run's database but not stored, of the run's first barrier (its
// wrapper stored, its id in wrapperId when asked), every receiver and, withRoadway, the first
// roadway. The caller holds it.
inline FBarrierDesign* NewSteppedWallDesign(FZORDocument& doc, float32 subsourceHeight,
                                            bool withRoadway, PtObjectId* wrapperId = nullptr) {
    PtBase* db = doc.GetDatabase();
    auto* design = new FBarrierDesign;
    design->subsourceHeight_ = subsourceHeight;
    FBarrier* barrier = doc.GetFirstMember(doc.barrierSet.get());
    auto* wrapper = new FBarrierWrapper(barrier);
    wrapper->Assign(db);
    EXPECT_EQ(wrapper->Store(), PtOK);
    if (wrapperId) *wrapperId = wrapper->GetId();
    design->wrappers_.Append(wrapper);
    wrapper->Release();
    barrier->Release();
    for (long i = 0; i < doc.receiverSet->GetNum(); ++i) {
        PtObject* r = nullptr;
        doc.receiverSet->GetMember(r, i, PtSTART);
        design->receivers_.Append(dynamic_cast<FReceiver*>(r));
        r->Release();
    }
    if (withRoadway) {
        FRoadway* roadway = doc.GetFirstMember(doc.roadwaySet.get());
        design->roadways_.Append(roadway);
        roadway->Release();
    }
    design->Assign(db);
    return design;
}

}  // namespace vek::test
