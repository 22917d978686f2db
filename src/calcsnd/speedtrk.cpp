#include "calcsnd/speedtrk.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calcsnd/energy.h"
#include "nobject/fobject.h"
#include "nobject/frun.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

constexpr const char* kModule = "..\\CALCSND\\SPEEDS.CPP";
// The line numbers this module's database boxes show: users quote them and support knows a
// failure by them, so they are fixed numbers, never __LINE__, and stay as they are whatever
// this file's own lines become.
constexpr int kLineTrafficChoice = 391;
constexpr int kLineFlows = 437;

// Acceleration rows (a, b, c, d, n) of the standard types: the speed after x
// feet from rest is vmax (1 - e^(-(x/k)^n)) with vmax = a e^(-b G), k = c e^(-d G).
struct FSpeedRow {
    float32 a, b, c, d, n;
};
constexpr FSpeedRow kAcceleration[kStandardVehicleTypes] = {
    {130.278f, 0.119f, 3950.05f, 0.208f, 0.482f},  // automobiles
    {69.427f, 0.16f, 1737.23f, 0.281f, 0.5f},      // medium trucks
    {64.427f, 0.16f, 1737.23f, 0.281f, 0.5f},      // heavy trucks
    {69.427f, 0.16f, 1737.23f, 0.281f, 0.5f},      // buses
    {130.278f, 0.119f, 3950.05f, 0.208f, 0.482f},  // motorcycles
};
// Deceleration toward the crawl speed vc from the entry speed: vc + (75 - vc) e^(-(x/k)^n).
constexpr FSpeedRow kDeceleration = {64.606f, 0.196f, 3996.848f, 0.121f, 1.268f};
constexpr float32 kEntrySpeed = 75.0f;
constexpr float32 kUpgradeGrade = 1.5f;

// The acceleration row of a type: a user type takes that of its similar type.
const FSpeedRow& AccelerationRow(int16 type) {
    int16 base = EmissionBaseType(type);
    if (!IsStandardVehicleType(base)) base = IsUserVehicleType(type) ? type - kUser1 : kAutomobiles;
    return kAcceleration[base];
}

}  // namespace

void GetVehicleTypeMask(int16& mask, FRun* run) {
    mask = static_cast<int16>(mask | 0x1F);
    ForEachEmissionElement(run, kModule, 205, [&](const FEmissionElementStruct& e) {
        if (IsUserVehicleType(e.vehicleType_) && IsStandardVehicleType(e.emission_.similarType_))
            mask = static_cast<int16>(mask | VehicleTypeBit(e.vehicleType_));
    });
}

void GetStackMask(FRun* run, int16& mask) {
    mask = VehicleTypeBit(kHeavyTrucks);
    ForEachEmissionElement(run, kModule, 244, [&](const FEmissionElementStruct& e) {
        if (IsUserVehicleType(e.vehicleType_) && e.emission_.similarType_ == kHeavyTrucks)
            mask = static_cast<int16>(mask | VehicleTypeBit(e.vehicleType_));
    });
}

double GradePercent(const FPoint& p1, const FPoint& p2) {
    const double dx = static_cast<double>(p2.x_.Value()) - p1.x_.Value();
    const double dy = static_cast<double>(p2.y_.Value()) - p1.y_.Value();
    const double dz = static_cast<double>(p2.z_.Value()) - p1.z_.Value();
    const double plan = std::sqrt(dx * dx + dy * dy);
    if (plan == 0.0) return dz == 0.0 ? 0.0 : (dz > 0.0 ? 1000.0 : -1000.0);
    return std::clamp(dz * 100.0 / plan, -1000.0, 1000.0);
}

double SegmentLength3D(const FPoint& p1, const FPoint& p2) {
    const double dx = static_cast<double>(p2.x_.Value()) - p1.x_.Value();
    const double dy = static_cast<double>(p2.y_.Value()) - p1.y_.Value();
    const double dz = static_cast<double>(p2.z_.Value()) - p1.z_.Value();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double CrawlSpeed(double grade) { return kDeceleration.a * std::exp(-kDeceleration.b * grade); }

double AccelerateSpeed(int16 type, double grade, double distance, double speed) {
    const FSpeedRow& r = AccelerationRow(type);
    const double vmax = r.a * std::exp(-r.b * grade);
    if (speed >= vmax) return speed;
    // The curve starts from rest: a speed below 0 would make its logarithm's
    // argument exceed vmax and its root that of a negative number.
    speed = std::max(speed, 0.0);
    const double k = r.c * std::exp(-r.d * grade);
    const double u = std::pow(std::log(vmax) - std::log(vmax - speed), 1.0 / r.n) + distance / k;
    return vmax * (1.0 - std::exp(-std::pow(u, r.n)));
}

double DecelerateSpeed(int16, double grade, double distance, double speed) {
    const double vc = CrawlSpeed(grade);
    if (speed <= vc || vc >= kEntrySpeed) return speed;
    // The curve begins at the entry speed; from above it the position on the
    // curve would be the root of a negative number, so such a speed starts
    // where the curve does.
    speed = std::min(speed, static_cast<double>(kEntrySpeed));
    const FSpeedRow& r = kDeceleration;
    const double k = r.c * std::exp(-r.d * grade);
    const double u =
        std::pow(std::log(kEntrySpeed - vc) - std::log(speed - vc), 1.0 / r.n) + distance / k;
    return vc + std::exp(-std::pow(u, r.n)) * (kEntrySpeed - vc);
}

// --- the tracker ---------------------------------------------------------------------

FSpeedTracker::FSpeedTracker(FRun* run) {
    int16 entryType = 0;
    if (run)
        if (PtHolder<FPreferences> preferences(run->GetPreferences()); preferences)
            entryType = preferences->trafficEntryType_;
    speedMember_ = GetFlowSpeedMember(entryType);
    GetStackMask(run, stackMask_);
}

void FSpeedTracker::AddOverride(PtHolder<FTrafficOverride>& override, int16 type, float32 speed,
                                int16 kind) {
    if (!override) override.reset(new FTrafficOverride);
    auto* o = new FVehicleOverride(type, speed, kind);
    // Held by the list alone: the overrides go with their traffic override.
    override->theOverrides.Append(o);
    o->Release();
}

void FSpeedTracker::SetSegmentOverrides(FRoadSegment* segment) {
    if (!segment || !segment->GetStart() || !segment->GetEnd()) return;
    const FRoadway* roadway = segment->GetRoadway();
    const double grade = GradePercent(*segment->GetStart(), *segment->GetEnd());
    const double length = SegmentLength3D(*segment->GetStart(), *segment->GetEnd());

    // 1. The control device acts from the start of its roadway.
    if (newRoadway_ == 1) {
        newRoadway_ = 0;
        controlDone_ = upgradeTypes_ = upgradeDone_ = 0;
        if (roadway && roadway->controlDevice_ != kControlNone && roadway->percentAffected_ > 0) {
            std::fill(std::begin(controlSpeed_), std::end(controlSpeed_),
                      roadway->speedConstraint_.Value());
            controlTypes_ = kAllVehicleTypes;
        } else {
            controlTypes_ = 0;
        }
    }

    // The first flow of each type with its cruise speed.
    std::vector<Flow> flows;
    int16 met = 0;
    if (FRoadPoint* start = segment->GetStartRoadPoint(); start && !start->traffic_.IsEmpty()) {
        FTrafficChoice* loaded = nullptr;
        if (const int16 st = start->traffic_.Get(loaded); st != PtOK) {
            ReportDBError(nullptr, st, kModule, kLineTrafficChoice);
            return;
        }
        PtHolder<FTrafficChoice> choice(loaded);
        const int16 st = ForEachFirstFlow(
            *choice,
            [&](const FVehicleFlowStruct& flow) {
                flows.push_back(
                    {flow.vehicleType_, speedMember_ ? (flow.*speedMember_).Value() : 0.0f});
            },
            &met);
        if (st != PtOK) {
            ReportDBError(nullptr, st, kModule, kLineFlows);
            return;
        }
    }
    const int16 notMet = static_cast<int16>(~met);

    PtHolder<FTrafficOverride> override;
    int16 controlOverridden = 0, upgradeOverridden = 0;

    // 2. Accelerating after the control device.
    if (controlTypes_ & ~controlDone_) {
        controlTypes_ = static_cast<int16>(controlTypes_ & ~controlDone_);
        controlDone_ = 0;
        for (const Flow& f : flows) {
            const int16 bit = VehicleTypeBit(f.type);
            if (!(controlTypes_ & bit) || !(controlSpeed_[f.type] < f.cruise)) continue;
            AddOverride(override, f.type, controlSpeed_[f.type], kOverrideControlDevice);
            controlOverridden = static_cast<int16>(controlOverridden | bit);
            controlSpeed_[f.type] =
                static_cast<float32>(AccelerateSpeed(f.type, grade, length, controlSpeed_[f.type]));
            if (controlSpeed_[f.type] >= f.cruise)
                controlDone_ = static_cast<int16>(controlDone_ | bit);
        }
        controlTypes_ = static_cast<int16>(controlTypes_ & met);
        controlDone_ = static_cast<int16>(controlDone_ | notMet);
    }

    // 3. Vehicles with a stack enter the upgrade model on a steep segment.
    if (grade > kUpgradeGrade) {
        upgradeTypes_ = static_cast<int16>(upgradeTypes_ & ~upgradeDone_);
        for (const Flow& f : flows) {
            const int16 bit = VehicleTypeBit(f.type);
            if (!(stackMask_ & bit) || (upgradeTypes_ & bit)) continue;
            upgradeSpeed_[f.type] = f.cruise;
            upgradeTypes_ = static_cast<int16>(upgradeTypes_ | bit);
        }
        upgradeDone_ = 0;
        upgradeTypes_ = static_cast<int16>(upgradeTypes_ & met);
    }

    // 4. Slowing on the upgrade and recovering after it.
    if (upgradeTypes_ & ~upgradeDone_) {
        upgradeTypes_ = static_cast<int16>(upgradeTypes_ & ~upgradeDone_);
        upgradeDone_ = 0;
        const double crawl = CrawlSpeed(grade);
        for (const Flow& f : flows) {
            const int16 bit = VehicleTypeBit(f.type);
            if (!(upgradeTypes_ & bit)) continue;
            float32& speed = upgradeSpeed_[f.type];
            if (speed >= f.cruise) {
                if (!(f.cruise > crawl)) {
                    upgradeTypes_ = static_cast<int16>(upgradeTypes_ & ~bit);
                    continue;
                }
                speed = f.cruise;
            }
            AddOverride(override, f.type, speed, kOverrideUpgrade);
            upgradeOverridden = static_cast<int16>(upgradeOverridden | bit);
            speed =
                static_cast<float32>(speed > crawl ? DecelerateSpeed(f.type, grade, length, speed)
                                                   : AccelerateSpeed(f.type, grade, length, speed));
            if (speed >= f.cruise) upgradeDone_ = static_cast<int16>(upgradeDone_ | bit);
        }
        upgradeTypes_ = static_cast<int16>(upgradeTypes_ & met);
        upgradeDone_ = static_cast<int16>(upgradeDone_ | notMet);
    }

    // 5. The override goes with the segment.
    if (!override) return;
    if (!(override->theOverrides.GetNum() > 0L))
        AssertionFailed("override->theOverrides.GetNum() > 0L", kModule, 574);
    // A type counts as overridden here only when it has an override on this
    // segment: one still in the model without one (its speed constraint at or
    // above its cruise speed, or back at cruise after an upgrade) would
    // otherwise lose its steady traffic and gain nothing in its place.
    override->controlMask_ = static_cast<int16>(controlTypes_ & controlOverridden);
    override->upgradeMask_ = static_cast<int16>(upgradeTypes_ & upgradeOverridden);
    segment->SetTrafficOverride(override.get());
}

}  // namespace vek
