/*
 * Builds the screen entities of a parallel-barrier cross section and of its line in plan. Each
 * Update begins with BeginUpdate, loads the points or the owner, and releases every loaded object
 * once its values are read. What it makes is kept in members and handed to Append together with a
 * position member, and is painted only when draw is set. Draw puts the handles down first and then
 * paints kept entities again without a data area. The corners stored by Update also serve the
 * handles and the interpolation, so Update has to come first.
 */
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
}  // namespace

// ---- analysis location ---------------------------------------------------------------------

FPBReceiverScreenEntity::FPBReceiverScreenEntity(TLReceiver* location, const FPointOnDemand& point)
    : FZORObjectScreenEntity(kEntityTLReceiver, point, point, location) {}

// The square reaches one unit to each side of the point: a point at (10, 5) gives the corners (9,
// 4) and (11, 6). The label starts at (12, -6), right of the point and below it.
void FPBReceiverScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag,
                                     int16 draw) {
    if (!BeginUpdate(view, area, uflag, draw, kModule, __LINE__)) return;
    if (!LoadPointCorners(kModule, __LINE__)) return;
    TLReceiver* location = LoadOwner<TLReceiver>(kModule, __LINE__);
    // Leaving here comes before the first Append, so a location that fails to load gets neither
    // square nor number.
    if (!location) return;
    const KX_PNT_3D& p = corner1_;
    square1_ = {p.x - 1, p.y - 1, p.z};
    square2_ = {p.x + 1, p.y + 1, p.z};
    main_ = MakeSolidEntity(square1_, square2_, 0, "Recv", "BYLAYER");
    Append(area, main_, mainPos_);
    // The location's own number, not its point's.
    const std::string number = std::to_string(location->sequenceNumber_);
    // The number already sits in its own string, so the location can go before the label is made.
    // It must not be used below this line.
    location->Release();
    numberLabel_ = MakeTextEntity({p.x + 2, p.y - 11, p.z}, number.c_str(), 0, "Recv N", "BYLAYER",
                                  10.0, 0, 0);
    Append(area, numberLabel_, numberPos_);
    if (draw) DrawNow(view, area, {main_, numberLabel_});
}

void FPBReceiverScreenEntity::DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    DrawPointHandle(view, lineDc, handleDc, 1);
}

void FPBReceiverScreenEntity::Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    DrawHandles(view, lineDc, handleDc);
    DrawNow(view, nullptr, {main_, nameLabel_, numberLabel_});
}

// ---- roadway -------------------------------------------------------------------------------

FPBSourceScreenEntity::FPBSourceScreenEntity(const FPointOnDemand& point, TLSource* source)
    : FZORObjectScreenEntity(kEntityTLSource, point, point, source) {}

// A kept entity reaches the visitor only if it is passed here with its own position. Another
// entity member in this class needs its own visit as well, after the base has handed over the
// common ones.
void FPBSourceScreenEntity::ForEachKept(const FKeptVisitor& visit) {
    FZORObjectScreenEntity::ForEachKept(visit);
    for (int i = 0; i < 3; ++i) visit(circles_[i], circlePos_[i]);
}

// Loading yields both points of the source, and both have to be released, though the first alone
// gives the position, name and number.
void FPBSourceScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) {
    if (!BeginUpdate(view, area, uflag, draw, kModule, __LINE__)) return;
    FPoint* first = nullptr;
    FPoint* second = nullptr;
    if (!LoadPointsOf<TLSource>(first, second, kModule, __LINE__)) return;
    // Position, name and number are copied out now because the entities are made after both points
    // are released.
    const KX_PNT_3D p = ToKX(*first);
    PtString name;
    first->GetName(name);
    const int number = first->number_;
    first->Release();
    second->Release();
    // The corners span the point and its highest sub-source, where the roadway is picked.
    corner1_ = p;
    corner2_ = {p.x, p.y + kTLSubsourceHeights[2], p.z};
    ForgetDeviceCorners();
    // Start and end are the same point, so the line has no length: it marks the point and stands
    // as the main entity that the check below relies on.
    main_ = MakeLineEntity(p, p, 0, "Road", "BYLAYER");
    Append(area, main_, mainPos_);
    if (!main_) return;  // without the point's line nothing else is made
    AddPointLabels(area, p, name, number, 0, "Road T", "Road N", "BYLAYER");
    // The circles have radius 1 and sit straight above the point: the heights are added to y, the
    // vertical axis of the section, while x and z stay the point's.
    for (int i = 0; i < 3; ++i) {
        circles_[i] =
            MakeCircleEntity({p.x, p.y + kTLSubsourceHeights[i], p.z}, 1, 0, "Road", "BYLAYER");
        Append(area, circles_[i], circlePos_[i]);
    }
    if (draw)
        DrawNow(view, area,
                {main_, nameLabel_, numberLabel_, circles_[0], circles_[1], circles_[2]});
}

// The handle is the upright line between the two corners Update stored, so it covers the same span
// as the pick.
void FPBSourceScreenEntity::DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC*) {
    DrawDeviceLine(view, lineDc, corner1_, corner2_);
}

void FPBSourceScreenEntity::Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    DrawHandles(view, lineDc, handleDc);
    DrawNow(view, nullptr, {main_, nameLabel_, numberLabel_});
}

// ---- cross-section segment -----------------------------------------------------------------

FPBSurfaceScreenEntity::FPBSurfaceScreenEntity(const FPointOnDemand& point,
                                               const FPointOnDemand& next, TLSurface* surface)
    : FZORObjectScreenEntity(kEntityTLSurface, point, next, surface) {}

// The first point describes the whole segment: its absorption, name and number are used, while the
// second point gives only the far end.
void FPBSurfaceScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag,
                                    int16 draw) {
    if (!BeginUpdate(view, area, uflag, draw, kModule, __LINE__)) return;
    FPoint* first = nullptr;
    FPoint* second = nullptr;
    if (!LoadPointsOf<TLSurface>(first, second, kModule, __LINE__)) return;
    corner1_ = ToKX(*first);
    corner2_ = ToKX(*second);
    ForgetDeviceCorners();
    // The cast gives null for a point of another type, and the segment then counts as not
    // absorptive. The pointer refers to the same object as first, so nrc_ must be read before the
    // release.
    const auto* vertex = dynamic_cast<const TLSurfacePoint*>(first);
    // An nrc_ of 0.05 draws the segment dashed, while 0 or a rounding remainder such as 1e-9 keeps
    // the layer's own line type.
    const bool absorptive = vertex && vertex->nrc_ > kAbsorptive;
    PtString name;
    first->GetName(name);
    const int number = first->number_;
    first->Release();
    second->Release();
    main_ = MakeLineEntity(corner1_, corner2_, 1, "Brrr", absorptive ? "ABSDASH" : "BYLAYER");
    Append(area, main_, mainPos_);
    AddPointLabels(area, corner1_, name, number, 1, "Brrr T", "Brrr N", "BYLAYER");
    if (draw) DrawNow(view, area, {main_, nameLabel_, numberLabel_});
}

// Only the horizontal device position counts. The y argument is ignored, so a position at any
// height above or below a corner still finds it.
FPointOnDemand FPBSurfaceScreenEntity::PointAtScreenX(FEntityView* view, int32 x, int32) {
    const FPointOnDemand* corner = CornerAtScreenX(view, x);
    return corner ? *corner : FPointOnDemand{};
}

// With corners (0, 2) and (10, 6), h = 4 gives t = 0.4 and the elevation 2 + 4 * 0.4 = 3.6. At h =
// 10 nothing is written, which leaves that position to a segment starting there. An upright
// segment has an empty span and never writes, so the caller must set elevation beforehand.
void FPBSurfaceScreenEntity::ElevationAtX(double h, double& elevation) const {
    double t;
    if (FractionOnSpan(corner1_.x, corner2_.x, h, t))
        elevation = corner1_.y + (corner2_.y - corner1_.y) * t;
}

// ---- the design's line in plan -------------------------------------------------------------

FPBDesignScreenEntity::FPBDesignScreenEntity(const FPointOnDemand& first,
                                             const FPointOnDemand& second, TLDesign* design)
    : FZORObjectScreenEntity(kEntityTLDesign, first, second, design) {}

void FPBDesignScreenEntity::ForEachKept(const FKeptVisitor& visit) {
    FZORObjectScreenEntity::ForEachKept(visit);
    visit(offset_, offsetPos_);
}

void FPBDesignScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) {
    if (!BeginUpdate(view, area, uflag, draw, kModule, __LINE__)) return;
    if (!LoadCorners(kModule, __LINE__)) return;
    // The design is loaded only to make sure that it can be: none of its values are used, so it is
    // released at once, and the lines come from the corners alone.
    TLDesign* design = LoadOwner<TLDesign>(kModule, __LINE__);
    if (!design) return;
    design->Release();
    // One unit off in both plan directions, so that the line reads double.
    const KX_PNT_3D a{corner1_.x + 1, corner1_.y + 1, corner1_.z};
    // The second line keeps the height of the first: a corner at (10, 20) is repeated at (11, 21)
    // with the same z.
    const KX_PNT_3D b{corner2_.x + 1, corner2_.y + 1, corner2_.z};
    main_ = MakeLineEntity(corner1_, corner2_, 0, "Brrr", "BYLAYER");
    Append(area, main_, mainPos_);
    offset_ = MakeLineEntity(a, b, 0, "Brrr", "BYLAYER");
    Append(area, offset_, offsetPos_);
    if (draw) DrawNow(view, area, {main_, offset_});
}

// The offset of one unit is worked out again here rather than read from offset_. A change to it in
// Update has to be made here too, or the handles leave the double line.
void FPBDesignScreenEntity::DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC*) {
    DrawDeviceLine(view, lineDc, corner1_, corner2_);
    DrawDeviceLine(view, lineDc, {corner1_.x + 1, corner1_.y + 1, corner1_.z},
                   {corner2_.x + 1, corner2_.y + 1, corner2_.z});
}

void FPBDesignScreenEntity::Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    DrawHandles(view, lineDc, handleDc);
    DrawNow(view, nullptr, {main_, offset_});
}

}  // namespace vek
