// scaledlg.h — the print-scale dialog: how a graphic view is scaled on paper (fit to the page,
// or "1 inch = " so many ground units) and the total printer margins of "vek.ini".
#pragma once
#include <memory>

#include "dialogs/validtrs.h"
#include "platform/db/ptobject.h"
#include "platform/owl/dialog.h"
#include "resources/ids.h"

namespace vek {

class FPreferences;
class FZORDocument;

class FSetPrintScaleDialog : public TDialog {
public:
    FSetPrintScaleDialog(TWindow* parent, FZORDocument* run, uint32 resId = kPrintScaleDialog,
                         TModule* module = nullptr);
    ~FSetPrintScaleDialog() override;

    void CmOk() override;
    void CmCancel() override;
    void CmHelp();
    bool CanClose() override;

    FFloat32EditConverter& ScaleEdit() { return *scale_; }
    FFloat32EditConverter& HorizontalMarginEdit() { return *hMargin_; }
    FFloat32EditConverter& VerticalMarginEdit() { return *vMargin_; }

protected:
    void SetupWindow() override;

private:
    int16 Units() const;
    void ShowMargin(const char* key, FFloat32EditConverter& edit);
    void StoreMargin(const char* key, FFloat32EditConverter& edit);

    TButton ok_, cancel_;
    TRadioButton fitToPage_, fixedScale_;
    std::unique_ptr<FFloat32EditConverter> scale_, hMargin_, vMargin_;
    int16 helpUsed_ = 0;
    PtHolder<FPreferences> preferences_;  // held until the dialog goes
    FZORDocument* run_;
};

// Lets the graphic views open the dialog (their command "Set Print Scale...").
void InstallPrintScaleDialog();

}  // namespace vek
