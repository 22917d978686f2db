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
    void MouseMove(uint32 keys, const TPoint& point);
    void LButtonUp(uint32 keys, const TPoint& point);
    void Arm(FInputMode mode, uint32 helpContext);
    FPlanView& view_;
};

}  // namespace vek
