/*
 * Estimates the ground height at a plan position from scattered known heights, and lays the grid
 * window over a contour zone. The FSurfaceMesh constructor fixes the window and step and sets
 * ready_ last; Build then fills points_ from the receivers and from samples along the clipped
 * segments, and HeightAt reads that list. While ready_ is 0, Build, AddPoint and HeightAt return
 * without effect. SectorOf sorts the points by direction, so that a dense row on one side cannot
 * crowd out the others.
 */
#include "contour/surfmesh.h"

#include <cmath>

#include "kxcad/kxclip.h"
#include "kxcad/kxutil.h"
#include "platform/db/dberror.h"

namespace vek {

namespace {

// Compared with lengths, with coordinate differences and, in HeightAt, with the fourth power of a
// distance, so a change acts differently in each place.
constexpr double kEps = 1e-7;
constexpr const char* kModule = "CONTOUR";

double Tol(double a) { return KX_TOL(a); }

// Height is left out, so samples on a steep segment are evenly spaced in plan, not along the
// slope.
double PlanLength(const KX_PNT_3D& a, const KX_PNT_3D& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

int SectorOf(double dx, double dy) {
    int q;
    if (dx >= -kEps && dy >= -kEps)
        q = 1;
    else if (dx < -kEps && dy >= -kEps)
        q = 2;
    else if (dx < -kEps && dy < -kEps)
        q = 3;
    else
        q = 4;
    // For t the tangent of an angle this is the tangent of half that angle, which rises from 0 to
    // 1 over a quadrant. Near t = 0 the formula would be 0/0, so 0 is returned.
    auto h = [](double t) { return std::fabs(t) > kEps ? (std::sqrt(t * t + 1) - 1) / t : 0.0; };
    double a = 0;
    // A zero direction keeps a = 0 and falls in sector 1.
    if (!(std::fabs(dx) <= kEps && std::fabs(dy) <= kEps)) {
        switch (q) {
            case 1:
                a = dx > kEps ? h(dy / dx) : 1.0;
                break;
            case 2:
                a = dy > kEps ? 1.0 + h(-dx / dy) : 2.0;
                break;
            case 3:
                a = 2.0 + h(dy / dx);
                break;
            default:
                a = 3.0 + h(-dx / dy);
                break;
        }
    }
    // 0.414213562 is the tangent of 22.5 degrees, half of the 45 at which a quadrant is split. For
    // (-1, -3) q is 3, a is 2 + 0.72 and b is 2.41, so the sector is 6.
    const double b = (q - 1) + 0.414213562;
    return a <= b + Tol(b) ? 2 * q - 1 : 2 * q;
}

// --- the clipped segment walk ----------------------------------------------------------

FAttenuatorAllSetClipIter::FAttenuatorAllSetClipIter(PtBase* db, const KX_PNT_2D& lower,
                                                     const KX_PNT_2D& upper)
    : set_(std::make_unique<FAttenuatorAllSet>(db)), segments_(set_.get()) {
    window_.start = lower;
    window_.end = upper;
}

bool FAttenuatorAllSetClipIter::Clip() {
    FPoint* a = segments_.GetFirstPoint();
    FPoint* b = segments_.GetSecondPoint();
    if (!a || !b) return false;
    KX_LINE_2D line, inside, unused;
    line.start = {a->x_.Value(), a->y_.Value()};
    line.end = {b->x_.Value(), b->y_.Value()};
    KX_CLIPWINDOW(&window_, &line, 0, &inside, &unused);
    // Four zeros are taken to mean that no part of the segment lies inside.
    if (inside.start.x == 0 && inside.start.y == 0 && inside.end.x == 0 && inside.end.y == 0)
        return false;
    const double length = std::hypot(line.end.x - line.start.x, line.end.y - line.start.y);
    const double za = a->z_.Value(), zb = b->z_.Value();
    // The fraction is taken on the unclipped segment: heights 10 and 20 over a length of 100, cut
    // 25 from the first end, give 12.5.
    auto zAt = [&](const KX_PNT_2D& p) {
        if (length <= kEps) return za;  // no fraction to take: the first end's height
        return za + (zb - za) * (std::hypot(p.x - line.start.x, p.y - line.start.y) / length);
    };
    start_ = {inside.start.x, inside.start.y, zAt(inside.start)};
    end_ = {inside.end.x, inside.end.y, zAt(inside.end)};
    return true;
}

// Clip runs only on a segment the walk has reached, and stores its ends in start_ and end_, so
// those are valid only after PtOK. Another status is passed on unchanged.
int16 FAttenuatorAllSetClipIter::Settle(int16 status) {
    while (status == PtOK && !Clip()) status = segments_.Next();
    return status;
}

int16 FAttenuatorAllSetClipIter::First() { return Settle(segments_.First()); }
int16 FAttenuatorAllSetClipIter::Next() { return Settle(segments_.Next()); }

// --- the mesh --------------------------------------------------------------------------

FSurfaceMesh::FSurfaceMesh(FContourZone* zone) : zone_(zone) {
    polygon_ = std::make_unique<FZonePolygon>(zone);
    if (!zone_) return;
    // Held before the early returns below, because the destructor releases whatever zone is not
    // null.
    zone_->Hold();
    if (polygon_->GetCount() < 3) return;
    FPoint low, high;
    polygon_->GetMinCorner(low);
    polygon_->GetMaxCorner(high);
    const double dx = static_cast<double>(high.x_.Value()) - low.x_.Value();
    const double dy = static_cast<double>(high.y_.Value()) - low.y_.Value();
    // A sixth of the shorter side: a box of 600 by 1000 gets step 100, with 7 columns and 11 rows
    // of grid lines.
    const double step = std::min(dx, dy) / 6.0;
    if (std::fabs(step) <= kEps || !std::isfinite(step)) return;
    auto lay = [&](double lo, double hi, double d, float32& outLow, float32& outHigh) {
        // The number of steps is cut to a whole one, raised to even, and centred on the box. A
        // side from 0 to 1150 with step 100 gives 11, then 12 steps, from -25 to 1175.
        double n = std::trunc(d / step);
        if (std::fmod(n, 2.0) != 0) n += 1;
        outLow = static_cast<float32>((lo + hi - n * step) / 2.0);
        outHigh = static_cast<float32>(outLow + n * step);
        return n;
    };
    const double nx = lay(low.x_.Value(), high.x_.Value(), dx, lowerX_, upperX_);
    const double ny = lay(low.y_.Value(), high.y_.Value(), dy, lowerY_, upperY_);
    // The window's sides are at most a million steps: a zone can be long and thin,
    // but not beyond what a grid can hold.
    if (nx + 1 > 1e6 || ny + 1 > 1e6) return;
    columns_ = static_cast<int32>(nx) + 1;
    rows_ = static_cast<int32>(ny) + 1;
    step_ = static_cast<float32>(step);
    stepCopy_ = step;
    // With 7 columns and step 100, a vertex less than 70 from the outline counts as near.
    tolerance_ = columns_ * step * 0.1;
    xLow_ = lowerX_ - step;
    xHigh_ = (columns_ - 1) * step + lowerX_ + step;
    ready_ = 1;
}

FSurfaceMesh::~FSurfaceMesh() {
    // The polygon was built from the zone, so it is destroyed while the zone is still held.
    polygon_.reset();
    if (zone_) zone_->Release();
}

void FSurfaceMesh::AddPoint(const KX_POLY_3D& vertex) {
    if (!ready_) return;
    // Only x is tested here. HeightAt tests the whole window again, so a point in the extra step
    // is stored but not used for weighting.
    if (xLow_ - Tol(xLow_) <= vertex.x && vertex.x < xHigh_ - Tol(xHigh_))
        points_.push_back(vertex);
}

bool FSurfaceMesh::InWindow(double x, double y) const {
    return lowerX_ - Tol(lowerX_) <= x && x <= upperX_ + Tol(upperX_) &&
           lowerY_ - Tol(lowerY_) <= y && y <= upperY_ + Tol(upperY_);
}

void FSurfaceMesh::Build(PtBase* db) {
    if (!ready_ || !db) return;
    int16 counter = 0;
    {
        // The inner scope ends the receiver walk before the segment walk begins.
        GASPntIter receivers(new FReceiverAllSet(db));
        int16 st = receivers.First();
        for (; st == PtOK; st = receivers.Next()) {
            const FPoint* p = receivers.GetPoint();
            if (!p || !InWindow(p->x_.Value(), p->y_.Value())) continue;
            KX_POLY_3D v;
            KX_SET_POLY_3D(p->x_.Value(), p->y_.Value(), p->z_.Value(), counter++, &v);
            AddPoint(v);
        }
        // A failed walk is reported but does not stop the work: the points read so far stay, and
        // the segments are still sampled.
        if (st != PtOK && st != kEndOfSet) ReportDBError(nullptr, st, kModule, __LINE__);
    }
    // The counter is handed on so that the samples continue the receivers' numbering.
    SamplePoints(db, counter);
    // The mean is taken once, here; a point added later does not change it. With no points it
    // stays 0.
    if (!points_.empty()) {
        double sum = 0;
        for (const KX_POLY_3D& v : points_) sum += v.z;
        meanHeight_ = sum / static_cast<double>(points_.size());
    }
}

void FSurfaceMesh::SamplePoints(PtBase* db, int16& counter) {
    FAttenuatorAllSetClipIter segments(db, {lowerX_, lowerY_}, {upperX_, upperY_});
    int16 st = segments.First();
    for (; st == PtOK; st = segments.Next()) {
        const FPolylineObject* object = segments.GetObject();
        const int16 traits = object ? object->GetTraits() : 0;
        if (traits & kTraitNotInSurface) continue;  // ground zones
        if (traits & kTraitOnStructure) {
            // The first end decides for the whole segment. A point of another type gives null, and
            // the segment is sampled.
            const auto* first = dynamic_cast<const FStructurePoint*>(segments.GetFirstPoint());
            if (first && first->onStructure_) continue;  // a bridge is not the ground
        }
        const KX_PNT_3D& a = segments.ClippedStart();
        const KX_PNT_3D& b = segments.ClippedEnd();
        const double length = PlanLength(a, b);
        // A segment with no length in plan would make f a division by zero.
        if (length <= kEps) continue;
        // Samples start at the clipped start: a length of 250 with step 100 gives points at 0, 100
        // and 200, and the far end is not added.
        for (long d = 0; d * stepCopy_ <= length; ++d) {
            const double f = d * stepCopy_ / length;
            KX_POLY_3D v;
            KX_SET_POLY_3D(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z),
                           counter++, &v);
            AddPoint(v);
        }
    }
    if (st != PtOK && st != kEndOfSet) ReportDBError(nullptr, st, kModule, __LINE__);
}

bool FSurfaceMesh::Contains(const KX_POLY_3D& vertex) const {
    return polygon_ && polygon_->ContainsVertex(vertex);
}

bool FSurfaceMesh::IsInsideOrNear(const KX_POLY_3D& vertex) const {
    if (!polygon_ || !polygon_->GetPolygon()) return false;
    return polygon_->ContainsVertex(vertex) ||
           DistanceToPolyline(polygon_->GetPolygon(), vertex) < tolerance_;
}

void FSurfaceMesh::HeightAt(KX_POLY_3D& vertex) const {
    if (!ready_) return;
    struct Entry {
        // Holds the squared plan distance, not the distance itself. The huge start value lets the
        // first real point take the place.
        double distance = 1.7e200;
        double height = 0;
        bool set = false;
    };
    Entry table[8][3];
    const double qx = vertex.x, qy = vertex.y;
    for (const KX_POLY_3D& p : points_) {
        if (!InWindow(p.x, p.y)) continue;
        const double dx = p.x - qx, dy = p.y - qy;
        const double s = dx * dx + dy * dy;
        // Each sector keeps its three nearest points in rising order; a nearer one moves the
        // others down and the third drops out. On a tie the earlier point stays.
        Entry* e = table[SectorOf(dx, dy) - 1];
        const Entry candidate{s, p.z, true};
        if (e[0].distance - Tol(e[0].distance) > s) {
            e[2] = e[1];
            e[1] = e[0];
            e[0] = candidate;
        } else if (e[1].distance - Tol(e[1].distance) > s) {
            e[2] = e[1];
            e[1] = candidate;
        } else if (e[2].distance - Tol(e[2].distance) > s) {
            e[2] = candidate;
        }
    }
    double sumW = 0, sumWH = 0, exact = 0;
    bool any = false, coincident = false;
    for (const auto& sector : table)
        for (const Entry& e : sector) {
            if (!e.set) continue;
            any = true;
            // Squaring the squared distance makes the weight 1/d^4. Heights 10 at distance 10 and
            // 20 at distance 20 weigh 0.0001 and 0.00000625, which gives about 10.59.
            const double s2 = e.distance * e.distance;
            if (s2 <= kEps) {
                coincident = true;
                exact = e.height;
            } else {
                const double w = 1.0 / s2;
                sumW += w;
                sumWH += w * e.height;
            }
        }
    // A point practically at the position gives its height outright, as its weight would grow
    // without limit. The mean serves when no known point lies in the window.
    if (coincident)
        vertex.z = exact;
    else if (any && sumW > 0)
        vertex.z = sumWH / sumW;
    else
        vertex.z = meanHeight_;
}

}  // namespace vek
