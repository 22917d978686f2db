// The ground zone input dialog in the program, opened from its menu command on the sample run.
#include "dialogs/grndzdlg.h"

#include <QComboBox>

#include "outlinefixture.h"

namespace vek::test {
namespace {

using GroundZoneDialog = InputDialogs;

void ChooseType(FGroundZoneDialog* d, int line) {
    auto* combo = qobject_cast<QComboBox*>(d->GetCurrentPage()->GetDlgItem(202));
    ASSERT_NE(combo, nullptr);
    // As the user chooses a line: the list opened, the line taken with the keys.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < line; ++i) QTest::keyClick(combo, Qt::Key_Down);
    Settle();
    ASSERT_EQ(combo->currentIndex(), line);
}

TEST_F(GroundZoneDialog, TheTypeFillsTheFlowResistivityAndOnlyCustomTakesATypedOne) {
    OpenSample();
    auto* dialog = Open<FGroundZoneDialog>(kCmInputGroundZones);
    ASSERT_NE(dialog, nullptr);
    FGroundZone* zone = dialog->GetObject();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->name_.str(), "Field");
    EXPECT_EQ(Cell(dialog, 3, 0), "Y (ft)");
    QWidget* flow = Field(dialog, 201);
    ASSERT_NE(flow, nullptr);

    ChooseType(dialog, 4);  // Lawn
    EXPECT_EQ(FieldText(dialog, 201), "300");
    EXPECT_FALSE(flow->isEnabled());
    EXPECT_TRUE(dialog->IsModified());
    ChooseType(dialog, kCustomGroundType);
    EXPECT_EQ(FieldText(dialog, 201), "0");
    EXPECT_TRUE(flow->isEnabled());
    // "Custom" with 0 cannot be applied.
    boxes_->Clear();
    Press(dialog, kIdApplyButton);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes().back().text, "Flow Resistivity (cgs Rayls): Value not in range 20 to 30000");
    EXPECT_TRUE(dialog->IsModified());
    ChooseType(dialog, 1);  // Water
    EXPECT_EQ(FieldText(dialog, 201), "20000");
    EXPECT_FALSE(flow->isEnabled());
    // Powder Snow's 10 is below what can be typed, and applies as the type's own.
    ChooseType(dialog, 7);
    Press(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(zone->groundType_, 7);
    EXPECT_EQ(zone->flowResistivity_, 10);

    // Custom 1234, typed, kept over a visit to the Notes page, applied and shown enabled again.
    ChooseType(dialog, kCustomGroundType);
    TypeIntoField(dialog, 201, "1234");
    dialog->SelectTab(1, false);
    Settle();
    for (int w : ColumnWidths(dialog, 3)) EXPECT_EQ(w, 0);
    dialog->SelectTab(0, false);
    Settle();
    EXPECT_EQ(FieldText(dialog, 201), "1234");
    EXPECT_TRUE(Field(dialog, 201)->isEnabled());
    Press(dialog, kIdApplyButton);
    EXPECT_EQ(zone->groundType_, kCustomGroundType);
    EXPECT_EQ(zone->flowResistivity_, 1234);
    SaveDialog(dialog, "ground-zone-custom.png");
    ASSERT_TRUE(dialog->VnRevert(false));  // read back from the run
    EXPECT_EQ(FieldText(dialog, 201), "1234");
    EXPECT_TRUE(Field(dialog, 201)->isEnabled());
    auto* combo = qobject_cast<QComboBox*>(dialog->GetCurrentPage()->GetDlgItem(202));
    EXPECT_EQ(combo->currentText().toStdString(), "Custom");
}

TEST_F(GroundZoneDialog, RowsCarryZWithoutShowingIt) {
    OpenSample();
    {
        // The first corner raised to z = 7 ft before the dialog opens.
        PtHolder<FGroundZone> zone(Doc()->GetFirstMember(Doc()->groundZoneSet.get()));
        ASSERT_TRUE(zone.get());
        FNamedPoint* p = nullptr;
        ASSERT_EQ(zone->points_.Get(p, 0, PtSTART), PtOK);
        p->z_.SetValue(7);
        ASSERT_EQ(p->Store(), PtOK);
        p->Release();
    }
    auto* dialog = Open<FGroundZoneDialog>(kCmInputGroundZones);
    ASSERT_NE(dialog, nullptr);
    TypeIntoCell(dialog, 3, 1, "175");
    Press(dialog, kIdApplyButton);
    FNamedPoint* p = nullptr;
    ASSERT_EQ(dialog->GetObject()->points_.Get(p, 0, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(p->y_.Value(), 175.0f);
    EXPECT_FLOAT_EQ(p->x_.Value(), 200.0f);
    EXPECT_FLOAT_EQ(p->z_.Value(), 7.0f);

    EXPECT_EQ(dialog->FormatRow(p, 1), "1\t200.000000\t175.000000\t7.000000\r");
    p->Release();
    FNamedPoint point;
    point.y_.SetValue(20);
    point.z_.SetValue(5);
    Doc()->units = 1;
    dialog->ParseRow("3\t10", &point);
    EXPECT_EQ(point.number_, 3);
    EXPECT_NEAR(point.x_.Value(), 32.8084f, 1e-3);
    EXPECT_FLOAT_EQ(point.y_.Value(), 20.0f);
    EXPECT_FLOAT_EQ(point.z_.Value(), 5.0f);
    point.x_.SetValue(10);
    EXPECT_EQ(dialog->FormatRow(&point, 1).substr(0, 11), "3\t3.048000\t");
}

}  // namespace
}  // namespace vek::test
