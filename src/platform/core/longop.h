// longop.h — "a long operation is running": one scoped guard, with the kind of
// operation, that every long operation holds for as long as it runs. While
// one runs the run cannot be edited or closed and the program cannot exit, and
// a second long operation does not start.
#pragma once

namespace vek {

enum class FLongOperationKind : int {
    Progress,  // a progress dialog is shown (it holds a guard of its own)
    Calculation,
    InputCheck,
    ParallelCalculation,
    Contour,
    Import,
    Purge,
};
inline constexpr int kLongOperationKinds = 7;

class FLongOperation {
public:
    explicit FLongOperation(FLongOperationKind kind);
    ~FLongOperation();
    FLongOperation(const FLongOperation&) = delete;
    FLongOperation& operator=(const FLongOperation&) = delete;

    FLongOperationKind Kind() const { return kind_; }

private:
    FLongOperationKind kind_;
};

// True while some guard, of any kind or of the kind, is held.
bool IsLongOperationRunning();
bool IsLongOperationRunning(FLongOperationKind kind);

}  // namespace vek
