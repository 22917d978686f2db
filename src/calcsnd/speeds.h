// speeds.h — the speed overrides of road segments: which vehicle types leave
// their cruise speed on a segment (after a traffic control device, on an
// upgrade), and their speed at its start.
#pragma once
#include "calcsnd/runtime.h"

namespace vek {

// Causes of an override.
constexpr int16 kOverrideControlDevice = 0;
constexpr int16 kOverrideUpgrade = 1;

class FVehicleOverride : public FRunTime {
    PT_CLASS(FVehicleOverride, FRunTime, 1)
public:
    FVehicleOverride() = default;
    FVehicleOverride(int16 type, float32 speed, int16 kind)
        : type_(type), speed_(speed), kind_(kind) {}

    void Persist(PtArchive& ar) override;

    int16 type_ = 0;     // vehicle type 0 to 8
    float32 speed_ = 0;  // at the start of the road segment, mph
    int16 kind_ = kOverrideControlDevice;
};
PT_DECLARE_SETS(FVehicleOverride);
using FVehicleOverrideOnDemandLSet = PtOnDemandLSet<FVehicleOverride>;

class FTrafficOverride : public FRunTime {
    PT_CLASS(FTrafficOverride, FRunTime, 1)
public:
    FTrafficOverride() = default;
    ~FTrafficOverride() override;

    void Persist(PtArchive& ar) override;

    int16 controlMask_ = 0;  // types still recovering from the control device (bit 1 << type)
    int16 upgradeMask_ = 0;  // types under the upgrade model
    // In the order created; the overrides go with their list.
    FVehicleOverrideOnDemandLSet theOverrides;
};
PT_DECLARE_SETS(FTrafficOverride);

}  // namespace vek
