// kxclip.cpp — window clipping by region codes, and crossing-number polygon tests.
#include "kxcad/kxclip.h"

#include <vector>

#include "kxcad/kxgeom2d.h"
#include "kxcad/kxutil.h"

namespace vek {

namespace {

// Region codes: 1 2 3 above, 4 0 5 level, 6 7 8 below (left, neither, right).
int RegionCode(const KX_RECT_2D& w, const KX_PNT_2D& p) {
    // A point within the tolerance outside an edge still counts as level with the window, so an
    // end on the border gets code 0 and is not clipped.
    const bool left = p.x<w.xmin - KX_TOL(w.xmin), right = p.x> w.xmax + KX_TOL(w.xmax);
    const bool above = p.y > w.ymax + KX_TOL(w.ymax), below = p.y < w.ymin - KX_TOL(w.ymin);
    // The column is added to the first code of the row: left and above gives 1 + 0 = 1, right and
    // below gives 6 + 2 = 8.
    const int column = left ? 0 : right ? 2 : 1;
    if (above) return 1 + column;
    if (below) return 6 + column;
    return left ? 4 : right ? 5 : 0;
}

enum Edge { kTop, kRight, kBottom, kLeft, kNone };

// Tells whether a region code lies wholly outside one edge. When both ends of a segment are beyond
// the same edge, no part of it can reach the window.
bool Beyond(int code, Edge e) {
    switch (e) {
        case kTop:
            return code >= 1 && code <= 3;
        case kBottom:
            return code >= 6 && code <= 8;
        case kLeft:
            return code == 1 || code == 4 || code == 6;
        case kRight:
            return code == 3 || code == 5 || code == 8;
        default:
            return false;
    }
}

// The edges a point outside may cross into the window, in the order they are tried.
void Candidates(int code, Edge out[2]) {
    // Indexed by region code. A corner region can enter through two edges, a side region through
    // one, and code 0 needs none.
    static const Edge table[9][2] = {
        {kNone, kNone},  {kTop, kLeft},    {kTop, kNone},    {kTop, kRight},    {kLeft, kNone},
        {kRight, kNone}, {kBottom, kLeft}, {kBottom, kNone}, {kBottom, kRight},
    };
    out[0] = table[code][0];
    out[1] = table[code][1];
}

// The default branch answers the left edge for kNone as well, so callers must leave kNone out
// first, as CrossCandidate does.
KX_LINE_2D EdgeSegment(const KX_RECT_2D& w, Edge e) {
    switch (e) {
        case kTop:
            return {{w.xmin, w.ymax}, {w.xmax, w.ymax}};
        case kRight:
            return {{w.xmax, w.ymin}, {w.xmax, w.ymax}};
        case kBottom:
            return {{w.xmin, w.ymin}, {w.xmax, w.ymin}};
        default:
            return {{w.xmin, w.ymin}, {w.xmin, w.ymax}};
    }
}

// Where the working segment crosses one of the candidate edges of a region code.
bool CrossCandidate(const KX_RECT_2D& w, int code, const KX_LINE_2D& seg, KX_PNT_2D* x) {
    Edge edges[2];
    Candidates(code, edges);
    // The first edge that yields a crossing wins. With a window from 0 to 10, a segment from
    // (-5,12) to (5,2) has code 1 at its start: it passes y = 10 at x = -3, off the top edge, so
    // the left edge has to supply (0,7).
    for (Edge e : edges) {
        if (e == kNone) continue;
        const KX_LINE_2D edge = EdgeSegment(w, e);
        std::int8_t status = 0;
        if (KX_INTERSECTLS(&seg, &edge, x, &status) && status == 0) return true;
    }
    return false;
}

// The vertices of a polygon list; items of other kinds are passed over.
std::vector<KX_PNT_2D> Vertices(const LL_LIST_HDR* polygon) {
    std::vector<KX_PNT_2D> v;
    if (polygon == nullptr) return v;
    for (const LL_LIST_ITEM* item = polygon->head; item != nullptr; item = item->next) {
        if (item->data == nullptr) continue;
        if (item->dataType == KX_POLY_2D_TYPE) {
            const auto* p = static_cast<const KX_POLY_2D*>(item->data);
            v.push_back({p->x, p->y});
        } else if (item->dataType == KX_POLY_3D_TYPE) {
            // Only x and y are kept; the tests work on the plan view.
            const auto* p = static_cast<const KX_POLY_3D*>(item->data);
            v.push_back({p->x, p->y});
        }
    }
    return v;
}

}  // namespace

int16 KX_CLIPWINDOW(const KX_RECT_2D* window, const KX_LINE_2D* segment, int16 mode,
                    KX_LINE_2D* out1, KX_LINE_2D* out2) {
    // An unknown mode returns before the outputs are cleared, so they keep what the caller had in
    // them. The result is 0 on every path; only the outputs tell what happened.
    if (mode != 0 && mode != 1) return 0;
    *out1 = {};
    *out2 = {};
    // The outputs are already zeroed here, so neither the window nor the segment may share storage
    // with them.
    const KX_RECT_2D& w = *window;
    KX_LINE_2D work = *segment;
    const int cs = RegionCode(w, work.start), ce = RegionCode(w, work.end);
    if (cs == 0 && ce == 0) {
        if (mode == 0) *out1 = work;
        return 0;
    }
    // Both ends beyond one edge: the segment misses the window without any intersection being
    // computed.
    for (Edge e : {kTop, kRight, kBottom, kLeft}) {
        if (Beyond(cs, e) && Beyond(ce, e)) {
            if (mode == 1) *out1 = work;
            return 0;
        }
    }
    KX_PNT_2D x;
    // The start is cut first and the end keeps its code ce. For (-5,5) to (15,5) and a window from
    // 0 to 10, mode 0 first gives (0,5) to (15,5) and then (0,5) to (10,5). Mode 1 gives (-5,5) to
    // (0,5) in out1 and (10,5) to (15,5) in out2.
    if (cs != 0) {
        // The ends share no outer side, yet the segment can still pass a corner without entering.
        if (!CrossCandidate(w, cs, work, &x)) {
            if (mode == 1) *out1 = work;
            return 0;
        }
        if (mode == 0) {
            *out1 = {x, work.end};
            work = *out1;
        } else {
            *out1 = {work.start, x};
            work.start = x;
        }
    }
    // When the start was inside, mode 1 leaves out1 zero and fills out2 only.
    if (ce != 0 && CrossCandidate(w, ce, work, &x)) {
        if (mode == 0)
            *out1 = {work.start, x};
        else
            *out2 = {x, work.end};
    }
    return 0;
}

int16 KX_CLIPWINDOW(const KX_LINE_2D* window, const KX_LINE_2D* segment, int16 mode,
                    KX_LINE_2D* out1, KX_LINE_2D* out2) {
    // The corners are taken over unsorted, so the caller must pass them in the order of the
    // rectangle's minimum and maximum fields.
    const KX_RECT_2D w{window->start.x, window->start.y, window->end.x, window->end.y};
    return KX_CLIPWINDOW(&w, segment, mode, out1, out2);
}

int16 KX_ONPOLYGONL(const KX_PNT_2D* p, const LL_LIST_HDR* polygon) {
    const std::vector<KX_PNT_2D> v = Vertices(polygon);
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Last to first, then first to second and on.
        const KX_LINE_2D edge{v[(i + n - 1) % n], v[i]};
        if (KX_POINTONLINE(&edge, p)) return 1;
    }
    return 0;
}

int16 KX_INPOLYGONL(const KX_PNT_2D* p, const LL_LIST_HDR* polygon) {
    const std::vector<KX_PNT_2D> v = Vertices(polygon);
    if (v.size() < 3) return 0;
    // The ray runs level to the right and ends 1000 units beyond the rightmost vertex, so that its
    // far end lies clear of the outline.
    double xmax = -KX_RBIG;
    for (const KX_PNT_2D& q : v) xmax = KX_RMAX(q.x, xmax);
    const KX_LINE_2D ray{*p, {xmax + 1000.0, p->y}};
    // Parity alone may go either way for a point on an edge, so the outline test has the last
    // word.
    return XX_INSIDE(polygon, p, &ray) && !KX_ONPOLYGONL(p, polygon) ? 1 : 0;
}

// Only edges with both ends off the ray's line are intersected with the ray itself; the other
// decisions use p. The ray must therefore start at p and run level to the right, past the whole
// outline.
int16 XX_INSIDE(const LL_LIST_HDR* polygon, const KX_PNT_2D* p, const KX_LINE_2D* ray) {
    const std::vector<KX_PNT_2D> v = Vertices(polygon);
    const int n = static_cast<int>(v.size());
    if (n < 3) return 0;
    // Wraps in both directions, because the walk looks one vertex back and up to two past an edge.
    auto at = [&](int i) -> const KX_PNT_2D& { return v[((i % n) + n) % n]; };
    const double tp = KX_TOL(p->y);
    auto onLine = [&](const KX_PNT_2D& q) { return std::fabs(p->y - q.y) <= KX_TOL(q.y); };
    auto above = [&](const KX_PNT_2D& q) { return q.y > p->y + tp; };
    auto below = [&](const KX_PNT_2D& q) { return q.y < p->y - tp; };
    auto leftOf = [&](const KX_PNT_2D& q) { return q.x < p->x - KX_TOL(p->x); };
    auto sameY = [](const KX_PNT_2D& a, const KX_PNT_2D& b) {
        return std::fabs(b.y - a.y) <= KX_TOL(b.y);
    };
    auto sameX = [](const KX_PNT_2D& a, const KX_PNT_2D& b) {
        return std::fabs(b.x - a.x) <= KX_TOL(b.x);
    };
    auto opposite = [&](const KX_PNT_2D& a, const KX_PNT_2D& b) {
        return (above(a) && below(b)) || (below(a) && above(b));
    };

    // Start the walk at a vertex that does not lie inside a horizontal or vertical run, so that
    // no run is split where the outline closes.
    int s = 0;
    for (int k = 0; k < n; ++k) {
        const bool inRun = (sameY(at(k - 1), at(k)) && sameY(at(k), at(k + 1))) ||
                           (sameX(at(k - 1), at(k)) && sameX(at(k), at(k + 1)));
        if (!inRun) {
            s = k;
            break;
        }
    }

    int crossings = 0;
    for (int pos = 0; pos < n;) {
        const int i = s + pos;
        // A chain of level or upright edges is treated as one edge. The bound on pos + k ends the
        // search even when all vertices share one coordinate.
        int k = 1;  // vertices the edge spans
        if (sameY(at(i), at(i + 1))) {
            while (pos + k < n && sameY(at(i + k), at(i + k + 1))) ++k;
        } else if (sameX(at(i), at(i + 1))) {
            while (pos + k < n && sameX(at(i + k), at(i + k + 1))) ++k;
        }
        const KX_PNT_2D& v0 = at(i - 1);
        const KX_PNT_2D& v1 = at(i);
        const KX_PNT_2D& v2 = at(i + k);
        const KX_PNT_2D& v3 = at(i + k + 1);
        int advance = k;
        if ((below(v1) && !above(v2)) || (above(v1) && !below(v2))) {
            // the edge stays on one side of the ray's line
        } else if (leftOf(v1) && leftOf(v2)) {
            // entirely behind the point
        } else if (!onLine(v1) && !onLine(v2)) {
            const KX_LINE_2D edge{v1, v2};
            KX_PNT_2D x;
            if (KX_INTERSECT_LS(ray, &edge, &x)) ++crossings;
        } else if (onLine(v1) && !onLine(v2)) {
            // A vertex on the ray's line counts only if its neighbours lie on opposite sides. In
            // the diamond (0,-5), (5,0), (0,5), (-5,0) with p at the origin, (5,0) counts once and
            // (-5,0) lies behind, so the result is 1.
            if (!leftOf(v1) && opposite(v0, v2)) ++crossings;
        } else if (onLine(v1) && onLine(v2)) {
            // A run along the ray counts once, with the edge that leaves it.
            if (opposite(v0, v3)) ++crossings;
            // The edge leaving the run was judged through v3, so it is skipped to avoid counting
            // it again.
            advance = k + 1;
        }
        pos += advance;
    }
    return crossings % 2 == 1 ? 1 : 0;
}

}  // namespace vek
