// Object database: stores inside a transaction, loads by reference, durable
// single stores, and the calculation's run-time objects.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/db/ptbase.h"
#include "platform/db/ptref.h"
#include "platform/db/ptset.h"

namespace vek {
namespace {

// Each benchmark builds its own Run, a fresh database in a temporary directory, and drives BPoint
// or BLeg objects through the same cycle: new, Assign to the database, Store, then Release of the
// creator's reference. BPoint is the stored object for the store, load and open timings, and BLeg
// the run-time one. Whether a transaction surrounds the stores decides what a timing includes.
class BPoint : public PtObject {
    PT_CLASS(BPoint, PtObject, 1)
public:
    int16 number = 0;
    float x = 0, y = 0, z = 0;
    PtString name = "point";
    void Persist(PtArchive& ar) override {
        PtObject::Persist(ar);
        ar.Field("number", number);
        ar.Field("x", x);
        ar.Field("y", y);
        ar.Field("z", z);
        ar.Field("name", name);
    }
};

class BLeg : public PtObject {
    PT_RUNTIME_CLASS(BLeg, PtObject, 1)
public:
    double start = 0, end = 0;
    void Persist(PtArchive& ar) override {
        ar.Field("start", start);
        ar.Field("end", end);
    }
};

// Built on the first call and shared afterwards, so Create and every Open get the same class list.
const PtClassList& Classes() {
    static const PtClassList list = [] {
        PtClassList l;
        l.Add(BPoint::StaticClassInfo());
        l.Add(BLeg::StaticClassInfo());
        return l;
    }();
    return list;
}

// Only one Run may exist at a time in a process: the directory name depends on the process id
// alone, so a second Run would delete the first one's files.
struct Run {
    Run() {
        dir = std::filesystem::temp_directory_path() / ("vek-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        PtBase::GetDictionary("LOCAL", "VEKDICT", dict);
        db.Connect();
        db.Create(dict, dir.string(), 1, Classes());
        db.Open(dir.string(), 2, dict, Classes());
    }
    ~Run() {
        // The database is closed first because it was opened with the dictionary and its files lie
        // in the directory removed last.
        db.Close();
        PtBase::ReleaseDictionary(dict);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    PtDictionary* dict = nullptr;
    PtBase db;
};

void BM_StoreInTransaction(benchmark::State& state) {
    Run run;
    run.db.BeginTransaction();
    int16 n = 0;
    for (auto _ : state) {
        auto* p = new BPoint();
        p->Assign(&run.db);
        p->number = ++n;
        p->Store();
        p->Release();
    }
    // The commit comes after the timed loop, so its cost is not part of the time per store.
    run.db.CommitTransaction();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreInTransaction);

void BM_LoadByReference(benchmark::State& state) {
    Run run;
    std::vector<PtOnDemand<BPoint>> refs;
    run.db.BeginTransaction();
    for (int i = 0; i < 10000; ++i) {
        auto* p = new BPoint();
        p->Assign(&run.db);
        p->Store();
        refs.emplace_back(p);
        p->Release();
    }
    run.db.CommitTransaction();
    std::size_t i = 0;
    for (auto _ : state) {
        BPoint* p = nullptr;
        // The index wraps round: with 10,000 references, pass 10,000 reads refs[0] again.
        refs[i++ % refs.size()].Get(p);  // nothing else holds it: a real read each time
        benchmark::DoNotOptimize(p->number);
        p->Release();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadByReference);

// With no transaction begun, each Store stands alone, so its time includes what
// BM_StoreInTransaction leaves to the single commit.
void BM_DurableStoreAtDepthZero(benchmark::State& state) {
    Run run;
    for (auto _ : state) {
        auto* p = new BPoint();
        p->Assign(&run.db);
        p->Store();
        p->Release();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableStoreAtDepthZero)->Unit(benchmark::kMicrosecond);

void BM_RuntimeCreateStoreDelete(benchmark::State& state) {
    Run run;
    for (auto _ : state) {
        auto* leg = new BLeg();
        leg->Assign(&run.db);
        leg->Store();
        // Deleting within the pass keeps stored legs from piling up as iterations go on.
        leg->Delete();
        leg->Release();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RuntimeCreateStoreDelete);

// Opening a run of that many stored points: the lock, the full check of the
// file (every index against its table) and the class registry.
void BM_OpenRun(benchmark::State& state) {
    Run run;
    run.db.BeginTransaction();
    for (long i = 0; i < state.range(0); ++i) {
        auto* p = new BPoint();
        p->Assign(&run.db);
        p->Store();
        p->Release();
    }
    run.db.CommitTransaction();
    // Closed here because each timed pass opens the run itself; the time covers the Close as well.
    run.db.Close();
    for (auto _ : state) {
        run.db.Open(run.dir.string(), 2, run.dict, Classes());
        run.db.Close();
    }
    // Opened again so that the destructor of Run finds an open database to close.
    run.db.Open(run.dir.string(), 2, run.dict, Classes());
}
BENCHMARK(BM_OpenRun)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
