// planecache.h — the rows of energy ratios that the propagation planes of one
// engine calculated lately, kept by everything a row is calculated from, so
// that a plane whose prepared profile matches one calculated before takes
// that row (and raises the same warnings) instead of calculating it again.
// Neighbouring leg pairs share a ray, and most barrier perturbations leave a
// ray's profile as it was: the same profile recurs often, and soon.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "acoustics/acbands.h"
#include "acoustics/acwarn.h"
#include "platform/core/types.h"

namespace vek {

// What one plane calculation gave: its row and the warnings it raised.
struct HPlaneResult {
    float32 row[kNumBands] = {};
    std::vector<HAcousticWarningRecorder::Warning> warnings;
};

// A key or an environment as bytes: values go in by their object
// representation, so equal keys are equal bit for bit.
class HPlaneKeyWriter {
public:
    explicit HPlaneKeyWriter(std::string& bytes) : bytes_(bytes) {}

    template <class T>
    void Add(const T& value) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes_.append(raw, sizeof(T));
    }

private:
    std::string& bytes_;
};

class HPlaneResultCache {
public:
    // A result is kept while one of the last kKeptGenerations leg pairs used it.
    void NextGeneration();
    // The settings and tables the kept results were calculated under; other
    // ones drop them all.
    void SetEnvironment(const std::string& environment);
    // The result kept under exactly this key, or null. Keys are compared
    // whole, never by their hash alone.
    const HPlaneResult* Find(const std::string& key);
    void Store(std::string key, HPlaneResult result);
    void Clear();

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }
    long Hits() const { return hits_; }
    long Misses() const { return misses_; }
    std::size_t Size() const { return entries_.size(); }
    // What the kept results take, keys included.
    std::size_t Bytes() const { return bytes_; }

    // A ray recurs within a few leg pairs: in the next pair, and in the
    // sub-wedges of the pairs around it.
    static constexpr long kKeptGenerations = 32;
    // Beyond this the results of older leg pairs go first, then all: the
    // memory a worker needs stays small whatever the profiles.
    static constexpr std::size_t kMostBytes = 16u << 20;

private:
    struct Entry {
        HPlaneResult result;
        long used = 0;  // the generation that stored or last found it
        std::size_t bytes = 0;
    };
    static constexpr long kSweepEvery = 4;

    // Drops the results last used before the given generation.
    void Sweep(long oldest);

    std::unordered_map<std::string, Entry> entries_;
    std::string environment_;
    std::size_t bytes_ = 0;
    long generation_ = 0;
    bool enabled_ = true;
    long hits_ = 0;
    long misses_ = 0;
};

}  // namespace vek
