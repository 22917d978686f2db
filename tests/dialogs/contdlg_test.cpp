// The contour zone input dialog in the program, opened from its menu command on the sample run.
#include "dialogs/contdlg.h"

#include "outlinefixture.h"

namespace vek::test {
namespace {

using ContourZoneDialog = InputDialogs;

// With no preferences object the answer is -99, so a test comparing the state with 0 fails on the
// value instead of dereferencing null.
int16 ResultsState(FZORDocument* doc) {
    PtHolder<FPreferences> p(doc->GetPreferences());
    return p ? p->resultsValid_ : -99;
}

// Needs an open run, so it is called after OpenSample. A Store that fails is reported, but the
// calling test goes on.
void SetResultsState(FZORDocument* doc, int16 state) {
    PtHolder<FPreferences> p(doc->GetPreferences());
    p->resultsValid_ = state;
    EXPECT_EQ(p->Store(), PtOK);
}

// The results are marked valid before the dialog opens, so the two outcomes can be told apart:
// Apply must leave kResultsAll standing, while deleting the zone must bring the state to 0.
TEST_F(ContourZoneDialog, AppliedSettingsKeepTheResultsValidADeletedZoneDoesNot) {
    OpenSample();
    SetResultsState(Doc(), kResultsAll);
    auto* dialog = Open<FContourZoneDialog>(kCmInputContourZones);
    ASSERT_NE(dialog, nullptr);
    FContourZone* zone = dialog->GetObject();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->name_.str(), "Study Area");
    EXPECT_EQ(Cell(dialog, 2, 0), "X (ft)");
    EXPECT_EQ(FieldText(dialog, 205), "200.00");

    // Grid height, tolerance and the first point's x are changed together. IsDescriptiveOnly is
    // asked while these edits are still pending, and even the moved point must count as
    // descriptive.
    TypeIntoField(dialog, 202, "12.5");
    TypeIntoField(dialog, 204, "3");
    TypeIntoCell(dialog, 2, 1, "-120");
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_TRUE(dialog->IsDescriptiveOnly());
    Press(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_FLOAT_EQ(zone->gridHeight_.Value(), 12.5f);
    EXPECT_EQ(zone->tolerance_, 3);
    EXPECT_TRUE(Doc()->IsDirty());
    EXPECT_EQ(ResultsState(Doc()), kResultsAll);
    SaveDialog(dialog, "contour-zone.png");

    // A value the field cannot take is refused with its range and nothing is stored: a
    // tolerance out of range, a minimum grid spacing of 0 (no floor to the refinement), a
    // negative grid height (its minus sign kept, not dropped).
    const struct {
        int field;
        const char* typed;
        const char* report;
    } refused[] = {
        {204, "10000", "Contour Tolerance (dB): Value not in range 0 to 9999"},
        {205, "0", "Minimum Grid Spacing (ft): Value not in range 0.010000 to 99999.000000"},
        {202, "-5", "Grid Height (ft): Value not in range 0.000000 to 99999.000000"},
    };
    // Each pass starts from the applied zone: height 12.5 and tolerance 3 from above, spacing 200
    // from the sample. A refused value stays in its field, so VnRevert has to clear it before the
    // next pass; otherwise the next Apply would meet two bad fields.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        TypeIntoField(dialog, r.field, r.typed);
        EXPECT_EQ(FieldText(dialog, r.field), r.typed);
        boxes_->Clear();
        Press(dialog, kIdApplyButton);
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_EQ(boxes_->Boxes().back().text, r.report);
        EXPECT_TRUE(dialog->IsModified());
        ASSERT_TRUE(dialog->VnRevert(false));
        EXPECT_EQ(zone->tolerance_, 3);
        EXPECT_FLOAT_EQ(zone->minimumGridSpacing_.Value(), 200.0f);
        EXPECT_FLOAT_EQ(zone->gridHeight_.Value(), 12.5f);
    }
    TypeIntoField(dialog, 205, "0.01");  // the smallest spacing the field shows is taken
    Press(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_NEAR(zone->minimumGridSpacing_.Value(), 0.01f, 1e-6);

    // The answer is queued first because the question comes up during the press itself.
    boxes_->QueueAnswer(IDYES);
    Press(dialog, kIdDeleteButton);
    EXPECT_EQ(ResultsState(Doc()), 0);
    EXPECT_EQ(Doc()->contourZoneSet->GetNum(), 0);
}

TEST_F(ContourZoneDialog, MetricFieldsAndRowsOfNumberXAndY) {
    OpenSample();
    auto* dialog = Open<FContourZoneDialog>(kCmInputContourZones);
    ASSERT_NE(dialog, nullptr);
    // The units are set before the notification, so the dialog already finds metres when it
    // redraws its fields and headings.
    Doc()->units = 1;
    Doc()->Notify<vnUnitsChanged>();
    Settle();
    EXPECT_EQ(FieldText(dialog, 205), "60.96");  // 200 ft
    EXPECT_EQ(dialog->GetCurrentPage()->GetDlgItem(207)->property("text").toString().toStdString(),
              "Minimum Grid Spacing (m):");
    EXPECT_EQ(Cell(dialog, 3, 0), "Y (m)");
    // Points hold feet whatever the units: 10 ft is written as 3.048 m and 20 ft as 6.096 m, and z
    // is left out of the row.
    FPoint point;
    point.number_ = 2;
    point.x_.SetValue(10);
    point.y_.SetValue(20);
    point.z_.SetValue(5);
    EXPECT_EQ(dialog->FormatRow(&point, 1), "2\t3.048000\t6.096000\r");
    // Read as metres, 10 becomes 10 / 0.3048 = 32.8084 ft. The 99 is ignored, so z is still the 5
    // set above.
    dialog->ParseRow("3\t10\t0\t99", &point);  // a z after y is not taken
    EXPECT_EQ(point.number_, 3);
    EXPECT_NEAR(point.x_.Value(), 32.8084f, 1e-3);
    EXPECT_FLOAT_EQ(point.y_.Value(), 0.0f);
    EXPECT_FLOAT_EQ(point.z_.Value(), 5.0f);
    dialog->ParseRow("4\t1", &point);
    EXPECT_FLOAT_EQ(point.y_.Value(), 0.0f);
    dialog->SelectTab(1, false);
    Settle();
    // On the Notes page the number, x and y columns are all folded to width 0.
    for (int w : ColumnWidths(dialog, 3)) EXPECT_EQ(w, 0);
    SaveDialog(dialog, "contour-zone-notes.png");
}

}  // namespace
}  // namespace vek::test
