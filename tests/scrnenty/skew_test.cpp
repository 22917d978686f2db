// Skew sections built from a cut line across a small run, without a window: the crossings
// of the line with the run's plan entities, the section's entities, ground line and extents,
// and the cross section of a new parallel-barrier design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kxcad/kxentity.h"
#include "nobject/prefer.h"
#include "parallel/pbarsect.h"
#include "scrnenty/fkxdatas.h"
#include "scrnenty/runfixture.h"
#include "scrnenty/skewenty.h"
#include "scrnenty/skewsect.h"
#include "support/storedrows.h"
#include "support/toldboxes.h"

namespace vek::test {
namespace {

FPoint Pt(double x, double y, double z = 0) {
    FPoint p;
    p.x_.SetValue(static_cast<float32>(x));
    p.y_.SetValue(static_cast<float32>(y));
    p.z_.SetValue(static_cast<float32>(z));
    return p;
}

struct Drawn {
    std::string layer;
    int16 type;
    int16 colour;
    std::string linetype;
    KX_PNT_3D a, b;  // a line's ends, a circle's centre, a text's insertion
    std::string text;
};

std::vector<Drawn> DrawnIn(KX_DATA_AREA* area) {
    std::vector<Drawn> result;
    for (LL_LIST_ITEM* it = area->entities->head; it; it = it->next) {
        auto* e = static_cast<KX_ENTITY*>(it->data);
        Drawn d{e->layer ? e->layer : "",
                e->type,
                e->colour,
                e->linetype ? e->linetype : "",
                {},
                {},
                ""};
        if (e->type == KX_LINE) {
            const auto* l = static_cast<KX_LINE_ENT*>(e->data);
            d.a = l->start, d.b = l->end;
        } else if (e->type == KX_CIRCLE) {
            d.a = static_cast<KX_CIRCLE_ENT*>(e->data)->centre;
        } else if (e->type == KX_TEXT) {
            const auto* t = static_cast<KX_TEXT_ENT*>(e->data);
            d.a = t->insertion;
            d.text = t->text ? t->text : "";
        }
        result.push_back(d);
    }
    return result;
}

// Horizontal lines on a layer, as (from, to, y) with from < to.
struct Span {
    double from, to, y;
};
std::vector<Span> Horizontals(const std::vector<Drawn>& drawn, const std::string& layer) {
    std::vector<Span> spans;
    for (const Drawn& d : drawn)
        if (d.type == KX_LINE && d.layer == layer && std::fabs(d.a.y - d.b.y) < 1e-4 &&
            std::fabs(d.a.x - d.b.x) > 1e-4)
            spans.push_back({std::min(d.a.x, d.b.x), std::max(d.a.x, d.b.x), d.a.y});
    std::sort(spans.begin(), spans.end(), [](const Span& l, const Span& r) {
        return l.y != r.y ? l.y < r.y : l.from < r.from;
    });
    return spans;
}

class SkewSection : public RunFixture {
protected:
    // The section of the run along start..end, built as the skew view builds it.
    FKXDataSkew* Section(const FPoint& start, const FPoint& end, bool groundZonesFirst = false) {
        crossings_ = IntersectEntities(&view_, Data()->Entities(), start, end);
        if (groundZonesFirst)
            std::stable_partition(crossings_.begin(), crossings_.end(), [](const auto& c) {
                FPolylineObject* o = nullptr;
                EXPECT_EQ(c->object.Get(o), PtOK);
                const bool zone = o->GetTypeCode() == kTypeGroundZone;
                o->Release();
                return zone;
            });
        section_ = std::make_unique<FKXDataSkew>(Doc(), nullptr, &view_, &crossings_, start, end);
        section_->DefineLineTypes();
        section_->BuildAll(min_, max_);
        return section_.get();
    }
    template <class T>
    T* First() {
        PtAllSet<T> set(Doc()->GetDatabase());
        T* object = nullptr;
        EXPECT_EQ(set.Get(object, 0, PtSTART), PtOK);
        return object;
    }
    template <class E>
    std::vector<E*> EntitiesOf() {
        std::vector<E*> found;
        for (FScreenEntity* e : section_->Entities())
            if (auto* typed = dynamic_cast<E*>(e)) found.push_back(typed);
        return found;
    }

    FSkewCrossingList crossings_;
    std::unique_ptr<FKXDataSkew> section_;
    FKXPoint min_, max_;
};

// A vertical plan line at x, from y -50 to 50, at the elevation z.
SampleOutline TerrainAt(float32 x, float32 z = 0) {
    return {kTypeElevationLine, "", {{x, -50, z}, {x, 50, z}}, 0};
}

TEST_F(SkewSection, GroundLineRunsFromCrossingToCrossing) {
    SampleStudy study;
    study.outlines = {TerrainAt(10), TerrainAt(20, 4), TerrainAt(30)};
    Build(study);
    FKXDataSkew* section = Section(Pt(0, 0), Pt(100, 0));
    EXPECT_EQ(section->Entities().size(), 3u);
    // Six section points: the first is never used, so 2-3 and 4-5 join.
    EXPECT_EQ(section->GetGroundLineCount(), 2);
    std::vector<std::pair<KX_PNT_3D, KX_PNT_3D>> ground;
    for (const Drawn& d : DrawnIn(section->GetDataArea()))
        if (d.layer == "EL" && d.type == KX_LINE && d.colour == 3 && d.a.x != d.b.x)
            ground.emplace_back(d.a, d.b);
    ASSERT_EQ(ground.size(), 2u);
    EXPECT_DOUBLE_EQ(ground[0].first.x, 10);
    EXPECT_DOUBLE_EQ(ground[0].second.x, 20);
    EXPECT_NEAR(ground[0].second.y, 4, 1e-5);
    EXPECT_DOUBLE_EQ(ground[1].second.x, 30);
    // Each terrain crossing is a tick 6 high around its ground.
    const auto ticks = EntitiesOf<FSkewElevationLineScreenEntity>();
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_NEAR(ticks[1]->GetMinimum().y_.Value(), 1, 1e-5);
    EXPECT_NEAR(ticks[1]->GetMaximum().y_.Value(), 7, 1e-5);
}

TEST_F(SkewSection, PavementWidthAlongTheLine) {
    // 12 wide, crossed at right angles at 50 and at 30 degrees at 150.
    const float32 r3 = std::sqrt(3.0f);
    SampleStudy study;
    study.roadways = {{"R", {{50, -50, 0}, {50, 50, 0}}},
                      {"S", {{150 - 50 * r3, -50, 0}, {150 + 50 * r3, 50, 0}}}};
    for (auto& road : study.roadways) road.widthFeet = 12;
    Build(study);
    Section(Pt(0, 0), Pt(300, 0));
    const auto roads = EntitiesOf<FSkewRoadwayScreenEntity>();
    ASSERT_EQ(roads.size(), 2u);
    const double centres[] = {50, 150}, lengths[] = {12, 24};
    for (int r = 0; r < 2; ++r) {
        const double left = roads[r]->GetMinimum().x_.Value();
        const double right = roads[r]->GetMaximum().x_.Value();
        EXPECT_NEAR(right - left, lengths[r], 1e-3);
        EXPECT_NEAR((left + right) / 2, centres[r], 1e-3);
        // The sub-source circles stand at 0, 5 and 12 over the pavement's middle.
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(roads[r]->GetCircle(i), nullptr);
            const auto* circle = static_cast<KX_CIRCLE_ENT*>(roads[r]->GetCircle(i)->data);
            const double heights[] = {0, 5, 12};
            EXPECT_NEAR(circle->centre.x, centres[r], 1e-3);
            EXPECT_NEAR(circle->centre.y, heights[i], 1e-6);
        }
    }
    // The extents reach up to the highest sub-source; the ground line leaves the pavements out.
    EXPECT_NEAR(max_.y, 12 + 1.2, 1e-4);
    EXPECT_NEAR(min_.y, -1.2, 1e-4);
    EXPECT_EQ(section_->GetGroundLineCount(), 1);
}

TEST_F(SkewSection, WallTicksForEveryPerturbationStep) {
    SampleStudy study;
    study.barriers = {{"W", {{50, -50, 0}, {50, 50, 0}}, 10, /*up*/ 2, /*down*/ 1, 1.0f}};
    Build(study);
    Section(Pt(0, 0), Pt(100, 0));
    const auto drawn = DrawnIn(section_->GetDataArea());
    std::vector<double> ticks, tops;
    for (const Span& s : Horizontals(drawn, "Brrr")) {
        if (std::fabs(s.to - s.from - 6.0) < 1e-4) ticks.push_back(s.y);
        if (std::fabs(s.to - s.from - 10.0) < 1e-4) tops.push_back(s.y);
    }
    EXPECT_EQ(ticks, (std::vector<double>{9, 10, 11, 12}));
    EXPECT_EQ(tops, (std::vector<double>{10}));
    // From the base up to the highest step, widened by a tenth on each side; no width of its
    // own, so 10 wide.
    EXPECT_NEAR(min_.y, -1.2, 1e-4);
    EXPECT_NEAR(max_.y, 13.2, 1e-4);
    EXPECT_FLOAT_EQ(min_.x, 50);
    EXPECT_FLOAT_EQ(max_.x, 60);
}

TEST_F(SkewSection, BermOutlines) {
    // Berms crossed at right angles at 50, 150, 250 and 350:
    const struct {
        float32 height, topWidth, run, rise;
    } berms[] = {
        {4, 6, 2, 1},     // a trapezoid from 39 to 61 with its top from 47 to 53
        {4, 6, 1, 0},     // slope 0: vertical sides
        {4, 6, 1, 1000},  // slope 1000: vertical sides too
        {0, 0, 2, 1},     // all zero: its last outline shows a top 5 wide
    };
    SampleStudy study;
    for (int i = 0; i < 4; ++i) {
        const float32 x = 50.0f + 100.0f * i;
        study.barriers.push_back({"", {{x, -50, 0}, {x, 50, 0}}, berms[i].height});
    }
    Build(study);
    {
        PtAllSet<FBarrier> set(Doc()->GetDatabase());
        ASSERT_EQ(set.GetNum(), 4);
        for (long i = 0; i < 4; ++i) {
            FBarrier* barrier = nullptr;
            ASSERT_EQ(set.Get(barrier, i, PtSTART), PtOK);
            barrier->barrierType_ = kBarrierBerm;
            barrier->bermTopWidth_.SetValue(berms[i].topWidth);
            barrier->bermRun_ = berms[i].run;
            barrier->bermRise_ = berms[i].rise;
            EXPECT_EQ(barrier->Store(), PtOK);
            barrier->Release();
        }
    }
    Doc()->BuildDrawingData();
    Section(Pt(0, 0), Pt(400, 0));
    const auto drawn = DrawnIn(section_->GetDataArea());
    std::vector<Drawn> lines[4];
    for (const Drawn& d : drawn)
        if (d.layer == "Brrr" && d.type == KX_LINE)
            lines[static_cast<int>(std::min(d.a.x, d.b.x) / 100)].push_back(d);
    const auto has = [](const std::vector<Drawn>& of, double x0, double y0, double x1, double y1) {
        return std::any_of(of.begin(), of.end(), [&](const Drawn& d) {
            const auto near = [](const KX_PNT_3D& p, double x, double y) {
                return std::fabs(p.x - x) < 1e-4 && std::fabs(p.y - y) < 1e-4;
            };
            return (near(d.a, x0, y0) && near(d.b, x1, y1)) ||
                   (near(d.a, x1, y1) && near(d.b, x0, y0));
        });
    };
    EXPECT_TRUE(has(lines[0], 47, 4, 53, 4));
    EXPECT_TRUE(has(lines[0], 47, 4, 39, 0));
    EXPECT_TRUE(has(lines[0], 53, 4, 61, 0));
    for (int i = 1; i <= 2; ++i) {
        const double x = 50 + 100 * i;
        EXPECT_TRUE(has(lines[i], x - 3, 4, x - 3, 0)) << i;
        EXPECT_TRUE(has(lines[i], x + 3, 4, x + 3, 0)) << i;
    }
    // The perturbation outline uses the berm's own width 0, the last one 5.
    EXPECT_TRUE(has(lines[3], 347.5, 0, 352.5, 0));
}

TEST_F(SkewSection, ReceiverBarAtItsHeight) {
    SampleStudy study;
    study.receivers = {{"R1", {40, 0.5f, 100}, 5}};
    Build(study);
    Section(Pt(0, 0), Pt(100, 0));
    const auto receivers = EntitiesOf<FSkewReceiverScreenEntity>();
    ASSERT_EQ(receivers.size(), 1u);
    // Its own point counts, a little off the line: the distance to it from the line's start.
    const double x = std::hypot(40.0, 0.5);
    const auto* bar = static_cast<KX_LINE_ENT*>(receivers[0]->GetMainEntity()->data);
    EXPECT_NEAR(bar->start.y, 105, 1e-4);
    EXPECT_NEAR(bar->end.y, 105, 1e-4);
    EXPECT_NEAR(std::min(bar->start.x, bar->end.x), x - 2, 1e-4);
    EXPECT_NEAR(std::max(bar->start.x, bar->end.x), x + 2, 1e-4);
    const auto* stem = static_cast<KX_LINE_ENT*>(receivers[0]->GetHeightLine()->data);
    EXPECT_NEAR(std::min(stem->start.y, stem->end.y), 100, 1e-4);
    EXPECT_NEAR(std::max(stem->start.y, stem->end.y), 105, 1e-4);
    const auto* name = static_cast<KX_TEXT_ENT*>(receivers[0]->GetNameLabel()->data);
    EXPECT_STREQ(name->text, "R1");
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(SkewSection, ExtentsOfSectionsWithoutHeights) {
    // Only ground zones: the default drawing area, each zone a line through all of it.
    SampleStudy study;
    study.outlines = {
        {kTypeGroundZone, "G", {{20, -50, 0}, {60, -50, 0}, {60, 50, 0}, {20, 50, 0}}, 0}};
    Build(study);
    Section(Pt(0, 0), Pt(100, 0));
    EXPECT_EQ(section_->Entities().size(), 2u);
    EXPECT_EQ(min_.x, 0);
    EXPECT_EQ(min_.y, 0);
    EXPECT_EQ(max_.x, 640);
    EXPECT_EQ(max_.y, 480);
    for (auto* zone : EntitiesOf<FSkewGroundZoneScreenEntity>()) {
        EXPECT_EQ(zone->GetMinimum().y_.Value(), 0);
        EXPECT_EQ(zone->GetMaximum().y_.Value(), 480);
    }
    // A ground zone before a terrain crossing leaves no stale start behind: the terrain line's
    // tick alone sets the extents, below zero here.
    study.outlines.push_back(TerrainAt(40, -20));
    Build(study);
    Section(Pt(0, 0), Pt(100, 0), /*groundZonesFirst*/ true);
    ASSERT_NE(dynamic_cast<FSkewGroundZoneScreenEntity*>(section_->Entities().front()), nullptr);
    EXPECT_NEAR(min_.y, -23 - 0.6, 1e-4);
    EXPECT_NEAR(max_.y, -17 + 0.6, 1e-4);
}

TEST_F(SkewSection, ParallelSegmentWarnsOncePerBuild) {
    // A barrier segment standing upright in plan: the section plane never cuts it, so both its
    // base and its top take the first point's height.
    SampleStudy study;
    study.barriers = {{"W", {{50, 0, 3}, {50, 0, 7}}, 10}};
    Build(study);
    FPolylineObject* barrier = First<FBarrier>();
    FPointOnDemand first, second;
    ASSERT_EQ(barrier->GetFirstPointRef(first), PtOK);
    ASSERT_EQ(barrier->GetNextPointRef(second), PtOK);
    barrier->ResetPointWalk();
    FPolylineObjectOnDemand object;
    object.SetReference(barrier);
    barrier->Release();
    FKXPoint at{0, 50, 0, 0};
    crossings_.push_back(std::make_unique<FSkewSelectObject>(first, second, object, at));
    // Two conversions (base and top) in each build, one box; a new build warns again.
    for (int build = 0; build < 2; ++build) {
        section_ = std::make_unique<FKXDataSkew>(Doc(), nullptr, &view_, &crossings_, Pt(0, 0),
                                                 Pt(100, 0));
        boxes_->Clear();
        section_->BuildAll(min_, max_);
        ASSERT_EQ(boxes_->Boxes().size(), 1u) << "build " << build;
        EXPECT_EQ(boxes_->Boxes()[0].caption, "Warning");
        EXPECT_EQ(boxes_->Boxes()[0].text,
                  "Taking Start Segment Z Coordinate as Y Coordinate in Skew.");
    }
    const auto walls = EntitiesOf<FSkewBarrierScreenEntity>();
    ASSERT_FALSE(walls.empty());
    EXPECT_FLOAT_EQ(walls[0]->GetBase().y_.Value(), 3);
    EXPECT_FLOAT_EQ(walls[0]->GetTop().y_.Value(), 13);
}

// Newest first among equal x; a larger order key after a smaller one; lookups by x and y.
TEST(SortedSkewPoints, Ordering) {
    FSortedSkewPointList list;
    const auto add = [&list](double x, double y, int16 key, int16 type) {
        auto p = std::make_unique<FSortedSkewPoint>(Pt(x, y), type);
        p->orderKey_ = key;
        list.Add(std::move(p));
    };
    add(20, 0, 0, 1);
    add(10, 0, 0, 2);
    add(20, 1, 0, 3);
    add(20.0000001, 2, 1, 4);  // within the tolerance of 20, but a later key
    add(20, 3, 0, 5);
    add(15, 0, 0, 6);
    std::vector<int16> order;
    for (std::size_t i = 0; i < list.Size(); ++i) order.push_back(list[i].typeCode_);
    EXPECT_EQ(order, (std::vector<int16>{2, 6, 5, 3, 1, 4}));
    EXPECT_NE(list.Find(FSortedSkewPoint(Pt(15, 0), 0)), nullptr);
    EXPECT_EQ(list.Find(FSortedSkewPoint(Pt(15, 1), 0)), nullptr);
}

// Widths along the line: width / sin of the crossing angle, unchanged when parallel.
TEST(SkewWidths, ByCrossingAngle) {
    const FPoint s = Pt(0, 0), e = Pt(100, 0);
    EXPECT_NEAR(SkewWidth(s, e, Pt(5, -5), Pt(5, 5), 6), 6, 1e-5);
    EXPECT_NEAR(SkewWidth(s, e, Pt(0, 0), Pt(std::sqrt(3.0), 1), 6), 12, 1e-4);
    EXPECT_NEAR(SkewWidth(s, e, Pt(0, 3), Pt(10, 3), 6), 6, 1e-5);
}

// ---- the parallel-barrier cross section ----------------------------------------------------

class CrossSection : public SkewSection {
protected:
    TLDesign* Design(const SampleStudy& study, double length = 60) {
        Build(study);
        crossings_ = IntersectEntities(&view_, Data()->Entities(), Pt(0, 0), Pt(length, 0));
        return BuildParallelCrossSection(*Doc(), nullptr, SectionCrossings(crossings_),
                                         new FPoint(Pt(0, 0)), new FPoint(Pt(length, 0)));
    }
    // The z of the design's two line points.
    static std::vector<float> LineHeights(TLDesign* design) {
        std::vector<float> heights;
        for (long i = 0; i < design->points_.GetNum(); ++i) {
            FPoint* p = nullptr;
            EXPECT_EQ(design->points_.Get(p, i, PtSTART), PtOK);
            heights.push_back(p->z_.Value());
            p->Release();
        }
        return heights;
    }
    template <class T>
    static std::vector<std::pair<float, float>> Points(T* member) {
        std::vector<std::pair<float, float>> result;
        FPointOnDemandLSet* points = member->GetPoints();
        for (long i = 0; i < points->GetNum(); ++i) {
            FPoint* p = nullptr;
            EXPECT_EQ(points->Get(p, i, PtSTART), PtOK);
            result.emplace_back(p->x_.Value(), p->y_.Value());
            p->Release();
        }
        return result;
    }
    template <class T, class L>
    static std::vector<std::pair<float, float>> MemberPoints(L& list) {
        std::vector<std::pair<float, float>> result;
        for (long i = 0; i < list.GetNum(); ++i) {
            T* member = nullptr;
            EXPECT_EQ(list.Get(member, i, PtSTART), PtOK);
            for (const auto& p : Points(member)) result.push_back(p);
            member->Release();
        }
        return result;
    }
    static std::vector<std::pair<float, float>> Surface(TLDesign* design) {
        EXPECT_EQ(design->surfaces_.GetNum(), 1);
        return MemberPoints<TLSurface>(design->surfaces_);
    }
};

using XY = std::vector<std::pair<float, float>>;

SampleBarrier WallAt(float32 x, float32 height) { return {"", {{x, -50, 0}, {x, 50, 0}}, height}; }

// Two walls, a roadway and a receiver between them, over flat ground 50 ft long.
SampleStudy WallsRoadwayAndReceiver() {
    SampleStudy study;
    study.outlines = {TerrainAt(0), TerrainAt(50)};
    study.barriers = {WallAt(10, 10), WallAt(40, 12)};
    study.roadways = {{"R", {{20, -50, 0}, {20, 50, 0}}}};
    study.receivers = {{"A", {25, 0, 0}, 5}};
    return study;
}

TEST_F(CrossSection, WallsRoadwayAndReceiver) {
    TLDesign* design = Design(WallsRoadwayAndReceiver());
    ASSERT_NE(design, nullptr);
    EXPECT_EQ((MemberPoints<TLReceiver>(design->receivers_)), (XY{{25, 5}}));
    EXPECT_EQ((MemberPoints<TLSource>(design->sources_)), (XY{{20, 0.1f}}));
    EXPECT_EQ(Surface(design), (XY{{10, 10}, {10, 0}, {20, 0}, {25, 0}, {40, 0}, {40, 12}}));
    // The line's ends take the heights of the surface's ends.
    EXPECT_EQ(LineHeights(design), (std::vector<float>{10, 12}));
    EXPECT_TRUE(design->IsAssigned());
    design->Release();
}

// On a disk that fails at each write in turn (the engine keeping its transaction or losing it),
// the design stops at its first failed store: the user is told once, no design is answered, and
// the run's file, saved again, holds what it held before; with room again it is built whole.
TEST_F(CrossSection, AFailedStoreIsToldOnceAndLeavesTheRunAsItWas) {
    Build(WallsRoadwayAndReceiver());
    crossings_ = IntersectEntities(&view_, Data()->Entities(), Pt(0, 0), Pt(50, 0));
    PtBase* db = Doc()->GetDatabase();
    const auto save = [this] {
        Doc()->SetDirty(true);
        manager_->CmFileSave();
        ASSERT_FALSE(Doc()->IsDirty());
    };
    const auto rows = [db] { return StoredRows(db->GetDirectory()); };
    for (const bool lose : {false, true}) {
        TLDesign* design = nullptr;
        for (long at = 0; at < 200 && !design; ++at) {
            SCOPED_TRACE(std::string(lose ? "transaction lost, " : "") + "failing at write " +
                         std::to_string(at));
            save();
            const auto before = rows();
            boxes_->Clear();
            db->FailWritesAfter(at, PtErrDiskFull, lose);
            design = BuildParallelCrossSection(*Doc(), nullptr, SectionCrossings(crossings_),
                                               new FPoint(Pt(0, 0)), new FPoint(Pt(50, 0)));
            db->FailWritesAfter(-1);
            const std::string told = ToldBoxes(*boxes_);
            if (design) {
                EXPECT_EQ(told, "");
                break;
            }
            ASSERT_EQ(boxes_->Boxes().size(), 1u) << told;
            EXPECT_NE(told.find("disk is full"), std::string::npos) << told;
            boxes_->Clear();
            save();
            EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
            EXPECT_TRUE(rows() == before);
        }
        ASSERT_NE(design, nullptr) << "never built";
        EXPECT_EQ((MemberPoints<TLReceiver>(design->receivers_)), (XY{{25, 5}}));
        EXPECT_EQ((MemberPoints<TLSource>(design->sources_)), (XY{{20, 0.1f}}));
        EXPECT_EQ(Surface(design), (XY{{10, 10}, {10, 0}, {20, 0}, {25, 0}, {40, 0}, {40, 12}}));
        design->Release();
    }
}

// A wall standing inside the section, between higher ground on both sides, is a structure one
// foot wide: the surface climbs one face and comes down the other instead of retracing a line.
// A receiver within that foot stands on the wall and makes no notch.
TEST_F(CrossSection, AWallInsideTheSectionHasTwoFaces) {
    SampleStudy study;
    study.outlines = {TerrainAt(0, 15), TerrainAt(50, 15)};
    study.barriers = {WallAt(20, 10)};
    study.receivers = {{"A", {20.5f, 0, 0}, 5}};
    TLDesign* design = Design(study);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(Surface(design), (XY{{0, 15}, {20, 0}, {20, 10}, {21, 10}, {21, 0}, {50, 15}}));
    design->Release();
}

// A cut through a vertex crosses both segments that meet there; each object is there once: one
// source, and one wall.
TEST_F(CrossSection, ACutThroughVerticesTakesEachObjectOnce) {
    SampleStudy study;
    study.outlines = {TerrainAt(0, 15)};
    study.roadways = {{"R", {{20, -50, 0}, {20, 0, 0}, {20, 50, 0}}}};
    study.barriers = {{"W", {{40, -50, 0}, {40, 0, 0}, {40, 50, 0}}, 12}};
    TLDesign* design = Design(study);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ((MemberPoints<TLSource>(design->sources_)), (XY{{20, 0.1f}}));
    EXPECT_EQ(Surface(design), (XY{{0, 15}, {20, 0}, {40, 0}, {40, 12}}));
    design->Release();
}

TEST_F(CrossSection, BermAndWhatStandsInIt) {
    // Walls 20 high at 2 and 62 keep everything between them. The first wall's beginning is
    // trimmed away, leaving its end unmatched; the receiver inside the berm still makes no
    // notch in the surface.
    SampleStudy study;
    study.barriers = {WallAt(2, 20), WallAt(30, 4), WallAt(62, 20)};
    study.receivers = {{"A", {30, 0, 0}, 5}};
    Build(study);
    FBarrier* berm = nullptr;
    {
        PtAllSet<FBarrier> set(Doc()->GetDatabase());
        for (long i = 0; i < set.GetNum(); ++i) {
            FBarrier* b = nullptr;
            ASSERT_EQ(set.Get(b, i, PtSTART), PtOK);
            FPoint* p = nullptr;
            ASSERT_EQ(b->GetFirstPoint(p), PtOK);
            const bool middle = p->x_.Value() == 30;
            b->ReleasePoint(p);
            b->ResetPointWalk();
            if (middle)
                berm = b;
            else
                b->Release();
        }
    }
    ASSERT_NE(berm, nullptr);
    berm->barrierType_ = kBarrierBerm;
    berm->bermTopWidth_.SetValue(6);
    berm->bermRun_ = 2;
    berm->bermRise_ = 1;
    ASSERT_EQ(berm->Store(), PtOK);
    berm->Release();
    Doc()->BuildDrawingData();
    crossings_ = IntersectEntities(&view_, Data()->Entities(), Pt(0, 0), Pt(70, 0));
    TLDesign* design = BuildParallelCrossSection(*Doc(), nullptr, SectionCrossings(crossings_),
                                                 new FPoint(Pt(0, 0)), new FPoint(Pt(70, 0)));
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(Surface(design),
              (XY{{2, 20}, {2, 0}, {19, 0}, {27, 4}, {33, 4}, {41, 0}, {62, 0}, {62, 20}}));
    EXPECT_EQ((MemberPoints<TLReceiver>(design->receivers_)), (XY{{30, 5}}));
    design->Release();
}

TEST_F(CrossSection, RisingSectionKeepsItsLastPoint) {
    SampleStudy study;
    study.outlines = {TerrainAt(10, 0), TerrainAt(20, 1), TerrainAt(30, 2)};
    TLDesign* design = Design(study);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(Surface(design), (XY{{30, 2}}));
    EXPECT_EQ(LineHeights(design), (std::vector<float>{2, 2}));
    design->Release();
}

TEST_F(CrossSection, EachRoadwayCrossingIsASource) {
    SampleStudy study;
    study.outlines = {TerrainAt(5, 3), TerrainAt(55, 3)};
    study.roadways = {{"Z", {{10, -50, 0}, {20, 50, 0}, {30, -50, 0}}}};
    TLDesign* design = Design(study);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ((MemberPoints<TLSource>(design->sources_)), (XY{{15, 0.1f}, {25, 0.1f}}));
    design->Release();
}

// A wall is three points at one x kept in order foot, top, foot; a box 1 wide for building
// rows and tree zones.
TEST(StructureSectionPoints, Outlines) {
    const struct {
        float32 height, base, top;
        XY points;
    } cases[] = {
        {10, 0, 0, {{30, 0}, {30, 10}, {30, 0}}},
        {4, 22, 6, {{30, 0}, {38, 4}, {44, 4}, {52, 0}}},
        {5, 1, 1, {{30, 0}, {30, 5}, {31, 5}, {31, 0}}},
        {4, 16, 0, {{30, 0}, {38, 4}, {46, 0}}},
    };
    for (const auto& c : cases) {
        FSortedSkewPointList list;
        AddStructureSectionPoints(std::make_unique<FSortedSkewPoint>(Pt(30, 0), kTypeBarrier),
                                  c.height, c.base, c.top, list);
        XY got;
        for (std::size_t i = 0; i < list.Size(); ++i)
            got.emplace_back(list[i].x_.Value(), list[i].y_.Value());
        EXPECT_EQ(got, c.points) << c.height << " " << c.base << " " << c.top;
        EXPECT_EQ(list[0].firstMark_, 1);
        EXPECT_EQ(list[list.Size() - 1].secondMark_, 1);
    }
}

}  // namespace
}  // namespace vek::test
