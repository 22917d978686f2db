// tollmar.h — the parallel-barrier calculation. Sound from the roadways of a
// parallel-barrier design reflects back and forth between the two barriers and
// part of it escapes over their tops; rays traced from every roadway
// sub-source through the design's cross section tell, for every analysis
// location, how much insertion loss those reflections cost (the degradation).
//
// One Tollmar object holds the whole state of one calculation: its records,
// the result matrix and the steps of the ray being traced. The records and the
// matrix are made once by ConvertDesign; tracing allocates nothing. The calling
// order is ConvertDesign, WriteInputSummary, PrepareGeometry, TraceSources and,
// when the tracing ran to its end, StoreResults.
//
// Coordinates are those of the cross section, in feet: x across the roadway,
// z up (the y of the design objects' points). Angles are radians in [0, 2π)
// from +x towards +z; levels are A-weighted decibels.
#pragma once
#include <array>
#include <cstddef>
#include <ostream>
#include <vector>

#include "platform/core/types.h"

namespace vek {

class FProgressDialog;
class TLDesign;

// A point of the cross section.
struct TLPoint {
    double x = 0;
    double z = 0;
};

// One sub-source's sums at one location (a cell of the result matrix).
struct ResultCell {
    double directCount = 0;              // weighted rays passing straight from the sub-source
    double levelWithGround = 0;          // free field less the ground attenuation
    double levelWithoutDegradation = 0;  // over the barriers, reflections from the ground only
    double levelWithDegradation = 0;     // over the barriers, reflections from every surface
    double freeFieldLevel = 0;           // without any surface
};

// An analysis location.
struct recstruct {
    int16 number = 0;  // 1-based, in design order
    int16 edge = 0;    // the barrier nearer to the location: 1 or 2
    double x = 0;
    double z = 0;
    double alpha = 0.5;  // ground factor of the location
};

// A roadway sub-source: three per roadway, at 0, 5 and 12 ft above it.
struct soustruct {
    int16 number = 0;  // 1-based over all sub-sources
    double x = 0;
    double z = 0;
    double level50 = 0;  // at 50 ft, dB
    double distanceTerm = 10.0;
    double barrierTerm = 15.0;
    double alphaTerm = 29.0;
};

// A segment of the cross section, or a phantom continuing a barrier past its top.
struct surstruct {
    int16 number = 0;
    double x1 = 0, z1 = 0, x2 = 0, z2 = 0;  // start and end
    double angle = 0;                       // start to end, in [0, 2π)
    double length = 0;
    double a = 0, b = 0, c = 0;   // its line a·x + b·z + c = 0
    int16 edge = 0;               // 0 none, or the barrier (1, 2) it belongs to
    double edgeX = 0, edgeZ = 0;  // the top of that barrier
    double absorption = 0;        // 0 to 1
    int16 type = 0;               // kSurfaceBarrier, kSurfacePhantom or kSurfaceOther
};

enum : int16 { kSurfaceBarrier = 1, kSurfacePhantom = -1, kSurfaceOther = 0 };
// States of a ray step.
enum : int16 { kStepOpen = 0, kStepHit = 1, kStepDiffracting = -1 };

// One leg of the ray being traced.
struct RayStep {
    double angle = 0;
    double legLength = 0;   // start to hit; 10,000 before a hit is found
    double pathLength = 0;  // sub-source to the end of this leg (to its start before the hit)
    double startX = 0, startZ = 0;
    double endX = 0, endZ = 0;    // the far point, then the hit
    double edgeX = 0, edgeZ = 0;  // top of the barrier of the hit segment
    double angleToEdge = 0;       // hit to edge point
    double distanceToEdge = 0;
    double a = 0, b = 0, c = 0;  // the leg's line
    double energy = 1.0;         // counting every reflection
    double groundEnergy = 1.0;   // while only surfaces of type 0 were hit, else 0
    int16 hitType = 0;
    int16 state = kStepOpen;
    double unfoldedStartX = 0, unfoldedStartZ = 0;
    double unfoldedEdgeX = 0, unfoldedEdgeZ = 0;
};

class Tollmar {
public:
    static constexpr int16 kRaysPerSubsource = 10000;
    static constexpr int16 kMaxReflections = 20;  // legs 0 to 20
    static constexpr double kFarDistance = 10000.0;
    static constexpr double kTiny = 1e-7;

    // The stream (none for no diagnostics) is set to fixed-point notation.
    explicit Tollmar(std::ostream* diagnostic);
    ~Tollmar();
    Tollmar(const Tollmar&) = delete;
    Tollmar& operator=(const Tollmar&) = delete;

    // Back to the state of a new calculation: constants, counts, seed, edges,
    // width factor, no records and no result matrix.
    void Reset();
    void FreeLists();

    // Fills the records from the design and sizes the result matrix. Answers 0,
    // or the status of the failing database read (shown in the error box);
    // after a failure the calculation must not go on.
    int16 ConvertDesign(TLDesign* design);
    // Segment geometry, free-field and ground levels, warnings of sub-sources
    // lying on a surface.
    void PrepareGeometry();
    // Traces every ray of every sub-source and normalises the sums. Answers 1
    // when done, 0 when the user cancelled (the matrix is then unusable).
    int16 TraceSources(FProgressDialog* progress);
    // Stores every location's adjusted degradation into its TLReceiver.
    // Answers 0, or the status of a failing walk (reported).
    int16 StoreResults(TLDesign* design);
    void WriteInputSummary();

    // --- results ---------------------------------------------------------------
    // The degradation D of location row (1-based), from the sums in column 0.
    double Degradation(int row) const;
    // The value stored for a degradation D at location r.
    double AdjustedDegradation(double D, const recstruct& r) const;

    // --- geometry (exactly as the ray tracing and its tests use it) -------------
    double Distance(const TLPoint& p, const TLPoint& q) const;
    double WrapAngle(double theta) const;
    double Angle(const TLPoint& p, const TLPoint& q) const;
    void LineCoefficients(const TLPoint& p, const TLPoint& q, double& a, double& b,
                          double& c) const;
    TLPoint PointAlong(const TLPoint& p, double theta, double length) const;
    double ReflectAngle(double theta, double phi) const;
    bool PassesNear(int k, const TLPoint& p) const;

    // --- levels ---------------------------------------------------------------
    static double FreeFieldLevel(double level50, double k, double d);
    static double AtmosphericAttenuation(double d) { return d / 1000.0; }
    static double GroundAttenuation(double alpha, double d0, double dx);
    double ExtraDivergence(double d) const;
    // 10^(x/10), computed as exp(x·ln 10 / 10).
    static double Power10(double x);

    // --- the tracing, step by step ---------------------------------------------
    // Makes sub-source index (0-based) the current one.
    void SetCurrentSubsource(std::size_t index) { current_ = index; }
    void TraceRay(int16 n);
    void FollowRay();
    void SetupLeg(int k);
    bool FindNextHit(int k);
    enum class StrikeMode { kDirect, kArrival };
    void StrikeLocations(int k, StrikeMode mode);
    void DiffractToLocations(int k);
    void NormalizeLevels();
    void SumSources();

    // --- path barrier attenuation ----------------------------------------------
    void UnfoldPath(int n);
    double EdgeAttenuation(const TLPoint& P, const TLPoint& Q, int k) const;
    double PathBarrierAttenuation(int a, int b, const TLPoint& P, const TLPoint& Q, double g,
                                  double h, double l, int depth) const;
    static double EdgeCorrection(double g, double h, double l, double x, double A);

    // --- the run-time random generator -------------------------------------------
    void SeedRandom(uint32 seed) { randomState_ = seed; }
    int Random();  // 0 to 32767

    // --- state ------------------------------------------------------------------
    int16 GetSubsourceCount() const { return subsourceCount_; }
    int16 GetLocationCount() const { return locationCount_; }
    int16 GetSegmentCount() const { return segmentCount_; }
    const std::vector<recstruct>& Locations() const { return locations_; }
    const std::vector<soustruct>& Subsources() const { return subsources_; }
    const std::vector<surstruct>& Segments() const { return segments_; }
    std::vector<surstruct>& Segments() { return segments_; }
    TLPoint Edge1() const { return {edge1x_, edge1z_}; }
    TLPoint Edge2() const { return {edge2x_, edge2z_}; }
    double GetWidthFactor() const { return widthFactor_; }
    double GetPi() const { return pi_; }
    double GetTargetRadius() const { return targetRadius_; }
    // Row: location number, column: sub-source number; column 0 the sums.
    const ResultCell& Cell(int row, int column) const;
    ResultCell& Cell(int row, int column);
    std::array<RayStep, kMaxReflections + 1>& Steps() { return steps_; }
    const std::array<RayStep, kMaxReflections + 1>& Steps() const { return steps_; }

private:
    void SizeResults();
    void WarnSourcesOnSurface();
    void Warn(const char* text);
    // The conversion's steps; each answers 0 or a database status.
    int16 ConvertEdges(TLDesign* design, double& lastAbsorption);
    int16 ConvertLocations(TLDesign* design);
    int16 ConvertRoadways(TLDesign* design, double& baseSum, int& roadways);
    int16 ConvertSegments(TLDesign* design);
    void MarkBarriers(double lastAbsorption);
    void ComputeWidthFactor(double baseSum, int roadways);

    int16 subsourceCount_ = 0;
    int16 locationCount_ = 0;
    int16 segmentCount_ = 0;
    int16 seed_ = 0;
    double edge1x_ = 0, edge2x_ = 0, edge1z_ = 0, edge2z_ = 0;
    double pi_ = 0, twoPi_ = 0, halfPi_ = 0, threeHalfPi_ = 0;
    double maxBarrierAttenuation_ = 100.0;
    double targetRadius_ = 1.0;
    std::vector<ResultCell> results_;  // (locations + 1) × (sub-sources + 1), row-major
    int resultColumns_ = 0;
    std::vector<recstruct> locations_;
    std::vector<surstruct> segments_;
    std::vector<soustruct> subsources_;
    int16 rayNumber_ = 0;
    std::size_t current_ = 0;  // index of the sub-source being traced
    std::array<RayStep, kMaxReflections + 1> steps_{};
    std::ostream* diagnostic_;
    double widthFactor_ = 1.0;
    uint32 randomState_ = 0;
};

}  // namespace vek
