// barrrdlg.h — the barrier input dialog: a wall or berm with its barrier points
// in the sheet, one row per point with the segment it starts; each row carries
// buttons that show, take from the plan view or edit the roadway segments the
// segment shields (on the Structure tab) or reflects (on the Reflections tab).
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

// "Wall", "Berm"; "" for any other type.
const char* BarrierTypeName(int16 type);

// Columns of the point rows.
enum : int32 {
    kBarrierColName = 1,
    kBarrierColNumber,
    kBarrierColX,
    kBarrierColY,
    kBarrierColZ,
    kBarrierColHeight,
    kBarrierColIncrement,
    kBarrierColStepsUp,
    kBarrierColStepsDown,
    kBarrierColOnStructure,
    kBarrierColReflections,
    kBarrierColShow,
    kBarrierColSelect,
    kBarrierColEdit,
    kBarrierColNrcLeft,
    kBarrierColNrcRight,
    kBarrierColNotes,
    kBarrierColumnCount = kBarrierColNotes
};

// Which road-portion list of a barrier point a tab works on.
enum class FBarrierList { None, Shielded, Reflected };

class FBarrierDialog : public FObjectInputDialog<FBarrier> {
public:
    FBarrierDialog(FZORDocument& document, TWindow* parent = nullptr, uint32 resId = kBarrierDialog,
                   TModule* module = nullptr);

    static const char* StaticName();
    const char* GetViewName() override { return StaticName(); }

    // Five tabs for a wall, three for a berm.
    void SetupTabs() override;
    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override;
    int16 GetObjectType() override { return 2; }
    void CreateDefaultObject() override;
    void UpdateUnitLabels() override;
    PtAllSetBase* CreateAllSet() override;
    // A deleted roadway leaves every list of the run that names it.
    bool VnObjectDeleted(const ViewNotificationStruct& s) override;
    // Set data also re-tabs for the barrier shown and makes the More page anew.
    int Transfer(void* buffer, TTransferDirection direction) override;

    std::string FormatRow(PtObject* element, int32 row) override;
    void ParseRow(const std::string& text, PtObject* element) override;
    FRowElementList* GetRowElementSet() override { return object_ ? &object_->points_ : nullptr; }
    PtObject* CreateRowElement() override;

    // The caption of a tab, as the strip shows it.
    std::string TabCaption(int16 index);
    // The list the shown tab works on.
    FBarrierList CurrentList();
    // A click on a button or check-box cell of a point row.
    void EvSpreadButtonClicked(int32 col, int32 row);
    // The answer of a plan view to this dialog's selection request.
    bool VnSelectionReply(int16 replyCode, const SelectionNotification& reply) override;
    // The row's Show, Select and Edit buttons for the flag and the list's emptiness.
    void SetRowButtons(int32 row, bool flag, bool listEmpty);
    bool IsCellLocked(int32 col, int32 row);

    FBarrier* GetBarrier() const { return object_; }

protected:
    void SetupWindow() override;

private:
    FBarrierPoint* FetchPoint(int32 row);
    void UpdateRowButtonsFromCell(int32 row, FBarrierPoint* point, FBarrierList list);
    void UpdateLoadedRowButtons();
    void CmShowList(FBarrierPoint* point, FBarrierList list);
    void CmSelectList(int32 row, FBarrierList list);
    void CmEditList(int32 row, FBarrierPoint* point, FBarrierList list);

    std::unique_ptr<FSpreadColumnTitle> titles_[5];
    // The row whose Select button asked the plan views; 0 while no answer is awaited.
    int32 selectRow_ = 0;
    FBarrierList selectList_ = FBarrierList::None;
};

// The base of the barrier's pages: the name combo box and the barrier type text.
class FBarrierTabDialog : public FObjectTabDialog<FBarrierDialog, FBarrier> {
public:
    FBarrierTabDialog(FBarrierDialog* parent, uint32 resId, FBarrier* barrier);
    int TransferObject(void* buffer, TTransferDirection direction) override;

protected:
    TStatic typeText_;
};

// General: heights, perturbation defaults and the wall/berm choice.
class FBarrierGeometricsDialog : public FBarrierTabDialog {
public:
    FBarrierGeometricsDialog(FBarrierDialog* parent, FBarrier* barrier);
    int TransferObject(void* buffer, TTransferDirection direction) override;
    TComboBox& GetTypeCombo() { return typeCombo_; }

protected:
    void SetupWindow() override;

private:
    TComboBox typeCombo_;
    FFloat32EditConverter height_, minimumHeight_, maximumHeight_, increment_;
    TEdit stepsUp_, stepsDown_;
};

// More of a wall: the costs, which do not change computed levels.
class FBarrierPropertiesDialog : public FBarrierTabDialog {
public:
    FBarrierPropertiesDialog(FBarrierDialog* parent, FBarrier* barrier);
    int TransferObject(void* buffer, TTransferDirection direction) override;

private:
    FFloat32EditConverter cost_, additionalCost_;
};

// More of a berm: costs, top width and side slope.
class FBarrierBermPropertiesDialog : public FBarrierTabDialog {
public:
    FBarrierBermPropertiesDialog(FBarrierDialog* parent, FBarrier* barrier);
    int TransferObject(void* buffer, TTransferDirection direction) override;

private:
    FFloat32EditConverter cost_, additionalCost_, topWidth_;
    TEdit run_, rise_;
};

// Structure: instructions for the shielded lists of the rows.
class FBarrierShieldedDialog : public FBarrierTabDialog {
public:
    FBarrierShieldedDialog(FBarrierDialog* parent, FBarrier* barrier);
};

// Reflections: the default coefficients of new points.
class FBarrierReflectedDialog : public FBarrierTabDialog {
public:
    FBarrierReflectedDialog(FBarrierDialog* parent, FBarrier* barrier);
    int TransferObject(void* buffer, TTransferDirection direction) override;

private:
    TEdit nrcLeft_, nrcRight_;
};

using FBarrierNotesDialog = FObjectNotesDialog<FBarrierTabDialog, kBarrierNotesDialog, 212>;

// Replaces the road portions of the list by the roadway segments of the selection, in
// selection order, each a new stored portion; the old ones are deleted. True when the
// selection held a roadway segment. Database failures are shown in the window's box.
bool AddShieldedRoadsToSelectedBarriers(TWindow* window, PtOnDemandLSet<FRoadPortion>& list,
                                        const std::vector<FScreenEntity*>& selection,
                                        FZORDocument& document);

}  // namespace vek
