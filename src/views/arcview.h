// arcview.h — the roadway profile view: one roadway of the run drawn as
// elevation against station, whose points the user raises and lowers, or
// inserts between two points, by clicking in the profile with the mouse or the
// puck (profile point input, tool 181). With the interpolate-Z button down,
// the unfixed points between two points set in this input take the straight
// grade between them. The plan view opens it on its selected roadway.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "scrnenty/arcenty.h"
#include "views/iobjview.h"

namespace vek {

// A roadway point as the regrading sees it: plan position, elevation and whether the
// elevation was set in this input.
struct FGradePoint {
    double x = 0, y = 0, z = 0;
    int16 fixed = 0;
};

// Regrades the stretches on both sides of points[index] up to the nearest fixed point: each
// unfixed point strictly between takes the elevation of the straight grade between the two
// ends, by plan distance along the roadway. Answers the indices of the points changed, in
// list order; nothing changes on a side without a fixed point.
std::vector<std::size_t> RegradeAround(std::vector<FGradePoint>& points, std::size_t index);

class FArcView : public FInputObjectView {
public:
    explicit FArcView(FZORDocument& document, TWindow* parent = nullptr);
    ~FArcView() override;

    const char* GetViewName() override;
    static const char* StaticName();
    int GetViewKind() const override { return 59; }

    // Shows the roadway (held while shown; null: none), its profile built at the next paint.
    void SetRoadway(FRoadway* roadway);
    FRoadway* GetRoadway() const { return roadway_; }
    FKXDataArcView* GetDrawingData() const { return drawingData_.get(); }

    // A left press outside every input mode: the drawing window's (no point drags here).
    void EvLButtonDown(uint32 keys, const TPoint& point) override;
    void Paint(gdi::TDC& dc, bool erase, const gdi::RECT& rect) override;

    bool VnRevert(bool clear) override;
    bool VnObjectCreated(const ViewNotificationStruct& payload) override;
    bool VnObjectDeleted(const ViewNotificationStruct& payload) override;
    bool VnObjectChanged(const ViewNotificationStruct& payload) override;
    bool VnQueryObjectEdit(const ObjectEditQueryStruct&) override { return false; }
    // The run's transaction was aborted: the roadway is read again, or forgotten when gone.
    bool VnCheckObject() override;

    void PuckAddPoint(int32 x, int32 y) override;
    void PuckFinishObject() override;
    void PuckMove(int32 x, int32 y) override;
    int RunRegistrationDialog(const FPoint& p1, const FPoint& p2, const FPoint& p3) override;
    void LoadRegistration() override;
    // Tool 181 here switches profile point input on and off.
    void CmNewRoadway() override;

    void CmRegisterProfileExisting();
    void CmRegisterProfileTyped() {}
    void CmRegisterProfileMatch() {}

    // Sets the elevation of the point within 4 pixels of the station, or inserts a point on
    // the segment under it, then regrades when the interpolate-Z button is down.
    void ApplyProfilePoint(const FKXPoint& world);
    // The first failed store of a regraded point ends the regrade: every point it changed
    // gets its elevation back, and the failure is returned untold.
    int16 InterpolateElevations(const FRoadPoint* point);
    // Every point of the roadway loses its fixed-elevation flag (only flagged points are
    // stored); the interpolate-Z button comes up.
    void ClearFixedElevations();
    // The inverted cross hair across the client area at the device point ((0, 0): none).
    void DrawCrossHair(const TPoint& point);
    const TPoint& GetCrossHair() const { return crossHair_; }
    bool IsCrossHairGone() const { return crossHairGone_; }

private:
    // Profile point input's answers to the mouse.
    void ProfileMove(uint32 keys, const TPoint& point);
    void ProfileRelease(uint32 keys, const TPoint& point);
    void ProfileRightPress(uint32 keys, const TPoint& point);
    // The roadway's points, loaded and held in list order (null where one cannot be read).
    std::vector<FRoadPoint*> LoadPoints();
    static void ReleasePoints(std::vector<FRoadPoint*>& points);
    // Snaps the station to the nearest shown profile point when the snap button is down; the
    // elevation stays the clicked one. True when it moved.
    bool SnapStation(TPoint& at, FKXPoint& world);
    // Re-reads the roadway; false after a database error box.
    bool CheckRoadway();
    void ForgetRoadway();
    // A deletion or change (action) of the shown roadway reaches the profile's drawing data;
    // others pass. Always true.
    bool UpdateRoadway(const ViewNotificationStruct& payload, int16 action);

    FRoadway* roadway_ = nullptr;
    std::unique_ptr<FKXDataArcView> drawingData_;
    TPoint crossHair_{0, 0};
    bool crossHairGone_ = true;
    TPoint puckLast_{-1, -1};
};

// The profile's registration dialog on the three points picked in the view: 1 (OK) stored,
// 2 cancelled, 4 pick again. The registration dialogs install it (null: none); until then
// Register Profile > Data Already Entered stays greyed.
using FProfileRegistrationRunner = std::function<int(
    FArcView& view, FZORDocument& run, const FPoint& p1, const FPoint& p2, const FPoint& p3)>;
FProfileRegistrationRunner SetProfileRegistrationRunner(FProfileRegistrationRunner runner);

// A new profile view of the run (never one brought forward), shown in the frame; null when
// refused.
FArcView* NewArcView(FZORDocument& document);
// Shows the roadway in a new profile view; false when no view resulted.
bool ShowRoadwayProfile(FZORDocument& run, FRoadway* roadway);

}  // namespace vek
