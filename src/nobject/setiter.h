// setiter.h — walks over the points and segments of the run's objects: of one
// object, of every object of an all-set and of every object of an on-demand
// list. A segment is the stretch between two consecutive points; a closed
// outline adds its closing segment from the last point back to the first.
//
// Every iterator keeps the same status word: 0 while it stands on an element,
// kEndOfSet once the walk has ended, any other value the status of a failed
// database call (the caller shows it). The caller's loop:
//     for (it.First(); it.Status() == 0; it.Next()) { ... }
// Objects and points are loaded on demand and held while current.
#pragma once
#include <memory>

#include "nobject/fobject.h"
#include "platform/db/ptobject.h"
#include "platform/db/ptref.h"
#include "platform/db/ptset.h"

namespace vek {

class FBarrierWrapper;
using FBarrierWrapperOnDemandLSet = PtOnDemandLSet<FBarrierWrapper>;

class GIter {
public:
    virtual ~GIter() = default;
    int16 Status() const { return status_; }
    // In walks over several objects: 1 on the first element of each object.
    int16 Flag() const { return flag_; }

protected:
    int16 status_ = kEndOfSet;
    int16 flag_ = 0;
};

// The segment walks: a closed object's closing segment is delivered once and
// then sets the wrapped flag.
class GWrapIter : public GIter {
public:
    int16 Wrapped() const { return wrapped_; }

protected:
    // Positions the object's point list on its first point and loads it; a
    // new object's walk begins unwrapped.
    int16 FirstPointOf(FPolylineObject* object, FPoint*& point);
    // The end point of the next segment: the next point of the list, or for a
    // closed object at the end of its list its first point once more.
    int16 SecondPointOf(FPolylineObject* object, FPoint*& point);

    int16 wrapped_ = 0;
};

// Where a walk over several objects takes them from: an all-set or an
// on-demand list, neither owned. The walk remembers where it stood, so that a
// set or list moved by someone else between two steps does not lose its place.
class GObjectSource {
public:
    GObjectSource() = default;
    explicit GObjectSource(PtAllSetBase* set) : set_(set) {}
    explicit GObjectSource(PtListBase* list) : list_(list) {}

    bool IsEmpty() const { return !set_ && !list_; }
    // Loads the first object; then the one after the position last delivered.
    int16 GetFirst(PtObject*& object);
    int16 GetNext(PtObject*& object);
    long GetPos() const { return pos_; }
    // The position of an object in the set or list (kEndOfSet: not a member).
    int16 Find(const PtObject* object, long& pos);
    void SetPos(long pos) { pos_ = pos; }

private:
    int16 GetAt(long pos, PtSeekMode mode, PtObject*& object);
    long CurrentPos() const;

    PtAllSetBase* set_ = nullptr;
    PtListBase* list_ = nullptr;
    long pos_ = -1;  // of the object last delivered
};

// What the walks over several objects share: the source, the object held and
// its point list's place. First begins on the first element of the first
// object that has one; a step that ends an object's elements moves on to the
// next object that has one.
template <class Base>
class GObjectWalk : public Base {
public:
    int16 First();
    // Lets go of everything held (before the caller changes or deletes objects).
    virtual void Release() = 0;

    FPolylineObject* GetObject() const { return object_.get(); }

protected:
    explicit GObjectWalk(GObjectSource source) : source_(source) {}
    // Moves on to the first object from here that yields an element.
    virtual void NextObject(bool fromStart) = 0;
    // Lets go of everything held and loads the source's next object (its first
    // with fromStart); false, with the status set, once there is none.
    bool LoadNextObject(bool& fromStart);
    // Ends a step inside the current object that answered st: at the end of
    // its elements the walk moves on to the next object.
    int16 EndStep(int16 st);

    GObjectSource source_;
    PtHolder<FPolylineObject> object_;
    long pos_ = -1;  // of the object's point list after the last step
};

// The segments of one object (not owned). The flag is 1 after First and once
// the last segment has been passed, 0 in between.
class GSSSegIter : public GWrapIter {
public:
    explicit GSSSegIter(FPolylineObject* object) : object_(object) {}

    int16 First();
    int16 Next();
    void Release();

    FPolylineObject* GetObject() const { return object_; }
    FPoint* GetFirstPoint() const { return first_.get(); }
    FPoint* GetSecondPoint() const { return second_.get(); }

private:
    FPolylineObject* object_;
    PtHolder<FPoint> first_;
    PtHolder<FPoint> second_;
    long pos_ = -1;  // of the point list after the last step
};

// The segments of every object of a set or list, objects with fewer than two
// points skipped; the flag is 1 on each object's first segment.
class GObjectSegIter : public GObjectWalk<GWrapIter> {
public:
    int16 Next();
    void Release() override;

    FPoint* GetFirstPoint() const { return first_.get(); }
    FPoint* GetSecondPoint() const { return second_.get(); }

protected:
    explicit GObjectSegIter(GObjectSource source) : GObjectWalk(source) {}
    GObjectSegIter(const GObjectSegIter&) = delete;
    // Takes over the other's place when its current object is a member of this
    // walk's set or list; otherwise only the status changes (kEndOfSet).
    void TakeOver(const GObjectSegIter& other);

private:
    void NextObject(bool fromStart) override;

    PtHolder<FPoint> first_;
    PtHolder<FPoint> second_;
};

// Over an all-set (not owned).
class GASSegIter : public GObjectSegIter {
public:
    explicit GASSegIter(PtAllSetBase* set) : GObjectSegIter(GObjectSource(set)) {}
    GASSegIter& operator=(const GASSegIter& other) {
        if (this != &other) TakeOver(other);
        return *this;
    }
};

// Over an on-demand list (not owned).
class GMSSegIter : public GObjectSegIter {
public:
    explicit GMSSegIter(PtListBase* list) : GObjectSegIter(GObjectSource(list)) {}
};

// The points of every object of a set or list; objects without points are
// skipped; the flag is 1 on each object's first point. With firstOnly, only
// the first point of each object.
class GObjectPntIter : public GObjectWalk<GIter> {
public:
    int16 Next();
    void Release() override;

    FPoint* GetPoint() const { return point_.get(); }

protected:
    GObjectPntIter(GObjectSource source, bool firstOnly)
        : GObjectWalk(source), firstOnly_(firstOnly) {}
    GObjectPntIter(const GObjectPntIter&) = delete;
    GObjectPntIter& operator=(const GObjectPntIter&) = delete;

private:
    void NextObject(bool fromStart) override;

    bool firstOnly_;
    PtHolder<FPoint> point_;
};

// Over an all-set, which the iterator owns and deletes.
class GASPntIter : public GObjectPntIter {
public:
    explicit GASPntIter(PtAllSetBase* set) : GObjectPntIter(GObjectSource(set), false), set_(set) {}
    ~GASPntIter() override { Release(); }

private:
    std::unique_ptr<PtAllSetBase> set_;
};

// Over an on-demand list (not owned).
class GMSPntIter : public GObjectPntIter {
public:
    explicit GMSPntIter(PtListBase* list) : GObjectPntIter(GObjectSource(list), false) {}
};

// The first point of each object of an on-demand list (not owned).
class GMSSPntIter : public GObjectPntIter {
public:
    explicit GMSSPntIter(PtListBase* list) : GObjectPntIter(GObjectSource(list), true) {}
};

// The segments of the barriers of a barrier design's wrapper list (not owned),
// barrier after barrier; barriers with fewer than two points are skipped. It
// positions itself on the first segment when constructed. A subclass that
// keeps a segment record of its own rebuilds it in SegmentChanged (and calls
// it once in its own constructor).
class FBarrierWrapSetSegIter : public GIter {
public:
    explicit FBarrierWrapSetSegIter(FBarrierWrapperOnDemandLSet* wrappers);
    ~FBarrierWrapSetSegIter() override;
    FBarrierWrapSetSegIter(const FBarrierWrapSetSegIter&) = delete;
    FBarrierWrapSetSegIter& operator=(const FBarrierWrapSetSegIter&) = delete;

    int16 First();
    int16 Next();
    void Release();

    FBarrierWrapper* GetWrapper() const { return wrapper_.get(); }
    FBarrier* GetBarrier() const { return barrier_.get(); }
    FBarrierPoint* GetFirstPoint() const { return first_.get(); }
    FBarrierPoint* GetSecondPoint() const { return second_.get(); }

protected:
    // After every move, and with both points null after a release.
    virtual void SegmentChanged() {}

private:
    // Moves on to the first wrapper from here whose barrier yields a segment.
    void NextWrapper(bool fromStart);
    void Drop();  // lets go of everything held
    int16 StepSecond();

    GObjectSource source_;
    PtHolder<FBarrierWrapper> wrapper_;
    PtHolder<FBarrier> barrier_;
    PtHolder<FBarrierPoint> first_;
    PtHolder<FBarrierPoint> second_;
    int16 wrapped_ = 0;
};

// --- typed adapters ----------------------------------------------------------------

// A walk that answers its objects and points as the caller's classes: a point walk its point, a
// segment walk its two points (a getter the walk lacks is never instantiated).
template <class Walk, class Obj, class Pnt>
class TypedIter : public Walk {
public:
    using Walk::Walk;
    Obj* GetObject() const { return dynamic_cast<Obj*>(Walk::GetObject()); }
    Pnt* GetPoint() const { return dynamic_cast<Pnt*>(Walk::GetPoint()); }
    Pnt* GetFirstPoint() const { return dynamic_cast<Pnt*>(Walk::GetFirstPoint()); }
    Pnt* GetSecondPoint() const { return dynamic_cast<Pnt*>(Walk::GetSecondPoint()); }
};

template <class Obj, class Pnt>
class SingleSetSegIter : public TypedIter<GSSSegIter, Obj, Pnt> {
public:
    explicit SingleSetSegIter(Obj* object) : TypedIter<GSSSegIter, Obj, Pnt>(object) {}
};

template <class Base, class Set, class Obj, class Pnt>
class AllSetSegIter : public TypedIter<GASSegIter, Obj, Pnt> {
public:
    explicit AllSetSegIter(Set* set) : TypedIter<GASSegIter, Obj, Pnt>(set) {}
};

// Makes its own all-set on the database, and deletes it.
template <class Base, class Set, class Obj, class Pnt>
class AllSetPntIter : public TypedIter<GASPntIter, Obj, Pnt> {
public:
    explicit AllSetPntIter(Base* base) : TypedIter<GASPntIter, Obj, Pnt>(new Set(base)) {}
};

template <class List, class Obj, class Pnt>
class MultiSetPntIter : public TypedIter<GMSPntIter, Obj, Pnt> {
public:
    explicit MultiSetPntIter(List* list) : TypedIter<GMSPntIter, Obj, Pnt>(list) {}
};

template <class List, class Obj, class Pnt>
class MultiSetSinglePntIter : public TypedIter<GMSSPntIter, Obj, Pnt> {
public:
    explicit MultiSetSinglePntIter(List* list) : TypedIter<GMSSPntIter, Obj, Pnt>(list) {}
};

template <class List, class Obj, class Pnt>
class MultiSetSegIter : public TypedIter<GMSSegIter, Obj, Pnt> {
public:
    explicit MultiSetSegIter(List* list) : TypedIter<GMSSegIter, Obj, Pnt>(list) {}
};

}  // namespace vek
