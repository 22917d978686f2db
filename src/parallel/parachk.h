// parachk.h — the input check of a parallel-barrier design before it is
// calculated: how many analysis locations, roadways and cross sections it
// has, the cross section's segments, where locations and roadways lie against
// the cross section, duplicate positions and the roadways' traffic. Each
// problem is one line of the check's error list, as in the run's input check.
#pragma once
#include "calcsnd/inputchk.h"
#include "platform/core/types.h"

namespace vek {

class FRun;
class TLDesign;

// The most analysis locations and roadways a design may have.
constexpr uint32 kMaxParallelLocations = 25;
constexpr uint32 kMaxParallelRoadways = 25;

class FCheckParallelInput : public FCheck {
public:
    // Opens the error list and the progress dialog "Check Parallel Input".
    FCheckParallelInput(TWindow* parent, FRun* run, TLDesign* design);
    ~FCheckParallelInput() override;

    void Check() override;

    int16 GetVehicleMask() const { return vehicleMask_; }
    int16 GetLocationPassState() const { return locationPass_; }
    int16 GetRoadwayPassState() const { return roadwayPass_; }

private:
    void CheckCounts();
    // One line when there are none of a member kind, or more than the most it may have (the
    // line for too many ends with that number).
    void CheckCount(uint32 count, uint32 most, const char* none, const char* tooMany);
    // Each answers MustStop (or true when the check cannot go on).
    bool CheckSurface(const FCheckShape& surface);
    bool CheckLocations();
    bool CheckRoadways();
    bool CheckTraffic(const FCheckShape& roadway);
    // Duplicates of member i among the members after it.
    bool CheckDuplicates(const FCheckObjects& members, std::size_t i);

    TLDesign* design_;  // not owned
    int16 vehicleMask_ = 0;
    int16 locationPass_ = 0;  // 0 before, 1 during, 2 after the pass
    int16 roadwayPass_ = 0;
    float32 minimumX_ = 0;
    float32 maximumX_ = 0;
};

// Runs the check under the long-operation guard (prompts 25654 and 25650).
// Answers 1 when the design may be calculated; 0 when errors were found, the
// check was cancelled, or the guard did not become active (nothing is shown).
int16 CheckParallelInput(TWindow* window, FRun* run, TLDesign* design);

}  // namespace vek
