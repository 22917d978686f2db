/*
 * Tests the helpers that put legs, segments and crossings into the run's lists and the ones that
 * empty those lists again. Objects are assigned to a database, stored and appended, then read back
 * through the lists, sorted or queried, and deleted. Where ownership matters, a count of run-time
 * objects taken beforehand is compared with the count afterwards, so a leftover or a deletion too
 * many shows as a difference. Pointers obtained with Get are given back with Unget or by a
 * PtHolder.
 */
#include "calcsnd/listutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calcfixture.h"
#include "calcsnd/intersct.h"
#include "calcsnd/legs.h"

namespace vek {
namespace {

class ListUtilTest : public test::CalcRunTest {
protected:
    // Counts what the database holds as run-time objects. Receivers and points stored by a test do
    // not enter it: ZoneStartIntersect stores one of each after taking its baseline and still
    // expects only two more.
    long RunTimeObjects() { return FRunTimeAllSet(&db_).GetNum(); }
    // Makes a stored segment without an owner, ending at (10, 0). The reference from new passes to
    // kept_, so callers must not release the result, and the object can still be examined after
    // its deletion from the database.
    FSegment* NewSegment() {
        auto* p = Stored(new FPoint);
        auto* q = Stored(new FPoint);
        test::Place(*q, 10, 0);
        auto* s = new FSegment(p, q);
        EXPECT_EQ(s->Assign(&db_), PtOK);
        EXPECT_EQ(s->Store(), PtOK);
        kept_.emplace_back(s);
        return s;
    }
};

TEST_F(ListUtilTest, EmptyingAnEmptyListAnswersTheEnd) {
    FLegIndirectLSet legs;
    FSegmentIndirectLSet segments;
    EXPECT_EQ(DeleteLegList(&legs), kEndOfSet);
    EXPECT_EQ(DeleteSegmentList(&segments), kEndOfSet);
    // No list at all is answered with PtOK, unlike an empty list, which gives kEndOfSet.
    EXPECT_EQ(DeleteLegList(nullptr), PtOK);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// The list keeps each new leg; emptying deletes them from the run.
TEST_F(ListUtilTest, AddAndDeleteLegs) {
    FSegment* segment = NewSegment();
    // Taken after the segment is stored, so the difference counts the legs alone.
    const long before = RunTimeObjects();
    FLegIndirectLSet legs;
    ASSERT_EQ(AddLeg(&db_, &legs, segment, 0.25f, 0.5f, 0.75f), PtOK);
    ASSERT_EQ(AddLeg(&db_, &legs, nullptr, 1.0f, 0.0f, 1.0f), PtOK);
    ASSERT_EQ(legs.GetNum(), 2);
    EXPECT_EQ(RunTimeObjects(), before + 2);
    FLeg* leg = nullptr;
    ASSERT_EQ(legs.Get(leg, 0, PtSTART), PtOK);
    EXPECT_EQ(leg->GetSegment(), segment);
    EXPECT_FLOAT_EQ(leg->roadFraction_, 0.25f);
    EXPECT_FLOAT_EQ(leg->rayFraction_, 0.5f);
    EXPECT_FLOAT_EQ(leg->segmentFraction_, 0.75f);
    EXPECT_TRUE(leg->IsStored());
    // Given back before the list is emptied, since leg must not be used once its object is
    // deleted.
    legs.Unget(leg);

    // kEndOfSet is the success answer here: the emptying loop ran to the end of the list.
    EXPECT_EQ(DeleteLegList(&legs), kEndOfSet);
    EXPECT_EQ(legs.GetNum(), 0);
    EXPECT_EQ(RunTimeObjects(), before);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// Entries deleted already (by the bulk delete of run-time objects) are passed over.
TEST_F(ListUtilTest, DeletingSegmentsAlreadyGone) {
    FSegmentIndirectLSet segments;
    FSegment* kept = NewSegment();
    ASSERT_EQ(AddToRunList(&db_, &segments, kept), PtOK);
    auto* gone = new FSegment(nullptr, nullptr);
    ASSERT_EQ(AddToRunList(&db_, &segments, gone), PtOK);
    // Delete takes the object out of the database while the list still has its entry, which is the
    // state the emptying has to cope with.
    ASSERT_EQ(gone->Delete(), PtOK);  // the bulk delete got there first
    gone->Release();
    EXPECT_EQ(DeleteSegmentList(&segments), kEndOfSet);
    EXPECT_TRUE(kept->IsDeleted());
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(ListUtilTest, AddToRunListAssignsAndStoresOnce) {
    FSegmentIndirectLSet segments;
    auto* s = new FSegment(nullptr, nullptr);
    PtHolder<FSegment> hold(s);
    ASSERT_EQ(AddToRunList(&db_, &segments, s), PtOK);
    EXPECT_EQ(s->GetBase(), &db_);
    EXPECT_TRUE(s->IsStored());
    EXPECT_EQ(AddToRunList(&db_, &segments, s), PtOK);  // already both: only appended
    EXPECT_EQ(segments.GetNum(), 2);
    // With either the list or the database missing the call does nothing and answers PtOK; the
    // count below stays at 2.
    EXPECT_EQ(AddToRunList<FSegment>(&db_, nullptr, s), PtOK);
    EXPECT_EQ(AddToRunList<FSegment>(nullptr, &segments, s), PtOK);
    EXPECT_EQ(segments.GetNum(), 2);
}

// A database that cannot take the object: the failure comes back, nothing is
// appended and nothing leaks.
TEST_F(ListUtilTest, DatabaseFailureIsAFailure) {
    // Never opened, so storing into it fails with PtErrNotOpen.
    PtBase closed;
    FLegIndirectLSet legs;
    EXPECT_EQ(AddLeg(&closed, &legs, nullptr, 0, 0, 0), PtErrNotOpen);
    EXPECT_EQ(legs.GetNum(), 0);
    FIntersectIndirectLSet intersects;
    FGroundZone zone;
    auto* p = new FNamedPoint;
    // The zone needs a point: without one the call would answer kEndOfSet before the closed
    // database mattered.
    ASSERT_EQ(zone.points_.Append(p), PtOK);
    p->Release();
    EXPECT_EQ(AddZoneStartIntersect(&closed, &intersects, &zone), PtErrNotOpen);
    EXPECT_EQ(intersects.GetNum(), 0);
}

TEST_F(ListUtilTest, ZoneStartIntersect) {
    FIntersectIndirectLSet intersects;
    FGroundZone* empty = Stored(new FGroundZone);
    const long before = RunTimeObjects();
    EXPECT_EQ(AddZoneStartIntersect(&db_, &intersects, empty), kEndOfSet);
    EXPECT_EQ(intersects.GetNum(), 0);
    EXPECT_EQ(RunTimeObjects(), before);

    FReceiver* receiver = Stored(new FReceiver);
    FPoint* point = Stored(new FPoint);
    test::Place(*point, 3, 4, 5);
    ASSERT_EQ(receiver->points_.Append(point), PtOK);
    // The crossing stands for the zone's first point: its segment has that point as both start and
    // end, and it sits at the far end of the ray (fraction 1).
    ASSERT_EQ(AddZoneStartIntersect(&db_, &intersects, receiver), PtOK);
    ASSERT_EQ(intersects.GetNum(), 1);
    EXPECT_EQ(RunTimeObjects(), before + 2);  // the segment and its crossing
    FIntersect* x = nullptr;
    ASSERT_EQ(intersects.Get(x, 0, PtSTART), PtOK);
    PtHolder<FIntersect> hold(x);
    EXPECT_FLOAT_EQ(x->rayFraction_, 1.0f);
    EXPECT_FLOAT_EQ(x->segmentFraction_, 0.0f);
    EXPECT_EQ(x->flags_, 0);
    ASSERT_NE(x->GetSegment(), nullptr);
    EXPECT_EQ(x->GetSegment()->GetOwner(), receiver);
    EXPECT_EQ(x->GetSegment()->GetStart(), point);
    EXPECT_EQ(x->GetSegment()->GetEnd(), point);

    // The crossing alone keeps its segment: deleting it takes the segment along.
    hold.reset();
    // Fetched anew because the reset gave up the reference that came with the first Get.
    ASSERT_EQ(intersects.Get(x, 0, PtSTART), PtOK);
    ASSERT_EQ(x->Delete(), PtOK);
    intersects.Unget(x);
    EXPECT_EQ(RunTimeObjects(), before);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// A package deletes its crossings from the run when it goes.
TEST_F(ListUtilTest, PackageTakesItsCrossings) {
    FSegment* segment = NewSegment();
    const long before = RunTimeObjects();
    auto* package = new FIntersectPackage;
    for (float f : {0.0f, 0.5f}) {
        auto* x = new FIntersect(segment, f, f);
        ASSERT_EQ(AddToRunList(&db_, &package->intersects, x), PtOK);
        // Drops the reference from new; the package's list keeps its own, so the package alone
        // decides how long the crossing lives.
        x->Release();
    }
    EXPECT_EQ(RunTimeObjects(), before + 2);
    package->Release();
    EXPECT_EQ(RunTimeObjects(), before);
    EXPECT_FALSE(segment->IsDeleted());  // still used by the test
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// Queries name members by number: 1 is a leg's road fraction and a crossing's ray fraction.
TEST_F(ListUtilTest, QueryMembersByNumber) {
    FLegIndirectLSet legs;
    // The ray fractions run the other way (0.25, 0.75, 0.5), so sorting by the wrong member would
    // give the road fractions as 0.75, 0.5, 0.25.
    for (float f : {0.75f, 0.25f, 0.5f}) ASSERT_EQ(AddLeg(&db_, &legs, nullptr, f, 1 - f, 0), PtOK);
    FLegAllSet all(&db_);
    ASSERT_EQ(all.Sort(1), PtOK);
    std::vector<float> order;
    FLeg* leg = nullptr;
    // Starts at entry 0, then moves one on from the current entry until the status is no longer
    // PtOK.
    for (int16 st = all.Get(leg, 0, PtSTART); st == PtOK; st = all.Get(leg, 1, PtCURRENT)) {
        order.push_back(leg->roadFraction_);
        all.Unget(leg);
    }
    EXPECT_EQ(order, (std::vector<float>{0.25f, 0.5f, 0.75f}));

    FSegment* segment = NewSegment();
    FIntersectIndirectLSet intersects;
    // Both segment fractions are exactly 0.5, so a "less than 0.5" query on that member would find
    // nothing; the single hit proves that member 1 is the ray fraction.
    for (float f : {0.9f, 0.1f}) {
        auto* x = new FIntersect(segment, f, 0.5f);
        ASSERT_EQ(AddToRunList(&db_, &intersects, x), PtOK);
        x->Release();
    }
    FIntersectAllSet crossings(&db_);
    PtQuery query;
    ASSERT_EQ(query.SetCondition(1, PtQuery::PtQueryNumber, PtQuery::PtLT, "0.5"), PtOK);
    FIntersectOnDemandLSet found;
    ASSERT_EQ(crossings.Query(query, found), PtOK);
    ASSERT_EQ(found.GetNum(), 1);
    FIntersect* x = nullptr;
    ASSERT_EQ(found.Get(x, 0, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(x->rayFraction_, 0.1f);
    found.Unget(x);
}

// The side flag says on which side of the obstacle's line the ray's receiver end lies.
TEST_F(ListUtilTest, AddIntersectAngleAndSide) {
    FPoint* a = Stored(new FPoint);
    FPoint* b = Stored(new FPoint);
    test::Place(*b, 10, 0);
    auto* obstacle = new FSegment(a, b);  // along +x: (5, 5) is on its left, side 0
    PtHolder<FSegment> holdObstacle(obstacle);
    ASSERT_EQ(obstacle->Assign(&db_), PtOK);
    ASSERT_EQ(obstacle->Store(), PtOK);
    // Builds a sight segment that is neither assigned nor stored. The segment keeps its own
    // references to the points, so those from new are released here, and the holder frees the
    // segment.
    auto ray = [&](double x1, double y1, double x2, double y2) {
        auto* p = new FPoint;
        auto* q = new FPoint;
        test::Place(*p, x1, y1);
        test::Place(*q, x2, y2);
        auto* s = new FSegment(p, q);
        p->Release();
        q->Release();
        return PtHolder<FSegment>(s);
    };
    // The second point is the receiver end. Ending at (5, 5) gives left and at (5, -5) right; an
    // end on the line itself counts as left. The angle is between ray and obstacle: direction (10,
    // 10) against +x gives 45 degrees.
    const struct {
        double x1, y1, x2, y2;
        int16 flags;
        double angle;
    } cases[] = {
        {5, -5, 5, 5, kIntersectSideLeft, 1.5707963268},
        {5, 5, 5, -5, kIntersectSideRight, 1.5707963268},
        {0, -10, 10, 0, kIntersectSideLeft, M_PI / 4},  // the end on the line: side 2
    };
    FIntersectIndirectLSet intersects;
    for (const auto& c : cases) {
        // Each sight segment goes at the end of its pass, so the checks below read flags and
        // angles kept in the crossings themselves.
        PtHolder<FSegment> sight = ray(c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(AddIntersect(&db_, &intersects, obstacle, 0.5f, 0.25f, sight.get()), PtOK);
    }
    ASSERT_EQ(AddIntersect(&db_, &intersects, obstacle, 0.75f, 0.5f, nullptr), PtOK);
    ASSERT_EQ(intersects.GetNum(), 4);
    for (long i = 0; i < 4; ++i) {
        FIntersect* x = nullptr;
        ASSERT_EQ(intersects.Get(x, i, PtSTART), PtOK);
        PtHolder<FIntersect> hold(x);
        EXPECT_EQ(x->GetSegment(), obstacle);
        EXPECT_TRUE(x->IsStored());
        // Crossings come back in the order they were added, so i also indexes cases; the fourth
        // has no row there.
        if (i < 3) {
            EXPECT_EQ(x->flags_, cases[i].flags) << i;
            EXPECT_NEAR(x->angle_, cases[i].angle, 1e-6) << i;
            EXPECT_FLOAT_EQ(x->rayFraction_, 0.5f);
            EXPECT_FLOAT_EQ(x->segmentFraction_, 0.25f);
        } else {  // without a sight segment
            EXPECT_EQ(x->flags_, 0);
            EXPECT_FLOAT_EQ(x->angle_, 0);
        }
    }
    EXPECT_EQ(AddIntersect(&db_, &intersects, nullptr, 0, 0, nullptr), PtOK);  // nothing
    EXPECT_EQ(intersects.GetNum(), 4);
}

TEST_F(ListUtilTest, SegmentEndsAreFixedOnceStored) {
    FPoint* p = Stored(new FPoint);
    FPoint* q = Stored(new FPoint);
    FSegment s(p, p);
    // An unstored segment accepts new ends and answers 0; a stored one answers nonzero and keeps
    // the points it had.
    EXPECT_EQ(s.SetEnds(p, q), 0);
    EXPECT_EQ(s.GetEnd(), q);
    FSegment copy(s);  // holds the same points
    EXPECT_EQ(copy.GetStart(), p);
    EXPECT_EQ(copy.GetOwner(), nullptr);
    FSegment* stored = NewSegment();
    FPoint* before = stored->GetStart();
    EXPECT_NE(stored->SetEnds(q, p), 0);
    EXPECT_NE(stored->SetAll(nullptr, q, p), 0);
    EXPECT_EQ(stored->GetStart(), before);
}

}  // namespace
}  // namespace vek
