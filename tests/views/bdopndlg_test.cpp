// The design-name and contour-launch dialogs on a real run: names listed in set order, the first
// of two equal names chosen, not-found and name-taken refusals that keep the dialog open, the
// open design keeping its own name, and the double click that chooses at once except in the
// level-difference dialog, where it only fills the field.
#include "views/bdopndlg.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "dialogs/runfixture.h"

namespace vek::test {
namespace {

// Stores designs of both kinds in the run's database and works the dialogs through their controls,
// found by number: 230 is the name field and 231 its list, 232 and 233 are the same pair for the
// second design of the level-difference dialog, and 234 shows the zone.
class DesignDialogs : public RunTest {
protected:
    // Assign comes before Store to tie the design to the run's database. The caller gets the id,
    // not the pointer, because the design is released here; tests compare ids to tell equal names
    // apart.
    template <class Design>
    PtObjectId Store(const char* name) {
        auto* design = new Design();
        EXPECT_EQ(design->Assign(Db()), PtOK);
        design->name_ = name;
        EXPECT_EQ(design->Store(), PtOK);
        const PtObjectId id = design->GetId();
        design->Release();
        return id;
    }
    PtObjectId Barrier(const char* name) { return Store<FBarrierDesign>(name); }
    PtObjectId Parallel(const char* name) { return Store<TLDesign>(name); }

    // Points ref at a stored design, as when that design is open. The reference that Load hands
    // out is released once ref is set. A failed ASSERT returns only from this helper, so the
    // caller would go on with ref unset.
    template <class Design>
    void Refer(PtOnDemand<Design>& ref, PtObjectId id) {
        PtObject* object = nullptr;
        ASSERT_EQ(Db()->Load(id, object), PtOK);
        ref.SetReference(dynamic_cast<Design*>(object));
        object->Release();
    }

    // The cast gives null when the control is not a line edit, and callers use the result
    // unchecked, so the id must be that of a field.
    static QLineEdit* Field(TDialog& d, int id) {
        return qobject_cast<QLineEdit*>(d.GetDlgItem(id));
    }
    static QListWidget* List(TDialog& d, int id) {
        return qobject_cast<QListWidget*>(d.GetDlgItem(id));
    }
    // Rows are read from top to bottom, so a comparison checks order and repeated names as well as
    // content.
    static QStringList Names(TDialog& d, int id) {
        QStringList out;
        for (int i = 0; i < List(d, id)->count(); ++i) out << List(d, id)->item(i)->text();
        return out;
    }
    // Clears first because key clicks add to the text already there, and the Remember As dialogs
    // open with a name filled in. An empty text just leaves the field empty.
    static void Type(TDialog& d, int id, const char* text) {
        Field(d, id)->clear();
        QTest::keyClicks(Field(d, id), text);
    }
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the list widget. The row must exist, and tests show the dialog before they click.
    static void Click(TDialog& d, int list, int row) {
        QListWidget* w = List(d, list);
        const QRect r = w->visualItemRect(w->item(row));
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void DoubleClick(TDialog& d, int list, int row) {
        QListWidget* w = List(d, list);
        const QRect r = w->visualItemRect(w->item(row));
        // The press of the first click names the item the double click lands on.
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The note of a contour dialog over a run without designs, when it is shown.
    static std::string ShownNote(TDialog& d) {
        // isVisible also needs the dialog itself to be shown, so call Show first; otherwise the
        // result is empty whatever the note's state. A missing note gives an empty string too.
        const auto* note = qobject_cast<QLabel*>(d.GetDlgItem(12));
        return note && note->isVisible() ? note->text().toStdString() : std::string();
    }
    // Gives one "caption: text" string per box since the last Clear, so one comparison checks the
    // number, order, captions and texts of the messages.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& box : boxes_->Boxes()) out.push_back(box.caption + ": " + box.text);
        return out;
    }
};

TEST_F(DesignDialogs, OpenTakesTheFirstOfTwoEqualNamesAndRefusesAnUnknownOne) {
    // Only the first "Same" has its id kept, so the last check can tell which of the two was
    // chosen.
    const PtObjectId first = Barrier("Same");
    Barrier("Other");
    Barrier("Same");
    FBarrierDesignOnDemand chosen;
    FBarrierDesignDialog dialog(nullptr, chosen, Doc());
    ASSERT_TRUE(dialog.Create());
    dialog.Show(1);
    EXPECT_EQ(dialog.GetCaption(), "Open Barrier Design");
    EXPECT_EQ(Names(dialog, 231), QStringList({"Same", "Other", "Same"}));
    EXPECT_EQ(Field(dialog, 230)->maxLength(), 49);
    // QPixmap's save does not create folders, so the folder has to exist before the grab below.
    QDir().mkpath("screenshots");
    Click(dialog, 231, 1);
    EXPECT_EQ(Field(dialog, 230)->text(), "Other");
    EXPECT_TRUE(dialog.GetHandle()->grab().save("screenshots/design-name-dialog.png"));

    // Nothing typed: nothing happens. An unknown name: the message, and the dialog stays.
    Type(dialog, 230, "");
    dialog.CmOk();
    EXPECT_TRUE(boxes_->Boxes().empty());
    // "Sam" begins both "Same" entries, so the refusal shows that a name must match whole and not
    // by its start.
    Type(dialog, 230, "Sam");
    dialog.CmOk();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Error: Barrier Design not Found."});
    // The mask keeps only the icon bits, so the box's button flags do not affect the comparison.
    EXPECT_EQ(boxes_->Boxes()[0].flags & MB_ICONMASK, unsigned{MB_ICONEXCLAMATION});
    EXPECT_TRUE(dialog.IsWindow());
    EXPECT_TRUE(chosen.IsEmpty());

    Type(dialog, 230, "Same");
    dialog.CmOk();
    // Accepting ends the window but not the dialog object, so the return value can still be read
    // afterwards.
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_EQ(dialog.GetReturnValue(), IDOK);
    EXPECT_EQ(chosen.GetId(), first);
}

TEST_F(DesignDialogs, ADoubleClickChoosesAtOnceAndAnEmptyRunListsNothing) {
    {
        // The block ends this dialog and its reference before any design is stored, so the empty
        // run is tested on its own.
        FBarrierDesignOnDemand chosen;
        FBarrierDesignDeleteDialog dialog(nullptr, chosen, Doc());
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(dialog.GetCaption(), "Delete Barrier Design");
        EXPECT_EQ(List(dialog, 231)->count(), 0);
        Type(dialog, 230, "Wall");
        dialog.CmOk();
        EXPECT_EQ(Texts(), std::vector<std::string>{"Error: Barrier Design not Found."});
        dialog.CmCancel();
        EXPECT_EQ(dialog.GetReturnValue(), IDCANCEL);
    }
    Barrier("A");
    const PtObjectId b = Barrier("B");
    FBarrierDesignOnDemand chosen;
    FBarrierDesignDeleteDialog dialog(nullptr, chosen, Doc());
    ASSERT_TRUE(dialog.Create());
    dialog.Show(1);
    // Row 1 is "B". No CmOk follows: the double click alone has to close the dialog with IDOK and
    // set the reference.
    DoubleClick(dialog, 231, 1);
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_EQ(dialog.GetReturnValue(), IDOK);
    EXPECT_EQ(chosen.GetId(), b);
}

// The open design may keep its name; another design's name is refused; an unused one is taken.
TEST_F(DesignDialogs, SaveAsRefusesOnlyAnotherDesignsName) {
    // A null message means that no box may appear. For example, "Taken" expects accepted 0, one
    // box and an open window, while "New name" expects 1, no box and a closed window.
    const struct {
        bool parallel;
        const char* typed;
        int16 accepted;
        const char* message;
    } cases[] = {
        {false, "Open", 1, nullptr},
        {false, "Taken", 0, "Error: A different Barrier Design with that Name already exists."},
        {false, "New name", 1, nullptr},
        {true, "Open", 1, nullptr},
        {true, "Taken", 0,
         "Error: A different Parallel Barrier Design with that Name already exists."},
    };
    // Both names exist in both kinds. Keeping "Open" must succeed although a design of the other
    // kind bears it too, so names clash only within a kind.
    const PtObjectId open = Barrier("Open");
    Barrier("Taken");
    const PtObjectId openParallel = Parallel("Open");
    Parallel("Taken");
    for (const auto& c : cases) {
        boxes_->Clear();
        // Declared before the dialog, the references are destroyed after it, so the dialog never
        // outlives the one it was given.
        FBarrierDesignOnDemand barrier;
        TLDesignOnDemand parallel;
        std::unique_ptr<TDialog> dialog;
        // The two dialog classes are handled through TDialog, so pointers to name and accepted are
        // taken while the real type is known. Moving the unique_ptr leaves the object in place, so
        // they stay valid until the case ends.
        std::string* name = nullptr;
        int16* accepted = nullptr;
        if (c.parallel) {
            Refer(parallel, openParallel);
            auto d = std::make_unique<FParallelDesignSaveAsDialog>(nullptr, parallel, Doc());
            name = &d->name;
            accepted = &d->accepted;
            dialog = std::move(d);
        } else {
            Refer(barrier, open);
            auto d = std::make_unique<FBarrierDesignSaveAsDialog>(nullptr, barrier, Doc());
            name = &d->name;
            accepted = &d->accepted;
            dialog = std::move(d);
        }
        ASSERT_TRUE(dialog->Create());
        EXPECT_EQ(dialog->GetCaption(), c.parallel ? "Remember Parallel Barrier Design As"
                                                   : "Remember Barrier Design As");
        EXPECT_EQ(Field(*dialog, 230)->text(), "Open") << c.typed;
        Type(*dialog, 230, c.typed);
        dialog->CmOk();
        EXPECT_EQ(*accepted, c.accepted) << c.typed;
        EXPECT_EQ(dialog->IsWindow(), c.accepted == 0) << c.typed;
        // The name is compared only after acceptance; on a refusal only the flag, the window and
        // the message are checked.
        if (c.accepted) {
            EXPECT_EQ(*name, c.typed);
        }
        EXPECT_EQ(Texts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.typed;
    }
}

TEST_F(DesignDialogs, ParallelOpenFindsItsOwnKindOnly) {
    Barrier("Shared");
    const PtObjectId p = Parallel("Parallel");
    TLDesignOnDemand chosen;
    FParallelDesignDialog dialog(nullptr, chosen, Doc());
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetCaption(), "Open Parallel Barrier Design");
    EXPECT_EQ(Names(dialog, 231), QStringList({"Parallel"}));
    // This name exists, but only as a barrier design, so the parallel dialog must neither list nor
    // find it.
    Type(dialog, 230, "Shared");
    dialog.CmOk();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Error: Parallel Barrier Design not Found."});
    Type(dialog, 230, "Parallel");
    dialog.CmOk();
    EXPECT_EQ(dialog.GetReturnValue(), IDOK);
    EXPECT_EQ(chosen.GetId(), p);
}

TEST_F(DesignDialogs, ContourDialogsShowTheZoneAndTheirKind) {
    // The test holds its own reference to the zone until both dialogs are gone, and releases it
    // after the loop.
    auto* zone = new FContourZone();
    ASSERT_EQ(zone->Assign(Db()), PtOK);
    zone->SetName("North Zone");
    const PtObjectId wall = Barrier("Wall");
    const char* captions[] = {"Calculate Sound Level Contour", "Calculate Noise Reduction Contour"};
    // The kind picks the caption: 0 is sound level and 1 is noise reduction. The level-difference
    // dialog is made with 2 in the tests below.
    for (int16 kind = 0; kind < 2; ++kind) {
        FBarrierDesignOnDemand chosen;
        FContourLaunchDialog dialog(nullptr, kind, zone, chosen, Doc());
        ASSERT_TRUE(dialog.Create());
        dialog.Show(1);
        EXPECT_EQ(dialog.GetCaption(), captions[kind]);
        EXPECT_EQ(Field(dialog, 234)->text(), "North Zone");
        EXPECT_FALSE(Field(dialog, 234)->isEnabled());
        EXPECT_EQ(ShownNote(dialog), "");
        EXPECT_TRUE(List(dialog, 231)->isVisible());
        DoubleClick(dialog, 231, 0);
        EXPECT_EQ(dialog.GetReturnValue(), IDOK);
        EXPECT_EQ(chosen.GetId(), wall);
    }
    zone->Release();
}

// Contours need a barrier design: a run without designs has nothing to choose, and the dialog
// says, in the lists' place, how a design is made. OK with a name field left empty says that
// the design is not found and keeps the dialog open.
TEST_F(DesignDialogs, ContourDialogsRefuseAnEmptyName) {
    FBarrierDesignOnDemand primary, second;
    FContourLaunchDialog single(nullptr, 0, nullptr, primary, Doc());
    FMultiContourLaunchDialog both(nullptr, 2, nullptr, primary, second, Doc());
    // The cast gives both entries one pointer type, which the braced list needs. The two dialogs
    // share primary, which must still be empty after each pass.
    for (FContourLaunchDialog* dialog : {&single, static_cast<FContourLaunchDialog*>(&both)}) {
        ASSERT_TRUE(dialog->Create());
        dialog->Show(1);
        const std::string note = ShownNote(*dialog);
        // Only fragments of the note are checked, so its other wording can change without failing
        // the test.
        EXPECT_NE(note.find("Barrier Analysis > New"), std::string::npos) << note;
        EXPECT_NE(note.find("remember"), std::string::npos) << note;
        EXPECT_FALSE(List(*dialog, 231)->isVisible());
        if (dialog == &both) {
            EXPECT_FALSE(List(*dialog, 233)->isVisible());
        }
        dialog->CmOk();
        EXPECT_EQ(Texts(), std::vector<std::string>{"Error: Barrier Design not Found."});
        // Without this the second dialog's check would find two messages instead of one.
        boxes_->Clear();
        EXPECT_TRUE(dialog->IsWindow());
        EXPECT_TRUE(primary.IsEmpty());
    }
    // In the level-difference dialog each of the two names is needed.
    Barrier("Wall");
    // A new dialog is made after "Wall" is stored, and it must show the lists where the earlier
    // one showed the note.
    both.CmCancel();
    FMultiContourLaunchDialog half(nullptr, 2, nullptr, primary, second, Doc());
    ASSERT_TRUE(half.Create());
    half.Show(1);
    EXPECT_EQ(ShownNote(half), "");
    EXPECT_TRUE(List(half, 231)->isVisible());
    EXPECT_TRUE(List(half, 233)->isVisible());
    // Only the first name is filled in. Although "Wall" exists, primary must stay empty, so a
    // half-filled dialog sets nothing.
    Type(half, 230, "Wall");
    half.CmOk();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Error: Barrier Design not Found."});
    EXPECT_TRUE(half.IsWindow());
    EXPECT_TRUE(primary.IsEmpty());
}

TEST_F(DesignDialogs, LevelDifferenceTakesTwoDesignsAndADoubleClickOnlyFillsTheField) {
    const PtObjectId wall = Barrier("Wall");
    Barrier("Berm");
    FBarrierDesignOnDemand primary, second;
    FMultiContourLaunchDialog dialog(nullptr, 2, nullptr, primary, second, Doc());
    ASSERT_TRUE(dialog.Create());
    dialog.Show(1);
    EXPECT_EQ(dialog.GetCaption(), "Calculate Level Difference Contour");
    EXPECT_EQ(Names(dialog, 233), QStringList({"Wall", "Berm"}));
    // Row 0 of the first list is "Wall" and row 1 of the second is "Berm"; each goes to its own
    // field, and the references stay empty until OK.
    DoubleClick(dialog, 231, 0);
    DoubleClick(dialog, 233, 1);
    EXPECT_TRUE(dialog.IsWindow());
    EXPECT_EQ(Field(dialog, 230)->text(), "Wall");
    EXPECT_EQ(Field(dialog, 232)->text(), "Berm");
    EXPECT_TRUE(primary.IsEmpty());

    // A second design that is not there: the message, both references cleared.
    Type(dialog, 232, "Bern");
    dialog.CmOk();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Error: Barrier Design not Found."});
    EXPECT_TRUE(dialog.IsWindow());
    EXPECT_TRUE(primary.IsEmpty());
    EXPECT_TRUE(second.IsEmpty());

    // One design may be both.
    Type(dialog, 232, "Wall");
    // Field 230 still holds "Wall" from the double click, so both references end on the same id.
    dialog.CmOk();
    EXPECT_EQ(dialog.GetReturnValue(), IDOK);
    EXPECT_EQ(primary.GetId(), wall);
    EXPECT_EQ(second.GetId(), wall);
}

}  // namespace
}  // namespace vek::test
