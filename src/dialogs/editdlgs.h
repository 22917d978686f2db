// editdlgs.h — the small dialogs of the graphic edit commands: how a segment is subdivided
// (by a number of segments or by their length), which of two combined objects gives its
// values and the new name, and the receivers' adjustment factor for selected roadway segments.
#pragma once
#include <memory>
#include <string>

#include "dialogs/validtrs.h"
#include "platform/owl/dialog.h"
#include "platform/owl/edit.h"
#include "resources/ids.h"

namespace vek {

class FPoint;
class FPolylineObject;
class FZORDocument;

// What the edit commands' dialogs share: Help opens the dialog's page, and the page closes with
// the dialog, whichever way it is closed; Cancel closes it when its controls allow.
class FEditCommandDialog : public TDialog {
public:
    FEditCommandDialog(TWindow* parent, uint32 resId, TModule* module);

    void CmCancel() override;
    void CmHelp();
    bool CanClose() override;

private:
    int16 m_bHelpOpened = 0;
};

class FSubDivideSegmentDialog : public FEditCommandDialog {
public:
    // length: the segment's length in feet. count and segmentLength are set to -1; after IDOK
    // one of them holds the answer (the length in feet).
    FSubDivideSegmentDialog(TWindow* parent, FZORDocument& document, FPolylineObject* object,
                            FPoint* first, float32 length, int16* count, float32* segmentLength,
                            uint32 resId = kSubDivideSegmentDialog, TModule* module = nullptr);

    void CmOk() override;
    void CmByCount();
    void CmByLength();

protected:
    void SetupWindow() override;

private:
    int16 Units() const;

    FZORDocument& document_;
    FPolylineObject* object_;
    FPoint* first_;
    float32 length_;
    int16* count_;
    float32* segmentLength_;
    TButton ok_, cancel_;
    TRadioButton byCount_, byLength_;
    TEdit countEdit_;
    FFloat32EditConverter lengthEdit_;
    TStatic nameText_, lengthText_, lengthLabel_;
};

class FCombineObjectsDialog : public FEditCommandDialog {
public:
    // After IDOK chosen is a or b and name the new object's name.
    FCombineObjectsDialog(TWindow* parent, FPolylineObject* a, FPolylineObject* b,
                          FPolylineObject** chosen, std::string* name,
                          uint32 resId = kCombineObjectsDialog, TModule* module = nullptr);

    void CmOk() override;

protected:
    void SetupWindow() override;

private:
    FPolylineObject* a_;
    FPolylineObject* b_;
    FPolylineObject** chosen_;
    std::string* name_;
    TButton ok_, cancel_;
    TRadioButton first_, second_;
    TEdit nameEdit_;
};

class FSetAdjustmentFactorDialog : public FEditCommandDialog {
public:
    explicit FSetAdjustmentFactorDialog(TWindow* parent, uint32 resId = kSetAdjustmentFactorDialog,
                                        TModule* module = nullptr);

    void CmYes();
    void CmNo() { CmCancel(); }
    float32 GetFactor() const { return m_fFactor; }

protected:
    void SetupWindow() override;

private:
    TButton yes_, no_, cancel_;
    TEdit factorEdit_;
    float32 m_fFactor = 0.0f;
};

// Gives the edit commands their dialogs and the roadway clean-up of a delete (the program's
// start does this once).
void InstallEditCommandDialogs();

}  // namespace vek
