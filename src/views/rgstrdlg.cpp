/*
 * Registers drawings and tablet sheets against the run: two pairs of matching points give a scale,
 * a turn and a shift, and a third pair shows how well they agree. The base dialog keeps six
 * points, 0 to 2 in the left columns and 3 to 5 in the right, and currentPoint walks through them
 * as the puck is pressed. Derived dialogs decide which points are digitized, typed or picked
 * beforehand, and which side is the target. Compute reads the fields back and fits; OK fits again,
 * then stores the matrix through StoreRegistration into the preferences and closes.
 */
#include "views/rgstrdlg.h"

#include <QCursor>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dialogs/validtrs.h"
#include "document/zordoc.h"
#include "kxcad/kxgeom2d.h"
#include "kxcad/kxgeom3d.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/owl/help.h"
#include "views/arcview.h"

namespace vek {
namespace {

// Passed to ReportDBError when the store in CmOk fails. Both are fixed values and do not follow
// the position of the code.
constexpr const char* kModule = "RGSTRDLG";
constexpr int kStoreLine = 449;
constexpr int kIdRetry = 4, kIdCompute = 67, kIdHelp = 998;
// Every field holds at most 10 characters of a value within +-100,000,000.
constexpr unsigned kFieldLength = 10;
constexpr float32 kFieldLimit = 1e8f;
constexpr int16 kFieldWidth = 11;

// Fields of the left and right X of point i (0 to 2); Y follows X.
constexpr int LeftX(int i) { return 200 + 6 * i; }
// Each point takes six ids, for example point 1: left X and Y are 206 and 207, right X and Y are
// 209 and 210.
constexpr int RightX(int i) { return 203 + 6 * i; }
// The check row: Y again follows X. TransferData never reads these four fields back.
constexpr int kTargetX = 218, kComputedX = 221;
constexpr int kFieldIds[16] = {200, 201, 203, 204, 206, 207, 209, 210,
                               212, 213, 215, 216, 218, 219, 221, 222};
// The right X and Y of the three points, in the order of typedEntered. Each id must also be in
// kFieldIds, because the typed dialog uses Field(id) without a null test.
constexpr int kTypedIds[6] = {203, 204, 209, 210, 215, 216};

// Drops Z, so the whole fit is made in the plane.
void ToPlane(const FPoint& p, KX_PNT_2D& out) { out = {p.x_.Value(), p.y_.Value()}; }

// Two points closer than the comparison tolerance count as one.
bool Coincide(const KX_PNT_2D& a, const KX_PNT_2D& b) {
    // An absolute part plus a part that grows with the first point's coordinates: near 0 the
    // tolerance is 1e-7, at 1,000,000 it is about 0.1.
    return KX_DISTANCE(&a, &b) <= 1e-7 + 1e-7 * std::max(std::fabs(a.x), std::fabs(a.y));
}

// Calculates in double and narrows to float32 only at the end. The number_ of out is left as it
// was.
void Transform(const KX_MATRIX_3D& m, const FPoint& p, FPoint& out) {
    KX_PNT_3D in{p.x_.Value(), p.y_.Value(), p.z_.Value()}, moved{};
    KX_TRANSFORMPNT3D(&m, &in, &moved);
    out.x_.SetValue(static_cast<float32>(moved.x));
    out.y_.SetValue(static_cast<float32>(moved.y));
    out.z_.SetValue(static_cast<float32>(moved.z));
}

}  // namespace

// ---- the fit ------------------------------------------------------------------------------------

bool ComputeRegistration(const FPoint targets[3], const FPoint sources[3], FRegistrationFit& fit) {
    // The first two pairs alone determine the matrix, which takes source coordinates to target
    // coordinates. The third pair has no influence on it and serves only to measure the misfit.
    KX_PNT_2D a1, a2, a3, b1, b2, b3;
    ToPlane(targets[0], a1), ToPlane(targets[1], a2), ToPlane(targets[2], a3);
    ToPlane(sources[0], b1), ToPlane(sources[1], b2), ToPlane(sources[2], b3);
    // Both distances are divisors below, dB for the scale and dA for the misfit, so neither may
    // vanish. On false the fit is untouched.
    if (Coincide(a1, a2) || Coincide(b1, b2)) return false;
    // Targets (0,0) and (10,0) with sources (5,5) and (5,10) give dA 10 and dB 5, so scale 2; the
    // directions are 0 and 90 degrees, so the angle becomes 270.
    const double dA = KX_DISTANCE(&a1, &a2), dB = KX_DISTANCE(&b1, &b2);
    const double angA = KX_ARCANGLE(1, &a1, &a2), angB = KX_ARCANGLE(1, &b1, &b2);
    fit.scale = dA / dB;
    // Into 0 to 360 degrees: angA - angB, or 360 more when angA lies below angB.
    fit.angle = KX_ANGLE_DIFF(angB, angA);

    KX_MATRIX_3D& m = fit.matrix;
    KX_GETIDMATRIX3D(&m);
    // The order of the steps matters. Scaling about b1 leaves b1 in place, so subtracting it then
    // brings it to the origin, the turn is made about the origin, and the last shift puts it on
    // a1. In the example above (5,10) goes to (5,15), (0,10), (10,0) and ends on the second
    // target.
    const KX_PNT_3D centre{b1.x, b1.y, 0};
    KX_SCALEMATRIX3D(fit.scale, fit.scale, fit.scale, &centre, &m);
    KX_TRANSLATEMATRIX3D(-b1.x, -b1.y, 0, &m);
    KX_ROTATIONMATRIX3D(2, fit.angle, nullptr, &m);
    KX_TRANSLATEMATRIX3D(a1.x, a1.y, 0, &m);

    const KX_PNT_3D third{b3.x, b3.y, 0}, target{a3.x, a3.y, 0};
    KX_PNT_3D image{};
    KX_TRANSFORMPNT3D(&m, &third, &image);
    // Relative to the distance between the first two targets, hence independent of the units: an
    // image 0.5 away from its target with dA 10 is a misfit of 5 percent.
    fit.misfitPercent = 100.0 * KX_DISTANCESPACE(&image, &target) / dA;
    return true;
}

// ---- the shared dialog --------------------------------------------------------------------------

FRegisterBaseDialog::FRegisterBaseDialog(TWindow* parent, FZORDocument* doc, uint32 resId,
                                         TModule* module)
    : TDialog(parent, resId, module),
      FDigitizerWindow(this),
      document(doc),
      cancel_(this, IDCANCEL),
      ok_(this, IDOK),
      retry_(this, kIdRetry),
      compute_(this, kIdCompute) {
    // Fields are created in the order of kFieldIds, which Field relies on to find them by index.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto edit = std::make_unique<TEdit>(this, kFieldIds[i], kFieldLength + 1);
        auto validator = std::make_unique<FFloat32RangeValidator>(-kFieldLimit, kFieldLimit,
                                                                  kFieldWidth, "%.2f");
        // With this option the validator does the field's transfer as a float32. WriteField and
        // ReadField pass a pointer to one and depend on it.
        validator->SetOption(TValidator::voTransfer);
        edit->SetValidator(std::move(validator));
        fields_[i] = std::move(edit);
    }
    for (std::size_t i = 0; i < xyLabels_.size(); ++i)
        xyLabels_[i] = std::make_unique<TStatic>(this, static_cast<int>(229 + i));
    // Identity until a registration is loaded or fitted.
    KX_GETIDMATRIX3D(&registration);
    if (document) preferences = document->GetPreferences();
    SetCommandHandler(kIdRetry, [this] { CmRetry(); });
    // Compute checks the fields here, not in CmCompute; CmOk makes the same check itself before it
    // calls CmCompute.
    SetCommandHandler(kIdCompute, [this] {
        if (EnabledFieldsValid()) CmCompute();
    });
    SetCommandHandler(kIdHelp, [this] { CmHelp(); });
}

// Stops the tablet for a dialog that goes away in the middle of digitizing.
FRegisterBaseDialog::~FRegisterBaseDialog() { DisableTablet(); }

// Answers null for an id that is not in kFieldIds.
TEdit* FRegisterBaseDialog::Field(int id) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (kFieldIds[i] == id) return fields_[i].get();
    return nullptr;
}

int16 FRegisterBaseDialog::Units() const { return document ? document->GetUnits() : 0; }

// Disables every field, so a derived dialog that accepts typing must enable its own after calling
// this.
void FRegisterBaseDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetupDigitizer();
    for (auto& field : fields_) field->EnableWindow(false);
    StartDigitizing(0);
    SetChanged(0);
    TransferData(tdSetData);
}

void FRegisterBaseDialog::WriteField(int id, double value) {
    if (TEdit* edit = Field(id)) {
        // A value that rounds to zero shows as 0.00, never as -0.00.
        float32 f = std::fabs(value) < 0.005 ? 0.0f : static_cast<float32>(value);
        edit->Transfer(&f, tdSetData);
    }
}

// An id without a field reads as 0.
double FRegisterBaseDialog::ReadField(int id) const {
    TEdit* edit = Field(id);
    if (!edit) return 0;
    float32 f = 0;
    edit->Transfer(&f, tdGetData);
    return f;
}

// World coordinates appear in the run's units, others as the raw stored value. Take is the
// inverse, and both must be given the same world flag for a column.
double FRegisterBaseDialog::Shown(const FCoordinate& c, bool world) const {
    return world ? c.Shown(Units()) : c.Value();
}

void FRegisterBaseDialog::Take(FCoordinate& c, double shown, bool world) const {
    if (world)
        c.Set(Units(), static_cast<float32>(shown));
    else
        c.SetValue(static_cast<float32>(shown));
}

// Moves X and Y of all six points between memory and fields; Z is not involved. Fields carry two
// decimals, so reading them back makes the fit use what is shown: 12.3456 is written as 12.35 and
// comes back as 12.35.
void FRegisterBaseDialog::TransferData(TTransferDirection direction) {
    for (int i = 0; i < 3; ++i) {
        const struct {
            FPoint& point;
            int x;
            bool world;
        } columns[] = {{leftPoints[i], LeftX(i), LeftIsWorld()},
                       {rightPoints[i], RightX(i), RightIsWorld()}};
        for (const auto& c : columns) {
            if (direction == tdSetData) {
                WriteField(c.x, Shown(c.point.x_, c.world));
                WriteField(c.x + 1, Shown(c.point.y_, c.world));
            } else {
                Take(c.point.x_, ReadField(c.x), c.world);
                Take(c.point.y_, ReadField(c.x + 1), c.world);
            }
        }
    }
}

// Shows the target next to the source as moved by the current registration, so registration must
// already hold the new matrix.
void FRegisterBaseDialog::ShowVerification(const FPoint& target, const FPoint& source) {
    FPoint computed;
    Transform(registration, source, computed);
    WriteField(kTargetX, target.x_.Shown(Units()));
    WriteField(kTargetX + 1, target.y_.Shown(Units()));
    WriteField(kComputedX, computed.x_.Shown(Units()));
    WriteField(kComputedX + 1, computed.y_.Shown(Units()));
}

// Does nothing while the field is not visible, as may be the case during setup.
void FRegisterBaseDialog::MovePointerToField(int id) {
    TEdit* edit = Field(id);
    if (edit && edit->GetHandle() && edit->GetHandle()->isVisible())
        QCursor::setPos(edit->GetHandle()->mapToGlobal(QPoint(0, 0)));
}

// Locks OK and Compute until FinishDigitizing(true). Index 4, for example, is the second right
// point and sends the pointer to RightX(1), field 209.
void FRegisterBaseDialog::StartDigitizing(int16 index) {
    ok_.EnableWindow(false);
    compute_.EnableWindow(false);
    currentPoint = index;
    SetDigitizingCursor(true);
    EnableTablet();
    if (index >= 0 && index < 6) MovePointerToField(index < 3 ? LeftX(index) : RightX(index - 3));
}

void FRegisterBaseDialog::StoreTabletPoint(int32 x, int32 y) {
    // Keeps PointAt and the field arithmetic within the six points; after the last one
    // currentPoint is 6.
    if (currentPoint < 0 || currentPoint > 5) return;
    FPoint& point = PointAt(currentPoint);
    // Memory takes the raw tablet value, whichever column it is in; only the display below is
    // converted for a world column.
    point.x_.SetValue(static_cast<float32>(x));
    point.y_.SetValue(static_cast<float32>(y));
    point.z_.SetValue(0);
    const bool left = currentPoint < 3;
    const int fieldX = left ? LeftX(currentPoint) : RightX(currentPoint - 3);
    const bool world = left ? LeftIsWorld() : RightIsWorld();
    WriteField(fieldX, Shown(point.x_, world));
    WriteField(fieldX + 1, Shown(point.y_, world));
}

void FRegisterBaseDialog::NextPoint() {
    ++currentPoint;
    if (currentPoint < 6)
        MovePointerToField(currentPoint < 3 ? LeftX(currentPoint) : RightX(currentPoint - 3));
}

// Accepts a press only while currentPoint lies within first to last. On false nothing has changed,
// and callers must not evaluate currentPoint as if a point had been added.
bool FRegisterBaseDialog::DigitizePoint(int32 x, int32 y, int16 first, int16 last) {
    if (currentPoint < first || currentPoint > last) return false;
    Ui().Beep();
    StoreTabletPoint(x, y);
    NextPoint();
    return true;
}

// Ends tablet input in either case. With false OK and Compute stay locked, for a dialog that still
// waits for typed values.
void FRegisterBaseDialog::FinishDigitizing(bool enable) {
    if (enable) {
        ok_.EnableWindow(true);
        compute_.EnableWindow(true);
    }
    SetCursor(TCursorId::Arrow);
    DisableTablet();
}

void FRegisterBaseDialog::ClearPoints(int16 first, int16 last) {
    for (int16 i = first; i <= last; ++i) {
        FPoint& point = PointAt(i);
        point.number_ = 0;
        point.x_.SetValue(0);
        point.y_.SetValue(0);
        point.z_.SetValue(0);
    }
    // Rewrites all the fields from memory, not only those of the cleared points.
    TransferData(tdSetData);
}

// Sources are fitted onto targets, and the verify pair is the one displayed afterwards. If the
// points coincide, registration, misfit and preferences keep their earlier values.
bool FRegisterBaseDialog::Fit(const FPoint targets[3], const FPoint sources[3],
                              const FPoint& verifyTarget, const FPoint& verifySource) {
    FRegistrationFit fit;
    if (!ComputeRegistration(targets, sources, fit)) {
        MessageBox(this, ApplicationText(kRegistrationCoincident), "Registration Error",
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (preferences) {
        preferences->dxfBackgroundRotation_ = static_cast<float32>(fit.angle);
        preferences->dxfBackgroundScale_ = static_cast<float32>(fit.scale);
    }
    registration = fit.matrix;
    misfitPercent = fit.misfitPercent;
    ShowVerification(verifyTarget, verifySource);
    return true;
}

// Copies the matrix in the direction asked for. Only storing raises the flag, loading leaves it
// alone, and a null flag means the registration has none.
void FRegisterBaseDialog::MoveRegistration(KX_MATRIX_3D& stored, int16* registeredFlag,
                                           int16 direction) {
    if (!preferences) return;
    if (direction == kStore) {
        stored = registration;
        if (registeredFlag) *registeredFlag = 1;
    } else {
        registration = stored;
    }
}

void FRegisterBaseDialog::ShowStepHelp(uint32 topic) {
    if (preferences && preferences->popupHelp_) WinHelp(this, "vek.hlp", HELP_CONTEXTPOPUP, topic);
}

// Skips disabled fields, since the user cannot correct them, and puts the focus on the first
// invalid one.
bool FRegisterBaseDialog::EnabledFieldsValid() {
    for (auto& field : fields_)
        if (field->IsWindowEnabled() && !field->IsValid(true)) {
            field->SetFocus();
            return false;
        }
    return true;
}

void FRegisterBaseDialog::CmOk() {
    if (!changed || !preferences || !document) return;
    // Fits afresh even after Compute, so the stored matrix belongs to what the fields hold now.
    if (!EnabledFieldsValid() || !CmCompute()) return;
    // A large misfit only warns; the registration is stored all the same.
    if (misfitPercent > kRegistrationMisfitLimit) {
        char text[128];
        // The application's text is the format itself, so it has to contain exactly one
        // conversion, for a double.
        std::snprintf(text, sizeof text, ApplicationText(kRegistrationMisfit).c_str(),
                      misfitPercent);
        MessageBox(this, text, "Registration Warning", MB_OK | MB_ICONEXCLAMATION);
    }
    // A failed store leaves the preferences in memory as they were and the dialog open, so no
    // view takes a matrix the run does not hold.
    const KX_MATRIX_3D plan = preferences->planRegistration_,
                       profile = preferences->profileRegistration_,
                       dxf = preferences->dxfRegistration_;
    // All three matrices and both flags are saved because the base dialog does not know which of
    // them StoreRegistration will write.
    const int16 planRegistered = preferences->planRegistered_,
                profileRegistered = preferences->profileRegistered_;
    StoreRegistration(kStore);
    if (const int16 st = preferences->Store(); st != PtOK) {
        preferences->planRegistration_ = plan;
        preferences->profileRegistration_ = profile;
        preferences->dxfRegistration_ = dxf;
        preferences->planRegistered_ = planRegistered;
        preferences->profileRegistered_ = profileRegistered;
        ReportDBError(this, st, kModule, kStoreLine);
        return;
    }
    // Must come before closing: CanClose asks about saving while changed is set, and also reads it
    // to learn whether CmOk succeeded.
    SetChanged(0);
    CloseWindow(IDOK);
}

void FRegisterBaseDialog::CmHelp() {
    helpOpened = WinHelp(this, "vek.hlp", HELP_CONTEXT, GetResId()) ? 1 : 0;
}

bool FRegisterBaseDialog::CanClose() {
    if (!TDialog::CanClose()) return false;
    if (changed) {
        switch (MessageBox(this, ApplicationText(kRegistrationChanged), "Save Changes",
                           MB_YESNOCANCEL | MB_ICONQUESTION)) {
            case IDYES:
                // CmOk leaves changed set when a field is invalid, the points coincide or the
                // store fails.
                CmOk();
                // OK that could not store keeps the dialog.
                if (changed) return false;
                break;
            case IDNO:
                break;
            default:
                return false;
        }
    }
    if (helpOpened) {
        WinHelp(this, "vek.hlp", HELP_QUIT, 0);
        helpOpened = 0;
    }
    return true;
}

// ---- typed coordinates --------------------------------------------------------------------------

FRegisterTypedDialog::FRegisterTypedDialog(TWindow* parent, FZORDocument* doc, uint32 resId,
                                           TModule* module)
    : FRegisterBaseDialog(parent, doc, resId, module) {
    const int headingIds[5] = {228, 227, 226, 224, 225};
    for (int i = 0; i < 5; ++i) headings_[i] = std::make_unique<TStatic>(this, headingIds[i]);
    // Safe to use only after the base constructor has created the fields.
    for (int id : kTypedIds) Field(id)->OnChange([this] { TypedFieldChanged(); });
}

void FRegisterTypedDialog::SetupWindow() {
    FRegisterBaseDialog::SetupWindow();
    for (int id : kTypedIds) Field(id)->EnableWindow(true);
    const std::string unit = FCoordinate().UnitLabel(Units());
    // Appends to the text already there, so a second call would add the unit twice.
    for (auto& heading : headings_) heading->SetText(heading->GetText() + " (" + unit + ")");
    ShowStepHelp(183);
}

void FRegisterTypedDialog::TypedFieldChanged() {
    bool any = false;
    for (int k = 0; k < 6; ++k) {
        // Once set, an entry stays set until Retry, even if the field is edited again. The order
        // of typing does not matter.
        if (Field(kTypedIds[k])->IsModified()) typedEntered[k] = 1;
        any = any || typedEntered[k];
    }
    if (any) SetChanged(1);
}

// OK and Compute open only when all six values have been typed and the three left points are in.
// It is called from both sides, so either may be completed first.
void FRegisterTypedDialog::SetChanged(int16 flag) {
    changed = flag;
    for (int16 entered : typedEntered)
        if (!entered) return;
    if (currentPoint >= 3) FinishDigitizing(true);
}

void FRegisterTypedDialog::PuckButton0(int32 x, int32 y) {
    if (!DigitizePoint(x, y, 0, 2)) return;
    if (currentPoint == 3) {
        // False because typed values may still be missing; if they are all there, SetChanged(1)
        // unlocks the buttons right after.
        FinishDigitizing(false);
        SetChanged(1);
    }
}

void FRegisterTypedDialog::CmRetry() {
    // Flags and modify marks have to be cleared together, or a mark left behind would set its flag
    // again at the next change.
    for (int16& entered : typedEntered) entered = 0;
    for (int id : kTypedIds) Field(id)->ClearModify();
    ClearPoints(0, 5);
    StartDigitizing(0);
}

bool FRegisterTypedDialog::CmCompute() {
    TransferData(tdGetData);
    // The typed right points are the targets, the left points the sources.
    return Fit(rightPoints, leftPoints, rightPoints[2], leftPoints[2]);
}

// ---- the DXF drawing ----------------------------------------------------------------------------

namespace {
void TakePicked(FPoint (&points)[3], const FPoint& p1, const FPoint& p2, const FPoint& p3) {
    const FPoint* picked[3] = {&p1, &p2, &p3};
    for (int i = 0; i < 3; ++i) {
        points[i].number_ = picked[i]->number_;
        points[i].x_.SetValue(picked[i]->x_.Value());
        points[i].y_.SetValue(picked[i]->y_.Value());
        // Picked points are used in plan only, so their Z is dropped.
        points[i].z_.SetValue(0);
    }
}
}  // namespace

FRegisterDXFTypedDialog::FRegisterDXFTypedDialog(TWindow* parent, FZORDocument* doc,
                                                 const FPoint& p1, const FPoint& p2,
                                                 const FPoint& p3, uint32 resId, TModule* module)
    : FRegisterTypedDialog(parent, doc, resId, module) {
    TakePicked(leftPoints, p1, p2, p3);
    // The left points are already there, so only the six typed values are awaited.
    currentPoint = 3;
}

// Ignores the index and leaves the tablet off. Puck presses are refused too, because 3 lies
// outside the 0 to 2 that PuckButton0 accepts.
void FRegisterDXFTypedDialog::StartDigitizing(int16) {
    ok_.EnableWindow(false);
    compute_.EnableWindow(false);
    currentPoint = 3;
}

void FRegisterDXFTypedDialog::SetupWindow() {
    FRegisterTypedDialog::SetupWindow();
    SetCaption("Register DXF Plan with Typed Coordinates");
    StoreRegistration(kLoad);
}

void FRegisterDXFTypedDialog::StoreRegistration(int16 direction) {
    // The DXF registration has no flag to raise, hence the null.
    if (preferences) MoveRegistration(preferences->dxfRegistration_, nullptr, direction);
}

// ---- match line ---------------------------------------------------------------------------------

void FRegisterMatchDialog::SetupWindow() {
    FRegisterBaseDialog::SetupWindow();
    SetCaption("Register Plan with Match Line");
    ShowStepHelp(185);
}

void FRegisterMatchDialog::PuckButton0(int32 x, int32 y) {
    if (!DigitizePoint(x, y, 0, 5)) return;
    // The third press ends the current points and the same run of presses continues with the right
    // ones; digitizingCurrent makes this switch happen once.
    if (digitizingCurrent && currentPoint == 3) {
        digitizingCurrent = 0;
        ShowStepHelp(186);
    } else if (currentPoint == 6) {
        FinishDigitizing(true);
        SetChanged(1);
    }
}

void FRegisterMatchDialog::CmRetry() {
    // Repeats only the half in progress. Once the current points are complete they are kept, and
    // Retry reopens the tablet for points 3 to 5, even after all six were taken.
    if (digitizingCurrent) {
        ClearPoints(0, 2);
        StartDigitizing(0);
    } else {
        ClearPoints(3, 5);
        StartDigitizing(3);
    }
}

bool FRegisterMatchDialog::CmCompute() {
    TransferData(tdGetData);
    // The current points are taken through the registration the plan has now.
    StoreRegistration(kLoad);
    // Reloading beforehand matters because Fit overwrites registration: when OK follows Compute,
    // the left points would otherwise go through the new matrix instead of the stored one.
    FPoint targets[3];
    for (int i = 0; i < 3; ++i) Transform(registration, leftPoints[i], targets[i]);
    return Fit(targets, rightPoints, targets[2], rightPoints[2]);
}

// ---- existing input -----------------------------------------------------------------------------

FRegisterExistingDialog::FRegisterExistingDialog(TWindow* parent, FZORDocument* doc,
                                                 const FPoint& p1, const FPoint& p2,
                                                 const FPoint& p3, uint32 resId, TModule* module)
    : FRegisterBaseDialog(parent, doc, resId, module) {
    TakePicked(leftPoints, p1, p2, p3);
}

void FRegisterExistingDialog::SetupWindow() {
    FRegisterBaseDialog::SetupWindow();
    ShowStepHelp(184);
    // The base setup begins at point 0; the left points are already picked, so digitizing moves on
    // to the right ones.
    StartDigitizing(3);
}

void FRegisterExistingDialog::PuckButton0(int32 x, int32 y) {
    if (!DigitizePoint(x, y, 3, 5)) return;
    if (currentPoint == 6) {
        FinishDigitizing(true);
        SetChanged(1);
    }
}

bool FRegisterExistingDialog::CmCompute() {
    TransferData(tdGetData);
    // The picked points are the targets, the tablet points the sources.
    return Fit(leftPoints, rightPoints, leftPoints[2], rightPoints[2]);
}

FRegisterProfileExistingDialog::FRegisterProfileExistingDialog(TWindow* parent, FZORDocument* doc,
                                                               const FPoint& p1, const FPoint& p2,
                                                               const FPoint& p3, uint32 resId,
                                                               TModule* module)
    : FRegisterExistingDialog(parent, doc, p1, p2, p3, resId, module) {}

void FRegisterProfileExistingDialog::SetupWindow() {
    FRegisterExistingDialog::SetupWindow();
    SetCaption("Register Profile using Existing Input");
    // The first four labels belong to the X fields and the next four to the Y fields; here Y
    // carries the profile's Z.
    for (int i = 0; i < 4; ++i) {
        xyLabels_[i]->SetText("Horiz:");
        xyLabels_[4 + i]->SetText("Z:");
    }
    StoreRegistration(kLoad);
}

void FRegisterProfileExistingDialog::StoreRegistration(int16 direction) {
    if (preferences)
        MoveRegistration(preferences->profileRegistration_, &preferences->profileRegistered_,
                         direction);
}

// ---- the plan's registrations -------------------------------------------------------------------

namespace {
// The overload is chosen at compile time from the dialog's base class, so each Method used with
// FRegisterPlanDialog needs one.
const char* PlanCaption(const FRegisterTypedDialog*) {
    return "Register Plan with Typed Coordinates";
}
const char* PlanCaption(const FRegisterMatchDialog*) { return "Register Plan with Match Line"; }
const char* PlanCaption(const FRegisterExistingDialog*) {
    return "Register Plan using Existing Input";
}
}  // namespace

template <class Method>
void FRegisterPlanDialog<Method>::SetupWindow() {
    Method::SetupWindow();
    this->SetCaption(PlanCaption(this));
    StoreRegistration(FRegisterBaseDialog::kLoad);
}

template <class Method>
void FRegisterPlanDialog<Method>::StoreRegistration(int16 direction) {
    // Members of Method are reached through this-> because the base depends on the template
    // parameter and plain names would not be looked up there.
    if (FPreferences* p = this->preferences.get())
        this->MoveRegistration(p->planRegistration_, &p->planRegistered_, direction);
}

// The member bodies are defined in this source file, so another Method needs its own instantiation
// here to link.
template class FRegisterPlanDialog<FRegisterTypedDialog>;
template class FRegisterPlanDialog<FRegisterMatchDialog>;
template class FRegisterPlanDialog<FRegisterExistingDialog>;

void InstallRegistrationDialogs() {
    // Lets the arc view open the profile dialog through a runner. The dialog lives only for the
    // call, and its Execute result is handed back.
    SetProfileRegistrationRunner([](FArcView& view, FZORDocument& run, const FPoint& p1,
                                    const FPoint& p2, const FPoint& p3) {
        FRegisterProfileExistingDialog dialog(&view, &run, p1, p2, p3);
        return dialog.Execute();
    });
}

}  // namespace vek
