// The traffic input dialog and the user-defined vehicle dialog in the program: the sample run
// opened with File Open, the dialogs opened from their commands and edited with synthetic
// input; pictures in screenshots/.
#include "dialogs/trfctdlg.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>

#include "dialogs/emisdlg.h"
#include "dialogs/inputfixture.h"
#include "dialogs/rodwydlg.h"
#include "nobject/prefer.h"
#include "resources/ids.h"
#include "scrnenty/planenty.h"

namespace vek::test {
namespace {

// Counts the traffic and vehicle notifications, and answers a selection request with the
// entities it is given, as a plan view answers with its selection (the plan view's own answer
// is tested with the plan view).
class Listener : public TView {
public:
    // Registers one handler per notification. The first three only count, so a test learns how
    // often the dialogs told the views; the last also plays the plan view's part. Make the
    // listener after the run is opened, because it is a view of that document.
    explicit Listener(TDocument& doc) : TView(doc) {
        Responses().On<vnTrafficChanged>([this](const TrafficChoiceNotificationStruct&) {
            ++traffic;
            return true;
        });
        Responses().On<vnParallelTrafficChanged>(
            [this](const ParallelTrafficChoiceNotificationStruct& s) {
                ++parallel;
                // Kept for an identity check only; the test itself holds the source while it
                // compares.
                parallelSource = s.source;
                return true;
            });
        Responses().On<vnUserVehiclesChanged>([this](const ViewNotificationStruct&) {
            ++vehicles;
            return true;
        });
        Responses().On<vnQueryPlanSelection>([this](const PlanSelectionQueryStruct& q) {
            ++requests;
            // The request is counted in any case, but it is answered only when the reply is meant
            // for the traffic dialogs and something is selected.
            if (q.replyCode == vnPlanSelectionToTraffic && !selection.empty()) {
                SelectionNotification answer;
                answer.entities = &selection;
                // Passed back from the question, so that with two traffic dialogs open the answer
                // can be matched to the one that asked.
                answer.requester = q.requester;
                answer.activeOrder = 0xFFFFFFFFu;  // after any plan view of the run
                GetDocument().Notify<vnPlanSelectionToTraffic>(answer, this);
            }
            return true;
        });
    }
    const char* GetViewName() override { return "Listener"; }
    // These are running totals that are not reset between steps: after a second Apply in the same
    // test, traffic is 2, not 1.
    int traffic = 0, parallel = 0, vehicles = 0, requests = 0;
    TLSource* parallelSource = nullptr;
    // Not owned. The entities are locals of the test, so the list has to be emptied before they
    // go.
    std::vector<FScreenEntity*> selection;
};

// Opens the dialogs through their menu commands and fetches stored objects. Objects returned by
// PointAt and FirstRoadway carry a reference that the caller must release.
class TrafficDialogs : public InputDialogTest {
protected:
    FTrafficDialog* OpenTraffic() { return OpenWith<FTrafficDialog>(kCmInputTraffic); }
    template <class T>
    static T* Item(FChildTabDialog* page, int id) {
        // A missing page, a missing control and a control of another class all give null, so one
        // null check in the test covers the three cases.
        return page ? qobject_cast<T*>(page->GetDlgItem(id)) : nullptr;
    }
    // The index counts from 0 while point numbers count from 1: index 2 gives point 3.
    static FRoadPoint* PointAt(FRoadway* roadway, long i) {
        FRoadPoint* p = nullptr;
        EXPECT_EQ(roadway->points_.Get(p, i, PtSTART), PtOK);
        return p;
    }
    // Null when the first member is no roadway, so callers check the result before they use it.
    FRoadway* FirstRoadway() {
        FRoadwayAllSet set(Doc()->GetDatabase());
        PtObject* o = nullptr;
        EXPECT_EQ(set.GetMember(o, 0, PtSTART), PtOK);
        return dynamic_cast<FRoadway*>(o);
    }
    // A road of six points 500 apart, which makes five segments. Its name shows up later in the
    // names of the segments' own copies, such as "Main::3".
    static SampleStudy MainRoad() {
        SampleStudy study = SampleRunOfEveryKind();
        study.roadways.front().name = "Main";
        study.roadways.front().points = {{0, 0, 0},    {500, 0, 0},  {1000, 0, 0},
                                         {1500, 0, 0}, {2000, 0, 0}, {2500, 0, 0}};
        // Types 5 and 7 are User1 and User3; type 6, User2, is left out so that the type lists
        // have a gap to skip. The second number is the similar type: 1 is Medium Truck.
        study.userVehicles = {{5, 1, 0, 0, 0}, {7, 2, 0, 0, 0}};
        return study;
    }
};

// Follows one choice from its creation through two Applies, in feet and in metric units, and then
// checks which columns each tab shows. The steps build on each other: later counts and cell texts
// depend on the earlier edits.
TEST_F(TrafficDialogs, EveryCommandOpensAnotherDialogWhoseApplyTellsTheViews) {
    Open(MainRoad());
    Listener listener(*Doc());
    FTrafficDialog* first = OpenTraffic();
    FTrafficDialog* second = OpenTraffic();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(ViewsOf<FTrafficDialog>().size(), 2u);
    // The run holds only segments' own copies: the dialog starts on a new shared choice.
    FTrafficChoice* choice = first->GetChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->segmentOwned_, 0);
    // Only the fixed start of the generated name is compared.
    EXPECT_EQ(choice->name_.str().substr(0, 7), "traffic");
    // The new choice is not listed before it is applied; after the first Apply the other dialog's
    // list counts 1.
    EXPECT_EQ(first->GetNameList()->Count(), 0);
    TVbxSpreadSheet& sheet = first->GetSpreadSheet();
    const char* types[] = {"Auto", "Medium Truck", "Heavy Truck", "Buses", "Motorcycle"};
    // Row 0 holds the headings, so sheet row 1 is flow 0.
    for (int32 row = 1; row <= 5; ++row) EXPECT_EQ(Cell(sheet, 1, row), types[row - 1]);
    EXPECT_EQ(Cell(sheet, 3, 0), "Speed (mph)");
    // User vehicles 1 and 3 are defined: the type cells offer them between the standard ones
    // and "Unknown".
    EXPECT_EQ(VehicleTypeChoices(*Doc()),
              "Auto\tMedium Truck\tHeavy Truck\tBuses\tMotorcycle\tUser1\tUser3\tUnknown\t");

    // Apply when clean sends nothing; after an edit it sends 47 once.
    EXPECT_TRUE(first->VnCommit(false));
    EXPECT_EQ(listener.traffic, 0);
    // Arguments are column, then row: column 2 is the hourly volume and row 1 is Auto, which is
    // why flow 0 is checked for 1200 below.
    TypeInto(sheet, 2, 1, "1200");
    EXPECT_TRUE(first->IsModified());
    Click(first, kIdApplyButton);
    EXPECT_FALSE(first->IsModified());
    EXPECT_EQ(listener.traffic, 1);
    EXPECT_EQ(listener.parallel, 0);
    FVehicleFlowStruct* autos = nullptr;
    ASSERT_EQ(choice->flows_.Get(autos, 0, PtSTART), PtOK);
    EXPECT_EQ(autos->hourlyVolume_, 1200);
    autos->Release();
    // The stored choice is shared: the other dialog lists it once its list is reloaded.
    EXPECT_TRUE(second->VnRevert(false));
    EXPECT_EQ(second->GetNameList()->Count(), 1);

    // Metric: 100 km/h typed is stored as about 62.14 mph and shown as 100.00.
    Doc()->Notify<vnUnitsChanging>();
    // The units change between the two notifications, so views hear the first while the old units
    // still hold and the second once the new ones do.
    Doc()->units = 1;
    Doc()->Notify<vnUnitsChanged>();
    Settle();
    EXPECT_EQ(Cell(sheet, 3, 0), "Speed (km/h)");
    TypeInto(sheet, 3, 2, "100");
    Click(first, kIdApplyButton);
    FVehicleFlowStruct* medium = nullptr;
    ASSERT_EQ(choice->flows_.Get(medium, 1, PtSTART), PtOK);
    // 100 / 1.609344 = 62.137: speeds are stored in mph whatever units the run shows.
    EXPECT_NEAR(medium->hourlySpeed_.Value(), 62.137f, 1e-2);
    medium->Release();
    // Without this the cell could still hold the typed "100"; "100.00" shows that the text was
    // made from the stored speed.
    EXPECT_TRUE(first->VnRevert(false));  // the rows read again
    EXPECT_EQ(Cell(sheet, 3, 2), "100.00");
    // Only the two Applies count; the change of units and the reverts sent no traffic
    // notification.
    EXPECT_EQ(listener.traffic, 2);

    // Notes hide every column, rows headings too; Assignment leaves the sheet as it was.
    first->SelectTab(4, false);
    Settle();
    // Thirteen entries: column 0 for the row headings and the twelve cells of a flow.
    EXPECT_EQ(ShownColumns(sheet), std::vector<bool>(13, false));
    // Reached from Notes, so the columns are still hidden; from another tab they would be as that
    // tab left them.
    first->SelectTab(5, false);
    Settle();
    EXPECT_EQ(ShownColumns(sheet), std::vector<bool>(13, false));
    first->SelectTab(1, false);
    Settle();
    std::vector<bool> shown(13, false);
    // Beside the headings and the vehicle type, this tab shows columns 4 and 5, the percentage and
    // its speed.
    shown[0] = shown[1] = shown[4] = shown[5] = true;
    EXPECT_EQ(ShownColumns(sheet), shown);
    first->GetParent()->GetHandle()->resize(1000, 260);
    Settle();
    Save(first->GetHandle()->grab().toImage(), "traffic.png");
}

// The button sends a selection request, the listener answers with its entities, and the dialog,
// once the user confirms, gives each selected segment its own copy of the applied choice. A
// segment's traffic hangs on its first point, so the test looks at points 3 and 5.
TEST_F(TrafficDialogs, AssignmentGivesTheSelectedSegmentsPrivateCopies) {
    Open(MainRoad());
    Listener listener(*Doc());
    FTrafficDialog* dialog = OpenTraffic();
    FTrafficDialog* other = OpenTraffic();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(other, nullptr);
    // Row 3 is Heavy Truck; the 75 is looked for in flow 2 of each copy below.
    TypeInto(dialog->GetSpreadSheet(), 2, 3, "75");
    Click(dialog, kIdApplyButton);
    FTrafficChoice* choice = dialog->GetChoice();
    ASSERT_TRUE(choice->IsStored());

    FRoadway* roadway = FirstRoadway();
    ASSERT_NE(roadway, nullptr);
    FRoadPoint* p3 = PointAt(roadway, 2);
    FRoadPoint* p4 = PointAt(roadway, 3);
    FRoadPoint* p5 = PointAt(roadway, 4);
    FRoadPoint* p6 = PointAt(roadway, 5);
    ASSERT_EQ(p3->number_, 3);
    ASSERT_EQ(p5->number_, 5);
    FTrafficChoice* old = nullptr;
    ASSERT_EQ(p3->traffic_.Get(old), PtOK);
    // Only the id is kept and the reference is dropped, so the test does not hold on to the old
    // copy whose removal it checks by loading that id.
    const PtObjectId oldId = old->GetId();
    old->Release();
    // Point 5 refers to the shared choice of another name: it keeps existing.
    PtHolder<FTrafficChoice> shared(new FTrafficChoice());
    shared->name_ = "Shared";
    ASSERT_EQ(shared->Assign(Doc()->GetDatabase()), PtOK);
    ASSERT_EQ(shared->Store(), PtOK);
    // Replaces the point's own copy in memory; the Store below writes the new reference to the
    // database.
    p5->traffic_ = shared.get();
    ASSERT_EQ(p5->Store(), PtOK);

    FReceiverAllSet receivers(Doc()->GetDatabase());
    PtObject* r = nullptr;
    ASSERT_EQ(receivers.GetMember(r, 0, PtSTART), PtOK);
    auto* receiver = dynamic_cast<FReceiver*>(r);
    FPoint* spot = nullptr;
    ASSERT_EQ(receiver->points_.Get(spot, 0, PtSTART), PtOK);
    FRoadwayScreenEntity segment3(FPointOnDemand(p3), FPointOnDemand(p4), roadway, 0);
    FRoadwayScreenEntity segment5(FPointOnDemand(p5), FPointOnDemand(p6), roadway, 0);
    FReceiverScreenEntity place(receiver, FPointOnDemand(spot));
    // The receiver stands between the segments on purpose: it must be passed over without ending
    // the loop before segment 5.
    listener.selection = {&segment3, &place, &segment5};

    dialog->SelectTab(5, false);
    Settle();
    boxes_->Clear();
    // Queued before the click, because the question comes up while the click is being handled.
    boxes_->QueueAnswer(IDYES);
    const std::size_t views = Doc()->Views().size();
    Click(dialog->GetCurrentPage(), kIdAssignTraffic);
    EXPECT_EQ(listener.requests, 1);
    EXPECT_EQ(Doc()->Views().size(), views);  // the program's command 66 was not given
    // Only the dialog whose button was pressed asked and assigned.
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Assign Traffic Choice");
    for (FRoadPoint* p : {p3, p5}) {
        FTrafficChoice* t = nullptr;
        ASSERT_EQ(p->traffic_.Get(t), PtOK);
        // Roadway name, two colons and point number: "Main::3" and "Main::5".
        EXPECT_EQ(t->name_.str(), "Main::" + std::to_string(p->number_));
        EXPECT_EQ(t->segmentOwned_, 1);
        EXPECT_EQ(t->flows_.GetNum(), 5);
        FVehicleFlowStruct* heavy = nullptr;
        ASSERT_EQ(t->flows_.Get(heavy, 2, PtSTART), PtOK);
        EXPECT_EQ(heavy->hourlyVolume_, 75);
        heavy->Release();
        t->Release();
    }
    PtObject* gone = nullptr;
    // Point 3's former private copy has been deleted, whereas the shared choice that point 5
    // referred to still loads.
    EXPECT_NE(Doc()->GetDatabase()->Load(oldId, gone), PtOK);
    PtObject* kept = nullptr;
    ASSERT_EQ(Doc()->GetDatabase()->Load(shared->GetId(), kept), PtOK);
    kept->Release();
    // The copies are no entries of the name lists.
    EXPECT_TRUE(dialog->VnRevert(false));
    EXPECT_EQ(dialog->GetNameList()->Count(), 2);  // the applied choice and "Shared"
    // The entities were declared after the listener and so are destroyed first; clearing the list
    // keeps it from holding pointers to them.
    listener.selection.clear();
    spot->Release();
    receiver->Release();
    for (FRoadPoint* p : {p3, p4, p5, p6}) p->Release();
    roadway->Release();
}

// The dialog opens as usual and is then switched to the traffic of one parallel barrier source.
// From then on Apply reports through the parallel notification, with that source, and not through
// the ordinary one.
TEST_F(TrafficDialogs, ParallelSourceModeShowsOnePageAndSends48) {
    Open(MainRoad());
    Listener listener(*Doc());
    PtBase* db = Doc()->GetDatabase();
    PtHolder<TLDesign> design(new TLDesign());
    design->name_ = "PB1";
    ASSERT_EQ(design->Assign(db), PtOK);
    ASSERT_EQ(design->Store(), PtOK);
    PtHolder<FPreferences> preferences = Doc()->GetPreferences();
    PtHolder<TLSource> source(preferences->NewTLSource(design.get(), nullptr));
    preferences.reset();
    ASSERT_TRUE(source);
    ASSERT_EQ(source->Assign(db), PtOK);
    ASSERT_EQ(source->Store(), PtOK);
    FTrafficChoice* own = nullptr;
    // A new source already comes with a traffic choice, so the test only names and stores it.
    ASSERT_EQ(source->traffic_.Get(own), PtOK);
    own->name_ = "PB1::Source1";
    ASSERT_EQ(own->Store(), PtOK);

    FTrafficDialog* dialog = OpenTrafficDialog(*Doc());
    ASSERT_NE(dialog, nullptr);
    dialog->ShowParallelSourceTraffic(own, design.get(), source.get());
    own->Release();
    Settle();
    EXPECT_EQ(std::string(dialog->GetViewName()), "Parallel Barrier Traffic Input-PB1");
    EXPECT_EQ(dialog->GetTabStrip().GetPropInt(kTabCount), 1);
    auto* combo = Item<QComboBox>(dialog->GetCurrentPage(), kIdNameCombo);
    ASSERT_NE(combo, nullptr);
    // The choice is fixed by the source: its name is shown but no other can be picked, and New and
    // Delete are off as well.
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(combo->currentText().toStdString(), "PB1::Source1");
    EXPECT_FALSE(dialog->GetDlgItem(kIdNewButton)->isEnabled());
    EXPECT_FALSE(dialog->GetDlgItem(kIdDeleteButton)->isEnabled());
    TypeInto(dialog->GetSpreadSheet(), 2, 1, "300");
    Click(dialog, kIdApplyButton);
    EXPECT_EQ(listener.parallel, 1);
    EXPECT_EQ(listener.parallelSource, source.get());
    EXPECT_EQ(listener.traffic, 0);
    // Checked again because Apply must not switch the button back on.
    EXPECT_FALSE(dialog->GetDlgItem(kIdNewButton)->isEnabled());
}

TEST_F(TrafficDialogs, UserVehiclesApplyOnceAndTheListsFollow) {
    SampleStudy study = MainRoad();
    // Only User1 is defined here, so that User3 can be added through the dialog.
    study.userVehicles = {{5, 1, 0, 0, 0}};
    Open(study);
    Listener listener(*Doc());
    auto* dialog = OpenWith<FEmissionDialog>(kCmUserVehicles);
    ASSERT_NE(dialog, nullptr);
    // Unlike the traffic command, this one brings back the dialog that is already open.
    EXPECT_EQ(OpenWith<FEmissionDialog>(kCmUserVehicles), dialog);
    TVbxSpreadSheet& sheet = dialog->GetSpreadSheet();
    const char* slotNames[] = {"User1", "User2", "User3", "User4"};
    for (int32 row = 1; row <= 4; ++row) EXPECT_EQ(Cell(sheet, 1, row), slotNames[row - 1]);
    EXPECT_EQ(Cell(sheet, 2, 1), "Medium Truck");
    // A slot without a definition still has its row, with "Unknown" as its similar type.
    EXPECT_EQ(Cell(sheet, 2, 2), "Unknown");
    EXPECT_FALSE(dialog->GetDlgItem(kIdNewButton)->isEnabled());
    EXPECT_FALSE(dialog->GetDlgItem(kIdDeleteButton)->isEnabled());
    TCommandEnabler insert(kCmInsertRow);
    dialog->EvCommandEnable(insert);
    EXPECT_FALSE(insert.GetEnabled());

    // Opened before the edit, so its type list can offer User3 only by following the change.
    FRoadwayDialog* roadways = OpenWith<FRoadwayDialog>(kCmInputRoadways);
    ASSERT_NE(roadways, nullptr);
    EXPECT_TRUE(dialog->VnCommit(false));
    EXPECT_EQ(listener.vehicles, 0);
    // User3 takes the heavy trucks' behaviour and a minimum level of 52.5.
    TypeInto(sheet, 3, 3, "52.5");
    TypeInto(sheet, 2, 3, "Heavy Truck");
    Click(dialog, kIdApplyButton);
    // Two cells were changed, but one Apply sends one notification.
    EXPECT_EQ(listener.vehicles, 1);
    EXPECT_TRUE(dialog->VnRevert(false));  // the rows read again
    EXPECT_EQ(Cell(sheet, 3, 3), "52.500000");
    EXPECT_EQ(Cell(sheet, 2, 3), "Heavy Truck");
    EXPECT_EQ(VehicleTypeChoices(*Doc()),
              "Auto\tMedium Truck\tHeavy Truck\tBuses\tMotorcycle\tUser1\tUser3\tUnknown\t");
    // The combo list is read for the cell chosen by column and row, so both are set first.
    roadways->GetTrafficSheet().SetProp(kSsCol, int32{1});
    roadways->GetTrafficSheet().SetProp(kSsRow, int32{1});
    EXPECT_NE(roadways->GetTrafficSheet().GetPropText(kSsComboList).find("User3"),
              std::string::npos);
    // A similar type in other case is none.
    FEmissionElementStruct e;
    dialog->ParseRow("User2\theavy truck\t1\t2\t3", &e);
    EXPECT_EQ(e.vehicleType_, 6);
    // The comparison is exact, so "heavy truck" matches no type. The cells after it are still
    // read: the last one, 3, arrives as the slope.
    EXPECT_EQ(e.emission_.similarType_, kNoVehicleType);
    EXPECT_FLOAT_EQ(e.emission_.slope_, 3.0f);
    dialog->GetParent()->GetHandle()->resize(900, 220);
    Settle();
    Save(dialog->GetHandle()->grab().toImage(), "emission.png");
}

}  // namespace
}  // namespace vek::test
