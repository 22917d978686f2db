// precvdlg.h — the input dialog of a parallel-barrier design's analysis
// locations: the name, the place of its one point in the cross section (Horiz,
// Z) and the notes of each location; the sequence number is shown, not entered.
// A dialog is bound to one design from the moment it is made, so that nothing
// it creates or applies belongs to no design.
#pragma once
#include <memory>
#include <string>

#include "dialogs/sgcntdlg.h"
#include "dialogs/validtrs.h"
#include "nobject/tldesign.h"
#include "platform/owl/edit.h"

namespace vek {

// The member dialogs' common binding to a design: the design (held while bound), the view
// name with the design's name, and the design's list kept with what is applied or deleted.
class FParallelMemberBinding {
public:
    explicit FParallelMemberBinding(TLDesign* design);
    ~FParallelMemberBinding();
    TLDesign* GetDesign() const { return design_; }
    void Bind(TLDesign* design);
    // "base" or "base-name".
    std::string ViewName(const char* base) const;

private:
    TLDesign* design_ = nullptr;
};

class FParallelReceiverDialog : public FSegContDialog, public FParallelMemberBinding {
public:
    // Bound to the design that ShowParallelReceiverDialog hands over (none outside it).
    explicit FParallelReceiverDialog(FZORDocument& document, TWindow* parent = nullptr);
    ~FParallelReceiverDialog() override;

    static const char* StaticName() { return "Parallel Analysis Location Input"; }
    const char* GetViewName() override;

    // Binds the dialog to the design (after asking to apply pending changes) and shows its
    // first location; false when the user cancelled.
    bool OpenForDesign(TLDesign* design);

    int16 GetObjectType() override { return 10; }
    PtObject* GetCurrentObject() override { return location_; }
    FObject* GetCurrentAsFObject() override { return location_; }
    std::string GetObjectName() override {
        return location_ ? location_->name_.str() : std::string();
    }
    void SetCurrentObject(PtObject* object) override {
        location_ = dynamic_cast<TLReceiver*>(object);
    }
    void CreateDefaultObject() override;
    bool HasRowElements() override { return true; }
    PtObject* LoadNameList(FObjectSelectNameListComboData& list) override;
    // The location leaves its design's list before it goes.
    int16 DeleteStoredObject(PtObject& object) override;
    bool VnCommit(bool force) override;

    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override;
    // The sheet holds no data here: a location has one point, edited on the General page.
    std::string FormatRow(PtObject*, int32) override { return {}; }
    void ParseRow(const std::string&, PtObject*) override {}
    FRowElementList* GetRowElementSet() override {
        return location_ ? &location_->points_ : nullptr;
    }
    PtObject* CreateRowElement() override;
    // No rows are inserted, appended or deleted: a location has exactly one point.
    bool EvCommand(uint32 id) override;

    TLReceiver* GetLocation() const { return location_; }

protected:
    void SetupWindow() override;

private:
    TLReceiver* location_ = nullptr;
    std::string viewName_;
};

class FParallelReceiverTabDialog : public FChildTabDialog {
public:
    FParallelReceiverTabDialog(FParallelReceiverDialog* parent, uint32 resId, TLReceiver* location);
    void SetCurrentObject(PtObject* object, int nameIndex) override;
    int TransferObject(void* buffer, TTransferDirection direction) override;

protected:
    void SetupWindow() override;
    void Watch(TEdit& edit);

    FParallelReceiverDialog* dialog_;
    TLReceiver* location_;
    TComboBox nameCombo_;
    TEdit sequence_;
};

class FParallelReceiverGeometricsDialog : public FParallelReceiverTabDialog {
public:
    FParallelReceiverGeometricsDialog(FParallelReceiverDialog* parent, TLReceiver* location);
    // A location without its point gets one at 0, 0, stored at once.
    int TransferObject(void* buffer, TTransferDirection direction) override;

private:
    FFloat32EditConverter horiz_, z_;
};

class FParallelReceiverNotesDialog : public FParallelReceiverTabDialog {
public:
    FParallelReceiverNotesDialog(FParallelReceiverDialog* parent, TLReceiver* location);
    int TransferObject(void* buffer, TTransferDirection direction) override;

private:
    TMultiLineEdit notes_;
};

// The run's location dialog bound to the design, brought to the front, or a new one bound to
// it; null when none could be made.
FParallelReceiverDialog* ShowParallelReceiverDialog(FZORDocument& document, TLDesign* design);

// The document template of the dialog, for the run manager.
void RegisterParallelDialogTemplates(TDocManager& manager);

}  // namespace vek
