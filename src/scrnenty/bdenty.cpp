/*
 * Turns the members of a barrier design into screen entities with stretched elevations, and makes
 * the crosses for its lines of sight. BuildAll walks the design's lists: barriers come through
 * their wrappers, which supply one perturbation per segment, while receivers, buildings and
 * roadways go through UpdateObject, with NewEntity choosing the entity class. An entity's update
 * reads its database objects, makes lines and text, appends them to the shared data area and draws
 * them only when asked. Scaling happens as the drawing is made; stored elevations stay as they
 * are. The line-of-sight crosses are built by a separate call and stay out of the extents.
 */
#include "scrnenty/bdenty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "document/zordoc.h"
#include "kxdraw/kxdraw.h"
#include "nobject/converter.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"

namespace vek {

namespace {
constexpr const char* kModule = "FKXDATAS";
constexpr uint32 kNoSubsourceHeight = 25034;
constexpr uint32 kMembersDeleted = 25615;
constexpr uint32 kDesignBarriersModified = 25671;
constexpr double kX = kDesignExaggeration;

// Copies a reference through its untyped base, so a barrier point reference can serve as a plain
// point reference. Nothing checks the types: the caller must know that the object referred to
// really is a To.
template <class To, class From>
PtOnDemand<To> RefAs(const From& from) {
    PtOnDemand<To> ref;
    static_cast<PtRefBase&>(ref) = from;
    return ref;
}
}  // namespace

// ---- barrier segments ----------------------------------------------------------------------

FBDBarrierScreenEntity::FBDBarrierScreenEntity(const FPointOnDemand& first,
                                               const FPointOnDemand& second,
                                               FPolylineObject* barrier,
                                               const FPerturbOnDemand& perturb)
    : FBarrierScreenEntity(first, second, barrier), perturb_(perturb) {
    // The ground corners and the wall heights in UpdateWithUnits must be stretched by the same
    // factor, or the tops would no longer stand at the right height above the base line.
    zScale_ = kX;
}

// The height text is the one entity this class adds to the inherited ones. Another kept entity
// added here needs its own pointer and position pair in this visit.
void FBDBarrierScreenEntity::ForEachKept(const FKeptVisitor& visit) {
    FBarrierScreenEntity::ForEachKept(visit);
    visit(heightText_, heightTextPos_);
}

// Needs a top line and a device position for both of its ends. The tests stop at the first
// failure, so the four outputs may be unset and must be read only after true.
bool FBDBarrierScreenEntity::TopOnDevice(FEntityView* view, int32& ax, int32& ay, int32& bx,
                                         int32& by) const {
    return top_ && DevicePosition(view, top1_, ax, ay) && DevicePosition(view, top2_, bx, by);
}

double FBDBarrierScreenEntity::DistanceToPoint(FEntityView* view, int32 x, int32 y) {
    const double base = FBarrierScreenEntity::DistanceToPoint(view, x, y);
    int32 ax, ay, bx, by;
    if (!TopOnDevice(view, ax, ay, bx, by)) return base;
    // The nearer of the two edges counts. A point 12 pixels from the base line and 3 from the top
    // edge gives 3.
    return std::min(base, ScreenDistanceToSegment(ax, ay, bx, by, x, y));
}

bool FBDBarrierScreenEntity::GetDeviceBox(FEntityView* view, int32 (&box)[4]) {
    if (!FBarrierScreenEntity::GetDeviceBox(view, box)) return false;
    int32 ax, ay, bx, by;
    if (TopOnDevice(view, ax, ay, bx, by)) {
        // The box runs minimum x, minimum y, maximum x, maximum y, and the top edge can only widen
        // it. Without a top edge the base line's box stands unchanged.
        box[0] = std::min({box[0], ax, bx}), box[1] = std::min({box[1], ay, by});
        box[2] = std::max({box[2], ax, bx}), box[3] = std::max({box[3], ay, by});
    }
    return true;
}

void FBDBarrierScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag,
                                    int16 draw) {
    // This signature carries no unit flag, so the height text is written in the stored feet. The
    // drawing data calls UpdateWithUnits itself to pass the document's units.
    UpdateWithUnits(view, area, uflag, kEnglishUnits, draw);
}

void FBDBarrierScreenEntity::UpdateWithUnits(FEntityView* view, KX_DATA_AREA* area, int16 uflag,
                                             int16 units, int16 draw) {
    if (!BeginUpdate(view, area, uflag, draw, kBarrenty, __LINE__)) return;
    FPoint* first = nullptr;
    FPoint* second = nullptr;
    if (!LoadPoints(first, second, kBarrenty, __LINE__)) return;
    // The holders own the loaded points from here on, so the early returns below need no release
    // of their own.
    PtHolder<FPoint> hold1(first), hold2(second);
    const auto* p1 = dynamic_cast<const FBarrierPoint*>(first);
    const auto* p2 = dynamic_cast<const FBarrierPoint*>(second);
    FPerturb* perturb = nullptr;
    if (const int16 st = perturb_.Get(perturb); st != PtOK) {
        ReportDBError(nullptr, st, kBarrenty, __LINE__);
        return;
    }
    // The step is copied out because the perturbation must not be touched once it has been
    // released.
    const int16 step = perturb->step_;
    perturb->Release();
    // A point that is not a barrier point counts as having no height, here and in the step's delta
    // below.
    const double h1 = p1 ? p1->height_.Value() : 0.0;
    const double h2 = p2 ? p2->height_.Value() : 0.0;
    // Base line and labels at the exaggerated ground.
    UpdateSegmentEntities(view, area, 1, "Brrr", "Brrr T", "Brrr N", "BYLAYER", KX_ADD, 0,
                          kBarrenty);
    if (!main_ && !numberLabel_) return;
    double shown = 0;
    // Step 0 means no wall: no top or verticals are made and the text reads 0.00. Otherwise the
    // first point's delta raises both ends. With heights 10 and 12 and a delta of 2, the tops lie
    // 60 and 70 above the drawn ground and the text reads 12.00.
    if (step != 0) {
        const double d = p1 ? p1->GetPerturbationDelta(step) : 0.0;
        top1_ = {corner1_.x, corner1_.y, corner1_.z + kX * (h1 + d)};
        top2_ = {corner2_.x, corner2_.y, corner2_.z + kX * (h2 + d)};
        AddRaisedLines(area, top1_, top2_, 1, "Brrr", "BYLAYER", {vertical1_, vertical1Pos_},
                       {vertical2_, vertical2Pos_}, {top_, topPos_});
        shown = h1 + d;
    }
    // Only the printed number is converted. The text's position below keeps using the unconverted
    // height, so the units never move the label.
    const double display =
        units == kMetricUnits ? shown * kConversionFactors[3] : shown;  // feet to metres
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", display);
    // The label hangs 14 drawing units under the top at the first corner. A shown height of 12
    // puts it 60 - 14 = 46 above the drawn ground, and a height of 0 puts it 14 below.
    heightText_ = MakeTextEntity({corner1_.x + 1, corner1_.y - 12, corner1_.z + kX * shown - 14},
                                 text, 1, "Brrr", "BYLAYER", 10.0, 0, 0);
    Append(area, heightText_, heightTextPos_);
    if (draw)
        DrawNow(view, area,
                {main_, nameLabel_, numberLabel_, vertical1_, vertical2_, top_, heightText_});
    UpdateDirectionMarks(view, area, draw);
}

// ---- building rows and receivers -----------------------------------------------------------

FBDBuildingScreenEntity::FBDBuildingScreenEntity(const FPointOnDemand& first,
                                                 const FPointOnDemand& second,
                                                 FPolylineObject* building)
    : FBuildingScreenEntity(first, second, building) {
    zScale_ = kX;
}

FBDReceiverScreenEntity::FBDReceiverScreenEntity(FReceiver* receiver, const FPointOnDemand& point)
    : FReceiverScreenEntity(receiver, point) {
    zScale_ = kX;
}

// ---- roadways ------------------------------------------------------------------------------

FBDRoadwayScreenEntity::FBDRoadwayScreenEntity(const FPointOnDemand& first,
                                               const FPointOnDemand& second, FRoadway* roadway,
                                               FBarrierDesign* design, int16 firstSegment)
    : FRoadwayScreenEntity(first, second, roadway, firstSegment), design_(design) {
    zScale_ = kX;
}

// The three subsource entities are appended by this class, so they must be visited here along with
// the inherited ones.
void FBDRoadwayScreenEntity::ForEachKept(const FKeptVisitor& visit) {
    FRoadwayScreenEntity::ForEachKept(visit);
    visit(sub1_, sub1Pos_);
    visit(sub2_, sub2Pos_);
    visit(subsource_, subsourcePos_);
}

void FBDRoadwayScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag,
                                    int16 draw) {
    if (!BeginUpdate(view, area, uflag, draw, kRoadenty, __LINE__)) return;
    UpdateSegmentEntities(view, area, 0, "Road", "Road T", "Road N", "BYLAYER", KX_ADD, 0,
                          kRoadenty);
    if (!main_ && !numberLabel_) return;
    // The height is stretched like the ground: a subsource height of 5 lifts the line by 25.
    // Without a design the second line falls on the roadway itself.
    const double raise = design_ ? kX * design_->subsourceHeight_ : 0.0;
    subsource1_ = {corner1_.x, corner1_.y, corner1_.z + raise};
    subsource2_ = {corner2_.x, corner2_.y, corner2_.z + raise};
    AddRaisedLines(area, subsource1_, subsource2_, 0, "Road", "BYLAYER", {sub1_, sub1Pos_},
                   {sub2_, sub2Pos_}, {subsource_, subsourcePos_});
    if (draw) DrawNow(view, area, {main_, nameLabel_, numberLabel_, sub1_, sub2_, subsource_});
    UpdateDirectionMarks(view, area, draw);
}

// ---- lines of sight ------------------------------------------------------------------------

FLOSScreenEntity::FLOSScreenEntity(const FLosLineOnDemand& line)
    : FScreenEntity(kEntityLineOfSight), line_(line) {}

void FLOSScreenEntity::ForEachKept(const FKeptVisitor& visit) {
    FScreenEntity::ForEachKept(visit);
    visit(zBar_, zPos_);
    visit(xBar_, xPos_);
    visit(yBar_, yPos_);
}

// Two marks are equal when they refer to the same line object. Crosses of different lines stay
// distinct even when they lie at the same place.
bool FLOSScreenEntity::IsEqual(const FScreenEntity& other) const {
    const auto* o = dynamic_cast<const FLOSScreenEntity*>(&other);
    return o && o->GetEntityType() == GetEntityType() && o->line_ == line_;
}

// Takes over the line reference only. The bars and the colour still show the old line until the
// next Update, and a mismatched type leaves this entity unchanged.
FScreenEntity& FLOSScreenEntity::Assign(const FScreenEntity& other) {
    if (other.GetEntityType() != GetEntityType()) {
        ScreenEntityAssertion("this->GetEntityType() == other.GetEntityType()", kLosenty, __LINE__);
        return *this;
    }
    if (const auto* o = dynamic_cast<const FLOSScreenEntity*>(&other)) line_ = o->line_;
    return *this;
}

// The blocked and below-ground bits are tested first and win over the first bit: status 3 gives 3,
// status 1 gives 1, and status 0 falls through to 2.
int16 FLOSScreenEntity::ColourOfStatus(int16 status) {
    // The line-of-sight check's bits: 1 over the top, 2 blocked, 4 below the ground.
    if (status & (2 | 4)) return 3;
    if (status & 1) return 1;
    return 2;
}

void FLOSScreenEntity::Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) {
    if (!BeginUpdate(view, area, uflag, draw, kLosenty, __LINE__)) return;
    FLosLine* line = nullptr;
    if (const int16 st = line_.Get(line); st != PtOK) {
        ReportDBError(nullptr, st, kLosenty, __LINE__);
        return;
    }
    // The line's reserved_ field carries the status bits. Status and crossing point are both read
    // before the release, after which the line must not be used.
    colour_ = ColourOfStatus(line->reserved_);
    const double x = line->atBarrier_.x_.Value(), y = line->atBarrier_.y_.Value();
    const double z = kX * line->atBarrier_.z_.Value();
    line->Release();
    // Each bar is 10 units long. Only the centre's elevation is stretched, not the bar: a crossing
    // at elevation 12 is centred at 60, and its upright bar runs from 65 to 55.
    xBar_ = MakeLineEntity({x + 5, y, z}, {x - 5, y, z}, colour_, "Brrr", "BYLAYER");
    zBar_ = MakeLineEntity({x, y, z + 5}, {x, y, z - 5}, colour_, "Brrr", "BYLAYER");
    yBar_ = MakeLineEntity({x, y + 5, z}, {x, y - 5, z}, colour_, "Brrr", "BYLAYER");
    Append(area, xBar_, xPos_);
    Append(area, zBar_, zPos_);
    Append(area, yBar_, yPos_);
    if (draw) DrawNow(view, area, {zBar_, xBar_, yBar_});
}

// When the line cannot be loaded, x and y keep the caller's values, so the caller should set them
// beforehand.
void FLOSScreenEntity::GetLabelPosition(FEntityView*, float32& x, float32& y) {
    FLosLine* line = nullptr;
    if (const int16 st = line_.Get(line); st != PtOK) {
        ReportDBError(nullptr, st, kLosenty, __LINE__);
        return;
    }
    x = line->atBarrier_.x_.Value();
    y = line->atBarrier_.y_.Value();
    line->Release();
}

// ---- the drawing data ----------------------------------------------------------------------

FKXDataBarrierDesign::FKXDataBarrierDesign(FZORDocument* document, TWindow* owner,
                                           FBarrierDesign* design, FEntityView* view)
    : FKXData(document, owner, view), design_(HoldShown(design)) {}

int16 FKXDataBarrierDesign::Units() const { return document_ ? document_->GetUnits() : 0; }

// Shows one warning per build however many members are gone; BuildAll clears the flag. It is set
// before the box opens, so a call arriving while the box is up returns at once.
void FKXDataBarrierDesign::WarnDeleted() {
    if (deletedWarningShown_) return;
    deletedWarningShown_ = 1;
    MessageBox(owner_, ApplicationText(kMembersDeleted), "Warning", MB_OK);
}

namespace {
// Walks a design's list: deleted members call gone() (and are skipped), the others fn().
// Answers the status that ended the walk (kEndOfSet when it ran to the end).
template <class T, class Gone, class Fn>
int16 WalkList(PtOnDemandLSet<T>& list, Gone&& gone, Fn&& fn) {
    // The count is taken once, so members that a callback appends are not visited. An empty list
    // answers kEndOfSet at once.
    const long count = list.GetNum();
    for (long i = 0; i < count; ++i) {
        T* member = nullptr;
        const int16 st = list.Get(member, i, PtSTART);
        if (st == PtErrNotFound) {
            gone();
            continue;
        }
        // Any status other than a missing member ends the walk and leaves the rest unvisited, so
        // callers must compare the answer with kEndOfSet.
        if (st != PtOK) return st;
        fn(member);
        // The member is released as soon as the callback returns; a callback that needs it longer
        // must take its own reference.
        member->Release();
    }
    return kEndOfSet;
}
}  // namespace

// Without a design or a data area this returns early and leaves min and max untouched.
void FKXDataBarrierDesign::BuildAll(FKXPoint& min, FKXPoint& max) {
    deletedWarningShown_ = 0;
    if (!design_ || !dataArea_) return;
    // A height within 1e-7 of zero only brings a warning; the build carries on, with the subsource
    // lines drawn on the roadways.
    if (std::fabs(design_->subsourceHeight_) <= 1e-7)
        MessageBox(owner_, ApplicationText(kNoSubsourceHeight), "Warning", MB_OK);
    TWaitCursor wait;
    BuildBarrierEntities(KX_ADD);
    auto gone = [this] { WarnDeleted(); };
    auto add = [this](FPolylineObject* member) { UpdateObject(member, KX_ADD, 1, 0); };
    // Both walks finish before the first status is looked at, so a failure among the receivers
    // does not keep the buildings from being drawn.
    for (const int16 st :
         {WalkList(design_->receivers_, gone, add), WalkList(design_->buildings_, gone, add)})
        if (st != kEndOfSet) ReportDBError(owner_, st, kModule, __LINE__);
    BuildRoadwayEntities();
    BuildAttitudeIndicator();
    // The extents must be repaired before they are copied out, since the members have been
    // widening them up to this point.
    RepairExtents();
    min = *min_;
    max = *max_;
}

void FKXDataBarrierDesign::BuildBarrierEntities(int16 uflag) {
    if (!design_) return;
    const int16 st = WalkList(
        design_->wrappers_, [this] { WarnDeleted(); },
        [&](FBarrierWrapper* wrapper) { BuildBarrierWrapperEntities(wrapper, uflag, 0); });
    if (st != kEndOfSet) ReportDBError(owner_, st, kModule, __LINE__);
}

// Answers 1 when the work went through and 0 for a null wrapper or an unreadable barrier. A
// modification erases the old segments and then builds them anew.
int16 FKXDataBarrierDesign::BuildBarrierWrapperEntities(FBarrierWrapper* wrapper, int16 uflag,
                                                        int16 draw) {
    if (!wrapper) return 0;
    FBarrier* barrier = nullptr;
    if (const int16 st = wrapper->barrier_.Get(barrier); st != PtOK) {
        ReportDBError(owner_, st, kModule, __LINE__);
        return 0;
    }
    PtHolder<FBarrier> hold(barrier);
    if (uflag == KX_DELETE || uflag == KX_MODIFY) {
        BuildBarrierSegmentEntities(barrier, wrapper->perturbs_, KX_DELETE, draw);
        if (uflag == KX_DELETE) return 1;
        uflag = KX_ADD;
    }
    // A barrier of n points has n - 1 segments and needs one perturbation for each: 4 points go
    // with 3. The wrapper is stored only if the sync succeeded, while the message appears and the
    // segments are built either way.
    if (barrier->points_.GetNum() != wrapper->perturbs_.GetNum() + 1) {
        // The barrier was edited since the design was made: every step goes back to base.
        if (SyncPerturbSet(wrapper->perturbs_, barrier) == PtOK) {
            if (const int16 st = wrapper->Store(); st != PtOK)
                ReportDBError(owner_, st, kModule, __LINE__);
        }
        MessageBox(owner_, ApplicationText(kDesignBarriersModified), "Error", MB_OK);
    }
    BuildBarrierSegmentEntities(barrier, wrapper->perturbs_, uflag, draw);
    return 1;
}

int16 FKXDataBarrierDesign::BuildBarrierSegmentEntities(FBarrier* barrier,
                                                        FPerturbOnDemandLSet& perturbs, int16 uflag,
                                                        int16 draw) {
    if (!barrier || !dataArea_) return 0;
    if (uflag == KX_DELETE || uflag == KX_MODIFY) {
        FScreenEntityList old;
        // The old entities are found by their barrier, not by segment, so they all go even if the
        // number of points has changed since they were made.
        FindEntitiesOfObject(old, FPolylineObjectOnDemand(barrier));
        EraseEntities(old, draw);
        if (uflag == KX_DELETE) return 1;
        uflag = KX_ADD;
    }
    const long points = barrier->points_.GetNum();
    // A barrier with no point or a single one has no segment, and the loop does not run.
    for (long i = 0; i + 1 < points; ++i) {
        FBarrierPointOnDemand first, second;
        int16 st = barrier->points_.Get(first, i, PtSTART);
        if (st == PtOK) st = barrier->points_.Get(second, i + 1, PtSTART);
        // An unreadable point gives up the whole barrier, leaving the segments already made in
        // place. An unreadable perturbation further down costs only its own segment.
        if (st != PtOK) {
            ReportDBError(owner_, st, kModule, __LINE__);
            return 0;
        }
        FPerturbOnDemand perturb;
        // Covers a set still too short for the barrier, as after a failed sync: segments without a
        // perturbation are not drawn.
        if (i >= perturbs.GetNum()) break;
        if (const int16 pst = perturbs.Get(perturb, i, PtSTART); pst != PtOK) {
            ReportDBError(owner_, pst, kModule, __LINE__);
            continue;
        }
        auto* entity = new FBDBarrierScreenEntity(RefAs<FPoint>(first), RefAs<FPoint>(second),
                                                  barrier, perturb);
        // Only an admitted entity is updated and widens the extents.
        if (Admit(entity, 1)) {
            entity->UpdateWithUnits(view_, dataArea_, KX_ADD, Units(), draw);
            TakeInExtents(entity);
        }
    }
    return 1;
}

// The casts rely on the type code matching the object's class. A receiver needs just one point and
// takes the previous one; types not listed, barriers among them, get no entity.
FScreenEntity* FKXDataBarrierDesign::NewEntity(FPolylineObject* object,
                                               const FPointOnDemand& previous,
                                               const FPointOnDemand& current, bool firstSegment) {
    switch (object->GetTypeCode()) {
        case kTypeReceiver:
            return new FBDReceiverScreenEntity(static_cast<FReceiver*>(object), previous);
        case kTypeRoadway:
            return new FBDRoadwayScreenEntity(previous, current, static_cast<FRoadway*>(object),
                                              design_.get(), firstSegment ? 1 : 0);
        case kTypeBuilding:
            return new FBDBuildingScreenEntity(previous, current, object);
        default:
            return nullptr;
    }
}

void FKXDataBarrierDesign::UpdateObject(FPolylineObject* object, int16 uflag, int16 onlyIfAbsent,
                                        int16 draw) {
    if (!object) return;
    // A barrier segment cannot be drawn without its perturbation, which only the wrapper holds, so
    // a barrier arriving here is a caller's mistake and is refused.
    if (object->GetTypeCode() == kTypeBarrier) {
        ScreenEntityAssertion("FALSE", kModule, __LINE__);
        return;
    }
    FKXData::UpdateObject(object, uflag, onlyIfAbsent, draw);
}

void FKXDataBarrierDesign::BuildRoadwayEntities() {
    if (!design_) return;
    const int16 st = WalkList(
        design_->roadways_, [this] { WarnDeleted(); },
        [this](FRoadway* roadway) { UpdateObject(roadway, KX_ADD, 1, 0); });
    if (st != kEndOfSet) ReportDBError(owner_, st, kModule, __LINE__);
}

// BuildAll does not make these marks, so they need a call of their own. Unlike the member walks, a
// line that is missing counts as an error here and ends the loop.
void FKXDataBarrierDesign::BuildLOSEntities() {
    if (!design_ || !dataArea_) return;
    const long count = design_->losLines_.GetNum();
    for (long i = 0; i < count; ++i) {
        FLosLineOnDemand line;
        if (const int16 st = design_->losLines_.Get(line, i, PtSTART); st != PtOK) {
            ReportDBError(owner_, st, kModule, __LINE__);
            return;
        }
        auto* entity = new FLOSScreenEntity(line);
        if (Admit(entity, 1)) entity->Update(view_, dataArea_, KX_ADD, 0);
    }
}

}  // namespace vek
