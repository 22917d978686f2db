// interfac.h — the calculation's one way to the acoustics engine: for each
// pair of rays of a wedge, the attenuation of every source height and band,
// and the choice of the barriers whose heights are perturbed. Behind it stands
// the engine, or a substitute that only traces its calls and applies one crude
// barrier fraction, so that the calculation can be exercised without the engine.
#pragma once
#include <iosfwd>
#include <memory>

#include "acoustics/acbands.h"
#include "acoustics/acdplane.h"
#include "platform/core/types.h"

namespace vek {

class FIntersectPackage;
class FPoint;
class FPreferences;
class HVEKAcousticTriangle;

// The attenuation matrix: energy ratios [source height: tire, engine, exhaust
// stack][one-third-octave band, 50 Hz to 10000 Hz]; 1 is no attenuation.
using ZORAttenuationMatrix = float32[kSourceHeights][kNumBands];

// The substitute: each call is written to the trace stream (with an end of
// line and a flush); the matrix gets one fraction for the first barrier the
// right ray crosses, 1 - (top - ground) / 20 ft.
class ZORDummyTriangle {
public:
    explicit ZORDummyTriangle(std::ostream* trace);
    // Lets go of the selected barrier points and both rays.
    ~ZORDummyTriangle();
    ZORDummyTriangle(const ZORDummyTriangle&) = delete;
    ZORDummyTriangle& operator=(const ZORDummyTriangle&) = delete;

    // Keeps (and holds) the two rays in place of the ones it had.
    void UseLegs(FIntersectPackage* right, FIntersectPackage* left);
    // Every cell the fraction of the right ray's first barrier crossing (1
    // without one). 0.
    int16 CalcAttenuations(ZORAttenuationMatrix matrix);
    // The start points of the first two perturbable barrier crossings of the
    // right ray, held, then null.
    FPoint* const* SelectPerturbableBarriers();
    // The right ray's first perturbable barrier is taken away (its top set to
    // the ground) unless it is one of the selected. 0.
    int16 SetSelectedPerturbableBarriers();
    int16 SetAllPerturbableBarriers();
    int16 CheckStatus() const { return 0; }

    FIntersectPackage* GetRightLeg() const { return rightLeg_; }
    FIntersectPackage* GetLeftLeg() const { return leftLeg_; }

private:
    void Trace(const char* line);
    void ReleaseSelected(int count);

    std::ostream* trace_;
    FPoint* selected_[3] = {};               // held; the list ends at the first null
    FIntersectPackage* rightLeg_ = nullptr;  // held
    FIntersectPackage* leftLeg_ = nullptr;   // held
};

class ZORAcousticTriangle {
public:
    // With useDummy 0 the engine for the run's preferences, else the
    // substitute; either traces to the stream when one is given. When it
    // cannot be made (no preferences, no memory) the interface is empty:
    // every call does nothing and answers 0 or null.
    ZORAcousticTriangle(FPreferences* preferences, std::ostream* trace, int16 useDummy);
    ~ZORAcousticTriangle();
    ZORAcousticTriangle(const ZORAcousticTriangle&) = delete;
    ZORAcousticTriangle& operator=(const ZORAcousticTriangle&) = delete;

    // True when an engine or a substitute stands behind the interface.
    bool IsReady() const { return engine_ || dummy_; }
    bool IsDummy() const { return dummy_ != nullptr; }

    // The current ray is the right leg and the next ray the left; the other
    // arguments are the caller's own and are not used.
    void UseLegs(FIntersectPackage* right, FIntersectPackage* left, float32 subtendedAngle = 0,
                 int16 stack = 0, int16 continuation = 0);
    // 0, or 9 (right ray) or 10 (left ray) when the engine cannot use a ray,
    // with every cell 1e-10.
    int16 CalcAttenuations(ZORAttenuationMatrix matrix);
    // At most two barrier points (the first points of the barrier segments
    // to perturb), ended by null; null without engine.
    FPoint* const* SelectPerturbableBarriers();
    int16 SetSelectedPerturbableBarriers();
    int16 SetAllPerturbableBarriers();
    int16 CheckStatus();

    // What one calculation leaves to the next (see
    // HSimpleAcoustic3DDesignTriangle::StartCarry); the substitute carries nothing.
    using Carry = HSimpleAcoustic3DDesignTriangle::Carry;
    void StartCarry(const float32 (&band7)[2][kSourceHeights]);
    Carry GetCarry() const;

private:
    std::unique_ptr<HVEKAcousticTriangle> engine_;
    std::unique_ptr<ZORDummyTriangle> dummy_;
};

// The interface for a calculation, or null after a box that says the engine
// could not be made: a calculation must not run on without attenuations.
std::unique_ptr<ZORAcousticTriangle> CreateAcousticTriangle(TWindow* owner,
                                                            FPreferences* preferences,
                                                            std::ostream* trace, int16 useDummy);

// The acoustics engine's version text, "2.3".
const char* GetAcousticsEngineVersion();

}  // namespace vek
