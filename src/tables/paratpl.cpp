// paratpl.cpp — the openers of the parallel-barrier tables.
#include "tables/paratpl.h"

#include "resources/ids.h"
#include "tables/paracros.h"
#include "tables/paraloc.h"
#include "tables/pararoad.h"
#include "tables/tblview.h"

namespace vek {

FTableView* ShowParallelLocationTable(FZORDocument& document, TLDesign* design) {
    return OpenTableView(document, kParallelLocationTableDialog,
                         std::make_unique<FParallelLocationTable>(document, design));
}

FTableView* ShowParallelCrossTable(FZORDocument& document, TLDesign* design) {
    return OpenTableView(document, kParallelCrossTableDialog,
                         std::make_unique<FParallelCrossInputTable>(document, design));
}

FTableView* ShowPredefinedParallelRoadwayTable(FZORDocument& document, TLDesign* design) {
    return OpenTableView(document, kParallelRoadwayTableDialog,
                         std::make_unique<FPredefinedParallelRoadwayTable>(document, design));
}

FTableView* ShowUserDefinedParallelRoadwayTable(FZORDocument& document, TLDesign* design) {
    return OpenTableView(document, kParallelRoadwayTableDialog,
                         std::make_unique<FUserDefinedParallelRoadwayTable>(document, design));
}

}  // namespace vek
