// The puck's z-entry dialog on a real run with a fake tablet: digits shift in
// as on a calculator, B and C, E giving the value in feet, and the dialog's
// context taking the keys while it is open.
#include "views/zpuckdlg.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include "dialogs/runfixture.h"
#include "nobject/converter.h"
#include "nobject/prefer.h"
#include "platform/tablet/tablet.h"

namespace vek::test {
namespace {

// Each test sets the units, opens the dialog on the fixture's coordinate, sends puck keys and
// checks the edit field's text, then the coordinate once the dialog has ended.
class ZPuck : public TabletRunTest {
protected:
    // The dialog starts from value_, so a test that wants another starting text sets it before
    // this call: 7.5 shows as "7.50".
    std::unique_ptr<FZPuckDialog> Open() {
        auto dialog = std::make_unique<FZPuckDialog>(nullptr, value_, Doc());
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }
    static QLineEdit* Edit(FZPuckDialog& d) { return qobject_cast<QLineEdit*>(d.GetDlgItem(317)); }
    // Returns the field's text after a full press and release, or an empty string when the key
    // closed the dialog, since there is then no field to read.
    std::string Key(FZPuckDialog& d, uint16 key) {
        puck_->Press(key, 0, 0);
        puck_->Release(key, 0, 0);
        return d.IsWindow() ? Edit(d)->text().toStdString() : "";
    }

    FCoordinate value_;
};

TEST_F(ZPuck, DigitsShiftInAndEReturnsFeetInAMetricRun) {
    SetUnits(kMetricUnits);
    auto dialog = Open();
    EXPECT_TRUE(dialog->IsTabletEnabled());
    EXPECT_EQ(Edit(*dialog)->text(), "0.00");
    EXPECT_EQ(qobject_cast<QLabel*>(dialog->GetDlgItem(318))->text(), "Z Coordinate (m):");
    EXPECT_EQ(dialog->GetHandle()->windowTitle(), "Enter Object's Z Coordinate Using Puck");
    // Each digit multiplies the number by ten and enters as hundredths: 0.01 becomes 0.10 + 0.02 =
    // 0.12, then 1.20 + 0.05 = 1.25.
    EXPECT_EQ(Key(*dialog, 1), "0.01");
    EXPECT_EQ(Key(*dialog, 2), "0.12");
    EXPECT_EQ(Key(*dialog, 5), "1.25");
    EXPECT_EQ(Key(*dialog, 10), "1.25");  // A, D and F do nothing here
    EXPECT_EQ(Key(*dialog, 13), "1.25");
    Edit(*dialog)->setText("12.34");
    EXPECT_EQ(Key(*dialog, 7), "123.47");
    EXPECT_EQ(Key(*dialog, 11), "12.34");
    EXPECT_EQ(Key(*dialog, 12), "0.00");
    Key(*dialog, 3);
    Key(*dialog, 0);
    EXPECT_EQ(Key(*dialog, 5), "3.05");
    // The picture has to be taken before E closes the window.
    QDir().mkpath("screenshots");
    EXPECT_TRUE(dialog->GetHandle()->grab().save("screenshots/z-puck-dialog.png"));
    Key(*dialog, 14);
    EXPECT_FALSE(dialog->IsWindow());
    EXPECT_EQ(dialog->GetReturnValue(), IDOK);
    // The field held metres: 3.05 m is about 10.007 ft.
    EXPECT_NEAR(value_.Value(), 3.05 / 0.3048, 1e-3);  // feet
}

TEST_F(ZPuck, BackspaceDropsTheLastDigitAndLeavesZeroAlone) {
    SetUnits(0);
    auto dialog = Open();
    EXPECT_EQ(qobject_cast<QLabel*>(dialog->GetDlgItem(318))->text(), "Z Coordinate (ft):");
    // Backspace divides by ten and cuts towards zero without rounding: 123.47 gives 12.347, then
    // 12.34, and -1.25 gives -0.12. A result of zero loses its minus sign, and "0" keeps its text.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"123.47", "12.34"}, {"5.23", "0.52"},   {"0.05", "0.00"},  {"0.00", "0.00"},
                 {"0", "0"},          {"-1.25", "-0.12"}, {"-0.05", "0.00"}, {"12.5", "1.25"}};
    for (const auto& c : cases) {
        Edit(*dialog)->setText(c.before);
        EXPECT_EQ(Key(*dialog, 11), c.after) << c.before;
    }
}

TEST_F(ZPuck, CancelKeepsTheValueAndAnOutOfRangeValueDoesNotClose) {
    SetUnits(0);
    value_.SetValue(7.5f);
    {
        auto dialog = Open();
        EXPECT_EQ(Edit(*dialog)->text(), "7.50");
        // The field now holds 75.04, which cancelling must discard.
        Key(*dialog, 4);
        dialog->CmCancel();
        EXPECT_EQ(dialog->GetReturnValue(), IDCANCEL);
    }
    EXPECT_FLOAT_EQ(value_.Value(), 7.5f);
    auto dialog = Open();
    Edit(*dialog)->setText("200000000");
    Key(*dialog, 14);
    EXPECT_TRUE(dialog->IsWindow());
    // Nothing here clears the boxes, so the one counted is the refusal and the earlier cancel
    // raised none.
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    // Its context gives the keys back when it goes.
    dialog.reset();
    EXPECT_EQ(TabletTopContext(), 0u);
}

}  // namespace
}  // namespace vek::test
