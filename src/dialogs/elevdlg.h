// elevdlg.h — the terrain line input dialog: a terrain line's name and notes
// on two pages, its numbered ground points in the sheet.
#pragma once
#include <memory>
#include <string>

#include "dialogs/sgcntdlg.h"
#include "nobject/fobject.h"
#include "platform/owl/edit.h"
#include "resources/ids.h"

namespace vek {

constexpr int kIdNotesEdit = 205;

class FElevationLineDialog : public FSegContDialog {
public:
    FElevationLineDialog(FZORDocument& document, TWindow* parent = nullptr,
                         uint32 resId = kTerrainLineDialog, TModule* module = nullptr);
    ~FElevationLineDialog() override;

    static const char* StaticName();
    const char* GetViewName() override { return StaticName(); }

    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override;
    int16 GetObjectType() override { return 4; }
    PtObject* GetCurrentObject() override { return line_; }
    FObject* GetCurrentAsFObject() override { return line_; }
    std::string GetObjectName() override { return line_ ? line_->name_.str() : std::string(); }
    void SetCurrentObject(PtObject* object) override {
        line_ = dynamic_cast<FElevationLine*>(object);
    }
    void CreateDefaultObject() override;
    bool HasRowElements() override { return true; }
    void UpdateUnitLabels() override;
    PtAllSetBase* CreateAllSet() override;

    // "%d\t%f\t%f\t%f\r": the point's number and coordinates in the run's length unit.
    std::string FormatRow(PtObject* element, int32 row) override;
    // The number at the start, then x, y and z after the tabs; a missing tab keeps that
    // coordinate and the following ones.
    void ParseRow(const std::string& text, PtObject* element) override;
    FRowElementList* GetRowElementSet() override { return line_ ? &line_->points_ : nullptr; }
    PtObject* CreateRowElement() override;

    FElevationLine* GetLine() const { return line_; }

protected:
    void SetupWindow() override;

private:
    FElevationLine* line_ = nullptr;
    std::unique_ptr<FSpreadColumnTitle> titles_[3];
};

// The pages: both show the line's name, the Notes page its notes too.
class FElevationLineTabDialog : public FChildTabDialog {
public:
    FElevationLineTabDialog(FElevationLineDialog* parent, uint32 resId, FElevationLine* line);
    void SetCurrentObject(PtObject* object, int nameIndex) override;
    int TransferObject(void* buffer, TTransferDirection direction) override;
    TComboBox& GetNameCombo() { return nameCombo_; }

protected:
    FElevationLineDialog* dialog_;
    FElevationLine* line_;
    TComboBox nameCombo_;
};

class FElevationLineGeometricsDialog : public FElevationLineTabDialog {
public:
    FElevationLineGeometricsDialog(FElevationLineDialog* parent, FElevationLine* line);
};

class FElevationLineNotesDialog : public FElevationLineTabDialog {
public:
    FElevationLineNotesDialog(FElevationLineDialog* parent, FElevationLine* line);
    // Set data shows the whole notes; get data writes them back only when they were edited.
    int TransferObject(void* buffer, TTransferDirection direction) override;
    TMultiLineEdit& GetNotesEdit() { return notes_; }

private:
    TMultiLineEdit notes_;
};

// A point's row text: the number at the start, then x, y and z (in the unit system) after the
// tabs; a missing tab keeps that coordinate and the following ones. Nothing without a point
// or text.
void ParsePointRow(const std::string& text, FPoint* point, int16 units);

// Brings the run's terrain line dialog to the front, or opens one.
FElevationLineDialog* ShowTerrainLineDialog(FZORDocument& document);

}  // namespace vek
