// emit.h — vehicle emission: how much sound a stream of vehicles of one type,
// speed, pavement and throttle sends out and at which frequencies, how it is
// shared between the lower and upper (or exhaust-stack) source, the hourly
// volumes of the four traffic entry types, the run's user-defined vehicles, the
// 1000-Hz energy of a road segment's traffic and the share of an infinite line
// source that a segment stands for at a receiver.
//
// Speeds are in miles per hour, lengths in feet (the stored units).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "calcsnd/calcctx.h"
#include "calcsnd/runtime.h"
#include "nobject/trafic.h"

namespace vek {

class FRun;
class FVehicleOverride;

constexpr int16 kThrottleNormal = 0;
constexpr int16 kThrottleFullOpen = 1;

constexpr int16 kStandardVehicleTypes = 5;  // 0 to 4
constexpr int16 kPavementTypes = 4;         // Average, DGAC, OGAC, PCC

// Every vehicle type that carries traffic, as a mask (bit 1 << type).
constexpr int16 kAllVehicleTypes = 0x1FF;

inline bool IsStandardVehicleType(int16 t) { return t >= 0 && t < kStandardVehicleTypes; }
inline bool IsUserVehicleType(int16 t) { return t >= kUser1 && t <= kUser4; }
// The type's bit; 0 for 9 and anything that is no vehicle type.
inline int16 VehicleTypeBit(int16 t) {
    return t >= 0 && t < kVehicleTypeCount ? static_cast<int16>(1 << t) : int16{0};
}

// Emission level coefficients: level = 10 log10(s^(A/10) 10^(B/10) + 10^(C/10)).
struct FLevelCoefficients {
    double A = 0, B = 0, C = 0;
};
// Spectral shape: sum over i of (d[i][0] + d[i][1] s) (log10 f)^i.
struct FSpectralCoefficients {
    double d[7][2];
};
// Sub-source split: F(f) = L + (1 - L - M) (1 + e^(p log10 f + q))^r.
struct FSplitCoefficients {
    double L, M, p, q, r;
};

// The constant tables of the standard types; type, pavement and throttle must be valid.
FLevelCoefficients StandardLevelCoefficients(int16 type, int16 pavement, int16 throttle);
const FSpectralCoefficients& StandardSpectralCoefficients(int16 type, int16 pavement,
                                                          int16 throttle);
const FSplitCoefficients& StandardSplitCoefficients(int16 type, int16 throttle);

// Fills the context's four slots from the run's emission: every slot is cleared, then each
// element naming slot 5 to 8, in list order, sets its slot (the later of two
// elements for one slot wins); an element whose similar type is not a
// standard type leaves its slot undefined. Its slope, reference level and
// minimum level are the vehicle's A, B and C. False when the run's emission or
// one of its elements could not be read (shown): the slots are then not the run's.
bool LoadUserDefinedVehicles(FCalcContext& context, FRun* run);
// Walks the elements of the run's emission in list order; a failed load is
// shown in the database error box with the module and line and ends the walk.
// False when the emission could not be had or the walk ended on a failure.
bool ForEachEmissionElement(FRun* run, const char* module, int line,
                            const std::function<void(const FEmissionElementStruct&)>& visit);
// The slot of a user type (5 to 8) in the calculation in force; an empty slot
// for any other value, and outside a calculation.
const FUserVehicle& GetUserVehicle(int16 type);

// The standard type whose spectrum and split a vehicle type takes: itself for
// a standard type, the base type of a defined user vehicle, else 9.
int16 EmissionBaseType(int16 type);
// Heavy trucks, and user vehicles based on them.
inline bool HasExhaustStack(int16 type) { return EmissionBaseType(type) == kHeavyTrucks; }

// The coefficients of a vehicle type; false (the flow contributes nothing) for
// type 9, an undefined user slot, or a pavement or throttle out of range.
struct FEmissionCoefficients {
    FLevelCoefficients level;
    const FSpectralCoefficients* spectral = nullptr;
    const FSplitCoefficients* split = nullptr;
};
bool GetEmissionCoefficients(int16 type, int16 pavement, int16 throttle,
                             FEmissionCoefficients& out);

// s^(A/10) 10^(B/10) + 10^(C/10), and its level in dB.
double EmissionEnergy(double A, double B, double C, double s);
double EmissionLevel(double A, double B, double C, double s);
inline double EmissionLevel(const FLevelCoefficients& c, double s) {
    return EmissionLevel(c.A, c.B, c.C, s);
}
// The level of the spectrum at f relative to the emission level, in double
// precision: its terms reach 1e5 and cancel to a few dB.
double SpectralShape(const FSpectralCoefficients& c, double s, double f);
// F(f); the lower source takes 1 / (1 + F) of the energy.
double SubsourceRatio(const FSplitCoefficients& c, double f);
// The names the noise manager knows them by.
inline double SpectralLevel(const FSpectralCoefficients& c, double s, double f) {
    return SpectralShape(c, s, f);
}
inline double SubsourceSplit(const FSplitCoefficients& c, double f) { return SubsourceRatio(c, f); }

// --- traffic entry types -----------------------------------------------------------

// The speed of a flow that an entry type uses; null for a value that is no entry type.
using FFlowSpeedMember = Float32KilometersMilesPerHour FVehicleFlowStruct::*;
FFlowSpeedMember GetFlowSpeedMember(int16 entryType);
// The hourly volume of a flow of a traffic choice; null for a value that is no entry type.
using FHourlyVolumeOperation = double (*)(const FVehicleFlowStruct& flow,
                                          const FTrafficChoice& choice);
FHourlyVolumeOperation GetHourlyVolumeOperation(int16 entryType);
inline FFlowSpeedMember SpeedFieldOfEntryType(int16 t) { return GetFlowSpeedMember(t); }
inline FHourlyVolumeOperation VolumeRuleOfEntryType(int16 t) { return GetHourlyVolumeOperation(t); }

// Walks the flows of the choice in list order, each vehicle type 0 to 8 once:
// the first flow of a type takes it, whatever its volume; later flows of the
// type and flows of type 9 are passed over. Answers 0 at the end, or the
// status of a failed load (not reported here). typesSeen gets the types taken.
int16 ForEachFirstFlow(FTrafficChoice& choice,
                       const std::function<void(const FVehicleFlowStruct&)>& visit,
                       int16* typesSeen = nullptr);

// A flow with traffic but a speed of 0 or below: the calculation cannot use it
// (it would divide by the speed), so it contributes nothing. The lines
// "Bad traffic speed: <roadway>::<point> vehicle=<vehicle> volume=<entry type>"
// of every such flow of the segment are appended to problems.
int16 CheckTrafficSpeeds(FSegment* roadSegment, int16 entryType,
                         std::vector<std::string>& problems);
// Tells the user, in one box, which flows were left out of the calculation.
void ReportBadTrafficSpeeds(const std::vector<std::string>& problems);

// --- a segment's traffic -------------------------------------------------------------

// The 1000-Hz energy of the traffic of a road segment per unit of geometry
// factor, steady flows with normal throttle, speed-changing flows of its
// override with full-open throttle.
double SegmentTrafficEnergy1k(FSegment* segment, int16 entryType);

// The overall levels (dB, 0 for none) of the lower, upper and stack sources of
// a traffic choice on a pavement, from the hourly volumes and speeds. Answers 0,
// or the status of a failed load (shown in the database error box).
int16 TrafficSubsourceLevels(const PtOnDemand<FTrafficChoice>& choice, int16 pavement,
                             double& lower, double& upper, double& stack);

// The average speed of vehicles that change speed on a segment, from the
// override's speed at the segment's start, over the whole segment or between
// two of its fractions; every speed reached is held at the cruise speed.
double AverageOverrideSpeed(const FVehicleOverride& o, const FSegment& segment, double cruise);
double PortionAverageOverrideSpeed(const FVehicleOverride& o, const FSegment& segment,
                                   double cruise, double f1, double f2);
inline double AverageSpeed(const FVehicleOverride& o, const FSegment& segment, double cruise,
                           double f1, double f2) {
    return PortionAverageOverrideSpeed(o, segment, cruise, f1, f2);
}

// The share of an infinite line source that the segment, or its part between
// the fractions f1 and f2, stands for at the point (plan coordinates only).
double SegmentGeometryFactor(const FSegment& segment, const FPoint& p);
double SegmentPortionFactor(const FSegment& segment, const FPoint& p, double f1, double f2);

}  // namespace vek
