// storegroup.h — makes a group of stores all-or-nothing: a copy that fails
// part-way leaves nothing new in the run.
#pragma once
#include "platform/core/types.h"

namespace vek {

class PtBase;

// Opens a nested transaction on the database; unless Commit is called, the
// destructor aborts it, and every object stored inside is gone again.
class FStoreGroup {
public:
    explicit FStoreGroup(PtBase* base);
    ~FStoreGroup();
    FStoreGroup(const FStoreGroup&) = delete;
    FStoreGroup& operator=(const FStoreGroup&) = delete;

    // The status of opening the group (0 when it is open).
    int16 Status() const { return status_; }
    int16 Commit();
    void Abort();

private:
    PtBase* base_;
    int16 status_;
    int16 depth_ = 0;  // the depth the group opened; it never ends another one
    bool open_ = false;
};

}  // namespace vek
