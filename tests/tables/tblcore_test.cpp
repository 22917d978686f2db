// The framework over a recording grid: the header block, rows on request, objects' rows
// following notifications, hidden rows, export and the printed range.
#include "tables/tblcore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/messagebox.h"
#include "tables/tablesfixture.h"

#include "support/fulldisk.h"

namespace vek {
namespace {

using test::FRecordingGrid;

// A row of two cells made from the object's id alone, so a test can tell from the text which
// object it belongs to: object 3 writes " R3\t3 \t\r\n".
class FObjectRow : public FSpreadRow {
public:
    explicit FObjectRow(PtObjectId object) : object_(object) {}
    PtObjectId GetObjectRef() const override { return object_; }
    int16 GetRowKind() const override { return kRowData; }
    void WriteCells(tablestream& out) override {
        // The order of the calls places the padding: before the name it gives a leading space,
        // after the number a trailing one.
        out.PadCell().PutName("R" + std::to_string(object_));
        out.EndCell();
        out.Int(static_cast<long>(object_)).PadCell().EndCell();
        out.EndRow();
    }

private:
    PtObjectId object_;
};

// The smallest table the framework accepts. Tests set the objects before SetUp or Revert, which
// fill the rows from them, and may change the run's identity at any time.
class FSampleTable : public FTableCore {
public:
    std::string GetViewName() const override { return "Sample"; }
    std::string GetSectionLabel() const override { return "RESULTS:"; }
    std::string GetTableHeading() const override { return "SOUND LEVELS"; }
    bool GetRunIdentity(RunIdentity& out) const override {
        out = run;
        return true;
    }
    void FillRows() override {
        for (PtObjectId object : objects) AddObjectRows(object, false);
    }
    // New rows always go to the end, also for an object that had rows before. The order expected
    // after a change follows from this.
    void AddObjectRows(PtObjectId object, bool) override {
        Rows().Append(std::make_unique<FObjectRow>(object));
    }

    std::vector<PtObjectId> objects;
    RunIdentity run;
};

// A template of 14 header rows over 3 columns: 6 report rows, a border row, 5 title rows,
// units and a border row.
FRecordingGrid Template14() {
    LoadApplicationResources();
    FRecordingGrid grid(3);
    grid.headerRows = 14;
    // The %T stands for the section label and the heading, and the number behind it shows which
    // template row a header row was made from: row 1 becomes " RESULTS: SOUND LEVELS 1".
    for (int32 r = 1; r <= 14; ++r) grid.templateRows[r] = " %T " + std::to_string(r) + "\t\t\t\r";
    return grid;
}

TEST(TableCore, HeaderBlockOfFourteenTemplateRows) {
    FRecordingGrid grid = Template14();
    FSampleTable table;
    PtObjectId a = 1;
    table.objects = {a};
    table.SetUp(grid);
    // One blank row comes ahead of the 14 template rows, so the first object is at index 15, which
    // is row 16 on the grid.
    EXPECT_EQ(table.HeaderRows(), 15);
    const FSpreadRowList& rows = table.Rows();
    ASSERT_EQ(rows.Count(), 16);
    EXPECT_NE(dynamic_cast<FBlankRow*>(rows.At(0)), nullptr);
    for (int i = 1; i <= 6; ++i) {
        // typeid asks for the exact class, where dynamic_cast would also accept a class derived
        // from it.
        EXPECT_EQ(typeid(*rows.At(i)), typeid(FHeaderRow)) << i;
        // The first 24 characters end with the template row's number; the tabs behind it are left
        // out.
        EXPECT_EQ(static_cast<FHeaderRow*>(rows.At(i))->GetExpandedText().substr(0, 24),
                  " RESULTS: SOUND LEVELS " + std::to_string(i))
            << "report row " << i << " from template row " << i;
    }
    EXPECT_EQ(typeid(*rows.At(7)), typeid(FSeparatorRow));
    for (int i = 8; i <= 12; ++i) EXPECT_EQ(typeid(*rows.At(i)), typeid(FColumnTitleRow)) << i;
    EXPECT_EQ(typeid(*rows.At(13)), typeid(FUnitsRow));
    EXPECT_EQ(typeid(*rows.At(14)), typeid(FSeparatorRow));
    EXPECT_EQ(rows.At(15)->GetObjectRef(), a);
    EXPECT_EQ(grid.deletedRows, 14) << "the template's rows now live in the row objects";
    EXPECT_EQ(grid.rowCount, 16);
    EXPECT_TRUE(grid.redraw);
}

TEST(TableCore, EmptyTableLineGoesWithTheFirstObjectAndComesBack) {
    FRecordingGrid grid = Template14();
    FSampleTable table;
    table.SetUp(grid);
    // Without objects the 15 header rows are followed by one line that says so. It has a row kind
    // of its own and is left out of the export.
    ASSERT_EQ(table.Rows().Count(), 16);
    EXPECT_EQ(table.Rows().At(15)->GetRowKind(), kRowEmptyLine);
    EXPECT_EQ(table.ExportText(), "");
    PtObjectId a = 4;
    table.ObjectCreated(a);
    // The count stays at 16 because the object's row takes the place of the empty line, and the
    // other way round after the deletion.
    ASSERT_EQ(table.Rows().Count(), 16);
    EXPECT_EQ(table.Rows().At(15)->GetObjectRef(), a);
    table.ObjectDeleted(a);
    ASSERT_EQ(table.Rows().Count(), 16);
    EXPECT_EQ(table.Rows().At(15)->GetRowKind(), kRowEmptyLine);
}

TEST(TableCore, RowsOnRequestAndHiddenRowsStayHidden) {
    FRecordingGrid grid = Template14();
    FSampleTable table;
    PtObjectId a = 1, b = 2, c = 3;
    table.objects = {a, b, c};
    table.SetUp(grid);
    // The objects have rows 16 to 18, so this hides the row of b.
    table.HideRows(17, 17);
    EXPECT_TRUE(grid.hiddenRows[17]);
    table.HideRows(18, 17);  // last above first: nothing
    EXPECT_EQ(grid.hiddenRows.count(18), 0u);
    table.DiscardRows(16, 3);
    // The grid's own record is wiped, so the hidden state expected below can only come from the
    // row object when the row is filled again.
    grid.hiddenRows.clear();
    // Five rows are asked for from 16 on but only 16 to 18 exist, so 3 are filled and the end is
    // reported. The top is not, as the request does not begin at row 1.
    auto answer = table.QueryRows(16, 5);
    EXPECT_EQ(answer.filled, 3);
    EXPECT_TRUE(answer.endReached);
    EXPECT_FALSE(answer.atTop);
    EXPECT_EQ(grid.rowText[18], " R3\t3 \t\r\n");
    EXPECT_TRUE(grid.hiddenRows[17]) << "a hidden row comes back hidden";
    // The export drops the cells' padding, puts names in quotes, leaves numbers bare and ends
    // every cell with a comma.
    EXPECT_EQ(table.ExportText(), "\"R1\",1,\n\"R2\",2,\n\"R3\",3,\n")
        << "hidden rows are exported";
    table.ShowAllRows();
    EXPECT_FALSE(grid.hiddenRows[17]);
    EXPECT_FALSE(table.Rows().At(16)->Is(kRowHidden));
}

TEST(TableCore, ChangedObjectIsRebuiltAndRevertRefills) {
    FRecordingGrid grid = Template14();
    FSampleTable table;
    PtObjectId a = 1, b = 2;
    table.objects = {a, b};
    table.SetUp(grid);
    EXPECT_EQ(table.RowOfObject(b, kNoObject), 17);
    table.ObjectChanged(a);  // the sample puts changed rows at the end
    EXPECT_EQ(table.RowOfObject(a, kNoObject), 17);
    table.objects = {b};
    table.Revert();
    EXPECT_EQ(table.Rows().Count(), 16);
    // Revert fills the rows from the objects afresh, so a is gone, and 0 is the answer for an
    // object without a row, as rows count from 1.
    EXPECT_EQ(table.RowOfObject(a, kNoObject), 0);
}

TEST(TableCore, ExportFileHasCrLfLinesAndAnUnwritableFileIsSaid) {
    FRecordingGrid grid = Template14();
    FSampleTable table;
    PtObjectId a = 1, b = 2;
    table.objects = {a, b};
    table.SetUp(grid);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "vek-tables-export";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "levels.csv").string();
    ScopedScriptedMessageBoxes boxes;
    ASSERT_TRUE(table.ExportToFile(path));
    // The file is read in binary mode so that its CR LF pairs arrive unchanged; the export text
    // itself has LF alone.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "\"R1\",1,\r\n\"R2\",2,\r\n");
    EXPECT_TRUE(boxes->Boxes().empty());

    std::string missing = (dir / "no such directory" / "levels.csv").string();
    EXPECT_FALSE(table.ExportToFile(missing));
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text, "Cannot open the file " + missing + " for writing.");
    EXPECT_EQ(boxes->Boxes()[0].caption, "Export Table");

    // A disk that fills while the file is written: said, with the system's cause.
    boxes->Clear();
    bool exported = true;
    {
        // Each line takes 9 bytes, 18 in all, so a limit of 5 lets the file be opened but not
        // written in full. The inner block lifts the limit again before the results are checked.
        test::ScopedFileSizeLimit disk(5);
        exported = table.ExportToFile(path);
    }
    EXPECT_FALSE(exported);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text, "The file " + path + " could not be written: " +
                                          test::ScopedFileSizeLimit::Cause() +
                                          ". The table was not exported.");
    std::filesystem::remove_all(dir);
}

TEST(TableCore, PageHeaderAndPrintedRange) {
    FRecordingGrid grid = Template14();
    FSampleTable table;
    PtObjectId a = 1, b = 2;
    table.objects = {a, b};
    table.SetUp(grid);
    // The run has no project name yet, so the placeholder is printed. The next lines show that the
    // header is made anew on each call.
    EXPECT_EQ(table.PageHeaderText(), "/lRESULTS: SOUND LEVELS/r<Project Name?>");
    table.run.project = "Route 9";
    EXPECT_EQ(table.PageHeaderText(), "/lRESULTS: SOUND LEVELS/rRoute 9");
    // The compared 15 characters end at the mark for the right-hand part, whose text is left out
    // of the comparison.
    EXPECT_EQ(table.PageFooterText("run.zor").substr(0, 15), "/lrun.zor/c/p/r");
    // A last row of -1 means up to the end: 15 header rows and 2 objects. The answer is indexed
    // from 0, so all[7] is the border in row 8.
    auto all = table.PrintedRows(1, -1);
    EXPECT_EQ(all.size(), 17u);
    EXPECT_TRUE(all[7].separator);
    EXPECT_TRUE(all[1].bold);
    EXPECT_FALSE(all[13].bold) << "the units row";
    auto two = table.PrintedRows(16, 17);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].cells, (std::vector<std::string>{" R2", "2 "}));
}

}  // namespace
}  // namespace vek
