// The fourth phase of the input check: roadways, barriers, building rows,
// terrain lines and traffic.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calcsnd/inputchk.h"
#include "checkfixture.h"

namespace vek {
namespace {

using test::XYZ;
using Lines = std::vector<std::string>;

class ObjectCheck : public test::InputCheckTest {};

// The grade test would fire on the vertical pair; the degenerate segment gets
// no other test.
TEST_F(ObjectCheck, DegenerateSegmentNamesItsStart) {
    Roadway("Road1", {{0, 0}, {10, 0}, {10, 0, 30}, {20, 0, 30}});
    EXPECT_EQ(Messages(), Lines{"Degenerate segment: Roadway Road1::p2"});
}

// Grades: 11 ft over 10 ft squares to 1.21, above the limit of 1; 10 over 10
// squares to exactly 1, at it.
TEST_F(ObjectCheck, GradeLimit) {
    const struct {
        double rise;
        Lines expected;
    } cases[] = {{11, {"Grade above limit: Roadway Road1::p1"}},
                 {10, {}},
                 {-11, {"Grade above limit: Roadway Road1::p1"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rise);
        Fresh();
        Roadway("Road1", {{0, 0, 100}, {10, 0, 100 + c.rise}});
        EXPECT_EQ(Messages(), c.expected);
    }
}

// Limits 8 to 5 cannot be met: reported once, and no segment's heights are
// measured against them (10 ft would be outside).
TEST_F(ObjectCheck, BadBarrierLimitsSuppressTheHeightChecks) {
    FBarrier* b = Barrier("W1", kBarrierWall, {{0, 0}, {10, 0}, {20, 0}}, 10);
    b->minimumHeight_.SetValue(8);
    b->maximumHeight_.SetValue(5);
    EXPECT_EQ(Messages(), Lines{"Bad Barrier Limits: Barrier W1"});
}

// Both points 10 ft high with increment 1: room down to a minimum of 8 is 2
// steps, room up to a maximum of 12 is 2 steps.
TEST_F(ObjectCheck, PerturbationSteps) {
    const struct {
        int16 down, up;
        double increment, height;
        Lines expected;
    } cases[] = {
        {3, 0, 1, 10, {"Perturbation too low: Barrier W1::p1  Max # down = 2"}},
        {2, 0, 1, 10, {}},
        {0, 3, 1, 10, {"Perturbation too high: Barrier W1::p1  Max # up = 2"}},
        {3,
         3,
         1,
         10,
         {"Perturbation too low: Barrier W1::p1  Max # down = 2",
          "Perturbation too high: Barrier W1::p1  Max # up = 2"}},
        {3, 0, 0, 10, {}},  // no increment: not perturbed
        {0, 0, 1, 13, {"Invalid Segment Height: Barrier W1::p1"}},
        // 2 ft of room in steps of 1e-6 ft are 2,000,000 steps: held at the 16-bit limit.
        {3, 3, 1e-6, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.down << "/" << c.up << " " << c.height);
        Fresh();
        std::vector<FBarrierPoint*> points;
        FBarrier* b = Barrier("W1", kBarrierWall, {{0, 0}, {10, 0}}, c.height, &points);
        b->minimumHeight_.SetValue(8);
        b->maximumHeight_.SetValue(12);
        points[0]->increment_.SetValue(static_cast<float>(c.increment));
        points[0]->stepsDown_ = c.down;
        points[0]->stepsUp_ = c.up;
        EXPECT_EQ(Messages(), c.expected);
    }
}

TEST_F(ObjectCheck, BarriersOnStructures) {
    const struct {
        int16 type, onStructure;
        bool shields;
        Lines expected;
    } cases[] = {
        {kBarrierBerm, 1, false, {"Berm on structure: B1::(1234.5,678)"}},
        {kBarrierBerm, 0, true, {"Berm shielding list not empty: B1::(1234.5,678)"}},
        {kBarrierBerm, 0, false, {}},
        {kBarrierWall,
         1,
         false,
         {"Barrier on structure, and shielding list empty: B1::(1234.5,678)"}},
        {kBarrierWall, 1, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.onStructure);
        Fresh();
        std::vector<FBarrierPoint*> points;
        Barrier("B1", c.type, {{1234.5, 678}, {1300, 678}}, 10, &points);
        points[0]->onStructure_ = c.onStructure;
        if (c.shields) {
            std::vector<FRoadPoint*> road;
            FRoadway* r = Roadway("Road1", {{0, 500}, {100, 500}}, 12, &road);
            ASSERT_EQ(points[0]->shieldedList_.Append(Stored(new FRoadPortion(r, road[0]))), PtOK);
        }
        EXPECT_EQ(Messages(), c.expected);
    }
}

// Who may share a point and who may cross.
TEST_F(ObjectCheck, MeetingsAndCrossings) {
    const struct {
        const char* why;
        void (*build)(ObjectCheck&);
        Lines expected;
    } cases[] = {
        {"roadways meeting at one elevation",
         [](ObjectCheck& t) {
             t.Roadway("R1", {{0, 0}, {10, 0}});
             t.Roadway("R2", {{10, 0}, {10, 10}});
         },
         {}},
        {"roadways meeting at two elevations",
         [](ObjectCheck& t) {
             t.Roadway("R1", {{0, 0}, {10, 0}});
             t.Roadway("R2", {{10, 0, 3}, {10, 10, 3}});
         },
         {"Inconsistent intersection: Roadway R1::p2 and Roadway R2::p1"}},
        {"a roadway meeting a barrier",
         [](ObjectCheck& t) {
             t.Roadway("R1", {{0, 0}, {10, 0}});
             t.Barrier("W1", kBarrierWall, {{10, 0}, {10, 10}});
         },
         {"Illegal intersection: Roadway R1::p2 and Barrier W1::p1"}},
        {"a terrain line ending on a berm's vertex",
         [](ObjectCheck& t) {
             t.Terrain("T1", {{-10, 0}, {0, 0}});
             t.Barrier("B1", kBarrierBerm, {{0, 0}, {0, 10}});
         },
         {"Illegal intersection: Terrain Line T1::p2 and Barrier B1::p1"}},
        {"a terrain line ending on a wall's vertex at its elevation",
         [](ObjectCheck& t) {
             t.Terrain("T1", {{-10, 0}, {0, 0}});
             t.Barrier("W1", kBarrierWall, {{0, 0}, {0, 10}});
         },
         {}},
        {"building rows never share a point",
         [](ObjectCheck& t) {
             t.Building("H1", {{0, 0}, {10, 0}});
             t.Building("H2", {{10, 0}, {10, 10}});
         },
         {"Illegal intersection: Building H1::p2 and Building H2::p1"}},
        {"roadways crossing",
         [](ObjectCheck& t) {
             t.Roadway("R1", {{0, 0}, {10, 0}});
             t.Roadway("R2", {{5, -5}, {5, 5}});
         },
         {"Inconsistent intersection: Roadway R1::p1 and Roadway R2::p1"}},
        {"a roadway crossing a barrier",
         [](ObjectCheck& t) {
             t.Roadway("R1", {{0, 0}, {10, 0}});
             t.Barrier("W1", kBarrierWall, {{5, -5}, {5, 5}});
         },
         {"Illegal intersection: Roadway R1::p1 and Barrier W1::p1"}},
        {"a roadway doubling back",
         [](ObjectCheck& t) {
             t.Roadway("R1", {{0, 0}, {10, 0}, {5, 0}});
         },
         {"Inconsistent intersection: Roadway R1::p1 and Roadway R1::p2"}},
        {"a roadway crossing itself",
         [](ObjectCheck& t) {
             t.Roadway("R1", {{0, 0}, {10, 0}, {10, 10}, {5, -5}});
         },
         {"Inconsistent intersection: Roadway R1::p1 and Roadway R1::p3"}},
        {"the same segment twice",
         [](ObjectCheck& t) {
             t.Roadway("R1", {{0, 0}, {10, 0}});
             t.Roadway("R2", {{10, 0}, {0, 0}});
         },
         {"Duplicate found: Roadway R1::p1 and Roadway R2::p2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Fresh();
        c.build(*this);
        EXPECT_EQ(Messages(), c.expected);
    }
}

// A second roadway starting at the first one's middle vertex at another
// elevation: the vertex is examined as the start of the first roadway's second
// segment only, so it is reported once.
TEST_F(ObjectCheck, SharedInteriorVertexIsReportedOnce) {
    Roadway("R1", {{0, 0}, {10, 0}, {20, 0}});
    Roadway("R2", {{10, 0, 5}, {10, 10, 5}});
    EXPECT_EQ(Messages(), Lines{"Inconsistent intersection: Roadway R1::p2 and Roadway R2::p1"});
}

// Objects without segments between two crossing roadways neither end the pair
// walk nor make it repeat a pair.
TEST_F(ObjectCheck, ObjectsWithoutSegmentsDoNotDisturbThePairWalk) {
    Roadway("R1", {{0, 0}, {10, 0}});
    Roadway("R2", {});
    Roadway("R3", {{50, 50}});
    Terrain("T1", {});
    Roadway("R4", {{5, -5}, {5, 5}});
    // They are reported as too few points and nothing else.
    EXPECT_EQ(Messages(), (Lines{"Inconsistent intersection: Roadway R1::p1 and Roadway R4::p1",
                                 "Too few points: Roadway R2", "Too few points: Roadway R3",
                                 "Too few points: Terrain Line T1"}));
}

// A wall standing on a berm's top with the same plan positions is accepted;
// with perturbation steps on the berm their shared start points differ in z.
TEST_F(ObjectCheck, WallOnBerm) {
    for (const int16 stepsUp : {0, 2}) {
        SCOPED_TRACE(stepsUp);
        Fresh();
        std::vector<FBarrierPoint*> berm;
        Barrier("B1", kBarrierBerm, {{0, 0}, {10, 0}}, 5, &berm);
        berm[0]->stepsUp_ = stepsUp;
        Barrier("W1", kBarrierWall, {{0, 0, 5}, {10, 0, 5}}, 10);
        const Lines expected =
            stepsUp ? Lines{"Inconsistent intersection: Barrier B1::p1 and Barrier W1::p1"}
                    : Lines{};
        EXPECT_EQ(Messages(), expected);
    }
}

TEST_F(ObjectCheck, MayMeetTable) {
    FBarrier wall, berm;
    berm.barrierType_ = kBarrierBerm;
    FRoadway road;
    FBuilding row;
    FElevationLine line;
    auto shape = [](FPolylineObject& o) {
        FCheckShape s;
        s.object = &o;
        s.type = o.GetTypeCode();
        return s;
    };
    const FCheckShape r = shape(road), w = shape(wall), b = shape(berm), h = shape(row),
                      t = shape(line);
    const struct {
        const FCheckShape &first, &second;
        bool may;
    } cases[] = {
        {r, r, true},  {r, w, false}, {r, h, false}, {r, t, true},  {w, r, false}, {w, b, true},
        {w, h, false}, {w, t, true},  {b, t, false}, {h, h, false}, {h, t, true},  {t, r, true},
        {t, w, true},  {t, b, false}, {t, h, true},  {t, t, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayMeet(c.first, c.second), c.may) << c.first.type << " " << c.second.type;
}

// --- traffic --------------------------------------------------------------------------

class TrafficCheck : public test::InputCheckTest {
protected:
    Lines Check(const std::vector<FVehicleFlowStruct>& flows) {
        std::vector<FRoadPoint*> points;
        Roadway("Road1", {{0, 0}, {100, 0}}, 12, &points);
        GiveTraffic(points[0], flows);
        return Messages();
    }
    static FVehicleFlowStruct Percent(int16 type, int16 percent, float speed) {
        FVehicleFlowStruct f(type);
        f.percentOfTotal_ = percent;
        f.percentSpeed_.SetValue(speed);
        return f;
    }
};

TEST_F(TrafficCheck, Vehicles) {
    const struct {
        const char* why;
        std::vector<FVehicleFlowStruct> flows;
        Lines expected;
    } cases[] = {
        {"clean", {Hourly(0, 100, 55), Hourly(2, 10, 50)}, {}},
        {"automobiles twice",
         {Hourly(0, 100, 55), Hourly(0, 50, 55)},
         {"Repeated Vehicle In Traffic: Road1::p1 vehicle=Automobile"}},
        {"a user vehicle the run does not define",
         {Hourly(5, 100, 55)},
         {"Undefined Vehicle In Traffic: Road1::p1 vehicle=User vehicle 1"}},
        {"no vehicle type",
         {Hourly(9, 0, 0)},
         {"Undefined Vehicle In Traffic: Road1::p1 vehicle=<unknown>"}},
        {"a stray type",
         {Hourly(40, 0, 0)},
         {"Undefined Vehicle In Traffic: Road1::p1 vehicle=<unknown>"}},
        {"volume without speed",
         {Hourly(0, 100, 0)},
         {"Bad traffic speed: Road1::p1 vehicle=Automobile volume=LAeq1h Hourly"}},
        {"speed without volume",
         {Hourly(1, 0, 55)},
         {"Bad traffic volume: Road1::p1 vehicle=Medium Trucks volume=LAeq1h Hourly"}},
        {"percentages 60 and 30",
         {Percent(0, 60, 55), Percent(2, 30, 50)},
         {"Bad traffic percentage: Road1::p1 volume=LAeq1h Percent"}},
        {"percentages 60 and 40", {Percent(0, 60, 55), Percent(2, 40, 50)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Fresh();
        EXPECT_EQ(Check(c.flows), c.expected);
    }
}

// Ldn and Lden columns: each column's shares must add up to 100.
TEST_F(TrafficCheck, DayAndNightColumns) {
    FVehicleFlowStruct ldn(0);
    ldn.ldnDayPercent_ = 100;
    ldn.ldnNightPercent_ = 90;  // the night column adds up to 90
    ldn.ldnSpeed_.SetValue(55);
    FVehicleFlowStruct lden(1);
    lden.cnelEveningPercent_ = 100;
    lden.cnelSpeed_.SetValue(0);
    EXPECT_EQ(Check({ldn, lden}),
              (Lines{"Bad traffic speed: Road1::p1 vehicle=Medium Trucks volume=Lden",
                     "Bad traffic percentage: Road1::p1 volume=Ldn"}));
}

// A traffic choice that cannot be loaded is shown in the database error box and
// the check goes on with the next segment.
TEST_F(TrafficCheck, UnreadableTrafficIsShownAndTheCheckGoesOn) {
    std::vector<FRoadPoint*> points;
    Roadway("Road1", {{0, 0}, {100, 0}, {200, 0, 200}}, 12, &points);
    GiveTraffic(points[0], {Hourly(0, 100, 55)});
    FTrafficChoice* choice = nullptr;
    ASSERT_EQ(points[0]->traffic_.Get(choice), PtOK);
    ASSERT_EQ(choice->Delete(), PtOK);
    choice->Release();
    EXPECT_EQ(Messages(), Lines{"Grade above limit: Roadway Road1::p2"});
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DB Error");
    EXPECT_NE(boxes_->Boxes()[0].text.find("of INPUTOBJ"), std::string::npos);
}

TEST_F(TrafficCheck, UserVehicleOfTheRun) {
    auto* emission = new FEmission;
    auto* element = Stored(new FEmissionElementStruct);
    element->vehicleType_ = 5;
    element->emission_.similarType_ = kHeavyTrucks;
    ASSERT_EQ(emission->elements_.Append(element), PtOK);
    auto* unusable = Stored(new FEmissionElementStruct);
    unusable->vehicleType_ = 6;
    unusable->emission_.similarType_ = kNoVehicleType;  // behaves like no type: not available
    ASSERT_EQ(emission->elements_.Append(unusable), PtOK);
    run_.emission = Stored(emission);

    EXPECT_EQ(Check({Hourly(5, 100, 55), Hourly(6, 100, 55)}),
              Lines{"Undefined Vehicle In Traffic: Road1::p1 vehicle=User vehicle 2"});
    const FCheckInput check(nullptr, &run_);
    EXPECT_EQ(check.GetVehicleMask(), 0x3F);  // the five standard types and user vehicle 1
}

// A coordinate or height that is not a number, or is infinite (the DXF reader
// makes an overflowing number infinite): reported once per object, at the
// first such point, in the phase that examines the object.
TEST_F(ObjectCheck, NonFiniteCoordinatesAndHeights) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::string text = "Coordinate or height not a finite number: ";
    const struct {
        const char* what;
        std::function<void(ObjectCheck&)> build;
        Lines expected;
    } cases[] = {
        {"roadway x",
         [&](ObjectCheck& t) {
             t.Roadway("Road1", {{0, 0}, {nan, 0}, {20, 0}});
         },
         {text + "Roadway Road1::p2"}},
        {"barrier y and z",
         [&](ObjectCheck& t) {
             t.Barrier("W1", kBarrierWall, {{0, inf}, {10, 0, -inf}});
         },
         {text + "Barrier W1::p1"}},
        {"barrier point height",
         [&](ObjectCheck& t) {
             std::vector<FBarrierPoint*> made;
             t.Barrier("W1", kBarrierWall, {{0, 0}, {10, 0}}, 10, &made);
             made[1]->height_.SetValue(static_cast<float>(nan));
             EXPECT_EQ(made[1]->Store(), PtOK);
         },
         {text + "Barrier W1::p2"}},
        {"terrain line z",
         [&](ObjectCheck& t) {
             t.Terrain("T1", {{0, 0}, {10, 0, inf}});
         },
         {text + "Terrain Line T1::p2"}},
        {"building row height",
         [&](ObjectCheck& t) {
             FBuilding* b = t.Building("B1", {{0, 0}, {10, 0}});
             b->averageHeight_.SetValue(static_cast<float>(inf));
             EXPECT_EQ(b->Store(), PtOK);
         },
         {text + "Building B1"}},
        {"ground zone",
         [&](ObjectCheck& t) {
             t.GroundZone("G1", {{0, 0}, {10, 0}, {10, nan}, {0, 10}});
         },
         {text + "Ground zone G1::p3"}},
        {"receiver point",
         [&](ObjectCheck& t) {
             t.Receiver("R1", {-inf, 50});
         },
         {text + "Receiver R1::p1"}},
        {"receiver height",
         [&](ObjectCheck& t) {
             t.Receiver("R1", {0, 50}, nan);
         },
         {text + "Receiver R1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        c.build(*this);
        EXPECT_EQ(Messages(), c.expected);
        EXPECT_EQ(RunCheck(), 0);
    }
}

}  // namespace
}  // namespace vek
