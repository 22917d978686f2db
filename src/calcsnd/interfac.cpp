/*
 * Routes the calculation's acoustic calls to whichever of two objects the constructor made, the
 * engine or the substitute, and to neither when construction failed. CreateAcousticTriangle turns
 * that empty case into a message and a null result. A caller hands over a pair of rays with
 * UseLegs, then asks for attenuations or for barriers to perturb; the substitute answers from the
 * right ray's crossings alone. Its SelectPerturbableBarriers must run before
 * SetSelectedPerturbableBarriers, which compares against the points the former stored.
 */
#include "calcsnd/interfac.h"

#include <new>
#include <ostream>

#include "acoustics/vekatri.h"
#include "calcsnd/intersct.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

constexpr const char* kModule = "INTERFAC";
constexpr uint32 kNoEngine = 26112;
// The substitute's rule: the barrier height at which nothing is left.
constexpr double kDummyFullHeight = 20.0;  // feet

}  // namespace

// --- ZORDummyTriangle -------------------------------------------------------------

ZORDummyTriangle::ZORDummyTriangle(std::ostream* trace) : trace_(trace) {
    Trace("ZORAcousticTriangle constructed");
}

ZORDummyTriangle::~ZORDummyTriangle() {
    // All three entries go, though a selection fills two at most; a null entry is skipped.
    ReleaseSelected(3);
    if (rightLeg_) rightLeg_->Release();
    if (leftLeg_) leftLeg_->Release();
}

void ZORDummyTriangle::Trace(const char* line) {
    // The flush after the line keeps the trace complete up to the last call if the run stops
    // abruptly. A null stream turns tracing off.
    if (trace_) *trace_ << line << std::endl;
}

void ZORDummyTriangle::ReleaseSelected(int count) {
    for (int i = 0; i < count; ++i) {
        if (selected_[i]) selected_[i]->Release();
        selected_[i] = nullptr;
    }
}

void ZORDummyTriangle::UseLegs(FIntersectPackage* right, FIntersectPackage* left) {
    Trace("UseLegs()");
    // Hold the new ones first: the same package may come again.
    if (right) right->Hold();
    if (left) left->Hold();
    // When a caller moves on by one ray, the former left leg comes back as the right one. If this
    // object had its only hold, the count goes 1, 2, 1 and does not touch zero.
    if (rightLeg_) rightLeg_->Release();
    if (leftLeg_) leftLeg_->Release();
    rightLeg_ = right;
    leftLeg_ = left;
}

int16 ZORDummyTriangle::CalcAttenuations(ZORAttenuationMatrix matrix) {
    Trace("CalcAttenuations()");
    double fraction = 1.0;
    if (rightLeg_) {
        FIntersectIndirectLSet& list = rightLeg_->intersects;
        FIntersect* x = nullptr;
        // The first Get starts at entry 0 and later ones step on from the list's own position, so
        // nothing in the loop may move that position.
        int16 st = list.Get(x, 0, PtSTART);
        for (; st == PtOK; st = list.Get(x, 1, PtCURRENT)) {
            PtHolder<FIntersect> hold(x);
            const FSegment* segment = x->GetSegment();
            if (!segment || segment->GetOwnerType() != kTypeBarrier) continue;
            // A top of 112 over ground at 100 is a height of 12, which leaves 1 - 12 / 20 = 0.4.
            const double height = static_cast<double>(x->topHeight_) - x->groundElevation_;
            fraction = (1.0 - height / kDummyFullHeight) * fraction;
            if (trace_)
                *trace_ << " - height = " << height << "  fraction-> " << fraction << std::endl;
            // Leaving here keeps st at PtOK, so the check below does not take the early stop for
            // an error.
            break;
        }
        if (st != PtOK && st != kEndOfSet) ReportDBError(nullptr, st, kModule, __LINE__);
    }
    for (int h = 0; h < kSourceHeights; ++h)
        for (int b = 0; b < kNumBands; ++b) matrix[h][b] = static_cast<float32>(fraction);
    return 0;
}

FPoint* const* ZORDummyTriangle::SelectPerturbableBarriers() {
    Trace("SelectPerturbableBarriers()");
    // The third entry is never filled, so clearing two is enough and the closing null stays in
    // place.
    ReleaseSelected(2);
    if (rightLeg_) {
        FIntersectIndirectLSet& list = rightLeg_->intersects;
        int count = 0;
        FIntersect* x = nullptr;
        int16 st = list.Get(x, 0, PtSTART);
        for (; st == PtOK; st = list.Get(x, 1, PtCURRENT)) {
            PtHolder<FIntersect> hold(x);
            const FSegment* segment = x->GetSegment();
            // The perturbable bit must be set beforehand, as
            // CalcIntersects::MarkBarrierIntersections does; without it nothing is selected.
            if (!(x->flags_ & kIntersectPerturbable) || !segment || !segment->GetStart()) continue;
            selected_[count] = segment->GetStart();
            selected_[count]->Hold();
            if (++count == 2) break;
        }
        if (st != PtOK && st != kEndOfSet) ReportDBError(nullptr, st, kModule, __LINE__);
    }
    // The array belongs to this object: the next selection overwrites it and drops its holds, so a
    // caller that keeps a point longer must hold it.
    return selected_;
}

int16 ZORDummyTriangle::SetSelectedPerturbableBarriers() {
    Trace("SetSelectedPerturbableBarriers()");
    if (!rightLeg_) return 0;
    FIntersectIndirectLSet& list = rightLeg_->intersects;
    FIntersect* x = nullptr;
    int16 st = list.Get(x, 0, PtSTART);
    for (; st == PtOK; st = list.Get(x, 1, PtCURRENT)) {
        PtHolder<FIntersect> hold(x);
        if (!(x->flags_ & kIntersectPerturbable)) continue;
        const FSegment* segment = x->GetSegment();
        const FPoint* start = segment ? segment->GetStart() : nullptr;
        // A top equal to the ground is a height of 0, so a later CalcAttenuations multiplies by 1
        // for this crossing.
        if (!SameObject(start, selected_[0]) && !SameObject(start, selected_[1]))
            x->topHeight_ = x->groundElevation_;
        break;
    }
    if (st != PtOK && st != kEndOfSet) ReportDBError(nullptr, st, kModule, __LINE__);
    return 0;
}

int16 ZORDummyTriangle::SetAllPerturbableBarriers() {
    Trace("SetAllPerturbableBarriers()");
    return 0;
}

// --- ZORAcousticTriangle -------------------------------------------------------------

ZORAcousticTriangle::ZORAcousticTriangle(FPreferences* preferences, std::ostream* trace,
                                         int16 useDummy) {
    // Nothing thrown while the engine builds its tables gets past here: an
    // interface that could not be made is empty.
    try {
        // The substitute wins whenever it is asked for, with or without preferences. If its
        // allocation fails, the pointer is simply null, which IsReady reports as empty.
        if (useDummy != 0)
            dummy_.reset(new (std::nothrow) ZORDummyTriangle(trace));
        else if (preferences)
            engine_ = std::make_unique<HVEKAcousticTriangle>(*preferences, trace);
    } catch (...) {
        engine_.reset();
        dummy_.reset();
    }
}

// Defined here because the header only declares HVEKAcousticTriangle, and unique_ptr needs the
// full type to delete it.
ZORAcousticTriangle::~ZORAcousticTriangle() = default;

void ZORAcousticTriangle::UseLegs(FIntersectPackage* right, FIntersectPackage* left,
                                  float32 subtendedAngle, int16 stack, int16 continuation) {
    if (engine_)
        engine_->UseLegs(right, left, subtendedAngle, stack, continuation);
    else if (dummy_)
        dummy_->UseLegs(right, left);
}

int16 ZORAcousticTriangle::CalcAttenuations(ZORAttenuationMatrix matrix) {
    // An empty interface also returns 0 but leaves the matrix as the caller had it, so a 0 alone
    // does not show that cells were written.
    if (engine_) return engine_->CalcAttenuations(matrix);
    if (dummy_) return dummy_->CalcAttenuations(matrix);
    return 0;
}

FPoint* const* ZORAcousticTriangle::SelectPerturbableBarriers() {
    if (engine_) return engine_->SelectPerturbableBarriers();
    if (dummy_) return dummy_->SelectPerturbableBarriers();
    return nullptr;
}

int16 ZORAcousticTriangle::SetSelectedPerturbableBarriers() {
    if (engine_) return engine_->SetSelectedPerturbableBarriers();
    if (dummy_) return dummy_->SetSelectedPerturbableBarriers();
    return 0;
}

int16 ZORAcousticTriangle::SetAllPerturbableBarriers() {
    if (engine_) return engine_->SetAllPerturbableBarriers();
    if (dummy_) return dummy_->SetAllPerturbableBarriers();
    return 0;
}

int16 ZORAcousticTriangle::CheckStatus() {
    if (engine_) return engine_->CheckStatus();
    if (dummy_) return dummy_->CheckStatus();
    return 0;
}

std::unique_ptr<ZORAcousticTriangle> CreateAcousticTriangle(TWindow* owner,
                                                            FPreferences* preferences,
                                                            std::ostream* trace, int16 useDummy) {
    // Lack of memory gives null here instead of an exception, and so ends in the same message as
    // an engine that could not be made.
    std::unique_ptr<ZORAcousticTriangle> triangle(
        new (std::nothrow) ZORAcousticTriangle(preferences, trace, useDummy));
    if (triangle && triangle->IsReady()) return triangle;
    MessageBox(owner, ApplicationText(kNoEngine), "Calc break", MB_OK | MB_ICONSTOP);
    return nullptr;
}

const char* GetAcousticsEngineVersion() { return "2.3"; }

void ZORAcousticTriangle::StartCarry(const float32 (&band7)[2][kSourceHeights]) {
    if (engine_) engine_->StartCarry(band7);
}

ZORAcousticTriangle::Carry ZORAcousticTriangle::GetCarry() const {
    // Without an engine the caller gets a value-initialized Carry.
    return engine_ ? engine_->GetCarry() : Carry{};
}

}  // namespace vek
