/*
 * Runs the segment and point iterators over small stored objects and compares each complete walk
 * with a written-out list. The fixture builds objects whose coordinates name the object and the
 * point, and its Segments and Points helpers drive First, Status and Next to the end while folding
 * the flag into the output. The tests then go from a single object to a whole kind in the run and
 * to a list. They also check that a walk keeps its place when the underlying list is moved between
 * two steps, and that objects with too few points are passed over.
 */
#include "nobject/setiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nobject/barrdesn.h"
#include "nobject/fixtures.h"
#include "nobject/tldesign.h"

namespace vek::test {
namespace {

// Runs are built with points whose x is 10 x (object number) + (point number),
// so that a segment reads as "11-12".
class Iterators : public NobjectRun {
protected:
    // A stored object of the kind with n points x = 10 k + 1 .. 10 k + n.
    template <class Obj, class Pnt>
    Obj* Object(int k, int n) {
        // The caller gets the reference that Make returns; the tests put it into a PtHolder at
        // once. Keep n below 10, because the labels of two objects would otherwise meet: k = 1, i
        // = 11 gives 21, which is also the first point of object 2.
        auto* o = Make<Obj>();
        for (int i = 1; i <= n; ++i) {
            PtHolder<Pnt> p(Make<Pnt>());
            p->x_.SetValue(static_cast<float32>(10 * k + i));
            EXPECT_EQ(p->Store(), PtOK);
            // EXPECT is used here because the ASSERT macros return without a value and so do not
            // compile in a function that returns a pointer.
            EXPECT_EQ(o->points_.Append(p.get()), PtOK);
        }
        EXPECT_EQ(o->Store(), PtOK);
        return o;
    }
    static std::string Segment(const FPoint* a, const FPoint* b) {
        // The cast to int keeps the text short; to_string on the float itself would give
        // "11.000000". The coordinates are small whole numbers, so the cast loses nothing.
        return std::to_string(static_cast<int>(a->x_.Value())) + "-" +
               std::to_string(static_cast<int>(b->x_.Value()));
    }
    // Every segment of a walk, with a "*" where the flag is 1.
    template <class It>
    std::vector<std::string> Segments(It& it) {
        std::vector<std::string> out;
        // The walk starts with First, so it does not matter where the iterator stood before, and
        // it leaves the iterator at the end. The limit of 50 turns an iterator that never reports
        // its end into a failed comparison instead of a test that hangs.
        for (it.First(); it.Status() == PtOK && out.size() < 50; it.Next()) {
            std::string s = it.Flag() ? "*" : "";
            s += Segment(it.GetFirstPoint(), it.GetSecondPoint());
            out.push_back(s);
        }
        return out;
    }
    template <class It>
    std::vector<int> Points(It& it) {
        std::vector<int> out;
        // The sign carries the flag, so point 11 at the start of an object comes out as -11. This
        // works because objects are numbered from 1 and no x is 0.
        for (it.First(); it.Status() == PtOK && out.size() < 50; it.Next())
            out.push_back(static_cast<int>(it.GetPoint()->x_.Value()) * (it.Flag() ? -1 : 1));
        return out;
    }
    using Strings = std::vector<std::string>;
};

TEST_F(Iterators, SegmentsOfOneOpenAndOneClosedObject) {
    PtHolder<FRoadway> road(Object<FRoadway, FRoadPoint>(1, 3));
    SingleSetSegIter<FPolylineObject, FPoint> open(road.get());
    // Three points of an open object give two segments, and only the first of them carries the
    // flag.
    EXPECT_EQ(Segments(open), (Strings{"*11-12", "12-13"}));
    EXPECT_EQ(open.Status(), kEndOfSet);
    EXPECT_EQ(open.Flag(), 1);  // the last segment has been passed
    EXPECT_EQ(open.Wrapped(), 0);

    // The closing segment comes once, with the wrapped flag.
    PtHolder<FGroundZone> zone(Object<FGroundZone, FNamedPoint>(2, 3));
    GSSSegIter closed(zone.get());
    // A closed object with three points gives three segments, since the last one runs from point
    // 23 back to point 21.
    EXPECT_EQ(Segments(closed), (Strings{"*21-22", "22-23", "23-21"}));
    EXPECT_EQ(closed.Wrapped(), 1);
    // The end is stable: further calls of Next neither start the walk again nor repeat the closing
    // segment.
    EXPECT_EQ(closed.Next(), kEndOfSet);
    EXPECT_EQ(closed.Next(), kEndOfSet);

    // An iterator without an object is allowed and acts like an empty walk.
    GSSSegIter none(nullptr);
    EXPECT_EQ(none.First(), kEndOfSet);
    EXPECT_EQ(none.Next(), kEndOfSet);

    // Typed points of a barrier.
    PtHolder<FBarrier> barrier(Object<FBarrier, FBarrierPoint>(3, 2));
    SingleSetSegIter<FBarrier, FBarrierPoint> typed(barrier.get());
    ASSERT_EQ(typed.First(), PtOK);
    ASSERT_NE(typed.GetFirstPoint(), nullptr);
    // Object 3, point 2, so x is 10 * 3 + 2 = 32.
    EXPECT_FLOAT_EQ(typed.GetSecondPoint()->x_.Value(), 32);
}

TEST_F(Iterators, AWalkSurvivesThePointListBeingMovedBetweenSteps) {
    PtHolder<FElevationLine> line(Object<FElevationLine, FNamedPoint>(1, 4));
    GSSSegIter it(line.get());
    ASSERT_EQ(it.First(), PtOK);
    // Positions count from 0, so this puts the list's own place on the last point, 14. An iterator
    // that went on from that place could not deliver 12-13 next.
    line->points_.Seek(3, PtSTART);  // someone else walks the list
    ASSERT_EQ(it.Next(), PtOK);
    EXPECT_EQ(Segment(it.GetFirstPoint(), it.GetSecondPoint()), "12-13");
    FPoint* p = nullptr;
    ASSERT_EQ(line->GetFirstPoint(p), PtOK);  // the object's own walk, in between
    // The point handed out by GetFirstPoint is given back through the object. Only the effect on
    // the iterator matters here, so its value is not looked at.
    line->ReleasePoint(p);
    ASSERT_EQ(it.Next(), PtOK);
    EXPECT_EQ(Segment(it.GetFirstPoint(), it.GetSecondPoint()), "13-14");
    EXPECT_EQ(it.Next(), kEndOfSet);
}

TEST_F(Iterators, SegmentsOfAWholeKindSkipObjectsWithTooFewPoints) {
    // The point counts 1, 4, 0 and 2 put a too short object before and between the usable ones.
    // The expected segments are therefore 3 from b and 1 from d.
    PtHolder<FRoadway> a(Object<FRoadway, FRoadPoint>(1, 1));
    PtHolder<FRoadway> b(Object<FRoadway, FRoadPoint>(2, 4));
    PtHolder<FRoadway> c(Object<FRoadway, FRoadPoint>(3, 0));
    PtHolder<FRoadway> d(Object<FRoadway, FRoadPoint>(4, 2));
    FRoadwayAllSet roads(&db_);
    AllSetSegIter<PtBase, FRoadwayAllSet, FRoadway, FRoadPoint> it(&roads);
    ASSERT_EQ(it.First(), PtOK);
    // First already has to step over a, whose single point makes no segment.
    EXPECT_EQ(it.GetObject(), b.get());  // on the second object's first segment
    EXPECT_EQ(it.Flag(), 1);
    EXPECT_EQ(Segments(it), (Strings{"*21-22", "22-23", "23-24", "*41-42"}));
    EXPECT_EQ(it.Status(), kEndOfSet);

    // Zones among the attenuators add their closing segments.
    PtHolder<FTreeZone> zone(Object<FTreeZone, FNamedPoint>(5, 3));
    FAttenuatorAllSet all(&db_);
    GASSegIter every(&all);
    // This set spans more than one kind. The roadways b and d give the same segments as before,
    // and the closed zone follows with three, the last one from 53 back to 51.
    EXPECT_EQ(Segments(every),
              (Strings{"*21-22", "22-23", "23-24", "*41-42", "*51-52", "52-53", "53-51"}));
}

TEST_F(Iterators, AKindWithoutSegmentsEndsAtOnce) {
    PtHolder<FBuilding> a(Object<FBuilding, FNamedPoint>(1, 1));
    PtHolder<FBuilding> b(Object<FBuilding, FNamedPoint>(2, 0));
    FBuildingAllSet rows(&db_);
    GASSegIter it(&rows);
    // Three different reasons for an empty walk follow: objects that are all too short, a kind
    // without objects, and no set at all. None of them leaves an object behind to look at in the
    // first case.
    EXPECT_EQ(it.First(), kEndOfSet);
    EXPECT_EQ(it.GetObject(), nullptr);
    FGroundZoneAllSet empty(&db_);
    GASSegIter none(&empty);
    EXPECT_EQ(none.First(), kEndOfSet);
    GASSegIter noSet(nullptr);
    EXPECT_EQ(noSet.First(), kEndOfSet);
}

TEST_F(Iterators, AssignmentTakesOverThePlaceOfAMember) {
    PtHolder<FRoadway> a(Object<FRoadway, FRoadPoint>(1, 3));
    PtHolder<FRoadway> b(Object<FRoadway, FRoadPoint>(2, 3));
    FRoadwayAllSet roads(&db_);
    GASSegIter outer(&roads);
    ASSERT_EQ(outer.First(), PtOK);
    // Roadway 1 has only two segments, so the second Next crosses over to the first segment of
    // roadway 2.
    ASSERT_EQ(outer.Next(), PtOK);  // 12-13
    ASSERT_EQ(outer.Next(), PtOK);  // 21-22

    // An inner walk over another set of the same run starts where outer stands.
    FAttenuatorAllSet attenuators(&db_);
    GASSegIter inner(&attenuators);
    // The place is taken over, not shared: inner goes on through its own set from segment 21-22,
    // and its steps do not move outer. Roadway 2 is the last object, so one more segment is left
    // before the end.
    inner = outer;
    ASSERT_EQ(inner.Status(), PtOK);
    EXPECT_EQ(inner.GetObject(), b.get());
    EXPECT_EQ(Segment(inner.GetFirstPoint(), inner.GetSecondPoint()), "21-22");
    ASSERT_EQ(inner.Next(), PtOK);
    EXPECT_EQ(Segment(inner.GetFirstPoint(), inner.GetSecondPoint()), "22-23");
    EXPECT_EQ(inner.Next(), kEndOfSet);
    // The outer walk is where it was.
    EXPECT_EQ(Segment(outer.GetFirstPoint(), outer.GetSecondPoint()), "21-22");
    ASSERT_EQ(outer.Next(), PtOK);
    EXPECT_EQ(Segment(outer.GetFirstPoint(), outer.GetSecondPoint()), "22-23");

    // An object the set does not hold: only the status changes.
    PtHolder<FGroundZone> zone(Object<FGroundZone, FNamedPoint>(3, 3));
    FGroundZoneAllSet zones(&db_);
    GASSegIter onZone(&zones);
    ASSERT_EQ(onZone.First(), PtOK);
    GASSegIter onRoads(&roads);
    ASSERT_EQ(onRoads.First(), PtOK);
    onRoads = onZone;
    // After a failed assignment the iterator still returns its former object, a. Code that assigns
    // iterators must look at the status, because a non-null object does not prove that the place
    // was found.
    EXPECT_EQ(onRoads.Status(), kEndOfSet);
    EXPECT_EQ(onRoads.GetObject(), a.get());
}

TEST_F(Iterators, PointWalksSkipObjectsWithoutPoints) {
    PtHolder<FReceiver> r1(Object<FReceiver, FPoint>(1, 1));
    PtHolder<FReceiver> r2(Object<FReceiver, FPoint>(2, 0));
    PtHolder<FReceiver> r3(Object<FReceiver, FPoint>(3, 1));
    // Negative: the first point of an object (flag 1).
    AllSetPntIter<PtBase, FReceiverAllSet, FReceiver, FPoint> all(&db_);
    // The second receiver has no points and adds nothing to the result.
    EXPECT_EQ(Points(all), (std::vector<int>{-11, -31}));
    EXPECT_EQ(all.Status(), kEndOfSet);

    PtHolder<FContourZone> zone(Object<FContourZone, FPoint>(4, 3));
    GASPntIter zones(new FContourZoneAllSet(&db_));
    EXPECT_EQ(Points(zones), (std::vector<int>{-41, 42, 43}));  // each point once

    FReceiverOnDemandLSet list;
    list.Append(r2.get());
    list.Append(r3.get());
    list.Append(r1.get());
    MultiSetPntIter<FReceiverOnDemandLSet, FReceiver, FPoint> listed(&list);
    // The order is that of the list, not that of creation: r2 is passed over, then r3 gives -31
    // and r1 gives -11.
    EXPECT_EQ(Points(listed), (std::vector<int>{-31, -11}));
    ASSERT_EQ(listed.First(), PtOK);
    EXPECT_EQ(listed.GetObject(), r3.get());
}

TEST_F(Iterators, FirstPointsOfAList) {
    PtHolder<TLReceiver> a(Object<TLReceiver, FPoint>(1, 1));
    PtHolder<TLReceiver> b(Object<TLReceiver, FPoint>(2, 0));
    PtHolder<TLReceiver> c(Object<TLReceiver, FPoint>(3, 1));
    TLReceiverOnDemandLSet list;
    for (TLReceiver* r : {a.get(), b.get(), c.get()}) list.Append(r);
    MultiSetSinglePntIter<TLReceiverOnDemandLSet, TLReceiver, FPoint> it(&list);
    EXPECT_EQ(Points(it), (std::vector<int>{-11, -31}));

    // The list moved by someone else between two steps.
    ASSERT_EQ(it.First(), PtOK);
    // Position 2 is c, the last entry, so a step from the list's own place would run off the end.
    // The iterator steps from a instead, passes over the empty b and arrives at c.
    list.Seek(2, PtSTART);
    ASSERT_EQ(it.Next(), PtOK);
    EXPECT_EQ(it.GetObject(), c.get());
    EXPECT_EQ(it.Next(), kEndOfSet);
}

TEST_F(Iterators, SegmentsOfTheSurfacesOfAList) {
    PtHolder<TLSurface> s1(Object<TLSurface, TLSurfacePoint>(1, 3));
    PtHolder<TLSurface> s2(Object<TLSurface, TLSurfacePoint>(2, 2));
    TLSurfaceOnDemandLSet list;
    list.Append(s1.get());
    list.Append(s2.get());
    MultiSetSegIter<TLSurfaceOnDemandLSet, TLSurface, TLSurfacePoint> it(&list);
    EXPECT_EQ(Segments(it), (Strings{"*11-12", "12-13", "*21-22"}));
    ASSERT_EQ(it.First(), PtOK);
    EXPECT_NE(it.GetFirstPoint(), nullptr);  // typed as surface points
    // The list now stands on s2, but the walk is still in s1. The first Next must give 12-13
    // there, and only the second one moves to s2.
    list.Seek(1, PtSTART);
    ASSERT_EQ(it.Next(), PtOK);
    ASSERT_EQ(it.Next(), PtOK);
    EXPECT_EQ(it.GetObject(), s2.get());
}

TEST_F(Iterators, BarrierDesignSegmentsSkipASinglePointBarrier) {
    PtHolder<FBarrier> b1(Object<FBarrier, FBarrierPoint>(1, 1));
    PtHolder<FBarrier> b2(Object<FBarrier, FBarrierPoint>(2, 3));
    PtHolder<FBarrier> b3(Object<FBarrier, FBarrierPoint>(3, 2));
    PtHolder<FBarrierDesign> design(Make<FBarrierDesign>());
    for (FBarrier* b : {b1.get(), b2.get(), b3.get()}) {
        // A design holds its barriers through wrappers. Each wrapper is assigned and stored before
        // it is appended, and the local holder then lets go of it.
        PtHolder<FBarrierWrapper> w(new FBarrierWrapper(b));
        ASSERT_EQ(w->Assign(&db_), PtOK);
        ASSERT_EQ(w->Store(), PtOK);
        ASSERT_EQ(design->wrappers_.Append(w.get()), PtOK);
    }
    FBarrierWrapSetSegIter it(&design->wrappers_);
    ASSERT_EQ(it.Status(), PtOK);  // positioned at construction
    // The constructor has already passed over b1, whose one point makes no segment.
    EXPECT_EQ(it.GetBarrier(), b2.get());
    EXPECT_EQ(it.Flag(), 1);
    EXPECT_EQ(Segments(it), (Strings{"*21-22", "22-23", "*31-32"}));
    // Release gives up the current place, so no barrier can be asked for afterwards.
    it.Release();
    EXPECT_EQ(it.GetBarrier(), nullptr);

    FBarrierWrapperOnDemandLSet none;
    FBarrierWrapSetSegIter empty(&none);
    // With an empty list the constructor finds nothing to stand on, and the end is reported
    // without a call of First.
    EXPECT_EQ(empty.Status(), kEndOfSet);
}

}  // namespace
}  // namespace vek::test
