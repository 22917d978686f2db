#include "calcsnd/calcsnd.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <vector>

#include "calcsnd/calcdebg.h"
#include "calcsnd/calcpool.h"
#include "calcsnd/emit.h"
#include "calcsnd/energy.h"
#include "calcsnd/inputchk.h"
#include "calcsnd/interfac.h"
#include "calcsnd/intersct.h"
#include "calcsnd/legs.h"
#include "calcsnd/longrun.h"
#include "calcsnd/noiseman.h"
#include "calcsnd/results.h"
#include "calcsnd/runtime.h"
#include "calcsnd/zonepoly.h"
#include "nobject/prefer.h"
#include "nobject/vncodes.h"
#include "platform/core/longop.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/core/vekini.h"
#include "platform/db/dberror.h"
#include "platform/db/ptset.h"
#include "platform/db/ptstream.h"
#include "resources/ids.h"

namespace vek {

namespace {

constexpr const char* kModule = "CALCSND";
constexpr const char* kCaption = "Calculate Sound";
constexpr uint32 kResultsValid = 26072;
constexpr uint32 kNoReceivers = 26111;
constexpr int16 kVehicleTypes = 9;

bool IsListStatusError(int16 st) { return st != PtOK && st != kEndOfSet; }

// A list that stopped after its own "Calc break" box needs no second box.
void ReportListFailure(TWindow* window, int16 st, int line) {
    if (st != kCalcBreakStatus) ReportDBError(window, st, kModule, line);
}

std::string Cut(std::string text, std::size_t capacity) {
    if (text.size() + 1 > capacity) text.resize(capacity - 1);
    return text;
}

// Names of a segment for the progress texts.
void SegmentLabel(FSegment* segment, std::string& name, int& number) {
    name.clear();
    number = 0;
    if (!segment) return;
    if (auto* road = dynamic_cast<FRoadSegment*>(segment)) {
        if (FRoadway* roadway = road->GetRoadway()) name = roadway->name_.str();
        if (FPoint* start = road->GetStart()) number = start->number_;
    } else if (auto* image = dynamic_cast<FImageSegment*>(segment)) {
        if (FRoadSegment* road = image->GetRoadSegment()) {
            name = "image of";
            if (FRoadway* roadway = road->GetRoadway()) name += " " + roadway->name_.str();
            if (FPoint* start = road->GetStart()) number = start->number_;
        }
    }
}

template <class Zone, class Set>
int16 FindZoneAt(Set& set, FPoint* point, int16& status, PtHolder<Zone>& zone) {
    status = 0;
    zone.reset();
    if (!point || set.GetNum() == 0) return PtOK;
    Zone* candidate = nullptr;
    int16 st = set.Get(candidate, 0, PtSTART);
    for (; st == PtOK; st = set.Get(candidate, 1, PtCURRENT)) {
        FZonePolygon polygon(candidate);
        int16 found = 0;
        if (polygon.Contains(point))
            found = 1;
        else if (polygon.OnBoundary(point))
            found = 2;
        if (found) {
            status = found;
            zone.reset(candidate);  // the set's hold is kept for the caller
            return PtOK;
        }
        set.Unget(candidate);
    }
    if (IsListStatusError(st)) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }
    return PtOK;
}

// Interpolates a float along a segment of two points.
float32 Along(float32 a, float32 b, float32 fraction) { return a + fraction * (b - a); }

}  // namespace

bool HasRoadwaysAndReceivers(FRun* run) {
    PtBase* db = run ? run->GetDatabase() : nullptr;
    if (!db) return false;
    return FReceiverAllSet(db).GetNum() > 0 && FRoadwayAllSet(db).GetNum() > 0;
}

void RegisterCalculationCommands(FCommandRegistry& registry) {
    registry.Register(
        kCmCalculateSoundLevels,
        [](TWindow* parent, FRun& run) { CalculateSoundLevels(parent, &run); },
        [](FRun& run) { return !IsLongOperationRunning() && HasRoadwaysAndReceivers(&run); });
    // Input Check: the check alone, its list view the answer, whatever the run holds; never
    // inside another long operation, whose own guard it would nest.
    registry.Register(
        kCmInputCheck,
        [](TWindow* parent, FRun& run) {
            const FLongOperation busy(FLongOperationKind::InputCheck);
            // The check reads the run's emission: a run without one gets it, with its
            // preferences, whole or not at all before anything is checked, and a failed store
            // ends the command there (told). The check's own guard nests in this one and asks
            // nothing more, the run being saved by then.
            const Transactor guard(&run, kApplyBeforeInputCheck, kSaveBeforeInputCheck);
            if (!guard.IsActive() || !MakeRunRecords(run)) return;
            CheckInput(parent, &run);
        },
        [](FRun&) { return !IsLongOperationRunning(); });
}

void FReceiverZones::Scan(PtBase* db, FPoint* point,
                          const std::function<void(const char*)>& scanning) {
    FTreeZoneAllSet treeZones(db);
    FGroundZoneAllSet groundZones(db);
    if (treeZones.GetNum() > 0) {
        if (scanning) scanning("Scanning tree zones");
        FindZoneAt(treeZones, point, treeStatus, tree);
    }
    if (groundZones.GetNum() > 0) {
        if (scanning) scanning("Scanning ground zones");
        FindZoneAt(groundZones, point, groundStatus, ground);
    }
}

int16 ComputeIntersectHeights(FIntersectIndirectLSet* set) {
    if (!set || set->GetNum() == 0) return PtOK;
    FIntersect* intersect = nullptr;
    int16 st = set->Get(intersect, 0, PtSTART);
    for (; st == PtOK; st = set->Get(intersect, 1, PtCURRENT)) {
        FSegment* segment = intersect->GetSegment();
        FObject* owner = segment ? segment->GetOwner() : nullptr;
        FPoint* start = segment ? segment->GetStart() : nullptr;
        FPoint* end = segment ? segment->GetEnd() : nullptr;
        const int16 type = owner ? owner->GetTypeCode() : kTypeNone;
        const float32 f = intersect->segmentFraction_;
        float32 ground = 0;
        if (start) {
            ground = start->z_.Value();
            if (type != kTypeReceiver && end) ground = Along(start->z_.Value(), end->z_.Value(), f);
        }
        float32 top = ground;
        if (auto* receiver = dynamic_cast<FReceiver*>(owner)) {
            top = ground + receiver->height_.Value();
        } else if (auto* barrierStart = dynamic_cast<FBarrierPoint*>(start)) {
            const auto* barrierEnd = dynamic_cast<FBarrierPoint*>(end);
            const float32 h0 = barrierStart->height_.Value();
            const float32 h1 = barrierEnd ? barrierEnd->height_.Value() : h0;
            top = ground + Along(h0, h1, f);
        } else if (auto* building = dynamic_cast<FBuilding*>(owner)) {
            top = ground + building->averageHeight_.Value();
        } else if (auto* trees = dynamic_cast<FTreeZone*>(owner)) {
            top = ground + trees->averageHeight_.Value();
        }
        intersect->groundElevation_ = ground;
        intersect->topHeight_ = top;
        set->Unget(intersect);
    }
    if (IsListStatusError(st)) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }
    return PtOK;
}

int16 DeleteRunTimeObjects(PtBase* db) {
    if (!db || db->GetState() != PtBase::kOpen) return PtOK;
    // The members taken once, then deleted one by one: re-reading the set
    // after every deletion would cost the square of their number.
    std::vector<PtObjectId> ids;
    if (const int16 st = db->ListIds(FRunTime::StaticClassInfo(), ids); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }
    for (const PtObjectId id : ids) {
        PtObject* object = nullptr;
        int16 st = db->Load(id, object);
        if (st == PtErrNotFound) continue;  // went with another one's deletion
        if (st == PtOK) {
            st = object->Delete();
            object->Release();
        }
        if (st != PtOK) {
            ReportDBError(nullptr, st, kModule, __LINE__);
            return st;
        }
    }
    return PtOK;
}

bool RemovePreviousResults(GASPntIter& receivers, FProgressDialog* progress) {
    if (progress) {
        progress->SetLine1Text("Removing previous results");
        long count = 0;
        for (int16 st = receivers.First(); st == PtOK; st = receivers.Next()) ++count;
        progress->SetRange(
            0, static_cast<int16>(std::min<long>(count > 0 ? count - 1 : 0, INT16_MAX)));
        progress->Show();
    }
    int16 i = 0;
    int16 st = receivers.First();
    for (; st == PtOK; st = receivers.Next(), ++i) {
        auto* receiver = dynamic_cast<FReceiver*>(receivers.GetObject());
        if (receiver && !receiver->results_.IsEmpty()) {
            FReceiverResults* results = nullptr;
            if (const int16 s = receiver->results_.Get(results); s == PtOK) {
                // The results and the perturbation results they refer to; not
                // what those refer to in turn (barriers, barrier points).
                if (const int16 d = results->Delete(PtSHALLOW); d != PtOK)
                    ReportDBError(nullptr, d, kModule, __LINE__);
                results->Release();
            } else {
                ReportDBError(nullptr, s, kModule, __LINE__);
            }
            receiver->results_.Clear();
            if (const int16 s = receiver->Store(); s != PtOK)
                ReportDBError(nullptr, s, kModule, __LINE__);
            if (!receiver->results_.IsEmpty())
                CalcBreak(nullptr, "ondemand to receiver results not cleared", kModule, __LINE__);
        }
        if (progress) progress->StepAndPoll(i, 1, false);
    }
    return !IsListStatusError(st);
}

namespace {

constexpr uint32 kTooFewObjects = 26110;
constexpr uint32 kInputErrors = 26077;

// The runner's part of Calculate Sound Levels.
FLongRunSteps CalculationSteps(TWindow* window) {
    FLongRunSteps steps;
    steps.kind = FLongOperationKind::Calculation;
    steps.applyPromptId = kApplyBeforeCalculating;
    steps.savePromptId = kSaveBeforeCalculating;
    steps.progressCaption = "Calculate Sound Levels";
    steps.holdResultsFlag = true;
    steps.makeRunRecords = true;
    steps.ready = [window](FLongRun& op) {
        if (HasRoadwaysAndReceivers(&op.Run())) return true;
        MessageBox(window, ApplicationText(kTooFewObjects), kCaption, MB_OK);
        return false;
    };
    return steps;
}

// Step 2: the results of earlier calculations. A run whose every receiver has
// valid results is calculated again only when the user agrees; results that
// the flag calls invalid are removed. False: the user keeps the results.
bool PrepareReceivers(FLongRun& op) {
    GASPntIter receivers(new FReceiverAllSet(op.Run().GetDatabase()));
    bool with = false, without = false;
    for (int16 st = receivers.First(); st == PtOK && !(with && without); st = receivers.Next()) {
        auto* receiver = dynamic_cast<FReceiver*>(receivers.GetObject());
        if (!receiver) continue;
        (receiver->results_.IsEmpty() ? without : with) = true;
    }
    const int16 found = op.FlagAtStart();
    bool remove = false;
    if (with && !without) {
        if (found == 0) {
            remove = true;
        } else if (found == 2) {
            if (MessageBox(op.Window(), ApplicationText(kResultsValid), kCaption, MB_YESNO) !=
                IDYES)
                return false;  // the remembered flag goes back
            remove = true;
        }
    } else if (with && without && found == 0) {
        remove = true;
    }
    if (remove) RemovePreviousResults(receivers, &op.Progress());
    return true;
}

// One perturbation result of a receiver, by the ids of what it refers to.
struct FPerturbationOutcome {
    bool pair = false;
    PtObjectId barrier = kNoObject, point = kNoObject;
    PtObjectId secondBarrier = kNoObject, secondPoint = kNoObject;
    std::vector<float32> levels;

    // The same barrier point, or the same two in either order.
    bool SamePoints(const FPerturbationOutcome& other) const {
        if (pair != other.pair) return false;
        if (!pair) return point == other.point;
        return (point == other.point && secondPoint == other.secondPoint) ||
               (point == other.secondPoint && secondPoint == other.point);
    }
};

// What one receiver's calculation hands to step 9, which stores it.
struct FReceiverOutcome {
    // Complete: results to store. Discarded: stopped by Cancel, nothing to
    // store. Failed: a database failure (shown) ends the calculation.
    // StoreFailed: a result could not be kept (shown); the calculation ends
    // with what was stored before.
    enum class Kind { Complete, Discarded, Failed, StoreFailed } kind = Kind::Complete;
    bool calcBreakCancelled = false;  // a Calc break box was answered with Cancel
    int16 problem = 0;
    float32 noBarrierEnergy = 0, inputHeightEnergy = 0, unperturbedEnergy = 0;
    float32 vehicleEnergy[kVehicleTypeCount] = {};
    std::vector<FPerturbationOutcome> perturbations;
    std::string emission;  // the emission diagnostics of the receiver
    int debugFlushes = 0;
};

// The sums of a receiver's results, as a segment's energies name them.
enum : int { kNoBarrierSum = 0, kInputHeightSum = 1, kUnperturbedSum = 2, kVehicleSum = 3 };

float32& SumOf(FReceiverOutcome& out, int sum) {
    if (sum == kNoBarrierSum) return out.noBarrierEnergy;
    if (sum == kInputHeightSum) return out.inputHeightEnergy;
    if (sum == kUnperturbedSum) return out.unperturbedEnergy;
    return out.vehicleEnergy[sum - kVehicleSum];
}

// One segment of a receiver to calculate: the receiver, the point it stands
// at, the segment's place in the receiver's list of falling free-field
// energy, and the perturbation results of the receiver's segments before it
// as far as they are known (without their levels): a pair found stored is
// calculated in the order of its points.
struct FSegmentJob {
    PtObjectId receiver = kNoObject, point = kNoObject;
    std::size_t segment = 0, count = 1;  // consecutive segments, from that place on
    std::vector<FPerturbationOutcome> known;
};

// The perturbation combinations of one wedge: the selected barrier points
// in the order the combinations took them, whether the engine selected them
// the other way round, whether some combination gave a level, and each
// combination's energy.
struct FWedgeLevels {
    FPerturbationOutcome result;
    bool swapped = false;
    bool valid = false;
};

// What a worker found for one segment. The receiver's sums are taken back as
// the energies added, in their order, so that adding them to the other
// segments' in the segments' order gives the receiver's sums bit for bit; so
// are the wedges' perturbation levels.
struct FSegmentPart {
    FReceiverOutcome::Kind kind = FReceiverOutcome::Kind::Complete;
    bool present = false;  // the list has a segment at this place
    // The energy of the segment and of the next one.
    float32 energy = 0, nextEnergy = 0;
    bool hasNext = false;
    float32 sum1k = 0;     // the attenuated energy the early stop counts
    bool problem = false;  // a wedge gave no level: the receiver ends with it
    std::vector<std::pair<int, double>> sums;
    std::vector<FWedgeLevels> wedges;
    std::string emission;
    int debugFlushes = 0;
    ZORAcousticTriangle::Carry carry;  // as the engine left it after the segment
};

// What a worker hands back for a job's segments, up to the first that ended
// the receiver's calculation. Its carry is that after the last segment the
// receiver keeps.
struct FSegmentOutcome : FCarriedOutcome {
    bool calcBreakCancelled = false;
    float32 total = 0;  // the energy of the receiver's list
    std::vector<FSegmentPart> parts;

    bool Complete() const {
        return parts.empty() || parts.back().kind == FReceiverOutcome::Kind::Complete;
    }
};

using FLevelPool = FReceiverPool<FSegmentJob, FSegmentOutcome>;

// An object of the run by id, of the class asked for; the caller releases it.
template <class T>
int16 LoadAs(PtBase* db, PtObjectId id, T*& out) {
    out = nullptr;
    if (id == kNoObject) return PtOK;
    PtObject* object = nullptr;
    if (const int16 st = db->Load(id, object); st != PtOK) return st;
    out = dynamic_cast<T*>(object);
    if (!out) {
        object->Release();
        return PtErrWrongClass;
    }
    return PtOK;
}

// A perturbation result of the outcome's barriers and points, made in the
// database; null after a failure (shown).
FPerturbVectorResult* MakePerturbationResult(PtBase* db, const FPerturbationOutcome& p,
                                             TWindow* window) {
    FBarrier *barrier = nullptr, *secondBarrier = nullptr;
    FBarrierPoint *point = nullptr, *secondPoint = nullptr;
    int16 st = LoadAs(db, p.barrier, barrier);
    PtHolder<FBarrier> barrierHeld(barrier);
    if (st == PtOK) st = LoadAs(db, p.point, point);
    PtHolder<FBarrierPoint> pointHeld(point);
    if (st == PtOK) st = LoadAs(db, p.secondBarrier, secondBarrier);
    PtHolder<FBarrier> secondBarrierHeld(secondBarrier);
    if (st == PtOK) st = LoadAs(db, p.secondPoint, secondPoint);
    PtHolder<FBarrierPoint> secondPointHeld(secondPoint);
    FPerturbVectorResult* made = nullptr;
    if (st == PtOK) {
        made = p.pair ? new FPerturbMatrixResult(barrier, point, secondBarrier, secondPoint)
                      : new FPerturbVectorResult(barrier, point);
        for (const float32 level : p.levels) made->levels.Append(level);
        st = made->Assign(db);
    }
    if (st != PtOK) {
        ReportDBError(window, st, kModule, __LINE__);
        if (made) made->Release();
        return nullptr;
    }
    return made;
}

// The ids of a perturbation result's barriers and points, in its own order.
FPerturbationOutcome PerturbationOf(FPerturbVectorResult* r) {
    FPerturbationOutcome p;
    p.pair = dynamic_cast<FPerturbMatrixResult*>(r) != nullptr;
    p.barrier = r->barrier.GetId();
    p.point = r->barrierPoint.GetId();
    if (const PtOnDemand<FBarrier>* b = r->GetSecondBarrier()) p.secondBarrier = b->GetId();
    if (const PtOnDemand<FBarrierPoint>* q = r->GetSecondPoint()) p.secondPoint = q->GetId();
    return p;
}

// One worker: its own copy of the run, lists, engine, noise manager and
// calculation context, calculating one segment of a receiver at a time.
class FSoundLevelWorker : public FReceiverWorker<FLevelPool> {
public:
    using FReceiverWorker::FReceiverWorker;
    // On the thread that owns the run, before the worker starts. False after a
    // failure (shown).
    bool SetUp(FLongRun& op, FPreferences* preferences, std::ostream* trace);
    // On the owning thread once the worker has ended: the engine first.
    void End();
    // The segments of every receiver's list.
    std::size_t SegmentCount() const { return energies_ ? energies_->GetEntries().size() : 0; }

protected:
    ZORAcousticTriangle& Engine() override { return *engine_; }
    void Calculate(const FSegmentJob& job, FSegmentOutcome& out) override;

private:
    // The job's receiver, its zones and its list of segments, kept for the
    // jobs of the same receiver that follow.
    FReceiverOutcome::Kind TakeReceiver(const FSegmentJob& job);
    // Steps 7 and 8 for the current segment of the list.
    FReceiverOutcome::Kind CalculateSegment(const FSegmentJob& job, FSegmentPart& out);
    // Step 7's start: the segment's emissions with the receiver's adjustment, its name and
    // number for the status lines, and its legs, the first current.
    void BeginSegment(FSegment* segment, std::string& name, int& number);
    // The perturbation results the receiver's earlier segments made, in memory again and in the
    // receiver's results; false when one could not be made (shown).
    bool TakeKnownPerturbations(const FSegmentJob& job, FReceiverResults& results,
                                std::vector<PtHolder<FPerturbVectorResult>>& held);
    // What one wedge's combinations leave: whether any was valid, the least 1 kHz energy.
    struct FWedgeEvaluation {
        bool anyValid = false;
        float32 minimum1k = 0;
    };
    // Step 8 for one wedge: every combination of the selected barriers' steps, its level into
    // the wedge's results (and the perturbation's, when new) and the segment's sums.
    FWedgeEvaluation EvaluateCombinations(PertMan& pertMan, FIntersectPackage* current,
                                          FIntersectPackage* next, FPerturbVectorResult* perturb,
                                          bool perturbKnown, FWedgeLevels* wedge, bool noneSelected,
                                          FSegmentPart& out, const std::string& segmentName,
                                          int segmentNumber);
    bool Stopped() { return StopRequested() || Context().calcBreakCancelled; }
    void LetReceiverGo();

    TWindow* window_ = nullptr;
    PtBase* db_ = nullptr;
    std::unique_ptr<FResourceString> strings_;
    std::optional<FFreeEnergyList> energies_;
    std::optional<FLegList> legs_;
    std::optional<FIntersectPackageList> packages_;
    std::unique_ptr<ZORAcousticTriangle> engine_;
    std::optional<FNoiseManager> noise_;
    bool emission_ = false;
    std::ostringstream emit_;
    PtObjectId receiverId_ = kNoObject;
    PtHolder<FReceiver> receiver_;
    PtHolder<FPoint> point_;
    FReceiverZones zones_;
};

bool FSoundLevelWorker::SetUp(FLongRun& op, FPreferences* preferences, std::ostream* trace) {
    window_ = op.Window();
    if (const int16 st = OpenCopy(op.Run()); st != PtOK) {
        ReportDBError(window_, st, kModule, __LINE__);
        return false;
    }
    FCopiedRun* run = CopiedRun();
    db_ = run->GetDatabase();
    strings_ = std::make_unique<FResourceString>(&ApplicationModule(), 100);
    engine_ = CreateAcousticTriangle(window_, preferences, trace, op.Context().useTracingEngine);
    if (!engine_) return false;  // told: a calculation must not run on without attenuations
    // The lists read the run while they are made: on this thread, where a
    // failure can be shown.
    energies_.emplace(run, strings_.get(), 0);
    legs_.emplace(db_, window_, strings_.get());
    packages_.emplace(run, strings_.get(), window_);
    noise_.emplace(run);
    emission_ = GetDiagnosticsEmission() != 0;
    return true;
}

void FSoundLevelWorker::LetReceiverGo() {
    receiverId_ = kNoObject;
    zones_.Reset();
    point_.reset();
    receiver_.reset();
}

void FSoundLevelWorker::End() {
    engine_.reset();
    LetReceiverGo();
    if (noise_) noise_->Reset();
    if (energies_) energies_->Clear();
    packages_.reset();
    legs_.reset();
    energies_.reset();
    noise_.reset();
    if (db_) DeleteRunTimeObjects(db_);
    CloseCopy();
}

FReceiverOutcome::Kind FSoundLevelWorker::TakeReceiver(const FSegmentJob& job) {
    using Kind = FReceiverOutcome::Kind;
    if (job.receiver == receiverId_) return Kind::Complete;
    LetReceiverGo();
    FReceiver* receiver = nullptr;
    FPoint* point = nullptr;
    int16 st = LoadAs(db_, job.receiver, receiver);
    receiver_.reset(receiver);
    if (st == PtOK) st = LoadAs(db_, job.point, point);
    point_.reset(point);
    if (st == PtOK && (!receiver || !point)) st = PtErrWrongClass;
    if (st != PtOK) {
        ReportDBError(window_, st, kModule, __LINE__);
        return Kind::Failed;
    }
    zones_.Scan(db_, point, [this](const char* text) { Status(text); });
    Status(strings_->Load(26004));
    if (const int16 s = energies_->Compute(receiver); IsListStatusError(s)) {
        ReportDBError(window_, s, kModule, __LINE__);
        return Kind::Failed;
    }
    receiverId_ = job.receiver;
    return Kind::Complete;
}

void FSoundLevelWorker::Calculate(const FSegmentJob& job, FSegmentOutcome& out) {
    using Kind = FReceiverOutcome::Kind;
    Context().calcBreakCancelled = false;
    const Kind taken = TakeReceiver(job);
    if (taken != Kind::Complete) {
        out.parts.emplace_back().kind = taken;
        return;
    }
    FFreeEnergyList& energies = *energies_;
    const FFreeEnergyEntries& entries = energies.GetEntries();
    out.total = energies.GetTotal();
    if (job.segment >= entries.size()) return;
    energies.First();
    for (std::size_t k = 0; k < job.segment; ++k) energies.Advance();
    for (std::size_t k = job.segment; k < job.segment + job.count && k < entries.size(); ++k) {
        if (k > job.segment) energies.Advance();
        if (energies.GetStatus() != PtOK || !energies.GetCurrent()) break;
        FSegmentPart& part = out.parts.emplace_back();
        part.present = true;
        part.energy = entries[k]->energy_;
        part.hasNext = k + 1 < entries.size();
        if (part.hasNext) part.nextEnergy = entries[k + 1]->energy_;
        emit_.str("");
        part.kind = CalculateSegment(job, part);
        part.emission = emit_.str();
        part.carry = engine_->GetCarry();
        if (part.kind != Kind::Complete || part.problem) break;
    }
    out.calcBreakCancelled = Context().calcBreakCancelled;
}

bool FSoundLevelWorker::TakeKnownPerturbations(const FSegmentJob& job, FReceiverResults& results,
                                               std::vector<PtHolder<FPerturbVectorResult>>& held) {
    for (const FPerturbationOutcome& known : job.known) {
        FPerturbVectorResult* made = MakePerturbationResult(db_, known, window_);
        if (!made) return false;
        held.emplace_back(made);
        if (const int16 st = results.perturbResults.Append(made); st != PtOK) {
            ReportDBError(window_, st, kModule, __LINE__);
            return false;
        }
    }
    return true;
}

FSoundLevelWorker::FWedgeEvaluation FSoundLevelWorker::EvaluateCombinations(
    PertMan& pertMan, FIntersectPackage* current, FIntersectPackage* next,
    FPerturbVectorResult* perturb, bool perturbKnown, FWedgeLevels* wedge, bool noneSelected,
    FSegmentPart& out, const std::string& segmentName, int segmentNumber) {
    FLegList& legs = *legs_;
    FIntersectPackageList& packages = *packages_;
    FNoiseManager& noise = *noise_;
    std::ostream* emit = emission_ ? &emit_ : nullptr;
    bool anyValid = false;
    float32 minimum1k = 0;
    for (int16 combination = 0; pertMan.More(); ++combination) {
        {
            std::ostringstream line;
            line << "Evaluating segment " << segmentNumber << " - " << legs.GetLegIndex() << '.'
                 << packages.GetPackageIndex() << '.' << pertMan.GetCounter() << " ("
                 << pertMan.GetCombinations() << ") \n     " << segmentName;
            Status(Cut(line.str(), 120));
            if (StopRequested()) break;
            pertMan.ApplySteps(current->intersects);
            if (next) pertMan.ApplySteps(next->intersects);
            engine_->SetSelectedPerturbableBarriers();
            noise.attenuationStatus_ = engine_->CalcAttenuations(noise.attenuation_);
        }
        if (emit) noise.WriteAttenuationBlock(emit);
        double total = noise.TotalEnergy();
        if (total > kMaxEnergy) total = kMaxEnergy;
        const float32 t = static_cast<float32>(total);
        if (t >= 0) {
            const float32 e1k =
                static_cast<float32>(std::min<double>(noise.BandEnergy(), kMaxEnergy));
            if (!anyValid || e1k < minimum1k) minimum1k = e1k;
            anyValid = true;
        }
        const float32 c = t < 0 ? 0.0f : t;
        if (pertMan.GetCounter() == 0) out.sums.emplace_back(kNoBarrierSum, c);
        if (pertMan.IsBaseCombination()) {
            for (int16 type = 0; type < kVehicleTypes; ++type)
                out.sums.emplace_back(kVehicleSum + type,
                                      std::min<double>(noise.VehicleTypeEnergy(type), kMaxEnergy));
            out.sums.emplace_back(kInputHeightSum, c);
            if (noneSelected) out.sums.emplace_back(kUnperturbedSum, c);
        }
        if (perturb) {
            wedge->result.levels.push_back(t);
            // The segment's own results find the pairs it made in
            // their own order, as the receiver's do.
            if (!perturbKnown) perturb->levels.Append(t);
        }
        pertMan.Advance();
    }
    return {anyValid, minimum1k};
}

void FSoundLevelWorker::BeginSegment(FSegment* segment, std::string& name, int& number) {
    FReceiver* receiver = receiver_.get();
    FPoint* receiverPoint = point_.get();
    FNoiseManager& noise = *noise_;
    std::ostream* emit = emission_ ? &emit_ : nullptr;
    const double adjustment = GetRoadAdjustment(receiver, segment);
    const float32 factor =
        adjustment == 0 ? 1.0f : static_cast<float32>(std::exp(adjustment * std::log(10.0) / 10));
    segment->AddToNoiseManager(&noise);
    noise.receiverFactor_ = factor;
    if (emit) {
        *emit << "\"Receiver:\"," << receiverPoint->x_.Value() << ',' << receiverPoint->y_.Value()
              << ',' << receiverPoint->z_.Value() << ",\"" << receiver->name_.str() << "\"\n";
        noise.WriteEmissionBlock(emit);
    }
    SegmentLabel(segment, name, number);
    Status(strings_->Load(26005));
    DeleteRunTimeObjects(db_);
    legs_->Build(receiver, segment, zones_.ground.get(), zones_.groundStatus, zones_.tree.get(),
                 zones_.treeStatus);
    legs_->First();
}

// Steps 7 and 8 for one segment of a receiver, and what step 9 stores of it.
FReceiverOutcome::Kind FSoundLevelWorker::CalculateSegment(const FSegmentJob& job,
                                                           FSegmentPart& out) {
    using Kind = FReceiverOutcome::Kind;
    FReceiver* receiver = receiver_.get();
    FPoint* receiverPoint = point_.get();
    FFreeEnergyList& energies = *energies_;
    FLegList& legs = *legs_;
    FIntersectPackageList& packages = *packages_;
    FNoiseManager& noise = *noise_;
    std::ostream* emit = emission_ ? &emit_ : nullptr;
    bool stopReceiver = false, discard = false;

    PertMan pertMan;
    auto results = std::make_unique<FReceiverResults>();
    // Perturbation results of the receiver's segments before this one, and
    // those made for this one, stay in memory, held here.
    std::vector<PtHolder<FPerturbVectorResult>> newPerturbations;
    if (!TakeKnownPerturbations(job, *results, newPerturbations)) return Kind::StoreFailed;

    // Step 7: the segment.
    FSegment* segment = energies.GetCurrentSegment();
    float32 segmentSum1k = 0;
    std::string segmentName;
    int segmentNumber = 0;
    BeginSegment(segment, segmentName, segmentNumber);

    for (; legs.GetStatus() == PtOK;) {
        {
            std::ostringstream line;
            line << "Subdividing elementals, seg " << segmentNumber << " of \n     " << segmentName;
            Status(Cut(line.str(), 120));
        }
        packages.Build(receiver, segment, &legs);
        int16 continuation = 0;
        packages.First();

        // Step 8: the wedges between consecutive packages.
        for (; packages.GetStatus() == PtOK;) {
            FIntersectPackage* current = packages.GetCurrent();
            FIntersectPackage* next = packages.GetNext();
            ComputeIntersectHeights(current ? &current->intersects : nullptr);
            ComputeIntersectHeights(next ? &next->intersects : nullptr);
            const float32 f1 = packages.CurrentFraction();
            const float32 f2 = packages.NextFraction();
            noise.ComputeEmissions(f1, f2);
            noise.geometryFactor_ =
                static_cast<float32>(SegmentPortionFactor(*segment, *receiverPoint, f1, f2));
            if (emit) {
                *emit << "\"Subdivision " << legs.GetLegIndex() << '.' << packages.GetPackageIndex()
                      << "\"," << f1 << ',' << f2 << '\n';
                noise.WriteGeometryBlock(emit);
                *emit << '\n';
            }
            packages.MarkPerturbableBarriers();
            const float32 angle = packages.SubtendedAngle(*receiverPoint);
            engine_->UseLegs(current, next, angle, noise.GetStackFlag(), continuation);
            continuation = 1;
            FBarrierPoint* selected[3] = {};
            if (FPoint* const* chosen = engine_->SelectPerturbableBarriers())
                for (int i = 0; i < 2 && chosen[i]; ++i)
                    selected[i] = dynamic_cast<FBarrierPoint*>(chosen[i]);
            pertMan.Setup(selected, current->intersects);
            FPerturbVectorResult* perturb = pertMan.GetResult(results.get());
            const bool perturbKnown = perturb && perturb->IsAssigned();
            if (perturbKnown) perturb->levels.Seek(0, PtSTART);
            FWedgeLevels* wedge = nullptr;
            if (perturb) {
                wedge = &out.wedges.emplace_back();
                wedge->result = PerturbationOf(perturb);
                wedge->swapped = selected[0] && wedge->result.point != selected[0]->GetId();
            }
            const bool noneSelected = !selected[0];
            const FWedgeEvaluation evaluated =
                EvaluateCombinations(pertMan, current, next, perturb, perturbKnown, wedge,
                                     noneSelected, out, segmentName, segmentNumber);
            const bool anyValid = evaluated.anyValid;
            const float32 minimum1k = evaluated.minimum1k;

            if (Stopped()) {
                discard = stopReceiver = true;
                break;
            }
            if (wedge) wedge->valid = anyValid;
            if (anyValid) {
                AddClamped(segmentSum1k, minimum1k);
                if (perturb && !perturb->IsAssigned()) {
                    int16 st = perturb->Assign(db_);
                    if (st == PtOK) st = results->perturbResults.Append(perturb);
                    if (st != PtOK) {
                        ReportDBError(window_, st, kModule, __LINE__);
                        return Kind::StoreFailed;
                    }
                    perturb->Hold();
                    newPerturbations.emplace_back(perturb);
                }
                ++out.debugFlushes;
                packages.Next();
            } else {
                out.problem = true;
                stopReceiver = true;
                break;
            }
        }
        if (IsListStatusError(packages.GetStatus())) {
            ReportListFailure(window_, packages.GetStatus(), __LINE__);
            return Kind::Failed;
        }
        packages.Clear();
        if (Stopped() || stopReceiver) break;
        legs.Next();
    }
    if (IsListStatusError(legs.GetStatus())) {
        ReportListFailure(window_, legs.GetStatus(), __LINE__);
        return Kind::Failed;
    }
    legs.Clear();
    if (discard || Stopped()) return Kind::Discarded;
    out.sum1k = segmentSum1k;
    return Kind::Complete;
}

// Steps 5 to 10: the workers, and the receivers they calculate, stored in
// the order of the run's receivers.
class FReceiverCalculation {
public:
    explicit FReceiverCalculation(FLongRun& op)
        : op_(op),
          window_(op.Window()),
          run_(&op.Run()),
          db_(run_->GetDatabase()),
          progress_(op.Progress()) {}
    ~FReceiverCalculation() { End(); }

    // Step 5: diagnostics and set-up. False when no engine could be made or
    // the run could not be read (told).
    bool SetUp();
    // Steps 6 to 9: every receiver without results. The final results-valid
    // flag, or nothing after a database failure (shown).
    std::optional<int16> CalculateReceivers();
    // Step 10: the workers end, their engines and lists let go.
    void End();

private:
    enum class Outcome { Next, Stop, Failed, StoreFailed };
    // A receiver of the run in its order.
    struct Entry {
        PtObjectId receiver = kNoObject, point = kNoObject;
        bool first = false;      // the receiver's first point: a step of the dialog
        bool calculate = false;  // it needs results
        long job = -1;           // the job of its first segment
    };
    // The receiver's outcome from its segments, as their workers hand them
    // back, showing their boxes and polling the dialog meanwhile: their sums
    // added and their perturbation levels merged in the segments' order, and
    // the early stop applied in that order (segments calculated past it are
    // dropped). False after a Cancel.
    bool Assemble(const Entry& entry, FReceiverOutcome& out);
    // Step 9: store the receiver's results whole.
    Outcome Store(FReceiver* receiver, FReceiverOutcome& outcome);
    // Workers enough for the receivers' segments.
    void StartWorkers(long receivers);
    // The workers stop at their next poll; their receivers not yet complete
    // are left without results.
    void Cancel() { pool_.Cancel(); }

    FLongRun& op_;
    TWindow* window_;
    FRun* run_;
    PtBase* db_;
    FProgressDialog& progress_;
    std::unique_ptr<debugstream> debug_;
    std::ostream* emit_ = nullptr;
    std::ostream* vertical_ = nullptr;
    FLevelPool pool_;
    std::vector<std::unique_ptr<FSoundLevelWorker>> workers_;
    std::size_t segments_ = 0;  // of every receiver's list
    std::size_t chunk_ = 1;     // consecutive segments a job calculates
    long jobsPerReceiver_ = 0;
    int32 counter_ = -1;
};

// The segment's perturbation levels into the receiver's: added to a result
// of the same points, or a new result when some combination gave a level.
void MergeLevels(FReceiverOutcome& out, const FWedgeLevels& wedge) {
    auto found =
        std::find_if(out.perturbations.begin(), out.perturbations.end(),
                     [&](const FPerturbationOutcome& p) { return p.SamePoints(wedge.result); });
    if (found != out.perturbations.end()) {
        for (std::size_t i = 0; i < found->levels.size() && i < wedge.result.levels.size(); ++i)
            AddOrInvalidate(found->levels[i], wedge.result.levels[i]);
    } else if (wedge.valid) {
        out.perturbations.push_back(wedge.result);
    }
}

// Whether the segment took each pair of barrier points in the order of the
// receiver's result of that pair so far (its own order when it has none):
// the combinations follow that order. When not, the job is given the
// receiver's results, to be calculated again.
bool TakenInOrder(const FReceiverOutcome& out, const FSegmentOutcome& segment, FSegmentJob& job) {
    std::vector<const FPerturbationOutcome*> made;
    auto stored = [&](const FPerturbationOutcome& r) -> const FPerturbationOutcome* {
        for (const FPerturbationOutcome& p : out.perturbations)
            if (p.SamePoints(r)) return &p;
        for (const FPerturbationOutcome* p : made)
            if (p->SamePoints(r)) return p;
        return nullptr;
    };
    for (const FSegmentPart& part : segment.parts) {
        for (const FWedgeLevels& wedge : part.wedges) {
            const FPerturbationOutcome* before = stored(wedge.result);
            if (before ? before->point != wedge.result.point : wedge.swapped) {
                job.known = out.perturbations;
                for (FPerturbationOutcome& known : job.known) known.levels.clear();
                return false;
            }
            if (!before && wedge.valid) made.push_back(&wedge.result);
        }
    }
    return true;
}

// Whether the receiver's calculation ends with the segment: a failure, a
// wedge without a level, the early stop or the end of the list. started:
// the stop has had the receiver's first segment.
bool EndsReceiver(const FSegmentPart& part, float32 total, FEnergyStop& stop, bool& started) {
    if (part.kind != FReceiverOutcome::Kind::Complete || part.problem) return true;
    if (!started) stop.First(total, part.energy);
    started = true;
    if (!stop.Next(part.sum1k) || !part.hasNext) return true;
    stop.Take(part.nextEnergy);
    return false;
}

// The job's segments up to the one that ends the receiver's calculation.
std::size_t KeptParts(const FSegmentOutcome& segment, FEnergyStop stop, bool started) {
    for (std::size_t i = 0; i < segment.parts.size(); ++i)
        if (EndsReceiver(segment.parts[i], segment.total, stop, started)) return i + 1;
    return segment.parts.size();
}

bool FReceiverCalculation::SetUp() {
    if (GetDiagnosticsHorizontal() != 0) debug_ = std::make_unique<debugstream>(run_);
    vertical_ = op_.DiagnosticsFile(GetDiagnosticsVertical(), "diag.zor");
    emit_ = op_.DiagnosticsFile(GetDiagnosticsEmission(), "emit.csv");
    progress_.SetLine1Text("Preparing for calculation");
    progress_.SetLine2Text("");
    progress_.Show();
    // The run's emission was made as the calculation started; a run whose emission cannot be
    // read now is not calculated without it (told).
    return LoadUserDefinedVehicles(op_.Context(), run_);
}

void FReceiverCalculation::StartWorkers(long receivers) {
    // Every worker's engine is made here, one after the other: the tables all
    // engines read are built as the first is made.
    PtHolder<FPreferences> preferences(run_->GetPreferences());
    for (int i = 0, n = 1; i < n; ++i) {
        auto worker = std::make_unique<FSoundLevelWorker>(pool_, i);
        if (!worker->SetUp(op_, preferences.get(), vertical_)) break;
        // One trace file cannot take the lines of several engines at once.
        if (i == 0 && !vertical_)
            n = CalculationWorkerCount(
                receivers * static_cast<long>(std::max<std::size_t>(1, worker->SegmentCount())));
        workers_.push_back(std::move(worker));
    }
    // Each worker calculates in a context of its own, as the engines left it.
    for (auto& worker : workers_) worker->SetContext(op_.Context());
}

std::optional<int16> FReceiverCalculation::CalculateReceivers() {
    // Step 6: the receivers in their order, and those that need results.
    std::vector<Entry> entries;
    long toCalculate = 0;
    {
        GASPntIter receivers(new FReceiverAllSet(db_));
        int16 walk = receivers.First();
        if (walk != PtOK) {
            if (IsListStatusError(walk)) {
                ReportDBError(window_, walk, kModule, __LINE__);
                return std::nullopt;
            }
            MessageBox(window_, ApplicationText(kNoReceivers), "Calc break", MB_OK);
            return std::nullopt;
        }
        std::set<PtObjectId> queued;
        for (; walk == PtOK; walk = receivers.Next()) {
            auto* receiver = dynamic_cast<FReceiver*>(receivers.GetObject());
            FPoint* point = receivers.GetPoint();
            Entry entry;
            entry.receiver = receiver ? receiver->GetId() : kNoObject;
            entry.first = receivers.Flag() == 1;
            if (receiver && point && receiver->results_.IsEmpty() &&
                queued.insert(entry.receiver).second) {
                entry.point = point->GetId();
                entry.calculate = true;
                ++toCalculate;
            }
            entries.push_back(entry);
        }
        if (IsListStatusError(walk)) {
            ReportDBError(window_, walk, kModule, __LINE__);
            return std::nullopt;
        }
    }
    const long receiverCount = FReceiverAllSet(db_).GetNum();
    progress_.LoadLine1Text(26003);
    progress_.SetRange(0, static_cast<int16>(std::min<long>(receiverCount, INT16_MAX)));
    progress_.EnableCancel(true);
    progress_.Show();

    if (toCalculate > 0) {
        StartWorkers(toCalculate);
        if (workers_.empty()) return std::nullopt;  // told
        // Every segment of every receiver, in the receivers' order: a few
        // receivers keep every worker busy.
        // Consecutive segments of a receiver share rays that the engine
        // calculates once, and segments past a receiver's early stop are
        // calculated for nothing: a job takes whole receivers while there
        // are receivers enough to keep every worker busy, and otherwise as
        // many consecutive segments as make some three jobs a worker.
        segments_ = workers_.front()->SegmentCount();
        const std::size_t workers = workers_.size();
        chunk_ = std::max<std::size_t>(segments_, 1);
        if (static_cast<std::size_t>(toCalculate) < 2 * workers)
            chunk_ = std::clamp<std::size_t>(
                segments_ * static_cast<std::size_t>(toCalculate) / (3 * workers), 1, chunk_);
        jobsPerReceiver_ = static_cast<long>((segments_ + chunk_ - 1) / chunk_);
        for (Entry& entry : entries) {
            if (!entry.calculate) continue;
            entry.job = static_cast<long>(pool_.jobs.size());
            for (std::size_t k = 0; k < segments_; k += chunk_)
                pool_.Add(FSegmentJob{entry.receiver, entry.point, k, chunk_, {}});
        }
        pool_.Start(workers_);
    }

    // A Cancel stops the workers; the receiver the dialog names and those
    // after it are left without results, as with one thread.
    bool stopped = false;
    for (const Entry& entry : entries) {
        PtObject* object = nullptr;
        if (entry.receiver != kNoObject && db_->Load(entry.receiver, object) != PtOK)
            object = nullptr;
        PtHolder<PtObject> held(object);
        auto* receiver = dynamic_cast<FReceiver*>(object);
        if (entry.first) {
            ++counter_;
            std::ostringstream line;
            line << "Calculating " << static_cast<const PtObject*>(receiver) << " ...";
            progress_.SetLine1Text(Cut(line.str(), 100));
            progress_.SetLine2Text("");
            if (progress_.StepAndPoll(static_cast<int16>(std::min<int32>(counter_, INT16_MAX)), 1,
                                      false) == kProgressCancel)
                Cancel();
        }
        if (pool_.Stopping()) {
            stopped = true;
            break;
        }
        if (!entry.calculate || !receiver) continue;
        FReceiverOutcome outcome;
        if (!Assemble(entry, outcome)) {
            stopped = true;
            break;
        }
        const Outcome result = Store(receiver, outcome);
        if (result == Outcome::Failed) return std::nullopt;
        if (result == Outcome::Stop) {
            stopped = true;
            break;
        }
        // The receivers before this one have their results, this one and the
        // rest have none: incomplete, however many there were.
        if (result == Outcome::StoreFailed) return static_cast<int16>(counter_ <= 0 ? 0 : 1);
    }
    int16 flag = 2;
    if (stopped) flag = counter_ <= 0 ? 0 : (counter_ < receiverCount ? 1 : 2);
    return flag;
}

bool FReceiverCalculation::Assemble(const Entry& entry, FReceiverOutcome& out) {
    const auto poll = [this](const std::string& status) {
        if (!status.empty()) progress_.SetLine2Text(status);
        return progress_.StepAndPoll(
                   static_cast<int16>(std::min<int32>(std::max(counter_, 0), INT16_MAX)), 1,
                   false) != kProgressCancel &&
               !op_.Cancelled();
    };
    FEnergyStop stop;
    bool started = false;
    // A job's segments past the end of the receiver's calculation are
    // dropped, and their carry with them.
    const auto keep = [&](FSegmentOutcome& segment, FSegmentJob& job) {
        segment.parts.resize(KeptParts(segment, stop, started));
        if (!segment.parts.empty()) segment.carry = segment.parts.back().carry;
        return TakenInOrder(out, segment, job);
    };
    const long last = entry.job + jobsPerReceiver_;
    long job = entry.job;
    bool ended = false;
    for (; job < last && !ended; ++job) {
        std::optional<FSegmentOutcome> segment = pool_.WaitFor(job, true, poll, keep);
        if (!segment) return false;
        if (segment->calcBreakCancelled) out.calcBreakCancelled = true;
        const std::size_t first = static_cast<std::size_t>(job - entry.job) * chunk_;
        ended = segment->parts.size() < std::min(chunk_, segments_ - first);
        for (const FSegmentPart& part : segment->parts) {
            out.emission += part.emission;
            if (part.kind != FReceiverOutcome::Kind::Complete) {
                out.kind = part.kind;
                ended = true;
                break;
            }
            out.debugFlushes += part.debugFlushes;
            for (const auto& [sum, energy] : part.sums) AddClamped(SumOf(out, sum), energy);
            for (const FWedgeLevels& wedge : part.wedges) MergeLevels(out, wedge);
            if (part.problem) out.problem = 1;
            if (EndsReceiver(part, segment->total, stop, started)) {
                ended = true;
                break;
            }
        }
    }
    // The segments past the end are never calculated, or dropped.
    pool_.Drop(job, last);
    return true;
}

FReceiverCalculation::Outcome FReceiverCalculation::Store(FReceiver* receiver,
                                                          FReceiverOutcome& outcome) {
    using Kind = FReceiverOutcome::Kind;
    // A Calc break box answered with Cancel stops the calculation, as the
    // user's Cancel does.
    if (outcome.calcBreakCancelled) {
        op_.Context().calcBreakCancelled = true;
        if (!pool_.Stopping()) Cancel();
    }
    if (emit_ && !outcome.emission.empty()) *emit_ << outcome.emission;
    if (debug_)
        for (int i = 0; i < outcome.debugFlushes; ++i) debug_->Flush();
    if (outcome.kind == Kind::Failed) return Outcome::Failed;
    if (outcome.kind == Kind::StoreFailed) return Outcome::StoreFailed;
    if (outcome.kind == Kind::Discarded || pool_.Stopping()) return Outcome::Stop;

    auto results = std::make_unique<FReceiverResults>();
    results->problem_ = outcome.problem;
    results->noBarrierEnergy_ = outcome.noBarrierEnergy;
    results->inputHeightEnergy_ = outcome.inputHeightEnergy;
    results->unperturbedEnergy_ = outcome.unperturbedEnergy;
    std::memcpy(results->vehicleEnergy_, outcome.vehicleEnergy, sizeof outcome.vehicleEnergy);
    // Held until the receiver's results are stored with them.
    std::vector<PtHolder<FPerturbVectorResult>> perturbations;
    for (const FPerturbationOutcome& p : outcome.perturbations) {
        FPerturbVectorResult* made = MakePerturbationResult(db_, p, window_);
        if (!made) return Outcome::StoreFailed;
        perturbations.emplace_back(made);  // the hold of new
        if (const int16 st = results->perturbResults.Append(made); st != PtOK) {
            ReportDBError(window_, st, kModule, __LINE__);
            return Outcome::StoreFailed;
        }
    }
    FReceiverResults* stored = results.release();
    int16 st = stored->Assign(db_);
    if (st == PtOK) {
        receiver->results_ = stored;
        st = receiver->Store();
        // Not stored: the receiver keeps no reference to results the run lacks.
        if (st != PtOK) receiver->results_.Clear();
    }
    stored->Release();
    perturbations.clear();
    if (st != PtOK) {
        ReportDBError(window_, st, kModule, __LINE__);
        return Outcome::StoreFailed;
    }
    if (!pool_.Stopping() && op_.Cancelled()) Cancel();
    return Outcome::Next;
}

void FReceiverCalculation::End() {
    pool_.Join();
    for (auto& worker : workers_) worker->End();
    workers_.clear();
}

}  // namespace

// The outline of the command; each step is above.
void CalculateSoundLevels(TWindow* window, FRun* run, int16 useTracingEngine) {
    // Step 1: start, unless another long operation runs, an input dialog keeps
    // unapplied changes, the user declines to save or the run lacks roadways
    // or receivers. From here on the flag says -1 until the end puts it right.
    FLongRun op(window, run, CalculationSteps(window));
    if (!op.Start()) return;
    op.Context().useTracingEngine = useTracingEngine;
    // Step 2: which receivers already have results.
    if (!PrepareReceivers(op)) return;
    // Steps 3 and 4: the input check.
    if (!op.CheckInput(ApplicationText(kInputErrors).c_str(), kCaption)) return;
    Ui().PumpWaitingMessages();
    // Step 5: diagnostics and set-up.
    FReceiverCalculation calculation(op);
    if (!calculation.SetUp()) return;
    // Steps 6 to 9: the receivers.
    const std::optional<int16> flag = calculation.CalculateReceivers();
    if (!flag) return;
    // Step 10: the end.
    calculation.End();
    op.Finish(*flag);
    run->NotifyRun<vnLevelsCalculated>();
    // The lists, the run-time objects and the guards go as this function ends.
}

}  // namespace vek
