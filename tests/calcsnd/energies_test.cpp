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

// "%a" writes a float exactly, in hexadecimal, and widening float32 to double loses nothing, so
// two finite values give the same text only when they have the same bits, the sign of zero
// included. That lets plain string comparison stand for a bit comparison. The recorded strings
// depend on the C library's spelling: a leading 1 and no trailing zeros, as in 0x1p+0 for 1.0f.
std::string Hex(float32 v) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
    return text;
}

// One line per receiver: its name, problem flag, the three sums, the nine
// vehicle-type energies and every perturbation result's levels in list order.
std::vector<std::string> StoredEnergies(PtBase* db) {
    std::vector<std::string> lines;
    // The energies are read back from the database rather than taken from the calculation, so a
    // value that was computed but not stored shows up as a difference. The lines come in the order
    // in which the set yields the receivers, and that order is compared too.
    FReceiverAllSet set(db);
    FReceiver* r = nullptr;
    // PtSTART with offset 0 takes the first receiver, PtCURRENT with offset 1 the one after the
    // current. A status other than PtOK ends the walk, a read error just like the end of the set;
    // receivers lost that way are noticed by the size check in ExpectLines.
    for (int16 st = set.Get(r, 0, PtSTART); st == PtOK; st = set.Get(r, 1, PtCURRENT)) {
        std::string line = r->name_.str();
        FReceiverResults* results = nullptr;
        // IsEmpty is asked first, so Get runs only on a reference that is set. A receiver without
        // results and one whose results cannot be read both give "R1 none", which keeps its place
        // in the list instead of shifting the later receivers.
        if (r->results_.IsEmpty() || r->results_.Get(results) != PtOK) {
            lines.push_back(line + " none");
            // This path leaves the loop body early, so it must give back the receiver itself;
            // there are no results to release here.
            set.Unget(r);
            continue;
        }
        line += " p" + std::to_string(results->problem_);
        // The order in this list fixes the order of the three sums in the recorded strings;
        // swapping two of them would make the recordings fail although no energy had changed.
        for (float32 v :
             {results->noBarrierEnergy_, results->inputHeightEnergy_, results->unperturbedEnergy_})
            line += " " + Hex(v);
        line += " |";
        // The position in this group is the vehicle type's index, counted from 0. Types without
        // traffic print as 0x0p+0 and are not left out, so an energy that moves to another type is
        // seen.
        for (float32 v : results->vehicleEnergy_) line += " " + Hex(v);
        FPerturbVectorResult* perturb = nullptr;
        for (int16 s = results->perturbResults.Get(perturb, 0, PtSTART); s == PtOK;
             s = results->perturbResults.Get(perturb, 1, PtCURRENT)) {
            // A bar opens each perturbation result, so the text also holds how many there are and
            // how many levels each has. Two results of 4 and 16 levels cannot read like one of 20.
            line += " |";
            for (float32 v : perturb->levels.Values()) line += " " + Hex(v);
            // By now the levels are copied into the line as text, so nothing refers to the object
            // after it is given back.
            results->perturbResults.Unget(perturb);
        }
        // The results came from a reference and are given back with Release; objects got by
        // walking a set or list go back with Unget.
        results->Release();
        set.Unget(r);
        lines.push_back(line);
    }
    return lines;
}

SampleStudy WithUserVehicles() {
    SampleStudy study = StandardSampleRun();
    // Each entry names the vehicle-type slot, the built-in type it is based on and three emission
    // numbers. One heavy and one light base type are used, so the two slots take different paths
    // through whatever depends on the base type.
    study.userVehicles = {{5, kHeavyTrucks, 35.87985f, 21.019665f, 74.298135f},
                          {6, kAutomobiles, 30.0f, 25.0f, 70.0f}};
    // The volumes are indexed by slot minus 5: 80 belongs to type 5 and 300 to type 6, while types
    // 7 and 8 get none. Just the first roadway carries them.
    study.roadways[0].userVolumes = {80, 300, 0, 0};
    return study;
}

// Fixture for the recorded studies. Calculate builds into the one db_ of the fixture, so a test
// calls it once; a test that needs several runs has to make its own databases, as
// TwoRunsInOneProcessKeepTheirOwnLevels does.
class SampleRunEnergies : public CalcRunTest {
protected:
    std::vector<std::string> Calculate(const SampleStudy& study) {
        FDatabaseRun run(&db_, "study");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return its lines. After a failed build the calculation therefore still runs, and the
        // comparison may fail as well.
        EXPECT_EQ(BuildSampleRun(run, study), PtOK);
        CalculateSoundLevels(nullptr, &run);
        // A message box means the calculation had something to report, which fails the test even
        // if the energies match. The streamed text is evaluated only on failure, when the list is
        // not empty, so front() has an element to return.
        EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
        return StoredEnergies(&db_);
    }
    // As a member it exists before the test body starts and lasts until the fixture is destroyed,
    // so it covers the whole calculation.
    ScopedWindowsDir windows_;
};

void ExpectLines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    // The sizes must match before the loop, since want is indexed by the length of got. ASSERT
    // leaves only this function, which is why it returns void.
    ASSERT_EQ(got.size(), want.size());
    // EXPECT lets the loop go on, so one run names each receiver that differs. The index counts
    // from 0: "receiver 0" is R1.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "receiver " << i;
}

TEST_F(SampleRunEnergies, StandardStudy) {
    // Neighbouring literals join into one string, and a comma ends a receiver; a lost comma would
    // merge two receivers and fail the size check. R1's first sum, 0x1.309c48p+24, is 19962952,
    // and the next float32, 19962954, would print as 0x1.309c4ap+24. R1's vehicle energies, about
    // 755339, 185466 and 783974, add up to its second sum, about 1724778, apart from rounding.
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
    // The sixth and seventh vehicle energies, indexes 5 and 6, are no longer zero, while R1's
    // first three are the same as in StandardStudy: the added traffic raises the sums but leaves
    // the energies of the built-in types alone.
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
    // Slot 5 is an automobile here and a heavy truck in WithUserVehicles, and slot 6 is defined
    // only there, slot 7 only here. A definition left over from the other study would thus have
    // something to disturb.
    study.userVehicles = {{5, kAutomobiles, 30.0f, 25.0f, 70.0f},
                          {7, kMediumTrucks, 33.918713f, 20.0f, 68.0f}};
    // Again by slot minus 5: 200 for type 5, and 40 at index 2 for type 7. The weather is not set
    // here; the test passes the temperature separately.
    study.roadways[0].userVolumes = {200, 0, 40, 0};
    return study;
}

// Two runs calculated one after the other in one process, each with its own
// user-defined vehicles and weather, give each run what it gives alone, in
// either order: no calculation leaves state behind for the next.
TEST_F(SampleRunEnergies, TwoRunsInOneProcessKeepTheirOwnLevels) {
    // Each call makes a run from nothing in its own directory and database and leaves the
    // fixture's db_ alone, so the calls share only what the process itself holds. That shared
    // state is what the test is about.
    auto calculate = [this](const SampleStudy& study, int16 temperature) {
        // Declared before db, so it is destroyed after it and the directory outlasts the database
        // inside it.
        TempDir dir;
        PtBase db;
        db.Connect();
        EXPECT_EQ(db.Create(dict_, (dir / "run").string(), 1, CalculatedRunClasses()), PtOK);
        EXPECT_EQ(db.Open((dir / "run").string(), 2, dict_, CalculatedRunClasses()), PtOK);
        FDatabaseRun run(&db);
        SampleStudy one = study;
        // One receiver is enough to tell the runs apart and keeps four calculations short. The
        // copy is needed because the study comes in as const.
        one.receivers.resize(1);
        EXPECT_EQ(BuildSampleRun(run, one), PtOK);
        {
            // The preferences are changed after the run is built and stored before the
            // calculation, which takes the weather from the run. The inner block gives up the
            // holder before the calculation starts.
            PtHolder<FPreferences> p(run.GetPreferences());
            p->temperature_.SetValue(temperature);
            // At 68 the humidity becomes 70, at 95 it becomes 30, so the two kinds of run differ
            // in both weather values.
            p->relativeHumidity_ = temperature > 70 ? 30 : 70;
            EXPECT_EQ(p->Store(), PtOK);
        }
        CalculateSoundLevels(nullptr, &run);
        // The lines are plain strings, so they stay valid after the database is closed.
        auto lines = StoredEnergies(&db);
        db.Close();
        return lines;
    };
    // The order A, B, B, A puts B once after A and once after itself, and A once first and once
    // after B. State left by one run would make one member of a pair differ from the other.
    const auto a1 = calculate(WithUserVehicles(), 68);
    const auto b1 = calculate(WithOtherUserVehicles(), 95);
    const auto b2 = calculate(WithOtherUserVehicles(), 95);
    const auto a2 = calculate(WithUserVehicles(), 68);
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(b1, b2);
    // Without this the two equalities would also hold if user vehicles and weather had no effect,
    // or if each run stored no results and gave the same "none" line.
    EXPECT_NE(a1, b1);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// While one calculation's context is in force another's cannot be seen:
// each answers its own user-defined vehicles, and none outside both.
TEST(CalcContext, EachCalculationSeesItsOwnUserVehicles) {
    FCalcContext a, b;
    // Index 0 is the slot that kUser1 reads. The leading 1 marks it as defined; the base type and
    // three numbers follow, the last of which is C.
    a.userVehicles[0] = {1, kHeavyTrucks, 1, 2, 3};
    b.userVehicles[0] = {1, kAutomobiles, 4, 5, 6};
    // The baseline with no context in force: filling in a and b has changed nothing outside them.
    EXPECT_EQ(GetUserVehicle(kUser1).defined, 0);
    {
        FCalcContextScope inForceA(a);
        // Addresses are compared, not contents, because equal settings in a shared object would
        // hide that both calculations write to the same place.
        EXPECT_EQ(&AcousticSettings(), &a.engineSettings);  // what its engine sets is its own
        EXPECT_EQ(EmissionBaseType(kUser1), kHeavyTrucks);
        {
            // The inner scope hides A completely: kUser1 now answers with B's base type and B's C,
            // 6 instead of 3.
            FCalcContextScope inForceB(b);
            EXPECT_EQ(EmissionBaseType(kUser1), kAutomobiles);
            EXPECT_DOUBLE_EQ(GetUserVehicle(kUser1).C, 6.0);
        }
        // Ending the inner scope brings A back rather than clearing the context, so scopes can be
        // nested and must end in reverse order, as C++ blocks do by themselves.
        EXPECT_EQ(EmissionBaseType(kUser1), kHeavyTrucks);
        // The question is put to the user type and answered through its base type, here heavy
        // trucks.
        EXPECT_TRUE(HasExhaustStack(kUser1));
    }
    // After the last scope kUser1 is undefined again, although a still exists and still holds its
    // definition.
    EXPECT_EQ(EmissionBaseType(kUser1), kNoVehicleType);
    EXPECT_NE(&AcousticSettings(), &a.engineSettings);
}

// A generated job with every kind of object among its receivers: three
// roadways, two walls with one perturbation step each way, a building row, a
// terrain line, ground and tree zones, receivers at two heights.
TEST_F(SampleRunEnergies, GeneratedHighwayStudy) {
    // The groups after the vehicle energies differ from receiver to receiver: R1 has 4, 16 and 16
    // levels, R2 has 4, 16, 16, 16 and 4. Their number, sizes and order are part of what is
    // recorded, so storing the same results in another order also fails.
    const std::vector<std::string> recorded = {
        "R1 p0 0x1.021778p+23 0x1.d86d06p+22 0x1.d1ce12p+22 | 0x1.9a67a4p+21 0x1.040df2p+20 "
        "0x1.946b6ap+21 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 | 0x1.13d992p+19 0x1.06f16ep+17 "
        "0x1.70e59p+16 0x1.254b3p+16 | 0x1.48d12ap+17 0x1.085d8ep+15 0x1.928be2p+14 0x1.348512p+14 "
        "0x1.641d0cp+15 0x1.c8cb28p+13 0x1.213e0ep+14 0x1.da57c6p+13 0x1.ce4586p+14 0x1.be193ap+12 "
        "0x1.14616p+13 0x1.d228ap+13 0x1.50fce6p+14 0x1.245952p+12 0x1.ccfc7ep+11 0x1.4faf3cp+12 | "
        "0x1.67c91cp+16 0x1.376e5p+14 0x1.f5e6aap+13 0x1.8bc102p+13 0x1.a4a1b2p+14 0x1.f0f34ap+12 "
        "0x1.48df76p+13 0x1.0f3daep+13 0x1.15b484p+14 0x1.f61a6cp+11 0x1.44b8fcp+12 0x1.ecd6c6p+12 "
        "0x1.7aefc6p+13 0x1.5c3b7ep+11 0x1.25207ap+11 0x1.a0da3p+11",
        "R2 p0 0x1.4b6adap+23 0x1.84bbe2p+22 0x1.718b18p+22 | 0x1.6364a4p+21 0x1.c35a64p+19 "
        "0x1.353c8cp+21 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 | 0x1.17a6bep+19 0x1.566782p+16 "
        "0x1.d93bd2p+15 0x1.579112p+15 | 0x1.ba2c3ep+21 0x1.913568p+18 0x1.320ba2p+18 "
        "0x1.f21cc8p+17 0x1.50f248p+19 0x1.470728p+18 0x1.278b66p+18 0x1.ed0284p+17 0x1.ccb906p+18 "
        "0x1.a6e6e6p+16 0x1.a73458p+17 0x1.d226eep+17 0x1.61a86p+18 0x1.e79f22p+15 0x1.bd9aa4p+15 "
        "0x1.2f845ap+17 | 0x1.bd08f2p+18 0x1.136e4p+16 0x1.993714p+15 0x1.3fa0fep+15 "
        "0x1.bce51ep+16 0x1.44737p+15 0x1.5b7052p+15 0x1.25c7c6p+15 0x1.1b9cb2p+16 0x1.15f4bap+14 "
        "0x1.98991cp+14 0x1.f953fcp+14 0x1.b57afp+15 0x1.3fb832p+13 0x1.1713b6p+13 0x1.fb5c24p+13 "
        "| 0x1.c819d8p+16 0x1.55399ep+14 0x1.ee7c9cp+13 0x1.8a64d8p+13 0x1.0b2546p+15 "
        "0x1.12a9a2p+13 0x1.4bedfap+13 0x1.47cf14p+13 0x1.361012p+14 0x1.3f2914p+12 0x1.4ecf32p+12 "
        "0x1.a8b92cp+12 0x1.defca2p+13 0x1.80e7a4p+11 0x1.4bbb96p+11 0x1.8bddc4p+11 | "
        "0x1.275968p+15 0x1.e34deap+12 0x1.6180a4p+12 0x1.1fcce4p+12",
        "R3 p0 0x1.65472ap+23 0x1.7e5034p+19 0x1.12ed8cp+18 | 0x1.3327fep+18 0x1.83659cp+16 "
        "0x1.689f08p+18 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 | 0x1.4967dap+22 0x1.ac2d3cp+18 "
        "0x1.460522p+18 0x1.f8ee74p+17 0x1.90d0cap+19 0x1.4ba9f6p+18 0x1.358decp+18 0x1.e8784cp+17 "
        "0x1.0c8128p+19 0x1.b79b8ep+16 0x1.97c4dep+17 0x1.a4a0b2p+17 0x1.88e0f2p+18 0x1.fa96a2p+15 "
        "0x1.ce574ap+15 0x1.077d26p+17 | 0x1.3f8af8p+22 0x1.b5dec6p+18 0x1.4b68fp+18 "
        "0x1.f92cd8p+17 0x1.aa257p+19 0x1.61ec84p+18 0x1.3fa71p+18 0x1.ed4dcap+17 0x1.172d76p+19 "
        "0x1.ed5442p+16 0x1.b83812p+17 0x1.b501d6p+17 0x1.953c36p+18 0x1.06bc8ep+16 0x1.f61c4ep+15 "
        "0x1.1c1b56p+17 | 0x1.895606p+18 0x1.5b2286p+15 0x1.05bc0cp+15 0x1.95f49cp+14 | "
        "0x1.7d74bap+18 0x1.6f354cp+15 0x1.07e71cp+15 0x1.a5ebdcp+14",
        "R4 p0 0x1.4c372p+23 0x1.6773ep+22 0x1.56ed86p+22 | 0x1.40c986p+21 0x1.8b8088p+19 "
        "0x1.2b3e18p+21 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 | 0x1.f0bb1cp+21 0x1.6b0e66p+18 "
        "0x1.0d7e28p+18 0x1.b5ad5cp+17 0x1.48a8dp+19 0x1.22bdfp+18 0x1.fee2f8p+17 0x1.a92576p+17 "
        "0x1.b96f8p+18 0x1.7c2ebp+16 0x1.6647eep+17 0x1.892802p+17 0x1.45cec8p+18 0x1.dd641p+15 "
        "0x1.96690cp+15 0x1.e3afb8p+16 | 0x1.22c1f2p+19 0x1.631246p+16 0x1.d55bd2p+15 "
        "0x1.48b0fcp+15 | 0x1.ba8bep+18 0x1.b6b232p+15 0x1.5144eep+15 0x1.11860cp+15 "
        "0x1.8a61e2p+16 0x1.f406ap+14 0x1.0ec2acp+15 0x1.e9fba4p+14 0x1.038766p+16 0x1.991efp+13 "
        "0x1.24c26p+14 0x1.962a6cp+14 0x1.844d82p+15 0x1.28e392p+13 0x1.c04c32p+12 0x1.72f4c2p+13 "
        "| 0x1.1cad08p+15 0x1.882e0ap+12 0x1.16a092p+12 0x1.b7998p+11 | 0x1.ba3472p+16 "
        "0x1.0c6902p+14 0x1.86e84ap+13 0x1.38aed8p+13 0x1.c8afb8p+14 0x1.928bc8p+12 0x1.ca777ap+12 "
        "0x1.0b97ep+13 0x1.1dcdbep+14 0x1.b4719ap+11 0x1.f7c73p+11 0x1.2a3ca4p+12 0x1.abdd2ap+13 "
        "0x1.59e3cp+11 0x1.efd928p+10 0x1.316f2ap+11",
        "R5 p0 0x1.00865ap+23 0x1.d92c78p+22 0x1.d2e1f8p+22 | 0x1.a0c9a4p+21 0x1.02f9a8p+20 "
        "0x1.90127cp+21 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 | 0x1.02f472p+19 0x1.03ed64p+17 "
        "0x1.69da36p+16 0x1.0e3182p+16 | 0x1.257a52p+16 0x1.f89b8p+13 0x1.78330ap+13 "
        "0x1.24ffc8p+13 0x1.b04d04p+14 0x1.7ebd4cp+12 0x1.db2832p+12 0x1.a06354p+12 0x1.10006p+14 "
        "0x1.7362c2p+11 0x1.dcbc8ap+11 0x1.3f13bp+12 0x1.6955b6p+13 0x1.384354p+11 0x1.bde648p+10 "
        "0x1.2bbc02p+11 | 0x1.26c86ap+17 0x1.9e938ep+14 0x1.383ce4p+14 0x1.e96cd8p+13 "
        "0x1.56f728p+15 0x1.6ce09p+13 0x1.ddf276p+13 0x1.64d96p+13 0x1.c83bf4p+14 0x1.58aefp+12 "
        "0x1.9dff0cp+12 0x1.5ffad6p+13 0x1.341a0cp+14 0x1.18ba42p+12 0x1.68c714p+11 0x1.03fdf2p+12",
        "R6 p0 0x1.01d3a8p+23 0x1.6fa2d6p+22 0x1.4ef796p+22 | 0x1.4ab1cap+21 0x1.564d12p+19 "
        "0x1.3f009ep+21 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 | 0x1.e4507ap+18 0x1.b651bap+17 "
        "0x1.3054b2p+17 0x1.701656p+16 | 0x1.89c6dep+20 0x1.0b24f8p+19 0x1.4f40c4p+18 "
        "0x1.bec388p+17 0x1.6270dcp+19 0x1.c2575p+18 0x1.4ffee8p+18 0x1.bd0a68p+17 0x1.f31288p+18 "
        "0x1.de51a6p+18 0x1.ee3fcep+17 0x1.b0913p+17 0x1.33d144p+18 0x1.3623e6p+18 0x1.0f6bfcp+18 "
        "0x1.1519fap+17 | 0x1.cbe148p+18 0x1.5b7a56p+17 0x1.9d4f98p+16 0x1.329942p+16 "
        "0x1.afa8d4p+17 0x1.16a4ccp+17 0x1.9fe282p+16 0x1.2fbc4cp+16 0x1.329b0ep+17 0x1.230f7cp+17 "
        "0x1.31690ep+16 0x1.222b98p+16 0x1.9e52e4p+16 0x1.a338ccp+16 0x1.63bf16p+16 0x1.6a56acp+15 "
        "| 0x1.b5a03ep+17 0x1.f2254p+15 0x1.267846p+15 0x1.816776p+14 0x1.18e3a8p+16 0x1.1e679p+15 "
        "0x1.0bb65p+15 0x1.7a6cdap+14 0x1.8d314ap+15 0x1.4c8bb6p+15 0x1.2638eep+14 0x1.0fb694p+14 "
        "0x1.00c11p+15 0x1.0be214p+15 0x1.5988dcp+14 0x1.55ed7ap+13 | 0x1.31bc5p+17 0x1.72da22p+15 "
        "0x1.cabc62p+14 0x1.17b524p+14",
        "R7 p0 0x1.2a9378p+23 0x1.0ab19ap+22 0x1.8f08a6p+21 | 0x1.cf90bap+20 0x1.db844p+18 "
        "0x1.e45496p+20 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 | 0x1.c85a7ep+21 0x1.36795ap+20 "
        "0x1.9dd226p+19 0x1.9a167cp+18 0x1.b00748p+20 0x1.09df2ap+20 0x1.9e56a4p+19 0x1.9958cp+18 "
        "0x1.177736p+20 0x1.127244p+20 0x1.3222fep+19 0x1.88ec56p+18 0x1.424efp+19 0x1.471d96p+19 "
        "0x1.2bb26ap+19 0x1.1bcb0ap+18 | 0x1.cd6dd8p+18 0x1.46de5p+17 0x1.9e8c6cp+16 "
        "0x1.a5bc8cp+15 0x1.a62058p+17 0x1.1807d6p+17 0x1.9e74ecp+16 0x1.a5a44ep+15 0x1.22ffc6p+17 "
        "0x1.203d1cp+17 0x1.3bda08p+16 0x1.974c7cp+15 0x1.5b123ap+16 0x1.618f26p+16 0x1.4259a8p+16 "
        "0x1.24143ep+15 | 0x1.4ec916p+17 0x1.bea06p+15 0x1.26158p+15 0x1.13c11cp+14 | "
        "0x1.c5245cp+20 0x1.4809ep+19 0x1.92eabep+18 0x1.de146cp+17 0x1.9cea3p+19 0x1.0f0f46p+19 "
        "0x1.94e42cp+18 0x1.dc90a4p+17 0x1.240718p+19 0x1.1cc162p+19 0x1.2a058ap+18 0x1.bfb2f2p+17 "
        "0x1.6caedap+18 0x1.6e3936p+18 0x1.49f38cp+18 0x1.32a258p+17 | 0x1.0df1d6p+18 "
        "0x1.48be6cp+16 0x1.867c3p+15 0x1.e5b454p+14",
        "R8 p0 0x1.2ee566p+23 0x1.c610e4p+21 0x1.305ab8p+21 | 0x1.8b806p+20 0x1.98894ap+18 "
        "0x1.9a7f16p+20 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x0p+0 | 0x1.3528b4p+21 0x1.9b94dep+19 "
        "0x1.f653dp+18 0x1.2466a2p+18 0x1.151092p+20 0x1.4f7b86p+19 0x1.f380fep+18 0x1.22537cp+18 "
        "0x1.6a3c9p+19 0x1.5fc98ap+19 0x1.772b24p+18 0x1.0ab064p+18 0x1.b1557p+18 0x1.b16f1ap+18 "
        "0x1.8b75bp+18 0x1.6f0b5p+17 | 0x1.338c32p+18 0x1.a3ccd4p+16 0x1.01f6e4p+16 0x1.2b4b14p+15 "
        "0x1.2815cp+17 0x1.682776p+16 0x1.020b18p+16 0x1.2a5e3ap+15 0x1.816e88p+16 0x1.7d03bcp+16 "
        "0x1.8e665p+15 0x1.218aap+15 0x1.aea9fp+15 0x1.aef89p+15 0x1.8e21e4p+15 0x1.93d64ap+14 | "
        "0x1.cc09a6p+21 0x1.44b742p+20 0x1.85f42p+19 0x1.c537c4p+18 0x1.c07daep+20 0x1.19d6f4p+20 "
        "0x1.86378p+19 0x1.c2d41cp+18 0x1.24aafap+20 0x1.21594ep+20 0x1.3223ecp+19 0x1.b42a6p+18 "
        "0x1.49f9c6p+19 0x1.4a915cp+19 0x1.317274p+19 0x1.391236p+18 | 0x1.5ff6d8p+18 "
        "0x1.007e76p+17 0x1.36822ep+16 0x1.40f0fp+15 | 0x1.bcc0e8p+18 0x1.05cd7ap+17 "
        "0x1.4b443ap+16 0x1.9eee7ap+15",
    };
    // The 8 is the number of receivers and has to match the eight recorded strings, R1 to R8.
    // Other arguments describe another study and need a new recording.
    ExpectLines(Calculate(GeneratedHighwayStudy(3, 3, 8, true)), recorded);
}

}  // namespace
}  // namespace vek::test
