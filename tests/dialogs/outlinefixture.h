// outlinefixture.h — the input dialogs' program fixture with the sample run of every kind opened
// with File Open, and the means to drive a dialog: its commands, cells and fields.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest/QTest>
#include <vector>

#include "dialogs/inputfixture.h"
#include "dialogs/sgcntdlg.h"
#include "dialogs/sheetdrive.h"

namespace vek::test {

class InputDialogs : public InputDialogTest {
protected:
    void TearDown() override {
        // A dialog that still holds its edits lets them go while the run is whole.
        if (app_ && Doc())
            for (FSegContDialog* d : ViewsOf<FSegContDialog>())
                if (d->IsModified()) d->VnRevert(false);
        InputDialogTest::TearDown();
    }
    void OpenSample(const char* name = "sample") {
        OpenRun(WriteRun(name, SampleRunOfEveryKind()));
        Settle();
    }
    // The dialog the command opened (or brought to the front).
    template <class D>
    D* Open(uint32 command) {
        EXPECT_TRUE(app_->RouteCommand(command));
        Settle();
        const auto dialogs = ViewsOf<D>();
        return dialogs.size() == 1 ? dialogs.front() : nullptr;
    }
    // A cell clicked, its text replaced by typing and Return.
    static void TypeIntoCell(FSegContDialog* d, int32 col, int32 row, const std::string& text) {
        const auto views = d->GetSpreadSheet().GetHandle()->findChildren<QTableView*>();
        ASSERT_EQ(views.size(), 2);
        QTableView* v = views[1];
        const QRect r = v->visualRect(v->model()->index(row - 1, col - 1));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        for (char ch : text) QTest::keyClick(QApplication::focusWidget(), ch);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle();
    }
    // A field of the current page: its text replaced by typing.
    static void TypeIntoField(FSegContDialog* d, int id, const std::string& text) {
        TypeIntoPageField(d, id, text);
    }
    static std::string FieldText(FSegContDialog* d, int id) {
        auto* edit = qobject_cast<QLineEdit*>(d->GetCurrentPage()->GetDlgItem(id));
        return edit ? edit->text().toStdString() : std::string("<none>");
    }
    static QWidget* Field(FSegContDialog* d, int id) {
        return d->GetCurrentPage() ? d->GetCurrentPage()->GetDlgItem(id) : nullptr;
    }
    static void Press(TDialog* d, int id) { PressDialogButton(d, id); }
    // The widths the sheet gives its columns 1 to n.
    static std::vector<int> ColumnWidths(FSegContDialog* d, int n) {
        const auto views = d->GetSpreadSheet().GetHandle()->findChildren<QTableView*>();
        std::vector<int> out;
        if (views.size() != 2) return out;
        for (int c = 0; c < n; ++c) out.push_back(views[1]->columnWidth(c));
        return out;
    }
    void SaveDialog(FSegContDialog* d, const char* name) {
        Settle();
        Save(d->GetHandle()->grab().toImage(), name);
    }
};

}  // namespace vek::test
