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
constexpr const char* kRoadenty = "..\\SCRNENTY\\ROADENTY";
constexpr const char* kModule = "FKXDATAS";
constexpr uint32 kStationOutside = 25064;  // "Error Interpolating Arc View Point from ..."
constexpr int32 kPointPixels = 4;
constexpr float32 kFarAway = 9.0e9f;
// The handles of points whose elevation was set in this input, and the erasing pen.
constexpr gdi::COLORREF kFixedHandleColour = gdi::RGB(0, 0, 255);
constexpr gdi::COLORREF kEraseHandleColour = gdi::RGB(255, 255, 255);

double Planar(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

KX_PNT_3D ProfileOf(const FPoint& p) { return {p.x_.Value(), p.y_.Value(), 0.0}; }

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
        if (dc) {
            dc->SelectObject(old_);
            dc->SetROP2(rop_);
            view_.ReleaseClientDC(dc);
        }
        gdi::DeleteObject(pen_);
    }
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

void FArcViewRoadwayScreenEntity::Build(FEntityView* view, KX_DATA_AREA* area, FPoint& station,
                                        int16 uflag, int16 draw) {
    if (uflag != KX_ADD || !area) return;
    FPoint* p1 = nullptr;
    FPoint* p2 = nullptr;
    if (!LoadPoints(p1, p2, kRoadenty, __LINE__)) return;
    FPolylineObject* roadway = nullptr;
    if (const int16 st = object_.Get(roadway); st != PtOK) {
        ReportDBError(nullptr, st, kRoadenty, __LINE__);
        p1->Release();
        p2->Release();
        return;
    }
    roadway->Release();
    corner1_ = ToKX(*p1);
    corner2_ = ToKX(*p2);
    ForgetDeviceCorners();
    second_.number_ = station.number_;
    CopyProfile(station, second_);
    first_.number_ = station.number_;
    CopyProfile(second_, first_);
    FKXDataArcView::AdvanceStation(second_, *p1, *p2);
    profile1_ = ProfileOf(first_);
    profile2_ = ProfileOf(second_);
    station.number_ = second_.number_;
    CopyProfile(second_, station);

    main_ = MakeLineEntity(profile1_, profile2_, 0, "Road", "BYLAYER");
    mainPos_ = Append(area, main_);
    if (!mainPos_) main_ = nullptr;
    if (main_) {
        PtString name;
        p1->GetName(name);
        if (!name.IsEmpty()) {
            nameLabel_ = MakeTextEntity({profile1_.x + 1.0, profile1_.y + 2.0, 0}, name.c_str(), 0,
                                        "Road T", "BYLAYER", 10.0, 0, 0);
            namePos_ = Append(area, nameLabel_);
            if (!namePos_) nameLabel_ = nullptr;
        }
        const std::string number = std::to_string(p1->number_);
        numberLabel_ = MakeTextEntity({profile1_.x + 1.0, profile1_.y - 12.0, 0}, number.c_str(), 0,
                                      "Road N", "BYLAYER", 10.0, 0, 0);
        numberPos_ = Append(area, numberLabel_);
        if (!numberPos_) numberLabel_ = nullptr;
    }
    p1->Release();
    p2->Release();
    if (draw) {
        KX_ENTITY* const entities[] = {main_, nameLabel_, numberLabel_};
        DrawNow(view, area, entities, 3);
    }
    UpdateDirectionMarks(view, area, draw);
}

void FArcViewRoadwayScreenEntity::CopyProfile(const FPoint& from, FPoint& to) {
    to.x_.SetValue(from.x_.Value());
    to.y_.SetValue(from.y_.Value());
    to.z_.SetValue(from.z_.Value());
}

void FArcViewRoadwayScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag,
                                         int16 draw) {
    if (uflag == KX_MODIFY) {
        ScreenEntityAssertion("uflag != KX_MODIFY", kRoadenty, __LINE__);
        return;
    }
    if (uflag == KX_ADD) {
        ScreenEntityAssertion("uflag != KX_ADD", kRoadenty, __LINE__);
        return;
    }
    if (!area) return;
    UpdateSegmentEntities(view, area, 0, "Road", "Road T", "Road N", "BYLAYER", KX_DELETE, draw,
                          kRoadenty);
    EraseDirectionMarks(view, area, draw);
}

bool FArcViewRoadwayScreenEntity::DeviceProfile(FEntityView* view, int32& ax, int32& ay, int32& bx,
                                                int32& by) const {
    ax = ay = bx = by = 0;
    if (!view) return false;
    if (!view->WorldToDevice(profile1_, ax, ay) || !view->WorldToDevice(profile2_, bx, by)) {
        ax = ay = bx = by = 0;
        return false;
    }
    return true;
}

double FArcViewRoadwayScreenEntity::DistanceToPoint(FEntityView* view, int32 x, int32 y) {
    int32 ax, ay, bx, by;
    DeviceProfile(view, ax, ay, bx, by);
    return ScreenDistanceToSegment(ax, ay, bx, by, x, y);
}

double FArcViewRoadwayScreenEntity::DistanceToNearerCorner(FEntityView* view, int32 x, int32 y) {
    int32 ax, ay, bx, by;
    DeviceProfile(view, ax, ay, bx, by);
    return std::min(Planar(x, y, ax, ay), Planar(x, y, bx, by));
}

bool FArcViewRoadwayScreenEntity::GetDeviceBox(FEntityView* view, int32 (&box)[4]) {
    int32 ax, ay, bx, by;
    if (!DeviceProfile(view, ax, ay, bx, by)) return false;
    box[0] = std::min(ax, bx), box[1] = std::min(ay, by);
    box[2] = std::max(ax, bx), box[3] = std::max(ay, by);
    return true;
}

bool FArcViewRoadwayScreenEntity::IsInRectangle(FEntityView* view, int32 x1, int32 y1, int32 x2,
                                                int32 y2, int16 whole) {
    int32 ax, ay, bx, by;
    DeviceProfile(view, ax, ay, bx, by);
    const KX_RECT_2D r{double(x1), double(y1), double(x2), double(y2)};
    const bool a = PointInRect2D({double(ax), double(ay)}, r);
    const bool b = PointInRect2D({double(bx), double(by)}, r);
    // Without whole the question is the base's "wholly outside": neither point inside.
    return whole ? (a && b) : (!a && !b);
}

void FArcViewRoadwayScreenEntity::ExtendExtents(FKXPoint& min, FKXPoint& max) {
    ExtendExtentsByPoint(profile1_, min, max);
    ExtendExtentsByPoint(profile2_, min, max);
}

void FArcViewRoadwayScreenEntity::GetExtents(FKXPoint& min, FKXPoint& max) {
    min.x = static_cast<float32>(profile1_.x);
    min.y = static_cast<float32>(profile1_.y);
    min.z = static_cast<float32>(profile1_.z);
    max = min;
    ExtendExtentsByPoint(profile2_, min, max);
}

void FArcViewRoadwayScreenEntity::DrawHandles(FEntityView* view, gdi::TDC* lineDc,
                                              gdi::TDC* handleDc) {
    int32 ax, ay, bx, by;
    if (!DeviceProfile(view, ax, ay, bx, by)) return;
    {
        PenContext fixed(*view, kFixedHandleColour);
        view->DrawHandle(ax, ay, IsFixed(firstPoint_) ? fixed.dc : handleDc);
        view->DrawHandle(bx, by, IsFixed(secondPoint_) ? fixed.dc : handleDc);
    }
    if (lineDc) {
        lineDc->MoveTo(ax, ay);
        lineDc->LineTo(bx, by);
    }
}

void FArcViewRoadwayScreenEntity::Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC*) {
    int32 ax, ay, bx, by;
    if (!DeviceProfile(view, ax, ay, bx, by)) return;
    {
        PenContext erase(*view, kEraseHandleColour);
        view->DrawHandle(ax, ay, erase.dc);
        view->DrawHandle(bx, by, erase.dc);
    }
    if (lineDc) {
        lineDc->MoveTo(ax, ay);
        lineDc->LineTo(bx, by);
    }
    KX_ENTITY* const entities[] = {main_, nameLabel_, numberLabel_, barb1_, barb2_};
    DrawNow(view, nullptr, entities, 5);
}

void FArcViewRoadwayScreenEntity::GetLabelPosition(FEntityView*, float32& x, float32& y) {
    x = static_cast<float32>((profile1_.x + profile2_.x) / 2.0);
    y = static_cast<float32>((profile1_.y + profile2_.y) / 2.0);
}

bool FArcViewRoadwayScreenEntity::ContainsScreenX(FEntityView* view, int32 x, int32) {
    int32 ax, ay, bx, by;
    if (!DeviceProfile(view, ax, ay, bx, by)) return false;
    return x >= std::min(ax, bx) && x < std::max(ax, bx);
}

const FPointOnDemand* FArcViewRoadwayScreenEntity::PointAtScreenX(FEntityView* view, int32 x,
                                                                  int32) {
    int32 ax, ay, bx, by;
    if (!DeviceProfile(view, ax, ay, bx, by)) return nullptr;
    if (std::abs(x - ax) <= kPointPixels) return &firstPoint_;
    if (std::abs(x - bx) <= kPointPixels) return &secondPoint_;
    return nullptr;
}

bool FArcViewRoadwayScreenEntity::InterpolatePointAtX(FEntityView*, double s, FPoint& out) {
    const double s1 = first_.x_.Value(), s2 = second_.x_.Value();
    if (!((s1 <= s && s < s2) || (s2 <= s && s < s1))) {
        MessageBox(nullptr, ApplicationText(kStationOutside), "Arc View Error",
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    FPoint* p1 = nullptr;
    FPoint* p2 = nullptr;
    if (!LoadPoints(p1, p2, kRoadenty, __LINE__)) return false;
    const double t = std::fabs(s2 - s1) > 1e-7 ? (s - s1) / (s2 - s1) : 1.0;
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
    : FKXData(document, owner, view), roadway_(roadway) {
    // The maximum starts as far below as the minimum above: a profile wholly below elevation
    // 0 gets its true extents.
    if (max_) *max_ = FKXPoint{max_->number, -kFarAway, -kFarAway, -kFarAway};
    if (roadway_) roadway_->Hold();
}

FKXDataArcView::~FKXDataArcView() {
    if (roadway_) roadway_->Release();
    roadway_ = nullptr;
}

void FKXDataArcView::AdvanceStation(FPoint& station, const FPoint& first, const FPoint& second) {
    const double dx = double(second.x_.Value()) - first.x_.Value();
    const double dy = double(second.y_.Value()) - first.y_.Value();
    station.x_.SetValue(static_cast<float32>(station.x_.Value() + std::sqrt(dx * dx + dy * dy)));
    station.y_.SetValue(second.z_.Value());
    station.z_.SetValue(0);
}

void FKXDataArcView::FixExtents(FKXPoint& min, FKXPoint& max) {
    if (max.x - KX_TOL(max.x) <= min.x) {
        min = FKXPoint{min.number, 0, 0, 0};
        max = FKXPoint{max.number, 640, 480, 0};
    }
    if (max.y - KX_TOL(max.y) <= min.y) max.y = min.y + 10.0f;
}

void FKXDataArcView::BuildAll(FKXPoint& min, FKXPoint& max) {
    TWaitCursor wait;
    if (roadway_ && dataArea_) UpdateObject(roadway_, KX_ADD, 1, 0);
    if (min_ && max_) {
        FixExtents(*min_, *max_);
        min = *min_;
        max = *max_;
    }
}

void FKXDataArcView::UpdateObject(FPolylineObject* object, int16 uflag, int16 onlyIfAbsent,
                                  int16 draw) {
    if (!object || !dataArea_) return;
    if (uflag == KX_DELETE || uflag == KX_MODIFY) {
        // The base erases and destroys the object's entities, whatever their kind.
        FKXData::UpdateObject(object, KX_DELETE, onlyIfAbsent, draw);
        if (uflag == KX_DELETE) return;
        uflag = KX_ADD;
    }
    if (uflag != KX_ADD || object->GetTypeCode() != kTypeRoadway) return;
    auto* roadway = static_cast<FRoadway*>(object);
    FPointOnDemand previous, current;
    int16 st = object->GetFirstPointRef(current);
    FPoint station;
    if (st == PtOK) {
        // The station point: the first point's number, its plan x, its elevation.
        FPoint* first = nullptr;
        st = current.Get(first);
        if (st == PtOK) {
            station.number_ = first->number_;
            station.x_.SetValue(first->x_.Value());
            station.y_.SetValue(first->z_.Value());
            station.z_.SetValue(0);
            first->Release();
        }
    }
    previous = current;
    if (st == PtOK) st = object->GetNextPointRef(current);
    bool firstSegment = true;
    while (st == PtOK) {
        auto* entity =
            new FArcViewRoadwayScreenEntity(previous, current, roadway, firstSegment ? 1 : 0);
        firstSegment = false;
        if (AddEntityToList(*entities_, entity, onlyIfAbsent)) {
            entity->Build(view_, dataArea_, station, KX_ADD, draw);
            entity->ExtendExtents(*min_, *max_);
        } else {
            delete entity;
        }
        previous = current;
        st = object->GetNextPointRef(current);
    }
    object->ResetPointWalk();
    if (st != PtOK && st != kEndOfSet) ReportDBError(owner_, st, kModule, __LINE__);
}

}  // namespace vek
