#include "parallel/pbarsect.h"

#include <algorithm>
#include <cmath>

#include "nobject/prefer.h"
#include "nobject/storegroup.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"

namespace vek {

namespace {
constexpr const char* kModule = "PLANVIEW";
// The height of a source above the pavement where the roadway is crossed.
constexpr float32 kSourceHeight = 0.1f;
// The width along the section of a building row, a tree zone, and a wall standing inside it.
constexpr float32 kStructureWidth = 1.0f;

// A point of the line that no design came to hold: out of the run again.
void Discard(FPoint* point) {
    if (!point) return;
    if (point->IsStored()) point->Delete();
    point->Release();
}

bool Failed(int16 st, TWindow* owner, int line) {
    if (st == PtOK) return false;
    ReportDBError(owner, st, kModule, line);
    return true;
}

// Attaches the member and its one point at (x, y) of the section, links them into the design's
// list, and stores both. False at the first failure, which was told.
template <class T>
bool AddMember(PtBase* db, FPreferences* preferences, T* member, double x, double y,
               PtOnDemandLSet<T>& designList, TWindow* owner) {
    FPoint* point = member->NewCheckedPoint(preferences, nullptr);
    bool ok = point != nullptr;
    if (ok) {
        point->SetCoordinates(x, y, 0);
        ok = !Failed(point->Assign(db), owner, __LINE__) &&
             !Failed(member->Assign(db), owner, __LINE__) &&
             !Failed(member->points_.Append(point), owner, __LINE__) &&
             !Failed(designList.Append(member), owner, __LINE__) &&
             !Failed(member->Store(PtDEEP), owner, __LINE__) &&
             !Failed(point->Store(PtDEEP), owner, __LINE__);
        point->Release();
    }
    member->Release();
    return ok;
}

// Crossings of one object at one plan point (within a hundredth of a foot).
bool SamePlace(const FSectionCrossing& a, const FSectionCrossing& b) {
    constexpr double kSamePoint = 0.01;
    return !a.object.IsEmpty() && a.object.GetId() == b.object.GetId() &&
           std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint;
}

// A wall is drawn at one distance, foot, top and foot again. Where it ends the section the
// trimming leaves one of its faces; standing inside the section it would make the surface go up
// and come down the same line, which crosses itself and cannot be traced. Such a wall gets the
// width of the other structures: its far face moves that far on, and what stands within it is
// inside the structure.
void WidenInnerWalls(FSortedSkewPointList& list) {
    for (std::size_t i = 1; i + 1 < list.Size(); ++i) {
        const FSortedSkewPoint& foot = list[i - 1];
        const FSortedSkewPoint& top = list[i];
        const FSortedSkewPoint& back = list[i + 1];
        if (foot.typeCode_ != kTypeBarrier || top.typeCode_ != kTypeBarrier ||
            back.typeCode_ != kTypeBarrier || foot.firstMark_ != 1 || top.firstMark_ == 1 ||
            top.secondMark_ == 1 || back.secondMark_ != 1)
            continue;
        const float32 x = top.x_.Value();
        if (foot.x_.Value() != x || back.x_.Value() != x) continue;
        auto farTop = std::make_unique<FSortedSkewPoint>(top, top.typeCode_);
        farTop->x_.SetValue(x + kStructureWidth);
        auto farFoot = std::make_unique<FSortedSkewPoint>(back, back.typeCode_);
        farFoot->x_.SetValue(x + kStructureWidth);
        farFoot->secondMark_ = 1;
        farFoot->orderKey_ = 1;
        list.RemoveAt(i + 1);
        list.Add(std::move(farTop));
        list.Add(std::move(farFoot));
    }
}

// The surface runs between the outermost high points: what falls away beyond them is cut.
void TrimToHighPoints(FSortedSkewPointList& list) {
    while (list.Size() >= 2 && list[0].y_.Value() <= list[1].y_.Value()) list.RemoveFirst();
    while (list.Size() > 2 && list[list.Size() - 1].y_.Value() <= list[list.Size() - 2].y_.Value())
        list.RemoveLast();
}

// The surface's points from the section's, start and end taking the heights of the first and
// the last. False at the first failure, which was told.
bool StoreSurfacePoints(PtBase* db, FPreferences* preferences, TLSurface* surface,
                        const FSortedSkewPointList& list, FPoint& start, FPoint& end,
                        TWindow* owner) {
    // Receivers and roadways on or inside a structure are no part of the surface. A structure
    // whose beginning was cut leaves its end unmatched; the depth stays at 0 there, so that a
    // later structure still counts as entered.
    int depth = 0;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const FSortedSkewPoint& p = list[i];
        if (i == 0) start.z_.SetValue(p.y_.Value());
        end.z_.SetValue(p.y_.Value());
        if (p.firstMark_ == 1)
            ++depth;
        else if (p.secondMark_ == 1 && depth > 0)
            --depth;
        if ((p.typeCode_ == kTypeReceiver || p.typeCode_ == kTypeRoadway) && depth >= 1) continue;
        FPoint* made = surface->NewCheckedPoint(preferences, nullptr);
        if (!made) return false;
        auto* point = dynamic_cast<TLSurfacePoint*>(made);
        if (!point) {
            made->Release();
            continue;
        }
        point->x_.SetValue(p.x_.Value());
        point->y_.SetValue(p.y_.Value());
        point->z_.SetValue(0);
        const bool ok = !Failed(point->Assign(db), owner, __LINE__) &&
                        !Failed(surface->points_.Append(point), owner, __LINE__) &&
                        !Failed(point->Store(PtDEEP), owner, __LINE__);
        point->Release();
        if (!ok) return false;
    }
    return true;
}

// The section points of one crossing, and the design's member it makes: a receiver's analysis
// location, a roadway's source, a structure's outline, a terrain line's ground point. False at
// the first failed store, which was told.
bool AddCrossing(PtBase* db, FPreferences* preferences, TLDesign* design, FPoint& start,
                 FPoint& end, const FSectionCrossing& crossing, const FLoadedSegment& c,
                 TWindow* owner, bool& warned, FSortedSkewPointList& list) {
    FPoint at;
    at.x_.SetValue(crossing.x);
    at.y_.SetValue(crossing.y);
    at.z_.SetValue(crossing.z);
    auto s = std::make_unique<FSortedSkewPoint>(at, c.object->GetTypeCode());
    ToSkewCoordinates(owner, start, end, *s, *c.first, *c.second, &warned);
    const double x = s->x_.Value(), y = s->y_.Value();
    switch (c.object->GetTypeCode()) {
        case kTypeReceiver: {
            auto* receiver = dynamic_cast<FReceiver*>(c.object);
            if (!receiver) break;
            TLReceiver* location = preferences->NewChecked<TLReceiver>(
                [&] { return preferences->NewTLReceiverFromReceiver(design, receiver); });
            if (!location || !AddMember(db, preferences, location, x, y + receiver->height_.Value(),
                                        design->receivers_, owner))
                return false;
            list.Add(std::move(s));
            break;
        }
        case kTypeRoadway: {
            auto* roadway = dynamic_cast<FRoadway*>(c.object);
            if (!roadway) break;
            TLSource* source = preferences->NewChecked<TLSource>([&] {
                return preferences->NewTLSourceFromRoadway(design, roadway,
                                                           dynamic_cast<FRoadPoint*>(c.first));
            });
            if (!source ||
                !AddMember(db, preferences, source, x, y + kSourceHeight, design->sources_, owner))
                return false;
            list.Add(std::move(s));
            break;
        }
        case kTypeBarrier: {
            auto* barrier = dynamic_cast<FBarrier*>(c.object);
            const auto* p1 = dynamic_cast<const FBarrierPoint*>(c.first);
            const float32 h = p1 ? p1->height_.Value() : 0.0f;
            const float32 run = barrier ? barrier->bermRun_ : 0.0f;
            const float32 slope = run != 0.0f ? std::fabs(barrier->bermRise_ / run) : 0.0f;
            if (barrier && barrier->barrierType_ == kBarrierBerm && slope > 1e-7 &&
                slope < 1000.0 - (1e-7 + 1e-7 * 1000.0)) {
                const float32 top = barrier->bermTopWidth_.Value();
                const float32 b = SkewWidth(start, end, *c.first, *c.second, top / 2.0f);
                const float32 bb =
                    SkewWidth(start, end, *c.first, *c.second, top / 2.0f + h / slope);
                s->x_.SetValue(s->x_.Value() - bb);
                AddStructureSectionPoints(std::move(s), h, 2 * bb, 2 * b, list);
            } else {
                AddStructureSectionPoints(std::move(s), h, 0, 0, list);
            }
            break;
        }
        case kTypeBuilding:
            if (auto* row = dynamic_cast<FBuilding*>(c.object))
                AddStructureSectionPoints(std::move(s), row->averageHeight_.Value(),
                                          kStructureWidth, kStructureWidth, list);
            break;
        case kTypeTreeZone:
            if (auto* zone = dynamic_cast<FTreeZone*>(c.object))
                AddStructureSectionPoints(std::move(s), zone->averageHeight_.Value(),
                                          kStructureWidth, kStructureWidth, list);
            break;
        case kTypeElevationLine:
            list.Add(std::move(s));
            break;
        default:
            break;  // ground and contour zones, DXF objects: not part of the surface
    }
    return true;
}

}  // namespace

void AddStructureSectionPoints(std::unique_ptr<FSortedSkewPoint> s, float32 height,
                               float32 baseWidth, float32 topWidth, FSortedSkewPointList& list) {
    const float32 x0 = s->x_.Value(), y0 = s->y_.Value();
    const auto copy = [&s](float32 x, float32 y) {
        auto p = std::make_unique<FSortedSkewPoint>(*s, s->typeCode_);
        p->x_.SetValue(x);
        p->y_.SetValue(y);
        return p;
    };
    s->firstMark_ = 1;
    auto p1 = copy(x0 + baseWidth / 2 - topWidth / 2, y0 + height);
    p1->orderKey_ = p1->x_.Value() == x0 ? 1 : 0;
    std::unique_ptr<FSortedSkewPoint> p2;
    if (topWidth > 0) p2 = copy(x0 + baseWidth / 2 + topWidth / 2, y0 + height);
    auto p3 = copy(x0 + baseWidth, y0);
    p3->secondMark_ = 1;
    if (p3->x_.Value() == x0)
        p3->orderKey_ = 2;
    else if (p2 && p3->x_.Value() == p2->x_.Value())
        p3->orderKey_ = 1;
    else
        p3->orderKey_ = p1->orderKey_;
    list.Add(std::move(s));
    list.Add(std::move(p1));
    if (p2) list.Add(std::move(p2));
    list.Add(std::move(p3));
}

TLDesign* BuildParallelCrossSection(FRun& run, TWindow* owner,
                                    const std::vector<FSectionCrossing>& crossings, FPoint* start,
                                    FPoint* end) {
    PtBase* db = run.GetDatabase();
    PtHolder<FPreferences> preferences(run.GetPreferences());
    if (!preferences) {
        Discard(start);
        Discard(end);
        return nullptr;
    }
    // The design, its members, its surface and the counters they numbered go in together or not
    // at all: the build stops at its first failed store, which was told.
    FStoreGroup group(db);
    if (Failed(group.Status(), owner, __LINE__)) {
        Discard(start);
        Discard(end);
        return nullptr;
    }
    // Its line points are attached here, where the first failure stops the build.
    TLDesign* design = preferences->NewChecked<TLDesign>(
        [&] { return preferences->NewTLDesign(nullptr, nullptr, nullptr); });
    // Taken back with the group: what was stored of the line points is gone again.
    const auto giveUp = [&](TLSurface* surface) {
        group.Abort();
        if (surface) surface->Release();
        if (design) design->Release();
        start->Release();
        end->Release();
        return nullptr;
    };
    if (!design || Failed(design->Assign(db), owner, __LINE__)) return giveUp(nullptr);
    for (FPoint* point : {start, end})
        if (Failed(point->Assign(db), owner, __LINE__) ||
            Failed(design->points_.Append(point), owner, __LINE__) ||
            Failed(point->Store(), owner, __LINE__))
            return giveUp(nullptr);

    FSortedSkewPointList list;
    bool warned = false;  // one warning about a segment the section does not cut
    std::vector<const FSectionCrossing*> taken;
    for (const FSectionCrossing& crossing : crossings) {
        // A cut through a vertex crosses both segments that meet there: the object is there once.
        if (std::any_of(taken.begin(), taken.end(),
                        [&](const FSectionCrossing* t) { return SamePlace(*t, crossing); }))
            continue;
        taken.push_back(&crossing);
        FLoadedSegment c;
        if (!c.Load(crossing, owner, kModule, __LINE__)) continue;
        if (!AddCrossing(db, preferences.get(), design, *start, *end, crossing, c, owner, warned,
                         list))
            return giveUp(nullptr);
    }

    TLSurface* surface = preferences->NewChecked<TLSurface>(
        [&] { return preferences->NewTLSurface(design, nullptr); });
    if (!surface || Failed(surface->Assign(db), owner, __LINE__)) return giveUp(surface);
    TrimToHighPoints(list);
    WidenInnerWalls(list);
    if (!StoreSurfacePoints(db, preferences.get(), surface, list, *start, *end, owner) ||
        Failed(design->surfaces_.Append(surface), owner, __LINE__) ||
        Failed(surface->Store(PtDEEP), owner, __LINE__) ||
        Failed(start->Store(PtDEEP), owner, __LINE__) ||
        Failed(end->Store(PtDEEP), owner, __LINE__) || Failed(group.Commit(), owner, __LINE__))
        return giveUp(surface);
    surface->Release();
    start->Release();
    end->Release();
    return design;
}

}  // namespace vek
