// emisdlg.h — the user-defined vehicle dialog: the run's four user vehicles in
// the sheet, each with the standard type it behaves like and its three levels.
// Apply tells the traffic and roadway dialogs to rebuild their vehicle lists.
#pragma once
#include <memory>
#include <string>

#include "dialogs/objpage.h"
#include "dialogs/sgcntdlg.h"
#include "nobject/trafic.h"
#include "platform/owl/edit.h"
#include "resources/ids.h"

namespace vek {

// The notes edit of the emission's page.
constexpr int kIdEmissionNotes = 210;

class FEmissionDialog : public FObjectInputDialog<FEmission> {
public:
    FEmissionDialog(FZORDocument& document, TWindow* parent = nullptr,
                    uint32 resId = kEmissionDialog, TModule* module = nullptr);

    static const char* StaticName();
    const char* GetViewName() override { return StaticName(); }

    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override;
    int16 GetObjectType() override { return -1; }
    // Only when the frame itself needs one: an emission without elements.
    void CreateDefaultObject() override;
    PtAllSetBase* CreateAllSet() override;
    void UpdateButtons() override;
    bool VnCommit(bool force) override;

    // "%s\t%s\t%f\t%f\t%f\r": slot, similar type, minimum and reference level, slope.
    std::string FormatRow(PtObject* element, int32 row) override;
    void ParseRow(const std::string& text, PtObject* element) override;
    FRowElementList* GetRowElementSet() override { return object_ ? &object_->elements_ : nullptr; }
    PtObject* CreateRowElement() override;

    // The four rows stay: rows are neither added nor removed.
    void InsertRow() override {}
    void AppendRow() override {}
    void DeleteRow() override {}

    FEmission* GetEmission() const { return object_; }

protected:
    void SetupWindow() override;
};

// The base of the emission's pages: the name in combo box 200.
class FEmissionTabDialog : public FObjectTabDialog<FEmissionDialog, FEmission> {
public:
    FEmissionTabDialog(FEmissionDialog* owner, uint32 resId, FEmission* emission)
        : FObjectTabDialog(owner, resId, emission, kIdNameCombo, 51) {}
};

// The one page: the emission's notes (its name combo box stays hidden).
class FEmissionNotesDialog
    : public FObjectNotesDialog<FEmissionTabDialog, kEmissionNotesDialog, kIdEmissionNotes> {
public:
    using FObjectNotesDialog::FObjectNotesDialog;

protected:
    void SetupWindow() override;
};

}  // namespace vek
