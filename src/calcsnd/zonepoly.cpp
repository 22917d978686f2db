/*
 * Turns an outline into a linked list of drawing-library vertices and answers plan questions about
 * it. Both constructors set count_ first, since Allocate sizes its arrays by it, then fill the
 * vertex array and call Link, after which the tests only read. Input that is refused leaves the
 * pointers null, and the tests then answer false. Containment and boundary tests go to the library
 * through the list, while crossings, vertex heights and corners walk the array directly. The free
 * functions at the end need no FZonePolygon and measure how far a vertex lies from such a list.
 */
#include "calcsnd/zonepoly.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "calcsnd/linerel.h"
#include "kxcad/kxclip.h"
#include "kxcad/kxutil.h"
#include "nobject/setiter.h"

namespace vek {
namespace {
// Serves three scales: the cross product in CrossesLine, the fractions along its two lines, and a
// squared length in ProjectPointOnLine.
constexpr double kEps = 1e-7;
}

FZonePolygon::FZonePolygon(FPolylineObject* object) {
    if (!object || object->IsClosed() == 0) return;
    FPointOnDemandLSet* points = object->GetPoints();
    if (!points) return;
    count_ = static_cast<int16>(points->GetNum());
    if (count_ <= 0 || !Allocate()) return;
    // Vertex i is the first point of segment i; a closed outline of n points has n segments.
    GSSSegIter segments(object);
    int16 n = 0;
    // The test of n keeps the writes inside the array should the walk yield more segments than the
    // object has points.
    for (int16 st = segments.First(); st == PtOK && n < count_; st = segments.Next()) {
        const FPoint* point = segments.GetFirstPoint();
        if (!point) break;
        KX_SET_POLY_3D(point->x_.Value(), point->y_.Value(), point->z_.Value(), n, &vertices_[n]);
        ++n;
    }
    segments.Release();
    count_ = n;  // a walk cut short keeps the vertices it gave
    Link();
}

FZonePolygon::FZonePolygon(int16 count, const float32* x, const float32* y) {
    count_ = count;
    if (count <= 2 || !x || !y || !Allocate()) return;
    for (int16 i = 0; i < count; ++i) KX_SET_POLY_3D(x[i], y[i], 0.0, i, &vertices_[i]);
    Link();
}

// The pointers start as null, so this also fits an object whose Allocate stopped halfway or never
// ran.
FZonePolygon::~FZonePolygon() {
    delete polygon_;
    delete[] links_;
    delete[] vertices_;
}

// The nothrow forms turn a shortage of memory into false instead of an exception. What was
// obtained before the failure stays in the members for the destructor.
bool FZonePolygon::Allocate() {
    polygon_ = new (std::nothrow) LL_LIST_HDR;
    if (!polygon_) return false;
    links_ = new (std::nothrow) LL_LIST_ITEM[static_cast<std::size_t>(count_)];
    if (!links_) return false;
    vertices_ = new (std::nothrow) KX_POLY_3D[static_cast<std::size_t>(count_)];
    return vertices_ != nullptr;
}

// The links point into vertices_, so that array has to live as long as the list. The last link has
// no next: the list itself is not circular, and code walking it must join the tail to the head for
// the closing edge.
void FZonePolygon::Link() {
    if (count_ <= 0) return;
    for (int16 i = 0; i < count_; ++i) {
        links_[i].data = &vertices_[i];
        links_[i].dataType = KX_POLY_3D_TYPE;
        links_[i].previous = i > 0 ? &links_[i - 1] : nullptr;
        links_[i].next = i + 1 < count_ ? &links_[i + 1] : nullptr;
    }
    polygon_->head = polygon_->current = &links_[0];
    polygon_->tail = &links_[count_ - 1];
    polygon_->count = count_;
}

bool FZonePolygon::ContainsXY(double x, double y) const {
    if (!polygon_ || polygon_->count == 0) return false;
    KX_PNT_2D p;
    KX_SET_PNT_2D(x, y, &p);
    return KX_INPOLYGONL(&p, polygon_) == 1;
}

bool FZonePolygon::Contains(const FPoint* point) const {
    return point && ContainsXY(point->x_.Value(), point->y_.Value());
}

bool FZonePolygon::ContainsVertex(const KX_POLY_3D& vertex) const {
    return ContainsXY(vertex.x, vertex.y);
}

bool FZonePolygon::OnBoundary(const FPoint* point) const {
    if (!point || !polygon_ || polygon_->count == 0) return false;
    KX_PNT_2D p;
    KX_SET_PNT_2D(point->x_.Value(), point->y_.Value(), &p);
    return KX_ONPOLYGONL(&p, polygon_) == 1;
}

// Solves for the meeting point of the two lines as a fraction along each. For a = (0, 0), b = (10,
// 0) and an edge with p = (5, 5), q = (5, -5), den is -100 and both s and r come to 0.5, so they
// cross at (5, 0). A segment wholly inside the outline meets no edge and gives false.
bool FZonePolygon::CrossesLine(const KX_PNT_2D& a, const KX_PNT_2D& b) const {
    if (!polygon_ || !vertices_ || count_ <= 0) return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    for (int16 i = 0; i < count_; ++i) {
        const KX_POLY_3D& p = vertices_[i];
        const KX_POLY_3D& q = vertices_[(i + 1) % count_];
        const double ex = p.x - q.x, ey = p.y - q.y;
        const double wx = q.x - a.x, wy = q.y - a.y;
        const double den = ex * dy - ey * dx;
        // Skips edges of no length as well as parallel ones, and keeps the division below away
        // from zero.
        if (std::fabs(den) <= kEps) continue;
        const double inv = 1.0 / den;
        const double s = (ex * wy - ey * wx) * inv;  // along a-b
        const double r = (wy * dx - wx * dy) * inv;  // along the edge from q towards p
        // The slack lets a segment that merely touches an edge or ends on it count as crossing.
        if (s >= -kEps && s <= 1 + 2 * kEps && r >= -kEps && r <= 1 + 2 * kEps) return true;
    }
    return false;
}

// z is written only on a match, so the caller has to look at the result before using it.
bool FZonePolygon::GetVertexZ(const FPoint* point, float32& z) const {
    if (!point || !vertices_) return false;
    const double x = point->x_.Value(), y = point->y_.Value();
    for (int16 i = 0; i < count_; ++i) {
        if (RelEqual(vertices_[i].x, x) && RelEqual(vertices_[i].y, y)) {
            z = static_cast<float32>(vertices_[i].z);
            return true;
        }
    }
    return false;
}

// x and y are picked independently, so the corner need not be a vertex: (0, 5) and (3, 1) give the
// smallest corner (0, 1).
void FZonePolygon::Corner(FPoint& corner, bool largest) const {
    if (!vertices_ || count_ <= 0) return;
    auto pick = [largest](double a, double b) { return largest ? std::max(a, b) : std::min(a, b); };
    double x = vertices_[0].x, y = vertices_[0].y;
    for (int16 i = 1; i < count_; ++i) {
        x = pick(x, vertices_[i].x);
        y = pick(y, vertices_[i].y);
    }
    corner.SetCoordinates(x, y, 0);
}

void ProjectPointOnLine(KX_POLY_3D& foot, const KX_POLY_3D& p, const KX_POLY_3D& a,
                        const KX_POLY_3D& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double d2 = dx * dx + dy * dy;
    // k is the signed offset from the line divided by its length. With a = (0, 0), b = (10, 0) and
    // p = (3, 4), k is 40 / 100 = 0.4 and the foot is (3, 0). The foot may lie beyond a or b.
    const double k = std::fabs(d2) > kEps ? ((p.y - b.y) * dx - (p.x - b.x) * dy) / d2 : 0.0;
    foot.flag = p.flag;
    foot.x = p.x + k * dy;
    foot.y = p.y - k * dx;
    foot.z = p.z;
}

// For a point already on the line through a and b, such as a projected foot, being in the box
// means lying between the two ends.
bool PointInSegmentBox(const KX_POLY_3D& v, const KX_POLY_3D& a, const KX_POLY_3D& b) {
    return v.x >= std::min(a.x, b.x) && v.x <= std::max(a.x, b.x) && v.y >= std::min(a.y, b.y) &&
           v.y <= std::max(a.y, b.y);
}

double PolyVertexDistanceXY(const KX_POLY_3D& a, const KX_POLY_3D& b) {
    return std::sqrt((b.y - a.y) * (b.y - a.y) + (b.x - a.x) * (b.x - a.x));
}

double DistanceToPolyline(const LL_LIST_HDR* polygon, const KX_POLY_3D& vertex) {
    if (!polygon || !polygon->head) return 0.0;
    double best = 0.0;
    bool first = true;
    for (const LL_LIST_ITEM* item = polygon->head; item; item = item->next) {
        const auto* a = static_cast<const KX_POLY_3D*>(item->data);
        const auto* b =
            static_cast<const KX_POLY_3D*>((item->next ? item->next : polygon->head)->data);
        if (!a || !b) continue;
        KX_POLY_3D foot;
        ProjectPointOnLine(foot, vertex, *a, *b);
        // Where the foot falls outside the edge, the nearer end counts. From (13, 4) to the edge
        // (0, 0)-(10, 0) the foot is (13, 0), so the result is 5, the distance to (10, 0).
        const double d =
            PointInSegmentBox(foot, *a, *b)
                ? PolyVertexDistanceXY(vertex, foot)
                : std::min(PolyVertexDistanceXY(vertex, *a), PolyVertexDistanceXY(vertex, *b));
        if (first || d < best) best = d;
        first = false;
    }
    return best;
}

}  // namespace vek
