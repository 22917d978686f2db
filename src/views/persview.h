// persview.h — the perspective view of a run: the plan's entities seen from a
// direction that the user turns in steps of 5 degrees (Ctrl and the arrow
// keys, or the Rotate commands), zoomed with Page Up and Page Down and with a
// zoom rectangle that recentres on the object under it. It draws the run's
// drawing data through a parasite of its own, with the attitude indicator.
#pragma once
#include <memory>

#include "views/fobjview.h"

namespace vek {

// The angles of a view direction in degrees: polar from +z, azimuth from +x towards +y.
struct FViewAngles {
    double polar = 0;
    double azimuth = 0;
};

// Turns the angles by whole 5-degree steps. False, with the angles as they were, when the
// polar angle would leave 0..180; otherwise the azimuth is wrapped into 0..360 (a value just
// at 360 stays).
bool RotateViewAngles(FViewAngles& angles, int azimuthSteps, int polarSteps);
// The direction of the angles, keeping the given direction's length; false (direction
// unchanged) for angles the conversion refuses (negative ones).
bool DirectionFromAngles(const FViewAngles& angles, KX_PNT_3D& direction);
FViewAngles AnglesOfDirection(const KX_PNT_3D& direction);

class FPerspectiveView : public FObjectView {
public:
    explicit FPerspectiveView(FZORDocument& document, TWindow* parent = nullptr);
    // For derived views: the drawing data and the display state are theirs to set.
    FPerspectiveView(FZORDocument& document, TWindow* parent, double dx, double dy, double dz,
                     double lens);
    ~FPerspectiveView() override;

    const char* GetViewName() override;
    static const char* StaticName();
    int GetViewKind() const override { return 58; }

    void SetupViewport() override;
    void SelectInRect(const FKXPoint& lower, const FKXPoint& upper) override;
    bool ClickAt(const FKXPoint& point, uint32 keys) override;
    // Panning has no meaning in a perspective: the arrow keys and pan commands move nothing.
    void MoveByFactors(double, double, double, double) override {}
    void EvKeyDown(uint32 key, uint32 repeat, uint32 keys) override;
    // Its zoom and rotation keys, asked before the drawing window's.
    static const FViewKeys& Keys();
    bool VnRevert(bool clear) override;
    bool VnCheckObject() override;

    virtual void RotateClockwise() { Rotate(1, 0); }
    virtual void RotateCounterClockwise() { Rotate(-1, 0); }
    virtual void RotateUp() { Rotate(0, 1); }
    virtual void RotateDown() { Rotate(0, -1); }

    double GetPolarAngle() const { return angles_.polar; }
    double GetAzimuth() const { return angles_.azimuth; }
    FKXData* GetDrawingData() const { return drawingData_.get(); }

protected:
    // Steps of 5 degrees; refused with a beep past 0 or 180 degrees of polar angle.
    void Rotate(int azimuthSteps, int polarSteps);
    // The viewport looks along the angles' direction, its zoom kept.
    void ApplyViewAngles(double polar, double azimuth);
    FViewAngles angles_;
    std::unique_ptr<FKXData> drawingData_;

private:
    void RegisterCommands();
    // The releases of the two bands: a band released flat (on the press's x or y) zooms or
    // selects nothing and stays until the next move drops it (KeepsFlatBand: true, arrow
    // cursor); the zoom rectangle shows the dragged size, centred on the object nearest to
    // its centre when there is one (ZoomToRectangle).
    void RegisterMouseTools();
    bool KeepsFlatBand(const TPoint& point);
    void ZoomRectangleRelease(uint32 keys, const TPoint& point);
    void SelectionBandRelease(uint32 keys, const TPoint& point);
    void ZoomToRectangle(const TPoint& point);
};

}  // namespace vek
