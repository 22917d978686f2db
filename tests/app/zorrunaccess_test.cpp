// The shell on a real run: counts, preferences and re-numbering through the run document.
#include "app/zorrunaccess.h"

#include <gtest/gtest.h>

#include "app/newprapp.h"
#include "document/zordoc.h"
#include "examples/samplerun.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "nobject/prefer.h"
#include "platform/owl/qtapp.h"
#include "resources/ids.h"
#include "resources/resource.h"
#include "support/newrun.h"

namespace vek::test {
namespace {

class ShellOnRun : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        EnsureQApplication();
        LoadApplicationResources();
        app_ = std::make_unique<newproApp>(MakeRunManager());
        app_->SetRunAccess(std::make_unique<FZORRunAccess>());
        ui_->directories.push_back(RunPath("study"));
        app_->GetDocManager()->CmFileNew();
        ASSERT_NE(Doc(), nullptr);
        boxes_->Clear();
    }
    void TearDown() override {
        app_.reset();
        DocumentTest::TearDown();
    }
    FZORDocument* Doc() { return dynamic_cast<FZORDocument*>(app_->CurrentRun()); }

    // A closed ground zone of three points (numbered far from 1 on purpose).
    void AddGroundZone() {
        PtHolder<FPreferences> preferences(Doc()->GetPreferences());
        PtHolder<FGroundZone> zone(preferences->NewGroundZone(nullptr));
        ASSERT_EQ(zone->Assign(Doc()->GetDatabase()), PtOK);
        for (int i = 0; i < 3; ++i) {
            PtHolder<FPoint> point(zone->NewPoint(preferences.get(), nullptr));
            point->x_.SetValue(static_cast<float32>(100 * i));
            point->y_.SetValue(static_cast<float32>(50 * (i % 2)));
            point->number_ = static_cast<int16>(40 + i);
            ASSERT_EQ(point->Assign(Doc()->GetDatabase()), PtOK);
            FPointOnDemandLSet* list =
                zone->GetPoints();  // the kind's list, seen as a list of points
            ASSERT_EQ(list->Append(point.get()), PtOK);
            ASSERT_EQ(point->Store(), PtOK);
        }
        ASSERT_EQ(zone->Store(), PtOK);
        ASSERT_EQ(preferences->Store(), PtOK);
    }

    // The point numbers of a set's objects, in set and list order.
    template <class T>
    std::vector<int16> Numbers(PtAllSet<T>* set) {
        std::vector<int16> numbers;
        for (long i = 0; i < set->GetNum(); ++i) {
            PtHolder<T> object(Doc()->GetMemberAt(set, i));
            FPointOnDemandLSet* points = object->GetPoints();
            FPoint* point = nullptr;
            for (int16 st = points->Get(point, 0, PtSTART); st == PtOK;
                 st = points->Get(point, 1, PtCURRENT)) {
                numbers.push_back(point->number_);
                points->Unget(point);
            }
        }
        return numbers;
    }

    std::unique_ptr<newproApp> app_;
};

TEST_F(ShellOnRun, CountsAndPreferences) {
    FZORRunAccess access;
    SampleStudy study;
    study.receivers = {{"R1", {0, 100, 0}}, {"R2", {0, 200, 0}}};
    study.roadways = {{"Road", {{0, 0, 0}, {100, 0, 0}}}};
    ASSERT_EQ(BuildSampleRun(*Doc(), study), PtOK);
    EXPECT_EQ(access.CountObjects(*Doc(), FRunObjectKind::Receiver), 2);
    EXPECT_EQ(access.CountObjects(*Doc(), FRunObjectKind::Roadway), 1);
    EXPECT_EQ(access.CountObjects(*Doc(), FRunObjectKind::Barrier), 0);
    auto preferences = access.GetPreferences(*Doc());
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(preferences->GetResultsValid(), kResultsNone);
    EXPECT_EQ(preferences->GetPointCounter(FRunObjectKind::Receiver), 2);
    EXPECT_EQ(preferences->GetPointCounter(FRunObjectKind::Roadway), 2);
    EXPECT_EQ(preferences->SumOfPointCounters(), 4);
    preferences.reset();
    EXPECT_TRUE(app_->IsCommandEnabled(kCmRenumberPoints));
}

// 3 receivers of 1 point and 2 barriers of 4 points are numbered 1 to 3 and
// 1 to 8; a closed ground zone's three points 1 to 3 (its first point is not
// numbered twice); the counters follow and are stored with the run.
TEST_F(ShellOnRun, RenumberPointsOfARun) {
    SampleStudy study;
    study.receivers = {{"R1", {0, 100, 0}}, {"R2", {0, 200, 0}}, {"R3", {0, 300, 0}}};
    study.barriers = {{"B1", {{0, 50, 0}, {10, 50, 0}, {20, 50, 0}, {30, 50, 0}}},
                     {"B2", {{0, 60, 0}, {10, 60, 0}, {20, 60, 0}, {30, 60, 0}}}};
    ASSERT_EQ(BuildSampleRun(*Doc(), study), PtOK);
    AddGroundZone();
    boxes_->QueueAnswer(IDYES);
    EXPECT_TRUE(app_->RouteCommand(kCmRenumberPoints));

    EXPECT_EQ(Numbers(Doc()->receiverSet.get()), (std::vector<int16>{1, 2, 3}));
    EXPECT_EQ(Numbers(Doc()->barrierSet.get()), (std::vector<int16>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Numbers(Doc()->groundZoneSet.get()), (std::vector<int16>{1, 2, 3}));
    PtHolder<FPreferences> preferences(Doc()->GetPreferences());
    EXPECT_EQ(preferences->pointCounters_[kReceiverPoints], 3);
    EXPECT_EQ(preferences->pointCounters_[kBarrierPoints], 8);
    EXPECT_EQ(preferences->pointCounters_[kGroundZonePoints], 3);
    EXPECT_TRUE(Doc()->IsDirty());  // nothing committed until the run is saved
    for (const auto& box : boxes_->Boxes()) EXPECT_NE(box.caption.rfind("DB ", 0), 0u) << box.text;
}

}  // namespace
}  // namespace vek::test
