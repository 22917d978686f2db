// bitsmemo.h — values a thread calculated, kept by the exact bits of what they were calculated
// from, for the calculations that ask for them again: a kept value is the one the calculation
// gives, to the bit, so keeping it changes no result.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>

namespace vek {

// kEntries places (a power of two), one key each: a key that meets another in its place only
// puts it out, to be calculated again. A key's first word is never 0 in use; 0 marks a place
// that holds nothing.
template <int kWords, class Value, int kEntries>
class HBitsMemo {
    static_assert(kEntries > 0 && (kEntries & (kEntries - 1)) == 0);

public:
    struct Entry {
        std::uint32_t key[kWords];
        Value value;
    };

    // The place of the key; found says whether it holds the key's value. When it does not, the
    // caller calculates the value into it and then calls Keep.
    Entry& Find(const std::uint32_t (&key)[kWords], bool& found) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint32_t k : key) h = (h ^ k) * 0xFF51AFD7ED558CCDull;
        Entry& e = entries_[(h ^ (h >> 31)) & (kEntries - 1)];
        found = std::memcmp(e.key, key, sizeof key) == 0;
        return e;
    }
    static void Keep(Entry& e, const std::uint32_t (&key)[kWords]) {
        std::memcpy(e.key, key, sizeof key);
    }
    void Clear() {
        for (int i = 0; i < kEntries; ++i) entries_[i].key[0] = 0;
    }

private:
    std::unique_ptr<Entry[]> entries_{new Entry[kEntries]()};
};

// The bits of a 32-bit float, for a key.
inline std::uint32_t FloatBits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

}  // namespace vek
