// emisdlg.h — the user-defined vehicle dialog: the run's four user vehicles in
// the sheet, each with the standard type it behaves like and its three levels.
// Apply tells the traffic and roadway dialogs to rebuild their vehicle lists.
#pragma once
#include <memory>
#include <string>

#include "dialogs/sgcntdlg.h"
#include "nobject/trafic.h"
#include "platform/owl/edit.h"
#include "resources/ids.h"

namespace vek {

class FEmissionDialog : public FSegContDialog {
public:
    FEmissionDialog(FZORDocument& document, TWindow* parent = nullptr,
                    uint32 resId = kEmissionDialog, TModule* module = nullptr);
    ~FEmissionDialog() override;

    static const char* StaticName();
    const char* GetViewName() override { return StaticName(); }

    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override;
    int16 GetObjectType() override { return -1; }
    PtObject* GetCurrentObject() override { return emission_; }
    FObject* GetCurrentAsFObject() override { return nullptr; }
    std::string GetObjectName() override {
        return emission_ ? emission_->name_.str() : std::string();
    }
    void SetCurrentObject(PtObject* object) override {
        emission_ = dynamic_cast<FEmission*>(object);
    }
    // Only when the frame itself needs one: an emission without elements.
    void CreateDefaultObject() override;
    bool HasRowElements() override { return true; }
    PtAllSetBase* CreateAllSet() override;
    void UpdateButtons() override;
    bool VnCommit(bool force) override;

    // "%s\t%s\t%f\t%f\t%f\r": slot, similar type, minimum and reference level, slope.
    std::string FormatRow(PtObject* element, int32 row) override;
    void ParseRow(const std::string& text, PtObject* element) override;
    FRowElementList* GetRowElementSet() override {
        return emission_ ? &emission_->elements_ : nullptr;
    }
    PtObject* CreateRowElement() override;

    // The four rows stay: rows are neither added nor removed.
    void InsertRow() override {}
    void AppendRow() override {}
    void DeleteRow() override {}

    FEmission* GetEmission() const { return emission_; }

protected:
    void SetupWindow() override;

private:
    FEmission* emission_ = nullptr;
};

// The one page: the emission's notes (its name combo box stays hidden).
class FEmissionNotesDialog : public FChildTabDialog {
public:
    FEmissionNotesDialog(FEmissionDialog* owner, FEmission* emission);
    void SetCurrentObject(PtObject* object, int nameIndex) override;
    int TransferObject(void* buffer, TTransferDirection direction) override;
    TMultiLineEdit& GetNotesEdit() { return notes_; }

protected:
    void SetupWindow() override;

private:
    FEmissionDialog* dialog_;
    FEmission* emission_;
    TComboBox nameCombo_;
    TMultiLineEdit notes_;
};

// Brings the run's user-defined vehicle dialog to the front, or opens one.
FEmissionDialog* ShowEmissionDialog(FZORDocument& document);

}  // namespace vek
