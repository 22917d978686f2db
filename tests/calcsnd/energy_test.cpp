#include "calcsnd/energy.h"

#include <gtest/gtest.h>

#include "calcsnd/noiseman.h"
#include "trafficfixture.h"

namespace vek::test {
namespace {

class FreeEnergyRun : public TrafficRunTest {
protected:
    long RunTimeCount() {
        long n = -1;
        EXPECT_EQ(db_.Count(FRunTime::StaticClassInfo(), n), PtOK);
        return n;
    }
    // What the calculation does before each segment's legs: every run-time
    // object leaves the run.
    void DeleteRunTimeObjects() {
        FRunTimeAllSet set(&db_);
        for (;;) {
            FRunTime* o = nullptr;
            if (set.Get(o, 0, PtSTART) != PtOK) break;
            ASSERT_EQ(o->Delete(), PtOK);
            o->Release();
        }
        EXPECT_EQ(RunTimeCount(), 0);
    }
    const FRoadway* RoadwayOf(const FFreeEnergy* entry) {
        return dynamic_cast<const FRoadway*>(entry->GetSegment()->GetOwner());
    }
};

// One entry per pair of consecutive road points; a roadway of one point has none.
TEST_F(FreeEnergyRun, OneEntryPerRoadSegment) {
    const std::vector<Flow> autos = {{kAutomobiles, 1000, 60}};
    Roadway("Three", {{0, 0, 0, autos}, {100, 0, 0, autos}, {200, 0, 0, {}}});
    Roadway("One", {{0, 100, 0, autos}});
    {
        FFreeEnergyList list(run_.get(), nullptr, 0);
        EXPECT_EQ(list.GetStatus(), PtOK);
        ASSERT_EQ(list.GetEntries().size(), 2u);
        for (const auto& entry : list.GetEntries())
            EXPECT_EQ(dynamic_cast<FRoadSegment*>(entry->GetSegment())->GetRoadway()->name_.str(),
                      "Three");
        EXPECT_EQ(RunTimeCount(), 4);  // two segments and their entries
    }
    EXPECT_EQ(RunTimeCount(), 0);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// Sides of a square of 100 ft around the receiver, each seen under 90 degrees
// from 50 ft: geometry factor (pi/2) / 3.1415926 = 0.5000000085.
// Automobiles 1000/h at 60 on Average give 1000-Hz energy 2723440.70 (level
// 75.383097 dB, spectral terms -8102.318054, 51478.977600, -134081.107380,
// 182244.592062, -136116.017055, 52971.381189, -8403.471684 = -7.963322 dB,
// 10^6.7419775 * 1000/60 * 0.0296), so each such side brings 1361720.37; the
// side with 8000/h brings eight times that. Highest first, equal ones (two
// roadways along the same side) in the order they were built.
TEST_F(FreeEnergyRun, OrderAndCutOff) {
    Roadway("North", {{-50, 50, 0, {{kAutomobiles, 1000, 60}}}, {50, 50, 0, {}}});
    Roadway("South", {{-50, 50, 0, {{kAutomobiles, 1000, 60}}}, {50, 50, 0, {}}});
    Roadway("East", {{50, 50, 0, {{kAutomobiles, 8000, 60}}}, {50, -50, 0, {}}});
    FReceiver* receiver = Receiver(0, 0);
    FFreeEnergyList list(run_.get(), nullptr, 0);
    ASSERT_EQ(list.Compute(receiver), PtOK);
    const FFreeEnergyEntries& e = list.GetEntries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(RoadwayOf(e[0].get())->name_.str(), "East");
    EXPECT_EQ(RoadwayOf(e[1].get())->name_.str(), "North");
    EXPECT_EQ(RoadwayOf(e[2].get())->name_.str(), "South");
    EXPECT_NEAR(e[1]->energy_, 1361720.37, 0.2);
    EXPECT_FLOAT_EQ(e[0]->energy_, 8 * e[1]->energy_);
    EXPECT_EQ(e[2]->energy_, e[1]->energy_);

    // Energies 8, 1 and 1 (in units of one side): after the first, 2 remain.
    const float32 unit = e[1]->energy_;
    EXPECT_EQ(list.GetCurrent(), e[0].get());
    EXPECT_FLOAT_EQ(list.GetTotal(), 10 * unit);
    EXPECT_FLOAT_EQ(list.GetRemaining(), 2 * unit);
    list.Next(0.5f * unit);  // 2 * 10 >= 0.5: on to the next
    EXPECT_EQ(list.GetStatus(), PtOK);
    EXPECT_EQ(list.GetCurrent(), e[1].get());
    EXPECT_NEAR(list.GetRemaining(), unit, 1e-6 * list.GetTotal());  // float sums

    list.First();
    list.Next(25 * unit);  // 2 * 10 < 25: the rest cannot matter
    EXPECT_EQ(list.GetStatus(), kEndOfSet);
    EXPECT_EQ(list.GetCurrent(), e[0].get());

    // The next receiver starts a new walk, to the end of the list.
    ASSERT_EQ(list.Compute(receiver), PtOK);
    list.Next(0);
    list.Next(0);
    EXPECT_EQ(list.GetStatus(), PtOK);
    list.Next(0);
    EXPECT_EQ(list.GetStatus(), kEndOfSet);
}

// The receiver's own adjustment for a segment: +10 dB multiplies its energy
// by 10, and no entry (0 dB) leaves it as it is.
TEST_F(FreeEnergyRun, ReceiverAdjustment) {
    FRoadway* north = Roadway("North", {{-50, 50, 0, {{kAutomobiles, 1000, 60}}}, {50, 50, 0, {}}});
    Roadway("South", {{50, -50, 0, {{kAutomobiles, 1000, 60}}}, {-50, -50, 0, {}}});
    FReceiver* receiver = Receiver(0, 0);
    FRoadPoint* start = nullptr;
    ASSERT_EQ(north->points_.Get(start, 0, PtSTART), PtOK);
    auto* adjustment = new FRoadAdjustment(north, start, 1000);
    start->Release();
    ASSERT_EQ(adjustment->Assign(&db_), PtOK);
    ASSERT_EQ(adjustment->Store(), PtOK);
    receiver->adjustments_.Append(adjustment);
    adjustment->Release();

    FFreeEnergyList list(run_.get(), nullptr, 0);
    ASSERT_EQ(list.Compute(receiver), PtOK);
    const FFreeEnergyEntries& e = list.GetEntries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(RoadwayOf(e[0].get())->name_.str(), "North");
    EXPECT_DOUBLE_EQ(GetRoadAdjustment(receiver, e[0]->GetSegment()), 10.0);
    EXPECT_DOUBLE_EQ(GetRoadAdjustment(receiver, e[1]->GetSegment()), 0.0);
    EXPECT_NEAR(e[1]->energy_, 1361720.37, 0.2);
    EXPECT_FLOAT_EQ(e[0]->energy_, 10 * e[1]->energy_);
}

// The list and the noise manager go on using the segments and their speed
// overrides after the calculation has deleted its run-time objects from the
// run, and the list's end deletes nothing twice.
TEST_F(FreeEnergyRun, EntriesOutliveTheRunTimeObjectsOfTheRun) {
    const std::vector<Flow> autos = {{kAutomobiles, 1000, 60}};
    Roadway("Stop", {{0, 50, 0, autos}, {500, 50, 0, autos}, {1000, 50, 0, {}}}, kControlStop, 0,
            100);
    FReceiver* receiver = Receiver(250, 0);
    FNoiseManager manager(run_.get());
    {
        FFreeEnergyList list(run_.get(), nullptr, 0);
        ASSERT_EQ(list.GetEntries().size(), 2u);
        EXPECT_EQ(RunTimeCount(), 6);  // with the two traffic overrides
        DeleteRunTimeObjects();
        ASSERT_EQ(list.Compute(receiver), PtOK);
        EXPECT_GT(list.GetTotal(), 0.0f);

        auto* segment = dynamic_cast<FRoadSegment*>(list.GetEntries()[0]->GetSegment());
        ASSERT_NE(segment->GetTrafficOverride(), nullptr);
        segment->AddToNoiseManager(&manager);
        manager.ComputeAcceleratingEmissions(0.0f, 1.0f);
        EXPECT_GT(manager.AcceleratingEnergy()[kAutomobiles][0][kNoise1000HzBand], 0.0);
        manager.Reset();
    }
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// A flow with traffic and no speed is named to the user once, when the
// segments are built, and the calculation goes on without it.
TEST_F(FreeEnergyRun, BadSpeedsAreReportedOnce) {
    Roadway("Ramp", {{0, 50, 0, {{kAutomobiles, 100, 0}, {kBuses, 10, 40}}}, {100, 50, 0, {}}});
    FReceiver* receiver = Receiver(50, 0);
    FFreeEnergyList list(run_.get(), nullptr, 0);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Calculate Sound");
    EXPECT_NE(boxes_->Boxes()[0].text.find(
                  "Bad traffic speed: Ramp::point vehicle=Automobile volume=LAeq1h Hourly"),
              std::string::npos);
    ASSERT_EQ(list.Compute(receiver), PtOK);
    EXPECT_GT(list.GetTotal(), 0.0f);  // the buses
    EXPECT_EQ(boxes_->Boxes().size(), 1u);
}

// An image roadway mirrored in a barrier: its segment finds the road segment
// it mirrors and takes its traffic, but sees the receiver from where it lies.
TEST_F(FreeEnergyRun, ImageSegments) {
    FRoadway* road = Roadway("Road", {{-50, -50, 0, {{kAutomobiles, 1000, 60}}}, {50, -50, 0, {}}});
    FBarrierPoint* b1 = BarrierPoint(-50, 0, 10, 1, 0, 0);
    FBarrierPoint* b2 = BarrierPoint(50, 0, 10, 1, 0, 0);
    auto* barrier = new FBarrier();
    ASSERT_EQ(barrier->Assign(&db_), PtOK);
    barrier->points_.Append(b1);
    barrier->points_.Append(b2);
    Stored(barrier);
    FRoadPoint *r1 = nullptr, *r2 = nullptr;
    ASSERT_EQ(road->points_.Get(r1, 0, PtSTART), PtOK);
    ASSERT_EQ(road->points_.Get(r2, 1, PtSTART), PtOK);
    auto* i1 = new FImageRoadPoint(b1, r1);
    auto* i2 = new FImageRoadPoint(b2, r2);
    r1->Release();
    r2->Release();
    Place(*i1, -50, 50);
    Place(*i2, 50, 50);
    Stored(i1);
    Stored(i2);
    auto* image = Stored(new FImageRoadway(barrier, road));

    FFreeEnergyList list(run_.get(), nullptr, 0);
    ASSERT_EQ(list.GetEntries().size(), 1u);
    PtHolder<FImageSegment> segment(new FImageSegment(image, i1, i2));
    ASSERT_EQ(segment->GetRoadSegment(), list.GetEntries()[0]->GetSegment());

    // From (0, 100) the image side is seen under 90 degrees from 50 ft, as the
    // road's own side is from (0, 0).
    FReceiver* receiver = Receiver(0, 100);
    FPoint at;
    Place(at, 0, 100);
    EXPECT_NEAR(segment->FreeFieldEnergy(receiver, &at, kEntryHourly), 1361720.37, 0.2);
    PtHolder<FTrafficChoice> traffic(segment->GetTrafficChoice());
    EXPECT_NE(traffic.get(), nullptr);

    PtHolder<FSegment> onRoad(RoadSegmentOfImage(segment.get()));
    ASSERT_TRUE(onRoad);
    EXPECT_EQ(onRoad->GetOwner(), road);
    EXPECT_EQ(onRoad->GetStart()->GetId(), i1->roadPoint_.GetId());
    PtHolder<FSegment> reflector(ReflectorSegmentOfImage(segment.get()));
    ASSERT_TRUE(reflector);
    EXPECT_EQ(reflector->GetOwner(), barrier);
    EXPECT_EQ(reflector->GetEnd(), b2);
    EXPECT_EQ(RoadSegmentOfImage(list.GetEntries()[0]->GetSegment()), nullptr);
}

}  // namespace
}  // namespace vek::test
