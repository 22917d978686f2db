// The numeric and picture validators as the user meets them: keys refused while typing in a
// real edit, the range reports from the string table, and the unit fields' labels and values.
#include "dialogs/validtrs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "platform/core/messagebox.h"
#include "platform/owl/qtapp.h"
#include "resources/resource.h"

namespace vek::test {
namespace {

// A dialog with one unit field: label 209, edit 203.
DialogResource FieldTemplate() {
    return DialogResource{1,
                          "Field",
                          true,
                          120,
                          40,
                          "Arial",
                          8,
                          {{209, ControlKind::Static, "Height", 4, 4, 50, 10},
                           {203, ControlKind::Edit, "", 60, 4, 50, 12}}};
}

class Field : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQApplication();
        LoadApplicationResources();
    }
    // The edit made with the validator, shown and focused.
    template <class Edit = FFloat32EditConverter>
    Edit& Make(TValidator* validator, unsigned length = 11) {
        edit_.reset();
        dialog_ = std::make_unique<TDialog>(nullptr, template_);
        edit_ = std::make_unique<Edit>(dialog_.get(), 203, length, 209, validator);
        EXPECT_TRUE(dialog_->Create());
        dialog_->Show(SW_SHOW);
        Line()->setFocus();
        QApplication::processEvents();
        return static_cast<Edit&>(*edit_);
    }
    QLineEdit* Line() { return qobject_cast<QLineEdit*>(edit_->GetHandle()); }
    QLabel* Label() { return qobject_cast<QLabel*>(dialog_->GetDlgItem(209)); }
    // What typing the keys into an empty field leaves there.
    std::string Typed(const char* keys) {
        Line()->clear();
        QTest::keyClicks(Line(), keys);
        return Line()->text().toStdString();
    }
    // The report of a refused text, through the program's message box.
    std::string Report(const std::string& text) {
        Line()->setText(QString::fromStdString(text));
        Line()->setModified(true);
        boxes_->Clear();
        if (edit_->CanClose()) return "accepted";
        return boxes_->Boxes().empty() ? "no box" : boxes_->Boxes().back().text;
    }

    ScopedScriptedMessageBoxes boxes_;
    const DialogResource template_ = FieldTemplate();  // the dialog keeps a reference
    std::unique_ptr<TDialog> dialog_;
    std::unique_ptr<FEditConverter> edit_;
    std::unique_ptr<TEdit> plain_;
};

TEST_F(Field, KeysOutsideTheValidatorsSetAreRefusedAsTyped) {
    struct Case {
        const char* what;
        std::function<TValidator*()> make;
        const char* keys;
        const char* left;
    };
    const Case cases[] = {
        // A minus sign stays where it was typed, also below a minimum of 0: the range check
        // refuses the value rather than the sign being dropped.
        {"float, minimum 0: the minus kept",
         [] { return new FFloat32RangeValidator(0, 999999, 11); }, "-12.5", "-12.5"},
        {"float, minimum -999: minus", [] { return new FFloat32RangeValidator(-999, 999, 11); },
         "-12.5", "-12.5"},
        {"float: no exponent", [] { return new FFloat32RangeValidator(0, 999999, 11); }, "1e5",
         "15"},
        {"float: a plus sign", [] { return new FFloat32RangeValidator(0, 999999, 11); }, "+5",
         "+5"},
        {"int16: no point", [] { return new FInt16RangeValidator(0, 30000, 7); }, "12.5", "125"},
        {"int16, minimum -999: minus", [] { return new FInt16RangeValidator(-999, 999, 7); }, "-42",
         "-42"},
        {"int32, minimum 0: the minus kept, no letters",
         [] { return new FInt32RangeValidator(0, 999999, 7); }, "-4x2", "-42"},
        // The edit's length (7: six characters) limits what is typed.
        {"int32: the edit's length", [] { return new FInt32RangeValidator(0, 999999, 7); },
         "12345678", "123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.make(), c.what == std::string("int32: the edit's length") ? 7 : 11);
        EXPECT_EQ(Typed(c.keys), c.left);
    }
}

// A refusal names the field by its label.
TEST_F(Field, ValuesOutOfRangeAreReportedWithTheRange) {
    Make(new FFloat32RangeValidator(0, 999999, 11));
    EXPECT_EQ(Report("999999"), "accepted");
    EXPECT_EQ(Report("999999.5"), "Height: Value not in range 0.000000 to 999999.000000");
    EXPECT_EQ(Report(""), "Height: Value not in range 0.000000 to 999999.000000");
    EXPECT_EQ(boxes_->Boxes().back().flags & MB_ICONEXCLAMATION, unsigned{MB_ICONEXCLAMATION});
    // The refused field takes the focus.
    EXPECT_EQ(QApplication::focusWidget(), Line());

    EXPECT_EQ(Report("-30"), "Height: Value not in range 0.000000 to 999999.000000");

    Make(new FInt16RangeValidator(0, 30000, 7), 7);
    EXPECT_EQ(Report("30000"), "accepted");
    EXPECT_EQ(Report("-30"), "Height: Value not in range 0 to 30000");
    EXPECT_EQ(Report("70000"), "Height: Value not in range 0 to 30000");  // not wrapped into range
    EXPECT_EQ(Report("+"), "Height: Value not in range 0 to 30000");

    Make(new FInt16RangeValidator(-999, 999, 7), 7);
    EXPECT_EQ(Report("-999"), "accepted");
    EXPECT_EQ(Report("-1000"), "Height: Value not in range -999 to 999");

    Make(new FInt32RangeValidator(0, 999999, 10), 10);
    EXPECT_EQ(Report("999999"), "accepted");
    EXPECT_EQ(Report("1000000"), "Height: Value not in range 0 to 999999");
    EXPECT_EQ(Report("99999999999999999999"), "Height: Value not in range 0 to 999999");
}

TEST_F(Field, IntegerValuesMoveInTheirOwnWidth) {
    FInt16RangeValidator v16(0, 30000, 7);
    v16.SetOption(TValidator::voTransfer);
    int16 small = 1234;
    std::string text;
    EXPECT_EQ(v16.Transfer(text, &small, tdSetData), 2u);
    EXPECT_EQ(text, "1234");
    text = "+250";
    EXPECT_EQ(v16.Transfer(text, &small, tdGetData), 2u);
    EXPECT_EQ(small, 250);

    FInt32RangeValidator v32(0, 999999, 10);
    int32 big = 0;
    text = "999999";
    EXPECT_EQ(v32.Transfer(text, &big, tdGetData), 0u);  // transfer not switched on
    v32.SetOption(TValidator::voTransfer);
    EXPECT_EQ(v32.Transfer(text, &big, tdGetData), 4u);
    EXPECT_EQ(big, 999999);
    big = -42;
    EXPECT_EQ(v32.Transfer(text, &big, tdSetData), 4u);
    EXPECT_EQ(text, "-42");
}

TEST_F(Field, UnitFieldsShowTheRunsUnitAndKeepTheStoredValue) {
    auto& edit = Make(new FFloat32RangeValidator(0, 999999, 11, "%.2f"));
    Float32MetersFeet height(10.0f);
    edit.TransferValue(height, 0, tdSetData);
    EXPECT_EQ(Label()->text().toStdString(), "Height (ft):");
    EXPECT_EQ(Line()->text().toStdString(), "10.00");
    edit.TransferValue(height, kMetricUnits, tdSetData);
    EXPECT_EQ(Label()->text().toStdString(), "Height (m):");
    EXPECT_EQ(Line()->text().toStdString(), "3.05");
    // Not edited: the stored value comes back exactly, not as its rounded metric text.
    edit.TransferValue(height, kMetricUnits, tdGetData);
    EXPECT_EQ(height.Value(), 10.0f);
    // Edited: the typed metric value is stored in feet.
    Line()->clear();
    QTest::keyClicks(Line(), "6.096");
    edit.TransferValue(height, kMetricUnits, tdGetData);
    EXPECT_NEAR(height.Value(), 20.0f, 1e-4);
    edit.TransferValue(height, 0, tdSetData);
    EXPECT_EQ(Label()->text().toStdString(), "Height (ft):");

    auto& count = Make<FInt16EditConverter>(new FInt16RangeValidator(0, 30000, 7), 7);
    Int16Converter lanes(3);
    count.TransferValue(lanes, 0, tdSetData);
    EXPECT_EQ(Line()->text().toStdString(), "3");
    EXPECT_EQ(Label()->text().toStdString(), "Height ():");
    Line()->clear();
    QTest::keyClicks(Line(), "12");
    count.TransferValue(lanes, 0, tdGetData);
    EXPECT_EQ(lanes.Value(), 12);
}

TEST_F(Field, AStoredValueOutOfRangeIsShownWholeAndCheckedOnceEdited) {
    // Edit length 11: ten characters; the stored value needs more.
    auto& edit = Make(new FFloat32RangeValidator(0, 999999, 11, "%.2f"));
    Float32MetersFeet far(123456789.0f);
    edit.TransferValue(far, 0, tdSetData);
    EXPECT_EQ(Line()->text().toStdString(), "123456792.00");
    EXPECT_TRUE(edit.CanClose());
    EXPECT_TRUE(boxes_->Boxes().empty());
    edit.TransferValue(far, 0, tdGetData);
    EXPECT_EQ(far.Value(), 123456789.0f);
    // Once edited it is checked like any other text.
    QTest::keyClick(Line(), Qt::Key_End);
    QTest::keyClick(Line(), Qt::Key_Backspace);
    EXPECT_FALSE(edit.CanClose());
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "Height (ft): Value not in range 0.000000 to 999999.000000");
    // A value that fits gives the edit its own length back.
    Float32MetersFeet near(5.0f);
    edit.TransferValue(near, 0, tdSetData);
    EXPECT_EQ(Line()->maxLength(), 10);
}

TEST(PictureValidator, TextsFitThePicture) {
    EnsureQApplication();
    struct Case {
        const char* picture;
        const char* text;
        bool valid;       // the finished text
        bool validInput;  // while typing
    };
    const Case cases[] = {
        {"[Average][DGAC][OGAC][PCC]", "", true, true},
        {"[Average][DGAC][OGAC][PCC]", "Average", true, true},
        {"[Average][DGAC][OGAC][PCC]", "PCC", true, true},
        {"[Average][DGAC][OGAC][PCC]", "Ave", false, true},
        {"[Average][DGAC][OGAC][PCC]", "average", false, false},  // literals keep their case
        {"[Average][DGAC][OGAC][PCC]", "Gravel", false, false},
        {"###-####", "555-1234", true, true},
        {"###-####", "555-12", false, true},
        {"###-####", "55a", false, false},
        {"{Yes,No}", "No", true, true},
        {"{Yes,No}", "Maybe", false, false},
        {"*#", "", true, true},
        {"*#", "20411", true, true},
        {"*3#", "204", true, true},
        {"*3#", "2041", false, false},
        {"&&", "AB", true, true},
        {";#?", "#x", true, true},
        {"[Average", "Average", false, false},  // an ill-formed picture takes no text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " / " + c.text);
        FPictureValidator v(c.picture, 25639);
        EXPECT_EQ(v.IsValid(c.text), c.valid);
        EXPECT_EQ(v.IsValidInput(c.text), c.validInput);
    }
    FPictureValidator upper("&&-##", 0, true);
    EXPECT_EQ(upper.Complete("ab"), "AB-");
    EXPECT_TRUE(upper.IsValidInput("ab"));
}

TEST_F(Field, APictureFieldTakesOnlyWhatFitsAndReportsWithItsMessage) {
    auto* picture = new FPictureValidator("[Average][DGAC][OGAC][PCC]", 24520);
    dialog_ = std::make_unique<TDialog>(nullptr, template_);
    plain_ = std::make_unique<TEdit>(dialog_.get(), 203, 21);
    TEdit* edit = plain_.get();
    edit->SetValidator(std::unique_ptr<TValidator>(picture));
    ASSERT_TRUE(dialog_->Create());
    auto* line = qobject_cast<QLineEdit*>(edit->GetHandle());
    QTest::keyClicks(line, "PCX");
    EXPECT_EQ(line->text().toStdString(), "PC");
    EXPECT_FALSE(edit->CanClose());
    ASSERT_FALSE(boxes_->Boxes().empty());
    EXPECT_EQ(boxes_->Boxes().back().text, "Height: Value not in range %f to %f");
    line->setText("PCC");
    EXPECT_TRUE(edit->CanClose());
}

}  // namespace
}  // namespace vek::test
