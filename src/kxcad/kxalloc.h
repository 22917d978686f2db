// kxalloc.h — the heap under every record of the drawing library.
//
// Records are plain zero-filled blocks so that any list element can be freed whole, whatever
// its kind. Tests make a chosen allocation fail to walk the library's out-of-memory paths.
#pragma once
#include <cstddef>

namespace vek::kxalloc {

void* Allocate(std::size_t bytes);  // zero-filled; null when the heap (or the test) refuses
void Free(void* block);             // null is ignored

template <class T>
T* New() {
    return static_cast<T*>(Allocate(sizeof(T)));
}

// Test seam: the n-th allocation from now fails (1 = the next one); 0 turns failures off.
void FailAllocation(int n);

}  // namespace vek::kxalloc
