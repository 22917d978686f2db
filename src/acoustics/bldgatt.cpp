/*
 * Estimates how much rows of buildings weaken a line of sight. Fill picks the building points out
 * of a regression segment's removed points, MirrorAll carries them into a mirrored plane, and
 * Attenuation looks for the strongest row among those the line crosses. The losses of several rows
 * are not added up.
 */
#include "acoustics/bldgatt.h"

#include "acoustics/acsettng.h"
#include "acoustics/loslink.h"
#include "acoustics/lsquares.h"
#include "acoustics/vgpoint.h"

namespace vek {

HABuildingObject::HABuildingObject(const HVGBuildingPoint& building)
    : building_(&building),
      top_(building.GetAcousticPoint(kBuildingTop)),
      ground_(building.Position()),
      gapFraction_(building.GetGapFraction()) {
    // The top reflected in the level of the ground point: ground at 2 and top at 10 give 2 * 2 -
    // 10 = -6.
    image_ = VPoint(ground_.X(), 2 * ground_.Y() - top_.Y());
}

void HABuildingObject::Set(const VPoint& top, const VPoint& image, const VPoint& ground,
                           float32 gapFraction) {
    top_ = top;
    image_ = image;
    ground_ = ground;
    gapFraction_ = gapFraction;
}

void HABuildingObject::Mirror(const VSegment& mirror) {
    int16 side = 0;
    top_ = mirror.Mirror(top_, side);
    image_ = mirror.Mirror(image_, side);
    ground_ = mirror.Mirror(ground_, side);
}

HABuildingAttenuator::HABuildingAttenuator(const HRegressionLineSegment* regression) {
    if (regression) Fill(regression);
}

void HABuildingAttenuator::Fill(const HRegressionLineSegment* regression) {
    Flush();
    if (!regression) return;
    for (const HRegressRemovedPoint& r : regression->GetRemovedPoints())
        if (r.point && r.point->IsBuilding())
            rows_.insert(rows_.begin(), HABuildingObject(*static_cast<HVGBuildingPoint*>(r.point)));
}

void HABuildingAttenuator::MirrorAll(const VSegment& mirror) {
    for (HABuildingObject& row : rows_) row.Mirror(mirror);
}

void HABuildingAttenuator::Flush() { rows_.clear(); }

void HABuildingAttenuator::Attenuation(const VSegment& line, int16& crossed, float32 out[kNumBands],
                                       const HBandRange& bands) const {
    crossed = 0;
    for (int b = 0; b < kNumBands; ++b) out[b] = 0;
    if (rows_.empty()) return;
    const HPoint p = line.Start().ToHPoint();
    const HPoint q = line.End().ToHPoint();
    const int16 test = AcousticSettings().BUILDING_TEST_OCTAVEBAND;
    const HABuildingObject* strongest = nullptr;
    for (const HABuildingObject& row : rows_) {
        // Testing the whole stretch from the top to its image also catches lines that pass below
        // the ground point.
        if (!VSegment(row.Top(), row.Image()).Intersects(line)) continue;
        ++crossed;
        const float32 x = BuildingRowAttenuation(p, row.Top().ToHPoint(), q, row.GapFraction(),
                                                 kBandCalculationFrequency[test]);
        // Strictly greater, from zero: among equal rows the first in the list stays the strongest.
        if (x > out[test]) {
            out[test] = x;
            strongest = &row;
        }
    }
    // Rows without a positive loss are still counted in crossed.
    if (!strongest) return;
    // A test band outside this range keeps the loss found in the search.
    for (int b = bands.first; b <= bands.last; ++b)
        out[b] = BuildingRowAttenuation(p, strongest->Top().ToHPoint(), q, strongest->GapFraction(),
                                        kBandCalculationFrequency[b]);
}

}  // namespace vek
