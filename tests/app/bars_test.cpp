// The tool bar and the status bar.
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <functional>

#include "app/shellfixture.h"
#include "nobject/fpoint.h"

namespace vek::test {
namespace {

class Kinds : public FObjectKindsShown {
public:
    int16 barriers = 0, roadways = 0, receivers = 0, terrain = 0, ground = 0, trees = 0,
          buildings = 0, contours = 0, parallel = 0;
    int16 BarriersShown() const override { return barriers; }
    int16 RoadwaysShown() const override { return roadways; }
    int16 ReceiversShown() const override { return receivers; }
    int16 TerrainLinesShown() const override { return terrain; }
    int16 GroundZonesShown() const override { return ground; }
    int16 TreeZonesShown() const override { return trees; }
    int16 BuildingRowsShown() const override { return buildings; }
    int16 ContourZonesShown() const override { return contours; }
    int16 IsParallelBarrierView() const override { return parallel; }
};

// The shown kinds read roadway, receiver, barrier, building row, terrain line,
// ground zone, tree zone, contour zone; a parallel-barrier view substitutes its
// own first three; showing twice shows each once; hiding leaves only the label.
TEST_F(Shell, StatusBarShowsTheViewsKinds) {
    FZORStatusBar& bar = *TheStatusBar;
    Kinds plan;
    plan.barriers = plan.receivers = plan.roadways = 1;
    bar.ShowObjectKinds(plan);
    EXPECT_EQ(bar.ShownKinds(), (std::vector<uint32>{181, 180, 179}));
    Kinds all = plan;
    all.buildings = all.terrain = all.ground = all.trees = all.contours = 1;
    bar.ShowObjectKinds(all);
    bar.ShowObjectKinds(all);
    EXPECT_EQ(bar.ShownKinds(), (std::vector<uint32>{181, 180, 179, 178, 177, 176, 175, 237}));
    Kinds parallel;
    parallel.roadways = parallel.barriers = parallel.parallel = 1;
    bar.ShowObjectKinds(parallel);
    EXPECT_EQ(bar.ShownKinds(), (std::vector<uint32>{302, 303}));
    bar.HideObjectKinds();
    EXPECT_TRUE(bar.ShownKinds().empty());
    // The indicators sit between the label and the coordinates.
    bar.ShowObjectKinds(plan);
    const std::vector<TGadget*>& g = bar.Gadgets();
    ASSERT_EQ(g.size(), 11u);
    EXPECT_EQ(dynamic_cast<TTextGadget*>(g[1])->GetText(), "Objects Shown:");
    EXPECT_NE(dynamic_cast<TBitmapGadget*>(g[3]), nullptr);
    EXPECT_EQ(dynamic_cast<TTextGadget*>(g[6])->GetText(), "X: ");
}

// The message pane shows a sentence whole, however long it is, and takes its first width back
// for a shorter one.
TEST_F(Shell, StatusBarShowsItsMessageWhole) {
    FZORStatusBar& bar = *TheStatusBar;
    auto* pane = dynamic_cast<TTextGadget*>(bar.Gadgets().back());
    ASSERT_NE(pane, nullptr);
    auto* label = qobject_cast<QLabel*>(pane->GetWidget());
    ASSERT_NE(label, nullptr);
    const int first = label->width();
    for (const std::string& text :
         {ApplicationText(26081, "Roadway", 2), ApplicationText(26081, "Terrain Line", 2),
          std::string("Roadway : Highway")}) {
        SCOPED_TRACE(text);
        bar.SetStatusText(text);
        EXPECT_EQ(bar.GetStatusText(), text);
        EXPECT_GE(label->contentsRect().width(),
                  QFontMetrics(label->font()).horizontalAdvance(QString::fromStdString(text)));
    }
    EXPECT_EQ(label->width(), first);
}

// The program's own menus show the hints of the Tables menu and of Line of Sight in the words
// the tables and the barrier view give them.
TEST_F(Shell, MenuHintsOfTheTablesAndTheLineOfSight) {
    const struct {
        uint32 command;
        const char* hint;
    } hints[] = {
        {292, "Hide the selected Rows in the Current Table"},
        {291, "Show all hidden Rows in the Current Table"},
        {24323, "Copies the selection and puts it on the Clipboard"},
        {127, "Export Table to File"},
        {24337, "Print this run"},
        {24340, "Display full pages as read-only"},
        {187, "Calculate Line of Sight... Test"},
    };
    std::function<QAction*(QMenu*, uint32)> find = [&](QMenu* menu, uint32 id) -> QAction* {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                if (QAction* inner = find(a->menu(), id)) return inner;
            if (a->data().toUInt() == id) return a;
        }
        return nullptr;
    };
    for (const auto& h : hints) {
        SCOPED_TRACE(h.command);
        QAction* action = nullptr;
        QMenu* owner = nullptr;
        for (QMenu* menu : app->frame->GetMenus())
            if ((action = find(menu, h.command))) {
                auto* parentWidget = qobject_cast<QWidget*>(action->parent());
                owner = parentWidget ? qobject_cast<QMenu*>(parentWidget) : menu;
                break;
            }
        ASSERT_NE(action, nullptr);
        ASSERT_NE(owner, nullptr);
        owner->popup(QPoint(0, 0));
        emit owner->hovered(action);
        EXPECT_EQ(TheStatusBar->GetHintText(), h.hint);
        owner->hide();
    }
}

// Coordinates are "%s: %5.1f"; labels X/Y in the plan, H/Z in the profile.
// Mend: a value that does not fit 19 characters, or is no number, never
// overflows the field.
TEST_F(Shell, StatusBarCoordinates) {
    FZORStatusBar& bar = *TheStatusBar;
    const struct {
        double value;
        bool plan;
        const char* text;
    } cases[] = {
        {1234.56, true, "X: 1234.6"},
        {3, false, "H:   3.0"},
        {-0.04, true, "X:  -0.0"},
        // 19 characters fit: "X: " and a value of up to 16 characters.
        {-1234567890123.0, true, "X: -1234567890123.0"},
        {12345678901234.0, true, "X: 12345678901234.0"},
        {-12345678901234.0, true, "X: -1.235e+13"},
        {123456789012345.0, true, "X: 1.235e+14"},
        {1e300, false, "H: 1.000e+300"},
        {-1e300, true, "X: -1.000e+300"},
        {INFINITY, true, "X: *****"},
        {NAN, false, "H: *****"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FZORStatusBar::FormatCoordinate(c.plan ? "X" : "H", c.value), c.text) << c.value;
    bar.ShowFirstCoordinate(3, false);
    EXPECT_EQ(bar.GetFirstCoordinate(), "H:   3.0");
    bar.ShowSecondCoordinate(3.4e38f, true);
    EXPECT_EQ(bar.GetSecondCoordinate(), "Y: 3.400e+38");
    bar.SetCoordinateLabels(false);
    EXPECT_EQ(bar.GetFirstCoordinate(), "H: ");
    EXPECT_EQ(bar.GetSecondCoordinate(), "Z: ");
    bar.SetCoordinateLabels(true);
    EXPECT_EQ(bar.GetSecondCoordinate(), "Y: ");
    bar.SetStatusText("Roadway1: 4 points");
    EXPECT_EQ(bar.GetStatusText(), "Roadway1: 4 points");
}

// x = 100 ft and y = 50 ft shown in metres: 30.48 and 15.24 read 30.5 and 15.2, unit "m".
TEST_F(Shell, StatusBarCursorPositionInMetres) {
    FPoint point;
    point.x_.SetValue(100);
    point.y_.SetValue(50);
    TheStatusBar->ShowCursorPosition(point, true, 1);
    EXPECT_EQ(TheStatusBar->GetFirstCoordinate(), "X:  30.5");
    EXPECT_EQ(TheStatusBar->GetSecondCoordinate(), "Y:  15.2");
    EXPECT_EQ(TheStatusBar->GetUnit(), "m");
    TheStatusBar->ShowCursorPosition(point, true, 0);
    EXPECT_EQ(TheStatusBar->GetFirstCoordinate(), "X: 100.0");
    EXPECT_EQ(TheStatusBar->GetUnit(), "ft");
}

// The tool bar's buttons in order, with their states at construction.
TEST_F(Shell, ToolBarAtConstruction) {
    FZORControlBar bar(app->frame);
    std::vector<uint32> commands;
    std::vector<bool> enabled;
    for (TGadget* g : bar.Gadgets()) {
        auto* b = dynamic_cast<TButtonGadget*>(g);
        commands.push_back(b ? b->GetCommand() : 0);
        if (!b) continue;
        enabled.push_back(b->GetEnabled());
        EXPECT_EQ(b->GetButtonState(), TButtonGadget::TState::Up);
    }
    EXPECT_EQ(commands, (std::vector<uint32>{24331, 24332, 24333, 0,   24322, 24323, 24324, 0,
                                             24321, 0,     181,   180, 179,   178,   177,   176,
                                             175,   237,   0,     302, 301,   303,   0,     54,
                                             55,    215,   0,     269, 0,     262}));
    const std::vector<bool> expected = {false, false, false, false, false, false, false, false,
                                        false, false, false, false, false, false, false, false,
                                        false, false, true,  true,  true,  true,  false};
    EXPECT_EQ(enabled, expected);
}

// The views release the creation tools and work the snap and interpolate-Z toggles.
TEST_F(Shell, ToolBarLatches) {
    FZORControlBar& bar = *TheToolBar;
    for (TButtonGadget* b : {bar.roadwayButton, bar.crossSectionButton, bar.contourZoneButton})
        b->SetButtonState(TButtonGadget::TState::Down);
    bar.ReleaseCreateButtons();
    for (TButtonGadget* b : {bar.roadwayButton, bar.crossSectionButton, bar.contourZoneButton})
        EXPECT_EQ(b->GetButtonState(), TButtonGadget::TState::Up);
    EXPECT_FALSE(bar.IsSnapOn());
    bar.PressSnapButton();
    EXPECT_TRUE(bar.IsSnapOn());
    bar.ReleaseSnapButton();
    EXPECT_FALSE(bar.IsSnapOn());
    bar.interpolateZButton->SetButtonState(TButtonGadget::TState::Down);
    EXPECT_TRUE(bar.IsInterpolateZOn());
    bar.ReleaseInterpolateZButton();
    EXPECT_FALSE(bar.IsInterpolateZOn());
}

// From then on the enablers set the buttons; pointing at one shows its hint.
TEST_F(Shell, ToolBarFollowsEnablersAndShowsHints) {
    app->frame->IdleAction();
    EXPECT_TRUE(TheToolBar->FindButton(kCmFileNew)->GetEnabled());  // the run manager makes runs
    EXPECT_FALSE(TheToolBar->FindButton(kCmFileSave)->GetEnabled());
    EXPECT_FALSE(TheToolBar->FindButton(kCmHelpTopic)->GetEnabled());
    EXPECT_FALSE(TheToolBar->FindButton(kCmZoomIn)->GetEnabled());  // no view to zoom
    OpenRun();
    app->frame->IdleAction();
    EXPECT_TRUE(TheToolBar->FindButton(kCmHelpTopic)->GetEnabled());

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(TheToolBar->FindButton(kCmNewRoadway)->GetWidget(), &enter);
    EXPECT_EQ(TheStatusBar->GetHintText(), "Create a new Roadway using the Mouse or Digitizer");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(TheToolBar->FindButton(kCmNewRoadway)->GetWidget(), &leave);
    EXPECT_EQ(TheStatusBar->GetHintText(), "");
}

}  // namespace
}  // namespace vek::test
