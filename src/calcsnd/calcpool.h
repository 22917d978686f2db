// calcpool.h — the workers a calculation spreads over the machine's cores.
// Each worker calculates over its own copy of the run and takes jobs from the
// pool one at a time; the thread that owns the run waits for the jobs in the
// order it keeps them, shows the boxes of the job it waits for and polls the
// progress dialog. The workers never touch the run, the dialog or a box.
//
// The engine carries band 7 of one calculation into the next. A worker starts
// a job with its best guess of that carry; the owning thread keeps the exact
// carry along its own order and has a job calculated again from it when the
// job read the carry and was started from another value.
#pragma once
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "calcsnd/calcctx.h"
#include "calcsnd/interfac.h"
#include "nobject/frun.h"
#include "platform/core/messagebox.h"
#include "platform/core/types.h"
#include "platform/db/ptbase.h"

namespace vek {

using FCarriedBand7 = float32[2][kSourceHeights];

bool SameCarry(const FCarriedBand7& a, const FCarriedBand7& b);

// The carry a job started from and the one it left: part of every outcome.
// An outcome that is not Complete() (failed, stopped) is never calculated again.
struct FCarriedOutcome {
    FCarriedBand7 carryAtStart = {};
    ZORAcousticTriangle::Carry carry;
};

// The workers wanted ([VEK] CalculationWorkers; 0 or less: one per core),
// never more than the jobs nor fewer than one.
int CalculationWorkerCount(long jobs);

// The run as a worker sees it: a copy of the run's database, read on the
// worker's thread alone.
class FCopiedRun : public FRun {
public:
    explicit FCopiedRun(FRun& run) : units_(run.GetUnits()), title_(run.GetRunTitle()) {}

    // On the thread that owns the source.
    int16 Open(PtBase& source);
    PtBase* GetDatabase() const override { return const_cast<PtBase*>(&db_); }
    FEmission* GetEmission() override;
    int16 GetUnits() const override { return units_; }
    const std::string& GetRunTitle() const override { return title_; }
    bool SuspendTransaction(uint32, uint32, unsigned) override { return true; }
    void ResumeTransaction() override {}
    void NotifyRunViews(int) override {}

protected:
    FPreferences* LoadPreferences() override;

private:
    PtBase db_;
    int16 units_;
    std::string title_;
};

// The jobs handed out to the workers and taken back by the owning thread.
template <class Input, class Outcome>
class FReceiverPool {
public:
    using InputType = Input;
    using OutcomeType = Outcome;

    struct Job {
        Input input;
        bool forced = false;  // started with the carry given, not guessed
        FCarriedBand7 carry = {};
        int worker = -1;
        std::optional<Outcome> outcome;
    };
    struct Box {
        long job;
        TWindow* owner;
        std::string text, caption;
        unsigned flags;
        std::optional<int> answer;
    };

    std::mutex mutex;
    std::condition_variable changed;  // a job ended, a box was asked or answered
    std::deque<Job> jobs;             // a deque: a job added leaves the others in place
    std::deque<long> queue;           // jobs still to start, the next first
    std::list<Box> boxes;
    std::vector<std::string> status;  // each worker's last progress text
    // The carried band 7 after the last outcome kept: exact for the next one.
    FCarriedBand7 storedCarry = {};

    FReceiverPool() = default;
    FReceiverPool(const FReceiverPool&) = delete;
    FReceiverPool& operator=(const FReceiverPool&) = delete;
    ~FReceiverPool() { Join(); }

    // One more job, handed out after those queued.
    long Add(Input input) {
        long job;
        {
            std::lock_guard lock(mutex);
            job = static_cast<long>(jobs.size());
            jobs.emplace_back();
            jobs.back().input = std::move(input);
            queue.push_back(job);
        }
        changed.notify_all();
        return job;
    }

    // A thread for each worker, running worker->Run(stop).
    template <class Worker>
    void Start(const std::vector<std::unique_ptr<Worker>>& workers) {
        {
            std::lock_guard lock(mutex);
            status.assign(workers.size(), std::string());
        }
        threads_.reserve(workers.size());
        for (auto& worker : workers)
            threads_.emplace_back([w = worker.get()](std::stop_token stop) { w->Run(stop); });
    }
    // The workers stop at their next poll; jobs not done stay undone.
    void Cancel() {
        stopping_ = true;
        {
            // Under the lock, so that no worker misses the stop while it waits.
            std::lock_guard lock(mutex);
            for (auto& thread : threads_) thread.request_stop();
        }
        changed.notify_all();
    }
    bool Stopping() const { return stopping_; }
    void Join() {
        Cancel();
        threads_.clear();  // joins
    }

    // Called by a worker: the next job, waiting for one; -1 once stopped.
    long Take(std::stop_token& stop, int worker) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stop.stop_requested() || !queue.empty(); });
        if (stop.stop_requested()) return -1;
        const long job = queue.front();
        queue.pop_front();
        jobs[job].worker = worker;
        return job;
    }
    void Done(long job, Outcome outcome) {
        {
            std::lock_guard lock(mutex);
            jobs[job].outcome = std::move(outcome);
        }
        changed.notify_all();
    }
    // A worker's box, answered by the owning thread when its job is the one
    // waited for; Cancel once the workers are stopping.
    int Ask(long job, std::stop_token& stop, TWindow* owner, const std::string& text,
            const std::string& caption, unsigned flags) {
        std::unique_lock lock(mutex);
        auto box = boxes.insert(boxes.end(), Box{job, owner, text, caption, flags, {}});
        changed.notify_all();
        changed.wait(lock, [&] { return box->answer.has_value() || stop.stop_requested(); });
        const int answer = box->answer.value_or(IDCANCEL);
        boxes.erase(box);
        return answer;
    }

    // On the owning thread: the job's outcome once its worker is done with it,
    // showing the job's boxes meanwhile and calling poll with its worker's
    // last text about every 50 ms (poll answers false to stop: the pool is
    // then cancelled). With exactCarry the outcome is kept in the pool's
    // order: a complete job that read the carry and started from another than
    // storedCarry is calculated again from it, and the carry the kept outcome
    // leaves becomes storedCarry. Nullopt once stopping.
    // accept, with exactCarry, sees the outcome first: it may trim it (and
    // the carry it leaves), or refuse it for another reason than the carry,
    // revising the job's input, and the job is calculated again from
    // storedCarry too. It runs with the pool's lock held.
    std::optional<Outcome> WaitFor(long job, bool exactCarry,
                                   const std::function<bool(const std::string&)>& poll,
                                   const std::function<bool(Outcome&, Input&)>& accept = nullptr) {
        std::unique_lock lock(mutex);
        for (;;) {
            Job& j = jobs[job];
            if (j.outcome) {
                if (exactCarry &&
                    ((accept && !accept(*j.outcome, j.input)) || Guessed(*j.outcome))) {
                    Retry(job);
                    lock.unlock();
                    changed.notify_all();
                    lock.lock();
                    continue;
                }
                std::optional<Outcome> out = std::move(j.outcome);
                j.outcome.reset();
                if (exactCarry) Merge(*out);
                return out;
            }
            if (stopping_) return std::nullopt;
            auto box = std::find_if(boxes.begin(), boxes.end(),
                                    [&](const Box& b) { return b.job == job && !b.answer; });
            if (box != boxes.end()) {
                lock.unlock();
                const int answer = MessageBox(box->owner, box->text, box->caption, box->flags);
                lock.lock();
                box->answer = answer;
                lock.unlock();
                changed.notify_all();
                lock.lock();
                continue;
            }
            const std::string text = j.worker >= 0 ? status[j.worker] : std::string();
            lock.unlock();
            if (!poll(text)) {
                Cancel();
                return std::nullopt;
            }
            lock.lock();
            if (!jobs[job].outcome && !stopping_)
                changed.wait_for(lock, std::chrono::milliseconds(50));
        }
    }

    // On the owning thread: the jobs from first to last (not included) that
    // are not yet handed out never will be.
    void Drop(long first, long last) {
        std::lock_guard lock(mutex);
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [&](long job) { return job >= first && job < last; }),
                    queue.end());
    }

    // On the owning thread, for an outcome taken with WaitFor(job, false) that
    // is now due in the pool's order: true when it is kept as it stands (its
    // carry becomes storedCarry); false when it depended on a guess, and the
    // job is queued first, from storedCarry, for WaitFor(job, true).
    bool Keep(long job, const Outcome& outcome) {
        {
            std::lock_guard lock(mutex);
            if (!Guessed(outcome)) {
                Merge(outcome);
                return true;
            }
            Retry(job);
        }
        changed.notify_all();
        return false;
    }

private:
    bool Guessed(const Outcome& outcome) const {
        return outcome.Complete() && outcome.carry.read &&
               !SameCarry(outcome.carryAtStart, storedCarry);
    }
    void Merge(const Outcome& outcome) {
        for (int p = 0; p < 2; ++p)
            for (int h = 0; h < kSourceHeights; ++h)
                if (!(outcome.carry.unwritten[p] & (1u << h)))
                    storedCarry[p][h] = outcome.carry.band7[p][h];
    }
    void Retry(long job) {
        Job& j = jobs[job];
        j.outcome.reset();
        j.forced = true;
        j.worker = -1;
        std::memcpy(j.carry, storedCarry, sizeof j.carry);
        queue.push_front(job);
    }

    std::vector<std::jthread> threads_;
    bool stopping_ = false;
};

// A worker's boxes go to the pool, named by the job it calculates.
template <class Pool>
class FForwardedBoxes : public MessageBoxHandler {
public:
    FForwardedBoxes(Pool& pool, std::stop_token& stop, const long& job)
        : pool_(pool), stop_(stop), job_(job) {}
    int Show(TWindow* owner, const std::string& text, const std::string& caption,
             unsigned flags) override {
        return pool_.Ask(job_, stop_, owner, text, caption, flags);
    }

private:
    Pool& pool_;
    std::stop_token& stop_;
    const long& job_;
};

// One worker: its own copy of the run and calculation context, an engine of
// its own (Engine) and the calculation of one job (Calculate) on its thread.
template <class Pool>
class FReceiverWorker {
public:
    using Input = typename Pool::InputType;
    using Outcome = typename Pool::OutcomeType;

    FReceiverWorker(Pool& pool, int index) : pool_(pool), index_(index) {}
    virtual ~FReceiverWorker() = default;
    FReceiverWorker(const FReceiverWorker&) = delete;
    FReceiverWorker& operator=(const FReceiverWorker&) = delete;

    // On the thread that owns the run, before the worker starts.
    int16 OpenCopy(FRun& run) {
        run_ = std::make_unique<FCopiedRun>(run);
        return run_->Open(*run.GetDatabase());
    }
    // Each worker calculates in a context of its own, as the engines left it.
    void SetContext(const FCalcContext& context) { context_.emplace(context); }

    void Run(std::stop_token stop) {
        stop_ = stop;
        long job = -1;
        FForwardedBoxes<Pool> boxes(pool_, stop_, job);
        ScopedThreadMessageBoxes boxesInForce(boxes);
        FCalcContextScope inForce(*context_);
        for (;;) {
            job = pool_.Take(stop_, index_);
            if (job < 0) return;
            Input input;
            FCarriedBand7 carry;
            {
                std::lock_guard lock(pool_.mutex);
                auto& j = pool_.jobs[job];
                input = j.input;
                // The engine's own carry is exact after the job before this
                // one; otherwise the last one kept is the best guess. A guess
                // that the job reads is checked when it is kept.
                if (j.forced)
                    std::memcpy(carry, j.carry, sizeof carry);
                else if (lastJob_ == job - 1)
                    std::memcpy(carry, Engine().GetCarry().band7, sizeof carry);
                else
                    std::memcpy(carry, pool_.storedCarry, sizeof carry);
            }
            Outcome outcome;
            std::memcpy(outcome.carryAtStart, carry, sizeof carry);
            Engine().StartCarry(carry);
            Calculate(input, outcome);
            outcome.carry = Engine().GetCarry();
            lastJob_ = job;
            pool_.Done(job, std::move(outcome));
        }
    }

protected:
    virtual ZORAcousticTriangle& Engine() = 0;
    virtual void Calculate(const Input& input, Outcome& out) = 0;

    void Status(const std::string& text) {
        std::lock_guard lock(pool_.mutex);
        pool_.status[index_] = text;
    }
    bool StopRequested() const { return stop_.stop_requested(); }
    FCalcContext& Context() { return *context_; }
    FCopiedRun* CopiedRun() const { return run_.get(); }
    // The copy goes last, after what the worker made over it.
    void CloseCopy() { run_.reset(); }

private:
    Pool& pool_;
    const int index_;
    std::unique_ptr<FCopiedRun> run_;
    std::optional<FCalcContext> context_;
    std::stop_token stop_;
    long lastJob_ = -2;
};

}  // namespace vek
