// fkxdatas.h — the drawing data of a skew section: a vertical cut through the
// run along a straight line drawn in the plan. Each crossing of the line with a
// plan segment becomes a skew entity; a ground line runs through the crossings.
// Section coordinates: x the distance from the line's start, y the height, z 0,
// in the run's stored units.
//
// The section's points and conversions, which the parallel-barrier cross
// section shares, are those of nobject/section.h.
#pragma once
#include <memory>
#include <vector>

#include "nobject/fpoint.h"
#include "nobject/section.h"
#include "scrnenty/fkxdata.h"

namespace vek {

class TWindow;

// The crossings a cut line found, in the order of the entities crossed.
using FSkewCrossingList = std::vector<std::unique_ptr<FSkewSelectObject>>;

class FKXDataSkew : public FKXData {
public:
    // The crossings stay the caller's and must outlive the drawing data.
    FKXDataSkew(FZORDocument* document, TWindow* owner, FEntityView* view,
                const FSkewCrossingList* crossings, const FPoint& start, const FPoint& end);
    ~FKXDataSkew() override;

    // Builds the entities of all crossings and the ground line; min and max receive the
    // extents. Without crossings nothing is built and they stay as they are.
    void BuildAll(FKXPoint& min, FKXPoint& max) override;
    using FKXData::BuildAll;
    // A section is never updated object by object: the view builds it anew.
    void UpdateObject(FPolylineObject* object, int16 uflag, int16 onlyIfAbsent,
                      int16 draw) override;

    // Makes, registers and draws the entity of one crossing.
    void CreateSkewEntity(FPolylineObject* object, const FSkewSelectObject& crossing,
                          FSortedSkewPointList& list, int16 uflag, int16 onlyIfAbsent);
    void ToSkewCoordinates(FPoint& point, const FPoint& segmentStart, const FPoint& segmentEnd);
    float32 SkewWidth(const FPoint& segmentStart, const FPoint& segmentEnd, float32 width) const;
    // Lines between the 2nd and 3rd point, the 4th and 5th, and so on; 0 for an empty list.
    int16 BuildGroundLine(const FSortedSkewPointList& list);
    // The extents recomputed from the entities alone, repaired as a build repairs them.
    void RecomputeSkewExtents();

    const FPoint& GetSectionStart() const { return start_; }
    const FPoint& GetSectionEnd() const { return end_; }
    // The ground-line segments of the last build, for the section's tests and printing.
    int GetGroundLineCount() const { return groundLines_; }

private:
    // Widens the extents by an entity: the first that reports extents sets them.
    void TakeExtents(FScreenEntity* entity);

    FPoint start_;
    FPoint end_;
    const FSkewCrossingList* crossings_;
    bool haveExtents_ = false;
    bool warned_ = false;
    int groundLines_ = 0;
};

}  // namespace vek
