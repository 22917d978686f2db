/*
 * Computes a contour value by moving one working point and summing sound energy over everything
 * that reaches it. CalculateAt nests three lists: the segments with their energies, the legs of
 * each segment, and the intersection packages of each leg, where a package and its successor bound
 * one wedge. Each wedge passes through Accumulate and WedgeEnergy into running sums, which
 * GetLevel turns into decibels at the end. Derived calculators change only the sums and the final
 * level, not the walk. The lists, the noise manager and the abort and continuation flags are
 * shared state, so one calculator handles one point at a time.
 */
#include "contour/contcalc.h"

#include <cmath>
#include <functional>

#include "calcsnd/calcsnd.h"
#include "calcsnd/emit.h"
#include "calcsnd/results.h"
#include "nobject/prefer.h"
#include "platform/db/dberror.h"

namespace vek {

namespace {

constexpr const char* kModule = "CONTOUR";
// Returned when a wedge's energy came out negative. A list that fails makes CalculateAt return 0
// instead.
constexpr float kNoLevel = -10000.0f;

// A list that stopped on a failure rather than at its end: shown, and true.
bool ReportListError(TWindow* window, int16 st, int line) {
    // kEndOfSet is how a walk normally finishes, so it is no error. The caller passes its own
    // __LINE__ so that the message points to the failing step.
    if (st == PtOK || st == kEndOfSet) return false;
    ReportDBError(window, st, kModule, line);
    return true;
}

// The calculation's run-time objects at the end of every segment and point;
// a failure is shown and the calculation goes on.
void DropRunTimeObjects(PtBase* db, int line) {
    if (const int16 st = DeleteRunTimeObjects(db); st != PtOK)
        ReportDBError(nullptr, st, kModule, line);
}

// Adds a hold before the pointer is put into a PtHolder. Null passes through and stands for no
// design.
FBarrierDesign* Held(FBarrierDesign* design) {
    if (design) design->Hold();
    return design;
}

}  // namespace

// Members are initialised in the order the class declares them, so making_ puts the context in
// force before the lists and the noise manager are built. Moving making_ further down in the class
// would build them without it. The run is dereferenced here and must not be null.
SoundLevelCalculator::SoundLevelCalculator(FRun* run, float gridHeight, FBarrierDesign* firstDesign,
                                           FPreferences* preferences, FCalcContext& context,
                                           TWindow* window)
    : context_(context),
      making_(std::in_place, context),
      texts_(&ApplicationModule(), 100),
      run_(run),
      db_(run->GetDatabase()),
      window_(window),
      energies_(run, &texts_, 0),
      legs_(db_, window, &texts_),
      packages_(run, &texts_, window),
      noise_(run),
      firstDesign_(Held(firstDesign)) {
    engine_ = CreateAcousticTriangle(window, preferences, nullptr, context.useTracingEngine);
    receiver_ = new FContourReceiver;
    receiver_->height_.SetValue(gridHeight);
    point_ = new FContourPoint;
    // Receiver and point both join the database before the point is appended, and the point is
    // stored ahead of the receiver that lists it. A failure in any of these steps is shown, and
    // construction continues.
    if (const int16 st = receiver_->Assign(db_); st != PtOK)
        ReportDBError(window, st, kModule, __LINE__);
    if (const int16 st = point_->Assign(db_); st != PtOK)
        ReportDBError(window, st, kModule, __LINE__);
    if (const int16 st = receiver_->points_.Append(point_); st != PtOK)
        ReportDBError(window, st, kModule, __LINE__);
    if (const int16 st = point_->Store(); st != PtOK) ReportDBError(window, st, kModule, __LINE__);
    if (const int16 st = receiver_->Store(); st != PtOK)
        ReportDBError(window, st, kModule, __LINE__);
    LoadUserDefinedVehicles(context, run);
    // Ends the scope opened by the initialiser list; CalculateAt and the destructor each open
    // their own.
    making_.reset();
}

// The noise manager and the energy list are emptied in the body because the members' own
// destructors run after inForce has ended.
SoundLevelCalculator::~SoundLevelCalculator() {
    FCalcContextScope inForce(context_);
    noise_.Reset();
    energies_.Clear();
    if (point_) {
        // Delete comes before Release, since the pointer must not be used once this calculator's
        // hold is given up.
        point_->Delete();
        point_->Release();
    }
    if (receiver_) {
        receiver_->Delete();
        receiver_->Release();
    }
    DropRunTimeObjects(db_, __LINE__);
}

// Heights have to be set before UseLegs hands the packages to the engine. The engine then fills
// the noise manager's attenuations, from which TotalEnergy forms the result. Either package may be
// null.
double SoundLevelCalculator::WedgeEnergy(FIntersectPackage* current, FIntersectPackage* next,
                                         FBarrierDesign* design) {
    // Without a design the barriers keep their input heights, which
    // ComputeIntersectHeights gave them (SetDesignBarrierHeights would take
    // every perturbable one down to the ground).
    if (design && current) SetDesignBarrierHeights(current->intersects, design);
    if (design && next) SetDesignBarrierHeights(next->intersects, design);
    const float32 angle = packages_.SubtendedAngle(*point_);
    // continuation_ is 0 for the first wedge of a leg and 1 for the calls after it; CalculateAt
    // clears it again for the next leg.
    engine_->UseLegs(current, next, angle, noise_.GetStackFlag(), continuation_);
    continuation_ = 1;
    noise_.attenuationStatus_ = engine_->CalcAttenuations(noise_.attenuation_);
    const double e = noise_.TotalEnergy();
    // A negative energy signals failure, not a small contribution: the flag keeps it out of the
    // sums and ends the walk.
    if (e < 0) abort_ = 1;
    return e;
}

void SoundLevelCalculator::Accumulate(FIntersectPackage* current, FIntersectPackage* next) {
    const double e = WedgeEnergy(current, next, firstDesign_.get());
    if (!abort_) AddClamped(firstSum_, e);
}

// The test avoids the logarithm of zero, so a point without energy gets level 0. A sum of
// 1,000,000 gives 60.
float SoundLevelCalculator::GetLevel() const {
    return firstSum_ <= 0 ? 0.0f : static_cast<float>(10 * std::log10(firstSum_));
}

float SoundLevelCalculator::CalculateAt(double x, double y, double z, FProgressDialog* progress) {
    if (!engine_) return 0;
    FCalcContextScope inForce(context_);
    // The energy list and the zone scan both work from this point, so the coordinates must be in
    // place before either runs.
    point_->x_.SetValue(static_cast<float32>(x));
    point_->y_.SetValue(static_cast<float32>(y));
    point_->z_.SetValue(static_cast<float32>(z));
    // Virtual, so a calculator with two sums clears both. Without it the energy of the preceding
    // grid point would carry over.
    Reset();
    abort_ = 0;

    FReceiverZones zones;
    std::function<void(const char*)> scanning;
    if (progress) scanning = [progress](const char* text) { progress->SetLine2Text(text); };
    // Scanned once per point; the ground and tree zones found here serve the legs of all its
    // segments.
    zones.Scan(db_, point_, scanning);
    if (progress) progress->LoadLine2Text(26004);
    if (ReportListError(window_, energies_.Compute(receiver_), __LINE__)) return 0;
    energies_.First();
    while (energies_.GetStatus() == PtOK && energies_.GetCurrent()) {
        FSegment* segment = energies_.GetCurrentSegment();
        // Loads the segment into the noise manager, which the emission and energy steps of its
        // wedges then draw on.
        segment->AddToNoiseManager(&noise_);
        noise_.receiverFactor_ = 1.0;  // the working receiver has no adjustments
        if (progress) progress->LoadLine2Text(26005);
        DropRunTimeObjects(db_, __LINE__);
        legs_.Build(receiver_, segment, zones.ground.get(), zones.groundStatus, zones.tree.get(),
                    zones.treeStatus);
        legs_.First();
        while (legs_.GetStatus() == PtOK) {
            if (progress) progress->LoadLine2Text(26007);
            packages_.Build(receiver_, segment, &legs_);
            packages_.First();
            continuation_ = 0;
            while (packages_.GetStatus() == PtOK) {
                FIntersectPackage* current = packages_.GetCurrent();
                FIntersectPackage* next = packages_.GetNext();
                // The two fractions mark the part of the segment this wedge covers; emissions and
                // the geometry factor are both taken for that part alone.
                const float32 f1 = packages_.CurrentFraction();
                const float32 f2 = packages_.NextFraction();
                noise_.ComputeEmissions(f1, f2);
                noise_.geometryFactor_ = SegmentPortionFactor(*segment, *point_, f1, f2);
                // Worked out anew for each wedge, because a design applied in WedgeEnergy changes
                // the heights held in the packages.
                ComputeIntersectHeights(current ? &current->intersects : nullptr);
                ComputeIntersectHeights(next ? &next->intersects : nullptr);
                // Barriers without perturbation steps keep their input heights in any design.
                packages_.MarkPerturbableBarriers();
                Accumulate(current, next);
                // An abort leaves the loops one at a time instead of returning, so packages, legs
                // and zones are still cleared before -10000 is returned.
                if (abort_) break;
                packages_.Next();
            }
            if (ReportListError(window_, packages_.GetStatus(), __LINE__)) return 0;
            packages_.Clear();
            if (abort_) break;
            legs_.Next();
        }
        if (ReportListError(window_, legs_.GetStatus(), __LINE__)) return 0;
        legs_.Clear();
        if (abort_) break;
        // No used energy is handed back: every segment is taken, down the list.
        energies_.Next(0.0f);
    }
    if (ReportListError(window_, energies_.GetStatus(), __LINE__)) return 0;
    zones.Reset();
    DropRunTimeObjects(db_, __LINE__);
    return abort_ ? kNoLevel : GetLevel();
}

DoubleCalculator::DoubleCalculator(FRun* run, float gridHeight, FBarrierDesign* firstDesign,
                                   FBarrierDesign* secondDesign, FPreferences* preferences,
                                   FCalcContext& context, TWindow* window)
    : SoundLevelCalculator(run, gridHeight, firstDesign, preferences, context, window),
      secondDesign_(Held(secondDesign)) {}

// The order matters when the first design is null: that pass relies on the input heights, which
// the second pass overwrites in the same packages. After an abort in the first pass the second is
// skipped.
void DoubleCalculator::Accumulate(FIntersectPackage* current, FIntersectPackage* next) {
    SoundLevelCalculator::Accumulate(current, next);
    if (abort_) return;
    const double e = WedgeEnergy(current, next, secondDesign_.get());
    if (!abort_) AddClamped(secondSum_, e);
}

std::unique_ptr<SoundLevelCalculator> MakeContourCalculator(int16 kind, FRun* run, float gridHeight,
                                                            FBarrierDesign* firstDesign,
                                                            FBarrierDesign* secondDesign,
                                                            FPreferences* preferences,
                                                            FCalcContext& context,
                                                            TWindow* window) {
    // Kinds 0 and 1 ignore secondDesign. For kind 1, NoiseReductionCalculator passes firstDesign
    // on as the second design of its base and null as the first, so the result is positive where
    // the barriers help. Any other kind gives the level difference.
    if (kind == 0)
        return std::make_unique<SoundLevelCalculator>(run, gridHeight, firstDesign, preferences,
                                                      context, window);
    if (kind == 1)
        return std::make_unique<NoiseReductionCalculator>(run, gridHeight, firstDesign, preferences,
                                                          context, window);
    return std::make_unique<LevelDiffCalculator>(run, gridHeight, firstDesign, secondDesign,
                                                 preferences, context, window);
}

// Sums of 10,000,000 and 1,000,000 give 70 - 60 = 10. An empty second sum subtracts nothing,
// matching the level 0 that the base gives for no energy.
float DoubleCalculator::GetLevel() const {
    float level = SoundLevelCalculator::GetLevel();
    if (secondSum_ > 0) level -= static_cast<float>(10 * std::log10(secondSum_));
    return level;
}

}  // namespace vek
