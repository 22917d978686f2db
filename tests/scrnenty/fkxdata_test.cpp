/*
 * Checks the drawing built from a sample study, both as screen entities found by kind and as the
 * raw CAD items they leave in the data area. Build makes the FKXData, and Items flattens the
 * area's linked list in order so that types, layers and positions can be compared. Raw counts
 * include the attitude indicator, so a drawing emptied of its objects still holds one item.
 * Further tests cover extents, picking, frozen layers, updating and deleting, and a drawing that
 * got no data area. The last test needs no run and checks the display state alone.
 */
#include "scrnenty/fkxdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "kxcad/kxalloc.h"
#include "scrnenty/planenty.h"
#include "scrnenty/runfixture.h"

namespace vek::test {
namespace {

// The type and layer are copies, but entity points into the data area, so it must not be followed
// once that entity has been deleted or the drawing rebuilt.
struct Item {
    int16 type;
    std::string layer;
    KX_ENTITY* entity;
};

std::vector<Item> Items(KX_DATA_AREA* area) {
    std::vector<Item> items;
    for (LL_LIST_ITEM* it = area->entities->head; it; it = it->next) {
        auto* e = static_cast<KX_ENTITY*>(it->data);
        // A std::string cannot be made from a null pointer, so an entity without a layer gets an
        // empty name.
        items.push_back({e->type, e->layer ? e->layer : "", e});
    }
    return items;
}

// The cast checks nothing: the item's type must be KX_LINE here, and KX_TEXT for the function
// below.
const KX_LINE_ENT& Line(const Item& item) { return *static_cast<KX_LINE_ENT*>(item.entity->data); }
const KX_TEXT_ENT& Text(const Item& item) { return *static_cast<KX_TEXT_ENT*>(item.entity->data); }

SampleStudy Study() { return SampleStudy{}; }

class DrawingData : public RunFixture {};

// With no objects the extents fall back to 640 by 480. Two receivers at x = 100 would give a width
// of zero, so the maximum x becomes 110, while y keeps its true range of 50 to 300.
TEST_F(DrawingData, ExtentsOfAnEmptyRunAndOfObjectsOnOneLine) {
    FKXData* data = Build(Study());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetMin().x, 0);
    EXPECT_EQ(data->GetMin().y, 0);
    EXPECT_EQ(data->GetMax().x, 640);
    EXPECT_EQ(data->GetMax().y, 480);
    EXPECT_EQ(data->GetMax().z, 0);

    SampleStudy vertical;
    vertical.receivers = {{"A", {100, 50, 0}, 5}, {"B", {100, 300, 0}, 5}};
    data = Build(vertical);
    EXPECT_EQ(data->GetMin().x, 100);
    EXPECT_EQ(data->GetMax().x, 110);
    EXPECT_EQ(data->GetMin().y, 50);
    EXPECT_EQ(data->GetMax().y, 300);
}

TEST_F(DrawingData, EntitiesPerObjectKind) {
    SampleStudy study;
    study.receivers = {{"R", {10, 10, 0}, 5}};
    study.outlines = {
        {kTypeGroundZone, "Z", {{0, 0, 0}, {50, 0, 0}, {50, 50, 0}, {0, 50, 0}}, 0},
        {kTypeElevationLine, "L", {{0, 0, 0}, {50, 0, 0}, {90, 0, 0}}, 0},
        {kTypeTreeZone, "T", {{0, 0, 0}, {50, 0, 0}, {50, 50, 0}}, 10},
    };
    FKXData* data = Build(study);
    // A closed outline gives one segment per point and an open line one fewer: the zone's 4 points
    // make 4, the terrain line's 3 make 2, and the tree zone's 3 make 3.
    const struct {
        int16 type;
        size_t count;
    } cases[] = {{kEntityReceiver, 1},
                 {kEntityGroundZone, 4},
                 {kEntityTerrainLine, 2},
                 {kEntityTreeZone, 3}};
    for (const auto& c : cases) {
        FScreenEntityList found;
        data->FindEntitiesOfType(found, c.type);
        EXPECT_EQ(found.size(), c.count) << "type " << c.type;
    }
}

TEST_F(DrawingData, BarrierSegmentWithItsTopsArrowheadAndTick) {
    SampleStudy study;
    study.barriers = {{"W", {{0, 0, 0}, {100, 0, 0}}, 10}};
    FKXData* data = Build(study);
    const std::vector<Item> items = Items(data->GetDataArea());
    ASSERT_EQ(items.size(), 10u);  // the nine and the attitude indicator
    // The order matters, since the checks below pick the parts by index: 0 is the segment, 1 and 2
    // its labels, 3 the first vertical, 5 the top, 6 and 7 the barbs and 8 the tick.
    const std::pair<int16, const char*> expected[] = {
        {KX_LINE, "Brrr"}, {KX_TEXT, "Brrr T"},    {KX_TEXT, "Brrr N"}, {KX_LINE, "Brrr"},
        {KX_LINE, "Brrr"}, {KX_LINE, "Brrr"},      {KX_LINE, "Brrr"},   {KX_LINE, "Brrr"},
        {KX_LINE, "Brrr"}, {KX_INSERT, "Attitude"}};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].type, expected[i].first) << i;
        EXPECT_EQ(items[i].layer, expected[i].second) << i;
        // The attitude indicator at index 9 does not take the barrier's colour.
        if (i < 9) {
            EXPECT_EQ(items[i].entity->colour, 1) << i;
        }
    }
    EXPECT_STREQ(Text(items[1]).text, "point1");
    EXPECT_DOUBLE_EQ(Text(items[1]).insertion.x, 1.0);
    EXPECT_DOUBLE_EQ(Text(items[1]).insertion.y, 2.0);
    EXPECT_DOUBLE_EQ(Text(items[2]).insertion.y, -12.0);
    EXPECT_DOUBLE_EQ(Line(items[3]).end.z, 10.0);  // first vertical to the top
    EXPECT_DOUBLE_EQ(Line(items[5]).start.z, 10.0);
    for (int barb : {6, 7}) {
        const KX_LINE_ENT& l = Line(items[barb]);
        EXPECT_DOUBLE_EQ(l.end.x, 100.0);
        EXPECT_NEAR(std::hypot(l.start.x - 100.0, l.start.y), 5.0, 1e-9);
        // The angle is taken at the barb's tip, the segment's end at (100, 0). The segment runs
        // back from there at 180 degrees, so 30 degrees off it is 150 on one side and -150 on the
        // other.
        const double angle = std::atan2(l.start.y, l.start.x - 100.0) * 180 / M_PI;
        EXPECT_NEAR(std::fabs(angle), 150.0, 1e-6) << barb;  // 30 degrees off the segment
    }
    // The absolute value above would accept two barbs on the same side; different y values rule
    // that out.
    EXPECT_NE(Line(items[6]).start.y, Line(items[7]).start.y);
    const KX_LINE_ENT& tick = Line(items[8]);
    EXPECT_NEAR(tick.start.x, 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(tick.start.y - tick.end.y), 5.0, 1e-9);
}

TEST_F(DrawingData, TollMarkOnTheRoadwaysFirstSegmentOnly) {
    SampleStudy study;
    SampleRoadway road;
    road.name = "Toll Road";
    road.points = {{100, 200, 3}, {300, 200, 3}, {500, 200, 3}};
    road.controlDevice = kControlToll;
    study.roadways = {road};
    FKXData* data = Build(study);
    std::vector<Item> marks;
    for (const Item& item : Items(data->GetDataArea()))
        if (item.type == KX_TEXT && std::string(Text(item).text) == "$") marks.push_back(item);
    // Three points make two segments, yet a single mark is wanted. It stands 5 to the left of and
    // 5 below the first point's coordinates, (100, 200) giving (95, 195).
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_DOUBLE_EQ(Text(marks[0]).insertion.x, 95.0);
    EXPECT_DOUBLE_EQ(Text(marks[0]).insertion.y, 195.0);
    EXPECT_EQ(marks[0].layer, "Road");
}

TEST_F(DrawingData, RectangleTestsAndNearestEntity) {
    SampleStudy study;
    study.outlines = {{kTypeElevationLine, "L", {{0, 0, 0}, {100, 0, 0}}, 0}};
    study.receivers = {{"A", {10, 40, 0}, 5}, {"B", {10, 40, 0}, 5}};
    FKXData* data = Build(study);
    FScreenEntityList lines;
    data->FindEntitiesOfType(lines, kEntityTerrainLine);
    ASSERT_EQ(lines.size(), 1u);
    FScreenEntity* line = lines[0];
    // The last argument of IsInRectangle selects the question: 1 asks whether the line lies wholly
    // inside, 0 whether it lies wholly outside. A line with one end inside answers false to both.
    const struct {
        int32 x1, y1, x2, y2;
        bool whole, outside;
    } rects[] = {
        {-10, -10, 50, 10, false, false},  // one corner inside
        {-10, -10, 110, 10, true, false},  // both inside
        {200, -10, 300, 10, false, true},  // neither
        {-10, -10, 100, 0, true, false},   // corners on the edge
    };
    for (const auto& r : rects) {
        EXPECT_EQ(line->IsInRectangle(&view_, r.x1, r.y1, r.x2, r.y2, 1), r.whole) << r.x2;
        EXPECT_EQ(line->IsInRectangle(&view_, r.x1, r.y1, r.x2, r.y2, 0), r.outside) << r.x2;
    }

    FDisplayState all;
    all.SetAllObjectsShown(1);
    FScreenEntityList receivers;
    data->FindEntitiesOfType(receivers, kEntityReceiver);
    ASSERT_EQ(receivers.size(), 2u);
    // Equal distances go to the later entity.
    EXPECT_EQ(data->FindNearestEntity(&view_, {0, 12, 40, 0}, all, 20, 0, -1), receivers[1]);
    // The point (50, 3) is 3 from the line, within the tolerance of 20, and more than 50 from the
    // receivers.
    EXPECT_EQ(data->FindNearestEntity(&view_, {0, 50, 3, 0}, all, 20, 0, -1), line);
    // Beyond the tolerance only the search by corner finds something.
    EXPECT_EQ(data->FindNearestEntity(&view_, {0, 5000, 5000, 0}, all, 20, 0, -1), nullptr);
    EXPECT_EQ(data->FindNearestEntity(&view_, {0, 5000, 5000, 0}, all, 20, 1, -1), line);
    // Hidden kinds are skipped.
    FDisplayState linesOnly;
    linesOnly.SetTerrainLinesShown(1);
    // The receivers are only 2 away but hidden. The line is 40 away, so the tolerance is raised to
    // 100 to let it be found.
    EXPECT_EQ(data->FindNearestEntity(&view_, {0, 12, 40, 0}, linesOnly, 100, 0, -1), line);
}

TEST_F(DrawingData, ExtentsRecomputedAtNegativeCoordinates) {
    SampleStudy study;
    study.outlines = {{kTypeElevationLine, "L", {{-500, -400, -3}, {-100, -50, -1}}, 0}};
    FKXData* data = Build(study);
    // Every coordinate is negative, so a maximum that started from 0 would wrongly stay there
    // instead of reaching -100, -50 and -1.
    data->RecomputeExtents();
    EXPECT_EQ(data->GetMin().x, -500);
    EXPECT_EQ(data->GetMax().x, -100);
    EXPECT_EQ(data->GetMax().y, -50);
    EXPECT_EQ(data->GetMax().z, -1);
}

TEST_F(DrawingData, LayersFrozenByTheDisplayState) {
    FKXData* data = Build(Study());
    KX_DATA_AREA* area = data->GetDataArea();
    // A flag of 1 means frozen and 0 thawed. Before any display state is applied, all of the
    // drawing's layers are frozen. GetLayerPosition translates the drawing's own layer number into
    // a slot of the area.
    for (int i = 0; i < FKXData::kLayerCount; ++i)
        EXPECT_EQ(area->layerSlots[data->GetLayerPosition(i)]->flags, 1) << i;
    FDisplayState state;
    state.SetBarriersShown(1);
    state.SetReceiverTextShown(1);
    data->SetupLayers(state, nullptr, KX_MODIFY);
    int thawed = 0;
    for (int i = 0; i < FKXData::kLayerCount; ++i) {
        const KX_LAYER_TBL* layer = area->layerSlots[data->GetLayerPosition(i)];
        if (layer->flags == 0) {
            ++thawed;
            EXPECT_TRUE(std::string(layer->name) == "Brrr" || std::string(layer->name) == "Recv T");
        }
    }
    // The loop only checks the names of thawed layers, so the count is needed to prove that both
    // were thawed. Objects and their text switch separately: "Brrr" thaws without "Brrr T".
    EXPECT_EQ(thawed, 2);
}

TEST_F(DrawingData, ModifyIsRefusedByTheEntitiesWithABox) {
    SampleStudy study;
    study.outlines = {{kTypeGroundZone, "Z", {{0, 0, 0}, {50, 0, 0}, {50, 50, 0}}, 0}};
    FKXData* data = Build(study);
    FScreenEntityList zones;
    data->FindEntitiesOfType(zones, kEntityGroundZone);
    ASSERT_EQ(zones.size(), 3u);
    const size_t before = Items(data->GetDataArea()).size();
    boxes_->Clear();
    // A single entity can be added or deleted but not modified; the failed condition is shown in a
    // box and the area stays as it was. Changing an object goes through FKXData::UpdateObject
    // instead.
    zones[0]->Update(nullptr, data->GetDataArea(), KX_MODIFY, 0);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("uflag != KX_MODIFY"), std::string::npos);
    EXPECT_EQ(Items(data->GetDataArea()).size(), before);
}

TEST_F(DrawingData, UpdateObjectRebuildsAndRemovesAnObjectsEntities) {
    SampleStudy study;
    study.outlines = {{kTypeElevationLine, "L", {{0, 0, 0}, {50, 0, 0}, {90, 0, 0}}, 0}};
    FKXData* data = Build(study);
    // The reference obtained here is given back by the Release at the end, so the line outlives
    // the removal of its entities.
    FElevationLine* line = Doc()->GetFirstMember(Doc()->elevationLineSet.get());
    ASSERT_NE(line, nullptr);
    const size_t before = Items(data->GetDataArea()).size();
    data->UpdateObject(line, KX_ADD, 1, 0);  // already there: nothing added
    EXPECT_EQ(Items(data->GetDataArea()).size(), before);
    // Equal counts before and after show that the old items were taken away as the new ones were
    // drawn.
    data->UpdateObject(line, KX_MODIFY, 0, 0);
    EXPECT_EQ(Items(data->GetDataArea()).size(), before);
    EXPECT_EQ(data->Entities().size(), 2u);
    data->UpdateObject(line, KX_DELETE, 0, 0);
    EXPECT_TRUE(data->Entities().empty());
    EXPECT_EQ(Items(data->GetDataArea()).size(), 1u);  // the attitude indicator
    line->Release();
}

// Each kind keeps drawing entities of its own beside the main line and labels (stems, barbs,
// marks, ticks, tops, verticals): a delete that forgets one leaves it drawn in the plan.
TEST_F(DrawingData, DeletingEveryEntityTakesAwayAllItDrew) {
    FKXData* data = Build(SampleRunOfEveryKind());
    KX_DATA_AREA* area = data->GetDataArea();
    std::set<int16> kinds;
    // The loop walks a copy of the list, so a delete that altered the drawing's own list could not
    // disturb the iteration.
    for (FScreenEntity* entity : FScreenEntityList(data->Entities())) {
        kinds.insert(entity->GetEntityType());
        entity->Update(nullptr, area, KX_DELETE, 0);
    }
    // Without this check, a kind absent from the sample run would pass the test with its delete
    // never tried.
    for (const int16 kind : {kEntityReceiver, kEntityRoadway, kEntityBarrier, kEntityBuilding,
                             kEntityTerrainLine, kEntityGroundZone, kEntityTreeZone})
        EXPECT_TRUE(kinds.count(kind)) << "the sample run draws no entity of type " << kind;
    std::string left;
    for (const Item& item : Items(area)) left += " " + item.layer;
    EXPECT_EQ(Items(area).size(), 1u) << "still drawn on:" << left;  // the attitude indicator
}

TEST_F(DrawingData, WithoutADataAreaEveryOperationDoesNothing) {
    // The failure is switched on just for the constructor, which then reports one box and leaves
    // the data area null. It is switched off at once so that later allocations work.
    kxalloc::FailAllocation(1);
    FKXData data(Doc(), nullptr);
    kxalloc::FailAllocation(0);
    ASSERT_EQ(data.GetDataArea(), nullptr);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "KXCAD Memory Error");
    EXPECT_EQ(boxes_->Boxes()[0].text, "Cant Allocate CAD Memory for this Window.");
    data.DefineLayers();
    data.DefineLineTypes();
    FKXPoint min, max;
    data.BuildAll(min, max);
    data.RecomputeExtents();
    data.BuildAttitudeIndicator();
    EXPECT_TRUE(data.Entities().empty());
    FDisplayState all;
    all.SetAllObjectsShown(1);
    // Even the search by corner, which ignores the tolerance, has no entity to return.
    EXPECT_EQ(data.FindNearestEntity(&view_, {}, all, 20, 1, -1), nullptr);
    // Still only the constructor's box: the calls in between do nothing and report nothing.
    EXPECT_EQ(boxes_->Boxes().size(), 1u);
}

TEST(DisplayState, KindsAndGroups) {
    FDisplayState s;
    s.SetTerrainLinesShown(1);
    // Using 2 here and 1 for terrain lines shows which setting each kind reads: -1 and 4 follow
    // the terrain lines, 13, 12 and 2 the barriers. IsKindShown returns the stored value itself,
    // not just 0 or 1.
    s.SetBarriersShown(2);
    const std::pair<int16, int16> kinds[] = {{-1, 1}, {4, 1}, {13, 2}, {12, 2}, {2, 2},
                                             {9, 0},  {0, 0}, {14, 0}, {8, 0}};
    for (const auto& [kind, shown] : kinds) EXPECT_EQ(s.IsKindShown(kind), shown) << kind;
    FDisplayState parallel;
    parallel.SetParallelBarrierView(1);
    FDisplayState all;
    all.SetAllObjectsShown(1);
    all.SetAllTextShown(1);
    all.SetDXFObjectsShown(0);
    // Assignment copies what is shown but keeps the target's own parallel barrier view, which was
    // never set in the source.
    parallel = all;
    EXPECT_EQ(parallel.IsParallelBarrierView(), 1);
    EXPECT_EQ(parallel.ContourZonesShown(), 1);
    EXPECT_EQ(parallel.ContourZoneTextShown(), 1);
    EXPECT_EQ(parallel.DXFObjectsShown(), 0);
    // Neither group switch turns on the barrier point numbers, so they stay 0 although all text is
    // shown.
    EXPECT_EQ(parallel.BarrierPointNumbersShown(), 0);
}

}  // namespace
}  // namespace vek::test
