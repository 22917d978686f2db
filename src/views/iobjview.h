// iobjview.h — the graphic view in which objects are entered and edited by
// hand: the creation tools of every kind, points entered with the mouse (taken
// on the release of the left button) or with the puck of a digitizer tablet, a
// rubber band from the last point to the pointer, snapping to the nearest shown
// vertex, the removal of the last point, the three picks of a registration and
// the Ctrl-drag of selected points. The first device that enters a point of an
// object locks the other out until the entry ends.
#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "scrnenty/dragpt.h"
#include "views/digitwin.h"
#include "views/fobjview.h"
#include "views/mousemode.h"

namespace vek {

// What the edit commands take from the input dialogs (installed at the program's start):
// the Subdivide and Combine dialogs (IDOK with their answers). A command whose dialog is
// missing stays disabled.
struct FEditDialogs {
    std::function<int(TWindow* parent, FZORDocument& run, FPolylineObject* object, FPoint* first,
                      float32 length, int16& count, float32& segmentLength)>
        subdivide;
    std::function<int(TWindow* parent, FPolylineObject* a, FPolylineObject* b,
                      FPolylineObject*& chosen, std::string& name)>
        combine;
};
void SetEditDialogs(FEditDialogs dialogs);
const FEditDialogs& EditDialogs();

// Moves every point of first (direction 1 forward, -1 backward) and then of second into the
// target's list; when second's first point taken lies within 0.5 of the last point of first,
// that last point is deleted so that the shared vertex stays once. 0 or a database status.
int16 MovePoints(FPolylineObject* target, FPolylineObject* first, int firstDirection,
                 FPolylineObject* second, int secondDirection);

class FInputObjectView : public FObjectView, public FDigitizerWindow {
public:
    FInputObjectView(FZORDocument& document, TWindow* parent, double dx, double dy, double dz,
                     double lens);
    ~FInputObjectView() override;

    const char* GetViewType() override;

    // Marks the run changed; while a contour zone is entered its results stay valid.
    void SetDirty(int16 dirty, int16 warn) override;
    // 1 when the entry of the object ended or was refused.
    virtual int16 AddInputPoint(const FPoint& point);
    virtual void UndoLastPoint();
    virtual void PuckAddPoint(int32 x, int32 y);
    virtual void PuckFinishObject();
    void PuckMove(int32 x, int32 y) override;
    // The leaf view's registration dialog on the three picked points: 1 stored, 4 pick again.
    virtual int RunRegistrationDialog(const FPoint& p1, const FPoint& p2, const FPoint& p3) = 0;
    // Gives the digitizer the registration stored for this view.
    virtual void LoadRegistration() = 0;

    virtual void CmNewBarrier();
    virtual void CmNewReceiver();
    virtual void CmNewBuildingRow();
    virtual void CmNewTreeZone();
    virtual void CmNewGroundZone();
    virtual void CmNewTerrainLine();
    virtual void CmNewRoadway();
    virtual void CmNewContourZone();
    virtual void PuckButton13Pressed();

    // The graphic edit commands on the selected segments, each one undoable edit.
    virtual void CmAddPoint();
    virtual void CmSubdivideSegment();
    virtual void CmDivideObject();
    virtual void CmCombineObjects();
    virtual void CmDeleteObjects();
    virtual void CmDeleteStartPoint();
    virtual void CmDeleteEndPoint();
    // Takes back the run's open edit when this view owns it (the view may be gone after).
    virtual void CmUndo();
    // The small dialogs of Subdivide and Combine: IDOK with the answers.
    virtual int RunSubdivideDialog(FPolylineObject* object, FPoint* first, float32 length,
                                   int16& count, float32& segmentLength);
    virtual int RunCombineDialog(FPolylineObject* a, FPolylineObject* b, FPolylineObject*& chosen,
                                 std::string& name);
    virtual void ToggleSnap();

    void PuckButton0(int32 x, int32 y) override { PuckAddPoint(x, y); }
    void PuckButton3(int32, int32) override { PuckFinishObject(); }
    void PuckButton13(int32, int32) override { PuckButton13Pressed(); }
    void PuckButton15(int32, int32) override { ToggleSnap(); }

    // Starts the entry of the object (held by the view from now on; null: none) in the mode.
    void StartObjectInput(FPolylineObject* object, FInputMode mode);
    void EndObjectInput(int16 releaseTools);
    // An entry that ended with fewer points than its kind needs: the object and its points
    // leave the run, and the status bar says why.
    void DiscardInputObject(FPolylineObject* object);
    // The vertex nearest to (x, y) when the snap button is down: the point takes its number,
    // coordinates and z, (x, y) its device position.
    int16 SnapToObject(int32& x, int32& y, FPoint& point);
    using FZORView::ConfirmNoPendingEdits;

    void StartPick(int16 pickMode, uint32 helpContext);
    void RecordPick(const FPoint& point);
    void EndPick();

    FInputMode GetInputMode() const { return m_nInputMode; }
    int16 GetPickMode() const { return m_nPickMode; }
    int16 GetPickCount() const { return m_nPickCount; }
    const FPoint& GetPickPoint(int i) const { return m_pickPoints[i]; }
    int16 GetPointCount() const { return m_nPointCount; }
    bool IsMouseInput() const { return m_bMouseInput != 0; }
    bool IsPuckInput() const { return m_bPuckInput != 0; }
    FPolylineObject* GetInputObject() const { return m_pInputObject; }
    const TPoint& GetLastPoint() const { return m_ptLast; }
    const TPoint& GetBandEnd() const { return m_ptBandEnd; }
    // The line input that extends a view (the plan's cut lines) keeps its modes and band here.
    void SetInputMode(FInputMode mode) { m_nInputMode = mode; }
    void SetLastPoint(const TPoint& point) { m_ptLast = point; }
    void SetBandEnd(const TPoint& point) { m_ptBandEnd = point; }
    // Moves the mouse pointer to a device position of the window.
    void MovePointerTo(int32 x, int32 y);
    // A line in the inverting mode: drawn twice it is gone.
    void InvertLine(const TPoint& from, const TPoint& to);
    const TPoint& GetPuckLast() const { return m_ptPuckLast; }
    const TPoint& GetPuckCurrent() const { return m_ptPuckCurrent; }
    FDragList* GetDragList() const { return m_pDragList.get(); }

    void EvMouseMove(uint32 keys, const TPoint& point) override;
    void EvLButtonDown(uint32 keys, const TPoint& point) override;
    void EvRButtonDown(uint32 keys, const TPoint& point) override;
    void EvLButtonUp(uint32 keys, const TPoint& point) override;
    void EvKeyDown(uint32 key, uint32 repeat, uint32 keys) override;
    // The keys while an object is entered (the drawing window's otherwise).
    static const FViewKeys& Keys();
    // The input modes a view brings beside object entry, one row each, set when the view (or
    // its part) is made; a row replaces what the mode answered before.
    void SetInputTool(FInputMode mode, FInputTool tool) { inputTools_[mode] = std::move(tool); }
    template <class Owner>
    void SetInputTools(Owner& owner, std::initializer_list<FInputToolRow<Owner>> rows) {
        for (const FInputToolRow<Owner>& row : rows) SetInputTool(row.mode, row.ToolFor(owner));
    }

    void Paint(gdi::TDC& dc, bool erase, const gdi::RECT& rect) override;

protected:
    void SetupWindow() override;

    // The drag steps of a Ctrl-press, a move and a release: the release with Ctrl held moves
    // the points, without it nothing moves; after a cancelled drag the release is swallowed.
    void StartPointDrag(const TPoint& point);
    void FollowDrag(uint32 keys, const TPoint& point);
    void DragRelease(uint32 keys, const TPoint& point);
    void CancelledDragRelease(uint32 keys, const TPoint& point);
    void DropDrag(const TPoint& anchor, const TPoint& release);

    // Which device entered the first point since input started (the other is locked out).
    void SetMouseInput(int16 on) { m_bMouseInput = on; }
    void SetPuckInput(int16 on) { m_bPuckInput = on; }
    // The world point of a tablet position; false when it lies outside the visible rectangle.
    bool PuckToWorld(int32 x, int32 y, FPoint& world) const;
    // A puck press at the tablet position: its world point and where that shows in the window;
    // false when the point does not project.
    bool PuckPressPoint(int32 x, int32 y, FPoint& world, TPoint& at);
    // The puck's band follows to the world point, as if the puck stood on it (a snap).
    void MovePuckTo(const FPoint& world);
    // Takes the puck's band off the screen; the next puck move draws it anew.
    void ErasePuckBand();

private:
    // Starts entry of a new object of the tool's type code, or ends it for the same tool.
    void CreationTool(int16 typeCode);
    void EraseBand();
    void DrawDrag(const TPoint& current);
    // The object's entities rebuilt and announced to the other views (25, with the point).
    void Announce(FPolylineObject* object, FPoint* point, int16 draw);
    void RegisterEditCommands();
    void EditError(uint32 id, const char* caption);
    // Stores the changed object and shows the change in every view; false when the store
    // failed (told).
    bool FinishObjectChange(FPolylineObject* object);
    void DeleteSegmentPoint(bool second);
    // The one selected segment of add point and subdivide, loaded; false (told) when refused.
    bool LoadSelectedSegment(const char* caption, PtHolder<FPolylineObject>& object,
                             PtHolder<FPoint>& p1, PtHolder<FPoint>& p2);

    // The answer of the input mode's row for the event, or null: object entry's handling.
    const FMouseTool::Handler* InputAnswer(FMouseTool::Handler FInputTool::*event) const;
    FInputMode m_nInputMode = FInputMode::None;
    std::map<FInputMode, FInputTool> inputTools_;
    int16 m_bMouseInput = 0;
    int16 m_bPuckInput = 0;
    FPolylineObject* m_pInputObject = nullptr;
    TPoint m_ptBandEnd{-1, -1};
    TPoint m_ptLast{-1, -1};
    TPoint m_ptPrevious{-1, -1};
    TPoint m_ptPuckLast{-1, -1};
    TPoint m_ptPuckCurrent{-1, -1};
    TPoint m_ptPuckPrevious{-1, -1};
    int16 m_nPointCount = 0;
    int16 m_bPuckBandStale = 0;
    int16 m_nPickMode = -1;
    int16 m_nPickCount = 0;
    FPoint m_pickPoints[3];
    std::unique_ptr<FDragList> m_pDragList;
    int16 m_bDXFImported = 0;
    int16 m_bDXFAsObjects = 0;
};

}  // namespace vek
