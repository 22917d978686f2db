// A barrier design's drawing: elevations five times exaggerated, barrier tops at the chosen
// step with the height text in the run's unit, roadways' subsource lines, the warnings of one
// build (no subsource height, deleted members, edited barriers), the empty design's extents,
// and the line-of-sight marks' colours.
#include "scrnenty/bdenty.h"

#include <gtest/gtest.h>

#include "scrnenty/runfixture.h"
#include "support/steppedwall.h"

namespace vek::test {
namespace {

const KX_LINE_ENT* Line(KX_ENTITY* e) {
    return e ? static_cast<const KX_LINE_ENT*>(e->data) : nullptr;
}
std::string Text(KX_ENTITY* e) {
    return e ? static_cast<const KX_TEXT_ENT*>(e->data)->text : std::string("(none)");
}

class DesignDrawing : public RunFixture {
protected:
    // A run of one wall (10 ft, 2 up, 1 down, 2 ft increments) at ground 4 ft, a receiver and
    // a roadway, and a stored design of all three with the given subsource height.
    void MakeRun(int16 units = 0, float32 subsource = 8) {
        SampleStudy study =
            SteppedWallStudy(4, {{"R", {50, 100, 2}, 5}}, {{0, -100, 1}, {200, -100, 3}});
        study.units = units;
        ASSERT_EQ(BuildSampleRun(*Doc(), study), PtOK);
        Doc()->units = units;  // as opening the run reads it
        design_ = NewSteppedWallDesign(*Doc(), subsource, true);
        design_->name_ = "D";
        ASSERT_EQ(design_->Store(), PtOK);
    }
    void TearDown() override {
        data_.reset();
        if (design_) design_->Release();
        RunFixture::TearDown();
    }
    FKXDataBarrierDesign* Build() {
        data_ = std::make_unique<FKXDataBarrierDesign>(Doc(), nullptr, design_, &view_);
        data_->DefineLineTypes();
        data_->BuildAll(min_, max_);
        return data_.get();
    }
    template <class T>
    std::vector<T*> Of() {
        std::vector<T*> out;
        for (FScreenEntity* e : data_->Entities())
            if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
        return out;
    }
    FPerturb* Perturb(int segment) {
        FBarrierWrapper* wrapper = nullptr;
        EXPECT_EQ(design_->wrappers_.Get(wrapper, 0, PtSTART), PtOK);
        FPerturb* perturb = nullptr;
        EXPECT_EQ(wrapper->perturbs_.Get(perturb, segment, PtSTART), PtOK);
        wrapper->Release();
        return perturb;
    }
    void SetStep(int segment, int16 step) {
        FPerturb* perturb = Perturb(segment);
        perturb->step_ = step;
        ASSERT_EQ(perturb->Store(), PtOK);
        perturb->Release();
    }
    std::vector<std::string> Captions() {
        std::vector<std::string> out;
        for (const auto& box : boxes_->Boxes()) out.push_back(box.caption + ": " + box.text);
        return out;
    }

    FBarrierDesign* design_ = nullptr;
    std::unique_ptr<FKXDataBarrierDesign> data_;
    FKXPoint min_, max_;
};

TEST_F(DesignDrawing, WallTopsFollowTheStep) {
    // Ground 4 ft drawn at 20; height 10 at base step 2; top = 2 up + 1 down + 1 = 4.
    const struct {
        int16 step;
        const char* text;
        bool top;
        double topZ;
    } cases[] = {
        {2, "10.00", true, 5 * (4 + 10)},  // the designed height
        {4, "14.00", true, 5 * (4 + 14)},  // two increments up
        {1, "8.00", true, 5 * (4 + 8)},    // one down
        {7, "14.00", true, 5 * (4 + 14)},  // above the top: drawn at the top
        {0, "0.00", false, 0},             // no wall at step 0
    };
    MakeRun();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        SetStep(0, c.step);
        Build();
        const auto walls = Of<FBDBarrierScreenEntity>();
        ASSERT_EQ(walls.size(), 2u);
        FBDBarrierScreenEntity* w = walls[0];
        EXPECT_EQ(w->GetEntityType(), kEntityBarrier);
        EXPECT_NEAR(w->Corner1().z, 20, 1e-4);
        EXPECT_EQ(Text(w->GetHeightText()), c.text);
        ASSERT_EQ(w->GetTop() != nullptr, c.top);
        if (c.top) {
            EXPECT_NEAR(Line(w->GetTop())->start.z, c.topZ, 1e-3);
        }
        EXPECT_EQ(w->GetVertical1() != nullptr, c.top);
        // The text stands 14 below the drawn top.
        const auto* t = static_cast<const KX_TEXT_ENT*>(w->GetHeightText()->data);
        EXPECT_NEAR(t->insertion.z, (c.top ? c.topZ : 20) - 14, 1e-3);
    }
}

TEST_F(DesignDrawing, TheHeightTextIsInTheRunsUnit) {
    MakeRun(1);
    Build();
    const auto walls = Of<FBDBarrierScreenEntity>();
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(Text(walls[0]->GetHeightText()), "3.05");
    EXPECT_NEAR(Line(walls[0]->GetTop())->start.z, 5 * (4 + 10), 1e-3);
}

TEST_F(DesignDrawing, RoadwaysShowTheSubsourceLineAndReceiversTheirExaggeratedTop) {
    MakeRun(0, 8);
    Build();
    const auto roads = Of<FBDRoadwayScreenEntity>();
    ASSERT_EQ(roads.size(), 1u);
    const KX_LINE_ENT* sub = Line(roads[0]->GetSubsourceLine());
    ASSERT_NE(sub, nullptr);
    EXPECT_NEAR(sub->start.z, 5 * (1 + 8), 1e-3);
    EXPECT_NEAR(sub->end.z, 5 * (3 + 8), 1e-3);
    EXPECT_NEAR(Line(roads[0]->GetMainEntity())->end.z, 15, 1e-3);
    const auto receivers = Of<FBDReceiverScreenEntity>();
    ASSERT_EQ(receivers.size(), 1u);
    EXPECT_NEAR(Line(receivers[0]->GetStem())->end.z, 5 * (2 + 5), 1e-3);
    // Extents are those of the exaggerated ground points; nothing warned.
    EXPECT_NEAR(max_.z, 5 * 4, 1e-3);
    EXPECT_NEAR(min_.z, 5 * 1, 1e-3);
    EXPECT_TRUE(boxes_->Boxes().empty()) << Captions().front();
    // Building the roadway again adds nothing.
    const std::size_t count = data_->Entities().size();
    data_->BuildRoadwayEntities();
    EXPECT_EQ(data_->Entities().size(), count);
}

TEST_F(DesignDrawing, OneBuildWarnsOnceOfDeletedMembersAndOfNoSubsourceHeight) {
    MakeRun(0, 0);
    FReceiver* receiver = Doc()->GetFirstMember(Doc()->receiverSet.get());
    FRoadway* roadway = Doc()->GetFirstMember(Doc()->roadwaySet.get());
    ASSERT_EQ(receiver->Delete(), PtOK);
    ASSERT_EQ(roadway->Delete(), PtOK);
    receiver->Release();
    roadway->Release();
    boxes_->Clear();
    Build();
    const std::vector<std::string> expected = {
        "Warning: You will not be able to see Subsource Height Lines because the Subsource "
        "Height Preference is Zero.",
        "Warning: One or more objects in this Barrier Design have been deleted."};
    EXPECT_EQ(Captions(), expected);
    EXPECT_EQ(Of<FBDBarrierScreenEntity>().size(), 2u);
    // The next build warns again.
    boxes_->Clear();
    Build();
    EXPECT_EQ(Captions(), expected);
}

TEST_F(DesignDrawing, AnEditedBarrierGoesBackToBaseAndIsStored) {
    MakeRun();
    SetStep(0, 4);
    // A third segment since the design was made.
    FBarrier* barrier = Doc()->GetFirstMember(Doc()->barrierSet.get());
    auto* p = new FBarrierPoint;
    p->x_.SetValue(300);
    p->height_.SetValue(10);
    p->stepsUp_ = 2;
    p->stepsDown_ = 1;
    p->Assign(Doc()->GetDatabase());
    ASSERT_EQ(p->Store(), PtOK);
    barrier->points_.Append(p);
    p->Release();
    ASSERT_EQ(barrier->Store(), PtOK);
    barrier->Release();
    boxes_->Clear();
    Build();
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Error");
    EXPECT_NE(boxes_->Boxes()[0].text.find("set to baseline"), std::string::npos);
    EXPECT_EQ(Of<FBDBarrierScreenEntity>().size(), 3u);
    FPerturb* first = Perturb(0);
    EXPECT_EQ(first->step_, 2);
    first->Release();
}

TEST_F(DesignDrawing, AnEmptyDesignGetsTheDefaultExtents) {
    MakeRun();
    auto* empty = new FBarrierDesign;
    empty->subsourceHeight_ = 5;
    data_ = std::make_unique<FKXDataBarrierDesign>(Doc(), nullptr, empty, &view_);
    empty->Release();  // the data holds it
    data_->BuildAll(min_, max_);
    EXPECT_EQ(min_.x, 0);
    EXPECT_EQ(max_.x, 640);
    EXPECT_EQ(max_.y, 480);
    EXPECT_EQ(Of<FZORObjectScreenEntity>().size(), 0u);
}

TEST_F(DesignDrawing, LineOfSightMarksAreColouredByStateAndNeverPicked) {
    const struct {
        int16 status;
        int16 colour;
    } cases[] = {{0, 2}, {1, 1}, {2, 3}, {4, 3}, {1 | 2, 3}, {1 | 4, 3}};
    for (const auto& c : cases) EXPECT_EQ(FLOSScreenEntity::ColourOfStatus(c.status), c.colour);
    MakeRun();
    auto* line = new FLosLine;
    line->reserved_ = 1;
    line->atBarrier_.x_.SetValue(50);
    line->atBarrier_.z_.SetValue(6);
    line->Assign(Doc()->GetDatabase());
    ASSERT_EQ(line->Store(), PtOK);
    design_->losLines_.Append(line);
    line->Release();
    Build();
    data_->BuildLOSEntities();
    data_->BuildLOSEntities();  // a second time adds nothing
    const auto marks = Of<FLOSScreenEntity>();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->GetColour(), 1);
    EXPECT_NEAR(Line(marks[0]->GetXBar())->start.x, 55, 1e-4);
    EXPECT_NEAR(Line(marks[0]->GetXBar())->start.z, 30, 1e-4);
    EXPECT_GT(marks[0]->DistanceToPoint(&view_, 50, 0), 1e38);
    EXPECT_FALSE(marks[0]->IsInRectangle(&view_, -1000, -1000, 1000, 1000, 0));
}

}  // namespace
}  // namespace vek::test
