// pbarviewfixture.h — the program offscreen with the parallel-barrier view and its
// dialogs installed, a run with one design opened in the view, and the mouse, message boxes
// and points of its members at hand.
#pragma once
#include <QMouseEvent>

#include "calcsnd/checkfixture.h"
#include "nobject/prefer.h"
#include "parallel/pbarview.h"
#include "parallel/precvdlg.h"
#include "scrnenty/pbarenty.h"
#include "scrnenty/pbarfixture.h"
#include "views/pbaropen.h"
#include "views/viewfixture.h"

namespace vek::test {

class ParallelView : public TimedViews {
protected:
    void SetUp() override {
        TimedViews::SetUp();
        InstallParallelBarrierViews();
        RegisterParallelDialogTemplates(*app_->GetDocManager());
    }
    void TearDown() override {
        if (design_) design_->Release();
        design_ = nullptr;
        TimedViews::TearDown();
        SetParallelBarrierViewMaker({});
    }
    FParallelBarrierView* Open(const PBDesignSpec& spec) {
        OpenRun(WriteRun("parallel", SampleStudy{}));
        design_ = MakePBDesign(Doc()->GetDatabase(), spec);
        // As after any edit: the run has unsaved changes, which a calculation's check saves.
        Doc()->MarkChanged(false, true);
        auto* view = dynamic_cast<FParallelBarrierView*>(ShowParallelBarrierView(*Doc(), design_));
        EXPECT_NE(view, nullptr);
        if (view) Shot(view);
        boxes_->Clear();
        return view;
    }
    QImage Shot(FParallelBarrierView* view) {
        view->GetHandle()->resize(800, 500);
        QApplication::processEvents();
        return view->GetHandle()->grab().toImage();
    }
    static QPoint At(FParallelBarrierView* view, double x, double y) {
        int32 dx = 0, dy = 0;
        EXPECT_TRUE(view->WorldToDevice({x, y, 0}, dx, dy));
        return {dx, dy};
    }
    static void Mouse(FParallelBarrierView* view, QEvent::Type type, QPoint p,
                      Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), QPointF(view->GetHandle()->mapToGlobal(p)), button, buttons,
                      {});
        QApplication::sendEvent(view->GetHandle(), &e);
    }
    void ClickAt(FParallelBarrierView* view, double x, double y) {
        const QPoint p = At(view, x, y);
        Mouse(view, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        clock_->Advance(300);
    }
    static void RightClick(FParallelBarrierView* view) {
        Mouse(view, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
        Mouse(view, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    }
    // A cross section of five clicks (ended with the right button), two roadways set onto it
    // (one by the vertex at 300, one halfway between 100 and 300) and three locations placed
    // one click after another.
    void LayOut(FParallelBarrierView* view) {
        ASSERT_TRUE(app_->RouteCommand(kCmNewParallelCrossSection));
        for (const PBPlace& p :
             std::vector<PBPlace>{{100, 200}, {100, 100}, {300, 120}, {500, 100}, {500, 200}})
            ClickAt(view, p.x, p.y);
        RightClick(view);
        ASSERT_TRUE(app_->RouteCommand(kCmNewParallelRoadway));
        ClickAt(view, 301, 150);  // within 4 pixels of the vertex at 300
        ASSERT_TRUE(app_->RouteCommand(kCmNewParallelRoadway));
        ClickAt(view, 200, 150);  // halfway between 100 and 300
        ASSERT_TRUE(app_->RouteCommand(kCmNewParallelLocation));
        ClickAt(view, 50, 150);
        ClickAt(view, 550, 150);
        ClickAt(view, 560, 250);
        EXPECT_NE(view->GetInputObject(), nullptr);  // the next location waits for its click
        ASSERT_TRUE(app_->RouteCommand(kCmNewParallelLocation));
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& box : boxes_->Boxes()) texts.push_back(box.text);
        boxes_->Clear();
        return texts;
    }
    // The first point of every member, or every point of member `only`.
    template <class T>
    std::vector<FPoint> Points(PtOnDemandLSet<T>& list, long only = -1) {
        std::vector<FPoint> out;
        for (long i = 0; i < list.GetNum(); ++i) {
            if (only >= 0 && i != only) continue;
            T* member = nullptr;
            EXPECT_EQ(list.Get(member, i, PtSTART), PtOK);
            FPointOnDemandLSet* points = member->GetPoints();
            for (long j = 0; j < points->GetNum(); ++j) {
                if (only < 0 && j > 0) break;
                FPoint* p = nullptr;
                EXPECT_EQ(points->Get(p, j, PtSTART), PtOK);
                FPoint copy;
                copy.x_.SetValue(p->x_.Value());
                copy.y_.SetValue(p->y_.Value());
                out.push_back(copy);
                p->Release();
            }
            member->Release();
        }
        return out;
    }

    TLDesign* design_ = nullptr;
};

}  // namespace vek::test
