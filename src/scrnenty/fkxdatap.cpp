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

// Nothing was drawn when the maximum still lies below the minimum.
bool NothingDrawn(float32 min, float32 max) { return max + 1e-7 * std::fabs(max) + 1e-7 < min; }
bool NoWidth(float32 min, float32 max) { return max - (1e-7 + 1e-7 * std::fabs(max)) <= min; }

// Walks a member list of the design, handing each member to the visitor; a database error
// is shown and ends the walk.
template <class T, class F>
void ForEachMember(PtOnDemandLSet<T>& list, TWindow* owner, int line, F visit) {
    const long count = list.GetNum();
    for (long i = 0; i < count; ++i) {
        T* member = nullptr;
        if (const int16 st = list.Get(member, i, PtSTART); st != PtOK) {
            if (st != kEndOfSet) ReportDBError(owner, st, kModule, line);
            return;
        }
        visit(member);
        member->Release();
    }
}
}  // namespace

FKXDataParallelDesign::FKXDataParallelDesign(FZORDocument* document, TWindow* owner,
                                             TLDesign* design, FEntityView* view)
    : FKXData(document, owner, view), design_(design) {
    if (design_) design_->Hold();
}

FKXDataParallelDesign::~FKXDataParallelDesign() {
    if (design_) design_->Release();
}

void FKXDataParallelDesign::BuildAll(FKXPoint& min, FKXPoint& max) {
    if (!design_ || !dataArea_) return;
    TWaitCursor wait;
    auto add = [this](FPolylineObject* member) { UpdateObject(member, KX_ADD, 1, 0); };
    ForEachMember(design_->receivers_, owner_, __LINE__, add);
    ForEachMember(design_->surfaces_, owner_, __LINE__, add);
    ForEachMember(design_->sources_, owner_, __LINE__, add);
    if (NothingDrawn(min_->x, max_->x)) {
        *min_ = FKXPoint{min_->number, 0, 0, 0};
        *max_ = FKXPoint{max_->number, 640, 480, 0};
    }
    if (NoWidth(min_->x, max_->x)) max_->x = min_->x + 10.0f;
    if (NoWidth(min_->y, max_->y)) max_->y = min_->y + 10.0f;
    min = *min_;
    max = *max_;
}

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
    if (uflag == KX_MODIFY || uflag == KX_DELETE) {
        FScreenEntityList old;
        FindEntitiesOfObject(old, FPolylineObjectOnDemand(object));
        EraseEntities(old, draw);
        if (uflag == KX_DELETE) {
            if (find() == PtOK) {
                if (const int16 st = list->Remove(); st != PtOK)
                    ReportDBError(owner_, st, kModule, __LINE__);
            }
            return;
        }
    } else if (uflag != KX_ADD) {
        return;
    }

    auto place = [&](FScreenEntity* entity) {
        if (!AddEntityToList(*entities_, entity, onlyIfAbsent)) {
            delete entity;
            return;
        }
        entity->Update(view_, dataArea_, KX_ADD, draw);
        if (entities_->size() == 1)
            entity->GetExtents(*min_, *max_);
        else
            entity->ExtendExtents(*min_, *max_);
    };
    FPointOnDemand previous, current;
    int16 st = object->GetFirstPointRef(current);
    switch (object->GetTypeCode()) {
        case kTypeTLReceiver:
            if (st == PtOK)
                place(new FPBReceiverScreenEntity(static_cast<TLReceiver*>(object), current));
            break;
        case kTypeTLSource:
            if (st == PtOK)
                place(new FPBSourceScreenEntity(current, static_cast<TLSource*>(object)));
            break;
        default:
            while (st == PtOK) {
                previous = current;
                st = object->GetNextPointRef(current);
                if (st != PtOK) break;
                place(
                    new FPBSurfaceScreenEntity(previous, current, static_cast<TLSurface*>(object)));
            }
            break;
    }
    object->ResetPointWalk();
    if (st != PtOK && st != kEndOfSet) ReportDBError(owner_, st, kModule, __LINE__);
}

}  // namespace vek
