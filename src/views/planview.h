// planview.h — the plan view of a run: the run's objects seen from above,
// drawn through a parasite of the run's drawing data with layers of its own.
// It is the hub of the run's graphic commands: registration of plan sheets and
// DXF backgrounds, barrier designs from the selection, roadway profiles, the
// shielding and adjustment lists, reversal, default objects, a point's z by
// puck, and the answers to the input dialogs that ask for its selection.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "nobject/converter.h"
#include "nobject/fpoint.h"
#include "views/iobjview.h"

namespace vek {

class FBarrierDesign;
class FPlanView;
class FRoadway;
class TLDesign;

// What Specify Shielded Roadways does with each selected wall point: makes the point's
// shielding list the selected roadway segments (old entries deleted); false when nothing was
// done.
using FShieldSegments = std::function<bool(TWindow* window, PtOnDemandLSet<FRoadPortion>& list,
                                           const FScreenEntityList& selection, FZORDocument& run)>;
// What Adjustment Factors does with each selected receiver: makes its adjustment list exactly
// the selected roadway segments, new entries with the factor (dB); false when nothing was done.
using FAdjustSegments =
    std::function<bool(TWindow* window, PtOnDemandLSet<FRoadAdjustment>& list, double factor,
                       const FScreenEntityList& selection, FZORDocument& run)>;
// The adjustment-factor question: 1 (IDOK) with the factor (dB), else 2.
using FAskAdjustmentFactor = std::function<int(TWindow* parent, double& factor)>;

// A part of the plan view with its own commands, state and input modes (the cut lines, the
// contours; a part's input modes are rows of the view's input tools). Each plan view makes its
// parts when it is made, so that its commands are wired in its own response table; a part
// lives as long as the view and goes before the view's drawing data.
class FPlanViewExtension {
public:
    virtual ~FPlanViewExtension() = default;
    // Asked before the view closes (also when the run closes); false keeps the view open.
    virtual bool CanClose() { return true; }
};

// Makes a plan view's contour part: its contour-file manager and the Contours menu's commands.
// The contour commands are built above the views and install their maker when the program
// starts; until then a plan view has no contour part.
using FPlanViewPartMaker = std::function<std::unique_ptr<FPlanViewExtension>(FPlanView&)>;
// Installs the maker (empty: none) and answers the previous one.
FPlanViewPartMaker SetContourPartMaker(FPlanViewPartMaker maker);

class FPlanView : public FInputObjectView {
public:
    explicit FPlanView(FZORDocument& document, TWindow* parent = nullptr);
    ~FPlanView() override;

    const char* GetViewName() override;
    static const char* StaticName();
    int GetViewKind() const override { return 60; }

    bool VnRevert(bool clear) override;
    bool VnCheckObject() override;
    // The extensions are asked first, then the view's own close question.
    bool CanClose() override;
    // A parallel-barrier design's entities leave here; other kinds as in every object view.
    bool VnObjectDeleted(const ViewNotificationStruct& payload) override;

    // The run's plan registration goes to the digitizer.
    void LoadRegistration() override;
    // The registration dialog of the pick mode on the three picked points: existing input
    // (2), or the DXF drawing's typed coordinates (3), whose OK moves the DXF data.
    int RunRegistrationDialog(const FPoint& p1, const FPoint& p2, const FPoint& p3) override;

    FKXDataParasite* GetDrawingData() const { return drawingData_.get(); }

    // Code 40: selects the entities of the listed objects and points.
    bool VnSelectInPlan(const SelectionNotification& payload);
    // Code 45: this view's selection goes to the other views under the request's reply code
    // (41, 42 or 43; any other code is not answered), also when it is empty, with the
    // requester echoed and this view's activation order. The entities are shared, for the
    // length of the broadcast.
    bool VnQueryPlanSelection(const PlanSelectionQueryStruct& query);
    // When this view was last active among the plan views (higher: later).
    uint32 GetActiveOrder() const { return activeOrder_; }
    // Contours on, receivers with their names and numbers off, the layers set up again and
    // every view of the run repainted.
    void ShowContours();

    // ---- commands ----
    void CmRegisterPlanTyped();
    void CmRegisterPlanExisting();
    void CmRegisterPlanMatch();
    void CmRegisterDXFTyped();
    // 226: a new design of the selected receivers, barriers, building rows and roadways.
    void CreateBarrierDesign();
    void CmOpenBarrierDesign();
    void CmDeleteBarrierDesign();
    void CmOpenParallelDesign();
    void CmDeleteParallelDesign();
    void CmNewRoadwayProfile();
    // 287 and 300, with the list work of the barrier and receiver input.
    void CmShieldedRoadways(const FShieldSegments& shield);
    void CmAdjustmentFactors(const FAskAdjustmentFactor& ask, const FAdjustSegments& adjust);
    // The body of 300 once the factor is known: the selected receivers get exactly the
    // selected roadway segments, new ones with the factor. False when it stopped early.
    bool SetAdjustmentsFromSelection(double factor, const FAdjustSegments& adjust);
    void CmReverseDirection();
    void CmSetDefaultObject();
    // Asks whether the object becomes the default of its kind (replacing the current one);
    // on Yes the slot refers to it. The prompts are string numbers with "%s" for the names.
    bool AskSetDefault(FObject* object, FObject* current, const std::function<void()>& setSlot,
                       uint32 replacePrompt, uint32 makePrompt);
    // Puck key A: the z of the last point of the object under entry.
    void PuckButton10(int32 x, int32 y) override;

    void EvKeyDown(uint32 key, uint32 repeat, uint32 keys) override;
    // Its own keys, asked before the input view's.
    static const FViewKeys& Keys();

    // The extension of that type made for this view, or null.
    template <class T>
    T* GetExtension() const {
        for (const auto& e : extensions_)
            if (auto* t = dynamic_cast<T*>(e.get())) return t;
        return nullptr;
    }

    // ---- the design builder, without a window ----
    // Fills the design from the selection, in selection order: receivers, barriers (one
    // wrapper per barrier, walls and berms ordered by [Diagnostics] bermOrder of vek.ini, read
    // now), building rows and roadways (each once), and the run's line-of-sight subsource
    // height. 0, or the status of a failed database call (shown; the filling stopped there).
    static int16 FillDesignFromSelection(FBarrierDesign& design, const FScreenEntityList& selection,
                                         FZORDocument& run, TWindow* owner);
    static int16 AddSelectedReceivers(FBarrierDesign& design, const FScreenEntityList& selection);
    static int16 AddSelectedBarriers(FBarrierDesign& design, const FScreenEntityList& selection,
                                     FZORDocument& run, TWindow* owner);
    static int16 AddSelectedBuildingRows(FBarrierDesign& design,
                                         const FScreenEntityList& selection);
    static int16 AddSelectedRoadways(FBarrierDesign& design, const FScreenEntityList& selection);
    // Reverses the roadway's point order inside an undoable edit owned by the view and stores
    // it; false (nothing changed) when the edit was refused or a database call failed.
    static bool ReverseRoadway(FZORDocument& run, TView* owner, FRoadway& roadway,
                               TWindow* boxOwner);
    // Reverses a point list in place: the last point is taken and appended, then the one before
    // it, and so on. 0 or the failed status.
    static int16 ReversePointList(FPointOnDemandLSet& points);

protected:
    void EvSetFocus() override;

private:
    void RegisterCommands();
    // The 25619 question of the input dialogs: false when a dialog answered.
    bool NoDialogKeepsChanges();
    // The design chosen in its kind's Open (or Delete) dialog, loaded and held for the caller;
    // null when cancelled, when a Delete finds an input dialog keeping changes, or when the load
    // fails (reported).
    template <class Design, bool Deleting>
    Design* ChooseDesign();
    // Empties the selection and its marks.
    void DropSelection();
    std::unique_ptr<FKXDataParasite> drawingData_;
    std::vector<std::unique_ptr<FPlanViewExtension>> extensions_;
    uint32 activeOrder_ = 0;
};

}  // namespace vek
