// inputgeo.h — the plan tests of the input checks: coincident points, points on
// segments, touching, crossing and folding segments, distances, and the tests of
// one segment against every segment of an object. Only x and y count, z where
// stated. Coordinates are equal within 1e-7 + 1e-7 |second operand|; the
// drawing-library tests inside use the absolute tolerance 1e-7.
#pragma once
#include <vector>

#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "platform/core/types.h"
#include "platform/db/ptobject.h"

namespace vek {

// x equal and y equal.
bool PointsCoincideXY(const FPoint& p, const FPoint& q);
// x, y and z equal.
bool PointsCoincideXYZ(const FPoint& p, const FPoint& q);
bool SameZ(const FPoint& p, const FPoint& q);
// The same segment in either direction, by PointsCoincideXYZ.
bool SegmentsCoincide(const FPoint& p1, const FPoint& q1, const FPoint& p2, const FPoint& q2);

// Where p lies on segment ab.
enum : int16 { kNotOnSegment = 0, kAtStart = 1, kAtEnd = 2, kInsideSegment = 3 };
int16 PointOnSegment(const FPoint& p, const FPoint& a, const FPoint& b);
bool PointInsideSegment(const FPoint& p, const FPoint& a, const FPoint& b);

// Segments ab and cd meet, ends included; parallel segments never touch here.
bool SegmentsTouch(const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d);
// cd meets ab at a point strictly inside ab.
bool SegmentCrossesInterior(const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d);
// They cross strictly inside at least one of them, or lie on one line and overlap.
bool SegmentsCross(const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d);
// The path p, q, r turns back on itself at q.
bool SegmentFoldsBack(const FPoint& p, const FPoint& q, const FPoint& r);
// Plan distance from p to segment ab.
double DistanceToSegment(const FPoint& p, const FPoint& a, const FPoint& b);

// True when p and q are one stored point (the database keeps one object per
// stored point, so this is identity).
inline bool SameStoredPoint(const FPoint* p, const FPoint* q) {
    return p == q || (p && q && p->GetId() != kNoObject && p->GetId() == q->GetId());
}

// The points of one object in walk order, as the checks see it. The loaded
// object and points belong to whoever made the shape (see FCheckObjects).
struct FCheckShape {
    FPolylineObject* object = nullptr;
    std::vector<FPoint*> points;
    bool closed = false;
    int16 type = kTypeNone;
    int16 traits = 0;

    // Consecutive point pairs, and the pair back to the first point when closed.
    int SegmentCount() const;
    const FPoint& Start(int segment) const { return *points[static_cast<std::size_t>(segment)]; }
    const FPoint& End(int segment) const;
    // The segment's end point is examined on this segment only: the last
    // segment of an open object. Every other end point begins the next segment
    // (a closed outline's last one ends at the first point, examined first).
    bool IsClosing(int segment) const { return !closed && segment == SegmentCount() - 1; }
};

// Segment ab touches some segment of the object (a segment of the object that
// begins at a is ab itself and is passed over), or folds back at a point it
// shares with one of them.
bool SegmentCrossesObject(const FCheckShape& shape, const FPoint& a, const FPoint& b);
// The same, with the object's segments meeting ab strictly inside ab.
bool ObjectCrossesSegmentInterior(const FCheckShape& shape, const FPoint& a, const FPoint& b);
// The same for an object walked point by point from the database; a database
// error is shown in the error box and the answer is false.
bool SegmentCrossesObject(FPolylineObject* object, const FPoint& a, const FPoint& b);

// Objects of one set with their points, loaded and held for the life of the
// list, in the set's order.
class FCheckObjects {
public:
    FCheckObjects() = default;
    FCheckObjects(const FCheckObjects&) = delete;
    FCheckObjects& operator=(const FCheckObjects&) = delete;

    // Loads every member of the set of T (and its subclasses) with its points.
    // A database error is shown with the module and line and ends the load;
    // the objects before it stay. Answers the error, or 0.
    template <class T>
    int16 Load(PtBase* base, TWindow* owner, const char* module, int line) {
        PtAllSet<T> set(base);
        return LoadSet<T>(set, owner, module, line);
    }
    // The same for the members of a list, in list order.
    template <class T>
    int16 LoadList(const PtOnDemandLSet<T>& list, TWindow* owner, const char* module, int line) {
        PtOnDemandLSet<T> walk = list;  // the list keeps its own position
        return LoadSet<T>(walk, owner, module, line);
    }
    // Adds one object with its points; 0 or the database error (nothing added).
    int16 Add(FPolylineObject* object);

    const std::vector<FCheckShape>& Shapes() const { return shapes_; }
    std::size_t Size() const { return shapes_.size(); }
    const FCheckShape& operator[](std::size_t i) const { return shapes_[i]; }

private:
    template <class T, class Set>
    int16 LoadSet(Set& set, TWindow* owner, const char* module, int line) {
        const long count = set.GetNum();
        for (long i = 0; i < count; ++i) {
            T* object = nullptr;
            int16 st = set.Get(object, i, PtSTART);
            if (st == PtOK) {
                st = Add(object);
                object->Release();  // Add keeps a hold of its own
            }
            if (st == kEndOfSet) break;
            if (st != PtOK) return Fail(st, owner, module, line);
        }
        return PtOK;
    }
    int16 Fail(int16 status, TWindow* owner, const char* module, int line);

    std::vector<FCheckShape> shapes_;
    std::vector<PtHolder<PtObject>> held_;
};

}  // namespace vek
