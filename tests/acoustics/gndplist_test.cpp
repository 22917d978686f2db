#include "acoustics/gndplist.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "fakeleg.h"
#include "platform/core/messagebox.h"
#include "platform/db/ptobject.h"

namespace vek {
namespace {

using testing::FakeIntersect;
using testing::FakeLeg;
using testing::FakeRun;
using testing::Feet;
using testing::kHalfPi;

HVGGroundPoint* G(float32 x, float32 y, float32 cgs = 300, int16 ignore = kIgnoreMay,
                  int16 onStructure = 0, int16 roadPart = 0) {
    return new HVGGroundPoint(HPoint(x, y), cgs, ignore, onStructure, roadPart);
}

void ExpectXs(const HVGPointList& points, const std::vector<float32>& xs, float32 tolerance,
              const char* what) {
    ASSERT_EQ(points.size(), xs.size()) << what;
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(points[i]->X(), xs[i], tolerance) << what << " point " << i;
}

class GroundPointListTest : public ::testing::Test {
protected:
    FakeRun run;
    FakeLeg leg{100};
    std::ostringstream trace;

    void AddSource(HGroundPointList& list, float32 x, float32 angle, int16 carries,
                   FObject* owner = nullptr, FPoint* start = nullptr) {
        FakeIntersect& c =
            leg.Cross(owner ? owner : &run.roadway, start ? start : &run.roadPoint, x, 0, 0, angle);
        list.AddSource(&c, leg.Length(), angle, carries);
    }
    void AddTerrain(HGroundPointList& list, float32 x, float32 y) {
        list.AddGroundPoint(&leg.Cross(&run.terrain, nullptr, x, y), leg.Length());
    }
    void AddReceiver(HGroundPointList& list, float32 x) {
        list.AddReceiver(&leg.Cross(&run.receiver, nullptr, x, 0, 1.5f), leg.Length());
    }
};

struct SourceCase {
    const char* what;
    float32 x, angle;
    int16 carries;
    std::vector<float32> xs;       // the points made
    std::vector<int16> roadParts;  // of each
    std::vector<float32> cgs;      // flow resistivity of each
};

// Half widths along the path from a 12 ft roadway: 6 ft x 0.305 / |sin a|,
// at least MINIMUM_ROAD_WIDTH and at most twice the width, 24 ft = 7.32 m.
TEST_F(GroundPointListTest, RoadwaysBecomeSourcesAndPavementEdges) {
    const SourceCase cases[] = {
        {"source at right angles: h = 1.83", 0, kHalfPi, 1, {0, 1.83f}, {1, 2}, {20000, 300}},
        {"source along the road: h = 0.01, normal ground", 0, 0, 1, {0}, {0}, {300}},
        // 1.83 / sin 0.05 = 36.6 m would be the width along the path; held at 7.32 m
        {"crossed at a flat angle", 50, 0.05f, 0, {42.68f, 57.32f}, {1, 2}, {20000, 300}},
        {"crossed next to the source: no near edge", 1, kHalfPi, 0, {2.83f}, {2}, {300}},
    };
    for (const SourceCase& c : cases) {
        HGroundPointList list(&trace);
        AddSource(list, c.x, c.angle, c.carries);
        ExpectXs(list.GetPoints(), c.xs, 1e-4f, c.what);
        for (std::size_t i = 0; i < c.xs.size() && i < list.GetPoints().size(); ++i) {
            EXPECT_EQ(list.GetPoints()[i]->GetRoadPart(), c.roadParts[i]) << c.what << i;
            EXPECT_FLOAT_EQ(list.GetPoints()[i]->GetFlowResistivity(), c.cgs[i]) << c.what << i;
        }
        EXPECT_EQ(list.GetSource() != nullptr, c.carries != 0) << c.what;
    }
    EXPECT_NE(trace.str().find("Ending Add Source\n"), std::string::npos);

    // The sub-sources stand 0.1 m, 5 ft and 12 ft above the pavement.
    HGroundPointList list;
    list.AddSource(&leg.Cross(&run.roadway, &run.roadPoint, 0, 2), leg.Length(), kHalfPi, 1);
    const HVGSourcePoint* source = list.GetSource();
    ASSERT_NE(source, nullptr);
    EXPECT_NEAR(source->GetTirePoint().Y(), 2.1f, 1e-5);
    EXPECT_NEAR(source->GetEnginePoint().Y(), 3.525f, 1e-5);
    EXPECT_NEAR(source->GetStackPoint().Y(), 5.66f, 1e-5);
    EXPECT_EQ(source->GetIgnoreState(), kIgnoreKeep);
}

TEST_F(GroundPointListTest, ImageRoadwaysTakeWhatTheyMirror) {
    PtHolder<FRoadway> roadway(new FRoadway);
    roadway->width_.SetValue(20);  // h = 10 ft = 3.05 m
    PtHolder<FRoadPoint> deck(new FRoadPoint);
    deck->onStructure_ = 1;
    PtHolder<FImageRoadway> image(new FImageRoadway(nullptr, roadway.get()));
    PtHolder<FImageRoadPoint> imagePoint(new FImageRoadPoint(nullptr, deck.get()));

    HGroundPointList list;
    AddSource(list, 30, kHalfPi, 0, image.get(), imagePoint.get());
    ExpectXs(list.GetPoints(), {26.95f, 33.05f}, 1e-4f, "image");
    for (const HVGGroundPoint* p : list.GetPoints()) EXPECT_EQ(p->IsOnStructure(), 1);
    // Both fetched objects were handed back.
    EXPECT_EQ(roadway->HoldCount(), 2);  // ours and the image's reference
    EXPECT_EQ(deck->HoldCount(), 2);

    // Anything else is not a roadway.
    ScopedScriptedMessageBoxes boxes;
    AddSource(list, 60, kHalfPi, 0, &run.wall, &run.barrierPoint);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(
        boxes->Boxes()[0].text.rfind(" Error adding roadway to vertical geometry. \nline ", 0), 0u);
    EXPECT_NE(boxes->Boxes()[0].text.find(" of GNDPLIST"), std::string::npos);
    EXPECT_EQ(list.GetPoints().size(), 2u);
}

TEST_F(GroundPointListTest, CrossingsOfEachKind) {
    run.barrierPoint.nrcLeft_ = 0.2f;
    run.barrierPoint.nrcRight_ = 0.8f;
    run.barrierPoint.increment_.SetValue(2);  // 0.61 m
    run.barrierPoint.stepsUp_ = 3;
    run.building.buildingPercentage_ = 40;
    HGroundPointList list(&trace);
    AddReceiver(list, 90);
    list.AddBarrier(&leg.Cross(&run.wall, &run.barrierPoint, 40, 1, 4), leg.Length(), 3);
    FakeIntersect& swapped = leg.Cross(&run.wall, &run.barrierPoint, 60, 1, 4);
    swapped.flags = kIntersectSwappedFaces;
    list.AddReflectingBarrier(&swapped, leg.Length(), 5);
    list.AddBuilding(&leg.Cross(&run.building, nullptr, 70, 0, 8), leg.Length());
    AddTerrain(list, 20, 0.5f);
    list.AddGroundPoint(&leg.Cross(&run.woods, nullptr, 30, 0.5f, 4), leg.Length());
    // Wrong kinds, or a crossing beyond the leg, add nothing.
    list.AddBarrier(&leg.Cross(&run.building, nullptr, 50, 0), leg.Length(), 9);
    list.AddReceiver(&leg.Cross(&run.terrain, nullptr, 50, 0), leg.Length());
    FakeIntersect& beyond = leg.Cross(&run.terrain, nullptr, 50, 0);
    beyond.fraction = 1.2f;
    list.AddGroundPoint(&beyond, leg.Length());

    ExpectXs(list.GetPoints(), {20, 30, 40, 60, 70, 90}, 1e-4f, "kinds");
    const HVGPointList& p = list.GetPoints();
    EXPECT_EQ(p[2]->GetKind(), kVGBarrier);
    const auto* wall = static_cast<const HVGBarrierPoint*>(p[2]);
    EXPECT_NEAR(wall->GetHeight(), 3, 1e-5);
    EXPECT_NEAR(wall->GetPerturbationIncrement(), 0.61f, 1e-6);
    EXPECT_EQ(wall->IsPerturbable(), 1);
    EXPECT_EQ(wall->GetPerturbationsUp(), 3);
    EXPECT_EQ(wall->GetSequence(), 3);
    // Faces as entered, and swapped where the record says so.
    EXPECT_FLOAT_EQ(wall->GetRightFaceImpedance().GetFlowResistivity(),
                    HBarrierSurfaceImpedance(0.8f).GetFlowResistivity());
    const auto* reflecting = list.GetReflectingBarrier();
    ASSERT_EQ(reflecting, p[3]);
    EXPECT_FLOAT_EQ(reflecting->GetRightFaceImpedance().GetFlowResistivity(),
                    HBarrierSurfaceImpedance(0.2f).GetFlowResistivity());
    EXPECT_FLOAT_EQ(static_cast<const HVGBuildingPoint*>(p[4])->GetGapFraction(), 0.6f);
    EXPECT_NEAR(static_cast<const HVGBuildingPoint*>(p[4])->GetTopPoint().Y(), 8, 1e-5);
    ASSERT_EQ(list.GetReceiver(), p[5]);
    EXPECT_NEAR(list.GetReceiver()->GetReceiverPoint().Y(), 1.5f, 1e-5);
    EXPECT_EQ(trace.str(),
              "Adding Receiver\nAdding Barrier\nAdding Reflecting Barrier\nAdding Building\n"
              "Adding Ground Point \nAdding Ground Point \n");
}

// The ground between a roadway's edges is pavement: its points go, except
// the one just before the far edge.
TEST_F(GroundPointListTest, RoadInteriorsAreRemoved) {
    HGroundPointList list;
    AddSource(list, 0, kHalfPi, 1);   // far edge at 1.83
    AddSource(list, 50, kHalfPi, 0);  // 48.17 to 51.83
    for (float32 x : {0.5f, 1.0f, 1.5f, 49.0f, 50.0f, 51.0f, 70.0f}) list.AddPoint(G(x, 0));
    AddReceiver(list, 100);
    EXPECT_EQ(list.RemoveRoadInteriors(), 1);
    ExpectXs(list.GetPoints(), {0, 1.5f, 1.83f, 48.17f, 51, 51.83f, 70, 100}, 1e-4f, "interiors");
}

// A deck from x = 100 to 140 at 10 m drops to 20 m below it just beyond each end.
TEST_F(GroundPointListTest, DropsUnderTheEndsOfAStructure) {
    HGroundPointList list;
    list.AddPoint(G(0, 0, 20000, kIgnoreKeep));
    list.AddPoint(G(100, 10, 20000, kIgnoreMay, 1, 1));
    list.AddPoint(G(120, 10, 300, kIgnoreMay, 1));
    list.AddPoint(G(140, 10, 300, kIgnoreMay, 1, 2));
    list.AddPoint(G(200, 0));
    EXPECT_EQ(list.AddStructureDrops(), 1);
    const HVGPointList& p = list.GetPoints();
    ASSERT_EQ(p.size(), 7u);
    EXPECT_FLOAT_EQ(p[1]->X(), 99.99998f);
    EXPECT_FLOAT_EQ(p[1]->Y(), -10);
    EXPECT_FLOAT_EQ(p[5]->X(), 140.00002f);
    EXPECT_FLOAT_EQ(p[5]->Y(), -10);
    for (const HVGGroundPoint* drop : {p[1], p[5]}) {
        EXPECT_EQ(drop->IsOnStructure(), kStructureDrop);
        EXPECT_EQ(drop->GetIgnoreState(), kIgnoreKeep);
        EXPECT_FLOAT_EQ(drop->GetFlowResistivity(), 1.0f);  // no resistivity at all
    }

    // A source on the deck keeps its end of the deck: only the far drop.
    HGroundPointList onDeck;
    AddSource(onDeck, 0, kHalfPi, 1, &run.roadway, &run.deckPoint);
    AddReceiver(onDeck, 100);
    EXPECT_EQ(onDeck.AddStructureDrops(), 1);
    ExpectXs(onDeck.GetPoints(), {0, 1.83f, 1.83002f, 100}, 1e-4f, "on deck");
    EXPECT_EQ(onDeck.GetPoints()[2]->IsOnStructure(), kStructureDrop);

    // A drop inside a run means the profile was dropped already.
    HGroundPointList twice;
    twice.AddPoint(G(10, 5, 300, kIgnoreMay, 1));
    twice.AddPoint(G(15, -15, 0, kIgnoreKeep, kStructureDrop));
    twice.AddPoint(G(20, 5, 300, kIgnoreMay, 1));
    twice.AddPoint(G(30, 0));
    EXPECT_EQ(twice.AddStructureDrops(), 0);
}

class BermTest : public GroundPointListTest {
protected:
    // A berm 3 m high with a 4 m top and 1:2 sides across the leg at x = 50,
    // on level ground: its trapezoid runs 42, 48, 52, 58.
    void SetUp() override {
        run.berm.bermTopWidth_.SetValue(Feet(4));
        run.berm.bermRise_ = 1;
        run.berm.bermRun_ = 2;
    }
    HVGPointList Build(std::vector<HPoint> terrain, float32 receiverX = 100) {
        list = std::make_unique<HSimpleGroundPointList>(&trace);
        AddSource(*list, 0, kHalfPi, 1);
        for (const HPoint& t : terrain) AddTerrain(*list, t.X(), t.Y());
        list->AddBarrier(&leg.Cross(&run.berm, &run.barrierPoint, 50, 0, 3), leg.Length(), 1);
        AddReceiver(*list, receiverX);
        list->Commit();  // as the vertical geometry does before it cleans
        list->ProcessBerms();
        return list->GetPoints();
    }
    std::unique_ptr<HSimpleGroundPointList> list;
};

TEST_F(BermTest, ABermStandsInTheProfileAsGround) {
    const HVGPointList p = Build({HPoint(20, 0), HPoint(80, 0)});
    EXPECT_EQ(list->GetStatus(), kPointListNew);
    ExpectXs(p, {0, 1.83f, 20, 42, 48, 52, 58, 80, 100}, 2e-4f, "level");
    for (int i : {3, 4, 5, 6}) {
        EXPECT_EQ(p[i]->GetKind(), kVGGround);
        EXPECT_EQ(p[i]->GetIgnoreState(), kIgnoreMay);
    }
    EXPECT_NEAR(p[4]->Y(), 3, 1e-5);
    EXPECT_NE(trace.str().find("Processing Berm \n"), std::string::npos);
}

// Ground falling from (30, 2) to the berm's foot meets the 1:2 side where
// 5 - 0.1x = 0.5x - 21, at x = 43.33, y = 0.67.
TEST_F(BermTest, ASideMeetsSlopingTerrain) {
    const HVGPointList p = Build({HPoint(30, 2), HPoint(80, 0)});
    ExpectXs(p, {0, 1.83f, 30, 43.3333f, 48, 52, 58, 80, 100}, 2e-4f, "sloping");
    EXPECT_NEAR(p[3]->Y(), 0.6667f, 1e-4);
}

// Terrain that rises above the top on the left, from (49, 4) down to the
// berm's foot, meets the top at x = 49.25: the berm merges with it there.
// That side then has no foot, and the profile behind it (the source) is not
// on the berm.
TEST_F(BermTest, TerrainAboveTheTopTakesTheTopCorner) {
    const HVGPointList p = Build({HPoint(49, 4), HPoint(80, 0)});
    EXPECT_EQ(list->GetStatus(), kPointListNew);
    ExpectXs(p, {0, 1.83f, 49, 49.25f, 52, 58, 80, 100}, 2e-4f, "merged");
    EXPECT_FLOAT_EQ(p[3]->GetFlowResistivity(), 300);
    EXPECT_EQ(p[3]->GetIgnoreState(), kIgnoreKeep);
}

TEST_F(BermTest, AReceiverOnTheBermsFootprintFailsIt) {
    Build({HPoint(20, 0)}, /*receiver*/ 55);
    EXPECT_EQ(list->GetStatus(), kBermFitFailed);
    EXPECT_EQ(list->MarkBuilt(), kBermFitFailed);
    const std::string text = trace.str();
    const auto at = text.find("Error Point ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.compare(at, 30, "Error Point Receiver at point "), 0);
    EXPECT_NE(text.find("Left Point Ground point at (42,0)"), std::string::npos) << text;
    // Once failed, the cleaning does nothing more.
    EXPECT_EQ(list->AddStructureDrops(), 0);
    EXPECT_EQ(list->RemoveRoadInteriors(), 0);
    EXPECT_EQ(list->ProcessBerms(), 0);
}

// A berm with no height: its feet and top corners coincide, each corner
// becomes a 300 cgs rayl point and the feet go; nothing is placed.
TEST_F(BermTest, ABermWithoutHeight) {
    list = std::make_unique<HSimpleGroundPointList>();
    AddSource(*list, 0, kHalfPi, 1);
    list->AddBarrier(&leg.Cross(&run.berm, &run.barrierPoint, 50, 0, 0), leg.Length(), 1);
    AddReceiver(*list, 100);
    list->ProcessBerms();
    ASSERT_EQ(list->GetPoints().size(), 4u);
    auto* berm = static_cast<HVGBermBarrierPoint*>(list->GetPoints()[2]);
    ASSERT_TRUE(berm->IsBerm());
    EXPECT_TRUE(IsUndefinedPoint(berm->GetCrossSectionPoint(0)));
    EXPECT_TRUE(IsUndefinedPoint(berm->GetCrossSectionPoint(3)));
    EXPECT_FLOAT_EQ(berm->GetCrossSectionPoint(1).GetFlowResistivity(), 300);
    EXPECT_EQ(berm->GetCrossSectionPoint(1).GetIgnoreState(), kIgnoreKeep);
}

// A perturbable berm stays a berm in the master list and is fitted afresh at
// every step from the top height the calculation puts into its record.
TEST_F(BermTest, PerturbableBermsAreFittedAtEachStep) {
    run.barrierPoint.increment_.SetValue(Feet(1));
    Build({HPoint(20, 0), HPoint(80, 0)});
    ASSERT_EQ(list->GetPoints().size(), 6u);  // left for the steps
    FakeIntersect* record = nullptr;
    for (HVGGroundPoint* p : list->GetPoints())
        if (p->IsBerm()) record = static_cast<FakeIntersect*>(p->GetIntersection());
    ASSERT_NE(record, nullptr);

    list->Commit();
    record->top = Feet(4);  // a step up: sides 8 m, top corners 48 and 52
    list->Restore();
    list->ReprocessBerms();
    ExpectXs(list->GetPoints(), {0, 1.83f, 20, 40, 48, 52, 60, 80, 100}, 2e-4f, "raised");
    record->top = Feet(3);
    list->Restore();
    list->ReprocessBerms();
    ExpectXs(list->GetPoints(), {0, 1.83f, 20, 42, 48, 52, 58, 80, 100}, 2e-4f, "back");
    EXPECT_EQ(list->GetMaster().size(), 6u);
}

struct ThinCase {
    float32 offset;  // of the middle point from the chord, metres
    bool removed;
};

// Defaults: 0.304 m down and 1.52 m up. A profile thins the same at any
// elevation, whatever sign the chord's intercept has.
TEST(Thin, HollowsAndHumpsWithinTheLimitsGo) {
    const ThinCase cases[] = {{-0.30f, true}, {-0.31f, false}, {1.50f, true}, {1.53f, false}};
    for (float32 level : {10.0f, -5.0f, 110.0f}) {
        for (const ThinCase& c : cases) {
            HSimpleGroundPointList list;
            list.AddPoint(G(0, level, 300, kIgnoreKeep));
            list.AddPoint(G(10, level + c.offset));
            list.AddPoint(G(20, level, 300, kIgnoreKeep));
            list.Commit();
            list.Thin(0.304f, 1.52f, -1, -1);
            EXPECT_EQ(list.GetPoints().size(), c.removed ? 2u : 3u)
                << "offset " << c.offset << " at " << level;
        }
    }
}

TEST(Thin, WhatStopsAChord) {
    HSimpleGroundPointList list;
    // 0 .. 3 collinear on one ground, 4 a receiver, then pavement and ground again.
    list.AddPoint(G(0, 0));
    list.AddPoint(G(10, 1));
    list.AddPoint(G(20, 2));
    list.AddPoint(G(30, 3));
    list.AddPoint(
        new HVGReceiverPoint(HVGGroundPoint(HPoint(40, 4), 300, kIgnoreMay, 0, 0), HPoint(40, 5)));
    list.AddPoint(G(50, 5, 20000));
    list.AddPoint(G(60, 6, 20000));
    list.AddPoint(G(70, 7, 300));
    list.AddPoint(G(80, 8, 300));
    list.Commit();
    list.Thin(0.304f, 1.52f, -1, -1);
    // The receiver ends the first chord (it stays, the ground before it
    // goes); a chord never crosses a change of ground, so 50 and 70 stay
    // while the middle of the pavement goes.
    ExpectXs(list.GetPoints(), {0, 40, 50, 70, 80}, 0, "chords");

    // The master list still has them all: Restore brings them back, Commit
    // after a Thin lets them go for good.
    list.Restore();
    EXPECT_EQ(list.GetPoints().size(), 9u);
    list.Thin(0.304f, 1.52f, -1, -1);
    list.Commit();
    list.Restore();
    EXPECT_EQ(list.GetPoints().size(), 5u);

    // Nothing for an empty range; a range from 0 starts at the first chord.
    list.Thin(0.304f, 1.52f, 2, 2);
    EXPECT_EQ(list.GetPoints().size(), 5u);
    list.Restore();
    list.Thin(0.304f, 1.52f, 0, -1);
    EXPECT_EQ(list.GetPoints().size(), 5u);
}

// Applying ground zones changes the points the master list shares; Restore
// gives them back the flow resistivity they were built with.
TEST(WorkingList, RestoreGivesBackTheProfileAsBuilt) {
    HSimpleGroundPointList list;
    HVGGroundPoint* shared = G(10, 0, 300);
    list.AddPoint(G(0, 0));
    list.AddPoint(shared);
    list.Commit();
    shared->SetFlowResistivity(20000);
    list.AddPoint(G(5, 0, 20000));  // a zone boundary, working list only
    EXPECT_EQ(list.GetPoints().size(), 3u);
    list.Restore();
    EXPECT_EQ(list.GetPoints().size(), 2u);
    EXPECT_FLOAT_EQ(shared->GetFlowResistivity(), 300);
}

TEST(WorkingList, BarriersRemovedForAStepOrForGood) {
    HSimpleGroundPointList list;
    auto* wall = new HVGBarrierPoint(HVGGroundPoint(HPoint(10, 0), 300, kIgnoreKeep, 0, 0),
                                     HPoint(10, 3), 3, 0.3f, 1, 1, HBarrierSurfaceImpedance(0),
                                     HBarrierSurfaceImpedance(0), nullptr, 1);
    list.AddPoint(G(0, 0));
    list.AddPoint(wall);
    list.AddPoint(G(20, 0));
    list.Commit();

    // For a step: a zero-barrier ground point stands in, the master keeps the wall.
    EXPECT_EQ(list.RemoveBarrier(wall, 0), 1);
    HVGGroundPoint* standIn = list.GetPoints()[1];
    EXPECT_EQ(standIn->GetKind(), kVGGround);
    EXPECT_EQ(standIn->IsZeroBarrierPoint(), 1);
    EXPECT_EQ(standIn->GetIgnoreState(), kIgnoreMay);
    EXPECT_EQ(list.GetMaster()[1], wall);
    // Thinning drops the stand-in (it is collinear); the wall comes back.
    list.Thin(0.304f, 1.52f, -1, -1);
    EXPECT_EQ(list.GetPoints().size(), 2u);
    list.Restore();
    EXPECT_EQ(list.GetPoints()[1], wall);

    // For good.
    EXPECT_EQ(list.RemoveBarrier(wall, 1), 1);
    EXPECT_EQ(list.GetPoints()[1]->IsZeroBarrierPoint(), 0);
    EXPECT_EQ(list.GetMaster().size(), 2u);
    list.Commit();
    EXPECT_EQ(list.GetMaster().size(), 3u);
}

TEST_F(GroundPointListTest, CopiesAndText) {
    HSimpleGroundPointList list(&trace);
    AddSource(list, 0, kHalfPi, 1);
    AddReceiver(list, 100);
    list.Commit();
    const HSimpleGroundPointList copy(list);
    ASSERT_NE(copy.GetSource(), nullptr);
    EXPECT_NE(copy.GetSource(), list.GetSource());
    // The copy's source keeps its sub-sources, its receiver the receiver.
    EXPECT_EQ(copy.GetSource()->GetStackPoint(), list.GetSource()->GetStackPoint());
    EXPECT_EQ(copy.GetReceiver()->GetReceiverPoint(), list.GetReceiver()->GetReceiverPoint());
    EXPECT_EQ(copy.GetPoints().size(), 3u);
    EXPECT_EQ(copy.GetMaster().size(), 3u);
    EXPECT_EQ(copy.GetPoints()[1]->GetKind(), kVGGround);
    EXPECT_EQ(list.IndexOf(list.GetReceiver()), 2);
    EXPECT_EQ(list.IndexOf(copy.GetReceiver()), -1);

    trace.str("");
    list.Print();
    const std::string text = trace.str();
    EXPECT_EQ(text.rfind("<<<Working List>>>\nSource Ground point at (0,0)", 0), 0u) << text;
    EXPECT_NE(text.find("\n<<<Master List>>>\nSource "), std::string::npos);
}

}  // namespace
}  // namespace vek
