// acsettng.h — the engine's process-wide numerical constants and their file
// "VEKA.INI" in the Windows directory.
#pragma once
#include <filesystem>
#include <iosfwd>

#include "platform/core/threadscope.h"
#include "platform/core/types.h"

namespace vek {

// The members are named after their keys in "VEKA.INI" (the file's spelling,
// misspellings included); reals are 32-bit, integers 16-bit.
struct HAcousticSettings {
    float32 MAX_BARRIERANGLE = 0.017453292f;  // radians; no calculation reads it
    float32 CRITIAL_FRESNEL_NUMBER = 0.3f;
    float32 CRITICAL_FRESNEL_FREQUENCY = 250.0f;     // Hz
    float32 MIN_BERMTOP = 0.1f;                      // metres
    float32 MINIMUM_ROAD_WIDTH = 0.01f;              // metres
    float32 NORMAL_GROUND_FLOW_RESISTANCE = 300.0f;  // cgs rayls; no calculation reads it
    float32 NULL_GROUND_FLOW_RES = 0.0f;             // cgs rayls
    int16 BUILDING_TEST_OCTAVEBAND = 11;             // band index
    int16 NUM_LOW_GROUND_WAVE_TERMS = 30;
    int16 NUM_HIGH_GROUND_WAVE_TERMS = 10;
    float32 MAXIMUM_GROUND_WAVE_DISTANCE = 1000.0f;  // metres
    float32 MAX_NUMERICAL_DISTANCE = 8000.0f;        // bound of |w^2|
    float32 GROUND_WAVE_TRANSION_FREQ = 10.0f;       // |w^2| where the series gives way
    float32 MAX_SMOOTH_DISTANCE_DOWN = 0.304f;       // metres
    float32 MAX_SMOOTH_DISTANCE_UP = 1.52f;          // metres
    float32 TEMPERATURE = 0.0f;                      // kelvin; the facade sets it from the run
    float32 RELATIVEHUMIDITY = 0.0f;                 // percent; the facade sets it from the run
    float32 NORMAL_GROUND_FLOW_RES = 300.0f;         // cgs rayls; the facade sets it from the run
    int16 MAX_REFLECTION_LEVEL = 5;
    int16 MAXIMUMSMOOTHINGITERATIONS = 6;   // no calculation reads it
    int16 ADDITIONALPOINTSPERBARRIER = 3;   // no calculation reads it
    int16 MAXIMUMPOINTSWITHOUTBARRIER = 4;  // no calculation reads it

    // Fixed at program start; the file cannot change them.
    float32 PAIR_RANKING_FREQUENCY = 500.0f;  // Hz, for ranking pairs of barriers
    float32 VERTEX_FACTOR_SKIPPED = 1.0f;     // magnitude of the vertex factor with a skip link
    float32 VERTEX_FACTOR_DIRECT = 1.0f;      // magnitude of the vertex factor without one
    float32 REFERENCE_FREQUENCY = 315.0f;     // Hz
    // The path difference of the critical Fresnel number at the reference
    // frequency, from the default number: a number read from the file leaves it.
    float32 PATH_DIFFERENCE_THRESHOLD = 0.3f * 345.0f / (2.0f * 315.0f);
    float32 REGRESSION_SLOPE_LIMIT = -10.0f;
    // 4 log10(1.1): the step of the boundary-loss table's magnitudes, in decades.
    float32 FOUR_LOG10_1_1 = 0.0f;

    HAcousticSettings();

    // Reads "key= value" lines; see the source for the line rules. A file that
    // cannot be opened changes nothing. Answers whether the file was opened.
    bool Read(const std::filesystem::path& file);
    bool Read(std::istream& in);
    // One line; answers whether a setting took a new value.
    bool ReadLine(const char* line);
};

// The record every engine module reads: the settings of the calculation in
// force on this thread (HAcousticSettingsScope), else the program's own.
HAcousticSettings& AcousticSettings();

// A calculation's own copy of the settings is in force on this thread for the
// scope's lifetime, so that what its engine sets from its run (temperature,
// humidity, ground) is seen by it alone.
class HAcousticSettingsScope : public TThreadScope<HAcousticSettings> {
public:
    using TThreadScope::TThreadScope;
};

// The program's settings, with "VEKA.INI" read: where a calculation's copy starts.
HAcousticSettings ProgramAcousticSettings();

// Reads "VEKA.INI" from the Windows directory into the program's settings the
// first time it is called in a program run, whether or not the file exists.
void ReadAcousticSettingsOnce();

// What "VEKA.INI" set of the three settings every engine takes from its run.
// The file stands for the whole program run, so each engine puts these back
// over the run's values (ApplyAcousticFileOverrides).
struct HAcousticFileOverrides {
    bool hasTemperature = false;
    bool hasHumidity = false;
    bool hasGroundFlowResistivity = false;
    float32 TEMPERATURE = 0;
    float32 RELATIVEHUMIDITY = 0;
    float32 NORMAL_GROUND_FLOW_RES = 0;
};
HAcousticFileOverrides& AcousticFileOverrides();
void ApplyAcousticFileOverrides();

}  // namespace vek
