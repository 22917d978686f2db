// runfixture.h — the new run of support/newrun.h, built from a sample study, with its drawing
// data made as the program makes it; and a fake drawing window that maps world feet one to one
// onto device pixels.
#pragma once
#include <gtest/gtest.h>

#include "examples/samplerun.h"
#include "scrnenty/fkxdata.h"
#include "support/newrun.h"

namespace vek::test {

// Device x = world x, device y = world y (no flip), truncated.
class FakeEntityView : public FEntityView {
public:
    bool WorldToDevice(const KX_PNT_3D& p, int32& x, int32& y) override {
        x = static_cast<int32>(p.x);
        y = static_cast<int32>(p.y);
        return true;
    }
    gdi::TDC* GetClientDC() override { return nullptr; }
    void ReleaseClientDC(gdi::TDC*) override {}
};

class RunFixture : public NewRunTest {
protected:
    void SetUp() override {
        InstallKXDrawingData();
        NewRunTest::SetUp();
    }
    void TearDown() override {
        NewRunTest::TearDown();
        SetDrawingDataMaker({});
    }
    // Stores the study and builds the run's drawing data again.
    FKXData* Build(const SampleStudy& study) {
        EXPECT_EQ(BuildSampleRun(*Doc(), study), PtOK);
        Doc()->BuildDrawingData();
        return Data();
    }
    FKXData* Data() { return dynamic_cast<FKXData*>(Doc()->GetDrawingData()); }

    FakeEntityView view_;
};

}  // namespace vek::test
