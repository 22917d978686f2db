// The file dialogs: a name typed without extension gets the default one, the extra check box
// of the file-open dialog, Cancel, and the question before a file is replaced.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <fstream>

#include "app/fopendlg.h"
#include "platform/core/messagebox.h"
#include "platform/owl/qtapp.h"
#include "resources/ids.h"
#include "resources/resource.h"
#include "support/tempdir.h"

namespace vek::test {
namespace {

void Type(QFileDialog* d, const std::string& name) {
    d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(name));
}

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQApplication();
        LoadApplicationResources();
        std::ofstream(dir / "site.dxf") << "0\nEOF\n";
    }
    TempDir dir;
    ScopedScriptedMessageBoxes boxes;
};

// The DXF import's dialog: "site" typed beside site.dxf answers site.dxf; ticking and
// unticking the box leaves 0, ticking it once 1; Cancel leaves no file name.
TEST_F(FileDialogs, ImportDialogWithItsCheckBox) {
    const struct {
        int clicks;
        int16 checked;
    } cases[] = {{2, 0}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        TOpenSaveData data(0x1804, "DXF File (*.dxf)|*.dxf|", nullptr, dir.path().c_str(), "dxf");
        FFileOpenDialog dialog(nullptr, data, "Import As Background", kFileOpenDialog,
                               "Import DXF File");
        std::string title;
        QStringList filters;
        WhenModalOpens<QFileDialog>([&](QFileDialog* d) {
            title = d->windowTitle().toStdString();
            filters = d->nameFilters();
            auto* box = d->findChild<QCheckBox*>("checkBox1039");
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "Import As Background");
            EXPECT_FALSE(box->isChecked());  // unticked at every new dialog
            for (int i = 0; i < c.clicks; ++i)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            Type(d, "site");
            if (c.clicks == 1) {
                QDir().mkpath("screenshots");
                EXPECT_TRUE(d->grab().save("screenshots/file-open-dialog.png"));
            }
            static_cast<QDialog*>(d)->accept();
        });
        ASSERT_EQ(dialog.Execute(), IDOK);
        EXPECT_EQ(title, "Import DXF File");
        EXPECT_EQ(filters, QStringList{"DXF File (*.dxf)"});
        EXPECT_EQ(data.FileName, (dir / "site.dxf").string());
        EXPECT_EQ(dialog.IsChecked(), c.checked) << c.clicks;
    }
    TOpenSaveData data(0x1804, "Kelvora-2 data (*.dat)|*.dat|", nullptr, dir.path().c_str(), "dat");
    FFileOpenDialog dialog(nullptr, data, "Import Shielding Factors", kFileOpenDialog,
                           "Import Kelvora-2.0 Input File");
    WhenModalOpens<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_TRUE(data.FileName.empty());
    EXPECT_EQ(dialog.IsChecked(), 0);
}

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
        Type(d, "table");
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
