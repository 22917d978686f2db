// inputdialogfixture.h — the barrier and receiver dialog tests' fixture: the sample run
// of every kind, results validity, the sheet driven through the dialog, screenshots and
// plan views faked by their answer to the selection request.
#pragma once
#include <QDir>
#include <QImage>
#include <initializer_list>
#include <memory>
#include <vector>

#include "dialogs/inputfixture.h"
#include "dialogs/sgcntdlg.h"
#include "examples/samplerun.h"
#include "nobject/prefer.h"
#include "resources/ids.h"
#include "scrnenty/planenty.h"

namespace vek::test {

// The dialogs of one kind of object: the sample run of every kind, results validity, and
// a dialog's sheet driven through the dialog.
class ObjectDialogTest : public InputDialogTest {
protected:
    void OpenSample() { Open(SampleRunOfEveryKind()); }
    template <class D>
    D* OpenDialog(uint32 command) {
        return OpenWith<D>(command);
    }
    void SetResultsValid(int16 valid) {
        PtHolder<FPreferences> p = Doc()->GetPreferences();
        ASSERT_TRUE(p);
        p->resultsValid_ = valid;
        p->Store();
        p.reset();
    }
    int16 ResultsValid() {
        PtHolder<FPreferences> p = Doc()->GetPreferences();
        if (!p) return -1;
        const int16 v = p->resultsValid_;
        return v;
    }

    // The run's first roadway (held).
    FRoadway* LoadRoadway() {
        FRoadwayAllSet set(Doc()->GetDatabase());
        FRoadway* r = nullptr;
        EXPECT_EQ(set.Get(r, 0, PtSTART), PtOK);
        return r;
    }
    // Plan-view entities of the roadway's segments starting at the positions.
    static void AddRoadwaySegments(std::vector<std::unique_ptr<FScreenEntity>>& out,
                                   FRoadway* roadway, std::initializer_list<long> positions) {
        for (long pos : positions) {
            FPointOnDemand a, b;
            static_cast<PtRefBase&>(a) = *roadway->points_.At(pos);
            static_cast<PtRefBase&>(b) = *roadway->points_.At(pos + 1);
            out.push_back(std::make_unique<FRoadwayScreenEntity>(a, b, roadway, pos == 0));
        }
    }
    static std::vector<FScreenEntity*> Raw(const std::vector<std::unique_ptr<FScreenEntity>>& v) {
        std::vector<FScreenEntity*> out;
        for (auto& e : v) out.push_back(e.get());
        return out;
    }

    static void ClickCell(FSegContDialog* d, int32 col, int32 row) {
        QTableView* v = View(d->GetSpreadSheet());
        ASSERT_NE(v, nullptr);
        const QModelIndex index = v->model()->index(row - 1, col - 1);
        v->scrollTo(index);
        const QRect r = v->visualRect(index);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        Settle();
    }
    static void TypeInto(FSegContDialog* d, int32 col, int32 row, const std::string& text) {
        ClickCell(d, col, row);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        for (char ch : text) QTest::keyClick(QApplication::focusWidget(), ch);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle();
    }
    // The dialog's frame as the user sees it, kept under screenshots/.
    static QImage Screenshot(TWindow* w, const char* name) {
        QWidget* widget = w->GetHandle();
        // The frame around the dialog, with its caption.
        if (widget && widget->parentWidget()) widget = widget->parentWidget();
        const QImage image = widget ? widget->grab().toImage() : QImage();
        QDir().mkpath("screenshots");
        image.save(QString("screenshots/") + name);
        return image;
    }
};

// A view that answers the dialogs' selection request with the entities it holds, as a plan
// view does.
class FakePlanView : public TView {
public:
    explicit FakePlanView(TDocument& doc) : TView(doc) {
        Responses().On<vnQueryPlanSelection>([this](const PlanSelectionQueryStruct& q) {
            SelectionNotification reply{&selection, 1, q.requester, activeOrder};
            switch (q.replyCode) {
                case vnPlanSelectionToBarrier:
                    GetDocument().Notify<vnPlanSelectionToBarrier>(reply, this);
                    break;
                case vnPlanSelectionToReceiver:
                    GetDocument().Notify<vnPlanSelectionToReceiver>(reply, this);
                    break;
                default:
                    break;
            }
            return true;
        });
    }
    const char* GetViewName() override { return "Plan View"; }
    std::vector<FScreenEntity*> selection;
    uint32 activeOrder = 0;  // when it was last active among the plan views (higher: later)
};

}  // namespace vek::test
