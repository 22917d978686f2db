// inputdialogfixture.h — the program with its input dialogs as its start adds
// them, the sample run of every kind opened, and the synthetic input the
// dialog tests drive a dialog's sheet, buttons and pages with.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTableView>
#include <QtTest/QTest>
#include <vector>

#include "dialogs/dlgtpl.h"
#include "dialogs/sgcntdlg.h"
#include "examples/samplerun.h"
#include "nobject/prefer.h"
#include "resources/ids.h"
#include "views/fobjview.h"
#include "views/planview.h"
#include "views/viewfixture.h"

namespace vek::test {

inline void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class InputDialogTest : public ProgramViews {
protected:
    void SetUp() override {
        ProgramViews::SetUp();
        RegisterDialogTemplates(*app_->GetDocManager());
        RegisterDialogCommands(app_->Commands());
        InstallInputDialogs();
    }
    void TearDown() override {
        SetInputDialogOpener({});
        ProgramViews::TearDown();
    }
    void OpenSample() {
        OpenRun(WriteRun("sample", SampleRunOfEveryKind()));
        Settle();
    }
    template <class V>
    std::vector<V*> ViewsOf() {
        std::vector<V*> out;
        for (TView* v : Doc()->Views())
            if (auto* view = dynamic_cast<V*>(v)) out.push_back(view);
        return out;
    }
    template <class D>
    D* OpenDialog(uint32 command) {
        EXPECT_TRUE(app_->RouteCommand(command));
        Settle();
        const auto dialogs = ViewsOf<D>();
        return dialogs.empty() ? nullptr : dialogs.front();
    }
    void SetResultsValid(int16 valid) {
        FPreferences* p = Doc()->GetPreferences();
        ASSERT_NE(p, nullptr);
        p->resultsValid_ = valid;
        p->Store();
        p->Release();
    }
    int16 ResultsValid() {
        FPreferences* p = Doc()->GetPreferences();
        if (!p) return -1;
        const int16 v = p->resultsValid_;
        p->Release();
        return v;
    }

    static QTableView* View(FSegContDialog* d) {
        const auto views = d->GetSpreadSheet().GetHandle()->findChildren<QTableView*>();
        return views.size() == 2 ? views[1] : nullptr;
    }
    static std::string Cell(FSegContDialog* d, int32 col, int32 row) {
        TVbxSpreadSheet& s = d->GetSpreadSheet();
        s.SetProp(kSsCol, col);
        s.SetProp(kSsRow, row);
        return s.GetPropText(kSsText);
    }
    static void ClickCell(FSegContDialog* d, int32 col, int32 row) {
        QTableView* v = View(d);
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
    static void Click(TDialog* d, int id) {
        auto* button = qobject_cast<QAbstractButton*>(d->GetDlgItem(id));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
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
