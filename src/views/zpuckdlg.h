// zpuckdlg.h — the z of an entered point typed with the puck's keys: digits
// shift in at the right of a two-decimal number as on a calculator, B takes
// the last one back, C clears, E (or OK) gives the value, in feet, to the
// caller. While it is open its own tablet context is on top, so the keys reach
// the dialog and not the view under it.
#pragma once
#include <memory>

#include "dialogs/validtrs.h"
#include "platform/db/ptobject.h"
#include "platform/owl/dialog.h"
#include "resources/ids.h"
#include "views/digitwin.h"

namespace vek {

class FPreferences;
class FZORDocument;

class FZPuckDialog : public TDialog, public FDigitizerWindow {
public:
    // value: the caller's holder (feet); it holds the edit's value once the dialog ends with 1.
    FZPuckDialog(TWindow* parent, Float32Converter& value, FZORDocument* document,
                 uint32 resId = kZPuckDialog, TModule* module = nullptr);
    ~FZPuckDialog() override;

    void TransferData(TTransferDirection direction) override;
    void CmOk() override;
    void CmHelp();
    bool CanClose() override;

    void AppendDigit(int digit);
    void PuckBackspace();
    void PuckClear();
    void PuckEnter() { CmOk(); }

    void PuckButton0(int32, int32) override { AppendDigit(0); }
    void PuckButton1(int32, int32) override { AppendDigit(1); }
    void PuckButton2(int32, int32) override { AppendDigit(2); }
    void PuckButton3(int32, int32) override { AppendDigit(3); }
    void PuckButton4(int32, int32) override { AppendDigit(4); }
    void PuckButton5(int32, int32) override { AppendDigit(5); }
    void PuckButton6(int32, int32) override { AppendDigit(6); }
    void PuckButton7(int32, int32) override { AppendDigit(7); }
    void PuckButton8(int32, int32) override { AppendDigit(8); }
    void PuckButton9(int32, int32) override { AppendDigit(9); }
    void PuckButton11(int32, int32) override { PuckBackspace(); }
    void PuckButton12(int32, int32) override { PuckClear(); }
    void PuckButton14(int32, int32) override { PuckEnter(); }

    FFloat32EditConverter& Edit() { return *edit_; }

protected:
    void SetupWindow() override;

private:
    int16 Units() const;

    std::unique_ptr<FFloat32EditConverter> edit_;
    PtHolder<FPreferences> preferences_;  // held until the dialog goes
    FZORDocument* document_;
    TButton ok_, cancel_;
    int16 m_bHelpOpened = 0;
    Float32Converter& value_;
};

}  // namespace vek
