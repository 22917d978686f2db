// The tree zone input dialog in the program, opened from its menu command on the sample run.
#include "dialogs/treedilg.h"

#include "outlinefixture.h"

namespace vek::test {
namespace {

using TreeZoneDialog = InputDialogs;

FNamedPoint* PointAt(FTreeZone* zone, long i) {
    FNamedPoint* p = nullptr;
    EXPECT_EQ(zone->points_.Get(p, i, PtSTART), PtOK);
    return p;
}

TEST_F(TreeZoneDialog, HeightTypedAndAppliedReachesTheZone) {
    OpenSample();
    auto* dialog = Open<FTreeDialog>(kCmInputTreeZones);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Open<FTreeDialog>(kCmInputTreeZones), dialog);
    FTreeZone* zone = dialog->GetObject();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->name_.str(), "Wood");
    EXPECT_EQ(Cell(dialog, 4, 0), "Z (ground) (ft)");
    EXPECT_EQ(Cell(dialog, 2, 2), "1850.000000");
    EXPECT_EQ(FieldText(dialog, 201), "30.00");
    EXPECT_EQ(dialog->GetCurrentPage()->GetDlgItem(203)->property("text").toString().toStdString(),
              "Avg. Height (ft):");

    TypeIntoField(dialog, 201, "45.5");
    EXPECT_TRUE(dialog->IsModified());
    TypeIntoCell(dialog, 3, 1, "160");  // y of the first corner
    Press(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_FLOAT_EQ(zone->averageHeight_.Value(), 45.5f);
    FNamedPoint* p = PointAt(zone, 0);
    EXPECT_FLOAT_EQ(p->y_.Value(), 160.0f);
    EXPECT_FLOAT_EQ(p->x_.Value(), 1600.0f);
    p->Release();
    EXPECT_TRUE(Doc()->IsDirty());

    // A height out of range is refused on Apply, with the validator's report.
    TypeIntoField(dialog, 201, "1000000");
    boxes_->Clear();
    Press(dialog, kIdApplyButton);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes().back().text.find("Value not in range"), std::string::npos);
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_FLOAT_EQ(zone->averageHeight_.Value(), 45.5f);
    SaveDialog(dialog, "tree-zone.png");
}

TEST_F(TreeZoneDialog, MetricRowsNotesPageAndShortRows) {
    OpenSample();
    auto* dialog = Open<FTreeDialog>(kCmInputTreeZones);
    ASSERT_NE(dialog, nullptr);
    FNamedPoint point;
    point.number_ = 7;
    point.x_.Set(0, 10);
    point.y_.Set(0, 20);
    point.z_.Set(0, 5);
    Doc()->units = 1;
    Doc()->Notify<vnUnitsChanged>();
    Settle();
    EXPECT_EQ(Cell(dialog, 2, 0), "X (m)");
    EXPECT_EQ(Cell(dialog, 4, 0), "Z (ground) (m)");
    EXPECT_EQ(dialog->FormatRow(&point, 1), "7\t3.048000\t6.096000\t1.524000\r");
    // Only the number, a tab and 10: number and x change, y and z stay.
    dialog->ParseRow("3\t10", &point);
    EXPECT_EQ(point.number_, 3);
    EXPECT_NEAR(point.x_.Value(), 32.8084f, 1e-3);
    EXPECT_FLOAT_EQ(point.y_.Value(), 20.0f);
    EXPECT_FLOAT_EQ(point.z_.Value(), 5.0f);
    EXPECT_EQ(FieldText(dialog, 201), "9.14");  // 30 ft

    // The Notes page collapses the whole sheet; General shows all four columns again.
    dialog->SelectTab(1, false);
    Settle();
    for (int w : ColumnWidths(dialog, 4)) EXPECT_EQ(w, 0);
    dialog->SelectTab(0, false);
    Settle();
    for (int w : ColumnWidths(dialog, 4)) EXPECT_GT(w, 0);
    SaveDialog(dialog, "tree-zone-metric.png");
}

}  // namespace
}  // namespace vek::test
