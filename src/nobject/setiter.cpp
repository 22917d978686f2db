/*
 * Steps through the points of polyline objects, pairing neighbours into segments, and through the
 * objects of an all-set or list. The walks over several objects ask GObjectSource for an object,
 * load its first element, and move to the following object once a point read answers kEndOfSet;
 * another failure goes into the status and stops the walk. A segment's end point is handed on as
 * the start of the next one. Positions live in the collections and point lists themselves, so
 * GObjectSource and the object walks also note their own place. The status starts as kEndOfSet, so
 * Next does nothing until First has run.
 */
#include "nobject/setiter.h"

#include "nobject/barrdesn.h"

namespace vek {

namespace {

// The first point of an object's walk; clears the wrapped flag.
int16 LoadFirstPoint(FPolylineObject* object, int16& wrapped, FPoint*& point) {
    point = nullptr;
    wrapped = 0;
    FPointOnDemandLSet* points = object ? object->GetPoints() : nullptr;
    if (!points) return kEndOfSet;
    return points->Get(point, 0, PtSTART);
}

// The end point of the next segment. The iterator wraps by itself (not
// through the object's own point walk, which wraps too), so that a closed
// outline yields its closing segment exactly once.
int16 LoadSecondPoint(FPolylineObject* object, int16& wrapped, FPoint*& point) {
    // A closed outline with points 0, 1, 2 gives end points 1, 2 and then 0; the flag set with
    // that last one makes the following call answer kEndOfSet. An open outline stops after 2.
    point = nullptr;
    if (wrapped) return kEndOfSet;
    FPointOnDemandLSet* points = object ? object->GetPoints() : nullptr;
    if (!points) return kEndOfSet;
    const int16 st = points->Get(point, 1, PtCURRENT);
    if (st != kEndOfSet || !object->IsClosed()) return st;
    wrapped = 1;
    return points->Get(point, 0, PtSTART);
}

// Answers -1 when there is no object or point list, which RestorePointListPos takes as nothing to
// restore.
long PointListPos(FPolylineObject* object) {
    FPointOnDemandLSet* points = object ? object->GetPoints() : nullptr;
    return points ? points->GetPos() : -1;
}

// Puts the object's point list back where the walk left it, should someone
// else have moved it between two steps.
void RestorePointListPos(FPolylineObject* object, long pos) {
    FPointOnDemandLSet* points = object ? object->GetPoints() : nullptr;
    if (points && pos >= 0 && points->GetPos() != pos) points->Seek(pos, PtSTART);
}

// Takes over the caller's reference to a loaded object, which must not be null. On a class
// mismatch it is released here, so the caller has nothing to clean up and the holder keeps its old
// content.
template <class T>
int16 Adopt(PtObject* loaded, PtHolder<T>& holder) {
    T* typed = dynamic_cast<T*>(loaded);
    if (!typed) {
        loaded->Release();
        return PtErrWrongClass;
    }
    holder.reset(typed);
    return PtOK;
}

// The first object of the source (the next one after the first call).
template <class T>
int16 LoadNext(GObjectSource& source, bool& fromStart, PtHolder<T>& holder) {
    PtObject* loaded = nullptr;
    const int16 st = fromStart ? source.GetFirst(loaded) : source.GetNext(loaded);
    // Cleared through the reference even when the load fails, so a caller's loop that skips an
    // object goes on with the next one instead of starting over.
    fromStart = false;
    return st == PtOK ? Adopt(loaded, holder) : st;
}

}  // namespace

int16 GWrapIter::FirstPointOf(FPolylineObject* object, FPoint*& point) {
    return LoadFirstPoint(object, wrapped_, point);
}

int16 GWrapIter::SecondPointOf(FPolylineObject* object, FPoint*& point) {
    return LoadSecondPoint(object, wrapped_, point);
}

// --- object sources --------------------------------------------------------------

long GObjectSource::CurrentPos() const {
    if (set_) return set_->GetPos();
    return list_ ? list_->GetPos() : -1;
}

// Moves the set or list and loads the object found there. The remembered position changes only on
// success, so after a failed call it still names the object last delivered.
int16 GObjectSource::GetAt(long pos, PtSeekMode mode, PtObject*& object) {
    object = nullptr;
    int16 st = kEndOfSet;
    if (set_) {
        st = set_->GetMember(object, pos, mode);
    } else if (list_) {
        st = list_->Seek(pos, mode);
        if (st == PtOK) st = list_->At(list_->GetPos())->LoadObject(object);
    }
    if (st == PtOK) pos_ = CurrentPos();
    return st;
}

int16 GObjectSource::GetFirst(PtObject*& object) { return GetAt(0, PtSTART, object); }

// A relative step is right only while the collection still stands where this walk left it. With
// position 4 remembered and the collection moved to 9, the absolute seek goes to 5. Before any
// delivery the position is -1, and the seek goes to 0.
int16 GObjectSource::GetNext(PtObject*& object) {
    if (CurrentPos() == pos_ && pos_ >= 0) return GetAt(1, PtCURRENT, object);
    return GetAt(pos_ + 1, PtSTART, object);
}

// A list is searched by id, without loading its members or moving its position. A set has to be
// walked member by member, which leaves it standing on the match or wherever the walk ended.
int16 GObjectSource::Find(const PtObject* object, long& pos) {
    pos = -1;
    if (!object || IsEmpty()) return kEndOfSet;
    if (list_) {
        for (long i = 0; i < list_->GetNum(); ++i) {
            if (list_->At(i)->GetId() == object->GetId()) {
                pos = i;
                return PtOK;
            }
        }
        return kEndOfSet;
    }
    if (!object->GetClassInfo().IsA(set_->GetClass()) || object->GetBase() != set_->GetBase())
        return kEndOfSet;
    PtObject* member = nullptr;
    for (int16 st = set_->GetMember(member, 0, PtSTART); st == PtOK;
         st = set_->GetMember(member, 1, PtCURRENT)) {
        // Compared before the release, because the member pointer must not be relied on once its
        // reference is given up.
        const bool same = member == object;
        member->Release();
        if (same) {
            pos = set_->GetPos();
            return PtOK;
        }
    }
    return kEndOfSet;
}

// --- the segments of one object --------------------------------------------------

int16 GSSSegIter::First() {
    flag_ = 1;
    Release();
    if (!object_) return status_ = kEndOfSet;
    FPoint* p = nullptr;
    status_ = FirstPointOf(object_, p);
    first_.reset(p);
    if (status_ == PtOK) {
        status_ = SecondPointOf(object_, p);
        second_.reset(p);
    }
    pos_ = PointListPos(object_);
    return status_;
}

int16 GSSSegIter::Next() {
    if (status_ != PtOK) return status_;
    RestorePointListPos(object_, pos_);
    // Moves the reference from one holder to the other, so the shared point is neither loaded
    // again nor released in between.
    first_.reset(second_.release());
    FPoint* p = nullptr;
    status_ = SecondPointOf(object_, p);
    second_.reset(p);
    flag_ = status_ == kEndOfSet ? 1 : 0;
    pos_ = PointListPos(object_);
    return status_;
}

// Keeps the object pointer, status and position. With the end point gone, a later Next would have
// no start point to hand on, so begin again with First.
void GSSSegIter::Release() {
    first_.reset();
    second_.reset();
}

// --- walks over several objects -------------------------------------------------

template <class Base>
int16 GObjectWalk<Base>::First() {
    this->flag_ = 1;
    Release();
    if (source_.IsEmpty()) return this->status_ = kEndOfSet;
    NextObject(true);
    return this->status_;
}

// Release is virtual and so drops the derived walk's points as well as the object. It runs before
// the load, which means nothing is held once the source is exhausted.
template <class Base>
bool GObjectWalk<Base>::LoadNextObject(bool& fromStart) {
    Release();
    const int16 st = LoadNext(source_, fromStart, object_);
    if (st != PtOK) this->status_ = st;
    return st == PtOK;
}

// The flag is cleared first because NextObject sets it again when the walk crosses into another
// object. Likewise, the position saved here is replaced by the new object's.
template <class Base>
int16 GObjectWalk<Base>::EndStep(int16 st) {
    this->flag_ = 0;
    pos_ = PointListPos(object_.get());
    if (st == kEndOfSet)
        NextObject(false);
    else
        this->status_ = st;
    return this->status_;
}

// The member bodies are visible only in this source file, so each base class used with GObjectWalk
// needs its instantiation here; a further one would otherwise fail to link.
template class GObjectWalk<GIter>;
template class GObjectWalk<GWrapIter>;

// --- the segments of several objects ---------------------------------------------

int16 GObjectSegIter::Next() {
    if (status_ != PtOK) return status_;
    RestorePointListPos(object_.get(), pos_);
    first_.reset(second_.release());
    FPoint* p = nullptr;
    const int16 st = SecondPointOf(object_.get(), p);
    second_.reset(p);
    return EndStep(st);
}

// Objects that yield no segment are passed over by looping. When the source runs out,
// LoadNextObject has already set the status. A failed point read is not skipped: it becomes the
// status, with the object still held.
void GObjectSegIter::NextObject(bool fromStart) {
    flag_ = 1;
    while (LoadNextObject(fromStart)) {
        FPointOnDemandLSet* points = object_->GetPoints();
        if (!points || points->GetNum() < 2) continue;
        FPoint* p = nullptr;
        int16 st = FirstPointOf(object_.get(), p);
        first_.reset(p);
        if (st == PtOK) {
            st = SecondPointOf(object_.get(), p);
            second_.reset(p);
        }
        if (st == kEndOfSet) continue;
        status_ = st;
        pos_ = PointListPos(object_.get());
        return;
    }
}

void GObjectSegIter::Release() {
    first_.reset();
    second_.reset();
    object_.reset();
}

// An empty other walk has no object to find, so this one ends with kEndOfSet and keeps what it
// holds.
void GObjectSegIter::TakeOver(const GObjectSegIter& other) {
    long pos = -1;
    const int16 member = source_.Find(other.object_.get(), pos);
    if (member != PtOK) {
        status_ = member;
        return;
    }
    Release();
    source_.SetPos(pos);
    // Each holder gives up one reference when reset, so the objects now shared by both walks need
    // an additional one for this walk.
    auto holdAgain = [](PtObject* o) {
        if (o) o->Hold();
    };
    holdAgain(other.object_.get());
    holdAgain(other.first_.get());
    holdAgain(other.second_.get());
    object_.reset(other.object_.get());
    first_.reset(other.first_.get());
    second_.reset(other.second_.get());
    status_ = other.status_;
    flag_ = other.flag_;
    wrapped_ = other.wrapped_;
    // Both walks now step through the same object's point list; each restores its own saved
    // position before a step, so they can advance independently.
    pos_ = other.pos_;
}

// --- the points of several objects -----------------------------------------------

int16 GObjectPntIter::Next() {
    if (status_ != PtOK) return status_;
    point_.reset();
    if (firstOnly_) {
        NextObject(false);
        return status_;
    }
    RestorePointListPos(object_.get(), pos_);
    FPoint* p = nullptr;
    // Reads the list directly, without wrapping, so a closed object's first point is not delivered
    // twice. NextObject stops only on objects that have a point list, hence no null check.
    const int16 st = object_->GetPoints()->Get(p, 1, PtCURRENT);
    point_.reset(p);
    return EndStep(st);
}

// An object without points is passed over: it must not end the walk for the
// objects after it.
void GObjectPntIter::NextObject(bool fromStart) {
    flag_ = 1;
    while (LoadNextObject(fromStart)) {
        FPointOnDemandLSet* points = object_->GetPoints();
        if (!points) continue;
        FPoint* p = nullptr;
        const int16 st = points->Get(p, 0, PtSTART);
        if (st == kEndOfSet) continue;
        point_.reset(p);
        status_ = st;
        pos_ = PointListPos(object_.get());
        return;
    }
}

void GObjectPntIter::Release() {
    point_.reset();
    object_.reset();
}

// --- the segments of a barrier design's barriers ---------------------------------

FBarrierWrapSetSegIter::FBarrierWrapSetSegIter(FBarrierWrapperOnDemandLSet* wrappers)
    : source_(wrappers) {
    First();
}

// Uses Drop because Release would also call SegmentChanged, and by now the subclass part that
// overrides it has been destroyed.
FBarrierWrapSetSegIter::~FBarrierWrapSetSegIter() { Drop(); }

int16 FBarrierWrapSetSegIter::First() {
    flag_ = 1;
    Drop();
    if (source_.IsEmpty()) {
        status_ = kEndOfSet;
    } else {
        NextWrapper(true);
    }
    SegmentChanged();
    return status_;
}

// SegmentChanged runs after the status is settled, also on the step that ends the walk. Calls made
// after that return early without it.
int16 FBarrierWrapSetSegIter::Next() {
    if (status_ != PtOK) return status_;
    first_.reset(second_.release());
    const int16 st = StepSecond();
    flag_ = 0;
    if (st == kEndOfSet)
        NextWrapper(false);
    else
        status_ = st;
    SegmentChanged();
    return status_;
}

// The end point is adopted only on success. Otherwise second_ stays as the caller left it, which
// is empty, and a point of another class answers PtErrWrongClass.
int16 FBarrierWrapSetSegIter::StepSecond() {
    FPoint* p = nullptr;
    int16 st = LoadSecondPoint(barrier_.get(), wrapped_, p);
    if (st == PtOK) st = Adopt(p, second_);
    return st;
}

// Each round loads a wrapper and then the barrier it refers to. Failing to load either ends the
// walk, whereas a barrier without a segment only leads to the next round.
void FBarrierWrapSetSegIter::NextWrapper(bool fromStart) {
    flag_ = 1;
    for (;;) {
        Drop();
        int16 st = LoadNext(source_, fromStart, wrapper_);
        if (st == PtOK) {
            FBarrier* barrier = nullptr;
            st = wrapper_->barrier_.Get(barrier);
            barrier_.reset(barrier);
        }
        if (st != PtOK) {
            status_ = st;
            return;
        }
        if (barrier_->points_.GetNum() < 2) continue;
        FPoint* p = nullptr;
        st = LoadFirstPoint(barrier_.get(), wrapped_, p);
        if (st == PtOK) st = Adopt(p, first_);
        if (st == PtOK) st = StepSecond();
        if (st == kEndOfSet) continue;
        status_ = st;
        return;
    }
}

void FBarrierWrapSetSegIter::Release() {
    Drop();
    SegmentChanged();
}

void FBarrierWrapSetSegIter::Drop() {
    first_.reset();
    second_.reset();
    barrier_.reset();
    wrapper_.reset();
}

}  // namespace vek
