// Registration: the fit on its own (worked by hand: B1 to A1, the direction and length of
// B1-B2 to those of A1-A2), then the dialogs on a real run with a fake tablet — typed
// coordinates in either order, the misfit warning, metric units, the match line's Retry, the
// existing input's Retry, and coincident points refused.
#include "views/rgstrdlg.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/runfixture.h"
#include "kxcad/kxgeom3d.h"
#include "nobject/prefer.h"
#include "platform/tablet/tablet.h"

namespace vek::test {
namespace {

// Coordinates are narrowed to float32. Whole numbers such as 1000 stay exact, but 300.04 is
// rounded by up to about 0.000015, which the checks on the misfit must allow for.
FPoint At(double x, double y) {
    FPoint p;
    p.x_.SetValue(static_cast<float32>(x));
    p.y_.SetValue(static_cast<float32>(y));
    return p;
}

// Sends a plan point (z = 0) through the matrix, so the tests check where points land and not the
// matrix elements.
KX_PNT_3D Map(const KX_MATRIX_3D& m, double x, double y) {
    const KX_PNT_3D in{x, y, 0};
    KX_PNT_3D out{};
    KX_TRANSFORMPNT3D(&m, &in, &out);
    return out;
}

// Tablet (0,0), (1000,0), (1000,1000) against (100,200), (100,300), (0,300): the tablet's x axis
// turns onto the plan's y axis, a tenth as long.
TEST(RegistrationFit, ScaleRotationTranslationAndMisfit) {
    const FPoint sources[3] = {At(0, 0), At(1000, 0), At(1000, 1000)};
    // The first two pairs give scale 100/1000 = 0.1 and a turn of 90 degrees, so tablet
    // (1000,1000) lands on (0,300). The misfit is the distance from there to the third target, in
    // percent of the 100 ft base.
    const struct {
        double thirdX, thirdY, misfit;
    } cases[] = {
        {0, 300, 0},    // exact
        {0, 301, 1.0},  // 1 ft off over 100 ft between the first two
        {0, 300.04, 0.04},
    };
    for (const auto& c : cases) {
        // Just the third target varies. Scale, angle and the mapped point must be the same in all
        // three cases, because the third point is a check and takes no part in the fit.
        const FPoint targets[3] = {At(100, 200), At(100, 300), At(c.thirdX, c.thirdY)};
        FRegistrationFit fit;
        ASSERT_TRUE(ComputeRegistration(targets, sources, fit));
        EXPECT_NEAR(fit.scale, 0.1, 1e-12);
        EXPECT_NEAR(fit.angle, 90, 1e-9);
        // Turned by 90 degrees and scaled, (500,500) becomes (-50,50); adding (100,200) gives
        // (50,250).
        const KX_PNT_3D p = Map(fit.matrix, 500, 500);
        EXPECT_NEAR(p.x, 50, 1e-9);
        EXPECT_NEAR(p.y, 250, 1e-9);
        EXPECT_NEAR(fit.misfitPercent, c.misfit, 1e-4) << c.thirdY;
    }
}

TEST(RegistrationFit, AnglesComeOutBetween0And360AndCoincidentPointsGiveNoFit) {
    // Sources along +y, targets along +x: a quarter turn clockwise, 270 degrees.
    const FPoint sources[3] = {At(0, 0), At(0, 10), At(5, 5)};
    // The base grows from 10 to 20, so the scale is 2. The third source (5,5) turns to (5,-5),
    // doubles to (10,-10) and moves by (10,10) onto (20,0), hence no misfit.
    const FPoint targets[3] = {At(10, 10), At(30, 10), At(20, 0)};
    FRegistrationFit fit;
    ASSERT_TRUE(ComputeRegistration(targets, sources, fit));
    EXPECT_NEAR(fit.angle, 270, 1e-9);
    EXPECT_NEAR(fit.scale, 2, 1e-12);
    EXPECT_NEAR(fit.misfitPercent, 0, 1e-9);

    // The first two points coincide and the third differs: a base of zero length on either side is
    // enough to refuse the fit.
    const FPoint same[3] = {At(4, 4), At(4, 4), At(5, 5)};
    // A marker value that neither refused call may overwrite.
    fit.scale = 7;
    EXPECT_FALSE(ComputeRegistration(same, sources, fit));
    EXPECT_FALSE(ComputeRegistration(targets, same, fit));
    EXPECT_EQ(fit.scale, 7);  // untouched
}

// Drives the dialogs as a user would, with puck presses and typed keys, then reads the controls,
// the recorded message boxes and the preferences of the open run.
class Registration : public TabletRunTest {
protected:
    FPreferences* Prefs() {
        return Doc()->GetPreferences().get();  // the document holds it
    }
    // The dialog object is handed back to the test and outlives its window, so GetReturnValue can
    // still be read after OK or close. A failed Create is recorded by EXPECT, since ASSERT cannot
    // be used in a function that returns a value.
    template <class Dialog>
    std::unique_ptr<Dialog> Open(std::unique_ptr<Dialog> dialog) {
        EXPECT_TRUE(dialog->Create());
        dialog->Show(1);
        return dialog;
    }
    void Puck(int32 x, int32 y) {
        puck_->Press(0, x, y);
        puck_->Release(0, x, y);
    }
    // An id that is neither an edit field nor a label gives an empty string, so a wrong id shows
    // up as a failed comparison.
    static QString Text(TDialog& d, int id) {
        if (auto* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(id))) return edit->text();
        if (auto* label = qobject_cast<QLabel*>(d.GetDlgItem(id))) return label->text();
        return {};
    }
    // Selecting everything first makes the keys replace the old text instead of adding to it. The
    // id must belong to an edit field.
    static void Type(TDialog& d, int id, const char* text) {
        auto* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(id));
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static bool Enabled(TDialog& d, int id) { return d.GetDlgItem(id)->isEnabled(); }
    // The typed points (100,200), (100,300) and the given third.
    static void TypeTargets(TDialog& d, const char* thirdY = "300") {
        const char* values[6] = {"100", "200", "100", "300", "0", thirdY};
        // Ids run x, then y, and step by 6 from point to point. The left column's x fields follow
        // the same step: 200, 206, 212.
        const int ids[6] = {203, 204, 209, 210, 215, 216};
        for (int i = 0; i < 6; ++i) Type(d, ids[i], values[i]);
    }
    // The same three tablet points as in the fit test, so together with TypeTargets they give
    // scale 0.1 and 90 degrees.
    void DigitizeSources() {
        Puck(0, 0);
        Puck(1000, 0);
        Puck(1000, 1000);
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& box : boxes_->Boxes()) out.push_back(box.caption + ": " + box.text);
        return out;
    }
};

TEST_F(Registration, TypedPlanRegistrationStoresTheFitWithoutAWarning) {
    SetUnits(kEnglishUnits);
    auto dialog = Open(std::make_unique<FRegisterPlanTypedDialog>(nullptr, Doc()));
    EXPECT_EQ(dialog->GetCaption(), "Register Plan with Typed Coordinates");
    EXPECT_EQ(Text(*dialog, 228), "Typed (ft)");
    EXPECT_TRUE(dialog->IsTabletEnabled());
    // The left column shows what the puck sends and is closed to typing; the right column takes
    // the keys.
    EXPECT_FALSE(Enabled(*dialog, 200));
    EXPECT_TRUE(Enabled(*dialog, 203));
    // Digitized first: OK waits for the sixth typed field.
    DigitizeSources();
    // One beep for each point taken. With the third the left column is full and the tablet is
    // switched off.
    EXPECT_EQ(ui_->beeps, 3);
    EXPECT_FALSE(dialog->IsTabletEnabled());
    EXPECT_EQ(Text(*dialog, 212), "1000.00");
    EXPECT_FALSE(Enabled(*dialog, IDOK));
    const char* values[6] = {"100", "200", "100", "300", "0", "300"};
    const int ids[6] = {203, 204, 209, 210, 215, 216};
    for (int i = 0; i < 6; ++i) {
        // Checked before each entry, so OK must stay disabled with zero to five fields typed. The
        // typed 0 for the third x does not hold OK back afterwards.
        EXPECT_FALSE(Enabled(*dialog, IDOK)) << i;
        Type(*dialog, ids[i], values[i]);
    }
    EXPECT_TRUE(Enabled(*dialog, IDOK));
    EXPECT_TRUE(Enabled(*dialog, 67));
    dialog->CmCompute();
    // The fit carries (1000,1000) exactly onto the third typed point, so both pairs of fields read
    // 0 and 300.
    EXPECT_EQ(Text(*dialog, 218), "0.00");
    EXPECT_EQ(Text(*dialog, 219), "300.00");
    EXPECT_EQ(Text(*dialog, 221), "0.00");
    EXPECT_EQ(Text(*dialog, 222), "300.00");
    // Saving a picture does not create its folder, so the folder has to be there first.
    QDir().mkpath("screenshots");
    EXPECT_TRUE(dialog->GetHandle()->grab().save("screenshots/register-typed-dialog.png"));

    dialog->CmOk();
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_FALSE(dialog->IsWindow());
    EXPECT_EQ(dialog->GetReturnValue(), IDOK);
    FPreferences* p = Prefs();
    EXPECT_EQ(p->planRegistered_, 1);
    const KX_PNT_3D mapped = Map(p->planRegistration_, 500, 500);
    EXPECT_NEAR(mapped.x, 50, 1e-6);
    EXPECT_NEAR(mapped.y, 250, 1e-6);
    // Storing the plan registration also sets the background's scale and rotation from the same
    // fit.
    EXPECT_NEAR(p->dxfBackgroundScale_, 0.1, 1e-7);
    EXPECT_NEAR(p->dxfBackgroundRotation_, 90, 1e-5);
    // Only the plan's matrix was stored.
    EXPECT_EQ(p->profileRegistered_, 0);
    // An x of 500 that stays 500 shows this matrix was left alone; the plan's fit would have given
    // 50.
    EXPECT_EQ(Map(p->dxfRegistration_, 500, 500).x, 500);
}

TEST_F(Registration, AThirdPointOffByOnePercentIsWarnedOfAndStored) {
    SetUnits(kEnglishUnits);
    auto dialog = Open(std::make_unique<FRegisterPlanTypedDialog>(nullptr, Doc()));
    // Typed first: OK comes with the third puck press.
    TypeTargets(*dialog, "301");
    Puck(0, 0);
    Puck(1000, 0);
    EXPECT_FALSE(Enabled(*dialog, IDOK));
    Puck(1000, 1000);
    EXPECT_TRUE(Enabled(*dialog, IDOK));
    dialog->CmOk();
    // The fit puts the third point at (0,300) and 301 was typed: 1 ft over a base of 100 ft is
    // 1.00%. The warning does not stop the storing.
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "Registration Warning: Third registration point is off by 1.00%"});
    EXPECT_EQ(dialog->GetReturnValue(), IDOK);
    EXPECT_EQ(Prefs()->planRegistered_, 1);
}

TEST_F(Registration, MetricHeadingsAndTypedMetresStoredInFeet) {
    SetUnits(kMetricUnits);
    auto dialog = Open(std::make_unique<FRegisterPlanTypedDialog>(nullptr, Doc()));
    const int headings[5] = {228, 227, 226, 224, 225};
    const char* texts[5] = {"Typed (m)", "Typed (m)", "Typed (m)", "Target (m)", "Computed (m)"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(*dialog, headings[i]), texts[i]);
    Puck(12345, 678);
    EXPECT_EQ(Text(*dialog, 200), "12345.00");  // tablet counts as they come
    Type(*dialog, 203, "30.48");
    // Typed text reaches the dialog's points through this transfer, so it must come before
    // RightPoint is read. 30.48 m / 0.3048 = 100 ft.
    dialog->TransferData(tdGetData);
    EXPECT_FLOAT_EQ(dialog->RightPoint(0).x_.Value(), 100.0f);
}

// Coincident points give no scale: refused with a message, nothing stored, the dialog stays.
TEST_F(Registration, CoincidentFirstPointsAreRefused) {
    SetUnits(kEnglishUnits);
    auto dialog = Open(std::make_unique<FRegisterPlanTypedDialog>(nullptr, Doc()));
    // The two equal presses leave the tablet side without a base length, although all six points
    // are entered and the typed side is sound.
    Puck(50, 50);
    Puck(50, 50);
    Puck(1000, 1000);
    TypeTargets(*dialog);
    dialog->CmOk();
    // ASSERT, because the next line indexes the first box.
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Registration Error");
    EXPECT_TRUE(dialog->IsWindow());
    EXPECT_EQ(Prefs()->planRegistered_, 0);
}

TEST_F(Registration, ClosingWithChangesAsksAndCancelKeepsTheDialog) {
    SetUnits(kEnglishUnits);
    auto dialog = Open(std::make_unique<FRegisterPlanTypedDialog>(nullptr, Doc()));
    Type(*dialog, 203, "5");
    EXPECT_EQ(dialog->IsChanged(), 1);
    // The question comes up inside close(), so its answer has to be queued beforehand.
    boxes_->QueueAnswer(IDCANCEL);
    dialog->GetHandle()->close();
    EXPECT_TRUE(dialog->IsWindow());
    EXPECT_EQ(Texts(), std::vector<std::string>{"Save Changes: The Coordinate Registration for "
                                                "this view has changed.  Do You Wish To Save?"});
    // No closes the dialog without storing, and the caller sees IDCANCEL, the same as for a dialog
    // given up.
    boxes_->QueueAnswer(IDNO);
    dialog->GetHandle()->close();
    EXPECT_FALSE(dialog->IsWindow());
    EXPECT_EQ(dialog->GetReturnValue(), IDCANCEL);
    EXPECT_EQ(Prefs()->planRegistered_, 0);
}

// Retry of the typed dialog starts over: every point zeroed, digitizing from left point 1.
TEST_F(Registration, TypedRetryClearsBothColumns) {
    SetUnits(kEnglishUnits);
    auto dialog = Open(std::make_unique<FRegisterPlanTypedDialog>(nullptr, Doc()));
    DigitizeSources();
    TypeTargets(*dialog);
    dialog->CmRetry();
    EXPECT_EQ(dialog->GetCurrentPoint(), 0);
    EXPECT_TRUE(dialog->IsTabletEnabled());
    // These two fields held 1000 and 100 before Retry. The first tablet x was 0 anyway and would
    // prove nothing.
    EXPECT_EQ(Text(*dialog, 206), "0.00");
    EXPECT_EQ(Text(*dialog, 209), "0.00");
    EXPECT_FALSE(Enabled(*dialog, IDOK));
    DigitizeSources();
    EXPECT_FALSE(Enabled(*dialog, IDOK));  // the typed fields must be entered again
}

TEST_F(Registration, MatchLineRetryClearsOnlyTheNewPoints) {
    SetUnits(kEnglishUnits);
    auto dialog = Open(std::make_unique<FRegisterPlanMatchDialog>(nullptr, Doc()));
    EXPECT_EQ(dialog->GetCaption(), "Register Plan with Match Line");
    DigitizeSources();
    EXPECT_EQ(dialog->IsDigitizingCurrent(), 0);
    // Unlike in the typed dialog, the tablet stays on after three points, because the right column
    // is digitized too.
    EXPECT_TRUE(dialog->IsTabletEnabled());
    Puck(10, 20);
    Puck(30, 40);
    EXPECT_EQ(Text(*dialog, 209), "30.00");
    dialog->CmRetry();
    // Points are counted from 0 through both columns: 0 to 2 on the left, 3 to 5 on the right.
    // Retry goes back to the first one on the right.
    EXPECT_EQ(dialog->GetCurrentPoint(), 3);
    EXPECT_EQ(Text(*dialog, 203), "0.00");
    EXPECT_EQ(Text(*dialog, 209), "0.00");
    EXPECT_EQ(Text(*dialog, 206), "1000.00");
    EXPECT_EQ(dialog->LeftPoint(2).y_.Value(), 1000.0f);

    // The new sheet lies 100 counts to the right: with the identity plan registration the
    // stored matrix moves tablet points 100 to the left.
    Puck(100, 0);
    Puck(1100, 0);
    Puck(1100, 1000);
    EXPECT_TRUE(Enabled(*dialog, IDOK));
    dialog->CmOk();
    EXPECT_EQ(dialog->GetReturnValue(), IDOK);
    // New point (100,0) is matched to old point (0,0), so x = 600 comes out as 500.
    EXPECT_NEAR(Map(Prefs()->planRegistration_, 600, 50).x, 500, 1e-6);
}

TEST_F(Registration, ExistingInputRetryEndsWithFourAndTheProfileRelabels) {
    SetUnits(kEnglishUnits);
    {
        // The three given points fill the left column as targets, so digitizing starts at point 3,
        // the first on the right.
        auto dialog = Open(std::make_unique<FRegisterPlanExistingDialog>(
            nullptr, Doc(), At(100, 200), At(100, 300), At(0, 300)));
        EXPECT_EQ(dialog->GetCaption(), "Register Plan using Existing Input");
        EXPECT_EQ(dialog->GetCurrentPoint(), 3);
        EXPECT_EQ(Text(*dialog, 206), "100.00");
        // Here Retry closes the dialog and answers IDRETRY, where the typed and match line dialogs
        // clear points and stay open.
        dialog->CmRetry();
        EXPECT_FALSE(dialog->IsWindow());
        EXPECT_EQ(dialog->GetReturnValue(), IDRETRY);
    }
    auto dialog = Open(std::make_unique<FRegisterProfileExistingDialog>(
        nullptr, Doc(), At(100, 200), At(100, 300), At(0, 300)));
    EXPECT_EQ(dialog->GetCaption(), "Register Profile using Existing Input");
    for (int id = 229; id <= 232; ++id) EXPECT_EQ(Text(*dialog, id), "Horiz:");
    for (int id = 233; id <= 236; ++id) EXPECT_EQ(Text(*dialog, id), "Z:");
    // The presses now fill the right column, yet they are still the sources of the fit: (500,500)
    // maps to y = 250 as before.
    DigitizeSources();
    dialog->CmOk();
    EXPECT_EQ(dialog->GetReturnValue(), IDOK);
    EXPECT_EQ(Prefs()->profileRegistered_, 1);
    EXPECT_EQ(Prefs()->planRegistered_, 0);
    EXPECT_NEAR(Map(Prefs()->profileRegistration_, 500, 500).y, 250, 1e-6);
}

TEST_F(Registration, TheDXFDialogTakesThePickedPointsAndNoPuck) {
    SetUnits(kEnglishUnits);
    // The three picked points stand in for the tablet's as sources, so the six typed fields are
    // all that OK waits for.
    auto dialog = Open(std::make_unique<FRegisterDXFTypedDialog>(nullptr, Doc(), At(0, 0),
                                                                 At(1000, 0), At(1000, 1000)));
    EXPECT_EQ(dialog->GetCaption(), "Register DXF Plan with Typed Coordinates");
    EXPECT_FALSE(dialog->IsTabletEnabled());
    // With the tablet off, this press must change neither the first typed field nor the picked
    // points.
    Puck(5, 5);
    EXPECT_EQ(Text(*dialog, 203), "0.00");
    EXPECT_EQ(Text(*dialog, 206), "1000.00");
    TypeTargets(*dialog);
    EXPECT_TRUE(Enabled(*dialog, IDOK));
    dialog->CmOk();
    EXPECT_EQ(dialog->GetReturnValue(), IDOK);
    // The fit goes into the DXF matrix and leaves the plan marked as not registered.
    EXPECT_EQ(Prefs()->planRegistered_, 0);
    EXPECT_NEAR(Map(Prefs()->dxfRegistration_, 500, 500).y, 250, 1e-6);
}

}  // namespace
}  // namespace vek::test
