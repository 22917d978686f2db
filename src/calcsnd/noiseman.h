// noiseman.h — the noise manager: the traffic of the road segment being
// evaluated as emission energies per vehicle type, sub-source and band (steady
// traffic, and traffic accelerating after a control device or on an upgrade),
// and, with the engine's attenuation matrix for the current leg pair, the
// energies that reach the receiver. It also writes the blocks of "emit.csv".
//
// Energies are linear (e stands for 10 log10 e dB).
#pragma once
#include <ostream>

#include "acoustics/acbands.h"
#include "calcsnd/emit.h"

namespace vek {

class FRoadSegment;
class FRun;

// The engine's one-third-octave bands, 50 Hz to 10000 Hz.
constexpr int kNoiseBands = kNumBands;
constexpr int kNoise1000HzBand = k1000HzBand;
// Rows of the attenuation matrix, by source height.
constexpr int kTireRow = 0;
constexpr int kEngineRow = 1;
constexpr int kStackRow = 2;

class FNoiseManager {
public:
    using FEnergies = double[kVehicleTypeCount][2][kNoiseBands];

    explicit FNoiseManager(FRun* run);
    ~FNoiseManager();
    FNoiseManager(const FNoiseManager&) = delete;
    FNoiseManager& operator=(const FNoiseManager&) = delete;

    // Clears the energies, speeds and volumes, both factors back to 1, no segment.
    void Reset();
    // The steady emissions of the segment's traffic; answers the vehicle types
    // with an exhaust stack in it (0 without traffic).
    int16 LoadSegment(FRoadSegment* segment);
    // The emissions of the segment's speed-changing traffic between the two
    // fractions (0 at its start, 1 at its end): the part the current leg covers.
    void ComputeAcceleratingEmissions(float32 start, float32 end);

    // Energy at the receiver of one type (0 to 8), of all, and of all in the
    // 1000-Hz band. TotalEnergy is -1 when the engine's attenuations failed.
    double VehicleEnergy(int16 type) const;
    double TotalEnergy() const;
    double BandEnergy() const;

    // The blocks of "emit.csv"; nothing without a stream.
    void WriteSegmentReport(std::ostream* out) const;
    void WriteAcceleratingReport(std::ostream* out) const;
    void WriteAttenuationMatrix(std::ostream* out) const;
    void WriteEnergyBlock(std::ostream* out, const FEnergies& energy) const;

    // The names the calculation driver knows the operations by.
    int16 TakeSegment(FRoadSegment* segment) { return LoadSegment(segment); }
    void ComputeEmissions(float32 start, float32 end) { ComputeAcceleratingEmissions(start, end); }
    double VehicleTypeEnergy(int16 type) const { return VehicleEnergy(type); }
    void WriteEmissionBlock(std::ostream* out) const { WriteSegmentReport(out); }
    void WriteGeometryBlock(std::ostream* out) const { WriteAcceleratingReport(out); }
    void WriteAttenuationBlock(std::ostream* out) const { WriteAttenuationMatrix(out); }

    // Nonzero when the segment carries a vehicle type with an exhaust stack.
    int16 GetStackFlag() const { return stackTypesPresent_; }
    int16 GetStackMask() const { return stackMask_; }
    int16 GetEntryType() const { return entryType_; }
    int16 IsFullThrottle() const { return fullThrottle_; }
    FRoadSegment* GetSegment() const { return segment_.get(); }
    double GetSpeed(int16 type) const { return speed_[type]; }
    double GetVolume(int16 type) const { return volume_[type]; }
    double GetControlSpeed(int16 type) const { return controlSpeed_[type]; }
    double GetUpgradeSpeed(int16 type) const { return upgradeSpeed_[type]; }
    const FEnergies& SteadyEnergy() const { return steadyEnergy_; }
    const FEnergies& AcceleratingEnergy() const { return acceleratingEnergy_; }

    // Set by the driver: the receiver's adjustment for the segment's roadway
    // and the current leg's geometry as linear factors, the engine's matrix of
    // energy ratios and the status of its computation (0 valid).
    double receiverFactor_ = 1.0;
    double geometryFactor_ = 1.0;
    float32 attenuation_[3][kNoiseBands] = {};
    int16 attenuationStatus_ = 0;

private:
    // Puts the emission of share percent of the hourly volume at speed v into energy[type].
    void AddEmission(FEnergies& energy, int16 type, int16 pavement, int16 throttle, double v,
                     double share, int assertLow, int assertHigh);
    // term(t, b): the type's energy in the band at the receiver, before the factors.
    double Term(int16 type, int band) const;

    int16 entryType_ = 0;
    int16 stackTypesPresent_ = 1;
    int16 stackMask_ = 0;
    int16 typesSeen_ = 0;
    PtHolder<FRoadSegment> segment_;
    FFlowSpeedMember speedMember_ = nullptr;
    FHourlyVolumeOperation volumeOperation_ = nullptr;
    FEnergies steadyEnergy_ = {};
    FEnergies acceleratingEnergy_ = {};
    double speed_[kVehicleTypeCount] = {};
    double volume_[kVehicleTypeCount] = {};
    int16 fullThrottle_ = 0;
    double controlSpeed_[kVehicleTypeCount] = {};
    double upgradeSpeed_[kVehicleTypeCount] = {};
};

}  // namespace vek
