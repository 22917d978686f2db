// zorrunaccess.h — the shell's view of an open run over the run document.
#pragma once
#include "app/shellrun.h"

namespace vek {

class FZORRunAccess : public FRunAccess {
public:
    int32 CountObjects(TDocument& run, FRunObjectKind kind) override;
    std::unique_ptr<FShellPreferences> GetPreferences(TDocument& run) override;
    void MarkChanged(TDocument& run, bool resultsAffected, bool checkNesting) override;
    std::unique_ptr<FObjectPointWalk> WalkObjects(TDocument& run, FRunObjectKind kind) override;
};

}  // namespace vek
