/*
 * Checks the object classes from the simplest question to the widest change: what each class
 * answers about itself, what a copy keeps, how points are walked and made, and how roadway
 * segments are tied to barriers and receivers. Tests that need no stored data build objects on the
 * stack; the others work in the run of NobjectRun with its preferences. Those preferences hold the
 * point counters, one per kind, so an expected number depends on the points made earlier in the
 * same test. Before reopening a run to load an object again, a test notes its id and lets go of
 * it, so that the loaded one comes from the store.
 */
#include "nobject/fobject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "nobject/fixtures.h"
#include "nobject/prefer.h"

namespace vek::test {
namespace {

using Objects = NobjectRun;

// Every class's answers, as the object model defines them.
TEST(ObjectKinds, TypeCodesKindsTraitsAndPointRules) {
    // The kind index is the type code less one up to the tree zone (7 gives 6). The image roadway,
    // type 8, has no kind, so the contour zone, type 9, has index 7. A kind of -1 marks the
    // classes outside that sequence.
    const struct {
        std::unique_ptr<FPolylineObject> o;
        // A line is made of two points at least, an outline of three.
        int16 type, kind, traits, maxPoints, minPoints, closed;
    } cases[] = {
        {std::make_unique<FPolylineObject>(), 0, -1, 16384, 30000, 1, 0},
        {std::make_unique<FAttenuator>(), 0, -1, 16384, 30000, 2, 0},
        {std::make_unique<FReceiver>(), 1, 0, 0, 1, 1, 0},
        {std::make_unique<FRoadway>(), 2, 1, 153, 30000, 2, 0},
        {std::make_unique<FBarrier>(), 3, 2, 121, 30000, 2, 0},
        {std::make_unique<FBuilding>(), 4, 3, 81, 30000, 2, 0},
        {std::make_unique<FElevationLine>(), 5, 4, 17, 30000, 2, 0},
        {std::make_unique<FGroundZone>(), 6, 5, 23, 30000, 3, 1},
        {std::make_unique<FTreeZone>(), 7, 6, 19, 30000, 3, 1},
        {std::make_unique<FImageRoadway>(), 8, -1, 409, 30000, 1, 0},
        {std::make_unique<FContourZone>(), 9, 7, 7, 30000, 3, 1},
        {std::make_unique<FDXFPolyline>(), 10, -1, 16384, 0, 1, 0},
    };
    for (const auto& c : cases) {
        // Adds the class name to any failure in this round; the line number alone would be the
        // same for all the classes.
        SCOPED_TRACE(c.o->GetClassInfo().name);
        EXPECT_EQ(c.o->GetTypeCode(), c.type);
        EXPECT_EQ(c.o->GetKindIndex(), c.kind);
        EXPECT_EQ(c.o->GetTraits(), c.traits);
        EXPECT_EQ(c.o->GetMaxPoints(), c.maxPoints);
        EXPECT_EQ(c.o->GetMinPoints(), c.minPoints);
        EXPECT_EQ(c.o->IsClosed(), c.closed);
        EXPECT_EQ(c.o->QueryReserved(), 0);
        // The two base classes, type 0, have no list of points; the DXF polyline has one although
        // it allows no points.
        EXPECT_EQ(c.o->GetPoints() == nullptr, c.type == 0);
    }
    const FObject base;
    EXPECT_EQ(base.GetTypeCode(), 0);
    EXPECT_EQ(base.GetKindIndex(), -1);
}

TEST(ObjectKinds, NamesNotesAndDisplayNames) {
    FRoadway road;
    road.notes_ = "I-5";
    road.SetName("Main Street");
    PtString s;
    road.GetName(s);
    EXPECT_EQ(s, "Main Street");
    road.GetNotes(s);
    EXPECT_EQ(s, "I-5");
    road.GetDisplayName(s);
    EXPECT_EQ(s, "Main Street");

    // An image roadway shows its stored name only as its display name.
    FImageRoadway image;
    image.SetName("other");
    image.GetName(s);
    EXPECT_EQ(s, "");
    image.GetNotes(s);
    EXPECT_EQ(s, "");
    // Not "other": SetName() changes nothing here, so the stored name is still the default one.
    image.GetDisplayName(s);
    EXPECT_EQ(s, "ImageRoadway");

    FDXFPolyline dxf;
    dxf.SetName("ignored");
    dxf.GetName(s);
    EXPECT_EQ(s, "");
    dxf.GetDisplayName(s);
    EXPECT_EQ(s, "DXF Object");

    FPolylineObject bare;
    bare.SetName("ignored");
    bare.GetName(s);
    EXPECT_EQ(s, "");
}

TEST(ObjectKinds, Defaults) {
    const FReceiver r;
    EXPECT_EQ(r.name_, "Receiver");
    EXPECT_EQ(r.notes_, "");
    EXPECT_EQ(r.sequenceNumber_, 0);
    EXPECT_FLOAT_EQ(r.height_.Value(), 4.92f);
    EXPECT_EQ(r.dwellingUnits_, 1);
    EXPECT_EQ(r.adjustment_, 0);
    EXPECT_FLOAT_EQ(r.noiseReductionGoal_, 8);
    EXPECT_FLOAT_EQ(r.existingLevel_, 0);
    EXPECT_FLOAT_EQ(r.impactCriteria_, 66);
    EXPECT_FLOAT_EQ(r.substantialIncrease_, 10);
    EXPECT_TRUE(r.results_.IsEmpty());

    const FRoadway road;
    EXPECT_EQ(road.name_, "Roadway");
    EXPECT_EQ(road.defaultPavementType_, 0);
    EXPECT_EQ(road.defaultOnStructure_, 0);
    EXPECT_FLOAT_EQ(road.speedConstraint_.Value(), 0);
    EXPECT_EQ(road.controlDevice_, kControlNone);
    EXPECT_EQ(road.percentAffected_, 100);
    EXPECT_FLOAT_EQ(road.width_.Value(), 12);
    EXPECT_TRUE(road.traffic_.IsEmpty());

    const FBarrier b;
    EXPECT_EQ(b.name_, "Barrier");
    EXPECT_EQ(b.barrierType_, kBarrierWall);
    EXPECT_FLOAT_EQ(b.bermRun_, 2);
    EXPECT_FLOAT_EQ(b.bermRise_, 1);
    EXPECT_FLOAT_EQ(b.maximumHeight_.Value(), 99.99f);
    EXPECT_FLOAT_EQ(b.minimumHeight_.Value() + b.defaultHeight_.Value() + b.wallCost_.Value(), 0);

    const FBuilding building;
    EXPECT_EQ(building.name_, "Building");
    EXPECT_EQ(building.buildingPercentage_, 20);
    EXPECT_EQ(FElevationLine().name_, "Terrain Line");
    const FGroundZone ground;
    EXPECT_EQ(ground.name_, "Ground Zone");
    EXPECT_EQ(ground.groundType_, 0);
    // The default type 0 is Pavement, whose figure in the table below is also 20000, so the zone
    // starts with type and resistivity in agreement.
    EXPECT_EQ(ground.flowResistivity_, 20000);
    EXPECT_EQ(FTreeZone().name_, "Tree Zone");
    const FContourZone contour;
    EXPECT_EQ(contour.name_, "Contour Zone");
    EXPECT_EQ(contour.tolerance_, 1);
    EXPECT_FLOAT_EQ(contour.minimumGridSpacing_.Value(), 200);
    EXPECT_FLOAT_EQ(contour.gridHeight_.Value(), 5);

    const char* grounds[] = {"Pavement",    "Water",         "Hard Soil",   "Loose Soil", "Lawn",
                             "Field Grass", "Granular Snow", "Powder Snow", "Custom"};
    // Runs parallel to the names above, both indexed by the ground type code. The custom type has
    // 0 here; a zone of that type carries a figure in its own flowResistivity_, as the copy test
    // below shows with 1234.
    const int32 resistivity[] = {20000, 20000, 5000, 500, 300, 150, 40, 10, 0};
    for (int16 t = 0; t < 9; ++t) {
        EXPECT_STREQ(GroundTypeName(t), grounds[t]);
        EXPECT_EQ(kGroundTypeResistivity[t], resistivity[t]);
    }
    EXPECT_STREQ(ControlDeviceName(4), "Onramp");
    EXPECT_STREQ(PavementTypeName(3), "PCC");
}

TEST(ObjectKinds, CopiesTakeTheirValuesAndStartWithoutPointsOrNames) {
    FReceiver r;
    r.name_ = "R7";
    r.notes_ = "school";
    r.sequenceNumber_ = 7;
    r.height_.SetValue(15);
    r.dwellingUnits_ = 12;
    r.adjustment_ = -300;
    r.noiseReductionGoal_ = 7;
    r.existingLevel_ = 61;
    r.impactCriteria_ = 67;
    r.substantialIncrease_ = 12;
    const FReceiver rc(r);
    // The identity of the source stays behind: name, notes and sequence number are back at their
    // defaults, while the figures below are carried over.
    EXPECT_EQ(rc.name_, "Receiver");
    EXPECT_EQ(rc.notes_, "");
    EXPECT_EQ(rc.sequenceNumber_, 0);
    EXPECT_FLOAT_EQ(rc.height_.Value(), 15);
    EXPECT_EQ(rc.dwellingUnits_, 12);
    EXPECT_EQ(rc.adjustment_, -300);
    // The sum is 147 when all four are copied. Defaults would give 8 + 0 + 66 + 10 = 84, so one
    // that was missed shows.
    EXPECT_FLOAT_EQ(
        rc.noiseReductionGoal_ + rc.existingLevel_ + rc.impactCriteria_ + rc.substantialIncrease_,
        7 + 61 + 67 + 12);

    FBarrier b;
    b.barrierType_ = kBarrierBerm;
    b.defaultIncrement_.SetValue(2);
    b.defaultStepsUp_ = 3;
    b.defaultStepsDown_ = 1;
    b.bermTopWidth_.SetValue(6);
    // Run 3 and rise 2 differ from the defaults 2 and 1, so the copy cannot pass by falling back
    // on those.
    b.bermRun_ = 3;
    b.bermRise_ = 2;
    b.defaultNrcLeft_ = 0.5f;
    b.defaultNrcRight_ = 0.25f;
    b.defaultOnStructure_ = 1;
    b.defaultImportantReflections_ = 1;
    b.wallCost_.SetValue(30);
    b.bermCost_.SetValue(40);
    b.additionalCost_.SetValue(50);
    b.maximumHeight_.SetValue(20);
    b.minimumHeight_.SetValue(4);
    b.defaultHeight_.SetValue(12);
    const FBarrier bc(b);
    EXPECT_EQ(bc.name_, "Barrier");
    EXPECT_EQ(bc.barrierType_, kBarrierBerm);
    EXPECT_FLOAT_EQ(bc.defaultIncrement_.Value(), 2);
    EXPECT_EQ(bc.defaultStepsUp_, 3);
    EXPECT_EQ(bc.defaultStepsDown_, 1);
    EXPECT_FLOAT_EQ(bc.bermTopWidth_.Value(), 6);
    EXPECT_FLOAT_EQ(bc.bermRun_, 3);
    EXPECT_FLOAT_EQ(bc.bermRise_, 2);
    EXPECT_FLOAT_EQ(bc.defaultNrcLeft_, 0.5f);
    EXPECT_FLOAT_EQ(bc.defaultNrcRight_, 0.25f);
    EXPECT_EQ(bc.defaultOnStructure_, 1);
    EXPECT_EQ(bc.defaultImportantReflections_, 1);
    EXPECT_FLOAT_EQ(bc.maximumHeight_.Value(), 20);
    EXPECT_FLOAT_EQ(bc.minimumHeight_.Value(), 4);
    EXPECT_FLOAT_EQ(bc.defaultHeight_.Value(), 12);
    // The costs are not copied.
    EXPECT_FLOAT_EQ(bc.wallCost_.Value() + bc.bermCost_.Value() + bc.additionalCost_.Value(), 0);

    FBuilding building;
    building.averageHeight_.SetValue(25);
    building.buildingPercentage_ = 60;
    const FBuilding buildingCopy(building);
    EXPECT_FLOAT_EQ(buildingCopy.averageHeight_.Value(), 25);
    EXPECT_EQ(buildingCopy.buildingPercentage_, 60);

    FGroundZone ground;
    ground.groundType_ = kGroundCustom;
    ground.flowResistivity_ = 1234;
    const FGroundZone groundCopy(ground);
    EXPECT_EQ(groundCopy.groundType_, kGroundCustom);
    EXPECT_EQ(groundCopy.flowResistivity_, 1234);

    FTreeZone tree;
    tree.averageHeight_.SetValue(40);
    EXPECT_FLOAT_EQ(FTreeZone(tree).averageHeight_.Value(), 40);

    FContourZone contour;
    contour.tolerance_ = 3;
    contour.minimumGridSpacing_.SetValue(50);
    contour.gridHeight_.SetValue(6);
    const FContourZone contourCopy(contour);
    EXPECT_EQ(contourCopy.tolerance_, 3);
    EXPECT_FLOAT_EQ(contourCopy.minimumGridSpacing_.Value(), 50);
    EXPECT_FLOAT_EQ(contourCopy.gridHeight_.Value(), 6);
}

TEST_F(Objects, CopiedTerrainLineHasNoPointsAndTheDefaultNameAndNotes) {
    PtHolder<FElevationLine> line(Make<FElevationLine>());
    line->name_ = "ridge";
    line->notes_ = "survey";
    // NewPoint() makes and numbers a point but leaves storing it and adding it to the line to the
    // caller. The list holds FNamedPoint, hence the cast below from the base class that NewPoint()
    // returns.
    PtHolder<FPoint> p(line->NewPoint(prefs_, nullptr));
    ASSERT_EQ(p->Assign(&db_), PtOK);
    ASSERT_EQ(p->Store(), PtOK);
    ASSERT_EQ(line->points_.Append(dynamic_cast<FNamedPoint*>(p.get())), PtOK);
    const FElevationLine copy(*line);
    EXPECT_EQ(copy.name_, "Terrain Line");
    EXPECT_EQ(copy.notes_, "");
    EXPECT_EQ(copy.points_.GetNum(), 0);
}

TEST_F(Objects, RoadwayCopyGetsAStoredCopyOfItsTraffic) {
    PtHolder<FRoadway> road(Make<FRoadway>());
    road->defaultPavementType_ = kPavementPCC;
    road->defaultOnStructure_ = 1;
    road->speedConstraint_.SetValue(45);
    road->controlDevice_ = kControlSignal;
    road->percentAffected_ = 40;
    road->width_.SetValue(24);
    PtHolder<FTrafficChoice> traffic(prefs_->NewTrafficChoice(nullptr));
    ASSERT_TRUE(traffic);
    ASSERT_EQ(traffic->Assign(&db_), PtOK);
    ASSERT_EQ(traffic->Store(), PtOK);
    road->traffic_ = traffic.get();
    ASSERT_EQ(road->Store(), PtOK);

    PtHolder<FRoadway> copy(new FRoadway(*road));
    EXPECT_EQ(copy->name_, "Roadway");
    EXPECT_EQ(copy->defaultPavementType_, kPavementPCC);
    EXPECT_EQ(copy->defaultOnStructure_, 1);
    EXPECT_FLOAT_EQ(copy->speedConstraint_.Value(), 45);
    EXPECT_EQ(copy->controlDevice_, kControlSignal);
    EXPECT_EQ(copy->percentAffected_, 40);
    EXPECT_FLOAT_EQ(copy->width_.Value(), 24);
    FTrafficChoice* own = nullptr;
    ASSERT_EQ(copy->traffic_.Get(own), PtOK);
    // A separate object, so editing the copy's traffic leaves the source's alone. It is already
    // stored, although the copied roadway itself has not been assigned to a run.
    EXPECT_NE(own, traffic.get());
    EXPECT_TRUE(own->IsStored());
    EXPECT_EQ(own->flows_.GetNum(), 5);
    own->Release();
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// --- the point walk --------------------------------------------------------------

class PointWalk : public NobjectRun {
protected:
    // Adds n points with x = 1 .. n to the object (stored).
    template <class PointClass, class Obj>
    void AddPoints(Obj& o, int n) {
        for (int i = 0; i < n; ++i) {
            PtHolder<FPoint> p(o.NewPoint(prefs_, nullptr));
            ASSERT_TRUE(p);
            p->x_.SetValue(static_cast<float32>(i + 1));
            ASSERT_EQ(p->Assign(&db_), PtOK);
            ASSERT_EQ(p->Store(), PtOK);
            // The caller names the point class of the object's list, such as FRoadPoint for a
            // roadway. A point of another class would become null in the cast.
            ASSERT_EQ(o.GetPoints()->Append(dynamic_cast<PointClass*>(p.get())), PtOK);
        }
        ASSERT_EQ(o.Store(), PtOK);
    }

    // The x of each point the walk yields, and the status that ends it.
    std::vector<int> Walk(FPolylineObject& o, int16& end) {
        std::vector<int> xs;
        FPoint* p = nullptr;
        int16 st = o.GetFirstPoint(p);
        // The limit of ten ends a closed walk that keeps going round. The status handed back is
        // then still PtOK, so the check for kEndOfSet fails instead of the test hanging.
        for (; st == PtOK && xs.size() < 10; st = o.GetNextPoint(p)) {
            xs.push_back(static_cast<int>(p->x_.Value()));
            // A point from the walk is given back through the object that yielded it, before the
            // next one is asked for.
            EXPECT_EQ(o.ReleasePoint(p), PtOK);
        }
        end = st;
        return xs;
    }
};

TEST_F(PointWalk, ClosedWrapsOnceOpenEndsAndTheEndStays) {
    PtHolder<FGroundZone> zone(Make<FGroundZone>());
    AddPoints<FNamedPoint>(*zone, 3);
    int16 end = 0;
    // The first point comes once more, because it ends the segment that begins at point 3. Three
    // points thus give four answers.
    EXPECT_EQ(Walk(*zone, end), (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(end, kEndOfSet);
    // The status is negative as an int16: 63531 - 65536 = -2005.
    EXPECT_EQ(static_cast<uint16>(end), 63531);
    // A value that is neither null nor a real object, so that the null checked below must come
    // from GetNextPoint(). It is not dereferenced here.
    FPoint* p = reinterpret_cast<FPoint*>(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(zone->GetNextPoint(p), kEndOfSet);
        EXPECT_EQ(p, nullptr);
    }

    PtHolder<FRoadway> road(Make<FRoadway>());
    AddPoints<FRoadPoint>(*road, 3);
    EXPECT_EQ(Walk(*road, end), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(end, kEndOfSet);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(road->GetNextPoint(p), kEndOfSet);

    // A walk starts over with GetFirstPoint.
    EXPECT_EQ(Walk(*road, end), (std::vector<int>{1, 2, 3}));

    // A closed outline without points has nothing to return to, so the walk ends at once instead
    // of wrapping.
    PtHolder<FTreeZone> empty(Make<FTreeZone>());
    EXPECT_EQ(Walk(*empty, end), std::vector<int>{});
    EXPECT_EQ(end, kEndOfSet);
    FPolylineObject bare;
    // There is no list of points at all, which is answered like an empty walk.
    EXPECT_EQ(bare.GetFirstPoint(p), kEndOfSet);
}

TEST_F(PointWalk, ByReferenceAndAfterLoading) {
    PtHolder<FContourZone> zone(Make<FContourZone>());
    AddPoints<FPoint>(*zone, 2);
    std::vector<PtObjectId> ids;
    FPointOnDemand ref;
    for (int16 st = zone->GetFirstPointRef(ref); st == PtOK; st = zone->GetNextPointRef(ref)) {
        ids.push_back(ref.GetId());
        zone->ReleasePointRef(ref);
    }
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], ids[2]);  // the closing segment's end
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(zone->GetNextPointRef(ref), kEndOfSet);

    // A loaded object has no walk under way.
    const PtObjectId id = zone->GetId();
    FPoint* p = nullptr;
    // Starts a walk and leaves it unfinished, so that the flag stored below says one is under way.
    ASSERT_EQ(zone->GetFirstPoint(p), PtOK);
    zone->ReleasePoint(p);
    ASSERT_EQ(zone->Store(), PtOK);  // walk flag 0 stored
    zone.reset();
    Reopen();
    PtObject* o = nullptr;
    ASSERT_EQ(db_.Load(id, o), PtOK);
    PtHolder<FContourZone> loaded(dynamic_cast<FContourZone*>(o));
    // The stored 0 does not come back: a loaded object has the flag at 1, and asking for a next
    // point without a first one ends at once.
    EXPECT_EQ(loaded->GetWalkFlag(), 1);
    EXPECT_EQ(loaded->GetNextPoint(p), kEndOfSet);
}

// --- new points ------------------------------------------------------------------

TEST_F(Objects, NewPointsAreNumberedPerKindAndNamed) {
    PtHolder<FBuilding> row(Make<FBuilding>());
    PtHolder<FTreeZone> trees(Make<FTreeZone>());
    PtHolder<FPoint> a(row->NewPoint(prefs_, nullptr));
    PtHolder<FPoint> b(row->NewPoint(prefs_, nullptr));
    PtHolder<FPoint> c(trees->NewPoint(prefs_, nullptr));
    PtString name;
    a->GetName(name);
    EXPECT_EQ(name, "point1");
    b->GetName(name);
    EXPECT_EQ(name, "point2");
    c->GetName(name);
    EXPECT_EQ(name, "point1");  // each kind counts on its own
    EXPECT_EQ(b->number_, 2);
    EXPECT_EQ(prefs_->pointCounters_[kBuildingPoints], 2);
    EXPECT_EQ(prefs_->pointCounters_[kTreeZonePoints], 1);

    // The counter is stored at once.
    Reopen();
    // Nothing in this test stores the preferences, so the 2 read back was stored by NewPoint().
    EXPECT_EQ(prefs_->pointCounters_[kBuildingPoints], 2);
}

TEST_F(Objects, NamedTemplateOfTheSameObjectKeepsItsNameWithTheNumberAppended) {
    PtHolder<FGroundZone> zone(Make<FGroundZone>());
    PtHolder<FNamedPoint> t(Make<FNamedPoint>());
    t->name_ = "point3";
    t->x_.SetValue(5);
    t->y_.SetValue(6);
    t->z_.SetValue(7);
    ASSERT_EQ(t->Store(), PtOK);
    // Being in the zone's own list is what makes the point usable as a template.
    ASSERT_EQ(zone->points_.Append(t.get()), PtOK);
    // The next number is 17. Appended to the template's whole name it gives point3 + 17 =
    // point317; the old number is not replaced.
    prefs_->pointCounters_[kGroundZonePoints] = 16;

    PtHolder<FPoint> p(zone->NewPoint(prefs_, t.get()));
    auto* named = dynamic_cast<FNamedPoint*>(p.get());
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name_, "point317");
    EXPECT_EQ(named->number_, 17);
    EXPECT_FLOAT_EQ(named->x_.Value() + named->y_.Value() + named->z_.Value(), 18);

    // A template of another object is not copied.
    PtHolder<FGroundZone> other(Make<FGroundZone>());
    PtHolder<FPoint> q(other->NewPoint(prefs_, t.get()));
    auto* plain = dynamic_cast<FNamedPoint*>(q.get());
    // The number goes on from 17 because the counter belongs to the kind of object, not to one
    // zone. The name starts from the plain word point.
    EXPECT_EQ(plain->name_, "point18");
    EXPECT_FLOAT_EQ(plain->x_.Value(), 0);
}

TEST_F(Objects, ReceiverAndContourPoints) {
    PtHolder<FReceiver> r(Make<FReceiver>());
    PtHolder<FPoint> own(Make<FPoint>());
    own->x_.SetValue(9);
    ASSERT_EQ(own->Store(), PtOK);
    ASSERT_EQ(r->points_.Append(own.get()), PtOK);
    PtHolder<FPoint> p(r->NewPoint(prefs_, own.get()));
    EXPECT_EQ(p->GetClassInfo().name, std::string("FPoint"));
    EXPECT_FLOAT_EQ(p->x_.Value(), 0);  // the template is ignored
    EXPECT_EQ(p->number_, 1);
    // Not empty at the start, so the check shows that GetName() clears it. The point has a number
    // but no name to show.
    PtString name = "x";
    p->GetName(name);
    EXPECT_EQ(name, "");

    PtHolder<FContourZone> zone(Make<FContourZone>());
    // The same point now stands in the contour zone's list as well, which makes it a template
    // there: its x of 9 is copied. The number is 1 again, since the receiver's point was counted
    // separately.
    ASSERT_EQ(zone->points_.Append(own.get()), PtOK);
    PtHolder<FPoint> q(zone->NewPoint(prefs_, own.get()));
    EXPECT_FLOAT_EQ(q->x_.Value(), 9);
    EXPECT_EQ(q->number_, 1);
    EXPECT_EQ(prefs_->pointCounters_[kContourZonePoints], 1);

    // Image points are neither numbered nor named; DXF polylines make none.
    FImageRoadway image;
    PtHolder<FPoint> ip(image.NewPoint(prefs_, nullptr));
    EXPECT_EQ(ip->number_, 0);
    EXPECT_NE(dynamic_cast<FImageRoadPoint*>(ip.get()), nullptr);
    FDXFPolyline dxf;
    EXPECT_EQ(dxf.NewPoint(prefs_, nullptr), nullptr);
}

TEST_F(Objects, RoadPointsTakeTheRoadwaysDefaultsOrTheirTemplate) {
    // Taken from the preferences and not from Make(), so that it brings a traffic choice for its
    // points to copy.
    PtHolder<FRoadway> road(prefs_->NewRoadway(nullptr));
    ASSERT_TRUE(road);
    ASSERT_EQ(road->Assign(&db_), PtOK);
    road->defaultPavementType_ = kPavementDGAC;
    road->defaultOnStructure_ = 1;

    PtHolder<FPoint> first(road->NewPoint(prefs_, nullptr));
    auto* p = dynamic_cast<FRoadPoint*>(first.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name_, "point1");
    EXPECT_EQ(p->pavementType_, kPavementDGAC);
    EXPECT_EQ(p->onStructure_, 1);
    // Its own traffic: a copy of the roadway's, stored.
    FTrafficChoice* own = nullptr;
    ASSERT_EQ(p->traffic_.Get(own), PtOK);
    // Get() added a hold, which this takes over so that an early return still gives it back.
    PtHolder<FTrafficChoice> ownHold(own);
    EXPECT_TRUE(own->IsStored());
    // Marks the choice as private to one point. DeleteRoadwayOwned() deletes such a choice with
    // the point, while a shared one stays.
    EXPECT_EQ(own->segmentOwned_, 1);
    EXPECT_EQ(own->flows_.GetNum(), 5);
    EXPECT_NE(p->traffic_.GetId(), road->traffic_.GetId());

    ASSERT_EQ(p->Assign(&db_), PtOK);
    p->notes_ = "ramp";
    // Differs from the roadway's default of DGAC, so the second point shows which of the two it
    // was made from.
    p->pavementType_ = kPavementOGAC;
    p->x_.SetValue(3);
    ASSERT_EQ(p->Store(), PtOK);
    ASSERT_EQ(road->points_.Append(p), PtOK);
    PtHolder<FPoint> second(road->NewPoint(prefs_, p));
    auto* q = dynamic_cast<FRoadPoint*>(second.get());
    EXPECT_EQ(q->name_, "point2");  // "point", not the template's name
    EXPECT_EQ(q->notes_, "");
    EXPECT_EQ(q->pavementType_, kPavementOGAC);
    EXPECT_FLOAT_EQ(q->x_.Value(), 3);
    EXPECT_FALSE(q->traffic_.IsEmpty());
    // Even from a template the traffic is a new choice, so the two points can be edited apart.
    EXPECT_NE(q->traffic_.GetId(), p->traffic_.GetId());
}

TEST_F(Objects, BarrierPointsTakeTheBarriersDefaultsOrTheirTemplate) {
    PtHolder<FBarrier> b(Make<FBarrier>());
    b->defaultIncrement_.SetValue(2);
    b->defaultStepsUp_ = 4;
    b->defaultStepsDown_ = 1;
    b->defaultHeight_.SetValue(14);
    b->defaultNrcLeft_ = 0.3f;
    b->defaultNrcRight_ = 0.6f;
    b->defaultOnStructure_ = 1;
    b->defaultImportantReflections_ = 1;
    PtHolder<FPoint> first(b->NewPoint(prefs_, nullptr));
    auto* p = dynamic_cast<FBarrierPoint*>(first.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name_, "point1");
    EXPECT_FLOAT_EQ(p->increment_.Value(), 2);
    EXPECT_EQ(p->stepsUp_, 4);
    EXPECT_EQ(p->stepsDown_, 1);
    EXPECT_FLOAT_EQ(p->height_.Value(), 14);
    EXPECT_FLOAT_EQ(p->nrcLeft_, 0.3f);
    EXPECT_FLOAT_EQ(p->nrcRight_, 0.6f);
    EXPECT_EQ(p->onStructure_, 1);
    EXPECT_EQ(p->importantReflections_, 1);

    ASSERT_EQ(p->Assign(&db_), PtOK);
    // 16 against the barrier's default of 14 tells a point made from the template from one made
    // from the defaults.
    p->height_.SetValue(16);
    p->notes_ = "gap";
    ASSERT_EQ(p->Store(), PtOK);
    ASSERT_EQ(b->points_.Append(p), PtOK);
    PtHolder<FPoint> second(b->NewPoint(prefs_, p));
    auto* q = dynamic_cast<FBarrierPoint*>(second.get());
    EXPECT_EQ(q->name_, "point2");
    EXPECT_EQ(q->notes_, "");
    EXPECT_FLOAT_EQ(q->height_.Value(), 16);
    EXPECT_EQ(q->stepsUp_, 4);
    EXPECT_EQ(q->shieldedList_.GetNum(), 0);
}

TEST_F(Objects, PointCounterAtItsLimitStaysAndTellsTheUser) {
    PtHolder<FElevationLine> line(Make<FElevationLine>());
    // The largest int16. One more would overflow, so the counter stays and the new point gets
    // 32767 as well; the number is then no longer unique.
    prefs_->pointCounters_[kElevationLinePoints] = 32767;
    PtHolder<FPoint> p(line->NewPoint(prefs_, nullptr));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->number_, 32767);
    EXPECT_EQ(prefs_->pointCounters_[kElevationLinePoints], 32767);
    // The point is made all the same, and the user is told once.
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("32767"), std::string::npos);
    EXPECT_NE(boxes_->Boxes()[0].text.find("new points of this kind"), std::string::npos);
}

TEST_F(Objects, BaseNewCopyIsAnInternalError) {
    FPolylineObject bare;
    // The base class cannot copy itself: the call answers null and reports a failed assertion in a
    // message box.
    EXPECT_EQ(bare.NewCopy(prefs_), nullptr);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("Assertion failed: FALSE"), std::string::npos);

    FDXFPolyline dxf;
    // For this class the two answers below come from fields of the object and not from the class.
    dxf.closed_ = 1;
    dxf.pointCount_ = 5;
    EXPECT_EQ(dxf.GetMaxPoints(), 5);
    EXPECT_EQ(dxf.IsClosed(), 1);
    PtHolder<FPolylineObject> copy(dxf.NewCopy(prefs_));
    EXPECT_EQ(copy->GetMaxPoints(), 0);  // a new default polyline
    PtHolder<FPolylineObject> image(FImageRoadway().NewCopy(prefs_));
    EXPECT_EQ(image->GetTypeCode(), kTypeImageRoadway);
}

// --- segment relations -----------------------------------------------------------

class Relations : public NobjectRun {
protected:
    void SetUp() override {
        // Comes first, because Make() assigns to the run that it opens.
        NobjectRun::SetUp();
        road_.reset(Make<FRoadway>());
        road_->name_ = "Roadway1";
        for (int i = 0; i < 2; ++i) {
            auto* p = Make<FRoadPoint>();
            p->number_ = static_cast<int16>(12 + i);
            ASSERT_EQ(p->Store(), PtOK);
            ASSERT_EQ(road_->points_.Append(p), PtOK);
            // Takes over the hold from Make(); the roadway's list has its own.
            roadPoints_[i].reset(p);
        }
        ASSERT_EQ(road_->Store(), PtOK);
        barrier_.reset(Make<FBarrier>());
        barrierPoint_.reset(Make<FBarrierPoint>());
        // Off a structure the barrier segment is related to nothing, and the relations tested
        // below would be 0 throughout.
        barrierPoint_->onStructure_ = 1;
        // Puts the segment that begins at road point 12 into the shielded list. The list's hold
        // keeps the portion when this holder goes. The barrier point is not added to barrier_,
        // since GetSegmentRelation() gets it as an argument.
        PtHolder<FRoadPortion> portion(Make<FRoadPortion>(road_.get(), roadPoints_[0].get()));
        ASSERT_EQ(portion->Store(), PtOK);
        ASSERT_EQ(barrierPoint_->shieldedList_.Append(portion.get()), PtOK);
        ASSERT_EQ(barrierPoint_->Store(), PtOK);
    }
    PtHolder<FRoadway> road_;
    PtHolder<FRoadPoint> roadPoints_[2];
    PtHolder<FBarrier> barrier_;
    PtHolder<FBarrierPoint> barrierPoint_;
};

TEST_F(Relations, BarrierOnAStructureAgainstRoadAndImageSegments) {
    FBarrierPoint* bp = barrierPoint_.get();
    // A roadway segment named in the shielded list is not related; others are 2.
    EXPECT_EQ(barrier_->GetSegmentRelation(bp, road_.get(), roadPoints_[0].get()), 0);
    EXPECT_EQ(barrier_->GetSegmentRelation(bp, road_.get(), roadPoints_[1].get()), 2);

    // Image segments are looked up by the road point they mirror: 0 or 1.
    FImageRoadway image;
    FImageRoadPoint mirrorsNamed(bp, roadPoints_[0].get());
    FImageRoadPoint mirrorsOther(bp, roadPoints_[1].get());
    EXPECT_EQ(barrier_->GetSegmentRelation(bp, &image, &mirrorsNamed), 0);
    EXPECT_EQ(barrier_->GetSegmentRelation(bp, &image, &mirrorsOther), 1);

    // Other sources, and points not on a structure, are unrelated.
    FReceiver receiver;
    EXPECT_EQ(barrier_->GetSegmentRelation(bp, &receiver, roadPoints_[1].get()), 0);
    bp->onStructure_ = 0;
    // The same arguments gave 2 above, so the structure flag alone turns the answer to 0.
    EXPECT_EQ(barrier_->GetSegmentRelation(bp, road_.get(), roadPoints_[1].get()), 0);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(Relations, EntriesWithAMissingReferenceAreSkipped) {
    // The portion names road point 12 of a roadway that is gone: loaded again,
    // it no longer names the segment, which then counts as shielded (2).
    ASSERT_EQ(road_->Delete(), PtOK);
    road_.reset();
    const PtObjectId bpId = barrierPoint_->GetId();
    const PtObjectId rpId = roadPoints_[0]->GetId();
    // Let go before the reopening, so that the portion is read from the store and has to look up
    // its roadway again.
    barrierPoint_.reset();
    roadPoints_[0].reset();
    roadPoints_[1].reset();
    Reopen();
    PtObject *o = nullptr, *q = nullptr;
    ASSERT_EQ(db_.Load(bpId, o), PtOK);
    ASSERT_EQ(db_.Load(rpId, q), PtOK);
    PtHolder<FBarrierPoint> bp(dynamic_cast<FBarrierPoint*>(o));
    PtHolder<FRoadPoint> rp(dynamic_cast<FRoadPoint*>(q));
    // The stored roadway is gone, so a fresh one serves as the source. The list still has an entry
    // for the segment's point, but without its roadway that entry counts for nothing, hence 2 and
    // not 0.
    FRoadway source;
    EXPECT_EQ(barrier_->GetSegmentRelation(bp.get(), &source, rp.get()), 2);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(Relations, RoadwayOnAStructureAndPortionNames) {
    FRoadPoint* p = roadPoints_[0].get();
    EXPECT_EQ(road_->GetSegmentRelation(p, road_.get(), p), 0);
    p->onStructure_ = 1;
    // A roadway segment on a structure answers 3 even against itself, where the same call gave 0
    // before the flag was set.
    EXPECT_EQ(road_->GetSegmentRelation(p, road_.get(), p), 3);
    FAttenuator plain;
    EXPECT_EQ(plain.GetSegmentRelation(p, road_.get(), p), 0);

    PtString name;
    FRoadPortion portion(road_.get(), p);
    portion.GetDisplayName(name);
    EXPECT_EQ(name, "Roadway1::12");
    FRoadAdjustment adjustment(road_.get(), roadPoints_[1].get(), 150);
    adjustment.GetDisplayName(name);
    EXPECT_EQ(name, "Roadway1::13");
    // The adjustment is kept in hundredths: 150 / 100 = 1.5.
    EXPECT_DOUBLE_EQ(adjustment.GetAdjustment(), 1.5);
    // With the point missing there is no name at all, not even the roadway's.
    FRoadPortion half(road_.get(), nullptr);
    half.GetDisplayName(name);
    EXPECT_EQ(name, "");
    FRoadPortion none;
    none.GetDisplayName(name);
    EXPECT_EQ(name, "");
}

// A portion taken out of its list goes from the run and the roadway stays; one still held
// elsewhere is gone from the run all the same; one never stored is only let go.
TEST_F(Relations, RoadPortionsTakenOutOfTheirListLeaveTheRun) {
    PtOnDemandLSet<FRoadPortion>& list = barrierPoint_->shieldedList_;
    PtHolder<FRoadPortion> held(Make<FRoadPortion>(road_.get(), roadPoints_[1].get()));
    ASSERT_EQ(held->Store(), PtOK);
    ASSERT_EQ(list.Append(held.get()), PtOK);
    // Made with new and not Make(), so it belongs to no run; it can be in the list but does not
    // count among the stored portions.
    auto* unstored = new FRoadPortion(road_.get(), roadPoints_[0].get());
    ASSERT_EQ(list.Append(unstored), PtOK);
    unstored->Release();  // the list's hold keeps it
    // Two are stored, the one from SetUp() and held; the list has three with the unstored one.
    const long before = Count(FRoadPortion::StaticClassInfo());
    ASSERT_EQ(list.GetNum(), 3);

    EXPECT_EQ(DeleteRoadPortionAt(list, 0), PtOK);
    EXPECT_EQ(list.GetNum(), 2);
    EXPECT_EQ(Count(FRoadPortion::StaticClassInfo()), before - 1);
    // The entries have moved up, so index 0 is now held. Its status may be above 0 because of the
    // hold that remains, and it leaves the run regardless.
    EXPECT_GE(DeleteRoadPortionAt(list, 0), 0);  // this test still holds it
    EXPECT_EQ(Count(FRoadPortion::StaticClassInfo()), before - 2);
    EXPECT_LT(DeleteRoadPortionAt(list, 5), 0);  // no such entry: nothing taken out
    EXPECT_EQ(list.GetNum(), 1);
    EXPECT_EQ(DeleteRoadPortions(list), PtOK);
    EXPECT_EQ(list.GetNum(), 0);
    // The last entry was the unstored one, so the number in the run does not change.
    EXPECT_EQ(Count(FRoadPortion::StaticClassInfo()), before - 2);
    PtHolder<PtObject> roadway;
    EXPECT_EQ(db_.Load(road_->GetId(), roadway.out()), PtOK);
}

// A portion deleted while others still hold it is gone from the run, and the status counts those
// holds so that the caller can warn that stale copies remain; with no other hold it is PtOK.
TEST_F(Relations, RoadPortionStillHeldElsewhereAnswersItsHolds) {
    PtOnDemandLSet<FRoadPortion>& list = barrierPoint_->shieldedList_;
    for (const int others : {0, 1, 2}) {
        PtHolder<FRoadPortion> portion(Make<FRoadPortion>(road_.get(), roadPoints_[1].get()));
        ASSERT_EQ(portion->Store(), PtOK);
        ASSERT_EQ(list.Append(portion.get()), PtOK);
        std::vector<PtHolder<FRoadPortion>> holders;
        for (int k = 0; k < others; ++k) {
            // A PtHolder releases one hold without adding one, so each of them needs a hold of its
            // own first.
            portion->Hold();
            holders.emplace_back(portion.get());
        }
        const PtObjectId id = portion->GetId();
        portion.reset();  // the list's hold and the others' remain
        // The last index, because the portion from SetUp() stays at 0 throughout.
        EXPECT_EQ(DeleteRoadPortionAt(list, list.GetNum() - 1), others) << others;
        PtObject* gone = nullptr;
        EXPECT_NE(db_.Load(id, gone), PtOK) << others;
    }
}

TEST_F(Relations, PortionsHoldTheirRoadwayAndPointAcrossLoading) {
    PtObjectId bpId = barrierPoint_->GetId();
    barrierPoint_.reset();
    // With these holds gone, the portion has to bring its roadway and point back from the store by
    // reference.
    road_.reset();
    roadPoints_[0].reset();
    roadPoints_[1].reset();
    Reopen();
    PtObject* o = nullptr;
    ASSERT_EQ(db_.Load(bpId, o), PtOK);
    PtHolder<FBarrierPoint> bp(dynamic_cast<FBarrierPoint*>(o));
    FRoadPortion* portion = nullptr;
    ASSERT_EQ(bp->shieldedList_.Get(portion, 0, PtSTART), PtOK);
    ASSERT_NE(portion->GetRoadway(), nullptr);
    ASSERT_NE(portion->GetRoadPoint(), nullptr);
    PtString name;
    portion->GetDisplayName(name);
    EXPECT_EQ(name, "Roadway1::12");
    bp->shieldedList_.Unget(portion);
}

// A roadway deleted with what it owns: its segments leave every receiver's adjustments and
// every barrier point's shielded and reflected lists, whoever deletes it; its points and their
// private traffic go, while a shared traffic choice and another roadway's entries stay.
TEST_F(Relations, DeletingARoadwayTakesItsSegmentsOutOfEveryList) {
    // A second roadway whose entries must survive; it tells a targeted removal from lists that
    // were simply emptied.
    PtHolder<FRoadway> other(Make<FRoadway>());
    PtHolder<FRoadPoint> otherPoint(Make<FRoadPoint>());
    ASSERT_EQ(otherPoint->Store(), PtOK);
    ASSERT_EQ(other->points_.Append(otherPoint.get()), PtOK);
    ASSERT_EQ(other->Store(), PtOK);

    PtHolder<FTrafficChoice> own(Make<FTrafficChoice>()), shared(Make<FTrafficChoice>());
    // Marks this choice as private. The shared one keeps the default and so has to outlast the
    // roadway.
    own->segmentOwned_ = 1;
    PtHolder<FVehicleFlowStruct> flow(Make<FVehicleFlowStruct>());
    ASSERT_EQ(flow->Store(), PtOK);
    ASSERT_EQ(own->flows_.Append(flow.get()), PtOK);
    for (FTrafficChoice* t : {own.get(), shared.get()}) ASSERT_EQ(t->Store(), PtOK);
    roadPoints_[0]->traffic_ = own.get();
    roadPoints_[1]->traffic_ = shared.get();
    for (auto& p : roadPoints_) ASSERT_EQ(p->Store(), PtOK);

    // Two receivers name both roadways; the barrier point shields one and reflects both.
    std::vector<PtHolder<FReceiver>> receivers;
    // Makes four adjustments in all: each receiver has one for road point 13 and one for the other
    // roadway.
    for (int i = 0; i < 2; ++i) {
        receivers.emplace_back(Make<FReceiver>());
        for (auto [road, point] : {std::pair{road_.get(), roadPoints_[1].get()},
                                   std::pair{other.get(), otherPoint.get()}}) {
            PtHolder<FRoadAdjustment> a(Make<FRoadAdjustment>(road, point, 100));
            ASSERT_EQ(a->Store(), PtOK);
            ASSERT_EQ(receivers.back()->adjustments_.Append(a.get()), PtOK);
        }
        ASSERT_EQ(receivers.back()->Store(), PtOK);
    }
    for (auto [road, point] :
         {std::pair{road_.get(), roadPoints_[0].get()}, std::pair{other.get(), otherPoint.get()}}) {
        PtHolder<FRoadPortion> r(Make<FRoadPortion>(road, point));
        ASSERT_EQ(r->Store(), PtOK);
        // The shielded list already has its portion for point 12 from SetUp().
        ASSERT_EQ(barrierPoint_->reflectionList_.Append(r.get()), PtOK);
    }
    ASSERT_EQ(barrierPoint_->Store(), PtOK);
    // SetUp() leaves the barrier point outside the barrier. It is added here so that it can be
    // reached through a stored barrier.
    ASSERT_EQ(barrier_->points_.Append(barrierPoint_.get()), PtOK);
    ASSERT_EQ(barrier_->Store(), PtOK);
    const PtObjectId ownId = own->GetId(), flowId = flow->GetId(), sharedId = shared->GetId();
    const PtObjectId pointIds[2] = {roadPoints_[0]->GetId(), roadPoints_[1]->GetId()};
    // These holds end before the deletion, so that it is not the test that keeps the private parts
    // alive.
    own.reset();
    flow.reset();
    roadPoints_[0].reset();
    roadPoints_[1].reset();

    ASSERT_EQ(DeleteRoadwayOwned(*road_), PtOK);
    const PtObjectId otherId = other->GetId();
    const auto roadways = [](PtOnDemandLSet<FRoadPortion>& list) {
        std::vector<PtObjectId> out;
        for (long i = 0; i < list.GetNum(); ++i) {
            PtHolder<FRoadPortion> entry;
            EXPECT_EQ(list.Get(entry.out(), i, PtSTART), PtOK);
            out.push_back(entry->RoadwayRef().GetId());
        }
        return out;
    };
    // These are the objects held since before the deletion, so the removal shows in memory too and
    // not just in the store.
    for (auto& r : receivers) {
        std::vector<PtObjectId> named;
        for (long i = 0; i < r->adjustments_.GetNum(); ++i) {
            PtHolder<FRoadAdjustment> a;
            ASSERT_EQ(r->adjustments_.Get(a.out(), i, PtSTART), PtOK);
            named.push_back(a->RoadwayRef().GetId());
        }
        EXPECT_EQ(named, std::vector<PtObjectId>{otherId});
    }
    EXPECT_TRUE(roadways(barrierPoint_->shieldedList_).empty());
    EXPECT_EQ(roadways(barrierPoint_->reflectionList_), std::vector<PtObjectId>{otherId});
    // Of the four, the two that named the deleted roadway are gone.
    EXPECT_EQ(Count(FRoadAdjustment::StaticClassInfo()), 2);

    // Stored so, and the roadway's own parts gone.
    road_.reset();
    receivers.clear();
    barrierPoint_.reset();
    barrier_.reset();
    shared.reset();
    other.reset();
    otherPoint.reset();
    Reopen();
    for (PtObjectId gone : {ownId, flowId, pointIds[0], pointIds[1]}) {
        PtObject* o = nullptr;
        EXPECT_NE(db_.Load(gone, o), PtOK) << gone;
    }
    for (PtObjectId kept : {sharedId, otherId}) {
        PtHolder<PtObject> o;
        EXPECT_EQ(db_.Load(kept, o.out()), PtOK) << kept;
    }
    // Reads the receivers back from the run; one adjustment each shows that the shortened lists
    // were stored.
    FReceiverAllSet stored(&db_);
    for (long i = 0; i < stored.GetNum(); ++i) {
        PtHolder<FReceiver> r;
        ASSERT_EQ(stored.Get(r.out(), i, PtSTART), PtOK);
        EXPECT_EQ(r->adjustments_.GetNum(), 1);
    }
    EXPECT_TRUE(boxes_->Boxes().empty());
}

}  // namespace
}  // namespace vek::test
