// ptref.h — references between stored objects. An on-demand reference keeps
// only the other object's id and loads it when asked; a plain reference loads
// and holds its object as long as the reference lives; an on-demand list is an
// ordered list of on-demand references with a current position.
#pragma once
#include <vector>

#include "platform/db/ptobject.h"

namespace vek {

enum PtSeekMode : int16 { PtSTART = 0, PtCURRENT = 1, PtEND = 2 };

// Moves the position in a list of `count` members as the lists' Seek does: to pos (PtSTART),
// by pos (PtCURRENT) or to pos counted from the last member (PtEND). 0, or kEndOfSet with the
// position -1 when the place lies outside the list.
int16 SeekListPosition(long& position, long count, long pos, PtSeekMode mode);

// What every reference shares: the id of the object and the database it lives in.
// An object that has no id yet (not assigned) is kept, held, until its owner is
// stored, and is then stored into the owner's database.
class PtRefBase {
public:
    PtRefBase() = default;
    PtRefBase(const PtRefBase& other);
    PtRefBase& operator=(const PtRefBase& other);
    virtual ~PtRefBase();

    PtObjectId GetId() const;
    bool IsEmpty() const { return GetId() == kNoObject && !pending_; }
    PtBase* GetBase() const { return base_; }
    void Clear();

    // Loads the object (held; the caller releases it).
    int16 LoadObject(PtObject*& out) const;
    // The object when it is in memory already, else null; no hold is taken.
    PtObject* Peek() const;

    // Internal: set up by the database when the owner is read or stored.
    void Bind(PtBase* base, PtObjectId id);
    int16 Resolve(PtBase* ownerBase);  // stores a pending object, takes its id
    virtual void Loaded() {}           // after reading: plain references load here

    friend bool operator==(const PtRefBase& a, const PtRefBase& b) {
        return a.GetId() == b.GetId() && a.pending_ == b.pending_;
    }

protected:
    void SetObject(PtObject* object);

private:
    friend class PtListBase;
    PtBase* base_ = nullptr;
    PtObjectId id_ = kNoObject;
    PtObject* pending_ = nullptr;  // held until it has an id
};

template <class T>
class PtOnDemand : public PtRefBase {
public:
    PtOnDemand() = default;
    explicit PtOnDemand(T* object) { SetObject(object); }
    PtOnDemand& operator=(T* object) {
        SetObject(object);
        return *this;
    }
    void SetReference(T* object) { SetObject(object); }

    // Loads the object; the caller releases it (object->Release() or a PtHolder).
    int16 Get(T*& out) const {
        out = nullptr;
        PtObject* o = nullptr;
        if (const int16 st = LoadObject(o); st != PtOK) return st;
        out = dynamic_cast<T*>(o);
        if (!out) {
            o->Release();
            return PtErrWrongClass;
        }
        return PtOK;
    }
};

// A reference whose object is loaded with the owner and held for the
// reference's lifetime.
template <class T>
class PtRef : public PtRefBase {
public:
    PtRef() = default;
    explicit PtRef(T* object) { Set(object); }
    PtRef(const PtRef& other) : PtRefBase(other) { Set(other.object_); }
    PtRef& operator=(const PtRef& other) {
        if (this != &other) {
            PtRefBase::operator=(other);
            Set(other.object_);
        }
        return *this;
    }
    ~PtRef() override { Drop(); }

    void Set(T* object) {
        if (object) object->Hold();
        Drop();
        object_ = object;
        SetObject(object);
    }
    T* Get() const { return object_; }

    void Loaded() override {
        Drop();
        PtObject* o = nullptr;
        if (LoadObject(o) == PtOK) {
            object_ = dynamic_cast<T*>(o);
            if (!object_) o->Release();
        }
    }

private:
    void Drop() {
        if (object_) object_->Release();
        object_ = nullptr;
    }
    T* object_ = nullptr;
};

// An ordered list of references with a current position (-1: none).
class PtListBase {
public:
    PtListBase() = default;
    PtListBase(const PtListBase& other) = default;
    PtListBase& operator=(const PtListBase& other) = default;
    virtual ~PtListBase() = default;

    long GetNum() const { return static_cast<long>(items_.size()); }
    long GetPos() const { return pos_; }
    // Positions the list; outside it answers kEndOfSet and leaves no position.
    int16 Seek(long pos, PtSeekMode mode = PtSTART);
    int16 Remove();  // the member at the current position; the position stays on the next one
    int16 RemoveAt(long pos);
    void Clear() {
        items_.clear();
        pos_ = -1;
    }
    // The reference at a position, without loading it.
    const PtRefBase* At(long pos) const;

    // Internal: the database reads, stores and binds the entries.
    std::vector<PtRefBase>& Items() { return items_; }

protected:
    int16 AppendObject(PtObject* object);
    int16 InsertObject(PtObject* object, long before);
    int16 FindObject(const PtObject* object);
    int16 LoadAt(long pos, PtSeekMode mode, PtObject*& out);
    // The members for reading their fields, in list order: one not yet stored as it is, one in
    // memory held, the others as copies of their stored rows, read several to a query (see
    // PtBase::ReadCopies). Answers PtOK or the status of the first member that cannot be
    // loaded, out then holding the members before it.
    int16 ReadMembersOf(std::vector<PtHolder<PtObject>>& out) const;

private:
    std::vector<PtRefBase> items_;
    long pos_ = -1;
};

template <class T>
class PtOnDemandLSet;

// The list of a class derives from the list of its base class, so that a
// roadway's list of road points can be walked wherever a list of points is
// expected. The typed members below hide the base's: through the derived list
// only its own class goes in or comes out.
template <class T>
struct PtListParent {
    using type = PtOnDemandLSet<typename T::PtParentClass>;
};
template <>
struct PtListParent<PtObject> {
    using type = PtListBase;
};

template <class T>
class PtOnDemandLSet : public PtListParent<T>::type {
public:
    int16 Append(T* object) { return this->AppendObject(object); }
    int16 Append(const PtOnDemand<T>& ref) {
        this->Items().push_back(ref);
        return PtOK;
    }
    // Inserts before the member at position before (at the end when before is past it).
    int16 Insert(T* object, long before) { return this->InsertObject(object, before); }
    int16 Remove(T* object) {
        if (const int16 st = this->FindObject(object); st != PtOK) return st;
        return PtListBase::Remove();
    }
    using PtListBase::Remove;
    // 0 and the list positioned on the member when the object is in the list.
    int16 Find(const T* object) { return this->FindObject(object); }

    // Seeks and loads the member there (held; hand it back with Unget).
    int16 Get(T*& out, long pos = 0, PtSeekMode mode = PtCURRENT) {
        out = nullptr;
        PtObject* o = nullptr;
        if (const int16 st = this->LoadAt(pos, mode, o); st != PtOK) return st;
        out = dynamic_cast<T*>(o);
        if (!out) {
            o->Release();
            return PtErrWrongClass;
        }
        return PtOK;
    }
    // Seeks and copies the reference there, without loading.
    int16 Get(PtOnDemand<T>& ref, long pos = 0, PtSeekMode mode = PtCURRENT) {
        if (const int16 st = this->Seek(pos, mode); st != PtOK) return st;
        static_cast<PtRefBase&>(ref) = this->Items()[static_cast<std::size_t>(this->GetPos())];
        return PtOK;
    }
    int16 Unget(T* object) { return object ? object->Release() : int16{PtErrBadArgument}; }
    // The members for reading their fields, without moving the position: for walks over every
    // member of a long list that only read (see ReadMembersOf). A member of another class
    // answers PtErrWrongClass.
    int16 ReadMembers(std::vector<PtHolder<T>>& out) const {
        out.clear();
        std::vector<PtHolder<PtObject>> read;
        const int16 st = this->ReadMembersOf(read);
        out.reserve(read.size());
        for (PtHolder<PtObject>& object : read) {
            T* member = dynamic_cast<T*>(object.get());
            if (!member) return PtErrWrongClass;
            out.emplace_back(static_cast<T*>(object.release()));
        }
        return st;
    }
};

}  // namespace vek
