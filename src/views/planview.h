// planview.h — the plan view of a run: the run's objects seen from above,
// drawn through a parasite of the run's drawing data with layers of its own.
#pragma once
#include <memory>

#include "views/iobjview.h"

namespace vek {

class FPlanView : public FInputObjectView {
public:
    explicit FPlanView(FZORDocument& document, TWindow* parent = nullptr);
    ~FPlanView() override;

    const char* GetViewName() override;
    static const char* StaticName();
    int GetViewKind() const override { return 60; }

    bool VnRevert(bool clear) override;
    bool VnCheckObject() override;

    // The run's plan registration goes to the digitizer.
    void LoadRegistration() override;
    // The plan's registration dialog; none yet, so nothing is stored.
    int RunRegistrationDialog(const FPoint& p1, const FPoint& p2, const FPoint& p3) override;

    FKXDataParasite* GetDrawingData() const { return drawingData_.get(); }

    // Code 45: a copy of this view's selection goes to the other views under the request's
    // reply code (41, 42 or 43; any other code is not answered), also when it is empty, with
    // the requester echoed and this view's activation order.
    bool VnQueryPlanSelection(const PlanSelectionQueryStruct& query);
    // When this view was last active among the plan views (higher: later).
    uint32 GetActiveOrder() const { return activeOrder_; }

protected:
    void EvSetFocus() override;

private:
    // A parasite of the run's drawing data as it is now (none without one).
    void AttachDrawingData();
    std::unique_ptr<FKXDataParasite> drawingData_;
    uint32 activeOrder_ = 0;
};

}  // namespace vek
