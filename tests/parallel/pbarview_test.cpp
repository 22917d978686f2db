// The parallel-barrier view in the program, offscreen: a design opened from the
// run, its cross section, roadways and analysis locations laid out with the
// mouse, Remember and Calculate with their messages.
#include "parallel/pbarview.h"

#include "pbarviewfixture.h"
#include "tables/paraloc.h"
#include "tables/tblview.h"

namespace vek::test {
namespace {

TEST_F(ParallelView, OpensOnADesignAndNamesIt) {
    FParallelBarrierView* view =
        Open({.surface = PBTrench(), .roadways = {{40, 0}, {60, 0}}, .locations = {{150, 5}}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDesign(), design_);
    EXPECT_STREQ(view->GetViewName(), "Parallel Barrier View-D1");
    EXPECT_EQ(view->GetViewKind(), 305);
    EXPECT_FALSE(view->VnIsDirty());
    EXPECT_TRUE(app_->IsCommandEnabled(kCmParallelCalculate));
    EXPECT_FALSE(app_->IsCommandEnabled(kCmParallelRemember));  // nothing to remember
    for (uint32 id : {kCmNewBarrier, kCmNewReceiver, kCmNewRoadway})
        EXPECT_FALSE(app_->IsCommandEnabled(id)) << id;
    const QImage image = Shot(view);
    Save(image, "parallel_view_design.png");
    // The walls are red on the white.
    int red = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (IsRed(image.pixel(x, y))) ++red;
    EXPECT_GT(red, 100);
    // The first paint shows the drawing on white, not on the library's background colour.
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
}

// A design without roadways or locations cannot be calculated.
TEST_F(ParallelView, CalculateNeedsLocationsAndRoadways) {
    FParallelBarrierView* view = Open({.surface = PBTrench(), .roadways = {{40, 0}}});
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(app_->IsCommandEnabled(kCmParallelCalculate));
}

// The cross section by clicks, two roadways set onto it (on a vertex 0.1 ft above it,
// between vertices on it), three locations one click after another; then Remember and
// Calculate, cancelled once and then to the end.
TEST_F(ParallelView, LayOutRememberAndCalculate) {
    FParallelBarrierView* view = Open({});
    ASSERT_NE(view, nullptr);
    LayOut(view);
    EXPECT_EQ(design_->surfaces_.GetNum(), 1);
    ASSERT_EQ(design_->sources_.GetNum(), 2);
    // The clicked vertices lie within a pixel of where they were meant to.
    const std::vector<FPoint> vertices = Points(design_->surfaces_, 0);
    const std::vector<FPoint> roads = Points(design_->sources_);
    ASSERT_EQ(vertices.size(), 5u);
    EXPECT_FLOAT_EQ(roads[0].y_.Value(), vertices[2].y_.Value() + 0.1f);
    const FPoint &a = vertices[1], &b = vertices[2];
    const double t = (roads[1].x_.Value() - a.x_.Value()) / (b.x_.Value() - a.x_.Value());
    EXPECT_NEAR(roads[1].y_.Value(), a.y_.Value() + (b.y_.Value() - a.y_.Value()) * t, 1e-3);

    EXPECT_EQ(view->GetInputObject(), nullptr);
    EXPECT_EQ(design_->receivers_.GetNum(), 3);
    Save(Shot(view), "parallel_view_laid_out.png");
    EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;

    // Unremembered changes are not calculated.
    ASSERT_TRUE(view->VnIsDirty());
    ASSERT_TRUE(app_->RouteCommand(kCmParallelCalculate));
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "Current data has not been remembered.\nPlease 'Remember' the data "
                           "first"});
    ASSERT_TRUE(app_->IsCommandEnabled(kCmParallelRemember));
    ASSERT_TRUE(app_->RouteCommand(kCmParallelRemember));
    EXPECT_FALSE(view->VnIsDirty());
    EXPECT_EQ(design_->remembered_, 1);
    EXPECT_TRUE(design_->IsStored());

    // Cancelled while the rays are traced.
    CheckWindows windows;
    windows.progress.cancelAtPoll = 30;
    ASSERT_TRUE(app_->RouteCommand(kCmParallelCalculate));
    std::vector<std::string> texts = Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Process Aborted");
    EXPECT_EQ(design_->calculationStatus_, kTLAborted);
    EXPECT_TRUE(view->VnIsDirty());

    ASSERT_TRUE(app_->RouteCommand(kCmParallelRemember));
    windows.progress.cancelAtPoll = 0;
    windows.progress.polls = 0;
    ASSERT_TRUE(app_->RouteCommand(kCmParallelCalculate));
    texts = Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Process completed successfully");
    EXPECT_EQ(design_->calculationStatus_, kTLResultsValid);
    EXPECT_EQ(design_->remembered_, 0);
    EXPECT_TRUE(view->VnIsDirty());
}

// A design deleted behind the view is let go, not shown or remembered again.
TEST_F(ParallelView, LetsGoOfADeletedDesign) {
    FParallelBarrierView* view = Open({.surface = PBTrench()});
    ASSERT_NE(view, nullptr);
    Doc()->Notify<vnParallelDesignDeleted>(ParallelDesignNotificationStruct{design_});
    EXPECT_EQ(view->GetDesign(), nullptr);
    EXPECT_STREQ(view->GetViewName(), "Parallel Barrier View");
    EXPECT_FALSE(app_->IsCommandEnabled(kCmNewParallelLocation));
}

// The location table of the design after a calculation, and the location dialog bound to it.
TEST_F(ParallelView, LocationTableAndDialogOfTheDesign) {
    FParallelBarrierView* view = Open({.surface = PBTrench(),
                                       .roadways = {{40, 0}, {60, 0}},
                                       .locations = {{-50, 5}, {150, 5}, {200, 20}}});
    ASSERT_NE(view, nullptr);
    for (long i = 0; i < 2; ++i) {
        TLSource* roadway = nullptr;
        ASSERT_EQ(design_->sources_.Get(roadway, i, PtSTART), PtOK);
        GivePBTraffic(Doc()->GetDatabase(), roadway, {{0, 1000, 60}, {2, 50, 60}});
        roadway->Release();
    }
    CheckWindows windows;
    ASSERT_TRUE(app_->RouteCommand(kCmParallelCalculate));
    ASSERT_EQ(design_->calculationStatus_, kTLResultsValid)
        << (boxes_->Boxes().empty() ? "" : boxes_->Boxes().front().text);
    boxes_->Clear();

    for (uint32 id :
         {kCmTableParallelLocations, kCmTableParallelCrossSection, kCmTableParallelVekRoadways,
          kCmTableParallelUserRoadways, kCmParallelLocations})
        EXPECT_TRUE(app_->IsCommandEnabled(id)) << id;
    ASSERT_TRUE(app_->RouteCommand(kCmTableParallelLocations));
    auto* table = FindView<FTableView>();
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetViewName(), "Parallel Analysis Location Table");
    auto& core = dynamic_cast<FParallelLocationTable&>(table->GetTable());
    EXPECT_EQ(core.GetDesign(), design_);
    // Every location shows its computed increase.
    int shown = 0;
    for (int32 i = core.HeaderRows(); i < core.Rows().Count(); ++i) {
        spreadstream out(0);
        core.Rows().At(i)->WriteCells(out);
        if (out.Str().find("--- ") == std::string::npos) ++shown;
    }
    EXPECT_EQ(shown, 3);
    table->GetHandle()->resize(700, 360);
    QApplication::processEvents();
    Save(table->GetHandle()->grab().toImage(), "parallel_location_table.png");

    // The table is the active window now: the view is given the command itself.
    ASSERT_TRUE(view->EvCommand(kCmParallelLocations));
    auto* dialog = FindView<FParallelReceiverDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->GetViewName(), "Parallel Analysis Location Input-D1");
    ASSERT_NE(dialog->GetLocation(), nullptr);
    EXPECT_EQ(dialog->GetLocation()->name_.str(), "R1");
    dialog->GetHandle()->resize(900, 180);
    QApplication::processEvents();
    Save(dialog->GetHandle()->grab().toImage(), "parallel_location_dialog.png");
    // New makes a location of this design, listed in it once applied.
    dialog->CmNew();
    ASSERT_NE(dialog->GetLocation(), nullptr);
    EXPECT_EQ(dialog->GetLocation()->design_.GetId(), design_->GetId());
    dialog->SetDirty(true, false);
    dialog->CmApply();
    EXPECT_EQ(design_->receivers_.GetNum(), 4);
    // The view draws the new location at once.
    int locations = 0;
    for (const FScreenEntity* e : view->theZORKXData->Entities())
        locations += e->GetEntityType() == kEntityTLReceiver;
    EXPECT_EQ(locations, 4);
    // The same design's dialog comes back rather than a second one.
    ASSERT_TRUE(view->EvCommand(kCmParallelLocations));
    int dialogs = 0;
    for (TView* v : Doc()->Views())
        if (dynamic_cast<FParallelReceiverDialog*>(v)) ++dialogs;
    EXPECT_EQ(dialogs, 1);
}

}  // namespace
}  // namespace vek::test
