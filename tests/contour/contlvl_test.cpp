// Define Contour Levels on the sample run in the program: ranges typed upside down put right,
// stored levels out of range replaced by the defaults, the validators' limits, and command 101.
#include "contour/contlvl.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>

#include "dialogs/outlinefixture.h"
#include "nobject/prefer.h"
#include "support/typekeys.h"

namespace vek::test {
namespace {

class ContourLevels : public InputDialogs {
protected:
    void SetUp() override {
        InputDialogs::SetUp();
        RegisterContourLevelsCommand(app_->Commands());  // as the program's start does
        OpenSample();
        boxes_->Clear();
    }
    PtHolder<FPreferences> Preferences() { return PtHolder<FPreferences>(Doc()->GetPreferences()); }
};

TEST_F(ContourLevels, RangesTypedUpsideDownAreStoredInOrder) {
    auto dialog = std::make_unique<FContourLevelsDialog>(nullptr, Doc());
    ASSERT_TRUE(dialog->Create());
    // The run's levels as stored (the defaults of a new run).
    EXPECT_EQ(Edit(*dialog, 101)->text(), "0.00");
    EXPECT_EQ(Edit(*dialog, 102)->text(), "150.00");
    EXPECT_EQ(Edit(*dialog, 104)->text(), "-30.00");
    Type(*dialog, 101, "70");
    Type(*dialog, 102, "50");
    Type(*dialog, 103, "2.5");
    Type(*dialog, 104, "-35");  // a relative minimum below zero is accepted
    Type(*dialog, 105, "10");
    // Read as OK reads it: the fields show the pair put right.
    dialog->TransferPreferences(tdGetData);
    EXPECT_EQ(Edit(*dialog, 101)->text(), "50.00");
    EXPECT_EQ(Edit(*dialog, 102)->text(), "70.00");
    EXPECT_EQ(Edit(*dialog, 104)->text(), "-35");  // a pair in order is left as typed
    dialog->CmOk();
    EXPECT_TRUE(boxes_->Boxes().empty());
    PtHolder<FPreferences> p = Preferences();
    EXPECT_EQ(p->soundLevelContours_.first, 50);
    EXPECT_EQ(p->soundLevelContours_.last, 70);
    EXPECT_EQ(p->soundLevelContours_.step, 2.5f);
    EXPECT_EQ(p->levelDifferenceContours_.first, -35);
    EXPECT_EQ(p->levelDifferenceContours_.last, 10);
    EXPECT_TRUE(Doc()->IsDirty());
}

TEST_F(ContourLevels, LevelsOutOfRangeOpenAsTheDefaultsAndANegativeAbsoluteLevelIsRefused) {
    {
        PtHolder<FPreferences> p = Preferences();
        p->soundLevelContours_.last = 2000;
        ASSERT_EQ(p->Store(), PtOK);
    }
    auto dialog = std::make_unique<FContourLevelsDialog>(nullptr, Doc());
    ASSERT_TRUE(dialog->Create());
    EXPECT_EQ(Edit(*dialog, 102)->text(), "150.00");
    EXPECT_EQ(Edit(*dialog, 106)->text(), "1.00");
    // The absolute fields take no negative level: a typed minus stays in the field and the
    // value is refused on OK: told, nothing stored, the dialog stays.
    Type(*dialog, 101, "-5");
    EXPECT_EQ(Edit(*dialog, 101)->text(), "-5");
    dialog->CmOk();
    EXPECT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_TRUE(dialog->IsWindow());
    EXPECT_FALSE(Doc()->IsDirty());
    EXPECT_EQ(Preferences()->soundLevelContours_.first, 0);
}

TEST_F(ContourLevels, AStepOfZeroIsRefusedOnOk) {
    for (int step : {103, 106}) {
        auto dialog = std::make_unique<FContourLevelsDialog>(nullptr, Doc());
        ASSERT_TRUE(dialog->Create());
        Type(*dialog, step, "0");
        boxes_->Clear();
        dialog->CmOk();
        ASSERT_EQ(boxes_->Boxes().size(), 1u) << step;
        EXPECT_EQ(boxes_->Boxes()[0].text, "The step inside a range must be greater than 0.");
        EXPECT_TRUE(dialog->IsWindow()) << step;  // still open on its values
        EXPECT_FALSE(Doc()->IsDirty());
        PtHolder<FPreferences> p = Preferences();
        EXPECT_EQ(p->soundLevelContours_.step, 5);
        EXPECT_EQ(p->levelDifferenceContours_.step, 1);
    }
}

TEST_F(ContourLevels, CommandOpensTheDialogOnTheRun) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        seen = modal != nullptr;
        if (!modal) return;
        Save(modal->grab().toImage(), "contour-levels.png");
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
            if (b->text() == "Cancel") QTest::mouseClick(b, Qt::LeftButton);
    });
    EXPECT_TRUE(app_->RouteCommand(kCmContourLevels));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(Doc()->IsDirty());
}

}  // namespace
}  // namespace vek::test
