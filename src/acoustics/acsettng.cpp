#include "acoustics/acsettng.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>
#include <string>

#include "platform/core/profile.h"

namespace vek {
namespace {

// The line buffer holds 254 characters of text and the terminator.
constexpr std::size_t kLineBuffer = 255;

// One key of the file. Integer settings carry the range that keeps them inside
// the tables they index; a value outside it is refused. So is a negative value
// of a real that cannot be negative (an absolute temperature, a flow
// resistivity), which would make the engine's formulas undefined.
struct Key {
    const char* text;
    float32 HAcousticSettings::*real;
    int16 HAcousticSettings::*integer;
    int lowest;
    int highest;
    bool notNegative = false;
};

constexpr int kAny16Low = std::numeric_limits<int16>::min();
constexpr int kAny16High = std::numeric_limits<int16>::max();

// The order of the table is the order of comparison.
const Key kKeys[] = {
    {"MAX_BARRIERANGLE=", &HAcousticSettings::MAX_BARRIERANGLE, nullptr, 0, 0},
    {"CRITIAL_FRESNEL_NUMBER=", &HAcousticSettings::CRITIAL_FRESNEL_NUMBER, nullptr, 0, 0},
    {"CRITICAL_FRESNEL_FREQUENCY=", &HAcousticSettings::CRITICAL_FRESNEL_FREQUENCY, nullptr, 0, 0},
    {"MIN_BERMTOP=", &HAcousticSettings::MIN_BERMTOP, nullptr, 0, 0},
    {"MINIMUM_ROAD_WIDTH=", &HAcousticSettings::MINIMUM_ROAD_WIDTH, nullptr, 0, 0},
    {"NORMAL_GROUND_FLOW_RESISTANCE=", &HAcousticSettings::NORMAL_GROUND_FLOW_RESISTANCE, nullptr,
     0, 0, true},
    {"NULL_GROUND_FLOW_RES=", &HAcousticSettings::NULL_GROUND_FLOW_RES, nullptr, 0, 0, true},
    // Indexes the 24 bands.
    {"BUILDING_TEST_OCTAVEBAND=", nullptr, &HAcousticSettings::BUILDING_TEST_OCTAVEBAND, 0, 23},
    // The series needs (n - 1)! up to the count, the asymptotic sum (2q)!: both
    // stay inside the 62 cached factorials, beyond which the terms overflow.
    {"NUM_LOW_GROUND_WAVE_TERMS=", nullptr, &HAcousticSettings::NUM_LOW_GROUND_WAVE_TERMS, 0, 62},
    {"NUM_HIGH_GROUND_WAVE_TERMS=", nullptr, &HAcousticSettings::NUM_HIGH_GROUND_WAVE_TERMS, 0, 30},
    {"MAXIMUM_GROUND_WAVE_DISTANCE=", &HAcousticSettings::MAXIMUM_GROUND_WAVE_DISTANCE, nullptr, 0,
     0},
    {"MAX_NUMERICAL_DISTANCE=", &HAcousticSettings::MAX_NUMERICAL_DISTANCE, nullptr, 0, 0},
    {"GROUND_WAVE_TRANSION_FREQ=", &HAcousticSettings::GROUND_WAVE_TRANSION_FREQ, nullptr, 0, 0},
    {"MAX_SMOOTH_DISTANCE_DOWN=", &HAcousticSettings::MAX_SMOOTH_DISTANCE_DOWN, nullptr, 0, 0},
    {"MAX_SMOOTH_DISTANCE_UP=", &HAcousticSettings::MAX_SMOOTH_DISTANCE_UP, nullptr, 0, 0},
    {"TEMPERATURE=", &HAcousticSettings::TEMPERATURE, nullptr, 0, 0, true},
    {"RELATIVEHUMIDITY=", &HAcousticSettings::RELATIVEHUMIDITY, nullptr, 0, 0},
    {"NORMAL_GROUND_FLOW_RES=", &HAcousticSettings::NORMAL_GROUND_FLOW_RES, nullptr, 0, 0, true},
    {"MAX_REFLECTION_LEVEL=", nullptr, &HAcousticSettings::MAX_REFLECTION_LEVEL, kAny16Low,
     kAny16High},
    {"MAXIMUMSMOOTHINGITERATIONS=", nullptr, &HAcousticSettings::MAXIMUMSMOOTHINGITERATIONS,
     kAny16Low, kAny16High},
    {"ADDITIONALPOINTSPERBARRIER=", nullptr, &HAcousticSettings::ADDITIONALPOINTSPERBARRIER,
     kAny16Low, kAny16High},
    {"MAXIMUMPOINTSWITHOUTBARRIER=", nullptr, &HAcousticSettings::MAXIMUMPOINTSWITHOUTBARRIER,
     kAny16Low, kAny16High},
};
static_assert(sizeof kKeys / sizeof kKeys[0] == 22);

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The next word of the line, from p on; p is left after it.
std::string NextWord(const char*& p) {
    while (*p && IsBlank(*p)) ++p;
    const char* start = p;
    while (*p && !IsBlank(*p)) ++p;
    return std::string(start, p);
}

// A decimal number at the start of the word, as the old scanf conversions read
// it: trailing characters are ignored, but a word that does not begin with a
// number (or names an infinity or NaN) is not a value.
bool StartsDecimal(const std::string& word) {
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    if (i < word.size() && word[i] == '.') ++i;
    return i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]));
}

bool ReadReal(const std::string& word, bool notNegative, float32& value) {
    if (!StartsDecimal(word)) return false;
    errno = 0;
    const double v = std::strtod(word.c_str(), nullptr);
    if (errno == ERANGE || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    if (notNegative && v < 0) return false;
    value = static_cast<float32>(v);
    return true;
}

bool ReadInteger(const std::string& word, int lowest, int highest, int16& value) {
    if (!StartsDecimal(word)) return false;
    errno = 0;
    const long v = std::strtol(word.c_str(), nullptr, 10);
    if (errno == ERANGE || v < lowest || v > highest) return false;
    value = static_cast<int16>(v);
    return true;
}

}  // namespace

HAcousticSettings::HAcousticSettings() {
    const float32 log10of1_1 = static_cast<float32>(std::log10(1.1));
    FOUR_LOG10_1_1 = 4.0f * log10of1_1;
}

// The first word of a line is compared, case and all, with each key including
// its "="; the next word is the value. "KEY=3" is one word and matches no key.
bool HAcousticSettings::ReadLine(const char* line) {
    const char* p = line;
    const std::string first = NextWord(p);
    for (const Key& key : kKeys) {
        if (first != key.text) continue;
        const std::string word = NextWord(p);
        if (key.real) return ReadReal(word, key.notNegative, this->*key.real);
        return ReadInteger(word, key.lowest, key.highest, this->*key.integer);
    }
    return false;
}

bool HAcousticSettings::Read(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        // A longer line counts with its first 254 characters; the rest is dropped
        // rather than read as a line of its own.
        if (line.size() > kLineBuffer - 1) line.resize(kLineBuffer - 1);
        ReadLine(line.c_str());
    }
    return true;
}

bool HAcousticSettings::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    return Read(in);
}

namespace {

HAcousticSettings& ProgramSettings() {
    static HAcousticSettings settings;
    return settings;
}

}  // namespace

HAcousticSettings& AcousticSettings() {
    HAcousticSettings* inForce = HAcousticSettingsScope::InForce();
    return inForce ? *inForce : ProgramSettings();
}

HAcousticSettings ProgramAcousticSettings() {
    ReadAcousticSettingsOnce();
    return ProgramSettings();
}

void ReadAcousticSettingsOnce() {
    static bool read = false;
    if (read) return;
    read = true;
    // The three run settings start unset, so that what the file gives them
    // can be told from what was there.
    HAcousticSettings& settings = ProgramSettings();
    HAcousticSettings file = settings;
    const float32 unset = std::numeric_limits<float32>::quiet_NaN();
    file.TEMPERATURE = file.RELATIVEHUMIDITY = file.NORMAL_GROUND_FLOW_RES = unset;
    file.Read(GetWindowsDirectory() / "VEKA.INI");
    HAcousticFileOverrides& o = AcousticFileOverrides();
    auto take = [](float32& value, float32 current, bool& has, float32& kept) {
        has = !std::isnan(value);
        if (has)
            kept = value;
        else
            value = current;
    };
    take(file.TEMPERATURE, settings.TEMPERATURE, o.hasTemperature, o.TEMPERATURE);
    take(file.RELATIVEHUMIDITY, settings.RELATIVEHUMIDITY, o.hasHumidity, o.RELATIVEHUMIDITY);
    take(file.NORMAL_GROUND_FLOW_RES, settings.NORMAL_GROUND_FLOW_RES, o.hasGroundFlowResistivity,
         o.NORMAL_GROUND_FLOW_RES);
    settings = file;
}

HAcousticFileOverrides& AcousticFileOverrides() {
    static HAcousticFileOverrides overrides;
    return overrides;
}

void ApplyAcousticFileOverrides() {
    const HAcousticFileOverrides& o = AcousticFileOverrides();
    HAcousticSettings& s = AcousticSettings();
    if (o.hasTemperature) s.TEMPERATURE = o.TEMPERATURE;
    if (o.hasHumidity) s.RELATIVEHUMIDITY = o.RELATIVEHUMIDITY;
    if (o.hasGroundFlowResistivity) s.NORMAL_GROUND_FLOW_RES = o.NORMAL_GROUND_FLOW_RES;
}

}  // namespace vek
