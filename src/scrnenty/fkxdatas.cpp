#include "scrnenty/fkxdatas.h"

#include <cmath>

#include "kxcad/kxgeom2d.h"
#include "kxcad/kxgeom3d.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"
#include "scrnenty/skewenty.h"

namespace vek {

namespace {
constexpr const char* kModule = "FKXDATAS";
constexpr uint32 kParallelSegment = 25037;  // "Taking Start Segment Z Coordinate as ..."

double Tol(double v) { return 1e-7 * (1.0 + std::fabs(v)); }

template <class T, class R>
bool LoadPart(const R& ref, T*& out, TWindow* owner, const char* module, int line, bool quiet) {
    out = nullptr;
    const int16 st = ref.Get(out);
    if (st == PtOK) return true;
    out = nullptr;
    if (!(quiet && st == PtErrNotFound)) ReportDBError(owner, st, module, line);
    return false;
}
}  // namespace

// ---- loaded segments -----------------------------------------------------------------------

bool FLoadedSegment::Load(const FPolylineObjectOnDemand& objectRef, const FPointOnDemand& firstRef,
                          const FPointOnDemand& secondRef, TWindow* owner, const char* module,
                          int line, bool quietWhenGone) {
    Release();
    if (LoadPart(objectRef, object, owner, module, line, quietWhenGone) &&
        LoadPart(firstRef, first, owner, module, line, quietWhenGone) &&
        LoadPart(secondRef, second, owner, module, line, quietWhenGone))
        return true;
    Release();
    return false;
}

void FLoadedSegment::Release() {
    if (second) second->Release();
    if (first) first->Release();
    if (object) object->Release();
    object = nullptr;
    first = second = nullptr;
}

// ---- section points ------------------------------------------------------------------------

FSortedSkewPoint::FSortedSkewPoint(const FPoint& point, int16 typeCode) : typeCode_(typeCode) {
    number_ = 0;
    x_ = point.x_;
    y_ = point.y_;
    z_ = point.z_;
}

std::size_t FSortedSkewPointList::InsertionPlace(const FSortedSkewPoint& q) const {
    const double qx = q.x_.Value();
    const double t = Tol(qx);
    std::size_t i = 0;
    for (; i < points_.size(); ++i) {
        const FSortedSkewPoint& e = *points_[i];
        const double ex = e.x_.Value();
        const double gap = std::fabs(ex - qx);
        const bool before = (gap > t && ex < qx - t) || (gap <= t && e.orderKey_ < q.orderKey_);
        if (!before) break;
    }
    return i;
}

void FSortedSkewPointList::Add(std::unique_ptr<FSortedSkewPoint> point) {
    if (!point) return;
    const std::size_t at = InsertionPlace(*point);
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(at), std::move(point));
}

const FSortedSkewPoint* FSortedSkewPointList::Find(const FSortedSkewPoint& q) const {
    const std::size_t at = InsertionPlace(q);
    if (at >= points_.size()) return nullptr;
    const FSortedSkewPoint& e = *points_[at];
    const double ex = e.x_.Value(), ey = e.y_.Value();
    if (std::fabs(q.x_.Value() - ex) <= Tol(ex) && std::fabs(q.y_.Value() - ey) <= Tol(ey))
        return &e;
    return nullptr;
}

// ---- conversions ---------------------------------------------------------------------------

void ToSkewCoordinates(TWindow* window, const FPoint& s, const FPoint& e, FPoint& p,
                       const FPoint& a, const FPoint& b, bool* warned) {
    const double px = p.x_.Value(), py = p.y_.Value();
    const double d = std::hypot(px - s.x_.Value(), py - s.y_.Value());
    p.x_.SetValue(static_cast<float32>(d));
    p.z_.SetValue(0);
    if (a.x_.Value() == b.x_.Value() && a.y_.Value() == b.y_.Value() &&
        a.z_.Value() == b.z_.Value()) {
        p.y_.SetValue(a.z_.Value());
        return;
    }
    // The segment's height where the cut line's vertical plane meets it.
    const KX_PNT_3D up{px, py, 10.0};
    const KX_PNT_3D start{s.x_.Value(), s.y_.Value(), 0.0};
    const KX_PNT_3D end{e.x_.Value(), e.y_.Value(), 0.0};
    const KX_PNT_3D from = ToKX(a), to = ToKX(b);
    KX_PLANE plane;
    KX_PLE_3D line;
    KX_PNT_3D at;
    if (KX_PLANEEQ_3P(&up, &start, &end, &plane) == 0 && KX_LINEEQSPACE(&from, &to, &line) == 0 &&
        KX_INTLINEPLANE_PLE(&line, &plane, &at) == 1) {
        p.y_.SetValue(static_cast<float32>(at.z));
        return;
    }
    p.y_.SetValue(a.z_.Value());
    if (warned && *warned) return;
    if (warned) *warned = true;
    MessageBox(window, ApplicationText(kParallelSegment), "Warning", MB_OK);
}

float32 SkewWidth(const FPoint& s, const FPoint& e, const FPoint& a, const FPoint& b,
                  float32 width) {
    const KX_PNT_2D s2{s.x_.Value(), s.y_.Value()}, e2{e.x_.Value(), e.y_.Value()};
    const KX_PNT_2D a2{a.x_.Value(), a.y_.Value()}, b2{b.x_.Value(), b.y_.Value()};
    KX_ILE segment, section;
    if (KX_LINEEQ_ILE(&a2, &b2, &segment) != 0 || KX_LINEEQ_ILE(&s2, &e2, &section) != 0)
        return width;
    const double sine = std::sin(KX_ANGLE_LINES_RAD(&segment, &section));
    if (std::fabs(sine) > 1e-7) return static_cast<float32>(width / sine);
    return width;
}

// ---- the drawing data ----------------------------------------------------------------------

FKXDataSkew::FKXDataSkew(FZORDocument* document, TWindow* owner, FEntityView* view,
                         const FSkewCrossingList* crossings, const FPoint& start, const FPoint& end)
    : FKXData(document, owner, view), start_(start), end_(end), crossings_(crossings) {
    start_.number_ = start.number_;
    end_.number_ = end.number_;
}

FKXDataSkew::~FKXDataSkew() = default;

void FKXDataSkew::UpdateObject(FPolylineObject*, int16, int16, int16) {
    ScreenEntityAssertion("FALSE", kModule, __LINE__);
}

void FKXDataSkew::ToSkewCoordinates(FPoint& point, const FPoint& segmentStart,
                                    const FPoint& segmentEnd) {
    vek::ToSkewCoordinates(owner_, start_, end_, point, segmentStart, segmentEnd, &warned_);
}

float32 FKXDataSkew::SkewWidth(const FPoint& segmentStart, const FPoint& segmentEnd,
                               float32 width) const {
    return vek::SkewWidth(start_, end_, segmentStart, segmentEnd, width);
}

void FKXDataSkew::TakeExtents(FScreenEntity* entity) {
    // A ground zone reports nothing: the first crossing that does report sets the extents, so
    // that a leading ground zone leaves no stale starting values behind.
    if (dynamic_cast<const FSkewGroundZoneScreenEntity*>(entity)) return;
    if (!haveExtents_) {
        entity->GetExtents(*min_, *max_);
        haveExtents_ = true;
    } else {
        entity->ExtendExtents(*min_, *max_);
    }
}

void FKXDataSkew::CreateSkewEntity(FPolylineObject* object, const FSkewSelectObject& crossing,
                                   FSortedSkewPointList& list, int16 uflag, int16 onlyIfAbsent) {
    if (!object || uflag != KX_ADD) return;
    FScreenEntity* entity = nullptr;
    const FKXPoint& at = crossing.crossing;
    switch (object->GetTypeCode()) {
        case kTypeReceiver:
            entity = new FSkewReceiverScreenEntity(static_cast<FReceiver*>(object),
                                                   crossing.firstPoint, at);
            break;
        case kTypeRoadway:
            entity = new FSkewRoadwayScreenEntity(crossing.firstPoint, crossing.secondPoint,
                                                  static_cast<FRoadway*>(object), at);
            break;
        case kTypeBarrier:
            entity =
                new FSkewBarrierScreenEntity(crossing.firstPoint, crossing.secondPoint, object, at);
            break;
        case kTypeBuilding:
            entity = new FSkewBuildingScreenEntity(crossing.firstPoint, crossing.secondPoint,
                                                   object, at);
            break;
        case kTypeElevationLine:
            entity = new FSkewElevationLineScreenEntity(crossing.firstPoint, crossing.secondPoint,
                                                        object, at);
            break;
        case kTypeGroundZone:
            entity = new FSkewGroundZoneScreenEntity(crossing.firstPoint, crossing.secondPoint,
                                                     object, at);
            break;
        case kTypeTreeZone:
            entity = new FSkewTreeZoneScreenEntity(crossing.firstPoint, crossing.secondPoint,
                                                   object, at);
            break;
        default:
            return;  // image roadways, contour zones, DXF objects, cut lines: not in a section
    }
    // A crossing already in the section is not drawn twice.
    if (!AddEntityToList(*entities_, entity, onlyIfAbsent)) {
        delete entity;
        return;
    }
    if (auto* update = dynamic_cast<FSkewUpdate*>(entity))
        update->UpdateSkew(view_, *this, uflag, list);
    TakeExtents(entity);
}

int16 FKXDataSkew::BuildGroundLine(const FSortedSkewPointList& list) {
    if (list.IsEmpty()) return 0;
    // The first point is never used: each crossing adds a pair, so the lines join one
    // crossing's second point to the next one's first.
    for (std::size_t i = 1; i + 1 < list.Size(); i += 2) {
        const FSortedSkewPoint& a = list[i];
        const FSortedSkewPoint& b = list[i + 1];
        KX_ENTITY* line = MakeLineEntity(ToKX(a), ToKX(b), 3, "EL", "BYLAYER", __LINE__);
        if (!line) continue;
        if (KX_UPDATE_ENTITY_LIST(dataArea_, KX_ADD, 0, line) <= 0) {
            KX_PURGE_ENTITY(line);
            continue;
        }
        ++groundLines_;
    }
    return 1;
}

void FKXDataSkew::RepairExtents() {
    FKXPoint& min = *min_;
    FKXPoint& max = *max_;
    if (!(max.x + Tol(max.x) >= min.x)) {
        min = {min.number, 0, 0, 0};
        max = {max.number, 640, 480, 0};
    }
    if (max.x - Tol(max.x) <= min.x) max.x = min.x + 10.0f;
    if (max.y - Tol(max.y) <= min.y) max.y = min.y + 10.0f;
}

void FKXDataSkew::RecomputeSkewExtents() {
    RecomputeExtents();
    RepairExtents();
}

void FKXDataSkew::BuildAll(FKXPoint& min, FKXPoint& max) {
    if (!crossings_ || crossings_->empty() || !dataArea_) return;
    TWaitCursor wait;
    warned_ = false;
    haveExtents_ = false;
    groundLines_ = 0;
    FSortedSkewPointList list;
    for (const auto& crossing : *crossings_) {
        if (!crossing) continue;
        FLoadedSegment loaded;
        if (!loaded.Load(*crossing, owner_, kModule, __LINE__)) continue;
        CreateSkewEntity(loaded.object, *crossing, list, KX_ADD, 1);
    }
    if (!entities_->empty()) {
        if (haveExtents_) {
            const float32 a = (max_->y - min_->y) * 0.1f;
            max_->y += a;
            min_->y -= a;
        } else {
            // Only ground zones: nothing gives a height, so the default drawing area.
            *min_ = {min_->number, 0, 0, 0};
            *max_ = {max_->number, 640, 480, 0};
        }
        for (FScreenEntity* entity : *entities_)
            if (entity->GetEntityType() == kEntityGroundZone)
                if (auto* zone = dynamic_cast<FSkewGroundZoneScreenEntity*>(entity))
                    zone->UpdateSkew(view_, *this, KX_ADD, *min_, *max_);
    }
    BuildGroundLine(list);
    list.Flush();
    RepairExtents();
    min = *min_;
    max = *max_;
}

}  // namespace vek
