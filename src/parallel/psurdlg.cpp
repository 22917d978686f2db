/*
 * Runs the surface dialog, whose sheet shows the points of the current surface as tab-separated
 * rows. FormatRow and ParseRow pass each point to a pair of free functions that convert x and y by
 * the run's units, so both directions have to agree on field order and units. The two pages share
 * that one sheet and differ in the columns they hide.
 */
#include "parallel/psurdlg.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "dialogs/rowtext.h"
#include "nobject/converter.h"
#include "nobject/prefer.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"
#include "resources/ids.h"

namespace vek {

namespace {
constexpr int kIdNrcEdit = 201;
constexpr int kIdNotesEdit = 202;

// The design the next dialog is bound to, handed over by its opener.
TLDesign* pendingSurfaceDesign = nullptr;

// The text after the n-th tab of the row (n from 1), or null when the row has fewer tabs.
const char* AfterTab(const std::string& row, int n) {
    // The result points into the row itself, so it lasts only as long as the row is unchanged. For
    // a row of "7", "1.5" and "2" parted by tabs, n = 1 gives the text from "1.5" on, n = 2 gives
    // "2", and n = 3 gives null.
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = row.find('\t', at);
        if (at == std::string::npos) return nullptr;
        ++at;
    }
    return row.c_str() + at;
}
}  // namespace

// ---- rows ----------------------------------------------------------------------------------

std::string FormatSurfaceRow(const TLSurfacePoint& p, int16 units) {
    return FormatString("%d\t%f\t%f\t%f\t%s\r", p.number_, p.x_.Shown(units), p.y_.Shown(units), p.nrc_,
                        p.notes_.c_str());
}

// A short row changes only the fields it has: "3", a tab and "10.0" set the number and x, and
// leave y, NRC and notes as they were. Once an NRC field is present, missing notes are emptied
// instead. Empty text changes nothing.
void ParseSurfaceRow(const std::string& text, TLSurfacePoint& p, int16 units) {
    if (text.empty()) return;
    std::string row = text;
    if (const std::size_t end = row.find('\r'); end != std::string::npos) row.resize(end);
    p.number_ = static_cast<int16>(std::atoi(row.c_str()));
    const char* field = AfterTab(row, 1);
    if (!field) return;
    // atof stops at the next tab, so the field need not be cut out first.
    p.x_.Set(units, static_cast<float32>(std::atof(field)));
    if (!(field = AfterTab(row, 2))) return;
    p.y_.Set(units, static_cast<float32>(std::atof(field)));
    if (!(field = AfterTab(row, 3))) return;
    p.nrc_ = std::atof(field);
    field = AfterTab(row, 4);
    // The last field runs to the end of the row, so tabs typed in the notes are kept.
    p.notes_ = field ? field : "";
}

// ---- the dialog ----------------------------------------------------------------------------

FParallelSurfaceDialog::FParallelSurfaceDialog(FZORDocument& document, TWindow* parent)
    : TDialog(parent, kParallelSurfaceDialog),
      FParallelMemberDialog<TLSurface>(document, parent, kParallelSurfaceDialog,
                                       std::exchange(pendingSurfaceDesign, nullptr)) {}

void FParallelSurfaceDialog::SetupWindow() {
    FParallelMemberDialog<TLSurface>::SetupWindow();
    // Point numbers are given by the program.
    TVbxSpreadSheet& sheet = GetSpreadSheet();
    // Column 1 with row -1 addresses the whole column, and has to be set before the lock and
    // colour that apply to it.
    sheet.SetProp(kSsCol, int32{1});
    sheet.SetProp(kSsRow, int32{-1});
    sheet.SetProp(kSsLock, int32{1});
    sheet.SetProp(kSsBackColor, kSsLockedBackColor);
}

void FParallelSurfaceDialog::UpdateUnitLabels() {
    const char* unit = Float32MetersFeet().UnitLabel(GetZORDocument()->units);
    for (int i = 0; i < 2; ++i) {
        // Columns 2 and 3 hold x and y. Their titles are made on the first call and afterwards
        // only given the new unit.
        if (!titles_[i]) titles_[i] = std::make_unique<FSpreadColumnTitle>(i + 2, GetSpreadSheet());
        titles_[i]->SetUnit(unit);
    }
}

void FParallelSurfaceDialog::CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) {
    switch (index) {
        case 0: {
            // Column 5 holds the notes, which have a page of their own.
            static const int hidden[] = {5};
            SetHiddenColumns(hidden, 1);
            page = std::make_unique<FParallelSurfaceGeometricsDialog>(this, member_);
            break;
        }
        case 1: {
            // Leaves the point number and the notes, hiding x, y and NRC.
            static const int hidden[] = {2, 3, 4};
            SetHiddenColumns(hidden, 3);
            page = std::make_unique<FParallelSurfaceNotesDialog>(this, kParallelSurfaceNotesDialog,
                                                                 member_, kIdNotesEdit);
            break;
        }
        default:
            SetHiddenColumns(nullptr, 0);
            page.reset();
    }
}

std::string FParallelSurfaceDialog::FormatRow(PtObject* element, int32) {
    auto* p = dynamic_cast<TLSurfacePoint*>(element);
    return p ? FormatSurfaceRow(*p, GetZORDocument()->units) : std::string();
}

void FParallelSurfaceDialog::ParseRow(const std::string& text, PtObject* element) {
    if (auto* p = dynamic_cast<TLSurfacePoint*>(element))
        ParseSurfaceRow(text, *p, GetZORDocument()->units);
}

// ---- pages ---------------------------------------------------------------------------------

FParallelSurfaceGeometricsDialog::FParallelSurfaceGeometricsDialog(FParallelSurfaceDialog* parent,
                                                                   TLSurface* surface)
    : FParallelSurfaceTabDialog(parent, kParallelSurfaceGeneralDialog, surface),
      nrc_(this, kIdNrcEdit, 11) {
    nrc_.SetValidator(TransferValidator<FFloat32RangeValidator>(0.0f, 1.0f, 11));
    Watch(nrc_);
}

int FParallelSurfaceGeometricsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    int result = 0;
    // The surface's value always fills the edit, but is read back only after a change, so an
    // untouched edit leaves the stored NRC exactly as it was.
    if (member_ && (direction == tdSetData || nrc_.IsModified()))
        result = static_cast<int>(nrc_.Transfer(&member_->nrc_, direction));
    nrc_.ClearModify();
    return result + FParallelSurfaceTabDialog::TransferObject(buffer, direction);
}

// ---- opening -------------------------------------------------------------------------------

FParallelSurfaceDialog* ShowParallelSurfaceDialog(FZORDocument& document, TLDesign* design) {
    return ShowParallelMemberDialog<FParallelSurfaceDialog>(document, design, pendingSurfaceDesign);
}

}  // namespace vek
