// The program's writers that a user starts from a window, over a disk that fails at each of
// their writes in turn (the run's, whether the engine keeps its transaction or loses it; a
// file's, cut at every size), with a change made before the command and not saved: afterwards
// the run's file holds what it held before the command, the user was told once, and a Save
// keeps the earlier change and nothing of the command's.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "app/dxfimpcmd.h"
#include "contour/contcmd.h"
#include "contour/contdxf.h"
#include "contour/contfile.h"
#include "dialogs/editdlgs.h"
#include "dialogs/inputfixture.h"
#include "dialogs/rodwydlg.h"
#include "import/dxfimp.h"
#include "kxcad/dxffile.h"
#include "kxcad/kxdxf.h"
#include "kxcad/kxutil.h"
#include "platform/db/ptset.h"
#include "platform/owl/filedlg.h"
#include "platform/owl/qtapp.h"
#include "support/designname.h"
#include "support/fulldisk.h"
#include "support/steppedwall.h"
#include "support/storedrows.h"
#include "support/toldboxes.h"
#include "views/arcview.h"
#include "views/barrview.h"
#include "views/dxfconv.h"
#include "views/planview.h"

namespace vek::test {
namespace {

class FailingProgramWriters : public InputDialogTest {
protected:
    void TearDown() override {
        SetBarrierViewServices({});
        SetEditDialogs({});
        InputDialogTest::TearDown();
    }

    // The committed rows of the run file, as another program would read them.
    RowsById FileRows() { return StoredRowsById(Doc()->GetDatabase()->GetDirectory()); }

    // Closed as a click on its frame's close button closes it.
    static void CloseFrameOf(QWidget* window) {
        for (QWidget* w = window; w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                sub->close();
                break;
            }
        Settle();
    }

    // File > Save, as the menu gives it to the run manager whichever of the run's windows is
    // active.
    void Save() {
        app_->GetDocManager()->CmFileSave();
        Settle();
        ASSERT_FALSE(Doc()->IsDirty());
    }

    struct Writer {
        const char* what;
        std::function<void()> prepare;  // what the user does before the command
        std::function<bool()> act;      // the command; whether it got through
        std::function<void()> unwind;   // the user lets go of what the failed command left
        std::function<void()> done;     // after the command got through
        // A writer of a file other than the run's: the file may grow by this many bytes more
        // at each try, and the box names the system's cause.
        std::uintmax_t fileBytes = 0;
        // What the user does and saves before the earlier change (an object entry begun).
        std::function<void()> saved = nullptr;
    };

    void AtEveryWrite(const Writer& w) {
        PtBase* db = Doc()->GetDatabase();
        for (const bool lose : {false, true}) {
            if (lose && w.fileBytes) break;  // no transaction of its own to lose
            bool through = false;
            for (long at = 0; at < 500 && !through; ++at) {
                SCOPED_TRACE(std::string(w.what) + (lose ? ", transaction lost" : "") +
                             ", failing at write " + std::to_string(at));
                // The run saved, as the file shows it, then changed by the user.
                if (w.saved) w.saved();
                Doc()->SetDirty(true);
                Save();
                const std::string name = "unsaved " + std::to_string(++renames_);
                const PtObjectId renamed = RenameFirstReceiver(name);
                if (w.prepare) w.prepare();
                const auto before = FileRows();
                boxes_->Clear();
                if (w.fileBytes) {
                    ScopedFileSizeLimit disk(static_cast<rlim_t>(at) * w.fileBytes);
                    through = w.act();
                } else {
                    db->FailWritesAfter(at, PtErrDiskFull, lose);
                    through = w.act();
                    db->FailWritesAfter(-1);
                }
                Settle();
                if (through) {
                    if (w.done) w.done();
                    Save();
                    break;
                }
                const std::string told = ToldBoxes(*boxes_);
                ASSERT_EQ(boxes_->Boxes().size(), 1u) << told;
                const std::string cause =
                    w.fileBytes ? ScopedFileSizeLimit::Cause() : std::string("disk is full");
                EXPECT_NE(boxes_->Boxes()[0].text.find(cause), std::string::npos) << told;
                EXPECT_EQ(RowDifferences(FileRows(), before), "");
                if (w.unwind) w.unwind();
                Settle();
                boxes_->Clear();

                // Saved once there is room: the earlier change, and nothing of the command's.
                Save();
                EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
                const auto after = FileRows();
                auto expected = before;
                ASSERT_TRUE(after.count(renamed));
                EXPECT_NE(after.at(renamed).find(name), std::string::npos) << "the earlier change";
                expected[renamed] = after.at(renamed);
                EXPECT_EQ(RowDifferences(after, expected), "");
                if (after != expected) return;
            }
            EXPECT_TRUE(through) << w.what << " never got through";
        }
    }

    int renames_ = 0;
};

TEST_F(FailingProgramWriters, LeaveTheRunAsItWasAndTellOnce) {
    // The sample run with a drawing imported as DXF segments, as File > Import > DXF does.
    Open(StandardSampleRun());
    RegisterDXFImportCommand(app_->Commands());
    Dxf d;
    d.Section("ENTITIES").Line(0, 300, 100, 300).Line(100, 300, 200, 300).End().Eof();
    std::ofstream(runs_.path() / "site.dxf") << d.text;
    std::ofstream(runs_.path() / kDXFMessageFile) << "NOFILE cannot open\n";
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(runs_.path());
        WhenModalOpens<QFileDialog>([this](QFileDialog* dialog) {
            dialog->setDirectory(QString::fromStdString(runs_.path().string()));
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("site.dxf");
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_TRUE(app_->RouteCommand(kCmImportDxf));
        Settle();
        std::filesystem::current_path(previous);
    }
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    ASSERT_EQ(boxes_->Boxes()[0].caption, "DXF Import");
    boxes_->Clear();
    auto* plan = FindView<FPlanView>();
    ASSERT_NE(plan, nullptr);

    // A roadway's pavement typed in the Roadway Input dialog and applied; the dialog is opened
    // for each try and closed after it.
    FRoadwayDialog* roadways = nullptr;
    int typed = 0;
    auto close = [&] {
        CloseFrameOf(roadways->GetHandle());
        ASSERT_TRUE(ViewsOf<FRoadwayDialog>().empty());
        roadways = nullptr;
    };
    // The first opening makes the run's emission table: saved before the tries begin.
    roadways = OpenWith<FRoadwayDialog>(kCmInputRoadways);
    ASSERT_NE(roadways, nullptr);
    close();
    AtEveryWrite({"Apply of the Roadway Input dialog",
                  [&] {
                      roadways = OpenWith<FRoadwayDialog>(kCmInputRoadways);
                      ASSERT_NE(roadways, nullptr);
                      TypeInto(roadways->GetSpreadSheet(), 5, 1, std::to_string(++typed));
                      ASSERT_TRUE(roadways->VnIsDirty());
                  },
                  [&] {
                      Click(roadways, kIdApplyButton);
                      return !roadways->VnIsDirty();
                  },
                  [&] {
                      roadways->VnRevert(false);
                      close();
                  },
                  close});

    // The two segments converted to a roadway.
    const long roadwaysBefore = PtAllSet<FRoadway>(Doc()->GetDatabase()).GetNum();
    AtEveryWrite({"Convert DXF Segments to a roadway",
                  [&] {
                      FScreenEntityList segments;
                      plan->theZORKXData->FindEntitiesOfType(segments, kEntityDXF);
                      ASSERT_EQ(segments.size(), 2u);
                      plan->ReplaceSelection(segments);
                  },
                  [&] {
                      ConvertDXFSelection(plan, FDXFConversion::Roadway);
                      return PtAllSet<FRoadway>(Doc()->GetDatabase()).GetNum() > roadwaysBefore;
                  },
                  nullptr, nullptr});

    // A named design remembered under another name: a copy.
    std::string answer;
    SetBarrierViewServices(AnsweringDesignName(answer));
    FBarrierDesign* design = NewSteppedWallDesign(*Doc(), 8, false);
    design->name_ = "First";
    ASSERT_EQ(design->Store(PtDEEP), PtOK);
    ASSERT_TRUE(ShowBarrierDesign(*Doc(), design));
    design->Release();
    Settle();
    Doc()->SetDirty(true);
    Save();
    auto* view = FindView<FBarrierElevationView>();
    ASSERT_NE(view, nullptr);
    int copies = 0;
    AtEveryWrite({"Remember As of a barrier design",
                  [&] { answer = "Copy " + std::to_string(++copies); },
                  [&] { return view->CmRememberAs(); }, [&] { view->VnRevert(false); }, nullptr});

    // The plan's contour set saved under the name of an older set: cut at every size, the
    // older set stays as it was and no part of the new one lies beside it.
    FContourFileManager* contours = ContourFileManagerOf(*plan);
    ASSERT_NE(contours, nullptr);
    for (int i = 0; i < 30; ++i) {
        KX_PNT_ENT* p = KX_CREATE_PNT_ENT();
        KX_SET_PNT_ENT(i * 10.0, 5.0, 60.0, 0, p);
        KX_ENTITY* e = KX_CREATE_ENTITY();
        KX_SET_ENTITY(KX_POINT, nullptr, kContourLayer, "BYLAYER", 0, 0, 256, 0, 0, 0, 1, nullptr,
                      nullptr, p, e);
        KX_UPDATE_ENTITY_LIST(plan->theZORKXData->GetDataArea(), KX_ADD, 0, e);
    }
    const std::filesystem::path set = runs_.path() / "levels.slc";
    std::ofstream(set) << "old";
    const auto previous = FContourFileManager::SetFileChooser(
        [&set](TWindow*, TOpenSaveData& data, const char*, bool) {
            data.FileName = set.string();
            return true;
        });
    AtEveryWrite({"Save of a contour set", [&] { contours->SetContourSet(0); },
                  [&] { return contours->SaveContourSet(); },
                  [&] {
                      std::ifstream in(set);
                      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
                      for (const auto& entry : std::filesystem::directory_iterator(runs_.path()))
                          EXPECT_EQ(entry.path().filename().string().rfind("levels.slc.", 0),
                                    std::string::npos)
                              << entry.path();
                      // Not asked again at the run's Save: as No to its question.
                      contours->ClearContourSetUnsaved();
                  },
                  nullptr, 100});
    FContourFileManager::SetFileChooser(previous);
}

// The commands that make a new point or object from the run's factories: a failed store of
// its number, of a roadway point's own traffic or of the command's own changes stops the
// command there, with nothing of it stored and the failure told once.
TEST_F(FailingProgramWriters, NewPointsAndObjectsStopAtTheirFirstFailedStore) {
    Open(StandardSampleRun());
    InstallEditCommandDialogs();  // as the program's start does
    auto* plan = FindView<FPlanView>();
    ASSERT_NE(plan, nullptr);
    PtBase* db = Doc()->GetDatabase();
    const auto roadway = [&](const char* name) {
        return PtHolder<FRoadway>(Doc()->FindRoadwayByName(name));
    };
    const auto pointsOf = [&](const char* name) {
        PtHolder<FRoadway> r = roadway(name);
        return r ? r->GetPoints()->GetNum() : -1L;
    };
    const auto byId = [&](PtObjectId id) {
        PtObject* o = nullptr;
        EXPECT_EQ(db->Load(id, o), PtOK);
        return PtHolder<FRoadway>(dynamic_cast<FRoadway*>(o));
    };
    // Segments (from 1) of roadways selected in the plan, as clicks on them select them.
    const auto selectSegments = [&](const std::vector<std::pair<PtObjectId, long>>& segments) {
        FScreenEntityList chosen;
        for (const auto& [id, segment] : segments) {
            PtHolder<FRoadway> r = byId(id);
            ASSERT_TRUE(r);
            FScreenEntityList all;
            plan->theZORKXData->FindEntitiesOfObject(all, FPolylineObjectOnDemand(r.get()));
            const PtObjectId first = r->GetPoints()->At(segment - 1)->GetId();
            for (FScreenEntity* e : all)
                if (e->FirstPointRef().GetId() == first) chosen.push_back(e);
        }
        ASSERT_EQ(chosen.size(), segments.size());
        plan->ReplaceSelection(chosen);
    };
    const auto select = [&](const char* name, long segment) {
        PtHolder<FRoadway> r = roadway(name);
        ASSERT_TRUE(r);
        selectSegments({{r->GetId(), segment}});
    };
    const auto roadwayIds = [&] {
        std::vector<PtObjectId> ids;
        EXPECT_EQ(db->ListIds(FRoadway::StaticClassInfo(), ids), PtOK);
        return ids;
    };
    const auto tool = [&](uint32 id) {
        app_->GetToolBar()->FindButton(id)->SetButtonState(TButtonGadget::TState::Down);
        EXPECT_TRUE(app_->RouteCommand(id));
        Settle();
    };
    const auto roadways = [&] { return PtAllSet<FRoadway>(db).GetNum(); };
    long count = 0;
    const auto counted = [&](long now) { return boxes_->Boxes().empty() && now > count; };

    AtEveryWrite({"Edit > Add Point in a roadway segment",
                  [&] {
                      count = pointsOf("Highway");
                      select("Highway", 1);
                  },
                  [&] {
                      EXPECT_TRUE(app_->RouteCommand(kCmAddPointInSegment));
                      return counted(pointsOf("Highway"));
                  },
                  nullptr, nullptr});

    AtEveryWrite({"Edit > Subdivide Segment in three",
                  [&] {
                      count = pointsOf("Highway");
                      select("Highway", 1);
                      WhenModalOpens<QWidget>([](QWidget* dialog) {
                          for (auto* e : dialog->findChildren<QLineEdit*>())
                              if (e->isEnabled()) e->setText("3");
                          for (auto* b : dialog->findChildren<QAbstractButton*>())
                              if (b->text() == "OK") b->click();
                      });
                  },
                  [&] {
                      EXPECT_TRUE(app_->RouteCommand(kCmSubdivideSegment));
                      Settle();
                      return counted(pointsOf("Highway"));
                  },
                  nullptr, nullptr});

    // A row inserted before the second point in the Roadway Input dialog.
    FRoadwayDialog* dialog = nullptr;
    const auto close = [&] {
        CloseFrameOf(dialog->GetHandle());
        ASSERT_TRUE(ViewsOf<FRoadwayDialog>().empty());
        dialog = nullptr;
    };
    AtEveryWrite({"Insert Row in the Roadway Input dialog",
                  [&] {
                      dialog = OpenWith<FRoadwayDialog>(kCmInputRoadways);
                      ASSERT_NE(dialog, nullptr);
                      PtString name;
                      dialog->GetRoadway()->GetName(name);
                      ASSERT_STREQ(name.c_str(), "Highway");
                      count = dialog->GetRoadway()->GetPoints()->GetNum();
                      TVbxSpreadSheet& s = dialog->GetSpreadSheet();
                      s.SetProp(kSsCol, 0);
                      s.SetProp(kSsCol2, -1);
                      s.SetProp(kSsRow, 2);
                      s.SetProp(kSsRow2, 2);
                      s.SetProp(kSsAction, kSsActionSelectBlock);
                  },
                  [&] {
                      EXPECT_TRUE(app_->RouteCommand(kCmInsertRow));
                      Settle();
                      return counted(dialog->GetRoadway()->GetPoints()->GetNum());
                  },
                  [&] {
                      dialog->VnRevert(false);
                      close();
                  },
                  [&] {
                      Click(dialog, kIdApplyButton);
                      close();
                  }});

    // New in the Roadway Input dialog: a roadway of the run's defaults with its own traffic.
    AtEveryWrite({"New in the Roadway Input dialog",
                  [&] {
                      dialog = OpenWith<FRoadwayDialog>(kCmInputRoadways);
                      ASSERT_NE(dialog, nullptr);
                  },
                  [&] {
                      Click(dialog, kIdNewButton);
                      Settle();
                      PtString name;
                      dialog->GetRoadway()->GetName(name);
                      return boxes_->Boxes().empty() && std::string(name.c_str()) != "Highway";
                  },
                  [&] {
                      dialog->VnRevert(false);
                      close();
                  },
                  close});

    // A point inserted by a click in the Highway's profile.
    select("Highway", 1);
    ASSERT_TRUE(app_->RouteCommand(kCmNewProfileView));
    Settle();
    auto* profile = FindView<FArcView>();
    ASSERT_NE(profile, nullptr);
    profile->GetHandle()->resize(800, 500);
    Settle();
    tool(kCmNewRoadway);
    ASSERT_EQ(profile->GetInputMode(), FInputMode::ProfilePointInput);
    // A click at a station: within four pixels of a point it sets that point's elevation, else
    // it inserts a point there.
    const auto clickProfile = [&](double at, double z) {
        int32 x = 0, y = 0;
        EXPECT_TRUE(profile->WorldToDevice({at, z, 0}, x, y));
        QWidget* w = profile->GetHandle();
        for (const auto type :
             {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(x, y), QPointF(w->mapToGlobal(QPoint(x, y))),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
            QApplication::sendEvent(w, &e);
        }
    };
    double station = 1950;
    AtEveryWrite({"A point inserted in a roadway's profile", [&] { count = pointsOf("Highway"); },
                  [&] {
                      clickProfile(station -= 40, 5);
                      return counted(pointsOf("Highway"));
                  },
                  nullptr, nullptr});
    // The elevation of the Highway's last point.
    const auto lastZ = [&] {
        PtHolder<FRoadway> r = roadway("Highway");
        PtHolder<FRoadPoint> p;
        EXPECT_EQ(r->GetPoints()->Get(p.out(), r->GetPoints()->GetNum() - 1, PtSTART), PtOK);
        return p->z_.Value();
    };
    float32 z = 0;
    AtEveryWrite({"An elevation set in a roadway's profile", [&] { z = lastZ(); },
                  [&] {
                      // Some feet up: the profile's pixels are coarser than a foot.
                      clickProfile(2000, z + 8);
                      return boxes_->Boxes().empty() && std::fabs(lastZ() - z) > 4;
                  },
                  nullptr, nullptr});

    // With Interpolate Z on, the last point's elevation set regrades every point between it
    // and the first, set before: a store failing part way through the regrade leaves the
    // profile's points and drawing as they were, and as a build from the run draws them.
    tool(kCmNewRoadway);  // input ended and begun again: no elevation is set any more
    tool(kCmNewRoadway);
    ASSERT_EQ(profile->GetInputMode(), FInputMode::ProfilePointInput);
    {
        PtHolder<FRoadway> r = roadway("Highway");
        PtHolder<FRoadPoint> first;
        ASSERT_EQ(r->GetPoints()->Get(first.out(), 0, PtSTART), PtOK);
        clickProfile(0, first->z_.Value());
        ASSERT_TRUE(boxes_->Boxes().empty());
    }
    tool(kCmInterpolateZ);
    ASSERT_TRUE(app_->GetToolBar()->IsInterpolateZOn());
    struct Shown {
        std::vector<std::string> points, drawing;
    };
    const auto same = [](const Shown& a, const Shown& b) {
        EXPECT_EQ(a.points, b.points);
        EXPECT_EQ(a.drawing, b.drawing);
    };
    const auto shownBy = [&](const FKXDataArcView& drawing) {
        Shown shown{{}, DrawingOf(drawing)};
        FRoadPointOnDemandLSet* list = drawing.GetRoadway()->GetPoints();
        for (long i = 0; i < list->GetNum(); ++i) {
            PtHolder<FRoadPoint> p;
            EXPECT_EQ(list->Get(p.out(), i, PtSTART), PtOK);
            shown.points.push_back(std::to_string(p->GetId()) + " z " +
                                   std::to_string(p->z_.Value()) + " fixed " +
                                   std::to_string(p->elevationFixed_));
        }
        return shown;
    };
    const auto fromRun = [&] {
        FKXDataArcView fresh(Doc(), nullptr, profile->GetRoadway());
        fresh.DefineLayers();
        fresh.BuildAll();
        return shownBy(fresh);
    };
    Shown shown;
    const auto shownBefore = [&] {
        count = pointsOf("Highway");
        z = lastZ();
        shown = shownBy(*profile->GetDrawingData());
        ASSERT_GE(shown.points.size(), 4u);
        same(fromRun(), shown);
    };
    const auto shownAsBefore = [&] {
        same(shownBy(*profile->GetDrawingData()), shown);
        same(fromRun(), shown);
    };
    AtEveryWrite({"An elevation set in a roadway's profile, regrading its neighbours",
                  shownBefore,
                  [&] {
                      clickProfile(2000, z + 8);
                      return boxes_->Boxes().empty() && std::fabs(lastZ() - z) > 4;
                  },
                  shownAsBefore,
                  [&] {
                      // The points between were regraded (those near the first end by
                      // less than a float shows).
                      const Shown now = fromRun();
                      ASSERT_EQ(now.points.size(), shown.points.size());
                      const std::size_t nextToLast = now.points.size() - 2;
                      EXPECT_NE(now.points[nextToLast], shown.points[nextToLast]);
                  }});
    // A point inserted between the two set ends regrades the points on both sides of it.
    station = 375;
    AtEveryWrite({"A point inserted in a roadway's profile, regrading its neighbours",
                  shownBefore,
                  [&] {
                      clickProfile(station, 20);
                      return counted(pointsOf("Highway"));
                  },
                  shownAsBefore, [&] { station -= 50; }});
    tool(kCmNewRoadway);
    CloseFrameOf(profile->GetHandle());
    ASSERT_EQ(FindView<FArcView>(), nullptr);

    // A roadway entered by mouse in the plan: the tool makes the roadway with its own traffic,
    // and each click a point with a copy of it.
    const auto click = [&](double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        int32 dx = 0, dy = 0;
        EXPECT_TRUE(plan->WorldToDevice({x, y, 0}, dx, dy));
        QWidget* w = plan->GetHandle();
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(dx, dy), QPointF(w->mapToGlobal(QPoint(dx, dy))), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, {});
            QApplication::sendEvent(w, &e);
        }
        Settle();
    };
    // The entry ended as the right button ends it.
    const auto end = [&] {
        if (plan->GetInputMode() != FInputMode::None) click(1000, 700, Qt::RightButton);
        ASSERT_EQ(plan->GetInputMode(), FInputMode::None);
    };
    AtEveryWrite({"The New Roadway tool", nullptr,
                  [&] {
                      tool(kCmNewRoadway);
                      return boxes_->Boxes().empty() &&
                             plan->GetInputMode() == FInputMode::ObjectStarted;
                  },
                  end, end});
    double x = 100;
    AtEveryWrite({.what = "A roadway point entered by mouse",
                  .prepare = nullptr,
                  .act =
                      [&] {
                          click(x += 50, 700);
                          return counted(plan->GetPointCount());
                      },
                  .unwind = nullptr,
                  .done = end,
                  // The entry begun with its first point, saved.
                  .saved =
                      [&] {
                          if (plan->GetInputMode() != FInputMode::None) return;
                          tool(kCmNewRoadway);
                          click(x += 50, 700);
                          ASSERT_EQ(plan->GetPointCount(), 1);
                          count = 1;
                      }});
    end();

    AtEveryWrite({"Edit > Divide Object at a roadway's second segment",
                  [&] {
                      count = roadways();
                      // The roadway with the most points.
                      std::string most;
                      long points = 0;
                      for (const char* name : {"Highway", "Highway-2"})
                          if (pointsOf(name) > points) points = pointsOf(name), most = name;
                      ASSERT_GE(points, 3);
                      select(most.c_str(), 2);
                  },
                  [&] {
                      EXPECT_TRUE(app_->RouteCommand(kCmDivideObject));
                      return counted(roadways());
                  },
                  nullptr, nullptr});

    // Two roadways joined where one ends and the other starts, under the name offered.
    PtObjectId ending = kNoObject, starting = kNoObject;
    AtEveryWrite(
        {.what = "Edit > Combine Objects of two roadways",
         .prepare =
             [&] {
                 count = roadways();
                 selectSegments({{ending, byId(ending)->GetPoints()->GetNum() - 1}, {starting, 1}});
                 WhenModalOpens<QWidget>([](QWidget* dialog) {
                     for (auto* b : dialog->findChildren<QAbstractButton*>())
                         if (b->text() == "OK") b->click();
                 });
             },
         .act =
             [&] {
                 EXPECT_TRUE(app_->RouteCommand(kCmCombineObjects));
                 Settle();
                 return boxes_->Boxes().empty() && roadways() == count - 1;
             },
         // The plan draws the roadways again as a build from the run draws them (the earlier
         // change renamed a receiver behind the drawing's back).
         .unwind =
             [&] {
                 auto* drawing = dynamic_cast<FKXData*>(Doc()->GetDrawingData());
                 ASSERT_NE(drawing, nullptr);
                 const auto roads = [](std::vector<std::string> lines) {
                     std::erase_if(lines, [](const std::string& line) {
                         return line.find(" on Road ") == std::string::npos;
                     });
                     return lines;
                 };
                 EXPECT_EQ(roads(DrawingOf(*drawing)), roads(FreshDrawingOf(*Doc())));
             },
         .done = [&] { ending = kNoObject; },
         // The pair made by dividing the roadway of the most points, saved; a failed
         // try leaves it for the next.
         .saved =
             [&] {
                 if (ending != kNoObject) return;
                 const std::vector<PtObjectId> ids = roadwayIds();
                 long most = 0;
                 for (const PtObjectId id : ids)
                     if (const long n = byId(id)->GetPoints()->GetNum(); n > most)
                         most = n, ending = id;
                 ASSERT_GE(most, 3);
                 selectSegments({{ending, 2}});
                 ASSERT_TRUE(app_->RouteCommand(kCmDivideObject));
                 const std::vector<PtObjectId> now = roadwayIds();
                 ASSERT_EQ(now.size(), ids.size() + 1);
                 starting = now.back();
             }});
}

}  // namespace
}  // namespace vek::test
