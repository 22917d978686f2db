// The common file dialogs: the filter lists, and the question before a file is replaced.
#include "platform/owl/filedlg.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <fstream>
#include <functional>

#include "platform/core/messagebox.h"
#include "platform/owl/qtapp.h"
#include "resources/resource.h"
#include "support/filedialog.h"

namespace vek::test {
namespace {

class FileDialogs : public FileDialogTest {};

// Filters read "text|pattern|" pairs; a pattern not shown in the text is added to it.
TEST_F(FileDialogs, FilterLists) {
    EXPECT_EQ(ToNameFilters("DXF File (*.dxf)|*.dxf|"), "DXF File (*.dxf)");
    EXPECT_EQ(ToNameFilters("Tables|*.csv;*.txt|All|*.*|"), "Tables (*.csv *.txt);;All (*.*)");
    EXPECT_EQ(ToNameFilters(""), "");
}

// Saving over an existing file asks first, through the message boxes: No goes back to the
// dialog, Yes takes the file.
TEST_F(FileDialogs, ReplacingAFileIsAsked) {
    TOpenSaveData data(OFN_OVERWRITEPROMPT, "CSV (*.csv)|*.csv|", nullptr, dir.path().c_str(),
                       "csv");
    std::ofstream(dir / "table.csv") << "1\n";
    TFileSaveDialog dialog(nullptr, data, 0, "Export");
    boxes->QueueAnswer(IDNO);
    boxes->QueueAnswer(IDYES);
    int shown = 0;
    std::function<void(QFileDialog*)> answer = [&](QFileDialog* d) {
        ++shown;
        TypeFileName(d, "table");
        if (shown == 1) WhenModalOpens<QFileDialog>(answer);
        static_cast<QDialog*>(d)->accept();
    };
    WhenModalOpens<QFileDialog>(answer);
    ASSERT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(data.FileName, (dir / "table.csv").string());
    ASSERT_EQ(boxes->Boxes().size(), 2u);
    EXPECT_EQ(boxes->Boxes()[0].text,
              (dir / "table.csv").string() + " already exists.\nDo you want to replace it?");
}

}  // namespace
}  // namespace vek::test
