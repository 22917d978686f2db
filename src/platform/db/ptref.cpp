/*
 * Keeps a counted reference in one of two states: a held object without an id, in pending_, or a
 * database and id looked up on demand. SetObject and Bind choose the state, and Resolve turns the
 * first into the second once the owner's database is known. Lists are vectors of such references
 * plus a position, which finding, inserting and removing keep in step with the members. Loading
 * from a list seeks first, then asks the reference there for its object.
 */
#include "platform/db/ptref.h"

#include "platform/db/ptbase.h"

namespace vek {

// Each copy takes its own hold on the pending object, because each destructor gives one back.
PtRefBase::PtRefBase(const PtRefBase& other)
    : base_(other.base_), id_(other.id_), pending_(other.pending_) {
    if (pending_) pending_->Hold();
}

PtRefBase& PtRefBase::operator=(const PtRefBase& other) {
    if (this == &other) return *this;
    if (other.pending_) other.pending_->Hold();
    if (pending_) pending_->Release();
    base_ = other.base_;
    id_ = other.id_;
    pending_ = other.pending_;
    return *this;
}

PtRefBase::~PtRefBase() {
    if (pending_) pending_->Release();
}

// A pending object may have been assigned through another reference meanwhile, so its own id goes
// before id_, which SetObject left at kNoObject.
PtObjectId PtRefBase::GetId() const {
    if (pending_ && pending_->IsAssigned()) return pending_->GetId();
    return id_;
}

void PtRefBase::Clear() {
    if (pending_) pending_->Release();
    pending_ = nullptr;
    id_ = kNoObject;
}

void PtRefBase::SetObject(PtObject* object) {
    if (object && !object->IsAssigned()) {
        // Held before the old one is released, since both may be the same object and that release
        // could drop its last hold.
        object->Hold();
        if (pending_) pending_->Release();
        pending_ = object;
        id_ = kNoObject;
        base_ = nullptr;
        return;
    }
    if (pending_) pending_->Release();
    pending_ = nullptr;
    id_ = object ? object->GetId() : kNoObject;
    base_ = object ? object->GetBase() : nullptr;
}

void PtRefBase::Bind(PtBase* base, PtObjectId id) {
    if (pending_) pending_->Release();
    pending_ = nullptr;
    base_ = base;
    id_ = id;
}

// A reference without a pending object takes the owner's database only when it has an id but no
// database. If Assign fails the object stays pending, so a later call can try again.
int16 PtRefBase::Resolve(PtBase* ownerBase) {
    if (!pending_) {
        if (!base_ && id_ != kNoObject) base_ = ownerBase;
        return PtOK;
    }
    if (!pending_->IsAssigned())
        if (const int16 st = pending_->Assign(ownerBase); st != PtOK) return st;
    PtObject* object = pending_;
    pending_ = nullptr;
    id_ = object->GetId();
    base_ = object->GetBase();
    // Released last, as this may be the final hold and the id and database are read from the
    // object first.
    object->Release();
    return PtOK;
}

int16 PtRefBase::LoadObject(PtObject*& out) const {
    out = nullptr;
    if (pending_) {
        pending_->Hold();
        out = pending_;
        return PtOK;
    }
    if (id_ == kNoObject) return PtErrNotFound;
    if (!base_) return PtErrNotAssigned;
    return base_->Load(id_, out);
}

PtObject* PtRefBase::Peek() const {
    if (pending_) return pending_;
    return base_ ? base_->Peek(id_) : nullptr;
}

// With 5 members, PtEND and pos 0 give 4, while pos 1 gives 5, which is outside. From position -1,
// PtCURRENT with 1 reaches the first member, so a walk can start without a position.
int16 SeekListPosition(long& position, long count, long pos, PtSeekMode mode) {
    long target = pos;
    if (mode == PtCURRENT)
        target = position + pos;
    else if (mode == PtEND)
        target = count - 1 + pos;
    if (target < 0 || target >= count) {
        position = -1;
        return kEndOfSet;
    }
    position = target;
    return PtOK;
}

int16 PtListBase::Seek(long pos, PtSeekMode mode) {
    return SeekListPosition(pos_, GetNum(), pos, mode);
}

int16 PtListBase::Remove() {
    if (pos_ < 0 || pos_ >= GetNum()) return kEndOfSet;
    items_.erase(items_.begin() + pos_);
    if (pos_ >= GetNum()) pos_ = -1;
    return PtOK;
}

int16 PtListBase::RemoveAt(long pos) {
    if (const int16 st = Seek(pos, PtSTART); st != PtOK) return st;
    return Remove();
}

const PtRefBase* PtListBase::At(long pos) const {
    if (pos < 0 || pos >= GetNum()) return nullptr;
    return &items_[static_cast<std::size_t>(pos)];
}

namespace {
// SetObject is protected, so a local subclass calls it. Returning copies the base part, which
// takes its own hold before the temporary gives up the first.
PtRefBase RefTo(PtObject* object) {
    struct Setter : PtRefBase {
        explicit Setter(PtObject* o) { SetObject(o); }
    };
    return Setter(object);
}
}  // namespace

int16 PtListBase::AppendObject(PtObject* object) {
    if (!object) return PtErrBadArgument;
    items_.push_back(RefTo(object));
    return PtOK;
}

int16 PtListBase::InsertObject(PtObject* object, long before) {
    if (!object) return PtErrBadArgument;
    if (before < 0) before = 0;
    if (before > GetNum()) before = GetNum();
    items_.insert(items_.begin() + before, RefTo(object));
    // The current member stays current: at position 2, inserting before 1 moves it to 3.
    if (pos_ >= before) ++pos_;
    return PtOK;
}

int16 PtListBase::FindObject(const PtObject* object) {
    if (!object) return PtErrBadArgument;
    for (long i = 0; i < GetNum(); ++i) {
        const PtRefBase& r = items_[static_cast<std::size_t>(i)];
        // Unassigned objects have no id to compare, so they match by address.
        const bool same = object->IsAssigned() ? r.GetId() == object->GetId() : r.Peek() == object;
        if (same) {
            pos_ = i;
            return PtOK;
        }
    }
    return kEndOfSet;
}

int16 PtListBase::LoadAt(long pos, PtSeekMode mode, PtObject*& out) {
    out = nullptr;
    if (const int16 st = Seek(pos, mode); st != PtOK) return st;
    return items_[static_cast<std::size_t>(pos_)].LoadObject(out);
}

int16 PtListBase::ReadMembersOf(std::vector<PtHolder<PtObject>>& out) const {
    out.clear();
    // The members read from their rows: stored ones of the first member's database that are
    // not in memory. Every other member loads as it always does.
    PtBase* base = nullptr;
    std::vector<PtObjectId> ids;
    std::vector<bool> copied(items_.size(), false);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const PtRefBase& r = items_[i];
        if (r.pending_ || r.id_ == kNoObject || !r.base_) continue;
        if (!base) base = r.base_;
        if (r.base_ != base || base->Peek(r.id_)) continue;
        ids.push_back(r.id_);
        copied[i] = true;
    }
    std::vector<PtHolder<PtObject>> copies;
    const int16 copiesStatus = base ? base->ReadCopies(ids, copies) : int16{PtOK};
    out.reserve(items_.size());
    std::size_t next = 0;
    // Merges the copies back into list order. For a pending A, unloaded B, in-memory C and
    // unloaded D, ids is {B, D}; if only B's copy came back, out ends as A, B, C and the status of
    // ReadCopies is returned.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (copied[i]) {
            if (next >= copies.size()) return copiesStatus;
            out.push_back(std::move(copies[next++]));
            continue;
        }
        PtObject* object = nullptr;
        if (const int16 st = items_[i].LoadObject(object); st != PtOK) return st;
        out.emplace_back(object);
    }
    return PtOK;
}

}  // namespace vek
