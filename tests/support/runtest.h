// runtest.h — a test over a run database in a scratch directory of its own, with the object
// model's and the calculation's classes, open from SetUp to TearDown; message boxes are
// scripted, so that a database error box fails the test that checks for none.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calcsnd/classlist.h"
#include "platform/core/messagebox.h"
#include "platform/db/ptbase.h"
#include "resources/resource.h"
#include "support/tempdir.h"

namespace vek::test {

class ScratchRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadApplicationResources();
        ASSERT_EQ(PtBase::GetDictionary("LOCAL", "VEKDICT", dict_), PtOK);
        ASSERT_EQ(db_.Connect(), PtOK);
        const std::string run = (dir_.path() / "run").string();
        ASSERT_EQ(db_.Create(dict_, run, 1, CalculatedRunClasses()), PtOK) << db_.LastErrorDetail();
        ASSERT_EQ(db_.Open(run, 2, dict_, CalculatedRunClasses()), PtOK) << db_.LastErrorDetail();
    }
    void TearDown() override {
        if (db_.GetState() == PtBase::kOpen) db_.Close();
        PtBase::ReleaseDictionary(dict_);
    }

    ScopedScriptedMessageBoxes boxes_;
    TempDir dir_;
    PtDictionary* dict_ = nullptr;
    PtBase db_;
    std::vector<PtHolder<PtObject>> kept_;  // the test's holds, released at its end
};

}  // namespace vek::test
