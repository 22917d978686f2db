// designname.h — the barrier view's services with a name asker that answers what the test put
// in answer at the time it asks, as if the user had typed it and pressed OK.
#pragma once
#include <string>

#include "views/barrview.h"

namespace vek::test {

inline FBarrierViewServices AnsweringDesignName(const std::string& answer) {
    FBarrierViewServices services;
    services.askDesignName = [&answer](TWindow*, FZORDocument&, FBarrierDesign*,
                                       std::string& name) {
        name = answer;
        return true;
    };
    return services;
}

}  // namespace vek::test
