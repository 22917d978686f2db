// enginefix.h — small hand-made profiles for the ray-path tests: profile
// points with the regression lines a plane would hang on them, the engine
// tables those tests need, and the Fresnel integrals worked out on their own.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include "acoustics/acmath.h"
#include "acoustics/acsettng.h"
#include "acoustics/impednce.h"
#include "acoustics/lsquares.h"
#include "acoustics/ppressur.h"
#include "acoustics/vgpoint.h"

namespace vek::testing {

constexpr double kPi = 3.14159265358979323846;

// The settings kept, the Fresnel and impedance tables built, for one test.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        if (!HFastFresnelLookupTable::Data())
            fresnel_ = std::make_unique<HFastFresnelLookupTable>();
        HFastSurfaceImpedance::BuildTables();
        for (int b = 0; b < kNumBands; ++b) {
            tables.waveNumber[b] = static_cast<float>(2 * kPi * kBandCalculationFrequency[b] / 345);
            tables.absorption[b] = 0;
        }
    }
    ~EngineTest() override {
        HFastSurfaceImpedance::FreeTables();
        AcousticSettings() = saved_;
    }

    HVGGroundPoint* Ground(float x, float y, float cgs = 300) {
        return Keep(new HVGGroundPoint(HPoint(x, y), cgs, kIgnoreMay, 0, 0));
    }
    HVGSourcePoint* Source(float x, float y, float height, float cgs = 300) {
        const HVGGroundPoint ground(HPoint(x, y), cgs, kIgnoreKeep, 0, 0);
        const HPoint s(x, y + height);
        return Keep(new HVGSourcePoint(ground, s, s, s, 0));
    }
    HVGReceiverPoint* Receiver(float x, float y, float height, float cgs = 300) {
        const HVGGroundPoint ground(HPoint(x, y), cgs, kIgnoreMay, 0, 0);
        return Keep(new HVGReceiverPoint(ground, HPoint(x, y + height)));
    }
    // A wall of rigid faces unless given.
    HVGBarrierPoint* Wall(float x, float y, float top, float nrc = 0) {
        const HVGGroundPoint ground(HPoint(x, y), 300, kIgnoreKeep, 0, 0);
        const HBarrierSurfaceImpedance face(nrc);
        return Keep(
            new HVGBarrierPoint(ground, HPoint(x, top), top - y, 0, 0, 0, face, face, nullptr, 1));
    }
    HVGReflectiveBarrierPoint* ReflectiveWall(float x, float y, float top, float nrc = 0) {
        const HVGGroundPoint ground(HPoint(x, y), 300, kIgnoreKeep, 0, 0);
        const HBarrierSurfaceImpedance face(nrc);
        return Keep(new HVGReflectiveBarrierPoint(ground, HPoint(x, top), top - y, 0, 0, 0, face,
                                                  face, nullptr, 1));
    }
    HVGBuildingPoint* Building(float x, float y, float top, float gaps) {
        const HVGGroundPoint ground(HPoint(x, y), 300, kIgnoreKeep, 0, 0);
        return Keep(new HVGBuildingPoint(ground, HPoint(x, top), gaps));
    }
    // The regression line the point carries, standing for the given points
    // (their fractions along it measured in x).
    HRegressionLineSegment* Line(HVGGroundPoint* carrier, HPoint start, HPoint end,
                                 std::vector<HVGGroundPoint*> covered = {}) {
        HRegressionLineSegment* r = carrier->CreateRegressionSegment();
        r->Set(start, end);
        r->SetParent(carrier);
        const float length = r->Length();
        for (HVGGroundPoint* p : covered) {
            const float d = p->X() - carrier->X();
            r->AddRemovedPoint(p, d, length > 0 ? d / length : 0);
        }
        return r;
    }

    template <class P>
    P* Keep(P* p) {
        points_.emplace_back(p);
        return p;
    }

    HBandTables tables;

private:
    HAcousticSettings saved_ = AcousticSettings();
    std::unique_ptr<HFastFresnelLookupTable> fresnel_;
    std::vector<std::unique_ptr<HVGGroundPoint>> points_;
};

// C(x) and S(x) by Simpson's rule over 40000 steps (good to 1e-7 up to
// x = 25), apart from the engine's own.
inline std::complex<double> FresnelCS(double x) {
    const int n = 40000;
    const double h = x / n;
    double c = 0, s = 0;
    for (int i = 0; i <= n; ++i) {
        const double t = i * h;
        const double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        c += w * std::cos(kPi * t * t / 2);
        s += w * std::sin(kPi * t * t / 2);
    }
    return {c * h / 3, s * h / 3};
}

// The tails sqrt(pi/2) ((1/2 - C) + i (1/2 - S)) at X as the engine's table
// gives them: worked out at the nodes i / 50 and i / 50 + 0.02 around X,
// i = floor(50 X + 0.001), and interpolated in a straight line between.
inline std::complex<double> TableTail(double x) {
    auto tail = [](double t) {
        const std::complex<double> cs = FresnelCS(t);
        return std::sqrt(kPi / 2) * std::complex<double>(0.5 - cs.real(), 0.5 - cs.imag());
    };
    const double i = std::floor(50 * x + 0.001);
    if (i <= 0) return tail(0);
    const std::complex<double> a = tail(i / 50), b = tail(i / 50 + 0.02);
    return a + (x - i / 50) * (b - a) / 0.02;
}

// The energy a single edge passes, relative to the direct wave:
// |c0 F(X)|^2 (R/L)^2 with X = K sqrt(2/pi), K = sqrt(k (L^2 - R^2) / 2L)
// and |c0|^2 = 1/pi.
inline double EdgeEnergy(double k, double r, double l) {
    const double kf = std::sqrt(k * (l * l - r * r) / (2 * l));
    return std::norm(TableTail(kf * std::sqrt(2 / kPi))) / kPi * (r / l) * (r / l);
}

}  // namespace vek::testing
