/*
 * Drives one triangle of two propagation legs from the run's preferences to averaged attenuations.
 * The constructor writes the process-wide settings, joins the shared tables and hands band tables
 * to both planes; UseLegs then passes on the legs, and CalcAttenuations checks them before it
 * calculates and copies the average out. Between calculations a caller can ask for barrier points
 * to perturb, change their heights and reset. The steps themselves are inherited; this code orders
 * and traces them.
 */
#include "acoustics/vekatri.h"

#include <ostream>

#include "acoustics/acmath.h"
#include "acoustics/acsettng.h"
#include "nobject/fobject.h"
#include "nobject/prefer.h"

namespace vek {

// The per-band tables every engine of the process reads: built by the first
// engine and released with the last, so that engines can live side by side.
struct HSharedEngineTables {
    std::unique_ptr<HFastFresnelLookupTable> fresnel;  // only when no table was in force
    std::unique_ptr<HAFastWaveNumber> waveNumbers;

    // The impedance tables are freed through a static call and belong to no single engine, so they
    // go only when the last holder of this object does.
    ~HSharedEngineTables() { HFastSurfaceImpedance::FreeTables(); }
};

namespace {

// A weak pointer finds the tables without keeping them alive; a shared one here would hold them
// until the process ends.
std::weak_ptr<HSharedEngineTables>& SharedTables() {
    static std::weak_ptr<HSharedEngineTables> tables;
    return tables;
}

// Once the last engine has gone the lock fails, and the next engine builds new tables under the
// settings it has just written.
std::shared_ptr<HSharedEngineTables> AcquireSharedTables() {
    std::shared_ptr<HSharedEngineTables> tables = SharedTables().lock();
    if (tables) return tables;
    tables = std::make_shared<HSharedEngineTables>();
    if (!HFastFresnelLookupTable::Data())
        tables->fresnel = std::make_unique<HFastFresnelLookupTable>();
    tables->waveNumbers = std::make_unique<HAFastWaveNumber>();
    SharedTables() = tables;
    return tables;
}

}  // namespace

HVEKAcousticTriangle::HVEKAcousticTriangle(const FPreferences& preferences, std::ostream* trace)
    : HSimpleAcoustic3DDesignTriangle(trace), trace_(trace) {
    // Preferences go in first and the file's overrides last, so the file wins where both set a
    // value. The band tables below are filled from the result, so they have to come after.
    HAcousticSettings& s = AcousticSettings();
    const int16 ground = preferences.defaultGroundType_;
    // A ground type outside the table leaves the resistivity setting as it was.
    if (ground >= 0 && ground < static_cast<int16>(std::size(kGroundTypeResistivity)))
        s.NORMAL_GROUND_FLOW_RES = static_cast<float32>(kGroundTypeResistivity[ground]);
    const int16 fahrenheit = preferences.temperature_.Value();
    // For example 68 degrees F gives 36 / 1.8 = 20, plus 273.15 = 293.15 K.
    s.TEMPERATURE = static_cast<float32>((fahrenheit - 32) / 1.8 + 273.15);
    if (trace_)
        *trace_ << " T = " << fahrenheit << "  H = " << preferences.relativeHumidity_ << std::endl;
    s.RELATIVEHUMIDITY = preferences.relativeHumidity_;
    // The file stands for the whole program run: what it sets holds for every
    // engine, not only the first.
    ReadAcousticSettingsOnce();
    ApplyAcousticFileOverrides();

    shared_ = AcquireSharedTables();
    tables_ = HBandTables::FromSettings();
    // Engines alive together use the same wave numbers, those the first one built; only the
    // absorption stays as FromSettings gave it.
    for (int b = 0; b < kNumBands; ++b) tables_.waveNumber[b] = (*shared_->waveNumbers)[b];
    right_->SetBandTables(tables_);
    left_->SetBandTables(tables_);
    HFastSurfaceImpedance::BuildTables();
    if (trace_) *trace_ << "HVEKAcousticTriangle constructed" << std::endl;
}

// The planes are inherited and so outlive tables_ and shared_; their geometry is cleared here
// while both still exist.
HVEKAcousticTriangle::~HVEKAcousticTriangle() {
    right_->ClearGeometry();
    left_->ClearGeometry();
}

void HVEKAcousticTriangle::UseLegs(HPackageView* right, HPackageView* left, float32, int16, int16) {
    if (trace_) *trace_ << "UseLegs()" << std::endl;
    rightLeg_ = right;
    leftLeg_ = left;
    UseLegsStep(right, left);
    if (trace_) *trace_ << "UseLegs() End" << std::endl;
}

int16 HVEKAcousticTriangle::CheckStatus() {
    if (trace_) *trace_ << "CheckStatus()" << std::endl;
    return CheckStatusStep();
}

int16 HVEKAcousticTriangle::CalcAttenuations(float32 matrix[kSourceHeights][kNumBands]) {
    const int16 status = CheckStatus();
    // Every cell is filled on this way out too, so the caller's matrix is never left unset.
    if (status != kLegsUsable) {
        for (int h = 0; h < kSourceHeights; ++h)
            for (int b = 0; b < kNumBands; ++b) matrix[h][b] = kUnusableAttenuation;
        return status;
    }
    CalcAttenuationsStep();
    const HAttenuationMatrix& average = GetAverage();
    for (int h = 0; h < kSourceHeights; ++h)
        for (int b = 0; b < kNumBands; ++b) matrix[h][b] = average[h][b];
    if (trace_) {
        *trace_ << "CalcAttenuations() Results" << std::endl;
        // Either leg may have no matrix of its own, while the average is traced regardless.
        if (const HAttenuationMatrix* r = right_->GetAttenuations())
            TraceMatrix(">>>>Right Leg", *r);
        if (const HAttenuationMatrix* l = left_->GetAttenuations()) TraceMatrix(">>>>Left Leg", *l);
        TraceMatrix("Total ", average);
        *trace_ << "CalcAttenuations() Results End" << std::endl;
    }
    return kLegsUsable;
}

// Uses trace_ without testing it, so the caller must have done so.
void HVEKAcousticTriangle::TraceMatrix(const char* title, const HAttenuationMatrix& m) const {
    *trace_ << title << std::endl;
    for (int b = 0; b < kNumBands; ++b)
        *trace_ << b << " " << m[0][b] << " " << m[1][b] << " " << m[2][b] << std::endl;
}

// Candidates come from the right plane's pair; the left pair is only recorded. The result points
// into this object and is overwritten by the next call.
FPoint* const* HVEKAcousticTriangle::SelectPerturbableBarriers() {
    if (trace_) *trace_ << "SelectPerturbableBarriers()" << std::endl;
    SelectPerturbablesStep();
    for (int i = 0; i < 2; ++i) {
        leftPair_[i] = i == 0 ? left_->GetPairFirst() : left_->GetPairSecond();
        rightPair_[i] = i == 0 ? right_->GetPairFirst() : right_->GetPairSecond();
        selected_[i] = nullptr;
        // A missing point leaves null at its own index and the second is not moved up, so
        // selected_[i] still matches rightPair_[i].
        if (!rightPair_[i]) continue;
        const HIntersectView* crossing = rightPair_[i]->GetIntersection();
        const HCrossedSegment* segment = crossing ? crossing->GetCrossedSegment() : nullptr;
        if (segment) selected_[i] = segment->GetSegmentStart();
    }
    selected_[2] = nullptr;
    leftPair_[2] = rightPair_[2] = nullptr;
    if (trace_) *trace_ << "SelectPerturbableBarriers() End" << std::endl;
    return selected_;
}

// Both public setters do the same work through here; the argument only names the caller in the
// trace.
void HVEKAcousticTriangle::ResetForPerturbation(const char* what) {
    if (trace_) *trace_ << what << "()" << std::endl;
    ResetStep();
    if (trace_) *trace_ << what << "() End" << std::endl;
}

int16 HVEKAcousticTriangle::SetSelectedPerturbableBarriers() {
    ResetForPerturbation("SetSelectedPerturbableBarriers");
    return 0;
}

int16 HVEKAcousticTriangle::SetAllPerturbableBarriers() {
    ResetForPerturbation("SetAllPerturbableBarriers");
    return 0;
}

}  // namespace vek
