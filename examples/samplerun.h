// samplerun.h — small runs described in a few lines and built into a run
// database: the sample study a newcomer can open, and the runs the
// calculation's tests and benchmarks use.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "nobject/frun.h"
#include "platform/db/ptbase.h"

namespace vek {

struct SampleVertex {
    float32 x = 0, y = 0, z = 0;  // feet
};

struct SampleRoadway {
    std::string name;
    std::vector<SampleVertex> points;
    // Hourly volumes and speeds (mph) of automobiles, medium and heavy trucks.
    std::array<int32, 3> volumes{1000, 50, 50};
    // Hourly volumes of the user-defined vehicle types 5 to 8.
    std::array<int32, 4> userVolumes{};
    float32 speedMph = 60;
    float32 widthFeet = 24;
    int16 controlDevice = 0;  // kControlNone ... kControlOnramp
};

struct SampleReceiver {
    std::string name;
    SampleVertex point;
    float32 heightFeet = 5;
};

struct SampleBarrier {
    std::string name;
    std::vector<SampleVertex> points;
    float32 heightFeet = 10;
    int16 stepsUp = 0, stepsDown = 0;
    float32 incrementFeet = 2;
};

// A user-defined vehicle: its slot (type 5 to 8), the standard type whose
// spectrum it takes and its level coefficients.
struct SampleUserVehicle {
    int16 type = 5;
    int16 similarType = 0;
    float32 slope = 0, referenceLevel = 0, minimumLevel = 0;
};

// A building row, terrain line, ground, tree or contour zone, or a DXF
// polyline, by its object type code (kTypeBuilding ...).
struct SampleOutline {
    int16 type = 0;
    std::string name;
    std::vector<SampleVertex> points;
    float32 heightFeet = 0;  // average height of building rows and tree zones
};

struct SampleStudy {
    int16 units = 0;  // 0 English, 1 metric
    std::vector<SampleUserVehicle> userVehicles;
    std::vector<SampleRoadway> roadways;
    std::vector<SampleReceiver> receivers;
    std::vector<SampleBarrier> barriers;
    std::vector<SampleOutline> outlines;
};

// The sample study: a straight four-lane highway, a noise wall beside it and
// receivers at growing distance behind the wall.
SampleStudy StandardSampleRun();
// The sample study with one object of every other kind around it: a building
// row, a terrain line, ground, tree and contour zones, and a toll at the
// highway's start. "make_sample_run" writes this one.
SampleStudy SampleRunOfEveryKind();
// The sample study with an input error: a roadway whose second segment has no
// length.
SampleStudy SampleRunWithErrors();

// A generated highway job: three (or the given number of) parallel roadways of the given
// number of 100 ft segments, two walls of the given number of points along them with
// one perturbation step up and down, and receivers in rows behind the walls,
// spread over the whole length. With everyKind, a building row, a terrain
// line, a ground zone and a tree zone lie among the receivers.
SampleStudy GeneratedHighwayStudy(int roadwaySegments, int wallPoints, int receivers,
                                  bool everyKind = false, int roadways = 3);

// Stores the described objects into the run (made through the run's
// preferences, so they are named and numbered as the program names them).
// Answers 0 or the first failing database status.
int16 BuildSampleRun(FRun& run, const SampleStudy& study);

// The same into a run database that no document keeps, as the sample program
// writes a run.
int16 BuildSampleRun(PtBase* db, const SampleStudy& study);

// The preferences and the emission of a run database that no document keeps:
// the first stored, else a new one stored now; null when that fails. The
// caller releases them.
FPreferences* FirstRunPreferences(PtBase* db);
FEmission* FirstRunEmission(PtBase* db);

}  // namespace vek
