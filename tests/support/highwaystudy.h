// highwaystudy.h — the small study several calculation tests start from: a highway of three
// straight segments along one line and a wall beside it.
#pragma once
#include <initializer_list>

#include "examples/samplerun.h"

namespace vek::test {

// "Highway" from firstX in three segments of the given length along y = roadY (at z = 0), and
// "Wall" through the given points with the given height.
inline SampleStudy HighwayAndWall(float32 firstX, float32 segment, float32 roadY,
                                  std::initializer_list<SampleVertex> wallPoints,
                                  float32 wallHeight) {
    SampleStudy study;
    SampleRoadway road;
    road.name = "Highway";
    for (int i = 0; i <= 3; ++i) road.points.push_back({firstX + segment * float32(i), roadY, 0});
    study.roadways.push_back(road);
    SampleBarrier wall;
    wall.name = "Wall";
    wall.points = wallPoints;
    wall.heightFeet = wallHeight;
    study.barriers.push_back(wall);
    return study;
}

}  // namespace vek::test
