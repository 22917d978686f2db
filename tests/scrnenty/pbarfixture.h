// pbarfixture.h — a parallel-barrier design described in a few lines and
// stored into a run's database: cross-section vertices, roadway and analysis
// location points, each member linked to the design and listed in it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "nobject/tldesign.h"
#include "nobject/trafic.h"
#include "platform/db/ptbase.h"

namespace vek::test {

struct PBVertex {
    double x, y;
    double nrc = 0;
};
struct PBPlace {
    double x, y;
};

struct PBDesignSpec {
    std::string name = "D1";
    std::vector<PBVertex> surface = {};  // empty: no cross section
    std::vector<PBPlace> roadways = {};
    std::vector<PBPlace> locations = {};
};

template <class T>
inline T* StoredMember(T* object) {
    EXPECT_EQ(object->Store(), PtOK);
    return object;
}

// One plain point at (x, y), stored and appended to the member's list.
template <class T>
inline void OnePBPoint(PtBase* db, T* member, double x, double y, int16 number) {
    auto* p = new FPoint();
    p->x_.SetValue(static_cast<float32>(x));
    p->y_.SetValue(static_cast<float32>(y));
    p->number_ = number;
    EXPECT_EQ(p->Assign(db), PtOK);
    EXPECT_EQ(p->Store(), PtOK);
    EXPECT_EQ(member->points_.Append(p), PtOK);
    p->Release();
}

// The stored design, loaded and held for the caller. Members are named S1, W1, W2 ...,
// R1, R2 ... and numbered 1, 2 ... in their kinds.
inline TLDesign* MakePBDesign(PtBase* db, const PBDesignSpec& spec) {
    auto* design = new TLDesign();
    design->name_ = spec.name.c_str();
    EXPECT_EQ(design->Assign(db), PtOK);
    if (!spec.surface.empty()) {
        auto* surface = new TLSurface();
        surface->name_ = "S1";
        surface->design_ = design;
        EXPECT_EQ(surface->Assign(db), PtOK);
        int16 number = 0;
        for (const PBVertex& v : spec.surface) {
            auto* p = new TLSurfacePoint();
            p->x_.SetValue(static_cast<float32>(v.x));
            p->y_.SetValue(static_cast<float32>(v.y));
            p->number_ = ++number;
            p->nrc_ = v.nrc;
            EXPECT_EQ(p->Assign(db), PtOK);
            EXPECT_EQ(p->Store(), PtOK);
            EXPECT_EQ(surface->points_.Append(p), PtOK);
            p->Release();
        }
        EXPECT_EQ(design->surfaces_.Append(StoredMember(surface)), PtOK);
        surface->Release();
    }
    int16 number = 0;
    for (const PBPlace& w : spec.roadways) {
        auto* s = new TLSource();
        s->name_ = ("W" + std::to_string(++number)).c_str();
        s->sequenceNumber_ = number;
        s->design_ = design;
        EXPECT_EQ(s->Assign(db), PtOK);
        OnePBPoint(db, s, w.x, w.y, number);
        EXPECT_EQ(design->sources_.Append(StoredMember(s)), PtOK);
        s->Release();
    }
    number = 0;
    for (const PBPlace& l : spec.locations) {
        auto* r = new TLReceiver();
        r->name_ = ("R" + std::to_string(++number)).c_str();
        r->sequenceNumber_ = static_cast<int16>(number + 20);
        r->design_ = design;
        EXPECT_EQ(r->Assign(db), PtOK);
        OnePBPoint(db, r, l.x, l.y, number);
        EXPECT_EQ(design->receivers_.Append(StoredMember(r)), PtOK);
        r->Release();
    }
    return StoredMember(design);
}

// A stored traffic choice with the flows (type, hourly volume, speed in mph) for the roadway,
// which is stored with it.
inline void GivePBTraffic(PtBase* db, TLSource* roadway,
                          const std::vector<std::tuple<int16, int32, float>>& flows) {
    auto* traffic = new FTrafficChoice();
    ASSERT_EQ(traffic->Assign(db), PtOK);
    for (const auto& [type, volume, speed] : flows) {
        auto* flow = new FVehicleFlowStruct(type);
        flow->hourlyVolume_ = volume;
        flow->hourlySpeed_.SetValue(speed);
        ASSERT_EQ(flow->Assign(db), PtOK);
        ASSERT_EQ(flow->Store(), PtOK);
        ASSERT_EQ(traffic->flows_.Append(flow), PtOK);
        flow->Release();
    }
    ASSERT_EQ(traffic->Store(), PtOK);
    roadway->traffic_ = traffic;
    ASSERT_EQ(roadway->Store(), PtOK);
    traffic->Release();
}

// Two walls 10 ft high and 100 ft apart over flat ground, the ground absorptive.
inline std::vector<PBVertex> PBTrench() {
    return {{0, 10, 0}, {0, 0, 0.5}, {100, 0, 0}, {100, 10, 0}};
}

}  // namespace vek::test
