#include "dialogs/elevdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/dlgtpl.h"
#include "nobject/prefer.h"
#include "platform/db/dberror.h"
#include "resources/ids.h"

namespace vek {

namespace {
constexpr const char* kModule = "ELEVDLG";
}

FElevationLineDialog::FElevationLineDialog(FZORDocument& document, TWindow* parent, uint32 resId,
                                           TModule* module)
    : TDialog(parent, resId, module), FSegContDialog(document, parent, resId, module) {}

FElevationLineDialog::~FElevationLineDialog() { ReleaseCurrentObject(); }

const char* FElevationLineDialog::StaticName() { return "Terrain Line Input"; }

void FElevationLineDialog::SetupWindow() {
    PtObject* first = LoadNameList(*GetNameList());
    if (first) {
        ReleaseCurrentObject();
        SetCurrentObject(first);
    } else {
        CreateDefaultObject();
    }
    FSegContDialog::SetupWindow();
    TVbxSpreadSheet& sheet = GetSpreadSheet();
    sheet.SetProp(kSsCol, int32{1});
    sheet.SetProp(kSsRow, int32{-1});
    sheet.SetProp(kSsLock, int32{1});
    sheet.SetProp(kSsBackColor, kSsLockedBackColor);
}

void FElevationLineDialog::CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) {
    if (index == 1) {
        static const int all[] = {1, 2, 3, 4};
        SetHiddenColumns(all, 4);
        page = std::make_unique<FElevationLineNotesDialog>(this, line_);
    } else {
        SetHiddenColumns(nullptr, 0);
        page = std::make_unique<FElevationLineGeometricsDialog>(this, line_);
    }
}

void FElevationLineDialog::CreateDefaultObject() {
    ReleaseCurrentObject();
    FZORDocument& doc = *GetZORDocument();
    FPreferences* preferences = doc.GetPreferences();
    FElevationLine* line = preferences ? preferences->NewElevationLine(nullptr) : nullptr;
    if (preferences) preferences->Release();
    if (!line) line = new FElevationLine();
    if (PtBase* base = doc.GetDatabase()) {
        if (const int16 st = line->Assign(base); st != PtOK)
            ReportDBError(this, st, kModule, __LINE__);
    }
    line_ = line;
}

void FElevationLineDialog::UpdateUnitLabels() {
    const char* unit = Float32MetersFeet().UnitLabel(GetZORDocument()->units);
    for (int i = 0; i < 3; ++i) {
        if (!titles_[i]) titles_[i] = std::make_unique<FSpreadColumnTitle>(i + 2, GetSpreadSheet());
        titles_[i]->SetUnit(unit);
    }
}

PtAllSetBase* FElevationLineDialog::CreateAllSet() {
    PtBase* base = GetZORDocument()->GetDatabase();
    return base ? new FElevationLineAllSet(base) : nullptr;
}

std::string FElevationLineDialog::FormatRow(PtObject* element, int32) {
    auto* p = dynamic_cast<FPoint*>(element);
    if (!p) return {};
    const int16 units = GetZORDocument()->units;
    const int size = std::snprintf(nullptr, 0, "%d\t%f\t%f\t%f\r", p->number_, p->x_.Get(units),
                                   p->y_.Get(units), p->z_.Get(units));
    std::string row(static_cast<std::size_t>(size > 0 ? size : 0) + 1, '\0');
    std::snprintf(row.data(), row.size(), "%d\t%f\t%f\t%f\r", p->number_, p->x_.Get(units),
                  p->y_.Get(units), p->z_.Get(units));
    row.resize(row.size() - 1);
    return row;
}

void ParsePointRow(const std::string& text, FPoint* p, int16 units) {
    if (!p || text.empty()) return;
    const char* s = text.c_str();
    p->number_ = static_cast<int16>(std::atoi(s));
    FCoordinate* coordinates[] = {&p->x_, &p->y_, &p->z_};
    for (FCoordinate* c : coordinates) {
        s = std::strchr(s, '\t');
        if (!s) return;
        ++s;
        c->Set(units, static_cast<float>(std::atof(s)));
    }
}

void FElevationLineDialog::ParseRow(const std::string& text, PtObject* element) {
    ParsePointRow(text, dynamic_cast<FPoint*>(element), GetZORDocument()->units);
}

PtObject* FElevationLineDialog::CreateRowElement() {
    // A name typed but not yet applied stays.
    if (FChildTabDialog* page = GetCurrentPage()) page->TransferObject(nullptr, tdGetData);
    if (!line_) {
        auto* p = new FNamedPoint();
        p->name_ = "point";
        return p;
    }
    FPreferences* preferences = GetZORDocument()->GetPreferences();
    FPoint* p = line_->NewPoint(preferences, nullptr);
    if (preferences) preferences->Release();
    return p;
}

// --- pages -----------------------------------------------------------------------------

FElevationLineTabDialog::FElevationLineTabDialog(FElevationLineDialog* parent, uint32 resId,
                                                 FElevationLine* line)
    : FChildTabDialog(parent, resId),
      dialog_(parent),
      line_(line),
      nameCombo_(this, kIdNameCombo, 20) {
    nameCombo_.OnSelChange([this] { dialog_->SelectObjectAt(nameCombo_.GetSelIndex(), true); });
    nameCombo_.OnEditChange([this] { dialog_->SetDirty(true, true); });
}

void FElevationLineTabDialog::SetCurrentObject(PtObject* object, int nameIndex) {
    auto* line = dynamic_cast<FElevationLine*>(object);
    if (line != line_)
        line_ = line;
    else if (nameIndex >= 0)
        nameCombo_.SetSelIndex(nameIndex);
}

int FElevationLineTabDialog::TransferObject(void*, TTransferDirection direction) {
    return line_ ? TransferNameCombo(this, line_, line_->name_, &nameCombo_, direction) : 0;
}

FElevationLineGeometricsDialog::FElevationLineGeometricsDialog(FElevationLineDialog* parent,
                                                               FElevationLine* line)
    : FElevationLineTabDialog(parent, kTerrainLineGeneralDialog, line) {}

FElevationLineNotesDialog::FElevationLineNotesDialog(FElevationLineDialog* parent,
                                                     FElevationLine* line)
    : FElevationLineTabDialog(parent, kTerrainLineNotesDialog, line),
      notes_(this, kIdNotesEdit, 200) {
    notes_.OnChange([this] {
        if (notes_.IsModified()) dialog_->SetDirty(true, true);
    });
}

int FElevationLineNotesDialog::TransferObject(void* buffer, TTransferDirection direction) {
    if (line_) {
        if (direction == tdSetData)
            notes_.SetText(line_->notes_.str());
        else if (notes_.IsModified())
            line_->notes_ = notes_.GetText();
        notes_.ClearModify();
    }
    return FElevationLineTabDialog::TransferObject(buffer, direction);
}

FElevationLineDialog* ShowTerrainLineDialog(FZORDocument& document) {
    return dynamic_cast<FElevationLineDialog*>(
        ShowInputDialog(document, FElevationLineDialog::StaticName()));
}

}  // namespace vek
