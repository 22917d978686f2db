// paratpl.cpp — the openers of the parallel-barrier tables.
#include "tables/paratpl.h"

#include "resources/ids.h"
#include "tables/paracros.h"
#include "tables/paraloc.h"
#include "tables/pararoad.h"
#include "tables/tblview.h"

namespace vek {

// Opens the four tables of a parallel-barrier design, each by handing OpenTable the table class, a
// dialog id and the design. The functions keep no state and return the view that OpenTable gives
// them.
FTableView* ShowParallelLocationTable(FZORDocument& document, TLDesign* design) {
    return OpenTable<FParallelLocationTable>(document, kParallelLocationTableDialog, design);
}
FTableView* ShowParallelCrossTable(FZORDocument& document, TLDesign* design) {
    return OpenTable<FParallelCrossInputTable>(document, kParallelCrossTableDialog, design);
}
FTableView* ShowPredefinedParallelRoadwayTable(FZORDocument& document, TLDesign* design) {
    return OpenTable<FPredefinedParallelRoadwayTable>(document, kParallelRoadwayTableDialog,
                                                      design);
}
// Both roadway tables use the same dialog id, so the table class alone decides which vehicles are
// shown.
FTableView* ShowUserDefinedParallelRoadwayTable(FZORDocument& document, TLDesign* design) {
    return OpenTable<FUserDefinedParallelRoadwayTable>(document, kParallelRoadwayTableDialog,
                                                       design);
}

}  // namespace vek
