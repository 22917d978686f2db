// hpoint.h — points, lines and segments of the vertical propagation plane:
// x is the distance along the plane, y the height.
#pragma once
#include <iosfwd>

#include "acoustics/hconst.h"
#include "platform/core/types.h"

namespace vek {

class HPoint {
public:
    HPoint(float32 x = kHUndefined, float32 y = kHUndefined) : x_(x), y_(y) {}
    HPoint(const HPoint&) = default;
    HPoint& operator=(const HPoint&) = default;
    virtual ~HPoint() = default;

    float32& X() { return x_; }
    float32& Y() { return y_; }
    float32 X() const { return x_; }
    float32 Y() const { return y_; }
    void SetX(float32 x) { x_ = x; }
    void SetY(float32 y) { y_ = y; }
    void Set(float32 x, float32 y) {
        x_ = x;
        y_ = y;
    }

    // "(x,y)" in the stream's current format; derived points print their own text.
    virtual void Print(std::ostream& out) const;

    // Exact comparisons; the order is by x, then by y.
    bool operator==(const HPoint& o) const { return x_ == o.x_ && y_ == o.y_; }
    bool operator!=(const HPoint& o) const { return !(*this == o); }
    bool operator<(const HPoint& o) const { return x_ < o.x_ || (x_ == o.x_ && y_ < o.y_); }
    bool operator>(const HPoint& o) const { return *this != o && !(*this < o); }
    bool operator<=(const HPoint& o) const { return *this == o || *this < o; }
    bool operator>=(const HPoint& o) const { return *this == o || *this > o; }

private:
    float32 x_;
    float32 y_;
};

std::ostream& operator<<(std::ostream& out, const HPoint& p);

// The line through two points as y = slope x + intercept, or x = vertical x.
class HLineEquation {
public:
    HLineEquation() = default;
    HLineEquation(const HPoint& p1, const HPoint& p2);

    void Set(long double slope, long double intercept, long double verticalX, int16 parallel,
             int16 coincident, int16 vertical);

    // The crossing with another line, or the undefined point when there is no
    // single one; sets this line's parallel and coincident flags.
    HPoint Intersect(const HLineEquation& other);

    long double Slope() const { return slope_; }
    long double Intercept() const { return intercept_; }
    long double VerticalX() const { return verticalX_; }
    int16 Parallel() const { return parallel_; }
    int16 Coincident() const { return coincident_; }
    int16 Vertical() const { return vertical_; }

private:
    long double slope_ = 0;  // -1.0e30 for a vertical line
    long double intercept_ = 0;
    long double verticalX_ = 0;
    int16 parallel_ = 0;
    int16 coincident_ = 0;
    int16 vertical_ = 0;
};

// A piece of the profile with the equation of its line. The equation is made
// by construction and Set; moving an end point in place keeps it, so that a
// clipped regression line keeps its fitted equation.
class HSegment {
public:
    HSegment() : HSegment(HPoint(), HPoint()) {}
    HSegment(const HPoint& start, const HPoint& end);
    // Copies the end points and makes the equation afresh from them.
    HSegment(const HSegment& other) : HSegment(other.start_, other.end_) {}
    HSegment& operator=(const HSegment&) = default;

    void Set(const HPoint& start, const HPoint& end);

    HPoint& Start() { return start_; }
    HPoint& End() { return end_; }
    HLineEquation& Line() { return line_; }
    const HPoint& Start() const { return start_; }
    const HPoint& End() const { return end_; }
    const HLineEquation& Line() const { return line_; }

    bool operator==(const HSegment& o) const { return start_ == o.start_ && end_ == o.end_; }
    bool operator!=(const HSegment& o) const { return !(*this == o); }
    // Segments are ordered by their start points only.
    bool operator<(const HSegment& o) const { return start_ < o.start_; }
    bool operator>(const HSegment& o) const { return start_ > o.start_; }

    float32 Length() const;
    // 0 for a point, +-1.0e30 for a vertical segment by the direction of y.
    long double Slope() const;
    // Perpendicular distance from the line, negative on the origin's side.
    float32 SignedDistance(const HPoint& p) const;
    // Whether the segments meet (end points included); the meeting point, or
    // the crossing of the lines when they meet outside, goes into result.
    int16 Intersect(const HSegment& other, HPoint& result);

private:
    HPoint start_;
    HPoint end_;
    HLineEquation line_;
};

std::ostream& operator<<(std::ostream& out, const HSegment& s);

}  // namespace vek
