/*
 * Counts the guards held for each kind of operation, so guards may nest and a kind stays running
 * until its last guard is gone.
 */
#include "platform/core/longop.h"

namespace vek {
namespace {

// Guards are held on the program's one GUI thread.
int& Running(FLongOperationKind kind) {
    // One slot for each enumerator, so kLongOperationKinds must grow with FLongOperationKind.
    static int counts[kLongOperationKinds] = {};
    return counts[static_cast<int>(kind)];
}

}  // namespace

FLongOperation::FLongOperation(FLongOperationKind kind) : kind_(kind) { ++Running(kind_); }
FLongOperation::~FLongOperation() { --Running(kind_); }

bool IsLongOperationRunning(FLongOperationKind kind) { return Running(kind) > 0; }

bool IsLongOperationRunning() {
    for (int k = 0; k < kLongOperationKinds; ++k)
        if (IsLongOperationRunning(static_cast<FLongOperationKind>(k))) return true;
    return false;
}

}  // namespace vek
