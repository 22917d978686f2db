// pbaropen.h — how a view opens a parallel-barrier view. The view itself is
// built with the parallel-barrier analysis above the views, which installs its
// maker when the program starts; until then nothing opens.
#pragma once
#include <functional>

namespace vek {

class FZORDocument;
class FZORView;
class TLDesign;

// Makes a new parallel-barrier view on the run, attached to it and shown, with the design
// current (null: none).
using FParallelBarrierViewMaker = std::function<FZORView*(FZORDocument&, TLDesign*)>;
// Installs the maker (empty: none) and answers the previous one.
FParallelBarrierViewMaker SetParallelBarrierViewMaker(FParallelBarrierViewMaker maker);

// A new parallel-barrier view of the run showing the design: the view takes a hold of its
// own, so the caller releases its hold as before. Null when no maker is installed or the
// view could not be made.
FZORView* ShowParallelBarrierView(FZORDocument& document, TLDesign* design);

}  // namespace vek
