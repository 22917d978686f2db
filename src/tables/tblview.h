// tblview.h — the window of every table: a dialog holding the table's spreadsheet grid (control
// 102 of the table's dialog template), a view of the run, and a window that prints itself.
//
// A table is written as an FRunTableCore (runtable.h, no Qt): its names, BlankRows, FillRows,
// AddObjectRows / UpdateObjectRows, IsTableObject and, for result tables, the result
// notifications. The window is the same for every table; open one with
//
//     OpenTable<FRoadwayInputTable>(document, kRoadwayTableDialog);
//
// which builds the header block from the template, shows the window in the frame and answers
// the view (null when refused). Everything else is here: rows on demand as the grid scrolls, a
// click on a row tells the other views (21), the run's notifications 21, 23-25, 28, 29, 50, 51,
// 61, 62 and 70 reach the table, and the commands Hide Rows, Show All Rows, Copy, Export and
// Print (through the shell's Print, page by page) work on it; Print Preview does nothing.
#pragma once
#include <memory>
#include <string>

#include "platform/owl/dialog.h"
#include "platform/owl/printout.h"
#include "platform/vbx/vbxspread.h"
#include "tables/runtable.h"
#include "tables/tblgrid.h"
#include "views/zorview.h"

namespace vek {

class FTableView : public TDialog, public FZORView, public TPrintableWindow {
public:
    FTableView(FZORDocument& document, TWindow* parent, uint32 resId,
               std::unique_ptr<FRunTableCore> table, TModule* module = nullptr);
    ~FTableView() override;

    FRunTableCore& GetTable() const { return *table_; }
    TVbxSpreadSheet& GetSpreadSheet() { return sheet_; }
    FTableGrid& GetGrid() { return grid_; }

    // The view.
    const char* GetViewName() override { return viewName_.c_str(); }
    const char* GetViewType() override { return "Table Dialog"; }
    TWindow* GetWindow() override { return this; }
    bool SetDocTitle(const char* title, int index) override;
    bool VnIsDirty() override { return false; }
    bool VnRevert(bool clear) override;
    bool VnCommit(bool) override { return true; }
    bool VnObjectSelected(const ViewNotificationStruct& s) override;
    bool VnObjectCreated(const ViewNotificationStruct& s) override;
    bool VnObjectDeleted(const ViewNotificationStruct& s) override;
    bool VnObjectChanged(const ViewNotificationStruct& s) override;
    bool VnPerturbChanged(const PerturbNotificationStruct& s) override;
    bool VnPreferencesChanged() override;
    bool VnUnitsChanged() override;

    // The commands.
    void CmHideRows();
    void CmShowAllRows();
    void CmCopy();
    void CmExport();
    // Writes the export into the file (the Export command after its file dialog).
    bool ExportTo(const std::string& path);
    // The rows that Print prints: the selected rows when two or more are selected, else all.
    void PrintRange(int32& first, int32& last);

    // Printing, page by page.
    std::string GetPrintTitle() override;
    int16 LayOutPrintPages(const TDevMode& devMode) override;
    void PrintInRect(gdi::TDC& dc, bool erase, const gdi::RECT& rect, int16 page) override;
    void EndPrinting() override;

protected:
    void SetupWindow() override;
    void EvSize(uint32 sizeType, const TSize& size) override;

private:
    // A click on a row tells the other views about its object.
    void RowClicked(int32 row);
    void After(FRunTableCore::FAfter after);
    // The run's notification of that code handed to the table's answer, which the window follows.
    template <int Code>
    void AnswerWith(FRunTableCore::FAfter (FRunTableCore::*answer)(const NotifyPayloadOf<Code>&));
    // The notified object's id when it is one of the table's and can be loaded (else 0).
    PtObjectId AcceptedObject(const ViewNotificationStruct& s);

    TVbxSpreadSheet sheet_;
    FSpreadSheetGrid grid_;
    std::unique_ptr<FRunTableCore> table_;
    std::string viewName_;
    std::unique_ptr<FTablePrintLayout> layout_;
};

// Makes the table's window on the dialog template and shows it in the frame; null when the
// document has no manager that takes it.
FTableView* OpenTableView(FZORDocument& document, uint32 resId,
                          std::unique_ptr<FRunTableCore> table);

// The window of a new table of that class over the document, made with the arguments that
// follow (the design a design's table shows).
template <class Table, class... Args>
FTableView* OpenTable(FZORDocument& document, uint32 resId, Args... args) {
    return OpenTableView(document, resId, std::make_unique<Table>(document, args...));
}

}  // namespace vek
