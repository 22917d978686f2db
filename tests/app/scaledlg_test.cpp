// The print-scale dialog on a real run: the scale in the run's preferences, the margins in
// "vek.ini", both in the run's units; nothing stored on Cancel, on a refused value or while an
// input dialog holds unapplied changes.
#include "app/scaledlg.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "dialogs/runfixture.h"
#include "nobject/prefer.h"
#include "nobject/vncodes.h"
#include "platform/core/vekini.h"
#include "views/printscale.h"

namespace vek::test {
namespace {

// An input dialog with changes it will not apply.
class HoldingView : public TView {
public:
    explicit HoldingView(FZORDocument& doc) : TView(doc) {
        Responses().On<vnQueryApply>([this](const ApplyQueryStruct& q) {
            prompts.push_back(q.prompt);
            return true;
        });
    }
    const char* GetViewName() override { return "Barriers"; }
    std::vector<int32> prompts;
};

class PrintScale : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        SetPreferences([](FPreferences& p) {
            p.units_ = 0;
            p.SetFitToPage(0);
            p.printScale_.SetValue(100);
        });
    }
    template <class F>
    void SetPreferences(F change) {
        PtHolder<FPreferences> p = Doc()->GetPreferences();
        change(*p);
        EXPECT_EQ(p->Store(), PtOK);
        p.reset();
    }
    template <class F>
    void ReadPreferences(F read) {
        PtHolder<FPreferences> p = Doc()->GetPreferences();
        read(*p);
        p.reset();
    }
    std::unique_ptr<FSetPrintScaleDialog> Open() {
        auto dialog = std::make_unique<FSetPrintScaleDialog>(nullptr, Doc());
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }
    static QLineEdit* Edit(TDialog& d, int id) {
        return qobject_cast<QLineEdit*>(d.GetDlgItem(id));
    }
    static QString Label(TDialog& d, int id) {
        return qobject_cast<QLabel*>(d.GetDlgItem(id))->text();
    }
    static std::string Ini(const char* key) {
        char text[32] = {};
        GetIniString(key, text, sizeof text);
        return text;
    }
};

// With metric units a stored HMARGIN of 1.000000 shows as 2.54 cm; 5.08 cm writes 2.000000.
TEST_F(PrintScale, MarginsInTheRunsUnits) {
    SetPreferences([](FPreferences& p) { p.units_ = kMetricUnits; });
    WriteIniString("HMARGIN", "1.000000");
    auto dialog = Open();
    EXPECT_EQ(Edit(*dialog, 306)->text(), "2.54");
    EXPECT_EQ(Edit(*dialog, 308)->text(), "0.00");  // a missing key is no margin
    EXPECT_EQ(Label(*dialog, 307), "cm");
    EXPECT_EQ(Edit(*dialog, 304)->text(), "30.48");  // 100 feet
    EXPECT_EQ(Label(*dialog, 305), "m");
    EXPECT_EQ(dialog->GetDlgItem(303)->property("text").toString(), "1 cm = ");
    QDir().mkpath("screenshots");
    EXPECT_TRUE(dialog->GetHandle()->grab().save("screenshots/print-scale-dialog.png"));

    Edit(*dialog, 306)->setText("5.08");
    dialog->CmOk();
    EXPECT_FALSE(dialog->IsWindow());
    EXPECT_EQ(Ini("HMARGIN"), "2.000000");
    EXPECT_EQ(Ini("VMARGIN"), "0.000000");
    ReadPreferences([](FPreferences& p) {
        EXPECT_FLOAT_EQ(p.paperUnit_, 0.39370078f);
        EXPECT_NEAR(p.printScale_.Value(), 100.0f, 0.01f);
    });
    EXPECT_TRUE(Doc()->IsDirty());
}

// "Fit to Page" disables the scale, and OK still stores the scale typed there; the stored
// field keeps its meaning (0: fit to page).
TEST_F(PrintScale, FitToPageKeepsTheScale) {
    SetPreferences([](FPreferences& p) { p.SetFitToPage(1); });
    auto dialog = Open();
    EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog->GetDlgItem(302))->isChecked());
    EXPECT_FALSE(Edit(*dialog, 304)->isEnabled());
    EXPECT_EQ(Edit(*dialog, 304)->text(), "100.00");
    EXPECT_EQ(Label(*dialog, 305), "ft");
    EXPECT_EQ(dialog->GetDlgItem(303)->property("text").toString(), "1 inch = ");
    QTest::mouseClick(qobject_cast<QRadioButton*>(dialog->GetDlgItem(303)), Qt::LeftButton);
    EXPECT_TRUE(Edit(*dialog, 304)->isEnabled());
    QTest::mouseClick(qobject_cast<QRadioButton*>(dialog->GetDlgItem(302)), Qt::LeftButton);
    EXPECT_FALSE(Edit(*dialog, 304)->isEnabled());
    Edit(*dialog, 304)->setText("250");
    dialog->CmOk();
    ReadPreferences([](FPreferences& p) {
        EXPECT_EQ(p.GetFitToPage(), 1);
        EXPECT_EQ(p.fixedPrintScale_, 0);
        EXPECT_FLOAT_EQ(p.printScale_.Value(), 250.0f);
        EXPECT_FLOAT_EQ(p.paperUnit_, 1.0f);
    });
}

// OK while an input dialog holds changes it does not apply stores nothing and stays open; so
// does a value out of range (with its report); Cancel stores nothing either.
TEST_F(PrintScale, NothingStoredWhenRefusedOrCancelled) {
    WriteIniString("HMARGIN", "1.000000");
    auto* holding = new HoldingView(*Doc());
    auto dialog = Open();
    Edit(*dialog, 304)->setText("500");
    Edit(*dialog, 306)->setText("3");
    dialog->CmOk();
    ASSERT_EQ(holding->prompts.size(), 1u);
    EXPECT_EQ(holding->prompts[0], 25619);
    EXPECT_TRUE(dialog->IsWindow());
    EXPECT_EQ(Ini("HMARGIN"), "1.000000");
    ReadPreferences([](FPreferences& p) { EXPECT_FLOAT_EQ(p.printScale_.Value(), 100.0f); });
    delete holding;

    Edit(*dialog, 304)->setText("100000");
    boxes_->Clear();
    dialog->CmOk();
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "Value not in range 0.000000 to 99999.000000");
    EXPECT_TRUE(dialog->IsWindow());
    EXPECT_EQ(Ini("HMARGIN"), "1.000000");

    // A minus typed into a field whose minimum is 0 stays, and the value is refused with the
    // range rather than taken without its sign.
    QLineEdit* scale = Edit(*dialog, 304);
    scale->clear();
    QTest::keyClicks(scale, "-12.5");
    EXPECT_EQ(scale->text(), "-12.5");
    boxes_->Clear();
    dialog->CmOk();
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "Value not in range 0.000000 to 99999.000000");
    EXPECT_TRUE(dialog->IsWindow());
    ReadPreferences([](FPreferences& p) { EXPECT_FLOAT_EQ(p.printScale_.Value(), 100.0f); });

    dialog->CmCancel();
    EXPECT_FALSE(dialog->IsWindow());
    EXPECT_EQ(Ini("HMARGIN"), "1.000000");
    ReadPreferences([](FPreferences& p) { EXPECT_FLOAT_EQ(p.printScale_.Value(), 100.0f); });
}

// The views open the dialog through the runner the program installs.
TEST_F(PrintScale, ViewsReachItThroughTheRunner) {
    EXPECT_FALSE(RunPrintScaleDialog(nullptr, *Doc()));
    InstallPrintScaleDialog();
    WhenModalOpens<QDialog>([](QDialog* d) { d->reject(); });
    EXPECT_TRUE(RunPrintScaleDialog(nullptr, *Doc()));
    SetPrintScaleDialogRunner({});
}

}  // namespace
}  // namespace vek::test
