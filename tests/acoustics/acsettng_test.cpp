#include "acoustics/acsettng.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/tempdir.h"

namespace vek {
namespace {

HAcousticSettings ReadText(const std::string& text) {
    HAcousticSettings s;
    std::istringstream in(text);
    s.Read(in);
    return s;
}

// The 22 keys with their defaults and a value for each to read.
struct KeyCase {
    const char* key;
    float32 HAcousticSettings::*real;
    int16 HAcousticSettings::*integer;
    double defaultValue;
    double fileValue;
};
using S = HAcousticSettings;
const KeyCase kKeys[] = {
    {"MAX_BARRIERANGLE=", &S::MAX_BARRIERANGLE, nullptr, 0.017453292, 0.5},
    {"CRITIAL_FRESNEL_NUMBER=", &S::CRITIAL_FRESNEL_NUMBER, nullptr, 0.3, 0.4},
    {"CRITICAL_FRESNEL_FREQUENCY=", &S::CRITICAL_FRESNEL_FREQUENCY, nullptr, 250, 300},
    {"MIN_BERMTOP=", &S::MIN_BERMTOP, nullptr, 0.1, 0.2},
    {"MINIMUM_ROAD_WIDTH=", &S::MINIMUM_ROAD_WIDTH, nullptr, 0.01, 0.02},
    {"NORMAL_GROUND_FLOW_RESISTANCE=", &S::NORMAL_GROUND_FLOW_RESISTANCE, nullptr, 300, 301},
    {"NULL_GROUND_FLOW_RES=", &S::NULL_GROUND_FLOW_RES, nullptr, 0, 1.5},
    {"BUILDING_TEST_OCTAVEBAND=", nullptr, &S::BUILDING_TEST_OCTAVEBAND, 11, 13},
    {"NUM_LOW_GROUND_WAVE_TERMS=", nullptr, &S::NUM_LOW_GROUND_WAVE_TERMS, 30, 25},
    {"NUM_HIGH_GROUND_WAVE_TERMS=", nullptr, &S::NUM_HIGH_GROUND_WAVE_TERMS, 10, 8},
    {"MAXIMUM_GROUND_WAVE_DISTANCE=", &S::MAXIMUM_GROUND_WAVE_DISTANCE, nullptr, 1000, 900},
    {"MAX_NUMERICAL_DISTANCE=", &S::MAX_NUMERICAL_DISTANCE, nullptr, 8000, 7000},
    {"GROUND_WAVE_TRANSION_FREQ=", &S::GROUND_WAVE_TRANSION_FREQ, nullptr, 10, 12},
    {"MAX_SMOOTH_DISTANCE_DOWN=", &S::MAX_SMOOTH_DISTANCE_DOWN, nullptr, 0.304, 0.5},
    {"MAX_SMOOTH_DISTANCE_UP=", &S::MAX_SMOOTH_DISTANCE_UP, nullptr, 1.52, 2.5},
    {"TEMPERATURE=", &S::TEMPERATURE, nullptr, 0, 300},
    {"RELATIVEHUMIDITY=", &S::RELATIVEHUMIDITY, nullptr, 0, 40},
    {"NORMAL_GROUND_FLOW_RES=", &S::NORMAL_GROUND_FLOW_RES, nullptr, 300, 500},
    {"MAX_REFLECTION_LEVEL=", nullptr, &S::MAX_REFLECTION_LEVEL, 5, 3},
    {"MAXIMUMSMOOTHINGITERATIONS=", nullptr, &S::MAXIMUMSMOOTHINGITERATIONS, 6, 7},
    {"ADDITIONALPOINTSPERBARRIER=", nullptr, &S::ADDITIONALPOINTSPERBARRIER, 3, 2},
    {"MAXIMUMPOINTSWITHOUTBARRIER=", nullptr, &S::MAXIMUMPOINTSWITHOUTBARRIER, 4, 9},
};

double Value(const HAcousticSettings& s, const KeyCase& k) {
    return k.real ? static_cast<double>(s.*k.real) : s.*k.integer;
}

TEST(AcousticSettings, DefaultsAndFixedConstants) {
    const HAcousticSettings s;
    for (const KeyCase& k : kKeys)
        EXPECT_FLOAT_EQ(static_cast<float>(Value(s, k)), static_cast<float>(k.defaultValue))
            << k.key;
    EXPECT_FLOAT_EQ(s.PAIR_RANKING_FREQUENCY, 500.0f);
    EXPECT_FLOAT_EQ(s.REFERENCE_FREQUENCY, 315.0f);
    // 0.3 * 345 / 630 = 0.16428571
    EXPECT_NEAR(s.PATH_DIFFERENCE_THRESHOLD, 0.16428571f, 1e-7);
    EXPECT_FLOAT_EQ(s.REGRESSION_SLOPE_LIMIT, -10.0f);
    // 4 * 0.041392685 = 0.16557074
    EXPECT_NEAR(s.FOUR_LOG10_1_1, 0.16557074f, 1e-7);
}

// Every key as the file spells it, with a blank before the value.
TEST(AcousticSettings, EveryKeyIsReadWithItsSpelling) {
    std::ostringstream file;
    for (const KeyCase& k : kKeys) file << k.key << " " << k.fileValue << "\n";
    const HAcousticSettings s = ReadText(file.str());
    for (const KeyCase& k : kKeys)
        EXPECT_FLOAT_EQ(static_cast<float>(Value(s, k)), static_cast<float>(k.fileValue)) << k.key;
    // Fixed at program start: a Fresnel number from the file leaves the threshold.
    EXPECT_NEAR(s.PATH_DIFFERENCE_THRESHOLD, 0.16428571f, 1e-7);
}

// The line rules: the first word must be the key with its "=", the value the
// next word; anything else leaves the setting as it was.
TEST(AcousticSettings, LineRules) {
    const struct {
        const char* line;
        int expected;  // MAX_REFLECTION_LEVEL afterwards; the default is 5
    } cases[] = {
        {"MAX_REFLECTION_LEVEL= 3", 3},
        {"MAX_REFLECTION_LEVEL=\t3", 3},
        {"   MAX_REFLECTION_LEVEL=  3  trailing words", 3},
        {"MAX_REFLECTION_LEVEL= 3\r", 3},  // a DOS line end
        {"MAX_REFLECTION_LEVEL= 3.9", 3},  // an integer takes the number's start
        {"MAX_REFLECTION_LEVEL= -2", -2},
        {"MAX_REFLECTION_LEVEL=3", 5},  // no blank: one word, no key
        {"MAX_REFLECTION_LEVEL = 3", 5},
        {"MAX_REFLECTION_LEVEL 3", 5},
        {"max_reflection_level= 3", 5},  // keys are compared with their case
        {"MAX_REFLECTION_LEVEL=", 5},
        {"MAX_REFLECTION_LEVEL= x3", 5},
        {"MAX_REFLECTION_LEVEL= 70000", 5},  // not a 16-bit integer
        {"", 5},
        {"; MAX_REFLECTION_LEVEL= 3", 5},
    };
    for (const auto& c : cases) {
        HAcousticSettings s;
        s.ReadLine(c.line);
        EXPECT_EQ(s.MAX_REFLECTION_LEVEL, c.expected) << '"' << c.line << '"';
    }
}

TEST(AcousticSettings, RealValues) {
    const struct {
        const char* line;
        float expected;  // MIN_BERMTOP afterwards; the default is 0.1
    } cases[] = {
        {"MIN_BERMTOP= 0.25", 0.25f}, {"MIN_BERMTOP= 2.5e-1", 0.25f}, {"MIN_BERMTOP= .5", 0.5f},
        {"MIN_BERMTOP= -3", -3.0f},   {"MIN_BERMTOP= 7m", 7.0f},      {"MIN_BERMTOP= abc", 0.1f},
        {"MIN_BERMTOP= nan", 0.1f},   {"MIN_BERMTOP= inf", 0.1f},     {"MIN_BERMTOP= 1e60", 0.1f},
    };
    for (const auto& c : cases) {
        HAcousticSettings s;
        s.ReadLine(c.line);
        EXPECT_FLOAT_EQ(s.MIN_BERMTOP, c.expected) << '"' << c.line << '"';
    }
}

// Keys that differ only in their ending are told apart by the whole word.
TEST(AcousticSettings, SimilarKeysAreDistinct) {
    const HAcousticSettings s =
        ReadText("NORMAL_GROUND_FLOW_RESISTANCE= 111\nCRITICAL_FRESNEL_FREQUENCY= 222\n");
    EXPECT_FLOAT_EQ(s.NORMAL_GROUND_FLOW_RESISTANCE, 111.0f);
    EXPECT_FLOAT_EQ(s.NORMAL_GROUND_FLOW_RES, 300.0f);
    EXPECT_FLOAT_EQ(s.CRITICAL_FRESNEL_FREQUENCY, 222.0f);
    EXPECT_FLOAT_EQ(s.CRITIAL_FRESNEL_NUMBER, 0.3f);
}

// Values that would index outside the bands or the cached factorials are
// refused, and the value before them stays.
TEST(AcousticSettings, ValuesOutsideTheirTablesAreRefused) {
    const struct {
        const char* line;
        int band, low, high;
    } cases[] = {
        {"BUILDING_TEST_OCTAVEBAND= 23", 23, 30, 10},
        {"BUILDING_TEST_OCTAVEBAND= 0", 0, 30, 10},
        {"BUILDING_TEST_OCTAVEBAND= 24", 11, 30, 10},
        {"BUILDING_TEST_OCTAVEBAND= -1", 11, 30, 10},
        {"NUM_LOW_GROUND_WAVE_TERMS= 62", 11, 62, 10},
        {"NUM_LOW_GROUND_WAVE_TERMS= 63", 11, 30, 10},
        {"NUM_LOW_GROUND_WAVE_TERMS= -5", 11, 30, 10},
        {"NUM_HIGH_GROUND_WAVE_TERMS= 30", 11, 30, 30},
        {"NUM_HIGH_GROUND_WAVE_TERMS= 31", 11, 30, 10},
        {"NUM_HIGH_GROUND_WAVE_TERMS= -1", 11, 30, 10},
    };
    for (const auto& c : cases) {
        HAcousticSettings s;
        s.ReadLine(c.line);
        EXPECT_EQ(s.BUILDING_TEST_OCTAVEBAND, c.band) << c.line;
        EXPECT_EQ(s.NUM_LOW_GROUND_WAVE_TERMS, c.low) << c.line;
        EXPECT_EQ(s.NUM_HIGH_GROUND_WAVE_TERMS, c.high) << c.line;
    }
    // A refused value keeps the one read before it, not only the default.
    const HAcousticSettings s =
        ReadText("BUILDING_TEST_OCTAVEBAND= 7\nBUILDING_TEST_OCTAVEBAND= 99\n");
    EXPECT_EQ(s.BUILDING_TEST_OCTAVEBAND, 7);
}

// An absolute temperature or a flow resistivity below 0 would make the
// absorption and impedance formulas undefined: it is refused like an
// unreadable value, and 0 itself is taken.
TEST(AcousticSettings, NegativeTemperaturesAndFlowResistivitiesAreRefused) {
    const struct {
        float32 HAcousticSettings::*member;
        const char* key;
    } keys[] = {
        {&S::TEMPERATURE, "TEMPERATURE="},
        {&S::NORMAL_GROUND_FLOW_RES, "NORMAL_GROUND_FLOW_RES="},
        {&S::NULL_GROUND_FLOW_RES, "NULL_GROUND_FLOW_RES="},
        {&S::NORMAL_GROUND_FLOW_RESISTANCE, "NORMAL_GROUND_FLOW_RESISTANCE="},
    };
    for (const auto& k : keys) {
        HAcousticSettings s;
        EXPECT_TRUE(s.ReadLine((std::string(k.key) + " 250").c_str())) << k.key;
        EXPECT_FALSE(s.ReadLine((std::string(k.key) + " -1").c_str())) << k.key;
        EXPECT_FALSE(s.ReadLine((std::string(k.key) + " -0.001").c_str())) << k.key;
        EXPECT_FLOAT_EQ(s.*k.member, 250.0f) << k.key;
        EXPECT_TRUE(s.ReadLine((std::string(k.key) + " 0").c_str())) << k.key;
        EXPECT_FLOAT_EQ(s.*k.member, 0.0f) << k.key;
    }
}

// Lines are read into a 255-character buffer: a line counts with its first
// 254 characters, and what lies beyond is not read as a line of its own.
TEST(AcousticSettings, OverlongLinesAreCut) {
    const std::string pad(240, ' ');
    // 240 blanks and "MIN_BERMTOP= " fill 253 characters, so only "0" of "0.75" is left.
    const HAcousticSettings s = ReadText(pad + "MIN_BERMTOP= 0.75\n" + std::string(300, 'x') +
                                         " MAX_REFLECTION_LEVEL= 2\n");
    EXPECT_FLOAT_EQ(s.MIN_BERMTOP, 0.0f);
    EXPECT_EQ(s.MAX_REFLECTION_LEVEL, 5);
}

TEST(AcousticSettings, FileOnDisk) {
    test::TempDir dir;
    HAcousticSettings s;
    EXPECT_FALSE(s.Read(dir / "VEKA.INI"));  // missing: nothing changes
    EXPECT_EQ(s.MAX_REFLECTION_LEVEL, 5);
    std::ofstream(dir / "VEKA.INI")
        << "MAX_REFLECTION_LEVEL= 2\r\nunknown= 4\r\n\r\nMIN_BERMTOP= 0.3\r\n";
    EXPECT_TRUE(s.Read(dir / "VEKA.INI"));
    EXPECT_EQ(s.MAX_REFLECTION_LEVEL, 2);
    EXPECT_FLOAT_EQ(s.MIN_BERMTOP, 0.3f);
}

// "VEKA.INI" comes from the Windows directory, and only the first time.
TEST(AcousticSettings, ProcessWideFileIsReadOnce) {
    test::ScopedWindowsDir win;
    HAcousticSettings& s = AcousticSettings();
    const HAcousticSettings saved = s;
    std::ofstream(win.path() / "VEKA.INI") << "MAX_REFLECTION_LEVEL= 2\n";
    ReadAcousticSettingsOnce();
    EXPECT_EQ(s.MAX_REFLECTION_LEVEL, 2);
    s.MAX_REFLECTION_LEVEL = 5;
    std::ofstream(win.path() / "VEKA.INI") << "MAX_REFLECTION_LEVEL= 1\n";
    ReadAcousticSettingsOnce();
    EXPECT_EQ(s.MAX_REFLECTION_LEVEL, 5);
    s = saved;
}

}  // namespace
}  // namespace vek
