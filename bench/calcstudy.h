// calcstudy.h — the small study that the calculation and contour benchmarks time: 3 roadways of
// 20 segments of 100 ft, 2 walls of 10 points beside them and a row of receivers behind the
// walls, so that a receiver of Calculate Sound Levels and a contour grid point cost the same work.
#pragma once
#include <string>

#include "examples/samplerun.h"

namespace vek {

// With `steps` perturbation steps up and down on each wall (0: the walls keep their heights).
inline SampleStudy CalculationBenchStudy(int receivers, int16 steps) {
    SampleStudy study;
    for (int r = 0; r < 3; ++r) {
        SampleRoadway road;
        road.name = "Road" + std::to_string(r + 1);
        for (int i = 0; i <= 20; ++i)
            road.points.push_back({float32(100 * i), float32(-60 * r), float32(0.5f * i)});
        study.roadways.push_back(road);
    }
    for (int b = 0; b < 2; ++b) {
        SampleBarrier wall;
        wall.name = "Wall" + std::to_string(b + 1);
        for (int i = 0; i < 10; ++i)
            wall.points.push_back({float32(200 + 180 * i), float32(40 + 15 * b), float32(0.5f)});
        wall.heightFeet = 10;
        wall.stepsUp = steps;
        wall.stepsDown = steps;
        study.barriers.push_back(wall);
    }
    for (int i = 0; i < receivers; ++i)
        study.receivers.push_back({"R" + std::to_string(i + 1),
                                   {float32(100 + 18 * i), float32(80 + 3 * (i % 20)), 0},
                                   5});
    return study;
}

}  // namespace vek
