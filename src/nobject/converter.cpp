#include "nobject/converter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>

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

template <class Stored, class Answer>
void FUnitConverter<Stored, Answer>::Persist(PtArchive& ar) {
    ar.Field("value", value_);
}

template <class Stored, class Answer>
Answer FUnitConverter<Stored, Answer>::Shown(int16 units) const {
    const Answer exact = Get(units);
    if constexpr (std::is_same_v<Stored, float32>) {
        if (!std::isfinite(exact) || exact == 0) return exact;
        // A float holds at most nine significant digits; the fewest that store back as the
        // same value are what was typed.
        for (int digits = 1; digits <= 9; ++digits) {
            char text[48];
            std::snprintf(text, sizeof text, "%.*e", digits - 1, exact);
            const double shown = std::strtod(text, nullptr);
            const auto typed = static_cast<Stored>(shown);
            const Stored stored =
                units == kMetricUnits ? static_cast<Stored>(ToEnglish(typed)) : typed;
            if (stored == value_) return shown;
        }
    }
    return exact;
}

template class FUnitConverter<float32, double>;
template class FUnitConverter<int16, int16>;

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
