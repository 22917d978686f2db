#include "acoustics/acmath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vek {
namespace {

using LComplex = std::complex<long double>;

// Reference: the Taylor series w(z) = sum (i z)^n / Gamma(n/2 + 1), summed
// plainly in extended precision. It is slow and loses digits for large |z|,
// but for |z| below 4 it is good to about 1e-12, which is all the test needs.
HComplex ReferenceG(HComplex z) {
    const LComplex iz(-static_cast<long double>(z.imag()), z.real());
    LComplex sum = 0, power = 1;
    for (int n = 0; n < 400; ++n) {
        sum += power / std::tgamma(n / 2.0L + 1.0L);
        power *= iz;
    }
    const LComplex g = LComplex(0, std::sqrt(3.14159265358979323846264L)) * sum;
    return HComplex(static_cast<double>(g.real()), static_cast<double>(g.imag()));
}

TEST(ErrorFunctionTerm, MatchesTheFaddeevaFunction) {
    // Points in both branches (|Im z| below and above 1), both half planes of
    // Re z (the symmetry), and below the real axis.
    const HComplex points[] = {
        {0.0, 0.0}, {0.1, 0.2}, {0.5, 0.5},  {0.8, 0.0},  {1.2, 0.9},  {2.0, 0.5},  {1.0, 2.0},
        {3.0, 1.0}, {2.0, 3.0}, {-1.5, 2.0}, {-0.7, 0.3}, {0.3, -0.4}, {1.5, -2.0},
    };
    for (const HComplex z : points) {
        const HComplex expected = ReferenceG(z);
        const HComplex g = ErrorFunctionTerm(z, 1e-13, 400);
        EXPECT_NEAR(g.real(), expected.real(), 1e-10) << z;
        EXPECT_NEAR(g.imag(), expected.imag(), 1e-10) << z;
    }
    // Two values worked out independently from i sqrt(pi) e^(-z^2) erfc(-i z).
    const HComplex a = ErrorFunctionTerm({0.5, 0.5}, 1e-13, 400);
    EXPECT_NEAR(a.real(), -0.408529753306, 1e-10);
    EXPECT_NEAR(a.imag(), 0.944995660075, 1e-10);
    const HComplex b = ErrorFunctionTerm({3.0, 1.0}, 1e-13, 400);
    EXPECT_NEAR(b.real(), -0.308262187903, 1e-10);
    EXPECT_NEAR(b.imag(), 0.115772745889, 1e-10);
}

// With the engine's own tolerance and 20 terms, the diagonal the Fresnel
// integrals use is met to a few parts in a million on either side of the
// change of fraction at |Im z| = 1.
TEST(ErrorFunctionTerm, EngineToleranceOnTheFresnelDiagonal) {
    for (double x : {0.3, 1.0, 1.12, 1.13, 1.16, 2.0, 5.0, 15.0}) {
        const double a = 0.8862269255 * x;
        const HComplex z(a, a);
        const HComplex g = ErrorFunctionTerm(z, 1e-5, 20);
        if (std::abs(z) < 4) {
            const HComplex expected = ReferenceG(z);
            EXPECT_NEAR(std::abs(g - expected), 0.0, 1e-5) << x;
        } else {
            // Far out, G(z) = -1/z (1 + 1/(2z^2) + 3/(4z^4) + 15/(8z^6) + ...).
            const HComplex z2 = z * z;
            const HComplex expected =
                -1.0 / z *
                (1.0 + 1.0 / (2.0 * z2) + 3.0 / (4.0 * z2 * z2) + 15.0 / (8.0 * z2 * z2 * z2));
            EXPECT_NEAR(std::abs(g - expected), 0.0, 1e-5) << x;
        }
    }
}

// The term limit given last stays in force for calls that give none, in the
// object that was given it; another object and the free function keep theirs.
TEST(ErrorFunctionTerm, TermLimitIsKeptPerObject) {
    const HComplex z(0.3, 1.0);  // near the origin Laplace's fraction converges slowly
    HErrorFunctionTerm one, other;
    const HComplex coarse = one(z, 1e-15, 2);
    EXPECT_EQ(one(z, 1e-15, 0), coarse);
    EXPECT_EQ(one(z, 1e-15, -1), coarse);
    const HComplex usual = ErrorFunctionTerm(z, 1e-15, 20);
    EXPECT_EQ(other(z, 1e-15, 0), usual);
    EXPECT_EQ(ErrorFunctionTerm(z, 1e-15, 0), usual);
    const HComplex fine = one(z, 1e-15, 400);
    EXPECT_GT(std::abs(coarse - fine), 1e-3);
    EXPECT_EQ(one(z, 1e-15, 0), fine);
    EXPECT_EQ(other.Limit(), 20);
}

TEST(ComplexFunctions, ComplexExp) {
    const HComplex e = ComplexExp({1.0, 3.14159265358979 / 2});
    EXPECT_NEAR(e.real(), 0.0, 1e-12);
    EXPECT_NEAR(e.imag(), 2.718281828459045, 1e-12);
}

// C and S from tables of the Fresnel integrals.
TEST(FresnelIntegrals, KnownValues) {
    const struct {
        double x, c, s;
    } cases[] = {
        {0.0, 0.0, 0.0},
        {0.5, 0.4923442259, 0.0647324329},
        {1.0, 0.7798934004, 0.4382591474},
        {2.0, 0.4882534061, 0.3434156784},
        {5.0, 0.5636311887, 0.4991913819},
        {20.0, 0.4999873350, 0.4840845359},
    };
    for (const auto& c : cases) {
        const HFresnelIntegrals f = FresnelIntegrals(c.x);
        EXPECT_NEAR(f.C, c.c, 5e-6) << c.x;
        EXPECT_NEAR(f.S, c.s, 5e-6) << c.x;
    }
}

class FresnelTable : public ::testing::Test {
protected:
    HFastFresnelLookupTable table_;
};

// Entry i holds sqrt(pi/2) (1/2 - C(0.02 i)) and sqrt(pi/2) (1/2 - S(0.02 i)),
// with sqrt(pi/2) = 1.2533141.
TEST_F(FresnelTable, Entries) {
    ASSERT_EQ(table_.Size(), 1002);
    EXPECT_EQ(HFastFresnelLookupTable::Data(), &table_[0]);
    const struct {
        int i;
        float fc, fs;
    } cases[] = {
        {0, 0.626657069f, 0.626657069f},        // C = S = 0: sqrt(2 pi) / 4
        {1, 0.601590787f, 0.626651819f},        // x = 0.02
        {25, 0.00959508995f, 0.545526995f},     // x = 0.5
        {50, -0.350794356f, 0.0773806834f},     // x = 1: C = 0.779893, S = 0.438259
        {100, 0.0147221722f, 0.196249344f},     // x = 2
        {250, -0.0797498684f, 0.00101345247f},  // x = 5
        {1000, 1.58732582e-5f, 0.0199470761f},  // x = 20
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(table_[c.i].Fc, c.fc, 1e-5) << c.i;
        EXPECT_NEAR(table_[c.i].Fs, c.fs, 1e-5) << c.i;
    }
}

TEST_F(FresnelTable, Lookup) {
    const HFresnelEntry e0 = table_[0], e1 = table_[1], e2 = table_[2];
    // Below one spacing, entry 0 unchanged.
    EXPECT_EQ(HFastFresnelLookupTable::Lookup(0.01), HComplex(e0.Fc, e0.Fs));
    EXPECT_EQ(HFastFresnelLookupTable::Lookup(0.0), HComplex(e0.Fc, e0.Fs));
    // Halfway between entries 1 and 2.
    const HComplex mid = HFastFresnelLookupTable::Lookup(0.03);
    EXPECT_NEAR(mid.real(), (e1.Fc + e2.Fc) / 2.0, 1e-7);
    EXPECT_NEAR(mid.imag(), (e1.Fs + e2.Fs) / 2.0, 1e-7);
    // On an entry.
    EXPECT_NEAR(HFastFresnelLookupTable::Lookup(1.0).real(), table_[50].Fc, 1e-7);
    // Between entries the answer stays close to the integrals themselves.
    const HComplex at = HFastFresnelLookupTable::Lookup(1.234);
    const HFresnelIntegrals f = FresnelIntegrals(1.234);
    EXPECT_NEAR(at.real(), 1.2533141 * (0.5 - f.C), 2e-4);
    EXPECT_NEAR(at.imag(), 1.2533141 * (0.5 - f.S), 2e-4);
}

// Arguments outside the table answer its end entries instead of reading past them.
TEST_F(FresnelTable, LookupOutsideTheTable) {
    const HFresnelEntry first = table_[0], last = table_[1001];
    EXPECT_EQ(HFastFresnelLookupTable::Lookup(-3.0), HComplex(first.Fc, first.Fs));
    EXPECT_EQ(HFastFresnelLookupTable::Lookup(std::nan("")), HComplex(first.Fc, first.Fs));
    EXPECT_EQ(HFastFresnelLookupTable::Lookup(20.02), HComplex(last.Fc, last.Fs));
    EXPECT_EQ(HFastFresnelLookupTable::Lookup(1e9), HComplex(last.Fc, last.Fs));
    // 20.0 still interpolates between entries 1000 and 1001.
    EXPECT_NEAR(HFastFresnelLookupTable::Lookup(20.0).real(), table_[1000].Fc, 1e-7);
}

TEST(FresnelTableLifetime, SizeAndSharedEntries) {
    EXPECT_EQ(HFastFresnelLookupTable::Data(), nullptr);
    {
        HFastFresnelLookupTable small(-3);
        EXPECT_EQ(small.Size(), 1002);
    }
    EXPECT_EQ(HFastFresnelLookupTable::Data(), nullptr);
    auto old = std::make_unique<HFastFresnelLookupTable>(10);
    HFastFresnelLookupTable current(20);
    EXPECT_EQ(HFastFresnelLookupTable::DataSize(), 20);
    // The left-over table goes without taking the current entries with it.
    old.reset();
    EXPECT_EQ(HFastFresnelLookupTable::Data(), &current[0]);
}

TEST(Factorial, CacheAndLogGamma) {
    EXPECT_EQ(Factorial(0), 1.0);
    EXPECT_EQ(Factorial(4), 24.0);
    EXPECT_EQ(Factorial(5), 120.0);
    EXPECT_EQ(Factorial(3), 6.0);
    EXPECT_EQ(Factorial(20), 2432902008176640000.0);
    // 61! = 5.0758021387e83 and 62! = 3.1469973260e85 (through ln Gamma(63)).
    EXPECT_NEAR(Factorial(61) / 5.0758021387e83, 1.0, 1e-9);
    EXPECT_NEAR(Factorial(62) / 3.1469973260e85, 1.0, 1e-9);
    EXPECT_NEAR(Factorial(62) / (62 * Factorial(61)), 1.0, 1e-12);
    EXPECT_NEAR(LogGamma(0.5), std::log(std::sqrt(3.14159265358979)), 1e-12);
}

}  // namespace
}  // namespace vek
