/*
 * Works out how much sound is lost between a source and a receiver, per source height and
 * frequency band, along a ground profile on each of two legs, and averages the two. A plane builds
 * its profile, then for each height restores the working list, prepares it (thinning, choice of
 * the obstacles that shape the path) and calculates one matrix row in one or two passes.
 * Preparation leaves the selected pair, the NHPP and the critical band as members that the
 * calculation reads, so it must come first for the same height. Rows may come from a result cache
 * keyed by the prepared profile. The design plane also picks the pair of adjustable barriers to
 * keep, and the triangle runs both legs in step.
 */
#include "acoustics/acdplane.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <utility>

#include "acoustics/acsettng.h"
#include "acoustics/acwarn.h"
#include "acoustics/lsquares.h"

namespace vek {
namespace {

constexpr const char* kModule = "ACDPLANE";

// CollectPerturbableBarriers casts to HVGBarrierPoint on the strength of this test, so a kind
// added here must derive from that class.
bool IsObstacle(const HVGGroundPoint& p) {
    return p.IsBarrier() || p.IsReflectiveBarrier() || p.IsBerm();
}

// The regression hands over at most seven lines, then a null.
constexpr int kParents = 8;

}  // namespace

// ---- HAcousticPlane

HAcousticPlane::HAcousticPlane(std::ostream* trace)
    : trace_(trace),
      vg_(std::make_unique<HVerticalGeometry>(trace)),
      tables_(HBandTables::FromSettings()) {}

HAcousticPlane::~HAcousticPlane() = default;

// Resets the geometry before either build, so nothing of the previous leg stays. The result is 0
// in both cases; whether the profile is usable shows in vg_->GetStatus(), which GetStatus and
// CalculateAttenuations test.
int16 HAcousticPlane::BuildGeometry(HPackageView* leg) {
    if (leg) {
        if (trace_) *trace_ << "Calling vg->Build(list)" << std::endl;
        vg_->Reset();
        vg_->Build(leg);
    } else {
        if (trace_) *trace_ << "Calling vg->Build()" << std::endl;
        vg_->Reset();
        vg_->Build();
    }
    return 0;
}

// Needed before each source height: Prepare thins the working list and takes barriers out for one
// height, and the next height must start from the full profile again.
int16 HAcousticPlane::ResetWorkingList() {
    HSimpleGroundPointList& list = GetPointList();
    list.Restore();
    return list.ReprocessBerms();
}

int16 HAcousticPlane::ClearGeometry() {
    vg_->Reset();
    return 0;
}

// The pointer leads into this plane's own matrix, so a later calculation changes what the caller
// sees through it.
const HAttenuationMatrix* HAcousticPlane::GetAttenuations() const {
    return status_ == kPlaneCalculated ? &matrix_ : nullptr;
}

// Translates the point list's build code into the plane's status and stores it: 0xC004 becomes
// 0xD000, for instance, and 0xC001 becomes kPlaneUnusable. A code without a case of its own counts
// as kPlaneCalculated, which here says that the profile can be calculated on, not that a row has
// been filled.
std::uint16_t HAcousticPlane::GetStatus() {
    const std::uint16_t built = static_cast<std::uint16_t>(GetPointList().MarkBuilt());
    switch (built) {
        case 0xC000:
        case 0xC002:
        case 0xC004:
        case 0xC008:
            status_ = 0xD000;
            break;
        case 0xC001:
        case 0xD120:
            status_ = kPlaneUnusable;
            break;
        case 0xC010:
            status_ = 0xE020;
            break;
        case 0xFFFF:
            status_ = 0xFFFF;
            break;
        default:
            status_ = kPlaneCalculated;
            break;
    }
    // A profile that failed its checks for any reason (or was never built)
    // cannot be calculated on; the leg pair is reported, not calculated.
    if (status_ == kPlaneCalculated && vg_->GetStatus() != kGeometryValid) status_ = kPlaneUnusable;
    return status_;
}

void HAcousticPlane::FillAttenuations(float32 value) {
    for (auto& row : matrix_)
        for (float32& cell : row) cell = value;
    // Each row has just been overwritten, so none still holds a carried band 7.
    unwrittenRows_ = 0;
}

// Seeds band 7 of each row with a value from outside and sets one bit per row to say that it is
// still there. With three heights the mask would be binary 111; the shift by kSourceHeights must
// fit the mask's eight bits.
void HAcousticPlane::StartCarry(const float32 (&band7)[kSourceHeights]) {
    for (int h = 0; h < kSourceHeights; ++h) matrix_[h][7] = band7[h];
    unwrittenRows_ = (1u << kSourceHeights) - 1;
    readCarried_ = false;
}

void HAcousticPlane::CarriedBand7(float32 (&band7)[kSourceHeights]) const {
    for (int h = 0; h < kSourceHeights; ++h) band7[h] = matrix_[h][7];
}

void HAcousticPlane::NoteRowCalculated(int16 h, bool readsBand7, bool written) {
    const auto bit = static_cast<std::uint8_t>(1u << h);
    // Tested before the bit is cleared below: a row that reads the carried value and then
    // overwrites it still counts as having read it. With h = 1 the bit is 2, and a mask of 7
    // becomes 5 once the row is written.
    if (readsBand7 && (unwrittenRows_ & bit)) readCarried_ = true;
    if (written) unwrittenRows_ &= static_cast<std::uint8_t>(~bit);
}

// The source height matters for the source point alone; other points answer with their kTireSource
// point whatever height is being calculated.
HPoint AcousticPointOf(const HVGGroundPoint& point, int16 sourceHeight) {
    return point.GetAcousticPoint(point.IsSource() ? sourceHeight : kTireSource);
}

// ---- HSimpleAcousticPlane

HSimpleAcousticPlane::HSimpleAcousticPlane(std::ostream* trace) : HAcousticPlane(trace) {
    // The pair list ends with an empty pair from the start, so index 0 can be read before a
    // selection has been made.
    pairs_.push_back(HPointPair{});
}

// True when the obstacle's acoustic point coincides with its ground position, so that it has no
// height to bend the path over.
bool HSimpleAcousticPlane::IsZeroHeightObstacle(const HVGGroundPoint& p) {
    return IsObstacle(p) && p.GetAcousticPoint(kTireSource) == p.Position();
}

// Returns a reference into pairs_, which the next SelectHPPs clears; a caller that changes the
// selection must copy the pair first. An index out of range yields a lasting empty pair rather
// than a null.
const HPointPair& HSimpleAcousticPlane::SelectedHPPPair() const {
    static const HPointPair none;
    if (selectedPair_ < 0 || selectedPair_ >= static_cast<int>(pairs_.size())) return none;
    return pairs_[selectedPair_];
}

// Pairs compete by their two-edge attenuation at one fixed frequency and from the tire source, so
// the ranking does not depend on the height being calculated. The first point must lie nearer the
// source than the second.
float32 HSimpleAcousticPlane::RankPair(const HVGGroundPoint* first, const HVGGroundPoint* second) {
    const HSimpleGroundPointList& list = GetPointList();
    const HVGSourcePoint* source = list.GetSource();
    const HVGReceiverPoint* receiver = list.GetReceiver();
    if (!source || !receiver || !first || !second) return kHUndefined;
    return TwoEdgeAttenuation(source->GetTirePoint(), AcousticPointOf(*first, kTireSource),
                              AcousticPointOf(*second, kTireSource), receiver->GetReceiverPoint(),
                              AcousticSettings().PAIR_RANKING_FREQUENCY);
}

// Marks the points a string stretched over the profile would touch, by stepping from each one to
// the steepest slope ahead. From (0,0) with points (10,3), (20,4) and the receiver at (40,2), the
// slopes 0.3, 0.2 and 0.05 pick the first point; from there 0.1 beats -0.03 and picks the second;
// the receiver ends the walk.
int16 HSimpleAcousticPlane::FindHPPs(int16 h) {
    const HVGPointList& points = GetPointList().GetPoints();
    for (HVGGroundPoint* p : points) p->SetTopIsHPP(0);
    const int n = static_cast<int>(points.size());
    int current = n > 0 ? 0 : -1;
    while (current >= 0 && !points[current]->IsReceiver()) {
        const HPoint from = AcousticPointOf(*points[current], h);
        long double best = kHUndefined;
        int candidate = -1;
        for (int k = current + 1; k < n; ++k) {
            const long double slope = HSegment(from, AcousticPointOf(*points[k], h)).Slope();
            // The strict comparison keeps the nearest of several points on one straight line; the
            // next step then finds the following one, so each of them is marked.
            if (slope > best) {
                best = slope;
                candidate = k;
            }
        }
        // Happens when no point lies ahead, as in a list without a receiver; without this exit the
        // walk would never end.
        if (candidate < 0) break;
        if (!points[candidate]->IsReceiver()) points[candidate]->SetTopIsHPP(1);
        current = candidate;
    }
    // Collected in profile order rather than in order of rank, so the pairs built from this list
    // run from source to receiver as RankPair needs.
    hpps_.clear();
    for (HVGGroundPoint* p : points)
        if (p->GetTopIsHPP()) hpps_.push_back(p);
    hppCount_ = static_cast<int16>(hpps_.size());
    return 1;
}

// Lists each unordered pair once, earlier point first, and closes with an empty pair: four points
// A to D give AB, AC, AD, BC, BD, CD and the closing pair.
int16 HSimpleAcousticPlane::MakeHPPPairs() {
    pairs_.clear();
    pairs_.reserve(PairCount(hpps_.size()) + 1);
    for (std::size_t i = 0; i < hpps_.size(); ++i)
        for (std::size_t j = i + 1; j < hpps_.size(); ++j) pairs_.push_back({hpps_[i], hpps_[j]});
    pairs_.push_back(HPointPair{});
    return 1;
}

// Leaves pairs_ and selectedPair_ describing at most two points. With none, index 0 is the closing
// pair, so both members read as null; with one, the second member is null; from three on, the
// best-ranked pair wins.
int16 HSimpleAcousticPlane::SelectHPPs(int16 h) {
    FindHPPs(h);
    selectedPair_ = 0;
    pairs_.clear();
    if (hppCount_ == 1) {
        pairs_.push_back({hpps_[0], nullptr});
    } else if (hppCount_ == 2) {
        pairs_.push_back({hpps_[0], hpps_[1]});
    } else if (hppCount_ >= 3) {
        MakeHPPPairs();
        // Starting at zero means that when no pair attenuates at all the first one stays selected.
        // Equal values also keep the earlier pair, and the loop bound leaves out the closing pair.
        float32 best = 0.0f;
        for (std::size_t k = 0; k + 1 < pairs_.size(); ++k) {
            const float32 v = RankPair(pairs_[k].first, pairs_[k].second);
            if (v > best) {
                best = v;
                selectedPair_ = static_cast<int16>(k);
            }
        }
        return 1;
    }
    pairs_.push_back(HPointPair{});
    return 1;
}

// Touches the marks alone: hpps_ and hppCount_ keep the full set, and later steps still decide by
// that count.
void HSimpleAcousticPlane::ClearUnselectedHPPMarks() {
    const HPointPair& selected = SelectedHPPPair();
    for (HVGGroundPoint* p : hpps_)
        if (p != selected.first && p != selected.second) p->SetTopIsHPP(0);
}

int16 HSimpleAcousticPlane::KeepSelectedHPPs() {
    HSimpleGroundPointList& list = GetPointList();
    // Both the pair and the list are copies, because RemoveBarrier changes the list during the
    // loop. The removed points must outlive their removal, as ClearUnselectedHPPMarks still writes
    // to them afterwards.
    const HPointPair selected = SelectedHPPPair();
    const HVGPointList master = list.GetMaster();
    for (HVGGroundPoint* p : master) {
        const bool inPair = p == selected.first || p == selected.second;
        if (hppCount_ > 0 && p->IsBarrier() && !inPair)
            list.RemoveBarrier(p, 0);
        else if (IsZeroHeightObstacle(*p))
            list.RemoveBarrier(p, 0);
    }
    ClearUnselectedHPPMarks();
    return 1;
}

// ---- HSimpleNHPPAcousPlane

HSimpleNHPPAcousPlane::HSimpleNHPPAcousPlane(std::ostream* trace) : HSimpleAcousticPlane(trace) {
    ResetNHPP();
}

// Band 23 lies beyond kLastCalculatedBand, so without an NHPP the first pass covers the whole
// calculated range and the second is skipped.
void HSimpleNHPPAcousPlane::ResetNHPP() {
    nhpp_ = nullptr;
    criticalBand_ = 23;
    criticalFrequency_ = kBandNominalFrequency[23];
}

float32 HSimpleNHPPAcousPlane::NHPPThreshold() {
    const HAcousticSettings& s = AcousticSettings();
    return s.CRITIAL_FRESNEL_NUMBER * kSpeedOfSound / (2.0f * s.REFERENCE_FREQUENCY);
}

// The order counts: obstacles without height go before the thinning, the selection works on the
// thinned profile, and the removal of the other obstacles needs the selection. The tree fraction
// comes last because it is measured with the selected pair.
int16 HSimpleNHPPAcousPlane::Prepare(int16 h) {
    const HAcousticSettings& s = AcousticSettings();
    RemoveZeroHeightObstacles();
    GetPointList().Thin(s.MAX_SMOOTH_DISTANCE_DOWN, s.MAX_SMOOTH_DISTANCE_UP, -1, -1);
    vg_->ApplyGroundZones();
    GetPointList().Thin(s.MAX_SMOOTH_DISTANCE_DOWN, s.MAX_SMOOTH_DISTANCE_UP, -1, -1);
    SelectHPPsAndNHPP(h);
    KeepSelectedHPPs();

    const HSimpleGroundPointList& list = GetPointList();
    if (list.GetSource() && list.GetReceiver()) {
        const HPoint source = AcousticPointOf(*list.GetSource(), h);
        const HPoint receiver = AcousticPointOf(*list.GetReceiver(), h);
        const HPointPair& pair = SelectedHPPPair();
        // These are the ground positions, not the tops. With fewer than two selected points the
        // second pointer, or both, stay null.
        const HPoint* first = pair.first ? &pair.first->Position() : nullptr;
        const HPoint* second = pair.second ? &pair.second->Position() : nullptr;
        vg_->ComputeTreeZoneFraction(&source, &receiver, first, second);
    }
    return 1;
}

// An NHPP is sought when at most one HPP exists. Otherwise it is reset, so that the one found for
// an earlier height does not split the bands of this one.
int16 HSimpleNHPPAcousPlane::SelectHPPsAndNHPP(int16 h) {
    SelectHPPs(h);
    if (hppCount_ < 2)
        FindNHPP(h);
    else
        ResetNHPP();
    return 1;
}

// Finds the point strictly between s and e whose detour is shortest: the way over it minus the
// direct way. For ends (0,3) and (8,3) and a point at (4,0) the detour is 5 + 5 - 8 = 2. Buildings
// do not compete. With no candidate the result is null and the difference stays at 1e30.
HVGGroundPoint* HSimpleNHPPAcousPlane::SearchNHPP(int s, int e, int16 h,
                                                  float32& difference) const {
    const HVGPointList& points = vg_->GetPointList()->GetPoints();
    const HPoint a = points[s]->GetAcousticPoint(h);
    const HPoint b = points[e]->GetAcousticPoint(h);
    const float32 direct = HSegment(a, b).Length();
    float32 best = 1.0e30f;
    HVGGroundPoint* candidate = nullptr;
    for (int i = s + 1; i < e; ++i) {
        if (points[i]->IsBuilding()) continue;
        const HPoint p = points[i]->GetAcousticPoint(h);
        const float32 d = HSegment(a, p).Length() + HSegment(p, b).Length() - direct;
        if (d < best) {
            best = d;
            candidate = points[i];
        }
    }
    // Rounding can make the two parts come out a little shorter than the direct line, and a
    // negative difference would yield a negative critical frequency.
    difference = best < 0 ? 0.0f : best;
    return candidate;
}

// Returns 1 when a candidate was weighed, even if it was then turned down, 2 when there was none
// or no search was called for, and 3 when the profile does not fit the count. A caller must look
// at nhpp_, not at the result, to learn whether one is set.
int16 HSimpleNHPPAcousPlane::FindNHPP(int16 h) {
    // The number of path points expected: the HPPs plus source and receiver, so 2 without an HPP,
    // 3 with one, and 4 when there is nothing to search.
    const int k = std::min<int>(hppCount_, 2) + 2;
    ResetNHPP();
    if (k == 4) return 2;

    const HVGPointList& points = GetPointList().GetPoints();
    int recorded[3] = {-1, -1, -1};
    int count = 0;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        HVGGroundPoint* p = points[i];
        p->SetTopIsNHPP(0);
        if (p->GetTopIsHPP() || p->IsSource() || p->IsReceiver()) {
            // Three indices are enough for the search, but the count goes on, so that a surplus
            // shows up in the comparison below.
            if (count < 3) recorded[count] = i;
            ++count;
        }
    }
    if (count != k) AcousticWarning(nullptr, " HPP Count Missmatch ", kModule, 403);
    // Too few path points to search between: nothing the search could rely on.
    if (count < k) {
        AcousticWarning(nullptr, "  Unexpected number of HPPs. ", kModule, 499);
        ResetNHPP();
        return 3;
    }

    HVGGroundPoint* chosen = nullptr;
    float32 difference = 0;
    if (k == 2) {
        chosen = SearchNHPP(recorded[0], recorded[1], h, difference);
        if (!chosen) return 2;
    } else if (k == 3) {
        // One HPP splits the path into two spans, each with its own nearest candidate. If both
        // have one, each is ranked together with the HPP as a two-edge path, with the edges in
        // profile order: candidate then HPP on the source side, HPP then candidate on the receiver
        // side. A tie goes to the source side.
        float32 d1 = 0, d2 = 0;
        HVGGroundPoint* c1 = SearchNHPP(recorded[0], recorded[1], h, d1);
        HVGGroundPoint* c2 = SearchNHPP(recorded[1], recorded[2], h, d2);
        if (!c1 && !c2) return 2;
        if (c1 && c2) {
            const HSimpleGroundPointList& list = GetPointList();
            const HPoint source = AcousticPointOf(*points[recorded[0]], h);
            const HPoint hpp = AcousticPointOf(*points[recorded[1]], kTireSource);
            const HPoint receiver = list.GetReceiver() ? list.GetReceiver()->GetReceiverPoint()
                                                       : AcousticPointOf(*points[recorded[2]], h);
            const float32 f = AcousticSettings().PAIR_RANKING_FREQUENCY;
            const float32 v1 =
                TwoEdgeAttenuation(source, AcousticPointOf(*c1, kTireSource), hpp, receiver, f);
            const float32 v2 =
                TwoEdgeAttenuation(source, hpp, AcousticPointOf(*c2, kTireSource), receiver, f);
            if (v1 >= v2) {
                chosen = c1;
                difference = d1;
            } else {
                chosen = c2;
                difference = d2;
            }
        } else if (c1) {
            chosen = c1;
            difference = d1;
        } else {
            chosen = c2;
            difference = d2;
        }
    } else {
        AcousticWarning(nullptr, "  Unexpected number of HPPs. ", kModule, 499);
        ResetNHPP();
        return 3;
    }

    // A candidate this far from the sight line leaves the values of ResetNHPP in force, so the
    // calculation stays with a single pass.
    if (difference >= NHPPThreshold()) return 1;
    SetCriticalBand(difference);
    nhpp_ = chosen;
    nhpp_->SetTopIsNHPP(1);
    return 1;
}

// Turns a path difference into the frequency where it reaches the critical Fresnel number, f = N c
// / (2 d), and takes the first band at or above it. A critical frequency of 900 Hz gives band 13,
// the 1000 Hz band.
void HSimpleNHPPAcousPlane::SetCriticalBand(float32 delta) {
    // A vanishing difference would divide by zero; it is treated, like the marker -1, as having no
    // critical band within the calculated range.
    if (delta == -1.0f || (-kHNearZero < delta && delta < kHNearZero)) {
        criticalBand_ = 23;
        criticalFrequency_ = kBandNominalFrequency[23];
        return;
    }
    criticalFrequency_ = AcousticSettings().CRITIAL_FRESNEL_NUMBER * kSpeedOfSound / (delta * 2.0f);
    // Stands when no band up to 21 reaches the frequency. Like 23 it lies above
    // kLastCalculatedBand, so no second pass follows.
    criticalBand_ = 22;
    for (int b = 0; b <= 21; ++b) {
        if (kBandNominalFrequency[b] >= criticalFrequency_) {
            criticalBand_ = static_cast<int16>(b);
            break;
        }
    }
}

// Differs from the base version in walking the working list and in sparing the NHPP. With an HPP,
// unselected walls go while berms and reflective barriers stay; without one, each obstacle other
// than the NHPP goes. An obstacle without height goes in either case.
int16 HSimpleNHPPAcousPlane::KeepSelectedHPPs() {
    HSimpleGroundPointList& list = GetPointList();
    const HPointPair selected = SelectedHPPPair();
    const HVGPointList working = list.GetPoints();
    for (HVGGroundPoint* p : working) {
        const bool inPair = p == selected.first || p == selected.second;
        if (hppCount_ > 0 && p->IsBarrier() && !inPair && !p->GetTopIsNHPP())
            list.RemoveBarrier(p, 0);
        else if (IsZeroHeightObstacle(*p))
            list.RemoveBarrier(p, 0);
        else if (hppCount_ == 0 && !p->GetTopIsNHPP() && IsObstacle(*p))
            list.RemoveBarrier(p, 0);
    }
    ClearUnselectedHPPMarks();
    return 1;
}

int16 HSimpleNHPPAcousPlane::RemoveZeroHeightObstacles() {
    HSimpleGroundPointList& list = GetPointList();
    const HVGPointList working = list.GetPoints();
    for (HVGGroundPoint* p : working)
        if (IsZeroHeightObstacle(*p)) list.RemoveBarrier(p, 0);
    return 1;
}

// Calculates row h of the matrix from the prepared list. False means that the profile is invalid
// or lacks an end, and that neither the matrix nor the status was touched.
bool HSimpleNHPPAcousPlane::CalculateAttenuations(int16 h) {
    HSimpleGroundPointList& list = GetPointList();
    const int n = static_cast<int>(list.GetPoints().size());
    if (trace_) {
        *trace_ << " num_pts =  " << n << std::endl << " NHPP =  ";
        if (nhpp_)
            *trace_ << *nhpp_;
        else
            *trace_ << 0;
        *trace_ << std::endl;
    }
    if (vg_->GetStatus() != kGeometryValid || !list.GetSource() || !list.GetReceiver())
        return false;

    const HVGReflectiveBarrierPoint* reflecting = list.GetReflectingBarrier();
    if (reflecting && IsZeroHeightObstacle(*reflecting)) {
        // This fills the rows of every height, not just row h.
        FillAttenuations(kZeroHeightReflectorAttenuation);
        return true;
    }

    // The critical band splits the range: at 13 this pass is given bands 6 to 12, with the NHPP in
    // place, and the second 13 to 20 without it if it is a wall or reflective barrier. At 22 or 23
    // this pass does everything.
    CalculatePass(0, h, kFirstCalculatedBand, static_cast<int16>(criticalBand_ - 1), n);
    const bool secondPass = criticalBand_ <= kLastCalculatedBand && nhpp_;
    if (secondPass) CalculatePass(1, h, criticalBand_, kLastCalculatedBand, n);
    // With the critical band at 7 the first pass reads band 7 as the row held
    // it, and only the second pass writes it.
    NoteRowCalculated(h, criticalBand_ == 7, criticalBand_ != 7 || secondPass);

    status_ = kPlaneCalculated;
    if (trace_) *trace_ << "End HSimpleNHPPAcousPlane::CalculateAttenuations()" << std::endl;
    return true;
}

namespace {

// The settings and band tables a calculation reads, whole: padding that
// differs only costs the kept results, never takes a wrong one.
std::string PlaneEnvironment(const HBandTables& tables) {
    std::string bytes;
    HPlaneKeyWriter w(bytes);
    w.Add(AcousticSettings());
    w.Add(tables);
    return bytes;
}

// What the regression, the ray geometry, the lines of sight and the sum over
// the paths read of a profile point: its kind, place and acoustic points, its
// marks, the flow resistivities in force and a building row's gaps. What only
// the building and the preparation of a profile read (ignore states, road
// parts, sequence numbers, perturbation steps) stays out, so that a ray
// prepared alike in two leg pairs finds its row.
void AddPointToKey(HPlaneKeyWriter& w, const HVGGroundPoint& p) {
    w.Add(p.GetKind());
    w.Add(p.X());
    w.Add(p.Y());
    for (const int16 which : {kTireSource, kEngineSource, kStackSource, kBuildingTop}) {
        const HPoint a = p.GetAcousticPoint(which);
        w.Add(a.X());
        w.Add(a.Y());
    }
    w.Add(p.GetTopIsHPP());
    w.Add(p.GetTopIsNHPP());
    w.Add(p.GetImpedance().GetFlowResistivity());
    // The kind is written first, so the fields added for some kinds cannot be mistaken for the
    // start of the next point.
    if (p.IsBuilding()) w.Add(static_cast<const HVGBuildingPoint&>(p).GetGapFraction());
    if (p.IsBarrier() || p.IsReflectiveBarrier()) {
        const auto& b = static_cast<const HVGBarrierPoint&>(p);
        w.Add(b.GetRightFaceImpedance().GetFlowResistivity());
        w.Add(b.GetLeftFaceImpedance().GetFlowResistivity());
    }
}

}  // namespace

// Looks through the master list as well, because a point taken out of the working list during a
// pass could still carry its line there.
bool HSimpleNHPPAcousPlane::NoRegressionLines() const {
    const HSimpleGroundPointList& list = *vg_->GetPointList();
    for (const HVGPointList* points : {&list.GetPoints(), &list.GetMaster()})
        for (const HVGGroundPoint* p : *points)
            if (p->GetRegressionSegment()) return false;
    return true;
}

// Writes down what a calculation of row h would read. False means that the result must not be
// cached, and the key is then incomplete. It has to run before the calculation, which changes both
// the list and the row.
bool HSimpleNHPPAcousPlane::ResultKey(int16 h, std::string& key) const {
    const HSimpleGroundPointList& list = *vg_->GetPointList();
    const HVGPointList& points = list.GetPoints();
    key.clear();
    key.reserve(points.size() * 96 + 64);
    HPlaneKeyWriter w(key);
    w.Add(h);
    w.Add(points.size());
    w.Add(criticalBand_);
    w.Add(vg_->GetTreeZoneFraction());
    w.Add(list.IndexOf(list.GetSource()));
    w.Add(list.IndexOf(list.GetReceiver()));
    if (list.IndexOf(list.GetSource()) < 0 || list.IndexOf(list.GetReceiver()) < 0) return false;
    // The NHPP may have left the profile and still decide the second pass.
    w.Add(nhpp_ ? list.IndexOf(nhpp_) : int16{-2});
    for (const HVGGroundPoint* p : points) {
        // Profiles with a berm, or with a line left on a point from before, are calculated afresh
        // each time.
        if (p->IsBerm() || p->GetRegressionSegment()) return false;
        AddPointToKey(w, *p);
    }
    // With the critical band at 7 the low bands are filled from band 7 as the
    // row held it before: that value belongs to the key.
    if (nhpp_ && criticalBand_ == 7) w.Add(matrix_[h]);
    return true;
}

// Brings the plane to the state a real calculation would have left: warnings, working list, row,
// carry notes and status.
void HSimpleNHPPAcousPlane::TakeResult(int16 h, const HPlaneResult& result) {
    HAcousticWarningRecorder::Replay(result.warnings);
    // The second pass takes a wall or reflective barrier at the NHPP out of
    // the working list; the list is left as the calculation leaves it.
    if (criticalBand_ <= kLastCalculatedBand && nhpp_ &&
        (nhpp_->IsBarrier() || nhpp_->IsReflectiveBarrier()))
        GetPointList().RemoveBarrier(nhpp_, 0);
    std::memcpy(matrix_[h], result.row, sizeof result.row);
    // The kept row was calculated from the band 7 this row holds (it is part
    // of the key): a carried value counts as read just the same.
    NoteRowCalculated(h, criticalBand_ == 7, true);
    status_ = kPlaneCalculated;
}

bool HSimpleNHPPAcousPlane::CalculateAttenuations(int16 h, HPlaneResultCache* cache) {
    // With a trace running the calculation must really take place, since a row taken from the
    // cache would write nothing to it.
    if (!cache || !cache->Enabled() || trace_) return CalculateAttenuations(h);
    HSimpleGroundPointList& list = GetPointList();
    // The answers that calculate nothing come as always.
    if (vg_->GetStatus() != kGeometryValid || !list.GetSource() || !list.GetReceiver())
        return CalculateAttenuations(h);
    const HVGReflectiveBarrierPoint* reflecting = list.GetReflectingBarrier();
    if (reflecting && IsZeroHeightObstacle(*reflecting)) return CalculateAttenuations(h);

    std::string key;
    if (!ResultKey(h, key)) return CalculateAttenuations(h);
    // The key holds no settings or band tables, so the cache has to learn of them before it is
    // searched.
    cache->SetEnvironment(PlaneEnvironment(tables_));
    if (const HPlaneResult* kept = cache->Find(key)) {
        TakeResult(h, *kept);
        return true;
    }
    HPlaneResult result;
    bool calculated;
    {
        // Lives for the calculation alone, so that the warnings kept with the row are the ones
        // this calculation raised.
        HAcousticWarningRecorder recorder;
        calculated = CalculateAttenuations(h);
        result.warnings = recorder.TakeWarnings();
    }
    // A calculation that left a regression line behind left more than a row.
    if (calculated && NoRegressionLines()) {
        std::memcpy(result.row, matrix_[h], sizeof result.row);
        cache->Store(std::move(key), std::move(result));
    }
    return calculated;
}

// Calculates one range of bands into row h: picks the points, fits regression lines to them, hands
// the surviving lines to the sound level calculation and takes them off the points again. Both
// passes write to the same row, so the second adds its bands to those of the first.
void HSimpleNHPPAcousPlane::CalculatePass(int pass, int16 h, int16 first, int16 last, int n) {
    HSimpleGroundPointList& list = GetPointList();
    if (trace_) *trace_ << " Start of for loop. " << std::endl;
    // The high bands go round the NHPP: a wall or reflective barrier there leaves.
    if (pass == 1 && nhpp_ && (nhpp_->IsBarrier() || nhpp_->IsReflectiveBarrier()))
        list.RemoveBarrier(nhpp_, 0);

    // One point per position, except walls, which keep their place beside
    // the ground they stand on.
    std::vector<HVGGroundPoint*> entered;
    entered.reserve(n + 10);
    for (HVGGroundPoint* p : list.GetPoints()) {
        // Compared with the last point entered, not the last one seen: for a ground point, a wall
        // and another ground point all at x = 10, the first two enter and the third is passed
        // over.
        if (entered.empty() || p->X() != entered.back()->X() || p->IsBarrier()) {
            if (static_cast<int>(entered.size()) >= n)
                AcousticWarning(nullptr, " More points than expected. ", kModule, 258);
            p->DeleteRegressionSegment();
            if (trace_) *trace_ << *p << std::endl;
            entered.push_back(p);
        } else if (trace_) {
            *trace_ << "Overlapping points" << std::endl;
            *trace_ << "Current Point " << *p << std::endl;
            *trace_ << "Prev. Point " << *entered.back() << std::endl;
            if (nhpp_)
                *trace_ << "NHPP is " << *nhpp_ << std::endl;
            else
                *trace_ << "NHPP is NULL" << std::endl;
        }
    }
    if (static_cast<int>(entered.size()) > n)
        AcousticWarning(nullptr, " More points than expected. ", kModule, 279);

    // The list ends at the first null, so the last slot must stay empty; hence at most kParents -
    // 1 lines are copied into it.
    HRegressionLineSegment* parents[kParents] = {};
    if (trace_)
        *trace_ << " num_pts =  " << n << std::endl
                << " srcH " << h << " frange " << pass << std::endl;
    {
        HVGGroundRegression regression(entered.data(), static_cast<int16>(entered.size()), h,
                                       pass == 0 ? 1 : 0);
        // Each line with the point that carries it: a later line hung on the
        // same point replaces (and destroys) the earlier one.
        std::vector<std::pair<HRegressionLineSegment*, HVGGroundPoint*>> lines;
        regression.FirstPair();
        while (regression.RegressCurrent() != -1) {
            HRegressionLineSegment* a = nullptr;
            HRegressionLineSegment* b = nullptr;
            regression.BuildSegments(a, b);
            for (HRegressionLineSegment* s : {a, b})
                if (s) lines.emplace_back(s, s->GetParent());
            regression.NextPair();
        }
        std::vector<HRegressionLineSegment*> kept;
        for (const auto& [line, carrier] : lines) {
            // A line replaced on its point may already be destroyed, so its pointer is compared
            // but never followed; the carrier was noted while the line was still alive.
            if (!carrier || carrier->GetRegressionSegment() != line) continue;
            // A replacement may sit where the replaced line was: the later one counts.
            kept.erase(std::remove(kept.begin(), kept.end(), line), kept.end());
            kept.push_back(line);
        }
        for (int i = 0; i < static_cast<int>(kept.size()) && i < kParents - 1; ++i)
            parents[i] = kept[i];
    }
    if (trace_) {
        for (int i = 0; parents[i]; ++i) {
            *trace_ << " i " << i << " " << *parents[i] << std::endl << "parent ";
            if (parents[i]->GetParent())
                *trace_ << *parents[i]->GetParent();
            else
                *trace_ << 0;
            *trace_ << std::endl;
        }
    }

    const HPoint source = AcousticPointOf(*list.GetSource(), h);
    const HPoint receiver = AcousticPointOf(*list.GetReceiver(), h);
    {
        SoundPressureLevel level(parents, source, receiver, list.GetReceiver(), trace_,
                                 vg_->GetTreeZoneFraction(), tables_);
        if (trace_) *trace_ << " After creation of receiverlvl " << std::endl;
        level.SetSource(source);
        level.CalculateSoundPressureLevel(matrix_[h], first, last);
        if (trace_)
            *trace_ << (pass == 0 ? " After CalculateSoundPressureLevel (Low)"
                                  : " After CalculateSoundPressureLevel (High)")
                    << std::endl;
    }
    // The points own their lines, so each is deleted through its point. This has to wait until the
    // level object above, which was given these pointers, is gone.
    for (HRegressionLineSegment*& s : parents) {
        if (s && s->GetParent()) s->GetParent()->DeleteRegressionSegment();
        s = nullptr;
    }
    if (trace_) *trace_ << " End of for loop. " << std::endl;
}

// ---- HSimpleAcousticDesignPlane

HSimpleAcousticDesignPlane::HSimpleAcousticDesignPlane(std::ostream* trace)
    : HSimpleNHPPAcousPlane(trace) {
    perturbablePairs_.push_back(HPointPair{});
}

// The collected pointers refer to points of the working list and must be collected again after
// that list is rebuilt.
int16 HSimpleAcousticDesignPlane::CollectPerturbableBarriers() {
    perturbables_.clear();
    for (HVGGroundPoint* p : GetPointList().GetPoints()) {
        if (!IsObstacle(*p)) continue;
        if (static_cast<HVGBarrierPoint*>(p)->IsPerturbable()) perturbables_.push_back(p);
    }
    perturbableCount_ = static_cast<int16>(perturbables_.size());
    return 1;
}

// Same form as MakeHPPPairs, with the one-barrier case added: a lone barrier is paired with null.
// The closing empty pair ends the loop in SelectPerturbablePair.
int16 HSimpleAcousticDesignPlane::MakePerturbablePairs() {
    perturbablePairs_.clear();
    const std::size_t n = perturbables_.size();
    if (n == 2) {
        perturbablePairs_.push_back({perturbables_[0], perturbables_[1]});
    } else if (n == 1) {
        perturbablePairs_.push_back({perturbables_[0], nullptr});
    } else if (n >= 3) {
        perturbablePairs_.reserve(PairCount(n) + 1);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (perturbables_[i] && perturbables_[j])
                    perturbablePairs_.push_back({perturbables_[i], perturbables_[j]});
    }
    perturbablePairs_.push_back(HPointPair{});
    return 1;
}

int16 HSimpleAcousticDesignPlane::SelectPerturbablePair() {
    selectedPerturbable_ = 0;
    if (vg_->GetStatus() != kGeometryValid) return 0;
    CollectPerturbableBarriers();
    MakePerturbablePairs();
    // With up to two barriers there is at most one real pair, so index 0 is already right and
    // nothing needs ranking.
    if (perturbableCount_ < 3) return 1;
    float32 best = 0.0f;
    for (std::size_t k = 0; perturbablePairs_[k].first; ++k) {
        const float32 v = RankPair(perturbablePairs_[k].first, perturbablePairs_[k].second);
        if (v > best) {
            best = v;
            selectedPerturbable_ = static_cast<int16>(k);
        }
    }
    return 1;
}

// Null when there is nothing but the closing pair. An index beyond the real pairs falls back to
// the first, which matters when the index was set from the other leg.
const HPointPair* HSimpleAcousticDesignPlane::SelectedPerturbablePair() const {
    const int real = static_cast<int>(perturbablePairs_.size()) - 1;  // without the closing pair
    if (real <= 0) return nullptr;
    if (selectedPerturbable_ >= 0 && selectedPerturbable_ < real)
        return &perturbablePairs_[selectedPerturbable_];
    return &perturbablePairs_[0];
}

HVGGroundPoint* HSimpleAcousticDesignPlane::GetPairFirst() const {
    const HPointPair* pair = SelectedPerturbablePair();
    return pair ? pair->first : nullptr;
}

HVGGroundPoint* HSimpleAcousticDesignPlane::GetPairSecond() const {
    const HPointPair* pair = SelectedPerturbablePair();
    return pair ? pair->second : nullptr;
}

int16 HSimpleAcousticDesignPlane::DropUnselectedPerturbables() {
    HSimpleGroundPointList& list = GetPointList();
    // Read before anything is removed, because both come from the pair list that is rebuilt below.
    HVGGroundPoint* first = GetPairFirst();
    HVGGroundPoint* second = GetPairSecond();
    for (HVGGroundPoint*& p : perturbables_) {
        if (!p || p == first || p == second) continue;
        list.RemoveBarrier(p, 1);
        p = nullptr;
    }
    // The pairs referred to the points just destroyed.
    perturbables_.erase(std::remove(perturbables_.begin(), perturbables_.end(), nullptr),
                        perturbables_.end());
    perturbableCount_ = static_cast<int16>(perturbables_.size());
    perturbablePairs_.clear();
    // The kept pair moves to index 0, so GetPairFirst and GetPairSecond give the same answers
    // after the removal as before it.
    perturbablePairs_.push_back({first, second});
    perturbablePairs_.push_back(HPointPair{});
    selectedPerturbable_ = 0;
    list.Commit();
    return 1;
}

// ---- HSimpleAcoustic3DDesignTriangle

HSimpleAcoustic3DDesignTriangle::HSimpleAcoustic3DDesignTriangle(std::ostream* trace) {
    left_ = std::make_unique<HSimpleAcousticDesignPlane>(trace);
    right_ = std::make_unique<HSimpleAcousticDesignPlane>(trace);
}

HSimpleAcoustic3DDesignTriangle::~HSimpleAcoustic3DDesignTriangle() {
    left_.reset();
    right_.reset();
}

// Index 0 is the right leg and 1 the left; GetCarry hands its values back in the same order.
void HSimpleAcoustic3DDesignTriangle::StartCarry(const float32 (&band7)[2][kSourceHeights]) {
    right_->StartCarry(band7[0]);
    left_->StartCarry(band7[1]);
}

HSimpleAcoustic3DDesignTriangle::Carry HSimpleAcoustic3DDesignTriangle::GetCarry() const {
    Carry carry;
    right_->CarriedBand7(carry.band7[0]);
    left_->CarriedBand7(carry.band7[1]);
    carry.unwritten[0] = right_->UnwrittenRows();
    carry.unwritten[1] = left_->UnwrittenRows();
    carry.read = right_->ReadCarried() || left_->ReadCarried();
    return carry;
}

// A null leg makes that plane build its geometry without a package view.
void HSimpleAcoustic3DDesignTriangle::UseLegsStep(HPackageView* right, HPackageView* left) {
    cache_.NextGeneration();
    right_->BuildGeometry(right);
    left_->BuildGeometry(left);
}

void HSimpleAcoustic3DDesignTriangle::ResetStep() {
    right_->ResetWorkingList();
    left_->ResetWorkingList();
}

// For each height both legs start again from their restored lists, and the third matrix receives
// the plain mean of the two: 10 on the right and 14 on the left give 12. A leg without a result
// enters the mean with kUnusableAttenuation.
void HSimpleAcoustic3DDesignTriangle::CalcAttenuationsStep() {
    HAttenuationMatrix& average = matrices_[2];
    for (int16 h = 0; h < kSourceHeights; ++h) {
        ResetStep();
        right_->Prepare(h);
        const HAttenuationMatrix* r =
            right_->CalculateAttenuations(h, &cache_) ? right_->GetAttenuations() : nullptr;
        right_->BetweenPlanes();
        left_->Prepare(h);
        const HAttenuationMatrix* l =
            left_->CalculateAttenuations(h, &cache_) ? left_->GetAttenuations() : nullptr;
        for (int b = 0; b < kNumBands; ++b) {
            // A plane that calculated nothing counts as unusable, never with
            // what it held from before.
            const float32 rv = r ? (*r)[h][b] : kUnusableAttenuation;
            const float32 lv = l ? (*l)[h][b] : kUnusableAttenuation;
            average[h][b] = static_cast<float32>((rv + lv) / 2.0);
        }
    }
}

// Returns 9 for an unusable right leg, 10 for the left and 0 for neither. If the right one fails,
// the left is not asked and its stored status stays as it was.
int16 HSimpleAcoustic3DDesignTriangle::CheckStatusStep() {
    if (right_->GetStatus() == kPlaneUnusable) return 9;
    if (left_->GetStatus() == kPlaneUnusable) return 10;
    return 0;
}

// The right leg ranks its pairs and the left takes over the index, so that both keep the same
// barriers. With four barriers A to D, index 3 means BC on either side, provided both legs list
// them in the same order.
void HSimpleAcoustic3DDesignTriangle::SelectPerturbablesStep() {
    right_->SelectPerturbablePair();
    left_->CollectPerturbableBarriers();
    left_->MakePerturbablePairs();
    // Must come before the right leg drops its barriers, since that sets its selected index back
    // to 0.
    left_->SetSelectedPair(right_->GetSelectedPair());
    right_->DropUnselectedPerturbables();
    left_->DropUnselectedPerturbables();
}

}  // namespace vek
