// tblview.cpp — the table window.
#include "tables/tblview.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "platform/core/messagebox.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/owl/filedlg.h"
#include "platform/owl/printer.h"
#include "platform/owl/stdcmds.h"
#include "resources/ids.h"

namespace vek {

namespace {
// Joins a grid control, the table core that supplies its rows, and the document's notifications in
// one window. The grid asks for rows on demand and table_ fills them; notifications are passed to
// table_, whose FAfter answers After turns into a refresh of stale rows or the closing of the
// window. Clicking a row goes the other way and tells the other views which object was selected.
// Printing shares layout_ across three steps: LayOutPrintPages builds it, PrintInRect draws a page
// from it and EndPrinting drops it.
constexpr int16 kTableIcon = 1005;
// Settings of the grid written once at set-up; the numbers are the control's.
constexpr int16 kSsSetupProps[][2] = {{153, 1}, {34, 0},  {35, 1}, {191, 0},
                                      {174, 0}, {176, 2}, {98, 0}, {169, 1}};
}  // namespace

// Registers a handler that passes the payload of notification Code to a member of table_ and
// carries out the answer. The member's parameter must be the payload type of that code, so a
// mismatched pair does not compile.
template <int Code>
void FTableView::AnswerWith(
    FRunTableCore::FAfter (FRunTableCore::*answer)(const NotifyPayloadOf<Code>&)) {
    Responses().On<Code>([this, answer](const NotifyPayloadOf<Code>& s) {
        After((table_.get()->*answer)(s));
        return true;
    });
}

// viewName_ is read from table_ after the parameter has been moved into it, so the class must
// declare table_ before viewName_: members are initialised in declaration order, whatever the
// order written here. The handlers set below capture this view and reach the table through it.
FTableView::FTableView(FZORDocument& document, TWindow* parent, uint32 resId,
                       std::unique_ptr<FRunTableCore> table, TModule* module)
    : TDialog(parent, resId, module),
      FZORView(document),
      sheet_(this, kIdTableGrid),
      grid_(sheet_),
      table_(std::move(table)),
      viewName_(table_->GetViewName()) {
    // The window lies inside its frame, which the user sizes; Enter and Escape close nothing.
    SetChildStyle(true);
    shrinkToView_ = 1;
    iconId_ = kTableIcon;
    // The grid asks for a stretch of rows and table_ fills them in. The answer tells the grid how
    // many rows it got and whether they touch the top or the end of the table.
    sheet_.OnQueryRows([this](TSpreadQueryRows& q) {
        const FTableCore::QueryAnswer answer = table_->QueryRows(q.firstRow, q.rowsNeeded);
        q.rowsLoaded = answer.filled;
        q.atTop = answer.atTop;
        q.atBottom = answer.endReached;
    });
    sheet_.OnDiscardRows(
        [this](const TSpreadDiscardRows& d) { table_->DiscardRows(d.firstRow, d.rowCount); });
    // A block of one row counts as a click on that row; a selection over several rows selects no
    // object in the other views.
    sheet_.OnBlockSelected([this](const TSpreadBlockSelected& b) {
        if (b.firstRow == b.lastRow) RowClicked(b.firstRow);
    });

    SetCommandHandler(kCmHideRows, [this] { CmHideRows(); });
    SetCommandHandler(kCmShowAllRows, [this] { CmShowAllRows(); });
    SetCommandHandler(kCmEditCopy, [this] { CmCopy(); });
    SetCommandHandler(kCmExport, [this] { CmExport(); });
    // A table has no preview: the command is taken and nothing happens.
    SetCommandHandler(CM_FILEPRINTPREVIEW, [] {});
    // Hide is enabled even with nothing selected, because CmHideRows itself checks for a block and
    // returns without one.
    for (uint32 id : {kCmHideRows, kCmShowAllRows, kCmExport})
        SetCommandEnabler(id, [](TCommandEnabler& ce) { ce.Enable(true); });
    // Copy has something to copy only while cells are selected.
    SetCommandEnabler(kCmEditCopy, [this](TCommandEnabler& ce) {
        ce.Enable(sheet_.GetPropInt(kSsIsBlockSelected) == 1);
    });

    TNotifyTable& r = Responses();
    // Written out instead of going through AnswerWith because DesignStepsChanged takes no payload.
    r.On<vnDesignStepsChanged>([this](const ViewNotificationStruct&) {
        After(table_->DesignStepsChanged());
        return true;
    });
    AnswerWith<vnBarrierDesignDeleted>(&FRunTableCore::DesignDeleted);
    AnswerWith<vnBarrierDesignReplaced>(&FRunTableCore::DesignReplaced);
    // The change counts only when choice, roadway and point are all given. The test also guards
    // the two GetId calls, which go through roadway and point.
    r.On<vnTrafficChanged>([this](const TrafficChoiceNotificationStruct& s) {
        if (!s.choice.IsEmpty() && s.roadway && s.point)
            After(table_->TrafficChanged(s.roadway->GetId(), s.point->GetId()));
        return true;
    });
    r.On<vnLevelsCalculated>([this] {
        After(table_->LevelsCalculated());
        return true;
    });
    AnswerWith<vnParallelDesignDeleted>(&FRunTableCore::ParallelDesignDeleted);
    AnswerWith<vnParallelDesignCalculated>(&FRunTableCore::ParallelDesignCalculated);
    AnswerWith<vnParallelDesignReplaced>(&FRunTableCore::ParallelDesignReplaced);
    AnswerWith<vnParallelTrafficChanged>(&FRunTableCore::ParallelTrafficChanged);
}

FTableView::~FTableView() = default;

void FTableView::SetupWindow() {
    TDialog::SetupWindow();
    // The template gives the first size; the user may make a table's window as large as the
    // rows need (a dialog's window is otherwise fixed).
    if (QWidget* w = GetHandle()) {
        w->setMinimumSize(120, 80);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    for (const auto& [prop, value] : kSsSetupProps) sheet_.SetProp(prop, int32(value));
    sheet_.SetProp(kSsColWidth, 2.5f, 0);
    TWaitCursor wait;
    // The table sets up the grid before rows on demand are switched on and before its row count is
    // read, since the grid's requests for cells are answered from table_.
    table_->SetUp(grid_);
    sheet_.SetProp(kSsBufferAround, int32(20));
    sheet_.SetProp(kSsBufferKeep, int32(10));
    sheet_.SetProp(kSsRowsOnDemand, int32(1));
    sheet_.SetProp(kSsBufferSetting1, int32(0));
    sheet_.SetProp(kSsBufferSetting2, int32(0));
    // Gives the grid the full number of rows, although their cells arrive only through the
    // OnQueryRows handler.
    sheet_.SetProp(kSsOnDemandRows, table_->Rows().Count());
    sheet_.SetProp(int16(103), int32(1));
    // The grid takes the size its template gives it, widened to show every column whole (the
    // rows about to be shown are fetched first, so their cells count) and lengthened to show
    // its rows, up to the screen's height; the window fits round it, with room for the frame's
    // edge, and the frame then clips it to its client area.
    if (QWidget* grid = sheet_.GetHandle()) {
        sheet_.FetchVisibleRows();
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a screen the limit is the grid's present height, so the grid is not lengthened
        // at all.
        const int tallest = screen ? screen->availableGeometry().height() : grid->height();
        // The template's size is the least in both directions. With a grid 300 high and a screen
        // of 1040, rows that need 2000 give 1040, and rows that need 200 leave it at 300. The
        // width has no such upper limit.
        const QSize size(std::max(grid->width(), sheet_.FittedWidth()),
                         std::max(grid->height(), std::min(sheet_.FittedHeight(), tallest)));
        grid->setGeometry(0, 0, size.width(), size.height());
        if (QWidget* window = GetHandle()) window->resize(size.width() + 6, size.height());
    }
    SetDocTitle(GetDocument().GetTitle().c_str(), titleIndex_);
}

// Keeps the grid filling the whole window, so the size SetupWindow gives it lasts only until the
// next size event.
void FTableView::EvSize(uint32 sizeType, const TSize& size) {
    TDialog::EvSize(sizeType, size);
    if (QWidget* grid = sheet_.GetHandle()) grid->setGeometry(0, 0, size.cx, size.cy);
}

// The index is stored because SetupWindow passes it back in when it sets the first caption. A null
// title counts as an empty one. The parent window gets the same caption, and GetPrintTitle later
// reads it as the title of the printout.
bool FTableView::SetDocTitle(const char* title, int index) {
    titleIndex_ = static_cast<int16>(index);
    const std::string caption = WindowCaption(viewName_, title ? title : "");
    SetCaption(caption);
    if (GetParent()) GetParent()->SetCaption(caption);
    return true;
}

// Carries out what the table asks for after a notification. kClose closes the window, so a caller
// with more work to do must look at the answer before going on, as VnPreferencesChanged does.
void FTableView::After(FRunTableCore::FAfter after) {
    switch (after) {
        case FRunTableCore::FAfter::kRefreshStale:
            table_->RefreshStaleRows();
            break;
        case FRunTableCore::FAfter::kClose:
            // The frame closes, and the view goes with it; a window without one just closes.
            if (QWidget* w = GetHandle())
                if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
                    // The break after this leaves the switch, so CloseWindow does not run on top
                    // of the frame's own closing. Without a handle, or with a parent that is no
                    // QMdiSubWindow, control falls through to CloseWindow.
                    frame->close();
                    break;
                }
            CloseWindow(IDCANCEL);
            break;
        case FRunTableCore::FAfter::kNothing:
            break;
    }
}

// A call with clear set is accepted without touching the table; only one with clear false reverts
// it.
bool FTableView::VnRevert(bool clear) {
    if (!clear) table_->Revert();
    return true;
}

// Answers the id of the notified object if it is of a kind this table shows, and kNoObject
// otherwise. The callers use the id directly as their condition, so kNoObject has to count as
// false. An object that fails to load is reported and then treated like one that does not concern
// the table.
PtObjectId FTableView::AcceptedObject(const ViewNotificationStruct& s) {
    if (!table_->IsTableObject(s.kind) || s.object.IsEmpty()) return kNoObject;
    FObject* object = nullptr;
    if (const int16 st = s.object.Get(object); st != PtOK) {
        ReportDBError(this, st, table_->GetModuleName(), __LINE__);
        return kNoObject;
    }
    // The id is copied before Release gives back the reference that Get handed out; the object
    // must not be used after that.
    const PtObjectId id = object->GetId();
    object->Release();
    return id;
}

bool FTableView::VnObjectSelected(const ViewNotificationStruct& s) {
    if (!table_->IsTableObject(s.kind) || s.object.IsEmpty()) return true;
    // Row 0 means that the table has no row for this object and point, and the grid is then left
    // as it is.
    const int32 row = table_->RowOfObject(s.object.GetId(), s.point.GetId());
    if (row == 0) return true;
    // A grid action works on the properties set before it, so the target must be complete when
    // kSsAction is written. The first group goes to the row, the second selects it as a block.
    sheet_.SetProp(kSsCol, int32(0));
    sheet_.SetProp(kSsRow, row);
    sheet_.SetProp(kSsPosition, int32(0));
    sheet_.SetProp(kSsAction, kSsActionGotoCell);
    sheet_.SetProp(kSsCol, int32(0));
    sheet_.SetProp(kSsRow, row);
    sheet_.SetProp(kSsCol2, int32(-1));
    sheet_.SetProp(kSsRow2, row);
    sheet_.SetProp(kSsAction, kSsActionSelectBlock);
    return true;
}

bool FTableView::VnObjectCreated(const ViewNotificationStruct& s) {
    if (const PtObjectId id = AcceptedObject(s)) table_->ObjectCreated(id);
    return true;
}

bool FTableView::VnObjectChanged(const ViewNotificationStruct& s) {
    if (const PtObjectId id = AcceptedObject(s)) table_->ObjectChanged(id);
    return true;
}

bool FTableView::VnObjectDeleted(const ViewNotificationStruct& s) {
    // A deleted object may be gone from the database already: its id is enough.
    if (table_->IsTableObject(s.kind) && !s.object.IsEmpty())
        table_->ObjectDeleted(s.object.GetId());
    return true;
}

bool FTableView::VnPerturbChanged(const PerturbNotificationStruct& s) {
    After(table_->PerturbChanged(s));
    return true;
}

bool FTableView::VnPreferencesChanged() {
    TWaitCursor wait;
    // The answer is kept because After may close the window; the header is refreshed only if the
    // table stays open.
    const FRunTableCore::FAfter after = table_->PreferencesChanged();
    After(after);
    if (after != FRunTableCore::FAfter::kClose) table_->RefreshHeader();
    return true;
}

bool FTableView::VnUnitsChanged() {
    TWaitCursor wait;
    table_->RefreshUnits();
    return true;
}

// Turns a grid row into its object, and its point if it has one, and announces them to the views.
// Nothing is sent for a row outside the table, a row without an object, or when there is no
// database.
void FTableView::RowClicked(int32 row) {
    if (row < 1 || row > table_->Rows().Count()) return;
    // The grid counts rows from 1 and the table from 0, so grid row 1 is At(0). The range test
    // above keeps row 0 from becoming index -1.
    const FSpreadRow* r = table_->Rows().At(row - 1);
    const PtObjectId objectId = r->GetObjectRef();
    PtBase* db = table_->GetDatabase();
    if (objectId == kNoObject || !db) return;
    PtObject* loaded = nullptr;
    if (const int16 st = db->Load(objectId, loaded); st != PtOK) {
        ReportDBError(this, st, table_->GetModuleName(), __LINE__);
        return;
    }
    // Held from here on so that the early return after a failed load of the point lets the object
    // go as well.
    PtHolder<PtObject> object(loaded);
    PtHolder<PtObject> point;
    if (const PtObjectId pointId = r->GetPointRef(); pointId != kNoObject) {
        if (const int16 st = db->Load(pointId, point.out()); st != PtOK) {
            ReportDBError(this, st, table_->GetModuleName(), __LINE__);
            return;
        }
    }
    TWaitCursor wait;
    // For a row without a point the holder is empty and the cast passes on a null point. The wait
    // cursor lasts until the views have been told.
    NotifyObject(dynamic_cast<FObject*>(object.get()), dynamic_cast<FPoint*>(point.get()),
                 vnObjectSelected, 1, 0);
}

void FTableView::CmHideRows() {
    const int32 first = sheet_.GetPropInt(kSsSelBlockRow);
    const int32 last = sheet_.GetPropInt(kSsSelBlockRow2);
    // Without a selected block there is nothing to hide, and neither the grid nor the table is
    // touched.
    if (first < 1 || last < first) return;
    // Redrawing is off while the block is described and hidden, and must be switched on again
    // afterwards or the grid would stay unpainted.
    sheet_.SetProp(kSsRedraw, int32(0));
    sheet_.SetProp(kSsCol, int32(1));
    sheet_.SetProp(kSsCol2, int32(-1));
    sheet_.SetProp(kSsRow, first);
    sheet_.SetProp(kSsRow2, last);
    sheet_.SetProp(kSsAction, kSsActionHideBlock);
    sheet_.SetProp(kSsRedraw, int32(1));
    // The grid has hidden the rows by itself, so the table is told separately. CmShowAllRows goes
    // through the table alone, which therefore has to know about them.
    table_->HideRows(first, last);
}

void FTableView::CmShowAllRows() { table_->ShowAllRows(); }

void FTableView::CmCopy() { sheet_.SetProp(kSsAction, kSsActionCopy); }

void FTableView::CmExport() {
    // Filter and caption are named strings because the dialog is given pointers into them, which
    // must stay valid while it runs.
    const std::string filter = TableText(kTableExportFilter);
    TOpenSaveData data(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, filter.c_str(),
                       nullptr, "", "csv");
    const std::string caption = TableText(kTableExportCaption);
    TFileSaveDialog dialog(this, data, 0, caption.c_str());
    // Cancelling, or an empty file name, ends the command before anything is written.
    if (dialog.Execute() != IDOK || data.FileName.empty()) return;
    ExportTo(data.FileName);
}

bool FTableView::ExportTo(const std::string& path) {
    TWaitCursor wait;
    return table_->ExportToFile(path);
}

// Answers the selected rows only when the block covers at least two. Rows 5 to 9 give 5 and 9,
// while a single row, which also counts as a click, leaves the default of 1 and -1, as no
// selection does.
void FTableView::PrintRange(int32& first, int32& last) {
    first = 1;
    last = -1;
    const int32 a = sheet_.GetPropInt(kSsSelBlockRow);
    const int32 b = sheet_.GetPropInt(kSsSelBlockRow2);
    if (a >= 1 && a < b) {
        first = a;
        last = b;
    }
}

std::string FTableView::GetPrintTitle() { return GetCaption(); }

int16 FTableView::LayOutPrintPages(const TDevMode& devMode) {
    int32 first = 1, last = -1;
    PrintRange(first, last);
    // Set before the rows and the page texts are fetched, and it stays on until EndPrinting, which
    // has to follow even if no page is drawn.
    table_->SetPrinting(true);
    // The columns as the screen shows them, in the screen's font.
    std::vector<double> columns;
    for (int32 c = 1; c <= table_->ColumnCount(); ++c) columns.push_back(sheet_.ColumnPixels(c));
    // The layout holds the rows, texts and widths it is given here, and PrintInRect draws from
    // those. Its measuring callback uses this view's grid, so the layout must not outlive the
    // view.
    layout_ = std::make_unique<FTablePrintLayout>(
        std::move(columns), table_->PrintedRows(first, last), table_->PageHeaderText(),
        table_->PageFooterText(GetDocument().GetTitle()),
        FPrintFont{sheet_.FontFamily(), sheet_.FontPixels()},
        [this](const std::string& text, bool bold) { return sheet_.CellTextPixels(text, bold); });
    // The shell prints at the screen's resolution over the whole sheet of paper.
    const QWidget* w = GetHandle();
    const int dpi = w ? w->logicalDpiY() : 96;
    // Paper sizes come in tenths of a millimetre, and a missing one falls back to 8.5 by 11
    // inches. At 96 dots per inch a width of 2100 is 210 mm and gives 793 pixels, the fraction
    // being cut off; a length of 2970 gives 1122. Landscape swaps the two before the conversion.
    double widthMm = devMode.dmPaperWidth > 0 ? devMode.dmPaperWidth / 10.0 : 215.9;
    double lengthMm = devMode.dmPaperLength > 0 ? devMode.dmPaperLength / 10.0 : 279.4;
    if (devMode.dmOrientation == DMORIENT_LANDSCAPE) std::swap(widthMm, lengthMm);
    const gdi::SIZE page{static_cast<int32>(widthMm / 25.4 * dpi),
                         static_cast<int32>(lengthMm / 25.4 * dpi)};
    // The page count is capped at 32767, the largest int16, since a bigger number would not
    // survive the cast.
    return static_cast<int16>(std::min(layout_->LayOut(page, {dpi, dpi}), 32767));
}

// Draws a page, counted from 1, of the layout made by LayOutPrintPages; without one it draws
// nothing. The rectangle is not used, since the layout already knows the page size.
void FTableView::PrintInRect(gdi::TDC& dc, bool, const gdi::RECT&, int16 page) {
    if (layout_) layout_->PrintPage(dc, page);
}

void FTableView::EndPrinting() {
    layout_.reset();
    table_->SetPrinting(false);
}

// The view takes over the table. With a document manager the caller gets what InitView answers,
// and the cast relies on that being an FTableView or null; without one the view comes back as
// built, with InitView not run.
FTableView* OpenTableView(FZORDocument& document, uint32 resId,
                          std::unique_ptr<FRunTableCore> table) {
    TWaitCursor wait;
    auto* view = new FTableView(document, nullptr, resId, std::move(table));
    TDocManager* manager = document.GetDocManager();
    return static_cast<FTableView*>(manager ? manager->InitView(view) : view);
}

}  // namespace vek
