// The file-open dialog with its extra check box: a name typed without extension gets the
// default one, the box's caption and state, and Cancel.
#include "app/fopendlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <fstream>

#include "platform/core/messagebox.h"
#include "platform/owl/qtapp.h"
#include "resources/ids.h"
#include "resources/resource.h"
#include "support/filedialog.h"

namespace vek::test {
namespace {

class FileOpenDialog : public FileDialogTest {
protected:
    void SetUp() override {
        FileDialogTest::SetUp();
        std::ofstream(dir / "site.dxf") << "0\nEOF\n";
    }
};

// The DXF import's dialog: "site" typed beside site.dxf answers site.dxf; ticking and
// unticking the box leaves 0, ticking it once 1; Cancel leaves no file name.
TEST_F(FileOpenDialog, ImportDialogWithItsCheckBox) {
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
            TypeFileName(d, "site");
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

}  // namespace
}  // namespace vek::test
