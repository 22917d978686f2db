// calcsnd.h — "Calculate Sound Levels": for every receiver of a run that has no
// results yet, the A-weighted energy arriving from every roadway segment, with
// and without the barriers the engine perturbs, stored as the receiver's
// results. Also the zone look-ups and helpers the contour calculation shares.
#pragma once
#include <functional>

#include "calcsnd/intersct.h"
#include "nobject/commands.h"
#include "nobject/fobject.h"
#include "nobject/frun.h"
#include "nobject/setiter.h"
#include "platform/core/progress.h"
#include "platform/core/types.h"

namespace vek {

// The operation of menu command 137. Reports only through message boxes, the
// run's contents, the results-valid flag and notification 70. For tests and
// benchmarks of the driver alone, useTracingEngine 1 runs it on the engine's
// tracing substitute instead of the engine.
void CalculateSoundLevels(TWindow* window, FRun* run, int16 useTracingEngine = 0);

// True when the run has at least one receiver and one roadway.
bool HasRoadwaysAndReceivers(FRun* run);

// Registers the calculation's commands: 137, Calculate Sound Levels, enabled
// on a run with receivers and roadways while no long operation runs; 74, Input
// Check, enabled on any run while no long operation runs.
void RegisterCalculationCommands(FCommandRegistry& registry);

// Deletes every receiver's results (with the perturbation results they refer
// to) and clears the references; cannot be cancelled.
bool RemovePreviousResults(GASPntIter& receivers, FProgressDialog* progress);

// The tree zone and the ground zone a receiver stands in, which the legs of
// every segment are built over. Of each kind the first zone whose outline
// contains the point (status 1) or has it on its boundary (status 2) is held;
// status 0 and no zone otherwise.
struct FReceiverZones {
    PtHolder<FTreeZone> tree;
    PtHolder<FGroundZone> ground;
    int16 treeStatus = 0;
    int16 groundStatus = 0;

    // Finds both zones of the point; `scanning` (when given) is told which
    // kind is being scanned. A database failure is reported and leaves that
    // kind without a zone.
    void Scan(PtBase* db, FPoint* point, const std::function<void(const char*)>& scanning);
    void Reset() {
        tree.reset();
        ground.reset();
    }
};

// Ground elevation and top height of every crossing of the set.
int16 ComputeIntersectHeights(FIntersectIndirectLSet* set);

// Deletes every run-time object from the run; 0 or the first failing status.
int16 DeleteRunTimeObjects(PtBase* db);

}  // namespace vek
