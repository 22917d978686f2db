/*
 * Fills a drawing with the screen entities of one design and keeps the design's three member lists
 * in step with it. BuildAll walks the lists and passes each member to UpdateObject as an addition,
 * so a full build and a single change share one path. UpdateObject first settles list membership,
 * then erases old entities, and last walks the object's points to place new ones. The inherited
 * extents grow as entities are placed, and are repaired before BuildAll hands them out.
 */
#include "scrnenty/fkxdatap.h"

#include <cmath>

#include "nobject/tldesign.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"
#include "scrnenty/pbarenty.h"

namespace vek {

namespace {
constexpr const char* kModule = "FKXDATAP";

// Walks a member list of the design, handing each member to the visitor; a database error
// is shown and ends the walk.
template <class T, class F>
void ForEachMember(PtOnDemandLSet<T>& list, TWindow* owner, int line, F visit) {
    // The count is read once, so members appended during the walk are not visited.
    const long count = list.GetNum();
    for (long i = 0; i < count; ++i) {
        T* member = nullptr;
        // The index is taken from the list's start on each pass, so the walk does not lean on a
        // current position that a find inside the visitor could move.
        if (const int16 st = list.Get(member, i, PtSTART); st != PtOK) {
            if (st != kEndOfSet) ReportDBError(owner, st, kModule, line);
            return;
        }
        visit(member);
        // The visitor only borrows the member: the reference is given back here, after its last
        // use.
        member->Release();
    }
}
}  // namespace

FKXDataParallelDesign::FKXDataParallelDesign(FZORDocument* document, TWindow* owner,
                                             TLDesign* design, FEntityView* view)
    : FKXData(document, owner, view), design_(HoldShown(design)) {}

void FKXDataParallelDesign::BuildAll(FKXPoint& min, FKXPoint& max) {
    // Without a design or data area, min and max keep the caller's values.
    if (!design_ || !dataArea_) return;
    TWaitCursor wait;
    // A member already drawn is not placed twice, and nothing is painted while the build runs.
    auto add = [this](FPolylineObject* member) { UpdateObject(member, KX_ADD, 1, 0); };
    ForEachMember(design_->receivers_, owner_, __LINE__, add);
    ForEachMember(design_->surfaces_, owner_, __LINE__, add);
    ForEachMember(design_->sources_, owner_, __LINE__, add);
    RepairExtents();
    min = *min_;
    max = *max_;
}

// Null for a foreign type makes UpdateObject ignore the object, which is why the default branches
// of its later switches can take it for a surface.
PtListBase* FKXDataParallelDesign::ListOf(FPolylineObject* object) {
    switch (object->GetTypeCode()) {
        case kTypeTLReceiver:
            return &design_->receivers_;
        case kTypeTLSource:
            return &design_->sources_;
        case kTypeTLSurface:
            return &design_->surfaces_;
        default:
            return nullptr;
    }
}

void FKXDataParallelDesign::UpdateObject(FPolylineObject* object, int16 uflag, int16 onlyIfAbsent,
                                         int16 draw) {
    if (!object || !design_ || !dataArea_) return;
    PtListBase* list = ListOf(object);
    if (!list) return;
    // The list answers by the object's identity, so that the typed finds of the three
    // member lists need not be told apart here.
    auto find = [&]() -> int16 {
        switch (object->GetTypeCode()) {
            case kTypeTLReceiver:
                return design_->receivers_.Find(static_cast<TLReceiver*>(object));
            case kTypeTLSource:
                return design_->sources_.Find(static_cast<TLSource*>(object));
            default:
                return design_->surfaces_.Find(static_cast<TLSurface*>(object));
        }
    };
    // A modified object that the list lacks is appended too, not just an added one.
    if (uflag == KX_ADD || uflag == KX_MODIFY) {
        if (find() != PtOK) {
            int16 st = PtOK;
            switch (object->GetTypeCode()) {
                case kTypeTLReceiver:
                    st = design_->receivers_.Append(static_cast<TLReceiver*>(object));
                    break;
                case kTypeTLSource:
                    st = design_->sources_.Append(static_cast<TLSource*>(object));
                    break;
                default:
                    st = design_->surfaces_.Append(static_cast<TLSurface*>(object));
                    break;
            }
            if (st != PtOK) ReportDBError(owner_, st, kModule, __LINE__);
        }
    }
    // A modification erases the old entities before the new ones are placed; otherwise the
    // only-if-absent test could meet the old ones and reject their replacements.
    if (uflag == KX_MODIFY || uflag == KX_DELETE) {
        FScreenEntityList old;
        FindEntitiesOfObject(old, FPolylineObjectOnDemand(object));
        EraseEntities(old, draw);
        if (uflag == KX_DELETE) {
            if (find() == PtOK) {
                // Remove takes no argument and relies on the find just before it, so no other list
                // call may come between the two.
                if (const int16 st = list->Remove(); st != PtOK)
                    ReportDBError(owner_, st, kModule, __LINE__);
            }
            return;
        }
    } else if (uflag != KX_ADD) {
        return;
    }

    const int16 type = object->GetTypeCode();
    // Receivers and sources have one entity at their first point, so their branches return false
    // to stop the walk. A surface returns true and gets one entity per segment: points A, B, C
    // give A-B and B-C, and a single point gives none.
    WalkSegments(
        object, type != kTypeTLSurface, kModule, __LINE__,
        [&](const FPointOnDemand& previous, const FPointOnDemand& current, bool) {
            switch (type) {
                case kTypeTLReceiver:
                    PlaceEntity(
                        new FPBReceiverScreenEntity(static_cast<TLReceiver*>(object), current),
                        onlyIfAbsent, draw);
                    return false;
                case kTypeTLSource:
                    PlaceEntity(new FPBSourceScreenEntity(current, static_cast<TLSource*>(object)),
                                onlyIfAbsent, draw);
                    return false;
                default:
                    PlaceEntity(new FPBSurfaceScreenEntity(previous, current,
                                                           static_cast<TLSurface*>(object)),
                                onlyIfAbsent, draw);
                    return true;
            }
        });
}

}  // namespace vek
