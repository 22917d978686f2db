#include "acoustics/vekatri.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "acoustics/acmath.h"
#include "acoustics/acsettng.h"
#include "fakeleg.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "support/tempdir.h"

namespace vek {
namespace {

using testing::FakeIntersect;
using testing::FakeLeg;
using testing::FakeRun;

using Matrix = float[kSourceHeights][kNumBands];

class EngineFacadeTest : public ::testing::Test {
protected:
    ~EngineFacadeTest() override {
        AcousticSettings() = saved_;
        AcousticFileOverrides() = savedOverrides_;
    }

    // A leg of 50 m over flat ground from the roadway to a receiver 1.5 m up,
    // with a wall of the given top at 25 m when it is above 0.
    std::unique_ptr<FakeLeg> Leg(float wallTop = 0, float length = 50) {
        auto leg = std::make_unique<FakeLeg>(length);
        const auto* road = leg->Segment(&run.roadway, &run.roadPoint);
        leg->SetSourceSegment(road);
        leg->Cross(road, 0, 0);
        if (wallTop > 0) wall = &leg->Cross(&run.wall, &run.barrierPoint, length / 2, 0, wallTop);
        leg->Cross(&run.receiver, nullptr, length, 0, 1.5f);
        return leg;
    }
    // A leg without a receiver: its profile fails the checks.
    std::unique_ptr<FakeLeg> BrokenLeg() {
        auto leg = std::make_unique<FakeLeg>(50);
        const auto* road = leg->Segment(&run.roadway, &run.roadPoint);
        leg->SetSourceSegment(road);
        leg->Cross(road, 0, 0);
        return leg;
    }
    static void ExpectUnusable(const Matrix& m) {
        for (const auto& row : m)
            for (float cell : row) EXPECT_EQ(cell, 1.0e-10f);
    }
    // dB below free field in a band of the tire row.
    static double Level(const Matrix& m, int band) { return 10 * std::log10(m[0][band]); }

    FakeRun run;
    FPreferences prefs;
    FakeIntersect* wall = nullptr;
    Matrix m;

private:
    HAcousticSettings saved_ = AcousticSettings();
    HAcousticFileOverrides savedOverrides_ = AcousticFileOverrides();
};

// The run's 68 F and 50 % become 293.15 K and 50 %; the default ground type
// gives the normal ground flow resistivity, Custom none.
TEST_F(EngineFacadeTest, SettingsFromThePreferences) {
    prefs.temperature_.SetValue(68);
    prefs.relativeHumidity_ = 50;
    prefs.defaultGroundType_ = 8;
    std::ostringstream trace;
    {
        HVEKAcousticTriangle engine(prefs, &trace);
        EXPECT_NEAR(AcousticSettings().TEMPERATURE, 293.15f, 1e-4);
        EXPECT_FLOAT_EQ(AcousticSettings().RELATIVEHUMIDITY, 50.0f);
        EXPECT_FLOAT_EQ(AcousticSettings().NORMAL_GROUND_FLOW_RES, 0.0f);
        // 0.0046647 dB/m at 1000 Hz, 293.15 K and 50 %.
        EXPECT_NEAR(engine.GetBandTables().absorption[13], 0.0046647f, 1e-6);
        EXPECT_NE(HFastFresnelLookupTable::Data(), nullptr);
        EXPECT_TRUE(HFastSurfaceImpedance::TablesBuilt());
    }
    EXPECT_EQ(trace.str(), " T = 68  H = 50\nHVEKAcousticTriangle constructed\n");
    // The last engine takes the shared tables with it.
    EXPECT_EQ(HFastFresnelLookupTable::Data(), nullptr);
    EXPECT_FALSE(HFastSurfaceImpedance::TablesBuilt());
    prefs.defaultGroundType_ = 4;
    HVEKAcousticTriangle lawn(prefs, nullptr);
    EXPECT_FLOAT_EQ(AcousticSettings().NORMAL_GROUND_FLOW_RES, 300.0f);
}

// What the settings file sets of the run's three values holds for every
// engine of the program run, so that a run calculated twice agrees.
TEST_F(EngineFacadeTest, SettingsFileHoldsForEveryEngine) {
    ReadAcousticSettingsOnce();  // the file has had its say
    HAcousticFileOverrides& file = AcousticFileOverrides();
    file.hasTemperature = true;
    file.TEMPERATURE = 300;
    prefs.temperature_.SetValue(68);
    HVEKAcousticTriangle first(prefs, nullptr);
    EXPECT_FLOAT_EQ(AcousticSettings().TEMPERATURE, 300.0f);
    EXPECT_FLOAT_EQ(AcousticSettings().RELATIVEHUMIDITY, 50.0f);
    prefs.temperature_.SetValue(50);
    HVEKAcousticTriangle second(prefs, nullptr);
    EXPECT_FLOAT_EQ(AcousticSettings().TEMPERATURE, 300.0f);
    for (int b = 0; b < kNumBands; ++b)
        EXPECT_EQ(first.GetBandTables().absorption[b], second.GetBandTables().absorption[b]) << b;
}

// "TEMPERATURE= 300" in the file: read with the first engine of the program
// run, kept for the ones after it.
TEST_F(EngineFacadeTest, SettingsFileIsReadWithTheFirstEngine) {
    test::ScopedWindowsDir windows;
    std::ofstream(windows.path() / "VEKA.INI") << "TEMPERATURE= 300\nMAX_REFLECTION_LEVEL= 3\n";
    HVEKAcousticTriangle first(prefs, nullptr);
    if (!AcousticFileOverrides().hasTemperature)
        GTEST_SKIP() << "the settings file was read earlier in this process";
    EXPECT_FLOAT_EQ(AcousticSettings().TEMPERATURE, 300.0f);
    EXPECT_EQ(AcousticSettings().MAX_REFLECTION_LEVEL, 3);
    HVEKAcousticTriangle second(prefs, nullptr);
    EXPECT_FLOAT_EQ(AcousticSettings().TEMPERATURE, 300.0f);
    EXPECT_FALSE(AcousticFileOverrides().hasHumidity);
}

// A leg the engine cannot use is reported, right first, and every cell of
// the matrix says so: never what the previous leg pair left.
TEST_F(EngineFacadeTest, StatusesOfUnusableLegs) {
    HVEKAcousticTriangle engine(prefs, nullptr);
    auto good = Leg(), broken = BrokenLeg();
    engine.UseLegs(good.get(), good.get());
    ASSERT_EQ(engine.CalcAttenuations(m), kLegsUsable);
    EXPECT_GT(m[0][13], 0.01f);

    const struct {
        FakeLeg* right;
        FakeLeg* left;
        int16 status;
    } cases[] = {
        {nullptr, good.get(), 9},       {good.get(), nullptr, 10},
        {nullptr, nullptr, 9},          {broken.get(), good.get(), 9},
        {good.get(), broken.get(), 10}, {broken.get(), broken.get(), 9},
    };
    for (const auto& c : cases) {
        engine.UseLegs(c.right, c.left);
        EXPECT_EQ(engine.CheckStatus(), c.status);
        EXPECT_EQ(engine.CalcAttenuations(m), c.status);
        ExpectUnusable(m);
    }
}

TEST_F(EngineFacadeTest, TraceOfTheLegs) {
    std::ostringstream trace;
    HVEKAcousticTriangle engine(prefs, &trace);
    auto leg = Leg();
    trace.str("");
    engine.UseLegs(leg.get(), nullptr);
    const std::string text = trace.str();
    EXPECT_EQ(text.rfind("UseLegs()\nCalling vg->Build(list)\n", 0), 0u);
    EXPECT_NE(text.find("Calling vg->Build()\nUseLegs() End\n"), std::string::npos);
}

// Both planes on the same leg: the average is each plane's matrix.
TEST_F(EngineFacadeTest, IdenticalLegsAverageToThemselves) {
    HVEKAcousticTriangle engine(prefs, nullptr);
    auto leg = Leg(4);
    engine.UseLegs(leg.get(), leg.get());
    ASSERT_EQ(engine.CalcAttenuations(m), kLegsUsable);
    const HAttenuationMatrix* right = engine.GetRightPlane().GetAttenuations();
    const HAttenuationMatrix* left = engine.GetLeftPlane().GetAttenuations();
    ASSERT_TRUE(right && left);
    for (int h = 0; h < kSourceHeights; ++h)
        for (int b = 0; b < kNumBands; ++b) {
            EXPECT_EQ(m[h][b], (*right)[h][b]) << h << " " << b;
            EXPECT_EQ(m[h][b], (*left)[h][b]) << h << " " << b;
        }
}

// Two different legs average cell by cell; a wall of 4 m halfway shields the
// mid and high bands against flat ground (over soft ground, which already
// takes some 10 dB off the tire source there), and the same legs calculated
// again give the same matrix.
TEST_F(EngineFacadeTest, DifferentLegsAverageCellByCell) {
    HVEKAcousticTriangle engine(prefs, nullptr);
    auto flat = Leg(), shielded = Leg(4);
    engine.UseLegs(flat.get(), shielded.get());
    ASSERT_EQ(engine.CalcAttenuations(m), kLegsUsable);
    const HAttenuationMatrix& r = *engine.GetRightPlane().GetAttenuations();
    const HAttenuationMatrix& l = *engine.GetLeftPlane().GetAttenuations();
    for (int h = 0; h < kSourceHeights; ++h)
        for (int b = 0; b < kNumBands; ++b)
            EXPECT_FLOAT_EQ(m[h][b], (r[h][b] + l[h][b]) / 2) << h << " " << b;
    double flatEnergy = 0, shieldedEnergy = 0;
    for (int b = 7; b <= 20; ++b) {
        flatEnergy += r[0][b];
        shieldedEnergy += l[0][b];
    }
    EXPECT_GT(10 * std::log10(flatEnergy / shieldedEnergy), 5.0);
    for (int b : {13, 16, 20}) EXPECT_GT(10 * std::log10(r[0][b] / l[0][b]), 5.0) << b;

    Matrix again;
    engine.UseLegs(flat.get(), shielded.get());
    engine.CalcAttenuations(again);
    for (int h = 0; h < kSourceHeights; ++h)
        for (int b = 0; b < kNumBands; ++b) EXPECT_EQ(again[h][b], m[h][b]);
}

// One perturbable wall on the right leg is the one barrier chosen; raising
// its top in the crossing and re-reading the heights shields more.
TEST_F(EngineFacadeTest, PerturbingTheSelectedBarrier) {
    run.barrierPoint.increment_.SetValue(2);
    HVEKAcousticTriangle engine(prefs, nullptr);
    auto leg = Leg(3);
    FakeIntersect* crossing = wall;
    engine.UseLegs(leg.get(), leg.get());
    FPoint* const* selected = engine.SelectPerturbableBarriers();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected[0], &run.barrierPoint);
    EXPECT_EQ(selected[1], nullptr);
    EXPECT_NE(engine.GetRightPairPoint(0), nullptr);
    ASSERT_EQ(engine.CalcAttenuations(m), kLegsUsable);
    const double low = Level(m, 13);

    crossing->SetTopHeight(testing::Feet(6));
    EXPECT_EQ(engine.SetSelectedPerturbableBarriers(), 0);
    ASSERT_EQ(engine.CalcAttenuations(m), kLegsUsable);
    EXPECT_LT(Level(m, 13), low - 3);

    // Back to the first height, the first answer.
    crossing->SetTopHeight(testing::Feet(3));
    engine.SetAllPerturbableBarriers();
    engine.CalcAttenuations(m);
    EXPECT_NEAR(Level(m, 13), low, 1e-9);
}

TEST_F(EngineFacadeTest, NoPerturbableBarrier) {
    HVEKAcousticTriangle engine(prefs, nullptr);
    auto leg = Leg(3);  // a wall that cannot be perturbed
    engine.UseLegs(leg.get(), leg.get());
    FPoint* const* selected = engine.SelectPerturbableBarriers();
    EXPECT_EQ(selected[0], nullptr);
}

// A reflective barrier without height on the leg: every cell 1.0e-15.
TEST_F(EngineFacadeTest, ReflectingBarrierWithoutHeight) {
    HVEKAcousticTriangle engine(prefs, nullptr);
    FakeLeg leg(50);
    const auto* road = leg.Segment(&run.roadway, &run.roadPoint);
    const auto* reflector = leg.Segment(&run.wall, &run.barrierPoint);
    leg.SetSourceSegment(road);
    leg.SetReflectingSegment(reflector);
    leg.Cross(road, 0, 0);
    leg.Cross(reflector, 25, 0, 0);
    leg.Cross(&run.receiver, nullptr, 50, 0, 1.5f);
    engine.UseLegs(&leg, &leg);
    ASSERT_EQ(engine.CalcAttenuations(m), kLegsUsable);
    for (const auto& row : m)
        for (float cell : row) EXPECT_EQ(cell, 1.0e-15f);
}

// The ray two neighbouring leg pairs share is calculated once: the left plane
// of one pair is the right plane of the next, which takes its three rows.
TEST_F(EngineFacadeTest, ARayTwoLegPairsShareIsCalculatedOnce) {
    HVEKAcousticTriangle engine(prefs, nullptr);
    const HPlaneResultCache& kept = engine.GetPlaneResultCache();
    auto a = Leg(), b = Leg(4), c = Leg(3);
    engine.UseLegs(a.get(), b.get());
    ASSERT_EQ(engine.CalcAttenuations(m), kLegsUsable);
    EXPECT_EQ(kept.Hits(), 0);
    EXPECT_EQ(kept.Misses(), 6);
    HAttenuationMatrix left;
    std::memcpy(left, *engine.GetLeftPlane().GetAttenuations(), sizeof left);

    engine.UseLegs(b.get(), c.get());
    ASSERT_EQ(engine.CalcAttenuations(m), kLegsUsable);
    EXPECT_EQ(kept.Hits(), 3);
    EXPECT_EQ(kept.Misses(), 9);
    EXPECT_EQ(std::memcmp(left, *engine.GetRightPlane().GetAttenuations(), sizeof left), 0);

    // Long after its last use the ray is forgotten: what a worker keeps stays small.
    for (long i = 0; i <= HPlaneResultCache::kKeptGenerations + 4; ++i)
        engine.UseLegs(c.get(), c.get());
    engine.UseLegs(b.get(), b.get());
    ASSERT_EQ(engine.CalcAttenuations(m), kLegsUsable);
    EXPECT_EQ(kept.Misses(), 12);
    EXPECT_EQ(kept.Hits(), 6);  // the left plane found what the right one just calculated
}

// No profile the engine builds puts the critical band at 7 (the NHPP's path
// difference keeps it at 630 Hz or above), so this plane is put there by hand.
class Band7Plane : public HSimpleAcousticDesignPlane {
public:
    using HSimpleAcousticDesignPlane::HSimpleAcousticDesignPlane;
    void ForceCriticalBand(int16 band) { criticalBand_ = band; }
};

// With the critical band at 7 a row's low bands follow band 7 as the row held
// it: the plane notes that it read the value it was started with, and the
// result follows that value. A row calculated otherwise writes band 7 first.
TEST_F(EngineFacadeTest, ARowThatReadsTheCarriedBand7SaysSo) {
    HVEKAcousticTriangle engine(prefs, nullptr);  // the tables every plane reads
    auto leg = Leg(4);
    Band7Plane plane(nullptr);
    plane.SetBandTables(engine.GetRightPlane().GetBandTables());
    auto calculate = [&](float carried, bool band7) {
        const float32 start[kSourceHeights] = {carried, carried, carried};
        plane.StartCarry(start);
        plane.BuildGeometry(leg.get());
        plane.GetStatus();
        plane.ResetWorkingList();
        plane.Prepare(0);
        if (band7) plane.ForceCriticalBand(7);
        EXPECT_TRUE(plane.CalculateAttenuations(0));
        const float* row = (*plane.GetAttenuations())[0];
        return std::vector<float>(row, row + kNumBands);
    };
    const std::vector<float> half = calculate(0.5f, true);
    EXPECT_TRUE(plane.ReadCarried());
    const std::vector<float> quarter = calculate(0.25f, true);
    EXPECT_TRUE(plane.ReadCarried());
    EXPECT_NE(half[3], quarter[3]);
    EXPECT_EQ(half[12], quarter[12]);

    calculate(0.5f, false);
    EXPECT_FALSE(plane.ReadCarried());
    EXPECT_EQ(plane.UnwrittenRows(), 0b110);  // rows 1 and 2 keep what they were started with
    float32 band7[kSourceHeights];
    plane.CarriedBand7(band7);
    EXPECT_EQ(band7[1], 0.5f);
    EXPECT_NE(band7[0], 0.5f);
}

// Rows are shared only between profiles equal bit for bit: a wall whose top
// lies one step of the float above the other's is calculated afresh.
TEST_F(EngineFacadeTest, AProfileOneBitApartIsCalculatedAfresh) {
    HVEKAcousticTriangle engine(prefs, nullptr);
    auto a = Leg(4);
    FakeIntersect* top = wall;
    auto b = Leg(4);
    wall->top = std::nextafter(top->top, 1e30f);
    engine.UseLegs(a.get(), b.get());
    ASSERT_EQ(engine.CalcAttenuations(m), kLegsUsable);
    EXPECT_EQ(engine.GetPlaneResultCache().Hits(), 0);
    EXPECT_EQ(engine.GetPlaneResultCache().Misses(), 6);
    wall->top = top->top;
    engine.UseLegs(a.get(), b.get());
    ASSERT_EQ(engine.CalcAttenuations(m), kLegsUsable);
    EXPECT_EQ(engine.GetPlaneResultCache().Hits(), 6);
}

// Kept rows change nothing: over a walk of leg pairs with perturbation steps,
// terrain, zones, a building and walls of several heights, the engine that
// keeps its rows answers every matrix bit for bit as the one that does not.
TEST_F(EngineFacadeTest, KeptRowsGiveWhatTheCalculationGives) {
    run.barrierPoint.increment_.SetValue(2);
    std::vector<std::unique_ptr<FakeLeg>> legs;
    std::vector<FakeIntersect*> walls;
    for (int i = 0; i < 7; ++i) {
        const float length = 40.0f + 10.0f * static_cast<float>(i % 3);
        auto leg = std::make_unique<FakeLeg>(length);
        const auto* road = leg->Segment(&run.roadway, &run.roadPoint);
        leg->SetSourceSegment(road);
        leg->Cross(road, 0, 0);
        leg->Cross(&run.terrain, nullptr, 8, 0.5f * static_cast<float>(i % 2));
        if (i % 3 != 0)
            walls.push_back(&leg->Cross(&run.wall, &run.barrierPoint, length / 3, 0.5f,
                                        2.5f + 0.5f * static_cast<float>(i)));
        if (i >= 2) {
            leg->Cross(&run.gravel, nullptr, length / 2, 0.5f);
            leg->Cross(&run.gravel, nullptr, length / 2 + 6, 0.5f);
        }
        if (i == 4) leg->Cross(&run.building, nullptr, 0.7f * length, 0.5f, 6);
        if (i == 5) {
            leg->Cross(&run.woods, nullptr, 0.6f * length, 0.5f, 3);
            leg->Cross(&run.woods, nullptr, 0.8f * length, 0.5f, 3);
        }
        leg->Cross(&run.receiver, nullptr, length, 0.5f, 2.0f + static_cast<float>(i % 2));
        legs.push_back(std::move(leg));
    }
    HVEKAcousticTriangle keeping(prefs, nullptr), calculating(prefs, nullptr);
    calculating.GetPlaneResultCache().SetEnabled(false);
    Matrix other;
    int steps = 0;
    for (std::size_t i = 0; i + 1 < legs.size(); ++i) {
        keeping.UseLegs(legs[i].get(), legs[i + 1].get());
        calculating.UseLegs(legs[i].get(), legs[i + 1].get());
        keeping.SelectPerturbableBarriers();
        calculating.SelectPerturbableBarriers();
        // Every wall down, as it stands and up; then back as it stood.
        for (const float step : {-0.6f, 0.0f, 0.6f, 0.0f}) {
            std::vector<float> saved;
            for (FakeIntersect* w : walls) {
                saved.push_back(w->top);
                w->top += testing::Feet(step);
            }
            keeping.SetSelectedPerturbableBarriers();
            calculating.SetSelectedPerturbableBarriers();
            ASSERT_EQ(keeping.CalcAttenuations(m), calculating.CalcAttenuations(other));
            EXPECT_EQ(std::memcmp(m, other, sizeof m), 0) << i << " " << step;
            for (std::size_t k = 0; k < walls.size(); ++k) walls[k]->top = saved[k];
            ++steps;
        }
    }
    EXPECT_EQ(calculating.GetPlaneResultCache().Hits() + calculating.GetPlaneResultCache().Misses(),
              0);
    const HPlaneResultCache& kept = keeping.GetPlaneResultCache();
    EXPECT_EQ(kept.Hits() + kept.Misses(), steps * 6);
    EXPECT_GT(kept.Hits(), steps * 2);
}

// Two engines side by side keep their tables until the last one goes.
TEST_F(EngineFacadeTest, EnginesSideBySide) {
    auto one = std::make_unique<HVEKAcousticTriangle>(prefs, nullptr);
    HVEKAcousticTriangle two(prefs, nullptr);
    one.reset();
    auto leg = Leg(4);
    two.UseLegs(leg.get(), leg.get());
    EXPECT_EQ(two.CalcAttenuations(m), kLegsUsable);
    EXPECT_GT(m[0][13], 0.0f);
}

}  // namespace
}  // namespace vek
