#include "calcsnd/inputchk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkfixture.h"

namespace vek {
namespace {

using test::XYZ;
using Lines = std::vector<std::string>;

class CheckFrame : public test::InputCheckTest {
protected:
    // n terrain lines, each of two points at one spot: one error apiece.
    void DegenerateTerrainLines(int n) {
        for (int i = 0; i < n; ++i) {
            const std::string name = "T" + std::to_string(i + 1);
            Terrain(name.c_str(), {{100.0 * i, 0}, {100.0 * i, 0}});
        }
    }
};

TEST_F(CheckFrame, CleanRunWritesOnlyTheSuccessLine) {
    Receiver("R1", {50, 100});
    Roadway("Road1", {{0, 0}, {100, 0}});
    EXPECT_EQ(RunCheck(), 1);
    EXPECT_EQ(lines_, Lines{"Check successful, no errors found"});
    ASSERT_EQ(views_.size(), 1u);
    EXPECT_EQ(views_[0]->caption, "Input Errors");
    EXPECT_EQ(progress_.caption, "Check Input");
    EXPECT_EQ(run_.prompts, (std::vector<uint32>{25654, 25650}));
    EXPECT_EQ(run_.suspends, 1);
    EXPECT_EQ(run_.resumes, 1);
    // Phases with nothing to examine (ground and tree zones) leave the dialog alone.
    EXPECT_EQ(progress_.phaseTexts, (std::vector<uint32>{26009, 26012}));
    EXPECT_EQ(progress_.ranges, (std::vector<std::pair<int16, int16>>{{0, 0}, {0, 0}}));
    EXPECT_TRUE(progress_.cancelEnabled);
}

TEST_F(CheckFrame, SummaryCountsTheErrors) {
    const struct {
        int errors;
        const char* last;
    } cases[] = {{1, "Found 1 error in input data"}, {2, "Found 2 errors in input data"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errors);
        Fresh();
        DegenerateTerrainLines(c.errors);
        EXPECT_EQ(RunCheck(), 0);
        ASSERT_EQ(lines_.size(), static_cast<std::size_t>(c.errors + 1));
        EXPECT_EQ(lines_[0], "Degenerate segment: Terrain Line T1::p1");
        EXPECT_EQ(lines_.back(), c.last);
    }
}

TEST_F(CheckFrame, StopsAtFiftyErrors) {
    DegenerateTerrainLines(60);
    EXPECT_EQ(RunCheck(), 0);
    ASSERT_EQ(lines_.size(), 52u);
    EXPECT_EQ(lines_[49], "Degenerate segment: Terrain Line T50::p1");
    EXPECT_EQ(lines_[50], "Too many errors found, check terminated");
    EXPECT_EQ(lines_[51], "Found 50 errors in input data");
}

// Cancel in the receiver phase: no later phase runs, and the result is 0 even
// though nothing was found.
TEST_F(CheckFrame, CancelEndsWithUserBreak) {
    Receiver("R1", {0, 100});
    Receiver("R2", {0, 200});
    DegenerateTerrainLines(1);
    progress_.cancelAtPoll = 1;
    EXPECT_EQ(RunCheck(), 0);
    EXPECT_EQ(lines_, Lines{"User Break"});
    EXPECT_EQ(progress_.phaseTexts, std::vector<uint32>{26009});
    EXPECT_EQ(run_.resumes, 1);
}

TEST_F(CheckFrame, RefusedGuardOpensNothing) {
    DegenerateTerrainLines(1);
    run_.allow = false;
    EXPECT_EQ(RunCheck(), 0);
    EXPECT_TRUE(views_.empty());
    EXPECT_EQ(dialogs_, 0);
    EXPECT_EQ(run_.resumes, 0);
    EXPECT_EQ(CheckInput(nullptr, nullptr), 0);
}

TEST_F(CheckFrame, Names) {
    FReceiver receiver;
    FTreeZone zone;
    EXPECT_STREQ(ObjectKindName(&receiver), "Receiver");
    EXPECT_STREQ(ObjectKindName(&zone), "Tree zone");
    EXPECT_STREQ(ObjectKindName(nullptr), "unknown");
    EXPECT_STREQ(ObjectKindName(kTypeTLSource), "Source");
    EXPECT_STREQ(ObjectKindName(kTypeContourZone), "unknown");

    struct Probe : FCheck {
        Probe(FRun* run) : FCheck(nullptr, run, "Probe") {}
        void Check() override {
            WriteVehicleName(0), errors_ << "|", WriteVehicleName(8), errors_ << "|";
            WriteVehicleName(9), errors_ << "|", WriteTrafficTypeName(3), errors_ << "|";
            WriteTrafficTypeName(4);
            errors_.Flush();
        }
    } probe(&run_);
    probe.Check();
    EXPECT_EQ(views_.back()->caption, "Probe");
    EXPECT_EQ(views_.back()->lines, Lines{"Automobile|User vehicle 4|<unknown>|Lden|<unknown>"});
    EXPECT_FALSE(probe.IsCancelled());  // a check without a dialog is never cancelled
}

// --- receivers -----------------------------------------------------------------------

class ReceiverCheck : public test::InputCheckTest {};

// A receiver 4 ft from the centre line of a roadway: the minimum is half the
// width, at least 1 ft, written with two significant digits in the run's units.
TEST_F(ReceiverCheck, TooCloseToARoadway) {
    const struct {
        double width, offset;
        int16 units;
        const char* minimum;
    } cases[] = {
        {12, 4, kEnglishUnits, "6 ft"},         // 12 / 2
        {12, 4, kMetricUnits, "1.8 m"},         // 6 x 0.3048 = 1.8288
        {20, 4, kMetricUnits, "3 m"},           // 10 x 0.3048 = 3.048
        {1, 0.4, kEnglishUnits, "1 ft"},        // 0.5, raised to 1
        {300, 4, kEnglishUnits, "1.5e+02 ft"},  // 150
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum);
        Fresh();
        run_.units = c.units;
        Receiver("R1", {50, c.offset});
        Roadway("Road1", {{0, 0}, {100, 0}}, c.width);
        EXPECT_EQ(Messages(), Lines{std::string("Receiver too close: Receiver R1 and Roadway "
                                                "Road1::p1 must be more than ") +
                                    c.minimum + " away."});
    }
}

TEST_F(ReceiverCheck, OnARoadwayIsAnIllegalIntersectionOnly) {
    Receiver("R1", {50, 0});
    Roadway("Road1", {{0, 0}, {100, 0}});
    EXPECT_EQ(Messages(), Lines{"Illegal intersection: Receiver R1 and Roadway Road1::p1"});
}

// On a terrain line a receiver must have the line's elevation at a vertex;
// between vertices it is always reported, naming the segment's start.
TEST_F(ReceiverCheck, OnATerrainLine) {
    const struct {
        XYZ at;
        Lines expected;
    } cases[] = {
        {{10, 0, 2}, {}},
        {{10, 0, 3}, {"Inconsistent intersection: Receiver R1 on Terrain Line T1::p2"}},
        {{5, 0, 2}, {"Inconsistent intersection: Receiver R1 on Terrain Line T1::p1"}},
        {{0, 0, 3}, {"Inconsistent intersection: Receiver R1 on Terrain Line T1::p1"}},
        {{20, 0, 3}, {"Inconsistent intersection: Receiver R1 on Terrain Line T1::p3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x);
        Fresh();
        Receiver("R1", c.at);
        Terrain("T1", {{0, 0, 2}, {10, 0, 2}, {20, 0, 2}});
        EXPECT_EQ(Messages(), c.expected);
    }
}

// The first vertex of a closed outline is also the end of its closing segment:
// reported once.
TEST_F(ReceiverCheck, OnAZonesFirstVertexIsReportedOnce) {
    Receiver("R1", {0, 0, 3});
    GroundZone("G1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(Messages(), Lines{"Inconsistent intersection: Receiver R1 on Ground zone G1::p1"});
}

TEST_F(ReceiverCheck, ReceiversAtOneSpot) {
    const struct {
        XYZ second;
        double height;
        Lines expected;
    } cases[] = {
        {{7, 7, 1}, 5, {"Duplicate found: Receiver R1 and Receiver R2"}},
        {{7, 7, 1}, 15, {}},  // one spot, two storeys
        {{7, 7, 2}, 5, {"Inconsistent intersection: Receiver R1 and Receiver R2::p1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Fresh();
        Receiver("R1", {7, 7, 1}, 5);
        Receiver("R2", c.second, c.height);
        EXPECT_EQ(Messages(), c.expected);
    }
}

// Each pair once; a receiver without a point neither ends nor disturbs the walk.
TEST_F(ReceiverCheck, EveryPairOnceAroundAReceiverWithoutPoint) {
    Receiver("R1", {7, 7});
    Stored(new FReceiver)->name_ = "R0";
    Receiver("R2", {7, 7});
    Receiver("R3", {7, 7});
    EXPECT_EQ(Messages(), (Lines{"Duplicate found: Receiver R1 and Receiver R2",
                                 "Duplicate found: Receiver R1 and Receiver R3",
                                 "Duplicate found: Receiver R2 and Receiver R3"}));
}

// --- zones ----------------------------------------------------------------------------

class ZoneCheck : public test::InputCheckTest {};

TEST_F(ZoneCheck, ZeroLengthEdgeEndsTheZonesCheck) {
    // Also a figure eight: its crossing is not examined after the degenerate edge.
    GroundZone("G1", {{0, 0}, {10, 10}, {10, 10}, {10, 0}, {0, 10}});
    EXPECT_EQ(Messages(), Lines{"Degenerate segment: Ground zone G1::p2"});
}

// Fewer points than the kind is made of, a line of one and an outline of two, is said once and
// nothing else is said of the object (a two-point outline is no self intersection).
TEST_F(ZoneCheck, TooFewPoints) {
    Roadway("R1", {{0, 0}});
    Barrier("B1", kBarrierWall, {{0, 50}});
    Terrain("T1", {{0, 100}});
    Building("H1", {{0, 150}});
    TreeZone("Z1", {{0, 200}, {10, 200}});
    GroundZone("G1", {{0, 300}});
    Roadway("R2", {{0, 400}, {100, 400}});
    TreeZone("Z2", {{0, 500}, {10, 500}, {10, 510}});
    EXPECT_EQ(Messages(),
              (Lines{"Too few points: Ground zone G1", "Too few points: Tree zone Z1",
                     "Too few points: Roadway R1", "Too few points: Barrier B1",
                     "Too few points: Terrain Line T1", "Too few points: Building H1"}));
}

TEST_F(ZoneCheck, FigureEight) {
    GroundZone("G1", {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    EXPECT_EQ(Messages(), Lines{"Self Intersection: Ground zone G1"});
}

// Overlapping edges, or a later zone's vertex inside an earlier zone.
TEST_F(ZoneCheck, OverlappingZonesNameTheEarlierFirst) {
    TreeZone("Z1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    TreeZone("Z2", {{5, 5}, {15, 5}, {15, 15}, {5, 15}});
    GroundZone("G1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    GroundZone("G2", {{2, 2}, {4, 2}, {4, 4}, {2, 4}});
    GroundZone("G3", {{20, 0}, {30, 0}, {30, 10}, {20, 10}});
    EXPECT_EQ(Messages(), (Lines{"Illegal intersection: Ground zone G1 and Ground zone G2",
                                 "Illegal intersection: Tree zone Z1 and Tree zone Z2"}));
}

// A roadway may cross a tree zone only on a structure.
TEST_F(ZoneCheck, RoadwayThroughATreeZone) {
    for (const int16 onStructure : {1, 0}) {
        SCOPED_TRACE(onStructure);
        Fresh();
        TreeZone("Z1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        std::vector<FRoadPoint*> points;
        Roadway("Road1", {{-5, 5}, {5, 5}, {15, 5}}, 12, &points);
        for (FRoadPoint* p : points) p->onStructure_ = onStructure;
        const Lines expected =
            onStructure ? Lines{}
                        : Lines{"Illegal intersection: Tree zone Z1 and Roadway Road1::p1"};
        EXPECT_EQ(Messages(), expected);
    }
}

TEST_F(ZoneCheck, TerrainLineEndingOnATreeZone) {
    const struct {
        XYZ end;
        Lines expected;
    } cases[] = {
        {{0, 0, 0}, {}},  // on a vertex at the zone's elevation
        {{0, 0, 3}, {"Ambiguous point intersection: Tree zone Z1 with Terrain Line T1::p2"}},
        {{0, 5, 0}, {"Inconsistent intersection: Tree zone Z1 with Terrain Line T1::p2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end.y);
        Fresh();
        TreeZone("Z1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        Terrain("T1", {{-10, c.end.y, c.end.z}, c.end});
        EXPECT_EQ(Messages(), c.expected);
    }
}

TEST_F(ZoneCheck, TerrainLineThroughATreeZoneEdge) {
    TreeZone("Z1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Terrain("T1", {{-10, 5}, {5, 5}});
    EXPECT_EQ(Messages(),
              Lines{"Inconsistent intersection: Tree zone Z1 with Terrain Line T1::p1"});
}

}  // namespace
}  // namespace vek
