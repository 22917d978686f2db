// preview.h — print preview pieces: a page preview that shows one page of a printout as the
// printer would print it, and a layout window whose children its owner places on each resize.
#pragma once
#include <functional>
#include <memory>

#include "platform/owl/window.h"

class QPrinter;

namespace vek {

class TPrinter;
class TPrintout;

// One printed page, drawn through the printout into a preview of the printer's paper. A page
// the printout does not have (page 0, or one outside its range) shows blank paper and asks the
// printout nothing.
class TPreviewPage : public TWindow {
public:
    TPreviewPage(TWindow* parent, TPrintout& printout, TPrinter& printer, int page);
    ~TPreviewPage() override;

    int GetPageNumber() const { return page_; }
    // Shows another page (at the next repaint).
    void SetPageNumber(int page) { page_ = page; }
    // Draws the page again now.
    void Repaint();
    // How many times the printout was asked to print a page into this preview.
    int PagesPrinted() const { return printed_; }

protected:
    QWidget* CreateHandle(QWidget* parentWidget) override;

private:
    TPrintout& printout_;
    TPrinter& printer_;
    // Each preview draws into a printer of its own with the printer's paper: a preview's pages
    // belong to the printer it drew into until that printer draws the next preview.
    std::unique_ptr<QPrinter> paper_;
    int page_;
    int printed_ = 0;
};

// A window whose owner lays its children out whenever it changes size.
class TLayoutWindow : public TWindow {
public:
    explicit TLayoutWindow(TWindow* parent = nullptr);
    void SetLayout(std::function<void()> layout) { layout_ = std::move(layout); }
    // Applies the layout now.
    void Layout();
    bool EvEvent(QEvent* event) override;

private:
    std::function<void()> layout_;
};

}  // namespace vek
