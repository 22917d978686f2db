// arcenty.h — the roadway profile: one roadway drawn as elevation against
// station, the station starting at the first point's plan x and growing by the
// plan length of each segment. Its drawing data holds that roadway alone and
// makes one profile entity per segment; the entities keep the plan roadway's
// look and answer which point or segment lies under a device x, and where on
// the plan a station falls.
#pragma once
#include "scrnenty/fkxdata.h"
#include "scrnenty/planenty.h"

namespace vek {

class FArcViewRoadwayScreenEntity : public FRoadwayScreenEntity {
public:
    FArcViewRoadwayScreenEntity(const FPointOnDemand& first, const FPointOnDemand& second,
                                FRoadway* roadway, int16 firstSegment);

    // Makes the segment's entities from the running station point and advances it to the
    // segment's end; nothing is made (the station stays) when a point cannot be loaded.
    void Build(FEntityView* view, KX_DATA_AREA* area, FPoint& station, int16 uflag, int16 draw);
    // Erases only: adding and modifying are refused.
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;

    // The fixed points' handles blue, the line after the handles.
    void DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    void Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    // Picking, selection, extents and the label measure the profile, not the plan.
    KX_PNT_3D Corner1() const override { return profile1_; }
    KX_PNT_3D Corner2() const override { return profile2_; }

    // The point within 4 pixels of the device x (the first when both are), or null.
    const FPointOnDemand* PointAtScreenX(FEntityView* view, int32 x, int32) {
        return CornerAtScreenX(view, x);
    }
    // The plan position of a station on this segment into the point's x and y (its z stays).
    // False, after the "Arc View Error" box, when the station lies outside the segment's
    // half-open interval; also false after a database error box.
    bool InterpolatePointAtX(FEntityView* view, double station, FPoint& point);

    const FPoint& FirstProfilePoint() const { return first_; }
    const FPoint& SecondProfilePoint() const { return second_; }

private:
    static void CopyProfile(const FPoint& from, FPoint& to);
    // The corners' handles, each through a pen of the colour where asked and through the
    // handle context otherwise, then the line between them; false without a viewport.
    bool DrawCornersAndLine(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc,
                            gdi::COLORREF colour, bool colourFirst, bool colourSecond);

    FPoint first_, second_;
    KX_PNT_3D profile1_{0, 0, 0}, profile2_{0, 0, 0};
};

// The drawing data of one profile view: the shown roadway (held while it lives) and its
// profile entities, with the plan's layers and line types.
class FKXDataArcView : public FKXData {
public:
    FKXDataArcView(FZORDocument* document, TWindow* owner, FRoadway* roadway,
                   FEntityView* view = nullptr);

    void BuildAll(FKXPoint& min, FKXPoint& max) override;
    using FKXData::BuildAll;
    // Roadways get profile entities; any other object none.
    void UpdateObject(FPolylineObject* object, int16 uflag, int16 onlyIfAbsent,
                      int16 draw) override;

    // Adds the plan length from the first to the second point to the station's x; its y
    // becomes the second point's elevation, its z 0.
    static void AdvanceStation(FPoint& station, const FPoint& first, const FPoint& second);
    // Nothing built or a single station: 0..640 x 0..480; a level profile gets 10 above.
    static void FixExtents(FKXPoint& min, FKXPoint& max);

    FRoadway* GetRoadway() const { return roadway_.get(); }

private:
    PtHolder<FRoadway> roadway_;
};

}  // namespace vek
