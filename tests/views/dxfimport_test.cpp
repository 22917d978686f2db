// Import DXF File in the program: the file chosen in the dialog, the drawing's lines becoming
// DXF segments of the plan view (or a background picture), an earlier import replaced only
// when the user agrees, and the picture saved in screenshots/.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>

#include "app/dxfimpcmd.h"
#include "import/dxfimp.h"
#include "kxcad/dxffile.h"
#include "platform/owl/qtapp.h"
#include "viewfixture.h"

namespace vek::test {
namespace {

// The working directory of a test, put back afterwards.
class ScopedDirectory {
public:
    explicit ScopedDirectory(const std::filesystem::path& path)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~ScopedDirectory() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

class DXFImportInProgram : public ProgramViews {
protected:
    // Runs command 51 with the file dialog answered: the file, and the background box ticked.
    void Import(const std::string& file, bool background) {
        WhenModalOpens<QFileDialog>([this, file, background](QFileDialog* d) {
            title_ = d->windowTitle().toStdString();
            if (auto* check = d->findChild<QCheckBox*>("checkBox1039")) {
                box_ = check->text().toStdString();
                if (background)
                    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
            }
            d->setDirectory(QString::fromStdString(runs_.path().string()));
            d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(file));
            static_cast<QDialog*>(d)->accept();
        });
        EXPECT_TRUE(app_->RouteCommand(kCmImportDxf));
        QApplication::processEvents();
    }
    int CountOnLayer(const char* layer) {
        auto* drawing = dynamic_cast<FKXData*>(Doc()->GetDrawingData());
        int n = 0;
        for (const LL_LIST_ITEM* i = drawing->GetDataArea()->entities->head; i; i = i->next)
            n += std::string(static_cast<const KX_ENTITY*>(i->data)->layer) == layer;
        return n;
    }
    int DXFSegments(FPlanView* view) {
        FScreenEntityList list;
        view->theZORKXData->FindEntitiesOfType(list, kEntityDXF);
        return static_cast<int>(list.size());
    }
    std::string title_, box_;
};

TEST_F(DXFImportInProgram, DrawingBecomesDXFSegmentsOrABackground) {
    RegisterDXFImportCommand(app_->Commands());  // as the program's start does
    OpenRun(WriteRun("survey", StandardSampleRun()));
    FPlanView* view = FindView<FPlanView>();
    ASSERT_NE(view, nullptr);
    Picture(view);
    PtBase* db = Doc()->GetDatabase();

    // A survey east of the run: a chain of three lines, an arc and a note.
    Dxf d;
    d.Section("ENTITIES")
        .Line(4000, 0, 4100, 0)
        .Line(4100, 0, 4100, 100)
        .Line(4100, 100, 4200, 100);
    d.g(0, "ARC").g(8, "0").g(10, "4300").g(20, "0").g(40, "50").g(50, "0").g(51, "90");
    d.g(0, "TEXT").g(8, "0").g(10, "4050").g(20, "50").g(40, "10").g(1, "SURVEY");
    d.End().Eof();
    std::ofstream(runs_.path() / "survey.dxf") << d.text;

    const std::filesystem::path shots = std::filesystem::current_path() / "screenshots";
    auto save = [&shots](const QImage& image, const char* name) {
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(image.save(QString::fromStdString((shots / name).string()), "PNG"));
    };
    ScopedDirectory here(runs_.path());
    // Without the drawing library's message file nothing is imported.
    if (FindDXFMessageFile().empty()) {
        EXPECT_TRUE(app_->RouteCommand(kCmImportDxf));
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_EQ(boxes_->Boxes()[0].text, "DXF Message File Not Found.");
        boxes_->Clear();
        std::ofstream(kDXFMessageFile) << "NOFILE The drawing file could not be opened.\n";
    }

    Import("survey.dxf", false);
    EXPECT_EQ(title_, "Import DXF File");
    EXPECT_EQ(box_, "Import As Background");
    EXPECT_TRUE(boxes_->Boxes().empty());
    // Three lines and the arc's chain, each segment of them an entity; the note as background.
    EXPECT_EQ(CountDXFObjects(db), 4);
    const int segments = DXFSegments(view);
    EXPECT_GT(segments, 3 + 1);
    EXPECT_EQ(CountOnLayer(kDXFBackgroundLayer), 1);
    EXPECT_TRUE(view->GetDisplayState().DXFObjectsShown());
    EXPECT_TRUE(view->WasDXFImported());
    EXPECT_TRUE(view->WereDXFObjectsImported());
    EXPECT_FALSE(Doc()->IsDirty()) << "the DXF data is stored; the run's input is unchanged";
    // The view shows the whole drawing: the run and the survey.
    EXPECT_GT(view->GetUpperCorner().x, 4300);
    save(Picture(view), "plan-view-dxf-import.png");

    // A second import asks first; No leaves the first one's data.
    boxes_->QueueAnswer(IDNO);
    Import("survey.dxf", false);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DXF Import Error");
    EXPECT_EQ(CountDXFObjects(db), 4);
    boxes_->Clear();

    // As a background, after Yes: the DXF polylines and their segments go, the picture stays.
    boxes_->QueueAnswer(IDYES);
    Import("survey.dxf", true);
    EXPECT_EQ(CountDXFObjects(db), 0);
    EXPECT_EQ(DXFSegments(view), 0);
    EXPECT_EQ(CountOnLayer(kDXFBackgroundLayer), 5);
    EXPECT_TRUE(view->GetDisplayState().DXFBackgroundShown());
    EXPECT_FALSE(view->WereDXFObjectsImported());
    save(Picture(view), "plan-view-dxf-background.png");
}

}  // namespace
}  // namespace vek::test
