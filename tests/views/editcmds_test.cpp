// The graphic edit commands in the program's plan view, routed as the menu routes them:
// add point, subdivide, divide, combine, delete objects and end points, each one undoable
// edit, and Undo; with the small dialogs driven offscreen.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QtTest/QTest>
#include <map>

#include "dialogs/editdlgs.h"
#include "nobject/fobject.h"
#include "platform/owl/help.h"
#include "platform/tablet/qttablet.h"
#include "viewfixture.h"
#include "views/iobjview.h"

namespace vek::test {
namespace {

// Plain values copied out of a point, so they stay readable after the point itself has been
// released.
struct XYZ {
    double x, y, z;
};

// A test goes through the same steps with this fixture: Open writes a study to a run and shows its
// plan view, Select chooses segments by object name, Command sends a menu command to the active
// view, and the outcome is read back from the database with Names and Points and from the recorded
// message boxes with Captions and Texts. Reading the database rather than the view shows that the
// edit reached the stored objects.
class EditCommands : public TimedViews {
protected:
    // The base fixture must be up before the edit dialogs are installed on top of it; TearDown
    // takes the two down in the opposite order.
    void SetUp() override {
        TimedViews::SetUp();
        InstallEditCommandDialogs();  // as the program's start does
    }
    void TearDown() override {
        // The dialogs are registered through a free function and so outlive the fixture object.
        // The empty set replaces what SetUp installed, so nothing of it carries over into a later
        // test.
        SetEditDialogs({});
        TimedViews::TearDown();
    }
    // Returns the view already painted once and with the box list emptied, so box counts in a test
    // start at zero. The result is null when no plan view was found, which is why callers assert
    // on it before going on. The name is that of the run written; a test that opens several runs
    // in a loop gives each one its own.
    FPlanView* Open(const SampleStudy& study, const std::string& name = "edit") {
        OpenRun(WriteRun(name, study));
        FPlanView* view = FindView<FPlanView>();
        EXPECT_NE(view, nullptr);
        if (view) Picture(view);
        boxes_->Clear();
        return view;
    }
    // Calls each with every object of the kind's class and its name.
    template <class T>
    void ForEach(const std::function<void(FPolylineObject*, const std::string&)>& each) {
        // The ids are gathered first and the objects loaded one at a time afterwards. An object
        // that fails to load is passed over, so it shows up in a test as a missing name or as no
        // points.
        std::vector<PtObjectId> ids;
        PtBase* db = Doc()->GetDatabase();
        EXPECT_EQ(db->ListIds(T::StaticClassInfo(), ids), PtOK);
        for (PtObjectId id : ids) {
            PtObject* o = nullptr;
            if (db->Load(id, o) != PtOK) continue;
            // The cast is unchecked: T has to be a class derived from FPolylineObject, since its
            // class info decides which ids are listed.
            auto* object = static_cast<FPolylineObject*>(o);
            PtString name;
            object->GetName(name);
            each(object, name.c_str());
            // The reference taken by Load ends here, so a callback must copy what it needs and not
            // keep the bare pointer beyond its call.
            o->Release();
        }
    }
    template <class T>
    std::vector<std::string> Names() {
        // Sorted, so that expectations do not depend on the order in which the database lists its
        // objects: \"Long\" comes before \"W\" although the study adds it second. Equal names are
        // kept, so an object present twice would be noticed.
        std::vector<std::string> names;
        ForEach<T>([&](FPolylineObject*, const std::string& name) { names.push_back(name); });
        std::sort(names.begin(), names.end());
        return names;
    }
    template <class T>
    std::vector<XYZ> Points(const std::string& name) {
        // Gives the points in list order, index 0 being the start point. A name that matches
        // nothing gives an empty result rather than a failure, so a test that goes on to index the
        // result asserts its size first.
        std::vector<XYZ> points;
        ForEach<T>([&](FPolylineObject* object, const std::string& n) {
            if (n != name) return;
            FPointOnDemandLSet* list = object->GetPoints();
            for (long i = 0; i < list->GetNum(); ++i) {
                FPoint* p = nullptr;
                EXPECT_EQ(list->Get(p, i, PtSTART), PtOK);
                points.push_back({p->x_.Value(), p->y_.Value(), p->z_.Value()});
                // Get hands out a reference for each point, which is given back once the
                // coordinates are copied.
                p->Release();
            }
        });
        return points;
    }
    // Selects segments (numbered from 1) of objects named by their kind's class.
    template <class T>
    void Select(FPlanView* view, std::vector<std::pair<std::string, int>> segments) {
        // Collects the screen entities of all the requested segments and sets them as the
        // selection in one call, so an earlier selection is replaced, not extended. The entities
        // keep the order of the request, which the delete test relies on for the order of its
        // questions.
        FScreenEntityList selection;
        auto* drawing = dynamic_cast<FKXData*>(Doc()->GetDrawingData());
        ASSERT_NE(drawing, nullptr);
        for (const auto& [name, segment] : segments)
            ForEach<T>(
                [&, name = name, segment = segment](FPolylineObject* object, const std::string& n) {
                    if (n != name) return;
                    FScreenEntityList all;
                    drawing->FindEntitiesOfObject(all, FPolylineObjectOnDemand(object));
                    // Guards the index below: segment n needs at least n entities. A failure here
                    // leaves the lambda for this object, not the calling test.
                    ASSERT_GE(static_cast<int>(all.size()), segment) << name;
                    // Segment n starts at point n - 1, and an entity is recognised by the id of
                    // its first point, not by its place in the list. For segment 2 of \"Long\"
                    // that is the point at index 1, with x = 100.
                    const PtObjectId first = object->GetPoints()->At(segment - 1)->GetId();
                    for (FScreenEntity* e : all)
                        if (e->FirstPointRef().GetId() == first) selection.push_back(e);
                });
        view->ReplaceSelection(selection);
    }
    // The menu's command, routed to the active view.
    bool Command(uint32 id) { return app_->RouteCommand(id); }
    // Walks the same box list as Texts, so the entries at one index of both belong to the same
    // box. The list covers the boxes since the last Clear.
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (const auto& b : boxes_->Boxes()) captions.push_back(b.caption);
        return captions;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& b : boxes_->Boxes()) texts.push_back(b.text);
        return texts;
    }
};

// \"W\" has a single segment that climbs from 10 to 20, so a wrongly computed height at its middle
// would show. \"Long\" has four points 100 apart and thus a first, a middle and a last segment,
// for the commands that treat these differently.
SampleStudy Walls() {
    SampleStudy study;
    study.barriers.push_back({"W", {{0, 0, 10}, {100, 0, 20}}});
    study.barriers.push_back({"Long", {{0, 200, 0}, {100, 200, 0}, {200, 200, 0}, {300, 200, 0}}});
    return study;
}

TEST_F(EditCommands, AddPointInsertsTheMiddleAndUndoTakesItBack) {
    FPlanView* view = Open(Walls());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(app_->IsCommandEnabled(kCmEditUndo));
    // Nothing selected.
    EXPECT_TRUE(Command(kCmAddPointInSegment));
    // The command counts as handled even when it can do nothing: it returns true and reports the
    // missing selection in a box.
    EXPECT_EQ(Captions(), std::vector<std::string>{"Segment Add Point Error"});
    boxes_->Clear();
    Select<FBarrier>(view, {{"W", 1}});
    EXPECT_TRUE(Command(kCmAddPointInSegment));
    const std::vector<XYZ> points = Points<FBarrier>("W");
    // The new point is the mean of both ends in all three coordinates: x = (0 + 100) / 2 = 50, y =
    // 0, z = (10 + 20) / 2 = 15.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[1].x, 50);
    EXPECT_DOUBLE_EQ(points[1].y, 0);
    EXPECT_DOUBLE_EQ(points[1].z, 15);
    // The edit leaves nothing selected, so a test has to select again before its next command.
    EXPECT_TRUE(view->GetSelection().empty());
    // The undo owner is the view that made the last edit. It is what tells an edit that can be
    // taken back from none, and the menu command is enabled along with it.
    EXPECT_EQ(Doc()->GetUndoOwner(), view);
    EXPECT_TRUE(app_->IsCommandEnabled(kCmEditUndo));
    Save(Picture(view), "edit-add-point.png");

    EXPECT_TRUE(Command(kCmEditUndo));
    QApplication::processEvents();
    EXPECT_EQ(Points<FBarrier>("W").size(), 2u);
    EXPECT_EQ(Doc()->GetUndoOwner(), nullptr);
    EXPECT_FALSE(app_->IsCommandEnabled(kCmEditUndo));
}

// Undo as the user reaches it: the Edit menu's item, enabled once the view owns an edit, and
// the Alt+Backspace accelerator.
TEST_F(EditCommands, UndoFromTheEditMenuAltBackspaceAndCtrlZ) {
    FPlanView* view = Open(Walls());
    ASSERT_NE(view, nullptr);
    QAction* undo = nullptr;
    QMenu* edit = nullptr;
    // The item is found by the command id stored in its data, and its menu is remembered with it
    // because the menu has to be opened to read the item's state.
    for (QMenu* menu : app_->frame->GetMenus())
        for (QAction* a : menu->actions())
            if (a->data().toUInt() == kCmEditUndo) undo = a, edit = menu;
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text().toStdString(), "&Undo\tAlt+BkSp");
    // popup() emits the menu's aboutToShow signal, the moment at which items can be brought up to
    // date, so the state is read while the menu is open and not before. A picture is taken only of
    // the enabled item.
    auto enabledInMenu = [&] {
        edit->popup(QPoint(0, 0));
        const bool enabled = undo->isEnabled();
        if (enabled) Save(edit->grab().toImage(), "edit-menu-undo.png");
        edit->hide();
        return enabled;
    };
    EXPECT_FALSE(enabledInMenu());
    // The three ways can share one run because each round ends where it began: the point is added,
    // taken back, and \"W\" has its two points again for the next selection.
    for (const char* how : {"menu", "Alt+Backspace", "Ctrl+Z"}) {
        SCOPED_TRACE(how);
        Select<FBarrier>(view, {{"W", 1}});
        EXPECT_TRUE(Command(kCmAddPointInSegment));
        ASSERT_EQ(Points<FBarrier>("W").size(), 3u);
        EXPECT_TRUE(enabledInMenu());
        if (std::string(how) == "menu")
            undo->trigger();
        else if (std::string(how) == "Alt+Backspace")
            QTest::keyClick(view->GetHandle(), Qt::Key_Backspace, Qt::AltModifier);
        else
            QTest::keyClick(view->GetHandle(), Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(Points<FBarrier>("W").size(), 2u);
        EXPECT_EQ(Doc()->GetUndoOwner(), nullptr);
        EXPECT_FALSE(enabledInMenu());
    }
    // Not cleared between the rounds, so this covers all three: neither adding the point nor
    // undoing it may open a box.
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(EditCommands, DivideSplitsAtTheSegmentsStartPoint) {
    // \"R\" has inner points at which it can be divided; \"Two\" has just its two ends.
    SampleStudy study;
    study.roadways.push_back({"R", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}}});
    study.roadways.push_back({"Two", {{0, 300, 0}, {100, 300, 0}}});
    FPlanView* view = Open(study);
    ASSERT_NE(view, nullptr);
    // Nothing selected: the refusal of the segment commands, under Divide's own caption.
    EXPECT_TRUE(Command(kCmDivideObject));
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(Texts()[0], ApplicationText(25626));
    EXPECT_EQ(Captions()[0], "Object Divide Error");
    boxes_->Clear();
    // Two refusals with different texts. Segment 1 of \"R\" starts at the object's end point,
    // where there is nothing to split off. The segment of \"Two\" is a first segment as well but
    // gets the other text, so having two points takes precedence over the position.
    Select<FRoadway>(view, {{"R", 1}});
    EXPECT_TRUE(Command(kCmDivideObject));
    Select<FRoadway>(view, {{"Two", 1}});
    EXPECT_TRUE(Command(kCmDivideObject));
    ASSERT_EQ(boxes_->Boxes().size(), 2u);
    EXPECT_EQ(Texts()[0], ApplicationText(25635));
    EXPECT_EQ(Texts()[1], ApplicationText(25636));
    EXPECT_EQ(Captions()[1], "Divide Object Error");
    // A refused command must not leave an edit to undo.
    EXPECT_EQ(Doc()->GetUndoOwner(), nullptr);

    // Segment 2 starts at x = 100, and that point ends up in both halves: \"R\" keeps 0 and 100,
    // \"R-2\" gets 100, 200 and 300. Four points thus become 2 + 3 = 5.
    Select<FRoadway>(view, {{"R", 2}});
    EXPECT_TRUE(Command(kCmDivideObject));
    EXPECT_EQ(Names<FRoadway>(), (std::vector<std::string>{"R", "R-2", "Two"}));
    const auto r = Points<FRoadway>("R"), r2 = Points<FRoadway>("R-2");
    ASSERT_EQ(r.size(), 2u);
    ASSERT_EQ(r2.size(), 3u);
    EXPECT_DOUBLE_EQ(r[1].x, 100);
    EXPECT_DOUBLE_EQ(r2[0].x, 100);
    EXPECT_DOUBLE_EQ(r2[1].x, 200);
    EXPECT_DOUBLE_EQ(r2[2].x, 300);
    Save(Picture(view), "edit-divide.png");
    // Undo has to do two things here: remove the new object and give \"R\" its lost points back.
    EXPECT_TRUE(Command(kCmEditUndo));
    EXPECT_EQ(Names<FRoadway>(), (std::vector<std::string>{"R", "Two"}));
    EXPECT_EQ(Points<FRoadway>("R").size(), 4u);
}

TEST_F(EditCommands, CombineJoinsAtTheChosenEndsOrRefuses) {
    // Three pairs for three outcomes: roadways whose ends lie 0.3 apart (200 and 200.3), barriers
    // whose starts lie 10 apart, and terrain lines that share x = 0, y = 300 but have heights 0
    // and 5.
    SampleStudy study;
    study.roadways.push_back({"R1", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}});
    study.roadways.push_back({"R2", {{200.3f, 0, 0}, {300, 0, 0}, {400, 0, 0}}});
    study.barriers.push_back({"B1", {{0, 100, 0}, {100, 100, 0}}});
    study.barriers.push_back({"B2", {{0, 110, 0}, {-100, 110, 0}}});
    study.outlines.push_back({kTypeElevationLine, "T1", {{0, 300, 0}, {100, 300, 0}}});
    study.outlines.push_back({kTypeElevationLine, "T2", {{0, 300, 5}, {0, 400, 0}}});
    FPlanView* view = Open(study);
    ASSERT_NE(view, nullptr);
    // Barriers start to start; a middle segment; two kinds.
    Select<FBarrier>(view, {{"B1", 1}, {"B2", 1}});
    EXPECT_TRUE(Command(kCmCombineObjects));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], ApplicationText(25633));
    boxes_->Clear();

    // Two roadways meeting within 0.5: the dialog offers R1-R2, OK keeps the shared vertex once.
    Select<FRoadway>(view, {{"R1", 2}, {"R2", 1}});
    std::string offered;
    // Command does not return while the dialog is open, so what is to happen inside it must be set
    // up beforehand. Capturing locals by reference is sound because the dialog has closed before
    // they go out of scope.
    WhenModalOpens<QWidget>([&](QWidget* dialog) {
        Save(dialog->grab().toImage(), "edit-combine-dialog.png");
        offered = dialog->findChild<QLineEdit*>()->text().toStdString();
        for (auto* b : dialog->findChildren<QAbstractButton*>())
            if (b->text() == "OK") b->click();
    });
    EXPECT_TRUE(Command(kCmCombineObjects));
    EXPECT_EQ(offered, "R1-R2");
    EXPECT_EQ(Names<FRoadway>(), std::vector<std::string>{"R1-R2"});
    const auto joined = Points<FRoadway>("R1-R2");
    // 3 + 3 points less the shared one make 5. The joint is at 200.3, so the vertex of \"R2\" was
    // kept and the one of \"R1\" at 200 dropped. The float comparison is needed because 200.3 has
    // no exact binary form.
    ASSERT_EQ(joined.size(), 5u);
    EXPECT_FLOAT_EQ(joined[2].x, 200.3f);
    EXPECT_DOUBLE_EQ(joined[4].x, 400);
    EXPECT_TRUE(boxes_->Boxes().empty());
    Save(Picture(view), "edit-combine.png");

    // Terrain lines at their starts, at one x and y but other heights: asked first, No stops.
    Select<FElevationLine>(view, {{"T1", 1}, {"T2", 1}});
    // The answer must be waiting before the command runs, since the box takes it as it opens. No
    // ends the command with that one box, before the name dialog and without any change.
    boxes_->QueueAnswer(IDNO);
    EXPECT_TRUE(Command(kCmCombineObjects));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], ApplicationText(25668));
    EXPECT_EQ(Names<FElevationLine>(), (std::vector<std::string>{"T1", "T2"}));
    boxes_->Clear();
    Select<FElevationLine>(view, {{"T1", 1}, {"T2", 1}});
    boxes_->QueueAnswer(IDYES);
    WhenModalOpens<QWidget>([&](QWidget* dialog) {
        for (auto* b : dialog->findChildren<QAbstractButton*>())
            if (b->text() == "OK") b->click();
    });
    EXPECT_TRUE(Command(kCmCombineObjects));
    const auto terrain = Points<FElevationLine>("T1-T2");
    // The first reversed; the two heights of the joint both stay.
    ASSERT_EQ(terrain.size(), 4u);
    // Joining start to start turns \"T1\" round, giving (100, 300, 0), (0, 300, 0), (0, 300, 5),
    // (0, 400, 0). Unlike the roadways, where one vertex was dropped, all 2 + 2 points remain.
    EXPECT_DOUBLE_EQ(terrain[0].x, 100);
    EXPECT_DOUBLE_EQ(terrain[1].z, 0);
    EXPECT_DOUBLE_EQ(terrain[2].z, 5);
    EXPECT_DOUBLE_EQ(terrain[3].y, 400);
    // This has to restore the direction of \"T1\" as well as split the pair, though the names are
    // what is compared here.
    EXPECT_TRUE(Command(kCmEditUndo));
    EXPECT_EQ(Names<FElevationLine>(), (std::vector<std::string>{"T1", "T2"}));
}

// Combine refuses before anything is asked or changed: zones, two kinds, one object.
TEST_F(EditCommands, CombineRefusesZonesMixedKindsAndOneObject) {
    SampleStudy study;
    study.roadways.push_back({"R1", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}});
    // The barrier starts exactly where the roadway ends, and the two zones below share the side at
    // x = 100. A gap between the objects therefore cannot be the cause of these refusals.
    study.barriers.push_back({"B1", {{200, 0, 0}, {300, 0, 0}}});
    study.outlines.push_back(
        {kTypeGroundZone, "G1", {{0, 500, 0}, {100, 500, 0}, {100, 600, 0}, {0, 600, 0}}});
    study.outlines.push_back(
        {kTypeGroundZone, "G2", {{100, 500, 0}, {200, 500, 0}, {200, 600, 0}, {100, 600, 0}}});
    FPlanView* view = Open(study);
    ASSERT_NE(view, nullptr);
    // Select handles one class at a time and replaces the selection, so objects of two kinds need
    // two calls. The first result is saved, the second appended to it, and the sum set as the
    // selection.
    auto both = [this, view](auto first, auto second) {
        first();
        FScreenEntityList selection = view->GetSelection();
        second();
        for (FScreenEntity* e : view->GetSelection()) selection.push_back(e);
        view->ReplaceSelection(selection);
    };
    // Each case gives the selection to make, the id of the message text and the caption. The
    // captions differ in word order between the cases, so they are compared literally.
    const struct {
        const char* what;
        std::function<void()> select;
        uint32 text;
        const char* caption;
    } cases[] = {
        {"two ground zones",
         [&] {
             both(
                 [&] {
                     Select<FGroundZone>(view, {{"G1", 1}});
                 },
                 [&] {
                     Select<FGroundZone>(view, {{"G2", 1}});
                 });
         },
         25630, "Combine Objects Error"},
        {"a barrier and a roadway",
         [&] {
             both(
                 [&] {
                     Select<FRoadway>(view, {{"R1", 2}});
                 },
                 [&] {
                     Select<FBarrier>(view, {{"B1", 1}});
                 });
         },
         25631, "Combine Objects Error"},
        {"two segments of one roadway",
         [&] {
             // Two entities are selected but both belong to \"R1\". The command counts objects,
             // not segments, so this gets the same refusal as a single segment.
             Select<FRoadway>(view, {{"R1", 1}, {"R1", 2}});
         },
         25632, "Object Combine Error"},
        {"one segment",
         [&] {
             Select<FRoadway>(view, {{"R1", 2}});
         },
         25632, "Object Combine Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case because the comparison below is with a list of exactly one box,
        // which also shows that no further question followed the refusal.
        boxes_->Clear();
        c.select();
        EXPECT_TRUE(Command(kCmCombineObjects));
        EXPECT_EQ(Texts(), std::vector<std::string>{ApplicationText(c.text)});
        EXPECT_EQ(Captions(), std::vector<std::string>{c.caption});
        EXPECT_EQ(Doc()->GetUndoOwner(), nullptr);
    }
    // Checked once after all the cases: no refused command may have renamed or removed an object.
    EXPECT_EQ(Names<FRoadway>(), std::vector<std::string>{"R1"});
    EXPECT_EQ(Names<FGroundZone>(), (std::vector<std::string>{"G1", "G2"}));
}

TEST_F(EditCommands, SubdivideByCountThroughItsDialog) {
    FPlanView* view = Open(Walls());
    ASSERT_NE(view, nullptr);
    Select<FBarrier>(view, {{"Long", 2}});
    // The dialog has more than one edit field, and the one belonging to the unchosen way of
    // dividing is disabled. Writing to the enabled field alone therefore sets the count.
    WhenModalOpens<QWidget>([&](QWidget* dialog) {
        for (auto* e : dialog->findChildren<QLineEdit*>())
            if (e->isEnabled()) e->setText("4");
        for (auto* b : dialog->findChildren<QAbstractButton*>())
            if (b->text() == "OK") b->click();
    });
    EXPECT_TRUE(Command(kCmSubdivideSegment));
    const auto points = Points<FBarrier>("Long");
    // Four parts need three new points, so 4 + 3 = 7. The segment from 100 to 200 is cut every 25:
    // index 1 is the old 100, indexes 2 to 4 are 125, 150 and 175, and index 5 is the old 200.
    ASSERT_EQ(points.size(), 7u);
    EXPECT_DOUBLE_EQ(points[2].x, 125);
    EXPECT_DOUBLE_EQ(points[4].x, 175);
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_TRUE(Command(kCmEditUndo));
    EXPECT_EQ(Points<FBarrier>("Long").size(), 4u);
}

// The Delete key of a graphic view is Edit > Delete Entire Object(s): its question, its edit
// (taken back by Undo), and without a selection its message.
TEST_F(EditCommands, DeleteKeyDeletesTheSelectedObjectsAsTheMenuDoes) {
    FPlanView* view = Open(Walls());
    ASSERT_NE(view, nullptr);
    // Sent to the view's own window as a key press, not as a command, to show that the key leads
    // to the same message as the menu.
    QTest::keyClick(view->GetHandle(), Qt::Key_Delete);
    EXPECT_EQ(Texts(), std::vector<std::string>{"You must first select some objects."});
    EXPECT_EQ(Names<FBarrier>(), (std::vector<std::string>{"Long", "W"}));
    boxes_->Clear();

    Select<FBarrier>(view, {{"W", 1}});
    // The question waits for this answer; without a Yes the object would stay.
    boxes_->QueueAnswer(IDYES);
    QTest::keyClick(view->GetHandle(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Delete the ENTIRE input object named: W ?"});
    EXPECT_EQ(Names<FBarrier>(), std::vector<std::string>{"Long"});
    QTest::keyClick(view->GetHandle(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Names<FBarrier>(), (std::vector<std::string>{"Long", "W"}));
}

TEST_F(EditCommands, DeleteAsksOncePerObjectAndCancelKeepsWhatWasDeleted) {
    // Adds to the two walls one of a single segment, for the case in which removing one end would
    // leave no wall, and a roadway of three segments that can be selected more than once.
    SampleStudy study = Walls();
    study.barriers.push_back({"Short", {{0, 600, 0}, {100, 600, 0}}});
    study.roadways.push_back({"R", {{0, 400, 0}, {100, 400, 0}, {200, 400, 0}, {300, 400, 0}}});
    FPlanView* view = Open(study);
    ASSERT_NE(view, nullptr);
    // Three segments of one roadway: one question.
    Select<FRoadway>(view, {{"R", 1}, {"R", 2}, {"R", 3}});
    boxes_->QueueAnswer(IDYES);
    EXPECT_TRUE(Command(kCmEditDelete));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "Delete the ENTIRE input object named: R ?");
    EXPECT_TRUE(Names<FRoadway>().empty());
    EXPECT_TRUE(Command(kCmEditUndo));
    EXPECT_EQ(Names<FRoadway>(), std::vector<std::string>{"R"});
    boxes_->Clear();

    // Yes for the first wall, Cancel for the second: the first stays deleted.
    Select<FBarrier>(view, {{"W", 1}, {"Long", 1}});
    // Two objects, two questions, answered in the order of the selection: Yes belongs to \"W\" and
    // Cancel to \"Long\".
    boxes_->QueueAnswer(IDYES);
    boxes_->QueueAnswer(IDCANCEL);
    EXPECT_TRUE(Command(kCmEditDelete));
    EXPECT_EQ(boxes_->Boxes().size(), 2u);
    // Cancel stops the command but does not roll it back, so \"W\" is gone. \"Short\" was not
    // selected and took no part.
    EXPECT_EQ(Names<FBarrier>(), (std::vector<std::string>{"Long", "Short"}));
    // The selection is emptied even though \"Long\", which was part of it, still exists.
    EXPECT_TRUE(view->GetSelection().empty());
    boxes_->Clear();

    // The end point of a longer wall is asked for by its number; of a two-point wall the
    // whole wall is.
    Select<FBarrier>(view, {{"Long", 3}});
    boxes_->QueueAnswer(IDYES);
    EXPECT_TRUE(Command(kCmDeleteEndPoint));
    ASSERT_EQ(Texts().size(), 1u);
    // rfind with position 0 matches only at the very start of the text, so it serves as a test for
    // the prefix. The point's number that follows is not pinned down.
    EXPECT_EQ(Texts()[0].rfind("Delete the Point: Long::", 0), 0u) << Texts()[0];
    EXPECT_EQ(Points<FBarrier>("Long").size(), 3u);
    boxes_->Clear();
    Select<FBarrier>(view, {{"Short", 1}});
    // With two points, removing one would leave a single point, so the question is about the whole
    // object. No is the answer here, and the wall stays for the picture below.
    boxes_->QueueAnswer(IDNO);
    EXPECT_TRUE(Command(kCmDeleteEndPoint));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "Delete the ENTIRE input object named: Short ?");
    boxes_->Clear();
    Save(Picture(view), "edit-delete.png");
}

// Something else still holding what a command deleted: the database's link count is shown as
// a warning after the delete, and the command still ends as it would.
TEST_F(EditCommands, ADeletedObjectStillHeldIsReportedAndTheCommandGoesOn) {
    SampleStudy study = Walls();
    study.roadways.push_back({"R1", {{0, 400, 0}, {100, 400, 0}}});
    study.roadways.push_back({"R2", {{100, 400, 0}, {200, 400, 0}}});
    // Just the beginning of the text is compared, because the line number that follows changes
    // whenever the source it names does.
    const std::string warning = "VEK DB Warning (25622, 1) at line: ";
    // One row describes a whole round: what to select, which object to hold on to, the answers and
    // the boxes expected in order, and the state of the run afterwards.
    struct Case {
        const char* what;
        uint32 command;
        std::function<void(FPlanView*)> select;
        // Loads what the test holds through the command: an object or one of its points.
        std::function<PtObject*()> held;
        std::vector<int> answers;
        std::vector<std::string> texts;  // before the warning
        std::function<void()> after;
    };
    const Case cases[] = {
        {"delete objects",
         kCmEditDelete,
         [this](FPlanView* v) {
             Select<FBarrier>(v, {{"W", 1}});
         },
         [this]() -> PtObject* { return Doc()->FindBarrierByName("W"); },
         {IDYES},
         {"Delete the ENTIRE input object named: W ?"},
         [this] { EXPECT_EQ(Names<FBarrier>(), std::vector<std::string>{"Long"}); }},
        {"delete end point",
         kCmDeleteEndPoint,
         [this](FPlanView* v) {
             Select<FBarrier>(v, {{"Long", 3}});
         },
         [this]() -> PtObject* {
             PtObject* point = nullptr;
             ForEach<FBarrier>([&](FPolylineObject* o, const std::string& n) {
                 FPoint* p = nullptr;
                 // Index 3 is the last of the four points of \"Long\", the one Delete End Point
                 // removes. It is deliberately not released here, since the reference passes to
                 // the caller. For any other wall the condition stops before Get, so no reference
                 // is taken.
                 if (n == "Long" && o->GetPoints()->Get(p, 3, PtSTART) == PtOK) point = p;
             });
             return point;
         },
         {IDYES},
         {"Delete the Point: Long::"},
         [this] { EXPECT_EQ(Points<FBarrier>("Long").size(), 3u); }},
        {"combine",
         kCmCombineObjects,
         [this](FPlanView* v) {
             Select<FRoadway>(v, {{"R1", 1}, {"R2", 1}});
         },
         [this]() -> PtObject* { return Doc()->FindRoadwayByName("R2"); },
         {},
         {},
         [this] { EXPECT_EQ(Names<FRoadway>(), std::vector<std::string>{"R1-R2"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The command id in the name gives each case a run of its own, untouched by the edits of
        // the case before.
        FPlanView* view = Open(study, std::string("held-") + std::to_string(c.command));
        ASSERT_NE(view, nullptr);
        c.select(view);
        // The holder takes over the reference and keeps the object alive across the command, which
        // is what provokes the warning. Without a held object the case would prove nothing, hence
        // the assertion.
        PtHolder<PtObject> held(c.held());
        ASSERT_TRUE(held);
        for (int answer : c.answers) boxes_->QueueAnswer(answer);
        // The handler is set up for this command alone, as the two delete commands ask through
        // message boxes and open no dialog of this kind.
        if (c.command == kCmCombineObjects)  // its dialog
            WhenModalOpens<QWidget>([&](QWidget* dialog) {
                for (auto* b : dialog->findChildren<QAbstractButton*>())
                    if (b->text() == "OK") b->click();
            });
        EXPECT_TRUE(Command(c.command));
        const std::vector<std::string> texts = Texts();
        // The warning adds exactly one box and comes last: two boxes for each delete command, its
        // question and the warning, and a single one for combine.
        ASSERT_EQ(texts.size(), c.texts.size() + 1);
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(texts[i].rfind(c.texts[i], 0), 0u) << texts[i];
        EXPECT_EQ(texts.back().rfind(warning, 0), 0u) << texts.back();
        EXPECT_NE(texts.back().find("of IOBJVIEW.\n " + ApplicationText(25622)), std::string::npos)
            << texts.back();
        EXPECT_EQ(Captions().back(), "VEK DB Warning");
        // The warning does not cancel the edit: the view owns it and it could still be undone.
        EXPECT_EQ(Doc()->GetUndoOwner(), view);
        c.after();
        // The held object belongs to this run's database, so it is let go before the file is
        // closed.
        held.reset();
        boxes_->Clear();
        app_->GetDocManager()->CmFileClose();
        QApplication::processEvents();
    }
}

// After an Undo the plan shows what a build from all the run's objects shows, whichever edit
// was taken back, with other objects of every kind beside it.
TEST_F(EditCommands, UndoLeavesTheDrawingAsABuildFromTheRevertedRun) {
    // Two roadways that meet at (200, 400) can be combined, while the receiver and the ground zone
    // are not touched by any of the edits and must come through them unchanged.
    SampleStudy study = Walls();
    study.roadways.push_back({"R1", {{0, 400, 0}, {100, 400, 0}, {200, 400, 0}}});
    study.roadways.push_back({"R2", {{200, 400, 0}, {300, 400, 0}, {400, 400, 0}}});
    study.receivers.push_back({"Rcv", {50, 300, 5}});
    study.outlines.push_back(
        {kTypeGroundZone, "G", {{0, 500, 0}, {100, 500, 0}, {100, 600, 0}, {0, 600, 0}}});
    // Sets up the answer to the next dialog: a count for Subdivide, or null to press OK with the
    // fields as offered. The count is captured by value because the handler runs after this lambda
    // has returned.
    const auto okDialog = [this](const char* count) {
        WhenModalOpens<QWidget>([count](QWidget* dialog) {
            if (count)
                for (auto* e : dialog->findChildren<QLineEdit*>())
                    if (e->isEnabled()) e->setText(count);
            for (auto* b : dialog->findChildren<QAbstractButton*>())
                if (b->text() == "OK") b->click();
        });
    };
    // prepare selects and queues whatever the command will ask for, and must run before it; the
    // command itself is then issued in the same way for all cases.
    struct Case {
        const char* what;
        uint32 command;
        std::function<void(FPlanView*)> prepare;
    };
    const Case cases[] = {
        {"add point", kCmAddPointInSegment,
         [this](FPlanView* v) {
             Select<FBarrier>(v, {{"Long", 2}});
         }},
        {"subdivide", kCmSubdivideSegment,
         [&](FPlanView* v) {
             Select<FBarrier>(v, {{"Long", 1}});
             okDialog("3");
         }},
        {"delete start point", kCmDeleteStartPoint,
         [this](FPlanView* v) {
             Select<FBarrier>(v, {{"Long", 1}});
             boxes_->QueueAnswer(IDYES);
         }},
        {"delete end point", kCmDeleteEndPoint,
         [this](FPlanView* v) {
             Select<FRoadway>(v, {{"R2", 2}});
             boxes_->QueueAnswer(IDYES);
         }},
        {"divide", kCmDivideObject,
         [this](FPlanView* v) {
             Select<FBarrier>(v, {{"Long", 2}});
         }},
        {"combine", kCmCombineObjects,
         [&](FPlanView* v) {
             Select<FRoadway>(v, {{"R1", 2}, {"R2", 1}});
             okDialog(nullptr);
         }},
        {"delete two objects", kCmEditDelete,
         [this](FPlanView* v) {
             // Two different objects bring two questions, so two answers are queued.
             Select<FBarrier>(v, {{"W", 1}, {"Long", 3}});
             boxes_->QueueAnswer(IDYES);
             boxes_->QueueAnswer(IDYES);
         }},
        {"reverse a roadway", kCmReverseDirection,
         [this](FPlanView* v) {
             Select<FRoadway>(v, {{"R1", 1}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FPlanView* view = Open(study, std::string("undo-drawing-") + std::to_string(c.command));
        ASSERT_NE(view, nullptr);
        const std::vector<std::string> before = DrawingOf(*view->GetDrawingData());
        // A first edit, made permanent by the one after it, stays.
        Select<FBarrier>(view, {{"W", 1}});
        EXPECT_TRUE(Command(kCmAddPointInSegment));
        ASSERT_EQ(Points<FBarrier>("W").size(), 3u);
        // This is the state Undo must return to, not the one before it. Just the latest edit can
        // be taken back, so the extra point in \"W\" has to survive.
        const std::vector<std::string> firstEdit = DrawingOf(*view->GetDrawingData());
        EXPECT_NE(firstEdit, before);
        c.prepare(view);
        EXPECT_TRUE(Command(c.command));
        ASSERT_EQ(Doc()->GetUndoOwner(), view) << Texts().size();
        auto* drawing = dynamic_cast<FKXData*>(Doc()->GetDrawingData());
        ASSERT_NE(drawing, nullptr);
        // Makes the later comparison meaningful: had the command left the drawing alone, it would
        // match after Undo without Undo having done anything.
        EXPECT_NE(DrawingOf(*drawing), firstEdit);
        EXPECT_TRUE(Command(kCmEditUndo));
        QApplication::processEvents();
        EXPECT_EQ(Doc()->GetUndoOwner(), nullptr);
        // Fetched again rather than reusing the earlier pointer, so the check looks at whatever
        // drawing data the document has after Undo.
        drawing = dynamic_cast<FKXData*>(Doc()->GetDrawingData());
        ASSERT_NE(drawing, nullptr);
        // Two separate checks. The first compares with a drawing built anew from the database, the
        // second with the snapshot taken before the command. Together they show that the run and
        // its drawing were both put back.
        EXPECT_EQ(DrawingOf(*drawing), FreshDrawingOf(*Doc()));
        EXPECT_EQ(DrawingOf(*drawing), firstEdit);
        // An edit before the view paints again changes what the run draws, and the view
        // paints the run's entities.
        view = FindView<FPlanView>();
        ASSERT_NE(view, nullptr);
        Select<FBarrier>(view, {{"Long", 1}});
        EXPECT_TRUE(Command(kCmAddPointInSegment));
        // Undo gave \"Long\" its four points back whatever the case did to it, and this edit adds
        // one.
        EXPECT_EQ(Points<FBarrier>("Long").size(), 5u);
        Picture(view);
        // After painting, three things must agree: the document's drawing, one built anew from the
        // run, and the drawing data the view itself holds.
        EXPECT_EQ(DrawingOf(*drawing), FreshDrawingOf(*Doc()));
        EXPECT_EQ(DrawingOf(*view->GetDrawingData()), DrawingOf(*drawing));
        boxes_->Clear();
        app_->GetDocManager()->CmFileClose();
        QApplication::processEvents();
    }
}

TEST_F(EditCommands, AQuestionToTheInputDialogsMakesTheEditPermanent) {
    FPlanView* view = Open(Walls());
    ASSERT_NE(view, nullptr);
    Select<FBarrier>(view, {{"W", 1}});
    EXPECT_TRUE(Command(kCmAddPointInSegment));
    ASSERT_EQ(Doc()->GetUndoOwner(), view);
    // Any question to the input dialogs makes it permanent.
    Doc()->QueryUnappliedChanges(false, 25617, nullptr);
    // The owner is cleared as it is after an Undo, but the edit stays: \"W\" keeps its 3 points
    // instead of going back to 2. From here on there is nothing left to take back.
    EXPECT_EQ(Doc()->GetUndoOwner(), nullptr);
    EXPECT_FALSE(app_->IsCommandEnabled(kCmEditUndo));
    EXPECT_EQ(Points<FBarrier>("W").size(), 3u);
}

// The small dialogs on their templates, run modally over the plan view.
class EditDialogs : public EditCommands {
protected:
    // Reads a control by its id whatever its kind. qobject_cast yields null for a null pointer or
    // another class, so a missing control or one of another kind gives an empty string.
    static std::string Text(TDialog& dialog, int id) {
        QWidget* w = dialog.GetDlgItem(id);
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text().toStdString();
        return {};
    }
    // The id must be that of a button in the dialog; the result of the cast is used without a
    // check.
    static void Press(TDialog& dialog, int id) {
        qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id))->click();
    }
    // The caller owns the reference returned and has to release it before closing the run.
    FBarrier* Wall() { return Doc()->FindBarrierByName("W"); }
};

TEST_F(EditDialogs, SubdivideShowsTheSegmentInTheRunsUnits) {
    // The dialog is given a length of 100 in both cases and shows it in the run's units: 100 ft is
    // 100 * 0.3048 = 30.48 m, and the offered half is 15.24 m.
    struct Case {
        int16 units;
        const char* length;
        const char* half;
        const char* unit;
    } cases[] = {{0, "100.00", "50.00", "(ft):"}, {1, "30.48", "15.24", "(m):"}};
    for (const Case& c : cases) {
        SampleStudy study = Walls();
        study.units = c.units;
        FPlanView* view = Open(study, c.units ? "metric" : "english");
        ASSERT_NE(view, nullptr);
        FBarrier* wall = Wall();
        ASSERT_NE(wall, nullptr);
        FPoint* first = nullptr;
        ASSERT_EQ(static_cast<FPolylineObject*>(wall)->GetPoints()->Get(first, 0, PtSTART), PtOK);
        int16 count = 0;
        float32 length = 0;
        // count and length are where the dialog leaves its result. The constructor sets both to
        // -1, and OK fills in just the one chosen, so the caller can tell by the -1 which way was
        // not taken.
        FSubDivideSegmentDialog dialog(view, *Doc(), wall, first, 100.0f, &count, &length);
        EXPECT_EQ(count, -1);
        EXPECT_FLOAT_EQ(length, -1.0f);
        std::map<int, std::string> shown;
        bool lengthEnabled = true, countChecked = false;
        // The controls are read while the dialog is open and the values checked after Execute has
        // returned. The dialog object is captured directly because its controls are addressed by
        // id.
        WhenModalOpens<QWidget>([&](QWidget*) {
            for (int id : {309, 304, 306, 303, 310, 307}) shown[id] = Text(dialog, id);
            lengthEnabled = dialog.GetDlgItem(306)->isEnabled();
            countChecked = qobject_cast<QRadioButton*>(dialog.GetDlgItem(302))->isChecked();
            Save(dialog.GetHandle()->grab().toImage(),
                 c.units ? "dialog-subdivide-metric.png" : "dialog-subdivide.png");
            // The metric case switches from the count to the length before typing; the other case
            // accepts the offered count of 2. So the two rounds cover both kinds of result.
            if (c.units) {
                Press(dialog, 305);
                qobject_cast<QLineEdit*>(dialog.GetDlgItem(306))->setText("10");
            }
            Press(dialog, IDOK);
        });
        EXPECT_EQ(dialog.Execute(), IDOK);
        EXPECT_EQ(shown[309], "W::" + std::to_string(first->number_));
        EXPECT_EQ(shown[304], c.length);
        EXPECT_EQ(shown[306], c.half);
        EXPECT_EQ(shown[303], "2");
        EXPECT_EQ(shown[310], std::string("Length  ") + c.unit);
        EXPECT_EQ(shown[307], std::string(" ") + c.unit);
        EXPECT_FALSE(lengthEnabled);
        EXPECT_TRUE(countChecked);
        // The length comes back in feet although it was typed in metres: 10 / 0.3048 = 32.81.
        if (c.units) {
            EXPECT_EQ(count, -1);
            EXPECT_NEAR(length, 32.81, 0.01);
        } else {
            EXPECT_EQ(count, 2);
            EXPECT_FLOAT_EQ(length, -1.0f);
        }
        // Both references are released before the run they belong to is closed.
        first->Release();
        wall->Release();
        app_->GetDocManager()->CmFileClose();
        QApplication::processEvents();
    }
}

TEST_F(EditDialogs, CombineOffersBothNamesAndAnswersTheChosenObject) {
    SampleStudy study;
    study.roadways.push_back({"R1", {{0, 0, 0}, {100, 0, 0}}});
    study.roadways.push_back({"R2", {{100, 0, 0}, {200, 0, 0}}});
    FPlanView* view = Open(study);
    ASSERT_NE(view, nullptr);
    FRoadway* r1 = Doc()->FindRoadwayByName("R1");
    FRoadway* r2 = Doc()->FindRoadwayByName("R2");
    ASSERT_TRUE(r1 && r2);
    // Starts out as a real object so that the null check after the constructor shows that the
    // constructor clears it.
    FPolylineObject* chosen = r1;
    std::string name;
    FCombineObjectsDialog dialog(view, r1, r2, &chosen, &name);
    EXPECT_EQ(chosen, nullptr);
    std::string offered, first, second, helpShown;
    WhenModalOpens<QWidget>([&](QWidget*) {
        offered = Text(dialog, 315);
        first = Text(dialog, 316);
        second = Text(dialog, 317);
        Save(dialog.GetHandle()->grab().toImage(), "dialog-combine.png");
        // The help page has to be read while the dialog is open, because closing the dialog also
        // closes the help it opened.
        Press(dialog, 998);
        helpShown = CurrentHelpPage("vek.hlp");
        // Choosing the second object and typing another name moves both results away from what the
        // dialog offers, so neither can be right by default.
        Press(dialog, 317);
        qobject_cast<QLineEdit*>(dialog.GetDlgItem(315))->setText("Main");
        Press(dialog, IDOK);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(offered, "R1-R2");
    EXPECT_EQ(first, "R1");
    EXPECT_EQ(second, "R2");
    EXPECT_EQ(chosen, static_cast<FPolylineObject*>(r2));
    EXPECT_EQ(name, "Main");
    EXPECT_EQ(helpShown, "25792.html");
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "") << "the help opened from the dialog closes with it";
    r1->Release();
    r2->Release();
}

TEST_F(EditDialogs, AdjustmentFactorAnswersYesWithTheFactorAndHoldsABadOne) {
    FPlanView* view = Open(Walls());
    ASSERT_NE(view, nullptr);
    {
        // The block ends this dialog's life before the second one is created on the same view.
        FSetAdjustmentFactorDialog dialog(view);
        std::string shown;
        WhenModalOpens<QWidget>([&](QWidget*) {
            shown = Text(dialog, 304);
            Save(dialog.GetHandle()->grab().toImage(), "dialog-adjustment.png");
            qobject_cast<QLineEdit*>(dialog.GetDlgItem(304))->setText("5");
            Press(dialog, IDYES);
        });
        // The Yes button ends the dialog with IDOK, not IDYES, and the typed factor is then read
        // from the dialog object.
        EXPECT_EQ(dialog.Execute(), IDOK);
        EXPECT_EQ(shown, "0");
        EXPECT_FLOAT_EQ(dialog.GetFactor(), 5.0f);
    }
    {
        // Above 300: Yes, No and Cancel keep it open; a valid value lets No end with 2.
        FSetAdjustmentFactorDialog dialog(view);
        bool stayed = false;
        WhenModalOpens<QWidget>([&](QWidget* w) {
            qobject_cast<QLineEdit*>(dialog.GetDlgItem(304))->setText("301");
            Press(dialog, IDYES);
            Press(dialog, IDNO);
            Press(dialog, IDCANCEL);
            // Recorded after all three buttons were tried on 301 and before the valid value goes
            // in, so it shows that none of them closed the dialog.
            stayed = w->isVisible();
            qobject_cast<QLineEdit*>(dialog.GetDlgItem(304))->setText("12");
            Press(dialog, IDNO);
        });
        // IDCANCEL has the value 2, so this is how the caller sees No, just as it sees Yes as
        // IDOK.
        EXPECT_EQ(dialog.Execute(), IDCANCEL);
        EXPECT_TRUE(stayed);
        EXPECT_GE(boxes_->Boxes().size(), 3u);  // the validator's word
    }
}

}  // namespace
}  // namespace vek::test

namespace vek::test {
namespace {

// Where three world points of the plan land on the screen: the view's whole mapping (turn,
// zoom and centre).
std::vector<QPoint> Mapping(FPlanView* view) {
    // Three points that do not lie on one line fix the mapping of the plane, so a change of turn,
    // zoom or centre shows up in at least one of them. The results are whole device units, which
    // is why the tests compare the turn separately as well.
    std::vector<QPoint> at;
    for (const KX_PNT_3D p : {KX_PNT_3D{0, 0, 0}, KX_PNT_3D{300, 0, 0}, KX_PNT_3D{0, 300, 0}}) {
        int32 x = 0, y = 0;
        EXPECT_TRUE(view->WorldToDevice(p, x, y));
        at.emplace_back(x, y);
    }
    return at;
}

// Undo (Ctrl+Z) of every kind of undoable edit made in a plan view turned 30 degrees with
// Ctrl+Left and zoomed with the wheel, and a revert of the run, leave that view and a second
// plan view (turned the other way, zoomed in with the keys) with the turn, zoom and centre
// they had: only the edit is taken back, never the user's way of looking at the plan.
TEST_F(EditCommands, UndoAndRevertKeepEveryViewsTurnZoomAndCentre) {
    SampleStudy study = Walls();
    study.receivers.push_back({"R1", {150, 100, 0}});
    study.roadways.push_back({"Road", {{0, 400, 0}, {100, 400, 0}, {200, 400, 0}}});
    FPlanView* view = Open(study);
    ASSERT_NE(view, nullptr);
    FPlanView* other = OpenSecondPlanView(view);
    ASSERT_NE(other, nullptr);
    Picture(other);
    // Turned in the other direction and zoomed differently, so that a mix-up in which one view
    // took over the other's settings would be noticed.
    QTest::keyClick(other->GetHandle(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(other->GetHandle(), Qt::Key_PageUp);
    QApplication::processEvents();

    // Back to the first view: turned twice by 15 degrees, then one wheel notch in.
    QWidget* w = view->GetHandle();
    w->setFocus();
    for (int i = 0; i < 2; ++i) QTest::keyClick(w, Qt::Key_Left, Qt::ControlModifier);
    // A place to the left of the middle, so the wheel event does not happen at the centre of the
    // view.
    const QPoint pointer(w->width() / 3, w->height() / 2);
    // An angle delta of 120 is one notch of a usual wheel, as Qt counts in eighths of a degree and
    // a notch is 15 degrees.
    QWheelEvent wheel(QPointF(pointer), QPointF(w->mapToGlobal(pointer)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    QApplication::processEvents();
    // Two turns of 15 degrees to the left, counted from 0, give 360 - 30 = 330.
    ASSERT_NEAR(view->GetTwist(), 330, 1e-6);
    Picture(view);
    // The reference for all later comparisons, taken once after the turning and zooming and never
    // renewed, so small shifts cannot add up unnoticed over the edits.
    const std::vector<QPoint> looked = Mapping(view);
    const std::vector<QPoint> lookedOther = Mapping(other);
    const double twistOther = other->GetTwist();

    // Clicks the object first and then drags it with Ctrl held, in two moves so that there is a
    // position on the way. The start is worked out from world coordinates through the view, so it
    // is right in the turned plan too.
    auto ctrlDrag = [&](double x, double y, QPoint by) {
        const QPoint from = At(view, x, y);
        Click(view, from);
        Press(view, from, Qt::ControlModifier);
        Send(view, QEvent::MouseMove, from + by / 2, Qt::LeftButton, Qt::ControlModifier);
        Send(view, QEvent::MouseMove, from + by, Qt::LeftButton, Qt::ControlModifier);
        Release(view, from + by, Qt::ControlModifier);
        clock_->Advance(300);
    };
    // The edits of the Edit menu, each on a selected segment of the object named (a command
    // that asks is answered Yes; Subdivide's dialog gets 4).
    auto subdivideIntoFour = [] {
        WhenModalOpens<QWidget>([](QWidget* dialog) {
            for (auto* e : dialog->findChildren<QLineEdit*>())
                if (e->isEnabled()) e->setText("4");
            for (auto* b : dialog->findChildren<QAbstractButton*>())
                if (b->text() == "OK") b->click();
        });
    };
    // With a command of 0, before carries out the whole edit with the mouse; otherwise it merely
    // prepares for the command, or is empty. All rows can count on the original study, because
    // each edit is undone before the next one starts.
    const struct {
        const char* what;
        uint32 command;       // 0: the drag
        const char* barrier;  // else the roadway "Road"
        int segment;
        std::function<void()> before;
    } edits[] = {
        {"Ctrl-drag of the receiver", 0, nullptr, 0, [&] { ctrlDrag(150, 100, QPoint(30, 25)); }},
        {"Ctrl-drag of a wall's end", 0, nullptr, 0, [&] { ctrlDrag(100, 0, QPoint(-20, 30)); }},
        {"Add Point within Segment", kCmAddPointInSegment, "W", 1, {}},
        {"Divide an Object in Two", kCmDivideObject, "Long", 2, {}},
        {"Subdivide Segment", kCmSubdivideSegment, "Long", 2, subdivideIntoFour},
        {"Reverse Direction", kCmReverseDirection, nullptr, 1, {}},
        {"Delete Start Point", kCmDeleteStartPoint, "Long", 1, {}},
        {"Delete End Point", kCmDeleteEndPoint, "Long", 3, {}},
        {"Delete Entire Object(s)", kCmEditDelete, "W", 1, {}},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        w->setFocus();
        if (e.before) e.before();
        if (e.command != 0) {
            if (e.barrier)
                Select<FBarrier>(view, {{e.barrier, e.segment}});
            else
                Select<FRoadway>(view, {{"Road", e.segment}});
            // Queued for all the commands alike, including those that ask nothing.
            boxes_->QueueAnswer(IDYES);
            EXPECT_TRUE(Command(e.command));
        }
        QApplication::processEvents();
        // Without this, a row whose edit did not take place would pass, since nothing would have
        // changed the view either.
        ASSERT_EQ(Doc()->GetUndoOwner(), view) << "an undoable edit";
        QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        // Both views are painted before they are measured, so a turn, zoom or centre altered by
        // the repaint after Undo would be caught as well.
        Picture(view);
        Picture(other);
        EXPECT_EQ(Doc()->GetUndoOwner(), nullptr) << "undone";
        EXPECT_EQ(Mapping(view), looked);
        EXPECT_NEAR(view->GetTwist(), 330, 1e-6);
        EXPECT_EQ(Mapping(other), lookedOther);
        EXPECT_NEAR(other->GetTwist(), twistOther, 1e-6);
        boxes_->Clear();
    }
    // After all nine edits and their undos the walls are as the study made them, four points in
    // \"Long\" and both names present.
    EXPECT_EQ(Points<FBarrier>("Long").size(), 4u);
    EXPECT_EQ(Names<FBarrier>(), (std::vector<std::string>{"Long", "W"}));

    // A revert of the run's changes (the run's own Revert, as closing it without saving asks).
    Select<FBarrier>(view, {{"W", 1}});
    EXPECT_TRUE(Command(kCmAddPointInSegment));
    // There must be unsaved changes, otherwise the revert would have nothing to take back and the
    // comparisons below would say little.
    ASSERT_TRUE(Doc()->IsDirty());
    ASSERT_TRUE(Doc()->Revert(false));
    QApplication::processEvents();
    Picture(view);
    Picture(other);
    // The extra point is gone, so the run really was reverted, and yet both views must still map
    // the plan as they did before the first edit.
    EXPECT_EQ(Points<FBarrier>("W").size(), 2u);
    EXPECT_EQ(Mapping(view), looked);
    EXPECT_EQ(Mapping(other), lookedOther);
    Save(Picture(view), "undo-keeps-the-turned-view.png");
}

}  // namespace
}  // namespace vek::test
