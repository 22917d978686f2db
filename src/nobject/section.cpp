/*
 * Turns crossings of a straight cut line with plan objects into points of a vertical section. A
 * loaded segment supplies the end points that the conversion needs, and the conversion rewrites a
 * plan point in place as distance and height. The sorted list then keeps section points in order
 * by comparing coordinates within a tolerance. Convert a point before adding it, because the list
 * places it by its x at that moment.
 */
#include "nobject/section.h"

#include <cmath>

#include "kxcad/kxgeom2d.h"
#include "kxcad/kxgeom3d.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"

namespace vek {

namespace {
constexpr const char* kModule = "FKXDATAS";
constexpr uint32 kParallelSegment = 25037;  // "Taking Start Segment Z Coordinate as ..."

// The tolerance is absolute near zero and grows with the value: 1e-7 at 0, 1e-4 at 999.
double Tol(double v) { return 1e-7 * (1.0 + std::fabs(v)); }

template <class T, class R>
bool LoadPart(const R& ref, T*& out, TWindow* owner, const char* module, int line, bool quiet) {
    out = nullptr;
    const int16 st = ref.Get(out);
    if (st == PtOK) return true;
    out = nullptr;
    // Quiet mode silences only the not-found status; other failures are still reported.
    if (!(quiet && st == PtErrNotFound)) ReportDBError(owner, st, module, line);
    return false;
}
}  // namespace

// ---- loaded segments -----------------------------------------------------------------------

bool FLoadedSegment::Load(const FPolylineObjectOnDemand& objectRef, const FPointOnDemand& firstRef,
                          const FPointOnDemand& secondRef, TWindow* owner, const char* module,
                          int line, bool quietWhenGone) {
    // Releasing first allows reuse and leaves all three pointers null, so a load that stops
    // part-way releases just what it obtained. The chain ends at the first failure, so at most one
    // is reported.
    Release();
    if (LoadPart(objectRef, object, owner, module, line, quietWhenGone) &&
        LoadPart(firstRef, first, owner, module, line, quietWhenGone) &&
        LoadPart(secondRef, second, owner, module, line, quietWhenGone))
        return true;
    Release();
    return false;
}

void FLoadedSegment::Release() {
    if (second) second->Release();
    if (first) first->Release();
    if (object) object->Release();
    // Cleared so that a second call, such as the destructor's, releases nothing twice.
    object = nullptr;
    first = second = nullptr;
}

// ---- section points ------------------------------------------------------------------------

FSortedSkewPoint::FSortedSkewPoint(const FPoint& point, int16 typeCode) : typeCode_(typeCode) {
    // The marks and order key keep their zero defaults; set the key before adding the point, since
    // the list sorts on insertion.
    number_ = 0;
    x_ = point.x_;
    y_ = point.y_;
    z_ = point.z_;
}

std::size_t FSortedSkewPointList::InsertionPlace(const FSortedSkewPoint& q) const {
    const double qx = q.x_.Value();
    const double t = Tol(qx);
    std::size_t i = 0;
    for (; i < points_.size(); ++i) {
        const FSortedSkewPoint& e = *points_[i];
        const double ex = e.x_.Value();
        const double gap = std::fabs(ex - qx);
        // Stops at the first point not before q. With keys 1, 2, 2 at one x, a new key 2 gets
        // index 1, ahead of its equals.
        const bool before = (gap > t && ex < qx - t) || (gap <= t && e.orderKey_ < q.orderKey_);
        if (!before) break;
    }
    return i;
}

void FSortedSkewPointList::Add(std::unique_ptr<FSortedSkewPoint> point) {
    if (!point) return;
    const std::size_t at = InsertionPlace(*point);
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(at), std::move(point));
}

const FSortedSkewPoint* FSortedSkewPointList::Find(const FSortedSkewPoint& q) const {
    // Only the point at this place is tested, so q's order key matters: points at the same x with
    // a lower key are passed over.
    const std::size_t at = InsertionPlace(q);
    if (at >= points_.size()) return nullptr;
    const FSortedSkewPoint& e = *points_[at];
    const double ex = e.x_.Value(), ey = e.y_.Value();
    if (std::fabs(q.x_.Value() - ex) <= Tol(ex) && std::fabs(q.y_.Value() - ey) <= Tol(ey))
        return &e;
    return nullptr;
}

// ---- conversions ---------------------------------------------------------------------------

void ToSkewCoordinates(TWindow* window, const FPoint& s, const FPoint& e, FPoint& p,
                       const FPoint& a, const FPoint& b, bool* warned) {
    // Read before p is overwritten, as the plane below still needs the plan position.
    const double px = p.x_.Value(), py = p.y_.Value();
    const double d = std::hypot(px - s.x_.Value(), py - s.y_.Value());
    p.x_.SetValue(static_cast<float32>(d));
    p.z_.SetValue(0);
    if (a.x_.Value() == b.x_.Value() && a.y_.Value() == b.y_.Value() &&
        a.z_.Value() == b.z_.Value()) {
        p.y_.SetValue(a.z_.Value());
        return;
    }
    // The segment's height where the cut line's vertical plane meets it.
    const KX_PNT_3D up{px, py, 10.0};
    const KX_PNT_3D start{s.x_.Value(), s.y_.Value(), 0.0};
    const KX_PNT_3D end{e.x_.Value(), e.y_.Value(), 0.0};
    const KX_PNT_3D from{a.x_.Value(), a.y_.Value(), a.z_.Value()};
    const KX_PNT_3D to{b.x_.Value(), b.y_.Value(), b.z_.Value()};
    KX_PLANE plane;
    KX_PLE_3D line;
    KX_PNT_3D at;
    if (KX_PLANEEQ_3P(&up, &start, &end, &plane) == 0 && KX_LINEEQSPACE(&from, &to, &line) == 0 &&
        KX_INTLINEPLANE_PLE(&line, &plane, &at) == 1) {
        p.y_.SetValue(static_cast<float32>(at.z));
        return;
    }
    p.y_.SetValue(a.z_.Value());
    if (warned && *warned) return;
    // Without a flag, each such call shows the message.
    if (warned) *warned = true;
    MessageBox(window, ApplicationText(kParallelSegment), "Warning", MB_OK);
}

float32 SkewWidth(const FPoint& s, const FPoint& e, const FPoint& a, const FPoint& b,
                  float32 width) {
    const KX_PNT_2D s2{s.x_.Value(), s.y_.Value()}, e2{e.x_.Value(), e.y_.Value()};
    const KX_PNT_2D a2{a.x_.Value(), a.y_.Value()}, b2{b.x_.Value(), b.y_.Value()};
    KX_ILE segment, section;
    if (KX_LINEEQ_ILE(&a2, &b2, &segment) != 0 || KX_LINEEQ_ILE(&s2, &e2, &section) != 0)
        return width;
    const double sine = std::sin(KX_ANGLE_LINES_RAD(&segment, &section));
    // A band 10 wide crossed at 30 degrees measures 10 / 0.5 = 20; the threshold avoids dividing
    // by nearly zero.
    if (std::fabs(sine) > 1e-7) return static_cast<float32>(width / sine);
    return width;
}

}  // namespace vek
