// rgstrdlg.h — registration of a foreign coordinate system (a plan or profile sheet on the
// digitizer tablet, or the DXF drawing) to the run's coordinates: a similarity transform (one
// scale, one rotation about z, one translation) fitted to two pairs of points and checked
// against a third, and the five modal dialogs that collect the pairs — typed coordinates,
// existing input and match line — and store the result in the run's preferences.
#pragma once
#include <array>
#include <memory>

#include "kxcad/kxrecord.h"
#include "nobject/fpoint.h"
#include "platform/core/messagebox.h"
#include "platform/owl/dialog.h"
#include "platform/owl/edit.h"
#include "resources/ids.h"
#include "views/digitwin.h"

namespace vek {

class FPreferences;
class FZORDocument;

// ---- the fit, without a window ----------------------------------------------------------------

// The transform that takes sources to targets, with the misfit of the third pair.
struct FRegistrationFit {
    KX_MATRIX_3D matrix;       // row-vector convention, translation in the fourth row
    double angle = 0;          // degrees, 0 to 360, counter-clockwise
    double scale = 1;          // target length per source length
    double misfitPercent = 0;  // distance of the third source's image from the third target,
                               // in percent of the first-to-second target distance
};

// Fits sources B1, B2 to targets A1, A2 (x and y only): B1 goes to A1 and the direction and
// length of B1-B2 to those of A1-A2. False, with the fit untouched, when the first two targets or
// the first two sources coincide: no scale or misfit can be worked out from them.
bool ComputeRegistration(const FPoint targets[3], const FPoint sources[3], FRegistrationFit& fit);

// A third point off by more than this percentage of the first-to-second distance is warned of.
constexpr double kRegistrationMisfitLimit = 0.05;

// ---- the dialogs -------------------------------------------------------------------------------

// The points, fields and buttons every registration dialog shares, the digitizer it listens
// to, and OK, Cancel and closing. Points are kept in feet (world) or tablet counts.
class FRegisterBaseDialog : public TDialog, public FDigitizerWindow {
public:
    enum : int16 { kLoad = 0, kStore = 1 };

    FRegisterBaseDialog(TWindow* parent, FZORDocument* document, uint32 resId, TModule* module);
    ~FRegisterBaseDialog() override;

    void CmOk() override;
    void CmHelp();
    bool CanClose() override;
    void TransferData(TTransferDirection direction) override;

    virtual void ShowVerification(const FPoint& target, const FPoint& source);
    virtual void StartDigitizing(int16 index);
    virtual void SetChanged(int16 flag) { changed = flag; }
    // Load: the stored matrix of the dialog's kind into `registration`; store: the other way,
    // with the kind's registered flag. Nothing without preferences.
    virtual void StoreRegistration(int16 direction) = 0;
    virtual void CmRetry() = 0;
    // Fits the columns and shows the verification; false (after a message) when the points
    // give no fit.
    virtual bool CmCompute() = 0;
    void PuckButton0(int32 x, int32 y) override = 0;
    virtual void TypedFieldChanged() {}

    // What the dialog holds, for its callers and tests.
    const FPoint& LeftPoint(int i) const { return leftPoints[i]; }
    const FPoint& RightPoint(int i) const { return rightPoints[i]; }
    int16 GetCurrentPoint() const { return currentPoint; }
    int16 IsChanged() const { return changed; }
    double GetMisfitPercent() const { return misfitPercent; }
    const KX_MATRIX_3D& GetRegistration() const { return registration; }

    // The edit of field id (200 to 222), or null.
    TEdit* Field(int id) const;

protected:
    void SetupWindow() override;

    // Whether a column holds world coordinates (shown in the run's units) or tablet counts.
    virtual bool LeftIsWorld() const = 0;
    virtual bool RightIsWorld() const = 0;

    // The point the index names (0 to 2 left, 3 to 5 right).
    FPoint& PointAt(int16 index) { return index < 3 ? leftPoints[index] : rightPoints[index - 3]; }
    // The tablet position into the current point and its fields.
    void StoreTabletPoint(int32 x, int32 y);
    // The next point becomes current; the pointer moves to its X field.
    void NextPoint();
    // A puck press while a point from first to last index is current: a beep, the tablet
    // position into that point and the next one current. False, with nothing done, otherwise.
    bool DigitizePoint(int32 x, int32 y, int16 first, int16 last);
    void FinishDigitizing(bool enable);
    // Zeroes the points from first to last index and their fields.
    void ClearPoints(int16 first, int16 last);
    // Fits, keeps the angle and scale in the preferences and shows the verification pair.
    bool Fit(const FPoint targets[3], const FPoint sources[3], const FPoint& verifyTarget,
             const FPoint& verifySource);
    // Copies a stored matrix to or from `registration`.
    void MoveRegistration(KX_MATRIX_3D& stored, int16* registeredFlag, int16 direction);
    void ShowStepHelp(uint32 topic);
    void MovePointerToField(int id);
    int16 Units() const;

    std::array<std::unique_ptr<TEdit>, 16> fields_;
    std::array<std::unique_ptr<TStatic>, 8> xyLabels_;  // 229 to 236
    FPoint leftPoints[3];
    FPoint rightPoints[3];
    int16 currentPoint = 0;
    double misfitPercent = 0;
    PtHolder<FPreferences> preferences;  // held until the dialog goes
    FZORDocument* document;
    KX_MATRIX_3D registration;
    TButton cancel_, ok_, retry_, compute_;
    int16 changed = 0;
    int16 helpOpened = 0;

private:
    void WriteField(int id, double value);
    double ReadField(int id) const;
    // The value shown for a coordinate of a column, and back.
    double Shown(const FCoordinate& c, bool world) const;
    void Take(FCoordinate& c, double shown, bool world) const;
    // Only the fields the user can edit are judged: the program's own values always stand.
    bool EnabledFieldsValid();
};

// Typed coordinates (30500): the left column digitized (or picked), the right one typed.
class FRegisterTypedDialog : public FRegisterBaseDialog {
public:
    FRegisterTypedDialog(TWindow* parent, FZORDocument* document,
                         uint32 resId = kRegisterTypedDialog, TModule* module = nullptr);
    void TypedFieldChanged() override;
    void SetChanged(int16 flag) override;
    void PuckButton0(int32 x, int32 y) override;
    void CmRetry() override;
    bool CmCompute() override;

protected:
    void SetupWindow() override;
    bool LeftIsWorld() const override { return false; }
    bool RightIsWorld() const override { return true; }

    std::array<std::unique_ptr<TStatic>, 5> headings_;  // 228, 227, 226, 224, 225
    int16 typedEntered[6] = {};                         // fields 203, 204, 209, 210, 215, 216
};

// The DXF drawing registered to typed coordinates: the left column holds the three points
// picked on the drawing from the start; no puck.
class FRegisterDXFTypedDialog : public FRegisterTypedDialog {
public:
    FRegisterDXFTypedDialog(TWindow* parent, FZORDocument* document, const FPoint& p1,
                            const FPoint& p2, const FPoint& p3, uint32 resId = kRegisterTypedDialog,
                            TModule* module = nullptr);
    void StoreRegistration(int16 direction) override;
    void StartDigitizing(int16 index) override;
    void PuckButton0(int32, int32) override {}
    void CmRetry() override { CloseWindow(IDRETRY); }

protected:
    void SetupWindow() override;
    bool LeftIsWorld() const override { return true; }
};

// Match line (30800): three points digitized through the current plan registration, then the
// same three again after the sheet moved.
class FRegisterMatchDialog : public FRegisterBaseDialog {
public:
    FRegisterMatchDialog(TWindow* parent, FZORDocument* document,
                         uint32 resId = kRegisterMatchDialog, TModule* module = nullptr)
        : FRegisterBaseDialog(parent, document, resId, module) {}
    void PuckButton0(int32 x, int32 y) override;
    void CmRetry() override;
    bool CmCompute() override;
    int16 IsDigitizingCurrent() const { return digitizingCurrent; }

protected:
    void SetupWindow() override;
    bool LeftIsWorld() const override { return false; }
    bool RightIsWorld() const override { return false; }

    int16 digitizingCurrent = 1;
};

// Existing input (30700): three points picked with the mouse (left) digitized on the tablet
// (right).
class FRegisterExistingDialog : public FRegisterBaseDialog {
public:
    FRegisterExistingDialog(TWindow* parent, FZORDocument* document, const FPoint& p1,
                            const FPoint& p2, const FPoint& p3,
                            uint32 resId = kRegisterExistingDialog, TModule* module = nullptr);
    void PuckButton0(int32 x, int32 y) override;
    void CmRetry() override { CloseWindow(IDRETRY); }
    bool CmCompute() override;

protected:
    void SetupWindow() override;
    bool LeftIsWorld() const override { return true; }
    bool RightIsWorld() const override { return false; }
};

// The plan registered by one method (typed coordinates, match line or existing input): the
// set-up names the dialog and loads the plan's matrix; a store keeps it with the plan's flag.
template <class Method>
class FRegisterPlanDialog : public Method {
public:
    using Method::Method;
    void StoreRegistration(int16 direction) override;

protected:
    void SetupWindow() override;
};

extern template class FRegisterPlanDialog<FRegisterTypedDialog>;
extern template class FRegisterPlanDialog<FRegisterMatchDialog>;
extern template class FRegisterPlanDialog<FRegisterExistingDialog>;
using FRegisterPlanTypedDialog = FRegisterPlanDialog<FRegisterTypedDialog>;
using FRegisterPlanMatchDialog = FRegisterPlanDialog<FRegisterMatchDialog>;
using FRegisterPlanExistingDialog = FRegisterPlanDialog<FRegisterExistingDialog>;

class FRegisterProfileExistingDialog : public FRegisterExistingDialog {
public:
    FRegisterProfileExistingDialog(TWindow* parent, FZORDocument* document, const FPoint& p1,
                                   const FPoint& p2, const FPoint& p3,
                                   uint32 resId = kRegisterExistingDialog,
                                   TModule* module = nullptr);
    void StoreRegistration(int16 direction) override;

protected:
    void SetupWindow() override;
};

// The profile view's registration on existing input becomes FRegisterProfileExistingDialog (the
// program's start does this once).
void InstallRegistrationDialogs();

}  // namespace vek
