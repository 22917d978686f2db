/*
 * Supplies the defaults of a single-page printout, for subclasses to override.
 */
#include "platform/owl/printout.h"

namespace vek {

TPrintout::TPrintout(std::string title) : title_(std::move(title)) {}

TPrintout::~TPrintout() = default;

void TPrintout::SetPrintParams(gdi::TDC* dc, gdi::SIZE pageSize) {
    dc_ = dc;
    pageSize_ = pageSize;
}

// Zero means no preselection; TPrinter::Print then takes the whole range. HasPage must agree with
// these limits.
void TPrintout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
    minPage = 1;
    maxPage = 1;
    selFromPage = selToPage = 0;
}

bool TPrintout::HasPage(int pageNumber) { return pageNumber == 1; }

}  // namespace vek
