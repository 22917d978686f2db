/*
 * Traces sound rays in a two-dimensional cross section to find how much reflections between its
 * barriers reduce the barriers' benefit at the receivers. ConvertDesign copies the design into
 * flat lists, PrepareGeometry derives line equations and free-field levels, TraceSources adds ray
 * energy into the result table, and StoreResults writes one figure to each receiver. They have to
 * run in that order, since each reads what the one before left. While tracing, steps_ holds the
 * legs of the current ray and current_ the sub-source it left; both are overwritten as tracing
 * goes on. Barrier losses are worked out on the unfolded, straightened path.
 */
#include "parallel/tollmar.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <new>
#include <string>

#include "calcsnd/emit.h"
#include "nobject/setiter.h"
#include "nobject/tldesign.h"
#include "platform/core/progress.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"

namespace vek {
namespace {

constexpr const char* kModule = "TOLLMAR";

// How often the progress dialog lets messages through while rays are traced.
constexpr int16 kPollEvery = 500;

// Turns a power of ten into an exponential: Power10 computes exp(x · ln 10 / 10), which is
// 10^(x/10).
const double kLn10 = std::log(10.0);

TLPoint StartOf(const surstruct& s) { return {s.x1, s.z1}; }
TLPoint EndOf(const surstruct& s) { return {s.x2, s.z2}; }
TLPoint StartOf(const RayStep& s) { return {s.startX, s.startZ}; }

double Norm(double dx, double dz) { return std::sqrt(dx * dx + dz * dz); }

}  // namespace

Tollmar::Tollmar(std::ostream* diagnostic) : diagnostic_(diagnostic) {
    // Fixed notation stays set on the stream, so the setprecision calls in WriteInputSummary count
    // decimals rather than significant digits.
    if (diagnostic_) *diagnostic_ << std::fixed;
    Reset();
}

Tollmar::~Tollmar() { FreeLists(); }

// ConvertDesign calls this first, so a seed, target radius or attenuation limit set before the
// conversion goes back to its default. The counters return to zero because the conversion numbers
// its items from 1 with them.
void Tollmar::Reset() {
    pi_ = 2.0 * std::asin(1.0);
    twoPi_ = 2.0 * pi_;
    halfPi_ = pi_ / 2.0;
    threeHalfPi_ = pi_ + halfPi_;
    subsourceCount_ = locationCount_ = segmentCount_ = 0;
    seed_ = 0;
    edge1x_ = edge2x_ = edge1z_ = edge2z_ = 0.0;
    results_.clear();
    resultColumns_ = 0;
    widthFactor_ = 1.0;
    targetRadius_ = 1.0;
    maxBarrierAttenuation_ = 100.0;
    rayNumber_ = 0;
    current_ = 0;
    steps_ = {};
    randomState_ = 0;
    FreeLists();
}

void Tollmar::FreeLists() {
    locations_.clear();
    segments_.clear();
    subsources_.clear();
}

// The table is stored row by row. The row is a location's number and the column a sub-source's
// number, both from 1; column 0 holds the sum over the sub-sources and no location uses row 0.
// With 7 columns, row 2 and column 3 give index 17. The indexes are not checked.
const ResultCell& Tollmar::Cell(int row, int column) const {
    return results_[static_cast<std::size_t>(row * resultColumns_ + column)];
}

ResultCell& Tollmar::Cell(int row, int column) {
    return results_[static_cast<std::size_t>(row * resultColumns_ + column)];
}

void Tollmar::Warn(const char* text) {
    if (diagnostic_) *diagnostic_ << text << '\n';
}

// --- conversion ------------------------------------------------------------------------

int16 Tollmar::ConvertDesign(TLDesign* design) {
    Reset();
    // A null design counts as success with empty lists, and the later loops then have nothing to
    // visit.
    if (!design) return PtOK;
    try {
        double lastAbsorption = 0;
        if (const int16 st = ConvertEdges(design, lastAbsorption); st != PtOK) return st;
        if (const int16 st = ConvertLocations(design); st != PtOK) return st;
        double baseSum = 0;
        int roadways = 0;
        if (const int16 st = ConvertRoadways(design, baseSum, roadways); st != PtOK) return st;
        if (const int16 st = ConvertSegments(design); st != PtOK) return st;
        // Without a real segment, a location or a sub-source there is nothing
        // to trace or to store; levels summed over no sub-source would be -inf.
        if (segments_.size() < 3 || locations_.empty() || subsources_.empty()) {
            // Dropping the lists here keeps a later trace from running on half a model. The limit
            // of three segments is the two phantoms plus one real segment, which MarkBarriers
            // relies on for its indexes.
            FreeLists();
            return kEndOfSet;
        }
        MarkBarriers(lastAbsorption);
        ComputeWidthFactor(baseSum, roadways);
        SizeResults();
    } catch (const std::bad_alloc&) {
        FreeLists();
        return PtErrGeneric;
    }
    return PtOK;
}

// Takes the first and last points of the first cross section as the tops of barriers 1 and 2. The
// last point begins no segment, so ConvertSegments never sees its NRC; it is handed back here for
// the trailing phantom.
int16 Tollmar::ConvertEdges(TLDesign* design, double& lastAbsorption) {
    TLSurface* loaded = nullptr;
    int16 st = design->surfaces_.Get(loaded, 0, PtSTART);
    if (st == kEndOfSet) return st;  // no cross section: the input check refuses it
    if (st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }
    PtHolder<TLSurface> surface(loaded);
    TLSurfacePointOnDemandLSet points = surface->points_;  // the design keeps its position
    if (points.GetNum() < 2) return kEndOfSet;
    for (const PtSeekMode end : {PtSTART, PtEND}) {
        TLSurfacePoint* p = nullptr;
        if (st = points.Get(p, 0, end); st != PtOK) {
            ReportDBError(nullptr, st, kModule, __LINE__);
            return st;
        }
        PtHolder<TLSurfacePoint> point(p);
        if (end == PtSTART) {
            edge1x_ = point->x_.Value();
            edge1z_ = point->y_.Value();
        } else {
            edge2x_ = point->x_.Value();
            edge2z_ = point->y_.Value();
            lastAbsorption = point->nrc_;
        }
    }
    return PtOK;
}

// The numbers follow the order of the walk, and StoreResults repeats that walk to match results to
// receivers, so the two must visit the same points in the same order.
int16 Tollmar::ConvertLocations(TLDesign* design) {
    const TLPoint e1 = Edge1(), e2 = Edge2();
    GMSSPntIter walk(&design->receivers_);
    int16 st = walk.First();
    for (; st == PtOK; st = walk.Next()) {
        recstruct r;
        r.number = ++locationCount_;
        r.x = walk.GetPoint()->x_.Value();
        r.z = walk.GetPoint()->y_.Value();
        r.alpha = 0.5;
        // Each location belongs to the nearer barrier edge, and a tie goes to edge 2.
        // DiffractToLocations and AdjustedDegradation both depend on this choice.
        r.edge = Distance({r.x, r.z}, e1) >= Distance({r.x, r.z}, e2) ? 2 : 1;
        locations_.push_back(r);
    }
    if (st != kEndOfSet) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }
    return PtOK;
}

// Makes three sub-sources from each source point, at the same x but different heights, so the
// second roadway gets numbers 4 to 6. The elevations are summed for ComputeWidthFactor; an object
// that is not a TLSource adds neither to the sum nor to the count.
int16 Tollmar::ConvertRoadways(TLDesign* design, double& baseSum, int& roadways) {
    GMSSPntIter walk(&design->sources_);
    int16 st = walk.First();
    for (; st == PtOK; st = walk.Next()) {
        auto* source = dynamic_cast<TLSource*>(walk.GetObject());
        if (!source) continue;
        double levels[3] = {0, 0, 0};  // lower, upper of the others, heavy-truck upper
        if (const int16 s = TrafficSubsourceLevels(source->traffic_, source->pavementType_,
                                                   levels[0], levels[1], levels[2]);
            s != PtOK)
            return s;  // shown by the emission
        const double x = walk.GetPoint()->x_.Value();
        const double y = walk.GetPoint()->y_.Value();
        for (int i = 0; i < 3; ++i) {
            soustruct s;
            // The number is also the sub-source's column in the result table, so numbering starts
            // at 1 and leaves column 0 for the sum.
            s.number = ++subsourceCount_;
            s.x = x;
            s.z = y + kTLSubsourceHeights[i];
            s.level50 = levels[i];
            subsources_.push_back(s);
        }
        baseSum += y;
        ++roadways;
    }
    if (st != kEndOfSet) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }
    return PtOK;
}

// Places an empty phantom before and after the real segments, so that index 1 is the first real
// one and size − 2 the last. Four real segments give six entries. MarkBarriers fills in the
// phantoms' coordinates afterwards.
int16 Tollmar::ConvertSegments(TLDesign* design) {
    surstruct phantom;
    phantom.type = kSurfacePhantom;
    phantom.number = ++segmentCount_;
    segments_.push_back(phantom);

    GMSSegIter walk(&design->surfaces_);
    int16 st = walk.First();
    for (; st == PtOK; st = walk.Next()) {
        const FPoint* p = walk.GetFirstPoint();
        const FPoint* q = walk.GetSecondPoint();
        surstruct s;
        s.number = ++segmentCount_;
        s.x1 = p->x_.Value();
        s.z1 = p->y_.Value();
        s.x2 = q->x_.Value();
        s.z2 = q->y_.Value();
        const auto* sp = dynamic_cast<const TLSurfacePoint*>(p);
        // A segment's absorption comes from the point that begins it; the second point's NRC
        // belongs to the next segment.
        s.absorption = sp ? sp->nrc_ : 0.0;
        s.type = kSurfaceOther;
        s.edge = 0;
        segments_.push_back(s);
    }
    if (st != kEndOfSet) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }

    phantom.number = ++segmentCount_;
    segments_.push_back(phantom);
    return PtOK;
}

// Gives the end segments their barrier types and extends each outward by a phantom one target
// radius long. With a single real segment, N and M are the same entry and it ends up with edge 2.
void Tollmar::MarkBarriers(double lastAbsorption) {
    const std::size_t last = segments_.size() - 2;  // the last real segment
    const double R = targetRadius_;

    surstruct& N = segments_[1];
    N.type = kSurfaceBarrier;
    N.edge = 1;
    surstruct& lead = segments_[0];
    const double lengthN = Norm(N.x2 - N.x1, N.z2 - N.z1);
    // Scales the segment's own direction to length R. For a wall from (0, 20) down to (0, 0) and R
    // = 1 the factor is 0.05, so the phantom runs from (0, 21) to (0, 20). A zero-length segment
    // gives a zero-length phantom instead of a division by zero.
    const double fN = lengthN > 0 ? R / lengthN : 0.0;
    lead.x1 = N.x1 + (N.x1 - N.x2) * fN;
    lead.z1 = N.z1 + (N.z1 - N.z2) * fN;
    lead.x2 = N.x1;
    lead.z2 = N.z1;
    lead.absorption = N.absorption;
    lead.type = kSurfacePhantom;
    lead.edge = 1;

    surstruct& M = segments_[last];
    M.type = kSurfaceBarrier;
    M.edge = 2;
    surstruct& trail = segments_[last + 1];
    const double lengthM = Norm(M.x2 - M.x1, M.z2 - M.z1);
    const double fM = lengthM > 0 ? R / lengthM : 0.0;
    trail.x1 = M.x2;
    trail.z1 = M.z2;
    trail.x2 = M.x2 + (M.x2 - M.x1) * fM;
    trail.z2 = M.z2 + (M.z2 - M.z1) * fM;
    trail.absorption = lastAbsorption;
    trail.type = kSurfacePhantom;
    trail.edge = 2;

    // The face of barrier 1: the segments after N that end on N's line.
    for (std::size_t i = 2; i + 1 < segments_.size(); ++i) {
        surstruct& S = segments_[i];
        if (S.type != kSurfaceOther) break;
        // The cross product is zero when S ends on N's line; S starts where the previous accepted
        // segment ended, so testing its end is enough. With N from (0, 20) to (0, 10), an end at
        // (0, 0) gives 0 and is accepted, while (5, 0) gives 50 and ends the run. Nothing after
        // the first bend is marked, even if it returns to the line.
        if (std::fabs((N.x2 - N.x1) * (S.z2 - N.z1) - (S.x2 - N.x1) * (N.z2 - N.z1)) > kTiny) break;
        S.type = kSurfaceBarrier;
        S.edge = 1;
    }
    // The face of barrier 2: the segments before M that start on M's line.
    for (std::size_t i = last - 1; i >= 1; --i) {
        surstruct& S = segments_[i];
        // Stops at a segment already marked, so where both faces lie on one line the segments
        // claimed by barrier 1 stay with it.
        if (S.type != kSurfaceOther) break;
        if (std::fabs((M.x1 - M.x2) * (S.z1 - M.z2) - (S.x1 - M.x2) * (M.z1 - M.z2)) > kTiny) break;
        S.type = kSurfaceBarrier;
        S.edge = 2;
    }
}

void Tollmar::ComputeWidthFactor(double baseSum, int roadways) {
    // Also keeps the average below from dividing by zero.
    if (roadways <= 0) {
        widthFactor_ = 1.0;
        return;
    }
    const double base = baseSum / roadways;
    const double w = (edge1x_ - edge2x_) / ((edge1z_ + edge2z_) / 2.0) - base;
    // The factor lies between 0 and 1 and falls as w grows: w = 0 gives practically 1, and w = 10
    // gives about exp(−0.019 · 18.58) = 0.70. AdjustedDegradation multiplies the computed
    // degradation by it.
    widthFactor_ = std::pow(1.0 + std::exp(4.0 * w - 21.42), -0.019);
}

// One extra row and one extra column, because numbering starts at 1 and column 0 is the sum. Four
// locations and six sub-sources give 5 × 7 = 35 cells. The fresh cells are also the starting point
// for the sums made while tracing.
void Tollmar::SizeResults() {
    resultColumns_ = subsourceCount_ + 1;
    results_.assign(static_cast<std::size_t>((locationCount_ + 1) * resultColumns_), ResultCell{});
}

// --- geometry --------------------------------------------------------------------------

double Tollmar::Distance(const TLPoint& p, const TLPoint& q) const {
    const double dx = q.x - p.x;
    const double dz = q.z - p.z;
    const double d2 = dx * dx + dz * dz;
    // The threshold applies to the squared distance, so points closer than the square root of
    // kTiny count as coincident and give exactly 0.
    return d2 < kTiny ? 0.0 : std::sqrt(d2);
}

double Tollmar::WrapAngle(double theta) const {
    // An infinite angle would never leave the loops below, since subtracting 2π does not change
    // it.
    if (!std::isfinite(theta)) return theta;
    while (theta >= twoPi_) theta -= twoPi_;
    while (theta < 0) theta += twoPi_;
    return theta;
}

double Tollmar::Angle(const TLPoint& p, const TLPoint& q) const {
    return WrapAngle(std::atan2(q.z - p.z, q.x - p.x));
}

// Gives a, b and c so that a·x + b·z + c = 0 on the line through p and q. From (2, 3) to (6, 5)
// this is a = −0.5, b = 1, c = −2. A vertical line gets a = 1 and b = 0, so a and b are never both
// zero and the callers may divide by sqrt(a² + b²).
void Tollmar::LineCoefficients(const TLPoint& p, const TLPoint& q, double& a, double& b,
                               double& c) const {
    if (std::fabs(q.x - p.x) >= kTiny) {
        a = -(q.z - p.z) / (q.x - p.x);
        b = 1.0;
        c = -a * p.x - p.z;
    } else {
        a = 1.0;
        b = 0.0;
        c = -p.x;
    }
}

TLPoint Tollmar::PointAlong(const TLPoint& p, double theta, double length) const {
    // The tangent has no usable value straight up or down, so these two directions are handled
    // apart.
    if (theta == halfPi_ || theta == threeHalfPi_)
        return {p.x, theta < pi_ ? p.z + length : p.z - length};
    // Only the sizes of dx and dz come from the tangent; the signs are chosen from the quadrant,
    // so theta has to be wrapped to 0 to 2π already. For 135° and length 10 both sizes are 7.07, z
    // increases because theta is below π, and x decreases because it lies between π/2 and 3π/2.
    const double t = std::tan(theta);
    const double dx = std::sqrt(length * length / (t * t + 1.0));
    // Rounding can make dx a hair longer than the length itself.
    const double dz = std::sqrt(std::max(0.0, length * length - dx * dx));
    TLPoint out;
    out.z = theta < pi_ ? p.z + dz : p.z - dz;
    out.x = theta <= halfPi_ || theta >= threeHalfPi_ ? p.x + dx : p.x - dx;
    return out;
}

// Mirrors heading theta in a surface lying at angle phi; the two terms reduce to the sine and
// cosine of 2·phi − theta. A ray heading down at 315° onto a level surface leaves at 45°. Turning
// phi by 180° changes nothing, so the order of a segment's end points does not matter here.
double Tollmar::ReflectAngle(double theta, double phi) const {
    const double s = std::sin(theta - phi);
    return WrapAngle(std::atan2(std::sin(theta) - 2.0 * std::cos(phi) * s,
                                std::cos(theta) + 2.0 * std::sin(phi) * s));
}

// Tests whether p lies ahead of leg k's start and within the target radius of its line. The leg's
// far end is not checked, so a point beyond it passes too.
bool Tollmar::PassesNear(int k, const TLPoint& p) const {
    const RayStep& leg = steps_[static_cast<std::size_t>(k)];
    const double psi = Angle(StartOf(leg), p);
    double delta = std::fabs(leg.angle - psi);
    // Takes the shorter way round the circle: headings of 350° and 10° differ by 340° before this
    // line and by 20° after it.
    if (delta > pi_) delta = twoPi_ - delta;
    if (delta > halfPi_) return false;  // behind the leg's start
    return std::fabs(leg.a * p.x + leg.b * p.z + leg.c) /
               std::sqrt(leg.a * leg.a + leg.b * leg.b) <=
           targetRadius_;
}

// --- levels ----------------------------------------------------------------------------

double Tollmar::FreeFieldLevel(double level50, double k, double d) {
    // A zero distance would make the logarithm infinite, so it is replaced by 1 ft.
    const double used = d < kTiny ? 1.0 : d;
    // The level is given at 50 ft. With 70 dB there and k = 10, a distance of 500 ft gives 60 dB.
    return level50 - k * std::log10(used / 50.0);
}

double Tollmar::GroundAttenuation(double alpha, double d0, double dx) {
    // Starts from zero at dx = d0, so there is no jump where it sets in. With alpha 0.5 and d0 =
    // 50, a distance of 500 gives 5 dB.
    return dx >= d0 ? 10.0 * alpha * std::log10(dx / d0) : 0.0;
}

double Tollmar::ExtraDivergence(double d) const {
    // The spread of the rays in the plane already accounts for a distance term of 10, so only the
    // part above 10 is added. The 5000 is just a reference: it enters the direct and the arriving
    // energy alike and cancels in NormalizeLevels.
    const double k = subsources_[current_].distanceTerm;
    if (k == 10.0) return 0.0;
    return (k - 10.0) * std::log10(std::max(d, kTiny) / 5000.0);
}

// Converts decibels to an energy ratio, so 30 dB gives 1000. The tracing code divides by it to
// apply a loss.
double Tollmar::Power10(double x) { return std::exp(x * kLn10 / 10.0); }

// A linear congruential generator that returns bits 16 to 30 of its state, a value from 0 to
// 32767. The same seed gives the same sequence, which makes a run repeatable.
int Tollmar::Random() {
    randomState_ = randomState_ * 22695477u + 1u;
    return static_cast<int>((randomState_ >> 16) & 0x7FFFu);
}

// --- preparation -----------------------------------------------------------------------

void Tollmar::PrepareGeometry() {
    // Fills the derived fields that FindNextHit reads, so it has to follow the conversion, which
    // sets the coordinates, and come before the tracing.
    for (surstruct& s : segments_) {
        s.length = Distance(StartOf(s), EndOf(s));
        s.angle = Angle(StartOf(s), EndOf(s));
        LineCoefficients(StartOf(s), EndOf(s), s.a, s.b, s.c);
        // Segments with edge 0 also receive edge 2's coordinates. That does no harm to the levels,
        // because EdgeAttenuation returns 0 for ordinary surfaces before using an edge.
        s.edgeX = s.edge == 1 ? edge1x_ : edge2x_;
        s.edgeZ = s.edge == 1 ? edge1z_ : edge2z_;
    }
    for (const soustruct& s : subsources_) {
        for (const recstruct& r : locations_) {
            const double d = Distance({s.x, s.z}, {r.x, r.z});
            ResultCell& cell = Cell(r.number, s.number);
            cell.freeFieldLevel =
                FreeFieldLevel(s.level50, s.distanceTerm, d) - AtmosphericAttenuation(d);
            cell.levelWithGround =
                cell.freeFieldLevel - GroundAttenuation(r.alpha, s.alphaTerm, std::fabs(s.x - r.x));
        }
    }
    WarnSourcesOnSurface();
}

// A source lying on a surface matters because FindNextHit ignores crossings closer than kTiny to a
// leg's start, so its rays would miss that surface. This only writes a warning and changes
// nothing.
void Tollmar::WarnSourcesOnSurface() {
    for (const soustruct& s : subsources_) {
        const TLPoint at{s.x, s.z};
        for (const surstruct& seg : segments_) {
            const double h = std::fabs(seg.a * s.x + seg.b * s.z + seg.c) /
                             std::sqrt(seg.a * seg.a + seg.b * seg.b);
            if (h >= kTiny) continue;
            const double d1 = Distance(at, StartOf(seg));
            const double d2 = Distance(at, EndOf(seg));
            const double r1 = d1 * d1 - h * h;
            const double r2 = d2 * d2 - h * h;
            const double p1 = r1 < kTiny ? 0.0 : std::sqrt(r1);
            const double p2 = r2 < kTiny ? 0.0 : std::sqrt(r2);
            // The projections p1 and p2 add up to the length only when the foot of the
            // perpendicular lies between the ends. On a segment of length 10, a foot 4 from one
            // end gives 4 + 6 − 10 = 0, and a foot 3 beyond an end gives 3 + 13 − 10 = 6.
            if (p1 + p2 - seg.length < kTiny && diagnostic_)
                *diagnostic_ << "Warning - source " << s.number
                             << " is dangerously close to surface " << seg.number << '\n';
        }
    }
}

// --- tracing ---------------------------------------------------------------------------

int16 Tollmar::TraceSources(FProgressDialog* progress) {
    // Runs once per conversion: the cells are added to during tracing and then turned into
    // decibels in place, so a second run would add energy to levels. Returns 1 when finished and 0
    // when cancelled, and a cancelled run leaves raw sums that StoreResults cannot use.
    if (progress) {
        progress->SetRange(0, kRaysPerSubsource);
        progress->EnableCancel(true);
    }
    for (std::size_t i = 0; i < subsources_.size(); ++i) {
        current_ = i;
        if (progress) {
            progress->SetLine1Text("Processing source " + std::to_string(subsources_[i].number) +
                                   " of " + std::to_string(subsourceCount_));
            progress->Show();
        }
        for (int16 n = 1; n <= kRaysPerSubsource; ++n) {
            TraceRay(n);
            FollowRay();
            if (progress && progress->StepAndPoll(n, kPollEvery, false) == kProgressCancel)
                return 0;
        }
    }
    // The order matters, since SumSources reads as decibels the levels that NormalizeLevels has
    // just converted.
    NormalizeLevels();
    SumSources();
    return 1;
}

void Tollmar::TraceRay(int16 n) {
    rayNumber_ = n;
    const soustruct& source = subsources_[current_];
    // Seeding happens once per run, at the first ray of sub-source 1; each later sub-source draws
    // its first angle from the same sequence.
    if (n == 1 && source.number == 1) SeedRandom(static_cast<uint32>(seed_));
    // The first ray gets a random heading and each later one turns on by an equal share of the
    // circle. This reads the heading left from the previous ray, so nothing in the following of a
    // ray may change steps_[0].angle.
    RayStep& leg = steps_[0];
    if (n == 1)
        leg.angle = Random() * twoPi_ / 32767.0;
    else
        leg.angle = WrapAngle(leg.angle + twoPi_ / kRaysPerSubsource);
    leg.legLength = 0;
    leg.pathLength = 0;
    leg.startX = source.x;
    leg.startZ = source.z;
    leg.energy = 1.0;
    leg.groundEnergy = 1.0;
    leg.hitType = kSurfaceOther;
    leg.state = kStepOpen;
    SetupLeg(0);
}

// Lays the leg out to kFarDistance as if nothing were in its way. FindNextHit shortens it later
// but keeps a, b and c, as the direction stays the same.
void Tollmar::SetupLeg(int k) {
    RayStep& leg = steps_[static_cast<std::size_t>(k)];
    const TLPoint end = PointAlong(StartOf(leg), leg.angle, kFarDistance);
    leg.endX = end.x;
    leg.endZ = end.z;
    leg.legLength = kFarDistance;
    LineCoefficients(StartOf(leg), end, leg.a, leg.b, leg.c);
}

// Crosses the leg's line with each segment's line, keeps the nearest valid crossing, ends the leg
// there and prepares the reflected leg k + 1. When it returns false, leg k is unchanged and still
// runs to kFarDistance.
bool Tollmar::FindNextHit(int k) {
    RayStep& leg = steps_[static_cast<std::size_t>(k)];
    const TLPoint start = StartOf(leg);
    const TLPoint far{leg.endX, leg.endZ};
    const surstruct* hit = nullptr;
    TLPoint at;
    double nearest = kFarDistance;
    for (const surstruct& s : segments_) {
        const double det = s.a * leg.b - leg.a * s.b;
        if (det == 0) continue;
        const TLPoint X{(s.b * leg.c - leg.b * s.c) / det, (leg.a * s.c - s.a * leg.c) / det};
        const double d = Distance(start, X);
        // The lower limit keeps a reflected leg from hitting the surface it starts on.
        if (d < kTiny || d > kFarDistance) continue;
        // A point on the segment's line lies between its ends exactly when it is no farther than
        // the segment's length from either end.
        if (Distance(StartOf(s), X) > s.length || Distance(EndOf(s), X) > s.length) continue;
        if (Distance(far, X) > kFarDistance) continue;  // behind the leg's start
        // With a strict comparison, the segment listed first wins when two are hit at the same
        // distance, as at a shared corner.
        if (d < nearest) {
            nearest = d;
            hit = &s;
            at = X;
        }
    }
    if (!hit) return false;

    leg.endX = at.x;
    leg.endZ = at.z;
    leg.legLength = nearest;
    leg.pathLength += nearest;
    leg.hitType = hit->type;
    leg.state = kStepHit;
    leg.edgeX = hit->edgeX;
    leg.edgeZ = hit->edgeZ;
    leg.angleToEdge = Angle(at, {hit->edgeX, hit->edgeZ});
    leg.distanceToEdge = Distance(at, {hit->edgeX, hit->edgeZ});
    // The last permitted hit has no following leg, so callers must not read leg k + 1 when k
    // equals kMaxReflections.
    if (k + 1 > kMaxReflections) return true;

    RayStep& next = steps_[static_cast<std::size_t>(k + 1)];
    const double kept = 1.0 - hit->absorption;
    next.angle = ReflectAngle(leg.angle, hit->angle);
    next.pathLength = leg.pathLength;
    next.startX = at.x;
    next.startZ = at.z;
    next.energy = leg.energy * kept;
    // Energy for the case without degradation ends at the first barrier or phantom hit, while
    // energy above it carries on with the unabsorbed part. The difference between the two sums is
    // what the barrier reflections add.
    next.groundEnergy = hit->type != kSurfaceOther ? 0.0 : leg.groundEnergy * kept;
    // steps_ is reused from ray to ray, so old hit data must be cleared here, or EdgeAttenuation
    // could count an edge this ray never met.
    next.state = kStepOpen;
    next.hitType = kSurfaceOther;
    SetupLeg(k + 1);
    return true;
}

void Tollmar::FollowRay() {
    // Done before the first hit search, so leg 0 still runs through the surfaces as if they were
    // absent. This collects the unobstructed count against which NormalizeLevels scales.
    StrikeLocations(0, StrikeMode::kDirect);
    int k = 0;
    for (;;) {
        if (!FindNextHit(k)) {
            StrikeLocations(k, StrikeMode::kArrival);
            return;
        }
        RayStep& leg = steps_[static_cast<std::size_t>(k)];
        if (leg.hitType != kSurfaceOther) {
            const TLPoint edge{leg.edgeX, leg.edgeZ};
            // The edge counts as met when either the arriving or the reflected leg passes within
            // the target radius of it.
            if (PassesNear(k, edge) || (k < kMaxReflections && PassesNear(k + 1, edge))) {
                // EdgeAttenuation reads the state to decide which side of the edge is lit. It is
                // set back afterwards because later legs of the same ray meet this edge as an
                // ordinary reflection.
                leg.state = kStepDiffracting;
                DiffractToLocations(k);
                leg.state = kStepHit;
            } else if (leg.hitType == kSurfacePhantom) {
                // The ray leaves the cross section over the phantom: the
                // phantom itself is no edge of this path.
                leg.hitType = kSurfaceOther;
                StrikeLocations(k, StrikeMode::kArrival);
                leg.hitType = kSurfacePhantom;
            }
        }
        ++k;
        if (k > kMaxReflections) return;
        const RayStep& next = steps_[static_cast<std::size_t>(k)];
        if (next.energy < kTiny || next.pathLength > kFarDistance) return;
    }
}

// Adds leg k's energy to the locations it passes near. Losses use the distance from the unfolded
// source, which is the whole travelled length laid straight, not the distance from the leg's
// start.
void Tollmar::StrikeLocations(int k, StrikeMode mode) {
    UnfoldPath(k);
    const RayStep& leg = steps_[static_cast<std::size_t>(k)];
    const TLPoint U0{steps_[0].unfoldedStartX, steps_[0].unfoldedStartZ};
    const int column = subsources_[current_].number;
    for (const recstruct& r : locations_) {
        const TLPoint at{r.x, r.z};
        if (!PassesNear(k, at)) continue;
        const double D = Distance(U0, at);
        const double e = AtmosphericAttenuation(D) + ExtraDivergence(D);
        ResultCell& cell = Cell(r.number, column);
        if (mode == StrikeMode::kDirect) {
            cell.directCount += 2.0 / Power10(e);
        } else {
            const double A = PathBarrierAttenuation(0, k, U0, at, U0.x, at.x, kFarDistance, 0);
            const double p = Power10(A + e);
            cell.levelWithoutDegradation += leg.groundEnergy / p;
            cell.levelWithDegradation += leg.energy / p;
        }
    }
}

// Sends the energy of a ray that passed near a barrier top to the locations behind that barrier,
// even though the ray itself does not head for them.
void Tollmar::DiffractToLocations(int k) {
    UnfoldPath(k);
    const RayStep& leg = steps_[static_cast<std::size_t>(k)];
    const TLPoint U0{steps_[0].unfoldedStartX, steps_[0].unfoldedStartZ};
    const TLPoint E{leg.edgeX, leg.edgeZ};
    const int16 barrier = Distance(E, Edge1()) <= targetRadius_ ? 1 : 2;
    double A, B, C;
    LineCoefficients(U0, {E.x, E.z + targetRadius_}, A, B, C);
    const double norm = std::sqrt(A * A + B * B);
    const int column = subsources_[current_].number;
    for (const recstruct& r : locations_) {
        if (r.edge != barrier) continue;
        const double h = std::fabs(A * r.x + B * r.z + C) / norm;
        // Height at the location of the line from the unfolded source to a point one target radius
        // above the edge. If that line is vertical, r.z is used, so the location is not skipped.
        const double zL = std::fabs(B) >= kTiny ? -(A * r.x + C) / B : r.z;
        if (r.z > zL && h > targetRadius_) continue;  // above the line by more than the radius
        const TLPoint at{r.x, r.z};
        const double D = Distance(U0, at);
        const double P = leg.pathLength;
        // The first term adds the spreading from the edge to the location: with 50 ft travelled to
        // the hit and 500 ft in all, it is 10 dB. P cannot be zero, because FindNextHit accepts no
        // hit nearer than kTiny.
        const double T = 10.0 * std::log10(D / P) + AtmosphericAttenuation(D) + ExtraDivergence(D) +
                         PathBarrierAttenuation(0, k, U0, at, U0.x, at.x, kFarDistance, 0);
        const double p = Power10(T);
        ResultCell& cell = Cell(r.number, column);
        cell.levelWithoutDegradation += leg.groundEnergy / p;
        cell.levelWithDegradation += leg.energy / p;
    }
}

void Tollmar::NormalizeLevels() {
    for (const soustruct& s : subsources_) {
        for (const recstruct& r : locations_) {
            ResultCell& cell = Cell(r.number, s.number);
            double n = cell.directCount;
            if (n < kTiny) {
                Warn("Warning - ray energy too small");
                n = kTiny;
            }
            // Scales arriving energy by the unobstructed count, so the free-field level fixes the
            // absolute value. At 70 dB free field, a count of 40 and an arriving sum of 4 give 60
            // dB. The floors at kTiny keep the division and the logarithm finite.
            const double q = Power10(cell.freeFieldLevel) / n;
            for (double* level : {&cell.levelWithoutDegradation, &cell.levelWithDegradation}) {
                if (*level < kTiny) {
                    *level = kTiny;
                    Warn("Warning - ray energy too small");
                }
                *level = 10.0 * std::log10(*level * q);
            }
        }
    }
}

// Levels are added as energies, not as decibels: two sub-sources at 60 dB give about 63 dB. The
// totals go to column 0, where Degradation reads them.
void Tollmar::SumSources() {
    for (const recstruct& r : locations_) {
        ResultCell& sum = Cell(r.number, 0);
        double ground = 0, without = 0, with = 0, free = 0;
        for (int s = 1; s <= subsourceCount_; ++s) {
            const ResultCell& cell = Cell(r.number, s);
            ground += Power10(cell.levelWithGround);
            without += Power10(cell.levelWithoutDegradation);
            with += Power10(cell.levelWithDegradation);
            free += Power10(cell.freeFieldLevel);
        }
        sum.levelWithGround = 10.0 * std::log10(ground);
        sum.levelWithoutDegradation = 10.0 * std::log10(without);
        sum.levelWithDegradation = 10.0 * std::log10(with);
        sum.freeFieldLevel = 10.0 * std::log10(free);
    }
}

// --- path barrier attenuation -----------------------------------------------------------

void Tollmar::UnfoldPath(int n) {
    // Lays the earlier legs end to end behind leg n, against its heading, so the reflected path
    // becomes one straight line. If the earlier legs are 30 and 40 long, the unfolded source lies
    // 70 behind leg n's start. It must be run again for each new last leg before an edge
    // attenuation is taken.
    RayStep& last = steps_[static_cast<std::size_t>(n)];
    const double psi = WrapAngle(last.angle - pi_);
    double tau = pi_;
    last.unfoldedStartX = last.startX;
    last.unfoldedStartZ = last.startZ;
    last.unfoldedEdgeX = last.edgeX;
    last.unfoldedEdgeZ = last.edgeZ;
    for (int k = n - 1; k >= 0; --k) {
        RayStep& leg = steps_[static_cast<std::size_t>(k)];
        const RayStep& next = steps_[static_cast<std::size_t>(k + 1)];
        const TLPoint from{next.unfoldedStartX, next.unfoldedStartZ};
        const TLPoint start = PointAlong(from, psi, leg.legLength);
        const double beta = WrapAngle(psi + tau - next.angle + leg.angleToEdge);
        tau = WrapAngle(pi_ + tau);
        const TLPoint edge = PointAlong(from, beta, leg.distanceToEdge);
        leg.unfoldedStartX = start.x;
        leg.unfoldedStartZ = start.z;
        leg.unfoldedEdgeX = edge.x;
        leg.unfoldedEdgeZ = edge.z;
    }
}

double Tollmar::EdgeAttenuation(const TLPoint& P, const TLPoint& Q, int k) const {
    const RayStep& leg = steps_[static_cast<std::size_t>(k)];
    if (leg.hitType == kSurfaceOther) return 0.0;
    const TLPoint E{leg.unfoldedEdgeX, leg.unfoldedEdgeZ};
    // Height of the straight line from P to Q above or below the edge's x. Without horizontal
    // distance there is no such height, and the edge's own is used, which puts the path in the
    // shadow case.
    const double zL =
        std::fabs(Q.x - P.x) > kTiny ? P.z + (E.x - P.x) * (Q.z - P.z) / (Q.x - P.x) : E.z;
    const double delta = Distance(P, E) + Distance(E, Q) - Distance(P, Q);
    const double u = delta > kTiny ? std::sqrt(twoPi_ * delta) : 0.0;
    // For a ray diffracting over the edge, the path is lit when the line clears the top. For a
    // reflection it is the reverse: the line has to pass below the top to meet the wall at all.
    const bool lit =
        (zL > E.z && leg.state == kStepDiffracting) || (zL < E.z && leg.state == kStepHit);
    const double B = subsources_[current_].barrierTerm;
    if (lit) {
        // Keeps u below π/2, where the tangent breaks down. At 0.23, u is 1.20, and with a barrier
        // term of 15 the formula has already dropped to about 0, so the cut leaves no real jump.
        if (delta > 0.23) return 0.0;
        // Both formulas tend to 5 dB at grazing, but at u = 0 they would divide zero by zero.
        if (u < 0.0001) return 5.0;
        return 5.0 + B * std::log10(u / std::tan(u));
    }
    if (u < 0.0001) return 5.0;
    // Shadow side: with a path difference of 1 and a barrier term of 15, u is 2.51 and the loss
    // about 11.1 dB.
    return 5.0 + B * std::log10(u / std::tanh(u));
}

// Combines the edges of hits a to b recursively: the strongest edge counts first, then those
// before it between P and that edge, and those after it between that edge and Q. If hit 2 is
// strongest among 0 to 3, the left call handles 0 and 1 and the right call handles 3. The range
// shrinks each time, so the recursion ends.
double Tollmar::PathBarrierAttenuation(int a, int b, const TLPoint& P, const TLPoint& Q, double g,
                                       double h, double l, int depth) const {
    ++depth;
    int m = -1;
    double M = 0.0;
    for (int k = a; k <= b; ++k) {
        const double value = EdgeAttenuation(P, Q, k);
        if (value > M) {
            M = value;
            m = k;
        }
    }
    if (m < 0) return 0.0;
    const RayStep& main = steps_[static_cast<std::size_t>(m)];
    const TLPoint E{main.unfoldedEdgeX, main.unfoldedEdgeZ};
    const double left = m > a ? PathBarrierAttenuation(a, m - 1, P, E, P.x, Q.x, E.x, depth) : 0.0;
    const double right = m < b ? PathBarrierAttenuation(m + 1, b, E, Q, P.x, Q.x, E.x, depth) : 0.0;
    // The outermost call is not corrected, so the g, h and l passed by the tracing code have no
    // effect. Inner calls receive the parent's span and its main edge.
    const double corr = depth > 1 ? EdgeCorrection(g, h, l, E.x, M) : 0.0;
    const double total = M + left + right - corr;
    return total > 0.0 ? total : 0.0;
}

double Tollmar::EdgeCorrection(double g, double h, double l, double x, double A) {
    // A span without width puts every edge infinitely far out: the limit s → ∞.
    const double C = std::fabs(g - h) < kTiny ? -1.3 : [&] {
        // Distance between this edge and the parent's main edge, as a share of the parent's span.
        // At s = 0 the next line gives 6, at s = 1 about 0.04, and far out it tends to −1.3, which
        // raises the total because the correction is subtracted.
        const double s = std::fabs((l - x) / (g - h));
        return 6.0 * std::exp(-1.5 * s) + 1.3 * (std::exp(-35.0 * s) - 1.0);
    }();
    return (1.0 - std::exp(-0.5 * A)) * C;
}

// --- results ---------------------------------------------------------------------------

double Tollmar::Degradation(int row) const {
    // Compares insertion loss without and with the barrier reflections, so the totals in column 0
    // must be ready. With free field 75 and ground level 72, levels of 60 and 63 give losses of 12
    // and 9, and a degradation of 3.
    const ResultCell& sum = Cell(row, 0);
    const double A = sum.freeFieldLevel - sum.levelWithGround;
    auto insertionLoss = [&](double level) {
        double X = std::min(sum.freeFieldLevel - level, maxBarrierAttenuation_);
        // The barrier never counts for less than the ground attenuation it replaces, so where A
        // applies the insertion loss does not fall below zero.
        if (A >= kTiny) X = std::max(X, A);
        return X - A;
    };
    return insertionLoss(sum.levelWithoutDegradation) - insertionLoss(sum.levelWithDegradation);
}

double Tollmar::AdjustedDegradation(double D, const recstruct& r) const {
    const double e = r.edge == 1 ? edge1x_ : edge2x_;
    // Whole feet, in a width that any cross section fits.
    const double dx = std::trunc(std::fabs(r.x - e));
    const double dz = r.z - (edge1z_ + edge2z_) / 2.0;
    // With a width factor of 1, D = 3, a receiver 5 ft above the mean edge height and 100 ft from
    // its edge, this gives 3 + 0.072 + 0.2 − 0.3 = 2.972. Negative results become 0.
    const double v = widthFactor_ * D + 0.072 + 0.04 * dz - 0.003 * dx;
    return v > 0.0 ? v : 0.0;
}

int16 Tollmar::StoreResults(TLDesign* design) {
    if (!design) return PtOK;
    GMSSPntIter walk(&design->receivers_);
    std::size_t c = 0;
    int16 st = walk.First();
    for (; st == PtOK && c < locations_.size(); st = walk.Next()) {
        // Counted before the type check, so an object that is not a TLReceiver still uses up its
        // location and the following receivers keep their own results.
        ++c;
        auto* receiver = dynamic_cast<TLReceiver*>(walk.GetObject());
        if (!receiver) continue;
        receiver->result_ = static_cast<float32>(
            AdjustedDegradation(Degradation(static_cast<int>(c)), locations_[c - 1]));
        // A failed write is reported but does not stop the loop or change the return value; only a
        // failure of the walk itself is returned.
        if (const int16 s = receiver->Store(); s != PtOK)
            ReportDBError(nullptr, s, kModule, __LINE__);
    }
    if (st != PtOK && st != kEndOfSet) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }
    return PtOK;
}

// --- the input summary ---------------------------------------------------------------

void Tollmar::WriteInputSummary() {
    if (!diagnostic_) return;
    std::ostream& o = *diagnostic_;
    // Precision, unlike setw, stays in force until changed, so it is set once here and the surface
    // rows must put it back to 1 after printing the absorption with 2 decimals.
    o << std::setprecision(1);
    o << "Hyperbolic Tangent Barrier Attenuation Formula Used\n";
    o << "Target Radius = " << std::setw(4) << targetRadius_ << '\n';
    o << "Max. Barrier Atten. = " << std::setw(5) << maxBarrierAttenuation_ << '\n';
    o << "Random Seed = " << std::setw(4) << seed_ << '\n';

    o << "\nReceivers\n\n";
    o << "Rec.    x       z      alpha  edge\n";
    for (const recstruct& r : locations_)
        o << std::setw(2) << r.number << "     " << std::setw(6) << r.x << "  " << std::setw(6)
          << r.z << "  " << std::setw(3) << r.alpha << "    " << std::setw(1) << r.edge << '\n';

    o << "\n\nSources\n\n";
    o << "Sou.    x       z       Level  Dist.  Barr.  Alpha\n";
    o << "                        @50ft  Term   Term   Term\n";
    for (const soustruct& s : subsources_)
        o << std::setw(2) << s.number << "     " << std::setw(6) << s.x << "  " << std::setw(6)
          << s.z << "   " << std::setw(4) << s.level50 << "   " << std::setw(4) << s.distanceTerm
          << "   " << std::setw(4) << s.barrierTerm << "   " << std::setw(4) << s.alphaTerm << '\n';

    o << "\n\nSurfaces\n\n";
    o << "Sur.    x1      z1      x2      z2     Abs. Co.  Type    Edge\n\n";
    o << "Edge 1 " << std::setw(6) << edge1x_ << "  " << std::setw(6) << edge1z_ << '\n';
    o << "Edge 2 " << std::setw(6) << edge2x_ << "  " << std::setw(6) << edge2z_ << '\n';
    o << '\n';
    // The two phantoms are listed as well, so the printed segment numbers match those in the
    // source warnings and run two higher than the count of real segments.
    for (const surstruct& s : segments_) {
        o << std::setw(2) << s.number << "     " << std::setw(6) << s.x1 << "  " << std::setw(6)
          << s.z1 << "  " << std::setw(6) << s.x2 << "  " << std::setw(6) << s.z2 << "  "
          << std::setprecision(2) << std::setw(3) << s.absorption << std::setprecision(1)
          << "      ";
        if (s.type == kSurfaceBarrier)
            o << "Barrier  " << s.edge;
        else if (s.type == kSurfacePhantom)
            o << "Phantom  " << s.edge;
        else
            o << "No Barr";
        o << '\n';
    }
}

}  // namespace vek
