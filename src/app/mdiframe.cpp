/*
 * Connects the main window's frame, client area and view windows to the application object. Drops,
 * activations and closings are passed on to newproApp, which keeps the records of runs and views,
 * while the client area carries out the print commands for its active child. The application's
 * printing flag links the parts: the print commands set it around their work, and only then does a
 * child paint pages or accept an enlarged size.
 */
#include "app/mdiframe.h"

#include <QWidget>
#include <algorithm>
#include <vector>

#include "app/apxprint.h"
#include "app/newprapp.h"
#include "platform/core/longop.h"
#include "platform/core/progress.h"
#include "platform/owl/stdcmds.h"

namespace vek {

FVEKDecoratedMDIFrame::FVEKDecoratedMDIFrame(const std::string& title, uint32 menuId,
                                             std::unique_ptr<TMDIClient> client,
                                             bool trackMenuSelection, TModule*)
    : TDecoratedMDIFrame(title, menuId, std::move(client), trackMenuSelection) {}

void FVEKDecoratedMDIFrame::EvMenuSelect(const TMenuSelect& select) {
    if (GetMenuTracking() && !select.closing && select.isPopup) {
        SetHintCommand(select.firstItemId);
        return;
    }
    TDecoratedMDIFrame::EvMenuSelect(select);
}

void FVEKDecoratedMDIFrame::EvDropFiles(const TDropInfo& drop) {
    if (TApplication* app = TApplication::Current()) app->EvDropFiles(drop);
}

newproMDIClient::newproMDIClient(TModule*) {
    SetBackground(kBackground);
    SetCommandHandler(CM_FILEPRINT, [this] { CmFilePrint(); });
    SetCommandHandler(CM_FILEPRINTERSETUP, [this] { CmFilePrintSetup(); });
    SetCommandHandler(CM_FILEPRINTPREVIEW, [this] { CmFilePrintPreview(); });
    auto printable = [this](TCommandEnabler& ce) {
        // Needs an active child and a printer without a set-up error. UsePrinter makes the printer
        // on first use, so asking for the state of the command can already create it.
        auto* app = dynamic_cast<newproApp*>(TApplication::Current());
        ce.Enable(app && GetActiveMDIChild() && app->UsePrinter().GetSetupError() == 0);
    };
    SetCommandEnabler(CM_FILEPRINT, printable);
    SetCommandEnabler(CM_FILEPRINTERSETUP, printable);
    // Print Preview is offered by the views that print themselves in pages; they leave the
    // command to this handler.
    SetCommandEnabler(CM_FILEPRINTPREVIEW, [](TCommandEnabler& ce) { ce.Enable(false); });
}

void newproMDIClient::CmFilePrint() {
    auto* app = dynamic_cast<newproApp*>(TApplication::Current());
    auto* child = dynamic_cast<newproMDIChild*>(GetActiveMDIChild());
    if (!app || !child) return;
    TPrinter& printer = app->UsePrinter();
    // The title comes from the view when it can print itself, otherwise from the child's caption.
    TPrintableWindow* printable = PrintableOf(child);
    const std::string title = printable ? printable->GetPrintTitle() : child->GetCaption();
    APXPrintOut printout(printer, title, child, true);
    // While the flag is set, newproMDIChild::Paint draws pages and EvWinIniChange leaves the
    // printer in place.
    app->printing = 1;
    printer.Print(child->GetClientWindow(), printout, true);
    app->printing = 0;
}

void newproMDIClient::CmFilePrintSetup() {
    auto* app = dynamic_cast<newproApp*>(TApplication::Current());
    if (!app) return;
    TPrinter& printer = app->UsePrinter();
    // Keeps a change of the default printer from replacing the printer object that the open dialog
    // works on.
    app->printerDialogOpen = true;
    printer.Setup(this);
    app->printerDialogOpen = false;
}

void newproMDIClient::CmFilePrintPreview() {
    auto* app = dynamic_cast<newproApp*>(TApplication::Current());
    auto* child = dynamic_cast<newproMDIChild*>(GetActiveMDIChild());
    if (!app || !child || !app->frame) return;
    app->printing = 1;
    bool print = false;
    {
        // The inner block destroys the preview before the keys are handed back and before a print
        // job starts. The user's choice is copied into print because it is needed after that.
        PreviewWindow preview(app->frame, app->UsePrinter(), child, "Print Preview",
                              std::make_unique<TLayoutWindow>());
        if (preview.Create()) {
            preview.Show(SW_SHOW);
            // The keys (Esc) go to the preview.
            preview.GetHandle()->activateWindow();
            app->BeginModal(&preview, 0);
            print = preview.PrintRequested();
        }
    }
    // Cleared here because CmFilePrint, called below, sets and clears the flag for its own job.
    app->printing = 0;
    // The keys go back to the window that was previewed, never to whichever child of another
    // run the system would bring forward.
    const std::vector<TMDIChild*> open = GetChildren();
    // The child may have closed while the preview was up, so its pointer is only compared with the
    // open windows before it is used.
    if (std::find(open.begin(), open.end(), child) != open.end()) {
        if (QWidget* main = app->frame->GetHandle()) main->activateWindow();
        child->Activate();
        if (TWindow* window = child->GetClientWindow(); window && window->IsWindow())
            window->SetFocus();
    }
    // Print from the preview: the print dialog, as File > Print opens it.
    if (print && GetActiveMDIChild() == child) CmFilePrint();
}

void newproMDIClient::SetupWindow() {
    TMDIClient::SetupWindow();
    DragAcceptFiles(true);
}

bool newproMDIClient::CloseChildren() {
    auto* app = dynamic_cast<newproApp*>(TApplication::Current());
    // All runs are asked before the first window closes, so a refusal leaves the whole set open.
    if (app && !app->QueryCloseRuns()) return false;
    return TMDIClient::CloseChildren();
}

void newproMDIClient::EvDropFiles(const TDropInfo& drop) {
    // The frame takes the drop, in its own coordinates.
    auto* frame = dynamic_cast<TFrameWindow*>(GetParent());
    if (!frame) return;
    TDropInfo passed = drop;
    if (GetHandle() && frame->GetHandle())
        for (TDropInfo::File& f : passed.files) {
            // With the client area 60 pixels below the frame's top edge, a drop at (10, 20) is
            // passed on as (10, 80).
            const QPoint p = GetHandle()->mapTo(frame->GetHandle(), QPoint(f.point.x, f.point.y));
            f.point = {p.x(), p.y()};
        }
    frame->EvDropFiles(passed);
}

void newproMDIClient::EvMDIActivate(TMDIChild* child) {
    if (auto* app = dynamic_cast<newproApp*>(TApplication::Current())) app->EvChildActivated(child);
}

void newproMDIClient::EvChildClosed(TMDIChild* child) {
    if (auto* app = dynamic_cast<newproApp*>(TApplication::Current())) app->EvChildClosed(child);
}

newproMDIChild::newproMDIChild(TMDIClient& parent, const std::string& title, TWindow* clientWnd,
                               bool shrinkToClient, TModule*)
    : TMDIChild(parent, title, clientWnd, shrinkToClient) {}

bool newproMDIChild::CanClose() {
    if (IsLongOperationRunning()) return false;
    return TMDIChild::CanClose();
}

void newproMDIChild::Paint(gdi::TDC& dc, bool erase, const gdi::RECT& rect) {
    auto* app = dynamic_cast<newproApp*>(TApplication::Current());
    if (!app || !app->printing || !app->printer) return;
    // An empty rectangle leaves nothing to print into.
    if (rect.left >= rect.right || rect.top >= rect.bottom) return;
    gdi::HFONT font = WindowFont(GetClientWindow());
    gdi::HGDIOBJ previous = dc.SelectObject(font);
    const TPrintDialogData& setup = app->printer->GetSetup();
    // A limit of -1 counts as page 1, so -1 and -1 print page 1 alone, while 2 and 4 print pages
    // 2, 3 and 4.
    const int16 first = setup.FromPage == -1 ? 1 : setup.FromPage;
    const int16 last = setup.ToPage == -1 ? 1 : setup.ToPage;
    if (TPrintableWindow* printable = PrintableOf(this))
        for (int16 page = first; page <= last; ++page)
            printable->PrintInRect(dc, erase, rect, page);
    // The old font goes back first, because GDI does not allow an object to be deleted while it is
    // selected into a device context.
    dc.SelectObject(previous);
    gdi::DeleteObject(font);
}

void newproMDIChild::EvGetMinMaxInfo(TMinMaxInfo& info) {
    auto* app = dynamic_cast<newproApp*>(TApplication::Current());
    if (!app || !app->printing) return;
    info.ptMaxSize = {32000, 32000};
    info.ptMaxTrackSize = {32000, 32000};
}

}  // namespace vek
