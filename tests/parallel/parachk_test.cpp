/*
 * Checks the input check of parallel-barrier designs, from the limits on members through the cross
 * section and positions to the traffic. A test usually starts from Clean(), a design that passes,
 * changes one aspect of it, has the fixture build it into the scratch run and compares the lines
 * shown by CheckParallelInput. The check answers 1 for a design that passes and 0 when it finds
 * errors, is refused by the guard or is cancelled. Run leaves the shown lines in lines_, and
 * Messages wraps it for designs that must fail.
 */
#include "parallel/parachk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designfixture.h"

namespace vek::test {
namespace {

// Joins the scratch run of DesignTest with the fake windows that record what the check shows. The
// guard_ of the base class tells what the check asked before it began.
class ParallelCheckTest : public DesignTest {
protected:
    void SetUp() override {
        DesignTest::SetUp();
        LoadApplicationResources();
    }

    // Replaces lines_ with the lines of this check, so a test that runs several designs sees those
    // of the latest one.
    int16 Run(TLDesign* design) {
        const int16 result = CheckParallelInput(nullptr, run_.get(), design);
        lines_ = windows_.LastLines();
        return result;
    }
    // The message lines of the check of the design, without the closing line.
    std::vector<std::string> Messages(const DesignSpec& spec) {
        // Meant for failing designs only, since it expects the answer 0; designs that pass go
        // through Run. The test for an empty vector below is needed because pop_back on one is
        // undefined.
        EXPECT_EQ(Run(Design(spec)), 0);
        std::vector<std::string> m = lines_;
        if (!m.empty()) m.pop_back();
        return m;
    }

    CheckWindows windows_;
    // Refers into windows_, which therefore has to be declared before it.
    ScriptedProgress::Log& progress_ = windows_.progress;
    std::vector<std::string> lines_;
};

// Outside a 100 ft trench, one roadway in it.
DesignSpec Clean() { return {Trench(), {{-50, 5}, {150, 5}}, {{50, 0}}}; }

TEST_F(ParallelCheckTest, ACleanDesignPasses) {
    EXPECT_EQ(Run(Design(Clean())), 1);
    EXPECT_EQ(lines_, std::vector<std::string>{"Check successful, no errors found"});
    EXPECT_EQ(windows_.views.back()->caption, "Parallel Barrier Input Errors");
    EXPECT_EQ(progress_.caption, "Check Parallel Input");
    // Both passes, each under "examining receivers...".
    EXPECT_EQ(progress_.phaseTexts, (std::vector<uint32>{26009, 26009}));
    EXPECT_EQ(guard_->prompts, (std::vector<uint32>{25654, 25650}));
    // A granted suspension is followed by exactly one resume.
    EXPECT_EQ(guard_->suspends, 1);
    EXPECT_EQ(guard_->resumes, 1);
}

TEST_F(ParallelCheckTest, RefusedGuardShowsNoCheck) {
    guard_->allow = false;
    EXPECT_EQ(Run(Design(Clean())), 0);
    EXPECT_TRUE(windows_.views.empty());
    // The guard answered false, so nothing was suspended and a resume would have no partner.
    EXPECT_EQ(guard_->resumes, 0);
}

TEST_F(ParallelCheckTest, Counts) {
    DesignSpec many = Clean();
    DesignSpec most = Clean();
    many.locations.clear();
    most.locations.clear();
    // The positions avoid other messages: x runs from -10 down to -135, left of the trench, and no
    // two places are equal.
    for (int i = 0; i < 26; ++i) many.locations.push_back({-10.0 - 5 * i, 5});
    for (int i = 0; i < 25; ++i) most.locations.push_back({-10.0 - 5 * i, 5});
    many.roadways.clear();
    most.roadways.clear();
    // Here x runs from 2 up to 77, inside the trench's 0 to 100, again without duplicates.
    for (int i = 0; i < 26; ++i) many.roadways.push_back({2.0 + 3 * i, 0});
    for (int i = 0; i < 25; ++i) most.roadways.push_back({2.0 + 3 * i, 0});
    DesignSpec twoSurfaces = Clean();
    twoSurfaces.surfaces = 2;

    EXPECT_EQ(Messages(many), (std::vector<std::string>{
                                  "Too many receivers in design: Can only have a maximum of 25",
                                  "Too many sources in design: Can only have a maximum of 25"}));
    // Exactly 25 of each kind still passes; the limit is broken only by the 26th.
    EXPECT_EQ(Run(Design(most)), 1);
    EXPECT_EQ(Messages(twoSurfaces),
              std::vector<std::string>{"Too many surfaces: Only one surface allowed"});
    // Nothing at all: the counts only, and no database box for the missing
    // cross section.
    EXPECT_EQ(Messages({}),
              (std::vector<std::string>{"No receivers in design: Must have at least one receiver",
                                        "No sources in design: Must have at least one source",
                                        "No surface in this design: Must have one surface"}));
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(ParallelCheckTest, CrossSection) {
    // Segments are numbered from 1 by their first point. In the first case points 2 and 3
    // coincide, giving S1::2, and the equal points 4 and 5 go unreported. In the second the
    // closing segment from (100, 0) to (-10, 5) passes x = 0 at a height of about 4.5 and so cuts
    // the left wall, segment 1. In the third the roadway at x = 50 lies beyond the single point at
    // x = 0, yet only the number of points is reported.
    const struct {
        const char* what;
        std::vector<SurfaceVertex> surface;
        std::vector<std::string> messages;
    } cases[] = {
        // Only the first of two degenerate segments.
        {"degenerate",
         {{0, 10}, {0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 10}},
         {"Degenerate segment: Surface S1::2"}},
        {"self intersection",
         {{0, 10}, {0, 0}, {100, 0}, {-10, 5}},
         {"Self Intersection: Surface S1::1"}},
        {"one point", {{0, 10}}, {"Too few points: Surface S1 must have at least two points"}},
    };
    for (const auto& c : cases) {
        DesignSpec spec = Clean();
        spec.surface = c.surface;
        EXPECT_EQ(Messages(spec), c.messages) << c.what;
    }
    // A cross section without points counts as one.
    DesignSpec none = Clean();
    // One point is needed to have a surface built at all, because the fixture takes an empty list
    // as no cross section. The point is then removed from the stored surface by hand.
    none.surface = {{0, 0}};
    TLDesign* design = Design(none);
    TLSurface* surface = nullptr;
    ASSERT_EQ(design->surfaces_.Get(surface, 0, PtSTART), PtOK);
    surface->points_.Clear();
    ASSERT_EQ(surface->Store(), PtOK);
    surface->Release();
    EXPECT_EQ(Run(design), 0);
    EXPECT_EQ(lines_.front(), "Too few points: Surface S1 must have at least two points");
}

TEST_F(ParallelCheckTest, PlacesOfLocationsAndRoadways) {
    // The extents of the trench are x = 0 to 100. Locations belong outside and roadways inside, so
    // 40 is an error for a location and -0.5 or 100.5 for a roadway. Duplicates must agree in both
    // coordinates: R3 differs from R1 only in height, 6 against 5, and is not reported.
    const struct {
        const char* what;
        std::vector<LocationSpec> locations;
        std::vector<RoadwaySpec> roadways;
        std::vector<std::string> messages;
    } cases[] = {
        // The bounds themselves are allowed, for both kinds.
        {"on the bounds", {{0, 5}, {100, 20}}, {{0, 0}, {100, 0}}, {}},
        {"inside and outside",
         {{-5, 5}, {40, 20}},
         {{-0.5, 0}, {100.5, 0}},
         {"Receiver R2 inside surface horizontal extents",
          "Source W1 outside surface horizontal extents",
          "Source W2 outside surface horizontal extents"}},
        // Each pair once, the earlier one first.
        {"duplicates",
         {{-5, 5}, {-5, 5}, {-5, 6}},
         {{30, 0}, {60, 0}, {30, 0}},
         {"Duplicate found: Receiver R1 and Receiver R2",
          "Duplicate found: Source W1 and Source W3"}},
    };
    for (const auto& c : cases) {
        const DesignSpec spec{Trench(), c.locations, c.roadways};
        // An empty list of messages marks a design that must pass, which Messages would reject.
        if (c.messages.empty()) {
            EXPECT_EQ(Run(Design(spec)), 1) << c.what;
        } else {
            EXPECT_EQ(Messages(spec), c.messages) << c.what;
        }
    }
}

TEST_F(ParallelCheckTest, Traffic) {
    // A flow is given as type, volume and speed. In "bad speed" the heavy trucks have volume 10 at
    // speed 0 and are reported, while the medium trucks, also at speed 0 but with no volume, are
    // not. An unknown type is reported even without volume. In the last case the second flow is
    // both a repeat and too slow at -5, hence two lines.
    const struct {
        const char* what;
        std::vector<Flow> flows;
        std::vector<std::string> messages;
    } cases[] = {
        {"none of the types", {{9, 0, 0}}, {"Undefined Vehicle In Traffic: W1 vehicle=<unknown>"}},
        {"repeated",
         {{0, 100, 60}, {1, 10, 60}, {0, 5, 50}},
         {"Repeated Vehicle In Traffic: W1 vehicle=Automobile"}},
        // No user-defined vehicle is defined in this run.
        {"user vehicle",
         {{5, 10, 60}},
         {"Undefined Vehicle In Traffic: W1 vehicle=User vehicle 1"}},
        {"bad speed",
         {{2, 10, 0}, {1, 0, 0}},
         {"Bad traffic speed: W1 vehicle=Heavy Trucks volume=LAeq1h Hourly"}},
        // One flow can give several lines.
        {"repeated and fast",
         {{1, 10, 60}, {1, 10, -5}},
         {"Repeated Vehicle In Traffic: W1 vehicle=Medium Trucks",
          "Bad traffic speed: W1 vehicle=Medium Trucks volume=LAeq1h Hourly"}},
    };
    for (const auto& c : cases) {
        DesignSpec spec = Clean();
        spec.roadways[0].flows = c.flows;
        EXPECT_EQ(Messages(spec), c.messages) << c.what;
    }
    DesignSpec none = Clean();
    none.roadways[0].traffic = false;
    // A roadway without a traffic choice is accepted.
    EXPECT_EQ(Run(Design(none)), 1);
}

// Cancel in the pass over the locations ends it at its next stop and skips
// the roadways, whose errors go unreported.
TEST_F(ParallelCheckTest, CancelInTheLocationPass) {
    DesignSpec spec = Clean();
    // At x = -30 this roadway would give an "outside surface" line if the second pass ran, so its
    // absence below shows that the pass was skipped.
    spec.roadways.push_back({-30, 0});  // outside
    progress_.cancelAtPoll = 1;
    EXPECT_EQ(Run(Design(spec)), 0);
    EXPECT_EQ(lines_, std::vector<std::string>{"User Break"});
    // One phase text instead of the two of a completed check.
    EXPECT_EQ(progress_.phaseTexts, std::vector<uint32>{26009});
}

}  // namespace
}  // namespace vek::test
