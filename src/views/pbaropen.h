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
// current (null: none). A design never stored, or one marked unremembered (a design made from
// a cut line, whose members stored themselves as they were made), leaves the view with all
// of it to remember.
using FParallelBarrierViewMaker =
    std::function<FZORView*(FZORDocument&, TLDesign* design, bool unremembered)>;
// Installs the maker (empty: none) and answers the previous one.
FParallelBarrierViewMaker SetParallelBarrierViewMaker(FParallelBarrierViewMaker maker);
// Whether a maker is installed: the commands that open the view wait for one.
bool CanShowParallelBarrierView();

// A new parallel-barrier view of the run showing the design: the view takes a hold of its
// own, so the caller releases its hold as before. Null when no maker is installed or the
// view could not be made.
FZORView* ShowParallelBarrierView(FZORDocument& document, TLDesign* design,
                                  bool unremembered = false);

}  // namespace vek
