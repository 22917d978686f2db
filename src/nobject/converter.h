// converter.h — unit converters: one stored value in English units that shows
// and accepts metric values when the run's unit setting asks for it.
#pragma once
#include <iosfwd>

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

// A 32-bit float held in an English unit.
class Float32Converter {
public:
    Float32Converter() = default;
    explicit Float32Converter(float32 value) : value_(value) {}
    virtual ~Float32Converter() = default;
    Float32Converter(const Float32Converter&) = default;
    Float32Converter& operator=(const Float32Converter&) = default;

    virtual const char* UnitLabel(int16 units) const;
    virtual double ToEnglish(float32 metric) const;
    virtual double ToMetric(float32 english) const;

    // The stored value in the given unit system.
    double Get(int16 units) const;
    // Stores a value given in that unit system.
    void Set(int16 units, float32 value);
    // Converts a loose value between unit systems; the stored value stays.
    double Convert(int16 fromUnits, float32 value, int16 toUnits) const;

    // The stored (English) value itself.
    float32 Value() const { return value_; }
    void SetValue(float32 english) { value_ = english; }

    void Persist(PtArchive& ar);

private:
    float32 value_ = 0;
};

// A 16-bit integer held in an English unit.
class Int16Converter {
public:
    Int16Converter() = default;
    explicit Int16Converter(int16 value) : value_(value) {}
    virtual ~Int16Converter() = default;
    Int16Converter(const Int16Converter&) = default;
    Int16Converter& operator=(const Int16Converter&) = default;

    virtual const char* UnitLabel(int16 units) const;
    virtual int16 ToEnglish(int16 metric) const;
    virtual int16 ToMetric(int16 english) const;

    int16 Get(int16 units) const;
    void Set(int16 units, int16 value);
    int16 Convert(int16 fromUnits, int16 value, int16 toUnits) const;

    int16 Value() const { return value_; }
    void SetValue(int16 english) { value_ = english; }

    void Persist(PtArchive& ar);

private:
    int16 value_ = 0;
};

// An int16 times a factor: the product is rounded to float32 and that is
// truncated toward zero (held within the int16 range).
int16 ScaleInt16(int16 value, double factor);

// One kind of each family: its two labels and its two factors, as indexes into
// the tables above.
#define VEK_FLOAT32_KIND(Kind, Metric, English, ToEng, ToMet)                                \
    class Kind : public Float32Converter {                                                   \
    public:                                                                                  \
        using Float32Converter::Float32Converter;                                            \
        const char* UnitLabel(int16 units) const override {                                  \
            return kUnitLabels[units == kMetricUnits ? Metric : English];                    \
        }                                                                                    \
        double ToEnglish(float32 v) const override { return v * kConversionFactors[ToEng]; } \
        double ToMetric(float32 v) const override { return v * kConversionFactors[ToMet]; }  \
    }
#define VEK_INT16_KIND(Kind, Metric, English, ToEng, ToMet)               \
    class Kind : public Int16Converter {                                  \
    public:                                                               \
        using Int16Converter::Int16Converter;                             \
        const char* UnitLabel(int16 units) const override {               \
            return kUnitLabels[units == kMetricUnits ? Metric : English]; \
        }                                                                 \
        int16 ToEnglish(int16 v) const override {                         \
            return ScaleInt16(v, kConversionFactors[ToEng]);              \
        }                                                                 \
        int16 ToMetric(int16 v) const override {                          \
            return ScaleInt16(v, kConversionFactors[ToMet]);              \
        }                                                                 \
    }

VEK_FLOAT32_KIND(Float32CentimetersInches, 0, 1, 0, 1);
VEK_FLOAT32_KIND(Float32MetersFeet, 2, 3, 2, 3);
VEK_FLOAT32_KIND(Float32KilometersMilesPerHour, 5, 6, 4, 5);
VEK_FLOAT32_KIND(Float32SquareMetersFeet, 14, 13, 6, 7);
VEK_FLOAT32_KIND(Float32CuMeterYard, 16, 15, 8, 9);
// A cost per metric unit becomes a cost per English unit with the factor of
// the opposite direction.
VEK_FLOAT32_KIND(Float32CostSquareMeterFoot, 8, 7, 7, 6);
VEK_FLOAT32_KIND(Float32CostMeterFoot, 11, 12, 3, 2);
VEK_FLOAT32_KIND(Float32CostCuMeterYard, 10, 9, 9, 8);
VEK_INT16_KIND(Int16MetersFeet, 2, 3, 2, 3);
VEK_INT16_KIND(Int16KilometersMilesPerHour, 5, 6, 4, 5);

#undef VEK_FLOAT32_KIND
#undef VEK_INT16_KIND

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
