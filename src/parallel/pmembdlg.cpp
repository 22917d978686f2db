/*
 * Keeps a member dialog tied to one design and moves the member's single point between its edits
 * and the database. The binding holds a reference to the design, and its name becomes part of the
 * view name by which an open dialog is found again. Deleting removes the points before the member,
 * and database calls stop at the first failure.
 */
#include "parallel/pmembdlg.h"

#include <algorithm>

#include "platform/db/ptstatus.h"
#include "views/viewtpl.h"

namespace vek {

FParallelMemberBinding::FParallelMemberBinding(TLDesign* design) { Bind(design); }

FParallelMemberBinding::~FParallelMemberBinding() { Bind(nullptr); }

// The new design is held before the old one is released, so rebinding the same design can't drop
// its last reference. Null just unbinds, as the destructor does.
void FParallelMemberBinding::Bind(TLDesign* design) {
    if (design) design->Hold();
    if (design_) design_->Release();
    design_ = design;
}

std::string FParallelMemberBinding::ViewName(const char* base) const {
    std::string name = base;
    if (design_) name += "-" + design_->name_.str();
    return name;
}

int16 FParallelMemberBinding::DeleteWithPoints(PtObject& member, FPointOnDemandLSet& points) {
    // Runs from the last index down, so the indexes still to visit stay valid if a deletion
    // shortens the list.
    for (long i = points.GetNum() - 1; i >= 0; --i) {
        FPoint* point = nullptr;
        if (const int16 st = points.Get(point, i, PtSTART); st != PtOK) return st;
        const int16 st = point->IsStored() ? point->Delete() : int16{PtOK};
        point->Release();
        if (st != PtOK) return st;
    }
    return member.Delete();
}

int TransferMemberPoint(TDialog* page, FPolylineObject& member, FPointOnDemandLSet& points,
                        FFloat32EditConverter& horiz, FFloat32EditConverter& z, int16 units,
                        PtBase* base, TTransferDirection direction, const char* module) {
    if (direction == tdSetData && points.GetNum() == 0) {
        // A stored member keeps its new point at once; a new one stores it when applied.
        auto* point = new FPoint();
        int16 st = PtOK;
        if (member.IsStored() && base) {
            st = point->Assign(base);
            if (st == PtOK) st = point->Store(PtDEEP);
        }
        if (st == PtOK) st = points.Append(point);
        point->Release();
        if (st != PtOK) {
            ReportDBError(page, st, module, __LINE__);
            return 0;
        }
    }
    // Read before the transfers and ClearModify, which would lose the user's edit flags and leave
    // the point unstored.
    const bool moved = horiz.IsModified() || z.IsModified();
    PtHolder<FPoint> point;
    if (const int16 st = points.Get(point.out(), 0, PtSTART); st != PtOK) {
        ReportDBError(page, st, module, __LINE__);
        return 0;
    }
    unsigned result = horiz.TransferValue(point->x_, units, direction);
    result += z.TransferValue(point->y_, units, direction);
    horiz.ClearModify();
    z.ClearModify();
    if (direction == tdGetData && moved && point->IsAssigned())
        if (const int16 st = point->Store(PtDEEP); st != PtOK) {
            ReportDBError(page, st, module, __LINE__);
            return 0;
        }
    // Callers take 0 as failure, so a transfer that sums to 0 still returns 1.
    return std::max(1, static_cast<int>(result));
}

TView* ShowParallelMemberDialog(FZORDocument& document, const char* name, TLDesign* design,
                                TLDesign*& pending) {
    TDocTemplate* tpl = FindViewTemplate(document.GetDocManager(), name);
    if (!tpl) return nullptr;
    // A dialog bound to this design comes back; otherwise a new one is made bound to it.
    std::string full = name;
    // Must build the same text as ViewName, or an open dialog wouldn't be matched.
    if (design) full += "-" + design->name_.str();
    pending = design;
    TView* view = ShowOrCreateView(document, *tpl, full.c_str());
    pending = nullptr;
    return view;
}

}  // namespace vek
