// newrun.h — a new run made as File > New makes it: the run manager with the program's classes
// and one template of a plan view (by default one that draws nothing), over a run in a scratch
// directory, with the settings, texts, scripted boxes and user interface of the document tests.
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

// The run manager with the program's classes, whose one template shows a run in a ViewType.
template <class ViewType = QuietView>
std::unique_ptr<FPoetDocManager> MakeRunManager() {
    auto manager = std::make_unique<FPoetDocManager>(ProgramClassList());
    manager->AddTemplate(
        std::make_unique<TDocViewTemplate<FZORDocument, ViewType>>("Plan View", "", "", "", 0));
    return manager;
}

// A new run shown in a ViewType; a fixture that must act before the run is made (a maker to
// install) does so before calling SetUp.
template <class ViewType = QuietView>
class NewRunTestOf : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        manager_ = MakeRunManager<ViewType>();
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
    // The view the new run was shown in.
    ViewType* View() { return static_cast<ViewType*>(Doc()->Views().front()); }

    std::unique_ptr<FPoetDocManager> manager_;
};

using NewRunTest = NewRunTestOf<>;

}  // namespace vek::test
