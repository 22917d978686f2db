// psurdlg.h — the input dialog of a parallel-barrier design's cross section:
// its name and the NRC its new points take, its notes, and its points one row
// each (number, Horiz, Z, the NRC of the segment the point begins, the
// segment's note). Like the other member dialogs it is bound to one design
// from the moment it is made, so that no cross section it creates or applies
// belongs to no design.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "dialogs/sgcntdlg.h"
#include "dialogs/validtrs.h"
#include "nobject/tldesign.h"
#include "parallel/pmembdlg.h"
#include "platform/owl/edit.h"

namespace vek {

// The cross-section point as a sheet row: "number\tHoriz\tZ\tNRC\tnote\r", Horiz and Z in the
// run's units. The row is as long as the note needs.
std::string FormatSurfaceRow(const TLSurfacePoint& point, int16 units);
// A sheet row into the point. Reading stops at the first missing tab before the NRC, keeping
// the later fields; without the tab before the note the note becomes empty.
void ParseSurfaceRow(const std::string& row, TLSurfacePoint& point, int16 units);

class FParallelSurfaceDialog : public FParallelMemberDialog<TLSurface> {
public:
    // Bound to the design that ShowParallelSurfaceDialog hands over (none outside it).
    explicit FParallelSurfaceDialog(FZORDocument& document, TWindow* parent = nullptr);

    static const char* StaticName() { return "Parallel Cross Section Input"; }
    const char* GetBaseName() const override { return StaticName(); }
    PtOnDemandLSet<TLSurface>& MemberList(TLDesign& design) override { return design.surfaces_; }
    TLSurface* NewMember(FPreferences& preferences, TLDesign& design) override {
        return preferences.NewTLSurface(&design, nullptr);
    }
    const char* GetModule() const override { return "PSURDLG"; }

    int16 GetObjectType() override { return 12; }
    void UpdateUnitLabels() override;
    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override;

    // The cross section's points are the sheet's rows, inserted, appended and deleted there;
    // a new point takes the NRC just typed on the General page.
    bool RowCommandsOn() override { return true; }
    std::string FormatRow(PtObject* element, int32 row) override;
    void ParseRow(const std::string& text, PtObject* element) override;
    void InsertRow() override { FSegContDialog::InsertRow(); }
    void AppendRow() override { FSegContDialog::AppendRow(); }
    void DeleteRow() override { FSegContDialog::DeleteRow(); }

    TLSurface* GetSurface() const { return GetMember(); }

protected:
    void SetupWindow() override;

private:
    std::array<std::unique_ptr<FSpreadColumnTitle>, 2> titles_;  // Horiz, Z
};

using FParallelSurfaceTabDialog = FParallelMemberPage<TLSurface, FParallelSurfaceDialog>;
using FParallelSurfaceNotesDialog =
    FParallelMemberNotesPage<TLSurface, FParallelSurfaceDialog, FParallelSurfaceTabDialog>;

class FParallelSurfaceGeometricsDialog : public FParallelSurfaceTabDialog {
public:
    FParallelSurfaceGeometricsDialog(FParallelSurfaceDialog* parent, TLSurface* surface);
    // The NRC is written back only when it was edited, so a stored one keeps its decimals.
    int TransferObject(void* buffer, TTransferDirection direction) override;

private:
    TEdit nrc_;
};

// The run's cross-section dialog bound to the design, brought to the front, or a new one bound
// to it; null when none could be made.
FParallelSurfaceDialog* ShowParallelSurfaceDialog(FZORDocument& document, TLDesign* design);

}  // namespace vek
