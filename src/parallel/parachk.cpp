/*
 * Examines a parallel-barrier design before it is calculated and collects what is wrong as
 * messages. The member counts come first, then the shape of the first surface, whose horizontal
 * extent is the yardstick for the rest: receivers may not lie inside it and roadways may not lie
 * outside it. Each roadway's traffic is also compared with the vehicle types defined for the run.
 * The checking methods answer true when the check should end, and their callers pass that on. The
 * free function at the end runs the whole check inside a transaction, after making sure that the
 * run has its records.
 */
#include "parallel/parachk.h"

#include <algorithm>
#include <cstdint>

#include "calcsnd/emit.h"
#include "calcsnd/inputgeo.h"
#include "calcsnd/speedtrk.h"
#include "nobject/frun.h"
#include "nobject/tldesign.h"
#include "nobject/trafic.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

constexpr const char* kModule = "PARACHK";

}  // namespace

FCheckParallelInput::FCheckParallelInput(TWindow* parent, FRun* run, TLDesign* design)
    : FCheck(parent, run, "Parallel Barrier Input Errors"), design_(design) {
    progress_ = CreateProgressDialog(parent_, 0, 100, "Check Parallel Input");
    // The dialog can be null, so it is set up only when there is one. Both buttons are disabled
    // before it is shown.
    if (progress_) {
        progress_->EnableOk(false);
        progress_->EnableCancel(false);
        progress_->ClearLine1();
        progress_->ClearLine2();
        progress_->Show();
    }
    // Read once, here, so the run's records must exist before this object is made; CheckTraffic
    // later tests each flow against this mask.
    GetVehicleTypeMask(vehicleMask_, run_);
}

FCheckParallelInput::~FCheckParallelInput() = default;

void FCheckParallelInput::Check() {
    if (!design_) return;
    CheckCounts();
    // Without a cross section the count says it all.
    if (design_->surfaces_.GetNum() == 0) return;
    FCheckObjects surfaces;
    {
        // Walking a copy of the list leaves the design's own list position alone. Only the first
        // surface is loaded; CheckCounts has already reported any further ones.
        TLSurfaceOnDemandLSet list = design_->surfaces_;
        TLSurface* first = nullptr;
        const int16 st = list.Get(first, 0, PtSTART);
        if (st != PtOK) {
            ReportDBError(parent_, st, kModule, __LINE__);
            return;
        }
        PtHolder<TLSurface> hold(first);
        if (const int16 s = surfaces.Add(first); s != PtOK) {
            ReportDBError(parent_, s, kModule, __LINE__);
            return;
        }
    }
    // Must come before the extents: a surface with fewer than two points always ends the check
    // here, so the front() below has a point to return.
    if (CheckSurface(surfaces[0])) return;

    const FCheckShape& surface = surfaces[0];
    // Starting from the first vertex instead of 0 keeps the range right for surfaces away from the
    // origin: vertices at 10, 40 and 25 give 10 to 40, where a start at 0 would give 0 to 40.
    minimumX_ = maximumX_ = surface.points.front()->x_.Value();
    for (const FPoint* p : surface.points) {
        const float32 x = p->x_.Value();
        if (x < minimumX_) minimumX_ = x;
        if (x > maximumX_) maximumX_ = x;
    }

    // A design without receivers has had its message from CheckCounts, and the roadways are still
    // checked.
    if (design_->receivers_.GetNum() > 0 && CheckLocations()) return;
    if (!MustStop()) CheckRoadways();
    MustStop();
}

void FCheckParallelInput::CheckCount(uint32 count, uint32 most, const char* none,
                                     const char* tooMany) {
    // A count equal to the limit passes. The limit is written straight after tooMany, so that text
    // has to end where a number fits.
    if (count == 0) {
        Begin(none);
        EndMessage();
    } else if (count > most) {
        Begin(tooMany) << most;
        EndMessage();
    }
}

// No count ends the check early, so a design with no members at all gets three messages at once.
void FCheckParallelInput::CheckCounts() {
    const auto locations = static_cast<uint32>(design_->receivers_.GetNum());
    const auto roadways = static_cast<uint32>(design_->sources_.GetNum());
    const auto surfaces = static_cast<uint32>(design_->surfaces_.GetNum());
    CheckCount(locations, kMaxParallelLocations,
               "No receivers in design: Must have at least one receiver",
               "Too many receivers in design: Can only have a maximum of ");
    CheckCount(roadways, kMaxParallelRoadways,
               "No sources in design: Must have at least one source",
               "Too many sources in design: Can only have a maximum of ");
    if (surfaces == 0) {
        Begin("No surface in this design: Must have one surface");
        EndMessage();
    } else if (surfaces > 1) {
        Begin("Too many surfaces: Only one surface allowed");
        EndMessage();
    }
}

// Answers true when the check cannot or should not go on. Too few points always does so; the other
// two findings leave the decision to MustStop.
bool FCheckParallelInput::CheckSurface(const FCheckShape& surface) {
    // The calculation needs one segment at least: the two barrier tops are
    // the cross section's first and last point.
    if (surface.points.size() < 2) {
        OneObject("Too few points: ", surface.object, nullptr);
        errors_ << " must have at least two points";
        EndMessage();
        return true;
    }
    // Degenerate segments first: the segment before one would otherwise be
    // taken for folding back on itself where the two meet.
    for (int s = 0; s < surface.SegmentCount(); ++s) {
        const FPoint& a = surface.Start(s);
        // In a cross-section the x and y compared here are horizontal position and height, so a
        // vertical wall is not degenerate.
        if (PointsCoincideXY(a, surface.End(s))) {
            OneObject(strings_.Load(kTextDegenerateSegment), surface.object, &a);
            EndMessage();
            return MustStop();
        }
    }
    for (int s = 0; s < surface.SegmentCount(); ++s) {
        const FPoint& a = surface.Start(s);
        if (SegmentCrossesObject(surface, a, surface.End(s))) {
            OneObject(strings_.Load(kTextSelfIntersection), surface.object, &a);
            EndMessage();
            // One message is enough: when two segments cross, the second would be found crossing
            // the surface as well.
            break;
        }
    }
    return MustStop();
}

// Compares member i only with later ones, so each pair is met once: of three members, the first is
// tested against two, the second against one and the last against none. Only first points are
// compared. The answer is true only when a message asks to stop, not whenever a duplicate is
// found.
bool FCheckParallelInput::CheckDuplicates(const FCheckObjects& members, std::size_t i) {
    const FCheckShape& first = members[i];
    if (first.points.empty()) return false;
    for (std::size_t j = i + 1; j < members.Size(); ++j) {
        const FCheckShape& other = members[j];
        // A member without points has no position to compare, and front() must not be called on
        // it.
        if (other.points.empty() || !PointsCoincideXY(*first.points.front(), *other.points.front()))
            continue;
        if (TwoObjects(kTextDuplicateFound, first.object, nullptr, " and ", other.object, nullptr))
            return true;
    }
    return false;
}

bool FCheckParallelInput::CheckLocations() {
    // Stays 1 when the pass is cut short or the list fails to load, and becomes 2 only after the
    // last receiver.
    locationPass_ = 1;
    FCheckObjects locations;
    // A failed load answers false, so Check still goes on to the roadways.
    if (locations.LoadList(design_->receivers_, parent_, kModule, __LINE__) != PtOK) return false;
    StartPhase(kTextExaminingReceivers, static_cast<long>(locations.Size()));
    for (std::size_t i = 0; i < locations.Size(); ++i) {
        const FCheckShape& r = locations[i];
        if (!r.points.empty()) {
            const float32 x = r.points.front()->x_.Value();
            // Both comparisons are strict, so a receiver exactly at either end is accepted: with
            // extents 10 to 40, x = 25 is reported while 10 and 40 are not.
            if (minimumX_ < x && x < maximumX_) {
                Begin("Receiver ");
                WriteName(r.object);
                errors_ << " inside surface horizontal extents";
                if (EndMessage()) return true;
            }
        }
        // Step is given the number of receivers finished, hence i + 1, and its true answer ends
        // the pass as a message can.
        if (CheckDuplicates(locations, i) || Step(static_cast<long>(i + 1))) return true;
    }
    locationPass_ = 2;
    return false;
}

bool FCheckParallelInput::CheckRoadways() {
    roadwayPass_ = 1;
    FCheckObjects roadways;
    if (roadways.LoadList(design_->sources_, parent_, kModule, __LINE__) != PtOK) return false;
    if (roadways.Size() > 0)
        StartPhase(kTextExaminingReceivers, static_cast<long>(roadways.Size()));
    for (std::size_t i = 0; i < roadways.Size(); ++i) {
        const FCheckShape& s = roadways[i];
        if (!s.points.empty()) {
            const float32 x = s.points.front()->x_.Value();
            // The reverse of the receiver test, with the ends again accepted: for extents 10 to
            // 40, x = 5 and x = 41 are reported, 10 and 40 are not.
            if (x < minimumX_ || x > maximumX_) {
                Begin("Source ");
                WriteName(s.object);
                errors_ << " outside surface horizontal extents";
                if (EndMessage()) return true;
            }
        }
        // Evaluated left to right, so a stop during the traffic check skips both the duplicate
        // search and the progress step.
        if (CheckTraffic(s) || CheckDuplicates(roadways, i) || Step(static_cast<long>(i + 1)))
            return true;
    }
    roadwayPass_ = 2;
    return false;
}

bool FCheckParallelInput::CheckTraffic(const FCheckShape& roadway) {
    auto* source = dynamic_cast<TLSource*>(roadway.object);
    // A source that refers to no traffic gets no message.
    if (!source || source->traffic_.IsEmpty()) return false;
    FTrafficChoice* loaded = nullptr;
    if (const int16 st = source->traffic_.Get(loaded); st != PtOK) {
        ReportDBError(parent_, st, kModule, __LINE__);
        // The database error has been shown; false lets the remaining roadways be checked.
        return false;
    }
    PtHolder<FTrafficChoice> choice(loaded);
    // A copy, so that the walk does not move the position of the choice's own list.
    PtOnDemandLSet<FVehicleFlowStruct> flows = choice->flows_;
    // One bit per vehicle type already met in this choice.
    int16 seen = 0;
    const auto vehicle = [&](int16 type) {
        WriteName(roadway.object);
        errors_ << " vehicle=";
        WriteVehicleName(type);
    };
    FVehicleFlowStruct* flow = nullptr;
    // Offset 0 from the start gives the first flow, then offset 1 from the current position gives
    // the next.
    int16 st = flows.Get(flow, 0, PtSTART);
    for (; st == PtOK; st = flows.Get(flow, 1, PtCURRENT)) {
        PtHolder<FVehicleFlowStruct> hold(flow);
        const int16 t = flow->vehicleType_;
        const int16 bit = VehicleTypeBit(t);
        // For flows of types 0, 2 and 0 the third finds its bit set and is reported. Flows of no
        // type are left out here, so two of them are each reported as undefined and not as
        // repeated.
        if (t != kNoVehicleType && (seen & bit)) {
            Begin("Repeated Vehicle In Traffic: ");
            vehicle(t);
            if (EndMessage()) return true;
        }
        if (t != kNoVehicleType) seen = static_cast<int16>(seen | bit);
        if (t == kNoVehicleType || !(vehicleMask_ & bit)) {
            Begin("Undefined Vehicle In Traffic: ");
            vehicle(t);
            if (EndMessage()) return true;
        }
        // Speed matters only where there is traffic: 200 vehicles at speed 0 are reported, while 0
        // vehicles at speed 0 pass.
        if (flow->hourlySpeed_.Value() <= 0 && flow->hourlyVolume_ > 0) {
            Begin("Bad traffic speed: ");
            vehicle(t);
            errors_ << " volume=";
            WriteTrafficTypeName(0);
            if (EndMessage()) return true;
        }
    }
    // kEndOfSet is the normal end of the walk; any other status means that it broke off early.
    if (st != kEndOfSet) ReportDBError(parent_, st, kModule, __LINE__);
    return false;
}

int16 CheckParallelInput(TWindow* window, FRun* run, TLDesign* design) {
    // Declared first so that it outlives the check: making the records and reading the design both
    // happen while it is active. Without a transaction nothing is checked and the answer is 0.
    Transactor guard(run, kApplyBeforeInputCheck, kSaveBeforeInputCheck);
    if (!guard.IsActive()) return 0;
    // The check reads the run's emission; a run without one gets it whole or not at all.
    if (!MakeRunRecords(*run)) return 0;
    int16 result = 0;
    {
        FCheckParallelInput check(window, run, design);
        check.Check();
        result = check.ReportResult();
    }  // the progress dialog closes; the error list stays with its lines
    return result;
}

}  // namespace vek
