// vgpoint.h — the points of a propagation plane's profile: ground, receiver,
// roadway source with its three sub-sources, building row, wall, reflective
// barrier and berm with its cross-section. x is the distance along the plane
// and y the elevation, metres.
#pragma once
#include <iosfwd>
#include <memory>

#include "acoustics/hpoint.h"
#include "acoustics/impednce.h"
#include "acoustics/intrview.h"
#include "platform/core/types.h"

namespace vek {

class HRegressionLineSegment;

// Kinds of profile points.
constexpr int16 kVGNull = 0;
constexpr int16 kVGGround = 1;
constexpr int16 kVGReceiver = 2;
constexpr int16 kVGSource = 3;
constexpr int16 kVGBarrier = 4;
constexpr int16 kVGReflectiveBarrier = 5;
constexpr int16 kVGBuilding = 6;
constexpr int16 kVGBerm = 7;

// Ignore states: whether the profile's simplification may drop a point.
constexpr int16 kIgnoreUndecided = 0;
constexpr int16 kIgnoreKeep = 1;
constexpr int16 kIgnoreMay = 2;

// Sub-source indexes of GetAcousticPoint; -2 asks a building for its top.
constexpr int16 kTireSource = 0;
constexpr int16 kEngineSource = 1;
constexpr int16 kStackSource = 2;
constexpr int16 kBuildingTop = -2;

class HVGPoint : public HPoint {
public:
    HVGPoint() = default;
    HVGPoint(const HPoint& point, int16 sequence) : HPoint(point), sequence_(sequence) {}
    HVGPoint(float32 x, float32 y, int16 sequence) : HPoint(x, y), sequence_(sequence) {}

    void Print(std::ostream& out) const override;
    virtual int16 GetKind() const { return kVGNull; }
    virtual HIntersectView* GetIntersection() const { return nullptr; }
    virtual int16 GetSequence() const { return sequence_; }

    bool IsNull() const { return GetKind() == kVGNull; }
    bool IsGround() const { return GetKind() == kVGGround; }
    bool IsReceiver() const { return GetKind() == kVGReceiver; }
    bool IsSource() const { return GetKind() == kVGSource; }
    bool IsBarrier() const { return GetKind() == kVGBarrier; }
    bool IsReflectiveBarrier() const { return GetKind() == kVGReflectiveBarrier; }
    bool IsBuilding() const { return GetKind() == kVGBuilding; }
    bool IsBerm() const { return GetKind() == kVGBerm; }

    const HPoint& Position() const { return *this; }

protected:
    int16 sequence_ = 0;
};

class HVGGroundPoint : public HVGPoint {
public:
    HVGGroundPoint();
    HVGGroundPoint(const HPoint& point, float32 cgsRayls, int16 ignoreState, int16 onStructure,
                   int16 roadPart);
    // Position, impedance (every value), ignore state and on-structure flag of
    // the other; marks, regression segment and sequence number start afresh.
    HVGGroundPoint(const HVGGroundPoint& other, int16 roadPart);
    HVGGroundPoint(const HVGGroundPoint&) = delete;
    HVGGroundPoint& operator=(const HVGGroundPoint&) = delete;
    ~HVGGroundPoint() override;

    void Print(std::ostream& out) const override;
    int16 GetKind() const override { return kVGGround; }

    virtual int16 GetIgnoreState() const { return ignoreState_; }
    virtual void SetIgnoreState(int16 state);
    virtual int16 IsOnStructure() const { return onStructure_; }
    // Where the point acts acoustically (a copy).
    virtual HPoint GetAcousticPoint(int16 which) const;
    // Only perturbable barriers move their tops; every other point answers 0.
    virtual int16 SetTopPoint(const HPoint&) { return 0; }
    virtual int16 SetTopHeight(float32) { return 0; }
    virtual int16 ResetTopHeight() { return 0; }
    virtual int16 IsPartOfRoad() const { return roadPart_ != 0; }
    virtual int16 GetRoadPart() const { return roadPart_; }
    virtual int16 IsZeroBarrierPoint() const { return zeroBarrier_ != 0; }
    virtual void SetZeroBarrierPoint(int16 flag) { zeroBarrier_ = flag; }

    // cgs rayls; 1.0 for an impedance without flow resistivity.
    float32 GetFlowResistivity() const;
    // Changes the effective value only; the nominal value stays as built.
    void SetFlowResistivity(float32 cgsRayls);
    // Gives the effective value back its nominal one.
    void RestoreNominalFlowResistivity();
    HGroundSurfaceImpedance& GetImpedance() { return impedance_; }
    const HGroundSurfaceImpedance& GetImpedance() const { return impedance_; }
    void SetOnStructure(int16 flag) { onStructure_ = flag; }
    void SetRoadPart(int16 part) { roadPart_ = part; }
    int16 GetTopIsHPP() const { return topIsHPP_; }
    int16 GetTopIsNHPP() const { return topIsNHPP_; }
    void SetTopIsHPP(int16 flag);
    void SetTopIsNHPP(int16 flag);

    HRegressionLineSegment* CreateRegressionSegment();
    void DeleteRegressionSegment();
    HRegressionLineSegment* GetRegressionSegment() const { return regression_.get(); }

    // Everything but the regression segment, which becomes null.
    void AssignGround(const HVGGroundPoint& other);

protected:
    void PrintGround(std::ostream& out) const;

    HGroundSurfaceImpedance impedance_;
    int16 ignoreState_ = kIgnoreUndecided;
    int16 onStructure_ = 0;
    int16 topIsHPP_ = 0;
    int16 topIsNHPP_ = 0;
    std::unique_ptr<HRegressionLineSegment> regression_;
    int16 roadPart_ = 0;
    int16 zeroBarrier_ = 0;
};

// The profile's order: by position, then, at one position, by kind, and walls
// of different barriers by their sequence numbers.
bool GroundPointLess(const HVGPoint& a, const HVGPoint& b);
bool GroundPointEqual(const HVGPoint& a, const HVGPoint& b);

class HVGReceiverPoint : public HVGGroundPoint {
public:
    explicit HVGReceiverPoint(const HPoint& point);
    HVGReceiverPoint(const HVGGroundPoint& ground, const HPoint& receiver);
    HVGReceiverPoint(const HVGReceiverPoint& other);

    void Print(std::ostream& out) const override;
    int16 GetKind() const override { return kVGReceiver; }
    int16 GetIgnoreState() const override { return kIgnoreKeep; }
    int16 IsOnStructure() const override { return 0; }
    HPoint GetAcousticPoint(int16) const override { return receiver_; }
    int16 IsPartOfRoad() const override { return 0; }
    int16 GetRoadPart() const override { return 0; }

    HPoint& GetReceiverPoint() { return receiver_; }
    const HPoint& GetReceiverPoint() const { return receiver_; }

private:
    HPoint receiver_;
};

class HVGSourcePoint : public HVGGroundPoint {
public:
    // 1.0 cgs rayls, kept, all sub-sources on the ground point.
    explicit HVGSourcePoint(const HPoint& point);
    HVGSourcePoint(const HVGGroundPoint& ground, const HPoint& tire, const HPoint& engine,
                   const HPoint& stack, int16 roadPart);
    HVGSourcePoint(const HVGSourcePoint& other);
    // 300 cgs rayls and road part 1, all sub-sources on the ground point.
    static std::unique_ptr<HVGSourcePoint> OnRoad(const HPoint& point);

    void Print(std::ostream& out) const override;
    int16 GetKind() const override { return kVGSource; }
    int16 GetIgnoreState() const override { return kIgnoreKeep; }
    // 1 the engine, 2 the stack, anything else the tire.
    HPoint GetAcousticPoint(int16 which) const override;

    HPoint& GetTirePoint() { return tire_; }
    HPoint& GetEnginePoint() { return engine_; }
    HPoint& GetStackPoint() { return stack_; }
    const HPoint& GetTirePoint() const { return tire_; }
    const HPoint& GetEnginePoint() const { return engine_; }
    const HPoint& GetStackPoint() const { return stack_; }

private:
    HPoint tire_, engine_, stack_;
};

class HVGBuildingPoint : public HVGGroundPoint {
public:
    explicit HVGBuildingPoint(const HPoint& point);
    HVGBuildingPoint(const HVGGroundPoint& ground, const HPoint& top, float32 gapFraction);

    void Print(std::ostream& out) const override;
    int16 GetKind() const override { return kVGBuilding; }
    int16 GetIgnoreState() const override { return kIgnoreKeep; }
    int16 IsOnStructure() const override { return 0; }
    HPoint GetAcousticPoint(int16 which) const override;
    int16 IsPartOfRoad() const override { return 0; }
    int16 GetRoadPart() const override { return 0; }

    HPoint& GetTopPoint() { return top_; }
    const HPoint& GetTopPoint() const { return top_; }
    float32 GetGapFraction() const { return gapFraction_; }
    void SetGapFraction(float32 fraction) { gapFraction_ = fraction; }

private:
    HPoint top_;
    float32 gapFraction_ = 0;
};

class HVGBarrierPoint : public HVGGroundPoint {
public:
    explicit HVGBarrierPoint(const HPoint& point);
    HVGBarrierPoint(const HVGGroundPoint& ground, const HPoint& top, float32 height,
                    float32 increment, int16 up, int16 down,
                    const HBarrierSurfaceImpedance& rightFace,
                    const HBarrierSurfaceImpedance& leftFace, HIntersectView* intersection,
                    int16 sequence);
    HVGBarrierPoint(const HVGBarrierPoint& other);

    void Print(std::ostream& out) const override;
    int16 GetKind() const override { return kVGBarrier; }
    HIntersectView* GetIntersection() const override { return intersection_; }
    int16 GetIgnoreState() const override { return kIgnoreKeep; }
    HPoint GetAcousticPoint(int16) const override { return top_; }
    int16 SetTopPoint(const HPoint& point) override;
    int16 SetTopHeight(float32 y) override;
    // The top height the calculation holds in the intersection now.
    int16 ResetTopHeight() override;
    int16 IsPartOfRoad() const override { return 0; }
    int16 GetRoadPart() const override { return 0; }
    virtual int16 IsPerturbable() const { return perturbable_; }
    virtual void SetPerturbable(int16 flag) { perturbable_ = flag; }

    HPoint& GetTopPoint() { return top_; }
    const HPoint& GetTopPoint() const { return top_; }
    float32 GetHeight() const { return height_; }
    float32 GetPerturbationIncrement() const { return increment_; }
    int16 GetPerturbationsUp() const { return up_; }
    int16 GetPerturbationsDown() const { return down_; }
    const HBarrierSurfaceImpedance& GetRightFaceImpedance() const { return rightFace_; }
    const HBarrierSurfaceImpedance& GetLeftFaceImpedance() const { return leftFace_; }
    HBarrierSurfaceImpedance& GetRightFaceImpedance() { return rightFace_; }
    HBarrierSurfaceImpedance& GetLeftFaceImpedance() { return leftFace_; }

protected:
    void PrintBarrier(std::ostream& out) const;

    HPoint top_;
    float32 height_ = 0;
    float32 increment_ = 0;
    int16 up_ = 0;
    int16 down_ = 0;
    int16 perturbable_ = 0;
    HBarrierSurfaceImpedance rightFace_;
    HBarrierSurfaceImpedance leftFace_;
    HIntersectView* intersection_ = nullptr;  // the calculation's, borrowed
};

class HVGReflectiveBarrierPoint : public HVGBarrierPoint {
public:
    using HVGBarrierPoint::HVGBarrierPoint;
    HVGReflectiveBarrierPoint(const HVGReflectiveBarrierPoint& other) : HVGBarrierPoint(other) {}

    void Print(std::ostream& out) const override;
    int16 GetKind() const override { return kVGReflectiveBarrier; }
};

class HVGBermBarrierPoint : public HVGBarrierPoint {
public:
    HVGBermBarrierPoint(const HVGBarrierPoint& barrier, float32 topWidth, float32 sideSlopeRise,
                        float32 sideSlopeRun);
    // The barrier part and the three values; the cross-section waits for the
    // next top operation.
    HVGBermBarrierPoint(const HVGBermBarrierPoint& other);

    void Print(std::ostream& out) const override;
    int16 GetKind() const override { return kVGBerm; }
    int16 IsOnStructure() const override { return 0; }
    int16 SetTopPoint(const HPoint& point) override;
    int16 SetTopHeight(float32 y) override;

    float32 GetTopWidth() const { return topWidth_; }
    float32 GetSideSlopeRise() const { return rise_; }
    float32 GetSideSlopeRun() const { return run_; }
    // 0 left foot, 1 left top corner, 2 right top corner, 3 right foot.
    HVGGroundPoint& GetCrossSectionPoint(int i) { return cross_[i]; }
    const HVGGroundPoint& GetCrossSectionPoint(int i) const { return cross_[i]; }
    // The trapezoid of the berm along the path, from the top point, the
    // ground point and the crossing angle.
    void RebuildCrossSection();

    // Stands for a cross-section point made elsewhere (the berm's fitting).
    void SetCrossSectionPoint(int i, const HVGGroundPoint& point);

private:
    float32 topWidth_;
    float32 rise_;
    float32 run_;
    HVGGroundPoint cross_[4];
};

// The undefined point (both coordinates -1.0e30).
inline bool IsUndefinedPoint(const HPoint& p) {
    return p.X() == kHUndefined && p.Y() == kHUndefined;
}

}  // namespace vek
