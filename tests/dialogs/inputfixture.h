// inputfixture.h — the program with its input dialogs installed as its start does, a run on
// disk opened with File Open, and helpers that drive a dialog's sheets and buttons with
// synthetic input.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTableView>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "dialogs/dlgtpl.h"
#include "dialogs/sheetdrive.h"
#include "platform/vbx/vbxspread.h"
#include "views/fobjview.h"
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
    void Open(const SampleStudy& study) {
        OpenRun(WriteRun("sample", study));
        Settle();
    }
    template <class V>
    std::vector<V*> ViewsOf() {
        std::vector<V*> out;
        for (TView* v : Doc()->Views())
            if (auto* view = dynamic_cast<V*>(v)) out.push_back(view);
        return out;
    }
    // The dialog the command opens (the last one of its class).
    template <class D>
    D* OpenWith(uint32 command) {
        EXPECT_TRUE(app_->RouteCommand(command));
        Settle();
        const auto dialogs = ViewsOf<D>();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    static QTableView* View(TVbxSpreadSheet& s) {
        const auto views = s.GetHandle()->findChildren<QTableView*>();
        return views.size() == 2 ? views[1] : nullptr;
    }
    static std::string Cell(TVbxSpreadSheet& s, int32 col, int32 row) {
        return SheetCellText(s, col, row);
    }
    static std::string Cell(FSegContDialog* d, int32 col, int32 row) {
        return SheetCellText(d->GetSpreadSheet(), col, row);
    }
    static void TypeInto(TVbxSpreadSheet& s, int32 col, int32 row, const std::string& text) {
        TypeIntoSheetCell(s, col, row, text);
    }
    static void Click(TDialog* d, int id) { PressDialogButton(d, id); }
    // The widths the sheet shows its columns 0 .. count-1 with.
    static std::vector<bool> ShownColumns(TVbxSpreadSheet& s) {
        std::vector<bool> shown;
        for (int32 c = 0; c <= s.GetPropInt(kSsMaxCols); ++c) {
            float w = 0;
            s.GetProp(kSsColWidth, w, c);
            shown.push_back(w > 0);
        }
        return shown;
    }
};

}  // namespace vek::test
