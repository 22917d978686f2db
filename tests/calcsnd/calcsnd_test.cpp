// "Calculate Sound Levels" end to end, on small runs built with the sample-run
// builder: what is stored, what is asked, how a cancel and errors end, and a
// few consequences of the physics that must hold whatever the engine's details.
#include "calcsnd/calcsnd.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "calcsnd/calcfixture.h"
#include "calcsnd/cancelprogress.h"
#include "calcsnd/results.h"
#include "calcsnd/runtime.h"
#include "examples/samplerun.h"
#include "nobject/prefer.h"
#include "platform/core/module.h"
#include "platform/core/progress.h"
#include "platform/db/ptset.h"
#include "support/databaserun.h"

namespace vek::test {
namespace {

class Calculation : public CalcRunTest {
protected:
    void SetUp() override {
        CalcRunTest::SetUp();
        ::setenv("VEK_WINDOWS_DIR", windows_.path().c_str(), 1);
        run_ = std::make_unique<FDatabaseRun>(&db_, "study");
    }
    void TearDown() override {
        SetProgressDialogFactory({});
        CalcRunTest::TearDown();
    }
    void CancelAt(const std::string& line1) {
        ProgressDialogFactory factory;
        factory.plain = [line1, this](TWindow*, int16, int16, const std::string&) {
            return std::make_unique<CancellingProgress>(line1, &lines_);
        };
        SetProgressDialogFactory(factory);
    }
    // Receivers x = 1000, y = 100, 200 ... behind a wall beside a straight highway.
    SampleStudy Study(int receivers, bool wall = true) {
        SampleStudy study = StandardSampleRun();
        if (!wall) study.barriers.clear();
        study.receivers.clear();
        for (int i = 0; i < receivers; ++i)
            study.receivers.push_back(
                {"R" + std::to_string(i + 1), {1000, float32(100 + 100 * i), 0}, 5});
        return study;
    }
    void Build(const SampleStudy& study) { ASSERT_EQ(BuildSampleRun(*run_, study), PtOK); }
    int16 Flag() {
        PtHolder<FPreferences> p(run_->GetPreferences());
        return p ? p->resultsValid_ : -99;
    }
    // The stored results of each receiver by name (null when it has none).
    struct Result {
        bool present = false;
        PtObjectId id = 0;
        FReceiverResults values;
    };
    std::map<std::string, Result> Results(PtBase* db = nullptr) {
        std::map<std::string, Result> out;
        FReceiverAllSet set(db ? db : &db_);
        FReceiver* r = nullptr;
        for (int16 st = set.Get(r, 0, PtSTART); st == PtOK; st = set.Get(r, 1, PtCURRENT)) {
            Result& res = out[r->name_.str()];
            FReceiverResults* stored = nullptr;
            if (!r->results_.IsEmpty() && r->results_.Get(stored) == PtOK) {
                res.present = true;
                res.id = stored->GetId();
                res.values.problem_ = stored->problem_;
                res.values.noBarrierEnergy_ = stored->noBarrierEnergy_;
                res.values.inputHeightEnergy_ = stored->inputHeightEnergy_;
                res.values.unperturbedEnergy_ = stored->unperturbedEnergy_;
                for (int t = 0; t < 9; ++t)
                    res.values.vehicleEnergy_[t] = stored->vehicleEnergy_[t];
                stored->Release();
            }
            set.Unget(r);
        }
        return out;
    }

    // Every receiver's results deleted, as a discard does.
    void RemovePreviousResultsOf(PtBase* db) {
        GASPntIter receivers(new FReceiverAllSet(db));
        RemovePreviousResults(receivers, nullptr);
    }

    ScopedWindowsDir windows_;
    std::unique_ptr<FDatabaseRun> run_;
    std::vector<std::string> lines_;
};

TEST_F(Calculation, StoresEveryReceiverEndsWithFlagTwoAndLeavesNoWorkingObjects) {
    Build(Study(3));
    CalculateSoundLevels(nullptr, run_.get());
    const auto results = Results();
    ASSERT_EQ(results.size(), 3u);
    for (const auto& [name, r] : results) {
        ASSERT_TRUE(r.present) << name;
        EXPECT_EQ(r.values.problem_, 0) << name;
        EXPECT_GT(r.values.inputHeightEnergy_, 0) << name;
        // The sum over vehicle types is the energy at input heights.
        double types = 0;
        for (float v : r.values.vehicleEnergy_) types += v;
        EXPECT_NEAR(types, r.values.inputHeightEnergy_, 1e-3 * r.values.inputHeightEnergy_) << name;
    }
    EXPECT_EQ(Flag(), 2);
    EXPECT_EQ(run_->notifications, std::vector<int>{70});
    EXPECT_EQ(PtAllSet<FRunTime>(&db_).GetNum(), 0);
    EXPECT_FALSE(IsLongOperationRunning());
    EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
}

TEST_F(Calculation, PhysicsThatMustHold) {
    Build(Study(3));
    CalculateSoundLevels(nullptr, run_.get());
    auto r = Results();
    // Farther from the highway, less energy.
    EXPECT_GT(r["R1"].values.inputHeightEnergy_, r["R2"].values.inputHeightEnergy_);
    EXPECT_GT(r["R2"].values.inputHeightEnergy_, r["R3"].values.inputHeightEnergy_);
    // The wall between highway and receiver lowers the level at its input
    // height compared with the same wedges without it.
    for (const auto& [name, res] : r)
        EXPECT_LT(res.values.inputHeightEnergy_, res.values.noBarrierEnergy_) << name;
}

TEST_F(Calculation, DoublingEveryVolumeDoublesEveryEnergy) {
    SampleStudy single = Study(2), twice = Study(2);
    for (auto& road : twice.roadways)
        for (auto& v : road.volumes) v *= 2;
    Build(single);
    CalculateSoundLevels(nullptr, run_.get());
    const auto once = Results();

    TempDir dir;  // a second run: the same study with twice the traffic
    PtBase db2;
    db2.Connect();
    ASSERT_EQ(db2.Create(dict_, (dir / "run").string(), 1, CalculatedRunClasses()), PtOK);
    ASSERT_EQ(db2.Open((dir / "run").string(), 2, dict_, CalculatedRunClasses()), PtOK);
    FDatabaseRun run2(&db2);
    ASSERT_EQ(BuildSampleRun(run2, twice), PtOK);
    CalculateSoundLevels(nullptr, &run2);
    const auto doubled = Results(&db2);
    db2.Close();
    for (const auto& [name, r] : once) {
        ASSERT_TRUE(doubled.at(name).present);
        EXPECT_NEAR(doubled.at(name).values.inputHeightEnergy_ / r.values.inputHeightEnergy_, 2.0,
                    1e-4)
            << name;
        EXPECT_NEAR(doubled.at(name).values.noBarrierEnergy_ / r.values.noBarrierEnergy_, 2.0, 1e-4)
            << name;
    }
}

TEST_F(Calculation, WithoutBarriersTheOneCombinationCountsInAllThreeSums) {
    Build(Study(2, /*wall*/ false));
    CalculateSoundLevels(nullptr, run_.get());
    for (const auto& [name, r] : Results()) {
        ASSERT_TRUE(r.present) << name;
        EXPECT_FLOAT_EQ(r.values.noBarrierEnergy_, r.values.inputHeightEnergy_) << name;
        EXPECT_FLOAT_EQ(r.values.unperturbedEnergy_, r.values.inputHeightEnergy_) << name;
    }
}

TEST_F(Calculation, ASecondStartWhileOneRunsDoesNothing) {
    Build(Study(1));
    {
        FLongOperation other(FLongOperationKind::Calculation);
        CalculateSoundLevels(nullptr, run_.get());
    }
    EXPECT_FALSE(Results()["R1"].present);
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_TRUE(run_->notifications.empty());
}

// Command 137 as the calculation registers it: enabled on a run with
// receivers and roadways while no calculation runs; carried out, it calculates.
TEST_F(Calculation, RegistersCommand137) {
    FCommandRegistry commands;
    RegisterCalculationCommands(commands);
    EXPECT_EQ(commands.Ids(), (std::vector<uint32>{74, 137}));
    EXPECT_FALSE(commands.IsEnabled(137, run_.get()));  // an empty run
    EXPECT_TRUE(commands.IsEnabled(74, run_.get()));    // the input check of any run
    EXPECT_FALSE(commands.IsEnabled(137, nullptr));
    EXPECT_FALSE(commands.IsEnabled(74, nullptr));
    Build(Study(1));
    EXPECT_TRUE(commands.IsEnabled(137, run_.get()));
    {
        FLongOperation import(FLongOperationKind::Import);
        EXPECT_FALSE(commands.IsEnabled(137, run_.get()));
        EXPECT_FALSE(commands.IsEnabled(74, run_.get()));
    }
    EXPECT_TRUE(commands.Execute(137, nullptr, run_.get()));
    EXPECT_EQ(Flag(), 2);
    EXPECT_TRUE(RunHasResults(*run_));
}

TEST_F(Calculation, ValidResultsAskAndNoChangesNothing) {
    Build(Study(2));
    CalculateSoundLevels(nullptr, run_.get());
    const auto before = Results();
    boxes_->QueueAnswer(IDNO);
    CalculateSoundLevels(nullptr, run_.get());
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "Current results are valid.\nDiscard and recalculate?");
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Calculate Sound");
    const auto after = Results();
    for (const auto& [name, r] : before) EXPECT_EQ(after.at(name).id, r.id) << name;
    EXPECT_EQ(Flag(), 2);

    boxes_->QueueAnswer(IDYES);  // discard: every receiver is calculated again
    CalculateSoundLevels(nullptr, run_.get());
    for (const auto& [name, r] : Results()) {
        EXPECT_TRUE(r.present);
        EXPECT_NE(r.id, before.at(name).id) << name;
        EXPECT_FLOAT_EQ(r.values.inputHeightEnergy_, before.at(name).values.inputHeightEnergy_);
    }
    EXPECT_EQ(Flag(), 2);
}

TEST_F(Calculation, CancelDuringTheThirdOfFiveKeepsTwoAndResumesWithTheRest) {
    Build(Study(5));
    CancelAt("Calculating R3 ...");
    CalculateSoundLevels(nullptr, run_.get());
    auto r = Results();
    EXPECT_TRUE(r["R1"].present);
    EXPECT_TRUE(r["R2"].present);
    for (const char* name : {"R3", "R4", "R5"}) EXPECT_FALSE(r[name].present) << name;
    EXPECT_EQ(Flag(), 1);
    EXPECT_EQ(PtAllSet<FRunTime>(&db_).GetNum(), 0);

    SetProgressDialogFactory({});
    lines_.clear();
    CalculateSoundLevels(nullptr, run_.get());
    const auto resumed = Results();
    EXPECT_EQ(resumed.at("R1").id, r["R1"].id);  // kept, not calculated again
    EXPECT_EQ(resumed.at("R2").id, r["R2"].id);
    for (const char* name : {"R3", "R4", "R5"}) EXPECT_TRUE(resumed.at(name).present) << name;
    EXPECT_EQ(Flag(), 2);
}

// Mend: on a full disk the first failed store of results ends the
// calculation with one message; the receivers stored before it keep their
// results and the flag says the results are incomplete, never 2.
TEST_F(Calculation, AFullDiskEndsTheCalculationWithOneMessage) {
    Build(Study(12));
    std::map<std::string, Result> whole;  // what every receiver gets with room to spare
    {
        TempDir dir;
        PtBase db2;
        db2.Connect();
        ASSERT_EQ(db2.Create(dict_, (dir / "run").string(), 1, CalculatedRunClasses()), PtOK);
        ASSERT_EQ(db2.Open((dir / "run").string(), 2, dict_, CalculatedRunClasses()), PtOK);
        FDatabaseRun run2(&db2);
        ASSERT_EQ(BuildSampleRun(run2, Study(12)), PtOK);
        CalculateSoundLevels(nullptr, &run2);
        whole = Results(&db2);
        db2.Close();
    }
    // Three receivers calculated, then a Cancel.
    CancelAt("Calculating R4 ...");
    CalculateSoundLevels(nullptr, run_.get());
    SetProgressDialogFactory({});
    ASSERT_EQ(Flag(), 1);
    // The disk fills: no page more than the run has now, and those full.
    ASSERT_EQ(db_.SetPageLimit(1), PtOK);
    int16 st = PtOK;
    for (int i = 0; i < 100000 && st == PtOK; ++i) {
        auto* filler = new FUserDefinedVehicleStruct();
        st = filler->Assign(&db_);
        if (st == PtOK) st = filler->Store();
        filler->Release();
    }
    ASSERT_EQ(st, PtErrDiskFull);

    CalculateSoundLevels(nullptr, run_.get());  // on with the other nine
    ASSERT_EQ(db_.SetPageLimit(1 << 30), PtOK);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("disk is full"), std::string::npos)
        << boxes_->Boxes()[0].text;
    // In the walk's order: the stored ones first, then none.
    const auto r = Results();
    int stored = 0;
    bool gap = false;
    for (int i = 1; i <= 12; ++i) {
        const auto& res = r.at("R" + std::to_string(i));
        if (res.present) {
            EXPECT_FALSE(gap) << "R" << i << " stored after a failed store";
            EXPECT_EQ(res.values.inputHeightEnergy_,
                      whole.at("R" + std::to_string(i)).values.inputHeightEnergy_);
            ++stored;
        } else {
            gap = true;
        }
    }
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(Flag(), 1);
    EXPECT_EQ(PtAllSet<FRunTime>(&db_).GetNum(), 0);
}

TEST_F(Calculation, CancelBeforeTheFirstReceiverLeavesFlagZero) {
    Build(Study(2));
    CancelAt("Calculating R1 ...");
    CalculateSoundLevels(nullptr, run_.get());
    EXPECT_EQ(Flag(), 0);
    for (const auto& [name, r] : Results()) EXPECT_FALSE(r.present) << name;
}

TEST_F(Calculation, InputErrorsEndTheCalculationAndPutTheFlagBack) {
    SampleStudy study = Study(1);
    study.receivers.push_back(study.receivers[0]);  // the same point twice
    study.receivers.back().name = "Twin";
    Build(study);
    CalculateSoundLevels(nullptr, run_.get());
    ASSERT_FALSE(boxes_->Boxes().empty());
    EXPECT_EQ(boxes_->Boxes().back().text,
              "Error(s) found in input data\nFix error(s) and try again");
    EXPECT_EQ(Flag(), 0);  // never left at -1
    EXPECT_TRUE(run_->notifications.empty());
    for (const auto& [name, r] : Results()) EXPECT_FALSE(r.present) << name;
}

TEST_F(Calculation, EmissionFileHasReceiverAndSubdivisionLines) {
    TempDir cwd;
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(cwd.path().c_str()), 0);
    std::ofstream(windows_.path() / "vek.ini") << "[Diagnostics]\nemission=1\n";
    Build(Study(1));
    CalculateSoundLevels(nullptr, run_.get());
    std::ifstream in(cwd / "emit.csv");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(::chdir(old), 0);
    const std::string csv = text.str();
    EXPECT_NE(csv.find("\"Receiver:\",1000,100,0,\"R1\"\n"), std::string::npos)
        << csv.substr(0, 300);
    EXPECT_NE(csv.find("\"Subdivision 1.1\","), std::string::npos);
}

}  // namespace
}  // namespace vek::test
