#include "parallel/tollmar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "designfixture.h"

namespace vek::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

class TollmarTest : public DesignTest {
protected:
    // A converted and prepared design.
    std::unique_ptr<Tollmar> Prepared(const DesignSpec& spec, std::ostream* diagnostic = nullptr) {
        auto t = std::make_unique<Tollmar>(diagnostic);
        design_ = Design(spec);
        EXPECT_EQ(t->ConvertDesign(design_), PtOK);
        t->PrepareGeometry();
        return t;
    }
    // Traced to the end.
    std::unique_ptr<Tollmar> Traced(const DesignSpec& spec) {
        auto t = Prepared(spec);
        EXPECT_EQ(t->TraceSources(nullptr), 1);
        return t;
    }

    TLDesign* design_ = nullptr;
};

// One roadway in the middle of a 100 ft wide trench between two 10 ft walls.
DesignSpec OneRoadway() { return {Trench(), {{-50, 5}}, {{50, 0}}}; }

// --- formulas ----------------------------------------------------------------------

// The random generator from seed 0: state = state·22695477 + 1 (mod 2^32),
// answer (state >> 16) & 0x7FFF.
//   1: state 1                                    -> 0
//   2: state 22695478            (= 346·65536 + 19222) -> 346
//   3: state 22695478·22695477 + 1 mod 2^32 = 2156045615 = 32898·65536 + ...
//      32898 & 0x7FFF = 130
//   4: state 2867233980 = 43750·65536 + ...;  43750 & 0x7FFF = 10982
//   5: state 71484141   = 1090·65536 + ...     -> 1090
// Only the first ray of a sub-source draws, so sub-source s starts its fan at
// draw s · 2π / 32767 and every further ray turns by 2π / 10000:
//   sub-source 1: 0, then 2π/10000 = 6.2831853e-4
//   sub-source 2: 346·2π/32767 = 0.066346694
//   sub-source 3: 130·2π/32767 = 816.81409/32767 = 0.024927949
TEST_F(TollmarTest, RandomDrawsAndStartAngles) {
    Tollmar t(nullptr);
    t.SeedRandom(0);
    for (int expected : {0, 346, 130, 10982, 1090}) EXPECT_EQ(t.Random(), expected);

    auto p = Prepared(OneRoadway());
    p->SetCurrentSubsource(0);
    p->TraceRay(1);
    EXPECT_EQ(p->Steps()[0].angle, 0.0);
    p->TraceRay(2);
    EXPECT_NEAR(p->Steps()[0].angle, 6.2831853e-4, 1e-10);
    p->SetCurrentSubsource(1);
    p->TraceRay(1);
    EXPECT_NEAR(p->Steps()[0].angle, 0.066346694, 1e-9);
    p->SetCurrentSubsource(2);
    p->TraceRay(1);
    EXPECT_NEAR(p->Steps()[0].angle, 0.024927949, 1e-9);
    // A new calculation starts the generator again from its seed.
    p->SetCurrentSubsource(0);
    p->TraceRay(1);
    EXPECT_EQ(p->Steps()[0].angle, 0.0);
}

// F = (1 + exp(4w − 21.42))^(−0.019), w = (edge 1 x − edge 2 x) / mean top − mean road z.
//   left to right, tops 10 ft, roads 0 ft: w = (0 − 100)/10 − 0 = −10;
//     exp(−61.42) = 2e−27 vanishes beside 1: F = 1 exactly.
//   right to left: w = (100 − 0)/10 = 10; exp(18.58) = 1.17271e8;
//     F = (1.17271e8)^(−0.019) = exp(−0.019 · 18.58) = 0.702563.
//   right to left over roads at 2 ft: w = 10 − 2 = 8; exp(10.58) = 39340.6;
//     F = exp(−0.019 · ln 39341.6) = exp(−0.019 · 10.580025) = exp(−0.201020) = 0.817896.
TEST_F(TollmarTest, WidthFactorFollowsTheDrawingDirection) {
    const std::vector<SurfaceVertex> reversed = {{100, 10}, {100, 0}, {0, 0}, {0, 10}};
    const struct {
        std::vector<SurfaceVertex> surface;
        double roadZ;
        double F;
    } cases[] = {
        {Trench(), 0, 1.0},
        {reversed, 0, 0.702563},
        {reversed, 2, 0.817896},
    };
    for (const auto& c : cases) {
        auto t = Prepared({c.surface, {{-50, 5}}, {{50, c.roadZ}, {60, c.roadZ}}});
        EXPECT_NEAR(t->GetWidthFactor(), c.F, 1e-6) << c.roadZ;
    }
    auto t = Prepared(OneRoadway());
    EXPECT_EQ(t->GetWidthFactor(), 1.0);
}

// EdgeAttenuation of leg 0 with the edge E unfolded, path P = (0, 0) to Q, B = 15:
//   shadow, δ = 5 + 5 − 8 = 2 over E = (4, 3): u = √(4π) = 3.544908,
//     tanh u = 0.998334, 5 + 15·log10(3.550831) = 13.254934
//   the same below a reflecting face (state 1, edge under the path): 13.254934
//   boundary, E on the path: δ = 0, u = 0: 5.0
//   lit, E = (10, −1), Q = (20, 0): δ = 2√101 − 20 = 0.0997512, u = 0.791679,
//     tan u = 1.012641, 5 + 15·log10(0.781800) = 3.396403
//   lit beyond the limit, E = (10, −2.5): δ = 2√106.25 − 20 = 0.6155 > 0.23: 0
//   no barrier at the leg (hit type 0): 0
TEST_F(TollmarTest, EdgeAttenuationInShadowOnTheBoundaryAndLit) {
    auto t = Prepared(OneRoadway());
    t->SetCurrentSubsource(0);
    const struct {
        const char* what;
        TLPoint E, Q;
        int16 hitType, state;
        double expected;
    } cases[] = {
        {"shadow", {4, 3}, {8, 0}, kSurfaceBarrier, kStepDiffracting, 13.254934},
        {"shadow under a face", {4, -3}, {8, 0}, kSurfaceBarrier, kStepHit, 13.254934},
        {"boundary", {4, 0}, {8, 0}, kSurfacePhantom, kStepDiffracting, 5.0},
        {"lit", {10, -1}, {20, 0}, kSurfaceBarrier, kStepDiffracting, 3.396403},
        {"lit above a face", {10, 1}, {20, 0}, kSurfaceBarrier, kStepHit, 3.396403},
        {"beyond the lit limit", {10, -2.5}, {20, 0}, kSurfaceBarrier, kStepDiffracting, 0.0},
        {"no barrier", {4, 3}, {8, 0}, kSurfaceOther, kStepHit, 0.0},
    };
    for (const auto& c : cases) {
        RayStep& leg = t->Steps()[0];
        leg.unfoldedEdgeX = c.E.x;
        leg.unfoldedEdgeZ = c.E.z;
        leg.hitType = c.hitType;
        leg.state = c.state;
        EXPECT_NEAR(t->EdgeAttenuation({0, 0}, c.Q, 0), c.expected, 1e-6) << c.what;
    }
}

// Two face reflections under the path P = (0, 0) to Q = (100, 0), edges
// E0 = (40, −3) and E1 = (70, −6), both in shadow:
//   δ0 = √1609 + √3609 − 100 = 0.187295 -> 7.024994;  δ1 = √4936 + √936 − 100 = 0.850789
//   -> 10.587859 E1 is the main edge, M = 10.587859. Left of it, P to E1 over E0: zL = 40·(−6)/70
//   = −3.4286 lies under E0.z, lit for a face: δ = √1609 + √909 − √4936 = 0.0052968,
//   u = √(2π δ) = 0.182430, 5 + 15·log10(u / tan u) = 4.927165; corrected with
//   s = |(70 − 40)/(0 − 100)| = 0.3: C = 6e^−0.45 + 1.3(e^−10.5 − 1) = 2.525805,
//   corr = (1 − e^−2.463582)·C = 2.310784; left = 2.616381.
//   Total 10.587859 + 2.616381 = 13.204239.
TEST_F(TollmarTest, PathBarrierAttenuationCorrectsSecondaryEdges) {
    auto t = Prepared(OneRoadway());
    t->SetCurrentSubsource(0);
    auto& steps = t->Steps();
    const TLPoint edges[2] = {{40, -3}, {70, -6}};
    for (int k = 0; k < 2; ++k) {
        steps[k].hitType = kSurfaceBarrier;
        steps[k].state = kStepHit;
        steps[k].unfoldedEdgeX = edges[k].x;
        steps[k].unfoldedEdgeZ = edges[k].z;
    }
    steps[2].hitType = kSurfaceOther;
    EXPECT_NEAR(t->PathBarrierAttenuation(0, 2, {0, 0}, {100, 0}, 0, 100, 10000, 0), 13.204239,
                1e-6);
    // Reflections from the ground alone cost nothing.
    for (int k = 0; k < 2; ++k) steps[k].hitType = kSurfaceOther;
    EXPECT_EQ(t->PathBarrierAttenuation(0, 2, {0, 0}, {100, 0}, 0, 100, 10000, 0), 0.0);
}

// EdgeCorrection = (1 − e^(−A/2))·C, C = 6e^(−1.5s) + 1.3(e^(−35s) − 1), s = |(l − x)/(g − h)|:
//   s = 0.1:  C = 6·0.860708 + 1.3·(0.030197 − 1) = 3.903504; A = 10: ×0.993262 = 3.877203
//   s = 0:    C = 6; ×0.993262 = 5.959572
//   g = h:    no span, s → ∞: C = −1.3; ×0.993262 = −1.291241 (never NaN)
//   g = h and l = x as well: the same limit
TEST(TollmarFormulas, EdgeCorrection) {
    const struct {
        double g, h, l, x, A, expected;
    } cases[] = {
        {0, 100, 50, 40, 10, 3.877203},         {0, 100, 50, 50, 10, 5.959572},
        {20, 20, 50, 40, 10, -1.291241},        {20, 20, 40, 40, 10, -1.291241},
        {20, 20 + 1e-9, 1e9, 0, 10, -1.291241},
    };
    for (const auto& c : cases) {
        const double v = Tollmar::EdgeCorrection(c.g, c.h, c.l, c.x, c.A);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_NEAR(v, c.expected, 1e-6) << c.g << " " << c.h << " " << c.l << " " << c.x;
    }
}

// FreeFieldLevel(L50, k, d) = L50 − k·log10(d/50), d < 1e-7 counting as 1;
// GroundAttenuation(α, d0, dx) = 10α·log10(dx/d0) from dx = d0 on.
//   (70, 10, 500): 70 − 10 = 60;  (70, 10, 0): 70 − 10·log10(1/50) = 86.989700
//   (70, 15, 5): 70 + 15 = 85
//   ground (0.5, 29, 290): 5;  (0.5, 29, 29): 0;  (0.5, 29, 28.9): 0
// In a prepared design the lower sub-source at (50, 0) and a location 300 ft
// across and 400 ft up are 500 ft apart: free field L50 − 10 − 500/1000, and the
// ground takes 10·0.5·log10(300/29) = 5.073616 more.
TEST_F(TollmarTest, FreeFieldAndGroundTerms) {
    EXPECT_DOUBLE_EQ(Tollmar::FreeFieldLevel(70, 10, 500), 60.0);
    EXPECT_NEAR(Tollmar::FreeFieldLevel(70, 10, 0), 86.989700, 1e-6);
    EXPECT_DOUBLE_EQ(Tollmar::FreeFieldLevel(70, 15, 5), 85.0);
    EXPECT_DOUBLE_EQ(Tollmar::GroundAttenuation(0.5, 29, 290), 5.0);
    EXPECT_EQ(Tollmar::GroundAttenuation(0.5, 29, 29), 0.0);
    EXPECT_EQ(Tollmar::GroundAttenuation(0.5, 29, 28.9), 0.0);
    EXPECT_DOUBLE_EQ(Tollmar::AtmosphericAttenuation(500), 0.5);

    auto t = Prepared({Trench(), {{350, 400}}, {{50, 0}}});
    const double L50 = t->Subsources()[0].level50;
    EXPECT_GT(L50, 60);  // 1000 cars, 50 medium and 50 heavy trucks an hour
    EXPECT_NEAR(t->Cell(1, 1).freeFieldLevel, L50 - 10.5, 1e-9);
    EXPECT_NEAR(t->Cell(1, 1).levelWithGround, L50 - 10.5 - 5.073616, 1e-6);
}

// v = F·D + 0.072 + 0.04·dz − 0.003·dx, 0 when not positive; dx the whole feet
// from the location's barrier top, dz above the mean top (10 ft here); F = 0.702563.
//   D 2, 20.6 ft behind top 1 (x 120.6), z 15: 1.405126 + 0.072 + 0.2 − 0.06 = 1.617126
//   D 2, 20.6 ft in front of it (x 79.4): the same
//   D 1, 5 ft from top 2 (x −5), z 12: 0.702563 + 0.072 + 0.08 − 0.015 = 0.839563
//   D 0, 0 ft from top 2, 10 ft under the tops: 0.072 − 0.4 < 0: 0
//   D 200, 39,900.5 ft out: 140.512628 + 0.072 − 119.7 = 20.884628 (a 16-bit dx
//     would read −25636 and give 217.5)
TEST_F(TollmarTest, StoredValueOfADegradation) {
    auto t = Prepared({{{100, 10}, {100, 0}, {0, 0}, {0, 10}}, {{-50, 5}}, {{50, 0}}});
    ASSERT_NEAR(t->GetWidthFactor(), 0.702563, 1e-6);
    const auto at = [](int16 edge, double x, double z) {
        recstruct r;
        r.edge = edge;
        r.x = x;
        r.z = z;
        return r;
    };
    const struct {
        double D;
        recstruct r;
        double expected;
    } cases[] = {
        {2, at(1, 120.6, 15), 1.617126},      {2, at(1, 79.4, 15), 1.617126},
        {1, at(2, -5, 12), 0.839563},         {0, at(2, 0, 0), 0.0},
        {200, at(1, 40000.5, 10), 20.884628},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(t->AdjustedDegradation(c.D, c.r), c.expected, 1e-6) << c.D << " " << c.r.x;
}

// A ray from the upper sub-source (50, 5) of a trench whose ground has NRC 0.25
// and whose walls have NRC 0.5:
//   down to the left (5π/4) it meets the ground at (45, 0) after 5√2 = 7.071068 ft
//   and leaves at 2·0 − 5π/4 = 3π/4, keeping 0.75 of its energy and of its
//   ground-only energy; the ground's edge point is the top of barrier 2,
//   (100, 10): 55.901699 ft away at atan2(10, 55) = 0.179853.
//   straight left (π) it meets the face of barrier 1 at (0, 5) after 50 ft and
//   leaves at 2·(3π/2) − π = 0 (mod 2π) with 0.5 of its energy and no ground-only
//   energy; the edge (0, 10) is 5 ft straight up.
TEST_F(TollmarTest, ReflectionOnAHorizontalAndAVerticalFace) {
    auto t = Prepared({Trench(100, 10, 0.5, 0.25), {{-50, 5}}, {{50, 0}}});
    t->SetCurrentSubsource(1);
    const struct {
        double angle;
        TLPoint hit;
        double length, out, energy, ground;
        int16 type;
        TLPoint edge;
        double toEdge, edgeDistance;
    } cases[] = {
        {5 * kPi / 4,
         {45, 0},
         7.071068,
         3 * kPi / 4,
         0.75,
         0.75,
         kSurfaceOther,
         {100, 10},
         0.179853,
         55.901699},
        {kPi, {0, 5}, 50, 0, 0.5, 0, kSurfaceBarrier, {0, 10}, kPi / 2, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        t->TraceRay(1);
        auto& steps = t->Steps();
        steps[0].angle = c.angle;
        t->SetupLeg(0);
        ASSERT_TRUE(t->FindNextHit(0));
        EXPECT_NEAR(steps[0].endX, c.hit.x, 1e-9);
        EXPECT_NEAR(steps[0].endZ, c.hit.z, 1e-9);
        EXPECT_NEAR(steps[0].legLength, c.length, 1e-6);
        EXPECT_NEAR(steps[0].pathLength, c.length, 1e-6);
        EXPECT_EQ(steps[0].hitType, c.type);
        EXPECT_EQ(steps[0].state, kStepHit);
        EXPECT_NEAR(steps[0].edgeX, c.edge.x, 1e-12);
        EXPECT_NEAR(steps[0].edgeZ, c.edge.z, 1e-12);
        EXPECT_NEAR(steps[0].angleToEdge, c.toEdge, 1e-6);
        EXPECT_NEAR(steps[0].distanceToEdge, c.edgeDistance, 1e-6);
        EXPECT_NEAR(std::cos(steps[1].angle), std::cos(c.out), 1e-12);
        EXPECT_NEAR(std::sin(steps[1].angle), std::sin(c.out), 1e-12);
        // Wrapping can round a hair below 2π up to 2π itself, which is 0 as a direction.
        EXPECT_GE(steps[1].angle, 0.0);
        EXPECT_LE(steps[1].angle, 2 * kPi);
        EXPECT_NEAR(steps[1].startX, c.hit.x, 1e-9);
        EXPECT_NEAR(steps[1].startZ, c.hit.z, 1e-9);
        EXPECT_NEAR(steps[1].pathLength, c.length, 1e-6);
        EXPECT_DOUBLE_EQ(steps[1].energy, c.energy);
        EXPECT_DOUBLE_EQ(steps[1].groundEnergy, c.ground);
        EXPECT_EQ(steps[1].state, kStepOpen);
        EXPECT_EQ(steps[1].legLength, Tollmar::kFarDistance);
    }
}

// --- conversion ---------------------------------------------------------------------

TEST_F(TollmarTest, ConversionBuildsRecordsPhantomsAndFaces) {
    // Barrier 1 drawn in two collinear pieces, barrier 2 in one; a roadway at 10 ft.
    const std::vector<SurfaceVertex> surface = {
        {0, 12, 0.3}, {0, 6, 0.3}, {0, 0, 0.1}, {80, 0, 0.2}, {80, 12, 0.4}};
    auto t = Prepared({surface, {{-20, 5}, {40, 30}, {100, 5}}, {{40, 10}, {60, 0}}});

    ASSERT_EQ(t->GetSubsourceCount(), 6);
    const double z[] = {10, 15, 22, 0, 5, 12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(t->Subsources()[i].number, i + 1);
        EXPECT_DOUBLE_EQ(t->Subsources()[i].z, z[i]);
        EXPECT_DOUBLE_EQ(t->Subsources()[i].x, i < 3 ? 40 : 60);
    }
    EXPECT_DOUBLE_EQ(t->Edge1().x, 0);
    EXPECT_DOUBLE_EQ(t->Edge1().z, 12);
    EXPECT_DOUBLE_EQ(t->Edge2().x, 80);
    // The location halfway between the tops takes barrier 2.
    ASSERT_EQ(t->GetLocationCount(), 3);
    EXPECT_EQ(t->Locations()[0].edge, 1);
    EXPECT_EQ(t->Locations()[1].edge, 2);
    EXPECT_EQ(t->Locations()[2].edge, 2);

    // 1 leading phantom, 4 segments, 1 trailing phantom.
    const auto& s = t->Segments();
    ASSERT_EQ(s.size(), 6u);
    const struct {
        int16 type, edge;
        double x1, z1, x2, z2, absorption;
    } expected[] = {
        {kSurfacePhantom, 1, 0, 13, 0, 12, 0.3},  {kSurfaceBarrier, 1, 0, 12, 0, 6, 0.3},
        {kSurfaceBarrier, 1, 0, 6, 0, 0, 0.3},    {kSurfaceOther, 0, 0, 0, 80, 0, 0.1},
        {kSurfaceBarrier, 2, 80, 0, 80, 12, 0.2}, {kSurfacePhantom, 2, 80, 12, 80, 13, 0.4},
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].number, static_cast<int16>(i + 1));
        EXPECT_EQ(s[i].type, expected[i].type);
        EXPECT_EQ(s[i].edge, expected[i].edge);
        EXPECT_NEAR(s[i].x1, expected[i].x1, 1e-12);
        EXPECT_NEAR(s[i].z1, expected[i].z1, 1e-12);
        EXPECT_NEAR(s[i].x2, expected[i].x2, 1e-12);
        EXPECT_NEAR(s[i].z2, expected[i].z2, 1e-12);
        EXPECT_NEAR(s[i].absorption, expected[i].absorption, 1e-6);
    }
    // The ground's edge point is the top of barrier 2.
    EXPECT_DOUBLE_EQ(s[3].edgeX, 80);
    EXPECT_DOUBLE_EQ(s[3].edgeZ, 12);
}

// A reference to a traffic choice that no longer exists ends the conversion
// with its status: the calculation must not go on with what was read before.
TEST_F(TollmarTest, AConversionThatFailsPartWayAnswersItsStatus) {
    TLDesign* design = Design({Trench(), {{-50, 5}}, {{30, 0}, {70, 0}}});
    ASSERT_TRUE(DeleteTrafficOf(design, 1));

    Tollmar t(nullptr);
    EXPECT_NE(t.ConvertDesign(design), PtOK);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DB Error");
    boxes_->Clear();
}

// --- whole calculations ------------------------------------------------------------

// With absorbing faces and phantoms every ray that meets a barrier ends there,
// so the sound with and without the reflections is the same: D = 0 exactly.
TEST_F(TollmarTest, AbsorbingFacesCostNothing) {
    auto t = Traced({Trench(100, 10, 1.0, 0.0),
                     {{-50, 5}, {-120, 15}, {150, 3}, {260, 25}},
                     {{30, 0}, {70, 0}}});
    for (int row = 1; row <= t->GetLocationCount(); ++row) EXPECT_EQ(t->Degradation(row), 0.0);
}

// More reflecting surface can only add sound behind the barriers.
TEST_F(TollmarTest, DegradationIsNeverNegative) {
    const DesignSpec designs[] = {
        {Trench(), {{-50, 5}, {-200, 20}, {150, 5}}, {{40, 0}, {60, 0}}},
        {Trench(60, 16, 0.05, 0.2), {{-30, 8}, {90, 12}}, {{20, 0}, {30, 0}, {45, 0}}},
        {{{120, 14, 0.1}, {120, 2, 0.1}, {100, 0, 0.3}, {0, 1, 0.3}, {-5, 9, 0.0}},
         {{-40, 6}, {200, 10}},
         {{50, 0.5}}},
    };
    for (const DesignSpec& spec : designs) {
        auto t = Traced(spec);
        for (int row = 1; row <= t->GetLocationCount(); ++row) {
            const double D = t->Degradation(row);
            EXPECT_TRUE(std::isfinite(D)) << row;
            EXPECT_GE(D, 0.0) << row;
        }
    }
}

TEST_F(TollmarTest, TwoCalculationsStoreTheSameBits) {
    const DesignSpec spec = {Trench(80, 12), {{-40, 5}, {130, 10}}, {{30, 0}, {50, 0}}};
    std::vector<float32> first, second;
    for (auto* results : {&first, &second}) {
        auto t = Traced(spec);
        ASSERT_EQ(t->StoreResults(design_), PtOK);
        *results = StoredResults(design_);
    }
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NE(first[i], kNoParallelResult);
        EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(float32)), 0) << i;
    }
}

// 25 roadways are 75 sub-sources: the result matrix is sized from the counts.
TEST_F(TollmarTest, TwentyFiveRoadwaysCalculate) {
    DesignSpec spec{Trench(200, 12), {{-40, 5}, {260, 8}}, {}};
    for (int i = 0; i < 25; ++i) spec.roadways.push_back({4.0 + 8 * i, 0});
    auto t = Traced(spec);
    EXPECT_EQ(t->GetSubsourceCount(), 75);
    ASSERT_EQ(t->StoreResults(design_), PtOK);
    for (float32 v : StoredResults(design_)) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_NE(v, kNoParallelResult);
    }
}

// The summary of the input: fixed point with one decimal, the widths of the
// format (w6 for coordinates, w4 for levels and terms, w3 for coefficients).
TEST_F(TollmarTest, InputSummaryOpensTheDiagnosticFile) {
    std::ostringstream file;
    DesignSpec spec{Trench(100, 10, 0.5, 0.25), {{-50, 5}}, {{50, 0}}};
    spec.roadways[0].traffic = false;  // no traffic: every level 0
    Tollmar t(&file);
    ASSERT_EQ(t.ConvertDesign(Design(spec)), PtOK);
    t.WriteInputSummary();
    t.PrepareGeometry();  // the warnings of the preparation follow
    const std::string expected =
        "Hyperbolic Tangent Barrier Attenuation Formula Used\n"
        "Target Radius =  1.0\n"
        "Max. Barrier Atten. = 100.0\n"
        "Random Seed =    0\n"
        "\n"
        "Receivers\n"
        "\n"
        "Rec.    x       z      alpha  edge\n"
        " 1      -50.0     5.0  0.5    1\n"
        "\n"
        "\n"
        "Sources\n"
        "\n"
        "Sou.    x       z       Level  Dist.  Barr.  Alpha\n"
        "                        @50ft  Term   Term   Term\n"
        " 1       50.0     0.0    0.0   10.0   15.0   29.0\n"
        " 2       50.0     5.0    0.0   10.0   15.0   29.0\n"
        " 3       50.0    12.0    0.0   10.0   15.0   29.0\n"
        "\n"
        "\n"
        "Surfaces\n"
        "\n"
        "Sur.    x1      z1      x2      z2     Abs. Co.  Type    Edge\n"
        "\n"
        "Edge 1    0.0    10.0\n"
        "Edge 2  100.0    10.0\n"
        "\n"
        " 1        0.0    11.0     0.0    10.0  0.50      Phantom  1\n"
        " 2        0.0    10.0     0.0     0.0  0.50      Barrier  1\n"
        " 3        0.0     0.0   100.0     0.0  0.25      No Barr\n"
        " 4      100.0     0.0   100.0    10.0  0.50      Barrier  2\n"
        " 5      100.0    10.0   100.0    11.0  0.50      Phantom  2\n";
    // The lower sub-source lies on the ground (surface 3).
    EXPECT_EQ(file.str(), expected + "Warning - source 1 is dangerously close to surface 3\n");
}

}  // namespace
}  // namespace vek::test
