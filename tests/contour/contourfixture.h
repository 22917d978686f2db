// contourfixture.h — a scratch run for the contour tests, in a directory whose
// name holds a blank and a semicolon, seen as an FRun; and small builders.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>

#include "calcsnd/classlist.h"
#include "nobject/classlist.h"
#include "nobject/fobject.h"
#include "platform/core/messagebox.h"
#include "platform/core/progress.h"
#include "platform/db/ptbase.h"
#include "resources/resource.h"
#include "support/databaserun.h"
#include "support/tempdir.h"

namespace vek::test {

class ContourRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadApplicationResources();
        PtClassList& classes = Classes();
        ASSERT_EQ(PtBase::GetDictionary("LOCAL", "VEKDICT", dict_), PtOK);
        ASSERT_EQ(db_.Connect(), PtOK);
        runDir_ = (dir_.path() / "my run; 2").string();
        ASSERT_EQ(db_.Create(dict_, runDir_, 1, classes), PtOK) << db_.LastErrorDetail();
        ASSERT_EQ(db_.Open(runDir_, 2, dict_, classes), PtOK) << db_.LastErrorDetail();
        run_ = std::make_unique<FDatabaseRun>(&db_);
    }
    void TearDown() override {
        run_.reset();
        if (db_.GetState() == PtBase::kOpen) db_.Close();
        PtBase::ReleaseDictionary(dict_);
    }

    static PtClassList& Classes() {
        static PtClassList list = [] {
            PtClassList l;
            AddNobjectClasses(l);
            AddCalcsndClasses(l);
            return l;
        }();
        return list;
    }

    ScopedWindowsDir windows_;
    TempDir dir_;
    std::string runDir_;
    PtDictionary* dict_ = nullptr;
    PtBase db_;
    std::unique_ptr<FDatabaseRun> run_;
    ScopedScriptedMessageBoxes boxes_;
};

}  // namespace vek::test

namespace vek::test {

// Stores an object with points at (x, y, z) triples; the caller releases it.
template <class Obj, class Pnt = FNamedPoint>
Obj* StoreOutline(PtBase* db, std::initializer_list<std::array<double, 3>> points,
                  int16 onStructure = 0) {
    auto* object = new Obj;
    object->Assign(db);
    for (const auto& c : points) {
        auto* p = new Pnt;
        p->x_.SetValue(static_cast<float>(c[0]));
        p->y_.SetValue(static_cast<float>(c[1]));
        p->z_.SetValue(static_cast<float>(c[2]));
        if constexpr (std::is_base_of_v<FStructurePoint, Pnt>) p->onStructure_ = onStructure;
        p->Assign(db);
        p->Store();
        object->points_.Append(p);
        p->Release();
    }
    object->Store();
    return object;
}

// A progress dialog whose Cancel is pressed at the poll after the given number.
class CancelAfterPolls : public HeadlessProgressDialog {
public:
    explicit CancelAfterPolls(int polls) : HeadlessProgressDialog(0, 100, ""), polls_(polls) {}
    int16 StepAndPoll(int16 p, int16 e, bool r) override {
        HeadlessProgressDialog::StepAndPoll(p, e, r);
        return ++n_ > polls_ ? kProgressCancel : kProgressRunning;
    }

private:
    int polls_, n_ = 0;
};

}  // namespace vek::test
