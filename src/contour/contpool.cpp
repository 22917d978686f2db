#include "contour/contpool.h"

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "calcsnd/calcpool.h"
#include "calcsnd/calcsnd.h"
#include "contour/contcalc.h"
#include "contour/grid.h"
#include "nobject/prefer.h"
#include "platform/db/dberror.h"

namespace vek {

namespace {

constexpr const char* kModule = "CONTOUR";

struct FContourJob {
    double x = 0, y = 0, z = 0;
};

struct FContourOutcome : FCarriedOutcome {
    float value = 0;
    bool Complete() const { return true; }
};

using FContourPool = FReceiverPool<FContourJob, FContourOutcome>;

// A design of the run as the worker's copy holds it.
int16 LoadCopy(PtBase* db, FBarrierDesign* design, PtHolder<FBarrierDesign>& copy) {
    copy.reset();
    if (!design) return PtOK;
    PtObject* object = nullptr;
    if (const int16 st = db->Load(design->GetId(), object); st != PtOK) return st;
    copy.reset(dynamic_cast<FBarrierDesign*>(object));
    if (!copy) {
        object->Release();
        return PtErrWrongClass;
    }
    return PtOK;
}

// One worker: a calculator of the kind over its own copy of the run.
class FContourWorker : public FReceiverWorker<FContourPool> {
public:
    using FReceiverWorker::FReceiverWorker;

    // On the thread that owns the run. False after a failure (told).
    bool SetUp(FRun& run, const FContourKind& kind, FPreferences* preferences,
               const FCalcContext& context, TWindow* window) {
        if (const int16 st = OpenCopy(run); st != PtOK) {
            ReportDBError(window, st, kModule, __LINE__);
            return false;
        }
        SetContext(context);
        PtBase* db = CopiedRun()->GetDatabase();
        int16 st = LoadCopy(db, kind.firstDesign, first_);
        if (st == PtOK) st = LoadCopy(db, kind.secondDesign, second_);
        if (st != PtOK) {
            ReportDBError(window, st, kModule, __LINE__);
            return false;
        }
        calculator_ = MakeContourCalculator(kind.kind, CopiedRun(), kind.gridHeight, first_.get(),
                                            second_.get(), preferences, Context(), window);
        return calculator_->IsReady();
    }
    // On the owning thread once the worker has ended.
    void End() {
        calculator_.reset();
        first_.reset();
        second_.reset();
        CloseCopy();
    }

protected:
    ZORAcousticTriangle& Engine() override { return *calculator_->GetEngine(); }
    void Calculate(const FContourJob& job, FContourOutcome& out) override {
        out.value = calculator_->CalculateAt(job.x, job.y, job.z, nullptr);
    }

private:
    PtHolder<FBarrierDesign> first_, second_;
    std::unique_ptr<SoundLevelCalculator> calculator_;
};

bool SamePlace(const FGridPoint& p, const FContourJob& job) {
    return p.x == job.x && p.y == job.y && p.z == job.z;
}

// The grid's points calculated on the pool. The grids of every level are
// handed out before the top grid is walked; the walk then takes their
// values in its own order, where the engine's carry is exact, and has the
// few points that read a carry they were not started from calculated again.
class FPoolSource : public FGridValueSource {
public:
    FPoolSource(FContourPool& pool, FProgressDialog* progress) : pool_(pool), progress_(progress) {}

    bool WantsLevels() const override { return true; }

    bool CalculateLevel(const std::vector<const FAbstractGrid*>& grids,
                        const std::vector<std::vector<FGridPoint>>& points,
                        std::vector<std::vector<float>>& values) override {
        int64_t count = 0;
        for (const auto& p : points) count += static_cast<int64_t>(p.size());
        const FGaugeScale gauge(count);
        if (progress_) progress_->SetRange(0, gauge.Maximum());
        std::vector<Ahead*> made;
        for (std::size_t k = 0; k < grids.size(); ++k) {
            Ahead& ahead = ahead_[KeyOf(*grids[k])];
            ahead = Ahead{};
            Submit(points[k], ahead);
            made.push_back(&ahead);
        }
        values.assign(grids.size(), {});
        int64_t done = 0;
        for (std::size_t k = 0; k < grids.size(); ++k) {
            for (const long job : made[k]->jobs) {
                std::optional<FContourOutcome> out = pool_.WaitFor(job, false, Poll(gauge, done));
                if (!out) return false;
                values[k].push_back(out->value);
                made[k]->outcomes.push_back(std::move(*out));
                ++done;
            }
        }
        return true;
    }

    bool Calculate(const FAbstractGrid& grid, const std::vector<FGridPoint>& points,
                   std::vector<float>& values) override {
        const FGaugeScale gauge(grid.OwnPointCount());
        Ahead ahead;
        if (auto found = ahead_.find(KeyOf(grid)); found != ahead_.end()) {
            ahead = std::move(found->second);
            ahead_.erase(found);
        }
        // A grid the values ahead did not call for, or not at these places.
        bool known = ahead.outcomes.size() == points.size();
        for (std::size_t m = 0; known && m < points.size(); ++m)
            known = SamePlace(points[m], ahead.places[m]);
        if (!known) {
            ahead = Ahead{};
            Submit(points, ahead);
        }
        for (std::size_t m = 0; m < points.size(); ++m) {
            const long job = ahead.jobs[m];
            const auto poll = Poll(gauge, points[m].done);
            std::optional<FContourOutcome> out;
            if (known && pool_.Keep(job, ahead.outcomes[m]))
                out = std::move(ahead.outcomes[m]);
            else
                out = pool_.WaitFor(job, true, poll);
            if (!out) return false;
            values.push_back(out->value);
            if (progress_ && !poll(std::string())) return false;
        }
        return true;
    }

private:
    using Key = std::tuple<int16, double, double>;
    struct Ahead {
        std::vector<FContourJob> places;
        std::vector<long> jobs;
        std::vector<FContourOutcome> outcomes;
    };

    void Submit(const std::vector<FGridPoint>& points, Ahead& ahead) {
        for (const FGridPoint& p : points) {
            ahead.places.push_back({p.x, p.y, p.z});
            ahead.jobs.push_back(pool_.Add(ahead.places.back()));
        }
    }
    static Key KeyOf(const FAbstractGrid& grid) {
        return {grid.Level(), grid.LowerX(), grid.LowerY()};
    }
    std::function<bool(const std::string&)> Poll(const FGaugeScale& gauge, int64_t done) {
        return [this, gauge, done](const std::string&) {
            return !progress_ ||
                   progress_->StepAndPoll(gauge.Position(done), 1, false) != kProgressCancel;
        };
    }

    FContourPool& pool_;
    FProgressDialog* progress_;
    std::map<Key, Ahead> ahead_;
};

}  // namespace

bool BuildContourGridOnWorkers(FContourZone* zone, FRun& run, const std::string& gridPath,
                               const FContourKind& kind, FCalcContext& context,
                               FProgressDialog* progress, KX_DATA_AREA* drawing, TWindow* window,
                               std::string* writeError) {
    PtBase* db = run.GetDatabase();
    if (!zone || !db) return false;
    // The run's preferences and emission were made as the calculation started, so that the
    // copies the workers read have them; a run whose records cannot be read now is not
    // calculated with defaults (told).
    PtHolder<FPreferences> preferences(run.GetPreferences());
    PtHolder<FEmission> emission(preferences ? run.GetEmission() : nullptr);
    if (!emission) return false;
    emission.reset();

    FContourPool pool;
    std::vector<std::unique_ptr<FContourWorker>> workers;
    // The workers' engines are made one after the other: the tables all
    // engines read are built as the first is made.
    const int n = CalculationWorkerCount(std::numeric_limits<long>::max());
    bool ready = true;
    for (int i = 0; i < n && ready; ++i) {
        workers.push_back(std::make_unique<FContourWorker>(pool, i));
        ready = workers.back()->SetUp(run, kind, preferences.get(), context, window);
    }
    bool completed = false;
    if (ready) {
        // Calculating ends here whatever happened, before the workers go.
        pool.Start(workers);
        FPoolSource source(pool, progress);
        completed =
            BuildContourGrid(zone, db, gridPath, kind.kind, source, progress, drawing, writeError);
    }
    pool.Join();
    for (auto& worker : workers) worker->End();
    return completed;
}

}  // namespace vek
