#include "calcsnd/los.h"

#include <gtest/gtest.h>

#include "geofixture.h"
#include "nobject/prefer.h"

namespace vek {
namespace {

// The run with its preferences, as the check reads them.
class RunWithPreferences : public test::FakeRun {
public:
    using FakeRun::FakeRun;
    FPreferences* LoadPreferences() override {
        if (preferences) preferences->Hold();
        return preferences;
    }
    FPreferences* preferences = nullptr;  // held by the fixture
};

// The segment B1 (0, 0) to B2 (10, 0): barrier heights 10 and 14, steps of
// 1 ft, 2 down and 2 up, so that a step k changes the height by
// (k - 3) ft within [-2, 2], and step 0 removes the barrier.
class LosStatusTest : public test::GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        barrier_ = SteppedBarrier("b", {{0, 0}, {10, 0}, {20, 0}}, 10, 1, 2, 2, &points_);
        points_[1]->height_.SetValue(14);
        ASSERT_EQ(points_[1]->Store(), PtOK);
    }
    int16 Status(double x, double z, int16 ka, const int16* kb = nullptr) {
        FPerturb segment(points_[0], points_[1], ka);
        FPerturb next(points_[1], points_[2], kb ? *kb : 0);
        FLosLine line;
        test::Place(line.atBarrier_, x, 0, z);
        return LosLineStatus(&segment, kb ? &next : nullptr, &line);
    }
    FBarrier* barrier_ = nullptr;
    std::vector<FBarrierPoint*> points_;
};

TEST_F(LosStatusTest, StatusesAlongTheSegment) {
    // Halfway the top is 12 ft plus the step's change.
    const struct {
        double z;
        int16 step;
        int16 status;
    } cases[] = {
        {-0.5, 3, kLosBelowGround}, {12.5, 3, kLosAbove},       {12, 3, kLosBlocked},
        {11, 3, kLosBlocked},       {13.5, 5, kLosBlocked},     {14.5, 5, kLosAbove},
        {14.5, 9, kLosAbove},       {10.5, 1, kLosAbove},       {9.5, 1, kLosBlocked},
        {0.5, 0, kLosAbove},        {-0.5, 0, kLosBelowGround},
    };
    for (const auto& c : cases) EXPECT_EQ(Status(5, c.z, c.step), c.status) << c.z << " " << c.step;
}

// Ground rising from 0 at B1 to 4 at B2: halfway it is at 2.
TEST_F(LosStatusTest, BelowTheSlopedGround) {
    points_[1]->z_.SetValue(4);
    ASSERT_EQ(points_[1]->Store(), PtOK);
    EXPECT_EQ(Status(5, 1.5, 3), kLosBelowGround);
    EXPECT_EQ(Status(5, 14.5, 3), kLosAbove);  // 2 + 12
    EXPECT_EQ(Status(5, 13.5, 3), kLosBlocked);
}

// At B2 the next segment takes over: the lower of both changes counts; with
// this segment removed, the next one's own.
TEST_F(LosStatusTest, AtTheJoint) {
    const int16 down = 1, base = 3, up = 5, none = 0;
    EXPECT_EQ(Status(10, 12.5, base, &down), kLosAbove);  // 14 - 2
    EXPECT_EQ(Status(10, 11.5, base, &down), kLosBlocked);
    EXPECT_EQ(Status(10, 14.5, up, &base), kLosAbove);    // 14 + min(2, 0)
    EXPECT_EQ(Status(10, 15.5, none, &up), kLosBlocked);  // 14 + 2
    EXPECT_EQ(Status(10, 16.5, none, &up), kLosAbove);
    EXPECT_EQ(Status(10, 0.5, none, &none), kLosAbove);
    // Without a next segment the segment's own top: 10 + (14 - 10) + 2 = 16 at B2.
    EXPECT_EQ(Status(10, 15.5, up), kLosBlocked);
    EXPECT_EQ(Status(10, 16.5, up), kLosAbove);
}

TEST_F(LosStatusTest, SegmentWithoutLength) {
    std::vector<FBarrierPoint*> same;
    SteppedBarrier("point", {{5, 5}, {5, 5}}, 10, 1, 2, 2, &same);
    FPerturb segment(same[0], same[1], 3);
    FLosLine line;
    test::Place(line.atBarrier_, 5, 5, -100);
    EXPECT_EQ(LosLineStatus(&segment, nullptr, &line), kLosNoLength);
}

// The receiver at the origin, 5 ft up; the roadway along y = 100; a barrier
// along y = 50 in front of it. Subsource height 2 ft.
class LineOfSightTest : public test::GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        preferences_ = Stored(new FPreferences);
        preferences_->subsourceHeight_.SetValue(2);
        preferences_->distanceLimit_.SetValue(500);
        run_.preferences = preferences_;
        receiver_ = Receiver("r", {0, 0}, 5);
        roadway_ = Roadway("road", {{-100, 100}, {100, 100}});
        design_ = Stored(new FBarrierDesign);
        ASSERT_EQ(design_->receivers_.Append(receiver_), PtOK);
    }
    void AddBarrier(FBarrier* barrier) {
        auto* wrapper = new FBarrierWrapper(barrier);
        ASSERT_EQ(wrapper->BuildStatus(), 0);
        ASSERT_EQ(design_->wrappers_.Append(Stored(wrapper)), PtOK);
    }
    struct Line {
        double bx, by, bz, rx, ry, rz;
    };
    std::vector<Line> Lines() {
        std::vector<Line> out;
        FLosLine* line = nullptr;
        for (long i = 0; design_->losLines_.Get(line, i, PtSTART) == PtOK; ++i) {
            out.push_back({line->atBarrier_.x_.Value(), line->atBarrier_.y_.Value(),
                           line->atBarrier_.z_.Value(), line->atRoadway_.x_.Value(),
                           line->atRoadway_.y_.Value(), line->atRoadway_.z_.Value()});
            line->Release();
        }
        return out;
    }
    std::vector<int16> Statuses() {
        std::vector<int16> out;
        FLosLine* line = nullptr;
        for (long i = 0; design_->losLines_.Get(line, i, PtSTART) == PtOK; ++i) {
            out.push_back(GetLosStatus(*line));
            line->Release();
        }
        return out;
    }
    void SetSteps(const std::vector<int16>& steps) {
        FBarrierWrapper* wrapper = nullptr;
        ASSERT_EQ(design_->wrappers_.Get(wrapper, 0, PtSTART), PtOK);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            FPerturb* p = nullptr;
            ASSERT_EQ(wrapper->perturbs_.Get(p, static_cast<long>(i), PtSTART), PtOK);
            p->step_ = steps[i];
            ASSERT_EQ(p->Store(), PtOK);
            p->Release();
        }
        wrapper->Release();
    }
    static void ExpectLine(const Line& l, const Line& e) {
        EXPECT_NEAR(l.bx, e.bx, 1e-4);
        EXPECT_NEAR(l.by, e.by, 1e-4);
        EXPECT_NEAR(l.bz, e.bz, 1e-4);
        EXPECT_NEAR(l.rx, e.rx, 1e-4);
        EXPECT_NEAR(l.ry, e.ry, 1e-4);
        EXPECT_NEAR(l.rz, e.rz, 1e-4);
    }

    RunWithPreferences run_{&db_};
    FPreferences* preferences_ = nullptr;
    FReceiver* receiver_ = nullptr;
    FRoadway* roadway_ = nullptr;
    FBarrierDesign* design_ = nullptr;
};

// The barrier from (-60, 50) to (60, 50) covers the whole road: the lines to
// the road's ends cross it halfway to the receiver, where the line from 2 ft
// (road) to 5 ft (receiver) is at 3.5 ft. The barrier's ends look past the road.
TEST_F(LineOfSightTest, RoadEndsSeenOverTheBarrier) {
    AddBarrier(SteppedBarrier("b", {{-60, 50}, {60, 50}}, 10, 1, 2, 2));
    ASSERT_EQ(CalculateLineOfSight(nullptr, design_, &run_), PtOK);
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[0], {-50, 50, 3.5, -100, 100, 2});
    ExpectLine(lines[1], {50, 50, 3.5, 100, 100, 2});
    EXPECT_FLOAT_EQ(design_->subsourceHeight_, 2);
    EXPECT_EQ(design_->roadways_.GetNum(), 1);
    EXPECT_TRUE(design_->IsStored());

    // At the base step the 10 ft barrier blocks both; removed, neither.
    ASSERT_EQ(UpdateLineOfSightStatus(design_, nullptr), PtOK);
    EXPECT_EQ(Statuses(), (std::vector<int16>{kLosBlocked, kLosBlocked}));
    SetSteps({0});
    ASSERT_EQ(UpdateLineOfSightStatus(design_, nullptr), PtOK);
    EXPECT_EQ(Statuses(), (std::vector<int16>{kLosAbove, kLosAbove}));

    // A second check replaces the lines.
    ASSERT_EQ(CalculateLineOfSight(nullptr, design_, &run_), PtOK);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// A barrier of two segments (-30, 50) - (10, 50) - (60, 50). The line through
// its start meets the road at x = -60, 0.2 along it; through its middle vertex
// at x = 20 (tested once, as the first segment's end); the road's end is seen
// across the second segment at x = 50. Each vertex's line lies at 3.5 ft.
TEST_F(LineOfSightTest, VerticesTestedOnce) {
    AddBarrier(SteppedBarrier("b", {{-30, 50}, {10, 50}, {60, 50}}, 10, 1, 2, 2));
    ASSERT_EQ(CalculateLineOfSight(nullptr, design_, &run_), PtOK);
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectLine(lines[0], {-30, 50, 3.5, -60, 100, 2});
    ExpectLine(lines[1], {10, 50, 3.5, 20, 100, 2});
    ExpectLine(lines[2], {50, 50, 3.5, 100, 100, 2});

    // First segment removed, second at its base: the start's line passes, the
    // middle vertex's takes the second segment's top, the last is blocked.
    SetSteps({0, 3});
    ASSERT_EQ(UpdateLineOfSightStatus(design_, nullptr), PtOK);
    EXPECT_EQ(Statuses(), (std::vector<int16>{kLosAbove, kLosBlocked, kLosBlocked}));
}

// Barrier ground 5 ft high: every line runs below it there.
TEST_F(LineOfSightTest, LineBelowTheGroundAtTheBarrier) {
    AddBarrier(SteppedBarrier("b", {{-60, 50, 5}, {60, 50, 5}}, 10, 1, 2, 2));
    ASSERT_EQ(CalculateLineOfSight(nullptr, design_, &run_), PtOK);
    ASSERT_EQ(UpdateLineOfSightStatus(design_, nullptr), PtOK);
    EXPECT_EQ(Statuses(), (std::vector<int16>{kLosBelowGround, kLosBelowGround}));
}

// Within a limit of 120 ft the road is cut at x = +-sqrt(120^2 - 100^2); the
// part starts inside the segment, so its start is tested as new.
TEST_F(LineOfSightTest, RoadCutAtTheDistanceLimit) {
    preferences_->distanceLimit_.SetValue(120);
    AddBarrier(SteppedBarrier("b", {{-60, 50}, {60, 50}}, 10, 1, 2, 2));
    ASSERT_EQ(CalculateLineOfSight(nullptr, design_, &run_), PtOK);
    const double x = std::sqrt(120.0 * 120 - 100 * 100);
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[0], {-x / 2, 50, 3.5, -x, 100, 2});
    ExpectLine(lines[1], {x / 2, 50, 3.5, x, 100, 2});

    FRoadwayAllSet roadways(&db_);
    FPoint at;
    FRoadwayAllSetLOSIter parts(&roadways, at, 120);
    ASSERT_EQ(parts.First(), PtOK);
    EXPECT_NEAR(parts.GetRange()[0], (100 - x) / 200, 1e-6);
    EXPECT_NEAR(parts.GetRange()[1], (100 + x) / 200, 1e-6);
    EXPECT_EQ(parts.NewStart(), 1);
    EXPECT_EQ(parts.Next(), kEndOfSet);
}

TEST_F(LineOfSightTest, NoRoadwayWithinTheLimit) {
    preferences_->distanceLimit_.SetValue(99);
    AddBarrier(SteppedBarrier("b", {{-60, 50}, {60, 50}}, 10, 1, 2, 2));
    ASSERT_EQ(CalculateLineOfSight(nullptr, design_, &run_), PtOK);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(design_->roadways_.GetNum(), 0);
}

// Cancel after the first barrier segment stops the check; the lines made so
// far are kept and the design is stored with them.
TEST_F(LineOfSightTest, CancelKeepsTheLinesMadeSoFar) {
    AddBarrier(SteppedBarrier("b", {{-30, 50}, {10, 50}, {60, 50}}, 10, 1, 2, 2));
    progress_.cancelAtPoll = 1;
    ASSERT_EQ(CalculateLineOfSight(nullptr, design_, &run_), PtOK);
    EXPECT_EQ(progress_.caption, "Line of Sight");
    EXPECT_EQ(progress_.phaseTexts, (std::vector<uint32>{26055, 26056, 26058}));
    ASSERT_EQ(progress_.ranges.size(), 1u);
    EXPECT_EQ(progress_.ranges[0], (std::pair<int16, int16>{0, 2}));  // 2 segments x 1 receiver
    EXPECT_EQ(Lines().size(), 2u);                                    // the first segment's
    EXPECT_TRUE(design_->IsStored());
}

}  // namespace
}  // namespace vek
