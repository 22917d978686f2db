// paratpl.h — opening the tables of a parallel-barrier design: each opener makes a new table
// window of the design (held by the table while it shows it; none: an empty table).
#pragma once

namespace vek {

class FTableView;
class FZORDocument;
class TLDesign;

FTableView* ShowParallelLocationTable(FZORDocument& document, TLDesign* design);
FTableView* ShowParallelCrossTable(FZORDocument& document, TLDesign* design);
FTableView* ShowPredefinedParallelRoadwayTable(FZORDocument& document, TLDesign* design);
FTableView* ShowUserDefinedParallelRoadwayTable(FZORDocument& document, TLDesign* design);

}  // namespace vek
