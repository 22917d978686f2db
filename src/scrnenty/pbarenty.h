// pbarenty.h — the screen entities of parallel-barrier designs. In the
// parallel-barrier view a design's cross section is drawn in its own plane
// (x across the roadway, y up): each surface segment as a line, dashed where it
// absorbs; each roadway as its point with circles at its three sub-source
// heights; each analysis location as a small square with its sequence number.
// In the plan view the design's cross-section line is a double line.
#pragma once
#include "scrnenty/scrnenty.h"

namespace vek {

// Entity types of the parallel-barrier kinds: their kind indexes.
enum : int16 {
    kEntityTLReceiver = 10,
    kEntityTLSource = 11,
    kEntityTLSurface = 12,
    kEntityTLDesign = 13,
};

class TLReceiver;
class TLSource;
class TLSurface;
class TLDesign;

class FPBReceiverScreenEntity : public FZORObjectScreenEntity {
public:
    FPBReceiverScreenEntity(TLReceiver* location, const FPointOnDemand& point);
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;
    void DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    void Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;

private:
    KX_PNT_3D square1_{}, square2_{};  // corners of the square
};

// Its corners are the point and the highest sub-source above it: the extents and the pick
// span both.
class FPBSourceScreenEntity : public FZORObjectScreenEntity {
public:
    FPBSourceScreenEntity(const FPointOnDemand& point, TLSource* source);
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;
    void DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    void Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    KX_ENTITY* GetCircle(int i) const { return circles_[i]; }

protected:
    void ForEachKept(const FKeptVisitor& visit) override;

private:
    int32 circlePos_[3] = {0, 0, 0};
    KX_ENTITY* circles_[3] = {nullptr, nullptr, nullptr};
};

class FPBSurfaceScreenEntity : public FZORObjectScreenEntity {
public:
    FPBSurfaceScreenEntity(const FPointOnDemand& point, const FPointOnDemand& next,
                           TLSurface* surface);
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;

    // The first point when its device x is within 4 pixels of x, else the second point when
    // it is, else an empty reference.
    FPointOnDemand PointAtScreenX(FEntityView* view, int32 x, int32 y);
    // The elevation at the horizontal position h, interpolated between the corners; nothing
    // is written when h lies outside [smaller, larger) of the corners' positions.
    void ElevationAtX(double h, double& elevation) const;
};

class FPBDesignScreenEntity : public FZORObjectScreenEntity {
public:
    FPBDesignScreenEntity(const FPointOnDemand& first, const FPointOnDemand& second,
                          TLDesign* design);
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;
    void DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    void Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    KX_ENTITY* GetOffsetLine() const { return offset_; }

protected:
    void ForEachKept(const FKeptVisitor& visit) override;

private:
    int32 offsetPos_ = 0;
    KX_ENTITY* offset_ = nullptr;
};

}  // namespace vek
