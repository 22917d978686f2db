// kxalloc.cpp — zero-filled heap blocks with a test hook for refused allocations.
#include "kxcad/kxalloc.h"

#include <cstdlib>

namespace vek::kxalloc {

namespace {
int failCountdown = 0;
}

void* Allocate(std::size_t bytes) {
    if (failCountdown > 0 && --failCountdown == 0) return nullptr;
    return std::calloc(1, bytes == 0 ? 1 : bytes);
}

void Free(void* block) { std::free(block); }

void FailAllocation(int n) { failCountdown = n < 0 ? 0 : n; }

}  // namespace vek::kxalloc
