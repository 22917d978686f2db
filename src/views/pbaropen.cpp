/*
 * Keeps a single maker for the whole program in a function-local static, so it can be installed
 * however early start-up code runs, and opens views through it.
 */
#include "views/pbaropen.h"

#include <utility>

namespace vek {

namespace {
FParallelBarrierViewMaker& Maker() {
    static FParallelBarrierViewMaker maker;
    return maker;
}
}  // namespace

FParallelBarrierViewMaker SetParallelBarrierViewMaker(FParallelBarrierViewMaker maker) {
    return std::exchange(Maker(), std::move(maker));
}

bool CanShowParallelBarrierView() { return static_cast<bool>(Maker()); }

FZORView* ShowParallelBarrierView(FZORDocument& document, TLDesign* design, bool unremembered) {
    // The reference avoids copying the maker on each opening.
    const FParallelBarrierViewMaker& maker = Maker();
    return maker ? maker(document, design, unremembered) : nullptr;
}

}  // namespace vek
