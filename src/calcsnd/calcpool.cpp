#include "calcsnd/calcpool.h"

#include "nobject/prefer.h"
#include "platform/core/vekini.h"
#include "platform/db/ptset.h"

namespace vek {

namespace {

// More threads than this gain nothing on the machines a run is calculated on.
constexpr int kMaxWorkers = 64;

// The run's own object, made by the run before the copy was taken.
template <class T>
T* FirstOf(PtBase* db) {
    PtAllSet<T> set(db);
    T* object = nullptr;
    return set.Get(object, 0, PtSTART) == PtOK ? object : nullptr;
}

}  // namespace

bool SameCarry(const FCarriedBand7& a, const FCarriedBand7& b) {
    return std::memcmp(a, b, sizeof a) == 0;
}

int CalculationWorkerCount(long jobs) {
    int wanted = GetCalculationWorkers();
    if (wanted <= 0) wanted = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return static_cast<int>(std::clamp<long>(jobs, 1, std::min(wanted, kMaxWorkers)));
}

int16 FCopiedRun::Open(PtBase& source) {
    db_.Connect();
    return db_.OpenCopy(source);
}

FPreferences* FCopiedRun::LoadPreferences() { return FirstOf<FPreferences>(&db_); }

FEmission* FCopiedRun::GetEmission() { return FirstOf<FEmission>(&db_); }

}  // namespace vek
