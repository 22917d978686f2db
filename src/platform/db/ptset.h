// ptset.h — all-sets (every stored object of a class and its subclasses, in
// creation order) and queries on one member. A set follows the database: when
// objects come or go it re-reads its members and keeps its place, so that a
// walk that deletes the current member goes on with the next one.
#pragma once
#include <string>
#include <vector>

#include "platform/db/ptarchive.h"
#include "platform/db/ptbase.h"
#include "platform/db/ptref.h"

namespace vek {

class PtQuery {
public:
    enum Type : int16 { PtQueryNumber = 1, PtQueryString = 11 };
    enum Mode : int16 { PtEQ = 1, PtNE = 2, PtLT = 3, PtLE = 4, PtGT = 5, PtGE = 6 };

    // One condition per member, named by its number in the class's stored
    // order (0 first) or by its name ("name", "flows[2].volume").
    int16 SetCondition(int memberNumber, int16 type, int16 mode, const PtString& value);
    int16 SetCondition(const std::string& memberName, int16 type, int16 mode,
                       const PtString& value);
    void Clear() { conditions_.clear(); }

    // Compares captured members; the value is never part of any SQL text.
    bool Matches(const std::vector<PtArchive::Member>& members, int16* status) const;

private:
    struct Condition {
        int number = -1;
        std::string name;
        int16 type = PtQueryString;
        int16 mode = PtEQ;
        std::string value;
    };
    std::vector<Condition> conditions_;
};

class PtAllSetBase {
public:
    PtAllSetBase(PtBase* base, const PtClassInfo& cls) : base_(base), cls_(&cls) {}
    virtual ~PtAllSetBase() = default;

    long GetNum();
    long GetPos() const { return pos_; }
    // Positions the set; outside it answers kEndOfSet and leaves no position.
    int16 Seek(long pos, PtSeekMode mode = PtSTART);
    // Orders the set by one member (numbers by value, texts by character).
    int16 Sort(const std::string& memberName, bool ascending = true);
    int16 Sort(int memberNumber, bool ascending = true);
    PtBase* GetBase() const { return base_; }
    // The class whose objects (with those of its subclasses) the set holds.
    const PtClassInfo& GetClass() const { return *cls_; }
    // Seeks and loads the member there, whatever its class (held; the caller
    // releases it): for walks written once for sets of any class.
    int16 GetMember(PtObject*& out, long pos = 0, PtSeekMode mode = PtCURRENT) {
        return LoadAt(pos, mode, out);
    }

protected:
    int16 LoadAt(long pos, PtSeekMode mode, PtObject*& out);
    int16 RunQuery(const PtQuery& query, PtListBase& result);

private:
    int16 Refresh();
    int16 ApplySort();

    PtBase* base_;
    const PtClassInfo* cls_;
    std::vector<PtObjectId> ids_;
    bool loaded_ = false;
    std::uint64_t generation_ = 0;
    long pos_ = -1;
    PtObjectId current_ = kNoObject;
    std::string sortName_;
    int sortNumber_ = -1;
    bool sortAscending_ = true;
    bool sorted_ = false;
};

template <class T>
class PtAllSet : public PtAllSetBase {
public:
    explicit PtAllSet(PtBase* base) : PtAllSetBase(base, T::StaticClassInfo()) {}

    // Seeks and loads the member there (held; hand it back with Unget).
    int16 Get(T*& out, long pos = 0, PtSeekMode mode = PtCURRENT) {
        out = nullptr;
        PtObject* o = nullptr;
        if (const int16 st = LoadAt(pos, mode, o); st != PtOK) return st;
        out = dynamic_cast<T*>(o);
        if (!out) {
            o->Release();
            return PtErrWrongClass;
        }
        return PtOK;
    }
    int16 Unget(T* object) { return object ? object->Release() : int16{PtErrBadArgument}; }
    // The members that satisfy the query, as an on-demand list.
    int16 Query(const PtQuery& query, PtOnDemandLSet<T>& result) { return RunQuery(query, result); }
};

// Declares the companions of a persistent class: FRoadwayAllSet, FRoadwayQuery,
// FRoadwayOnDemand and FRoadwayOnDemandLSet.
#define PT_DECLARE_SETS(Class)                        \
    using Class##AllSet = ::vek::PtAllSet<Class>;     \
    using Class##Query = ::vek::PtQuery;              \
    using Class##OnDemand = ::vek::PtOnDemand<Class>; \
    using Class##OnDemandLSet = ::vek::PtOnDemandLSet<Class>

}  // namespace vek
