/*
 * Keeps plane results by key in a hash map and drops those that went unused for a while or would
 * take too much memory. A generation counter is the clock: Find and Store stamp an entry with it,
 * and Sweep removes entries with older stamps. A change of environment empties the map, since a
 * lookup compares keys alone.
 */
#include "acoustics/planecache.h"

#include <utility>

namespace vek {

namespace {

std::size_t BytesOf(const std::string& key, const HPlaneResult& result) {
    std::size_t bytes = key.capacity() + sizeof(HPlaneResult) + 64;  // the node and its hash
    for (const auto& w : result.warnings)
        bytes += sizeof w + w.message.capacity() + w.module.capacity();
    return bytes;
}

}  // namespace

void HPlaneResultCache::NextGeneration() {
    ++generation_;
    // At generation 40 this drops what was last used before 8; between sweeps a result may stay up
    // to three generations longer.
    if (generation_ % kSweepEvery == 0) Sweep(generation_ - kKeptGenerations);
}

void HPlaneResultCache::Sweep(long oldest) {
    for (auto at = entries_.begin(); at != entries_.end();) {
        if (at->second.used < oldest) {
            bytes_ -= at->second.bytes;
            at = entries_.erase(at);
        } else {
            ++at;
        }
    }
}

void HPlaneResultCache::SetEnvironment(const std::string& environment) {
    if (environment == environment_) return;
    Clear();
    environment_ = environment;
}

const HPlaneResult* HPlaneResultCache::Find(const std::string& key) {
    auto at = entries_.find(key);
    if (at == entries_.end()) {
        ++misses_;
        return nullptr;
    }
    ++hits_;
    at->second.used = generation_;
    return &at->second.result;
}

void HPlaneResultCache::Store(std::string key, HPlaneResult result) {
    const std::size_t bytes = BytesOf(key, result);
    if (bytes_ + bytes > kMostBytes) {
        // Only the leg pair in hand, then nothing, rather than more memory.
        Sweep(generation_);
        if (bytes_ + bytes > kMostBytes) Clear();
    }
    Entry& e = entries_[std::move(key)];
    // A new entry has 0 bytes; under a repeated key the old size comes off first, so it is not
    // counted twice.
    bytes_ -= e.bytes;
    e.result = std::move(result);
    e.used = generation_;
    e.bytes = bytes;
    bytes_ += bytes;
}

void HPlaneResultCache::Clear() {
    entries_.clear();
    bytes_ = 0;
}

}  // namespace vek
