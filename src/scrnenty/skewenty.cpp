/*
 * Builds the picture of a vertical section, in which x runs along the cut and y is height. Each
 * crossing entity's UpdateSkew loads its segment through BeginSkewUpdate, turns the stored plan
 * crossing into section coordinates, records its extents and puts lines, circles and labels into
 * the data area. All but the ground zones also feed points to the shared list that the ground line
 * is made from. Ground zones instead take the drawing's extents, so they must be updated after the
 * other crossings. The cut line's own plan entity comes last and follows the ordinary Update and
 * Draw path.
 */
#include "scrnenty/skewenty.h"

#include <cmath>
#include <memory>

#include "kxdraw/kxdraw.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"

namespace vek {

namespace {
// The sub-source heights a roadway's section shows, feet above the pavement.
constexpr float32 kSubsourceHeights[3] = {0.0f, 5.0f, 12.0f};
// Half the gap a structure of zero height leaves in the ground line.
constexpr float32 kZeroHeightHalfGap = 2.5f;

bool NearZero(double v) { return std::fabs(v) <= 1e-7; }
// The tolerance grows with the value, so that float32 rounding at large coordinates is forgiven:
// it is 1e-7 at 0 and about 1e-4 at 1000.
double Tol(double v) { return 1e-7 * (1.0 + std::fabs(v)); }

// For points already in section coordinates, where dy is a change of height. What the copy holds
// besides x and y stays as it was in p.
FPoint Offset(const FPoint& p, double dx, double dy) {
    FPoint q(p);
    q.x_.SetValue(static_cast<float32>(p.x_.Value() + dx));
    q.y_.SetValue(static_cast<float32>(p.y_.Value() + dy));
    return q;
}

FPoint AtXY(const FPoint& p, double x, double y) {
    FPoint q(p);
    q.x_.SetValue(static_cast<float32>(x));
    q.y_.SetValue(static_cast<float32>(y));
    return q;
}

// A plan point raised by a height.
FPoint Raised(const FPoint& p, float32 height) {
    // Height is z in the plan but y in the section, so this must be applied before the conversion
    // and Offset after it.
    FPoint q(p);
    q.z_.SetValue(p.z_.Value() + height);
    return q;
}

// Callers add two points for each crossing: the same point twice where the ground runs on
// unbroken, or two different ones for a pavement's edges or a 5.0 gap.
void AddSectionPoint(FSortedSkewPointList& list, const FPoint& point, int16 typeCode) {
    list.Add(std::make_unique<FSortedSkewPoint>(point, typeCode));
}

}  // namespace

// ---- shared parts --------------------------------------------------------------------------

template <class E>
bool TSkewScreenEntity<E>::BeginSkewUpdate(int16 uflag, FLoadedSegment& loaded,
                                           const char* module) {
    // Only adding is supported. Every caller returns at once on a refusal, before it has touched
    // the list or the data area.
    if (uflag != KX_ADD) {
        ScreenEntityAssertion("uflag == KX_ADD", module, __LINE__);
        return false;
    }
    if (!loaded.Load(this->object_, this->firstPoint_, this->secondPoint_, nullptr, module,
                     __LINE__, false))
        return false;
    this->corner1_ = ToKX(*loaded.first);
    this->corner2_ = ToKX(*loaded.second);
    this->ForgetDeviceCorners();
    return true;
}

template <class E>
FPoint TSkewScreenEntity<E>::Converted(FKXDataSkew& data, const FPoint& a, const FPoint& b) const {
    // Works on a copy, so crossing_ stays in plan coordinates and can be converted again. The
    // barrier relies on this: it converts once with the ground ends and once with the raised ones.
    FPoint p(crossing_);
    data.ToSkewCoordinates(p, a, b);
    return p;
}

template <class E>
void TSkewScreenEntity<E>::WidenBy(const FPoint& p) {
    // The old value is passed as a copy because the same point is being written. Both extents must
    // hold a real point beforehand, or the default values would be taken in too.
    minimum_.SetMinimum(FPoint(minimum_), p);
    maximum_.SetMaximum(FPoint(maximum_), p);
}

template <class E>
void TSkewScreenEntity<E>::AddLoose(KX_DATA_AREA* area, KX_ENTITY* entity) {
    this->Append(area, entity);
}

template <class E>
void TSkewScreenEntity<E>::AddMainLine(KX_DATA_AREA* area, const FPoint& from, const FPoint& to,
                                       int16 colour, const char* layer, const char* linetype) {
    // Keeps one line and one list position, so a second call on the same entity would lose track
    // of the first line.
    this->main_ = FScreenEntity::MakeLineEntity(ToKX(from), ToKX(to), colour, layer, linetype);
    this->Append(area, this->main_, this->mainPos_);
}

// ---- barrier -------------------------------------------------------------------------------

void FSkewBarrierScreenEntity::UpdateSkew(FEntityView*, FKXDataSkew& data, int16 uflag,
                                          FSortedSkewPointList& list) {
    FLoadedSegment loaded;
    // The result is null both when loading fails and when the loaded object is not an FBarrier.
    const auto* barrier = BeginSkewUpdate<FBarrier>(uflag, loaded, kBarrenty);
    if (!barrier) return;
    const FPoint* first = loaded.first;
    const FPoint* second = loaded.second;
    const auto* p1 = dynamic_cast<const FBarrierPoint*>(first);
    const auto* p2 = dynamic_cast<const FBarrierPoint*>(second);
    // Each end has its own height; an end that is not a barrier point counts as height 0.
    const float32 h1 = p1 ? p1->height_.Value() : 0.0f;
    const float32 h2 = p2 ? p2->height_.Value() : 0.0f;

    // The ground where the section cuts the barrier, and its top there.
    base_ = Converted(data, *first, *second);
    minimum_ = maximum_ = base_;
    // One end with a height is enough to keep the ground line closed. With both at zero, a base at
    // x 100 leaves a gap from 97.5 to 102.5.
    if (!NearZero(h1) || !NearZero(h2)) {
        AddSectionPoint(list, base_, kTypeBarrier);
        AddSectionPoint(list, base_, kTypeBarrier);
    } else {
        AddSectionPoint(list, Offset(base_, kZeroHeightHalfGap, 0), kTypeBarrier);
        AddSectionPoint(list, Offset(base_, -kZeroHeightHalfGap, 0), kTypeBarrier);
    }
    // The ends are raised before converting, so the top follows the sloping top edge of the
    // segment. With level ground at 100, end heights of 10 and 20 and a crossing halfway along,
    // the top lies at 115.
    topPoint_ = Converted(data, Raised(*first, h1), Raised(*second, h2));

    // Every perturbation step of the first point, from the lowest to the highest.
    const int count = p1 ? p1->stepsUp_ + p1->stepsDown_ + 1 : 1;
    // The deltas come from the first point alone and shift the top at the crossing up or down.
    // Steps are numbered from 1: two up and one down make a count of 4, so i runs from 1 to 4.
    // Without a barrier point there is a single step with no shift.
    const auto step = [&](int i) {
        const float32 delta = p1 ? p1->GetPerturbationDelta(static_cast<int16>(i)) : 0.0f;
        return Offset(topPoint_, 0, delta);
    };
    KX_DATA_AREA* area = data.GetDataArea();
    if (barrier->barrierType_ == kBarrierBerm) {
        const float32 topWidth = barrier->bermTopWidth_.Value();
        const float32 run = barrier->bermRun_, rise = barrier->bermRise_;
        // A run of 0 stands for vertical sides, as a slope of 1000 or more does.
        const float32 slope = run != 0.0f ? rise / run : 1000.0f;
        // One outline for each step, without a centre line; the centre line is drawn only with the
        // outline at the current top.
        for (int i = 1; i <= count; ++i) {
            const FPoint p = step(i);
            WidenBy(p);
            DrawBerm(topWidth, slope, base_, p, *first, *second, data, 1, "Brrr", "BYLAYER", uflag,
                     0);
        }
        WidenBy(topPoint_);
        // A berm of no size at all still shows a top.
        const float32 lastWidth =
            NearZero(h1) && NearZero(h2) && NearZero(topWidth) ? 5.0f : topWidth;
        // The closing 1 asks for the centre line from base to top. A berm makes no main line, so
        // this loose line takes its place.
        DrawBerm(lastWidth, slope, base_, topPoint_, *first, *second, data, 1, "Brrr", "BYLAYER",
                 uflag, 1);
    } else {
        // A wall shows each step as a tick 6.0 wide. The 10.0 bar added after the loop marks the
        // current top and stands out from the ticks by its length.
        for (int i = 1; i <= count; ++i) {
            const FPoint p = step(i);
            // Steps may lie above or below the current top, so each one has to widen the extents.
            WidenBy(p);
            AddLoose(area, MakeLineEntity(ToKX(Offset(p, -3.0, 0)), ToKX(Offset(p, 3.0, 0)), 1,
                                          "Brrr", "BYLAYER"));
        }
        AddMainLine(area, base_, topPoint_, 1, "Brrr", "BYLAYER");
        WidenBy(topPoint_);
        AddLoose(area, MakeLineEntity(ToKX(Offset(topPoint_, -5.0, 0)),
                                      ToKX(Offset(topPoint_, 5.0, 0)), 1, "Brrr", "BYLAYER"));
    }
    AddPointLabels(area, ToKX(base_), *first, 1, "Brrr T", "Brrr N", "BYLAYER");
}

void FSkewBarrierScreenEntity::DrawBerm(float32 topWidth, float32 slope, const FPoint& base,
                                        const FPoint& top, const FPoint& segmentStart,
                                        const FPoint& segmentEnd, FKXDataSkew& data, int16 colour,
                                        const char* layer, const char* linetype, int16,
                                        int16 centreLine) {
    KX_DATA_AREA* area = data.GetDataArea();
    // Half the top width as it appears along the cut, which need not cross the segment at a right
    // angle. It is measured from the centre, hence the use of both tx + l and tx - l.
    const double l = data.SkewWidth(segmentStart, segmentEnd, topWidth / 2.0f);
    const double tx = top.x_.Value(), ty = top.y_.Value(), by = base.y_.Value();
    const auto line = [&](double x1, double y1, double x2, double y2) {
        AddLoose(area, MakeLineEntity(ToKX(AtXY(top, x1, y1)), ToKX(AtXY(top, x2, y2)), colour,
                                      layer, linetype));
    };
    line(tx + l, ty, tx - l, ty);
    // The tolerance lets a top that rounding has put a hair below the base still get its sides. At
    // a base of 100 it is about 0.00001.
    if (!(by - Tol(by) <= ty)) return;  // the top lies below the base: no sides
    double w = l;
    const double s = std::fabs(slope);
    // The sides spread by height over slope. A top width of 4, a height of 10 and a slope of 0.5
    // give a half width at the base of 2 + 20 = 22 before the skew is applied. A slope near 0,
    // which cannot be divided by, or one of about 1000 and more leaves w equal to l, so the sides
    // are vertical.
    if (s > 1e-7 && s < 1000.0 - Tol(1000.0))
        w = data.SkewWidth(segmentStart, segmentEnd,
                           static_cast<float32>(topWidth / 2.0 + (ty - by) / s));
    line(tx + l, ty, tx + w, by);
    line(tx - l, ty, tx - w, by);
    if (centreLine) AddLoose(area, MakeLineEntity(ToKX(base), ToKX(top), colour, layer, linetype));
}

// ---- building rows and tree zones ----------------------------------------------------------

template <class E>
void TSkewHeightScreenEntity<E>::UpdateSkew(FEntityView*, FKXDataSkew& data, int16 uflag,
                                            FSortedSkewPointList& list) {
    // One body serves both kinds; the entity type picks the colour, layers and module name, while
    // the height comes from the loaded object's own class.
    const bool building = this->GetEntityType() == kEntityBuilding;
    const int16 colour = building ? 1 : 3;
    const char* layer = building ? "Bldng" : "TZ";
    const char* nameLayer = building ? "Bldng T" : "TZ T";
    const char* numberLayer = building ? "Bldng N" : "TZ N";
    const char* module = building ? kBldgenty : kTreeenty;
    FLoadedSegment loaded;
    if (!this->BeginSkewUpdate(uflag, loaded, module)) return;
    const FPolylineObject* object = loaded.object;
    const FPoint* first = loaded.first;
    // Stays 0 if the object is neither a building row nor a tree zone, and the crossing is then
    // drawn flat.
    float32 height = 0;
    if (auto* row = dynamic_cast<const FBuilding*>(object)) height = row->averageHeight_.Value();
    if (auto* zone = dynamic_cast<const FTreeZone*>(object)) height = zone->averageHeight_.Value();
    const int16 typeCode = object->GetTypeCode();
    FPoint base = this->Converted(data, *first, *loaded.second);
    FPoint top = Offset(base, 0, height);
    if (!NearZero(height)) {
        AddSectionPoint(list, base, typeCode);
        AddSectionPoint(list, base, typeCode);
    } else {
        AddSectionPoint(list, Offset(base, kZeroHeightHalfGap, 0), typeCode);
        AddSectionPoint(list, Offset(base, -kZeroHeightHalfGap, 0), typeCode);
        // The top must be taken before the base moves. From x 100 this gives 97.5 and 102.5; in
        // the other order the top would come out at 100 and the line would cover only half the
        // gap.
        top = Offset(base, -kZeroHeightHalfGap, 0);
        base = Offset(base, kZeroHeightHalfGap, 0);
    }
    // At zero height the minimum has the larger x. That does no harm, because ExtendExtents and
    // GetExtents take in both as plain points, whatever their order.
    this->minimum_ = base;
    this->maximum_ = top;
    KX_DATA_AREA* area = data.GetDataArea();
    this->AddMainLine(area, base, top, colour, layer, "VEKDASH");
    this->AddPointLabels(area, ToKX(base), *first, colour, nameLayer, numberLayer, "VEKDASH");
}

// ---- terrain lines -------------------------------------------------------------------------

void FSkewElevationLineScreenEntity::UpdateSkew(FEntityView*, FKXDataSkew& data, int16 uflag,
                                                FSortedSkewPointList& list) {
    FLoadedSegment loaded;
    if (!BeginSkewUpdate(uflag, loaded, kEleventy)) return;
    const FPoint* first = loaded.first;
    const FPoint base = Converted(data, *first, *loaded.second);
    // An elevation line has no width or height of its own, so it gives the ground line one place,
    // entered twice.
    AddSectionPoint(list, base, kTypeElevationLine);
    AddSectionPoint(list, base, kTypeElevationLine);
    // The extents double as the ends of the drawn mark: 6.0 high and centred on the ground.
    minimum_ = Offset(base, 0, -3.0);
    maximum_ = Offset(base, 0, 3.0);
    KX_DATA_AREA* area = data.GetDataArea();
    AddMainLine(area, minimum_, maximum_, 3, "EL", "BYLAYER");
    AddPointLabels(area, ToKX(base), *first, 3, "EL T", "EL N", "BYLAYER");
}

// ---- receivers -----------------------------------------------------------------------------

FSkewReceiverScreenEntity::FSkewReceiverScreenEntity(FReceiver* receiver,
                                                     const FPointOnDemand& point,
                                                     const FKXPoint& crossing)
    : TSkewScreenEntity(crossing, receiver, point) {}

void FSkewReceiverScreenEntity::UpdateSkew(FEntityView*, FKXDataSkew& data, int16 uflag,
                                           FSortedSkewPointList& list) {
    // The receiver's point is both ends of its "segment".
    FLoadedSegment loaded;
    const auto* receiver = BeginSkewUpdate<FReceiver>(uflag, loaded, kRecventy);
    if (!receiver) return;
    const FPoint* point = loaded.first;
    // The receiver's own point, not the crossing: it stands where it stands, even off the line.
    FPoint ground(*point);
    // With the same point at both ends, the height used is the receiver's own ground height.
    data.ToSkewCoordinates(ground, *point, *point);
    AddSectionPoint(list, ground, kTypeReceiver);
    AddSectionPoint(list, ground, kTypeReceiver);
    const double x = ground.x_.Value();
    // The receiver's height is counted from its ground, so ground at 100 and a height of 5 put the
    // bar at 105.
    const double top = ground.y_.Value() + receiver->height_.Value();
    minimum_ = ground;
    maximum_ = AtXY(ground, x, top);
    KX_DATA_AREA* area = data.GetDataArea();
    // The bar at the top, 4.0 wide, is the main line; the upright from the ground is kept apart in
    // heightLine_ with its own position.
    AddMainLine(area, AtXY(ground, x - 2.0, top), AtXY(ground, x + 2.0, top), 0, "Recv", "BYLAYER");
    heightLine_ = MakeLineEntity(ToKX(ground), ToKX(maximum_), 0, "Recv", "BYLAYER");
    Append(area, heightLine_, heightLinePos_);
    // The labels stand by the bar's right end; a receiver always shows its name.
    const KX_PNT_3D anchor = ToKX(AtXY(ground, x + 2.0, top));
    const std::string name = receiver->name_.str();
    nameLabel_ = MakeTextEntity({anchor.x + 1.0, anchor.y + 2.0, anchor.z}, name.c_str(), 0,
                                "Recv T", "BYLAYER", 10.0, 0, 0);
    Append(area, nameLabel_, namePos_);
    // Passes the sequence number only, since the name label has already been placed.
    AddPointLabels(area, anchor, {}, receiver->sequenceNumber_, 0, "Recv T", "Recv N", "BYLAYER");
}

// ---- roadways ------------------------------------------------------------------------------

FSkewRoadwayScreenEntity::FSkewRoadwayScreenEntity(const FPointOnDemand& first,
                                                   const FPointOnDemand& second, FRoadway* roadway,
                                                   const FKXPoint& crossing)
    : TSkewScreenEntity(crossing, first, second, roadway, int16{0}) {}

// Despite its name this corner has the greater y. For a pavement at 100 it gives the left edge at
// 112, and maximum_ gives the right edge at 100, so together they span 100 to 112. The 12.0 has to
// match the largest entry of kSubsourceHeights.
FPoint FSkewRoadwayScreenEntity::ExtentMinimum() const { return Offset(minimum_, 0, 12.0); }

void FSkewRoadwayScreenEntity::UpdateSkew(FEntityView*, FKXDataSkew& data, int16 uflag,
                                          FSortedSkewPointList& list) {
    FLoadedSegment loaded;
    const auto* roadway = BeginSkewUpdate<FRoadway>(uflag, loaded, kRoadenty);
    if (!roadway) return;
    const FPoint* first = loaded.first;
    const FPoint* second = loaded.second;
    const FPoint centre = Converted(data, *first, *second);
    // Half the roadway's width as seen along the cut; the edges lie this far on either side of the
    // crossing.
    const double hw = data.SkewWidth(*first, *second, roadway->width_.Value() / 2.0f);
    const double cx = centre.x_.Value(), cy = centre.y_.Value();
    minimum_ = AtXY(centre, cx - hw, cy);
    maximum_ = AtXY(centre, cx + hw, cy);
    // The two points are the pavement's edges, not its centre, so the ground line gets the full
    // width of the road. The pavement is level from edge to edge, at the crossing's height.
    AddSectionPoint(list, minimum_, kTypeRoadway);
    AddSectionPoint(list, maximum_, kTypeRoadway);
    KX_DATA_AREA* area = data.GetDataArea();
    AddMainLine(area, minimum_, maximum_, 0, "Road", "BYLAYER");
    // Marks an edge with an upright 2.0 high. Only its list position is kept, not the entity.
    const auto tick = [&](const FPoint& edge, int32& position) {
        KX_ENTITY* e = MakeLineEntity(ToKX(edge), ToKX(Offset(edge, 0, 2.0)), 0, "Road", "BYLAYER");
        position = Append(area, e);
    };
    tick(minimum_, leftTickPos_);
    tick(maximum_, rightTickPos_);
    for (int i = 0; i < 3; ++i) {
        // The index matches kSubsourceHeights and GetCircle: for a pavement at 100 the centres lie
        // at 100, 105 and 112.
        circles_[i] = MakeCircleEntity(ToKX(AtXY(centre, cx, cy + kSubsourceHeights[i])), 1, 0,
                                       "Road", "BYLAYER");
        Append(area, circles_[i], circlePos_[i]);
    }
    AddPointLabels(area, ToKX(centre), *first, 0, "Road T", "Road N", "BYLAYER");
}

// ---- ground zones --------------------------------------------------------------------------

void FSkewGroundZoneScreenEntity::UpdateSkew(FEntityView*, FKXDataSkew& data, int16 uflag,
                                             FKXPoint& drawingMin, FKXPoint& drawingMax) {
    FLoadedSegment loaded;
    if (!BeginSkewUpdate(uflag, loaded, kGrndenty)) return;
    const FPoint* first = loaded.first;
    const FPoint at = Converted(data, *first, *loaded.second);
    const double x = at.x_.Value();
    // The line takes its height range from the drawing as it stands now, so a crossing added later
    // could reach beyond its ends.
    minimum_ = AtXY(at, x, drawingMin.y);
    maximum_ = AtXY(at, x, drawingMax.y);
    // Only x can widen the drawing here, as the y passed is already its minimum. The line's ends,
    // computed just above, therefore still span the full height. The caller's extents are changed
    // in place.
    ExtendExtentsByPoint({x, drawingMin.y, 0}, drawingMin, drawingMax);
    KX_DATA_AREA* area = data.GetDataArea();
    AddMainLine(area, minimum_, maximum_, 0, "GZ", "BYLAYER");
    AddPointLabels(area, ToKX(minimum_), *first, 0, "GZ T", "GZ N", "BYLAYER");
}

// ---- the cut line in the plan --------------------------------------------------------------

FSkewViewScreenEntity::FSkewViewScreenEntity(const FPointOnDemand& start, const FPointOnDemand& end,
                                             FPolylineObject* line)
    : FDirectedScreenEntity(kEntitySectionLine, start, end, line) {}

void FSkewViewScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) {
    if (!BeginUpdate(view, area, uflag, draw, kSkewenty, __LINE__)) return;
    if (!LoadCorners(kSkewenty, __LINE__)) return;
    main_ = MakeLineEntity(corner1_, corner2_, 0, "EL", "VEKDASH");
    Append(area, main_, mainPos_);
    // The arrowhead has to be added before DrawNow, which is handed its two barbs along with the
    // main line.
    AddArrowhead(area, 0, "EL");
    if (draw) DrawNow(view, area, {main_, barb1_, barb2_});
}

// Draws just the line between the two corners and leaves the handle context unused.
void FSkewViewScreenEntity::DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC*) {
    DrawDeviceLine(view, lineDc, corner1_, corner2_);
}

void FSkewViewScreenEntity::Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) {
    DrawHandles(view, lineDc, handleDc);
    DrawNow(view, nullptr, {main_});
}

// The template members are defined in this source file, so other files can link only against the
// instantiations listed here. A new plan entity type needs its own line, placed after the
// definitions.
template class TSkewScreenEntity<FBarrierScreenEntity>;
template class TSkewScreenEntity<FBuildingScreenEntity>;
template class TSkewScreenEntity<FTreeZoneScreenEntity>;
template class TSkewScreenEntity<FElevationLineScreenEntity>;
template class TSkewScreenEntity<FReceiverScreenEntity>;
template class TSkewScreenEntity<FRoadwayScreenEntity>;
template class TSkewScreenEntity<FGroundZoneScreenEntity>;
template class TSkewHeightScreenEntity<FBuildingScreenEntity>;
template class TSkewHeightScreenEntity<FTreeZoneScreenEntity>;

}  // namespace vek
