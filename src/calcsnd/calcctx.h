// calcctx.h — the mutable state of one calculation: the run's user-defined
// vehicles, whether a Calc break box was answered with Cancel, the engine's
// settings with the run's values, and whether the engine's tracing substitute
// stands in for it. The driver makes one per calculation and passes it down,
// so that two calculations (two runs, or later the points of a contour grid)
// never share mutable state. The engine's read-only tables stay shared.
//
// While a calculation runs its context is in force on the calculating
// thread (FCalcContextScope): the emission look-ups deep below the driver,
// the Calc break box and the engine's modules read it there.
#pragma once
#include "acoustics/acsettng.h"
#include "nobject/trafic.h"
#include "platform/core/threadscope.h"
#include "platform/core/types.h"

namespace vek {

constexpr int16 kUserVehicleSlots = 4;  // types 5 to 8

// One user-defined vehicle (types 5 to 8).
struct FUserVehicle {
    int16 defined = 0;                // 1 when the slot holds a vehicle
    int16 baseType = kNoVehicleType;  // the standard type whose spectrum and split it takes
    double A = 0, B = 0, C = 0;       // its own level coefficients
};

class FCalcContext {
public:
    // The engine's settings start as the program's (with "VEKA.INI" read).
    FCalcContext();

    FUserVehicle userVehicles[kUserVehicleSlots];
    bool calcBreakCancelled = false;
    int16 useTracingEngine = 0;
    HAcousticSettings engineSettings;
};

// Puts the context in force on this thread for the scope's lifetime, and the
// one in force before back at its end.
// The context's engine settings are in force with it.
class FCalcContextScope : public TThreadScope<FCalcContext> {
public:
    explicit FCalcContextScope(FCalcContext& context)
        : TThreadScope(context), settings_(context.engineSettings) {}

private:
    HAcousticSettingsScope settings_;
};

// The context in force on this thread; null outside a calculation.
FCalcContext* CurrentCalcContext();

}  // namespace vek
