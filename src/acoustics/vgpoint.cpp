/*
 * Builds, copies, orders and prints the points of a profile, and keeps a berm's outline in step
 * with its top. Every point but the plain base carries ground data (impedance, ignore state,
 * marks), and the derived kinds add their raised points to it. Copying goes through constructors
 * and AssignGround, since plain ground points cannot be copied directly and a regression segment
 * stays with its owner. Top moves run through virtual setters that refuse unless the barrier is
 * perturbable; the berm's overrides then recompute its four cross-section points. Until such a
 * move or an explicit rebuild, a new berm's cross-section holds default points.
 */
#include "acoustics/vgpoint.h"

#include <cmath>
#include <ostream>

#include "acoustics/lsquares.h"

namespace vek {

// ---- HVGPoint

void HVGPoint::Print(std::ostream& out) const {
    out << "Null object at point ";
    HPoint::Print(out);
}

// ---- HVGGroundPoint

HVGGroundPoint::HVGGroundPoint() = default;

HVGGroundPoint::HVGGroundPoint(const HPoint& point, float32 cgsRayls, int16 ignoreState,
                               int16 onStructure, int16 roadPart)
    : HVGPoint(point, 0),
      impedance_(cgsRayls),
      ignoreState_(ignoreState),
      onStructure_(onStructure),
      roadPart_(roadPart) {}

// Reads the stored ignore and structure fields, not the virtual getters, which answer fixed values
// for some derived kinds. The explicit road part replaces the other's, so a caller can put the
// same ground on or off a road.
HVGGroundPoint::HVGGroundPoint(const HVGGroundPoint& other, int16 roadPart)
    : HVGPoint(other.Position(), 0),
      ignoreState_(other.ignoreState_),
      onStructure_(other.onStructure_),
      roadPart_(roadPart) {
    // Member by member: the nominal value and the computed values come along.
    impedance_ = other.impedance_;
}

// Defined here because the unique_ptr member needs the complete HRegressionLineSegment to delete
// it, and the header only declares that class.
HVGGroundPoint::~HVGGroundPoint() = default;

// Unlike the copying constructor, this also takes over the sequence number, the HPP and NHPP marks
// and the zero-barrier flag. The kind of the target does not change, and for a derived target the
// extra points such as a top or a receiver are left alone.
void HVGGroundPoint::AssignGround(const HVGGroundPoint& other) {
    HPoint::Set(other.X(), other.Y());
    sequence_ = other.sequence_;
    impedance_ = other.impedance_;
    ignoreState_ = other.ignoreState_;
    onStructure_ = other.onStructure_;
    topIsHPP_ = other.topIsHPP_;
    topIsNHPP_ = other.topIsNHPP_;
    // The segment has a single owner, so it is dropped rather than shared; pointers obtained from
    // GetRegressionSegment before this call dangle.
    regression_.reset();
    roadPart_ = other.roadPart_;
    zeroBarrier_ = other.zeroBarrier_;
}

// Kept apart from the virtual Print so that derived kinds can embed the ground part in their own
// text. It ends without a newline, and the callers add their own separators.
void HVGGroundPoint::PrintGround(std::ostream& out) const {
    out << "Ground point at ";
    // The qualified call bypasses virtual dispatch; a plain Print(out) would come back here
    // through the override and never end.
    HPoint::Print(out);
    out << std::endl;
    out << "  Impedance = " << impedance_ << "  Top is HPP = " << topIsHPP_
        << "  Top is NHPP = " << topIsNHPP_ << "  On Struct = " << onStructure_
        << "  Can be ignored = " << ignoreState_ << "  Zero Barrier GP = " << zeroBarrier_
        << "  Part of Road = " << roadPart_;
}

void HVGGroundPoint::Print(std::ostream& out) const { PrintGround(out); }

// A decided state is stored as given. Undecided asks the point to work it out: plain ground off
// the road with neither mark may be dropped, and a point with either mark is kept. In the
// remaining cases, such as unmarked road ground, the old state stands.
void HVGGroundPoint::SetIgnoreState(int16 state) {
    if (state != kIgnoreUndecided) {
        ignoreState_ = state;
    } else if (GetKind() == kVGGround && !IsPartOfRoad() && !topIsHPP_ && !topIsNHPP_) {
        ignoreState_ = kIgnoreMay;
    } else if (topIsHPP_ || topIsNHPP_) {
        ignoreState_ = kIgnoreKeep;
    }
}

void HVGGroundPoint::SetTopIsHPP(int16 flag) {
    topIsHPP_ = flag;
    // Only the HPP mark decides here.
    if (GetKind() == kVGGround && !IsPartOfRoad() && !topIsHPP_)
        ignoreState_ = kIgnoreMay;
    else if (topIsHPP_)
        ignoreState_ = kIgnoreKeep;
}

void HVGGroundPoint::SetTopIsNHPP(int16 flag) {
    topIsNHPP_ = flag;
    // The mark has to be stored first, because the decision reads both marks. Clearing this one
    // while HPP is still set therefore leaves the point kept.
    SetIgnoreState(kIgnoreUndecided);
}

HPoint HVGGroundPoint::GetAcousticPoint(int16) const { return Position(); }

float32 HVGGroundPoint::GetFlowResistivity() const {
    const float32 mks = impedance_.GetFlowResistivity();
    // The impedance holds mks rayls while callers work in cgs, hence the division. Zero or
    // negative means that there is no flow resistivity, and 1.0 is returned without conversion.
    return mks <= 0 ? 1.0f : mks / kCgsToMksRayls;
}

void HVGGroundPoint::SetFlowResistivity(float32 cgsRayls) {
    impedance_.SetFlowResistivity(cgsRayls * kCgsToMksRayls);
}

void HVGGroundPoint::RestoreNominalFlowResistivity() {
    // Both values are in the impedance's own unit, so no conversion belongs here.
    impedance_.SetFlowResistivity(impedance_.GetNominalFlowResistivity());
}

// Replaces and destroys any earlier segment. The returned pointer is borrowed: it lasts until the
// next create, delete, AssignGround or the end of the point.
HRegressionLineSegment* HVGGroundPoint::CreateRegressionSegment() {
    regression_ = std::make_unique<HRegressionLineSegment>();
    return regression_.get();
}

void HVGGroundPoint::DeleteRegressionSegment() { regression_.reset(); }

// At one position the kind numbers decide, so ground (1) comes before a receiver (2) and a source
// (3). Two walls with sequences 2 and 5 sort in that order, but two berms with those numbers rank
// as equivalent, because the sequence counts for kVGBarrier alone. GroundPointEqual follows the
// same rule, so the two must change together.
bool GroundPointLess(const HVGPoint& a, const HVGPoint& b) {
    if (a.Position() < b.Position()) return true;
    if (b.Position() < a.Position()) return false;
    // One position: by kind, and walls of different barriers by sequence.
    const int16 ka = a.GetKind(), kb = b.GetKind();
    if (ka == kVGBarrier && kb == kVGBarrier) return a.GetSequence() < b.GetSequence();
    return ka < kb;
}

bool GroundPointEqual(const HVGPoint& a, const HVGPoint& b) {
    if (a.Position() != b.Position() || a.GetKind() != b.GetKind()) return false;
    return a.GetKind() != kVGBarrier || a.GetSequence() == b.GetSequence();
}

// ---- HVGReceiverPoint

HVGReceiverPoint::HVGReceiverPoint(const HPoint& point)
    : HVGGroundPoint(point, 300.0f, kIgnoreKeep, 0, 0) {}

HVGReceiverPoint::HVGReceiverPoint(const HVGGroundPoint& ground, const HPoint& receiver)
    : HVGGroundPoint(ground, ground.GetRoadPart()), receiver_(receiver) {}

// Passes the stored roadPart_ because GetRoadPart answers 0 for a receiver and would lose the
// value in the copy.
HVGReceiverPoint::HVGReceiverPoint(const HVGReceiverPoint& other)
    : HVGGroundPoint(other, other.roadPart_), receiver_(other.receiver_) {}

void HVGReceiverPoint::Print(std::ostream& out) const {
    out << "Receiver at point ";
    receiver_.HPoint::Print(out);
    out << std::endl << "  With a ";
    PrintGround(out);
}

// ---- HVGSourcePoint

HVGSourcePoint::HVGSourcePoint(const HPoint& point)
    : HVGGroundPoint(point, 1.0f, kIgnoreKeep, 0, 0), tire_(point), engine_(point), stack_(point) {}

HVGSourcePoint::HVGSourcePoint(const HVGGroundPoint& ground, const HPoint& tire,
                               const HPoint& engine, const HPoint& stack, int16 roadPart)
    : HVGGroundPoint(ground, roadPart), tire_(tire), engine_(engine), stack_(stack) {}

HVGSourcePoint::HVGSourcePoint(const HVGSourcePoint& other)
    : HVGGroundPoint(other, other.roadPart_),
      tire_(other.tire_),
      engine_(other.engine_),
      stack_(other.stack_) {}

// The temporary ground point only carries the values into the source, which copies them, so it may
// end with this function.
std::unique_ptr<HVGSourcePoint> HVGSourcePoint::OnRoad(const HPoint& point) {
    const HVGGroundPoint ground(point, 300.0f, kIgnoreKeep, 0, 1);
    return std::make_unique<HVGSourcePoint>(ground, point, point, point, 1);
}

// Any index other than engine or stack falls through to the tire, including the building's -2.
HPoint HVGSourcePoint::GetAcousticPoint(int16 which) const {
    if (which == kEngineSource) return engine_;
    if (which == kStackSource) return stack_;
    return tire_;
}

void HVGSourcePoint::Print(std::ostream& out) const {
    out << "Source ";
    PrintGround(out);
    out << std::endl << "  Tire Source at point ";
    tire_.HPoint::Print(out);
    out << std::endl << "  Engine Source at point ";
    engine_.HPoint::Print(out);
    out << std::endl << "  Stack Source at point ";
    stack_.HPoint::Print(out);
}

// ---- HVGBuildingPoint

HVGBuildingPoint::HVGBuildingPoint(const HPoint& point)
    : HVGGroundPoint(point, 300.0f, kIgnoreKeep, 0, 0) {}

HVGBuildingPoint::HVGBuildingPoint(const HVGGroundPoint& ground, const HPoint& top,
                                   float32 gapFraction)
    : HVGGroundPoint(ground, ground.GetRoadPart()), top_(top), gapFraction_(gapFraction) {}

// Only kBuildingTop (-2) gives the roof; every other index, including the source indexes 0 to 2,
// gives the ground position.
HPoint HVGBuildingPoint::GetAcousticPoint(int16 which) const {
    return which == kBuildingTop ? top_ : Position();
}

void HVGBuildingPoint::Print(std::ostream& out) const {
    out << "Building at point ";
    PrintGround(out);
    out << std::endl << "  with its top at ";
    top_.HPoint::Print(out);
    out << std::endl << "  and a gap fraction of " << gapFraction_;
}

// ---- HVGBarrierPoint

HVGBarrierPoint::HVGBarrierPoint(const HPoint& point)
    : HVGGroundPoint(point, 300.0f, kIgnoreKeep, 0, 0) {}

HVGBarrierPoint::HVGBarrierPoint(const HVGGroundPoint& ground, const HPoint& top, float32 height,
                                 float32 increment, int16 up, int16 down,
                                 const HBarrierSurfaceImpedance& rightFace,
                                 const HBarrierSurfaceImpedance& leftFace,
                                 HIntersectView* intersection, int16 sequence)
    : HVGGroundPoint(ground, ground.GetRoadPart()),
      top_(top),
      height_(height),
      increment_(increment),
      up_(up),
      down_(down),
      perturbable_(increment > 0 ? 1 : 0),
      rightFace_(rightFace),
      leftFace_(leftFace),
      intersection_(intersection) {
    // Set in the body because the ground constructor starts the sequence at 0 and a base member
    // cannot appear in this initializer list.
    sequence_ = sequence;
}

// Copies perturbable_ instead of deriving it from the increment again, since SetPerturbable may
// have changed it. The intersection pointer is shared with the original, and neither point owns
// it.
HVGBarrierPoint::HVGBarrierPoint(const HVGBarrierPoint& other)
    : HVGGroundPoint(other, other.roadPart_),
      top_(other.top_),
      height_(other.height_),
      increment_(other.increment_),
      up_(other.up_),
      down_(other.down_),
      perturbable_(other.perturbable_),
      rightFace_(other.rightFace_),
      leftFace_(other.leftFace_),
      intersection_(other.intersection_) {
    sequence_ = other.sequence_;
}

int16 HVGBarrierPoint::SetTopPoint(const HPoint& point) {
    if (!IsPerturbable()) return 0;
    top_ = point;
    return 1;
}

// Moves the top vertically and leaves its x alone. Returns 1 when the top was set and 0 when the
// barrier is not perturbable; height_ keeps the value it was built with.
int16 HVGBarrierPoint::SetTopHeight(float32 y) {
    if (!IsPerturbable()) return 0;
    top_.SetY(y);
    return 1;
}

int16 HVGBarrierPoint::ResetTopHeight() {
    if (!IsPerturbable()) return 0;
    // Without its record (a point made by hand) the top stays where it is,
    // but a berm still rebuilds its cross-section.
    const float32 y = intersection_ ? intersection_->GetTopHeight() * kFeetToMeters : top_.Y();
    // The virtual call is what lets a berm rebuild its cross-section here without overriding this
    // method.
    return SetTopHeight(y);
}

void HVGBarrierPoint::PrintBarrier(std::ostream& out) const {
    out << "Barrier ";
    PrintGround(out);
    out << std::endl << "  Input height at point ";
    top_.HPoint::Print(out);
    out << std::endl << "  Barrier Left Side impedance = " << leftFace_;
    out << std::endl << "  Barrier Right Side impedance = " << rightFace_;
    out << std::endl << "  Preturbation resolution = " << increment_;
    out << std::endl << "  Perturbations up = " << up_;
    out << std::endl << "  Perturbations down = " << down_;
    out << std::endl << "  Perturbable : " << (perturbable_ ? "YES" : "NO");
}

void HVGBarrierPoint::Print(std::ostream& out) const { PrintBarrier(out); }

void HVGReflectiveBarrierPoint::Print(std::ostream& out) const {
    out << "Reflective ";
    PrintBarrier(out);
}

// ---- HVGBermBarrierPoint

HVGBermBarrierPoint::HVGBermBarrierPoint(const HVGBarrierPoint& barrier, float32 topWidth,
                                         float32 sideSlopeRise, float32 sideSlopeRun)
    : HVGBarrierPoint(barrier), topWidth_(topWidth), rise_(sideSlopeRise), run_(sideSlopeRun) {}

HVGBermBarrierPoint::HVGBermBarrierPoint(const HVGBermBarrierPoint& other)
    : HVGBarrierPoint(other), topWidth_(other.topWidth_), rise_(other.rise_), run_(other.run_) {}

// The base class checks and moves the top; the outline is recomputed only after an accepted move,
// so a refusal leaves both unchanged.
int16 HVGBermBarrierPoint::SetTopPoint(const HPoint& point) {
    const int16 moved = HVGBarrierPoint::SetTopPoint(point);
    if (moved) RebuildCrossSection();
    return moved;
}

int16 HVGBermBarrierPoint::SetTopHeight(float32 y) {
    const int16 moved = HVGBarrierPoint::SetTopHeight(y);
    if (moved) RebuildCrossSection();
    return moved;
}

// The index must be 0 to 3, as it is not checked. The next rebuild overwrites a point placed this
// way.
void HVGBermBarrierPoint::SetCrossSectionPoint(int i, const HVGGroundPoint& point) {
    cross_[i].AssignGround(point);
}

// Example: top (10, 3), ground elevation 0, top width 2, rise 1, run 2. A square crossing gives
// half = 1 and run = 3 / 1 * 2 = 6, so the corners lie at x 9 and 11 and the feet at 3 and 17. At
// 30 degrees the sine is 0.5 and both lengths double: corners at 8 and 12, feet at -4 and 24.
void HVGBermBarrierPoint::RebuildCrossSection() {
    const HPoint& t = top_;
    float32 half = static_cast<float32>(topWidth_ / 2.0);
    // The width along the path grows as the path turns along the berm, up to
    // five times at grazing crossings.
    const float32 angle = intersection_ ? intersection_->GetCrossingAngle() : 1.5707964f;
    float32 c = static_cast<float32>(std::fabs(std::sin(static_cast<double>(angle))));
    // Keeps the divisor away from zero when the path runs nearly along the berm; a sine of 0.05 is
    // treated as 0.2.
    if (c < 0.2f) c = 0.2f;
    half = half / c;
    // Takes the resistivity in effect now. Changing it on the berm later does not reach the
    // cross-section points until the next rebuild.
    const float32 f = GetFlowResistivity();

    const HVGGroundPoint leftTop(HPoint(t.X() - half, t.Y()), f, kIgnoreKeep, 0, 0);
    const HVGGroundPoint rightTop(HPoint(t.X() + half, t.Y()), f, kIgnoreKeep, 0, 0);
    float32 run;
    if (rise_ >= kHNearZero || rise_ <= -kHNearZero)
        run = (t.Y() - Y()) / rise_ * run_;
    else
        run = 0.0001f;
    // The side slopes stretch with the crossing angle just as the top does, including the small
    // fallback run used when the rise is too near zero to divide by.
    run = run / c;
    const HVGGroundPoint leftFoot(HPoint(leftTop.X() - run, Y()), f, kIgnoreKeep, 0, 0);
    const HVGGroundPoint rightFoot(HPoint(rightTop.X() + run, Y()), f, kIgnoreKeep, 0, 0);

    // This order, left foot to right foot, is the index order that GetCrossSectionPoint promises.
    // The pointers refer to locals, so AssignGround must copy them before the function returns.
    const HVGGroundPoint* made[4] = {&leftFoot, &leftTop, &rightTop, &rightFoot};
    for (int i = 0; i < 4; ++i) {
        HVGGroundPoint& p = cross_[i];
        p.AssignGround(*made[i]);
        // The berm's shape may be simplified like any ground.
        p.SetIgnoreState(kIgnoreMay);
        p.SetOnStructure(0);
        p.SetRoadPart(0);
        p.SetTopIsNHPP(0);
        p.SetTopIsHPP(0);
    }
}

void HVGBermBarrierPoint::Print(std::ostream& out) const {
    out << "Berm ";
    PrintBarrier(out);
    out << std::endl << "  with a top width of " << topWidth_;
    out << std::endl << "  and a side slope rise of " << rise_;
    out << std::endl << "  and a side slope run or " << run_;
}

}  // namespace vek
