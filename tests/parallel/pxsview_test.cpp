// The cross-section dialog of a parallel-barrier design and the view's Remember As and Open,
// in the program offscreen: the dialog bound to the view's design, its rows and pages, new
// points with the cross section's NRC, notes kept whole; designs renamed, copied (the tables
// following the copy) and opened in a further view; a design from a cut line unremembered.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include "calcsnd/calcsnd.h"
#include "dialogs/sheetdrive.h"
#include "parallel/parachk.h"
#include "parallel/psrcdlg.h"
#include "parallel/psurdlg.h"
#include "pbarviewfixture.h"
#include "platform/owl/framewin.h"
#include "tables/paraloc.h"
#include "tables/tblview.h"
#include "views/pbaropen.h"
#include "views/planview.h"

namespace vek::test {
namespace {

// ---- rows, without a window ----------------------------------------------------------------

TLSurfacePoint Vertex(int16 number, double x, double y, double nrc, const std::string& note) {
    TLSurfacePoint p;
    p.number_ = number;
    p.x_.SetValue(static_cast<float32>(x));
    p.y_.SetValue(static_cast<float32>(y));
    p.nrc_ = nrc;
    p.notes_ = note.c_str();
    return p;
}

TEST(ParallelSurfaceRows, FormattedInTheRunsUnits) {
    EXPECT_EQ(FormatSurfaceRow(Vertex(3, 100, 10, 0.25, "grass"), kEnglishUnits),
              "3\t100.000000\t10.000000\t0.250000\tgrass\r");
    EXPECT_EQ(FormatSurfaceRow(Vertex(3, 100, 10, 0.25, ""), kMetricUnits),
              "3\t30.480000\t3.048000\t0.250000\t\r");
    // A note of any length goes whole into its row.
    const std::string note(600, 'n');
    const std::string row = FormatSurfaceRow(Vertex(1, 0, 0, 0, note), kEnglishUnits);
    EXPECT_EQ(row.substr(row.size() - 601), note + "\r");
}

TEST(ParallelSurfaceRows, ParsedUpToTheFirstMissingTab) {
    struct Case {
        const char* row;
        int16 units;
        int16 number;
        float x, y;
        double nrc;
        std::string note;
    } cases[] = {
        {"4\t1.5\t2.5\t0.3\tnote\r", kEnglishUnits, 4, 1.5f, 2.5f, 0.3, "note"},
        // Without the tab before the note the note becomes empty.
        {"4\t1.5\t2.5\t0.3\r", kEnglishUnits, 4, 1.5f, 2.5f, 0.3, ""},
        // Without the second tab only the number and Horiz change.
        {"4\t1.5\r", kEnglishUnits, 4, 1.5f, 7, 0.9, "old"},
        {"4\r", kEnglishUnits, 4, 6, 7, 0.9, "old"},
        // Metres typed, feet stored; an NRC is taken as typed.
        {"1\t30.48\t3.048\t1.5\tx", kMetricUnits, 1, 100, 10, 1.5, "x"},
    };
    for (const Case& c : cases) {
        TLSurfacePoint p = Vertex(9, 6, 7, 0.9, "old");
        ParseSurfaceRow(c.row, p, c.units);
        EXPECT_EQ(p.number_, c.number) << c.row;
        EXPECT_NEAR(p.x_.Value(), c.x, 1e-3) << c.row;
        EXPECT_NEAR(p.y_.Value(), c.y, 1e-3) << c.row;
        EXPECT_DOUBLE_EQ(p.nrc_, c.nrc) << c.row;
        EXPECT_EQ(p.notes_.str(), c.note) << c.row;
    }
    TLSurfacePoint p = Vertex(9, 6, 7, 0.9, "old");
    ParseSurfaceRow("", p, kEnglishUnits);
    EXPECT_EQ(p.number_, 9);
    const std::string note(600, 'n');
    ParseSurfaceRow("2\t0\t0\t0\t" + note + "\r", p, kEnglishUnits);
    EXPECT_EQ(p.notes_.str(), note);
}

// ---- in the program ------------------------------------------------------------------------

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class ParallelDesignCommands : public ParallelView {
protected:
    static std::string Cell(FSegContDialog* d, int32 col, int32 row) {
        return SheetCellText(d->GetSpreadSheet(), col, row);
    }
    static void TypeIntoCell(FSegContDialog* d, int32 col, int32 row, const std::string& text) {
        TypeIntoSheetCell(d->GetSpreadSheet(), col, row, text);
    }
    static void TypeIntoField(FSegContDialog* d, int id, const std::string& text) {
        TypeIntoPageField(d, id, text);
    }
    static void Press(TDialog* d, int id) { PressDialogButton(d, id); }
    static std::vector<bool> Shown(FSegContDialog* d, int n) {
        const auto views = d->GetSpreadSheet().GetHandle()->findChildren<QTableView*>();
        std::vector<bool> out;
        if (views.size() != 2) return out;
        for (int c = 0; c < n; ++c) out.push_back(views[1]->columnWidth(c) > 0);
        return out;
    }
    void SaveWindow(TWindow* w, const char* name, int cx, int cy) {
        w->GetHandle()->resize(cx, cy);
        Settle();
        Save(w->GetHandle()->grab().toImage(), name);
    }
    // The design-name dialog the command opens, typed into and OK'd; a dialog still open after
    // OK (the name refused) is cancelled. Answers whether the name was taken.
    bool NameInDialog(uint32 command, const char* name, const char* screenshot = nullptr) {
        QTimer typer;
        bool typed = false, refused = false;
        QObject::connect(&typer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                if (typed) {
                    refused = true;
                    dialog->reject();
                    return;
                }
                typed = true;
                for (auto* edit : dialog->findChildren<QLineEdit*>()) {
                    edit->selectAll();
                    QTest::keyClicks(edit, name);
                }
                if (screenshot) Save(dialog->grab().toImage(), screenshot);
                for (auto* button : dialog->findChildren<QAbstractButton*>())
                    if (button->text() == "OK") QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        });
        typer.start(0);
        EXPECT_TRUE(app_->RouteCommand(command));
        EXPECT_TRUE(typed) << command;
        return typed && !refused;
    }
    // The view's frame made the active child, so that the commands go to the view.
    static void Bring(FParallelBarrierView* view) {
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        if (auto* child = dynamic_cast<TMDIChild*>(view->GetParent())) child->Activate();
        Settle();
    }
    std::vector<FParallelBarrierView*> Views() {
        std::vector<FParallelBarrierView*> out;
        for (TView* v : Doc()->Views())
            if (auto* view = dynamic_cast<FParallelBarrierView*>(v)) out.push_back(view);
        return out;
    }
    long Stored(bool surfaces) {
        PtBase* db = Doc()->GetDatabase();
        return surfaces ? PtAllSet<TLSurface>(db).GetNum() : PtAllSet<TLDesign>(db).GetNum();
    }
    // The sample run of every kind opened, and its plan view sized as the cut lines want it.
    FPlanView* OpenSampleInPlan(const std::string& name) {
        OpenRun(WriteRun(name, SampleRunOfEveryKind()));
        FPlanView* plan = FindView<FPlanView>();
        if (!plan) return nullptr;
        plan->GetHandle()->resize(800, 500);
        Settle();
        return plan;
    }
    // Parallel Barriers > New and the cut line's two clicks in the plan: the view of the new
    // design it opens.
    FParallelBarrierView* CutInPlan(FPlanView* plan, double x1, double y1, double x2, double y2) {
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        if (auto* child = dynamic_cast<TMDIChild*>(plan->GetParent())) child->Activate();
        Settle();
        const std::size_t before = Views().size();
        EXPECT_TRUE(app_->RouteCommand(kCmParallelNew));
        for (const QPoint p : {TimedViews::At(plan, x1, y1), TimedViews::At(plan, x2, y2)}) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(p), Qt::LeftButton,
                              Qt::LeftButton, {});
            QApplication::sendEvent(plan->GetHandle(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(p), Qt::LeftButton,
                                Qt::NoButton, {});
            QApplication::sendEvent(plan->GetHandle(), &release);
            clock_->Advance(300);
        }
        Settle();
        const auto views = Views();
        EXPECT_EQ(views.size(), before + 1);
        return views.size() == before + 1 ? views.back() : nullptr;
    }
    TLSurfacePoint* Vertex(TLSurface* surface, long i) {
        TLSurfacePoint* p = nullptr;
        EXPECT_EQ(surface->points_.Get(p, i, PtSTART), PtOK);
        return p;
    }
};

// Command 254: the dialog bound to the view's design, its rows, pages, a new point with the
// NRC just typed, Apply, and notes of any length kept whole.
TEST_F(ParallelDesignCommands, CrossSectionDialogOfTheDesign) {
    FParallelBarrierView* view = Open({.surface = PBTrench(), .locations = {{150, 5}}});
    ASSERT_NE(view, nullptr);
    const std::string longNote(300, 'w');
    TLSurface* surface = nullptr;
    ASSERT_EQ(design_->surfaces_.Get(surface, 0, PtSTART), PtOK);
    surface->notes_ = longNote.c_str();
    ASSERT_EQ(surface->Store(), PtOK);
    TLSurfacePoint* third = Vertex(surface, 2);
    third->notes_ = longNote.c_str();
    ASSERT_EQ(third->Store(), PtOK);
    third->Release();
    surface->Release();

    ASSERT_TRUE(app_->IsCommandEnabled(kCmParallelCrossSection));
    ASSERT_TRUE(app_->RouteCommand(kCmParallelCrossSection));
    Settle();
    auto* dialog = FindView<FParallelSurfaceDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->GetHandle()->resize(900, 260);
    Settle();
    EXPECT_STREQ(dialog->GetViewName(), "Parallel Cross Section Input-D1");
    ASSERT_NE(dialog->GetSurface(), nullptr);
    EXPECT_EQ(dialog->GetSurface()->name_.str(), "S1");
    EXPECT_EQ(Cell(dialog, 2, 0), "Horiz (ft)");
    EXPECT_EQ(Cell(dialog, 3, 0), "Z (ft)");
    EXPECT_EQ(Cell(dialog, 2, 3), "100.000000");
    EXPECT_EQ(Cell(dialog, 4, 2), "0.500000");
    EXPECT_EQ(Cell(dialog, 5, 3), longNote);
    // General shows all but the notes, Notes only the numbers and notes.
    EXPECT_EQ(Shown(dialog, 5), (std::vector<bool>{true, true, true, true, false}));
    dialog->SelectTab(1, false);
    Settle();
    EXPECT_EQ(Shown(dialog, 5), (std::vector<bool>{true, false, false, false, true}));
    auto* notes = qobject_cast<QPlainTextEdit*>(dialog->GetCurrentPage()->GetDlgItem(202));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->toPlainText().toStdString(), longNote);
    SaveWindow(dialog, "parallel_cross_section_notes.png", 900, 260);
    dialog->SelectTab(0, false);
    Settle();

    // The NRC typed on the General page is the one a new point takes.
    TypeIntoField(dialog, 201, "0.25");
    EXPECT_TRUE(dialog->IsModified());
    ASSERT_TRUE(dialog->EvCommand(kCmAppendRow));
    Settle();
    surface = dialog->GetSurface();
    ASSERT_EQ(surface->points_.GetNum(), 5);
    TLSurfacePoint* added = Vertex(surface, 4);
    EXPECT_DOUBLE_EQ(added->nrc_, 0.25);
    EXPECT_EQ(Cell(dialog, 4, 5), "0.250000");
    added->Release();
    // The long note's row edited elsewhere keeps its note.
    TypeIntoCell(dialog, 3, 3, "1");
    TypeIntoCell(dialog, 3, 5, "12.5");
    EXPECT_EQ(Cell(dialog, 3, 3), "1");
    EXPECT_EQ(Cell(dialog, 3, 5), "12.5");
    SaveWindow(dialog, "parallel_cross_section_dialog.png", 900, 260);
    view->SetDirty(0, 0);
    Press(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_TRUE(view->VnIsDirty());  // the view heard of the change
    EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;

    ASSERT_EQ(Doc()->GetDatabase()->Reread(surface), PtOK);
    EXPECT_FLOAT_EQ(surface->nrc_, 0.25f);
    EXPECT_EQ(surface->notes_.str(), longNote);
    added = Vertex(surface, 4);
    EXPECT_FLOAT_EQ(added->y_.Value(), 12.5f);
    EXPECT_TRUE(added->IsStored());
    added->Release();
    third = Vertex(surface, 2);
    EXPECT_FLOAT_EQ(third->y_.Value(), 1.0f);
    EXPECT_EQ(third->notes_.str(), longNote);
    third->Release();

    // A note shown but not edited is not written back cut to the edit's length.
    dialog->SelectTab(1, false);
    Settle();
    auto* combo = qobject_cast<QComboBox*>(dialog->GetCurrentPage()->GetDlgItem(kIdNameCombo));
    ASSERT_NE(combo, nullptr);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "Trench");
    Press(dialog, kIdApplyButton);
    ASSERT_EQ(Doc()->GetDatabase()->Reread(surface), PtOK);
    EXPECT_EQ(surface->name_.str(), "Trench");
    EXPECT_EQ(surface->notes_.str(), longNote);

    // An NRC outside 0 to 1 is refused on the page.
    dialog->SelectTab(0, false);
    Settle();
    TypeIntoField(dialog, 201, "1.5");
    EXPECT_FALSE(dialog->PageFieldsValid());
    ASSERT_FALSE(boxes_->Boxes().empty());
    EXPECT_NE(boxes_->Boxes().back().text.find(": Value not in range"), std::string::npos)
        << boxes_->Boxes().back().text;
    boxes_->Clear();
    dialog->VnRevert(false);
}

// A design without a cross section: the dialog makes one of that design, nothing is stored
// until it is applied, and the applied one is listed in the design.
TEST_F(ParallelDesignCommands, CrossSectionOfADesignWithoutOne) {
    FParallelBarrierView* view = Open({.locations = {{150, 5}}});
    ASSERT_NE(view, nullptr);
    const long before = Stored(true);
    ASSERT_TRUE(app_->RouteCommand(kCmParallelCrossSection));
    Settle();
    auto* dialog = FindView<FParallelSurfaceDialog>();
    ASSERT_NE(dialog, nullptr);
    TLSurface* surface = dialog->GetSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->design_.GetId(), design_->GetId());
    EXPECT_EQ(Stored(true), before);
    TypeIntoField(dialog, 201, "0.4");
    ASSERT_TRUE(dialog->EvCommand(kCmAppendRow));
    ASSERT_TRUE(dialog->EvCommand(kCmAppendRow));
    Settle();
    TypeIntoCell(dialog, 2, 2, "100");
    Press(dialog, kIdApplyButton);
    EXPECT_EQ(Stored(true), before + 1);
    ASSERT_EQ(design_->surfaces_.GetNum(), 1);
    EXPECT_EQ(design_->surfaces_.At(0)->GetId(), surface->GetId());
    TLSurfacePoint* p = Vertex(surface, 1);
    EXPECT_DOUBLE_EQ(p->nrc_, 0.4);
    EXPECT_FLOAT_EQ(p->x_.Value(), 100.0f);
    p->Release();
    // The command brings the same design's dialog back.
    Bring(view);
    ASSERT_TRUE(app_->RouteCommand(kCmParallelCrossSection));
    int dialogs = 0;
    for (TView* v : Doc()->Views())
        if (dynamic_cast<FParallelSurfaceDialog*>(v)) ++dialogs;
    EXPECT_EQ(dialogs, 1);

    // Delete takes the cross section with its points out of the design; the design stays.
    const long points = PtAllSet<TLSurfacePoint>(Doc()->GetDatabase()).GetNum();
    boxes_->QueueAnswer(IDYES);
    dialog->CmDelete();
    EXPECT_EQ(Stored(true), before);
    EXPECT_EQ(design_->surfaces_.GetNum(), 0);
    EXPECT_EQ(PtAllSet<TLSurfacePoint>(Doc()->GetDatabase()).GetNum(), points - 2);
    EXPECT_EQ(Doc()->GetDatabase()->Reread(design_), PtOK);
    EXPECT_EQ(design_->receivers_.GetNum(), 1);
}

// Remember As renames a design never remembered; any other it copies under the new name, and
// the view and the design's tables go on with the copy.
TEST_F(ParallelDesignCommands, RememberAsRenamesUnsavedOtherwiseCopies) {
    FParallelBarrierView* view = Open(
        {.name = "unsaved", .surface = PBTrench(), .roadways = {{40, 0}}, .locations = {{150, 5}}});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(app_->IsCommandEnabled(kCmParallelRememberAs));
    ASSERT_TRUE(app_->RouteCommand(kCmTableParallelLocations));
    auto* table = FindView<FTableView>();
    ASSERT_NE(table, nullptr);
    auto& core = dynamic_cast<FParallelLocationTable&>(table->GetTable());
    Bring(view);
    view->SetDirty(1, 0);

    NameInDialog(kCmParallelRememberAs, "First", "parallel_remember_as.png");
    EXPECT_EQ(view->GetDesign(), design_);
    EXPECT_EQ(design_->name_.str(), "First");
    EXPECT_EQ(Stored(false), 1);
    EXPECT_FALSE(view->VnIsDirty());
    EXPECT_STREQ(view->GetViewName(), "Parallel Barrier View-First");
    EXPECT_EQ(core.GetDesign(), design_);

    // Changes since the last Remember stay with the copy only.
    design_->calculationStatus_ = kTLResultsValid;
    view->SetDirty(1, 0);
    NameInDialog(kCmParallelRememberAs, "Second");
    TLDesign* copy = view->GetDesign();
    ASSERT_NE(copy, design_);
    EXPECT_EQ(copy->name_.str(), "Second");
    EXPECT_TRUE(copy->IsStored());
    EXPECT_EQ(copy->calculationStatus_, kTLResultsValid);
    EXPECT_EQ(design_->name_.str(), "First");
    EXPECT_EQ(design_->calculationStatus_, kTLNotCalculated);
    EXPECT_EQ(Stored(false), 2);
    EXPECT_FALSE(view->VnIsDirty());
    EXPECT_STREQ(view->GetViewName(), "Parallel Barrier View-Second");
    // The copy's members are its own.
    ASSERT_EQ(copy->receivers_.GetNum(), 1);
    EXPECT_NE(copy->receivers_.At(0)->GetId(), design_->receivers_.At(0)->GetId());
    TLReceiver* location = nullptr;
    ASSERT_EQ(copy->receivers_.Get(location, 0, PtSTART), PtOK);
    EXPECT_EQ(location->design_.GetId(), copy->GetId());
    location->Release();
    // 68 moved the table to the copy, and its heading names it.
    EXPECT_EQ(core.GetDesign(), copy);
    EXPECT_EQ(core.GetDesignName(), "Second");
    // A name another design bears is refused.
    EXPECT_FALSE(NameInDialog(kCmParallelRememberAs, "First"));
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "A different Parallel Barrier Design with that Name already exists."});
    EXPECT_EQ(view->GetDesign(), copy);
    EXPECT_EQ(Stored(false), 2);
}

// Open shows the chosen design in a further view; the commanding view keeps its own.
TEST_F(ParallelDesignCommands, OpenShowsTheChosenDesignInAnotherView) {
    FParallelBarrierView* view = Open({.surface = PBTrench()});
    ASSERT_NE(view, nullptr);
    TLDesign* other = MakePBDesign(Doc()->GetDatabase(), {.name = "D2", .locations = {{5, 5}}});
    other->Release();
    ASSERT_TRUE(app_->IsCommandEnabled(kCmParallelOpen));
    NameInDialog(kCmParallelOpen, "D2", "parallel_open.png");
    const auto views = Views();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->GetDesign(), design_);
    ASSERT_NE(views[1]->GetDesign(), nullptr);
    EXPECT_EQ(views[1]->GetDesign()->name_.str(), "D2");
    EXPECT_FALSE(views[1]->VnIsDirty());
}

// The plan's new design from a cut line arrives never stored: its view has it all to
// remember, while a design opened from the run has nothing.
TEST_F(ParallelDesignCommands, ADesignFromACutLineIsUnremembered) {
    FParallelBarrierView* view = Open({.surface = PBTrench()});
    ASSERT_NE(view, nullptr);
    ASSERT_NE(ShowParallelBarrierView(*Doc(), design_, false), nullptr);
    PtHolder<FPreferences> preferences = Doc()->GetPreferences();
    ASSERT_TRUE(preferences);
    PtHolder<TLDesign> fresh(preferences->NewTLDesign(nullptr, nullptr, nullptr));
    preferences.reset();
    ASSERT_EQ(fresh->Assign(Doc()->GetDatabase()), PtOK);
    ASSERT_NE(ShowParallelBarrierView(*Doc(), fresh.get(), true), nullptr);
    const auto views = Views();
    ASSERT_EQ(views.size(), 3u);
    EXPECT_FALSE(views[1]->VnIsDirty());
    EXPECT_EQ(views[2]->GetDesign(), fresh.get());
    EXPECT_TRUE(views[2]->VnIsDirty());
    Bring(views[2]);
    EXPECT_TRUE(app_->IsCommandEnabled(kCmParallelRemember));
    // Remembered under a name, it is renamed rather than copied.
    const long designs = Stored(false);
    EXPECT_TRUE(NameInDialog(kCmParallelRememberAs, "From the plan"));
    EXPECT_EQ(views[2]->GetDesign(), fresh.get());
    EXPECT_EQ(fresh->name_.str(), "From the plan");
    EXPECT_TRUE(fresh->IsStored());
    EXPECT_EQ(Stored(false), designs + 1);
    EXPECT_FALSE(views[2]->VnIsDirty());
}

// Cut lines drawn across the sample study's plan make designs that can be calculated. One up the
// receivers' column crosses the ridge, the roadway and the wall at their vertices: each once, and
// the design calculates. One across the wall to the houses behind it keeps the wall inside the
// cross section, which the check no longer finds crossing itself.
TEST_F(ParallelDesignCommands, CutLinesAcrossTheSampleStudy) {
    FPlanView* plan = OpenSampleInPlan("sample");
    ASSERT_NE(plan, nullptr);
    boxes_->Clear();
    const auto cut = [&](double x1, double y1, double x2, double y2) {
        return CutInPlan(plan, x1, y1, x2, y2);
    };
    const auto calculate = [&](FParallelBarrierView* view, CheckWindows& windows) {
        Bring(view);
        EXPECT_TRUE(app_->RouteCommand(kCmParallelRemember));
        EXPECT_TRUE(app_->RouteCommand(kCmParallelCalculate));
        return windows.LastLines();
    };

    FParallelBarrierView* up = cut(1000, -409.5, 1000, 350);
    ASSERT_NE(up, nullptr);
    TLDesign* design = up->GetDesign();
    EXPECT_EQ(design->sources_.GetNum(), 1);
    EXPECT_EQ(design->receivers_.GetNum(), 3);
    Save(Shot(up), "parallel_view_sample_cut.png");
    {
        CheckWindows windows;
        EXPECT_EQ(calculate(up, windows),
                  std::vector<std::string>{"Check successful, no errors found"});
        const std::vector<std::string> texts = Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), "Process completed successfully");
        EXPECT_EQ(design->calculationStatus_, kTLResultsValid);
    }

    // Without a location it cannot be calculated; its check is run as Calculate would.
    FParallelBarrierView* across = cut(800, -409.5, 800, 460);
    ASSERT_NE(across, nullptr);
    Bring(across);
    ASSERT_TRUE(app_->RouteCommand(kCmParallelRemember));
    {
        CheckWindows windows;
        EXPECT_EQ(CheckParallelInput(across, Doc(), across->GetDesign()), 0);
        const std::vector<std::string> lines = windows.LastLines();
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("Self Intersection"), std::string::npos) << line;
        // No receiver lies on that line: the check says so, and nothing else of the surface.
        EXPECT_EQ(lines.front(), "No receivers in design: Must have at least one receiver");
    }
}

// A design from a cut line, never remembered, keeps its roadways, locations and cross section
// through Calculate > Sound Levels, whose guard takes the run out of its transaction: the run
// counts as changed, so the calculation has it saved first, and Parallel Barriers > Roadways
// then shows the design's own roadway.
TEST_F(ParallelDesignCommands, AnUnrememberedDesignOutlivesASoundCalculation) {
    RegisterCalculationCommands(app_->Commands());
    FPlanView* plan = OpenSampleInPlan("sample");
    ASSERT_NE(plan, nullptr);
    FParallelBarrierView* view = CutInPlan(plan, 1000, -409.5, 1000, 350);
    ASSERT_NE(view, nullptr);
    TLDesign* design = view->GetDesign();
    ASSERT_EQ(design->sources_.GetNum(), 1);
    ASSERT_EQ(design->receivers_.GetNum(), 3);
    ASSERT_TRUE(view->VnIsDirty());
    boxes_->Clear();

    EXPECT_TRUE(app_->RouteCommand(kCmCalculateSoundLevels));
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(texts, std::vector<std::string>{ApplicationText(25651)});  // save the run first
    EXPECT_FALSE(view->VnIsDirty());

    Bring(view);
    ASSERT_TRUE(app_->RouteCommand(kCmParallelRoadways));
    Settle();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    auto* dialog = FindView<FParallelSourceDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetMember(), nullptr);
    EXPECT_EQ(dialog->GetMember()->name_.str(), "Highway-1");
    EXPECT_TRUE(dialog->GetMember()->IsStored());
    // Every member is still in the run, the design now remembered with them.
    for (long i = 0; i < design->receivers_.GetNum(); ++i) {
        PtHolder<TLReceiver> location;
        EXPECT_EQ(design->receivers_.Get(location.out(), i, PtSTART), PtOK) << i;
    }
    PtHolder<TLSurface> surface;
    EXPECT_EQ(design->surfaces_.Get(surface.out(), 0, PtSTART), PtOK);
    EXPECT_TRUE(design->IsStored());
}

// The analysis-location dialog takes Horiz from -99999 to 999999.
TEST_F(ParallelDesignCommands, LocationHorizWithinItsRange) {
    FParallelBarrierView* view = Open({.locations = {{150, 5}}});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(app_->RouteCommand(kCmParallelLocations));
    Settle();
    auto* dialog = FindView<FParallelReceiverDialog>();
    ASSERT_NE(dialog, nullptr);
    TypeIntoField(dialog, 221, "999999.5");
    EXPECT_FALSE(dialog->PageFieldsValid());
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find(": Value not in range"), std::string::npos)
        << boxes_->Boxes()[0].text;
    boxes_->Clear();
    TypeIntoField(dialog, 221, "-99999");
    EXPECT_TRUE(dialog->PageFieldsValid());
    Press(dialog, kIdApplyButton);
    EXPECT_TRUE(boxes_->Boxes().empty());
    FPoint* p = nullptr;
    ASSERT_EQ(dialog->GetLocation()->points_.Get(p, 0, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(p->x_.Value(), -99999.0f);
    p->Release();
}

// The whole way by hand: laid out with the mouse, the cross section edited in its dialog,
// remembered under a name, copied, the first opened again in a further view and calculated.
TEST_F(ParallelDesignCommands, LayOutEditRememberAsOpenAndCalculate) {
    FParallelBarrierView* view = Open({.name = "unsaved"});
    ASSERT_NE(view, nullptr);
    LayOut(view);
    ASSERT_EQ(design_->surfaces_.GetNum(), 1);
    ASSERT_EQ(design_->sources_.GetNum(), 2);
    ASSERT_EQ(design_->receivers_.GetNum(), 3);

    ASSERT_TRUE(app_->RouteCommand(kCmParallelCrossSection));
    Settle();
    auto* dialog = FindView<FParallelSurfaceDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetSurface()->points_.GetNum(), 5);
    dialog->GetHandle()->resize(900, 260);
    Settle();
    TypeIntoCell(dialog, 4, 1, "0.8");  // the first wall's face reflects less
    TypeIntoCell(dialog, 5, 3, "road bed");
    SaveWindow(dialog, "parallel_cross_section_edited.png", 900, 260);
    Press(dialog, kIdApplyButton);
    TLSurfacePoint* top = Vertex(dialog->GetSurface(), 0);
    EXPECT_DOUBLE_EQ(top->nrc_, 0.8);
    top->Release();
    dialog->CmClose();
    Settle();

    Bring(view);
    NameInDialog(kCmParallelRememberAs, "Trench");
    EXPECT_EQ(view->GetDesign(), design_);
    EXPECT_EQ(design_->remembered_, 1);
    NameInDialog(kCmParallelRememberAs, "Trench B");
    EXPECT_EQ(view->GetDesign()->name_.str(), "Trench B");
    Save(Shot(view), "parallel_view_remembered_as.png");

    NameInDialog(kCmParallelOpen, "Trench");
    const auto views = Views();
    ASSERT_EQ(views.size(), 2u);
    FParallelBarrierView* opened = views[1];
    ASSERT_EQ(opened->GetDesign(), design_);
    Bring(opened);
    boxes_->Clear();
    CheckWindows windows;
    ASSERT_TRUE(app_->RouteCommand(kCmParallelCalculate));
    ASSERT_FALSE(boxes_->Boxes().empty());
    EXPECT_EQ(boxes_->Boxes().back().text, "Process completed successfully");
    EXPECT_EQ(design_->calculationStatus_, kTLResultsValid);
    Save(Shot(opened), "parallel_view_opened_calculated.png");
}

// File > Exit with a design from a cut line and one of its member dialogs open besides its
// Roadways dialog, answered No to remembering the design, No to saving the run and Yes to
// discarding the changes: the program ends with those three questions alone, the design never
// remembered or remembered before; a dialog of a discarded design closes quietly.
class ExitWithADesign : public ParallelDesignCommands,
                        public ::testing::WithParamInterface<std::tuple<uint32, bool>> {};

TEST_P(ExitWithADesign, AskingThreeQuestionsAndNothingElse) {
    const auto [dialog, remembered] = GetParam();
    FPlanView* plan = OpenSampleInPlan("exit");
    ASSERT_NE(plan, nullptr);
    FParallelBarrierView* view = CutInPlan(plan, 1000, -409.5, 1000, 350);
    ASSERT_NE(view, nullptr);
    Bring(view);
    if (remembered) {
        ASSERT_TRUE(app_->RouteCommand(kCmParallelRemember));
    }
    for (const uint32 command : {kCmParallelRoadways, dialog}) {
        Bring(view);
        ASSERT_TRUE(app_->RouteCommand(command));
        Settle();
    }
    if (remembered) view->SetDirty(1, 1);  // changed since, so that it asks again
    const auto memberDialogs = [this] {
        std::size_t n = 0;
        for (TView* v : Doc()->Views()) n += dynamic_cast<FSegContDialog*>(v) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(memberDialogs(), dialog == kCmParallelRoadways ? 1u : 2u);
    boxes_->Clear();
    boxes_->QueueAnswer(IDNO);   // remember the design?
    boxes_->QueueAnswer(IDNO);   // save the run?
    boxes_->QueueAnswer(IDYES);  // discard all changes?
    ASSERT_TRUE(app_->RouteCommand(kCmExit));
    Settle();
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[2], ApplicationText(25670));
    if (!remembered) {
        EXPECT_EQ(memberDialogs(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(EachMemberDialog, ExitWithADesign,
                         ::testing::Combine(::testing::Values(kCmParallelRoadways,
                                                              kCmParallelCrossSection,
                                                              kCmParallelLocations),
                                            ::testing::Bool()));

}  // namespace
}  // namespace vek::test
