// vekatri.h — the acoustics engine's one entry: a calculation triangle of two
// propagation legs, given by the calculation, that answers the attenuation
// of the sound from the roadway to the receiver for the three source heights
// and 24 bands, and chooses the barriers whose heights are perturbed.
#pragma once
#include <iosfwd>
#include <memory>

#include "acoustics/acdplane.h"
#include "acoustics/impednce.h"
#include "acoustics/intrview.h"
#include "platform/core/types.h"

namespace vek {

class FPoint;
class FPreferences;
struct HSharedEngineTables;

// Answers of CheckStatus and CalcAttenuations.
constexpr int16 kLegsUsable = 0;
constexpr int16 kRightLegUnusable = 9;
constexpr int16 kLeftLegUnusable = 10;

class HVEKAcousticTriangle : public HSimpleAcoustic3DDesignTriangle {
public:
    // Takes the temperature, humidity and default ground type of the run;
    // the trace stream may be null.
    HVEKAcousticTriangle(const FPreferences& preferences, std::ostream* trace);
    HVEKAcousticTriangle(const HVEKAcousticTriangle&) = delete;
    HVEKAcousticTriangle& operator=(const HVEKAcousticTriangle&) = delete;
    ~HVEKAcousticTriangle();

    // Builds both planes' profiles; a null leg gives a plane nothing to
    // calculate on. The last three arguments are the caller's own.
    void UseLegs(HPackageView* right, HPackageView* left, float32 subtendedAngle = 0,
                 int16 stack = 0, int16 continuation = 0);
    // 0, or 9 (right) or 10 (left) for a leg the engine cannot use.
    int16 CheckStatus();
    // The averaged energy ratios [source height][band]; on 9 or 10 every cell is 1.0e-10.
    int16 CalcAttenuations(float32 matrix[kSourceHeights][kNumBands]);
    // At most two barrier points to perturb, then null: the start points of
    // the barrier segments whose crossings the caller changes.
    FPoint* const* SelectPerturbableBarriers();
    // The perturbed heights the caller set in the crossings take effect. 0.
    int16 SetSelectedPerturbableBarriers();
    int16 SetAllPerturbableBarriers();

    HVGGroundPoint* GetLeftPairPoint(int i) const { return leftPair_[i]; }
    HVGGroundPoint* GetRightPairPoint(int i) const { return rightPair_[i]; }
    const HBandTables& GetBandTables() const { return tables_; }

private:
    void ResetForPerturbation(const char* what);
    void TraceMatrix(const char* title, const HAttenuationMatrix& m) const;

    FPoint* selected_[3] = {};
    HVGGroundPoint* leftPair_[3] = {};
    HVGGroundPoint* rightPair_[3] = {};
    std::ostream* trace_;
    HPackageView* rightLeg_ = nullptr;
    HPackageView* leftLeg_ = nullptr;
    HFastSurfaceImpedance fastImpedance_;
    std::shared_ptr<HSharedEngineTables> shared_;
    HBandTables tables_;
};

}  // namespace vek
