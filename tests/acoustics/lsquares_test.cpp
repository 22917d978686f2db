#include "acoustics/lsquares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "acoustics/vgpoint.h"
#include "platform/core/messagebox.h"

namespace vek {
namespace {

// A profile owned by the test; the regression only borrows its points.
class Profile {
public:
    HVGGroundPoint* Source(float32 x, float32 y) {
        return Add(std::make_unique<HVGSourcePoint>(
            Plain(x, y), HPoint(x, y + 0.1f), HPoint(x, y + 1.525f), HPoint(x, y + 3.66f), 1));
    }
    HVGGroundPoint* Ground(float32 x, float32 y, int16 hpp = 0) {
        HVGGroundPoint* p = Add(std::make_unique<HVGGroundPoint>(HPoint(x, y), 300.0f, 2, 0, 0));
        p->SetTopIsHPP(hpp);
        return p;
    }
    HVGGroundPoint* Wall(float32 x, float32 y, float32 top, int16 hpp = 1) {
        HVGGroundPoint* p = Add(std::make_unique<HVGBarrierPoint>(
            Plain(x, y), HPoint(x, top), top - y, 0.0f, 0, 0, HBarrierSurfaceImpedance(0),
            HBarrierSurfaceImpedance(0), nullptr, 1));
        p->SetTopIsHPP(hpp);
        return p;
    }
    HVGGroundPoint* Receiver(float32 x, float32 y) {
        return Add(std::make_unique<HVGReceiverPoint>(Plain(x, y), HPoint(x, y + 1.5f)));
    }
    HVGGroundPoint* const* Points() const { return array_.data(); }
    int16 Count() const { return static_cast<int16>(array_.size()); }
    HVGGroundPoint* operator[](int i) const { return array_[i]; }

private:
    static HVGGroundPoint Plain(float32 x, float32 y) {
        return HVGGroundPoint(HPoint(x, y), 300, 2, 0, 0);
    }
    HVGGroundPoint* Add(std::unique_ptr<HVGGroundPoint> p) {
        array_.push_back(p.get());
        owned_.push_back(std::move(p));
        return array_.back();
    }
    std::vector<std::unique_ptr<HVGGroundPoint>> owned_;
    std::vector<HVGGroundPoint*> array_;
};

// Ground under the source (0, 0) rising to a bump at (10, 1) and back to the
// receiver's ground at (30, 0); only the source and the receiver matter.
Profile Bump() {
    Profile p;
    p.Source(0, 0);
    p.Ground(10, 1);
    p.Ground(20, 0);
    p.Receiver(30, 0);
    return p;
}

// For the tire source the line passes through the source's ground:
// slope = sum x (y - 0) / sum x^2 = 10 / 1400.
TEST(GroundRegression, TireSourceFitsThroughTheStartHeight) {
    const Profile p = Bump();
    HVGGroundRegression r(p.Points(), p.Count(), kTireSource, 0);
    r.FirstPair();
    EXPECT_EQ(r.GetFirstPosition(), 0);
    EXPECT_EQ(r.GetLastPosition(), 3);
    EXPECT_EQ(r.RegressCurrent(), kFitStartHeight);
    EXPECT_EQ(r.LineCode(), 24);
    const float32 slope = 10.0f / 1400;
    EXPECT_NEAR(r.GetRegressionSegment().Start().Y(), 0, 1e-6);
    EXPECT_NEAR(r.GetRegressionSegment().End().Y(), 30 * slope, 1e-6);

    HRegressionLineSegment *a, *b;
    EXPECT_EQ(r.BuildSegments(a, b), 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(p[0]->GetRegressionSegment(), a);
    EXPECT_EQ(a->GetParent(), p[0]);
    EXPECT_EQ(a->IsParentAtStart(), 1);
    ASSERT_EQ(a->GetRemovedCount(), 4);  // it stands for the whole profile
    const float32 length = std::sqrt(900 + (30 * slope) * (30 * slope));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a->GetRemovedPoints()[i].point, p[i]);
        EXPECT_FLOAT_EQ(a->GetRemovedPoints()[i].distance, 10.0f * i);
        EXPECT_NEAR(a->GetRemovedPoints()[i].fraction, 10.0f * i / length, 1e-6);
    }

    r.NextPair();
    EXPECT_EQ(r.RegressCurrent(), -1);  // no more pairs
}

// For the engine the same stretch is a least-squares line: with x 0, 10,
// 20, 30 and y 0, 1, 0, 0, Sxx = 1400 - 60^2/4 = 500, Sxy = 10 - 60/4 = -5,
// slope -0.01 and intercept 0.25 + 0.01 x 15 = 0.4.
TEST(GroundRegression, EngineSourceFitsByLeastSquares) {
    const Profile p = Bump();
    HVGGroundRegression r(p.Points(), p.Count(), kEngineSource, 0);
    r.FirstPair();
    EXPECT_EQ(r.RegressCurrent(), kFitLeastSquares);
    EXPECT_NEAR(r.GetRegressionSegment().Start().Y(), 0.4f, 1e-6);
    EXPECT_NEAR(r.GetRegressionSegment().End().Y(), 0.1f, 1e-6);
    EXPECT_DOUBLE_EQ(r.GetFit().sxx, 500);
    EXPECT_DOUBLE_EQ(r.GetFit().sxy, -5);
}

TEST(GroundRegression, FitTypesAndCodesOfSimpleStretches) {
    Profile p;
    p.Source(0, 0);     // 0
    p.Ground(10, 0);    // 1
    p.Wall(20, 0, 3);   // 2  HPP
    p.Ground(25, 0);    // 3
    p.Ground(30, 0);    // 4
    p.Ground(35, 0);    // 5
    p.Wall(40, 0, 2);   // 6  HPP
    p.Ground(45, 0);    // 7
    p.Receiver(50, 0);  // 8
    HVGGroundRegression r(p.Points(), p.Count(), kStackSource, 0);
    const int16 important[] = {0, 2, 6, 8};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.GetImportantPosition(i), important[i]);
    EXPECT_EQ(r.GetImportantPosition(4), -1);

    struct {
        int16 first, last, type, code;
    } cases[] = {
        {0, 2, kFitLeastSquares, 20},   // source to wall: the source has no top mark
        {2, 6, kFitWallToWall, 68},     // wall to wall
        {6, 8, kFitLeastSquares, 72},   // wall to the receiver, which has no mark
        {0, 1, kFitLeastSquares, 136},  // neighbours
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.Regress(c.first, c.last), c.type) << c.first << "-" << c.last;
        EXPECT_EQ(r.LineCode(), c.code) << c.first << "-" << c.last;
    }
    // Between two hinge points on the ground: short stretches are type 4,
    // longer ones through the first point (or the last, from a wall).
    p[4]->SetTopIsHPP(1);
    EXPECT_EQ(r.Regress(2, 4), kFitShort);
    EXPECT_EQ(r.LineCode(), 66);
    EXPECT_EQ(r.Regress(4, 6), kFitShort);
    EXPECT_EQ(r.LineCode(), 36);
    p[1]->SetTopIsHPP(1);
    EXPECT_EQ(r.Regress(1, 4), kFitThroughFirst);
    EXPECT_EQ(r.LineCode(), 34);
    p[7]->SetTopIsHPP(1);
    EXPECT_EQ(r.Regress(2, 7), kFitThroughLast);
    // From an NHPP to the receiver always through the first point.
    p[7]->SetTopIsHPP(0);
    p[7]->SetTopIsNHPP(1);
    EXPECT_EQ(r.Regress(7, 8), kFitThroughFirst);
    EXPECT_EQ(r.LineCode(), 136);
}

// A fifth marked point is not recorded, and the fourth gives way to the
// profile's end when that is not the receiver.
TEST(GroundRegression, AtMostFourImportantPointsEndingAtTheProfilesEnd) {
    Profile p;
    p.Source(0, 0);
    for (int i = 1; i <= 4; ++i) p.Ground(10.0f * i, 0, 1);
    p.Receiver(50, 0);
    const HVGGroundRegression r(p.Points(), p.Count(), kTireSource, 0);
    EXPECT_EQ(r.GetImportantPosition(0), 0);
    EXPECT_EQ(r.GetImportantPosition(1), 1);
    EXPECT_EQ(r.GetImportantPosition(2), 2);
    EXPECT_EQ(r.GetImportantPosition(3), 5);
    EXPECT_EQ(r.GetImportantPoint(3), p[5]);

    // NHPP marks count only with the option.
    Profile q;
    q.Source(0, 0);
    q.Ground(10, 1)->SetTopIsNHPP(1);
    q.Receiver(20, 0);
    EXPECT_EQ(HVGGroundRegression(q.Points(), q.Count(), 0, 0).GetImportantPosition(1), 2);
    EXPECT_EQ(HVGGroundRegression(q.Points(), q.Count(), 0, 1).GetImportantPosition(1), 1);
}

TEST(LinearRegression, WithoutSpreadInX) {
    Profile p;
    p.Ground(5, 1);
    p.Ground(5, 2);
    p.Ground(5, 6);
    LinearRegression fit;
    float32 slope = -1, intercept = -1;
    // Least squares: a level line at the mean height, 3.
    EXPECT_EQ(fit.LeastSquares(p.Points(), p.Count(), slope, intercept), kFitNoSpread);
    EXPECT_FLOAT_EQ(slope, 0);
    EXPECT_FLOAT_EQ(intercept, 3);
    // Anchored: level through the anchor.
    EXPECT_EQ(fit.ThroughLast(p.Points(), 0, 2, slope, intercept), kFitAnchorNoSpread);
    EXPECT_FLOAT_EQ(slope, 0);
    EXPECT_FLOAT_EQ(intercept, 6);
    EXPECT_EQ(fit.ThroughFirst(p.Points(), 0, 2, slope, intercept), kFitAnchorNoSpread);
    EXPECT_FLOAT_EQ(intercept, 1);
    EXPECT_EQ(fit.LeastSquares(p.Points(), 2, 2, slope, intercept), kFitEmptyRange);
    EXPECT_EQ(fit.LeastSquares(nullptr, 0, 2, slope, intercept), kFitNoPoints);

    // Through the last point (30, 3) of (10, 1), (20, 1), (30, 3): u = -20,
    // -10, 0 and v = -2, -2, 0, so slope = 60 / 500 = 0.12 and intercept
    // 3 - 0.12 x 30 = -0.6.
    Profile q;
    q.Ground(10, 1);
    q.Ground(20, 1);
    q.Ground(30, 3);
    EXPECT_EQ(fit.ThroughLast(q.Points(), 0, 2, slope, intercept), kFitDone);
    EXPECT_FLOAT_EQ(slope, 0.12f);
    EXPECT_FLOAT_EQ(intercept, -0.6f);
}

// Source (0, 60), ground (1, 30) and (2, 0), a wall 0.5 m high at (3, 0):
// the least-squares line y = 54 - 21x meets the wall's line at -9, more than
// ten wall heights (5 m) below its foot, and falls faster than 1 in 10, so
// it is lifted to end at -5.
TEST(GroundRegression, ASteepLineEndsNoDeeperThanTenWallHeights) {
    Profile p;
    p.Source(0, 60);
    p.Ground(1, 30);
    p.Ground(2, 0);
    p.Wall(3, 0, 0.5f);
    p.Receiver(30, 0);
    HVGGroundRegression r(p.Points(), p.Count(), kEngineSource, 0);
    r.FirstPair();
    EXPECT_EQ(r.RegressCurrent(), kFitLeastSquares);
    EXPECT_EQ(r.LineCode(), 20);
    HRegressionLineSegment *a, *b;
    r.BuildSegments(a, b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NEAR(a->Start().Y(), 54, 1e-4);
    EXPECT_NEAR(a->End().X(), 3, 1e-5);
    EXPECT_NEAR(a->End().Y(), -5, 1e-5);
    EXPECT_EQ(a->GetRemovedCount(), 4);
}

// From a wall 2 m high at (3, 0) over ground at 3 m to the receiver: over
// x 3, 10, 20, 30 and y 0, 3, 3, 3, Sxx = 416.75 and Sxy = 38.25, so the line
// y = 0.80444 + 0.091782 x meets the wall's face at 1.07978. One segment runs
// up the face, the other from there along the line; the wall carries the
// first, so the point after it carries the second.
TEST(GroundRegression, AStretchFromAWallSplitsAtItsFace) {
    Profile p;
    p.Source(0, 0);
    p.Wall(3, 0, 2);
    p.Ground(10, 3);
    p.Ground(20, 3);
    p.Receiver(30, 3);
    HVGGroundRegression r(p.Points(), p.Count(), kEngineSource, 0);
    r.FirstPair();
    EXPECT_EQ(r.LineCode(), 136);
    r.NextPair();
    EXPECT_EQ(r.RegressCurrent(), kFitLeastSquares);
    EXPECT_EQ(r.LineCode(), 72);
    HRegressionLineSegment *a, *b;
    r.BuildSegments(a, b);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(p[1]->GetRegressionSegment(), a);
    EXPECT_EQ(a->Start(), HPoint(3, 0));
    EXPECT_NEAR(a->End().X(), 3, 1e-5);
    EXPECT_NEAR(a->End().Y(), 1.07978f, 1e-4);
    EXPECT_EQ(a->GetRemovedCount(), 1);
    EXPECT_EQ(b->GetParent(), p[2]);
    EXPECT_EQ(b->IsParentAtStart(), 0);
    EXPECT_NEAR(b->Start().Y(), 1.07978f, 1e-4);
    EXPECT_NEAR(b->End().Y(), 0.80444f + 0.091782f * 30, 1e-4);
    EXPECT_EQ(b->GetRemovedCount(), 3);
    EXPECT_FLOAT_EQ(b->GetRemovedPoints()[0].distance, 0);
    EXPECT_FLOAT_EQ(b->GetRemovedPoints()[2].distance, 20);
}

// A fitted line parallel to the last piece of the profile meets it nowhere:
// no segment for that stretch. y = 0, 4, 1, 1 over x = 0, 10, 20, 30 gives
// the level line y = 1.5 beside the level piece from (20, 1) to (30, 1).
TEST(GroundRegression, AParallelLineGivesNoSegment) {
    Profile p;
    p.Source(0, 0);
    p.Ground(10, 4);
    p.Ground(20, 1);
    p.Ground(30, 1, 1);
    p.Receiver(40, 1);
    HVGGroundRegression r(p.Points(), p.Count(), kEngineSource, 0);
    r.FirstPair();
    EXPECT_EQ(r.RegressCurrent(), kFitLeastSquares);
    EXPECT_EQ(r.LineCode(), 18);
    EXPECT_NEAR(r.GetRegressionSegment().Start().Y(), 1.5f, 1e-6);
    HRegressionLineSegment *a, *b;
    EXPECT_EQ(r.BuildSegments(a, b), 1);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
}

TEST(GroundRegression, AnInvalidStretchIsReported) {
    ScopedScriptedMessageBoxes boxes;
    Profile p;
    p.Receiver(0, 0);
    p.Ground(10, 0);
    p.Source(20, 0);  // a source at the end makes no code
    HVGGroundRegression r(p.Points(), p.Count(), kEngineSource, 0);
    r.Regress(0, 2);
    EXPECT_EQ(r.LineCode(), 0);
    HRegressionLineSegment *a, *b;
    r.BuildSegments(a, b);
    EXPECT_EQ(a, nullptr);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text.rfind("  Invalid regression line type!  \nline ", 0), 0u);
}

}  // namespace
}  // namespace vek
