// planview.h — the plan view of a run: the run's objects seen from above,
// drawn through a parasite of the run's drawing data with layers of its own.
#pragma once
#include <memory>

#include "views/fobjview.h"

namespace vek {

class FPlanView : public FObjectView {
public:
    explicit FPlanView(FZORDocument& document, TWindow* parent = nullptr);
    ~FPlanView() override;

    const char* GetViewName() override;
    static const char* StaticName();
    int GetViewKind() const override { return 60; }

    bool VnRevert(bool clear) override;
    bool VnCheckObject() override;

    FKXDataParasite* GetDrawingData() const { return drawingData_.get(); }

private:
    // A parasite of the run's drawing data as it is now (none without one).
    void AttachDrawingData();
    std::unique_ptr<FKXDataParasite> drawingData_;
};

}  // namespace vek
