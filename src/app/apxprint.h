// apxprint.h — printing a view's child window page by page, and the print preview frame that
// shows one or two of its printed pages with page buttons and a page counter.
#pragma once
#include <memory>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/owl/framewin.h"
#include "platform/owl/gadgets.h"
#include "platform/owl/preview.h"
#include "platform/owl/printer.h"
#include "platform/owl/printout.h"

namespace vek {

class newproMDIChild;

// The printable window shown in a child window (its client window, or the view behind it), or
// null.
TPrintableWindow* PrintableOf(TMDIChild* child);
// A new font for printing a window's text: the window's own font when it was given one, else
// "Arial" of height -12 and normal weight. The caller deletes it.
gdi::HFONT WindowFont(TWindow* window);

class APXPrintOut : public TPrintout {
public:
    // Lays out the pages of a printable window for the printer's paper and offers them.
    APXPrintOut(TPrinter& printer, const std::string& title, newproMDIChild* window, bool scale);
    // Ends the window's printing: it shows itself for the screen again.
    ~APXPrintOut() override;

    void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) override;
    void BeginPrinting() override;
    bool HasPage(int pageNumber) override;
    void PrintPage(int page, gdi::RECT& rect, unsigned flags) override;

    int16 GetMapMode() const { return mapMode_; }

private:
    // Sizes the window to the page's proportions at screen resolution, and back.
    void BeginPage(gdi::RECT& clientRect);
    void EndPage();

    TPrinter& printer_;
    newproMDIChild* window_;
    int16 scale_;
    int16 mapMode_ = gdi::MM_ANISOTROPIC;
    int prevMode_ = gdi::MM_TEXT;
    gdi::SIZE oldVExt_, oldWExt_;
    gdi::RECT oldWindowRect_;
    bool redrawWasOn_ = true;
};

// The preview's commands and its counter.
enum : uint32 {
    kCmPreviewPrevious = 24500,
    kCmPreviewNext = 24501,
    kCmPreviewOnePage = 24502,
    kCmPreviewTwoPages = 24503,
    kIdPreviewCounter = kCmPreviewTwoPages + 1,  // the page counter, beside the buttons
};

class PreviewWindow : public TFrameWindow {
public:
    PreviewWindow(TWindow* parent, TPrinter& printer, newproMDIChild* window,
                  const std::string& title, std::unique_ptr<TLayoutWindow> client);
    ~PreviewWindow() override;

    void CmPrevious();
    void CmNext();
    void CmOnePage();
    void CmTwoPages();
    // Print closes the preview and asks for the window to be printed (PrintRequested).
    void CmPrint();
    void CmClose();
    bool PrintRequested() const { return printRequested_; }

    APXPrintOut& GetPrintout() const { return *printout_; }
    TPreviewPage* GetFirstPage() const { return page1_.get(); }
    TPreviewPage* GetSecondPage() const { return page2_.get(); }
    TControlBar& GetControlBar() const { return *bar_; }
    TButtonGadget& GetButton(uint32 command) const;
    std::string GetCounterText() const { return counter_->GetText(); }
    TLayoutWindow& GetLayoutClient() const { return *client_; }

    bool EvEvent(QEvent* event) override;

protected:
    QWidget* CreateHandle(QWidget* parentWidget) override;
    void SetupWindow() override;

private:
    void LayoutPages();
    void UpdateCounter();
    // Both previews show the pages so many further on.
    void MovePages(int by);
    TPrintDialogData& Setup() const { return printer_.GetSetup(); }

    TPrinter& printer_;
    std::unique_ptr<APXPrintOut> printout_;
    std::unique_ptr<TLayoutWindow> client_;
    std::unique_ptr<TControlBar> bar_;
    std::unique_ptr<TButtonGadget> previous_, next_, onePage_, twoPages_, print_, close_;
    std::unique_ptr<TSeparatorGadget> gap1_, gap2_, gap3_;
    std::unique_ptr<TTextGadget> counter_;
    std::unique_ptr<TPreviewPage> page1_, page2_;
    gdi::SIZE pageSize_;
    bool landscape_ = false;
    bool printRequested_ = false;
};

}  // namespace vek
