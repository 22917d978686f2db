// section.h — a vertical section of the run along a straight cut line drawn in the plan, as the
// skew section view draws it and a parallel-barrier cross section is made from it: the
// crossings of the line, the conversion of a crossing to section coordinates (x the distance
// from the line's start, y the height, z 0, in the run's stored units), the width of a band as
// seen along the line, and the sorted list of section points.
#pragma once
#include <memory>
#include <vector>

#include "nobject/fobject.h"
#include "nobject/fpoint.h"

namespace vek {

class TWindow;

// A segment of an object that the cut line crosses, and the plan point where it does (with the
// height the crossing carries).
struct FSectionCrossing {
    FPointOnDemand firstPoint;
    FPointOnDemand secondPoint;
    FPolylineObjectOnDemand object;
    float32 x = 0, y = 0, z = 0;
};

// An object and the two points of one of its segments, loaded together and let go together.
class FLoadedSegment {
public:
    FLoadedSegment() = default;
    FLoadedSegment(const FLoadedSegment&) = delete;
    FLoadedSegment& operator=(const FLoadedSegment&) = delete;
    ~FLoadedSegment() { Release(); }

    // False, with nothing left loaded, when one of them could not be loaded: told with the
    // module, though not when the object is gone and quietWhenGone is set.
    bool Load(const FPolylineObjectOnDemand& object, const FPointOnDemand& first,
              const FPointOnDemand& second, TWindow* owner, const char* module, int line,
              bool quietWhenGone);
    bool Load(const FSectionCrossing& crossing, TWindow* owner, const char* module, int line) {
        return Load(crossing.object, crossing.firstPoint, crossing.secondPoint, owner, module, line,
                    true);
    }
    void Release();

    FPolylineObject* object = nullptr;
    FPoint* first = nullptr;
    FPoint* second = nullptr;
};

// A point of a section, never stored: number 0, x the distance along the line, y the height.
class FSortedSkewPoint : public FPoint {
    PT_RUNTIME_CLASS(FSortedSkewPoint, FPoint, 1)
public:
    FSortedSkewPoint() = default;
    // The point's coordinates (number 0) for an object of the type code.
    FSortedSkewPoint(const FPoint& point, int16 typeCode);
    FSortedSkewPoint(const FSortedSkewPoint& other) = default;

    int16 typeCode_ = 0;    // FObject type code of the object it belongs to
    int16 flag_ = 0;        // 0 in every point of a skew section
    int16 firstMark_ = 0;   // 1 where a structure begins in a cross section
    int16 secondMark_ = 0;  // 1 where it ends
    int16 orderKey_ = 0;    // tie-break among points at the same x
};

// Section points ordered by x (within a tolerance), then by the order key; among equals the
// newest stands first. The list owns its points.
class FSortedSkewPointList {
public:
    void Add(std::unique_ptr<FSortedSkewPoint> point);
    // The point that sorts where q would and lies at q's x and y (within the tolerance), or null.
    const FSortedSkewPoint* Find(const FSortedSkewPoint& q) const;
    bool IsEmpty() const { return points_.empty(); }
    std::size_t Size() const { return points_.size(); }
    FSortedSkewPoint& operator[](std::size_t i) { return *points_[i]; }
    const FSortedSkewPoint& operator[](std::size_t i) const { return *points_[i]; }
    void RemoveFirst() { points_.erase(points_.begin()); }
    void RemoveLast() { points_.pop_back(); }
    void RemoveAt(std::size_t i) { points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(i)); }
    void Flush() { points_.clear(); }

private:
    std::size_t InsertionPlace(const FSortedSkewPoint& q) const;
    std::vector<std::unique_ptr<FSortedSkewPoint>> points_;
};

// Turns the plan point p, in place, into section coordinates of the line s..e: x the plan
// distance from s, y the height of the segment a..b where the line's vertical plane cuts it
// (a's z when a and b are the same point), z 0. A segment the plane does not cut takes a's z,
// and the user is warned (25037) unless *warned is already set, which the warning then sets:
// one warning per build.
void ToSkewCoordinates(TWindow* window, const FPoint& s, const FPoint& e, FPoint& p,
                       const FPoint& a, const FPoint& b, bool* warned = nullptr);
// The length along the line s..e of a band of the width perpendicular to the segment a..b:
// width / sin(angle between them), the width itself when they are parallel.
float32 SkewWidth(const FPoint& s, const FPoint& e, const FPoint& a, const FPoint& b,
                  float32 width);

}  // namespace vek
