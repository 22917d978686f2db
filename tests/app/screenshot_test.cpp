// Pictures of the main window with an open run and of the About box, saved for
// a person to look at (screenshots/ in the test's build directory).
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPixmap>

#include "app/shellfixture.h"

namespace vek::test {
namespace {

class LabelWindow : public TWindow {
public:
    explicit LabelWindow(std::string text) : text_(std::move(text)) {}

protected:
    QWidget* CreateHandle(QWidget* parent) override {
        auto* label = new QLabel(QString::fromStdString(text_), parent);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setStyleSheet("background: white;");
        label->resize(420, 300);
        return label;
    }

private:
    std::string text_;
};

// The window is a member, so the pointer from GetWindow is valid only as long as the view itself.
class PlanLikeView : public TView, public FViewFrameProperties {
public:
    explicit PlanLikeView(TDocument& doc) : TView(doc), window("Plan View of the run \"study\"") {}
    const char* GetViewName() override { return "Plan View"; }
    TWindow* GetWindow() override { return &window; }
    LabelWindow window;
};

class Kinds : public FObjectKindsShown {
public:
    int16 BarriersShown() const override { return 1; }
    int16 RoadwaysShown() const override { return 1; }
    int16 ReceiversShown() const override { return 1; }
    int16 TerrainLinesShown() const override { return 0; }
    int16 GroundZonesShown() const override { return 1; }
    int16 TreeZonesShown() const override { return 0; }
    int16 BuildingRowsShown() const override { return 0; }
    int16 ContourZonesShown() const override { return 0; }
    int16 IsParallelBarrierView() const override { return 0; }
};

// The path is relative to the working directory, and mkpath also succeeds when the directory
// exists. A failed save is reported without ending the test, so the pixel checks still run.
std::string Save(const QPixmap& picture, const char* name) {
    QDir().mkpath("screenshots");
    const std::string path = std::string("screenshots/") + name;
    EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG")) << path;
    return path;
}

TEST_F(Shell, ScreenshotOfTheMainWindowWithAnOpenRun) {
    OpenRun();
    // Not deleted here: closing the child window deletes the view.
    auto* view = new PlanLikeView(*run);
    app->EvNewView(*view);
    // Leaves a maximized or minimized state before the size is set.
    app->frame->GetHandle()->showNormal();
    app->frame->GetHandle()->resize(1024, 640);
    app->frame->IdleAction();
    TheStatusBar->ShowObjectKinds(Kinds());
    TheStatusBar->ShowFirstCoordinate(1523.4f, true);
    TheStatusBar->ShowSecondCoordinate(872.1f, true);
    TheStatusBar->SetStatusText("Roadway1: 2 points");
    TheStatusBar->SetHintText("Show the Plan View for the Current View");
    // Handles pending layout and paint events before the grab.
    QApplication::processEvents();

    const QPixmap picture = app->frame->GetHandle()->grab();
    Save(picture, "main_window.png");
    // The client area's light grey shows beside the child window.
    auto* area = qobject_cast<QMdiArea*>(app->frame->GetClientWindow()->GetHandle());
    // A point 5 pixels inside the viewport's bottom right corner, mapped to the frame because the
    // picture covers the whole frame.
    const QPoint corner = area->viewport()->mapTo(
        app->frame->GetHandle(),
        QPoint(area->viewport()->width() - 5, area->viewport()->height() - 5));
    const QImage image = picture.toImage();
    // The image is in device pixels: at a ratio of 2, the point (1000, 600) is read at (2000,
    // 1200).
    const qreal ratio = picture.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(QPoint(corner.x() * ratio, corner.y() * ratio)),
              QColor(192, 192, 192));
}

TEST_F(Shell, ScreenshotOfTheAboutBox) {
    AboutDialog about(app->frame, false, kAboutDialog, nullptr, "2.3");
    about.Create();
    about.Show(SW_SHOW);
    QApplication::processEvents();
    const QPixmap picture = about.GetHandle()->grab();
    Save(picture, "about_box.png");
    const QImage image = picture.toImage();
    // Text and pictures: many colours, not a blank face.
    std::set<QRgb> colours;
    // Reads every third pixel both ways, about a ninth of the image; a blank face would give a
    // single colour.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
}

}  // namespace
}  // namespace vek::test
