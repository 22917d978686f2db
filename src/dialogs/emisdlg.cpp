/*
 * Shows the run's user vehicles as sheet rows and turns edited rows back into a slot, a similar
 * type and three levels. SetupWindow settles the current emission first, having the run make one
 * when its list is empty, then sets up the frame and the list of type choices. FormatRow and
 * ParseRow must keep the same cell order, since a row's text passes through both. A commit that
 * changed something ends by notifying the other views.
 */
#include "dialogs/emisdlg.h"

#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/rowtext.h"
#include "dialogs/trfctdlg.h"
#include "platform/db/dberror.h"

namespace vek {

namespace {
constexpr const char* kModule = "EMISDLG";

// The name of a slot or similar type as its cell shows it (none: "Unknown").
std::string TypeName(int16 type) { return VehicleTypeName(type); }
}  // namespace

FEmissionDialog::FEmissionDialog(FZORDocument& document, TWindow* parent, uint32 resId,
                                 TModule* module)
    : TDialog(parent, resId, module), FObjectInputDialog(document, parent, resId, module) {
    DisableRowCommands();
}

const char* FEmissionDialog::StaticName() { return "User-defined Vehicles"; }

void FEmissionDialog::SetupWindow() {
    PtObject* first = LoadNameList(*GetNameList());
    if (!first) {
        // A run without user vehicles gets its four empty slots now.
        if (FEmission* made = GetZORDocument()->GetEmission()) {
            // The list was read before the emission existed, so it is cleared and read again. The
            // current object then comes from the list, and the reference GetEmission returned can
            // be given back.
            ClearObjectNameList(*GetNameList());
            first = LoadNameList(*GetNameList());
            made->Release();
        }
    }
    ReleaseCurrentObject();
    if (first)
        SetCurrentObject(first);
    else
        CreateDefaultObject();
    FSegContDialog::SetupWindow();
    // Column 1 is the slot itself, the first cell of FormatRow, and must stay as it is.
    LockColumn(1);
    TVbxSpreadSheet& sheet = GetSpreadSheet();
    std::string choices;
    // Each entry ends in a tab, which separates the choices of the combo cells. The standard types
    // come first and the "Unknown" entry last.
    for (int16 type = kAutomobiles; type <= kMotorcycles; ++type) choices += TypeName(type) + "\t";
    choices += TypeName(kNoVehicleType) + "\t";
    sheet.SetProp(kSsCol, int32{2});
    // Row -1 stands for all rows, so one call gives the whole similar type column its choices.
    sheet.SetProp(kSsRow, int32{-1});
    sheet.SetProp(kSsComboList, choices);
    UpdateButtons();
}

void FEmissionDialog::CreateTabPage(int16, std::unique_ptr<FChildTabDialog>& page) {
    SetHiddenColumns(nullptr, 0);
    page = std::make_unique<FEmissionNotesDialog>(this, object_);
}

void FEmissionDialog::CreateDefaultObject() {
    ReleaseCurrentObject();
    auto* emission = new FEmission();
    // A failed Assign is reported, yet the emission still becomes the current object, so the
    // dialog has something to show.
    if (PtBase* base = GetZORDocument()->GetDatabase())
        if (const int16 st = emission->Assign(base); st != PtOK)
            ReportDBError(this, st, kModule, __LINE__);
    object_ = emission;
}

PtAllSetBase* FEmissionDialog::CreateAllSet() { return NewRunSet<FEmissionAllSet>(); }

void FEmissionDialog::UpdateButtons() {
    // The base goes first, so that whatever it decides for New and Delete is overruled here at
    // each update.
    FSegContDialog::UpdateButtons();
    for (int id : {kIdNewButton, kIdDeleteButton})
        if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
}

bool FEmissionDialog::VnCommit(bool force) {
    // Read before the base commits, because a successful commit may reset the modified state. A
    // forced commit without changes therefore sends no notification.
    const bool changed = IsModified();
    if (!force && !changed) return true;
    if (!FSegContDialog::VnCommit(force)) return false;
    if (changed) {
        ViewNotificationStruct s;
        GetZORDocument()->Notify<vnUserVehiclesChanged>(s, this);
    }
    return true;
}

std::string FEmissionDialog::FormatRow(PtObject* element, int32) {
    auto* e = dynamic_cast<FEmissionElementStruct*>(element);
    if (!e) return {};
    return FormatString("%s\t%s\t%f\t%f\t%f\r", VehicleTypeName(e->vehicleType_),
                        VehicleTypeName(e->emission_.similarType_),
                        static_cast<double>(e->emission_.minimumLevel_),
                        static_cast<double>(e->emission_.referenceLevel_),
                        static_cast<double>(e->emission_.slope_));
}

void FEmissionDialog::ParseRow(const std::string& text, PtObject* element) {
    auto* e = dynamic_cast<FEmissionElementStruct*>(element);
    if (!e || text.empty()) return;
    const char* s = ReadVehicleTypeCell(text.c_str(), e->vehicleType_);
    // Each reader returns the start of the next cell, or null to end the parse with the remaining
    // fields left as they were.
    if (!s || !(s = ReadVehicleTypeCell(s, e->emission_.similarType_))) return;
    float32* levels[] = {&e->emission_.minimumLevel_, &e->emission_.referenceLevel_,
                         &e->emission_.slope_};
    for (float32* level : levels) {
        *level = static_cast<float32>(std::atof(s));
        // Text that stops after two levels, such as 50 and 60, sets the minimum and reference
        // levels and keeps the old slope.
        if (!(s = NextCell(s))) return;
    }
}

PtObject* FEmissionDialog::CreateRowElement() {
    auto* e = new FEmissionElementStruct();
    e->vehicleType_ = kUser1;
    e->emission_.similarType_ = kAutomobiles;
    return e;
}

// --- the notes page --------------------------------------------------------------------

void FEmissionNotesDialog::SetupWindow() {
    FObjectNotesDialog::SetupWindow();
    if (QWidget* w = nameCombo_.GetHandle()) w->hide();
}

}  // namespace vek
