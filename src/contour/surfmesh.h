// surfmesh.h — the ground under a contour zone: every elevation the run knows
// inside the zone's rectangle (the receivers' ground points, and points
// sampled along the segments of the terrain-bearing objects), and the ground
// height at any plan position by inverse-distance weighting over the nearest
// known points in eight directions. It also lays the window of the zone's top
// grid and says whether a position is inside the zone or near its outline.
#pragma once
#include <memory>
#include <vector>

#include "calcsnd/zonepoly.h"
#include "kxcad/kxrecord.h"
#include "nobject/fobject.h"
#include "nobject/setiter.h"
#include "platform/db/ptbase.h"

namespace vek {

// The segments of every attenuator of the run, each clipped in plan to a
// window; segments with no part inside are passed over. The clipped ends get
// z interpolated along the segment.
class FAttenuatorAllSetClipIter {
public:
    FAttenuatorAllSetClipIter(PtBase* db, const KX_PNT_2D& lower, const KX_PNT_2D& upper);

    // 0 on a segment with a part inside, else the walk's status (kEndOfSet at the end).
    int16 First();
    int16 Next();

    FPolylineObject* GetObject() const { return segments_.GetObject(); }
    FPoint* GetFirstPoint() const { return segments_.GetFirstPoint(); }
    FPoint* GetSecondPoint() const { return segments_.GetSecondPoint(); }
    const KX_PNT_3D& ClippedStart() const { return start_; }
    const KX_PNT_3D& ClippedEnd() const { return end_; }

private:
    int16 Settle(int16 status);  // moves on until a segment has a part inside
    bool Clip();

    std::unique_ptr<FAttenuatorAllSet> set_;
    GASSegIter segments_;
    KX_LINE_2D window_;
    KX_PNT_3D start_, end_;
};

class FSurfaceMesh {
public:
    // Lays the window over the zone's outline; the mesh is ready unless the
    // zone is missing or its box is degenerate. The zone is held until the end.
    explicit FSurfaceMesh(FContourZone* zone);
    ~FSurfaceMesh();
    FSurfaceMesh(const FSurfaceMesh&) = delete;
    FSurfaceMesh& operator=(const FSurfaceMesh&) = delete;

    // Collects the known points of the run; once, on a ready mesh.
    void Build(PtBase* db);

    // Inside the zone, or nearer to its outline than the outline tolerance.
    bool IsInsideOrNear(const KX_POLY_3D& vertex) const;
    // Strictly inside the zone.
    bool Contains(const KX_POLY_3D& vertex) const;
    // The ground height at the vertex's x and y, stored as its z; nothing on a
    // mesh that is not ready.
    void HeightAt(KX_POLY_3D& vertex) const;

    // Appends a known point when it lies within a step of the window in x.
    void AddPoint(const KX_POLY_3D& vertex);

    int16 IsReady() const { return ready_; }
    // The window: its lower and upper corner (single precision, as stored
    // points hold them), the step, and the counts of grid lines.
    float32 LowerX() const { return lowerX_; }
    float32 LowerY() const { return lowerY_; }
    float32 UpperX() const { return upperX_; }
    float32 UpperY() const { return upperY_; }
    float32 GetStep() const { return step_; }
    int32 Rows() const { return rows_; }
    int32 Columns() const { return columns_; }
    double OutlineTolerance() const { return tolerance_; }
    double MeanHeight() const { return meanHeight_; }
    const std::vector<KX_POLY_3D>& Points() const { return points_; }
    FContourZone* GetZone() const { return zone_; }
    const FZonePolygon& Polygon() const { return *polygon_; }

private:
    bool InWindow(double x, double y) const;
    void SamplePoints(PtBase* db, int16& counter);

    FContourZone* zone_;
    std::unique_ptr<FZonePolygon> polygon_;
    float32 lowerX_ = 0, lowerY_ = 0, upperX_ = 0, upperY_ = 0;
    double stepCopy_ = 0;
    double tolerance_ = 0;
    double xLow_ = 0, xHigh_ = 0;
    std::vector<KX_POLY_3D> points_;
    int16 ready_ = 0;
    float32 step_ = 0;
    int32 rows_ = 0;
    int32 columns_ = 0;
    double meanHeight_ = 0;
};

// The sector (1 to 8, 45 degrees each, counter-clockwise from +x) of a direction.
int SectorOf(double dx, double dy);

}  // namespace vek
