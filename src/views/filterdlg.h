// filterdlg.h — the Show/Hide dialog: which kinds of object, point names and
// point numbers a graphic view shows. Rows of kinds the view cannot show stay
// disabled; receivers and calculated contours exclude each other.
#pragma once
#include <map>
#include <memory>

#include "platform/owl/dialog.h"
#include "scrnenty/dispstat.h"

namespace vek {

class FFilterDialog : public TDialog {
public:
    // The edited state is written only when the dialog ends with OK.
    FFilterDialog(TWindow* parent, FDisplayState& edited, const FDisplayState& availability);
    ~FFilterDialog() override;

    void CmOk() override;
    bool CanClose() override;
    // For tests and the views: the box of a control id.
    TCheckBox* Box(int id) const;

protected:
    void SetupWindow() override;

private:
    bool Ticked(int id) const;
    void Tick(int id, bool on);
    void Enable(int id, bool on);
    bool ReceiverTicked() const;
    // Receivers and contours exclude each other.
    void ApplyReceiverRule();
    void ApplyContourRule();
    void SetAllObjects();
    void SetAllColumn(const int (&ids)[9], int setId, int clearId);
    void ClearColumn(const int* ids, int count, int setId, int clearId);

    FDisplayState& edited_;
    const FDisplayState& availability_;
    std::map<int, std::unique_ptr<TCheckBox>> boxes_;
    bool helpOpened_ = false;
};

}  // namespace vek
