// The roadway input dialog in the program: the sample run opened with File Open, the dialog
// opened from its menu command, its sheets and pages edited with synthetic input; pictures in
// screenshots/.
#include "dialogs/rodwydlg.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "dialogs/elevdlg.h"
#include "dialogs/inputfixture.h"
#include "dialogs/trfctdlg.h"
#include "nobject/prefer.h"
#include "resources/ids.h"

namespace vek::test {
namespace {

class RoadwayDialog : public InputDialogTest {
protected:
    FRoadwayDialog* OpenDialog() { return OpenWith<FRoadwayDialog>(kCmInputRoadways); }
    static FRoadPoint* PointAt(FRoadway* roadway, long i) {
        FRoadPoint* p = nullptr;
        EXPECT_EQ(roadway->points_.Get(p, i, PtSTART), PtOK);
        return p;
    }
    static FTrafficChoice* TrafficOf(FRoadPoint* p) {
        FTrafficChoice* t = nullptr;
        EXPECT_EQ(p->traffic_.Get(t), PtOK);
        return t;
    }
    void SetEntryType(int16 type) {
        PtHolder<FPreferences> preferences = Doc()->GetPreferences();
        preferences->trafficEntryType_ = type;
        preferences->Store();
        preferences.reset();
    }
    static std::string TabCaption(FRoadwayDialog* d, int32 tab) {
        std::string caption;
        d->GetTabStrip().GetProp(kTabCaption, caption, tab);
        return caption;
    }
    template <class T>
    static T* Item(FChildTabDialog* page, int id) {
        return page ? qobject_cast<T*>(page->GetDlgItem(id)) : nullptr;
    }
};

TEST_F(RoadwayDialog, PointsRowsThePavementCheckAndApply) {
    Open(SampleRunOfEveryKind());
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(OpenDialog(), dialog);
    FRoadway* roadway = dialog->GetRoadway();
    ASSERT_NE(roadway, nullptr);
    EXPECT_EQ(roadway->name_.str(), "Highway");
    TVbxSpreadSheet& sheet = dialog->GetSpreadSheet();
    EXPECT_EQ(Cell(sheet, 3, 2), "1000.000000");
    EXPECT_EQ(Cell(sheet, 6, 2), "Average");
    EXPECT_EQ(Cell(sheet, 5, 0), "Z (pavement) (ft)");
    EXPECT_EQ(TabCaption(dialog, 1), "LAeq1h Hourly");

    // "dgac" warns and is stored as Average; "DGAC" is taken silently.
    TypeInto(sheet, 6, 2, "DGAC");
    EXPECT_TRUE(boxes_->Boxes().empty());
    TypeInto(sheet, 6, 1, "dgac");
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Unknown Pavement Type");
    EXPECT_EQ(boxes_->Boxes()[0].text, "Pavement Type should be Average. SEE BREV POLICY.");
    EXPECT_EQ(Cell(sheet, 6, 1), "dgac");
    dialog->GetParent()->GetHandle()->resize(1000, 260);
    Settle();
    Save(dialog->GetHandle()->grab().toImage(), "roadway-general.png");
    // The Notes tab shows the notes column; a note keeps its commas.
    dialog->SelectTab(3, false);
    Settle();
    TypeInto(sheet, 8, 2, "bridge, north end");
    EXPECT_TRUE(dialog->IsModified());
    Click(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());
    FRoadPoint* p1 = PointAt(roadway, 0);
    FRoadPoint* p2 = PointAt(roadway, 1);
    EXPECT_EQ(p1->pavementType_, kPavementAverage);
    EXPECT_EQ(p2->pavementType_, kPavementDGAC);
    EXPECT_EQ(p2->notes_.str(), "bridge, north end");
    p1->Release();
    p2->Release();
}

// In a metric run 200 m typed as a point's X comes back as typed, in the sheet and in the
// roadway table, while the stored feet stay what 200 m makes.
TEST_F(RoadwayDialog, AMetricCoordinateComesBackAsTyped) {
    Open(SampleRunOfEveryKind());
    Doc()->units = kMetricUnits;
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    TVbxSpreadSheet& sheet = dialog->GetSpreadSheet();
    TypeInto(sheet, 3, 1, "200");
    Click(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());
    FRoadPoint* p = PointAt(dialog->GetRoadway(), 0);
    Float32MetersFeet typed;
    typed.Set(kMetricUnits, 200.0f);
    EXPECT_EQ(p->x_.Value(), typed.Value());
    p->Release();
    dialog->Transfer(nullptr, tdSetData);
    Settle();
    EXPECT_EQ(Cell(sheet, 3, 1), "200.000000");
}

// The dialog opens tall enough for the traffic sheet to show a row for each of the five
// standard vehicle types, the last one whole.
TEST_F(RoadwayDialog, OpensTallEnoughForEveryVehicleTypesRow) {
    Open(SampleRunOfEveryKind());
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->SelectTab(1, false);
    Settle();
    QTableView* v = dialog->GetTrafficSheet().GetHandle()->findChildren<QTableView*>().back();
    ASSERT_GE(v->model()->rowCount(), 5);
    EXPECT_EQ(Cell(dialog->GetTrafficSheet(), 1, 5), "Motorcycle");
    EXPECT_LE(v->rowViewportPosition(4) + v->rowHeight(4), v->viewport()->height());
    Save(dialog->GetParent()->GetHandle()->grab().toImage(), "roadway-traffic-opening.png");
}

// At its opening size and narrowed, the traffic page's Copy All lies whole inside the page and
// the dialog, clear of the name and segment lists; widened again it is back at its place.
TEST_F(RoadwayDialog, CopyAllStaysWholeInsideTheDialog) {
    Open(SampleRunOfEveryKind());
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->SelectTab(1, false);
    Settle();
    FChildTabDialog* page = dialog->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    QWidget* copy = page->GetDlgItem(kIdCopyTraffic);
    QWidget* frame = dialog->GetParent()->GetHandle();
    ASSERT_NE(copy, nullptr);
    const int opening = frame->width();
    frame->resize(opening + 300, frame->height());
    Settle();
    const QRect placed = copy->geometry();  // where the template puts it
    for (const int width : {opening, opening - 150, opening - 300, opening + 300}) {
        SCOPED_TRACE(width);
        frame->resize(width, frame->height());
        Settle();
        const QRect inDialog(copy->mapTo(dialog->GetHandle(), QPoint(0, 0)), copy->size());
        EXPECT_TRUE(page->GetHandle()->rect().contains(copy->geometry()));
        EXPECT_TRUE(dialog->GetHandle()->rect().contains(inDialog));
        for (int id : {200, 222})
            EXPECT_FALSE(page->GetDlgItem(id)->geometry().intersects(copy->geometry())) << id;
        if (width > opening) {
            EXPECT_EQ(copy->geometry(), placed);
        }
    }
    frame->resize(opening, frame->height());
    Settle();
    Save(frame->grab().toImage(), "roadway-traffic-copy-all.png");
}

TEST_F(RoadwayDialog, RowTexts) {
    Open(SampleRunOfEveryKind());
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    FRoadPoint p;
    p.name_ = "P, 1";
    p.number_ = 7;
    p.x_.Set(0, 100);
    p.pavementType_ = kPavementPCC;
    p.onStructure_ = 1;
    p.notes_ = "n";
    EXPECT_EQ(dialog->FormatRow(&p, 1), "P, 1\t7\t100.000000\t0.000000\t0.000000\tPCC\t1\tn\r");
    Doc()->units = 1;
    EXPECT_EQ(dialog->FormatRow(&p, 1).substr(0, 16), "P, 1\t7\t30.480000");
    dialog->ParseRow("Q\t7\t30.48\t0\t0\tOGAC\t0\ta, b\r", &p);
    EXPECT_NEAR(p.x_.Value(), 100.0f, 1e-3);
    EXPECT_EQ(p.pavementType_, kPavementOGAC);
    EXPECT_EQ(p.notes_.str(), "a, b");
    Doc()->units = 0;
    // No tab after the pavement cell: pavement, flag and notes stay.
    dialog->ParseRow("Q\t7\t1\t2\t3\tPCC", &p);
    EXPECT_EQ(p.pavementType_, kPavementOGAC);
    EXPECT_EQ(p.notes_.str(), "a, b");
    EXPECT_FLOAT_EQ(p.z_.Value(), 3.0f);
    // No tab after the on-structure cell: the notes empty.
    dialog->ParseRow("Q\t7\t1\t2\t3\tPCC\t1", &p);
    EXPECT_EQ(p.pavementType_, kPavementPCC);
    EXPECT_EQ(p.onStructure_, 1);
    EXPECT_EQ(p.notes_.str(), "");
}

TEST_F(RoadwayDialog, PagesStoreTheirFieldsBeforeTheNextPageReads) {
    SampleStudy study = SampleRunOfEveryKind();
    study.units = 1;
    Open(study);
    Doc()->units = 1;
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    FRoadway* roadway = dialog->GetRoadway();
    auto* general = dynamic_cast<FRoadwayGeometricsDialog*>(dialog->GetCurrentPage());
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->GetWidthEdit().GetLabel().GetText(), "Width (m):");
    auto* width = Item<QLineEdit>(general, kIdRoadwayWidth);
    ASSERT_NE(width, nullptr);
    width->selectAll();
    QTest::keyClicks(width, "3.6576");
    EXPECT_TRUE(dialog->IsModified());
    auto* pavement = Item<QLineEdit>(general, kIdRoadwayPavement);
    pavement->selectAll();
    QTest::keyClicks(pavement, "PCC");
    dialog->SelectTab(2, false);
    Settle();
    // Leaving General stored width and pavement before Flow Control read the roadway.
    EXPECT_NEAR(roadway->width_.Value(), 12.0f, 1e-3);
    EXPECT_EQ(roadway->defaultPavementType_, kPavementPCC);
    auto* accel = dynamic_cast<FRoadwayAccelDialog*>(dialog->GetCurrentPage());
    ASSERT_NE(accel, nullptr);
    EXPECT_EQ(accel->GetDeviceCombo().GetSelIndex(), kControlToll);
    // Nothing selected keeps the stored device; "Stop" chosen stores 1.
    accel->GetDeviceCombo().SetSelIndex(-1);
    accel->TransferObject(nullptr, tdGetData);
    EXPECT_EQ(roadway->controlDevice_, kControlToll);
    accel->GetDeviceCombo().SetSelIndex(kControlStop);
    dialog->SelectTab(3, false);
    Settle();
    EXPECT_EQ(roadway->controlDevice_, kControlStop);
    Click(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_NEAR(roadway->width_.Value(), 12.0f, 1e-3);
}

TEST_F(RoadwayDialog, TrafficTabFollowsTheEntryTypeAndCopiesTraffic) {
    Open(SampleRunOfEveryKind());
    SetEntryType(kEntryPercent);
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    FRoadway* roadway = dialog->GetRoadway();
    roadway->name_ = "Main";
    EXPECT_EQ(TabCaption(dialog, 1), "LAeq1h Percent");
    dialog->SelectTab(1, false);
    Settle();
    auto* page = dialog->GetTrafficPage();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->GetDlgItem(kIdSegmentTotalVolume), nullptr);
    EXPECT_EQ(page->GetSegmentCombo().GetCount(), 2);
    TVbxSpreadSheet& traffic = dialog->GetTrafficSheet();
    EXPECT_TRUE(traffic.GetHandle()->isVisible());
    EXPECT_FALSE(dialog->GetSpreadSheet().GetHandle()->isVisible());
    std::vector<bool> shown(13, false);
    shown[0] = shown[1] = shown[4] = shown[5] = true;
    EXPECT_EQ(ShownColumns(traffic), shown);
    EXPECT_EQ(Cell(traffic, 1, 1), "Auto");
    EXPECT_EQ(Cell(traffic, 5, 0), "Speed (mph)");

    // The run switched to Lden while the tab is shown: the page is rebuilt.
    SetEntryType(kEntryLden);
    Doc()->Notify<vnPreferencesChanged>();
    Settle();
    page = dialog->GetTrafficPage();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->GetDlgItem(kIdSegmentLdenAdt), nullptr);
    EXPECT_EQ(TabCaption(dialog, 1), "Lden");
    shown.assign(13, false);
    shown[0] = shown[1] = shown[9] = shown[10] = shown[11] = shown[12] = true;
    EXPECT_EQ(ShownColumns(traffic), shown);

    // Segment 1's heavy trucks edited, then segment 2 chosen: the rows go in first.
    TypeInto(traffic, 10, 3, "40");
    EXPECT_TRUE(dialog->IsModified());
    page->GetSegmentCombo().SetSelIndex(1);
    page->EvSegmentSelChange();
    Settle();
    FRoadPoint* p1 = PointAt(roadway, 0);
    FTrafficChoice* t1 = TrafficOf(p1);
    FVehicleFlowStruct* heavy = nullptr;
    ASSERT_EQ(t1->flows_.Get(heavy, 2, PtSTART), PtOK);
    EXPECT_EQ(heavy->cnelEveningPercent_, 40);
    heavy->Release();
    EXPECT_EQ(page->GetSelectedPoint(), PointAt(roadway, 1));
    page->GetSelectedPoint()->Release();

    // Copy All from the first segment: the others get private copies Main::<number>; a shared
    // choice held by the last point stays in the run.
    FRoadPoint* p3 = PointAt(roadway, 2);
    FTrafficChoice* oldOwn = TrafficOf(p3);
    const PtObjectId oldOwnId = oldOwn->GetId();
    oldOwn->Release();
    page->GetSegmentCombo().SetSelIndex(0);
    page->EvSegmentSelChange();
    boxes_->QueueAnswer(IDYES);
    Click(page, kIdCopyTraffic);
    ASSERT_FALSE(boxes_->Boxes().empty());
    EXPECT_EQ(boxes_->Boxes().back().caption, "Copy Traffic");
    EXPECT_NE(boxes_->Boxes().back().text.find(p1->name_.str()), std::string::npos);
    FRoadPoint* p2 = PointAt(roadway, 1);
    for (FRoadPoint* p : {p2, p3}) {
        FTrafficChoice* t = TrafficOf(p);
        EXPECT_EQ(t->name_.str(), "Main::" + std::to_string(p->number_));
        EXPECT_EQ(t->segmentOwned_, 1);
        EXPECT_EQ(t->flows_.GetNum(), t1->flows_.GetNum());
        FVehicleFlowStruct* f = nullptr;
        ASSERT_EQ(t->flows_.Get(f, 2, PtSTART), PtOK);
        EXPECT_EQ(f->cnelEveningPercent_, 40);
        f->Release();
        t->Release();
    }
    PtObject* gone = nullptr;
    EXPECT_NE(Doc()->GetDatabase()->Load(oldOwnId, gone), PtOK);
    Click(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());

    // A notified point selects its own segment, found by position; the last point the last.
    ViewNotificationStruct s;
    s.kind = 1;
    s.object = FObjectOnDemand(roadway);
    s.point = FPointOnDemand(p3);
    dialog->VnObjectSelected(s);
    EXPECT_EQ(page->GetSegmentCombo().GetSelIndex(), 1);
    EXPECT_EQ(page->GetSelectedPoint(), p3);
    t1->Release();
    p1->Release();
    p2->Release();
    p3->Release();

    dialog->GetParent()->GetHandle()->resize(1000, 280);
    Settle();
    EXPECT_EQ(traffic.GetHandle()->geometry(), dialog->GetSpreadSheet().GetHandle()->geometry());
    Save(dialog->GetHandle()->grab().toImage(), "roadway-traffic.png");
}

// Delete Row on the Traffic tab takes the segment's flow inside the dialog's transaction; while
// another dialog holds unapplied changes and the user answers Cancel there, the flow stays and
// the roadway dialog stays clean.
TEST_F(RoadwayDialog, DeletingAFlowObeysARefusedFirstChange) {
    Open(SampleRunOfEveryKind());
    auto* terrain = OpenWith<FElevationLineDialog>(kCmInputTerrainLines);
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_TRUE(terrain && dialog);
    dialog->SelectTab(1, false);
    Settle();
    ASSERT_NE(dialog->GetTrafficPage(), nullptr);
    FRoadPoint* segment = dialog->GetTrafficPage()->GetSelectedPoint();
    ASSERT_NE(segment, nullptr);
    FTrafficChoice* traffic = TrafficOf(segment);
    const long flows = traffic->flows_.GetNum();
    ASSERT_GE(flows, 2);
    TVbxSpreadSheet& sheet = dialog->GetTrafficSheet();
    const std::string first = Cell(sheet, 1, 1), second = Cell(sheet, 1, 2);
    ASSERT_NE(first, second);
    const auto selectFirstRow = [&] {
        sheet.SetProp(kSsCol, 0);
        sheet.SetProp(kSsCol2, -1);
        sheet.SetProp(kSsRow, 1);
        sheet.SetProp(kSsRow2, 1);
        sheet.SetProp(kSsAction, kSsActionSelectBlock);
    };

    TypeInto(terrain->GetSpreadSheet(), 4, 1, "7");
    ASSERT_TRUE(terrain->IsModified());
    boxes_->QueueAnswer(IDCANCEL);
    selectFirstRow();
    dialog->EvCommand(kCmDeleteRow);
    Settle();
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].owner, terrain);
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(traffic->flows_.GetNum(), flows);
    EXPECT_EQ(Cell(sheet, 1, 1), first);
    EXPECT_TRUE(terrain->IsModified());

    // With the other dialog's changes dropped, the flow goes and a revert brings it back.
    EXPECT_TRUE(terrain->VnRevert(false));
    selectFirstRow();
    dialog->EvCommand(kCmDeleteRow);
    Settle();
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_EQ(traffic->flows_.GetNum(), flows - 1);
    EXPECT_EQ(Cell(sheet, 1, 1), second);
    EXPECT_TRUE(dialog->VnRevert(false));
    EXPECT_EQ(traffic->flows_.GetNum(), flows);
    traffic->Release();
}

// A flow the cells cannot take is refused with the cell's column, row and range and never
// stored as another value: "-30" vehicles an hour is not 30. What was typed stays in its cell,
// marked, and Apply refuses as long as it does; corrected, it is applied.
TEST_F(RoadwayDialog, ARefusedFlowStaysInItsCellAndApplyRefusesIt) {
    Open(SampleRunOfEveryKind());
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->SelectTab(1, false);
    Settle();
    ASSERT_NE(dialog->GetTrafficPage(), nullptr);
    FTrafficChoice* traffic = TrafficOf(dialog->GetTrafficPage()->GetSelectedPoint());
    ASSERT_GE(traffic->flows_.GetNum(), 3);
    // Each row's volume and speed as stored and as shown.
    const auto stored = [&](long i) {
        PtHolder<FVehicleFlowStruct> f;
        EXPECT_EQ(traffic->flows_.Get(f.out(), i, PtSTART), PtOK);
        return std::pair{f->hourlyVolume_, f->hourlySpeed_.Value()};
    };
    TVbxSpreadSheet& sheet = dialog->GetTrafficSheet();
    const auto shown = [&](int32 col, int32 row) {
        const auto views = sheet.GetHandle()->findChildren<QTableView*>();
        return views.back()->model()->index(row - 1, col - 1).data().toString().toStdString();
    };
    const struct {
        int32 col, row;
        const char* typed;
        const char* report;
    } refused[] = {
        {2, 1, "-30", "Veh / hr in row 1: Value not in range 0 to 99999"},
        {2, 2, "100000", "Veh / hr in row 2: Value not in range 0 to 99999"},
        {2, 3, "-100", "Veh / hr in row 3: Value not in range 0 to 99999"},
        {3, 3, "-5", "Speed (mph) in row 3: Value not in range 0.000000 to 999.000000"},
    };
    std::vector<std::pair<int32, float>> before;
    for (long i = 0; i < 3; ++i) before.push_back(stored(i));
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        boxes_->Clear();
        TypeInto(sheet, r.col, r.row, r.typed);
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_EQ(boxes_->Boxes()[0].text, r.report);
        EXPECT_EQ(boxes_->Boxes()[0].owner, dialog);
        EXPECT_EQ(shown(r.col, r.row), r.typed);
        dialog->CommitHeldTrafficRows();
        EXPECT_EQ(stored(r.row - 1), before[static_cast<std::size_t>(r.row - 1)]);
    }
    // Apply, twice: each time the first refused cell is named, and nothing is applied.
    for (int i = 0; i < 2; ++i) {
        boxes_->Clear();
        Click(dialog, kIdApplyButton);
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_EQ(boxes_->Boxes()[0].text, refused[0].report);
        EXPECT_TRUE(dialog->IsModified());
        EXPECT_EQ(shown(2, 1), "-30");
    }
    // The tab stays while a refused text does.
    dialog->SelectTab(0, false);
    Settle();
    EXPECT_EQ(dialog->GetCurrentTab(), 1);
    // Corrected, every cell is applied. Each is typed over from another cell, as a click on the
    // current cell would open its editor on what it shows.
    const auto retype = [&](int32 col, int32 row, const std::string& text) {
        QTableView* v = sheet.GetHandle()->findChildren<QTableView*>().back();
        v->setCurrentIndex(v->model()->index(row - 1, col == 2 ? 2 : 1));
        TypeInto(sheet, col, row, text);
    };
    boxes_->Clear();
    retype(2, 1, "40");
    retype(2, 2, "50");
    retype(2, 3, "60");
    retype(3, 3, "45");
    Click(dialog, kIdApplyButton);
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(stored(0).first, 40);
    EXPECT_EQ(stored(1).first, 50);
    EXPECT_EQ(stored(2).first, 60);
    EXPECT_FLOAT_EQ(stored(2).second, 45.0f);
    EXPECT_EQ(shown(2, 3), "60");
    traffic->Release();
}

TEST_F(RoadwayDialog, CopyAllIsThePagesOwnButtonAndDeleteKeepsSharedTraffic) {
    Open(SampleRunOfEveryKind());
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    FRoadway* roadway = dialog->GetRoadway();
    // The first point refers to a shared choice of the run.
    PtBase* db = Doc()->GetDatabase();
    PtHolder<FTrafficChoice> shared(new FTrafficChoice());
    shared->name_ = "Shared";
    ASSERT_EQ(shared->Assign(db), PtOK);
    ASSERT_EQ(shared->Store(), PtOK);
    FRoadPoint* p1 = PointAt(roadway, 0);
    p1->traffic_ = shared.get();
    ASSERT_EQ(p1->Store(), PtOK);
    FTrafficChoice* own = nullptr;
    FRoadPoint* p2 = PointAt(roadway, 1);
    own = TrafficOf(p2);
    const PtObjectId ownId = own->GetId();
    own->Release();
    p1->Release();
    p2->Release();

    dialog->SelectTab(1, false);
    Settle();
    const std::size_t views = Doc()->Views().size();
    boxes_->QueueAnswer(IDNO);
    Click(dialog->GetCurrentPage(), kIdCopyTraffic);
    EXPECT_EQ(boxes_->Boxes().back().caption, "Copy Traffic");
    EXPECT_EQ(Doc()->Views().size(), views);  // no building row dialog or anything else
    EXPECT_FALSE(dialog->IsModified());

    const PtObjectId roadwayId = roadway->GetId();
    boxes_->QueueAnswer(IDYES);
    Click(dialog, kIdDeleteButton);
    EXPECT_NE(dialog->GetRoadway()->GetId(), roadwayId);
    PtObject* loaded = nullptr;
    ASSERT_EQ(db->Load(shared->GetId(), loaded), PtOK);
    loaded->Release();
    EXPECT_NE(db->Load(ownId, loaded), PtOK);
}

// The child of the next test only: round after round it types the round into the pavement Z
// of every point of the highway, applies, saves the run and tells the round on descriptor 3.
TEST_F(RoadwayDialog, DISABLED_ApplyAndSaveRoundsUntilKilled) {
    const char* run = std::getenv("VEK_KILLED_RUN");
    ASSERT_NE(run, nullptr);
    OpenRun(run);
    Settle();
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const long rows = dialog->GetRoadway()->points_.GetNum();
    TVbxSpreadSheet& sheet = dialog->GetSpreadSheet();
    for (int round = 1;; ++round) {
        for (long row = 1; row <= rows; ++row)
            TypeInto(sheet, 5, static_cast<int32>(row), std::to_string(round));
        Click(dialog, kIdApplyButton);
        ASSERT_TRUE(app_->RouteCommand(kCmFileSave));
        Settle();
        if (::write(3, &round, sizeof round) != sizeof round) return;
    }
}

// The pavement Z of the highway's points as they lie in the run's file.
std::vector<float> HighwayHeights(const std::string& run) {
    PtBase db;
    PtDictionary* dictionary = nullptr;
    PtBase::GetDictionary("LOCAL", "VEKDICT", dictionary);
    db.Connect();
    std::vector<float> heights;
    if (db.Open(run, 2, dictionary, ProgramClassList()) == PtOK) {
        FRoadwayAllSet roadways(&db);
        FRoadway* roadway = nullptr;
        for (int16 st = roadways.Get(roadway, 0, PtSTART); st == PtOK;
             st = roadways.Get(roadway, 1, PtCURRENT)) {
            if (roadway->name_.str() == "Highway")
                for (long i = 0; i < roadway->points_.GetNum(); ++i) {
                    FRoadPoint* p = nullptr;
                    if (roadway->points_.Get(p, i, PtSTART) != PtOK) continue;
                    heights.push_back(p->z_.Value());
                    p->Release();
                }
            roadways.Unget(roadway);
        }
        db.Close();
    }
    PtBase::ReleaseDictionary(dictionary);
    return heights;
}

// The program killed while the roadway dialog applies and saves, again and again: the run opens
// with one whole round, the last saved one or the one saved just before the kill, never part of
// one.
TEST_F(RoadwayDialog, KilledDuringApplyTheRunOpensWithOneWholeRound) {
    // Killed at once after a save, and later into the next round's typing, applying or saving.
    for (const int delay : {0, 40, 150}) {
        SCOPED_TRACE(delay);
        const std::string run = WriteRun("killed" + std::to_string(delay), SampleRunOfEveryKind());
        const std::size_t points = HighwayHeights(run).size();
        ASSERT_GT(points, 2u);
        int rounds[2];
        ASSERT_EQ(::pipe(rounds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A program of its own (this one, running only the test above).
            ::dup2(rounds[1], 3);
            ::setenv("VEK_KILLED_RUN", run.c_str(), 1);
            ::execl("/proc/self/exe", "self", "--gtest_also_run_disabled_tests",
                    "--gtest_filter=RoadwayDialog.DISABLED_ApplyAndSaveRoundsUntilKilled", nullptr);
            ::_exit(127);
        }
        ::close(rounds[1]);
        int saved = 0, round = 0;
        while (saved < 2 && ::read(rounds[0], &round, sizeof round) == sizeof round) saved = round;
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // What the child told after the last read: a round saved before the kill.
        while (::read(rounds[0], &round, sizeof round) == sizeof round) saved = round;
        ::close(rounds[0]);
        ASSERT_GE(saved, 2) << "the child ended early: " << status;

        const std::vector<float> heights = HighwayHeights(run);
        ASSERT_EQ(heights.size(), points);
        EXPECT_TRUE(heights.front() == saved || heights.front() == saved + 1) << heights.front();
        for (const float z : heights) EXPECT_EQ(z, heights.front());
    }
}

// A roadway made in the dialog of a new run shows in the plan as soon as it is applied,
// without Recalculate Full View.
TEST_F(RoadwayDialog, AppliedInANewRunItShowsInThePlanAtOnce) {
    ui_->directories.push_back(RunPath("new"));
    app_->GetDocManager()->CmFileNew();
    ASSERT_NE(Doc(), nullptr);
    Settle();
    FPlanView* view = FindView<FPlanView>();
    ASSERT_NE(view, nullptr);
    Picture(view);
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(app_->RouteCommand(kCmAppendRow));
    EXPECT_TRUE(app_->RouteCommand(kCmAppendRow));
    Settle();
    TVbxSpreadSheet& sheet = dialog->GetSpreadSheet();
    TypeInto(sheet, 3, 1, "100");
    TypeInto(sheet, 4, 1, "100");
    TypeInto(sheet, 3, 2, "500");
    TypeInto(sheet, 4, 2, "300");
    Click(dialog, kIdApplyButton);
    ASSERT_FALSE(dialog->IsModified());
    const QImage picture = Picture(view);
    Save(picture, "roadway-applied-in-new-run.png");
    // Black along the roadway, a tenth of the way from its first stored point to its second
    // (in feet, whatever the run's units; the second lies outside the view).
    FRoadway* roadway = dialog->GetRoadway();
    FRoadPoint* a = PointAt(roadway, 0);
    FRoadPoint* b = PointAt(roadway, 1);
    const double mx = a->x_.Value() + (b->x_.Value() - a->x_.Value()) / 10;
    const double my = a->y_.Value() + (b->y_.Value() - a->y_.Value()) / 10;
    a->Release();
    b->Release();
    EXPECT_GT(ColouredNear(picture, view, mx, my, IsBlack, 3), 0);
}

// A roadway selected in the plan and deleted in its dialog leaves the plan's selection, and
// a click in the plan afterwards picks among what is there.
TEST_F(RoadwayDialog, DeletedFromItsDialogItLeavesThePlansSelection) {
    Open(StandardSampleRun());
    FPlanView* view = FindView<FPlanView>();
    ASSERT_NE(view, nullptr);
    Picture(view);
    ASSERT_TRUE(view->EvCommand(kCmSelectRoadways));
    ASSERT_FALSE(view->GetSelection().empty());
    FRoadwayDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetRoadway()->name_.str(), "Highway");
    boxes_->QueueAnswer(IDYES);
    Click(dialog, kIdDeleteButton);
    Settle();
    EXPECT_TRUE(view->GetSelection().empty());
    for (const FScreenEntity* e : view->theZORKXData->Entities())
        EXPECT_NE(e->GetEntityType(), kEntityRoadway);
    // Where the roadway was, and on the wall.
    int32 x = 0, y = 0;
    ASSERT_TRUE(view->WorldToDevice({1000, 0, 0}, x, y));
    view->ClickAt({0, static_cast<float32>(x), static_cast<float32>(y), 0}, 0);
    for (const FScreenEntity* e : view->GetSelection()) EXPECT_NE(e->GetEntityType(), kEntityRoadway);
    ASSERT_TRUE(view->WorldToDevice({1000, 60, 0}, x, y));
    view->ClickAt({0, static_cast<float32>(x), static_cast<float32>(y), 0}, 0);
    ASSERT_EQ(view->GetSelection().size(), 1u);
    EXPECT_EQ(view->GetSelection().front()->GetEntityType(), kEntityBarrier);
}

}  // namespace
}  // namespace vek::test
