// pbarview.h — the parallel-barrier view: one parallel-barrier design drawn
// in its cross-section plane (x across the roadway, y up). The user lays out
// the cross section, roadways and analysis locations with the mouse, opens
// their dialogs and tables, remembers the design in the run and calculates it.
#pragma once
#include <memory>
#include <string>

#include "scrnenty/fkxdatap.h"
#include "views/iobjview.h"

namespace vek {

class FSegContDialog;

class FParallelBarrierView : public FInputObjectView {
public:
    explicit FParallelBarrierView(FZORDocument& document, TWindow* parent = nullptr);
    ~FParallelBarrierView() override;

    // Makes the design current (held while it is; null: none) with new drawing data.
    void SetCurrentDesign(TLDesign* design);
    TLDesign* GetDesign() const { return design_; }
    FKXDataParallelDesign* GetDrawingData() const { return drawingData_.get(); }

    const char* GetViewName() override;
    int GetViewKind() const override { return 305; }

    // The view's flag; a dirty view also marks the run changed (its sound results stay valid).
    void SetDirty(int16 dirty, int16 warn) override;
    // The design has never been remembered as a whole (a new one from the plan's cut line, whose
    // members were stored as they were made): the view is dirty, and Remember As renames it.
    void MarkUnremembered();
    // A roadway takes its height from the cross section under it; analysis locations are
    // placed one click after another.
    int16 AddInputPoint(const FPoint& point) override;
    int RunRegistrationDialog(const FPoint&, const FPoint&, const FPoint&) override { return 0; }
    void LoadRegistration() override {}

    bool VnRevert(bool clear) override;
    // Remember: the design stored with all its members.
    bool VnCommit(bool force) override;
    bool VnObjectCreated(const ViewNotificationStruct& payload) override;
    bool VnObjectDeleted(const ViewNotificationStruct& payload) override;
    bool VnObjectChanged(const ViewNotificationStruct& payload) override;
    // After a document revert: a design that is no longer stored is dropped.
    bool VnCheckObject() override;

    void CmRemember();
    void CmCalculate();
    // The analysis-location dialog bound to the design, showing the location selected here.
    void CmLocationsDialog();
    // The roadway dialog bound to the design, showing the roadway selected here.
    void CmRoadwaysDialog();
    // The cross-section dialog bound to the design, showing the cross section selected here.
    void CmCrossSectionDialog();
    // Renames a design never remembered ("unsaved", or never stored); otherwise remembers a
    // copy under the new name, which the view and the design's tables go on with. Then Remember.
    void CmRememberAs();
    // The chosen design in a new view; this one keeps its own.
    void CmOpenDesign();
    void CmNewSourceByMouse();
    void CmNewSurfaceByMouse();
    void CmNewReceiverByMouse();

    // True when the object (of kind 10, 11 or 12) is a member of the current design.
    bool BelongsToDesign(const FObjectOnDemand& object);

private:
    void ShowSelectionIn(FSegContDialog* dialog, int16 entityType);
    int16 neverRemembered_ = 0;  // 1 until the design is first remembered
    // Starts the mouse entry of a new member of the type code, or ends it for the same type.
    void NewMemberByMouse(int16 typeCode);
    // The payload's member of the design handed to the drawing data.
    bool UpdateMember(const ViewNotificationStruct& payload, int16 uflag);
    // The design was deleted behind the view: it is let go.
    bool VnParallelDesignDeleted(const ParallelDesignNotificationStruct& payload);
    void DropDesign();

    TLDesign* design_ = nullptr;
    std::unique_ptr<FKXDataParallelDesign> drawingData_;
    std::string viewName_;
};

// A new parallel-barrier view on the run, attached and shown; null when refused.
FParallelBarrierView* NewParallelBarrierView(FZORDocument& document);
// Lets the views open parallel-barrier views (ShowParallelBarrierView of views/pbaropen.h).
void InstallParallelBarrierViews();
// The hidden "Parallel Barrier View" template of the run document, for RegisterViewTemplates.
std::unique_ptr<TDocTemplate> MakeParallelBarrierViewTemplate();

}  // namespace vek
