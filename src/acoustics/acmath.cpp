#include "acoustics/acmath.h"

#include <array>
#include <cmath>

#include "platform/core/messagebox.h"

namespace vek {
namespace {

const double kSqrtPi = std::sqrt(3.14159265358979323846);
constexpr HComplex kI(0.0, 1.0);

// The term limit when a call gives none.
constexpr int kDefaultTermLimit = 20;

// Sums a1 / (b1 + a2 / (b2 + ...)) by forward recurrence of its convergents,
// handing each convergent to value() and stopping when the increment of that
// value falls below the tolerance or the terms run past the limit.
template <typename Term, typename Value>
HComplex SumContinuedFraction(Term term, Value value, double tolerance, int limit) {
    HComplex aPrev = 1.0, a = 0.0;  // A(n-2), A(n-1)
    HComplex bPrev = 0.0, b = 1.0;  // B(n-2), B(n-1)
    HComplex last = value(HComplex(0.0));
    for (int n = 1;; ++n) {
        HComplex an, bn;
        term(n, an, bn);
        const HComplex a2 = bn * a + an * aPrev;
        const HComplex b2 = bn * b + an * bPrev;
        aPrev = a;
        a = a2;
        bPrev = b;
        b = b2;
        // Keep the recurrence in range; the convergent A/B is unchanged.
        const double scale = std::abs(b);
        if (scale > 1e100 || (scale > 0 && scale < 1e-100)) {
            aPrev /= scale;
            a /= scale;
            bPrev /= scale;
            b /= scale;
        }
        const HComplex current = value(a / b);
        const double increment = std::abs(current - last);
        last = current;
        if ((n > 1 && increment < tolerance) || n > limit) return current;
    }
}

// Near the origin: erf(u) = 2u/sqrt(pi) e^(-u^2) / (1 - 2u^2/(3 + 4u^2/(5 - 6u^2/(7 + ...)))),
// the fraction of the power series, taken at u = i z so that e^(-z^2) cancels.
HComplex SmallArgument(HComplex z, double tolerance, int limit) {
    const HComplex u2 = -z * z;
    const HComplex lead = kI * kSqrtPi * std::exp(-z * z);
    auto term = [&](int n, HComplex& an, HComplex& bn) {
        bn = 2.0 * n - 1.0;
        an = n == 1 ? HComplex(1.0) : ((n % 2 == 0) ? -1.0 : 1.0) * 2.0 * (n - 1) * u2;
    };
    auto value = [&](HComplex k) { return lead - 2.0 * z * k; };
    return SumContinuedFraction(term, value, tolerance, limit);
}

// Away from the origin, in the upper half plane: the even form of Laplace's
// fraction, w(z) = (i z / sqrt(pi)) / (z^2 - 1/2 - (1/2)/(z^2 - 5/2 - 3/(z^2 - 9/2 - ...))).
HComplex LargeArgument(HComplex z, double tolerance, int limit) {
    const HComplex z2 = z * z;
    auto term = [&](int n, HComplex& an, HComplex& bn) {
        bn = z2 - (4.0 * n - 3.0) / 2.0;
        an = n == 1 ? -z : HComplex(-(n - 1) * (2.0 * n - 3.0) / 2.0);
    };
    auto value = [](HComplex g) { return g; };
    return SumContinuedFraction(term, value, tolerance, limit);
}

HComplex ErrorTerm(HComplex z, double tolerance, int limit) {
    // G(-conj z) = -conj G(z).
    if (z.real() < 0) return -std::conj(ErrorTerm(-std::conj(z), tolerance, limit));
    if (std::abs(z.imag()) >= 1 || std::abs(z) > 10) {
        // Laplace's fraction converges to w only above the real axis; below it
        // w(z) = 2 e^(-z^2) - w(-z).
        if (z.imag() < 0)
            return 2.0 * kI * kSqrtPi * std::exp(-z * z) - ErrorTerm(-z, tolerance, limit);
        return LargeArgument(z, tolerance, limit);
    }
    return SmallArgument(z, tolerance, limit);
}

// The table in force.
const HFresnelEntry* sharedEntries = nullptr;
int sharedSize = 0;

constexpr double kSqrt2Pi = 2.50662827;

// 0! to 61!, each the one before times its number; made once, read by every
// calculating thread.
const std::array<double, 62>& Factorials() {
    static const std::array<double, 62> table = [] {
        std::array<double, 62> t{};
        t[0] = 1;
        for (int k = 1; k < 62; ++k) t[k] = t[k - 1] * k;
        return t;
    }();
    return table;
}

}  // namespace

HComplex ComplexExp(HComplex z) {
    const double m = std::exp(z.real());
    return HComplex(m * std::cos(z.imag()), m * std::sin(z.imag()));
}

HComplex ErrorFunctionTerm(HComplex z, double tolerance, int limit) {
    return ErrorTerm(z, tolerance, limit > 0 ? limit : kDefaultTermLimit);
}

HComplex HErrorFunctionTerm::operator()(HComplex z, double tolerance, int limit) {
    if (limit > 0) limit_ = limit;
    return ErrorTerm(z, tolerance, limit_);
}

// C(x) + i S(x) = ((1 + i)/2) erf((sqrt(pi)/2)(1 - i) x), written through G at
// z = (sqrt(pi)/2)(1 + i) x, where e^(-z^2) = e^(-i pi x^2 / 2).
HFresnelIntegrals FresnelIntegrals(double x) {
    const double a = 0.8862269255;
    const HComplex z(a * x, a * x);
    const HComplex g = ErrorFunctionTerm(z, 1e-5, 20);
    const HComplex e = ComplexExp(HComplex(0.0, 1.570796327 * x * x));
    HComplex t = e * g;
    t *= kI;
    t *= -0.5;
    t -= a;
    const HComplex r = t * -0.5641895835 * HComplex(1.0, 1.0);
    return {r.real(), r.imag()};
}

HFastFresnelLookupTable::HFastFresnelLookupTable(int size)
    : size_(size > 0 ? size : kDefaultSize), entries_(new HFresnelEntry[size_]) {
    sharedEntries = entries_.get();
    sharedSize = size_;
    double x = 0.0;
    for (int i = 0; i < size_; ++i) {
        const HFresnelIntegrals f = FresnelIntegrals(x);
        entries_[i].Fc = static_cast<float32>(kSqrt2Pi / 4 - kSqrt2Pi * f.C / 2);
        entries_[i].Fs = static_cast<float32>(kSqrt2Pi / 4 - kSqrt2Pi * f.S / 2);
        x += kSpacing;
    }
}

HFastFresnelLookupTable::~HFastFresnelLookupTable() {
    // A left-over table must not withdraw the entries of the one that replaced it.
    if (sharedEntries == entries_.get()) {
        sharedEntries = nullptr;
        sharedSize = 0;
    }
}

const HFresnelEntry* HFastFresnelLookupTable::Data() { return sharedEntries; }
int HFastFresnelLookupTable::DataSize() { return sharedSize; }

HComplex HFastFresnelLookupTable::Lookup(double x) {
    VEK_ASSERT(sharedEntries != nullptr);
    if (!sharedEntries) {
        const HFresnelIntegrals f = FresnelIntegrals(x);
        return HComplex(kSqrt2Pi / 4 - kSqrt2Pi * f.C / 2, kSqrt2Pi / 4 - kSqrt2Pi * f.S / 2);
    }
    const HFresnelEntry* e = sharedEntries;
    // !(x > 0) also catches NaN, whose index would be undefined.
    const double step = std::floor(50.0 * x + 0.001);
    if (!(step > 0)) return HComplex(e[0].Fc, e[0].Fs);
    if (step >= sharedSize - 1) return HComplex(e[sharedSize - 1].Fc, e[sharedSize - 1].Fs);
    const int t = static_cast<int>(step);
    const double u = (x - t / 50.0) / kSpacing;
    return HComplex(e[t].Fc + (e[t + 1].Fc - e[t].Fc) * u, e[t].Fs + (e[t + 1].Fs - e[t].Fs) * u);
}

double Factorial(int n) {
    if (n < 0) return 1.0;  // not defined; answer as for 0 rather than read outside the cache
    if (n > 61) return std::exp(LogGamma(n + 1.0));
    return Factorials()[n];
}

double LogGamma(double x) { return std::lgamma(x); }

}  // namespace vek
