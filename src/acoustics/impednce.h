// impednce.h — surface impedance of ground and barrier faces (Delany and
// Bazley) and the spherical-wave reflection coefficient of a ground
// reflection, exact and from the engine's fast tables.
#pragma once
#include <complex>
#include <iosfwd>

#include "acoustics/hconst.h"
#include "platform/core/types.h"

namespace vek {

// The characteristic impedance of air, mks rayls.
constexpr double kAirImpedance = 407.1;

constexpr int kFlowResistivityRows = 21;
// Flow resistivities in cgs rayls; row k is also the barrier row of NRC 0.05 k.
extern const float32 kFlowResistivityTable[kFlowResistivityRows];

// The boundary-loss table's grid: 20 phases of w^2 by 100 magnitudes.
constexpr int kBoundaryLossPhases = 20;
constexpr int kBoundaryLossMagnitudes = 100;
float32 BoundaryLossPhase(int i);     // -0.208 + i 1.779 / 20
double BoundaryLossMagnitude(int j);  // 1.4641^(j - 27)

// Z = 407.1 ((1 + 0.051 X^-0.75) + i 0.077 X^-0.73) with X = f / sigma (sigma
// in mks rayls); 0 when sigma lies within (-zeroBound, zeroBound).
HComplex DelanyBazleyImpedance(double sigma, double f, double zeroBound);

// The exact model: impedance by formula, boundary-loss factor by series.
class HSurfaceImpedance {
public:
    HSurfaceImpedance() = default;
    explicit HSurfaceImpedance(float32 cgsRayls);
    // A copy, made or assigned, is the other member by member: both flow
    // resistivities and the values of its last SetGeometry.
    HSurfaceImpedance(const HSurfaceImpedance&) = default;
    HSurfaceImpedance& operator=(const HSurfaceImpedance&) = default;
    virtual ~HSurfaceImpedance() = default;

    // F for a numerical distance w^2.
    virtual HComplex BoundaryLossFactor(HComplex w2) const;
    // Computes Z, the admittance and the sine of the grazing angle (radians).
    virtual void SetGeometry(float32 angle, float32 frequency);
    // Q = Rp + (1 - Rp) F(w) for a reflected path of the given length in metres.
    virtual HComplex ReflectionCoefficient(float32 angle, float32 frequency, float32 distance);

    float32 GetFlowResistivity() const { return flowResistivity_; }  // mks rayls
    void SetFlowResistivity(float32 mks) { flowResistivity_ = mks; }
    float32 GetNominalFlowResistivity() const { return nominalFlowResistivity_; }
    const HComplex& GetImpedance() const { return impedance_; }
    const HComplex& GetAdmittance() const { return admittance_; }
    float32 GetSineOfAngle() const { return sine_; }

    // The plane-wave coefficient Rp from the values of the last SetGeometry.
    HComplex PlaneWaveReflectionCoefficient() const;
    // w^2 from the values of the last SetGeometry.
    HComplex NumericalDistance(float32 frequency, float32 distance) const;

    // The series (or the asymptotic sum) for w^2 under the engine settings.
    static HComplex ExactBoundaryLossFactor(HComplex w2);

protected:
    void StoreGeometry(const HComplex& z, float32 angle);
    static HComplex AdmittanceOf(const HComplex& z);

    float32 flowResistivity_ = 0;  // effective, mks rayls
    float32 nominalFlowResistivity_ = 0;
    HComplex admittance_;
    HComplex impedance_;
    float32 sine_ = 0;
};

std::ostream& operator<<(std::ostream& out, const HSurfaceImpedance& z);

// The same answers from the engine's tables, built once per engine.
class HFastSurfaceImpedance : public HSurfaceImpedance {
public:
    using HSurfaceImpedance::HSurfaceImpedance;
    HFastSurfaceImpedance() = default;
    HFastSurfaceImpedance(const HFastSurfaceImpedance&) = default;
    HFastSurfaceImpedance& operator=(const HFastSurfaceImpedance&) = default;

    HComplex BoundaryLossFactor(HComplex w2) const override;
    void SetGeometry(float32 angle, float32 frequency) override;
    // As the exact model's, from the tables; the same arguments over the same flow resistivity
    // answer what they answered last time on this thread (a receiver asks many again), with the
    // geometry those values leave.
    HComplex ReflectionCoefficient(float32 angle, float32 frequency, float32 distance) override;

    // Build (or rebuild) and free the impedance and boundary-loss tables under
    // the engine settings in force.
    static void BuildTables();
    static void FreeTables();
    static bool TablesBuilt();
};

class HGroundSurfaceImpedance : public HFastSurfaceImpedance {
public:
    using HFastSurfaceImpedance::HFastSurfaceImpedance;
};

class HBarrierSurfaceImpedance : public HFastSurfaceImpedance {
public:
    HBarrierSurfaceImpedance() = default;
    // The table row of the noise reduction coefficient, 0.1 cgs rayls outside 0..1.
    explicit HBarrierSurfaceImpedance(float32 nrc);
    HBarrierSurfaceImpedance(const HBarrierSurfaceImpedance&) = default;
    HBarrierSurfaceImpedance& operator=(const HBarrierSurfaceImpedance&) = default;

    // Rigid (NRC 0) reflects fully, up to 200 mks rayls absorbs fully, else Rp.
    HComplex ReflectionCoefficient(float32 angle, float32 frequency, float32 distance) override;
};

// The program-wide keeper of the impedance table (21 flow resistivities by the
// 24 band centres).
class VFastImpedance {
public:
    void BuildImpedanceTable();
    void FreeImpedanceTable();
    // The table entry when f is a band centre and the key (cgs rayls) a table
    // value, exactly; the formula otherwise.
    HComplex LookUpImpedance(float32 frequency, float32 key) const;
};

VFastImpedance& TheVFastImpedance();

}  // namespace vek
