// printout.h — a printout: what a print job or a print preview prints, page by page, into the
// printer's device context; and the window that prints itself in pages (the graphic views).
#pragma once
#include <string>

#include "platform/core/types.h"
#include "platform/gdi/gdi.h"

namespace vek {

struct TDevMode;
class TWindow;

// A window that lays itself out on pages and prints them one at a time.
class TPrintableWindow {
public:
    virtual ~TPrintableWindow() = default;
    // The title of its printouts.
    virtual std::string GetPrintTitle() = 0;
    // Lays the pages out for the paper of the device mode; answers their number, 0 when nothing
    // can be printed. The layout stays until EndPrinting.
    virtual int16 LayOutPrintPages(const TDevMode& devMode) = 0;
    // Draws page n (from 1) of the layout into the rectangle of the device context.
    virtual void PrintInRect(gdi::TDC& dc, bool erase, const gdi::RECT& rect, int16 page) = 0;
    // Drops the layout and shows the window as it was before printing.
    virtual void EndPrinting() = 0;
};

// Flags of PrintPage.
enum : unsigned { pfGraphics = 1, pfText = 2, pfBoth = 3 };

class TPrintout {
public:
    explicit TPrintout(std::string title);
    virtual ~TPrintout();
    TPrintout(const TPrintout&) = delete;
    TPrintout& operator=(const TPrintout&) = delete;

    const std::string& GetTitle() const { return title_; }
    gdi::TDC* GetDC() const { return dc_; }
    gdi::SIZE GetPageSize() const { return pageSize_; }

    // The device context and page size (device pixels) of the job or preview page.
    virtual void SetPrintParams(gdi::TDC* dc, gdi::SIZE pageSize);
    // The pages the print dialog offers and preselects (0: none).
    virtual void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage);
    virtual void BeginPrinting() {}
    virtual void BeginDocument(int /*startPage*/, int /*endPage*/, unsigned /*flags*/) {}
    virtual bool HasPage(int pageNumber);
    // Prints one page into the rectangle (device pixels of the page).
    virtual void PrintPage(int /*page*/, gdi::RECT& /*rect*/, unsigned /*flags*/) {}
    virtual void EndDocument() {}
    virtual void EndPrinting() {}

private:
    std::string title_;
    gdi::TDC* dc_ = nullptr;
    gdi::SIZE pageSize_;
};

}  // namespace vek
