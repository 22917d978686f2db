// plansect.h — the plan view's cut lines: two clicks draw a straight line
// across the plan, which opens a skew section of what it crosses (View, New
// View, Skew Section) or becomes the cross section of a new parallel-barrier
// design (Parallel Barriers, New). Every plan view has its line input; the
// design goes to the parallel-barrier view through the plan view's targets,
// and the command stays disabled until that view is there.
#pragma once
#include "views/planview.h"

namespace vek {

class FPlanSectionInput : public FPlanViewExtension {
public:
    explicit FPlanSectionInput(FPlanView& view);

    void CmNewSkewSection();
    void CmNewParallelDesign();
    void SetSectionCursor();
    // The builders, from the line's two world points. The parallel design takes both points,
    // which become its line.
    void CreateSkewSection(const FPoint& start, const FPoint& end);
    void CreateParallelDesign(FPoint* start, FPoint* end);

private:
    // The line's answers to the mouse in its four input modes: the band follows the pointer
    // once the first point is in, and each release takes a point.
    using Handler = void (FPlanSectionInput::*)(uint32 keys, const TPoint& point);
    void PointerMove(uint32 keys, const TPoint& point);
    void BandMove(uint32 keys, const TPoint& point);
    void SkewStart(uint32 keys, const TPoint& point);
    void ParallelStart(uint32 keys, const TPoint& point);
    void SkewEnd(uint32 keys, const TPoint& point);
    void ParallelEnd(uint32 keys, const TPoint& point);
    TPoint Snapped(const TPoint& point, Handler follow);
    void Start(const TPoint& point, FInputMode next);
    // The line completed: its two world points, or false when either lies off the drawing.
    bool End(const TPoint& point, FPoint*& start, FPoint*& end);
    void Arm(FInputMode mode, uint32 helpContext);
    FPlanView& view_;
};

}  // namespace vek
