/*
 * Shows a roadway as an elevation profile, with the distance along the road as x and the elevation
 * as y. FKXDataArcView walks the road's segments with one running station point; each entity's
 * Build takes that point as its left end and moves it on to its right end, so segments have to be
 * built in road order. The same walk widens the stored extents, which BuildAll then corrects and
 * hands out. InterpolatePointAtX goes the other way, from a distance on the profile back to plan
 * coordinates.
 */
#include "scrnenty/arcenty.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kxdraw/kxdraw.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"

namespace vek {

namespace {
constexpr const char* kModule = "FKXDATAS";
constexpr uint32 kStationOutside = 25064;  // "Error Interpolating Arc View Point from ..."
constexpr float32 kFarAway = 9.0e9f;
// The handles of points whose elevation was set in this input, and the erasing pen.
constexpr gdi::COLORREF kFixedHandleColour = gdi::RGB(0, 0, 255);
constexpr gdi::COLORREF kEraseHandleColour = gdi::RGB(255, 255, 255);

// The elevation is already in y at this stage, so the drawing's z is simply 0.
KX_PNT_3D ProfileOf(const FPoint& p) { return {p.x_.Value(), p.y_.Value(), 0.0}; }

// An empty reference, a point that cannot be loaded and a point that is not a roadway point all
// count as not fixed. The flag is read before Release, after which the point must not be touched.
bool IsFixed(const FPointOnDemand& ref) {
    if (ref.IsEmpty()) return false;
    FPoint* point = nullptr;
    if (ref.Get(point) != PtOK || !point) return false;
    const auto* road = dynamic_cast<const FRoadPoint*>(point);
    const bool fixed = road && road->elevationFixed_ == 1;
    point->Release();
    return fixed;
}

// A client context with a solid 1-wide pen of the colour in copy mode, given back at the end.
class PenContext {
public:
    PenContext(FEntityView& view, gdi::COLORREF colour) : view_(view) {
        dc = view.GetClientDC();
        pen_ = gdi::CreatePen(gdi::PS_SOLID, 1, colour);
        if (dc) {
            rop_ = dc->SetROP2(gdi::R2_COPYPEN);
            old_ = dc->SelectObject(pen_);
        }
    }
    ~PenContext() {
        // The old pen goes back before DeleteObject, since GDI does not delete a pen that is still
        // selected into a context. The pen is deleted even when there was no context.
        if (dc) {
            dc->SelectObject(old_);
            dc->SetROP2(rop_);
            view_.ReleaseClientDC(dc);
        }
        gdi::DeleteObject(pen_);
    }
    // A copy would release the same context and delete the same pen a second time.
    PenContext(const PenContext&) = delete;
    PenContext& operator=(const PenContext&) = delete;
    gdi::TDC* dc = nullptr;

private:
    FEntityView& view_;
    gdi::HGDIOBJ pen_, old_ = nullptr;
    int rop_ = gdi::R2_COPYPEN;
};
}  // namespace

// ---- the profile entity --------------------------------------------------------------------

FArcViewRoadwayScreenEntity::FArcViewRoadwayScreenEntity(const FPointOnDemand& first,
                                                         const FPointOnDemand& second,
                                                         FRoadway* roadway, int16 firstSegment)
    : FRoadwayScreenEntity(first, second, roadway, firstSegment) {}

// On entry station is the segment's left end on the profile, on return its right end. The plan
// points p1 and p2 serve for the length, the new elevation and the labels.
void FArcViewRoadwayScreenEntity::Build(FEntityView* view, KX_DATA_AREA* area, FPoint& station,
                                        int16 uflag, int16 draw) {
    if (uflag != KX_ADD || !area) return;
    FPoint* p1 = nullptr;
    FPoint* p2 = nullptr;
    if (!LoadPointsOf<FPolylineObject>(p1, p2, kRoadenty, __LINE__)) return;
    corner1_ = ToKX(*p1);
    corner2_ = ToKX(*p2);
    second_.number_ = station.number_;
    CopyProfile(station, second_);
    // first_ has to be copied before AdvanceStation moves second_, or both ends would coincide.
    first_.number_ = station.number_;
    CopyProfile(second_, first_);
    FKXDataArcView::AdvanceStation(second_, *p1, *p2);
    profile1_ = ProfileOf(first_);
    profile2_ = ProfileOf(second_);
    ForgetDeviceCorners();
    station.number_ = second_.number_;
    CopyProfile(second_, station);

    main_ = MakeLineEntity(profile1_, profile2_, 0, "Road", "BYLAYER");
    Append(area, main_, mainPos_);
    if (main_) {
        AddPointLabels(area, profile1_, *p1, 0, "Road T", "Road N", "BYLAYER");
    }
    // Released only now because the labels above still read p1.
    p1->Release();
    p2->Release();
    if (draw) DrawNow(view, area, {main_, nameLabel_, numberLabel_});
    UpdateDirectionMarks(view, area, draw);
}

// number_ is not copied; Build sets it next to each call.
void FArcViewRoadwayScreenEntity::CopyProfile(const FPoint& from, FPoint& to) {
    to.x_.SetValue(from.x_.Value());
    to.y_.SetValue(from.y_.Value());
    to.z_.SetValue(from.z_.Value());
}

// Adding is refused because it needs the running station, which only Build receives.
void FArcViewRoadwayScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag,
                                         int16 draw) {
    if (uflag == KX_ADD) {
        ScreenEntityAssertion("uflag != KX_ADD", kRoadenty, __LINE__);
        return;
    }
    BeginUpdate(view, area, uflag, draw, kRoadenty, __LINE__);
}

// Each flag chooses, for its end, between a pen of the given colour and the caller's handleDc.
// Returns false, with nothing drawn, when the device corners are not available.
bool FArcViewRoadwayScreenEntity::DrawCornersAndLine(FEntityView* view, gdi::TDC* lineDc,
                                                     gdi::TDC* handleDc, gdi::COLORREF colour,
                                                     bool colourFirst, bool colourSecond) {
    int32 ax, ay, bx, by;
    if (!DeviceCorners(view, ax, ay, bx, by)) return false;
    {
        // The inner scope restores and releases the client context before the line is drawn, so
        // the line uses lineDc's own pen.
        PenContext pen(*view, colour);
        view->DrawHandle(ax, ay, colourFirst ? pen.dc : handleDc);
        view->DrawHandle(bx, by, colourSecond ? pen.dc : handleDc);
    }
    if (lineDc) {
        lineDc->MoveTo(ax, ay);
        lineDc->LineTo(bx, by);
    }
    return true;
}

void FArcViewRoadwayScreenEntity::DrawHandles(FEntityView* view, gdi::TDC* lineDc,
                                              gdi::TDC* handleDc) {
    DrawCornersAndLine(view, lineDc, handleDc, kFixedHandleColour, IsFixed(firstPoint_),
                       IsFixed(secondPoint_));
}

void FArcViewRoadwayScreenEntity::Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC*) {
    // With both flags true handleDc is not used, so null will do. The white handles also paint
    // over whatever lies beneath them, which is why the entities are drawn again afterwards.
    if (!DrawCornersAndLine(view, lineDc, nullptr, kEraseHandleColour, true, true)) return;
    DrawNow(view, nullptr, {main_, nameLabel_, numberLabel_, barb1_, barb2_});
}

// Takes the fraction of s on the profile span and applies it to the plan segment. On a span from
// 100 to 150, s = 110 gives t = 0.2, and a segment from (0, 0) to (30, 40) yields (6, 8). Only x
// and y of out are set, and on failure neither is.
bool FArcViewRoadwayScreenEntity::InterpolatePointAtX(FEntityView*, double s, FPoint& out) {
    double t;
    if (!FractionOnSpan(first_.x_.Value(), second_.x_.Value(), s, t)) {
        MessageBox(nullptr, ApplicationText(kStationOutside), "Arc View Error",
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    FPoint* p1 = nullptr;
    FPoint* p2 = nullptr;
    if (!LoadPoints(p1, p2, kRoadenty, __LINE__)) return false;
    const double x1 = p1->x_.Value(), y1 = p1->y_.Value();
    out.x_.SetValue(static_cast<float32>(x1 + (p2->x_.Value() - x1) * t));
    out.y_.SetValue(static_cast<float32>(y1 + (p2->y_.Value() - y1) * t));
    p1->Release();
    p2->Release();
    return true;
}

// ---- the profile's drawing data ------------------------------------------------------------

FKXDataArcView::FKXDataArcView(FZORDocument* document, TWindow* owner, FRoadway* roadway,
                               FEntityView* view)
    : FKXData(document, owner, view), roadway_(HoldShown(roadway)) {
    // The maximum starts as far below as the minimum above: a profile wholly below elevation
    // 0 gets its true extents.
    if (max_) *max_ = FKXPoint{max_->number, -kFarAway, -kFarAway, -kFarAway};
}

// Adds the plan length to x but replaces y with the second point's elevation: from x = 100, a
// segment from (0, 0) to (30, 40) leads to x = 150.
void FKXDataArcView::AdvanceStation(FPoint& station, const FPoint& first, const FPoint& second) {
    const double dx = double(second.x_.Value()) - first.x_.Value();
    const double dy = double(second.y_.Value()) - first.y_.Value();
    station.x_.SetValue(static_cast<float32>(station.x_.Value() + std::sqrt(dx * dx + dy * dy)));
    station.y_.SetValue(second.z_.Value());
    station.z_.SetValue(0);
}

void FKXDataArcView::FixExtents(FKXPoint& min, FKXPoint& max) {
    // Without any width, as when no segment was built, both axes fall back to a 640 by 480 area.
    if (max.x - KX_TOL(max.x) <= min.x) {
        min = FKXPoint{min.number, 0, 0, 0};
        max = FKXPoint{max.number, 640, 480, 0};
    }
    // A level road has no height to scale by: at elevation 12 throughout, y runs from 12 to 22.
    if (max.y - KX_TOL(max.y) <= min.y) max.y = min.y + 10.0f;
}

void FKXDataArcView::BuildAll(FKXPoint& min, FKXPoint& max) {
    TWaitCursor wait;
    // Builds without drawing, and must run first because it fills the extents used below.
    if (roadway_ && dataArea_) UpdateObject(roadway_.get(), KX_ADD, 1, 0);
    if (min_ && max_) {
        FixExtents(*min_, *max_);
        min = *min_;
        max = *max_;
    }
}

void FKXDataArcView::UpdateObject(FPolylineObject* object, int16 uflag, int16 onlyIfAbsent,
                                  int16 draw) {
    if (!object || !dataArea_) return;
    // A change rebuilds the whole profile, since moving one point shifts the distance of every
    // later one.
    if (uflag == KX_DELETE || uflag == KX_MODIFY) {
        // The base erases and destroys the object's entities, whatever their kind.
        FKXData::UpdateObject(object, KX_DELETE, onlyIfAbsent, draw);
        if (uflag == KX_DELETE) return;
        uflag = KX_ADD;
    }
    if (uflag != KX_ADD || object->GetTypeCode() != kTypeRoadway) return;
    auto* roadway = static_cast<FRoadway*>(object);
    // Declared outside the lambda and captured by reference, so that it carries over from segment
    // to segment.
    FPoint station;
    WalkSegments(object, false, kModule, __LINE__,
                 [&](const FPointOnDemand& previous, const FPointOnDemand& current, bool first) {
                     if (first) {
                         // The station point: the first point's number, its plan x, its
                         // elevation.
                         FPoint* start = nullptr;
                         if (const int16 st = previous.Get(start); st != PtOK) {
                             ReportDBError(owner_, st, kModule, __LINE__);
                             return false;
                         }
                         station.number_ = start->number_;
                         station.x_.SetValue(start->x_.Value());
                         station.y_.SetValue(start->z_.Value());
                         station.z_.SetValue(0);
                         start->Release();
                     }
                     auto* entity =
                         new FArcViewRoadwayScreenEntity(previous, current, roadway, first ? 1 : 0);
                     if (Admit(entity, onlyIfAbsent)) {
                         // Build sets the profile ends, so the extents can be widened only after
                         // it.
                         entity->Build(view_, dataArea_, station, KX_ADD, draw);
                         entity->ExtendExtents(*min_, *max_);
                     }
                     return true;
                 });
}

}  // namespace vek
