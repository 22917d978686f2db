// What the input dialog base does around every concrete dialog, in the program: the page's
// fields checked before anything leaves the page, one dialog at a time holding unapplied
// changes, Delete taking what the object owns, and help at the dialog's own page.
#include "dialogs/sgcntdlg.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "app/kelvimp.h"
#include "dialogs/barrrdlg.h"
#include "dialogs/bldngdlg.h"
#include "dialogs/contdlg.h"
#include "dialogs/elevdlg.h"
#include "dialogs/grndzdlg.h"
#include "dialogs/recvrdlg.h"
#include "dialogs/inputdialogfixture.h"
#include "dialogs/rodwydlg.h"
#include "dialogs/treedilg.h"
#include "dialogs/validtrs.h"
#include "platform/owl/help.h"
#include "platform/owl/qtuiservices.h"
#include "support/storedrows.h"
#include "tables/tbltpl.h"
#include "tables/tblview.h"
#include "views/planview.h"

namespace vek::test {
namespace {

// A page with the name combo and one height field of range 0 to 100 ft.
DialogResource HeightPageTemplate() {
    return DialogResource{26299,
                          "",
                          false,
                          515,
                          35,
                          "Arial",
                          8,
                          {{kIdNameCombo, ControlKind::ComboBox, "", 30, 4, 120, 60},
                           {209, ControlKind::Static, "Height", 160, 6, 40, 10},
                           {203, ControlKind::Edit, "", 200, 4, 50, 12}}};
}

class HeightPage : public FChildTabDialog {
public:
    HeightPage(TWindow* parent, const DialogResource& page)
        : FChildTabDialog(parent, page),
          height(this, 203, 11, 209, new FFloat32RangeValidator(0, 100, 11)) {}
    void SetCurrentObject(PtObject*, int) override {}
    int TransferObject(void*, TTransferDirection direction) override {
        return static_cast<int>(height.TransferValue(value, 0, direction));
    }
    FFloat32EditConverter height;
    Float32MetersFeet value{50};
};

// The terrain line dialog with a height field on its first page.
class CheckedLineDialog : public FElevationLineDialog {
public:
    explicit CheckedLineDialog(FZORDocument& doc)
        : TDialog(nullptr, kTerrainLineDialog), FElevationLineDialog(doc) {}
    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override {
        if (index != 0) return FElevationLineDialog::CreateTabPage(index, page);
        SetHiddenColumns(nullptr, 0);
        auto made = std::make_unique<HeightPage>(this, page_);
        heightPage = made.get();
        page = std::move(made);
    }
    HeightPage* heightPage = nullptr;

private:
    const DialogResource page_ = HeightPageTemplate();
};

class InputDialogBase : public ObjectDialogTest {
protected:
    long PointsInRun() { return PtAllSet<FNamedPoint>(Doc()->GetDatabase()).GetNum(); }
    int16 Depth() { return Doc()->GetDatabase()->GetTransactionDepth(); }
    std::string LastBox() { return boxes_->Boxes().empty() ? "" : boxes_->Boxes().back().text; }
    // The first four cells of a row, tab-separated.
    static std::string RowText(FSegContDialog* d, int32 row) {
        std::string text;
        for (int32 col = 1; col <= 4; ++col) text += Cell(d, col, row) + "\t";
        return text;
    }
    // The whole row selected, as a click on its heading does.
    static void SelectSheetRow(TVbxSpreadSheet& s, int32 row) {
        s.SetProp(kSsCol, 0);
        s.SetProp(kSsCol2, -1);
        s.SetProp(kSsRow, row);
        s.SetProp(kSsRow2, row);
        s.SetProp(kSsAction, kSsActionSelectBlock);
    }
};

TEST_F(InputDialogBase, ARefusedFieldStopsApplyTabNewRowNewAndAnotherObject) {
    OpenSample();
    auto* dialog = dynamic_cast<CheckedLineDialog*>(
        app_->GetDocManager()->InitView(new CheckedLineDialog(*Doc())));
    ASSERT_NE(dialog, nullptr);
    Settle();
    ASSERT_NE(dialog->heightPage, nullptr);
    auto* field = qobject_cast<QLineEdit*>(dialog->heightPage->height.GetHandle());
    EXPECT_EQ(field->text().toStdString(), "50.00");
    FElevationLine* line = dialog->GetLine();
    const long points = line->points_.GetNum();
    const int16 standing = Depth();

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "500");
    const std::string report = "Height (ft): Value not in range 0.000000 to 100.000000";
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"tab change", [&] { dialog->SelectTab(1, false); }},
        {"insert row", [&] { dialog->InsertRow(); }},
        {"append row", [&] { dialog->AppendRow(); }},
        {"New", [&] { Click(dialog, kIdNewButton); }},
        {"another object", [&] { EXPECT_FALSE(dialog->SelectObjectAt(0, true)); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        boxes_->Clear();
        step.act();
        Settle();
        EXPECT_EQ(LastBox(), report);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(dialog->GetCurrentTab(), 0);
        EXPECT_EQ(dialog->GetLine(), line);
        EXPECT_EQ(line->points_.GetNum(), points);
        EXPECT_EQ(Depth(), standing);
    }
    // Apply of a dirty dialog keeps the dialog dirty and its transaction open.
    TypeInto(dialog, 4, 1, "7");
    ASSERT_TRUE(dialog->IsModified());
    boxes_->Clear();
    Click(dialog, kIdApplyButton);
    EXPECT_EQ(LastBox(), report);
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_EQ(Depth(), standing + 1);
    // Corrected, the page lets go and Apply stores.
    field->selectAll();
    QTest::keyClicks(field, "75");
    boxes_->Clear();
    Click(dialog, kIdApplyButton);
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_FLOAT_EQ(dialog->heightPage->value.Value(), 75.0f);
    dialog->SelectTab(1, false);
    EXPECT_EQ(dialog->GetCurrentTab(), 1);
}

TEST_F(InputDialogBase, ANewRowIsTakenBackByARevert) {
    OpenSample();
    auto* dialog = OpenDialog<FElevationLineDialog>(kCmInputTerrainLines);
    ASSERT_NE(dialog, nullptr);
    const long points = dialog->GetLine()->points_.GetNum();
    const long stored = PointsInRun();
    const int16 standing = Depth();
    dialog->AppendRow();
    EXPECT_EQ(Depth(), standing + 1);  // begun before the point was stored
    EXPECT_EQ(dialog->GetLine()->points_.GetNum(), points + 1);
    EXPECT_EQ(PointsInRun(), stored + 1);
    EXPECT_TRUE(dialog->VnRevert(false));
    EXPECT_EQ(Depth(), standing);
    EXPECT_EQ(dialog->GetLine()->points_.GetNum(), points);
    EXPECT_EQ(PointsInRun(), stored);
}

// Delete Row is a change like any other, in every points sheet: the dialog's transaction begins
// before the point goes, so a revert brings it back; while another dialog holds unapplied
// changes and the user answers Cancel there, nothing is deleted and this dialog stays clean.
TEST_F(InputDialogBase, DeleteRowIsTakenBackByARevertAndStopsWhenRefused) {
    OpenSample();
    const auto terrain = [&] { return OpenDialog<FElevationLineDialog>(kCmInputTerrainLines); };
    const auto roadways = [&] { return OpenDialog<FRoadwayDialog>(kCmInputRoadways); };
    const struct {
        const char* kind;
        std::function<FSegContDialog*()> open;
    } kinds[] = {
        {"terrain line", terrain},
        {"roadway", roadways},
        {"barrier", [&] { return OpenDialog<FBarrierDialog>(kCmInputBarriers); }},
        {"building row", [&] { return OpenDialog<FBuildingDialog>(kCmInputBuildingRows); }},
        {"tree zone", [&] { return OpenDialog<FTreeDialog>(kCmInputTreeZones); }},
        {"ground zone", [&] { return OpenDialog<FGroundZoneDialog>(kCmInputGroundZones); }},
        {"contour zone", [&] { return OpenDialog<FContourZoneDialog>(kCmInputContourZones); }},
    };
    const long pointsInRun = PtAllSet<FPoint>(Doc()->GetDatabase()).GetNum();
    const int16 standing = Depth();
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        FSegContDialog* dialog = k.open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->GetRowElementSet(), nullptr);
        const long points = dialog->GetRowElementSet()->GetNum();
        ASSERT_GE(points, 2);
        const std::string first = RowText(dialog, 1), second = RowText(dialog, 2);
        ASSERT_NE(first, second);

        SelectSheetRow(dialog->GetSpreadSheet(), 1);
        EXPECT_TRUE(dialog->EvCommand(kCmDeleteRow));
        Settle();
        EXPECT_EQ(Depth(), standing + 1);
        EXPECT_TRUE(dialog->IsModified());
        EXPECT_EQ(dialog->GetRowElementSet()->GetNum(), points - 1);
        EXPECT_EQ(RowText(dialog, 1), second);
        EXPECT_TRUE(dialog->VnRevert(false));
        EXPECT_EQ(Depth(), standing);
        EXPECT_EQ(dialog->GetRowElementSet()->GetNum(), points);
        EXPECT_EQ(RowText(dialog, 1), first);
        EXPECT_EQ(PtAllSet<FPoint>(Doc()->GetDatabase()).GetNum(), pointsInRun);

        // Another dialog's edit first; Cancel to its question keeps the row.
        FSegContDialog* other = k.kind == kinds[0].kind ? static_cast<FSegContDialog*>(roadways())
                                                        : static_cast<FSegContDialog*>(terrain());
        ASSERT_NE(other, nullptr);
        TypeInto(other, 4, 1, "7");
        ASSERT_TRUE(other->IsModified());
        boxes_->Clear();
        boxes_->QueueAnswer(IDCANCEL);
        SelectSheetRow(dialog->GetSpreadSheet(), 1);
        dialog->EvCommand(kCmDeleteRow);
        Settle();
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_EQ(boxes_->Boxes()[0].owner, other);
        EXPECT_FALSE(dialog->IsModified());
        EXPECT_EQ(dialog->GetRowElementSet()->GetNum(), points);
        EXPECT_EQ(RowText(dialog, 1), first);
        EXPECT_EQ(Depth(), standing + 1);  // the other dialog's transaction alone
        EXPECT_TRUE(other->VnRevert(false));
        EXPECT_EQ(PtAllSet<FPoint>(Doc()->GetDatabase()).GetNum(), pointsInRun);
    }
}

TEST_F(InputDialogBase, AFirstEditInASecondDialogAsksTheFirstToApply) {
    OpenSample();
    auto* terrain = OpenDialog<FElevationLineDialog>(kCmInputTerrainLines);
    auto* roadway = OpenDialog<FRoadwayDialog>(kCmInputRoadways);
    ASSERT_TRUE(terrain && roadway);
    const int16 standing = Depth();
    TypeInto(terrain, 4, 1, "7");
    ASSERT_TRUE(terrain->IsModified());
    const std::string roadwayZ = Cell(roadway, 4, 1);
    // The windows brought to the front.
    class RaisingUi : public ScriptedUi {
    public:
        explicit RaisingUi(std::vector<TWindow*>& raised) : raised_(raised) {}
        void BringToTop(TWindow* window) override { raised_.push_back(window); }

    private:
        std::vector<TWindow*>& raised_;
    };
    std::vector<TWindow*> raised;
    auto previous = SetUiServices(std::make_unique<RaisingUi>(raised));

    // Cancel in the first dialog: the second's edit is undone and the first comes to the front.
    boxes_->QueueAnswer(IDCANCEL);
    ClickCell(roadway, 4, 1);
    QTest::keyClick(QApplication::focusWidget(), '9');
    Settle();
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "You have un-Applied changes in Input Dialog \"" +
                                           terrain->GetPromptTitle() + "\".  Apply These Changes?");
    EXPECT_EQ(boxes_->Boxes()[0].owner, terrain);
    EXPECT_FALSE(roadway->IsModified());
    EXPECT_EQ(Cell(roadway, 4, 1), roadwayZ);
    EXPECT_TRUE(terrain->IsModified());
    EXPECT_EQ(Depth(), standing + 1);  // the first dialog's transaction alone
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], terrain->GetParent());  // the dialog's frame
    // The program's user interface brings its MDI child to the front.
    auto* frame = qobject_cast<QMdiSubWindow*>(terrain->GetHandle()->parentWidget());
    ASSERT_NE(frame, nullptr);
    QtUiServices().BringToTop(raised[0]);
    Settle();
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), frame);

    // Yes applies the first dialog's changes, and the second begins its own.
    boxes_->Clear();
    boxes_->QueueAnswer(IDYES);
    TypeInto(roadway, 4, 1, "99");
    EXPECT_FALSE(terrain->IsModified());
    EXPECT_TRUE(roadway->IsModified());
    EXPECT_EQ(Depth(), standing + 1);
    FNamedPoint* first = nullptr;
    ASSERT_EQ(terrain->GetLine()->points_.Get(first, 0, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(first->z_.Value(), 7.0f);
    first->Release();
    EXPECT_TRUE(roadway->VnRevert(false));
    SetUiServices(std::move(previous));
}

TEST_F(InputDialogBase, DeleteTakesTheLinesPointsAndLeavesADefaultLine) {
    OpenSample();
    auto* dialog = OpenDialog<FElevationLineDialog>(kCmInputTerrainLines);
    ASSERT_NE(dialog, nullptr);
    const long lines = dialog->GetNameList()->Count();
    const long points = dialog->GetLine()->points_.GetNum();
    ASSERT_GT(points, 0);
    const long stored = PointsInRun();
    for (long i = 0; i < lines; ++i) {
        boxes_->QueueAnswer(IDYES);
        Click(dialog, kIdDeleteButton);
    }
    EXPECT_EQ(dialog->GetNameList()->Count(), 0);
    EXPECT_LE(PointsInRun(), stored - points);  // no point of a deleted line is left behind
    EXPECT_EQ(PtAllSet<FElevationLine>(Doc()->GetDatabase()).GetNum(), 0);
    // The last one gone, a new default line is shown, never stored until applied.
    ASSERT_NE(dialog->GetLine(), nullptr);
    EXPECT_FALSE(dialog->GetLine()->IsAssigned() && dialog->GetNameList()->Count() > 0);
    // Delete on that new line does nothing after the question.
    boxes_->QueueAnswer(IDYES);
    Click(dialog, kIdDeleteButton);
    EXPECT_NE(dialog->GetLine(), nullptr);
}

// A deleted object another holder still keeps goes with the database warning box and its count,
// and the dialog goes on to its next object.
TEST_F(InputDialogBase, ADeleteOfAnObjectStillHeldElsewhereWarns) {
    OpenSample();
    auto* dialog = OpenDialog<FElevationLineDialog>(kCmInputTerrainLines);
    ASSERT_NE(dialog, nullptr);
    PtObject* line = dialog->GetLine();
    ASSERT_NE(line, nullptr);
    line->Hold();  // another holder's
    boxes_->Clear();
    boxes_->QueueAnswer(IDYES);
    Click(dialog, kIdDeleteButton);
    EXPECT_EQ(line->HoldCount(), 1);
    bool warned = false;
    for (const auto& box : boxes_->Boxes())
        warned = warned || (box.text.rfind("VEK DB Warning (25622, 1) at line: ", 0) == 0 &&
                            box.text.find("of SGCNTDLG.\n " + ApplicationText(25622)) !=
                                std::string::npos);
    EXPECT_TRUE(warned);
    line->Release();
}

// A delete is stored at once, so while another input dialog holds unapplied changes it is
// refused with the plan view's message naming that dialog, whichever of the receiver and the
// roadway dialog holds them: no nesting error, nothing deleted, the other dialog's values still
// there. Applied and saved, they are in the run's file; the delete then goes through and marks
// the results invalid.
TEST_F(InputDialogBase, ADeleteWaitsForAnotherDialogsChanges) {
    for (const bool receiverHolds : {true, false}) {
        SCOPED_TRACE(receiverHolds ? "receiver dialog holds changes" : "roadway dialog holds");
        const std::string run = WriteRun(receiverHolds ? "a" : "b", SampleRunOfEveryKind());
        OpenRun(run);
        Settle();
        auto* receivers = OpenDialog<FReceiverDialog>(kCmInputReceivers);
        auto* roadways = OpenDialog<FRoadwayDialog>(kCmInputRoadways);
        ASSERT_TRUE(receivers && roadways);
        SetResultsValid(1);
        const long roadwayCount = FRoadwayAllSet(Doc()->GetDatabase()).GetNum();
        const long receiverCount = FReceiverAllSet(Doc()->GetDatabase()).GetNum();
        const std::string receiverName = receivers->GetObjectName();
        const std::string roadwayName = roadways->GetObjectName();
        const int16 standing = Depth();
        auto* heightField =
            qobject_cast<QLineEdit*>(receivers->GetCurrentPage()->GetDlgItem(209));
        ASSERT_NE(heightField, nullptr);
        FSegContDialog* holder = receiverHolds ? static_cast<FSegContDialog*>(receivers) : roadways;
        FSegContDialog* deleter = receiverHolds ? static_cast<FSegContDialog*>(roadways) : receivers;
        if (receiverHolds) {
            heightField->selectAll();
            QTest::keyClick(heightField, Qt::Key_Delete);
            QTest::keyClicks(heightField, "15");
        } else {
            TypeInto(roadways, 4, 1, "7");
        }
        Settle();
        ASSERT_TRUE(holder->IsModified());
        ASSERT_EQ(Depth(), standing + 1);

        boxes_->Clear();
        boxes_->QueueAnswer(IDYES);  // should the delete ask after all
        Click(deleter, kIdDeleteButton);
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_EQ(boxes_->Boxes()[0].text, "You must First Apply Changes in Input Dialog \"" +
                                               holder->GetPromptTitle() +
                                               "\" before Deleting a Point or Object(s).");
        EXPECT_EQ(FRoadwayAllSet(Doc()->GetDatabase()).GetNum(), roadwayCount);
        EXPECT_EQ(FReceiverAllSet(Doc()->GetDatabase()).GetNum(), receiverCount);
        EXPECT_EQ(ResultsValid(), 1);
        EXPECT_EQ(Depth(), standing + 1);
        EXPECT_TRUE(holder->IsModified());
        EXPECT_EQ(deleter->GetObjectName(), receiverHolds ? roadwayName : receiverName);
        if (receiverHolds)
            EXPECT_EQ(heightField->text().toStdString(), "15");
        else
            EXPECT_EQ(Cell(roadways, 4, 1), "7");

        // Applied, the other dialog's changes stand; the delete then goes.
        boxes_->Clear();
        Click(holder, kIdApplyButton);
        EXPECT_FALSE(holder->IsModified());
        EXPECT_EQ(Depth(), standing);
        boxes_->QueueAnswer(IDYES);
        Click(deleter, kIdDeleteButton);
        for (const auto& box : boxes_->Boxes())
            EXPECT_EQ(box.text.find("Nesting"), std::string::npos) << box.text;
        EXPECT_EQ(Depth(), standing);
        EXPECT_EQ(ResultsValid(), 0);
        EXPECT_EQ(FRoadwayAllSet(Doc()->GetDatabase()).GetNum(),
                  roadwayCount - (receiverHolds ? 1 : 0));
        EXPECT_EQ(FReceiverAllSet(Doc()->GetDatabase()).GetNum(),
                  receiverCount - (receiverHolds ? 0 : 1));
        ASSERT_TRUE(app_->RouteCommand(kCmFileSave));
        ASSERT_TRUE(app_->RouteCommand(kCmFileClose));
        Settle();

        // The run's file as the dialogs show it again.
        boxes_->Clear();
        OpenRun(run);
        Settle();
        EXPECT_EQ(FRoadwayAllSet(Doc()->GetDatabase()).GetNum(),
                  roadwayCount - (receiverHolds ? 1 : 0));
        EXPECT_EQ(FReceiverAllSet(Doc()->GetDatabase()).GetNum(),
                  receiverCount - (receiverHolds ? 0 : 1));
        if (receiverHolds) {
            auto* again = OpenDialog<FReceiverDialog>(kCmInputReceivers);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->GetObjectName(), receiverName);
            EXPECT_FLOAT_EQ(static_cast<float>(again->GetReceiver()->height_.Get(0)), 15.0f);
        } else {
            auto* again = OpenDialog<FRoadwayDialog>(kCmInputRoadways);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->GetObjectName(), roadwayName);
            EXPECT_FLOAT_EQ(std::stof(Cell(again, 4, 1)), 7.0f);
        }
        ASSERT_TRUE(app_->RouteCommand(kCmFileClose));
        Settle();
    }
}

// The records a run's file holds that nothing refers to, by class: points in no object's list,
// a segment's own traffic no road point names, flows in no traffic choice, road portions in no
// list.
std::map<std::string, long> UnreferencedRecords(PtBase* db) {
    std::set<PtObjectId> named;
    const auto nameList = [&named](auto& list) {
        for (long i = 0; i < list.GetNum(); ++i) named.insert(list.At(i)->GetId());
    };
    PtAllSet<FPolylineObject> objects(db);
    for (long i = 0; i < objects.GetNum(); ++i) {
        PtHolder<FPolylineObject> o;
        if (objects.Get(o.out(), i, PtSTART) != PtOK) continue;
        if (FPointOnDemandLSet* points = o->GetPoints()) nameList(*points);
        if (auto* roadway = dynamic_cast<FRoadway*>(o.get())) {
            named.insert(roadway->traffic_.GetId());
            for (long k = 0; k < roadway->points_.GetNum(); ++k) {
                PtHolder<FRoadPoint> p;
                if (roadway->points_.Get(p.out(), k, PtSTART) == PtOK)
                    named.insert(p->traffic_.GetId());
            }
        }
        if (auto* receiver = dynamic_cast<FReceiver*>(o.get())) nameList(receiver->adjustments_);
        if (auto* barrier = dynamic_cast<FBarrier*>(o.get()))
            for (long k = 0; k < barrier->points_.GetNum(); ++k) {
                PtHolder<FBarrierPoint> p;
                if (barrier->points_.Get(p.out(), k, PtSTART) != PtOK) continue;
                nameList(p->shieldedList_);
                nameList(p->reflectionList_);
            }
    }
    FTrafficChoiceAllSet choices(db);
    for (long i = 0; i < choices.GetNum(); ++i) {
        PtHolder<FTrafficChoice> t;
        if (choices.Get(t.out(), i, PtSTART) == PtOK && (t->segmentOwned_ == 0 || named.count(t->GetId())))
            nameList(t->flows_);
    }
    std::map<std::string, long> left;
    const auto count = [&](const char* what, const PtClassInfo& cls, auto keep) {
        std::vector<PtObjectId> ids;
        db->ListIds(cls, ids);
        for (PtObjectId id : ids)
            if (!named.count(id) && !keep(id)) ++left[what];
    };
    const auto never = [](PtObjectId) { return false; };
    count("points", FPoint::StaticClassInfo(), never);
    count("flows", FVehicleFlowStruct::StaticClassInfo(), never);
    count("road portions", FRoadPortion::StaticClassInfo(), never);
    count("segment traffic", FTrafficChoice::StaticClassInfo(), [db](PtObjectId id) {
        PtObject* o = nullptr;
        if (db->Load(id, o) != PtOK) return false;
        const bool shared = static_cast<FTrafficChoice*>(o)->segmentOwned_ == 0;
        o->Release();
        return shared;
    });
    return left;
}

// The run file's records by class, but for the emission the program gives a run the first time
// it opens it.
std::map<std::string, int> InputRecords(const std::string& run) {
    std::map<std::string, int> records = RecordsByClass(run);
    records.erase("FEmission");
    records.erase("FEmissionElementStruct");
    return records;
}

// Every object of the sample run of every kind, deleted with Edit > Delete Entire Object(s) in
// the plan view and, in a second copy, with its dialog's Delete, then saved: the run's file holds
// by class the records of the run built without it, and nothing that nothing refers to (the
// dialog closed first: the new object it then shows is not the run's). In the plan view Undo
// brings all of it back.
TEST_F(InputDialogBase, ADeleteTakesWhatTheObjectOwnsFromEveryWindow) {
    const struct {
        const char* name;
        uint32 dialog;
    } objects[] = {
        {"Highway", kCmInputRoadways},     {"Wall", kCmInputBarriers},
        {"R1", kCmInputReceivers},         {"R3", kCmInputReceivers},
        {"Houses", kCmInputBuildingRows},  {"Ridge", kCmInputTerrainLines},
        {"Field", kCmInputGroundZones},    {"Wood", kCmInputTreeZones},
        {"Study Area", kCmInputContourZones},
    };
    const SampleStudy sample = SampleRunOfEveryKind();
    const std::string whole = WriteRun("whole", sample);
    const std::map<std::string, int> wholeRecords = InputRecords(whole);
    int copy = 0;
    for (const auto& o : objects) {
        SCOPED_TRACE(o.name);
        SampleStudy without = sample;
        const auto named = [&o](const auto& x) { return x.name == o.name; };
        std::erase_if(without.roadways, named);
        std::erase_if(without.barriers, named);
        std::erase_if(without.receivers, named);
        std::erase_if(without.outlines, named);
        const std::map<std::string, int> expected =
            InputRecords(WriteRun("without " + std::string(o.name), without));
        ASSERT_NE(expected, wholeRecords);

        for (const bool fromPlan : {true, false}) {
            SCOPED_TRACE(fromPlan ? "plan view" : "dialog");
            const std::string run = WriteRun("run" + std::to_string(++copy), sample);
            OpenRun(run);
            Settle();
            FPlanView* plan = FindView<FPlanView>();
            ASSERT_NE(plan, nullptr);
            boxes_->Clear();
            const auto deleteFromPlan = [&] {
                PtHolder<FPolylineObject> object;
                PtAllSet<FPolylineObject> all(Doc()->GetDatabase());
                for (long i = 0; i < all.GetNum() && !object; ++i) {
                    PtHolder<FPolylineObject> x;
                    ASSERT_EQ(all.Get(x.out(), i, PtSTART), PtOK);
                    PtString name;
                    x->GetName(name);
                    if (name.str() == o.name) object = std::move(x);
                }
                ASSERT_TRUE(object);
                FScreenEntityList entities;
                auto* drawing = dynamic_cast<FKXData*>(Doc()->GetDrawingData());
                ASSERT_NE(drawing, nullptr);
                drawing->FindEntitiesOfObject(entities, FPolylineObjectOnDemand(object.get()));
                ASSERT_FALSE(entities.empty());
                object.reset();
                plan->ReplaceSelection(entities);
                boxes_->QueueAnswer(IDYES);
                QTest::keyClick(plan->GetHandle(), Qt::Key_Delete);
                Settle();
                ASSERT_FALSE(boxes_->Boxes().empty());
                EXPECT_EQ(boxes_->Boxes()[0].text,
                          "Delete the ENTIRE input object named: " + std::string(o.name) + " ?");
            };
            if (fromPlan) {
                deleteFromPlan();
                // Undo, then saved: the run's file as it was.
                QTest::keyClick(plan->GetHandle(), Qt::Key_Z, Qt::ControlModifier);
                Settle();
                ASSERT_TRUE(app_->RouteCommand(kCmFileSave));
                EXPECT_EQ(InputRecords(run), wholeRecords);
                EXPECT_TRUE(UnreferencedRecords(Doc()->GetDatabase()).empty());
                boxes_->Clear();
                deleteFromPlan();
            } else {
                auto* dialog = OpenWith<FSegContDialog>(o.dialog);
                ASSERT_NE(dialog, nullptr);
                // Another object of the kind chosen in the name list, as the arrow keys do.
                while (dialog->GetObjectName() != o.name) {
                    auto* combo = qobject_cast<QComboBox*>(
                        dialog->GetCurrentPage()->GetDlgItem(kIdNameCombo));
                    ASSERT_NE(combo, nullptr);
                    ASSERT_LT(combo->currentIndex() + 1, combo->count());
                    QTest::keyClick(combo, Qt::Key_Down);
                    Settle();
                }
                ASSERT_EQ(dialog->GetObjectName(), o.name);
                boxes_->QueueAnswer(IDYES);
                Click(dialog, kIdDeleteButton);
                // The last of its kind gone, the dialog shows a new one, which it never stores.
                Click(dialog, kIdExitButton);
                Settle();
                ASSERT_TRUE(ViewsOf<FSegContDialog>().empty());
            }
            ASSERT_TRUE(app_->RouteCommand(kCmFileSave));
            Settle();
            EXPECT_EQ(InputRecords(run), expected);
            EXPECT_EQ(UnreferencedRecords(Doc()->GetDatabase()), (std::map<std::string, long>{}));
            ASSERT_TRUE(app_->RouteCommand(kCmFileClose));
            Settle();
        }
    }
}

// An input file of the earlier program imported with File > Import while Tables > Receivers,
// Input > Roadways and the plan view are open: the table and the dialog's list show the new
// receiver and roadway at once, as a table and a dialog opened afterwards do, and the plan view
// widens to them.
TEST_F(InputDialogBase, OpenWindowsShowWhatAnImportBrings) {
    RegisterTableCommands(app_->Commands());
    RegisterImportCommands(app_->Commands());  // as the program's start does
    OpenSample();
    FPlanView* plan = FindView<FPlanView>();
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(app_->RouteCommand(kCmTableReceivers));
    Settle();
    const auto tables = ViewsOf<FTableView>();
    ASSERT_EQ(tables.size(), 1u);
    FTableView* table = tables[0];
    const int32 rowsBefore = table->GetTable().Rows().Count();
    auto* roadways = OpenDialog<FRoadwayDialog>(kCmInputRoadways);
    ASSERT_NE(roadways, nullptr);
    const long listed = roadways->GetNameList()->Count();
    const std::string shown = roadways->GetObjectName();
    // One roadway and one receiver far east of the run, a shielding factor of 7 between them.
    std::ofstream(runs_.path() / "far.dat") << "FAR AWAY\n2 1\nFAR RD\nCARS 900 50\nL /\n"
                                               "F1 4000 0 0\nF2 5000 0 0\nL /\n5 1\n"
                                               "FR1 4500 100 5\n6 1\nPART\n6 2\nHEADER\n7\n7/\n";
    WhenModalOpens<QFileDialog>([&](QFileDialog* d) {
        auto* check = d->findChild<QCheckBox*>("checkBox1039");
        ASSERT_NE(check, nullptr);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        d->setDirectory(QString::fromStdString(runs_.path().string()));
        d->findChild<QLineEdit*>("fileNameEdit")->setText("far");
        static_cast<QDialog*>(d)->accept();
    });
    plan->GetHandle()->setFocus();
    ASSERT_TRUE(app_->RouteCommand(kCmImportKelvora));
    Settle();
    EXPECT_TRUE(boxes_->Boxes().empty());
    ASSERT_EQ(FReceiverAllSet(Doc()->GetDatabase()).GetNum(), 4);

    // The table has the new receiver's row, as a table opened now has.
    ASSERT_TRUE(app_->RouteCommand(kCmTableReceivers));
    Settle();
    const auto both = ViewsOf<FTableView>();
    ASSERT_EQ(both.size(), 2u);
    FTableView* fresh = both[0] == table ? both[1] : both[0];
    EXPECT_GT(table->GetTable().Rows().Count(), rowsBefore);
    EXPECT_EQ(table->GetTable().Rows().Count(), fresh->GetTable().Rows().Count());
    // The dialog lists the new roadway and still shows the one it showed.
    EXPECT_EQ(roadways->GetNameList()->Count(), listed + 1);
    EXPECT_EQ(roadways->GetObjectName(), shown);
    EXPECT_FALSE(roadways->IsModified());
    auto* second = OpenDialog<FRoadwayDialog>(kCmInputRoadways);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNameList()->Count(), roadways->GetNameList()->Count());
    // The plan view takes in the new objects.
    EXPECT_GT(plan->GetUpperCorner().x, 5000);
}

TEST_F(InputDialogBase, HelpOpensTheDialogsOwnPageAndClosesWithIt) {
    ::unsetenv("VEK_HELP_DIR");
    OpenSample();
    auto* dialog = OpenDialog<FElevationLineDialog>(kCmInputTerrainLines);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(std::filesystem::exists(HelpDirectory() / "vek" / "26000.html"));
    EXPECT_TRUE(dialog->EvCommand(kCmDialogHelp));
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "26000.html");
    EXPECT_TRUE(dialog->CanClose());
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "");
}

}  // namespace
}  // namespace vek::test
