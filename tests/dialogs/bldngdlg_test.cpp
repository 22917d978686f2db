// The building row input dialog in the program, opened from its menu command on the sample run.
#include "dialogs/bldngdlg.h"

#include "outlinefixture.h"
#include "resources/resource.h"

namespace vek::test {
namespace {

using BuildingRowDialog = InputDialogs;

TEST_F(BuildingRowDialog, PercentageAndHeightTypedAndApplied) {
    OpenSample();
    auto* dialog = Open<FBuildingDialog>(kCmInputBuildingRows);
    ASSERT_NE(dialog, nullptr);
    FBuilding* row = dialog->GetObject();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name_.str(), "Houses");
    EXPECT_EQ(FieldText(dialog, 202), "20");
    EXPECT_EQ(Cell(dialog, 2, 2), "1400.000000");
    EXPECT_EQ(Cell(dialog, 4, 0), "Z (ground) (ft)");

    // 81 is refused with the range, and nothing is stored.
    TypeIntoField(dialog, 202, "81");
    EXPECT_TRUE(dialog->IsModified());
    boxes_->Clear();
    Press(dialog, kIdApplyButton);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes().back().text, "Building Percentage (%): Value not in range 20 to 80");
    EXPECT_EQ(row->buildingPercentage_, 20);
    EXPECT_TRUE(dialog->IsModified());

    TypeIntoField(dialog, 202, "35");
    TypeIntoField(dialog, 201, "24");
    Press(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(row->buildingPercentage_, 35);
    EXPECT_FLOAT_EQ(row->averageHeight_.Value(), 24.0f);
    SaveDialog(dialog, "building-row.png");

    // Metric: height and coordinates in metres, the percentage as it is.
    Doc()->units = 1;
    Doc()->Notify<vnUnitsChanged>();
    Settle();
    EXPECT_EQ(FieldText(dialog, 202), "35");
    EXPECT_EQ(FieldText(dialog, 201), "7.32");
    EXPECT_EQ(Cell(dialog, 2, 2), "426.720000");
    EXPECT_EQ(Cell(dialog, 2, 0), "X (m)");
    EXPECT_EQ(dialog->GetCurrentPage()->GetDlgItem(205)->property("text").toString().toStdString(),
              "Avg. Height (m):");
    SaveDialog(dialog, "building-row-metric.png");
}

TEST_F(BuildingRowDialog, RowsNewPointsAndTheNotesPage) {
    OpenSample();
    auto* dialog = Open<FBuildingDialog>(kCmInputBuildingRows);
    ASSERT_NE(dialog, nullptr);
    FNamedPoint point;
    point.number_ = 4;
    point.x_.Set(0, 1);
    point.y_.Set(0, 2);
    point.z_.Set(0, 3);
    dialog->ParseRow("9\t15", &point);  // number and x only
    EXPECT_EQ(point.number_, 9);
    EXPECT_FLOAT_EQ(point.x_.Value(), 15.0f);
    EXPECT_FLOAT_EQ(point.y_.Value(), 2.0f);
    EXPECT_FLOAT_EQ(point.z_.Value(), 3.0f);

    // A new row: the run's next point number and coordinates 0, 0, 0.
    PtHolder<PtObject> made(dialog->CreateRowElement());
    auto* p = dynamic_cast<FNamedPoint*>(made.get());
    ASSERT_NE(p, nullptr);
    EXPECT_GT(p->number_, 2);
    EXPECT_EQ(p->x_.Value(), 0.0f);
    EXPECT_EQ(p->z_.Value(), 0.0f);

    dialog->SelectTab(1, false);
    Settle();
    for (int w : ColumnWidths(dialog, 4)) EXPECT_EQ(w, 0);

    // The point numbers are the 16-bit field's, from 1.
    const DialogResource* d = FindDialogResource(kBuildingRowDialog);
    ASSERT_NE(d, nullptr);
    const SpreadColumnResource& number = d->FindSpreadSheet(kIdInputSheet)->columns.at(0);
    EXPECT_EQ(number.minimum, 1);
    EXPECT_EQ(number.maximum, 32767);
    EXPECT_TRUE(number.locked);
}

}  // namespace
}  // namespace vek::test
