/*
 * Turns the traffic of one road segment into sound energy by vehicle type, sub-source and
 * frequency band, then sums it through the attenuations. LoadSegment must come first: it resets
 * the state, reads volumes and speeds and fills the steady energies. ComputeAcceleratingEmissions
 * builds on those volumes and speeds and can be repeated for other stretches of the same segment.
 * The energy methods combine both arrays through Term, and the report methods write the same state
 * as comma-separated text.
 */
#include "calcsnd/noiseman.h"

#include <cmath>

#include "calcsnd/energy.h"
#include "calcsnd/speedtrk.h"
#include "nobject/fobject.h"
#include "nobject/frun.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/vekini.h"
#include "platform/db/dberror.h"

namespace vek {

namespace {

constexpr const char* kModule = "..\\CALCSND\\NOISEMAN.CPP";
// The line numbers this module's database boxes show: users quote them and support knows a
// failure by them, so they are fixed numbers, never __LINE__, and stay as they are whatever
// this file's own lines become.
constexpr int kLineSteadyFlows = 407;
constexpr int kLineOverride = 774;

// Band weights of the sub-sources, applied as the energy is put into the arrays.
constexpr double kTireWeight[kNoiseBands] = {0.3,  0.31, 0.32, 0.34, 0.35, 0.38, 0.41, 0.44,
                                             0.47, 0.5,  0.54, 0.56, 0.56, 0.54, 0.49, 0.42,
                                             0.35, 0.3,  0.25, 0.22, 0.21, 0.21, 0.26, 0.36};
// Applies to the upper sub-source of types outside stackMask_; the types in the mask use
// kStackWeight in its place.
constexpr double kEngineWeight[kNoiseBands] = {0.3,  0.3,  0.32, 0.34, 0.37, 0.44, 0.55, 0.81,
                                               1.55, 5.37, 4.47, 1.02, 1.0,  1.0,  1.0,  1.0,
                                               1.0,  1.0,  1.0,  1.0,  1.0,  1.0,  1.0,  1.0};
constexpr double kStackWeight[kNoiseBands] = {0.32, 0.35, 0.41, 0.51, 0.76, 1.66, 6.46, 4.79,
                                              0.95, 0.41, 0.41, 1.0,  1.0,  1.0,  1.0,  1.0,
                                              1.0,  1.0,  1.0,  1.0,  1.0,  1.0,  1.0,  1.0};

// Indexed by vehicle type, so the order has to follow the type numbers used for speed_ and
// volume_.
const char* const kShortNames[kVehicleTypeCount] = {
    "Autos", "MTrucks", "HTrucks", "Buses", "Motorcycles", "User 1", "User 2", "User 3", "User 4"};

void Quoted(std::ostream& out, const char* text) { out << '"' << text << '"'; }

// The 9 short names, each quoted and followed by a comma, after an empty field.
void NamesLine(std::ostream& out) {
    out << "\"\",";
    for (const char* name : kShortNames) {
        Quoted(out, name);
        out << ',';
    }
    out << '\n';
}

void ValuesLine(std::ostream& out, const char* label, const double (&values)[kVehicleTypeCount]) {
    Quoted(out, label);
    out << ',';
    for (double v : values) out << v << ',';
    out << '\n';
}

void PointFields(std::ostream& out, const FPoint* p) {
    if (!p) return;
    out << static_cast<double>(p->x_.Value()) << ',' << static_cast<double>(p->y_.Value()) << ','
        << static_cast<double>(p->z_.Value()) << ',';
}

// Without a roadway the answer is 0, which leaves the whole traffic in the steady share.
double PercentAffectedOf(const FRoadSegment* segment) {
    const FRoadway* roadway = segment ? segment->GetRoadway() : nullptr;
    return roadway ? roadway->percentAffected_ : 0.0;
}

}  // namespace

// The entry type of the run's preferences decides which field of a flow is its speed and how its
// hourly volume is worked out. Both choices are made once here and used for every flow that
// LoadSegment reads.
FNoiseManager::FNoiseManager(FRun* run) {
    if (run)
        if (PtHolder<FPreferences> preferences(run->GetPreferences()); preferences)
            entryType_ = preferences->trafficEntryType_;
    speedMember_ = GetFlowSpeedMember(entryType_);
    volumeOperation_ = GetHourlyVolumeOperation(entryType_);
    vek::GetStackMask(run, stackMask_);
    fullThrottle_ = GetDiagnosticsEmission() == 2 ? 1 : 0;
}

FNoiseManager::~FNoiseManager() = default;

// Clears what belongs to one segment. The factors go to 1, where they change nothing in a product.
// The control and upgrade speeds are not touched here; ComputeAcceleratingEmissions clears them
// for a segment with overrides.
void FNoiseManager::Reset() {
    for (FEnergies* energy : {&steadyEnergy_, &acceleratingEnergy_})
        for (auto& type : *energy)
            for (auto& source : type)
                for (double& e : source) e = 0.0;
    for (int t = 0; t < kVehicleTypeCount; ++t) speed_[t] = volume_[t] = 0.0;
    receiverFactor_ = geometryFactor_ = 1.0;
    segment_.reset();
    attenuationStatus_ = 0;
}

// Adds the energy of one vehicle type to the array, split over its lower and upper sub-sources.
// The speed v must be above 0, because the energy is divided by it; share is a percentage of the
// type's volume. The last two arguments are the numbers shown if a level is out of bounds.
void FNoiseManager::AddEmission(FEnergies& energy, int16 type, int16 pavement, int16 throttle,
                                double v, double share, int assertLow, int assertHigh) {
    FEmissionCoefficients c;
    // A type without coefficients for this pavement and throttle adds nothing.
    if (!GetEmissionCoefficients(type, pavement, throttle, c)) return;
    const double level = EmissionLevel(c.level, v);
    const double* upperWeight = (stackMask_ & VehicleTypeBit(type)) ? kStackWeight : kEngineWeight;
    for (int b = 0; b < kNoiseBands; ++b) {
        const double f = kBandNominalFrequency[b];
        const double l = SpectralLevel(*c.spectral, v, f) + level;
        // A level out of these bounds (or none) is an internal error; it is not
        // carried into the results.
        if (!(l > -300.0)) {
            AssertionFailed("Lemis > -300.0", kModule, assertLow);
            return;
        }
        if (!(l < 300.0)) {
            AssertionFailed("Lemis < 300.0", kModule, assertHigh);
            return;
        }
        // Decibels become energy, scaled by vehicles per hour over speed, since a faster vehicle
        // spends less time on the same length. A level of 70, a volume of 1000, a share of 50 and
        // a speed of 50 give 10^7 * 1000 * 0.5 / 50 * 0.0296 = 2,960,000.
        const double e = std::pow(10.0, l / 10.0) * volume_[type] * (share / 100.0) / v * 0.0296;
        // p is the part of the energy that goes to the tire source. A split ratio of 3 gives p =
        // 0.25, leaving 0.75 for the engine or stack.
        const double p = 1.0 / (SubsourceSplit(*c.split, f) + 1.0);
        energy[type][0][b] += kTireWeight[b] * e * p;
        energy[type][1][b] += upperWeight[b] * e * (1.0 - p);
    }
}

// Makes the segment current and computes its steady energies. Answers the mask of the types that
// are both present in the traffic and in stackMask_, or 0 when there is nothing to read.
int16 FNoiseManager::LoadSegment(FRoadSegment* segment) {
    Reset();
    stackTypesPresent_ = 0;
    if (!segment) return stackTypesPresent_;
    // The holder releases a hold when it lets go, so one is added for it and the caller's own
    // stays untouched. Reset has already released the previous segment, so a caller passing the
    // same one again needs a hold of its own.
    segment->Hold();
    segment_.reset(segment);
    PtHolder<FTrafficChoice> choice(segment->GetTrafficChoice());
    if (!choice) return stackTypesPresent_;

    const FTrafficOverride* override = segment->GetTrafficOverride();
    // Without an override both masks are 0 and all traffic counts as steady.
    const int16 controlMask = override ? override->controlMask_ : int16{0};
    const int16 upgradeMask = override ? override->upgradeMask_ : int16{0};
    const double affected = PercentAffectedOf(segment);
    const FRoadPoint* start = segment->GetStartRoadPoint();
    const int16 pavement = start ? start->pavementType_ : kPavementAverage;

    typesSeen_ = 0;
    if (!speedMember_ || !volumeOperation_) return stackTypesPresent_;
    const int16 st = ForEachFirstFlow(
        *choice,
        [&](const FVehicleFlowStruct& flow) {
            const int16 t = flow.vehicleType_;
            const int16 bit = VehicleTypeBit(t);
            // Volume and speed are kept before any test, so the report shows them even for a type
            // that adds no energy.
            volume_[t] = volumeOperation_(flow, *choice);
            speed_[t] = (flow.*speedMember_).Value();
            if (volume_[t] <= 0.0) return;
            // What is left out here returns in ComputeAcceleratingEmissions. With 30 percent
            // affected, a type under control alone keeps 70 here and gets 30 there; a type on an
            // upgrade keeps 0 here and gets its full 100 there, as 70 for the upgrade and 30 for
            // the control device if both apply.
            double share = 100.0;
            if (upgradeMask & bit)
                share = 0.0;
            else if (controlMask & bit)
                share = 100.0 - affected;
            // A speed of 0 or below with traffic was reported when the
            // segments were built; it contributes nothing here.
            if (share > 0.0 && speed_[t] > 0.0)
                AddEmission(steadyEnergy_, t, pavement, fullThrottle_, speed_[t], share, 389, 390);
        },
        &typesSeen_);
    // A failed read is shown, and the types seen up to then still count in the answer.
    if (st != PtOK) ReportDBError(nullptr, st, kModule, kLineSteadyFlows);
    stackTypesPresent_ = static_cast<int16>(typesSeen_ & stackMask_);
    return stackTypesPresent_;
}

// Computes the energy of the traffic changing speed between start and end. Needs the volumes and
// speeds from LoadSegment. Without an override it returns at once, and the array is still zero
// from Reset.
void FNoiseManager::ComputeAcceleratingEmissions(float32 start, float32 end) {
    FRoadSegment* segment = segment_.get();
    FTrafficOverride* override = segment ? segment->GetTrafficOverride() : nullptr;
    if (!override) return;
    // Each call starts from zero, so the energies of one stretch do not add to those of the
    // stretch before.
    for (auto& type : acceleratingEnergy_)
        for (auto& source : type)
            for (double& e : source) e = 0.0;
    for (int t = 0; t < kVehicleTypeCount; ++t) controlSpeed_[t] = upgradeSpeed_[t] = 0.0;

    const double affected = PercentAffectedOf(segment);
    const FRoadPoint* startPoint = segment->GetStartRoadPoint();
    const int16 pavement = startPoint ? startPoint->pavementType_ : kPavementAverage;
    FVehicleOverrideOnDemandLSet& list = override->theOverrides;
    for (long i = 0; i < list.GetNum(); ++i) {
        FVehicleOverride* loaded = nullptr;
        if (const int16 st = list.Get(loaded, i, PtSTART); st != PtOK) {
            // The end of the set is a quiet stop; other errors are shown. Either way the overrides
            // handled before it keep their energy.
            if (st != kEndOfSet) ReportDBError(nullptr, st, kModule, kLineOverride);
            return;
        }
        PtHolder<FVehicleOverride> o(loaded);
        const int16 t = o->type_;
        const int16 bit = VehicleTypeBit(t);
        // The bit is tested first, so a type without one is passed over before it is used as an
        // index.
        if (bit == 0 || !(volume_[t] > 0.0) || !(speed_[t] > 0.0)) continue;
        const bool control = o->kind_ == kOverrideControlDevice;
        const double share =
            control ? affected : ((override->controlMask_ & bit) ? 100.0 - affected : 100.0);
        if (!(share > 0.0)) continue;
        const double averageSpeed = AverageSpeed(*o, *segment, speed_[t], start, end);
        if (!(averageSpeed > 0.0)) {
            AssertionFailed("averageSpeed > 0.0", kModule, 743);
            continue;
        }
        (control ? controlSpeed_ : upgradeSpeed_)[t] = averageSpeed;
        // Accelerating traffic is computed with the throttle fully open, whereas the steady
        // traffic follows the diagnostics setting.
        AddEmission(acceleratingEnergy_, t, pavement, kThrottleFullOpen, averageSpeed, share, 756,
                    757);
    }
}

// One type and band: steady and accelerating energy are added for each sub-source and multiplied
// by that source's attenuation. The row is chosen by the same stackMask_ test as the weights in
// AddEmission, so energy weighted as stack also meets the stack attenuation.
double FNoiseManager::Term(int16 type, int band) const {
    const int row = (stackMask_ & VehicleTypeBit(type)) ? kStackRow : kEngineRow;
    return (steadyEnergy_[type][0][band] + acceleratingEnergy_[type][0][band]) *
               attenuation_[kTireRow][band] +
           (steadyEnergy_[type][1][band] + acceleratingEnergy_[type][1][band]) *
               attenuation_[row][band];
}

// The share of a single type in the total. A type out of range answers 0, and attenuationStatus_
// is not looked at here, unlike in TotalEnergy.
double FNoiseManager::VehicleEnergy(int16 type) const {
    if (type < 0 || type >= kVehicleTypeCount) return 0.0;
    double sum = 0.0;
    for (int b = 0; b < kNoiseBands; ++b) sum += Term(type, b);
    return geometryFactor_ * receiverFactor_ * sum;
}

double FNoiseManager::TotalEnergy() const {
    // A negative answer marks failed attenuations, so a caller has to test for it before adding
    // the result up or taking its logarithm.
    if (attenuationStatus_ != 0) return -1.0;
    double sum = 0.0;
    for (int16 t = 0; t < kVehicleTypeCount; ++t)
        for (int b = 0; b < kNoiseBands; ++b) sum += Term(t, b);
    return geometryFactor_ * receiverFactor_ * sum;
}

// The total restricted to one band, with the same two factors, so it can be compared directly with
// TotalEnergy.
double FNoiseManager::BandEnergy() const {
    double sum = 0.0;
    for (int16 t = 0; t < kVehicleTypeCount; ++t) sum += Term(t, kNoise1000HzBand);
    return geometryFactor_ * receiverFactor_ * sum;
}

// --- "emit.csv" ----------------------------------------------------------------------

void FNoiseManager::WriteEnergyBlock(std::ostream* out, const FEnergies& energy) const {
    if (!out) return;
    for (int16 t = 0; t < kVehicleTypeCount; ++t) {
        const bool stack = (stackMask_ & VehicleTypeBit(t)) != 0;
        Quoted(*out, kShortNames[t]);
        *out << ",\"tire\",";
        for (double e : energy[t][0]) *out << e << ',';
        *out << "\n\"\",\"engine\",";
        for (double e : energy[t][1]) {
            if (stack)
                *out << 0 << ',';
            else
                *out << e << ',';
        }
        *out << "\n\"\",\"stack\",";
        for (double e : energy[t][1]) {
            if (stack)
                *out << e << ',';
            else
                *out << 0 << ',';
        }
        *out << '\n';
    }
}

void FNoiseManager::WriteSegmentReport(std::ostream* out) const {
    if (!out) return;
    FRoadSegment* segment = segment_.get();
    const FRoadway* roadway = segment ? segment->GetRoadway() : nullptr;
    // The position lines need both ends. Without them they are left out, and the traffic and
    // emission lines are still written.
    if (segment && segment->GetStart() && segment->GetEnd()) {
        PtString roadwayName, pointName;
        if (roadway) roadway->GetName(roadwayName);
        segment->GetStart()->GetName(pointName);
        *out << "\"Roadway:\",";
        PointFields(*out, segment->GetStart());
        *out << "\"\",";
        PointFields(*out, segment->GetEnd());
        *out << '"' << roadwayName << "::" << pointName << "\"\n";
        *out << "\"Grade\":," << GradePercent(*segment->GetStart(), *segment->GetEnd()) << '\n';
    }
    if (roadway) {
        *out << "\"Traffic Control:\",";
        Quoted(*out, ControlDeviceName(roadway->controlDevice_));
        *out << ',' << static_cast<double>(roadway->speedConstraint_.Value()) << ','
             << roadway->percentAffected_ << '\n';
    }
    NamesLine(*out);
    ValuesLine(*out, "speed:", speed_);
    ValuesLine(*out, "volume:", volume_);
    const FTrafficOverride* override = segment ? segment->GetTrafficOverride() : nullptr;
    // A type is marked when either a control device or an upgrade overrides it; the report does
    // not tell which.
    const int16 overridden =
        override ? static_cast<int16>(override->controlMask_ | override->upgradeMask_) : int16{0};
    *out << "\"override:\",";
    for (int16 t = 0; t < kVehicleTypeCount; ++t)
        *out << ((overridden & VehicleTypeBit(t)) ? "\"Y\"," : "\"\",");
    *out << "\n\"Receiver adjustment:\"," << receiverFactor_ << '\n';
    *out << "\"Steady emissions\",";
    Quoted(*out, fullThrottle_ == 1 ? "Throttle Full Open" : "Throttle Normal");
    *out << '\n';
    WriteEnergyBlock(out, steadyEnergy_);
    *out << '\n';
}

// The geometry factor is written in any case; the rest needs an override.
// ComputeAcceleratingEmissions has to run before this, as it is what fills the speeds and energies
// shown here.
void FNoiseManager::WriteAcceleratingReport(std::ostream* out) const {
    if (!out) return;
    *out << "\"Geometry factor\"," << geometryFactor_ << '\n';
    FRoadSegment* segment = segment_.get();
    if (!segment || !segment->GetTrafficOverride()) return;
    *out << "\"Accelerating traffic:\"\n";
    NamesLine(*out);
    ValuesLine(*out, "control speeds:", controlSpeed_);
    ValuesLine(*out, "upgrade speeds:", upgradeSpeed_);
    *out << "\"Accelerating emissions\"\n";
    WriteEnergyBlock(out, acceleratingEnergy_);
    *out << '\n';
}

void FNoiseManager::WriteAttenuationMatrix(std::ostream* out) const {
    if (!out) return;
    // The labels are matched to the rows of attenuation_ by position, so their order has to agree
    // with the row numbers that Term uses.
    const char* const rows[3] = {"\"Attenuation Matrix\",\"tire\",", "\"\",\"engine\",",
                                 "\"\",\"stack\","};
    for (int r = 0; r < 3; ++r) {
        *out << rows[r];
        for (float32 a : attenuation_[r]) *out << static_cast<double>(a) << ',';
        *out << '\n';
    }
}

}  // namespace vek
