#include "parallel/precvdlg.h"

#include <QWidget>

#include "dialogs/namelist.h"
#include "nobject/prefer.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"
#include "resources/ids.h"
#include "views/viewtpl.h"

namespace vek {

namespace {
constexpr const char* kModule = "PRECVDLG";
constexpr uint32 kApplyBeforeOpening = 25048;
constexpr long kTemplateFlags = dtAutoDelete | dtHidden;

// The design the next dialog is bound to, handed over by its opener.
TLDesign* pendingReceiverDesign = nullptr;

TLDesign* TakePending(TLDesign*& slot) {
    TLDesign* design = slot;
    slot = nullptr;
    return design;
}

std::unique_ptr<FFloat32RangeValidator> Decimal(float32 minimum, float32 maximum, int16 width) {
    auto v = std::make_unique<FFloat32RangeValidator>(minimum, maximum, width, nullptr);
    v->SetOption(TValidator::voTransfer);
    return v;
}
}  // namespace

// ---- the binding ---------------------------------------------------------------------------

FParallelMemberBinding::FParallelMemberBinding(TLDesign* design) { Bind(design); }

FParallelMemberBinding::~FParallelMemberBinding() { Bind(nullptr); }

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

// ---- the dialog ----------------------------------------------------------------------------

FParallelReceiverDialog::FParallelReceiverDialog(FZORDocument& document, TWindow* parent)
    : TDialog(parent, kParallelReceiverDialog),
      FSegContDialog(document, parent, kParallelReceiverDialog),
      FParallelMemberBinding(TakePending(pendingReceiverDesign)) {}

FParallelReceiverDialog::~FParallelReceiverDialog() { ReleaseCurrentObject(); }

const char* FParallelReceiverDialog::GetViewName() {
    viewName_ = ViewName(StaticName());
    return viewName_.c_str();
}

void FParallelReceiverDialog::SetupWindow() {
    if (PtObject* first = LoadNameList(*GetNameList())) {
        ReleaseCurrentObject();
        SetCurrentObject(first);
    } else {
        CreateDefaultObject();
    }
    FSegContDialog::SetupWindow();
}

PtObject* FParallelReceiverDialog::LoadNameList(FObjectSelectNameListComboData& list) {
    ClearObjectNameList(list);
    TLDesign* design = GetDesign();
    if (!design) return nullptr;
    PtObject* first = nullptr;
    for (long i = 0; i < design->receivers_.GetNum(); ++i) {
        TLReceiver* location = nullptr;
        if (const int16 st = design->receivers_.Get(location, i, PtSTART); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            break;
        }
        AddToObjectNameList(list, location);
        if (!first)
            first = location;
        else
            location->Release();
    }
    return first;
}

void FParallelReceiverDialog::CreateDefaultObject() {
    ReleaseCurrentObject();
    FZORDocument& doc = *GetZORDocument();
    FPreferences* preferences = doc.GetPreferences();
    TLReceiver* location = preferences ? preferences->NewTLReceiver(GetDesign(), nullptr) : nullptr;
    if (preferences) preferences->Release();
    if (!location) {
        location = new TLReceiver();
        if (GetDesign()) location->design_ = GetDesign();
    }
    if (PtBase* base = doc.GetDatabase())
        if (const int16 st = location->Assign(base); st != PtOK)
            ReportDBError(this, st, kModule, __LINE__);
    location_ = location;
}

bool FParallelReceiverDialog::OpenForDesign(TLDesign* design) {
    if (!QueryApplyChanges(kApplyBeforeOpening)) return false;
    Bind(design);
    // The design's own locations, or a new one of the design: never one of another design.
    if (PtObject* first = LoadNameList(*GetNameList())) {
        ReleaseCurrentObject();
        SetCurrentObject(first);
    } else {
        CreateDefaultObject();
    }
    if (GetHandle()) {
        Transfer(nullptr, tdSetData);
        UpdateButtons();
    }
    SetDocTitle(GetZORDocument()->GetTitle().c_str(), GetTitleIndex());
    return true;
}

bool FParallelReceiverDialog::VnCommit(bool force) {
    const bool done = FSegContDialog::VnCommit(force);
    // An applied location is listed in its design, also when no view of the design is open.
    TLDesign* design = GetDesign();
    if (done && design && location_ && location_->IsStored() &&
        design->receivers_.Find(location_) != PtOK) {
        int16 st = design->receivers_.Append(location_);
        if (st == PtOK && design->IsAssigned()) st = design->Store(PtFLAT);
        if (st != PtOK) ReportDBError(this, st, kModule, __LINE__);
    }
    return done;
}

int16 FParallelReceiverDialog::DeleteStoredObject(PtObject& object) {
    TLDesign* design = GetDesign();
    auto* location = dynamic_cast<TLReceiver*>(&object);
    if (design && location && design->receivers_.Find(location) == PtOK) {
        int16 st = design->receivers_.Remove();
        if (st == PtOK && design->IsAssigned()) st = design->Store(PtFLAT);
        if (st != PtOK) return st;
    }
    return object.Delete(PtDEEP);
}

void FParallelReceiverDialog::CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) {
    SetHiddenColumns(nullptr, 0);
    switch (index) {
        case 0:
            page = std::make_unique<FParallelReceiverGeometricsDialog>(this, location_);
            break;
        case 1:
            page = std::make_unique<FParallelReceiverNotesDialog>(this, location_);
            break;
        default:
            page.reset();
    }
}

PtObject* FParallelReceiverDialog::CreateRowElement() {
    if (FChildTabDialog* page = GetCurrentPage()) page->TransferObject(nullptr, tdGetData);
    if (!location_) return new FPoint();
    FPreferences* preferences = GetZORDocument()->GetPreferences();
    FPoint* point = location_->NewPoint(preferences, nullptr);
    if (preferences) preferences->Release();
    return point;
}

bool FParallelReceiverDialog::EvCommand(uint32 id) {
    if (id == kCmInsertRow || id == kCmDeleteRow || id == kCmAppendRow) return true;
    return FSegContDialog::EvCommand(id);
}

// ---- pages ---------------------------------------------------------------------------------

FParallelReceiverTabDialog::FParallelReceiverTabDialog(FParallelReceiverDialog* parent,
                                                       uint32 resId, TLReceiver* location)
    : FChildTabDialog(parent, resId),
      dialog_(parent),
      location_(location),
      nameCombo_(this, kIdNameCombo, 50),
      sequence_(this, 203, 7) {
    auto validator = std::make_unique<FInt16RangeValidator>(0, 30000, 7);
    validator->SetOption(TValidator::voTransfer);
    sequence_.SetValidator(std::move(validator));
    nameCombo_.OnSelChange([this] { dialog_->SelectObjectAt(nameCombo_.GetSelIndex(), true); });
    nameCombo_.OnEditChange([this] { dialog_->SetDirty(true, false); });
    Watch(sequence_);
}

void FParallelReceiverTabDialog::SetupWindow() {
    FChildTabDialog::SetupWindow();
    // Shown, never entered.
    if (QWidget* w = sequence_.GetHandle()) w->setEnabled(false);
}

void FParallelReceiverTabDialog::Watch(TEdit& edit) {
    // A parallel-barrier design keeps its own results: the run's stay valid.
    edit.OnChange([this, &edit] {
        if (edit.IsModified()) dialog_->SetDirty(true, false);
    });
}

void FParallelReceiverTabDialog::SetCurrentObject(PtObject* object, int nameIndex) {
    auto* location = dynamic_cast<TLReceiver*>(object);
    if (location != location_)
        location_ = location;
    else if (nameIndex >= 0)
        nameCombo_.SetSelIndex(nameIndex);
}

int FParallelReceiverTabDialog::TransferObject(void*, TTransferDirection direction) {
    if (!location_) return 0;
    const int result = static_cast<int>(sequence_.Transfer(&location_->sequenceNumber_, direction));
    sequence_.ClearModify();
    return result + TransferNameCombo(this, location_, location_->name_, &nameCombo_, direction);
}

FParallelReceiverGeometricsDialog::FParallelReceiverGeometricsDialog(
    FParallelReceiverDialog* parent, TLReceiver* location)
    : FParallelReceiverTabDialog(parent, kParallelReceiverGeneralDialog, location),
      horiz_(this, 221, 11, 214, Decimal(-99999, 999999, 11).release()),
      z_(this, 223, 11, 213, Decimal(-99999, 999999, 11).release()) {
    Watch(horiz_);
    Watch(z_);
}

int FParallelReceiverGeometricsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    if (!location_) return 0;
    const int16 units = dialog_->GetZORDocument()->units;
    PtBase* base = dialog_->GetZORDocument()->GetDatabase();
    if (direction == tdSetData && location_->points_.GetNum() == 0) {
        // A stored location keeps its new point at once; a new one stores it when applied.
        auto* point = new FPoint();
        int16 st = PtOK;
        if (location_->IsStored() && base) {
            st = point->Assign(base);
            if (st == PtOK) st = point->Store(PtDEEP);
        }
        if (st == PtOK) st = location_->points_.Append(point);
        point->Release();
        if (st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            return 0;
        }
    }
    const bool moved = horiz_.IsModified() || z_.IsModified();
    PtHolder<FPoint> point;
    if (const int16 st = location_->points_.Get(point.out(), 0, PtSTART); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return 0;
    }
    unsigned result = horiz_.TransferValue(point->x_, units, direction);
    result += z_.TransferValue(point->y_, units, direction);
    horiz_.ClearModify();
    z_.ClearModify();
    if (direction == tdGetData && moved && point->IsAssigned())
        if (const int16 st = point->Store(PtDEEP); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            return 0;
        }
    return static_cast<int>(result) + FParallelReceiverTabDialog::TransferObject(buffer, direction);
}

FParallelReceiverNotesDialog::FParallelReceiverNotesDialog(FParallelReceiverDialog* parent,
                                                           TLReceiver* location)
    : FParallelReceiverTabDialog(parent, kParallelReceiverNotesDialog, location),
      notes_(this, 220, 200) {
    notes_.OnChange([this] {
        if (notes_.IsModified()) dialog_->SetDirty(true, false);
    });
}

int FParallelReceiverNotesDialog::TransferObject(void* buffer, TTransferDirection direction) {
    if (location_) TransferNotes(notes_, location_->notes_, direction);
    return FParallelReceiverTabDialog::TransferObject(buffer, direction);
}

// ---- opening -------------------------------------------------------------------------------

FParallelReceiverDialog* ShowParallelReceiverDialog(FZORDocument& document, TLDesign* design) {
    TDocTemplate* tpl =
        FindViewTemplate(document.GetDocManager(), FParallelReceiverDialog::StaticName());
    if (!tpl) return nullptr;
    // A dialog bound to this design comes back; otherwise a new one is made bound to it.
    std::string name = FParallelReceiverDialog::StaticName();
    if (design) name += "-" + design->name_.str();
    pendingReceiverDesign = design;
    TView* view = ShowOrCreateView(document, *tpl, name.c_str());
    pendingReceiverDesign = nullptr;
    return dynamic_cast<FParallelReceiverDialog*>(view);
}

void RegisterParallelDialogTemplates(TDocManager& manager) {
    manager.AddTemplate(std::make_unique<TDocViewTemplate<FZORDocument, FParallelReceiverDialog>>(
        FParallelReceiverDialog::StaticName(), "*", "", "RUN", kTemplateFlags));
}

}  // namespace vek
