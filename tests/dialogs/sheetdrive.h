// sheetdrive.h — synthetic input for the input dialogs: a sheet cell read or typed into, a
// field of the current page typed into, a button pressed; each lets the events settle.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QtTest/QTest>
#include <string>

#include "dialogs/sgcntdlg.h"
#include "platform/vbx/vbxspread.h"

namespace vek::test {

inline void ProcessPendingEvents() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

inline std::string SheetCellText(TVbxSpreadSheet& s, int32 col, int32 row) {
    s.SetProp(kSsCol, col);
    s.SetProp(kSsRow, row);
    return s.GetPropText(kSsText);
}

// A cell clicked and typed into, ended with Return.
inline void TypeIntoSheetCell(TVbxSpreadSheet& s, int32 col, int32 row, const std::string& text) {
    const auto views = s.GetHandle()->findChildren<QTableView*>();
    ASSERT_EQ(views.size(), 2);
    QTableView* v = views[1];
    const QModelIndex cell = v->model()->index(row - 1, col - 1);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(cell).center());
    // A second click soon after the first is no double click.
    v->setCurrentIndex(cell);
    v->setFocus();
    auto target = [v] {
        QWidget* f = QApplication::focusWidget();
        return f ? f : static_cast<QWidget*>(v);
    };
    for (char ch : text) QTest::keyClick(target(), ch);
    QTest::keyClick(target(), Qt::Key_Return);
    ProcessPendingEvents();
}

// A field of the dialog's current page: its text replaced by typing.
inline void TypeIntoPageField(FSegContDialog* d, int id, const std::string& text) {
    ASSERT_NE(d->GetCurrentPage(), nullptr);
    auto* edit = qobject_cast<QLineEdit*>(d->GetCurrentPage()->GetDlgItem(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    ProcessPendingEvents();
}

inline void PressDialogButton(TDialog* d, int id) {
    auto* button = qobject_cast<QAbstractButton*>(d->GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
    ProcessPendingEvents();
}

}  // namespace vek::test
