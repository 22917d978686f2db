#include "nobject/converter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

#include "platform/db/ptarchive.h"

namespace vek {

namespace {

// Truncates toward zero into the int16 range; a value outside it (a huge entry
// in metric units) is held at the nearest end instead of wrapping.
int16 TruncateInt16(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<int16>::min();
    constexpr double hi = std::numeric_limits<int16>::max();
    if (value <= lo) return std::numeric_limits<int16>::min();
    if (value >= hi) return std::numeric_limits<int16>::max();
    return static_cast<int16>(std::trunc(value));
}

}  // namespace

int16 ScaleInt16(int16 value, double factor) {
    const float32 product = static_cast<float32>(value * factor);
    return TruncateInt16(product);
}

// --- Float32 family --------------------------------------------------------------

const char* Float32Converter::UnitLabel(int16) const { return kUnitLabels[4]; }
double Float32Converter::ToEnglish(float32 metric) const { return metric; }
double Float32Converter::ToMetric(float32 english) const { return english; }

double Float32Converter::Get(int16 units) const {
    return units == kMetricUnits ? ToMetric(value_) : value_;
}

void Float32Converter::Set(int16 units, float32 value) {
    value_ = units == kMetricUnits ? static_cast<float32>(ToEnglish(value)) : value;
}

double Float32Converter::Convert(int16 fromUnits, float32 value, int16 toUnits) const {
    if (fromUnits == toUnits) return value;
    return toUnits == kMetricUnits ? ToMetric(value) : ToEnglish(value);
}

void Float32Converter::Persist(PtArchive& ar) { ar.Field("value", value_); }

// --- Int16 family ----------------------------------------------------------------

const char* Int16Converter::UnitLabel(int16) const { return kUnitLabels[4]; }
int16 Int16Converter::ToEnglish(int16 metric) const { return metric; }
int16 Int16Converter::ToMetric(int16 english) const { return english; }

int16 Int16Converter::Get(int16 units) const {
    return units == kMetricUnits ? ToMetric(value_) : value_;
}

void Int16Converter::Set(int16 units, int16 value) {
    value_ = units == kMetricUnits ? ToEnglish(value) : value;
}

int16 Int16Converter::Convert(int16 fromUnits, int16 value, int16 toUnits) const {
    if (fromUnits == toUnits) return value;
    return toUnits == kMetricUnits ? ToMetric(value) : ToEnglish(value);
}

void Int16Converter::Persist(PtArchive& ar) { ar.Field("value", value_); }

int16 Int16DegreesCtoF::ToEnglish(int16 celsius) const {
    return TruncateInt16(std::trunc(celsius * kConversionFactors[10]) + 32);
}

int16 Int16DegreesCtoF::ToMetric(int16 fahrenheit) const {
    return TruncateInt16((fahrenheit - 32) * kConversionFactors[11]);
}

// --- coordinates as text ---------------------------------------------------------

std::ostream& operator<<(std::ostream& out, const FCoordinate& c) {
    char text[64];
    std::snprintf(text, sizeof text, "%7.3f", static_cast<double>(c.Value()));
    return out << text;
}

std::istream& operator>>(std::istream& in, FCoordinate& c) {
    std::string word;
    if (in >> word) c.SetValue(static_cast<float32>(std::strtod(word.c_str(), nullptr)));
    return in;
}

}  // namespace vek
