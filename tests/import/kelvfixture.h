// kelvfixture.h — a scratch run inside its standing transaction, files of the
// earlier noise program written from text, and look-ups of what an import made.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "examples/samplerun.h"
#include "import/kelvmer.h"
#include "nobject/fobject.h"
#include "nobject/prefer.h"
#include "platform/core/progress.h"
#include "platform/db/ptset.h"
#include "support/databaserun.h"
#include "support/runtest.h"

namespace vek::test {

// A headless dialog whose Cancel is pressed at the first poll after a line 1
// text, as a user would press it while that text shows.
class CancellingProgress : public HeadlessProgressDialog {
public:
    explicit CancellingProgress(std::string cancelAt)
        : HeadlessProgressDialog(0, 100, "Importing Kelvora"), cancelAt_(std::move(cancelAt)) {}
    int16 StepAndPoll(int16 position, int16 every, bool refreshOnly) override {
        HeadlessProgressDialog::StepAndPoll(position, every, refreshOnly);
        if (Line1() == cancelAt_) cancelled_ = true;
        return GetResult();
    }
    int16 GetResult() const override { return cancelled_ ? kProgressCancel : kProgressRunning; }

private:
    std::string cancelAt_;
    bool cancelled_ = false;
};

class KelvImportTest : public ScratchRunTest {
protected:
    void SetUp() override {
        ScratchRunTest::SetUp();
        if (HasFatalFailure()) return;
        PtHolder<FPreferences> preferences(run_.GetPreferences());  // made outside the import
        ASSERT_TRUE(preferences);
        ASSERT_EQ(db_.BeginTransaction(), PtOK);  // the run's standing transaction
    }
    void TearDown() override {
        kept_.clear();
        ScratchRunTest::TearDown();
    }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir_.path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // With cancelAt, the import's progress dialog is cancelled once that text shows.
    int16 Import(const std::string& path, bool shielding, const std::string& cancelAt = "") {
        ProgressDialogFactory factory;
        if (!cancelAt.empty())
            factory.plain = [cancelAt](TWindow*, int16, int16, const std::string&) {
                return std::make_unique<CancellingProgress>(cancelAt);
            };
        SetProgressDialogFactory(factory);
        FKelvoraInput input(nullptr, &run_);
        const int16 result = input.Import(path, shielding);
        SetProgressDialogFactory({});
        return result;
    }

    // Every stored object of the class, loaded and held until the test ends.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        PtAllSet<T> set(&db_);
        T* object = nullptr;
        for (int16 st = set.Get(object, 0, PtSTART); st == PtOK;
             st = set.Get(object, 1, PtCURRENT)) {
            kept_.emplace_back(object);
            out.push_back(object);
        }
        return out;
    }
    template <class T>
    T* Load(const PtOnDemand<T>& ref) {
        T* object = nullptr;
        EXPECT_EQ(ref.Get(object), PtOK);
        if (object) kept_.emplace_back(object);
        return object;
    }
    template <class T>
    std::vector<T*> Members(PtOnDemandLSet<T>& list) {
        std::vector<T*> out;
        T* object = nullptr;
        for (int16 st = list.Get(object, 0, PtSTART); st == PtOK;
             st = list.Get(object, 1, PtCURRENT)) {
            kept_.emplace_back(object);
            out.push_back(object);
        }
        return out;
    }
    // How many objects of every stored kind the run holds, to compare before and after.
    long CountAll() {
        long n = 0;
        n += PtAllSet<FRoadway>(&db_).GetNum() + PtAllSet<FBarrier>(&db_).GetNum();
        n += PtAllSet<FReceiver>(&db_).GetNum() + PtAllSet<FPoint>(&db_).GetNum();
        n += PtAllSet<FTrafficChoice>(&db_).GetNum() + PtAllSet<FVehicleFlowStruct>(&db_).GetNum();
        n += PtAllSet<FRoadPortion>(&db_).GetNum();
        return n;
    }

    FDatabaseRun run_{&db_};
};

}  // namespace vek::test
