// trafficfixture.h — a scratch run seen as the calculation sees it (FRun), with
// builders of traffic, roadways and user-defined vehicles.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "calcfixture.h"
#include "calcsnd/emit.h"
#include "calcsnd/energy.h"
#include "nobject/frun.h"
#include "nobject/prefer.h"
#include "nobject/trafic.h"

namespace vek::test {

// The run of the fixture's database; preferences and emission are made on
// first use. Its calculation context is in force while it exists.
class TestRun : public FRun {
public:
    explicit TestRun(PtBase* db) : inForce_(context), db_(db) {}
    ~TestRun() override {
        if (preferences_) preferences_->Release();
        if (emission_) emission_->Release();
    }

    PtBase* GetDatabase() const override { return db_; }
    FPreferences* LoadPreferences() override {
        if (!preferences_) {
            preferences_ = new FPreferences();
            EXPECT_EQ(preferences_->Assign(db_), PtOK);
            EXPECT_EQ(preferences_->Store(), PtOK);
        }
        preferences_->Hold();
        return preferences_;
    }
    FEmission* GetEmission() override {
        if (!emission_) {
            emission_ = new FEmission();
            EXPECT_EQ(emission_->Assign(db_), PtOK);
            for (int16 slot = kUser1; slot <= kUser4; ++slot) {
                auto* e = new FEmissionElementStruct();
                e->vehicleType_ = slot;
                e->emission_.similarType_ = kNoVehicleType;
                EXPECT_EQ(e->Assign(db_), PtOK);
                EXPECT_EQ(e->Store(), PtOK);
                emission_->elements_.Append(e);
                e->Release();
            }
            EXPECT_EQ(emission_->Store(), PtOK);
        }
        emission_->Hold();
        return emission_;
    }
    int16 GetUnits() const override { return 0; }
    const std::string& GetRunTitle() const override { return title_; }
    bool SuspendTransaction(uint32, uint32, unsigned) override { return true; }
    void ResumeTransaction() override {}
    void NotifyRunViews(int) override {}

    // Sets the run's traffic entry type.
    void SetEntryType(int16 type) {
        PtHolder<FPreferences> p = GetPreferences();
        p->trafficEntryType_ = type;
        EXPECT_EQ(p->Store(), PtOK);
        p.reset();
    }
    // Rewrites the element of the slot (5 to 8) and loads the user vehicles.
    void SetUserVehicle(int16 slot, int16 similar, float32 slope, float32 reference,
                        float32 minimum) {
        FEmission* emission = GetEmission();
        FEmissionElementStruct* e = nullptr;
        ASSERT_EQ(emission->elements_.Get(e, slot - kUser1, PtSTART), PtOK);
        e->vehicleType_ = slot;
        e->emission_ = {similar, slope, reference, minimum};
        EXPECT_EQ(e->Store(), PtOK);
        e->Release();
        emission->Release();
        LoadUserDefinedVehicles(context, this);
    }

    FCalcContext context;

private:
    FCalcContextScope inForce_;
    PtBase* db_;
    FPreferences* preferences_ = nullptr;
    FEmission* emission_ = nullptr;
    std::string title_ = "run";
};

// One flow entered as hourly volume and speed.
struct Flow {
    int16 type;
    int32 volume;
    float32 speed;
};

struct RoadPointSpec {
    double x, y, z;
    std::vector<Flow> flows;  // the traffic of the segment beginning here
    int16 pavement = kPavementAverage;
};

class TrafficRunTest : public CalcRunTest {
protected:
    void SetUp() override {
        CalcRunTest::SetUp();
        run_ = std::make_unique<TestRun>(&db_);
        LoadUserDefinedVehicles(run_->context, run_.get());  // every slot empty
    }
    void TearDown() override {
        run_.reset();
        kept_.clear();
        CalcRunTest::TearDown();
    }

    // A stored traffic choice with the flows, in order.
    FTrafficChoice* Traffic(const std::vector<Flow>& flows) {
        auto* choice = new FTrafficChoice();
        EXPECT_EQ(choice->Assign(&db_), PtOK);
        for (const Flow& f : flows) {
            auto* flow = new FVehicleFlowStruct(f.type);
            flow->hourlyVolume_ = f.volume;
            flow->hourlySpeed_.SetValue(f.speed);
            EXPECT_EQ(flow->Assign(&db_), PtOK);
            EXPECT_EQ(flow->Store(), PtOK);
            choice->flows_.Append(flow);
            flow->Release();
        }
        return Stored(choice);
    }

    FRoadPoint* RoadPoint(double x, double y, double z, FTrafficChoice* traffic,
                          int16 pavement = kPavementAverage) {
        auto* p = new FRoadPoint();
        Place(*p, x, y, z);
        p->pavementType_ = pavement;
        if (traffic) p->traffic_ = traffic;
        return Stored(p);
    }

    // A stored roadway with its points; every point but the last has traffic.
    FRoadway* Roadway(const std::string& name, const std::vector<RoadPointSpec>& points,
                      int16 device = kControlNone, float32 constraint = 0, int16 percent = 100) {
        auto* roadway = new FRoadway();
        roadway->name_ = name.c_str();
        roadway->controlDevice_ = device;
        roadway->speedConstraint_.SetValue(constraint);
        roadway->percentAffected_ = percent;
        EXPECT_EQ(roadway->Assign(&db_), PtOK);
        for (const RoadPointSpec& s : points) {
            FRoadPoint* p =
                RoadPoint(s.x, s.y, s.z, s.flows.empty() ? nullptr : Traffic(s.flows), s.pavement);
            roadway->points_.Append(p);
        }
        return Stored(roadway);
    }

    // A new road segment from point i to point i + 1 of the roadway (the caller holds it).
    FRoadSegment* NewRoadSegment(FRoadway* roadway, long i) {
        FRoadPoint *a = nullptr, *b = nullptr;
        EXPECT_EQ(roadway->points_.Get(a, i, PtSTART), PtOK);
        EXPECT_EQ(roadway->points_.Get(b, i + 1, PtSTART), PtOK);
        auto* segment = new FRoadSegment(roadway, a, b);
        if (a) a->Release();
        if (b) b->Release();
        return segment;
    }

    FReceiver* Receiver(double x, double y, double z = 0) {
        auto* receiver = new FReceiver();
        EXPECT_EQ(receiver->Assign(&db_), PtOK);
        auto* p = new FPoint();
        Place(*p, x, y, z);
        EXPECT_EQ(p->Assign(&db_), PtOK);
        EXPECT_EQ(p->Store(), PtOK);
        receiver->points_.Append(p);
        p->Release();
        return Stored(receiver);
    }

    std::unique_ptr<TestRun> run_;
};

}  // namespace vek::test
