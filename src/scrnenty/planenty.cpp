/*
 * Builds the plan-view entities of receivers and of the segments of roadways, barriers, building
 * rows, zones and lines. A segment gets its base line and labels from UpdateSegmentEntities.
 * Raised kinds then add verticals and a top line, and roadways and barriers add an arrowhead and a
 * mark or tick computed from the corners. Each class that keeps further entities extends
 * ForEachKept, calling its base first, so the visitor passes through the whole chain. The receiver
 * also reports where a cut line meets its square, which depends on the corners its Update stored.
 */
#include "scrnenty/planenty.h"

#include <cmath>
#include <string>

#include "kxcad/kxgeom2d.h"
#include "kxdraw/kxdraw.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"

namespace vek {

namespace {
// Length and angle of the arrowhead's barbs, the length in the units of the plan coordinates and
// the angle in degrees.
constexpr double kBarbLength = 5.0;
constexpr double kBarbAngle = 30.0;

// Angles run counterclockwise from the x axis: 90 degrees and distance 5 from (0, 0) lead to (0,
// 5). The height is given separately because the new point need not lie level with the one it
// starts from.
KX_PNT_3D Polar(const KX_PNT_3D& from, double degrees, double distance, double z) {
    const double r = degrees * KX_RAD_PER_DEG;
    return {from.x + distance * std::cos(r), from.y + distance * std::sin(r), z};
}

// Direction in degrees from a to b in plan; 0 for coinciding points.
double Bearing(const KX_PNT_3D& a, const KX_PNT_3D& b) {
    // The result lies between -180 and 180 degrees. Callers add or subtract angles without
    // bringing the sum back into that range, which does no harm because it ends up in a sine and a
    // cosine.
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0 && dy == 0) return 0.0;
    return std::atan2(dy, dx) * KX_DEG_PER_RAD;
}

// Colour and layer names of one plain kind: the line, the name label and the number label each go
// on a layer of their own.
struct PlainStyle {
    int16 colour;
    const char *line, *name, *number;
};

PlainStyle StyleOf(int16 type) {
    switch (type) {
        case kEntityTerrainLine:
            return {3, "EL", "EL T", "EL N"};
        case kEntityGroundZone:
            return {0, "GZ", "GZ T", "GZ N"};
        case kEntityContourZone:
            return {6, "Contr", "Contr T", "Contr N"};
        // Serves DXF polylines and also any type without a case above, so a new plain kind is
        // drawn as DXF until it gets its own case.
        default:
            return {0, "DXF", "DXF T", "DXF N"};
    }
}
}  // namespace

// ---- receiver ------------------------------------------------------------------------------

FReceiverScreenEntity::FReceiverScreenEntity(FReceiver* receiver, const FPointOnDemand& point)
    : FZORObjectScreenEntity(kEntityReceiver, point, point, receiver) {}

// The stem belongs to this class alone, so it is handed to the visitor here, after the entities
// the base keeps.
void FReceiverScreenEntity::ForEachKept(const FKeptVisitor& visit) {
    FZORObjectScreenEntity::ForEachKept(visit);
    visit(stem_, stemPos_);
}

void FReceiverScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) {
    if (!BeginUpdate(view, area, uflag, draw, kRecventy, __LINE__)) return;
    if (!LoadPointCorners(kRecventy, __LINE__)) return;
    FReceiver* receiver = LoadOwner<FReceiver>(kRecventy, __LINE__);
    if (!receiver) return;
    // Only the receiver's own height is multiplied here: with a corner z of 100, a height of 5 and
    // a zScale_ of 2 the top lies at 110. Square and labels are placed at that height, and the
    // stem joins it to the point.
    const double top = corner1_.z + receiver->height_.Value() * zScale_;
    // The half side is 2, so a point at (10, 20) gives the corners (8, 18) and (12, 22).
    // IntersectLine tests against these members later.
    square1_ = {corner1_.x - 2, corner1_.y - 2, top};
    square2_ = {corner1_.x + 2, corner1_.y + 2, top};
    main_ = MakeSolidEntity(square1_, square2_, 0, "Recv", "BYLAYER");
    Append(area, main_, mainPos_);
    const std::string name = receiver->name_.str();
    nameLabel_ = MakeTextEntity({corner1_.x + 3, corner1_.y + 4, top}, name.c_str(), 0, "Recv T",
                                "BYLAYER", 10.0, 0, 0);
    Append(area, nameLabel_, namePos_);
    const std::string number = std::to_string(receiver->sequenceNumber_);
    numberLabel_ = MakeTextEntity({corner1_.x + 3, corner1_.y - 10, top}, number.c_str(), 0,
                                  "Recv N", "BYLAYER", 10.0, 0, 0);
    Append(area, numberLabel_, numberPos_);
    stem_ = MakeLineEntity(corner1_, {corner1_.x, corner1_.y, top}, 0, "Recv", "BYLAYER");
    Append(area, stem_, stemPos_);
    // The receiver is held until here because its name and sequence number are read along the way.
    // The drawing below needs only the entities.
    receiver->Release();
    if (draw) DrawNow(view, area, {main_, nameLabel_, numberLabel_, stem_});
}

void FReceiverScreenEntity::DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    DrawPointHandle(view, lineDc, handleDc, 2);
}

void FReceiverScreenEntity::Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    DrawHandles(view, lineDc, handleDc);
    DrawNow(view, nullptr, {main_, nameLabel_, numberLabel_, stem_});
}

// Tests the cut line against the four sides of the square in plan and stops at the first one met,
// so a line passing through yields one crossing, not two. A segment lying wholly inside the square
// meets no side and gives null. The object returned is newly allocated and passes to the caller.
FSkewSelectObject* FReceiverScreenEntity::IntersectLine(FEntityView*, KX_LINE_2D segment) {
    const double x1 = square1_.x, y1 = square1_.y, x2 = square2_.x, y2 = square2_.y;
    const KX_LINE_2D sides[] = {
        {{x1, y2}, {x2, y2}},  // top
        {{x1, y1}, {x1, y2}},  // left
        {{x2, y1}, {x2, y2}},  // right
        {{x1, y1}, {x2, y1}},  // bottom
    };
    for (const KX_LINE_2D& side : sides) {
        KX_PNT_2D at;
        if (KX_INTERSECT_LS(&segment, &side, &at) == 0) continue;
        FKXPoint centre;
        // The crossing is placed at the centre whichever side was met, so a line that merely clips
        // the square still reports the receiver's own position: x from 8 to 12 gives 10.
        centre.x = static_cast<float32>((x1 + x2) / 2);
        centre.y = static_cast<float32>((y1 + y2) / 2);
        return new FSkewSelectObject(*this, centre);
    }
    return nullptr;
}

// ---- arrowheads ----------------------------------------------------------------------------

void FDirectedScreenEntity::ForEachKept(const FKeptVisitor& visit) {
    FZORObjectScreenEntity::ForEachKept(visit);
    visit(barb1_, barb1Pos_);
    visit(barb2_, barb2Pos_);
}

// Goes through Corner1 and Corner2 rather than the stored members, so the direction follows the
// corners the entity is drawn at.
double FDirectedScreenEntity::Direction() const { return Bearing(Corner1(), Corner2()); }

void FDirectedScreenEntity::AddArrowhead(KX_DATA_AREA* area, int16 colour, const char* layer) {
    // The corners the entity is drawn at: a profile draws its marks in the profile plane.
    const KX_PNT_3D c1 = Corner1(), c2 = Corner2();
    // The bearing is taken backwards, from the second corner to the first, so that the barbs trail
    // behind the tip. For a segment running along the x axis it is 180, the barbs point to 150 and
    // 210 degrees, and their free ends lie about 4.33 behind the tip and 2.5 to either side.
    const double a = Bearing(c2, c1);
    const double d = std::hypot(c2.x - c1.x, c2.y - c1.y);
    // Puts the free ends at the height the segment has one barb length before its tip: from z 0 to
    // z 10 over a plan length of 20 that is 10 - 10 * 5 / 20 = 7.5. A segment shorter than a barb
    // takes the first corner's height, which also keeps a length of zero out of the division.
    const double zb = d >= kBarbLength ? c2.z - (c2.z - c1.z) * kBarbLength / d : c1.z;
    barb1_ =
        MakeLineEntity(Polar(c2, a - kBarbAngle, kBarbLength, zb), c2, colour, layer, "BYLAYER");
    barb2_ =
        MakeLineEntity(Polar(c2, a + kBarbAngle, kBarbLength, zb), c2, colour, layer, "BYLAYER");
    Append(area, barb1_, barb1Pos_);
    Append(area, barb2_, barb2Pos_);
}

// ---- roadway -------------------------------------------------------------------------------

FRoadwayScreenEntity::FRoadwayScreenEntity(const FPointOnDemand& first,
                                           const FPointOnDemand& second, FRoadway* roadway,
                                           int16 firstSegment)
    : FDirectedScreenEntity(kEntityRoadway, first, second, roadway), firstSegment_(firstSegment) {}

void FRoadwayScreenEntity::ForEachKept(const FKeptVisitor& visit) {
    FDirectedScreenEntity::ForEachKept(visit);
    visit(mark_, markPos_);
}

void FRoadwayScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) {
    if (!BeginUpdate(view, area, uflag, draw, kRoadenty, __LINE__)) return;
    // BeginUpdate has been given the caller's uflag, so the segment step is passed KX_ADD instead
    // of the flag.
    UpdateSegmentEntities(view, area, 0, "Road", "Road T", "Road N", "BYLAYER", KX_ADD, draw,
                          kScrnenty);
    if (!main_ && !numberLabel_) return;  // the points could not be loaded
    UpdateDirectionMarks(view, area, draw);
}

void FRoadwayScreenEntity::UpdateDirectionMarks(FEntityView* view, KX_DATA_AREA* area, int16 draw) {
    FRoadway* roadway = LoadOwner<FRoadway>(kRoadenty, __LINE__);
    if (!roadway) return;
    AddArrowhead(area, 0, "Road");
    // The device is the only value needed from the roadway, so it is copied and the roadway
    // released before the mark is made.
    const int16 device = roadway->controlDevice_;
    roadway->Release();
    // The mark stands at the start of the run only; without the firstSegment_ test every segment
    // would repeat it. Both kControlNone and -1 mean that there is no mark.
    if (firstSegment_ && device != kControlNone && device != -1) {
        const double b = Direction();
        const KX_PNT_3D c1 = Corner1();
        switch (device) {
            case kControlStop:
            case kControlSignal:
            case kControlOnramp: {
                const int16 colour = device == kControlStop ? 1 : device == kControlSignal ? 3 : 0;
                // A line across the roadway, 5 units to each side of the first corner. For a
                // direction of 0 degrees it runs from 5 below the corner to 5 above it.
                mark_ = MakeLineEntity(Polar(c1, b - 90, 5.0, c1.z), Polar(c1, b + 90, 5.0, c1.z),
                                       colour, "Road", "BYLAYER");
                break;
            }
            case kControlToll:
                mark_ = MakeTextEntity({c1.x - 5.0, c1.y - 5.0, c1.z}, "$", 0, "Road", "BYLAYER",
                                       10.0, 0, 0);
                break;
            default:
                break;
        }
        Append(area, mark_, markPos_);
    }
    // The line and labels were given the draw flag in the segment step, so only the entities added
    // since then are painted here.
    if (draw) DrawNow(view, area, {barb1_, barb2_, mark_});
}

// ---- raised segments -----------------------------------------------------------------------

void FRaisedScreenEntity::ForEachKept(const FKeptVisitor& visit) {
    FDirectedScreenEntity::ForEachKept(visit);
    visit(vertical1_, vertical1Pos_);
    visit(vertical2_, vertical2Pos_);
    visit(top_, topPos_);
}

bool FRaisedScreenEntity::BuildRaised(FEntityView* view, KX_DATA_AREA* area, int16 colour,
                                      const char* lineLayer, const char* nameLayer,
                                      const char* numberLayer, const char* linetype,
                                      float32 height1, float32 height2, int16 draw,
                                      const char* module) {
    // The draw argument is 0 here because the base line and labels are painted below together with
    // the raised lines. Passing draw on would paint them twice.
    UpdateSegmentEntities(view, area, colour, lineLayer, nameLayer, numberLayer, linetype, KX_ADD,
                          0, module);
    // With neither line nor number label there is no base to raise. The barrier's Update relies on
    // the false result to leave out its arrowhead and tick.
    if (!main_ && !numberLabel_) return false;
    // The heights are added just as they are passed: a corner at z 100 with a height of 12 has its
    // top at 112. Two different heights give a sloping top line.
    top1_ = {corner1_.x, corner1_.y, corner1_.z + height1};
    top2_ = {corner2_.x, corner2_.y, corner2_.z + height2};
    AddRaisedLines(area, top1_, top2_, colour, lineLayer, linetype, {vertical1_, vertical1Pos_},
                   {vertical2_, vertical2Pos_}, {top_, topPos_});
    if (draw) DrawNow(view, area, {main_, nameLabel_, numberLabel_, vertical1_, vertical2_, top_});
    return true;
}

// ---- barrier -------------------------------------------------------------------------------

FBarrierScreenEntity::FBarrierScreenEntity(const FPointOnDemand& first,
                                           const FPointOnDemand& second, FPolylineObject* barrier)
    : FRaisedScreenEntity(kEntityBarrier, first, second, barrier) {}

void FBarrierScreenEntity::ForEachKept(const FKeptVisitor& visit) {
    FRaisedScreenEntity::ForEachKept(visit);
    visit(tick_, tickPos_);
}

void FBarrierScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) {
    if (!BeginUpdate(view, area, uflag, draw, kBarrenty, __LINE__)) return;
    // The heights are the barrier points' own.
    FPoint* first = nullptr;
    FPoint* second = nullptr;
    if (!LoadPointsOf<FPolylineObject>(first, second, kBarrenty, __LINE__)) return;
    // A point of another type gives null and counts as height 0, which leaves the top on the base
    // line at that end.
    const auto* p1 = dynamic_cast<const FBarrierPoint*>(first);
    const auto* p2 = dynamic_cast<const FBarrierPoint*>(second);
    const float32 h1 = p1 ? p1->height_.Value() : 0.0f;
    const float32 h2 = p2 ? p2->height_.Value() : 0.0f;
    // Both heights have been copied by now. p1 and p2 refer to the same objects as first and
    // second, so none of the four may be used after the releases.
    first->Release();
    second->Release();
    if (!BuildRaised(view, area, 1, "Brrr", "Brrr T", "Brrr N", "BYLAYER", h1, h2, draw, kBarrenty))
        return;
    UpdateDirectionMarks(view, area, draw);
}

void FBarrierScreenEntity::UpdateDirectionMarks(FEntityView* view, KX_DATA_AREA* area, int16 draw) {
    AddArrowhead(area, 1, "Brrr");
    const double b = Direction();
    // The tick reaches 2.5 units to each side of the first corner, at right angles to the segment.
    // For a direction of 90 degrees its ends lie at angles 0 and 180, that is right and left of
    // the corner.
    tick_ = MakeLineEntity(Polar(corner1_, b - 90, 2.5, corner1_.z),
                           Polar(corner1_, b + 90, 2.5, corner1_.z), 1, "Brrr", "BYLAYER");
    Append(area, tick_, tickPos_);
    if (draw) DrawNow(view, area, {barb1_, barb2_, tick_});
}

// ---- building rows and tree zones ----------------------------------------------------------

FAverageHeightScreenEntity::FAverageHeightScreenEntity(int16 type, const FPointOnDemand& first,
                                                       const FPointOnDemand& second,
                                                       FPolylineObject* object)
    : FRaisedScreenEntity(type, first, second, object) {}

// The entity type selects the module name and the drawing style, while the class of the loaded
// object decides where the height comes from. No arrowhead is made for these kinds, so the
// inherited barb members stay null and ForEachKept passes them on as such.
void FAverageHeightScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag,
                                        int16 draw) {
    const bool building = GetEntityType() == kEntityBuilding;
    const char* module = building ? kBldgenty : kTreeenty;
    if (!BeginUpdate(view, area, uflag, draw, module, __LINE__)) return;
    FPolylineObject* object = LoadOwner<FPolylineObject>(module, __LINE__);
    if (!object) return;
    float32 height = 0;
    // An object that is neither a building row nor a tree zone keeps the height 0, and its top
    // then falls on the base line.
    if (auto* row = dynamic_cast<FBuilding*>(object)) height = row->averageHeight_.Value();
    if (auto* zone = dynamic_cast<FTreeZone*>(object)) height = zone->averageHeight_.Value();
    object->Release();
    // One scaled height serves both ends, so the top runs parallel to the base: an average of 20
    // with a zScale_ of 2 raises both ends by 40.
    height = static_cast<float32>(height * zScale_);
    if (building)
        BuildRaised(view, area, 1, "Bldng", "Bldng T", "Bldng N", "VEKDASH", height, height, draw,
                    module);
    else
        BuildRaised(view, area, 3, "TZ", "TZ T", "TZ N", "VEKDASH", height, height, draw, module);
}

// ---- plain segments ------------------------------------------------------------------------

FPlainSegmentScreenEntity::FPlainSegmentScreenEntity(int16 type, const FPointOnDemand& first,
                                                     const FPointOnDemand& second,
                                                     FPolylineObject* object)
    : FZORObjectScreenEntity(type, first, second, object) {}

void FPlainSegmentScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag,
                                       int16 draw) {
    const PlainStyle style = StyleOf(GetEntityType());
    // Here the caller's uflag goes straight to the segment step, with no BeginUpdate before it,
    // because a plain segment adds no entities of its own afterwards.
    UpdateSegmentEntities(view, area, style.colour, style.line, style.name, style.number, "BYLAYER",
                          uflag, draw, kScrnenty);
}

}  // namespace vek
