// zonepoly.h — the outline of a ground, tree or contour zone as a drawing-library
// polygon, with its point, crossing, vertex and corner tests; and the projection
// of a point onto a line through two vertices, with the distances built on it.
#pragma once
#include "kxcad/kxlist.h"
#include "kxcad/kxrecord.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"

namespace vek {

class FZonePolygon {
public:
    // The outline of a closed object, its points in order; nothing for a null
    // or open object.
    explicit FZonePolygon(FPolylineObject* object);
    // The outline of count points (x[i], y[i]) with z 0; nothing for 2 points or fewer.
    FZonePolygon(int16 count, const float32* x, const float32* y);
    ~FZonePolygon();
    FZonePolygon(const FZonePolygon&) = delete;
    FZonePolygon& operator=(const FZonePolygon&) = delete;

    // Strictly inside: a point on the outline is not inside. False for an empty
    // polygon or a null point.
    bool Contains(const FPoint* point) const;
    bool ContainsVertex(const KX_POLY_3D& vertex) const;
    bool ContainsXY(double x, double y) const;
    // On the outline.
    bool OnBoundary(const FPoint* point) const;
    // True when the segment from a to b crosses an edge (the closing edge
    // included); edges parallel to it never count.
    bool CrossesLine(const KX_PNT_2D& a, const KX_PNT_2D& b) const;
    // The z of the first vertex at the point's x and y (within 1e-7 + 1e-7 |coordinate|).
    bool GetVertexZ(const FPoint* point, float32& z) const;
    // The smallest (largest) x and y of the vertices, z 0; unchanged without vertices.
    void GetMinCorner(FPoint& corner) const { Corner(corner, false); }
    void GetMaxCorner(FPoint& corner) const { Corner(corner, true); }

    // The outline as a list of KX_POLY_3D vertices (type 63), null when empty.
    const LL_LIST_HDR* GetPolygon() const { return polygon_; }
    int16 GetCount() const { return count_; }
    const KX_POLY_3D* GetVertices() const { return vertices_; }

private:
    // Allocates the three arrays for count_ vertices; false when one is missing.
    bool Allocate();
    // Links the vertices into the list, first to last.
    void Link();
    void Corner(FPoint& corner, bool largest) const;

    LL_LIST_HDR* polygon_ = nullptr;
    LL_LIST_ITEM* links_ = nullptr;
    KX_POLY_3D* vertices_ = nullptr;
    int16 count_ = 0;
    int16 flag_ = 0;
};

// The shortest plan distance from the vertex to the closed outline of a list of
// KX_POLY_3D vertices; 0 for an outline without vertices.
double DistanceToPolyline(const LL_LIST_HDR* polygon, const KX_POLY_3D& vertex);

// The foot of the perpendicular from p onto the line through a and b, with p's
// z; p itself when a and b are closer than about 3e-4 (d^2 <= 1e-7).
void ProjectPointOnLine(KX_POLY_3D& foot, const KX_POLY_3D& p, const KX_POLY_3D& a,
                        const KX_POLY_3D& b);
// True when v lies in the box spanned by a and b, bounds included.
bool PointInSegmentBox(const KX_POLY_3D& v, const KX_POLY_3D& a, const KX_POLY_3D& b);
// Plan distance of two vertices.
double PolyVertexDistanceXY(const KX_POLY_3D& a, const KX_POLY_3D& b);

}  // namespace vek
