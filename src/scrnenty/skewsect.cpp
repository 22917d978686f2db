/*
 * Finds where a cut line meets the plan's entities and flattens the results into plain records for
 * the model.
 */
#include "scrnenty/skewsect.h"

#include "kxcad/kxutil.h"

namespace vek {

FSkewCrossingList IntersectEntities(FEntityView* view, const FScreenEntityList& entities,
                                    const FPoint& start, const FPoint& end) {
    FSkewCrossingList crossings;
    KX_LINE_2D line;
    KX_SET_LINE_2D(start.x_.Value(), start.y_.Value(), end.x_.Value(), end.y_.Value(), &line);
    // An entity that the line does not meet returns null and adds nothing, so the result can be
    // shorter than the entity list.
    for (FScreenEntity* entity : entities)
        if (FSkewSelectObject* crossing = entity->IntersectLine(view, line))
            crossings.emplace_back(crossing);
    return crossings;
}

std::vector<FSectionCrossing> SectionCrossings(const FSkewCrossingList& crossings) {
    std::vector<FSectionCrossing> out;
    for (const auto& crossing : crossings) {
        // Empty entries are dropped, so indexes in the two lists may differ.
        if (!crossing) continue;
        out.push_back({crossing->firstPoint, crossing->secondPoint, crossing->object,
                       crossing->crossing.x, crossing->crossing.y, crossing->crossing.z});
    }
    return out;
}

}  // namespace vek
