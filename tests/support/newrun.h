// newrun.h — a new run made as File > New makes it: the run manager with the program's classes
// and one template of a plan view that draws nothing, over a run in a scratch directory, with
// the settings, texts, scripted boxes and user interface of the document tests.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "document/docfixture.h"
#include "document/poetdoc.h"
#include "document/programclasses.h"
#include "document/zordoc.h"
#include "platform/docview/docview.h"

namespace vek::test {

class QuietView : public TView {
public:
    explicit QuietView(FZORDocument& doc) : TView(doc) {}
    const char* GetViewName() override { return "Plan View"; }
};

class NewRunTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        manager_ = std::make_unique<FPoetDocManager>(ProgramClassList());
        manager_->AddTemplate(std::make_unique<TDocViewTemplate<FZORDocument, QuietView>>(
            "Plan View", "", "", "", 0));
        ui_->directories.push_back(RunPath("study"));
        manager_->CmFileNew();
        ASSERT_NE(Doc(), nullptr);
        boxes_->Clear();
    }
    void TearDown() override {
        manager_.reset();
        DocumentTest::TearDown();
    }
    FZORDocument* Doc() { return dynamic_cast<FZORDocument*>(manager_->GetCurrentDoc()); }

    std::unique_ptr<FPoetDocManager> manager_;
};

}  // namespace vek::test
