/*
 * Line and segment geometry for the propagation plane. A line is fitted through two points, and
 * crossings are solved in long double before being narrowed to float32 points. A segment tests for
 * shared end points, then crosses the two stored line equations, then checks that the crossing
 * lies within both pieces. Crossing writes flags into the line it is called on, so they describe
 * only the latest crossing.
 */
#include "acoustics/hpoint.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace vek {
namespace {

constexpr long double kLineUndefined = -1.0e30L;

bool Within(float32 v, float32 a, float32 b) { return std::min(a, b) <= v && v <= std::max(a, b); }

// A box test is enough only because the point already lies on the segment's line. The bounds are
// inclusive.
bool InsideBox(const HPoint& p, const HSegment& s) {
    return Within(p.X(), s.Start().X(), s.End().X()) && Within(p.Y(), s.Start().Y(), s.End().Y());
}

}  // namespace

void HPoint::Print(std::ostream& out) const { out << "(" << x_ << "," << y_ << ")"; }

std::ostream& operator<<(std::ostream& out, const HPoint& p) {
    p.Print(out);
    return out;
}

HLineEquation::HLineEquation(const HPoint& p1, const HPoint& p2) {
    const long double dx = static_cast<long double>(p2.X()) - p1.X();
    const long double dy = static_cast<long double>(p2.Y()) - p1.Y();
    // A run shorter than the tolerance counts as vertical, which avoids dividing by almost zero.
    // Two equal points, including two undefined ones, land here too.
    if (-kHNearZero < dx && dx < kHNearZero) {
        vertical_ = 1;
        verticalX_ = p2.X();
        slope_ = intercept_ = kLineUndefined;
    } else {
        vertical_ = 0;
        slope_ = dy / dx;
        // For (1,2) and (3,6) the slope is 2 and the intercept 2 - 2*1 = 0.
        intercept_ = p1.Y() - slope_ * p1.X();
    }
}

void HLineEquation::Set(long double slope, long double intercept, long double verticalX,
                        int16 parallel, int16 coincident, int16 vertical) {
    slope_ = slope;
    intercept_ = intercept;
    verticalX_ = verticalX;
    parallel_ = parallel;
    coincident_ = coincident;
    vertical_ = vertical;
}

HPoint HLineEquation::Intersect(const HLineEquation& other) {
    parallel_ = coincident_ = 0;
    long double x, y;
    if (vertical_ && other.vertical_) {
        // Two vertical lines report parallel even at the same x; coincident is set only for sloped
        // or level lines.
        parallel_ = 1;
        return HPoint();
    } else if (vertical_) {
        x = verticalX_;
        y = other.slope_ * x + other.intercept_;
    } else if (other.vertical_) {
        x = other.verticalX_;
        y = slope_ * x + intercept_;
    } else if (slope_ != other.slope_) {
        // y = x and y = -x + 4 give x = (4 - 0) / (1 + 1) = 2, then y = 2.
        x = (other.intercept_ - intercept_) / (slope_ - other.slope_);
        y = slope_ * x + intercept_;
    } else {
        if (intercept_ != other.intercept_)
            parallel_ = 1;
        else
            coincident_ = 1;
        return HPoint();
    }
    return HPoint(static_cast<float32>(x), static_cast<float32>(y));
}

HSegment::HSegment(const HPoint& start, const HPoint& end)
    : start_(start), end_(end), line_(start, end) {}

void HSegment::Set(const HPoint& start, const HPoint& end) {
    start_ = start;
    end_ = end;
    line_ = HLineEquation(start, end);
}

float32 HSegment::Length() const {
    const long double dx = static_cast<long double>(start_.X()) - end_.X();
    const long double dy = static_cast<long double>(start_.Y()) - end_.Y();
    return static_cast<float32>(std::sqrt(dx * dx + dy * dy));
}

long double HSegment::Slope() const {
    // Tested first because a line through two equal points is vertical, which would give -1.0e30
    // below.
    if (start_ == end_) return 0;
    if (!line_.Vertical()) return line_.Slope();
    return start_.Y() < end_.Y() ? 1.0e30L : -1.0e30L;
}

float32 HSegment::SignedDistance(const HPoint& p) const {
    const float32 m = static_cast<float32>(line_.Slope());
    const float32 c = static_cast<float32>(line_.Intercept());
    // The sign goes against the sign of c, so the origin's side is negative.
    const double s = c <= -kHNearZero ? 1.0 : -1.0;
    const double mm = m;
    // For the level line y = 2, s is -1: height 5 gives (-5 + 2) * -1 = 3, and the origin gives
    // -2.
    return static_cast<float32>((mm * p.X() - p.Y() + c) * s / std::sqrt(mm * mm + 1.0));
}

int16 HSegment::Intersect(const HSegment& other, HPoint& result) {
    // Shared end points first, so that touching segments meet even when their
    // lines are the same or parallel.
    if (end_ == other.end_ || end_ == other.start_) {
        result = end_;
        return 1;
    }
    if (start_ == other.end_ || start_ == other.start_) {
        result = start_;
        return 1;
    }
    result = line_.Intersect(other.line_);
    // Overlapping pieces of one line without a common end point count as not meeting.
    if (line_.Coincident()) {
        result = end_;
        return 0;
    }
    if (line_.Parallel()) return 0;
    return InsideBox(result, *this) && InsideBox(result, other) ? 1 : 0;
}

std::ostream& operator<<(std::ostream& out, const HSegment& s) {
    s.Start().Print(out);
    out << "->";
    s.End().Print(out);
    return out;
}

}  // namespace vek
