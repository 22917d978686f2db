// recvrdlg.h — the receiver input dialog: a receiver's position, levels and
// criteria, assigned adjustment factor and notes on four pages; the sheet, shown
// on the Adj. Factors page, holds its own adjustment of each roadway segment,
// filled from the plan view's selection or the segment list.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dialogs/objpage.h"
#include "dialogs/sgcntdlg.h"
#include "dialogs/validtrs.h"
#include "nobject/fobject.h"
#include "nobject/vncodes.h"
#include "platform/owl/edit.h"
#include "resources/ids.h"

namespace vek {

class FScreenEntity;

// The tab of the adjustment factors, the only one that shows the sheet.
constexpr int16 kReceiverFactorsTab = 2;

class FReceiverDialog : public FObjectInputDialog<FReceiver> {
public:
    FReceiverDialog(FZORDocument& document, TWindow* parent = nullptr,
                    uint32 resId = kReceiverDialog, TModule* module = nullptr);

    static const char* StaticName();
    const char* GetViewName() override { return StaticName(); }

    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override;
    int16 GetObjectType() override { return 0; }
    void CreateDefaultObject() override;
    PtAllSetBase* CreateAllSet() override;

    // "%s\t%s\t%d\t%f\r": roadway name, road point name and number, adjustment in dB; empty
    // for an entry that lost its roadway or road point.
    std::string FormatRow(PtObject* element, int32 row) override;
    // Only the adjustment, after the third tab, is read back.
    void ParseRow(const std::string& text, PtObject* element) override;
    FRowElementList* GetRowElementSet() override {
        return object_ ? &object_->adjustments_ : nullptr;
    }
    PtObject* CreateRowElement() override;
    // Rows are never inserted, deleted or appended by hand: the row commands are greyed and do
    // nothing.
    bool EvCommand(uint32 id) override;

    bool VnObjectSelected(const ViewNotificationStruct& s) override;
    bool VnObjectDeleted(const ViewNotificationStruct& s) override;
    bool VnObjectChanged(const ViewNotificationStruct& s) override;
    bool VnSelectionReply(int16 replyCode, const SelectionNotification& reply) override;

    // The page's Select: asks the plan views for their selection (the first answer counts).
    void RequestSelection();
    // Takes the rows the user changed, then fills the sheet afresh from the adjustment list.
    void RefillRows();
    void EvSpreadRowSelected(const TSpreadBlockSelected& block);

    FReceiver* GetReceiver() const { return object_; }

protected:
    void SetupWindow() override;

private:
    bool awaitingSelection_ = false;
};

// The base of the receiver's pages: name and sequence number (shown, not entered).
class FReceiverTabDialog : public FObjectTabDialog<FReceiverDialog, FReceiver> {
public:
    FReceiverTabDialog(FReceiverDialog* parent, uint32 resId, FReceiver* receiver);
    int TransferObject(void* buffer, TTransferDirection direction) override;

protected:
    void SetupWindow() override;

    TEdit sequence_;
};

class FReceiverGeometricsDialog : public FReceiverTabDialog {
public:
    FReceiverGeometricsDialog(FReceiverDialog* parent, FReceiver* receiver);
    // A receiver without its point gets one at 0, 0, 0 (stored with the receiver).
    int TransferObject(void* buffer, TTransferDirection direction) override;

private:
    FFloat32EditConverter x_, y_, z_, height_;
    TEdit dwellingUnits_;
};

class FReceiverLevelsDialog : public FReceiverTabDialog {
public:
    FReceiverLevelsDialog(FReceiverDialog* parent, FReceiver* receiver);
    int TransferObject(void* buffer, TTransferDirection direction) override;

private:
    TEdit existing_, criteria_, goal_, increase_;
};

class FReceiverFactorsDialog : public FReceiverTabDialog {
public:
    FReceiverFactorsDialog(FReceiverDialog* parent, FReceiver* receiver);
    int TransferObject(void* buffer, TTransferDirection direction) override;
    bool EvCommand(uint32 id) override;

    void CmShow();
    void CmSelect();
    void CmEdit();
    // Enabled exactly when the receiver has adjustments.
    void UpdateShowButton();
    // Field 201 in decibels (0 when it holds no number).
    float32 FieldFactor();

private:
    TEdit factor_;
    TButton show_;
};

using FReceiverNotesDialog = FObjectNotesDialog<FReceiverTabDialog, kReceiverNotesDialog, 220>;

// Hundredths of a typed value in decibels: a float field's binary error (0.7 is 0.6999999881)
// is taken away before the truncation, so two-decimal values come out exact.
int32 FieldDecibelsToHundredths(float32 decibels);

// Makes the adjustment list hold exactly the roadway segments of the selection: entries
// already listed keep their adjustment, new ones (stored) get the factor, the others are
// deleted. True when it ran. Database failures are shown in the window's box.
bool AddRoadAdjustmentsToSelectedReceivers(TWindow* window, FRoadAdjustmentOnDemandLSet& list,
                                           double factor,
                                           const std::vector<FScreenEntity*>& selection,
                                           FZORDocument& document);
// The same in a run's database.
bool AddRoadAdjustmentsToSelectedReceivers(TWindow* window, FRoadAdjustmentOnDemandLSet& list,
                                           double factor,
                                           const std::vector<FScreenEntity*>& selection,
                                           PtBase* base);

}  // namespace vek
