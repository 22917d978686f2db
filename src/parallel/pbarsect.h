// pbarsect.h — the cross section of a new parallel-barrier design made from a cut line drawn
// across the plan: its analysis locations and sources are the receivers and roadways the line
// crosses, and its surface runs over the ground, walls, berms, building rows and tree zones.
#pragma once
#include <memory>
#include <vector>

#include "nobject/frun.h"
#include "nobject/section.h"
#include "nobject/tldesign.h"

namespace vek {

// Adds the outline of a structure of the height standing on s: s itself (where the structure
// begins), its top corners and its far foot (where it ends). The base width runs from s, the
// top width is centred on the base; order keys keep the points of a wall, all at one x, in
// the order foot, top, foot.
void AddStructureSectionPoints(std::unique_ptr<FSortedSkewPoint> s, float32 height,
                               float32 baseWidth, float32 topWidth, FSortedSkewPointList& list);

// A new parallel-barrier design whose line runs from start to end (both new points, which the
// design takes), built from the crossings: an analysis location for every receiver crossed,
// a source for every roadway segment crossed, and one surface between the section's outermost
// high points. The design is attached to the run but not stored (its members are); the caller
// holds it. Null, with the user told, when the design or its surface could not be attached.
TLDesign* BuildParallelCrossSection(FRun& run, TWindow* owner,
                                    const std::vector<FSectionCrossing>& crossings, FPoint* start,
                                    FPoint* end);

}  // namespace vek
