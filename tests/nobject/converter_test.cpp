#include "nobject/converter.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace vek::test {
namespace {

TEST(Converter, MetersFeetGetSetAndConvert) {
    Float32MetersFeet v(10.0f);
    EXPECT_DOUBLE_EQ(v.Get(kMetricUnits), 10.0 * 0.3048);  // 3.048
    EXPECT_DOUBLE_EQ(v.Get(kEnglishUnits), 10.0);
    EXPECT_DOUBLE_EQ(v.Get(7), 10.0);  // any flag but 1 is English
    v.Set(kMetricUnits, 1.0f);
    EXPECT_FLOAT_EQ(v.Value(), 3.280839895f);
    v.Set(kEnglishUnits, 2.5f);
    EXPECT_FLOAT_EQ(v.Value(), 2.5f);

    // Convert leaves the stored value alone.
    EXPECT_DOUBLE_EQ(v.Convert(1, 4.0f, 1), 4.0);
    EXPECT_DOUBLE_EQ(v.Convert(0, 4.0f, 0), 4.0);
    EXPECT_DOUBLE_EQ(v.Convert(0, 10.0f, 1), 10.0 * 0.3048);
    EXPECT_DOUBLE_EQ(v.Convert(1, 1.0f, 0), 3.280839895);
    EXPECT_DOUBLE_EQ(v.Convert(1, 1.0f, 2), 3.280839895);  // to anything but 1: English
    EXPECT_FLOAT_EQ(v.Value(), 2.5f);
}

// A value shows as it was typed, in either unit system: 200 m is stored as 656.168 ft in a float,
// which converts back to 199.99999695 m; shown, it is the fewest digits that store back as the
// same float, and showing never changes what is stored.
TEST(Converter, StoredValuesShowAsTyped) {
    const struct {
        int16 units;
        float32 typed;
        double shown;
    } cases[] = {
        {kMetricUnits, 200.0f, 200.0},        {kMetricUnits, 0.3f, 0.3},
        {kMetricUnits, -1234.56f, -1234.56},  {kMetricUnits, 1e6f, 1e6},
        {kEnglishUnits, 656.168f, 656.168},   {kEnglishUnits, 0.1f, 0.1},
        {kEnglishUnits, 1234567.0f, 1234567}, {kMetricUnits, 0.0f, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Float32MetersFeet v;
        v.Set(c.units, c.typed);
        const float32 stored = v.Value();
        EXPECT_DOUBLE_EQ(v.Shown(c.units), c.shown);
        EXPECT_EQ(v.Value(), stored);
        // Typed again as shown, the same float is stored.
        Float32MetersFeet again;
        again.Set(c.units, static_cast<float32>(v.Shown(c.units)));
        EXPECT_EQ(again.Value(), stored);
    }
    // A stored value nobody typed keeps every digit its float holds.
    Float32MetersFeet full(1.0f / 3.0f);
    EXPECT_EQ(static_cast<float32>(full.Shown(kEnglishUnits)), 1.0f / 3.0f);
    EXPECT_EQ(Int16Converter(7).Shown(kMetricUnits), 7);
}

// Each kind: its two labels and the factors of both directions, applied to 1.
TEST(Converter, EveryKindsLabelsAndFactors) {
    const struct {
        std::unique_ptr<Float32Converter> c;
        const char* metric;
        const char* english;
        double toEnglish, toMetric;
    } cases[] = {
        {std::make_unique<Float32Converter>(), "", "", 1, 1},
        {std::make_unique<Float32CentimetersInches>(), "cm", "inch", 0.3937007874, 2.54},
        {std::make_unique<Float32MetersFeet>(), "m", "ft", 3.280839895, 0.3048},
        {std::make_unique<Float32KilometersMilesPerHour>(), "km/h", "mph", 0.6213711922, 1.609344},
        {std::make_unique<Float32SquareMetersFeet>(), "sq m", "sq ft", 10.76391402, 0.09290304},
        {std::make_unique<Float32CuMeterYard>(), "cu m", "cu yd", 1.307950619, 0.764554858},
        {std::make_unique<Float32CostSquareMeterFoot>(), "$/sq m", "$/sq ft", 0.09290304,
         10.76391402},
        {std::make_unique<Float32CostMeterFoot>(), "$/m", "$/ft", 0.3048, 3.280839895},
        {std::make_unique<Float32CostCuMeterYard>(), "$/cu m", "$/cu yd", 0.764554858, 1.307950619},
    };
    for (const auto& k : cases) {
        EXPECT_STREQ(k.c->UnitLabel(kMetricUnits), k.metric);
        EXPECT_STREQ(k.c->UnitLabel(kEnglishUnits), k.english);
        EXPECT_DOUBLE_EQ(k.c->ToEnglish(1.0f), k.toEnglish) << k.english;
        EXPECT_DOUBLE_EQ(k.c->ToMetric(1.0f), k.toMetric) << k.english;
    }
    const struct {
        std::unique_ptr<Int16Converter> c;
        const char* metric;
        const char* english;
    } ints[] = {
        {std::make_unique<Int16Converter>(), "", ""},
        {std::make_unique<Int16MetersFeet>(), "m", "ft"},
        {std::make_unique<Int16KilometersMilesPerHour>(), "km/h", "mph"},
        {std::make_unique<Int16DegreesCtoF>(), "deg C", "deg F"},
    };
    for (const auto& k : ints) {
        EXPECT_STREQ(k.c->UnitLabel(kMetricUnits), k.metric);
        EXPECT_STREQ(k.c->UnitLabel(kEnglishUnits), k.english);
    }
    Int16Converter plain(-7);
    EXPECT_EQ(plain.ToEnglish(-7), -7);
    EXPECT_EQ(plain.ToMetric(123), 123);
    EXPECT_EQ(plain.Get(kMetricUnits), -7);
}

TEST(Converter, Int16ProductsTruncateTowardZero) {
    const Int16MetersFeet feet;
    EXPECT_EQ(feet.ToEnglish(1), 3);    // 3.28
    EXPECT_EQ(feet.ToMetric(10), 3);    // 3.048
    EXPECT_EQ(feet.ToMetric(-10), -3);  // -3.048 truncates upward
    const Int16KilometersMilesPerHour speed;
    EXPECT_EQ(speed.ToMetric(55), 88);    // 88.51392
    EXPECT_EQ(speed.ToEnglish(100), 62);  // 62.137
    // The product passes through float32 before the truncation:
    // 32380 x 0.6213711922 = 20119.99920..., within half a float32 step
    // (2^-9 / 2 near 20120) of 20120, so it becomes 20120.0f and stays 20120.
    EXPECT_EQ(speed.ToEnglish(32380), 20120);
    EXPECT_EQ(speed.ToEnglish(-32380), -20120);
}

// A product beyond the int16 range is held at its end instead of wrapping.
TEST(Converter, Int16ProductsOutsideTheRangeAreHeldAtItsEnds) {
    const Int16MetersFeet feet;
    EXPECT_EQ(feet.ToEnglish(30000), 32767);  // 98425 ft
    EXPECT_EQ(feet.ToEnglish(-30000), -32768);
    Int16MetersFeet v;
    v.Set(kMetricUnits, 20000);
    EXPECT_EQ(v.Value(), 32767);
}

TEST(Converter, Temperatures) {
    const Int16DegreesCtoF t;
    const struct {
        int16 celsius, fahrenheit;
    } toF[] = {
        {20, 68}, {-1, 31},                          // -1.8 truncates to -1 before 32 is added
        {0, 32},  {100, 212}, {-40, -40}, {37, 98},  // 66.6 -> 66, + 32
    };
    for (const auto& c : toF) EXPECT_EQ(t.ToEnglish(c.celsius), c.fahrenheit) << c.celsius;
    const struct {
        int16 fahrenheit, celsius;
    } toC[] = {
        {68, 20},   {0, -17},  // -32 x 5/9 = -17.8
        {41, 5},               // 9 x 0.5555555555555556 = 5.0000000000000004
        {212, 100}, {31, 0},   // -0.56 truncates to 0
    };
    for (const auto& c : toC) EXPECT_EQ(t.ToMetric(c.fahrenheit), c.celsius) << c.fahrenheit;

    Int16DegreesCtoF stored(68);
    EXPECT_EQ(stored.Get(kMetricUnits), 20);
    EXPECT_EQ(stored.Get(kEnglishUnits), 68);
    stored.Set(kMetricUnits, -1);
    EXPECT_EQ(stored.Value(), 31);
    EXPECT_EQ(stored.Convert(1, 20, 1), 20);
    EXPECT_EQ(stored.Convert(1, 20, 0), 68);
    EXPECT_EQ(stored.Convert(0, 68, 1), 20);
}

TEST(Converter, CoordinateAsText) {
    FCoordinate c(12.5f);
    std::ostringstream out;
    out << c;
    EXPECT_EQ(out.str(), " 12.500");  // %7.3f
    std::istringstream in("-3.25 7");
    in >> c;
    EXPECT_FLOAT_EQ(c.Value(), -3.25f);
    in >> c;
    EXPECT_FLOAT_EQ(c.Value(), 7.0f);
}

}  // namespace
}  // namespace vek::test
