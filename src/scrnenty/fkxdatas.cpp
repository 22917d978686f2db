/*
 * Draws a section along the line from start_ to end_ out of a list of crossings. BuildAll loads
 * each crossing's object and lets CreateSkewEntity make its entity, which adds to the extents and
 * to a shared list of sorted points. Ground zones are updated in a second pass, because they need
 * the extents the other entities leave. The sorted points then become the ground line, and the
 * repaired extents go back to the caller.
 */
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
}  // namespace

// ---- the drawing data ----------------------------------------------------------------------

FKXDataSkew::FKXDataSkew(FZORDocument* document, TWindow* owner, FEntityView* view,
                         const FSkewCrossingList* crossings, const FPoint& start, const FPoint& end)
    : FKXData(document, owner, view), start_(start), end_(end), crossings_(crossings) {
    // The numbers are set explicitly, so they match the arguments' whatever copying an FPoint does
    // with them.
    start_.number_ = start.number_;
    end_.number_ = end.number_;
}

FKXDataSkew::~FKXDataSkew() = default;

// A section is built only as a whole from its crossings; an update of a single object asserts.
void FKXDataSkew::UpdateObject(FPolylineObject*, int16, int16, int16) {
    ScreenEntityAssertion("FALSE", kModule, __LINE__);
}

void FKXDataSkew::ToSkewCoordinates(FPoint& point, const FPoint& segmentStart,
                                    const FPoint& segmentEnd) {
    // The qualifier is needed, since the plain name would find this member instead of the free
    // function. The warned_ flag is carried from call to call and cleared at the start of each
    // build.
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
    // The first reporting entity overwrites the extents and later ones widen them: heights 3..8
    // followed by 5..12 give 3..12.
    if (!haveExtents_) {
        entity->GetExtents(*min_, *max_);
        haveExtents_ = true;
    } else {
        entity->ExtendExtents(*min_, *max_);
    }
}

void FKXDataSkew::CreateSkewEntity(FPolylineObject* object, const FSkewSelectObject& crossing,
                                   FSortedSkewPointList& list, int16 uflag, int16 onlyIfAbsent) {
    // Nothing but an addition is handled; other flags leave the section as it is.
    if (!object || uflag != KX_ADD) return;
    FScreenEntity* entity = nullptr;
    const FKXPoint& at = crossing.crossing;
    // A receiver is placed by its first point alone, while the other kinds take both ends of the
    // crossed segment.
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
    if (!Admit(entity, onlyIfAbsent)) return;
    // Admit has deleted a rejected entity, so it may be used only from here on. The update
    // receives the point list from which BuildGroundLine later draws.
    if (auto* update = dynamic_cast<FSkewUpdate*>(entity))
        update->UpdateSkew(view_, *this, uflag, list);
    TakeExtents(entity);
}

// Returns 0 only for an empty list; 1 does not promise that a line was drawn.
int16 FKXDataSkew::BuildGroundLine(const FSortedSkewPointList& list) {
    if (list.IsEmpty()) return 0;
    // The first point is never used: each crossing adds a pair, so the lines join one
    // crossing's second point to the next one's first.
    for (std::size_t i = 1; i + 1 < list.Size(); i += 2) {
        // With six points the lines are 1-2 and 3-4, and points 0 and 5 stay unused. Two points,
        // from a single crossing, give no line.
        const FSortedSkewPoint& a = list[i];
        const FSortedSkewPoint& b = list[i + 1];
        KX_ENTITY* line = MakeLineEntity(ToKX(a), ToKX(b), 3, "EL", "BYLAYER", __LINE__);
        if (!line) continue;
        // A line the data area did not take still belongs to this code, so it is purged and not
        // counted.
        if (KX_UPDATE_ENTITY_LIST(dataArea_, KX_ADD, 0, line) <= 0) {
            KX_PURGE_ENTITY(line);
            continue;
        }
        ++groundLines_;
    }
    return 1;
}

// The repair comes second because it corrects what the recomputation yields.
void FKXDataSkew::RecomputeSkewExtents() {
    RecomputeExtents();
    RepairExtents();
}

void FKXDataSkew::BuildAll(FKXPoint& min, FKXPoint& max) {
    // With no crossings or no data area, min and max keep the caller's values.
    if (!crossings_ || crossings_->empty() || !dataArea_) return;
    TWaitCursor wait;
    // State of an earlier build is cleared first: a haveExtents_ left true would make the new
    // crossings widen the old extents instead of replacing them.
    warned_ = false;
    haveExtents_ = false;
    groundLines_ = 0;
    FSortedSkewPointList list;
    for (const auto& crossing : *crossings_) {
        if (!crossing) continue;
        FLoadedSegment loaded;
        // A crossing whose segment does not load is skipped, and the rest of the section is still
        // built.
        if (!loaded.Load(crossing->object, crossing->firstPoint, crossing->secondPoint, owner_,
                         kModule, __LINE__, true))
            continue;
        CreateSkewEntity(loaded.object, *crossing, list, KX_ADD, 1);
    }
    if (!entities_->empty()) {
        if (haveExtents_) {
            // A tenth of the height is added above and below, measured once before either edge
            // moves: 10..30 gives a margin of 2 and becomes 8..32.
            const float32 a = (max_->y - min_->y) * 0.1f;
            max_->y += a;
            min_->y -= a;
        } else {
            // Only ground zones: nothing gives a height, so the default drawing area.
            *min_ = {min_->number, 0, 0, 0};
            *max_ = {max_->number, 640, 480, 0};
        }
        // This pass must follow the margin, since the zones are updated with the extents as they
        // stand now.
        for (FScreenEntity* entity : *entities_)
            if (entity->GetEntityType() == kEntityGroundZone)
                if (auto* zone = dynamic_cast<FSkewGroundZoneScreenEntity*>(entity))
                    zone->UpdateSkew(view_, *this, KX_ADD, *min_, *max_);
    }
    // The ground line waits until every crossing has added its points, because it joins neighbours
    // in the finished list.
    BuildGroundLine(list);
    list.Flush();
    // A flat section gets no margin above, as a tenth of zero is zero, so its missing height is
    // supplied here before the extents are copied out.
    RepairExtents();
    min = *min_;
    max = *max_;
}

}  // namespace vek
