// fixtures.h — small persistent classes and a scratch run for the database tests.
#pragma once
#include <gtest/gtest.h>

#include "platform/db/ptbase.h"
#include "platform/db/ptref.h"
#include "platform/db/ptset.h"
#include "support/tempdir.h"

namespace vek::test {

// The smallest persistent record, with one number to tell objects apart.
class TTraffic : public PtObject {
    PT_CLASS(TTraffic, PtObject, 1)
public:
    int32 volume = 0;
    // The same list of fields serves storing and loading, so a member not named here does not
    // survive a reload. The base class part goes first.
    void Persist(PtArchive& ar) override {
        PtObject::Persist(ar);
        ar.Field("volume", volume);
    }
};

// A value embedded in its owner: it is no PtObject, has no id and cannot be held or loaded alone.
// Its Persist is called through the owner's Field.
struct TCoordinate {
    float value = 0;
    void Persist(PtArchive& ar) { ar.Field("value", value); }
};

class TPoint : public PtObject {
    PT_CLASS(TPoint, PtObject, 1)
public:
    int16 number = 0;
    TCoordinate x, y;
    void Persist(PtArchive& ar) override {
        PtObject::Persist(ar);
        ar.Field("number", number);
        ar.Field("x", x);
        ar.Field("y", y);
    }
};

// Exists to test objects of a subclass in sets and lists of TPoint. It persists the inherited
// fields through TPoint before its own.
class TNamedPoint : public TPoint {
    PT_CLASS(TNamedPoint, TPoint, 1)
public:
    PtString name = "point";
    void Persist(PtArchive& ar) override {
        TPoint::Persist(ar);
        ar.Field("name", name);
    }
    void GetDisplayName(PtString& out) const override { out = name; }
};

// Owns a list and a reference that load their objects on demand, so loading a line does not by
// itself bring in its points or traffic.
class TLine : public PtObject {
    PT_CLASS(TLine, PtObject, 1)
public:
    PtString name;
    double length = 0;
    PtOnDemandLSet<TPoint> points;
    PtOnDemand<TTraffic> traffic;
    // Counts Activate calls in this object and is not persisted: 1 after a load from the database,
    // 0 in a copy made by ReadCopies.
    int activations = 0;
    void Persist(PtArchive& ar) override {
        PtObject::Persist(ar);
        // Must stay the first field of this class: a query by member number uses 0 for the name.
        ar.Field("name", name);
        ar.Field("length", length);
        ar.Field("points", points);
        ar.Field("traffic", traffic);
    }
    void Activate() override { ++activations; }
    void GetDisplayName(PtString& out) const override { out = name; }
};

// A record whose referenced traffic is loaded with it and held while it lives.
class TPortion : public PtObject {
    PT_CLASS(TPortion, PtObject, 1)
public:
    PtRef<TTraffic> traffic;
    void Persist(PtArchive& ar) override {
        PtObject::Persist(ar);
        ar.Field("traffic", traffic);
    }
};

// A link of a chain of stored objects.
class TChain : public PtObject {
    PT_CLASS(TChain, PtObject, 1)
public:
    PtOnDemand<TChain> next;
    void Persist(PtArchive& ar) override {
        PtObject::Persist(ar);
        ar.Field("next", next);
    }
};

// A calculation's working record: memory only.
class TRunTime : public PtObject {
    PT_RUNTIME_CLASS(TRunTime, PtObject, 1)
public:
    double energy = 0;
    void Persist(PtArchive& ar) override {
        PtObject::Persist(ar);
        ar.Field("energy", energy);
    }
};

// Declared like a stored class, but its objects stay in memory because its base is a runtime
// class.
class TLeg : public TRunTime {
    PT_CLASS(TLeg, TRunTime, 1)
};

// The classes a test database knows; an object of a class not added here is refused by Assign.
// Built once, at the first call, and shared by all tests of the program.
inline const PtClassList& TestClasses() {
    static const PtClassList list = [] {
        PtClassList l;
        l.Add(TTraffic::StaticClassInfo());
        l.Add(TPoint::StaticClassInfo());
        l.Add(TNamedPoint::StaticClassInfo());
        l.Add(TLine::StaticClassInfo());
        l.Add(TPortion::StaticClassInfo());
        l.Add(TChain::StaticClassInfo());
        l.Add(TRunTime::StaticClassInfo());
        l.Add(TLeg::StaticClassInfo());
        return l;
    }();
    return list;
}

// A run directory with an open database in it.
class RunTest : public ::testing::Test {
protected:
    // Each step needs the one before it: dictionary, connection, files, then the open run. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_EQ(PtBase::GetDictionary("LOCAL", "VEKDICT", dict_), PtOK);
        ASSERT_EQ(db_.Connect(), PtOK);
        ASSERT_EQ(db_.Create(dict_, runDir(), 1, TestClasses()), PtOK) << db_.LastErrorDetail();
        ASSERT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK) << db_.LastErrorDetail();
    }
    void TearDown() override {
        // A test may leave the database closed, for example after a failed Reopen. The dictionary
        // is released after the close.
        if (db_.GetState() == PtBase::kOpen) db_.Close();
        PtBase::ReleaseDictionary(dict_);
    }
    std::string runDir() const { return (dir_.path() / "run").string(); }
    // Ends the session and answers the status of the new Open. Work in an open transaction is
    // lost, so this shows what really reached the file.
    int16 Reopen() {
        db_.Close();
        return db_.Open(runDir(), 2, dict_, TestClasses());
    }
    template <class T>
    T* Make(PtBase* db = nullptr) {
        // The caller gets the object with one hold and must Release it. A failed Assign is
        // reported, but the object is still returned. Without an argument it goes to the fixture's
        // database.
        T* o = new T();
        EXPECT_EQ(o->Assign(db ? db : &db_), PtOK);
        return o;
    }

    // Declared first, hence destroyed last: the directory object outlives the database that works
    // in it.
    TempDir dir_;
    PtDictionary* dict_ = nullptr;
    PtBase db_;
};

}  // namespace vek::test
