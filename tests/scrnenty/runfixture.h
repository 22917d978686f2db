// runfixture.h — a new run document in a scratch directory, built from a
// sample study, with its drawing data made as the program makes it; and a
// fake drawing window that maps world feet one to one onto device pixels.
#pragma once
#include <gtest/gtest.h>

#include "document/docfixture.h"
#include "document/programclasses.h"
#include "document/zordoc.h"
#include "examples/samplerun.h"
#include "resources/resource.h"
#include "scrnenty/fkxdata.h"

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

class RunView : public TView {
public:
    explicit RunView(FZORDocument& doc) : TView(doc) {}
    const char* GetViewName() override { return "Plan View"; }
};

class RunFixture : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        LoadApplicationResources();
        manager_ = std::make_unique<FPoetDocManager>(ProgramClassList());
        manager_->AddTemplate(
            std::make_unique<TDocViewTemplate<FZORDocument, RunView>>("Plan View", "", "", "", 0));
        InstallKXDrawingData();
        ui_->directories.push_back(RunPath("study"));
        manager_->CmFileNew();
        ASSERT_NE(Doc(), nullptr);
        boxes_->Clear();
    }
    void TearDown() override {
        manager_.reset();
        SetDrawingDataMaker({});
        DocumentTest::TearDown();
    }
    FZORDocument* Doc() { return dynamic_cast<FZORDocument*>(manager_->GetCurrentDoc()); }
    // Stores the study and builds the run's drawing data again.
    FKXData* Build(const SampleStudy& study) {
        EXPECT_EQ(BuildSampleRun(*Doc(), study), PtOK);
        Doc()->BuildDrawingData();
        return Data();
    }
    FKXData* Data() { return dynamic_cast<FKXData*>(Doc()->GetDrawingData()); }

    std::unique_ptr<FPoetDocManager> manager_;
    FakeEntityView view_;
};

}  // namespace vek::test
