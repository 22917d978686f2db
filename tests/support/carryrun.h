// carryrun.h — a study in which receivers and grid points read the band 7
// that the engine carries from one calculation into the next.
//
// With the program's reference frequency the engine never takes a near
// highest point whose path difference puts the critical band at 7, so no
// calculation reads the carried value. Below a lower reference frequency, set
// for the scope's lifetime in the settings every calculation context starts
// from, the 6 ft wall here is such a point for some places 60 to 120 ft from
// the highway: their first wedge reads the band 7 the place before left, and
// their level depends on it.
#pragma once
#include <string>

#include "acoustics/acsettng.h"
#include "examples/samplerun.h"
#include "support/highwaystudy.h"

namespace vek::test {

class ScopedCarryReadingSettings {
public:
    ScopedCarryReadingSettings() : saved_(ProgramAcousticSettings()) {
        AcousticSettings().REFERENCE_FREQUENCY = 150;
    }
    ~ScopedCarryReadingSettings() { AcousticSettings() = saved_; }
    ScopedCarryReadingSettings(const ScopedCarryReadingSettings&) = delete;
    ScopedCarryReadingSettings& operator=(const ScopedCarryReadingSettings&) = delete;

private:
    HAcousticSettings saved_;
};

// A highway of three 100 ft segments along y = 0 and a 6 ft wall at y = 50;
// receivers at places that read the carry, between ones that do not.
inline SampleStudy CarryReadingStudy() {
    SampleStudy study = HighwayAndWall(-150, 100, 0, {{-200, 50, 0}, {200, 50, 0}}, 6);
    // The second, fourth and sixth read it, the others do not.
    const struct {
        float32 x, y, z;
    } places[] = {{-35, 60, 0}, {-30, 100, 3}, {-25, 60, 3}, {10, 100, 3},
                  {-5, 80, 6},  {35, 120, 6},  {20, 100, 9}};
    int n = 0;
    for (const auto& p : places)
        study.receivers.push_back({"R" + std::to_string(++n), {p.x, p.y, p.z}, 5});
    return study;
}

}  // namespace vek::test
