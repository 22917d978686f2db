/*
 * Turns objects that span two database points into drawing entities, keeps those on a drawing
 * area's list and answers hit tests on them. An update loads the points into scaled world corners,
 * builds line and text entities from them, appends these and, if asked, paints them at once. Hit
 * tests work in device units on corners cached for one view and mapping stamp, so each change of
 * the corners must go through ForgetDeviceCorners. Each kept entity is a pointer paired with its
 * list position, and both are cleared together when it leaves the list.
 */
#include "scrnenty/scrnenty.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kxcad/kxgeom2d.h"
#include "kxdraw/kxdraw.h"
#include "platform/core/messagebox.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"

namespace vek {

namespace {
// The makers end here once their geometry is filled in, so their entities share the same remaining
// settings. Text passes null extents, as its size is not worked out here.
void Fill(KX_ENTITY* entity, int16 type, void* data, int16 colour, const char* layer,
          const char* linetype, const KX_RECT_3D* extents) {
    KX_SET_ENTITY(type, "", layer, linetype, 0.0, 0.0, colour, 0, 0.0, 0.0, 1.0, extents, nullptr,
                  data, entity);
}

// A new entity with new data of its kind from create, or null (nothing left over) when out of
// memory.
template <class Data>
KX_ENTITY* NewEntityWith(Data*& data, Data* (*create)()) {
    KX_ENTITY* entity = KX_CREATE_ENTITY();
    if (!entity) return nullptr;
    // Written only once the entity exists, so a caller may use data just when the returned entity
    // is not null.
    data = create();
    if (!data) {
        KX_PURGE_ENTITY(entity);
        return nullptr;
    }
    return entity;
}

double Planar(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }
}  // namespace

// ---- the view ------------------------------------------------------------------------------

bool FEntityView::ProjectPoint(const FPoint& point, int32& x, int32& y) {
    return WorldToDevice(ToKX(point), x, y);
}

// Draws a closed square of 6 units a side centred on the point. A null context means no handle is
// wanted, which lets callers pass theirs on untested.
void FEntityView::DrawHandle(int32 x, int32 y, gdi::TDC* dc) {
    if (!dc) return;
    dc->MoveTo(x - 3, y - 3);
    dc->LineTo(x + 3, y - 3);
    dc->LineTo(x + 3, y + 3);
    dc->LineTo(x - 3, y + 3);
    dc->LineTo(x - 3, y - 3);
}

// Heights come over unscaled; the loaders of the corners apply zScale_ afterwards.
KX_PNT_3D ToKX(const FPoint& point) {
    return {point.x_.Value(), point.y_.Value(), point.z_.Value()};
}

// Accepts spans running either way and counts the lower end but not the upper, so spans laid end
// to end claim a shared station once. From 10 to 20, s = 15 gives t = 0.5 and s = 20 is refused;
// from 20 to 10, s = 10 gives t = 1. Equal ends hold nothing, and t is left alone when the answer
// is false.
bool FractionOnSpan(double s1, double s2, double s, double& t) {
    if (!((s1 <= s && s < s2) || (s2 <= s && s < s1))) return false;
    // A span too short to divide by counts as passed to its far end.
    t = std::fabs(s2 - s1) > 1e-7 ? (s - s1) / (s2 - s1) : 1.0;
    return true;
}

void ScreenEntityAssertion(const char* condition, const char* module, int line) {
    AssertionFailed(condition, module, line);
}

// ---- makers --------------------------------------------------------------------------------

KX_ENTITY* FScreenEntity::MakeLineEntity(const KX_PNT_3D& p1, const KX_PNT_3D& p2, int16 colour,
                                         const char* layer, const char* linetype) {
    KX_LINE_ENT* line = nullptr;
    KX_ENTITY* entity = NewEntityWith(line, KX_CREATE_LINE_ENT);
    if (!entity) return nullptr;
    KX_SET_LINE_ENT(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, line);
    // The ends may come in any order, so each bound is picked separately.
    const KX_RECT_3D box{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::min(p1.z, p2.z),
                         std::max(p1.x, p2.x), std::max(p1.y, p2.y), std::max(p1.z, p2.z)};
    Fill(entity, KX_LINE, line, colour, layer, linetype, &box);
    return entity;
}

KX_ENTITY* FScreenEntity::MakeTextEntity(const KX_PNT_3D& position, const char* text, int16 colour,
                                         const char* layer, const char* linetype, double height,
                                         double obliquing, double rotation) {
    KX_TEXT_ENT* data = nullptr;
    KX_ENTITY* entity = NewEntityWith(data, KX_CREATE_TEXT_ENT);
    if (!entity) return nullptr;
    const KX_PNT_3D origin{};
    // The width factor, generation and justification given by KX_CREATE_TEXT_ENT are passed back
    // in, which keeps its defaults. A null text becomes an empty one.
    KX_SET_TEXT_ENT(&position, height, text ? text : "", rotation, data->widthFactor, obliquing,
                    "STANDARD", data->generation, data->hJustify, data->vAlign, &origin, data);
    Fill(entity, KX_TEXT, data, colour, layer, linetype, nullptr);
    return entity;
}

KX_ENTITY* FScreenEntity::MakeSolidEntity(const KX_PNT_3D& p1, const KX_PNT_3D& p2, int16 colour,
                                          const char* layer, const char* linetype) {
    KX_SOLID_ENT* solid = nullptr;
    KX_ENTITY* entity = NewEntityWith(solid, KX_CREATE_SOLID_ENT);
    if (!entity) return nullptr;
    // p1 and p2 are opposite corners. The four points go row by row and not around the outline: 0,
    // 0 and 4, 2 give 0, 0, then 4, 0, then 0, 2, then 4, 2. Height follows x, so both points at
    // p1.x take p1.z.
    const KX_PNT_3D a{p1.x, p1.y, p1.z}, b{p2.x, p1.y, p2.z}, c{p1.x, p2.y, p1.z},
        d{p2.x, p2.y, p2.z};
    KX_SET_SOLID_ENT(&a, &b, &c, &d, solid);
    const KX_RECT_3D box{0, 0, 0, 1, 1, 1};
    Fill(entity, KX_SOLID, solid, colour, layer, linetype, &box);
    return entity;
}

KX_ENTITY* FScreenEntity::MakeCircleEntity(const KX_PNT_3D& centre, int16 radius, int16 colour,
                                           const char* layer, const char* linetype) {
    KX_CIRCLE_ENT* circle = nullptr;
    KX_ENTITY* entity = NewEntityWith(circle, KX_CREATE_CIRCLE_ENT);
    if (!entity) return nullptr;
    KX_SET_CIRCLE_ENT(centre.x, centre.y, centre.z, static_cast<double>(radius), circle);
    const KX_RECT_3D box{0, 0, 0, 1, 1, 1};
    Fill(entity, KX_CIRCLE, circle, colour, layer, linetype, &box);
    return entity;
}

// ---- shared geometry -----------------------------------------------------------------------

void ExtendExtentsByPoint(const KX_PNT_3D& p, FKXPoint& min, FKXPoint& max) {
    const float32 x = static_cast<float32>(p.x), y = static_cast<float32>(p.y),
                  z = static_cast<float32>(p.z);
    min.x = std::min(min.x, x);
    min.y = std::min(min.y, y);
    min.z = std::min(min.z, z);
    max.x = std::max(max.x, x);
    max.y = std::max(max.y, y);
    max.z = std::max(max.z, z);
}

// Drops a perpendicular on the segment and measures to its foot, or to the nearer end when the
// foot lies outside. For 0, 0 to 10, 0 the point 4, 3 has t = 0.4 and distance 3, while 13, 4 is
// past the end and is 5 away from 10, 0.
double ScreenDistanceToSegment(int32 ax, int32 ay, int32 bx, int32 by, int32 px, int32 py) {
    // Subtracted as doubles because the difference of two int32 values can overflow.
    const double dx = double(bx) - ax, dy = double(by) - ay;
    const double len2 = dx * dx + dy * dy;
    if (len2 > 0) {
        const double t = ((double(px) - ax) * dx + (double(py) - ay) * dy) / len2;
        const double fx = ax + t * dx, fy = ay + t * dy;
        // The foot counts when it lies within the segment's box.
        if (fx >= std::min<double>(ax, bx) - KX_TOL(std::min<double>(ax, bx)) &&
            fx <= std::max<double>(ax, bx) + KX_TOL(std::max<double>(ax, bx)) &&
            fy >= std::min<double>(ay, by) - KX_TOL(std::min<double>(ay, by)) &&
            fy <= std::max<double>(ay, by) + KX_TOL(std::max<double>(ay, by)))
            return Planar(px, py, fx, fy);
    }
    // Also the way out for a segment whose ends coincide, where t could not be computed.
    return std::min(Planar(px, py, ax, ay), Planar(px, py, bx, by));
}

// Each edge is widened by KX_TOL of its own coordinate, so a point on the edge counts as inside.
// The minima must really be the smaller values.
bool PointInRect2D(const KX_PNT_2D& p, const KX_RECT_2D& r) {
    return p.x <= r.xmax + KX_TOL(r.xmax) && p.y <= r.ymax + KX_TOL(r.ymax) &&
           p.x >= r.xmin - KX_TOL(r.xmin) && p.y >= r.ymin - KX_TOL(r.ymin);
}

bool PointInBox3D(const KX_PNT_3D& p, const KX_RECT_3D& b) {
    return p.x <= b.xmax + KX_TOL(b.xmax) && p.y <= b.ymax + KX_TOL(b.ymax) &&
           p.z <= b.zmax + KX_TOL(b.zmax) && p.x >= b.xmin - KX_TOL(b.xmin) &&
           p.y >= b.ymin - KX_TOL(b.ymin) && p.z >= b.zmin - KX_TOL(b.zmin);
}

// PaintNow uses this both to lend the area a context and to give the former one back.
void SetKXDeviceContext(KX_DATA_AREA* area, gdi::TDC* dc) {
    if (area && area->screen) area->screen->dc = dc;
}

// ---- segment base --------------------------------------------------------------------------

FZORObjectScreenEntity::FZORObjectScreenEntity(int16 type, const FPointOnDemand& first,
                                               const FPointOnDemand& second,
                                               FPolylineObject* object)
    : FScreenEntity(type) {
    ForgetDeviceCorners();
    firstPoint_ = first;
    secondPoint_ = second;
    // Without an object the reference stays empty, and RefersTo then matches nothing.
    if (object) object_.SetReference(object);
}

// Compares the type and the references, not the loaded coordinates. The points are taken in order,
// so the same segment run backwards is not equal.
bool FZORObjectScreenEntity::IsEqual(const FScreenEntity& other) const {
    return GetEntityType() == other.GetEntityType() && object_ == other.ObjectRef() &&
           secondPoint_ == other.SecondPointRef() && firstPoint_ == other.FirstPointRef();
}

// Takes over the references alone. The corners and the kept entities stay as they were until the
// next load or update, and on a type mismatch nothing changes.
FScreenEntity& FZORObjectScreenEntity::Assign(const FScreenEntity& other) {
    if (GetEntityType() != other.GetEntityType()) {
        ScreenEntityAssertion("this->GetEntityType() == other.GetEntityType()", kScrnenty,
                              __LINE__);
        return *this;
    }
    object_ = other.ObjectRef();
    secondPoint_ = other.SecondPointRef();
    firstPoint_ = other.FirstPointRef();
    return *this;
}

bool FZORObjectScreenEntity::DevicePosition(FEntityView* view, const KX_PNT_3D& p, int32& x,
                                            int32& y) const {
    // Gives the outputs a value even when there is no view to project with.
    x = y = 0;
    return view && view->WorldToDevice(p, x, y);
}

void FZORObjectScreenEntity::DrawDeviceLine(FEntityView* view, gdi::TDC* dc, const KX_PNT_3D& a,
                                            const KX_PNT_3D& b) const {
    int32 ax, ay, bx, by;
    // Both ends are projected before the pen moves, so a failure leaves no partial line.
    if (!dc || !DevicePosition(view, a, ax, ay) || !DevicePosition(view, b, bx, by)) return;
    dc->MoveTo(ax, ay);
    dc->LineTo(bx, by);
}

// Projects both corners, or reuses the last result while view and stamp are the same. Stamp 0,
// which also stands for a null view, means nothing is cached.
bool FZORObjectScreenEntity::DeviceCorners(FEntityView* view, int32& ax, int32& ay, int32& bx,
                                           int32& by) const {
    const uint32 stamp = view ? view->GetMappingStamp() : 0;
    if (stamp != 0 && cachedView_ == view && cachedStamp_ == stamp) {
        ax = cachedCorners_[0], ay = cachedCorners_[1];
        bx = cachedCorners_[2], by = cachedCorners_[3];
        return true;
    }
    const bool ok =
        DevicePosition(view, Corner1(), ax, ay) && DevicePosition(view, Corner2(), bx, by);
    if (!ok) {
        // Zeros give defined numbers to the distance methods, which do not test the result.
        ax = ay = bx = by = 0;
        return false;
    }
    if (stamp != 0) {
        cachedView_ = view;
        cachedStamp_ = stamp;
        cachedCorners_[0] = ax, cachedCorners_[1] = ay;
        cachedCorners_[2] = bx, cachedCorners_[3] = by;
    }
    return true;
}

double FZORObjectScreenEntity::DistanceToPoint(FEntityView* view, int32 x, int32 y) {
    int32 ax, ay, bx, by;
    DeviceCorners(view, ax, ay, bx, by);
    return ScreenDistanceToSegment(ax, ay, bx, by, x, y);
}

// The order is smaller x, smaller y, larger x, larger y, whichever way the segment runs. On
// failure the box is left untouched.
bool FZORObjectScreenEntity::GetDeviceBox(FEntityView* view, int32 (&box)[4]) {
    int32 ax, ay, bx, by;
    if (!DeviceCorners(view, ax, ay, bx, by)) return false;
    box[0] = std::min(ax, bx), box[1] = std::min(ay, by);
    box[2] = std::max(ax, bx), box[3] = std::max(ay, by);
    return true;
}

namespace {
// One count for all entities. Relaxed order is enough because the number guards no other data: a
// caller compares two readings to learn whether corners were reset in between.
std::atomic<std::uint64_t> cornerChanges{0};
}  // namespace

std::uint64_t FScreenEntity::CornerChanges() {
    return cornerChanges.load(std::memory_order_relaxed);
}

// Must follow each change of the corners; with an unchanged stamp DeviceCorners would otherwise go
// on returning the old positions. Clearing the view is enough, since a null view has stamp 0 and
// so cannot match the cache.
void FZORObjectScreenEntity::ForgetDeviceCorners() {
    cachedView_ = nullptr;
    cornerChanges.fetch_add(1, std::memory_order_relaxed);
}

// Measures to the ends only, so a click near the middle of a long segment is far away here though
// DistanceToPoint finds it close.
double FZORObjectScreenEntity::DistanceToNearerCorner(FEntityView* view, int32 x, int32 y) {
    int32 ax, ay, bx, by;
    DeviceCorners(view, ax, ay, bx, by);
    return std::min(Planar(x, y, ax, ay), Planar(x, y, bx, by));
}

bool FZORObjectScreenEntity::IsInRectangle(FEntityView* view, int32 x1, int32 y1, int32 x2,
                                           int32 y2, int16 whole) {
    int32 ax, ay, bx, by;
    DeviceCorners(view, ax, ay, bx, by);
    // x1 and y1 are taken as the minima, so the caller has to put the rectangle in order first.
    const KX_RECT_2D r{double(x1), double(y1), double(x2), double(y2)};
    const bool a = PointInRect2D({double(ax), double(ay)}, r);
    const bool b = PointInRect2D({double(bx), double(by)}, r);
    return whole ? (a && b) : (!a && !b);
}

void FZORObjectScreenEntity::ExtendExtents(FKXPoint& min, FKXPoint& max) {
    ExtendExtentsByPoint(Corner1(), min, max);
    ExtendExtentsByPoint(Corner2(), min, max);
}

// Starts from the first corner and so needs no values from the caller, unlike ExtendExtents, which
// widens what it is given.
void FZORObjectScreenEntity::GetExtents(FKXPoint& min, FKXPoint& max) {
    const KX_PNT_3D c1 = Corner1();
    min.x = static_cast<float32>(c1.x);
    min.y = static_cast<float32>(c1.y);
    min.z = static_cast<float32>(c1.z);
    max = min;
    ExtendExtentsByPoint(Corner2(), min, max);
}

void FZORObjectScreenEntity::DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    if (!view) return;
    int32 ax, ay, bx, by;
    // Works from the stored corners and projects both before drawing, so either the whole segment
    // with its handles appears or nothing does.
    if (!DevicePosition(view, corner1_, ax, ay) || !DevicePosition(view, corner2_, bx, by)) return;
    if (lineDc) {
        lineDc->MoveTo(ax, ay);
        lineDc->LineTo(bx, by);
    }
    view->DrawHandle(ax, ay, handleDc);
    view->DrawHandle(bx, by, handleDc);
}

void FZORObjectScreenEntity::Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    DrawHandles(view, lineDc, handleDc);
    // With a null area DrawNow asks the view for its own, and entities that were not made are null
    // and passed over.
    DrawNow(view, nullptr, {main_, nameLabel_, numberLabel_});
}

void FZORObjectScreenEntity::GetLabelPosition(FEntityView*, float32& x, float32& y) {
    const KX_PNT_3D c1 = Corner1(), c2 = Corner2();
    x = static_cast<float32>((c1.x + c2.x) / 2.0);
    y = static_cast<float32>((c1.y + c2.y) / 2.0);
}

bool FZORObjectScreenEntity::RefersTo(const FScreenEntity& other) const {
    // Two empty references would compare equal, so the first test keeps entities without an object
    // from matching each other.
    return !other.ObjectRef().IsEmpty() && other.ObjectRef() == object_;
}

// Intersects in plan and fills x and y of the crossing alone. The result is null without a
// crossing; otherwise it is allocated here and the caller must delete it.
FSkewSelectObject* FZORObjectScreenEntity::IntersectLine(FEntityView*, KX_LINE_2D segment) {
    const KX_LINE_2D own{{corner1_.x, corner1_.y}, {corner2_.x, corner2_.y}};
    KX_PNT_2D at;
    if (KX_INTERSECT_LS(&segment, &own, &at) == 0) return nullptr;
    FKXPoint crossing;
    crossing.x = static_cast<float32>(at.x);
    crossing.y = static_cast<float32>(at.y);
    return new FSkewSelectObject(*this, crossing);
}

bool FZORObjectScreenEntity::ContainsScreenX(FEntityView* view, int32 x, int32) {
    int32 ax, ay, bx, by;
    if (!DeviceCorners(view, ax, ay, bx, by)) return false;
    // The left end counts and the right does not, so where two segments meet only one claims the
    // column. A segment upright on the screen contains no x at all.
    return x >= std::min(ax, bx) && x < std::max(ax, bx);
}

// Compares x only, so y plays no part. When both corners lie within 4 pixels the first one wins.
// The pointer leads into this entity and is good only as long as the entity lives.
const FPointOnDemand* FZORObjectScreenEntity::CornerAtScreenX(FEntityView* view, int32 x) const {
    constexpr int32 kPointPixels = 4;
    int32 ax, ay, bx, by;
    if (!DeviceCorners(view, ax, ay, bx, by)) return nullptr;
    if (std::abs(x - ax) <= kPointPixels) return &firstPoint_;
    if (std::abs(x - bx) <= kPointPixels) return &secondPoint_;
    return nullptr;
}

// Projects this corner alone and bypasses the cache, so it does not depend on the other corner
// being projectable.
double FZORObjectScreenEntity::DistanceToCorner1(FEntityView* view, int32 x, int32 y) {
    int32 ax, ay;
    DevicePosition(view, Corner1(), ax, ay);
    return Planar(x, y, ax, ay);
}

double FZORObjectScreenEntity::DistanceToCorner2(FEntityView* view, int32 x, int32 y) {
    int32 ax, ay;
    DevicePosition(view, Corner2(), ax, ay);
    return Planar(x, y, ax, ay);
}

// Delivers both points or neither. On success the caller has to release each one; on failure both
// pointers are null and there is nothing to release.
bool FZORObjectScreenEntity::LoadPoints(FPoint*& first, FPoint*& second, const char* module,
                                        int line) {
    first = second = nullptr;
    if (const int16 st = firstPoint_.Get(first); st != PtOK) {
        ReportDBError(nullptr, st, module, line);
        return false;
    }
    if (const int16 st = secondPoint_.Get(second); st != PtOK) {
        // The first point is already held here and would stay so if the second failure just
        // returned.
        first->Release();
        first = nullptr;
        ReportDBError(nullptr, st, module, line);
        return false;
    }
    return true;
}

// Modify is not supported by these entities: it is reported as an assertion and refused, so a
// change has to be made as a delete followed by an add.
bool FScreenEntity::RefusesModify(int16 uflag, const char* module, int line) {
    if (uflag != KX_MODIFY) return false;
    ScreenEntityAssertion("uflag != KX_MODIFY", module, line);
    return true;
}

// Refreshes the corners and leaves both points with the caller, who may still need their names and
// must release them. If loading fails the old corners stay.
bool FZORObjectScreenEntity::LoadCorners(FPoint*& first, FPoint*& second, const char* module,
                                         int line) {
    if (!LoadPoints(first, second, module, line)) return false;
    corner1_ = ToKX(*first);
    corner2_ = ToKX(*second);
    // Scales heights only: z = 30 with zScale_ = 5 is drawn at 150. ToKX has just set fresh
    // values, so repeated loads do not multiply the factor.
    corner1_.z *= zScale_;
    corner2_.z *= zScale_;
    ForgetDeviceCorners();
    return true;
}

// For callers that need the corners but not the points, which are released here.
bool FZORObjectScreenEntity::LoadCorners(const char* module, int line) {
    FPoint* first = nullptr;
    FPoint* second = nullptr;
    if (!LoadCorners(first, second, module, line)) return false;
    first->Release();
    second->Release();
    return true;
}

// For entities that stand on one point: both corners are set to it, so the segment methods work on
// a segment without length and measure to the point itself.
bool FZORObjectScreenEntity::LoadPointCorners(const char* module, int line) {
    FPoint* point = nullptr;
    if (const int16 st = firstPoint_.Get(point); st != PtOK) {
        ReportDBError(nullptr, st, module, line);
        return false;
    }
    corner1_ = corner2_ = ToKX(*point);
    corner1_.z = corner2_.z = corner1_.z * zScale_;
    ForgetDeviceCorners();
    point->Release();
    return true;
}

void FZORObjectScreenEntity::DrawPointHandle(FEntityView* view, gdi::TDC* lineDc,
                                             gdi::TDC* handleDc, int32 halfWidth) {
    int32 x, y;
    // Fails on a null view as well, which is why view can be used below without a test.
    if (!DevicePosition(view, corner1_, x, y)) return;
    if (lineDc) {
        lineDc->MoveTo(x - halfWidth, y);
        lineDc->LineTo(x + halfWidth, y);
    }
    view->DrawHandle(x, y, handleDc);
}

// Hands the entity to the area's list and returns its position, which is above 0. After a 0 the
// entity has been purged and the pointer passed in must not be used again.
int32 FScreenEntity::Append(KX_DATA_AREA* area, KX_ENTITY* entity) {
    if (!entity) return 0;
    const int32 position = KX_UPDATE_ENTITY_LIST(area, KX_ADD, 0, entity);
    if (position <= 0) {
        // Not taken by a list: it would leak.
        KX_PURGE_ENTITY(entity);
        return 0;
    }
    return position;
}

void FScreenEntity::Append(KX_DATA_AREA* area, KX_ENTITY*& entity, int32& position) {
    position = Append(area, entity);
    // Clears the pointer to an entity that was just purged, so that later painting and erasing
    // pass over it.
    if (!position) entity = nullptr;
}

void FZORObjectScreenEntity::AddPointLabels(KX_DATA_AREA* area, const KX_PNT_3D& anchor,
                                            const PtString& name, int number, int16 colour,
                                            const char* nameLayer, const char* numberLayer,
                                            const char* linetype) {
    // An unnamed point gets its number only. The name is placed 2 above the anchor and the number
    // 12 below; at a text height of 10 the 14 units between them keep the two apart.
    if (!name.IsEmpty()) {
        nameLabel_ = MakeTextEntity({anchor.x + 1.0, anchor.y + 2.0, anchor.z}, name.c_str(),
                                    colour, nameLayer, linetype, 10.0, 0, 0);
        Append(area, nameLabel_, namePos_);
    }
    const std::string text = std::to_string(number);
    numberLabel_ = MakeTextEntity({anchor.x + 1.0, anchor.y - 12.0, anchor.z}, text.c_str(), colour,
                                  numberLayer, linetype, 10.0, 0, 0);
    Append(area, numberLabel_, numberPos_);
}

void FZORObjectScreenEntity::AddRaisedLines(KX_DATA_AREA* area, const KX_PNT_3D& top1,
                                            const KX_PNT_3D& top2, int16 colour, const char* layer,
                                            const char* linetype, FKept up1, FKept up2,
                                            FKept across) {
    // Two lines rise from the corners to the given tops and a third joins the tops. The corners
    // must be loaded before this. A line that could not be made is null, and Append then gives it
    // position 0.
    up1.entity = MakeLineEntity(corner1_, top1, colour, layer, linetype);
    up2.entity = MakeLineEntity(corner2_, top2, colour, layer, linetype);
    across.entity = MakeLineEntity(top1, top2, colour, layer, linetype);
    Append(area, up1.entity, up1.position);
    Append(area, up2.entity, up2.position);
    Append(area, across.entity, across.position);
}

void FZORObjectScreenEntity::AddPointLabels(KX_DATA_AREA* area, const KX_PNT_3D& anchor,
                                            const FPoint& point, int16 colour,
                                            const char* nameLayer, const char* numberLayer,
                                            const char* linetype) {
    PtString name;
    point.GetName(name);
    AddPointLabels(area, anchor, name, point.number_, colour, nameLayer, numberLayer, linetype);
}

// Clearing both values makes a second call harmless and keeps a removed entity from being painted
// or deleted again.
void FScreenEntity::Erase(KX_DATA_AREA* area, KX_ENTITY*& entity, int32& position) {
    if (entity) KX_UPDATE_ENTITY_LIST(area, KX_DELETE, position, entity);
    entity = nullptr;
    position = 0;
}

namespace {
// Draws the entities through a client context of the view, in colour 7 to take them off.
void PaintNow(FEntityView* view, KX_DATA_AREA* area, KX_ENTITY* const* entities, std::size_t count,
              bool overdraw) {
    if (!view || !area || !area->screen) return;
    gdi::TDC* dc = view->GetClientDC();
    if (!dc) return;
    // The area may be in the middle of drawing to another context, so that one is remembered and
    // put back before the borrowed one is released.
    gdi::TDC* previous = area->screen->dc;
    SetKXDeviceContext(area, dc);
    for (std::size_t i = 0; i < count; ++i) {
        if (!entities[i]) continue;
        // The new colour stays in the entity, so this is meant for entities that are about to be
        // erased.
        if (overdraw) entities[i]->colour = 7;
        KX_DRAW_ENTITY(area->screen, entities[i]);
    }
    SetKXDeviceContext(area, previous);
    view->ReleaseClientDC(dc);
}
}  // namespace

void FScreenEntity::DrawNow(FEntityView* view, KX_DATA_AREA* area, KX_ENTITY* const* entities,
                            std::size_t count) {
    if (view && !area) area = view->GetDrawingArea();
    PaintNow(view, area, entities, count, false);
}

// Unlike DrawNow it does not look up an area: with a null one nothing is painted.
void FScreenEntity::OverdrawNow(FEntityView* view, KX_DATA_AREA* area, KX_ENTITY* const* entities,
                                std::size_t count) {
    PaintNow(view, area, entities, count, true);
}

// Returns true only when the caller should go on and build entities for an add. A delete is
// carried out completely in here and also returns false, so false does not by itself mean an
// error.
bool FScreenEntity::BeginUpdate(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw,
                                const char* module, int line) {
    if (RefusesModify(uflag, module, line) || !area) return false;
    if (uflag != KX_DELETE) return uflag == KX_ADD;
    // Painting over comes first, because Erase gives up the pointers that it needs.
    if (draw) {
        std::vector<KX_ENTITY*> gone;
        ForEachKept([&gone](KX_ENTITY*& entity, int32&) { gone.push_back(entity); });
        OverdrawNow(view, area, gone.data(), gone.size());
    }
    ForEachKept([area](KX_ENTITY*& entity, int32& position) { Erase(area, entity, position); });
    return false;
}

// Deleting relies on this list: a kept entity that is not visited is neither painted over nor
// taken off the area.
void FZORObjectScreenEntity::ForEachKept(const FKeptVisitor& visit) {
    visit(main_, mainPos_);
    visit(nameLabel_, namePos_);
    visit(numberLabel_, numberPos_);
}

void FZORObjectScreenEntity::UpdateSegmentEntities(FEntityView* view, KX_DATA_AREA* area,
                                                   int16 colour, const char* lineLayer,
                                                   const char* nameLayer, const char* numberLayer,
                                                   const char* linetype, int16 uflag, int16 draw,
                                                   const char* module) {
    // An add overwrites the kept pointers and positions without looking at them, so entities
    // already on the list must be deleted by an earlier call.
    if (!BeginUpdate(view, area, uflag, draw, module, __LINE__)) return;
    FPoint* first = nullptr;
    FPoint* second = nullptr;
    if (!LoadCorners(first, second, module, __LINE__)) return;
    main_ = MakeLineEntity(corner1_, corner2_, colour, lineLayer, linetype);
    Append(area, main_, mainPos_);
    // The first point supplies name and number, so both points are released only after the labels
    // are made.
    AddPointLabels(area, corner1_, *first, colour, nameLayer, numberLayer, linetype);
    first->Release();
    second->Release();
    if (draw) DrawNow(view, area, {main_, nameLabel_, numberLabel_});
}

// ---- section crossings ---------------------------------------------------------------------

FSkewSelectObject::FSkewSelectObject(const FPointOnDemand& first, const FPointOnDemand& second,
                                     const FPolylineObjectOnDemand& obj, const FKXPoint& at)
    : firstPoint(first), secondPoint(second), object(obj), crossing(at) {}

FSkewSelectObject::FSkewSelectObject(const FScreenEntity& entity, const FKXPoint& at)
    : crossing(at) {
    // Copies the references that are set and leaves the others as they were constructed.
    if (!entity.ObjectRef().IsEmpty()) object = entity.ObjectRef();
    if (!entity.SecondPointRef().IsEmpty()) secondPoint = entity.SecondPointRef();
    if (!entity.FirstPointRef().IsEmpty()) firstPoint = entity.FirstPointRef();
}

// The coordinates are compared exactly, without tolerance, so two crossings match only if their
// float values are identical.
bool FSkewSelectObject::IsEqual(const FSkewSelectObject& other) const {
    return crossing.x == other.crossing.x && crossing.y == other.crossing.y &&
           crossing.z == other.crossing.z && firstPoint == other.firstPoint &&
           secondPoint == other.secondPoint && object == other.object;
}

}  // namespace vek
