/*
 * Turns the regression lines of one profile into a chain of vertices and straight segments, and
 * mirrors that chain for reflections. CollectVertices reads the lines in order into Vertex
 * records. The constructor makes the deflections and segments from these, then sets regions, wedge
 * angles and the two end points. The deflections live in the caller's vector and get their links
 * later, while a ReflectGeometry holds its own segments. ReflectIn changes those in place, so a
 * caller that still needs the unmirrored chain mirrors a copy.
 */
#include "acoustics/pgeometry.h"

#include <cmath>
#include <ostream>

#include "acoustics/acwarn.h"
#include "acoustics/bldgatt.h"
#include "acoustics/impednce.h"
#include "acoustics/lsquares.h"
#include "acoustics/vgpoint.h"

namespace vek {

// ---- Deflection

Deflection::Deflection(int16 n)
    : links_(n > 0 ? n : 0), index_(n > 0 ? n : 0, static_cast<std::int8_t>(-1)) {}

Deflection::Deflection(int16 n, long double x, long double y) : Deflection(n) { vertex_.Set(x, y); }

Deflection::Deflection(int16 n, HVGGroundPoint* profilePoint) : Deflection(n) {
    if (profilePoint) vertex_.SetFrom(profilePoint->Position());
    profilePoint_ = profilePoint;
}

// The vertex, the profile point and the fixed mark stay; the old link slots are overwritten by
// later AddLink calls.
void Deflection::Reset() {
    linkCount_ = 0;
    for (std::int8_t& e : index_) e = -1;
}

void Deflection::SetVertex(const VPoint& p) {
    // Links describe lines of sight from the old position, so a move drops them.
    Reset();
    vertex_ = p;
}

void Deflection::SetFromProfilePoint(HVGGroundPoint* point) {
    Reset();
    if (point) vertex_.SetFrom(point->Position());
    profilePoint_ = point;
    fixed_ = 0;
}

// Unlike SetVertex, this keeps the links and forgets the profile point.
void Deflection::SetVertexAndClear(long double x, long double y) {
    vertex_.Set(x, y);
    profilePoint_ = nullptr;
}

void Deflection::AddLink(int16 j, const LOSlink& link) {
    // One link per target at most, so a deflection never holds more links
    // than there are deflections; the index map holds up to 127.
    if (j < 0 || j >= static_cast<int16>(index_.size()) || linkCount_ >= 127 ||
        linkCount_ >= static_cast<int16>(links_.size()))
        return;
    links_[linkCount_] = link;
    links_[linkCount_].SetTarget(j);
    // If j comes twice, the second link takes a new slot and the map then points to that one.
    index_[j] = static_cast<std::int8_t>(linkCount_);
    ++linkCount_;
}

int16 Deflection::LinkIndex(int16 j) const {
    if (j < 0 || j >= static_cast<int16>(index_.size())) return -1;
    return index_[j];
}

const LOSlink* Deflection::LinkTo(int16 j) const {
    const int16 i = LinkIndex(j);
    // The pointer goes into links_, which AddLink does not resize, so adding links leaves it
    // valid; after a Reset the slot may be refilled for another target.
    return i < 0 ? nullptr : &links_[i];
}

// ---- ReflectGeometry

ReflectGeometry::ReflectGeometry() = default;

namespace {

constexpr const char* kModule = "PPRESSUR";

// A deflection as the build collects it.
struct Vertex {
    VPoint at;
    HVGGroundPoint* point;  // null for barrier tops
    // Marks the foot of a reflective wall; the segment ends, the regions and the wall index are
    // derived from it.
    bool reflectiveBase = false;
};

bool IsReflectiveBase(const Vertex& v) { return v.reflectiveBase; }

// The vertices of the elements' chain from the source to the last profile point, with the
// section ends (the start, at most two tops that are HPPs); reflective when a reflective
// barrier stands in it.
std::vector<Vertex> CollectVertices(const HRegressionLineSegment* const* elements,
                                    const HPoint& first, HVGGroundPoint* lastProfilePoint,
                                    int16 (&sectionEnds)[4], int16& sectionEndCount,
                                    bool& reflective) {
    // Only the elements that give vertices give deflections: a skipped element
    // leaves no vertex without a position behind.
    std::vector<Vertex> vertices;
    sectionEnds[0] = 0;
    sectionEndCount = 1;
    const HRegressionLineSegment* previous = nullptr;
    const HRegressionLineSegment* lastElement = nullptr;
    for (int e = 0; e < kMaxGeometryElements && elements[e]; ++e) {
        const HRegressionLineSegment& element = *elements[e];
        lastElement = &element;
        HVGGroundPoint* parent = element.GetParent();
        int hpp = -1;  // the vertex that stands for the element's top
        if (!parent) {
            AcousticWarning(nullptr, "  No Parent for regression line  ", kModule, 370);
        } else {
            int16 kind = parent->GetKind();
            const HPoint top = parent->GetAcousticPoint(kTireSource);
            // A barrier without height stands in the profile like ground.
            if ((kind == kVGBarrier || kind == kVGReflectiveBarrier) && top == parent->Position())
                kind = kVGGround;
            switch (kind) {
                case kVGGround:
                case kVGSource:
                case kVGBuilding:
                    hpp = static_cast<int>(vertices.size());
                    vertices.push_back({VPoint(element.Start()), parent});
                    break;
                case kVGBarrier:
                    if (e == 0) {
                        AcousticWarning(nullptr, "  Barrier Starts Geometry  ", kModule, 460);
                        break;
                    }
                    // A thin wall gets a little thickness, so that no segment of
                    // the chain is exactly vertical.
                    vertices.push_back({VPoint(previous->End()), parent});
                    // Taken between the pushes, so it is the index of the top and not of the near
                    // foot.
                    hpp = static_cast<int>(vertices.size());
                    // The shift is a share of x: at x = 50 the top moves to 50.05 and the far foot
                    // to 50.1.
                    vertices.push_back({VPoint(top.X() * 1.001L, top.Y()), nullptr});
                    vertices.push_back(
                        {VPoint(element.Start().X() * 1.002L, element.Start().Y()), parent});
                    break;
                case kVGReflectiveBarrier:
                    if (e == 0) {
                        AcousticWarning(nullptr, "  Barrier Starts Geometry  ", kModule, 492);
                        break;
                    }
                    // No near foot is added here: the top follows the previous vertex directly,
                    // and the constructor leads the ground before it to the foot instead.
                    hpp = static_cast<int>(vertices.size());
                    vertices.push_back({VPoint(top), nullptr});
                    vertices.push_back(
                        {VPoint(element.Start().X() * 1.001L, element.Start().Y()), parent, true});
                    reflective = true;
                    break;
                case kVGReceiver:
                    AcousticWarning(nullptr, "  Receiver out of Place  ", kModule, 405);
                    break;
                default:
                    AcousticWarning(nullptr, "  Invalid Geometry Object  ", kModule, 495);
                    break;
            }
            // At most two tops are HPPs; the section ends have room for them.
            if (hpp >= 0 && parent->GetTopIsHPP() && sectionEndCount < 3)
                sectionEnds[sectionEndCount++] = static_cast<int16>(hpp);
        }
        // Moves on past skipped lines too, so a barrier starts at the end of the line just before
        // it.
        previous = &element;
    }
    // Without a usable element the source still begins the chain.
    if (vertices.empty()) vertices.push_back({VPoint(first), nullptr});
    // lastElement is set because the constructor turns away an empty list. With the vertex ensured
    // above there are at least two, and so at least one segment.
    vertices.push_back({VPoint(lastElement->End()), lastProfilePoint});

    return vertices;
}

}  // namespace

ReflectGeometry::ReflectGeometry(const HRegressionLineSegment* const* elements, const HPoint& first,
                                 const HPoint& last, HVGGroundPoint* lastProfilePoint,
                                 std::vector<Deflection>& deflections) {
    deflections.clear();
    if (!elements || !elements[0]) return;

    bool reflective = false;
    std::vector<Vertex> vertices = CollectVertices(elements, first, lastProfilePoint, sectionEnds_,
                                                   sectionEndCount_, reflective);

    // At most 20: the first line gives one vertex, six more give up to three each, and the end
    // adds one.
    const int16 n = static_cast<int16>(vertices.size());
    // CollectVertices stops at three entries, which leaves room in the array of four for the end
    // of the chain.
    sectionEnds_[sectionEndCount_++] = static_cast<int16>(n - 1);
    deflections.reserve(n);
    for (const Vertex& v : vertices) {
        deflections.emplace_back(n, v.at.X(), v.at.Y());
        deflections.back().SetProfilePoint(v.point);
    }
    for (int i = 1; i + 1 < sectionEndCount_; ++i) deflections[sectionEnds_[i]].SetFixed(1);

    // The ground before a reflective barrier ends at its base; the segment
    // after it, from the top down to the base, is the wall.
    segments_.reserve(n - 1);
    for (int s = 0; s + 1 < n; ++s) {
        // For ground, wall top, wall foot, end (0 to 3), segment 0 runs from 0 to 2, segment 1
        // from 1 to 2 as the wall, and segment 2 from 2 to 3.
        const int to = s < n - 2 && IsReflectiveBase(vertices[s + 2]) ? s + 2 : s + 1;
        VSegment segment(deflections[s], deflections[to], 0, 0);
        segment.ComputeLength();
        // A barrier top has no profile point, so the segment that starts there gets no building
        // rows.
        if (HVGGroundPoint* p = vertices[s].point) {
            const HRegressionLineSegment* r = p->GetRegressionSegment();
            if (r && r->GetBuildingCount() > 0)
                segment.SetBuildings(std::make_unique<HABuildingAttenuator>(r));
        }
        segments_.push_back(std::move(segment));
    }

    // Without a reflective wall the index stays 0 and the regions are untouched. With one, the
    // segments before the wall go one region up, while the wall and what follows keep theirs.
    wallSegment_ = 0;
    for (int s = 1; s < n; ++s) {
        if (!IsReflectiveBase(vertices[s])) continue;
        wallSegment_ = static_cast<int16>(s - 1);
        for (int q = 0; q < s - 1; ++q)
            segments_[q].SetRegion(static_cast<int16>(segments_[q].Region() + 1));
    }

    // Entry s is the angle between segments s and s + 1. The last segment has no successor, so its
    // entry stays 0.
    angles_.assign(n - 1, 0.0f);
    for (int s = 0; s + 2 < n; ++s) {
        // The segment before the wall ends at the foot but the wall starts at the top, so their
        // directions do not give the corner; it is set to 270 degrees.
        if (s == wallSegment_ - 1) {
            angles_[s] = static_cast<float32>(3 * kVPi / 2);
            continue;
        }
        // Turns from the reversed direction of segment s to that of the next. Two segments at
        // angle 0 give b = pi, f is raised to 2 pi, and the result is pi: flat ground.
        const long double b = WrapAngle(segments_[s].Angle() + kVPi);
        long double f = segments_[s + 1].Angle();
        if (f < b) f += kVTwoPi;
        angles_[s] = static_cast<float32>(std::fabs(std::fmod(f - b, kVTwoPi)));
    }

    // Done after the segments are built, so these still begin and end on the profile while the end
    // deflections move to the source and the receiver.
    deflections.front().SetVertex(VPoint(first));
    deflections.back().SetVertex(VPoint(last));
    source_ = deflections.front().Vertex();
    receiver_ = deflections.back().Vertex();
    // Matches the region the segments before a reflective wall were given, so the source counts as
    // being on their side.
    sourceRegion_ = reflective ? 1 : 0;
}

bool ReflectGeometry::ReflectIn(int16 a) {
    if (segments_.empty() || a < 0 || a >= SegmentCount()) return false;
    bool usable = true;
    // Segment a and those after it stay where they are. With a = 0 nothing is mirrored here, and
    // the side of the source alone decides the result.
    for (int p = a - 1; p >= 0; --p) {
        segments_[p] = segments_[p].MirrorSegment(segments_[a]);
        usable = usable && segments_[p].MirroredBehind();
    }
    int16 side = 0;
    source_ = segments_[a].Mirror(source_, side);
    // Goes up with each mirroring, also when the result is false, so the region doubles as the
    // reflection depth.
    ++sourceRegion_;
    return !(usable && side == 1);
}

void ReflectGeometry::Print(std::ostream& out) const {
    out << "Geometry :" << std::endl;
    for (int q = 0; q < SegmentCount(); ++q) {
        const VSegment& s = segments_[q];
        out << "Segs" << q << " , " << s.Start().X() << "," << s.Start().Y() << ",," << s.End().X()
            << "," << s.End().Y() << ",," << s.Region() << ",,";
        if (s.Impedance())
            out << *s.Impedance();
        else
            out << 0;
        out << std::endl;
    }
    out << " S, " << source_.X() << "," << source_.Y() << ",," << sourceRegion_ << std::endl;
    out << " R, " << receiver_.X() << "," << receiver_.Y() << std::endl;
    out << " RSeg, " << wallSegment_ << std::endl;
    out << std::endl;
}

std::ostream& operator<<(std::ostream& out, const ReflectGeometry& g) {
    g.Print(out);
    return out;
}

}  // namespace vek
