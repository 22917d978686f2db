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

FZORView* ShowParallelBarrierView(FZORDocument& document, TLDesign* design) {
    const FParallelBarrierViewMaker& maker = Maker();
    return maker ? maker(document, design) : nullptr;
}

}  // namespace vek
