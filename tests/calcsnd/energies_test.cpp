// The stored energies of sample runs, bit for bit, as the calculation gave
// them when these values were recorded. Reworking the calculation's structure
// must not move a single bit: a changed value here is a changed result.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calcsnd/calcctx.h"
#include "calcsnd/calcfixture.h"
#include "calcsnd/calcsnd.h"
#include "calcsnd/emit.h"
#include "calcsnd/results.h"
#include "examples/samplerun.h"
#include "nobject/prefer.h"
#include "platform/db/ptset.h"
#include "support/databaserun.h"

namespace vek::test {
namespace {

std::string Hex(float32 v) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
    return text;
}

// One line per receiver: its name, problem flag, the three sums, the nine
// vehicle-type energies and every perturbation result's levels in list order.
std::vector<std::string> StoredEnergies(PtBase* db) {
    std::vector<std::string> lines;
    FReceiverAllSet set(db);
    FReceiver* r = nullptr;
    for (int16 st = set.Get(r, 0, PtSTART); st == PtOK; st = set.Get(r, 1, PtCURRENT)) {
        std::string line = r->name_.str();
        FReceiverResults* results = nullptr;
        if (r->results_.IsEmpty() || r->results_.Get(results) != PtOK) {
            lines.push_back(line + " none");
            set.Unget(r);
            continue;
        }
        line += " p" + std::to_string(results->problem_);
        for (float32 v :
             {results->noBarrierEnergy_, results->inputHeightEnergy_, results->unperturbedEnergy_})
            line += " " + Hex(v);
        line += " |";
        for (float32 v : results->vehicleEnergy_) line += " " + Hex(v);
        FPerturbVectorResult* perturb = nullptr;
        for (int16 s = results->perturbResults.Get(perturb, 0, PtSTART); s == PtOK;
             s = results->perturbResults.Get(perturb, 1, PtCURRENT)) {
            line += " |";
            for (float32 v : perturb->levels.Values()) line += " " + Hex(v);
            results->perturbResults.Unget(perturb);
        }
        results->Release();
        set.Unget(r);
        lines.push_back(line);
    }
    return lines;
}

SampleStudy WithUserVehicles() {
    SampleStudy study = StandardSampleRun();
    study.userVehicles = {{5, kHeavyTrucks, 35.87985f, 21.019665f, 74.298135f},
                          {6, kAutomobiles, 30.0f, 25.0f, 70.0f}};
    study.roadways[0].userVolumes = {80, 300, 0, 0};
    return study;
}

class SampleRunEnergies : public CalcRunTest {
protected:
    std::vector<std::string> Calculate(const SampleStudy& study) {
        FDatabaseRun run(&db_, "study");
        EXPECT_EQ(BuildSampleRun(run, study), PtOK);
        CalculateSoundLevels(nullptr, &run);
        EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
        return StoredEnergies(&db_);
    }
    ScopedWindowsDir windows_;
};

void ExpectLines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "receiver " << i;
}

TEST_F(SampleRunEnergies, StandardStudy) {
    const std::vector<std::string> recorded = {
        "R1 p0 0x1.309c48p+24 0x1.a516a4p+20 0x0p+0 | 0x1.70d166p+19 0x1.6a3ccap+17 0x1.7eccb4p+19 "
        "0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 | 0x1.30ceecp+23 0x1.c8bb18p+20 0x1.26f0e8p+20 "
        "0x1.9d7c7p+19 0x1.3bf4eap+19 0x1.f44674p+18 | 0x1.3069acp+23 0x1.cc55fcp+20 0x1.2a016p+20 "
        "0x1.acb0dcp+19 0x1.4ba6c6p+19 0x1.02b13cp+19",
        "R2 p0 0x1.2c238ep+22 0x1.d9261cp+19 0x1.2c55b8p+16 | 0x1.63743p+18 0x1.2e999p+16 "
        "0x1.0198dp+19 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 | 0x1.278f6ap+21 0x1.d85032p+19 "
        "0x1.38b7c4p+19 0x1.b3bcp+18 0x1.46772p+18 0x1.fa69cp+17 | 0x1.2754fep+21 0x1.daf10cp+19 "
        "0x1.38d6f8p+19 0x1.b37ac6p+18 0x1.47a9d6p+18 0x1.f7a682p+17",
        "R3 p0 0x1.03a3fap+21 0x1.24e156p+19 0x1.a4726ap+16 | 0x1.904638p+17 0x1.4d8d16p+15 "
        "0x1.57edfp+18 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 | 0x1.ecaf28p+19 0x1.fc0022p+18 "
        "0x1.54ca9cp+18 0x1.e14baep+17 0x1.65b9e6p+17 0x1.149d5ap+17 | 0x1.ed5268p+19 "
        "0x1.fd3c44p+18 0x1.55cb7p+18 0x1.e0007ap+17 0x1.67a906p+17 0x1.132fdp+17",
    };
    ExpectLines(Calculate(StandardSampleRun()), recorded);
}

// Types 5 and 6 carry traffic and have energies of their own.
TEST_F(SampleRunEnergies, StudyWithUserDefinedVehicles) {
    const std::vector<std::string> recorded = {
        "R1 p0 0x1.a29328p+24 0x1.215f8ap+21 0x0p+0 | 0x1.70d166p+19 0x1.6a3ccap+17 0x1.7eccb4p+19 "
        "0x0p+0 0x0p+0 0x1.9851bep+18 0x1.bca02ep+17 0x0p+0 0x0p+0 | 0x1.a2dfc8p+23 0x1.3e444ep+21 "
        "0x1.9792bcp+20 0x1.1c4588p+20 0x1.b1421cp+19 0x1.55f6f6p+19 | 0x1.a2468ap+23 "
        "0x1.40e6b2p+21 0x1.9badbcp+20 0x1.26799p+20 0x1.c6882cp+19 0x1.61a26ap+19",
        "R2 p0 0x1.a5f5b2p+22 0x1.4c0c8ep+20 0x1.ae5738p+16 | 0x1.63743p+18 0x1.2e999p+16 "
        "0x1.0198dp+19 0x0p+0 0x0p+0 0x1.12c516p+18 0x1.ac83c2p+16 0x0p+0 0x0p+0 | 0x1.9f60fcp+21 "
        "0x1.525948p+20 0x1.bac2f4p+19 0x1.3145aep+19 0x1.c5c94ep+18 0x1.5dac46p+18 | "
        "0x1.9f17b4p+21 0x1.5430dp+20 0x1.baff1p+19 0x1.310886p+19 0x1.c78758p+18 0x1.5b8996p+18",
        "R3 p0 0x1.722338p+21 0x1.9ec102p+19 0x1.2d65aep+17 | 0x1.904638p+17 0x1.4d8d16p+15 "
        "0x1.57edfp+18 0x0p+0 0x0p+0 0x1.6edb9cp+17 0x1.e28c32p+15 0x0p+0 0x0p+0 | 0x1.5f18d4p+20 "
        "0x1.7096cep+19 0x1.e79d78p+18 0x1.53f33p+18 0x1.f3f9p+17 0x1.7f53dep+17 | 0x1.5f80ep+20 "
        "0x1.717de8p+19 0x1.e92f36p+18 0x1.52dbfcp+18 0x1.f6e3f2p+17 0x1.7d1fa6p+17",
    };
    ExpectLines(Calculate(WithUserVehicles()), recorded);
}

// Another study: other user-defined vehicles in the same slots, on a warmer,
// drier day (the engine takes both from the run).
SampleStudy WithOtherUserVehicles() {
    SampleStudy study = StandardSampleRun();
    study.userVehicles = {{5, kAutomobiles, 30.0f, 25.0f, 70.0f},
                          {7, kMediumTrucks, 33.918713f, 20.0f, 68.0f}};
    study.roadways[0].userVolumes = {200, 0, 40, 0};
    return study;
}

// Two runs calculated one after the other in one process, each with its own
// user-defined vehicles and weather, give each run what it gives alone, in
// either order: no calculation leaves state behind for the next.
TEST_F(SampleRunEnergies, TwoRunsInOneProcessKeepTheirOwnLevels) {
    auto calculate = [this](const SampleStudy& study, int16 temperature) {
        TempDir dir;
        PtBase db;
        db.Connect();
        EXPECT_EQ(db.Create(dict_, (dir / "run").string(), 1, CalcClasses()), PtOK);
        EXPECT_EQ(db.Open((dir / "run").string(), 2, dict_, CalcClasses()), PtOK);
        FDatabaseRun run(&db);
        SampleStudy one = study;
        one.receivers.resize(1);
        EXPECT_EQ(BuildSampleRun(run, one), PtOK);
        {
            PtHolder<FPreferences> p(run.GetPreferences());
            p->temperature_.SetValue(temperature);
            p->relativeHumidity_ = temperature > 70 ? 30 : 70;
            EXPECT_EQ(p->Store(), PtOK);
        }
        CalculateSoundLevels(nullptr, &run);
        auto lines = StoredEnergies(&db);
        db.Close();
        return lines;
    };
    const auto a1 = calculate(WithUserVehicles(), 68);
    const auto b1 = calculate(WithOtherUserVehicles(), 95);
    const auto b2 = calculate(WithOtherUserVehicles(), 95);
    const auto a2 = calculate(WithUserVehicles(), 68);
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(b1, b2);
    EXPECT_NE(a1, b1);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// While one calculation's context is in force another's cannot be seen:
// each answers its own user-defined vehicles, and none outside both.
TEST(CalcContext, EachCalculationSeesItsOwnUserVehicles) {
    FCalcContext a, b;
    a.userVehicles[0] = {1, kHeavyTrucks, 1, 2, 3};
    b.userVehicles[0] = {1, kAutomobiles, 4, 5, 6};
    EXPECT_EQ(GetUserVehicle(kUser1).defined, 0);
    {
        FCalcContextScope inForceA(a);
        EXPECT_EQ(&AcousticSettings(), &a.engineSettings);  // what its engine sets is its own
        EXPECT_EQ(EmissionBaseType(kUser1), kHeavyTrucks);
        {
            FCalcContextScope inForceB(b);
            EXPECT_EQ(EmissionBaseType(kUser1), kAutomobiles);
            EXPECT_DOUBLE_EQ(GetUserVehicle(kUser1).C, 6.0);
        }
        EXPECT_EQ(EmissionBaseType(kUser1), kHeavyTrucks);
        EXPECT_TRUE(HasExhaustStack(kUser1));
    }
    EXPECT_EQ(EmissionBaseType(kUser1), kNoVehicleType);
    EXPECT_NE(&AcousticSettings(), &a.engineSettings);
}

}  // namespace
}  // namespace vek::test
