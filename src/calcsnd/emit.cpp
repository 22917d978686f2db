/*
 * Turns the traffic of a roadway segment into sound energy at 1000 Hz and computes the distance
 * and angle factors between a segment and a receiver point. LoadUserDefinedVehicles fills the
 * slots of a calculation context, and GetUserVehicle later reads the current context, so loading
 * has to come before user types are looked up. GetEmissionCoefficients joins level, spectral and
 * split coefficients for one type, pavement and throttle. SegmentTrafficEnergy1k walks the
 * segment's flows, then its overrides, and sums their energies. TrafficSubsourceLevels splits the
 * energy by source height instead, and CheckTrafficSpeeds collects bad input for one message box.
 */
#include "calcsnd/emit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calcsnd/planegeo.h"
#include "calcsnd/speedtrk.h"
#include "nobject/fobject.h"
#include "nobject/frun.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

constexpr const char* kModule = "EMIT";
// Text numbers for ApplicationText: the opening of one problem line, the format that counts the
// lines not listed, and the closing remark.
constexpr uint32 kBadSpeedLine = 26116;
constexpr uint32 kBadSpeedsMore = 26117;
constexpr uint32 kBadSpeedsLeftOut = 26118;

// Lets powers of ten be computed as exponentials: 10^(x/10) is exp(x * kLn10 / 10).
const double kLn10 = std::log(10.0);

// Emission coefficients: A by type, B by type and pavement, C by type and throttle.
constexpr double kA[kStandardVehicleTypes] = {41.74087, 33.918713, 35.87985, 23.47953, 41.022542};
// Pavement changes the level coefficients through B alone. The motorcycle row repeats one value,
// so pavement makes no difference to that type.
constexpr double kB[kStandardVehicleTypes][kPavementTypes] = {
    {1.148546, 0.494698, -1.065026, 3.520004},    {20.591046, 19.903775, 19.345214, 22.141611},
    {21.019665, 20.358498, 19.107151, 21.822818}, {38.006238, 37.318967, 36.760406, 39.556803},
    {10.013879, 10.013879, 10.013879, 10.013879},
};
// Buses on average pavement at full throttle differ in the last digit.
constexpr double kBusAverageFullOpenB = 38.006239;
// The throttle constant is used directly as the column index here and in kSplit.
constexpr double kC[kStandardVehicleTypes][2] = {
    {50.128316, 67}, {68.002978, 74}, {74.298135, 80}, {68.002978, 74}, {56.086099, 67},
};

// Spectral rows, pairs (d0_i, d1_i) for i = 0 to 6; SpectralRow picks the row.
constexpr FSpectralCoefficients kSpectral[] = {
    // 0-3: automobiles on Average, DGAC, OGAC, PCC, both throttles
    {{{-7516.580054, -9.7623},
      {16460.1, 11.65932},
      {-14823.9, -1.233347},
      {7009.474786, -4.327918},
      {-1835.189815, 2.579086},
      {252.418543, -0.573822},
      {-14.268316, 0.045682}}},
    {{{-7313.985627, -19.697019},
      {16009.5, 34.363901},
      {-14414.4, -22.462943},
      {6814.317463, 6.093141},
      {-1783.723974, -0.252834},
      {245.299562, -0.170266},
      {-13.86487, 0.022131}}},
    {{{-9549.987851, -146.173482},
      {21064, 340.622686},
      {-19060.8, -324.802942},
      {9032.990872, 161.886578},
      {-2363.810485, -44.454426},
      {324.077238, 6.378783},
      {-18.21167, -0.373971}}},
    {{{-2027.8376, -70.674562},
      {3728.329033, 155.109567},
      {-2768.001364, -138.780925},
      {1030.541403, 64.525774},
      {-195.32456, -16.430316},
      {16.418899, 2.17435},
      {-0.339616, -0.117021}}},
    // 4-7: medium trucks, normal throttle, by pavement
    {{{-1238.353632, -68.218944},
      {2532.436947, 151.781493},
      {-2124.165806, -140.388413},
      {919.784302, 68.545463},
      {-215.745405, -18.551234},
      {25.909788, 2.634001},
      {-1.244253, -0.153272}}},
    {{{-230.440015, -82.783198},
      {172.725033, 186.80143},
      {131.655819, -174.718246},
      {-207.664798, 86.12481},
      {95.139145, -23.513441},
      {-18.96669, 3.366475},
      {1.407549, -0.197472}}},
    {{{-234.711357, -103.147894},
      {162.036132, 244.033651},
      {133.970948, -237.867685},
      {-196.613672, 121.527971},
      {87.517298, -34.222359},
      {-17.12562, 5.031804},
      {1.253128, -0.301914}}},
    {{{-139.27717, -132.207111},
      {97.357937, 296.574807},
      {65.350117, -273.981431},
      {-104.555273, 132.85439},
      {47.637332, -35.600554},
      {-9.424641, 4.997542},
      {0.689877, -0.287335}}},
    // 8: medium trucks, full-open throttle, every pavement
    {{{-8997.974274, 96.301703},
      {19015.4, -196.241744},
      {-16587, 162.56952},
      {7627.874332, -70.394575},
      {-1950.412341, 16.876826},
      {263.093464, -2.132793},
      {-14.645109, 0.111404}}},
    // 9-12: heavy trucks, normal throttle, by pavement
    {{{1468.440649, -235.319117},
      {-3852.393214, 537.981518},
      {3886.430673, -502.160068},
      {-1986.858782, 244.714955},
      {549.002247, -65.686556},
      {-78.239429, 9.217734},
      {4.509121, -0.529106}}},
    {{{-290.277032, -196.828915},
      {156.854882, 450.144699},
      {151.082001, -420.250062},
      {-168.033708, 204.806845},
      {60.772941, -54.968445},
      {-9.681901, 7.711617},
      {0.570105, -0.442469}}},
    {{{-258.941348, -255.205946},
      {135.514216, 587.489921},
      {132.973712, -552.824216},
      {-151.366531, 272.102657},
      {57.66924, -73.912732},
      {-9.928293, 10.514055},
      {0.649271, -0.612569}}},
    {{{87.378338, -224.132311},
      {-497.410428, 509.705253},
      {579.584033, -473.326603},
      {-298.568996, 229.5809},
      {78.021585, -61.374037},
      {-10.058424, 8.58403},
      {0.498685, -0.49149}}},
    // 13: heavy trucks, full-open throttle, Average
    {{{-6864.586846, -94.379848},
      {14368.7, 226.701375},
      {-12459.2, -220.015419},
      {5710.525999, 110.518825},
      {-1458.340416, -30.365892},
      {196.811136, 4.33716},
      {-10.977676, -0.252197}}},
    // 14: heavy trucks, full-open throttle, DGAC, OGAC and PCC
    {{{-6864.586846, -94.379848},
      {14368.7, 226.701375},
      {-12459.2, -220.015419},
      {5710.525999, 110.518825},
      {-1458.340416, -30.365892},
      {196.811136, 4.337165},
      {-10.977676, -0.252197}}},
    // 15: buses, every pavement and throttle
    {{{4621.365424, -123.140566},
      {-11601.5, 284.796174},
      {11535.3, -267.623062},
      {-5896.461017, 130.822488},
      {1645.797051, -35.139019},
      {-238.929963, 4.927783},
      {14.139828, -0.2825557}}},
    // 16: motorcycles, every pavement and throttle
    {{{7546.65902, -8.870177},
      {-17396, 7.899209},
      {16181.8, 2.526152},
      {-7828.632535, -5.314462},
      {2085.468458, 2.344913},
      {-290.816544, -0.435913},
      {16.614043, 0.03005}}},
};

// The pavement value is added to the first row of a block, so the rows must keep the pavement
// order: heavy trucks at normal throttle on pavement 2 use row 9 + 2 = 11. The default case takes
// whatever type is left, so callers must pass a standard type.
int SpectralRow(int16 type, int16 pavement, int16 throttle) {
    const bool normal = throttle == kThrottleNormal;
    switch (type) {
        case kAutomobiles:
            return pavement;
        case kMediumTrucks:
            return normal ? 4 + pavement : 8;
        case kHeavyTrucks:
            return normal ? 9 + pavement : (pavement == kPavementAverage ? 13 : 14);
        case kBuses:
            return 15;
        default:
            return 16;
    }
}

// Sub-source split coefficients by type and throttle.
constexpr FSplitCoefficients kSplit[kStandardVehicleTypes][2] = {
    {{0.373239, 0.976378, -13.195596, 39.491299, -2.583128},
     {0.373239, 0.976378, -13.195596, 39.491299, -2.583128}},
    {{0.566933, 0.93352, -25.497631, 80.239979, -0.234435},
     {0.579261, 0.871354, -177.249214, 558.980283, -0.026532}},
    {{0.594848, 0.643327, -36.503587, 102.627995, -132.679357},
     {0.577394, 0.609787, -309.046731, 890.880597, -8519.429646}},
    {{0.563097, 0.928086, -31.517739, 99.099777, -0.263459},
     {0.579261, 0.871354, -177.249214, 558.980283, -0.026532}},
    {{0.391352, 0.978407, -19.278172, 60.404841, -0.614295},
     {0.391352, 0.978407, -19.278172, 60.404841, -0.614295}},
};

constexpr double kEnergyConstant = 0.0296;
constexpr double kReferenceFrequency = 1000.0;
constexpr double kSplitFrequency = 500.0;
constexpr double kReferenceDistance = 50.0;
// 50 / pi is 15.915, so this rounded figure agrees with the general formula in LineFactor to about
// 0.1 percent.
constexpr double kReferenceDistanceOverPi = 15.9;
constexpr double kPi = 3.1415926;
// A float literal widened to double, about 3.14159274, and so slightly larger than kPi. Exchanging
// one for the other shifts results in the last digits.
constexpr double kStraightAngle = 3.1415927f;
constexpr double kOneDegree = 0.017453292222222222;
// Compared with a squared length in PerpendicularDistanceToLine but with plain distances in
// LineFactor.
constexpr double kEps = 1e-7;

// Gives GetUserVehicle something to refer to when the type is not a user type or no calculation
// context is current.
const FUserVehicle kNoUserVehicle{};

double HourlyVolumeHourly(const FVehicleFlowStruct& flow, const FTrafficChoice&) {
    return flow.hourlyVolume_;
}
// 30 percent of a total of 2000 vehicles gives 600 per hour.
double HourlyVolumePercent(const FVehicleFlowStruct& flow, const FTrafficChoice& choice) {
    return flow.percentOfTotal_ * static_cast<double>(choice.totalHourlyVolume_) / 100.0;
}
// Dividing by 2400 removes the percent (100) and spreads the daily traffic over 24 hours. Night
// vehicles count tenfold, which is 10 dB in energy. With 85 percent by day, 15 by night and a
// daily traffic of 24000, the result is (85 + 150) * 24000 / 2400 = 2350.
double HourlyVolumeLdn(const FVehicleFlowStruct& flow, const FTrafficChoice& choice) {
    return (flow.ldnDayPercent_ + 10.0 * flow.ldnNightPercent_) * choice.ldnAdt_ / 2400.0;
}
// Works like HourlyVolumeLdn with an evening share weighted by 3.162, about 5 dB in energy. Shares
// of 75, 10 and 15 percent with a daily traffic of 24000 give (75 + 31.62 + 150) * 10 = 2566.2.
double HourlyVolumeLden(const FVehicleFlowStruct& flow, const FTrafficChoice& choice) {
    return (flow.cnelDayPercent_ + 3.162 * flow.cnelEveningPercent_ +
            10.0 * flow.cnelNightPercent_) *
           choice.cnelAdt_ / 2400.0;
}

double Power10(double decibels) { return std::exp(decibels * kLn10 / 10.0); }

// The level at 1000 Hz must lie strictly within (-300, 300) dB; a value out
// there (or none at all) is an internal error and the flow is left out.
bool LevelInBounds(double level, const char* file, int lowLine, int highLine) {
    // The test is negated so that a NaN, for which every ordering comparison is false, is rejected
    // here instead of passing both limits.
    if (!(level > -300.0)) {
        AssertionFailed("Lemis > -300.0", file, lowLine);
        return false;
    }
    if (!(level < 300.0)) {
        AssertionFailed("Lemis < 300.0", file, highLine);
        return false;
    }
    return true;
}

// (V share / 100) / s 0.0296 10^(L/10) with L the 1000-Hz level at speed s.
double Energy1k(const FEmissionCoefficients& c, double volume, double share, double s,
                bool testBounds) {
    // The spectral shape is added in decibels to the overall level, which makes this the level at
    // 1000 Hz. Callers must rule out s <= 0 first, because s is a divisor below and its logarithm
    // or power enters the level.
    const double level =
        EmissionLevel(c.level, s) + SpectralShape(*c.spectral, s, kReferenceFrequency);
    if (testBounds && !LevelInBounds(level, kModule, __LINE__, __LINE__)) return 0.0;
    return volume * share / 100.0 / s * kEnergyConstant * Power10(level);
}

const char* const kCheckVehicleNames[kVehicleTypeCount] = {
    "Automobile",     "Medium Trucks",  "Heavy Trucks",   "Bus",           "Motorcycles",
    "User vehicle 1", "User vehicle 2", "User vehicle 3", "User vehicle 4"};
const char* const kEntryTypeNames[4] = {"LAeq1h Hourly", "LAeq1h Percent", "Ldn", "Lden"};

// The point's name when it has one, else its number.
std::string PointLabel(const FPoint* point) {
    if (!point) return "";
    PtString name;
    point->GetName(name);
    return name.IsEmpty() ? std::to_string(point->number_) : name.str();
}

double Distance(double ax, double ay, double bx, double by) { return std::hypot(bx - ax, by - ay); }

// Distance from p to the infinite line through a and b.
double PerpendicularDistanceToLine(double px, double py, double ax, double ay, double bx,
                                   double by) {
    const double dx = bx - ax, dy = by - ay;
    const double d2 = dx * dx + dy * dy;
    // When the ends practically coincide there is no line direction, so lambda stays 0 and the
    // result is the distance to a.
    const double lambda = d2 > kEps ? ((px - ax) * dx + (py - ay) * dy) / d2 : 0.0;
    return Distance(px, py, ax + lambda * dx, ay + lambda * dy);
}

// The angle at p between a and b. A point on one of the ends sees no angle.
double AngleSubtendedAt(double px, double py, double ax, double ay, double bx, double by) {
    const double a = Distance(px, py, ax, ay), b = Distance(px, py, bx, by);
    const double c = Distance(ax, ay, bx, by);
    // Keeps the law of cosines below from dividing by zero.
    if (a * b <= 0.0) return 0.0;
    const double gamma = (a * a + b * b - c * c) / (2.0 * a * b);
    // Rounding can push the cosine just outside -1 to 1, where acos would return NaN. The two
    // limits stand for a point in line beyond the ends and a point between them.
    if (gamma >= 1.0) return 0.0;
    if (gamma <= -1.0) return kStraightAngle;
    return std::acos(gamma);
}

// The factor is (theta / pi) * (50 / d), for the angle theta the segment spans at the point and
// the distance d to its line. A segment seen under a right angle from 50 away gives 0.5.
double LineFactor(double px, double py, double ax, double ay, double bx, double by) {
    const double d = PerpendicularDistanceToLine(px, py, ax, ay, bx, by);
    const double theta = AngleSubtendedAt(px, py, ax, ay, bx, by);
    // Near the line but beyond the ends, theta and d both go to zero and their quotient loses all
    // precision. Its limit is |1/d1 - 1/d2|, which the branch uses instead: distances of 100 and
    // 200 give 100 / 20000 * 15.9 = 0.0795. A point beside the segment has a large angle and stays
    // with the general formula.
    if (d < 1.0 && theta < kOneDegree) {
        // The receiver lies on the segment's line, beyond its ends.
        const double d1 = Distance(px, py, ax, ay), d2 = Distance(px, py, bx, by);
        if (d1 > kEps && d2 > kEps)
            return std::fabs(d2 - d1) / (d1 * d2) * kReferenceDistanceOverPi;
        // The point coincides with an end, where the limit formula would divide by zero.
        return 0.0;
    }
    // A point on the segment itself has no usable distance and gets 0 rather than an infinite
    // factor.
    return d > kEps ? theta / kPi * kReferenceDistance / d : 0.0;
}

// The roadway's share of vehicles affected by its control device (percent).
double PercentAffected(const FSegment& segment) {
    // A segment whose owner is not a roadway counts as having no affected vehicles, so a
    // control-device override on it gets no volume.
    const auto* roadway = dynamic_cast<const FRoadway*>(segment.GetOwner());
    return roadway ? roadway->percentAffected_ : 0.0;
}

// The start point decides the pavement for the whole segment. Average pavement applies when the
// start is missing or is not a roadway point.
int16 PavementOf(const FSegment& segment) {
    const auto* start = dynamic_cast<const FRoadPoint*>(segment.GetStart());
    return start ? start->pavementType_ : kPavementAverage;
}

}  // namespace

// --- tables and user vehicles ------------------------------------------------------

FLevelCoefficients StandardLevelCoefficients(int16 type, int16 pavement, int16 throttle) {
    // The arguments index the tables unchecked, here and in the two functions below.
    // GetEmissionCoefficients tests the ranges before it calls them.
    FLevelCoefficients c{kA[type], kB[type][pavement], kC[type][throttle]};
    if (type == kBuses && pavement == kPavementAverage && throttle == kThrottleFullOpen)
        c.B = kBusAverageFullOpenB;
    return c;
}

const FSpectralCoefficients& StandardSpectralCoefficients(int16 type, int16 pavement,
                                                          int16 throttle) {
    return kSpectral[SpectralRow(type, pavement, throttle)];
}

const FSplitCoefficients& StandardSplitCoefficients(int16 type, int16 throttle) {
    return kSplit[type][throttle];
}

bool ForEachEmissionElement(FRun* run, const char* module, int line,
                            const std::function<void(const FEmissionElementStruct&)>& visit) {
    // Returns false for a missing run, missing emission data or a failed read, and true once the
    // set is exhausted. A failure is reported under the caller's module and line, and elements
    // visited before it are not undone.
    if (!run) return false;
    PtHolder<FEmission> emission(run->GetEmission());
    if (!emission) return false;
    PtOnDemandLSet<FEmissionElementStruct>& elements = emission->elements_;
    for (long i = 0; i < elements.GetNum(); ++i) {
        PtHolder<FEmissionElementStruct> element;
        if (const int16 st = elements.Get(element.out(), i, PtSTART); st != PtOK) {
            // The set can end before GetNum suggests; that counts as a complete walk, not as an
            // error.
            if (st == kEndOfSet) return true;
            ReportDBError(nullptr, st, module, line);
            return false;
        }
        // The element is held for this pass alone, so the visitor must copy what it wants to keep.
        visit(*element);
    }
    return true;
}

bool LoadUserDefinedVehicles(FCalcContext& context, FRun* run) {
    FUserVehicle* userVehicles = context.userVehicles;
    // All slots are cleared first, so a failed load or a run without emission data leaves no
    // vehicles from an earlier run behind.
    for (int i = 0; i < kUserVehicleSlots; ++i) userVehicles[i].defined = 0;
    return ForEachEmissionElement(
        run, kModule, __LINE__, [&](const FEmissionElementStruct& element) {
            if (!IsUserVehicleType(element.vehicleType_)) return;
            FUserVehicle& slot = userVehicles[element.vehicleType_ - kUser1];
            // The last element for a user type decides. If that one has no standard similar type,
            // the slot ends up undefined even when an earlier element had filled it.
            slot.defined = 0;
            const FEmissionRecord& record = element.emission_;
            if (!IsStandardVehicleType(record.similarType_)) return;
            slot.defined = 1;
            slot.baseType = record.similarType_;
            slot.A = record.slope_;
            slot.B = record.referenceLevel_;
            // C enters EmissionEnergy as a term independent of speed, so it works as the floor of
            // the level.
            slot.C = record.minimumLevel_;
        });
}

// The reference points into the current context, so its contents change when the vehicles are
// loaded again.
const FUserVehicle& GetUserVehicle(int16 type) {
    const FCalcContext* context = CurrentCalcContext();
    return IsUserVehicleType(type) && context ? context->userVehicles[type - kUser1]
                                              : kNoUserVehicle;
}

// A standard type is its own base, a defined user type has the standard type it resembles, and
// everything else gives kNoVehicleType.
int16 EmissionBaseType(int16 type) {
    if (IsStandardVehicleType(type)) return type;
    const FUserVehicle& user = GetUserVehicle(type);
    return user.defined ? user.baseType : kNoVehicleType;
}

bool GetEmissionCoefficients(int16 type, int16 pavement, int16 throttle,
                             FEmissionCoefficients& out) {
    // These tests protect the table indexes. When the function returns false, out has not been
    // touched.
    if (pavement < 0 || pavement >= kPavementTypes) return false;
    if (throttle != kThrottleNormal && throttle != kThrottleFullOpen) return false;
    const int16 base = EmissionBaseType(type);
    if (!IsStandardVehicleType(base)) return false;
    if (IsStandardVehicleType(type)) {
        out.level = StandardLevelCoefficients(type, pavement, throttle);
    } else {
        const FUserVehicle& user = GetUserVehicle(type);
        // A user vehicle keeps its own three level coefficients whatever the pavement and
        // throttle. Only the spectrum and the split, taken from its base type below, vary with
        // them.
        out.level = {user.A, user.B, user.C};
    }
    // Both pointers refer to static tables, so out owns nothing and can be copied freely.
    out.spectral = &StandardSpectralCoefficients(base, pavement, throttle);
    out.split = &StandardSplitCoefficients(base, throttle);
    return true;
}

// --- the formulas --------------------------------------------------------------------

double EmissionEnergy(double A, double B, double C, double s) {
    // Computes s^(A/10) * 10^(B/10) + 10^(C/10). The first term grows with speed while the second
    // is constant, so C dominates at low speeds.
    return std::pow(s, A / 10.0) * std::exp(B / 10.0 * kLn10) + std::exp(C / 10.0 * kLn10);
}

double EmissionLevel(double A, double B, double C, double s) {
    return 10.0 * std::log10(EmissionEnergy(A, B, C, s));
}

double SpectralShape(const FSpectralCoefficients& c, double s, double f) {
    // A sixth-degree polynomial in log10(f) whose coefficients are linear in the speed. Large
    // terms cancel: in the first row at 1000 Hz and speed 0 they reach about 189000 yet add up to
    // about -9.83. This needs double precision and every digit of the table.
    const double x = std::log10(f);
    double power = 1.0, sum = 0.0;
    for (const auto& pair : c.d) {
        sum += (pair[0] + pair[1] * s) * power;
        power *= x;
    }
    return sum;
}

double SubsourceRatio(const FSplitCoefficients& c, double f) {
    // With p and r negative, the power tends to 0 at low frequencies and to 1 at high ones, so the
    // ratio moves from L to 1 - M.
    return c.L + (1.0 - c.L - c.M) * std::pow(1.0 + std::exp(c.p * std::log10(f) + c.q), c.r);
}

// --- traffic entry types -----------------------------------------------------------

FFlowSpeedMember GetFlowSpeedMember(int16 entryType) {
    // The cases must match those of GetHourlyVolumeOperation, because callers pair the two
    // results. An unknown entry type gives a null member pointer, which callers test for.
    switch (entryType) {
        case 0:
            return &FVehicleFlowStruct::hourlySpeed_;
        case 1:
            return &FVehicleFlowStruct::percentSpeed_;
        case 2:
            return &FVehicleFlowStruct::ldnSpeed_;
        case 3:
            return &FVehicleFlowStruct::cnelSpeed_;
        default:
            return nullptr;
    }
}

FHourlyVolumeOperation GetHourlyVolumeOperation(int16 entryType) {
    switch (entryType) {
        case 0:
            return &HourlyVolumeHourly;
        case 1:
            return &HourlyVolumePercent;
        case 2:
            return &HourlyVolumeLdn;
        case 3:
            return &HourlyVolumeLden;
        default:
            return nullptr;
    }
}

int16 ForEachFirstFlow(FTrafficChoice& choice,
                       const std::function<void(const FVehicleFlowStruct&)>& visit,
                       int16* typesSeen) {
    // Calls visit once per vehicle type, with the first flow of that type in the set. A status
    // other than PtOK ends the walk and is returned, and typesSeen then covers the flows read so
    // far.
    int16 seen = 0;
    int16 status = PtOK;
    PtOnDemandLSet<FVehicleFlowStruct>& flows = choice.flows_;
    for (long i = 0; i < flows.GetNum(); ++i) {
        FVehicleFlowStruct* flow = nullptr;
        if (const int16 st = flows.Get(flow, i, PtSTART); st != PtOK) {
            status = st;
            break;
        }
        PtHolder<FVehicleFlowStruct> held(flow);
        const int16 bit = VehicleTypeBit(flow->vehicleType_);
        // Skips types that have no bit as well as repeats. Visitors rely on this when they use the
        // type as an index into per-type arrays.
        if (bit == 0 || (seen & bit) != 0) continue;
        seen = static_cast<int16>(seen | bit);
        visit(*flow);
    }
    if (typesSeen) *typesSeen = seen;
    return status;
}

int16 CheckTrafficSpeeds(FSegment* roadSegment, int16 entryType,
                         std::vector<std::string>& problems) {
    const FFlowSpeedMember speed = GetFlowSpeedMember(entryType);
    const FHourlyVolumeOperation volume = GetHourlyVolumeOperation(entryType);
    // Passing this test also means that entryType is 0 to 3, a valid index into kEntryTypeNames.
    if (!roadSegment || !speed || !volume) return PtOK;
    PtHolder<FTrafficChoice> choice(roadSegment->GetTrafficChoice());
    if (!choice) return PtOK;
    PtString roadway;
    if (const auto* owner = dynamic_cast<const FPolylineObject*>(roadSegment->GetOwner()))
        owner->GetName(roadway);
    const std::string point = PointLabel(roadSegment->GetStart());
    const int16 st = ForEachFirstFlow(*choice, [&](const FVehicleFlowStruct& flow) {
        // A missing speed matters only where vehicles are present, so flows with no volume are not
        // listed.
        if (volume(flow, *choice) > 0.0 && (flow.*speed).Value() <= 0.0f)
            problems.push_back(ApplicationText(kBadSpeedLine) + roadway.str() + "::" + point +
                               " vehicle=" + kCheckVehicleNames[flow.vehicleType_] +
                               " volume=" + kEntryTypeNames[entryType]);
    });
    if (st != PtOK) ReportDBError(nullptr, st, kModule, __LINE__);
    return st;
}

void ReportBadTrafficSpeeds(const std::vector<std::string>& problems) {
    // Lists the first ten problems and counts the rest: 13 problems give ten lines and a remainder
    // of 3.
    if (problems.empty()) return;
    constexpr std::size_t kShown = 10;
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) text += problems[i] + "\n";
    if (problems.size() > kShown) {
        char more[100];
        // The application text serves as the format string, so it must take exactly one int.
        // Output beyond 99 characters is cut off.
        std::snprintf(more, sizeof more, ApplicationText(kBadSpeedsMore).c_str(),
                      static_cast<int>(problems.size() - kShown));
        text += std::string(more) + "\n";
    }
    text += "\n" + ApplicationText(kBadSpeedsLeftOut);
    MessageBox(nullptr, text, "Calculate Sound", MB_OK | MB_ICONEXCLAMATION);
}

// --- a segment's traffic -------------------------------------------------------------

double SegmentTrafficEnergy1k(FSegment* segment, int16 entryType) {
    // Energy is summed in two passes. The first takes each type's flow at normal throttle, reduced
    // by the vehicles that overrides claim, and the second adds those vehicles at full throttle
    // and at their own speeds. Without a segment, a known entry type or a traffic choice the
    // result is 0.
    const FFlowSpeedMember speedOf = GetFlowSpeedMember(entryType);
    const FHourlyVolumeOperation volumeOf = GetHourlyVolumeOperation(entryType);
    if (!segment || !speedOf || !volumeOf) return 0.0;
    PtHolder<FTrafficChoice> choice(segment->GetTrafficChoice());
    if (!choice) return 0.0;
    const int16 pavement = PavementOf(*segment);
    const double affected = PercentAffected(*segment);

    FTrafficOverride* override = segment->GetTrafficOverride();
    // partly marks the types of which a control device affects a percentage, and wholly marks
    // those whose vehicles all leave the normal flow.
    const int16 partly = override ? override->controlMask_ : int16{0};
    const int16 wholly = override ? override->upgradeMask_ : int16{0};

    double sum = 0.0;
    double overriddenVolume[kVehicleTypeCount] = {};
    double overriddenSpeed[kVehicleTypeCount] = {};
    const int16 st = ForEachFirstFlow(*choice, [&](const FVehicleFlowStruct& flow) {
        const int16 t = flow.vehicleType_;
        const int16 bit = VehicleTypeBit(t);
        const double v = volumeOf(flow, *choice);
        if (v <= 0.0) return;
        const double s = (flow.*speedOf).Value();
        double share = 100.0;
        // wholly is tested first because it wins when a type has both bits.
        if (wholly & bit)
            share = 0.0;
        else if (partly & bit)
            share = 100.0 - affected;
        // Must come before the return below: a type with a normal share of 0 adds nothing here,
        // but the override pass still needs its full volume and cruise speed.
        if ((wholly | partly) & bit) {
            overriddenVolume[t] = v;
            overriddenSpeed[t] = s;
        }
        // A speed of 0 or below is an input error, reported when the list is
        // built; it contributes nothing rather than divide by it.
        FEmissionCoefficients c;
        if (share <= 0.0 || s <= 0.0 || !GetEmissionCoefficients(t, pavement, kThrottleNormal, c))
            return;
        sum += Energy1k(c, v, share, s, true);
    });
    if (st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        // After a failed read the flows summed so far are returned and the override pass is
        // skipped, since its recorded volumes may be incomplete.
        return sum;
    }
    if (!override) return sum;

    FVehicleOverrideOnDemandLSet& list = override->theOverrides;
    for (long i = 0; i < list.GetNum(); ++i) {
        FVehicleOverride* o = nullptr;
        if (const int16 s = list.Get(o, i, PtSTART); s != PtOK) {
            ReportDBError(nullptr, s, kModule, __LINE__);
            break;
        }
        PtHolder<FVehicleOverride> held(o);
        const int16 t = o->type_;
        const int16 bit = VehicleTypeBit(t);
        if (bit == 0) continue;
        double share = affected;
        // The shares of a type add up to 100 percent. With 40 percent affected and both bits set,
        // the control device takes 40, the other override 60 and the normal flow 0. With partly
        // alone the normal flow keeps 60, and with wholly alone the other override takes 100.
        if (o->kind_ != kOverrideControlDevice) share = (partly & bit) ? 100.0 - affected : 100.0;
        const double v = overriddenVolume[t] * share / 100.0;
        // Also drops overrides for a type that had no flow with a positive volume, whose recorded
        // volume is still 0.
        if (share <= 0.0 || v <= 0.0) continue;
        const double s = AverageOverrideSpeed(*o, *segment, overriddenSpeed[t]);
        FEmissionCoefficients c;
        if (s <= 0.0 || !GetEmissionCoefficients(t, pavement, kThrottleFullOpen, c)) continue;
        // The share is already contained in v, so 100 is passed; passing share would apply it
        // twice.
        sum += Energy1k(c, v, 100.0, s, false);
    }
    return sum;
}

int16 TrafficSubsourceLevels(const PtOnDemand<FTrafficChoice>& reference, int16 pavement,
                             double& lower, double& upper, double& stack) {
    lower = upper = stack = 0.0;
    // An empty reference is a normal case and leaves all three levels at 0.
    if (reference.IsEmpty()) return PtOK;
    FTrafficChoice* loaded = nullptr;
    if (const int16 st = reference.Get(loaded); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }
    PtHolder<FTrafficChoice> choice(loaded);
    // Always the hourly volumes and speeds, whatever the run's entry type.
    const int16 st = ForEachFirstFlow(*choice, [&](const FVehicleFlowStruct& flow) {
        const double v = HourlyVolumeHourly(flow, *choice);
        const double s = flow.hourlySpeed_.Value();
        FEmissionCoefficients c;
        if (v <= 0.0 || s <= 0.0 ||
            !GetEmissionCoefficients(flow.vehicleType_, pavement, kThrottleNormal, c))
            return;
        // Uses the overall level without the spectral shape or kEnergyConstant, so these sums are
        // not on the scale of SegmentTrafficEnergy1k.
        const double e = v / s * EmissionEnergy(c.level.A, c.level.B, c.level.C, s);
        // The ratio is upper to lower energy, so the lower source gets 1 / (1 + ratio): a ratio of
        // 0.25 puts 0.8 of the energy low and 0.2 high.
        const double g = 1.0 / (1.0 + SubsourceRatio(*c.split, kSplitFrequency));
        lower += e * g;
        (HasExhaustStack(flow.vehicleType_) ? stack : upper) += e * (1.0 - g);
    });
    if (st != PtOK) ReportDBError(nullptr, st, kModule, __LINE__);
    // Energies have to be added before the logarithm is taken, so the conversion waits until the
    // end. A source without energy stays at 0. After a failed read the levels describe the flows
    // read before it.
    for (double* level : {&lower, &upper, &stack})
        if (*level > 0.0) *level = 10.0 * std::log10(*level);
    return st;
}

namespace {

// The speed of the override's vehicles after the distance along the segment.
double OverrideSpeedAfter(const FVehicleOverride& o, double grade, double distance, double crawl) {
    // The crawl speed decides the direction: with a crawl speed of 40, vehicles entering at 0
    // accelerate and vehicles entering at 60 slow down. Equal speeds take the accelerating branch.
    if (crawl >= o.speed_) return AccelerateSpeed(o.type_, grade, distance, o.speed_);
    return DecelerateSpeed(o.type_, grade, distance, o.speed_);
}

void GradeAndLength(const FSegment& segment, double& grade, double& length) {
    // A segment that lacks an end is treated as level and of zero length.
    grade = length = 0.0;
    if (!segment.GetStart() || !segment.GetEnd()) return;
    grade = GradePercent(*segment.GetStart(), *segment.GetEnd());
    length = SegmentLength3D(*segment.GetStart(), *segment.GetEnd());
}

}  // namespace

double AverageOverrideSpeed(const FVehicleOverride& o, const FSegment& segment, double cruise) {
    double grade, length;
    GradeAndLength(segment, grade, length);
    // Vehicles do not end up faster than the flow they belong to. Entering at 0 with a cruise
    // speed of 50, a computed end speed of 60 is cut to 50 and the average is 25; an end speed of
    // 30 gives 15.
    const double end = std::min(OverrideSpeedAfter(o, grade, length, CrawlSpeed(grade)), cruise);
    return (o.speed_ + end) / 2.0;
}

double PortionAverageOverrideSpeed(const FVehicleOverride& o, const FSegment& segment,
                                   double cruise, double f1, double f2) {
    // f1 and f2 are fractions of the length measured from the start. Both speeds are tracked from
    // the segment's start, not from one another, and both are capped at cruise, whereas
    // AverageOverrideSpeed caps the end speed alone.
    double grade, length;
    GradeAndLength(segment, grade, length);
    const double crawl = CrawlSpeed(grade);
    const double v1 = std::min(OverrideSpeedAfter(o, grade, f1 * length, crawl), cruise);
    const double v2 = std::min(OverrideSpeedAfter(o, grade, f2 * length, crawl), cruise);
    return (v1 + v2) / 2.0;
}

double SegmentGeometryFactor(const FSegment& segment, const FPoint& p) {
    if (!segment.GetStart() || !segment.GetEnd()) return 0.0;
    // Works in plan: heights of the point and the segment do not enter the factor.
    const FPoint& a = *segment.GetStart();
    const FPoint& b = *segment.GetEnd();
    return LineFactor(p.x_.Value(), p.y_.Value(), a.x_.Value(), a.y_.Value(), b.x_.Value(),
                      b.y_.Value());
}

double SegmentPortionFactor(const FSegment& segment, const FPoint& p, double f1, double f2) {
    if (!segment.GetStart() || !segment.GetEnd()) return 0.0;
    // Temporary points mark off the portion, which then goes through the same formula as a whole
    // segment. The order of f1 and f2 does not matter, since LineFactor treats both ends alike.
    FPoint a, b;
    PointAtFraction(a, segment, f1);
    PointAtFraction(b, segment, f2);
    return LineFactor(p.x_.Value(), p.y_.Value(), a.x_.Value(), a.y_.Value(), b.x_.Value(),
                      b.y_.Value());
}

}  // namespace vek
