// contcalc.h — the contour calculators: the value of one contour kind at one
// grid point. A calculator owns a working receiver, moved from point to
// point, and the sound-level calculation's machinery (energy, leg and
// intersection lists, noise manager, engine interface), built once for all
// points; for each point it runs the chain of steps that Calculate Sound
// Levels runs for one receiver and sums the attenuated energy. The kinds
// differ in what they sum: the sound level with one barrier design; the noise
// reduction, the level without a design minus the level with one; the level
// difference between two designs.
#pragma once
#include <memory>
#include <optional>

#include "calcsnd/calcctx.h"
#include "calcsnd/energy.h"
#include "calcsnd/interfac.h"
#include "calcsnd/intersct.h"
#include "calcsnd/legs.h"
#include "calcsnd/noiseman.h"
#include "nobject/barrdesn.h"
#include "nobject/fobject.h"
#include "nobject/frun.h"
#include "platform/core/module.h"
#include "platform/core/progress.h"
#include "platform/core/types.h"

namespace vek {

class ContourCalculator {
public:
    virtual ~ContourCalculator() = default;

    // The value at a grid point (x, y on the ground at z): dB of the kind,
    // -10000 when the point's geometry gave no level.
    virtual float CalculateAt(double x, double y, double z, FProgressDialog* progress) = 0;
    virtual int16 GetKind() const = 0;
};

// The working receiver and its point live in the run only as run-time
// objects: they never reach the run's files.
class FContourReceiver : public FReceiver {
    PT_RUNTIME_CLASS(FContourReceiver, FReceiver, 1)
public:
    FContourReceiver() { name_ = "Contour Receiver"; }
};

class FContourPoint : public FPoint {
    PT_RUNTIME_CLASS(FContourPoint, FPoint, 1)
public:
    FContourPoint() = default;
};

// The calculator of the sound level, and the base of all of them.
class SoundLevelCalculator : public ContourCalculator {
public:
    // The calculation's context (user-defined vehicles, engine settings) is
    // in force while the calculator is made, calculates and goes, on the
    // thread that does so: a calculator may be made on one thread and used
    // on another. A null design: the barriers' input heights.
    SoundLevelCalculator(FRun* run, float gridHeight, FBarrierDesign* firstDesign,
                         FPreferences* preferences, FCalcContext& context,
                         TWindow* window = nullptr);
    ~SoundLevelCalculator() override;

    float CalculateAt(double x, double y, double z, FProgressDialog* progress) override;
    int16 GetKind() const override { return 0; }

    // False when the engine interface could not be made (the user was told).
    bool IsReady() const { return engine_ != nullptr; }
    FReceiver* GetReceiver() const { return receiver_; }
    ZORAcousticTriangle* GetEngine() const { return engine_.get(); }

protected:
    virtual void Reset() { firstSum_ = 0; }
    // The current wedge's energy into the sums.
    virtual void Accumulate(FIntersectPackage* current, FIntersectPackage* next);
    virtual float GetLevel() const;
    // The wedge's energy with the design's barrier heights; sets the abort flag when negative.
    double WedgeEnergy(FIntersectPackage* current, FIntersectPackage* next, FBarrierDesign* design);

    FCalcContext& context_;
    std::optional<FCalcContextScope> making_;  // while the members are made
    FResourceString texts_;
    FRun* run_;
    PtBase* db_;
    TWindow* window_;
    FFreeEnergyList energies_;
    FLegList legs_;
    FIntersectPackageList packages_;
    FNoiseManager noise_;
    std::unique_ptr<ZORAcousticTriangle> engine_;
    FContourReceiver* receiver_ = nullptr;
    FContourPoint* point_ = nullptr;
    int16 abort_ = 0;
    int16 continuation_ = 0;
    PtHolder<FBarrierDesign> firstDesign_;
    float32 firstSum_ = 0;
};

// Two sums: the first with the first design, the second with the second; the
// value is the first level minus the second.
class DoubleCalculator : public SoundLevelCalculator {
public:
    DoubleCalculator(FRun* run, float gridHeight, FBarrierDesign* firstDesign,
                     FBarrierDesign* secondDesign, FPreferences* preferences, FCalcContext& context,
                     TWindow* window = nullptr);

protected:
    void Reset() override {
        firstSum_ = 0;
        secondSum_ = 0;
    }
    void Accumulate(FIntersectPackage* current, FIntersectPackage* next) override;
    float GetLevel() const override;

    PtHolder<FBarrierDesign> secondDesign_;
    float32 secondSum_ = 0;
};

// The level without any design minus the level with the chosen one.
class NoiseReductionCalculator : public DoubleCalculator {
public:
    NoiseReductionCalculator(FRun* run, float gridHeight, FBarrierDesign* design,
                             FPreferences* preferences, FCalcContext& context,
                             TWindow* window = nullptr)
        : DoubleCalculator(run, gridHeight, nullptr, design, preferences, context, window) {}
    int16 GetKind() const override { return 1; }
};

class LevelDiffCalculator : public DoubleCalculator {
public:
    using DoubleCalculator::DoubleCalculator;
    int16 GetKind() const override { return 2; }
};

// The calculator of a contour kind: 0 sound level (first design), 1 noise
// reduction (first design), 2 level difference (first minus second design).
std::unique_ptr<SoundLevelCalculator> MakeContourCalculator(int16 kind, FRun* run, float gridHeight,
                                                            FBarrierDesign* firstDesign,
                                                            FBarrierDesign* secondDesign,
                                                            FPreferences* preferences,
                                                            FCalcContext& context,
                                                            TWindow* window = nullptr);

}  // namespace vek
