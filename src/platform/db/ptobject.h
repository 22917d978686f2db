// ptobject.h — the base of every object the run database stores, and the class
// descriptors that name each persistent class, its parent and its schema.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/types.h"
#include "platform/db/ptstatus.h"
#include "platform/db/ptstring.h"

namespace vek {

class PtArchive;
class PtBase;
class PtObject;

using PtObjectId = std::int64_t;  // 0: no object
constexpr PtObjectId kNoObject = 0;
// Run-time objects take their ids from a range of their own, so that they can
// never be mistaken for (or reach) stored ones.
constexpr PtObjectId kFirstRuntimeId = PtObjectId{1} << 52;
inline bool IsRuntimeId(PtObjectId id) { return id >= kFirstRuntimeId; }

// How far a store or delete reaches: the object alone (flat), with the objects
// it refers to directly (shallow, deletes only), or everything it reaches (deep).
enum PtDepthMode : int16 { PtFLAT = 1, PtSHALLOW = 2, PtDEEP = 3 };

struct PtClassInfo {
    const char* name;
    const PtClassInfo* parent;  // null for PtObject itself
    uint16 version;             // raise when the class's stored fields change
    PtObject* (*factory)();     // null for abstract classes
    bool runtime;               // lives in memory only, never in the run's files

    bool IsA(const PtClassInfo& other) const;
};

template <class T>
PtObject* PtFactory() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
        return nullptr;
    else
        return new T();
}

// The program's list of persistent classes, handed to the database at open.
class PtClassList {
public:
    // Adds the class and, where missing, its parents.
    void Add(const PtClassInfo& info);
    const PtClassInfo* Find(const std::string& name) const;
    const std::vector<const PtClassInfo*>& Classes() const { return classes_; }

private:
    std::vector<const PtClassInfo*> classes_;
    std::map<std::string, const PtClassInfo*> byName_;
};

// Declares a persistent class: PT_CLASS(FRoadway, FAttenuator, 1) inside the class body.
#define PT_CLASS_IMPL(Class, Base, Version, Runtime)                                      \
public:                                                                                   \
    using PtParentClass [[maybe_unused]] = Base;                                          \
    static const ::vek::PtClassInfo& StaticClassInfo() {                                  \
        static const ::vek::PtClassInfo info{#Class, &Base::StaticClassInfo(), Version,   \
                                             &::vek::PtFactory<Class>, Runtime};          \
        return info;                                                                      \
    }                                                                                     \
    const ::vek::PtClassInfo& GetClassInfo() const override { return StaticClassInfo(); } \
                                                                                          \
private:
#define PT_CLASS(Class, Base, Version) \
    PT_CLASS_IMPL(Class, Base, Version, Base::StaticClassInfo().runtime)
// The root of a family of run-time classes.
#define PT_RUNTIME_CLASS(Class, Base, Version) PT_CLASS_IMPL(Class, Base, Version, true)

class PtObject {
public:
    PtObject() = default;
    // A copy is a new object: it belongs to no database until assigned.
    PtObject(const PtObject&) {}
    PtObject& operator=(const PtObject&) { return *this; }
    virtual ~PtObject();

    static const PtClassInfo& StaticClassInfo();
    virtual const PtClassInfo& GetClassInfo() const { return StaticClassInfo(); }

    // Declares the stored fields, base class first: every class calls its
    // base's Persist, then names its own fields in stored order.
    virtual void Persist(PtArchive& ar);

    // Called after the object's fields were loaded (or reloaded after an abort).
    virtual void Activate() {}

    // The object's name for lists and diagnostics.
    virtual void GetDisplayName(PtString& name) const;

    int16 Assign(PtBase* base);          // makes it an object of that database
    int16 Store(int16 depth = PtDEEP);   // writes it (at depth 0: durable at once)
    int16 Delete(int16 depth = PtFLAT);  // removes it from the database
    void Hold() { ++holds_; }
    // Drops one hold; the last one destroys the object.
    int16 Release();

    PtBase* GetBase() const { return base_; }
    PtObjectId GetId() const { return id_; }
    bool IsAssigned() const { return base_ != nullptr && id_ != kNoObject; }
    bool IsStored() const { return stored_; }
    bool IsDeleted() const { return deleted_; }
    int HoldCount() const { return holds_; }

private:
    friend class PtBase;
    PtBase* base_ = nullptr;
    PtObjectId id_ = kNoObject;
    int holds_ = 1;  // the creator's hold
    bool stored_ = false;
    bool deleted_ = false;
};

// Releases a loaded object at the end of a scope.
template <class T>
class PtHolder {
public:
    PtHolder() = default;
    explicit PtHolder(T* object) : object_(object) {}
    ~PtHolder() { reset(); }
    PtHolder(const PtHolder&) = delete;
    PtHolder& operator=(const PtHolder&) = delete;
    PtHolder(PtHolder&& other) noexcept : object_(other.release()) {}
    PtHolder& operator=(PtHolder&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    T*& out() {
        reset();
        return object_;
    }  // for calls that answer a loaded object
    T* release() {
        T* o = object_;
        object_ = nullptr;
        return o;
    }
    void reset(T* object = nullptr) {
        if (object_) object_->Release();
        object_ = object;
    }

private:
    T* object_ = nullptr;
};

}  // namespace vek
