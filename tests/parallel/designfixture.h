// designfixture.h — parallel-barrier designs described in a few lines and
// built into a scratch run, the run as the calculation sees it, and the fake
// list views and scripted progress dialogs of the checks.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calcsnd/calcfixture.h"
#include "calcsnd/checkfixture.h"
#include "calcsnd/emit.h"
#include "calcsnd/trafficfixture.h"
#include "nobject/frun.h"
#include "nobject/prefer.h"
#include "nobject/tldesign.h"
#include "nobject/trafic.h"
#include "platform/core/progress.h"

namespace vek::test {

struct SurfaceVertex {
    double x, y;
    double nrc = 0;
};

struct RoadwaySpec {
    double x, y;
    std::vector<Flow> flows = {{0, 1000, 60}, {1, 50, 60}, {2, 50, 60}};
    int16 pavement = kPavementAverage;
    bool traffic = true;  // false: no traffic choice at all
};

struct LocationSpec {
    double x, y;
};

struct DesignSpec {
    std::vector<SurfaceVertex> surface;  // empty: no cross section
    std::vector<LocationSpec> locations;
    std::vector<RoadwaySpec> roadways;
    int surfaces = 1;  // more than one: copies of the first
};

// Two reflective walls 10 ft high, 100 ft apart, over flat ground at 0 ft,
// drawn from the top of the left wall to the top of the right one.
inline std::vector<SurfaceVertex> Trench(double width = 100, double height = 10, double wallNrc = 0,
                                         double groundNrc = 0) {
    return {{0, height, wallNrc}, {0, 0, groundNrc}, {width, 0, wallNrc}, {width, height, wallNrc}};
}

// The run as the calculation and the check see it, with the guard's answer
// chosen by the test and the notifications kept.
class DesignRun : public TestRun {
public:
    using TestRun::TestRun;
    bool SuspendTransaction(uint32 applyPrompt, uint32 savePrompt, unsigned) override {
        prompts = {applyPrompt, savePrompt};
        ++suspends;
        return allow;
    }
    void ResumeTransaction() override { ++resumes; }
    void NotifyRunViews(int code) override { notifications.push_back(code); }

    bool allow = true;
    int suspends = 0, resumes = 0;
    std::vector<uint32> prompts;
    std::vector<int> notifications;
};

class DesignTest : public TrafficRunTest {
protected:
    void SetUp() override {
        TrafficRunTest::SetUp();
        auto run = std::make_unique<DesignRun>(&db_);
        guard_ = run.get();
        run_ = std::move(run);
    }

    // One plain point at (x, y), stored, appended to the object's list.
    template <class T>
    void OnePoint(T* object, double x, double y, int16 number) {
        auto* p = new FPoint();
        Place(*p, x, y);
        p->number_ = number;
        EXPECT_EQ(p->Assign(&db_), PtOK);
        EXPECT_EQ(p->Store(), PtOK);
        EXPECT_EQ(object->points_.Append(p), PtOK);
        p->Release();
    }

    // A stored design with the described members, named S1, R1, R2 ..., W1, W2 ...
    TLDesign* Design(const DesignSpec& spec) {
        auto* design = new TLDesign();
        design->name_ = "D1";
        EXPECT_EQ(design->Assign(&db_), PtOK);
        for (int n = 0; n < (spec.surface.empty() ? 0 : spec.surfaces); ++n) {
            auto* surface = new TLSurface();
            surface->name_ = ("S" + std::to_string(n + 1)).c_str();
            surface->design_ = design;
            EXPECT_EQ(surface->Assign(&db_), PtOK);
            int16 number = 0;
            for (const SurfaceVertex& v : spec.surface) {
                auto* p = new TLSurfacePoint();
                Place(*p, v.x, v.y);
                p->number_ = ++number;
                p->nrc_ = v.nrc;
                EXPECT_EQ(p->Assign(&db_), PtOK);
                EXPECT_EQ(p->Store(), PtOK);
                EXPECT_EQ(surface->points_.Append(p), PtOK);
                p->Release();
            }
            EXPECT_EQ(design->surfaces_.Append(Stored(surface)), PtOK);
        }
        int16 number = 0;
        for (const LocationSpec& l : spec.locations) {
            auto* r = new TLReceiver();
            r->name_ = ("R" + std::to_string(++number)).c_str();
            r->design_ = design;
            EXPECT_EQ(r->Assign(&db_), PtOK);
            OnePoint(r, l.x, l.y, number);
            EXPECT_EQ(design->receivers_.Append(Stored(r)), PtOK);
        }
        number = 0;
        for (const RoadwaySpec& w : spec.roadways) {
            auto* s = new TLSource();
            s->name_ = ("W" + std::to_string(++number)).c_str();
            s->design_ = design;
            s->pavementType_ = w.pavement;
            if (w.traffic) s->traffic_ = Traffic(w.flows);
            EXPECT_EQ(s->Assign(&db_), PtOK);
            OnePoint(s, w.x, w.y, number);
            EXPECT_EQ(design->sources_.Append(Stored(s)), PtOK);
        }
        return Stored(design);
    }

    // Deletes the traffic choice of roadway i (0-based), leaving its reference behind.
    bool DeleteTrafficOf(TLDesign* design, long i) {
        TLSourceOnDemandLSet sources = design->sources_;
        TLSource* loaded = nullptr;
        if (sources.Get(loaded, i, PtSTART) != PtOK) return false;
        PtHolder<TLSource> source(loaded);
        FTrafficChoice* traffic = nullptr;
        if (source->traffic_.Get(traffic) != PtOK) return false;
        const int16 st = traffic->Delete();
        traffic->Release();
        return st == PtOK;
    }

    // The stored results of the design's locations, in order.
    std::vector<float32> StoredResults(TLDesign* design) {
        std::vector<float32> out;
        TLReceiverOnDemandLSet list = design->receivers_;
        TLReceiver* r = nullptr;
        for (int16 st = list.Get(r, 0, PtSTART); st == PtOK; st = list.Get(r, 1, PtCURRENT)) {
            out.push_back(r->result_);
            r->Release();
        }
        return out;
    }

    DesignRun* guard_ = nullptr;  // run_, with what its guard was asked
};

}  // namespace vek::test
