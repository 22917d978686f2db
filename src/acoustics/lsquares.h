// lsquares.h — the straight lines that stand for the ground between the
// important points of a profile (source, hinge points, receiver): the fits,
// the choice of fit for each stretch, the joining of a fitted line to the
// profile at obstacles, and the line segments the ground points carry.
#pragma once
#include <vector>

#include "acoustics/hpoint.h"
#include "platform/core/types.h"

namespace vek {

class HVGGroundPoint;

// One profile point a regression segment stands for.
struct HRegressRemovedPoint {
    HVGGroundPoint* point;  // not owned
    float32 distance;       // from the segment's parent point, metres
    float32 fraction;       // of the segment's length; 0 for a segment without length

    bool operator==(const HRegressRemovedPoint& o) const {
        return distance == o.distance && point == o.point;
    }
};

class HRegressionLineSegment : public HSegment {
public:
    HRegressionLineSegment() = default;

    HVGGroundPoint* GetParent() const { return parent_; }
    void SetParent(HVGGroundPoint* parent) { parent_ = parent; }
    int16 IsParentAtStart() const { return parentAtStart_; }
    void SetParentAtStart(int16 flag) { parentAtStart_ = flag; }
    // Sorted by distance.
    const std::vector<HRegressRemovedPoint>& GetRemovedPoints() const { return removed_; }
    int16 GetRemovedCount() const { return static_cast<int16>(removed_.size()); }
    int16 GetBuildingCount() const { return buildingCount_; }
    void AddRemovedPoint(HVGGroundPoint* point, float32 distance, float32 fraction);

private:
    HVGGroundPoint* parent_ = nullptr;  // the point that carries the segment
    std::vector<HRegressRemovedPoint> removed_;
    int16 parentAtStart_ = 0;
    int16 buildingCount_ = 0;
};

// Fit statuses.
constexpr int16 kFitDone = 0;
constexpr int16 kFitEmptyRange = -1;
constexpr int16 kFitNoPoints = -2;
constexpr int16 kFitNoSpread = -3;
constexpr int16 kFitAnchorNoSpread = -4;

// Fits of y = slope x + intercept over positions first..last of a profile.
class LinearRegression {
public:
    // Least squares; without spread in x the line is level at the mean height.
    int16 LeastSquares(HVGGroundPoint* const* points, int16 first, int16 last, float32& slope,
                       float32& intercept);
    int16 LeastSquares(HVGGroundPoint* const* points, int16 count, float32& slope,
                       float32& intercept);
    // Through the first point's height at x = 0 (the profile's start).
    int16 ThroughStartHeight(HVGGroundPoint* const* points, int16 first, int16 last, float32& slope,
                             float32& intercept);
    // Through the last point, and through the first point.
    int16 ThroughLast(HVGGroundPoint* const* points, int16 first, int16 last, float32& slope,
                      float32& intercept);
    int16 ThroughFirst(HVGGroundPoint* const* points, int16 first, int16 last, float32& slope,
                       float32& intercept);

    double sumX = 0, sumX2 = 0, sumY = 0, sumXY = 0, sumY2 = 0;
    double sxx = 0, sxy = 0, meanX = 0, meanY = 0;

private:
    // The sums of offsets from (x0, y0) over first..last.
    void Accumulate(HVGGroundPoint* const* points, int16 first, int16 last, double x0, double y0);
    int16 Anchored(HVGGroundPoint* const* points, int16 first, int16 last, int16 anchor,
                   float32& slope, float32& intercept);
};

// Fit types of a stretch.
constexpr int16 kFitStartHeight = 1;
constexpr int16 kFitLeastSquares = 2;
constexpr int16 kFitWallToWall = 3;
constexpr int16 kFitShort = 4;
constexpr int16 kFitThroughLast = 5;
constexpr int16 kFitThroughFirst = 6;

// One regression pass over one profile for one sub-source.
class HVGGroundRegression {
public:
    static constexpr int kImportant = 5;

    HVGGroundRegression(HVGGroundPoint* const* points, int16 count, int16 sourceIndex,
                        int16 nhppOption);
    HVGGroundRegression(const HVGGroundRegression&) = delete;
    HVGGroundRegression& operator=(const HVGGroundRegression&) = delete;

    void FirstPair();
    void NextPair();
    // Fit type 1 to 6, or -1 when the pairs are used up.
    int16 RegressCurrent();
    // Fit type of first..last, or of the current pair when either is -1.
    int16 Regress(int16 first, int16 last);
    // Joins the fitted line to the profile and hangs the resulting segments
    // on ground points; null where there is none. Answers 1.
    int16 BuildSegments(HRegressionLineSegment*& first, HRegressionLineSegment*& second);

    // The stretch's code from its two important points: start part 16, 32 or
    // 64 plus end part 2, 4 or 8, or 136 for neighbours; 0 when invalid.
    int16 LineCode() const;
    int16 FitType(int16 first, int16 last) const;

    HVGGroundPoint* GetImportantPoint(int i) const { return important_[i].point; }
    int16 GetImportantPosition(int i) const { return important_[i].position; }
    int16 GetFirstPosition() const { return first_; }
    int16 GetLastPosition() const { return last_; }
    const HSegment& GetRegressionSegment() const { return r_; }
    const LinearRegression& GetFit() const { return fit_; }

private:
    struct Important {
        HVGGroundPoint* point = nullptr;
        int16 position = -1;
    };

    void FindImportantPoints();
    void SetPair(int i);
    void ClipAtEnd();
    // Splits at the crossing of w with the fitted line; false for parallel lines.
    bool Split(HSegment& w, const HSegment& a, const HSegment& b);
    // The pair's answered segments into a_ and b_; their number.
    int JoinLines();
    HRegressionLineSegment* Attach(const HSegment& s, int16 carrier);

    std::vector<HVGGroundPoint*> points_;  // the profile, then a null entry
    int16 count_;
    Important important_[kImportant];
    int16 nhppOption_;
    int16 first_ = 0;
    int16 last_ = 0;
    int16 pair_ = 0;
    int16 sourceIndex_;
    LinearRegression fit_;
    HSegment r_, a_, b_;
    std::vector<HVGGroundPoint*> carriers_;  // the points given a segment in this pass
};

}  // namespace vek
