// skewview.h — the skew section view: a vertical section through the run along
// a cut line drawn in the plan. The view only shows: nothing is selected or
// entered in it, a left drag pans at once, and it keeps the section it was
// given until the run is reverted, when it builds it again. While it is open
// its cut line shows in every plan view, dashed with an arrowhead.
//
// The cut line and its two end points live in the run only in memory, as the
// calculation's objects do: they never reach the run's files, and they go when
// the view closes.
#pragma once
#include <memory>

#include "scrnenty/fkxdatas.h"
#include "views/fobjview.h"

namespace vek {

class FSkewView;
class FSkewViewScreenEntity;

// The object behind the cut line in the plan; its name tells which view it belongs to.
class FSkewViewLine : public FPolylineObject {
    PT_RUNTIME_CLASS(FSkewViewLine, FPolylineObject, 1)
public:
    FSkewViewLine() = default;
    explicit FSkewViewLine(FSkewView* view) : view_(view) {}

    FPointOnDemandLSet* GetPoints() override { return &points_; }
    // "Skew Section : <run> : <view's title index>".
    void GetName(PtString& name) const override;
    void GetDisplayName(PtString& name) const override { GetName(name); }

private:
    FSkewView* view_ = nullptr;
    FPointOnDemandLSet points_;  // stays empty: the ends are the view's
};

// An end point of the cut line.
class FSkewViewPoint : public FPoint {
    PT_RUNTIME_CLASS(FSkewViewPoint, FPoint, 1)
public:
    FSkewViewPoint() = default;
};

class FSkewView : public FObjectView {
public:
    explicit FSkewView(FZORDocument& document, TWindow* parent = nullptr);
    ~FSkewView() override;

    const char* GetViewName() override;
    static const char* StaticName();
    int GetViewKind() const override { return 62; }

    // Takes the crossings and copies the line's ends; with makeLine the cut line goes into the
    // plan (its objects made in the run's memory) and the views hear of it. The section is
    // built at the next paint.
    void SetSkewSection(std::unique_ptr<FSkewCrossingList> crossings, const FPoint& start,
                        const FPoint& end, int16 makeLine);

    // Nothing is picked in a section.
    void SelectInRect(const FKXPoint&, const FKXPoint&) override {}
    bool ClickAt(const FKXPoint&, uint32) override { return false; }
    bool DoubleClickAt(const FKXPoint&, uint32) override { return false; }
    void DrawSelection() override {}
    void EraseSelection() override {}
    void EraseEntityMarks(FScreenEntity*) override {}
    // The press of the idle mode: the drag pans at once.
    void PanAtOnce(uint32 keys, const TPoint& point);

    bool VnRevert(bool clear) override;
    bool VnCheckObject() override;
    // The section follows no change of the run's objects.
    bool VnObjectSelected(const ViewNotificationStruct&) override { return true; }
    bool VnObjectCreated(const ViewNotificationStruct&) override { return true; }
    bool VnObjectDeleted(const ViewNotificationStruct&) override { return true; }
    bool VnObjectChanged(const ViewNotificationStruct&) override { return true; }
    bool VnRefresh(const ViewNotificationStruct&) override { return true; }
    bool VnCenterOnObject(const ViewNotificationStruct&) override { return true; }

    FKXDataSkew* GetSectionData() const { return section_.get(); }
    FSkewViewLine* GetLineObject() const { return line_; }
    FSkewViewScreenEntity* GetLineEntity() const { return lineEntity_; }
    const FSkewCrossingList* GetCrossings() const { return crossings_.get(); }
    const FPoint& GetSectionStart() const { return start_; }
    const FPoint& GetSectionEnd() const { return end_; }

private:
    // The cut line into the run's drawing data, announced to the views (23).
    void MakeLine();
    // The cut line out of the plan (announced with 24 when asked) and its objects out of the run.
    void RemoveLine(bool announce);
    void BuildSection();

    std::unique_ptr<FSkewCrossingList> crossings_;
    FPoint start_;
    FPoint end_;
    FSkewViewScreenEntity* lineEntity_ = nullptr;  // in the plan drawing data, which owns it
    FKXData* planData_ = nullptr;
    FSkewViewLine* line_ = nullptr;
    FSkewViewPoint* lineStart_ = nullptr;
    FSkewViewPoint* lineEnd_ = nullptr;
    std::unique_ptr<FKXDataSkew> section_;
};

// A new skew section view of the run, shown in the frame; null when refused.
FSkewView* NewSkewView(FZORDocument& document);

}  // namespace vek
