/*
 * Stores small parallel-barrier designs in a run's database, has them drawn as screen entities,
 * and checks the layers, line types, coordinates and extents that come out. Data passes from a
 * PBDesignSpec through MakePBDesign into design_, then through Rebuild into data_, while BuildAll
 * leaves the extents in min_ and max_. Later steps in a test read those members, so Build has to
 * come first. The last test goes another way: it stores a design itself and looks at the run's
 * plan drawing instead of data_.
 */
#include "scrnenty/pbarenty.h"

#include <gtest/gtest.h>

#include "scrnenty/fkxdatap.h"
#include "scrnenty/pbarfixture.h"
#include "scrnenty/runfixture.h"

namespace vek::test {
namespace {

// Keeps the order of the area's entity list, which is why the tests can index the result. The name
// must match in full, so "Brrr" does not pick up "Brrr N"; entities without a layer are skipped.
std::vector<KX_ENTITY*> OnLayer(KX_DATA_AREA* area, const std::string& layer) {
    std::vector<KX_ENTITY*> found;
    for (LL_LIST_ITEM* it = area->entities->head; it; it = it->next) {
        auto* e = static_cast<KX_ENTITY*>(it->data);
        if (e->layer && layer == e->layer) found.push_back(e);
    }
    return found;
}

// The cast is unchecked: the caller must already know that the entity is a line, as with text in
// TextOf.
const KX_LINE_ENT& LineOf(KX_ENTITY* e) { return *static_cast<KX_LINE_ENT*>(e->data); }
const KX_TEXT_ENT& TextOf(KX_ENTITY* e) { return *static_cast<KX_TEXT_ENT*>(e->data); }

// Owns one reference to the design and the drawing data built from it.
class ParallelDrawing : public RunFixture {
protected:
    void TearDown() override {
        // The drawing data was built on the design and the document, so it goes before either of
        // them.
        data_.reset();
        if (design_) design_->Release();
        RunFixture::TearDown();
    }
    // Hides RunFixture::Build, which takes a whole study. A test may call this repeatedly; the
    // reference to the previous design is given up each time.
    FKXDataParallelDesign* Build(const PBDesignSpec& spec) {
        if (design_) design_->Release();
        design_ = MakePBDesign(Doc()->GetDatabase(), spec);
        return Rebuild();
    }
    FKXDataParallelDesign* Rebuild() {
        data_ = std::make_unique<FKXDataParallelDesign>(Doc(), nullptr, design_, &view_);
        data_->DefineLineTypes();
        data_->BuildAll(min_, max_);
        return data_.get();
    }
    // Counts screen entities, not drawn shapes: a roadway is one here but four entities on its
    // layer.
    size_t Count(int16 type) {
        FScreenEntityList found;
        data_->FindEntitiesOfType(found, type);
        return found.size();
    }
    // The caller must release the returned member.
    template <class T>
    T* Member(PtOnDemandLSet<T>& list, long i) {
        T* member = nullptr;
        EXPECT_EQ(list.Get(member, i, PtSTART), PtOK);
        return member;
    }

    TLDesign* design_ = nullptr;
    std::unique_ptr<FKXDataParallelDesign> data_;
    FKXPoint min_, max_;
};

// One entity per surface segment, roadway and location, in their own layers; an absorptive
// segment is dashed, a roadway has circles at its sub-source heights, a location shows its
// sequence number.
TEST_F(ParallelDrawing, EntitiesOfADesign) {
    Build({.surface = PBTrench(), .roadways = {{40, 0}}, .locations = {{-50, 5}, {150, 5}}});
    EXPECT_EQ(Count(kEntityTLSurface), 3u);
    EXPECT_EQ(Count(kEntityTLSource), 1u);
    EXPECT_EQ(Count(kEntityTLReceiver), 2u);
    KX_DATA_AREA* area = data_->GetDataArea();

    const auto walls = OnLayer(area, "Brrr");
    ASSERT_EQ(walls.size(), 3u);
    // A segment takes its absorption from the vertex it starts at: the 0.5 belongs to vertex (0,
    // 0), so the ground from there to (100, 0) is dashed while the wall ending there is not.
    EXPECT_STREQ(walls[0]->linetype, "BYLAYER");
    EXPECT_STREQ(walls[1]->linetype, "ABSDASH");  // the ground, NRC 0.5
    EXPECT_STREQ(walls[2]->linetype, "BYLAYER");
    EXPECT_EQ(walls[1]->colour, 1);
    EXPECT_EQ(LineOf(walls[1]).start.x, 0);
    EXPECT_EQ(LineOf(walls[1]).end.x, 100);
    const auto numbers = OnLayer(area, "Brrr N");
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(TextOf(numbers[1]).text, std::string("2"));
    EXPECT_TRUE(OnLayer(area, "Brrr T").empty());  // cross-section points have no names

    const auto road = OnLayer(area, "Road");
    ASSERT_EQ(road.size(), 4u);  // the point's line and three circles
    EXPECT_EQ(road[0]->type, KX_LINE);
    const double heights[] = {0, 5, 12};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(road[i + 1]->type, KX_CIRCLE);
        const auto& c = *static_cast<KX_CIRCLE_ENT*>(road[i + 1]->data);
        EXPECT_EQ(c.centre.x, 40);
        EXPECT_EQ(c.centre.y, heights[i]);
        EXPECT_EQ(c.radius, 1);
    }

    const auto squares = OnLayer(area, "Recv");
    ASSERT_EQ(squares.size(), 2u);
    EXPECT_EQ(squares[0]->type, KX_SOLID);
    const auto labels = OnLayer(area, "Recv N");
    ASSERT_EQ(labels.size(), 2u);
    // MakePBDesign numbers locations from 21, but their points from 1, so the two cannot be
    // confused here.
    EXPECT_EQ(TextOf(labels[0]).text, std::string("21"));  // its sequence number, not 1
    // The label sits 2 to the right of the location (-50, 5) and 11 below it.
    EXPECT_EQ(TextOf(labels[0]).insertion.x, -48);
    EXPECT_EQ(TextOf(labels[0]).insertion.y, -6);

    // The roadway is picked along its whole span up to the highest sub-source.
    EXPECT_EQ(max_.y, 12);
    // The extents follow the points themselves: the shapes drawn around them add no margin.
    EXPECT_EQ(min_.x, -50);
    EXPECT_EQ(max_.x, 150);
}

TEST_F(ParallelDrawing, ExtentsOfEmptyAndFlatDesigns) {
    // With nothing to measure, the extents fall back to a 640 by 480 area.
    Build({});
    EXPECT_EQ(min_.x, 0);
    EXPECT_EQ(min_.y, 0);
    EXPECT_EQ(max_.x, 640);
    EXPECT_EQ(max_.y, 480);
    EXPECT_EQ(max_.z, 0);

    // A zero width is widened by 10 at the larger end only, 50..50 becoming 50..60; the height
    // already has a span and stays 0..30.
    Build({.roadways = {{50, 0}}, .locations = {{50, 30}}});  // one vertical line
    EXPECT_EQ(min_.x, 50);
    EXPECT_EQ(max_.x, 60);
    EXPECT_EQ(min_.y, 0);
    EXPECT_EQ(max_.y, 30);

    Build({.locations = {{0, 5}, {100, 5}}});  // one horizontal line
    EXPECT_EQ(max_.x, 100);
    EXPECT_EQ(min_.y, 5);
    EXPECT_EQ(max_.y, 15);
}

// Deleting takes the member's entities and its place in the design's list; changing
// rebuilds them; a created member joins the list.
TEST_F(ParallelDrawing, MembersCreatedChangedAndDeleted) {
    Build({.surface = PBTrench(), .roadways = {{40, 0}, {60, 0}}, .locations = {{150, 5}}});
    // The reference held here keeps the roadway alive after its deletion, so the same object can
    // be added back below.
    TLSource* first = Member(design_->sources_, 0);
    data_->UpdateObject(first, KX_DELETE, 0, 0);
    EXPECT_EQ(Count(kEntityTLSource), 1u);
    EXPECT_EQ(design_->sources_.GetNum(), 1);
    EXPECT_EQ(OnLayer(data_->GetDataArea(), "Road").size(), 4u);
    data_->UpdateObject(first, KX_ADD, 1, 0);
    EXPECT_EQ(design_->sources_.GetNum(), 2);
    EXPECT_EQ(Count(kEntityTLSource), 2u);
    first->Release();

    TLReceiver* location = Member(design_->receivers_, 0);
    FPoint* point = nullptr;
    ASSERT_EQ(location->points_.Get(point, 0, PtSTART), PtOK);
    point->x_.SetValue(170);
    data_->UpdateObject(location, KX_MODIFY, 1, 0);
    point->Release();
    const auto squares = OnLayer(data_->GetDataArea(), "Recv");
    ASSERT_EQ(squares.size(), 1u);
    // One less than the new x of 170.
    EXPECT_EQ(static_cast<KX_SOLID_ENT*>(squares[0]->data)->corner[0].x, 169);
    // A change must not list the member a second time.
    EXPECT_EQ(design_->receivers_.GetNum(), 1);
    location->Release();

    auto* added = new TLReceiver();
    // The test links the location to its design but leaves the listing to UpdateObject; appending
    // it here too would spoil the count of 2.
    added->design_ = design_;
    ASSERT_EQ(added->Assign(Doc()->GetDatabase()), PtOK);
    OnePBPoint(Doc()->GetDatabase(), added, 10, 20, 7);
    data_->UpdateObject(added, KX_ADD, 1, 0);
    EXPECT_EQ(design_->receivers_.GetNum(), 2);
    EXPECT_EQ(Count(kEntityTLReceiver), 2u);
    added->Release();
}

// The view snaps a roadway to the cross section with these three questions.
TEST_F(ParallelDrawing, SurfaceSegmentUnderAScreenX) {
    Build({.surface = {{0, 10}, {100, 30}}});
    FScreenEntityList found;
    data_->FindEntitiesOfType(found, kEntityTLSurface);
    ASSERT_EQ(found.size(), 1u);
    auto* segment = static_cast<FPBSurfaceScreenEntity*>(found[0]);

    // The fake view maps world x straight to screen x, so these are also world positions. With the
    // larger end left out, neighbouring segments do not both claim the x they share.
    EXPECT_TRUE(segment->ContainsScreenX(&view_, 0, 0));
    EXPECT_TRUE(segment->ContainsScreenX(&view_, 99, 0));
    EXPECT_FALSE(segment->ContainsScreenX(&view_, 100, 0));  // the larger end is excluded
    EXPECT_FALSE(segment->ContainsScreenX(&view_, -1, 0));

    // An end point is hit from 4 away but no longer from 5; a miss gives an empty reference.
    EXPECT_EQ(segment->PointAtScreenX(&view_, 4, 0), segment->FirstPointRef());
    EXPECT_EQ(segment->PointAtScreenX(&view_, 96, 0), segment->SecondPointRef());
    EXPECT_TRUE(segment->PointAtScreenX(&view_, 50, 0).IsEmpty());
    EXPECT_TRUE(segment->PointAtScreenX(&view_, 5, 0).IsEmpty());

    // The height is interpolated along the segment: at 25 it is 10 + 20 * 25 / 100 = 15. Outside
    // the span, and at the larger end, the argument is left untouched, so the -1 set before each
    // call remains.
    const struct {
        double h, expected;
    } cases[] = {{0, 10}, {50, 20}, {25, 15}, {100, -1}, {-0.5, -1}};
    for (const auto& c : cases) {
        double elevation = -1;
        segment->ElevationAtX(c.h, elevation);
        EXPECT_DOUBLE_EQ(elevation, c.expected) << c.h;
    }
}

// In the plan a design's cross-section line is a double line.
TEST_F(ParallelDrawing, DesignLineInThePlan) {
    auto* design = new TLDesign();
    ASSERT_EQ(design->Assign(Doc()->GetDatabase()), PtOK);
    OnePBPoint(Doc()->GetDatabase(), design, 10, 20, 0);
    OnePBPoint(Doc()->GetDatabase(), design, 110, 20, 0);
    // The design and its points must be stored before the plan is built below, since the test
    // passes no object to it.
    ASSERT_EQ(design->Store(), PtOK);
    design->Release();
    Doc()->BuildDrawingData();
    FKXData* plan = Data();
    FScreenEntityList found;
    plan->FindEntitiesOfType(found, kEntityTLDesign);
    ASSERT_EQ(found.size(), 1u);
    auto* line = static_cast<FPBDesignScreenEntity*>(found[0]);
    ASSERT_NE(line->GetMainEntity(), nullptr);
    ASSERT_NE(line->GetOffsetLine(), nullptr);
    EXPECT_EQ(LineOf(line->GetMainEntity()).start.x, 10);
    // The second line is the first shifted by 1 in both x and y: 10 becomes 11 and 20 becomes 21.
    EXPECT_EQ(LineOf(line->GetOffsetLine()).start.x, 11);
    EXPECT_EQ(LineOf(line->GetOffsetLine()).end.y, 21);
    EXPECT_STREQ(line->GetOffsetLine()->layer, "Brrr");
}

}  // namespace
}  // namespace vek::test
