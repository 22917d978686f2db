// barrview.h — FBarrierElevationView, the barrier view, where barriers are designed: one
// barrier design seen in perspective with its elevations five times
// exaggerated. Its barrier segments are stepped through and raised or lowered
// one perturbation step at a time (Shift and the arrow keys, or the Barrier
// Analysis commands), the line of sight is tested and marked, the design is
// remembered under its name or a new one, other designs are opened, and the
// design's result tables are reached.
#pragma once
#include <functional>
#include <string>

#include "views/persview.h"

namespace vek {

class FBarrierDesign;
class FKXDataBarrierDesign;

// What the view uses that is built elsewhere: the design-name dialogs and the design's
// tables. Each stays empty, and its command disabled, until its part installs it.
struct FBarrierViewServices {
    // "Remember Barrier Design As": true with the accepted name.
    std::function<bool(TWindow* parent, FZORDocument& run, FBarrierDesign* design,
                       std::string& name)>
        askDesignName;
    // "Open Barrier Design": the chosen design, held for the caller, or null.
    std::function<FBarrierDesign*(TWindow* parent, FZORDocument& run)> chooseDesign;
    using TableOpener = std::function<bool(FZORDocument& run, FBarrierDesign* design)>;
    TableOpener soundLevels;
    TableOpener diagnosisByBarrier;
    TableOpener diagnosisByVehicle;
    TableOpener barrierDetails;
    TableOpener barrierSegmentDetails;
};
// Installs the services and answers those they replace.
FBarrierViewServices SetBarrierViewServices(FBarrierViewServices services);
const FBarrierViewServices& BarrierViewServices();

class FBarrierElevationView : public FPerspectiveView {
public:
    explicit FBarrierElevationView(FZORDocument& document, TWindow* parent = nullptr);
    ~FBarrierElevationView() override;

    // Makes the design (or none) the view's and gives the view new drawing data for it; the
    // next paint fits the view to the whole design. The design is held while it is the view's.
    void SetCurrentDesign(FBarrierDesign* design);
    FBarrierDesign* GetDesign() const { return design_; }
    FKXDataBarrierDesign* GetDesignData() const;

    const char* GetViewName() override;
    static const char* StaticName();
    int GetViewKind() const override { return 61; }
    uint32 GetCloseQuestionId() const override { return 25675; }

    void Paint(gdi::TDC& dc, bool erase, const gdi::RECT& rect) override;
    void EvKeyDown(uint32 key, uint32 repeat, uint32 keys) override;
    // The segment keys with Shift held, asked before the perspective view's.
    static const FViewKeys& Keys();

    bool VnRevert(bool clear) override;
    bool VnCommit(bool force) override;
    bool VnObjectCreated(const ViewNotificationStruct&) override { return true; }
    bool VnObjectDeleted(const ViewNotificationStruct& payload) override;
    bool VnObjectChanged(const ViewNotificationStruct& payload) override;
    bool VnCheckObject() override;
    bool VnQueryObjectEdit(const ObjectEditQueryStruct&) override { return false; }
    bool VnUnitsChanged() override;

    // The segment commands; each reports its misuse in a box.
    void NextSegment();
    void PreviousSegment();
    // One step up (down false) or down for every selected barrier segment.
    void Perturb(bool down);
    void CmLineOfSight();
    // True when the design was named and remembered.
    bool CmRememberAs();
    void CmOpenDesign();
    // A design never named is named first (Remember As): it is not stored as "unsaved".
    bool RememberOnClose() override;
    // The line-of-sight marks re-made in the colours of the current steps.
    void RefreshLOSEntities();
    bool IsSetUpPending() const { return setUpPending_ != 0; }

private:
    void RegisterCommands();
    void SelectSegment(const FBarrierPointOnDemand& first, const FBarrierPointOnDemand& second,
                       FBarrier* barrier);
    void StepSegment(bool next);
    // The run holds results: the three result tables can show something.
    bool RunHoldsResults();
    void OpenTable(const FBarrierViewServices::TableOpener FBarrierViewServices::*opener);
    // Lets go of the design; one that never reached the database takes what was stored for it
    // (its wrappers and their steps) along.
    void DropDesign();
    bool ReloadDesign(int16& status);
    // After the turn to the view's angles: the zoom fitted so that the box, as it is seen,
    // lies whole within the window.
    void FitTurnedBox(const FKXPoint& lower, const FKXPoint& upper);

    FBarrierDesign* design_ = nullptr;
    int16 setUpPending_ = 1;
};

// A new barrier elevation view of the run, made through the run manager.
FBarrierElevationView* NewBarrierElevationView(FZORDocument& document);
// Shows the design (attached, not stored) in a new barrier elevation view, which owns it from
// then on; false when no view resulted.
bool ShowBarrierDesign(FZORDocument& run, FBarrierDesign* design);

// Deletes the wrappers and their perturbations that the design's list holds from the run and
// empties the list: for a design that is given up before it was ever stored.
void DiscardDesignRecords(FBarrierDesign& design, TWindow* owner);

}  // namespace vek
