// contourfixture.h — a scratch run for the contour tests, in a directory whose
// name holds a blank and a semicolon, seen as an FRun; and small builders.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "calcsnd/classlist.h"
#include "nobject/classlist.h"
#include "platform/core/messagebox.h"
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
