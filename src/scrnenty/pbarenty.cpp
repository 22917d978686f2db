#include "scrnenty/pbarenty.h"

#include <cmath>
#include <string>

#include "kxcad/kxgeom2d.h"
#include "kxdraw/kxdraw.h"
#include "nobject/tldesign.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"

namespace vek {

namespace {
constexpr const char* kModule = "PBARENTY";

// An absorptive stretch of the cross section is drawn dashed.
constexpr double kAbsorptive = 1e-7;

template <class T>
T* LoadOwner(const FPolylineObjectOnDemand& ref, int line) {
    FPolylineObject* object = nullptr;
    if (const int16 st = ref.Get(object); st != PtOK) {
        ReportDBError(nullptr, st, kModule, line);
        return nullptr;
    }
    T* typed = dynamic_cast<T*>(object);
    if (!typed) {
        object->Release();
        ReportDBError(nullptr, PtErrWrongClass, kModule, line);
    }
    return typed;
}

// Over-draws the entities in colour 7 when draw is set, before they go.
void OverDraw(FEntityView* view, KX_DATA_AREA* area, std::initializer_list<KX_ENTITY*> entities,
              int16 draw, void (*redraw)(KX_DATA_AREA*, KX_ENTITY*)) {
    if (!draw || !view) return;
    gdi::TDC* dc = view->GetClientDC();
    if (!dc) return;
    gdi::TDC* previous = area->screen ? area->screen->dc : nullptr;
    SetKXDeviceContext(area, dc);
    for (KX_ENTITY* e : entities) redraw(area, e);
    SetKXDeviceContext(area, previous);
    view->ReleaseClientDC(dc);
}

bool RefusedModify(int16 uflag, int line) {
    if (uflag != KX_MODIFY) return false;
    ScreenEntityAssertion("uflag != KX_MODIFY", kModule, line);
    return true;
}
}  // namespace

// ---- analysis location ---------------------------------------------------------------------

FPBReceiverScreenEntity::FPBReceiverScreenEntity(TLReceiver* location, const FPointOnDemand& point)
    : FZORObjectScreenEntity(kEntityTLReceiver, point, point, location) {}

void FPBReceiverScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag,
                                     int16 draw) {
    if (RefusedModify(uflag, __LINE__) || !area) return;
    if (uflag == KX_DELETE) {
        OverDraw(view, area, {main_, nameLabel_, numberLabel_}, draw, Redraw7);
        EraseMainAndLabels(area);
        return;
    }
    if (uflag != KX_ADD) return;
    FPoint* point = nullptr;
    if (const int16 st = firstPoint_.Get(point); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return;
    }
    corner1_ = corner2_ = ToKX(*point);
    ForgetDeviceCorners();
    point->Release();
    TLReceiver* location = LoadOwner<TLReceiver>(object_, __LINE__);
    if (!location) return;
    const KX_PNT_3D& p = corner1_;
    square1_ = {p.x - 1, p.y - 1, p.z};
    square2_ = {p.x + 1, p.y + 1, p.z};
    main_ = MakeSolidEntity(square1_, square2_, 0, "Recv", "BYLAYER");
    mainPos_ = Append(area, main_);
    if (!mainPos_) main_ = nullptr;
    // The location's own number, not its point's.
    const std::string number = std::to_string(location->sequenceNumber_);
    location->Release();
    numberLabel_ = MakeTextEntity({p.x + 2, p.y - 11, p.z}, number.c_str(), 0, "Recv N", "BYLAYER",
                                  10.0, 0, 0);
    numberPos_ = Append(area, numberLabel_);
    if (!numberPos_) numberLabel_ = nullptr;
    if (draw) {
        KX_ENTITY* const entities[] = {main_, numberLabel_};
        DrawNow(view, area, entities, 2);
    }
}

void FPBReceiverScreenEntity::DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    int32 x, y;
    if (!DevicePosition(view, corner1_, x, y)) return;
    if (lineDc) {
        lineDc->MoveTo(x - 1, y);
        lineDc->LineTo(x + 1, y);
    }
    view->DrawHandle(x, y, handleDc);
}

void FPBReceiverScreenEntity::Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    DrawHandles(view, lineDc, handleDc);
    KX_ENTITY* const entities[] = {main_, nameLabel_, numberLabel_};
    DrawNow(view, nullptr, entities, 3);
}

// ---- roadway -------------------------------------------------------------------------------

FPBSourceScreenEntity::FPBSourceScreenEntity(const FPointOnDemand& point, TLSource* source)
    : FZORObjectScreenEntity(kEntityTLSource, point, point, source) {}

void FPBSourceScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) {
    if (RefusedModify(uflag, __LINE__) || !area) return;
    if (uflag == KX_DELETE) {
        OverDraw(view, area,
                 {main_, nameLabel_, numberLabel_, circles_[0], circles_[1], circles_[2]}, draw,
                 Redraw7);
        EraseMainAndLabels(area);
        for (int i = 0; i < 3; ++i) Erase(area, circles_[i], circlePos_[i]);
        return;
    }
    if (uflag != KX_ADD) return;
    FPoint* first = nullptr;
    FPoint* second = nullptr;
    if (!LoadPoints(first, second, kModule, __LINE__)) return;
    const KX_PNT_3D p = ToKX(*first);
    PtString name;
    first->GetName(name);
    const std::string number = std::to_string(first->number_);
    first->Release();
    second->Release();
    TLSource* source = LoadOwner<TLSource>(object_, __LINE__);
    if (!source) return;
    source->Release();
    // The corners span the point and its highest sub-source, where the roadway is picked.
    corner1_ = p;
    corner2_ = {p.x, p.y + kTLSubsourceHeights[2], p.z};
    ForgetDeviceCorners();
    main_ = MakeLineEntity(p, p, 0, "Road", "BYLAYER");
    mainPos_ = Append(area, main_);
    if (!mainPos_) {
        main_ = nullptr;
        return;  // without the point's line nothing else is made
    }
    if (!name.IsEmpty()) {
        nameLabel_ =
            MakeTextEntity({p.x + 1, p.y + 2, p.z}, name.c_str(), 0, "Road T", "BYLAYER", 10, 0, 0);
        namePos_ = Append(area, nameLabel_);
        if (!namePos_) nameLabel_ = nullptr;
    }
    numberLabel_ =
        MakeTextEntity({p.x + 1, p.y - 12, p.z}, number.c_str(), 0, "Road N", "BYLAYER", 10, 0, 0);
    numberPos_ = Append(area, numberLabel_);
    if (!numberPos_) numberLabel_ = nullptr;
    for (int i = 0; i < 3; ++i) {
        circles_[i] =
            MakeCircleEntity({p.x, p.y + kTLSubsourceHeights[i], p.z}, 1, 0, "Road", "BYLAYER");
        circlePos_[i] = Append(area, circles_[i]);
        if (!circlePos_[i]) circles_[i] = nullptr;
    }
    if (draw) {
        KX_ENTITY* const entities[] = {main_,       nameLabel_,  numberLabel_,
                                       circles_[0], circles_[1], circles_[2]};
        DrawNow(view, area, entities, 6);
    }
}

void FPBSourceScreenEntity::DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC*) {
    DrawDeviceLine(view, lineDc, corner1_, corner2_);
}

void FPBSourceScreenEntity::Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    DrawHandles(view, lineDc, handleDc);
    KX_ENTITY* const entities[] = {main_, nameLabel_, numberLabel_};
    DrawNow(view, nullptr, entities, 3);
}

// ---- cross-section segment -----------------------------------------------------------------

FPBSurfaceScreenEntity::FPBSurfaceScreenEntity(const FPointOnDemand& point,
                                               const FPointOnDemand& next, TLSurface* surface)
    : FZORObjectScreenEntity(kEntityTLSurface, point, next, surface) {}

void FPBSurfaceScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag,
                                    int16 draw) {
    if (RefusedModify(uflag, __LINE__) || !area) return;
    if (uflag == KX_DELETE) {
        OverDraw(view, area, {main_, nameLabel_, numberLabel_}, draw, Redraw7);
        EraseMainAndLabels(area);
        return;
    }
    if (uflag != KX_ADD) return;
    FPoint* first = nullptr;
    FPoint* second = nullptr;
    if (!LoadPoints(first, second, kModule, __LINE__)) return;
    TLSurface* surface = LoadOwner<TLSurface>(object_, __LINE__);
    if (!surface) {
        first->Release();
        second->Release();
        return;
    }
    surface->Release();
    corner1_ = ToKX(*first);
    corner2_ = ToKX(*second);
    ForgetDeviceCorners();
    const auto* vertex = dynamic_cast<const TLSurfacePoint*>(first);
    const bool absorptive = vertex && vertex->nrc_ > kAbsorptive;
    PtString name;
    first->GetName(name);
    const std::string number = std::to_string(first->number_);
    first->Release();
    second->Release();
    main_ = MakeLineEntity(corner1_, corner2_, 1, "Brrr", absorptive ? "ABSDASH" : "BYLAYER");
    mainPos_ = Append(area, main_);
    if (!mainPos_) main_ = nullptr;
    const KX_PNT_3D& p = corner1_;
    if (!name.IsEmpty()) {
        nameLabel_ =
            MakeTextEntity({p.x + 1, p.y + 2, p.z}, name.c_str(), 1, "Brrr T", "BYLAYER", 10, 0, 0);
        namePos_ = Append(area, nameLabel_);
        if (!namePos_) nameLabel_ = nullptr;
    }
    numberLabel_ =
        MakeTextEntity({p.x + 1, p.y - 12, p.z}, number.c_str(), 1, "Brrr N", "BYLAYER", 10, 0, 0);
    numberPos_ = Append(area, numberLabel_);
    if (!numberPos_) numberLabel_ = nullptr;
    if (draw) {
        KX_ENTITY* const entities[] = {main_, nameLabel_, numberLabel_};
        DrawNow(view, area, entities, 3);
    }
}

bool FPBSurfaceScreenEntity::ContainsScreenX(FEntityView* view, int32 x, int32) {
    int32 ax, ay, bx, by;
    if (!DevicePosition(view, corner1_, ax, ay) || !DevicePosition(view, corner2_, bx, by))
        return false;
    const int32 lo = std::min(ax, bx), hi = std::max(ax, bx);
    return x >= lo && x < hi;
}

FPointOnDemand FPBSurfaceScreenEntity::PointAtScreenX(FEntityView* view, int32 x, int32) {
    int32 ax, ay, bx, by;
    if (!DevicePosition(view, corner1_, ax, ay) || !DevicePosition(view, corner2_, bx, by))
        return {};
    if (std::abs(x - ax) <= 4) return firstPoint_;
    if (std::abs(x - bx) <= 4) return secondPoint_;
    return {};
}

void FPBSurfaceScreenEntity::ElevationAtX(double h, double& elevation) const {
    const double h1 = corner1_.x, h2 = corner2_.x;
    if (!((h1 <= h && h < h2) || (h2 <= h && h < h1))) return;
    const double t = std::fabs(h2 - h1) > 1e-7 ? (h - h1) / (h2 - h1) : 1.0;
    elevation = corner1_.y + (corner2_.y - corner1_.y) * t;
}

// ---- the design's line in plan -------------------------------------------------------------

FPBDesignScreenEntity::FPBDesignScreenEntity(const FPointOnDemand& first,
                                             const FPointOnDemand& second, TLDesign* design)
    : FZORObjectScreenEntity(kEntityTLDesign, first, second, design) {}

void FPBDesignScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) {
    if (RefusedModify(uflag, __LINE__) || !area) return;
    if (uflag == KX_DELETE) {
        OverDraw(view, area, {main_, offset_}, draw, Redraw7);
        Erase(area, main_, mainPos_);
        Erase(area, offset_, offsetPos_);
        return;
    }
    if (uflag != KX_ADD) return;
    FPoint* first = nullptr;
    FPoint* second = nullptr;
    if (!LoadPoints(first, second, kModule, __LINE__)) return;
    corner1_ = ToKX(*first);
    corner2_ = ToKX(*second);
    ForgetDeviceCorners();
    first->Release();
    second->Release();
    TLDesign* design = LoadOwner<TLDesign>(object_, __LINE__);
    if (!design) return;
    design->Release();
    // One unit off in both plan directions, so that the line reads double.
    const KX_PNT_3D a{corner1_.x + 1, corner1_.y + 1, corner1_.z};
    const KX_PNT_3D b{corner2_.x + 1, corner2_.y + 1, corner2_.z};
    main_ = MakeLineEntity(corner1_, corner2_, 0, "Brrr", "BYLAYER");
    mainPos_ = Append(area, main_);
    if (!mainPos_) main_ = nullptr;
    offset_ = MakeLineEntity(a, b, 0, "Brrr", "BYLAYER");
    offsetPos_ = Append(area, offset_);
    if (!offsetPos_) offset_ = nullptr;
    if (draw) {
        KX_ENTITY* const entities[] = {main_, offset_};
        DrawNow(view, area, entities, 2);
    }
}

void FPBDesignScreenEntity::DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC*) {
    DrawDeviceLine(view, lineDc, corner1_, corner2_);
    DrawDeviceLine(view, lineDc, {corner1_.x + 1, corner1_.y + 1, corner1_.z},
                   {corner2_.x + 1, corner2_.y + 1, corner2_.z});
}

void FPBDesignScreenEntity::Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    DrawHandles(view, lineDc, handleDc);
    KX_ENTITY* const entities[] = {main_, offset_};
    DrawNow(view, nullptr, entities, 2);
}

}  // namespace vek
