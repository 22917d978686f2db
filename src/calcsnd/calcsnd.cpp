#include "calcsnd/calcsnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "calcsnd/calcdebg.h"
#include "calcsnd/emit.h"
#include "calcsnd/energy.h"
#include "calcsnd/inputchk.h"
#include "calcsnd/interfac.h"
#include "calcsnd/intersct.h"
#include "calcsnd/legs.h"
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

int16 CalculationUsesDummyEngine = 0;

namespace {

constexpr const char* kModule = "CALCSND";
constexpr const char* kCaption = "Calculate Sound";
constexpr int16 kVehicleTypes = 9;

bool IsListStatusError(int16 st) { return st != PtOK && st != kEndOfSet; }

// A list that stopped after its own "Calc break" box needs no second box.
void ReportListFailure(TWindow* window, int16 st, int line) {
    if (st != kCalcBreakStatus) ReportDBError(window, st, kModule, line);
}

// Appends text to a fixed progress buffer when it still fits with its terminator.
void AppendIfFits(std::string& line, const char* text, std::size_t capacity) {
    if (line.size() + std::strlen(text) + 1 <= capacity) line += text;
}

std::string Cut(std::string text, std::size_t capacity) {
    if (text.size() + 1 > capacity) text.resize(capacity - 1);
    return text;
}

// The results-valid flag of the run's preferences.
void StoreResultsFlag(FRun* run, int16 value) {
    PtHolder<FPreferences> preferences(run->GetPreferences());
    if (!preferences) return;
    preferences->resultsValid_ = value;
    if (const int16 st = preferences->Store(); st != PtOK)
        ReportDBError(nullptr, st, kModule, __LINE__);
}

// Whatever way the calculation ends, the run is left consistent: its run-time
// objects are gone and the results-valid flag holds a real state, never -1.
class FCalculationEnd {
public:
    FCalculationEnd(FRun* run, int16 found) : run_(run), found_(found) {}
    ~FCalculationEnd() {
        DeleteRunTimeObjects(run_->GetDatabase());
        if (!finished_) StoreResultsFlag(run_, found_);
    }
    FCalculationEnd(const FCalculationEnd&) = delete;
    FCalculationEnd& operator=(const FCalculationEnd&) = delete;
    // The flag was set to its final value by the end of the calculation.
    void Finished() { finished_ = true; }

private:
    FRun* run_;
    int16 found_;
    bool finished_ = false;
};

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
}

int16 FindTreeZoneAt(FTreeZoneAllSet& set, FPoint* point, int16& status,
                     PtHolder<FTreeZone>& zone) {
    return FindZoneAt(set, point, status, zone);
}

int16 FindGroundZoneAt(FGroundZoneAllSet& set, FPoint* point, int16& status,
                       PtHolder<FGroundZone>& zone) {
    return FindZoneAt(set, point, status, zone);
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

void CalculateSoundLevels(TWindow* window, FRun* run) {
    // Step 1: start.
    if (!run || IsLongOperationRunning()) return;
    FLongOperation busy(FLongOperationKind::Calculation);
    ClearCalcBreak();
    Transactor guard(run, kApplyBeforeCalculating, kSaveBeforeCalculating);
    if (!guard.IsActive()) return;
    if (!HasRoadwaysAndReceivers(run)) {
        MessageBox(window,
                   "There are no longer enough\nroadways and receivers to allow\na calculation to "
                   "proceed",
                   kCaption, MB_OK);
        return;
    }
    PtBase* db = run->GetDatabase();
    FResourceString strings(&ApplicationModule(), 100);
    int16 found;
    {
        PtHolder<FPreferences> preferences(run->GetPreferences());
        if (!preferences) return;
        found = preferences->resultsValid_;
        preferences->resultsValid_ = -1;
        if (const int16 st = preferences->Store(); st != PtOK)
            ReportDBError(nullptr, st, kModule, __LINE__);
    }
    FCalculationEnd end(run, found);
    TWaitCursor wait;
    std::unique_ptr<FProgressDialog> progress =
        CreateProgressDialog(window, 0, 100, "Calculate Sound Levels");
    progress->Show();
    progress->EnableOk(false);
    progress->EnableCancel(false);

    // Step 2: which receivers already have results.
    {
        GASPntIter receivers(new FReceiverAllSet(db));
        bool with = false, without = false;
        for (int16 st = receivers.First(); st == PtOK && !(with && without);
             st = receivers.Next()) {
            auto* receiver = dynamic_cast<FReceiver*>(receivers.GetObject());
            if (!receiver) continue;
            (receiver->results_.IsEmpty() ? without : with) = true;
        }
        bool remove = false;
        if (with && !without) {
            if (found == 0) {
                remove = true;
            } else if (found == 2) {
                if (MessageBox(window, "Current results are valid.\nDiscard and recalculate?",
                               kCaption, MB_YESNO) == IDYES) {
                    remove = true;
                } else {
                    return;  // the remembered flag goes back
                }
            }
        } else if (with && without && found == 0) {
            remove = true;
        }
        if (remove) RemovePreviousResults(receivers, progress.get());
    }

    // Step 4: the input check.
    if (GetDiagnosticsSkipInputCheck() != 0) {
        progress->LoadLine1Text(26073);
        progress->LoadLine2Text(26074);
        progress->Show();
    } else if (!CheckInput(window, run)) {
        progress.reset();
        MessageBox(window, "Error(s) found in input data\nFix error(s) and try again", kCaption,
                   MB_OK);
        return;
    }
    Ui().PumpWaitingMessages();

    // Step 5: diagnostics and set-up.
    std::unique_ptr<debugstream> debug;
    if (GetDiagnosticsHorizontal() != 0) debug = std::make_unique<debugstream>(run);
    std::unique_ptr<std::ofstream> vertical, emission;
    if (GetDiagnosticsVertical() != 0)
        vertical = std::make_unique<std::ofstream>("diag.zor", std::ios::trunc);
    if (GetDiagnosticsEmission() != 0)
        emission = std::make_unique<std::ofstream>("emit.csv", std::ios::trunc);
    std::ostream* emit = emission && *emission ? emission.get() : nullptr;
    progress->SetLine1Text("Preparing for calculation");
    progress->SetLine2Text("");
    progress->Show();
    LoadUserDefinedVehicles(run);
    FFreeEnergyList energies(run, &strings, 0);
    FLegList legs(db, window, &strings);
    FIntersectPackageList packages(run, &strings, window);
    std::unique_ptr<ZORAcousticTriangle> engine;
    {
        PtHolder<FPreferences> preferences(run->GetPreferences());
        engine = CreateAcousticTriangle(window, preferences.get(),
                                        vertical && *vertical ? vertical.get() : nullptr,
                                        CalculationUsesDummyEngine);
    }
    if (!engine) return;  // told: a calculation must not run on without attenuations
    FNoiseManager noise(run);

    // Step 6: the receiver loop.
    GASPntIter receivers(new FReceiverAllSet(db));
    const long receiverCount = FReceiverAllSet(db).GetNum();
    int16 walk = receivers.First();
    if (walk != PtOK) {
        if (IsListStatusError(walk)) {
            ReportDBError(window, walk, kModule, __LINE__);
            return;
        }
        MessageBox(window, "No receivers to evaluate", "Calc break", MB_OK);
        return;
    }
    progress->LoadLine1Text(26003);
    progress->SetRange(0, static_cast<int16>(std::min<long>(receiverCount, INT16_MAX)));
    progress->EnableCancel(true);
    progress->Show();
    int32 counter = -1;
    bool cancelled = false;
    auto isCancelled = [&] {
        cancelled = cancelled || progress->GetResult() == kProgressCancel || CalcBreakCancelled();
        return cancelled;
    };

    for (; walk == PtOK; walk = receivers.Next()) {
        auto* receiver = dynamic_cast<FReceiver*>(receivers.GetObject());
        FPoint* receiverPoint = receivers.GetPoint();
        bool stopReceiver = false, discard = false;
        if (receivers.Flag() == 1) {
            std::ostringstream line;
            line << "Calculating " << static_cast<const PtObject*>(receiver) << " ...";
            progress->SetLine1Text(Cut(line.str(), 100));
            progress->SetLine2Text("");
            ++counter;
            if (progress->StepAndPoll(static_cast<int16>(std::min<int32>(counter, INT16_MAX)), 1,
                                      false) == kProgressCancel) {
                cancelled = true;
                break;
            }
        }
        if (!receiver || !receiver->results_.IsEmpty()) continue;

        PertMan pertMan;
        FTreeZoneAllSet treeZones(db);
        FGroundZoneAllSet groundZones(db);
        PtHolder<FTreeZone> treeZone;
        PtHolder<FGroundZone> groundZone;
        int16 treeStatus = 0, groundStatus = 0;
        if (treeZones.GetNum() > 0) {
            progress->SetLine2Text("Scanning tree zones");
            progress->Show();
            FindTreeZoneAt(treeZones, receiverPoint, treeStatus, treeZone);
        }
        if (groundZones.GetNum() > 0) {
            progress->SetLine2Text("Scanning ground zones");
            progress->Show();
            FindGroundZoneAt(groundZones, receiverPoint, groundStatus, groundZone);
        }
        progress->LoadLine2Text(26004);
        progress->Show();
        if (const int16 st = energies.Compute(receiver); IsListStatusError(st)) {
            ReportDBError(window, st, kModule, __LINE__);
            return;
        }
        auto results = std::make_unique<FReceiverResults>();
        // Perturbation results made for this receiver stay in memory, held
        // here, until the receiver's results are stored with them.
        std::vector<PtHolder<FPerturbVectorResult>> newPerturbations;
        energies.First();

        // Step 7: the segments, in order of falling free-field energy.
        for (; energies.GetStatus() == PtOK && energies.GetCurrent();) {
            FSegment* segment = energies.GetCurrentSegment();
            float32 segmentSum1k = 0;
            const double adjustment = GetRoadAdjustment(receiver, segment);
            const float32 factor =
                adjustment == 0 ? 1.0f
                                : static_cast<float32>(std::exp(adjustment * std::log(10.0) / 10));
            segment->AddToNoiseManager(&noise);
            noise.receiverFactor_ = factor;
            if (emit) {
                *emit << "\"Receiver:\"," << receiverPoint->x_.Value() << ','
                      << receiverPoint->y_.Value() << ',' << receiverPoint->z_.Value() << ",\""
                      << receiver->name_.str() << "\"\n";
                noise.WriteEmissionBlock(emit);
            }
            std::string segmentName;
            int segmentNumber = 0;
            SegmentLabel(segment, segmentName, segmentNumber);
            progress->LoadLine2Text(26005);
            progress->Show();
            DeleteRunTimeObjects(db);
            legs.Build(receiver, segment, groundZone.get(), groundStatus, treeZone.get(),
                       treeStatus);
            legs.First();

            for (; legs.GetStatus() == PtOK;) {
                {
                    std::ostringstream line;
                    line << "Subdividing elementals, seg " << segmentNumber << " of \n     "
                         << segmentName;
                    progress->SetLine2Text(Cut(line.str(), 120));
                    progress->Show();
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
                    noise.geometryFactor_ = static_cast<float32>(
                        SegmentPortionFactor(*segment, *receiverPoint, f1, f2));
                    if (emit) {
                        *emit << "\"Subdivision " << legs.GetLegIndex() << '.'
                              << packages.GetPackageIndex() << "\"," << f1 << ',' << f2 << '\n';
                        noise.WriteGeometryBlock(emit);
                        *emit << '\n';
                    }
                    packages.MarkPerturbableBarriers();
                    const float32 angle = packages.SubtendedAngle(*receiverPoint);
                    engine->UseLegs(current, next, angle, noise.GetStackFlag(), continuation);
                    continuation = 1;
                    FBarrierPoint* selected[3] = {};
                    if (FPoint* const* chosen = engine->SelectPerturbableBarriers())
                        for (int i = 0; i < 2 && chosen[i]; ++i)
                            selected[i] = dynamic_cast<FBarrierPoint*>(chosen[i]);
                    pertMan.Setup(selected, current->intersects);
                    FPerturbVectorResult* perturb = pertMan.GetResult(results.get());
                    const bool perturbKnown = perturb && perturb->IsAssigned();
                    if (perturbKnown) perturb->levels.Seek(0, PtSTART);
                    const bool noneSelected = !selected[0];
                    bool anyValid = false;
                    float32 minimum1k = 0;

                    for (int16 combination = 0; pertMan.More(); ++combination) {
                        {
                            std::ostringstream line;
                            line << "Evaluating segment " << segmentNumber << " - "
                                 << legs.GetLegIndex() << '.' << packages.GetPackageIndex() << '.'
                                 << pertMan.GetCounter() << " (" << pertMan.GetCombinations()
                                 << ") \n     " << segmentName;
                            std::string text = Cut(line.str(), 120);
                            progress->SetLine2Text(text);
                            if (progress->StepAndPoll(static_cast<int16>(std::min<int32>(
                                                          std::max(counter, 0), INT16_MAX)),
                                                      1, false) == kProgressCancel)
                                break;
                            pertMan.ApplySteps(current->intersects);
                            if (next) pertMan.ApplySteps(next->intersects);
                            engine->SetSelectedPerturbableBarriers();
                            AppendIfFits(text, ".", 120);
                            progress->SetLine2Text(text);
                            noise.attenuationStatus_ = engine->CalcAttenuations(noise.attenuation_);
                            AppendIfFits(text, ".", 120);
                            progress->SetLine2Text(text);
                        }
                        if (emit) noise.WriteAttenuationBlock(emit);
                        double total = noise.TotalEnergy();
                        if (total > kMaxEnergy) total = kMaxEnergy;
                        const float32 t = static_cast<float32>(total);
                        if (t >= 0) {
                            const float32 e1k = static_cast<float32>(
                                std::min<double>(noise.BandEnergy(), kMaxEnergy));
                            if (!anyValid || e1k < minimum1k) minimum1k = e1k;
                            anyValid = true;
                        }
                        const float32 c = t < 0 ? 0.0f : t;
                        if (pertMan.GetCounter() == 0) AddClamped(results->noBarrierEnergy_, c);
                        if (pertMan.IsBaseCombination()) {
                            for (int16 type = 0; type < kVehicleTypes; ++type)
                                AddClamped(
                                    results->vehicleEnergy_[type],
                                    std::min<double>(noise.VehicleTypeEnergy(type), kMaxEnergy));
                            AddClamped(results->inputHeightEnergy_, c);
                            if (noneSelected) AddClamped(results->unperturbedEnergy_, c);
                        }
                        if (perturb) {
                            if (perturbKnown) {
                                float32 level = 0;
                                if (perturb->levels.Get(level) == PtOK) {
                                    AddOrInvalidate(level, t);
                                    perturb->levels.Set(level);
                                }
                                perturb->levels.Seek(1, PtCURRENT);
                            } else {
                                perturb->levels.Append(t);
                            }
                        }
                        pertMan.Advance();
                    }

                    if (isCancelled()) {
                        discard = stopReceiver = true;
                        break;
                    }
                    if (anyValid) {
                        AddClamped(segmentSum1k, minimum1k);
                        if (perturb && !perturb->IsAssigned()) {
                            if (const int16 st = perturb->Assign(db); st != PtOK) {
                                ReportDBError(nullptr, st, kModule, __LINE__);
                            } else if (const int16 st2 = results->perturbResults.Append(perturb);
                                       st2 != PtOK) {
                                ReportDBError(nullptr, st2, kModule, __LINE__);
                            } else {
                                perturb->Hold();
                                newPerturbations.emplace_back(perturb);
                            }
                        }
                        if (debug) debug->Flush();
                        packages.Next();
                    } else {
                        results->problem_ = 1;
                        stopReceiver = true;
                        break;
                    }
                }
                if (IsListStatusError(packages.GetStatus())) {
                    ReportListFailure(window, packages.GetStatus(), __LINE__);
                    return;
                }
                packages.Clear();
                if (isCancelled() || stopReceiver) break;
                legs.Next();
            }
            if (IsListStatusError(legs.GetStatus())) {
                ReportListFailure(window, legs.GetStatus(), __LINE__);
                return;
            }
            legs.Clear();
            if (isCancelled() || stopReceiver) break;
            energies.Next(segmentSum1k);
        }

        // Step 9: store the receiver results whole, or discard them whole.
        if (IsListStatusError(energies.GetStatus())) {
            ReportDBError(window, energies.GetStatus(), kModule, __LINE__);
            return;
        }
        if (discard) {
            newPerturbations.clear();  // never stored: they go with the results
        } else {
            FReceiverResults* stored = results.release();
            if (const int16 st = stored->Assign(db); st != PtOK) {
                ReportDBError(nullptr, st, kModule, __LINE__);
            } else {
                receiver->results_ = stored;
                if (const int16 st2 = receiver->Store(); st2 != PtOK)
                    ReportDBError(nullptr, st2, kModule, __LINE__);
            }
            stored->Release();
            newPerturbations.clear();
        }
        if (isCancelled()) break;
    }

    // Step 10: the end of the calculation.
    if (IsListStatusError(walk)) {
        ReportDBError(window, walk, kModule, __LINE__);
        return;
    }
    engine.reset();
    noise.Reset();
    energies.Clear();
    int16 flag = 2;
    if (cancelled) flag = counter <= 0 ? 0 : (counter < receiverCount ? 1 : 2);
    StoreResultsFlag(run, flag);
    end.Finished();
    run->NotifyRun<vnLevelsCalculated>();
    // The run-time objects, the lists and the guard go as this function ends.
}

}  // namespace vek
