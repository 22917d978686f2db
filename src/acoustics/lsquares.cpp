/*
 * Replaces the ground between the important points of a profile by straight lines and hangs the
 * resulting segments on ground points. The constructor copies the point pointers and picks up to
 * four important points; FirstPair and NextPair then move a window of two neighbours over them.
 * For each window RegressCurrent chooses a fit, leaves its line in r_ and clips the end, and
 * BuildSegments cuts that line against the profile into a_ and b_ and attaches them. The window
 * and r_ carry over between these calls, so BuildSegments has to follow RegressCurrent before the
 * pair moves on. The walk ends when RegressCurrent answers -1.
 */
#include "acoustics/lsquares.h"

#include <algorithm>
#include <cmath>

#include "acoustics/acsettng.h"
#include "acoustics/acwarn.h"
#include "acoustics/vgpoint.h"

namespace vek {
namespace {

constexpr const char* kModule = "LSQUARES";
constexpr const char* kInvalidLineType = "  Invalid regression line type!  ";

// LineCode counts both barrier kinds as walls through this test, whereas FitType asks for
// IsBarrier alone, so a reflective barrier can get a wall's line code without a wall's fit.
bool IsWallLike(const HVGGroundPoint& p) { return p.IsBarrier() || p.IsReflectiveBarrier(); }
bool HasTopMark(const HVGGroundPoint& p) { return p.GetTopIsHPP() || p.GetTopIsNHPP(); }

// No line is fitted without points or over fewer than two positions.
int16 RangeStatus(HVGGroundPoint* const* points, int16 first, int16 last) {
    if (!points) return kFitNoPoints;
    if (first >= last) return kFitEmptyRange;
    return kFitDone;
}

// The line of slope sxy / sxx through (x0, y0); without spread in x (sxx 0)
// it is level at y0.
int16 LineThrough(double sxx, double sxy, double x0, double y0, int16 noSpread, float32& slope,
                  float32& intercept) {
    // The slope is not written on this path; the callers have set it to 0 beforehand, which is
    // what makes the line level.
    if (sxx == 0) {
        intercept = static_cast<float32>(y0);
        return noSpread;
    }
    const double m = sxy / sxx;
    slope = static_cast<float32>(m);
    intercept = static_cast<float32>(y0 - m * x0);
    return kFitDone;
}

}  // namespace

// ---- HRegressionLineSegment

void HRegressionLineSegment::AddRemovedPoint(HVGGroundPoint* point, float32 distance,
                                             float32 fraction) {
    const HRegressRemovedPoint record{point, distance, fraction};
    // upper_bound puts a record behind those of equal distance, so points at the same x keep the
    // order in which they were added.
    auto at = std::upper_bound(removed_.begin(), removed_.end(), record,
                               [](const HRegressRemovedPoint& a, const HRegressRemovedPoint& b) {
                                   return a.distance < b.distance;
                               });
    removed_.insert(at, record);
    if (point && point->IsBuilding()) ++buildingCount_;
}

// ---- LinearRegression

void LinearRegression::Accumulate(HVGGroundPoint* const* points, int16 first, int16 last, double x0,
                                  double y0) {
    // The sums restart here, so the public fields describe the latest fit that got past its range
    // check.
    sumX = sumX2 = sumY = sumXY = sumY2 = 0;
    for (int i = first; i <= last; ++i) {
        const double u = points[i]->X() - x0, v = points[i]->Y() - y0;
        sumX += u;
        sumX2 += u * u;
        sumY += v;
        sumXY += u * v;
        sumY2 += v * v;
    }
    const double n = last - first + 1;
    // Centred sums. For (0,1) and (2,3) about the origin, sxx = 4 - 2*2/2 = 2 and sxy = 6 - 2*4/2
    // = 2, so the slope is 1 and, with means 1 and 2, the intercept is 1. The means are offsets
    // from (x0, y0), hence true coordinates just when both are 0.
    sxx = sumX2 - sumX * sumX / n;
    sxy = sumXY - sumX * sumY / n;
    meanX = sumX / n;
    meanY = sumY / n;
}

int16 LinearRegression::LeastSquares(HVGGroundPoint* const* points, int16 first, int16 last,
                                     float32& slope, float32& intercept) {
    slope = intercept = 0;
    if (const int16 st = RangeStatus(points, first, last); st != kFitDone) return st;
    Accumulate(points, first, last, 0, 0);
    // Every point at one x: the best level line is at their mean height.
    return LineThrough(sxx, sxy, meanX, meanY, kFitNoSpread, slope, intercept);
}

int16 LinearRegression::LeastSquares(HVGGroundPoint* const* points, int16 count, float32& slope,
                                     float32& intercept) {
    // A count of 1 or 0 gives a last position of 0 or -1 and ends as kFitEmptyRange.
    return LeastSquares(points, 0, static_cast<int16>(count - 1), slope, intercept);
}

int16 LinearRegression::ThroughStartHeight(HVGGroundPoint* const* points, int16 first, int16 last,
                                           float32& slope, float32& intercept) {
    slope = intercept = 0;
    if (const int16 st = RangeStatus(points, first, last); st != kFitDone) return st;
    // x itself (the profile starts at x = 0) and the height above the start.
    const double y0 = points[first]->Y();
    Accumulate(points, first, last, 0, y0);
    // Set before the spread test, so that points all at x = 0 still yield a level line at the
    // start height.
    intercept = static_cast<float32>(y0);
    if (sumX2 == 0) return kFitAnchorNoSpread;
    slope = static_cast<float32>(sumXY / sumX2);
    return kFitDone;
}

// Least squares with the line forced through the anchor: offsets are taken from it and the raw
// sums are used instead of the centred ones. With (0,0), (2,2) and the anchor (4,2), sumX2 = 20
// and sumXY = 8, so the slope is 0.4 and the intercept 2 - 0.4*4 = 0.4.
int16 LinearRegression::Anchored(HVGGroundPoint* const* points, int16 first, int16 last,
                                 int16 anchor, float32& slope, float32& intercept) {
    slope = intercept = 0;
    if (const int16 st = RangeStatus(points, first, last); st != kFitDone) return st;
    const double xa = points[anchor]->X(), ya = points[anchor]->Y();
    Accumulate(points, first, last, xa, ya);
    return LineThrough(sumX2, sumXY, xa, ya, kFitAnchorNoSpread, slope, intercept);
}

int16 LinearRegression::ThroughLast(HVGGroundPoint* const* points, int16 first, int16 last,
                                    float32& slope, float32& intercept) {
    return Anchored(points, first, last, last, slope, intercept);
}

int16 LinearRegression::ThroughFirst(HVGGroundPoint* const* points, int16 first, int16 last,
                                     float32& slope, float32& intercept) {
    return Anchored(points, first, last, first, slope, intercept);
}

// ---- HVGGroundRegression

HVGGroundRegression::HVGGroundRegression(HVGGroundPoint* const* points, int16 count,
                                         int16 sourceIndex, int16 nhppOption)
    : points_(points, points + std::max<int16>(count, 0)),
      count_(std::max<int16>(count, 0)),
      nhppOption_(nhppOption),
      sourceIndex_(sourceIndex) {
    // The extra entry also keeps the vector from being empty, so data() is not null even for a
    // profile without points.
    points_.push_back(nullptr);
    FindImportantPoints();
}

void HVGGroundRegression::FindImportantPoints() {
    for (auto& e : important_) e = Important{};
    int recorded = 0;
    for (int16 i = 0; i < count_; ++i) {
        HVGGroundPoint* p = points_[i];
        // Recording stops at four, so the fifth entry keeps position -1 and ends the walk over the
        // pairs. A point that meets several conditions is recorded once.
        if (recorded < 4 && (p->GetTopIsHPP() || (p->GetTopIsNHPP() && nhppOption_) ||
                             p->IsSource() || p->IsReceiver()))
            important_[recorded++] = Important{p, i};
    }
    // The last important point is the receiver or, failing that, the profile's end.
    if (recorded >= 1 && !important_[recorded - 1].point->IsReceiver())
        important_[recorded - 1] = Important{points_[count_ - 1], static_cast<int16>(count_ - 1)};
}

// Indices beyond the table give -1 rather than a read past its end, so NextPair may be called
// after the pairs are used up.
void HVGGroundRegression::SetPair(int i) {
    pair_ = static_cast<int16>(i);
    first_ = i < kImportant ? important_[i].position : -1;
    last_ = i + 1 < kImportant ? important_[i + 1].position : -1;
}

void HVGGroundRegression::FirstPair() { SetPair(0); }

void HVGGroundRegression::NextPair() { SetPair(pair_ + 1); }

int16 HVGGroundRegression::RegressCurrent() {
    if (first_ == -1 || last_ == -1) return -1;
    const int16 type = Regress(first_, last_);
    ClipAtEnd();
    return type;
}

// The order of the tests decides. The tire source at the profile's start wins over everything, and
// two barriers are joined directly before their top marks are looked at. From the top mark test
// on, both ends are marked, and a stretch with at most one point between them counts as short.
int16 HVGGroundRegression::FitType(int16 f, int16 l) const {
    const HVGGroundPoint& pf = *points_[f];
    const HVGGroundPoint& pl = *points_[l];
    if (f == 0 && sourceIndex_ == kTireSource) return kFitStartHeight;
    if (pf.GetTopIsNHPP() && pl.IsReceiver()) return kFitThroughFirst;
    if (pf.IsBarrier() && pl.IsBarrier()) return kFitWallToWall;
    if (!HasTopMark(pf) || !HasTopMark(pl)) return kFitLeastSquares;
    if (l - f <= 2) return kFitShort;
    return pf.IsBarrier() ? kFitThroughLast : kFitThroughFirst;
}

// Explicit positions become the current pair, so a later BuildSegments works on them. Unlike
// RegressCurrent, this leaves the end of the line unclipped.
int16 HVGGroundRegression::Regress(int16 first, int16 last) {
    if (first == -1 || last == -1) {
        if (first_ == -1 || last_ == -1) return -1;
    } else {
        first_ = first;
        last_ = last;
    }
    const int16 f = first_, l = last_;
    HVGGroundPoint* const* p = points_.data();
    const int16 type = FitType(f, l);
    float32 slope = 0, intercept = 0;
    switch (type) {
        case kFitStartHeight:
            fit_.ThroughStartHeight(p, f, l, slope, intercept);
            break;
        case kFitLeastSquares:
            fit_.LeastSquares(p, f, l, slope, intercept);
            break;
        case kFitThroughLast:
            fit_.ThroughLast(p, f, l, slope, intercept);
            break;
        case kFitThroughFirst:
            fit_.ThroughFirst(p, f, l, slope, intercept);
            break;
        case kFitWallToWall:
            r_.Set(p[f]->Position(), p[l]->Position());
            return type;
        default:  // short
            // A short stretch takes its line from two neighbouring points: the last two when it
            // starts at a barrier, otherwise the first two.
            if (p[f]->IsBarrier())
                r_.Set(p[l - 1]->Position(), p[l]->Position());
            else
                r_.Set(p[f]->Position(), p[f + 1]->Position());
            return type;
    }
    const float32 xf = p[f]->X(), xl = p[l]->X();
    r_.Set(HPoint(xf, slope * xf + intercept), HPoint(xl, slope * xl + intercept));
    return type;
}

// The parts add up without ambiguity: source to receiver is 16 + 8 = 24, ground to a wall with
// height 32 + 4 = 36. The largest sum is 72, so 136 cannot collide with one. A start of no known
// kind adds 0, and the resulting 2, 4 or 8 is handled as invalid by the callers.
int16 HVGGroundRegression::LineCode() const {
    const int16 f = first_, l = last_;
    if (f < 0 || l < 0) return 0;
    if (l == f + 1) return 136;
    const HVGGroundPoint& pf = *points_[f];
    const HVGGroundPoint& pl = *points_[l];
    // A wall has height when its acoustic point for this sub-source differs from its position, so
    // one wall can be coded differently for different sub-sources.
    auto hasHeight = [this](const HVGGroundPoint& p) {
        return p.GetAcousticPoint(sourceIndex_) != p.Position();
    };
    int16 start = 0;
    if (pf.IsSource())
        start = 16;
    else if (IsWallLike(pf) && hasHeight(pf))
        start = 64;
    else if (pf.IsGround() || pf.IsBuilding() || IsWallLike(pf))
        start = 32;
    int16 end;
    if (pl.IsReceiver())
        end = 8;
    else if (IsWallLike(pl) && hasHeight(pl))
        end = 4;
    else if (pl.IsGround() || pl.IsBuilding() || IsWallLike(pl))
        end = 2;
    else
        return 0;
    return static_cast<int16>(start + end);
}

void HVGGroundRegression::ClipAtEnd() {
    switch (LineCode()) {
        case 18:
        case 20:
        case 34:
        case 36:
        case 66:
        case 68:
            break;
        case 24:
        case 40:
        case 72:
        case 136: {
            // The line may not pass above the end point; it keeps its fitted
            // equation, which the joining below still uses.
            const HVGGroundPoint& pl = *points_[last_];
            if (r_.End() > pl.GetAcousticPoint(sourceIndex_)) r_.End() = pl.Position();
            break;
        }
        default:
            AcousticWarning(nullptr, kInvalidLineType, kModule, __LINE__);
            break;
    }
}

// Cuts at the crossing c, with a_ running from a's start to c and b_ from c to b's end. The caller
// may pass a_ as a or b_ as b, so both outer ends are copied before the members are overwritten. A
// crossing outside that span is moved to its nearer end, which leaves one part without length for
// JoinLines to sort out.
bool HVGGroundRegression::Split(HSegment& w, const HSegment& a, const HSegment& b) {
    HPoint c;
    w.Intersect(r_, c);
    if (c == HPoint()) return false;
    const HPoint aStart = a.Start(), bEnd = b.End();
    if (c < aStart)
        c = aStart;
    else if (c > bEnd)
        c = bEnd;
    a_.Set(aStart, c);
    b_.Set(c, bEnd);
    return true;
}

int HVGGroundRegression::JoinLines() {
    const int16 code = LineCode();
    HVGGroundPoint& pf = *points_[first_];
    HVGGroundPoint& pl = *points_[last_];
    bool split = false;
    switch (code) {
        case 24:
        case 68:
        case 136:
            a_ = r_;
            return 1;
        case 18:
        case 34: {
            a_ = r_;
            // Neighbours already left as code 136, so the point before the last lies strictly
            // inside the stretch; the same holds for first_ + 1 under code 40.
            HSegment w(points_[last_ - 1]->Position(), pl.Position());
            split = Split(w, a_, w);
            break;
        }
        case 20:
        case 36: {
            a_ = r_;
            // Here w is the wall itself, from its position to its acoustic point, so the fitted
            // line gets cut where it meets the wall.
            HSegment w(pl.Position(), pl.GetAcousticPoint(sourceIndex_));
            split = Split(w, a_, w);
            break;
        }
        case 40: {
            if (pf.GetTopIsNHPP()) {
                a_ = r_;
                return 1;
            }
            b_ = r_;
            HSegment w(pf.Position(), points_[first_ + 1]->Position());
            split = Split(w, w, b_);
            break;
        }
        case 66:
        case 72: {
            b_ = r_;
            HSegment w(pf.Position(), pf.GetAcousticPoint(sourceIndex_));
            split = Split(w, w, b_);
            break;
        }
        default:
            AcousticWarning(nullptr, kInvalidLineType, kModule, __LINE__);
            return 0;
    }
    if (!split) return 0;

    const bool atBarrier = code == 20 || code == 36;
    // A split with a part of almost no length, or a second part with almost no run in x, falls
    // back to the whole fitted line. A line ending at a wall keeps its cut a_ and drops b_.
    if (a_.Length() < kHNearZero || b_.Length() < kHNearZero ||
        std::fabs(b_.End().X() - b_.Start().X()) < kHNearZero || atBarrier) {
        if (atBarrier) {
            // A steep line meets the wall's line far below the ground: it ends
            // no deeper than ten wall heights under the wall's foot.
            const float32 g = pl.Y();
            const float32 top = pl.GetAcousticPoint(sourceIndex_).Y();
            // With the foot at 2 and the top at 5, the limit is 2 - 10*3 = -28.
            const float32 lowest = static_cast<float32>(g - 10.0 * (top - g));
            if (a_.End().Y() < lowest && a_.Slope() < AcousticSettings().REGRESSION_SLOPE_LIMIT)
                a_.End().SetY(lowest);
        } else {
            a_ = r_;
        }
        return 1;
    }
    return 2;
}

// Every point from the carrier up to the segment's end in x is recorded, the carrier itself at
// distance 0. The early break relies on x not decreasing along the profile.
HRegressionLineSegment* HVGGroundRegression::Attach(const HSegment& s, int16 carrier) {
    HVGGroundPoint* parent = points_[carrier];
    HRegressionLineSegment* segment = parent->CreateRegressionSegment();
    segment->SetParent(parent);
    segment->SetParentAtStart(std::fabs(parent->X() - s.Start().X()) <= 1e-6 ? 1 : 0);
    segment->Set(s.Start(), s.End());
    const float32 length = segment->Length();
    for (int16 i = carrier; i <= last_; ++i) {
        HVGGroundPoint* p = points_[i];
        if (p->X() > s.End().X()) break;
        const float32 distance = p->X() - parent->X();
        // The distance is horizontal but the length runs along the slope: on a segment 3 across
        // and 4 up, starting at its parent, a point at the far end gets 3/5 = 0.6, not 1.
        segment->AddRemovedPoint(p, distance, length > 0 ? distance / length : 0.0f);
    }
    carriers_.push_back(parent);
    return segment;
}

int16 HVGGroundRegression::BuildSegments(HRegressionLineSegment*& first,
                                         HRegressionLineSegment*& second) {
    first = second = nullptr;
    // Without a pair, or when JoinLines answers 0, both pointers stay null although the answer is
    // still 1.
    if (first_ < 0 || last_ < 0) return 1;
    const int n = JoinLines();
    if (n >= 1) {
        first = Attach(a_, first_);
        if (first->Start() == HPoint())
            AcousticWarning(nullptr, "  Strange Point (0)  ", kModule, __LINE__);
        if (first->End() == HPoint())
            AcousticWarning(nullptr, "  Strange Point (1)  ", kModule, __LINE__);
    }
    if (n == 2) {
        int16 carrier = first_;
        // Searches backwards for the last point at or before the start of b_. With points at x =
        // 0, 10 and 20 and b_ starting at 4, that is the point at 0; as it already carries the
        // first segment, the one at 10 takes over and the segment is marked as not starting at its
        // parent.
        for (int16 i = last_; i >= first_; --i) {
            if (points_[i]->X() <= b_.Start().X()) {
                carrier = i;
                break;
            }
        }
        // A point that carries this pass's first segment hands the second on.
        const bool taken =
            std::find(carriers_.begin(), carriers_.end(), points_[carrier]) != carriers_.end();
        if (taken && carrier < last_) ++carrier;
        second = Attach(b_, carrier);
        if (second->Start() == HPoint())
            AcousticWarning(nullptr, "  Strange Point (3)  ", kModule, __LINE__);
        if (second->End() == HPoint())
            AcousticWarning(nullptr, "  Strange Point (4)  ", kModule, __LINE__);
    }
    return 1;
}

}  // namespace vek
