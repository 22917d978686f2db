// The roadway dialog of a parallel-barrier design in the program, offscreen: opened from the
// design's view and bound to its design, the General page (pavement, Horiz, Z), the traffic
// page of the run's entry type over the flows in the second sheet, Apply telling the roadway
// table, Delete keeping the design, and nothing left in the run by a roadway never applied
// nor by a roadway or location a full disk stopped.
#include "parallel/psrcdlg.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <functional>

#include "calcsnd/checkfixture.h"
#include "dialogs/inputfixture.h"
#include "parallel/pbarview.h"
#include "parallel/precvdlg.h"
#include "platform/owl/clipboard.h"
#include "scrnenty/pbarfixture.h"
#include "support/storedrows.h"
#include "support/toldboxes.h"
#include "tables/pararoad.h"
#include "tables/tblview.h"
#include "views/pbaropen.h"

namespace vek::test {
namespace {

class ParallelSourceDialog : public InputDialogTest {
protected:
    void SetUp() override {
        InputDialogTest::SetUp();
        InstallParallelBarrierViews();
        RegisterParallelDialogTemplates(*app_->GetDocManager());
    }
    void TearDown() override {
        if (design_) design_->Release();
        design_ = nullptr;
        InputDialogTest::TearDown();
        SetParallelBarrierViewMaker({});
    }
    // The design in its view; its roadways given traffic of their own (no flows).
    FParallelBarrierView* OpenView(const PBDesignSpec& spec) {
        Open(SampleStudy{});
        design_ = MakePBDesign(Doc()->GetDatabase(), spec);
        for (long i = 0; i < design_->sources_.GetNum(); ++i) {
            TLSource* roadway = nullptr;
            EXPECT_EQ(design_->sources_.Get(roadway, i, PtSTART), PtOK);
            GivePBTraffic(Doc()->GetDatabase(), roadway, {});
            roadway->Release();
        }
        Doc()->MarkChanged(false, true);
        auto* view = dynamic_cast<FParallelBarrierView*>(ShowParallelBarrierView(*Doc(), design_));
        Settle();
        boxes_->Clear();
        return view;
    }
    FParallelSourceDialog* OpenDialog(FParallelBarrierView* view) {
        EXPECT_TRUE(view->EvCommand(kCmParallelRoadways));
        Settle();
        const auto dialogs = ViewsOf<FParallelSourceDialog>();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    void SetEntryType(int16 type) {
        PtHolder<FPreferences> preferences = Doc()->GetPreferences();
        preferences->trafficEntryType_ = type;
        preferences->Store();
        preferences.reset();
    }
    long TrafficChoicesInRun() { return FTrafficChoiceAllSet(Doc()->GetDatabase()).GetNum(); }
    // The text pasted into the sheet from the row's first cell, as the user's paste does.
    static void PasteRow(FParallelSourceDialog* dialog, int32 row, const std::string& text) {
        TVbxSpreadSheet& s = dialog->GetTrafficSheet();
        s.SetProp(kSsCol, 1);
        s.SetProp(kSsCol2, 1);
        s.SetProp(kSsRow, row);
        s.SetProp(kSsRow2, row);
        s.SetProp(kSsAction, kSsActionSelectBlock);
        SetClipboardText(text);
        dialog->Paste();
        Settle();
    }
    static std::vector<FVehicleFlowStruct> Flows(TLSource* source) {
        std::vector<FVehicleFlowStruct> out;
        FTrafficChoice* traffic = nullptr;
        EXPECT_EQ(source->traffic_.Get(traffic), PtOK);
        if (!traffic) return out;
        for (long i = 0; i < traffic->flows_.GetNum(); ++i) {
            FVehicleFlowStruct* f = nullptr;
            EXPECT_EQ(traffic->flows_.Get(f, i, PtSTART), PtOK);
            out.push_back(*f);
            f->Release();
        }
        traffic->Release();
        return out;
    }
    template <class T>
    static T* Item(FChildTabDialog* page, int id) {
        return page ? qobject_cast<T*>(page->GetDlgItem(id)) : nullptr;
    }
    static void Type(QLineEdit* edit, const char* text) {
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QImage Shot(FParallelSourceDialog* dialog) {
        dialog->GetHandle()->resize(1000, 200);
        Settle();
        return dialog->GetHandle()->grab().toImage();
    }

    TLDesign* design_ = nullptr;
};

// The check for real: the design's view opens the dialog on its first roadway; its traffic is
// typed into the sheet, applied, the design remembered and calculated, and the roadway table
// shows the typed traffic.
TEST_F(ParallelSourceDialog, TypedTrafficIsAppliedCalculatedAndTabled) {
    FParallelBarrierView* view = OpenView(
        {.surface = PBTrench(), .roadways = {{40, 0.1}}, .locations = {{150, 5}, {-50, 5}}});
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(app_->IsCommandEnabled(kCmParallelRoadways));
    ASSERT_TRUE(view->EvCommand(kCmTableParallelVekRoadways));
    Settle();
    auto* table = FindView<FTableView>();
    ASSERT_NE(table, nullptr);
    auto& roadways = dynamic_cast<FPredefinedParallelRoadwayTable&>(table->GetTable());

    FParallelSourceDialog* dialog = OpenDialog(view);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->GetViewName(), "Parallel Roadways Input-D1");
    TLSource* source = dialog->GetSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->name_.str(), "W1");
    Save(Shot(dialog), "parallel_source_dialog_general.png");
    // The same design's dialog comes back rather than a second one.
    EXPECT_EQ(OpenDialog(view), dialog);
    EXPECT_EQ(ViewsOf<FParallelSourceDialog>().size(), 1u);

    dialog->SelectTab(1, false);
    Settle();
    TVbxSpreadSheet& traffic = dialog->GetTrafficSheet();
    EXPECT_TRUE(traffic.GetHandle()->isVisible());
    EXPECT_FALSE(dialog->GetSpreadSheet().GetHandle()->isVisible());
    EXPECT_EQ(Cell(traffic, 3, 0), "Speed (mph)");
    ASSERT_TRUE(app_->IsCommandEnabled(kCmAppendRow));
    dialog->AppendRow();
    dialog->AppendRow();
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_EQ(Cell(traffic, 1, 2), "Unknown");
    PasteRow(dialog, 1, "Auto\t2,000\t60\r");
    // The volume's thousands separator is left out.
    PasteRow(dialog, 2, "Heavy Truck\t1,200\r");
    TypeInto(traffic, 3, 2, "55");
    Save(Shot(dialog), "parallel_source_dialog_traffic.png");
    dialog->CmApply();
    EXPECT_FALSE(dialog->IsModified());
    const std::vector<FVehicleFlowStruct> flows = Flows(source);
    ASSERT_EQ(flows.size(), 2u);
    EXPECT_EQ(flows[0].vehicleType_, kAutomobiles);
    EXPECT_EQ(flows[0].hourlyVolume_, 2000);
    EXPECT_FLOAT_EQ(flows[0].hourlySpeed_.Value(), 60.0f);
    EXPECT_EQ(flows[1].vehicleType_, kHeavyTrucks);
    EXPECT_EQ(flows[1].hourlyVolume_, 1200);
    EXPECT_FLOAT_EQ(flows[1].hourlySpeed_.Value(), 55.0f);

    // The open roadway table heard of the new traffic (48) and shows it.
    std::string row;
    for (int32 i = roadways.HeaderRows(); i < roadways.Rows().Count(); ++i) {
        spreadstream out(0);
        roadways.Rows().At(i)->WriteCells(out);
        row += out.Str();
    }
    EXPECT_NE(row.find("2000 \t60 \t"), std::string::npos) << row;
    EXPECT_NE(row.find("1200 \t55 \t"), std::string::npos) << row;

    // Applied changes are the design's unremembered ones, then calculated.
    ASSERT_TRUE(view->VnIsDirty());
    ASSERT_TRUE(view->EvCommand(kCmParallelRemember));
    CheckWindows windows;
    boxes_->Clear();
    ASSERT_TRUE(view->EvCommand(kCmParallelCalculate));
    ASSERT_FALSE(boxes_->Boxes().empty());
    EXPECT_EQ(boxes_->Boxes().back().text, "Process completed successfully");
    EXPECT_EQ(design_->calculationStatus_, kTLResultsValid);
}

TEST_F(ParallelSourceDialog, GeneralPageAndNotes) {
    FParallelBarrierView* view = OpenView({.surface = PBTrench(), .roadways = {{40, 0}}});
    ASSERT_NE(view, nullptr);
    FParallelSourceDialog* dialog = OpenDialog(view);
    ASSERT_NE(dialog, nullptr);
    TLSource* source = dialog->GetSource();
    ASSERT_NE(source, nullptr);
    FChildTabDialog* general = dialog->GetCurrentPage();
    ASSERT_NE(dynamic_cast<FParallelSourceGeometricsDialog*>(general), nullptr);
    auto* pavement = Item<QLineEdit>(general, 201);
    ASSERT_NE(pavement, nullptr);
    EXPECT_EQ(pavement->text().toStdString(), "Average");
    EXPECT_FALSE(Item<QLineEdit>(general, 203)->isEnabled());  // the sequence number
    Type(pavement, "DGAC");
    general->TransferObject(nullptr, tdGetData);
    EXPECT_EQ(source->pavementType_, kPavementDGAC);
    // A text that is none of the four names is Average.
    pavement->setText("dgac");
    general->TransferObject(nullptr, tdGetData);
    EXPECT_EQ(source->pavementType_, kPavementAverage);
    pavement->setText("Average");

    // Horiz beyond its range is refused; its lowest value is taken.
    auto* horiz = Item<QLineEdit>(general, 206);
    Type(horiz, "999999.5");
    EXPECT_FALSE(dialog->PageFieldsValid());
    boxes_->Clear();
    Type(horiz, "-99999");
    EXPECT_TRUE(dialog->PageFieldsValid());
    dialog->CmApply();
    FPoint* point = nullptr;
    ASSERT_EQ(source->points_.Get(point, 0, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(point->x_.Value(), -99999.0f);
    point->Release();

    // The point sheet's row commands give a roadway no second point.
    EXPECT_FALSE(app_->IsCommandEnabled(kCmAppendRow));
    dialog->AppendRow();
    dialog->InsertRow();
    EXPECT_EQ(source->points_.GetNum(), 1);

    // A note longer than the edit takes stays whole unless it is edited.
    const std::string longNote(300, 'n');
    source->notes_ = longNote;
    dialog->SelectTab(2, false);
    Settle();
    FChildTabDialog* notes = dialog->GetCurrentPage();
    ASSERT_NE(dynamic_cast<FParallelSourceNotesDialog*>(notes), nullptr);
    notes->TransferObject(nullptr, tdGetData);
    EXPECT_EQ(source->notes_.str(), longNote);
    auto* edit = Item<QPlainTextEdit>(notes, 202);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "short");
    notes->TransferObject(nullptr, tdGetData);
    EXPECT_EQ(source->notes_.str(), "short");
}

TEST_F(ParallelSourceDialog, TrafficPageFollowsTheEntryType) {
    FParallelBarrierView* view = OpenView({.surface = PBTrench(), .roadways = {{40, 0}}});
    ASSERT_NE(view, nullptr);
    SetEntryType(kEntryLdn);
    FParallelSourceDialog* dialog = OpenDialog(view);
    ASSERT_NE(dialog, nullptr);
    std::string caption;
    dialog->GetTabStrip().GetProp(kTabCaption, caption, 1);
    EXPECT_EQ(caption, "Ldn");
    dialog->SelectTab(1, false);
    Settle();
    auto* page = dynamic_cast<FParallelSourceTrafficChildTabDialog*>(dialog->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetTotalEdit(), nullptr);
    EXPECT_NE(page->GetDlgItem(211), nullptr);
    TVbxSpreadSheet& traffic = dialog->GetTrafficSheet();
    std::vector<bool> shown(13, false);
    shown[0] = shown[1] = shown[6] = shown[7] = shown[8] = true;
    EXPECT_EQ(ShownColumns(traffic), shown);
    // Only the standard vehicles and "Unknown": the run defines no user vehicles.
    traffic.SetProp(kSsCol, 1);
    traffic.SetProp(kSsRow, 1);
    EXPECT_EQ(traffic.GetPropText(kSsComboList),
              "Auto\tMedium Truck\tHeavy Truck\tBuses\tMotorcycle\tUnknown\t");
    // A user vehicle defined in the run joins them when the views are told (46).
    FEmission* emission = Doc()->GetEmission();
    ASSERT_NE(emission, nullptr);
    auto* user = new FEmissionElementStruct();
    user->vehicleType_ = kUser1 + 1;
    user->emission_.similarType_ = kHeavyTrucks;
    ASSERT_EQ(user->Assign(Doc()->GetDatabase()), PtOK);
    ASSERT_EQ(user->Store(), PtOK);
    ASSERT_EQ(emission->elements_.Append(user), PtOK);
    ASSERT_EQ(emission->Store(), PtOK);
    user->Release();
    emission->Release();
    Doc()->Notify<vnUserVehiclesChanged>(ViewNotificationStruct{});
    traffic.SetProp(kSsCol, 1);
    traffic.SetProp(kSsRow, 1);
    EXPECT_EQ(traffic.GetPropText(kSsComboList),
              "Auto\tMedium Truck\tHeavy Truck\tBuses\tMotorcycle\tUser2\tUnknown\t");

    // A share within 0 to 100 is stored; one typed beyond is refused by its cell.
    dialog->AppendRow();
    TypeInto(traffic, 6, 1, "70");
    EXPECT_EQ(Cell(traffic, 6, 1), "70");
    TypeInto(traffic, 6, 1, "70000");
    EXPECT_EQ(Cell(traffic, 6, 1), "70");
    // An editor still open with the refused text is left with Escape (Escape in the sheet
    // itself would be the dialog's Exit).
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        QTest::keyClick(editor, Qt::Key_Escape);
        Settle();
    }
    Type(qobject_cast<QLineEdit*>(page->GetDlgItem(211)), "24000");
    dialog->CmApply();
    TLSource* source = dialog->GetSource();
    const std::vector<FVehicleFlowStruct> flows = Flows(source);
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_EQ(flows[0].ldnDayPercent_, 70);
    FTrafficChoice* choice = nullptr;
    ASSERT_EQ(source->traffic_.Get(choice), PtOK);
    EXPECT_EQ(choice->ldnAdt_, 24000);
    choice->Release();

    // The run switched to Lden while the tab is shown: the tab and its page follow (50).
    SetEntryType(kEntryLden);
    Doc()->Notify<vnPreferencesChanged>();
    Settle();
    dialog->GetTabStrip().GetProp(kTabCaption, caption, 1);
    EXPECT_EQ(caption, "Lden");
    page = dynamic_cast<FParallelSourceTrafficChildTabDialog*>(dialog->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->GetDlgItem(210), nullptr);
    EXPECT_TRUE(ShownColumns(traffic)[12]);
    EXPECT_FALSE(ShownColumns(traffic)[6]);
    // Deleting the row removes the flow at once.
    TVbxSpreadSheet& s = traffic;
    s.SetProp(kSsCol, 0);
    s.SetProp(kSsCol2, -1);
    s.SetProp(kSsRow, 1);
    s.SetProp(kSsRow2, 1);
    s.SetProp(kSsAction, kSsActionSelectBlock);
    dialog->DeleteRow();
    EXPECT_TRUE(Flows(source).empty());
    dialog->CmApply();
}

// Nothing is made or left in the run without a design, by a new roadway never applied, or by
// Delete beyond the roadway and what it owns.
TEST_F(ParallelSourceDialog, LeavesNothingBehindAndDeletesOnlyTheRoadway) {
    FParallelBarrierView* view =
        OpenView({.surface = PBTrench(), .roadways = {{40, 0}, {60, 0}}, .locations = {{150, 5}}});
    ASSERT_NE(view, nullptr);
    const long choices = TrafficChoicesInRun();
    // An unbound dialog has no roadway to show or apply.
    auto* unbound = ShowParallelSourceDialog(*Doc(), nullptr);
    ASSERT_NE(unbound, nullptr);
    Settle();
    EXPECT_EQ(unbound->GetSource(), nullptr);
    EXPECT_STREQ(unbound->GetViewName(), "Parallel Roadways Input");
    EXPECT_EQ(TrafficChoicesInRun(), choices);

    // A new roadway of the design, let go without Apply, takes its traffic with it.
    FParallelSourceDialog* dialog = OpenDialog(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog, unbound);
    dialog->CmNew();
    ASSERT_NE(dialog->GetSource(), nullptr);
    EXPECT_EQ(dialog->GetSource()->design_.GetId(), design_->GetId());
    EXPECT_EQ(TrafficChoicesInRun(), choices + 1);
    ASSERT_TRUE(unbound->OpenForDesign(design_));
    EXPECT_STREQ(unbound->GetViewName(), "Parallel Roadways Input-D1");
    dialog->SelectObjectAt(0, false);
    EXPECT_EQ(TrafficChoicesInRun(), choices);

    // Delete: the roadway leaves the design with its point and traffic; the design stays.
    ASSERT_EQ(dialog->GetSource()->name_.str(), "W1");
    boxes_->Clear();
    boxes_->QueueAnswer(IDYES);
    dialog->CmDelete();
    Settle();
    EXPECT_EQ(design_->sources_.GetNum(), 1);
    EXPECT_EQ(TrafficChoicesInRun(), choices - 1);
    EXPECT_FALSE(design_->IsDeleted());
    ASSERT_EQ(Doc()->GetDatabase()->Reread(design_), PtOK);
    EXPECT_EQ(design_->sources_.GetNum(), 1);
    EXPECT_EQ(design_->receivers_.GetNum(), 1);
    EXPECT_EQ(design_->surfaces_.GetNum(), 1);
    ASSERT_NE(dialog->GetSource(), nullptr);
    EXPECT_EQ(dialog->GetSource()->name_.str(), "W2");
}

}  // namespace
}  // namespace vek::test

namespace vek::test {
namespace {

// The Parallel Barriers menu and the Tables menu's parallel-barrier items answer from the
// design's own Roadways dialog and from a table opened in its view as they do from the view:
// what the view enables stays enabled, unless the window answers the item itself.
TEST_F(ParallelSourceDialog, TheDesignsMenusAnswerFromItsDialogAndTables) {
    FParallelBarrierView* view = OpenView(
        {.surface = PBTrench(), .roadways = {{40, 0.1}}, .locations = {{150, 5}, {-50, 5}}});
    ASSERT_NE(view, nullptr);
    const uint32 items[] = {
        kCmParallelRemember,         kCmParallelRememberAs,        kCmParallelRoadways,
        kCmParallelCrossSection,     kCmParallelLocations,         kCmParallelCalculate,
        kCmTableParallelVekRoadways, kCmTableParallelCrossSection, kCmTableParallelLocations};
    auto activate = [](TWindow* window) {
        QWidget* w = window->GetHandle();
        while (w && !qobject_cast<QMdiSubWindow*>(w)) w = w->parentWidget();
        ASSERT_NE(w, nullptr);
        static_cast<QMdiSubWindow*>(w)->mdiArea()->setActiveSubWindow(
            static_cast<QMdiSubWindow*>(w));
        window->GetHandle()->setFocus();
        Settle();
    };
    activate(view);
    std::vector<uint32> fromView;
    for (uint32 id : items)
        if (app_->IsCommandEnabled(id)) fromView.push_back(id);
    ASSERT_GE(fromView.size(), 6u);

    FParallelSourceDialog* dialog = OpenDialog(view);
    ASSERT_NE(dialog, nullptr);
    activate(view);
    ASSERT_TRUE(app_->RouteCommand(kCmTableParallelLocations));
    Settle();
    auto* table = FindView<FTableView>();
    ASSERT_NE(table, nullptr);
    const std::pair<TWindow*, const char*> windows[] = {{dialog, "the Roadways dialog"},
                                                        {table->GetWindow(), "the table"}};
    for (const auto& [window, what] : windows) {
        activate(window);
        for (uint32 id : fromView) {
            if (window->HandlesCommand(id)) continue;  // the window's own answer
            EXPECT_TRUE(app_->IsCommandEnabled(id)) << id << " greyed in " << what;
        }
    }
}

}  // namespace
}  // namespace vek::test

namespace vek::test {
namespace {

// A new roadway or analysis location of a design, from its dialog's New or from the view's
// command that starts one by mouse, on a disk that fails at each write in turn (the engine
// keeping its transaction or losing it): the user is told once, nothing is started, and the
// run's file, saved again, holds what it held before.
TEST_F(ParallelSourceDialog, ANewMemberOnAFullDiskIsToldOnceAndLeavesTheRunAsItWas) {
    FParallelBarrierView* view =
        OpenView({.surface = PBTrench(), .roadways = {{40, 0}}, .locations = {{150, 5}}});
    ASSERT_NE(view, nullptr);
    auto save = [this] {
        Doc()->SetDirty(true);
        app_->GetDocManager()->CmFileSave();
        Settle();
        ASSERT_FALSE(Doc()->IsDirty());
    };
    auto rows = [this] { return StoredRowsById(Doc()->GetDatabase()->GetDirectory()); };
    struct Case {
        const char* what;
        std::function<PtObject*()> act;  // the command; what it started
        std::function<void()> unwind;    // the member it started let go
    };
    FParallelSourceDialog* roadways = OpenDialog(view);
    ASSERT_NE(roadways, nullptr);
    ASSERT_TRUE(view->EvCommand(kCmParallelLocations));
    Settle();
    ASSERT_FALSE(ViewsOf<FParallelReceiverDialog>().empty());
    FParallelReceiverDialog* locations = ViewsOf<FParallelReceiverDialog>().back();
    const Case cases[] = {
        {"New in the roadway dialog",
         [&]() -> PtObject* {
             roadways->CmNew();
             return roadways->GetSource();
         },
         [&] { roadways->SelectObjectAt(0, false); }},
        {"New in the location dialog",
         [&]() -> PtObject* {
             locations->CmNew();
             return locations->GetLocation();
         },
         [&] { locations->SelectObjectAt(0, false); }},
        {"a roadway by mouse",
         [&]() -> PtObject* {
             view->EvCommand(kCmNewParallelRoadway);
             return view->GetInputObject();
         },
         [&] { view->EvCommand(kCmNewParallelRoadway); }},
        {"a location by mouse",
         [&]() -> PtObject* {
             view->EvCommand(kCmNewParallelLocation);
             return view->GetInputObject();
         },
         [&] { view->EvCommand(kCmNewParallelLocation); }},
    };
    PtBase* db = Doc()->GetDatabase();
    for (const Case& c : cases)
        for (const bool lose : {false, true}) {
            bool through = false;
            for (long at = 0; at < 50 && !through; ++at) {
                SCOPED_TRACE(std::string(c.what) + (lose ? ", transaction lost" : "") +
                             ", failing at write " + std::to_string(at));
                save();
                const auto before = rows();
                boxes_->Clear();
                db->FailWritesAfter(at, PtErrDiskFull, lose);
                PtObject* started = c.act();
                db->FailWritesAfter(-1);
                Settle();
                // Told of a failure: nothing was started; else the member it started.
                through = boxes_->Boxes().empty();
                EXPECT_EQ(started != nullptr, through);
                if (!through) {
                    const std::string told = ToldBoxes(*boxes_);
                    ASSERT_EQ(boxes_->Boxes().size(), 1u) << told;
                    EXPECT_NE(told.find("disk is full"), std::string::npos) << told;
                }
                if (started) c.unwind();
                Settle();
                boxes_->Clear();
                save();
                EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
                if (!through) {
                    EXPECT_EQ(RowDifferences(rows(), before), "");
                }
            }
            EXPECT_TRUE(through) << c.what << " never got through";
        }
}

}  // namespace
}  // namespace vek::test
