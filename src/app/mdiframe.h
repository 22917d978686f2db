// mdiframe.h — the main window: the decorated MDI frame with its tool bar and
// status bar, the client area that holds one child window per view, and the
// child window of a view.
#pragma once
#include <memory>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/owl/framewin.h"

namespace vek {

class FVEKDecoratedMDIFrame : public TDecoratedMDIFrame {
public:
    FVEKDecoratedMDIFrame(const std::string& title, uint32 menuId,
                          std::unique_ptr<TMDIClient> client, bool trackMenuSelection,
                          TModule* module = nullptr);
    // A highlighted pop-up shows the hint of its first item.
    void EvMenuSelect(const TMenuSelect& select) override;
    void EvDropFiles(const TDropInfo& drop) override;
};

class newproMDIClient : public TMDIClient {
public:
    static constexpr uint32 kBackground = 0xC0C0C0;  // light grey
    explicit newproMDIClient(TModule* module = nullptr);
    // Print, Print Setup and Print Preview of the active child's view.
    void CmFilePrint();
    void CmFilePrintSetup();
    void CmFilePrintPreview();
    // Closes nothing unless the open runs agree to close.
    bool CloseChildren() override;
    void EvDropFiles(const TDropInfo& drop) override;
    void EvMDIActivate(TMDIChild* child) override;
    void EvChildClosed(TMDIChild* child) override;

protected:
    void SetupWindow() override;
};

class newproMDIChild : public TMDIChild {
public:
    newproMDIChild(TMDIClient& parent, const std::string& title, TWindow* clientWnd,
                   bool shrinkToClient, TModule* module = nullptr);
    // A view's window cannot close while a long operation runs.
    bool CanClose() override;
    // Prints the pages of the printer's set-up range through the view, while a printout runs;
    // draws nothing at any other time (the view paints its own window).
    void Paint(gdi::TDC& dc, bool erase, const gdi::RECT& rect);
    // While printing, the child may grow to 32000 x 32000 to take a page's proportions.
    void EvGetMinMaxInfo(TMinMaxInfo& info) override;
};

}  // namespace vek
