// converter.h — unit converters: one stored value in English units that shows
// and accepts metric values when the run's unit setting asks for it.
#pragma once
#include <iosfwd>
#include <type_traits>

#include "platform/core/types.h"

namespace vek {

class PtArchive;

// The unit-system flag of a run: 1 is metric, every other value English.
constexpr int16 kMetricUnits = 1;
constexpr int16 kEnglishUnits = 0;

// The conversion factors, in this order: cm->in, in->cm, m->ft, ft->m,
// km/h->mph, mph->km/h, sq m->sq ft, sq ft->sq m, cu m->cu yd, cu yd->cu m,
// C->F, F->C.
inline constexpr double kConversionFactors[12] = {
    0.3937007874, 2.54,       3.280839895, 0.3048,      0.6213711922, 1.609344,
    10.76391402,  0.09290304, 1.307950619, 0.764554858, 1.8,          0.5555555555555556};

// The unit labels, in this order.
inline constexpr const char* kUnitLabels[19] = {
    "cm",     "inch", "m",    "ft",    "",     "km/h",  "mph",  "$/sq ft", "$/sq m", "$/cu yd",
    "$/cu m", "$/m",  "$/ft", "sq ft", "sq m", "cu yd", "cu m", "deg F",   "deg C"};

// A value held in an English unit: Stored is the stored type, Answer the type the conversions
// answer in (a float converts into double precision, an int16 stays an int16). The plain family
// has no unit; each kind below gives its labels and factors.
template <class Stored, class Answer>
class FUnitConverter {
public:
    using StoredType = Stored;
    using AnswerType = Answer;

    FUnitConverter() = default;
    explicit FUnitConverter(Stored value) : value_(value) {}
    virtual ~FUnitConverter() = default;
    FUnitConverter(const FUnitConverter&) = default;
    FUnitConverter& operator=(const FUnitConverter&) = default;

    virtual const char* UnitLabel(int16) const { return kUnitLabels[4]; }
    virtual Answer ToEnglish(Stored metric) const { return metric; }
    virtual Answer ToMetric(Stored english) const { return english; }

    // The stored value in the given unit system.
    Answer Get(int16 units) const { return units == kMetricUnits ? ToMetric(value_) : value_; }
    // The stored value in the given unit system at the precision the stored value holds: the
    // shortest decimal that Set would store as the same value, so that what was typed shows as
    // typed (200 m, not 199.999997) and the stored value stays as it is.
    Answer Shown(int16 units) const;
    // Stores a value given in that unit system.
    void Set(int16 units, Stored value) {
        value_ = units == kMetricUnits ? static_cast<Stored>(ToEnglish(value)) : value;
    }
    // Converts a loose value between unit systems; the stored value stays.
    Answer Convert(int16 fromUnits, Stored value, int16 toUnits) const {
        if (fromUnits == toUnits) return value;
        return toUnits == kMetricUnits ? ToMetric(value) : ToEnglish(value);
    }

    // The stored (English) value itself.
    Stored Value() const { return value_; }
    void SetValue(Stored english) { value_ = english; }

    void Persist(PtArchive& ar);

private:
    Stored value_ = 0;
};

// A 32-bit float held in an English unit.
using Float32Converter = FUnitConverter<float32, double>;
// A 16-bit integer held in an English unit.
using Int16Converter = FUnitConverter<int16, int16>;
extern template class FUnitConverter<float32, double>;
extern template class FUnitConverter<int16, int16>;

// An int16 times a factor: the product is rounded to float32 and that is
// truncated toward zero (held within the int16 range).
int16 ScaleInt16(int16 value, double factor);

// One kind of a family: its two labels and its two factors, as indexes into the tables above. A
// float's product is kept in double precision; an int16's is rounded as ScaleInt16 says.
template <class Family, int Metric, int English, int ToEng, int ToMet>
class FUnitKind : public Family {
public:
    using Family::Family;
    const char* UnitLabel(int16 units) const override {
        return kUnitLabels[units == kMetricUnits ? Metric : English];
    }
    typename Family::AnswerType ToEnglish(typename Family::StoredType v) const override {
        return Scale(v, kConversionFactors[ToEng]);
    }
    typename Family::AnswerType ToMetric(typename Family::StoredType v) const override {
        return Scale(v, kConversionFactors[ToMet]);
    }

private:
    static typename Family::AnswerType Scale(typename Family::StoredType v, double factor) {
        if constexpr (std::is_same_v<typename Family::StoredType, int16>)
            return ScaleInt16(v, factor);
        else
            return v * factor;
    }
};

using Float32CentimetersInches = FUnitKind<Float32Converter, 0, 1, 0, 1>;
using Float32MetersFeet = FUnitKind<Float32Converter, 2, 3, 2, 3>;
using Float32KilometersMilesPerHour = FUnitKind<Float32Converter, 5, 6, 4, 5>;
using Float32SquareMetersFeet = FUnitKind<Float32Converter, 14, 13, 6, 7>;
using Float32CuMeterYard = FUnitKind<Float32Converter, 16, 15, 8, 9>;
// A cost per metric unit becomes a cost per English unit with the factor of
// the opposite direction.
using Float32CostSquareMeterFoot = FUnitKind<Float32Converter, 8, 7, 7, 6>;
using Float32CostMeterFoot = FUnitKind<Float32Converter, 11, 12, 3, 2>;
using Float32CostCuMeterYard = FUnitKind<Float32Converter, 10, 9, 9, 8>;
using Int16MetersFeet = FUnitKind<Int16Converter, 2, 3, 2, 3>;
using Int16KilometersMilesPerHour = FUnitKind<Int16Converter, 5, 6, 4, 5>;

// Temperatures: to Fahrenheit the Celsius value times 1.8 is truncated before
// 32 is added; to Celsius (F - 32) times 5/9 is truncated.
class Int16DegreesCtoF : public Int16Converter {
public:
    using Int16Converter::Int16Converter;
    const char* UnitLabel(int16 units) const override {
        return kUnitLabels[units == kMetricUnits ? 18 : 17];
    }
    int16 ToEnglish(int16 celsius) const override;
    int16 ToMetric(int16 fahrenheit) const override;
};

// One coordinate of a point, in feet.
class FCoordinate : public Float32MetersFeet {
public:
    using Float32MetersFeet::Float32MetersFeet;
};

// Written as "%7.3f", read back with the standard decimal parse.
std::ostream& operator<<(std::ostream& out, const FCoordinate& c);
std::istream& operator>>(std::istream& in, FCoordinate& c);

}  // namespace vek
