// zorbars.h — the main tool bar with its creation, zoom, snap and help
// buttons, and the status bar with its hint area, the indicators of the
// object kinds the active view shows, the cursor coordinates and a status text.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/owl/gadgets.h"

namespace vek {

class FPoint;

// What the status bar reads of a view's display state (non-zero: shown).
class FObjectKindsShown {
public:
    virtual ~FObjectKindsShown() = default;
    virtual int16 BarriersShown() const = 0;
    virtual int16 RoadwaysShown() const = 0;
    virtual int16 ReceiversShown() const = 0;
    virtual int16 TerrainLinesShown() const = 0;
    virtual int16 GroundZonesShown() const = 0;
    virtual int16 TreeZonesShown() const = 0;
    virtual int16 BuildingRowsShown() const = 0;
    virtual int16 ContourZonesShown() const = 0;
    virtual int16 IsParallelBarrierView() const = 0;
};

class FZORControlBar : public TControlBar {
public:
    explicit FZORControlBar(TWindow* parent);
    ~FZORControlBar() override;

    // Sets all eleven creation buttons up: the input of a new object has ended.
    void ReleaseCreateButtons();
    void PressSnapButton();
    void ReleaseSnapButton();
    bool IsSnapOn() const;
    void ReleaseInterpolateZButton();
    bool IsInterpolateZOn() const;

    TButtonGadget* FindButton(uint32 command) const;

private:
    std::vector<std::unique_ptr<TGadget>> gadgets_;

public:
    // The buttons the views work with, in this order.
    TButtonGadget* barrierButton = nullptr;
    TButtonGadget* buildingButton = nullptr;
    TButtonGadget* receiverButton = nullptr;
    TButtonGadget* roadwayButton = nullptr;
    TButtonGadget* treeZoneButton = nullptr;
    TButtonGadget* terrainLineButton = nullptr;
    TButtonGadget* groundZoneButton = nullptr;
    TButtonGadget* contourZoneButton = nullptr;
    TButtonGadget* snapButton = nullptr;
    TButtonGadget* interpolateZButton = nullptr;
    TButtonGadget* crossSectionButton = nullptr;
    TButtonGadget* analysisLocationButton = nullptr;
    TButtonGadget* parallelRoadwayButton = nullptr;
};

class FZORStatusBar : public TStatusBar {
public:
    explicit FZORStatusBar(TWindow* parent);
    ~FZORStatusBar() override;

    void ShowObjectKinds(const FObjectKindsShown& displayState);
    void HideObjectKinds();
    void SetCoordinateLabels(bool planFlag);
    void ShowFirstCoordinate(float32 value, bool planFlag);
    void ShowSecondCoordinate(float32 value, bool planFlag);
    void ShowCursorPosition(FPoint point, bool planFlag, int16 unitSystem);
    void SetStatusText(const std::string& text);

    // "X: 1234.6": the label and the value with one decimal in at least five
    // places, within 19 characters; a value that does not fit is written in
    // exponent form, one that is not a number as stars.
    static std::string FormatCoordinate(const char* label, double value);

    // For the tests and the views: the texts shown.
    std::string GetFirstCoordinate() const { return first_ ? first_->GetText() : ""; }
    std::string GetSecondCoordinate() const { return second_ ? second_->GetText() : ""; }
    std::string GetUnit() const { return unit_ ? unit_->GetText() : ""; }
    std::string GetStatusText() const { return status_ ? status_->GetText() : ""; }
    // The indicators shown after the label, left to right, by their bitmap numbers.
    std::vector<uint32> ShownKinds() const;

protected:
    void SetupWindow() override;

private:
    void InsertOwn(TGadget& gadget, bool keepBorder);
    std::vector<TBitmapGadget*> AllIndicators() const;

    // Kind indicators, by bitmap: barrier, building row, receiver, roadway,
    // tree zone, terrain line, ground zone, contour zone; then the parallel-
    // barrier analysis location, roadway and cross section.
    std::unique_ptr<TBitmapGadget> barrier_, building_, receiver_, roadway_, treeZone_,
        terrainLine_, groundZone_, contourZone_;
    std::unique_ptr<TBitmapGadget> analysisLocation_, parallelRoadway_, crossSection_;
    std::unique_ptr<TTextGadget> label_, unit_, first_, second_, status_;
    std::vector<std::unique_ptr<TGadget>> separators_;
};

// The program's tool bar and status bar, set while the main window is built.
extern FZORControlBar* TheToolBar;
extern FZORStatusBar* TheStatusBar;

}  // namespace vek
