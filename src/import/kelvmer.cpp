// The building half of the import: the records become the run's objects inside
// one transaction of the import's own, committed whole or not at all.
#include "import/kelvmer.h"

#include <algorithm>
#include <fstream>

#include "calcsnd/longrun.h"
#include "import/kelvimpl.h"
#include "nobject/frun.h"
#include "nobject/prefer.h"
#include "nobject/storegroup.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptbase.h"

namespace vek {

namespace {
constexpr const char* kModule = "KELVMER";
constexpr const char* kCaption = "Import Kelvora-2.0 Input File";

// The record's place, in the file's units.
void Place(FPoint& point, int16 units, const FKelvPoint& record) {
    // The record keeps the file's own numbers, so each Set is told which unit system they are in.
    point.x_.Set(units, record.x);
    point.y_.Set(units, record.y);
    point.z_.Set(units, record.z);
}

// Every segment of the roadway read as number `number` (from 0), by the roadway and point the
// import built; false when no roadway of that number was built.
template <class Visit>
bool EachBuiltSegment(const FKelvList<FKelvRoad>& roadways, int16 number, Visit visit) {
    // A negative number becomes a huge index here, which Item answers with null, so a bad
    // reference ends as false instead of reading outside the list.
    const FKelvRoad* road = roadways.Item(static_cast<std::size_t>(number));
    if (!road || !road->built) return false;
    // A segment is known by its starting point, so the last point starts none: 4 points give
    // visits for 0, 1 and 2. The sum i + 1 keeps an empty list out of the loop, where Count() - 1
    // would wrap round.
    for (std::size_t i = 0; i + 1 < road->points.Count(); ++i)
        visit(road->built.get(), road->points.Item(i)->built.get());
    // True also when the roadway has fewer than two points and nothing was visited, so the result
    // tells that the roadway exists, not that it has segments.
    return true;
}
}  // namespace

// Shared by all instances, so a later import in the same program run goes on from the number where
// the last successful one ended.
int32 FKelvoraInput::nextReceiverNumber_ = 1;

FKelvoraInput::FKelvoraInput(TWindow* owner, FRun* run) : owner_(owner), run_(run) {
    // Without a run the object can still Read a file; db_ and preferences_ stay null, and Import
    // then returns 0 at once.
    if (!run_) return;
    db_ = run_->GetDatabase();
    preferences_ = run_->GetPreferences();
}

FKelvoraInput::~FKelvoraInput() { ReleaseObjects(); }

void FKelvoraInput::Tell(uint32 messageId, const std::string& file) {
    FResourceString strings(&ApplicationModule(), 300);
    MessageBox(owner_, FormatText(strings.Load(messageId), file, lineNumber_, ""), kCaption,
               MB_OK | MB_ICONEXCLAMATION);
}

int16 FKelvoraInput::Import(const std::string& fileName, bool importShielding) {
    if (!db_ || !preferences_) return 0;
    // Inside the run's standing transaction; the import makes no run-time objects.
    FLongRun op(owner_, run_,
                {.kind = FLongOperationKind::Import,
                 .progressCaption = "Importing Kelvora",
                 .deleteRunTimeObjects = false,
                 .ready = {}});
    if (!op.Start()) return 0;
    operation_ = &op;
    progress_ = &op.Progress();
    const int16 result = ImportFile(fileName, importShielding);
    // Both pointers lead into op, which ends with this call. They are cleared first because the
    // destructor's ReleaseObjects uses progress_ whenever it is not null.
    progress_ = nullptr;
    operation_ = nullptr;
    return result;
}

// Needs operation_, so it may be called only while Import runs. ReleaseObjects skips the dialog
// once progress_ is null, but StartStep does not test it, so no build or commit step may follow
// this call.
void FKelvoraInput::CloseProgress() {
    operation_->CloseProgress();
    progress_ = nullptr;
}

// The order is fixed: read the file into records, check them, build objects, commit them, then
// hand them to the entity maker. The returns before the store group is opened have nothing to
// undo, because only records exist by then.
int16 FKelvoraInput::ImportFile(const std::string& fileName, bool importShielding) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        CloseProgress();
        Tell(kKelvCannotOpen, fileName);
        return 0;
    }
    progress_->LoadLine1Text(kKelvFileOpened);
    progress_->ClearLine2();
    progress_->Show();
    progress_->EnableCancel(true);

    const FKelvReadResult read = Read(file, importShielding, fileName);
    file.close();
    if (read == FKelvReadResult::kRefused) {
        CloseProgress();
        MessageBox(owner_, refusal_, kCaption, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // A cancelled read has no branch of its own: the tests of cancelled_ skip the checks and the
    // building, and the common failure branch below closes the dialog and tells the user.
    if (!cancelled_) AdjustReceiverHeights();
    if (!cancelled_ && roadways_.Count() + barriers_.Count() + receivers_.Count() == 0) {
        CloseProgress();
        Tell(kKelvNothingToImport, fileName);
        return 0;
    }
    if (!cancelled_ && !WithinLimits()) {
        CloseProgress();
        MessageBox(owner_, refusal_, kCaption, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    // Nested in the run's standing transaction: an abort leaves the run, its
    // counters included, exactly as it was.
    const int32 firstReceiverNumber = nextReceiverNumber_;
    FStoreGroup group(db_);
    bool built = !cancelled_ && !Failed(group.Status(), __LINE__);
    // Roadways come first in both chains. The portions of barriers and the adjustments of
    // receivers are made from built roadways and points, and the flat stores of those objects
    // count on roadways that are already written. A step that fails keeps the later ones from
    // running.
    built = built && BuildRoadways() && BuildBarriers() && BuildReceivers();
    built = built && CommitRoadways() && CommitBarriers() && CommitReceivers();
    if (built && !cancelled_) {
        progress_->LoadLine1Text(kKelvSaving);
        progress_->SetPosition(0);
        progress_->Show();
        built = !Failed(group.Commit(), __LINE__);
    }
    if (!built || cancelled_) {
        // The dialog is closed after ReleaseObjects, which shows its own steps there.
        group.Abort();
        ReleaseObjects();
        // This counter lives in the program and not in the database, so the abort cannot bring it
        // back; without this line a failed import would leave a gap in the receiver numbers.
        nextReceiverNumber_ = firstReceiverNumber;
        CloseProgress();
        // A failed database call has already been shown by Failed, so only a cancel still needs
        // its message.
        if (cancelled_) {
            FResourceString strings(&ApplicationModule(), 100);
            MessageBox(owner_, strings.Load(kKelvImportAborted), "User Break", MB_OK);
        }
        return 0;
    }
    progress_->LoadLine1Text(kKelvCreatingEntities);
    progress_->Show();
    // Waits for the commit, so that no entity is made for an object an abort takes away, and comes
    // before ReleaseObjects, which empties the built holders it reads.
    CreateEntities();
    ReleaseObjects();
    return 1;
}

// True means stop, so callers return false on it. The line argument is the source line of the
// failed call, reported together with kModule.
bool FKelvoraInput::Failed(int16 status, int line) {
    if (status == PtOK) return false;
    ReportDBError(owner_, status, kModule, line);
    return true;
}

void FKelvoraInput::StartStep(const char* line1, std::size_t records, const char* line2) {
    // Positions count from 0, so 5 records give the range 0 to 4. An empty list gives 0 to 0,
    // where a plain subtraction would wrap round to a huge number.
    progress_->SetRange(0, Clamp16(records > 0 ? records - 1 : 0));
    progress_->SetLine1Text(line1);
    progress_->SetLine2Text(line2);
    progress_->Show();
}

// Turns Poll's answer round: Poll is true on a cancel, Step is true when the walk may go on.
bool FKelvoraInput::Step(std::size_t index) { return !Poll(index); }

// Every record of the list is one step of the dialog's bar; the walk ends at the first record
// that fails, and when the user cancels.
template <class List, class Make>
bool FKelvoraInput::EachRecordStep(const char* line1, const List& list, Make make,
                                   const char* line2) {
    // An empty list gives true, so a file without barriers does not stop the chain in ImportFile.
    // The bar moves after a record is made, and a cancel noticed after the very last record still
    // makes the walk fail.
    StartStep(line1, list.Count(), line2);
    std::size_t index = 0;
    for (const auto& record : list)
        if (!make(*record) || !Step(index++)) return false;
    return true;
}

// The counters of the run number every new receiver and point: a file that
// would run them past their end is refused before anything is made, instead
// of giving a box for every point beyond it. The same for a matrix of factors
// that would make more adjustments than one import should store.
bool FKelvoraInput::WithinLimits() {
    std::size_t roadPoints = 0, barrierPoints = 0, adjustments = 0;
    for (const auto& road : roadways_) roadPoints += road->points.Count();
    for (const auto& barrier : barriers_) barrierPoints += barrier->points.Count();
    // One factor becomes one adjustment for each segment of its roadway: 10 references to a
    // roadway of 5 points count as 40. A reference to a roadway that was not read counts nothing,
    // just as EachBuiltSegment will make nothing for it.
    for (const auto& receiver : receivers_)
        for (const FKelvAdjustReference& reference : receiver->references)
            if (const FKelvRoad* road = roadways_.Item(static_cast<std::size_t>(reference.roadway)))
                adjustments += road->points.Count() > 0 ? road->points.Count() - 1 : 0;
    // The sum is taken in size_t, so a 16-bit counter at 32000 with 1000 more is compared as 33000
    // and cannot wrap to a small or negative number. A counter below zero counts as 0.
    auto fits = [](int16 counter, std::size_t more) {
        return static_cast<std::size_t>(std::max<int16>(counter, 0)) + more <=
               static_cast<std::size_t>(kCounterLimit);
    };
    if (fits(preferences_->pointCounters_[kRoadwayPoints], roadPoints) &&
        fits(preferences_->pointCounters_[kBarrierPoints], barrierPoints) &&
        fits(preferences_->receiverCounter_, receivers_.Count()) &&
        adjustments <= kKelvMaxAdjustments)
        return true;
    // The totals concern the file as a whole, so the number of the last line read is cleared
    // before the refusal. ImportFile then shows refusal_.
    lineNumber_ = 0;
    Refuse(kKelvTooLarge);
    return false;
}

// --- roadways ----------------------------------------------------------------------

bool FKelvoraInput::BuildRoadways() {
    const int16 units = metric_ ? kMetricUnits : kEnglishUnits;
    // Makes the roadways with their traffic and points, each object assigned to the database
    // before another refers to it. The roadway, its points and its own flows are stored later by
    // CommitRoadways; the traffic copies of the segments are stored here.
    return EachRecordStep("Building Roadways Internally", roadways_,
                          [&](FKelvRoad& road) {
                              road.built.reset(new FRoadway());
                              FRoadway* roadway = road.built.get();
                              if (Failed(roadway->Assign(db_), __LINE__)) return false;
                              roadway->name_ = road.name;
                              roadway->notes_ = "";
                              // FKelvRoad has no fields for width, speed constraint or control
                              // device, so every imported roadway gets the same fixed values.
                              roadway->width_.SetValue(12.0f);
                              roadway->speedConstraint_.SetValue(0);
                              roadway->controlDevice_ = kControlNone;
                              roadway->percentAffected_ = 0;
                              if (road.hasTraffic) {
                                  road.builtTraffic.reset(new FTrafficChoice());
                                  FTrafficChoice* traffic = road.builtTraffic.get();
                                  if (Failed(traffic->Assign(db_), __LINE__)) return false;
                                  traffic->segmentOwned_ = 1;
                                  roadway->traffic_ = traffic;
                                  for (int type = 0; type < kKelvFlowTypes; ++type) {
                                      // The index is also the vehicle type given to the
                                      // constructor, so the file order CARS, MT, HT has to agree
                                      // with the type numbers of FVehicleFlowStruct. A type that
                                      // is not present leaves its holder null, which the later
                                      // loops test for.
                                      if (!road.flows[type].present) continue;
                                      road.builtFlows[type].reset(
                                          new FVehicleFlowStruct(static_cast<int16>(type)));
                                      FVehicleFlowStruct* flow = road.builtFlows[type].get();
                                      if (Failed(flow->Assign(db_), __LINE__)) return false;
                                      flow->hourlyVolume_ = road.flows[type].volume;
                                      flow->hourlySpeed_.Set(
                                          units, static_cast<float32>(road.flows[type].speed));
                                      if (Failed(traffic->flows_.Append(flow), __LINE__))
                                          return false;
                                  }
                              }
                              for (const auto& record : road.points) {
                                  record->built.reset(new FRoadPoint());
                                  FRoadPoint* point = record->built.get();
                                  if (Failed(point->Assign(db_), __LINE__)) return false;
                                  point->name_ = record->name;
                                  Place(*point, units, *record);
                                  point->onStructure_ = 0;
                                  // The counter belongs to the run's preferences, which are stored
                                  // once after the last roadway. That store lies inside the store
                                  // group, so an abort takes the new numbers back too.
                                  point->number_ =
                                      preferences_->AdvancePointCounter(kRoadwayPoints);
                                  // Every segment carries its own copy of the roadway's traffic.
                                  PtHolder<FTrafficChoice> own(new FTrafficChoice());
                                  if (Failed(own->Assign(db_), __LINE__)) return false;
                                  own->segmentOwned_ = 1;
                                  // A roadway of 5 points with 2 flow types makes 5 traffic
                                  // objects and 10 flows here, the last point included although it
                                  // starts no segment. The copies are stored at once, flows before
                                  // the traffic that lists them, because no record keeps a pointer
                                  // through which CommitRoadways could reach them.
                                  for (const auto& flow : road.builtFlows) {
                                      if (!flow) continue;
                                      PtHolder<FVehicleFlowStruct> copy(
                                          new FVehicleFlowStruct(flow->vehicleType_));
                                      if (Failed(copy->Assign(db_), __LINE__)) return false;
                                      copy->hourlySpeed_ = flow->hourlySpeed_;
                                      copy->hourlyVolume_ = flow->hourlyVolume_;
                                      if (Failed(own->flows_.Append(copy.get()), __LINE__))
                                          return false;
                                      if (Failed(copy->Store(), __LINE__)) return false;
                                  }
                                  if (Failed(own->Store(), __LINE__)) return false;
                                  point->traffic_ = own.get();
                              }
                              return true;
                          }) &&
           !Failed(preferences_->Store(), __LINE__);
}

// Works from the inside out: flows, traffic, points, and last the roadway that lists them. The
// points join the roadway's own list only here; until then they are reached through the records,
// as EachBuiltSegment does.
bool FKelvoraInput::CommitRoadways() {
    return EachRecordStep("Committing Roadways to Database", roadways_, [&](FKelvRoad& road) {
        FRoadway* roadway = road.built.get();
        for (const auto& flow : road.builtFlows)
            if (flow && Failed(flow->Store(), __LINE__)) return false;
        if (road.builtTraffic && Failed(road.builtTraffic->Store(), __LINE__)) return false;
        for (const auto& record : road.points) {
            if (Failed(roadway->points_.Append(record->built.get()), __LINE__)) return false;
            if (Failed(record->built->Store(), __LINE__)) return false;
        }
        return !Failed(roadway->Store(), __LINE__);
    });
}

// --- barriers ----------------------------------------------------------------------

bool FKelvoraInput::BuildBarriers() {
    const int16 units = metric_ ? kMetricUnits : kEnglishUnits;
    // The first walk makes the barriers and their points without assigning them to the database;
    // CommitBarriers does that.
    const bool built =
        EachRecordStep("Building Barriers Internally", barriers_, [&](FKelvBarrier& record) {
            record.built.reset(new FBarrier());
            FBarrier* barrier = record.built.get();
            barrier->name_ = record.name;
            barrier->notes_ = "";
            barrier->barrierType_ = kBarrierWall;
            barrier->maximumHeight_.SetValue(99.0f);
            barrier->minimumHeight_.SetValue(0);
            barrier->defaultHeight_.SetValue(0);
            // The defaults are set before the point loop because NewPoint gives them to each
            // point. An increment of 2 with 3 perturbations means 3 steps of 2 up and 3 steps of 2
            // down, in the file's units.
            barrier->defaultIncrement_.Set(units, record.increment);
            barrier->defaultStepsUp_ = record.perturbations;
            barrier->defaultStepsDown_ = record.perturbations;
            barrier->bermTopWidth_.SetValue(0);
            barrier->bermRun_ = 2.0f;
            barrier->bermRise_ = 1.0f;
            barrier->defaultImportantReflections_ = 0;
            barrier->defaultOnStructure_ = record.roadways.empty() ? 0 : 1;
            for (const auto& pointRecord : record.points) {
                // The barrier's own factory: its defaults, numbered from the run's counter.
                pointRecord->built.reset(
                    dynamic_cast<FBarrierPoint*>(barrier->NewPoint(preferences_.get(), nullptr)));
                FBarrierPoint* point = pointRecord->built.get();
                // Failed reports the generic error and answers true, so this returns false and
                // ends the walk.
                if (!point) return !Failed(PtErrGeneric, __LINE__);
                point->name_ = pointRecord->name;
                Place(*point, units, *pointRecord);
                point->height_.Set(units, pointRecord->height);
            }
            return true;
        });
    // The second walk is needed only when some barrier listed roadways; otherwise the result of
    // the first one stands.
    if (!built || !structures_) return built;
    return EachRecordStep(
        "Building Barriers Internally", barriers_,
        [&](FKelvBarrier& record) {
            // Each point of the barrier gets portions of its own for every segment of every listed
            // roadway. A barrier of 3 points on roadways of 4 and 5 points gets 3 + 4 = 7 portions
            // a point, 21 in all.
            for (const auto& pointRecord : record.points) {
                for (const FKelvIndex& listed : record.roadways) {
                    const auto shield = [&](FRoadway* roadway, FRoadPoint* start) {
                        auto portion = std::make_unique<FKelvPortion>();
                        portion->built.reset(new FRoadPortion(roadway, start));
                        pointRecord->portions.Append(std::move(portion));
                    };
                    // A listed number without a built roadway adds no portion and is no error; the
                    // point's flag then stays as NewPoint left it.
                    if (EachBuiltSegment(roadways_, listed.roadway, shield))
                        pointRecord->built->onStructure_ = 1;
                }
            }
            return true;
        },
        " (putting barriers on structures)");
}

// The roadways stand whole in the run once they are committed, and the import changes none of
// their objects after that; every barrier and receiver object is written once it is complete,
// the objects it lists before it. So these objects are stored flat: a deep store would write
// every roadway a portion or adjustment names again, all its points and traffic with it, for
// each portion, point, barrier and receiver, with the same rows each time.
bool FKelvoraInput::CommitBarriers() {
    return EachRecordStep("Committing Barriers to Database", barriers_, [&](FKelvBarrier& record) {
        FBarrier* barrier = record.built.get();
        // BuildBarriers left the barrier and its points unassigned, so each is assigned here
        // before anything is appended to it. The portions wait in the records until their point
        // takes them into shieldedList_.
        if (Failed(barrier->Assign(db_), __LINE__)) return false;
        for (const auto& pointRecord : record.points) {
            FBarrierPoint* point = pointRecord->built.get();
            if (Failed(point->Assign(db_), __LINE__)) return false;
            if (Failed(barrier->points_.Append(point), __LINE__)) return false;
            for (const auto& portion : pointRecord->portions) {
                if (Failed(portion->built->Assign(db_), __LINE__)) return false;
                if (Failed(point->shieldedList_.Append(portion->built.get()), __LINE__))
                    return false;
                if (Failed(portion->built->Store(PtFLAT), __LINE__)) return false;
            }
            if (Failed(point->Store(PtFLAT), __LINE__)) return false;
        }
        return !Failed(barrier->Store(PtFLAT), __LINE__);
    });
}

// --- receivers ---------------------------------------------------------------------

bool FKelvoraInput::BuildReceivers() {
    const int16 units = metric_ ? kMetricUnits : kEnglishUnits;
    const bool built =
        EachRecordStep("Building Receivers Internally", receivers_, [&](FKelvReceiver& record) {
            record.built.reset(preferences_->NewReceiver(nullptr));
            FReceiver* receiver = record.built.get();
            if (!receiver) return !Failed(PtErrGeneric, __LINE__);
            receiver->name_ = record.name;
            receiver->notes_ = "";
            // The record's height is in feet even in a metric file, so it goes in without the
            // units that Place needs for the coordinates below.
            receiver->height_.SetValue(record.height);
            // This sequence runs over the whole program and is separate from the run's receiver
            // counter that WithinLimits checks.
            receiver->sequenceNumber_ = nextReceiverNumber_++;
            record.builtPoint.reset(new FPoint());
            // The receiver's point takes no number from the run's point counters, which is why
            // WithinLimits does not count it.
            record.builtPoint->number_ = 0;
            Place(*record.builtPoint, units, record);
            return true;
        });
    if (!built || !adjustments_) return built;
    return EachRecordStep(
        "Building Receivers Internally", receivers_,
        [&](FKelvReceiver& record) {
            // The cast cuts the fraction toward zero: a factor of 250.9 becomes 250, that is 2.5
            // dB, and -0.9 becomes 0.
            for (const FKelvAdjustReference& reference : record.references) {
                // The factor is taken over as a number of hundredths of a decibel.
                const auto hundredths = static_cast<int32>(reference.factor);
                // All segments of the roadway get the same value: a roadway of 5 points gives 4
                // adjustments. The result is not used, so a reference to a roadway that does not
                // exist is passed over in silence.
                EachBuiltSegment(
                    roadways_, reference.roadway, [&](FRoadway* roadway, FRoadPoint* start) {
                        auto adjust = std::make_unique<FKelvAdjust>();
                        adjust->built.reset(new FRoadAdjustment(roadway, start, hundredths));
                        record.adjustments.Append(std::move(adjust));
                    });
            }
            return true;
        },
        " (building receiver adjustment factors)");
}

// The point and the adjustments are assigned, listed and stored one by one; the receiver is stored
// last, when both of its lists are full.
bool FKelvoraInput::CommitReceivers() {
    return EachRecordStep(
        "Committing Receivers to Database", receivers_, [&](FKelvReceiver& record) {
            FReceiver* receiver = record.built.get();
            FPoint* point = record.builtPoint.get();
            if (Failed(receiver->Assign(db_), __LINE__)) return false;
            if (Failed(point->Assign(db_), __LINE__)) return false;
            if (Failed(receiver->points_.Append(point), __LINE__)) return false;
            if (Failed(point->Store(PtFLAT), __LINE__)) return false;
            for (const auto& adjust : record.adjustments) {
                if (Failed(adjust->built->Assign(db_), __LINE__)) return false;
                if (Failed(receiver->adjustments_.Append(adjust->built.get()), __LINE__))
                    return false;
                if (Failed(adjust->built->Store(PtFLAT), __LINE__)) return false;
            }
            return !Failed(receiver->Store(PtFLAT), __LINE__);
        });
}

// --- after the commit --------------------------------------------------------------

void FKelvoraInput::CreateEntities() {
    // The entity maker is optional; without one the import still succeeds and just makes no screen
    // entities.
    if (!entityMaker_) return;
    for (const auto& record : receivers_)
        if (record->built) entityMaker_(*record->built);
    for (const auto& record : barriers_)
        if (record->built) entityMaker_(*record->built);
    for (const auto& record : roadways_)
        if (record->built) entityMaker_(*record->built);
}

// Objects that refer to others go first: adjustments and portions name roadways and their points,
// so receivers and barriers are released before roadways. The records stay in their lists and only
// lose what was built from them. The destructor calls this too, possibly with nothing built.
void FKelvoraInput::ReleaseObjects() {
    auto release = [this](const char* text, std::size_t count, auto& list, auto drop) {
        if (progress_ && count > 0) StartStep(text, count);
        std::size_t index = 0;
        for (const auto& record : list) {
            drop(*record);
            // The answer to the poll is ignored on purpose of completeness: a cancel must not stop
            // the release halfway and leave objects held.
            if (progress_) progress_->StepAndPoll(Clamp16(index++), 1, true);
        }
    };
    release("Removing temporary links to receivers", receivers_.Count(), receivers_,
            [](FKelvReceiver& r) {
                r.adjustments.Clear();
                r.builtPoint.reset();
                r.built.reset();
            });
    release("Removing temporary links to barriers", barriers_.Count(), barriers_,
            [](FKelvBarrier& b) {
                for (const auto& p : b.points) {
                    p->portions.Clear();
                    p->built.reset();
                }
                b.built.reset();
            });
    release("Removing temporary links to roadways", roadways_.Count(), roadways_, [](FKelvRoad& r) {
        // The same rule holds inside a roadway: points, flows and traffic are dropped before the
        // roadway that refers to them.
        for (const auto& p : r.points) p->built.reset();
        for (auto& f : r.builtFlows) f.reset();
        r.builtTraffic.reset();
        r.built.reset();
    });
}

}  // namespace vek
