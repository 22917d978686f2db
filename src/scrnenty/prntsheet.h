// prntsheet.h — the pages of a printed graphic view and the sheet drawn over each: coordinate
// ticks and labels along the bottom and left edges of plan drawings, a sheet-number box on
// every page but the last, and on the last page the title block with the run's identification,
// the scale, the date and the legend of the view's symbols.
#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "scrnenty/scrnenty.h"

namespace vek {

class FPreferences;

// One page of a print layout.
struct FPageLocator {
    FPageLocator() = default;
    FPageLocator(int16 number, int16 count) : pageNumber(number), pageCount(count) {}
    FKXPoint lower, upper;  // the world rectangle of the page
    int16 bottomRow = 0;    // a page of the lowest row
    int16 leftColumn = 0;   // a page of the leftmost column
    int16 lastPage = 0;
    int16 onlyPage = 0;
    int16 layoutEnd = 0;   // set together with lastPage
    int16 pageNumber = 0;  // from 1, row by row from the top-left page
    int16 pageCount = 0;
    // A scaled layout: the world feet one paper unit shows; fit to page: the scale bar's
    // length in feet (0 until chosen). They serve as the tick spacings.
    double scaleX = 0, scaleY = 0;
    int16 scaled = 0;  // 1 for a scaled layout's pages
};

// The pages of a view's current layout, in page order.
using FPageExtentList = std::vector<FPageLocator>;

// Fills both scale values of a fit-to-page locator with a scale-bar length of 1, 2 or 5 times
// a power of ten in the run's units (units 1 metric), stored in feet; a scaled locator keeps
// its own.
void ChooseScaleBarLength(FPageLocator& page, const FKXPoint& lower, const FKXPoint& upper,
                          int16 units);

// What the sheet needs of the printed view.
struct FSheetView {
    enum Kind : int16 { kOther = 0, kPerspective = 1, kSkewSection = 2, kParallelBarrier = 3 };
    Kind kind = kOther;  // the barrier elevation counts as a perspective
    std::string name;    // the view's name
    double twist = 0;    // of its viewport, degrees
    std::string runTitle;
};

// The part of the page rectangle the sheet leaves to the drawing: plan drawings give up a band
// along the left edge of the left column's pages and along the bottom of the bottom row's to
// the coordinate ticks and their labels.
gdi::RECT SheetDrawingArea(const FSheetView& view, const gdi::RECT& rect, const FPageLocator& page);

// Draws the sheet over the drawing already drawn into the rectangle of the device context:
// world minimum and maximum are the points the rectangle's lower-left and upper-right corners
// show; units are the run's (1 metric).
void PrintDrawingSheet(int16 units, const FSheetView& view, gdi::TDC& dc, const gdi::RECT& rect,
                       const FKXPoint& worldMin, const FKXPoint& worldMax,
                       const FPreferences& preferences, FPageLocator& page);

// The date the title block shows; the local time unless a test installs a clock. Answers the
// clock it replaces (empty: the local time).
using FSheetClock = std::function<std::tm()>;
FSheetClock SetSheetClock(FSheetClock clock);

}  // namespace vek
