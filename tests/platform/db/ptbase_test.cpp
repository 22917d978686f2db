/*
 * Checks the object database through its public calls: storing and loading, nested transactions,
 * walks over class sets and lists, queries, runtime objects and deletion. Objects are made with
 * one hold, assigned to the database and then stored; releasing the last hold drops a stored
 * object from memory but not from the file. Many tests therefore note an id, release, and load
 * again, often after a Reopen, to see the stored state and not the object they just changed. The
 * set walks share one pattern: offset 0 from the start, then 1 from the current position, with
 * Unget for each member got.
 */
#include "platform/db/ptbase.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/db/fixtures.h"

namespace vek::test {
namespace {

using Database = RunTest;

// Starts at -1, so that a failed Count that leaves n alone cannot pass for an empty class.
long CountOf(PtBase& db, const PtClassInfo& cls) {
    long n = -1;
    EXPECT_EQ(db.Count(cls, n), PtOK);
    return n;
}

// With no transaction open, Store is durable at once; no commit follows before the run is closed.
TEST_F(Database, StoreAtDepthZeroSurvivesReopenWithoutCommit) {
    auto* p = Make<TNamedPoint>();
    p->number = 7;
    p->x.value = 1.5f;
    p->name = "point7";
    ASSERT_EQ(p->Store(), PtOK);
    // Taken before the Release, after which the pointer must no longer be used.
    const PtObjectId id = p->GetId();
    p->Release();

    ASSERT_EQ(Reopen(), PtOK);
    // Gives its hold back at the end of the scope, also when an ASSERT leaves the test early.
    PtHolder<PtObject> loaded;
    ASSERT_EQ(db_.Load(id, loaded.out()), PtOK);
    auto* q = dynamic_cast<TNamedPoint*>(loaded.get());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->number, 7);
    EXPECT_FLOAT_EQ(q->x.value, 1.5f);
    EXPECT_EQ(q->name, "point7");
}

TEST_F(Database, UncommittedWorkIsGoneAfterCloseCommittedWorkStays) {
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
    auto* kept = Make<TTraffic>();
    kept->volume = 1;
    ASSERT_EQ(kept->Store(), PtOK);
    ASSERT_EQ(db_.CommitTransaction(), PtOK);
    // This second transaction is never committed. It holds both a new object and a change to a
    // committed one, and the close must undo both.
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
    auto* lost = Make<TTraffic>();
    lost->volume = 2;
    ASSERT_EQ(lost->Store(), PtOK);
    kept->volume = 10;
    ASSERT_EQ(kept->Store(), PtOK);
    const PtObjectId keptId = kept->GetId(), lostId = lost->GetId();
    kept->Release();
    lost->Release();

    ASSERT_EQ(Reopen(), PtOK);
    PtObject* o = nullptr;
    EXPECT_EQ(db_.Load(lostId, o), PtErrNotFound);
    ASSERT_EQ(db_.Load(keptId, o), PtOK);
    // The 10 stored in the open transaction is gone; the committed 1 remains.
    EXPECT_EQ(static_cast<TTraffic*>(o)->volume, 1);
    o->Release();
}

TEST_F(Database, AbortAtDepthTwoKeepsDepthOneWorkAndRestoresMemory) {
    ASSERT_EQ(db_.BeginTransaction(), PtOK);  // the standing transaction
    auto* line = Make<TLine>();
    line->name = "Roadway1";
    ASSERT_EQ(line->Store(), PtOK);
    auto* other = Make<TLine>();
    other->name = "Roadway2";
    ASSERT_EQ(other->Store(), PtOK);

    ASSERT_EQ(db_.BeginTransaction(), PtOK);  // an edit
    EXPECT_EQ(db_.GetTransactionDepth(), 2);
    line->name = "Renamed";
    ASSERT_EQ(line->Store(), PtOK);
    ASSERT_EQ(other->Delete(), PtOK);
    auto* fresh = Make<TLine>();
    ASSERT_EQ(fresh->Store(), PtOK);
    // Two lines minus the deleted one plus the fresh one is again 2. The count is the same before
    // and after the abort, so the checks of the single objects below are what tell the states
    // apart.
    EXPECT_EQ(CountOf(db_, TLine::StaticClassInfo()), 2);
    ASSERT_EQ(db_.AbortTransaction(), PtOK);

    EXPECT_EQ(db_.GetTransactionDepth(), 1);
    EXPECT_EQ(line->name, "Roadway1");  // reloaded from the depth-1 state
    EXPECT_FALSE(other->IsDeleted());
    // The object itself outlives the abort, since the test still holds it; it only counts as not
    // stored again.
    EXPECT_FALSE(fresh->IsStored());
    EXPECT_EQ(CountOf(db_, TLine::StaticClassInfo()), 2);
    ASSERT_EQ(db_.CommitTransaction(), PtOK);
    EXPECT_EQ(db_.GetTransactionDepth(), 0);
    line->Release();
    other->Release();
    fresh->Release();

    ASSERT_EQ(Reopen(), PtOK);
    EXPECT_EQ(CountOf(db_, TLine::StaticClassInfo()), 2);
}

TEST_F(Database, CommitOfDepthTwoJoinsTheStandingTransaction) {
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
    auto* t = Make<TTraffic>();
    ASSERT_EQ(t->Store(), PtOK);
    // Ends the inner level only. Its work now belongs to the outer transaction and shares its
    // fate.
    ASSERT_EQ(db_.CommitTransaction(), PtOK);
    ASSERT_EQ(db_.AbortTransaction(), PtOK);  // the standing one: the edit goes too
    EXPECT_FALSE(t->IsStored());
    EXPECT_EQ(CountOf(db_, TTraffic::StaticClassInfo()), 0);
    t->Release();
    // At depth 0 both calls answer an error and do not go below zero.
    EXPECT_EQ(db_.CommitTransaction(), PtErrNoTransaction);
    EXPECT_EQ(db_.AbortTransaction(), PtErrNoTransaction);
}

TEST_F(Database, OneObjectInMemoryPerStoredObject) {
    auto* line = Make<TLine>();
    ASSERT_EQ(line->Store(), PtOK);
    const PtObjectId id = line->GetId();
    line->Release();
    // The last hold is gone, so the set below has to read the object from the file.
    EXPECT_EQ(db_.LoadedCount(), 0u);

    PtAllSet<TLine> set(&db_);
    TLine* a = nullptr;
    TLine* b = nullptr;
    ASSERT_EQ(set.Get(a, 0, PtSTART), PtOK);
    // Offset 0 from the current position gets the same member again, with a second hold that needs
    // its own Unget.
    ASSERT_EQ(set.Get(b, 0, PtCURRENT), PtOK);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetId(), id);
    EXPECT_EQ(a->activations, 1);  // read once
    a->name = "changed in memory";
    set.Unget(a);
    EXPECT_EQ(b->name, "changed in memory");  // still valid: b holds it
    set.Unget(b);
    EXPECT_EQ(db_.LoadedCount(), 0u);
}

TEST_F(Database, EndOfSetPastTheEndAndOnAnEmptySet) {
    PtAllSet<TTraffic> empty(&db_);
    TTraffic* t = nullptr;
    EXPECT_EQ(empty.GetNum(), 0);
    EXPECT_EQ(empty.Get(t, 0, PtSTART), kEndOfSet);
    EXPECT_EQ(t, nullptr);
    // The end code is one bit pattern with two constants, for callers that keep the status in an
    // unsigned variable.
    EXPECT_EQ(static_cast<uint16>(kEndOfSet), kEndOfSetUnsigned);

    for (int i = 0; i < 3; ++i) {
        auto* o = Make<TTraffic>();
        o->volume = i;
        ASSERT_EQ(o->Store(), PtOK);
        o->Release();
    }
    PtAllSet<TTraffic> set(&db_);
    std::vector<int> seen;
    for (int16 st = set.Get(t, 0, PtSTART); st == PtOK; st = set.Get(t, 1, PtCURRENT)) {
        seen.push_back(t->volume);
        set.Unget(t);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    // Valid positions are 0 to 2 for three members; one past the last and one before the first
    // both answer the end.
    EXPECT_EQ(set.Seek(3, PtSTART), kEndOfSet);
    EXPECT_EQ(set.Seek(-1, PtSTART), kEndOfSet);
    // PtEND means the last member itself, not the place after it, so offset 0 gives position 2.
    EXPECT_EQ(set.Seek(0, PtEND), PtOK);
    EXPECT_EQ(set.GetPos(), 2);
}

TEST_F(Database, BaseClassSetYieldsSubclassObjectsInCreationOrder) {
    auto* a = Make<TPoint>();
    auto* b = Make<TNamedPoint>();
    auto* c = Make<TPoint>();
    // Stored out of creation order on purpose.
    ASSERT_EQ(c->Store(), PtOK);
    ASSERT_EQ(b->Store(), PtOK);
    ASSERT_EQ(a->Store(), PtOK);
    // Expected in the order of the Make calls, a, b, c, although they were stored as c, b, a.
    const std::vector<PtObjectId> expected{a->GetId(), b->GetId(), c->GetId()};
    a->Release();
    b->Release();
    c->Release();

    PtAllSet<TPoint> all(&db_);
    EXPECT_EQ(all.GetNum(), 3);
    std::vector<PtObjectId> ids;
    TPoint* p = nullptr;
    for (int16 st = all.Get(p, 0, PtSTART); st == PtOK; st = all.Get(p, 1, PtCURRENT)) {
        ids.push_back(p->GetId());
        all.Unget(p);
    }
    EXPECT_EQ(ids, expected);
    PtAllSet<TNamedPoint> named(&db_);
    EXPECT_EQ(named.GetNum(), 1);

    // The same walk through the untyped base of the set.
    PtAllSetBase& base = all;
    EXPECT_EQ(&base.GetClass(), &TPoint::StaticClassInfo());
    std::vector<PtObjectId> again;
    PtObject* o = nullptr;
    // Later calls leave out the origin, which then counts from the current position. Members got
    // this way are given back with Release.
    for (int16 st = base.GetMember(o, 0, PtSTART); st == PtOK; st = base.GetMember(o, 1)) {
        again.push_back(o->GetId());
        o->Release();
    }
    EXPECT_EQ(again, expected);
}

TEST_F(Database, DeletingTheCurrentMemberGoesOnWithTheNext) {
    for (int i = 0; i < 5; ++i) {
        auto* o = Make<TTraffic>();
        o->volume = i;
        ASSERT_EQ(o->Store(), PtOK);
        o->Release();
    }
    PtAllSet<TTraffic> set(&db_);
    std::vector<int> seen;
    TTraffic* t = nullptr;
    // Removing a member must not shift the walk. If 0 were deleted and the rest simply moved up, a
    // step of 1 would skip from there to 2; the expected list shows that 1 still comes next.
    for (int16 st = set.Get(t, 0, PtSTART); st == PtOK; st = set.Get(t, 1, PtCURRENT)) {
        seen.push_back(t->volume);
        if (t->volume % 2 == 0) {
            ASSERT_EQ(t->Delete(), PtOK);
        }
        // A deleted object is still held by the walk and needs its Unget like the others.
        set.Unget(t);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    // 0, 2 and 4 were deleted; 1 and 3 remain.
    EXPECT_EQ(set.GetNum(), 2);
}

TEST_F(Database, ListsKeepOrderPositionAndSurviveStorage) {
    auto* line = Make<TLine>();
    std::vector<TPoint*> pts;
    for (int i = 0; i < 4; ++i) {
        auto* p = Make<TPoint>();
        p->number = static_cast<int16>(i + 1);
        pts.push_back(p);
    }
    ASSERT_EQ(line->points.Append(pts[0]), PtOK);
    ASSERT_EQ(line->points.Append(pts[2]), PtOK);
    // The list holds points 1 and 3 at this moment; inserting at index 1 puts point 2 between
    // them.
    ASSERT_EQ(line->points.Insert(pts[1], 1), PtOK);  // before the second
    ASSERT_EQ(line->points.Append(pts[3]), PtOK);
    EXPECT_EQ(line->points.GetNum(), 4);
    // Find also makes the member current, and the Remove below takes the current one.
    ASSERT_EQ(line->points.Find(pts[2]), PtOK);
    EXPECT_EQ(line->points.GetPos(), 2);
    ASSERT_EQ(line->points.Remove(), PtOK);  // point 3 goes
    EXPECT_EQ(line->points.Find(pts[2]), kEndOfSet);
    ASSERT_EQ(line->Store(), PtOK);  // deep: stores the points too
    const PtObjectId id = line->GetId();
    line->Release();
    for (auto* p : pts) p->Release();

    ASSERT_EQ(Reopen(), PtOK);
    PtHolder<PtObject> o;
    ASSERT_EQ(db_.Load(id, o.out()), PtOK);
    auto& points = static_cast<TLine*>(o.get())->points;
    std::vector<int> numbers;
    TPoint* p = nullptr;
    for (int16 st = points.Get(p, 0, PtSTART); st == PtOK; st = points.Get(p, 1, PtCURRENT)) {
        numbers.push_back(p->number);
        points.Unget(p);
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 4}));
    // Three members remain, so the end is position 2. From there -1 leads to 1, a step of 1 back
    // to 2, and another step answers the end.
    EXPECT_EQ(points.Seek(0, PtEND), PtOK);
    EXPECT_EQ(points.Get(p, 1, PtCURRENT), kEndOfSet);  // past the end
    EXPECT_EQ(points.Seek(-1, PtEND), PtOK);            // relative to the last
    EXPECT_EQ(points.GetPos(), 1);
    EXPECT_EQ(points.Seek(1, PtCURRENT), PtOK);
    EXPECT_EQ(points.Seek(1, PtCURRENT), kEndOfSet);
    points.Clear();
    EXPECT_EQ(points.GetNum(), 0);
    EXPECT_EQ(points.Get(p, 0, PtSTART), kEndOfSet);
}

// A list of a subclass is a list of its base class too: generic code walks a
// list of named points through the base list's typed members.
TEST_F(Database, ListOfASubclassServesAsListOfItsBase) {
    PtOnDemandLSet<TNamedPoint> named;
    auto* a = Make<TNamedPoint>();
    a->number = 7;
    a->name = "a";
    ASSERT_EQ(a->Store(), PtOK);
    ASSERT_EQ(named.Append(a), PtOK);

    // The same list under its base type, not a copy: what is appended through points shows up in
    // named.
    PtOnDemandLSet<TPoint>& points = named;
    TPoint* p = nullptr;
    ASSERT_EQ(points.Get(p, 0, PtSTART), PtOK);
    EXPECT_EQ(p, a);  // the same object, seen through its base
    EXPECT_EQ(p->number, 7);
    points.Unget(p);
    EXPECT_EQ(points.Find(a), PtOK);

    // A plain point in a list of named points is answered as the wrong class.
    auto* plain = Make<TPoint>();
    // Accepted here, because the base list takes any TPoint; the class is checked when the member
    // is read through the list of named points.
    ASSERT_EQ(points.Append(plain), PtOK);
    TNamedPoint* n = nullptr;
    EXPECT_EQ(named.Get(n, 1, PtSTART), PtErrWrongClass);
    EXPECT_EQ(n, nullptr);
    a->Release();
    plain->Release();
}

// Reading a long list for its values: members in memory come as they are (with what was changed
// and not stored), the others as copies of their rows that nobody keeps in memory, in list order
// however far apart their ids lie.
TEST_F(Database, ListMembersReadForTheirValues) {
    auto* line = Make<TLine>();
    std::vector<PtObjectId> ids;
    // Stores a point and inserts it at the given index, where the length of the list means the
    // end. The list and the file keep the object after the Release.
    auto addPoint = [&](int number, long before) {
        auto* p = Make<TPoint>();
        p->number = static_cast<int16>(number);
        p->x.value = 0.5f * number;
        EXPECT_EQ(p->Store(), PtOK);
        EXPECT_EQ(line->points.Insert(p, before), PtOK);
        ids.push_back(p->GetId());
        p->Release();
    };
    auto addTraffic = [&](int count) {  // rows between the points that nobody asked for
        for (int i = 0; i < count; ++i) {
            auto* t = Make<TTraffic>();
            EXPECT_EQ(t->Store(), PtOK);
            t->Release();
        }
    };
    // Points 2 to 30 go in by number and point 1 then goes to the front, so index i holds number i
    // + 1. The ids follow creation instead: ids[k] belongs to number k + 2.
    for (int n = 2; n <= 30; ++n) {
        addPoint(n, line->points.GetNum());
        // Leaves a small gap in the ids after point 10 and a wide one after point 20.
        addTraffic(n == 10 ? 3 : n == 20 ? 40 : 0);
    }
    addPoint(1, 0);  // the newest id first in the list
    ASSERT_EQ(line->Store(), PtOK);

    PtHolder<PtObject> kept;
    // Number 6 sits at index 5 of the list, the one place where the read below must give 600.
    ASSERT_EQ(db_.Load(ids[4], kept.out()), PtOK);   // number 6
    static_cast<TPoint*>(kept.get())->number = 600;  // changed in memory only
    // Taken while kept is loaded; reading 30 members must leave this number unchanged.
    const std::size_t inMemory = db_.LoadedCount();

    std::vector<PtHolder<TPoint>> read;
    ASSERT_EQ(line->points.ReadMembers(read), PtOK);
    ASSERT_EQ(read.size(), 30u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        const int number = i == 5 ? 600 : int(i) + 1;
        EXPECT_EQ(read[i]->number, number) << i;
        if (i != 5) {
            EXPECT_FLOAT_EQ(read[i]->x.value, 0.5f * float(i + 1)) << i;
        }
    }
    // A member already in memory comes as the same object, not as a copy of it.
    EXPECT_EQ(read[5].get(), kept.get());
    EXPECT_FALSE(read[0]->IsAssigned());  // a copy, of no database
    EXPECT_EQ(db_.LoadedCount(), inMemory);

    // A copy's on-demand references load from the run.
    auto* traffic = Make<TTraffic>();
    traffic->volume = 900;
    line->traffic = traffic;
    ASSERT_EQ(line->Store(), PtOK);
    traffic->Release();
    const PtObjectId lineId = line->GetId();
    // Releases the line so that ReadCopies has to take it from its stored row.
    line->Release();
    std::vector<PtHolder<PtObject>> lines;
    ASSERT_EQ(db_.ReadCopies({lineId}, lines), PtOK);
    ASSERT_EQ(lines.size(), 1u);
    auto* copy = dynamic_cast<TLine*>(lines[0].get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->points.GetNum(), 30);
    PtHolder<TTraffic> t;
    // The copy belongs to no database, yet its reference must still find the run it was read from.
    ASSERT_EQ(copy->traffic.Get(t.out()), PtOK);
    EXPECT_EQ(t->volume, 900);
    // Copies are filled without the Activate call that a regular load makes.
    EXPECT_EQ(copy->activations, 0);

    // A member no longer stored ends the read there, the members before it answered.
    PtObject* gone = nullptr;
    ASSERT_EQ(db_.Load(ids[9], gone), PtOK);  // number 11, the eleventh member
    ASSERT_EQ(gone->Delete(), PtOK);
    gone->Release();
    // Index 10 is the missing member, so the result shrinks from the earlier 30 to the ten before
    // it.
    EXPECT_EQ(copy->points.ReadMembers(read), PtErrNotFound);
    EXPECT_EQ(read.size(), 10u);
    // The null id ends this read in the same way, after one good copy.
    EXPECT_EQ(db_.ReadCopies({ids[0], kNoObject}, lines), PtErrNotFound);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(Database, ListMembersReadForValuesKeepTheirClassAndUnstoredMembers) {
    PtOnDemandLSet<TNamedPoint> named;
    auto* a = Make<TNamedPoint>();
    a->name = "a";
    ASSERT_EQ(a->Store(), PtOK);
    ASSERT_EQ(named.Append(a), PtOK);
    a->Release();
    auto* fresh = new TNamedPoint();  // not assigned: comes as it is
    fresh->name = "fresh";
    ASSERT_EQ(named.Append(fresh), PtOK);
    std::vector<PtHolder<TNamedPoint>> read;
    ASSERT_EQ(named.ReadMembers(read), PtOK);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->name, "a");
    // Has no row to copy from, so the list must hand out the object itself.
    EXPECT_EQ(read[1].get(), fresh);
    fresh->Release();

    auto* plain = Make<TPoint>();
    ASSERT_EQ(plain->Store(), PtOK);
    // Going through the base type is what lets a plain point into this list. It comes third, so
    // two members are answered before the class error.
    PtOnDemandLSet<TPoint>& points = named;
    ASSERT_EQ(points.Append(plain), PtOK);
    plain->Release();
    EXPECT_EQ(named.ReadMembers(read), PtErrWrongClass);
    EXPECT_EQ(read.size(), 2u);
}

TEST_F(Database, ReferenceToAnUnsavedObjectIsStoredWithItsOwner) {
    auto* line = Make<TLine>();
    auto* traffic = new TTraffic();  // not assigned yet
    traffic->volume = 1200;
    line->traffic = traffic;
    traffic->Release();  // only the reference holds it now
    // Storing the owner also stores the new traffic, which gets its id this way; no Assign or
    // Store is called on it directly.
    ASSERT_EQ(line->Store(), PtOK);
    EXPECT_NE(line->traffic.GetId(), kNoObject);
    const PtObjectId id = line->GetId();
    line->Release();
    EXPECT_EQ(db_.LoadedCount(), 0u);

    ASSERT_EQ(Reopen(), PtOK);
    PtHolder<PtObject> o;
    ASSERT_EQ(db_.Load(id, o.out()), PtOK);
    PtHolder<TTraffic> t;
    ASSERT_EQ(static_cast<TLine*>(o.get())->traffic.Get(t.out()), PtOK);
    EXPECT_EQ(t->volume, 1200);
}

TEST_F(Database, PlainReferenceIsLoadedAndHeldWithItsOwner) {
    auto* traffic = Make<TTraffic>();
    traffic->volume = 5;
    ASSERT_EQ(traffic->Store(), PtOK);
    auto* portion = Make<TPortion>();
    // Unlike an on-demand reference, this one brings its object into memory together with the
    // owner.
    portion->traffic.Set(traffic);
    ASSERT_EQ(portion->Store(), PtOK);
    const PtObjectId id = portion->GetId();
    portion->Release();
    traffic->Release();
    EXPECT_EQ(db_.LoadedCount(), 0u);

    PtObject* o = nullptr;
    ASSERT_EQ(db_.Load(id, o), PtOK);
    ASSERT_NE(static_cast<TPortion*>(o)->traffic.Get(), nullptr);
    EXPECT_EQ(static_cast<TPortion*>(o)->traffic.Get()->volume, 5);
    // The portion and its traffic: two objects from one Load. Releasing the portion lets go of
    // both.
    EXPECT_EQ(db_.LoadedCount(), 2u);
    o->Release();
    EXPECT_EQ(db_.LoadedCount(), 0u);
}

TEST_F(Database, QueryByNameBindsItsValue) {
    // One name occurs twice, and one contains a quote and SQL text that must be treated as plain
    // characters.
    for (const char* name : {"Roadway1", "Barrier1", "x' OR 1=1 --", "Roadway1"}) {
        auto* l = Make<TLine>();
        l->name = name;
        l->length = std::string(name).size();
        ASSERT_EQ(l->Store(), PtOK);
        l->Release();
    }
    PtAllSet<TLine> set(&db_);
    const struct {
        const char* value;
        // Pasted into the SQL text, "' OR ''='" would make the condition true for all four rows;
        // as a bound value it matches none.
        long matches;
    } cases[] = {
        {"Roadway1", 2},
        {"x' OR 1=1 --", 1},
        {"' OR ''='", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        PtQuery q;
        ASSERT_EQ(q.SetCondition("name", PtQuery::PtQueryString, PtQuery::PtEQ, c.value), PtOK);
        PtOnDemandLSet<TLine> result;
        ASSERT_EQ(set.Query(q, result), PtOK);
        EXPECT_EQ(result.GetNum(), c.matches) << c.value;
    }
    // By member number: 0 is the name, the first stored field.
    PtQuery byNumber;
    byNumber.SetCondition(0, PtQuery::PtQueryString, PtQuery::PtEQ, "Barrier1");
    PtOnDemandLSet<TLine> result;
    ASSERT_EQ(set.Query(byNumber, result), PtOK);
    ASSERT_EQ(result.GetNum(), 1);
    TLine* found = nullptr;
    ASSERT_EQ(result.Get(found, 0, PtSTART), PtOK);
    EXPECT_EQ(found->name, "Barrier1");
    result.Unget(found);

    PtQuery unknown;
    unknown.SetCondition("nosuch", PtQuery::PtQueryString, PtQuery::PtEQ, "x");
    // The condition takes any name; the query, which knows the class, answers that there is no
    // such member.
    EXPECT_EQ(set.Query(unknown, result), PtErrNoMember);
}

TEST_F(Database, SortOnAMember) {
    for (double len : {3.0, 1.0, 2.0}) {
        auto* l = Make<TLine>();
        l->length = len;
        ASSERT_EQ(l->Store(), PtOK);
        l->Release();
    }
    PtAllSet<TLine> set(&db_);
    // Changes the order in which this set object is walked; the lines were created with the
    // lengths 3, 1, 2.
    ASSERT_EQ(set.Sort("length"), PtOK);
    std::vector<double> order;
    TLine* l = nullptr;
    for (int16 st = set.Get(l, 0, PtSTART); st == PtOK; st = set.Get(l, 1, PtCURRENT)) {
        order.push_back(l->length);
        set.Unget(l);
    }
    EXPECT_EQ(order, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(set.Sort("nosuch"), PtErrNoMember);
}

TEST_F(Database, RuntimeObjectsStayInMemoryAndGoWithTheRun) {
    for (int i = 0; i < 3; ++i) {
        auto* r = Make<TRunTime>();
        r->energy = i;
        ASSERT_EQ(r->Store(), PtOK);
        r->Release();  // the store keeps it
        auto* leg = Make<TLeg>();
        ASSERT_EQ(leg->Store(), PtOK);
        leg->Release();
    }
    EXPECT_EQ(db_.RuntimeCount(), 6u);
    // The set is not empty, so the first runtime id is what gets tested; an empty set would pass 0
    // instead.
    EXPECT_TRUE(IsRuntimeId(PtAllSet<TRunTime>(&db_).GetNum() ? kFirstRuntimeId : 0));
    PtAllSet<TRunTime> all(&db_);
    // A set of the base class includes the subclass: three plain objects and three legs.
    EXPECT_EQ(all.GetNum(), 6);  // with the legs
    PtAllSet<TLeg> legs(&db_);
    EXPECT_EQ(legs.GetNum(), 3);
    TLeg* leg = nullptr;
    // Each leg is deleted while it is the current member, so the walk must go on in memory as it
    // does for stored objects.
    for (int16 st = legs.Get(leg, 0, PtSTART); st == PtOK; st = legs.Get(leg, 1, PtCURRENT)) {
        ASSERT_EQ(leg->Delete(), PtOK);
        legs.Unget(leg);
    }
    EXPECT_EQ(legs.GetNum(), 0);
    EXPECT_EQ(all.GetNum(), 3);

    ASSERT_EQ(Reopen(), PtOK);  // nothing of them reached the file; closing freed them
    EXPECT_EQ(db_.RuntimeCount(), 0u);
    EXPECT_EQ(PtAllSet<TRunTime>(&db_).GetNum(), 0);
}

TEST_F(Database, DeepDeleteTakesReferencedObjects) {
    auto* line = Make<TLine>();
    for (int i = 0; i < 2; ++i) {
        auto* p = Make<TPoint>();
        line->points.Append(p);
        ASSERT_EQ(p->Store(), PtOK);  // an assigned object lives only while held or stored
        p->Release();
    }
    ASSERT_EQ(line->Store(), PtOK);
    EXPECT_EQ(CountOf(db_, TPoint::StaticClassInfo()), 2);
    // Takes the points along with the line. The line object itself stays usable until its Release,
    // as the Store below shows.
    ASSERT_EQ(line->Delete(PtDEEP), PtOK);
    EXPECT_EQ(CountOf(db_, TPoint::StaticClassInfo()), 0);
    EXPECT_EQ(CountOf(db_, TLine::StaticClassInfo()), 0);
    EXPECT_EQ(line->Store(), PtErrNotFound);  // a deleted object is not written again
    line->Release();
}

TEST_F(Database, DeleteDepthsReachOneLevelOrEverything) {
    // Two chains a -> b -> c; shallow takes a and b, deep takes all three.
    auto chain = [&] {
        // Built from the tail, since each link needs its successor. The caller receives only a,
        // with its one hold; b and c live on through the links and the file.
        auto* c = Make<TChain>();
        auto* b = Make<TChain>();
        auto* a = Make<TChain>();
        b->next = c;
        a->next = b;
        EXPECT_EQ(a->Store(), PtOK);  // deep store writes b and c too
        b->Release();
        c->Release();
        return a;
    };
    TChain* shallow = chain();
    EXPECT_EQ(CountOf(db_, TChain::StaticClassInfo()), 3);
    ASSERT_EQ(shallow->Delete(PtSHALLOW), PtOK);
    // The shallow delete removed a and the b it refers to directly; c is out of its reach and
    // stays.
    EXPECT_EQ(CountOf(db_, TChain::StaticClassInfo()), 1);
    TChain* deep = chain();
    ASSERT_EQ(deep->Delete(PtDEEP), PtOK);
    // Three more links made four, and the deep delete removed the three of its own chain.
    EXPECT_EQ(CountOf(db_, TChain::StaticClassInfo()), 1);  // only shallow's c is left
    shallow->Release();
    deep->Release();
}

TEST_F(Database, ObjectsOfAClassOutsideTheListAreRefused) {
    class TStranger : public PtObject {
        PT_CLASS(TStranger, PtObject, 1)
    };
    TStranger s;
    s.Hold();  // on the stack: never released to zero
    EXPECT_EQ(s.Assign(&db_), PtErrUnknownClass);
    // The refused Assign leaves the object without a database, so Store answers that and not the
    // unknown class.
    EXPECT_EQ(s.Store(), PtErrNotAssigned);
}

}  // namespace
}  // namespace vek::test
