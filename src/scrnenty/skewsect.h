// skewsect.h — the crossings of a cut line drawn across the plan with the plan's screen
// entities, which the skew section draws and a parallel-barrier cross section is made of
// (parallel/pbarsect.h).
#pragma once
#include <vector>

#include "nobject/section.h"
#include "scrnenty/fkxdatas.h"

namespace vek {

// The crossings of the plan line start..end with the entities, in the entities' order.
FSkewCrossingList IntersectEntities(FEntityView* view, const FScreenEntityList& entities,
                                    const FPoint& start, const FPoint& end);

// The crossings as the model sees them (those of a cut line made into a parallel-barrier
// cross section, for one), in the same order.
std::vector<FSectionCrossing> SectionCrossings(const FSkewCrossingList& crossings);

}  // namespace vek
