// kelvfile.h — the line tokenizer of the earlier noise program's input files,
// the records one file is read into, and the owning lists that keep them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "nobject/trafic.h"
#include "platform/core/types.h"
#include "platform/db/ptobject.h"

namespace vek {

// The characters of a line that the reader takes; the rest of a longer line is dropped.
constexpr std::size_t kKelvLineLength = 79;

// Splits one line into tokens at blanks, commas and tabs. An apostrophe opens
// a quoted token that keeps its separators up to the closing apostrophe, less
// the separators just before it; without a closing one the apostrophe is dropped.
class FKelvFile {
public:
    FKelvFile(std::string separators = " ,\t", std::string quotes = "'")
        : separators_(std::move(separators)), quotes_(std::move(quotes)) {}

    void Tokenize(const std::string& line);

    // The line as the tokenizer left it: quotes taken out, and the separators before a closing
    // quote with them; the separators between tokens are kept. A name line is named by it.
    const std::string& Text() const { return text_; }
    int16 Count() const { return static_cast<int16>(tokens_.size()); }
    // Makes token n current when it exists; otherwise the current token stays.
    void SelectToken(int16 n) {
        if (n >= 0 && n < Count()) current_ = n;
    }
    // The next token, or the (empty) end of the line.
    void NextToken() {
        if (current_ < Count()) ++current_;
    }
    int16 Current() const { return current_; }
    // The current token, "" at the end of the line.
    const std::string& Token() const { return TokenAt(current_); }
    const std::string& TokenAt(int16 n) const;
    // Exact comparison of the current token.
    bool TokenEquals(const char* text) const { return Token() == text; }
    // True when token n begins with the line's first character: only such a
    // token can be a section keyword.
    bool StartsInColumn1(int16 n) const {
        return n >= 0 && n < Count() && tokens_[static_cast<std::size_t>(n)].column == 0;
    }

private:
    struct Piece {
        std::string text;
        std::size_t column;  // where the token begins in the line, quotes removed
    };
    bool IsSeparator(char c) const { return separators_.find(c) != std::string::npos; }
    bool IsQuote(char c) const { return quotes_.find(c) != std::string::npos; }

    std::string separators_, quotes_;
    std::vector<Piece> tokens_;
    std::string text_;
    int16 current_ = 0;
};

// An owning list of records in the order they were read.
template <class T>
class FKelvList {
public:
    T* Append(std::unique_ptr<T> record) {
        items_.push_back(std::move(record));
        return items_.back().get();
    }
    T* Item(std::size_t n) const { return n < items_.size() ? items_[n].get() : nullptr; }
    std::size_t Count() const { return items_.size(); }
    void Clear() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

// A point as read, in the file's units: x, y and the ground elevation z.
struct FKelvPoint {
    std::string name;
    float32 x = 0, y = 0, z = 0;
};

struct FKelvRoadPoint : FKelvPoint {
    PtHolder<FRoadPoint> built;
};

struct FKelvPortion {
    PtHolder<FRoadPortion> built;
};

struct FKelvBarrierPoint : FKelvPoint {
    float32 height = 0;  // top minus ground
    PtHolder<FBarrierPoint> built;
    FKelvList<FKelvPortion> portions;
};

// One cell of the shielding-factor matrix: a roadway (from 0) and its factor.
struct FKelvAdjustReference {
    int16 roadway = 0;
    float32 factor = 0;
};

struct FKelvAdjust {
    PtHolder<FRoadAdjustment> built;
};

// Grouping states of stacked receivers.
enum : int16 { kKelvUntouched = 0, kKelvExamined = 1, kKelvAdjusted = 2 };

struct FKelvReceiver : FKelvPoint {
    float32 height = 5.0f;  // feet, in either kind of file
    std::vector<FKelvAdjustReference> references;
    FKelvList<FKelvAdjust> adjustments;
    PtHolder<FReceiver> built;
    PtHolder<FPoint> builtPoint;
    int16 grouping = kKelvUntouched;
};

// The vehicle types a roadway record can carry, in file order: CARS, MT, HT.
constexpr int kKelvFlowTypes = 3;

struct FKelvRoad {
    struct Flow {
        int32 volume = 0;
        int32 speed = 0;  // mph, or km/h in a metric file
        int16 present = 0;
    };
    std::string name;
    Flow flows[kKelvFlowTypes];
    int16 hasTraffic = 0;
    PtHolder<FRoadway> built;
    PtHolder<FTrafficChoice> builtTraffic;
    PtHolder<FVehicleFlowStruct> builtFlows[kKelvFlowTypes];
    FKelvList<FKelvRoadPoint> points;
};

struct FKelvIndex {
    int16 roadway = 0;  // from 0, in the order the roadways were read
};

struct FKelvBarrier {
    std::string name;
    float32 increment = 0;    // perturbation increment, file units
    int16 perturbations = 0;  // steps up and steps down
    FKelvList<FKelvBarrierPoint> points;
    std::vector<FKelvIndex> roadways;  // the roadways it stands on
    PtHolder<FBarrier> built;
};

}  // namespace vek
