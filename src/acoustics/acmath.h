// acmath.h — the engine's special functions: complex exponential, the complex
// error-function term, Fresnel integrals with their shared lookup table, and
// the cached factorial.
#pragma once
#include <complex>
#include <cstddef>
#include <memory>

#include "acoustics/hconst.h"
#include "platform/core/types.h"

namespace vek {

// e^Re(z) (cos Im(z), sin Im(z)).
HComplex ComplexExp(HComplex z);

// G(z) = i sqrt(pi) e^(-z^2) erfc(-i z), that is i sqrt(pi) w(z) with w the
// Faddeeva function, to the tolerance or the term limit; a limit of 0 or less
// means the usual 20 terms.
HComplex ErrorFunctionTerm(HComplex z, double tolerance, int limit);

// The same with a term limit kept between calls: a limit above 0 replaces it
// (20 to begin with), 0 or less keeps it. Each engine object that wants the
// kept limit holds its own, so that engines never share it.
class HErrorFunctionTerm {
public:
    HComplex operator()(HComplex z, double tolerance, int limit);
    int Limit() const { return limit_; }

private:
    int limit_ = 20;
};

struct HFresnelIntegrals {
    double C;
    double S;
};
// C(x) and S(x), the integrals of cos(pi t^2 / 2) and sin(pi t^2 / 2) from 0 to x.
HFresnelIntegrals FresnelIntegrals(double x);

// One table entry: the tails sqrt(pi/2) (1/2 - C(x)) and sqrt(pi/2) (1/2 - S(x)).
struct HFresnelEntry {
    float32 Fc;
    float32 Fs;
};

// The Fresnel tails at x = 0, 0.02, 0.04, ... One table serves the process:
// building one publishes its entries, destroying it withdraws them.
class HFastFresnelLookupTable {
public:
    static constexpr int kDefaultSize = 1002;
    static constexpr double kSpacing = 0.02;

    explicit HFastFresnelLookupTable(int size = kDefaultSize);  // <= 0 gives the default
    ~HFastFresnelLookupTable();
    HFastFresnelLookupTable(const HFastFresnelLookupTable&) = delete;
    HFastFresnelLookupTable& operator=(const HFastFresnelLookupTable&) = delete;

    int Size() const { return size_; }
    const HFresnelEntry& operator[](int i) const { return entries_[i]; }

    // The entries of the table in force, or null when none is built.
    static const HFresnelEntry* Data();
    static int DataSize();

    // (Fc, Fs) at x by linear interpolation in the table in force, for
    // 0 <= x <= 20; below 0.02 entry 0 unchanged. Arguments past the last
    // entry answer the last entry.
    static HComplex Lookup(double x);

private:
    int size_;
    std::unique_ptr<HFresnelEntry[]> entries_;
};

// n! for n >= 0: cached up to 61!, through LogGamma above.
double Factorial(int n);
// ln Gamma(x) for x > 0.
double LogGamma(double x);

}  // namespace vek
