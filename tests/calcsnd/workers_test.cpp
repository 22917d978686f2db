// Calculate Sound Levels on several workers: whatever their number, the run's
// file holds the same bytes and the diagnostics the same text, and a Cancel
// keeps whole receivers, in order, for the next calculation to complete.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "calcsnd/calcfixture.h"
#include "calcsnd/calcsnd.h"
#include "calcsnd/cancelprogress.h"
#include "calcsnd/results.h"
#include "calcsnd/runtime.h"
#include "examples/samplerun.h"
#include "nobject/prefer.h"
#include "platform/core/profile.h"
#include "platform/core/progress.h"
#include "platform/core/vekini.h"
#include "platform/db/ptset.h"
#include "support/carryrun.h"
#include "support/databaserun.h"
#include "support/storedrows.h"

namespace vek::test {
namespace {

using Row = StoredRow;

class CalculationWorkers : public ::testing::Test {
protected:
    void SetUp() override {
        LoadApplicationResources();
        ASSERT_EQ(PtBase::GetDictionary("LOCAL", "VEKDICT", dict_), PtOK);
        // The emission diagnostics go to the working directory.
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(work_.path());
    }
    void TearDown() override {
        SetProgressDialogFactory({});
        std::filesystem::current_path(previousDir_);
        PtBase::ReleaseDictionary(dict_);
    }

    struct Calculated {
        std::vector<Row> rows;
        std::string emission;
        // Each receiver's energies: without barriers, with input heights, unperturbed, by vehicle
        // type.
        std::map<std::string, std::vector<float32>> energies;
    };
    // The study built into a new run and calculated with that many workers
    // (twice when the first calculation is cancelled at the text given).
    Calculated Calculate(const SampleStudy& study, int workers, const std::string& cancelAt = "") {
        EXPECT_TRUE(WriteIniString("CalculationWorkers", std::to_string(workers)));
        const auto dir = work_.path() / ("run" + std::to_string(++runs_));
        Calculated out;
        {
            PtBase db;
            db.Connect();
            EXPECT_EQ(db.Create(dict_, dir.string(), 1, CalculatedRunClasses()), PtOK);
            EXPECT_EQ(db.Open(dir.string(), 2, dict_, CalculatedRunClasses()), PtOK);
            FDatabaseRun run(&db);
            EXPECT_EQ(BuildSampleRun(run, study), PtOK);
            if (!cancelAt.empty()) {
                ProgressDialogFactory factory;
                factory.plain = [cancelAt](TWindow*, int16, int16, const std::string&) {
                    return std::make_unique<CancellingProgress>(cancelAt, nullptr);
                };
                SetProgressDialogFactory(factory);
                CalculateSoundLevels(nullptr, &run);
                SetProgressDialogFactory({});
                cancelled_.clear();
                FReceiverAllSet set(&db);
                FReceiver* r = nullptr;
                for (int16 st = set.Get(r, 0, PtSTART); st == PtOK; st = set.Get(r, 1, PtCURRENT)) {
                    cancelled_.push_back(!r->results_.IsEmpty());
                    set.Unget(r);
                }
                PtHolder<FPreferences> preferences(run.GetPreferences());
                cancelledFlag_ = preferences ? preferences->resultsValid_ : -99;
                EXPECT_EQ(PtAllSet<FRunTime>(&db).GetNum(), 0);
            }
            CalculateSoundLevels(nullptr, &run);
            EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
            FReceiverAllSet set(&db);
            FReceiver* r = nullptr;
            for (int16 st = set.Get(r, 0, PtSTART); st == PtOK; st = set.Get(r, 1, PtCURRENT)) {
                FReceiverResults* results = nullptr;
                if (r->results_.Get(results) == PtOK) {
                    std::vector<float32>& e = out.energies[r->name_.str()];
                    e = {results->noBarrierEnergy_, results->inputHeightEnergy_,
                         results->unperturbedEnergy_};
                    e.insert(e.end(), std::begin(results->vehicleEnergy_),
                             std::end(results->vehicleEnergy_));
                    results->Release();
                }
                set.Unget(r);
            }
            db.Close();
        }
        out.rows = StoredRows(dir);
        std::ifstream emission(work_.path() / "emit.csv");
        std::ostringstream text;
        text << emission.rdbuf();
        out.emission = text.str();
        return out;
    }

    ScopedScriptedMessageBoxes boxes_;
    ScopedWindowsDir windows_;
    TempDir work_;
    std::filesystem::path previousDir_;
    PtDictionary* dict_ = nullptr;
    int runs_ = 0;
    std::vector<bool> cancelled_;  // which receivers had results after the Cancel
    int16 cancelledFlag_ = -99;
};

// The sample run and a generated one with every kind of object: the results
// (perturbation results and their ids among them) and the emission file do
// not depend on how many workers calculated them.
TEST_F(CalculationWorkers, EveryWorkerCountStoresTheSameBytes) {
    ASSERT_TRUE(WritePrivateProfileString("Diagnostics", "emission", "1", kVekIniFile));
    for (const SampleStudy& study : {StandardSampleRun(), GeneratedHighwayStudy(3, 3, 6, true)}) {
        const Calculated one = Calculate(study, 1);
        ASSERT_GT(one.rows.size(), study.receivers.size() * 2);
        ASSERT_FALSE(one.emission.empty());
        for (const int workers : {2, 8}) {
            const Calculated many = Calculate(study, workers);
            EXPECT_TRUE(many.rows == one.rows) << workers << " workers";
            EXPECT_TRUE(many.emission == one.emission) << workers << " workers";
        }
    }
}

// Receivers that read the band 7 the receiver before them left: a worker
// starts them from a guess, and a guess they read is calculated again from
// the exact value, so that the run holds what one worker stores.
TEST_F(CalculationWorkers, ReceiversThatReadTheCarryStoreTheSameBytes) {
    test::ScopedCarryReadingSettings settings;
    const SampleStudy study = test::CarryReadingStudy();
    const Calculated one = Calculate(study, 1);
    ASSERT_GT(one.rows.size(), study.receivers.size() * 2);
    // The energies of a receiver that read the carry depend on the receiver before it.
    for (const int reader : {1, 3, 5}) {
        SampleStudy alone = study;
        alone.receivers = {study.receivers[reader]};
        const std::string& name = study.receivers[reader].name;
        EXPECT_NE(Calculate(alone, 1).energies.at(name), one.energies.at(name)) << name;
    }
    for (const int workers : {2, 8})
        EXPECT_TRUE(Calculate(study, workers).rows == one.rows) << workers << " workers";
}

// A Cancel while the third of six receivers is calculated keeps the first
// two; the next calculation completes the rest, and the run then holds what
// one calculation without a Cancel stores.
TEST_F(CalculationWorkers, CancelKeepsWholeReceiversAndTheNextCalculationCompletes) {
    const SampleStudy study = GeneratedHighwayStudy(3, 3, 6, true);
    const Calculated whole = Calculate(study, 1);
    const Calculated resumed =
        Calculate(study, 8, "Calculating " + study.receivers[2].name + " ...");
    const std::vector<bool> kept = {true, true, false, false, false, false};
    EXPECT_EQ(cancelled_, kept);
    EXPECT_EQ(cancelledFlag_, 1);
    EXPECT_TRUE(resumed.rows == whole.rows);
}

}  // namespace
}  // namespace vek::test
