/*
 * Ties a nested transaction to an object's lifetime, noting the depth it reached and committing or
 * aborting only while the database still stands at that depth.
 */
#include "nobject/storegroup.h"

#include "platform/db/ptbase.h"

namespace vek {

FStoreGroup::FStoreGroup(PtBase* base) : base_(base), status_(PtErrNotAssigned) {
    if (!base_) return;
    status_ = base_->BeginTransaction();
    if (status_ == PtOK) {
        open_ = true;
        depth_ = base_->GetTransactionDepth();
    }
}

FStoreGroup::~FStoreGroup() { Abort(); }

int16 FStoreGroup::Commit() {
    if (!open_) return status_ == PtOK ? int16{PtErrNoTransaction} : status_;
    open_ = false;
    // The group may have been lost with its outer transaction (a full disk).
    if (base_->GetTransactionDepth() != depth_) return PtErrNoTransaction;
    const int16 st = base_->CommitTransaction();
    // A failed commit may leave the transaction open; an unchanged depth shows this, and only then
    // is it aborted.
    if (st != PtOK && base_->GetTransactionDepth() == depth_) base_->AbortTransaction();
    return st;
}

void FStoreGroup::Abort() {
    if (!open_) return;
    open_ = false;
    if (base_->GetTransactionDepth() == depth_) base_->AbortTransaction();
}

}  // namespace vek
