// viewfixture.h — the program up offscreen for the tests of the graphic views: the main
// window with the real run manager, templates and commands, runs written to disk with the
// sample builder and opened with File Open, pictures saved in screenshots/.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/gaugedlg.h"
#include "app/newprapp.h"
#include "contour/contcmd.h"
#include "document/docfixture.h"
#include "document/programclasses.h"
#include "document/zordoc.h"
#include "examples/samplerun.h"
#include "nobject/vncodes.h"
#include "platform/owl/qtapp.h"
#include "resources/resource.h"
#include "scrnenty/fkxdata.h"
#include "views/listview.h"
#include "views/planview.h"
#include "views/viewtpl.h"

namespace vek::test {

inline bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
inline bool IsBlack(QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; }

// What a drawing data shows, in an order of its own: each screen entity by its kind, its
// object and the places of its two points, and each entity of its drawing area by type,
// layer, colour, extents and text.
inline std::vector<std::string> DrawingOf(const FKXData& data) {
    std::vector<std::string> out;
    auto place = [](const FPointOnDemand& ref) {
        FPoint* p = nullptr;
        if (ref.IsEmpty() || ref.Get(p) != PtOK) return std::string("-");
        const std::string text = std::to_string(ref.GetId()) + "@" + std::to_string(p->x_.Value()) +
                                 "," + std::to_string(p->y_.Value()) + "," +
                                 std::to_string(p->z_.Value());
        p->Release();
        return text;
    };
    for (const FScreenEntity* e : data.Entities())
        out.push_back("screen " + std::to_string(e->GetEntityType()) + " of " +
                      std::to_string(e->ObjectRef().GetId()) + ": " + place(e->FirstPointRef()) +
                      " " + place(e->SecondPointRef()));
    if (KX_DATA_AREA* area = data.GetDataArea(); area && area->entities)
        for (const LL_LIST_ITEM* item = area->entities->head; item; item = item->next) {
            const auto* e = static_cast<const KX_ENTITY*>(item->data);
            if (!e) continue;
            const KX_RECT_3D& x = e->extents;
            std::string line = "drawn " + std::to_string(e->type) + " on " +
                               (e->layer ? e->layer : "") + " colour " + std::to_string(e->colour);
            for (double v : {x.xmin, x.ymin, x.zmin, x.xmax, x.ymax, x.zmax})
                line += " " + std::to_string(v);
            if (e->type == KX_TEXT && e->data)
                if (const char* text = static_cast<const KX_TEXT_ENT*>(e->data)->text) line += text;
            out.push_back(line);
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The run's drawing as a build from all its objects makes it.
inline std::vector<std::string> FreshDrawingOf(FZORDocument& run) {
    FKXData fresh(&run, nullptr);
    fresh.DefineLayers();
    fresh.BuildAll();
    return DrawingOf(fresh);
}

class ProgramViews : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The program's font, for the point names and numbers.
        ::setenv("KXLINK", VEK_KXLINK, 1);
        EnsureQApplication();
        LoadApplicationResources();
        InstallGaugeDialogs();
        InstallKXDrawingData();
        InstallListViews();
        InstallContourCommands();  // the plan view's contour part, as the program's start does
        auto manager = std::make_unique<FPoetDocManager>(ProgramClassList());
        RegisterViewTemplates(*manager);
        app_ = std::make_unique<newproApp>(std::move(manager));
        RegisterViewCommands(app_->Commands());  // as the program's start does
        app_->InitInstance();
        app_->GetSplash()->CloseWindow(IDCANCEL);
        boxes_->Clear();
    }
    void TearDown() override {
        app_.reset();
        SetContourPartMaker({});
        SetListViewMaker({});
        SetDrawingDataMaker({});
        SetProgressDialogFactory({});
        QApplication::processEvents();
        ::unsetenv("KXLINK");
        DocumentTest::TearDown();
    }
    // Writes the study as a run on disk, as make_sample_run does; more, when given, adds to the
    // run's database before it is written.
    std::string WriteRun(const std::string& name, const SampleStudy& study,
                         const std::function<void(PtBase*)>& more = nullptr) {
        const std::string path = RunPath(name);
        PtBase db;
        PtDictionary* dictionary = nullptr;
        PtBase::GetDictionary("LOCAL", "VEKDICT", dictionary);
        db.Connect();
        EXPECT_EQ(db.Create(dictionary, path.c_str(), 1, ProgramClassList()), PtOK);
        EXPECT_EQ(db.Open(path.c_str(), 2, dictionary, ProgramClassList()), PtOK);
        db.BeginTransaction();
        EXPECT_EQ(BuildSampleRun(&db, study), PtOK);
        if (more) more(&db);
        EXPECT_EQ(db.CommitTransaction(), PtOK);
        db.Close();
        PtBase::ReleaseDictionary(dictionary);
        return path;
    }
    void OpenRun(const std::string& path) {
        ui_->directories.push_back(path);
        app_->GetDocManager()->CmFileOpen();
        ASSERT_NE(Doc(), nullptr);
        QApplication::processEvents();
    }
    FZORDocument* Doc() { return dynamic_cast<FZORDocument*>(app_->CurrentRun()); }
    template <class V>
    V* FindView() {
        for (TView* v : Doc()->Views())
            if (auto* view = dynamic_cast<V*>(v)) return view;
        return nullptr;
    }
    // New View > Plan View from the active view: the run's plan view other than the one given.
    FPlanView* OpenSecondPlanView(FPlanView* first) {
        EXPECT_TRUE(app_->RouteCommand(kCmNewPlanView));
        QApplication::processEvents();
        FPlanView* second = nullptr;
        for (TView* v : Doc()->Views())
            if (auto* plan = dynamic_cast<FPlanView*>(v); plan && plan != first) second = plan;
        EXPECT_NE(second, nullptr);
        return second;
    }
    // A change as the user makes one: the run's first receiver gets a new name, unsaved.
    PtObjectId RenameFirstReceiver(const std::string& name) {
        FReceiver* receiver = Doc()->GetFirstMember(Doc()->receiverSet.get());
        EXPECT_NE(receiver, nullptr);
        if (!receiver) return kNoObject;
        receiver->name_ = name.c_str();
        EXPECT_EQ(receiver->Store(), PtOK);
        const PtObjectId id = receiver->GetId();
        receiver->Release();
        Doc()->SetDirty(true);
        return id;
    }
    QImage Picture(FPlanView* view) {
        view->GetHandle()->resize(800, 500);
        QApplication::processEvents();
        return view->GetHandle()->grab().toImage();
    }
    static void Save(const QImage& image, const char* name) {
        QDir().mkpath("screenshots");
        EXPECT_TRUE(image.save(QString("screenshots/") + name, "PNG"));
    }
    // Pixels of the colour (IsRed, IsBlack) within reach pixels of the device point of a
    // world point.
    static int ColouredNear(const QImage& image, FPlanView* view, double x, double y,
                            bool (*colour)(QRgb), int reach = 6) {
        int32 dx = 0, dy = 0;
        EXPECT_TRUE(view->WorldToDevice({x, y, 0}, dx, dy));
        int found = 0;
        for (int i = dx - reach; i <= dx + reach; ++i)
            for (int j = dy - reach; j <= dy + reach; ++j)
                if (image.valid(i, j) && colour(image.pixel(i, j))) ++found;
        return found;
    }
    static int RedNear(const QImage& image, FPlanView* view, double x, double y) {
        return ColouredNear(image, view, x, y, IsRed);
    }

    std::unique_ptr<newproApp> app_;
};

// An input dialog with changes it will not apply.
class HoldingDialog : public TView {
public:
    explicit HoldingDialog(FZORDocument& doc) : TView(doc) {
        Responses().On<vnQueryApply>([this](const ApplyQueryStruct& q) {
            prompts.push_back(q.prompt);
            return true;
        });
    }
    const char* GetViewName() override { return "Barrier Input"; }
    std::vector<int32> prompts;
};

// The wheel zooms about the pointer and a middle-button drag pans, in any graphic view however
// turned: the world point under the pointer stays under it (within a pixel), a notch away from
// the user shows two thirds of the size (within the share given: a perspective magnifies each
// point by its depth), and the grabbed point follows the pointer.
inline void ExpectWheelAndDragFollowThePointer(FKXCADWindow* view, double sizeShare = 0.02) {
    QWidget* w = view->GetHandle();
    const auto world = [view](QPoint p) {
        FKXPoint q;
        EXPECT_TRUE(view->DeviceToWorld(p.x(), p.y(), q));
        return q;
    };
    const auto pixel = [&world](QPoint p) {
        const FKXPoint a = world(p), b = world(p + QPoint(100, 0));
        return std::hypot(b.x - a.x, b.y - a.y) / 100;
    };
    const QPoint at(w->width() / 4, w->height() / 3);
    for (const int delta : {120, 120, -120, -240, 60}) {
        SCOPED_TRACE(delta);
        const FKXPoint before = world(at);
        const double size = pixel(at);
        QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
        const FKXPoint after = world(at);
        EXPECT_NEAR(after.x, before.x, 1.5 * size);
        EXPECT_NEAR(after.y, before.y, 1.5 * size);
        EXPECT_NEAR(pixel(at), size * std::pow(2.0 / 3.0, delta / 120.0), size * sizeShare);
    }
    const QPoint from(w->width() / 2, w->height() / 2), to = from + QPoint(60, -45);
    const FKXPoint grabbed = world(from);
    const double size = pixel(from);
    const auto mouse = [w](QEvent::Type type, QPoint p, Qt::MouseButton button,
                           Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, {});
        QApplication::sendEvent(w, &e);
    };
    mouse(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_TRUE(view->IsDragPanning());
    mouse(QEvent::MouseMove, from + QPoint(20, -10), Qt::NoButton, Qt::MiddleButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
    EXPECT_FALSE(view->IsDragPanning());
    const FKXPoint under = world(to);
    EXPECT_NEAR(under.x, grabbed.x, 1.5 * size);
    EXPECT_NEAR(under.y, grabbed.y, 1.5 * size);
}

// The program with the views' timers on a manual clock: clicks, holds and double clicks
// happen when the test advances it.
class TimedViews : public ProgramViews {
protected:
    void SetUp() override {
        ProgramViews::SetUp();
        auto clock = std::make_unique<TManualTimerClock>();
        clock_ = clock.get();
        previousClock_ = SetTimerClock(std::move(clock));
    }
    void TearDown() override {
        ProgramViews::TearDown();
        SetTimerClock(std::move(previousClock_));
    }

    // The device position of a world point.
    static QPoint At(FPlanView* view, double x, double y) {
        int32 dx = 0, dy = 0;
        EXPECT_TRUE(view->WorldToDevice({x, y, 0}, dx, dy));
        return {dx, dy};
    }

    static void Send(FPlanView* view, QEvent::Type type, QPoint p, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers mods = {}) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(p), QPointF(view->GetHandle()->mapToGlobal(p)), button, buttons,
                      mods);
        QApplication::sendEvent(view->GetHandle(), &e);
    }
    static void Press(FPlanView* v, QPoint p, Qt::KeyboardModifiers m = {}) {
        Send(v, QEvent::MouseButtonPress, p, Qt::LeftButton, m);
    }
    static void Release(FPlanView* v, QPoint p, Qt::KeyboardModifiers m = {}) {
        Send(v, QEvent::MouseButtonRelease, p, Qt::NoButton, m);
    }
    static void Drag(FPlanView* v, QPoint p) { Send(v, QEvent::MouseMove, p, Qt::LeftButton); }
    // A click, its 300 ms run out.
    void Click(FPlanView* v, QPoint p, Qt::KeyboardModifiers m = {}) {
        Press(v, p, m);
        Release(v, p, m);
        clock_->Advance(300);
    }

    TManualTimerClock* clock_ = nullptr;
    std::unique_ptr<TTimerClock> previousClock_;
};

}  // namespace vek::test
