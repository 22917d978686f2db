/*
 * Builds the main window's tool bar from a fixed table and runs the status bar that tells which
 * object kinds a view shows and where the cursor is. Both bars own their gadgets and lend them to
 * the base class by reference, so each destructor takes them out before the members are destroyed.
 * The tool bar is complete after its constructor, whereas the status bar makes its gadgets in
 * SetupWindow. Calls that reach the status bar earlier find null pointers and show nothing.
 */
#include "app/zorbars.h"

#include <cmath>
#include <cstdio>

#include "nobject/fpoint.h"
#include "resources/ids.h"

namespace vek {

FZORControlBar* TheToolBar = nullptr;
FZORStatusBar* TheStatusBar = nullptr;

namespace {

using TType = TButtonGadget::TType;
using TState = TButtonGadget::TState;

// One place on the tool bar. Bitmap and command are the same number except for the help button,
// which has the picture of kCmHelpContents but sends kCmHelpTopic; FindButton goes by the command.
struct ButtonEntry {
    uint32 bitmap;  // 0: a separator
    uint32 command;
    TType type;
    bool enabled;
};

// The bar from left to right, with each button's state at construction.
const ButtonEntry kButtons[] = {
    {kCmFileNew, kCmFileNew, TType::Command, false},
    {kCmFileOpen, kCmFileOpen, TType::Command, false},
    {kCmFileSave, kCmFileSave, TType::Command, false},
    {0, 0, TType::Command, false},
    {kCmEditCut, kCmEditCut, TType::Command, false},
    {kCmEditCopy, kCmEditCopy, TType::Command, false},
    {kCmEditPaste, kCmEditPaste, TType::Command, false},
    {0, 0, TType::Command, false},
    {kCmEditUndo, kCmEditUndo, TType::Command, false},
    {0, 0, TType::Command, false},
    {kCmNewRoadway, kCmNewRoadway, TType::Exclusive, false},
    {kCmNewReceiver, kCmNewReceiver, TType::Exclusive, false},
    {kCmNewBarrier, kCmNewBarrier, TType::Exclusive, false},
    {kCmNewBuildingRow, kCmNewBuildingRow, TType::Exclusive, false},
    {kCmNewTerrainLine, kCmNewTerrainLine, TType::Exclusive, false},
    {kCmNewGroundZone, kCmNewGroundZone, TType::Exclusive, false},
    {kCmNewTreeZone, kCmNewTreeZone, TType::Exclusive, false},
    {kCmNewContourZone, kCmNewContourZone, TType::Exclusive, false},
    {0, 0, TType::Command, false},
    {kCmNewParallelRoadway, kCmNewParallelRoadway, TType::Exclusive, false},
    {kCmNewParallelLocation, kCmNewParallelLocation, TType::Exclusive, false},
    {kCmNewParallelCrossSection, kCmNewParallelCrossSection, TType::Exclusive, false},
    {0, 0, TType::Command, false},
    {kCmZoomIn, kCmZoomIn, TType::Command, true},
    {kCmZoomOut, kCmZoomOut, TType::Command, true},
    {kCmSnap, kCmSnap, TType::NonExclusive, true},
    {0, 0, TType::Command, false},
    {kCmInterpolateZ, kCmInterpolateZ, TType::NonExclusive, true},
    {0, 0, TType::Command, false},
    {kCmHelpContents, kCmHelpTopic, TType::Command, false},
};

}  // namespace

// --- tool bar ---

FZORControlBar::FZORControlBar(TWindow* parent)
    : TControlBar(parent, TTileDirection::Horizontal, 10) {
    for (const ButtonEntry& study : kButtons) {
        std::unique_ptr<TGadget> gadget;
        if (study.bitmap == 0)
            gadget = std::make_unique<TSeparatorGadget>(6);
        else
            gadget = std::make_unique<TButtonGadget>(study.bitmap, study.command, study.type,
                                                     study.enabled, TState::Up);
        Insert(*gadget);
        // Moving the pointer leaves the gadget at its address, so the reference given to Insert
        // stays valid.
        gadgets_.push_back(std::move(gadget));
    }
    // The lookups need the filled gadgets_. A command missing from kButtons would leave its
    // pointer null, and the methods below use these pointers without a check, so table and lookups
    // must change together.
    barrierButton = FindButton(kCmNewBarrier);
    buildingButton = FindButton(kCmNewBuildingRow);
    receiverButton = FindButton(kCmNewReceiver);
    roadwayButton = FindButton(kCmNewRoadway);
    treeZoneButton = FindButton(kCmNewTreeZone);
    terrainLineButton = FindButton(kCmNewTerrainLine);
    groundZoneButton = FindButton(kCmNewGroundZone);
    contourZoneButton = FindButton(kCmNewContourZone);
    snapButton = FindButton(kCmSnap);
    interpolateZButton = FindButton(kCmInterpolateZ);
    crossSectionButton = FindButton(kCmNewParallelCrossSection);
    analysisLocationButton = FindButton(kCmNewParallelLocation);
    parallelRoadwayButton = FindButton(kCmNewParallelRoadway);
    SetHintOnEntry(true);
}

// The members are destroyed before the base class; without this the bar would still list gadgets
// that no longer exist.
FZORControlBar::~FZORControlBar() {
    for (auto& g : gadgets_) Remove(*g);
}

// Separators fail the cast and are passed over. Null if no button sends the command.
TButtonGadget* FZORControlBar::FindButton(uint32 command) const {
    for (const auto& g : gadgets_)
        if (auto* b = dynamic_cast<TButtonGadget*>(g.get()); b && b->GetCommand() == command)
            return b;
    return nullptr;
}

// Covers exactly the Exclusive entries of kButtons. Snap and Z interpolation are NonExclusive
// switches and keep their state.
void FZORControlBar::ReleaseCreateButtons() {
    for (TButtonGadget* b : {roadwayButton, receiverButton, barrierButton, buildingButton,
                             terrainLineButton, groundZoneButton, treeZoneButton, contourZoneButton,
                             parallelRoadwayButton, analysisLocationButton, crossSectionButton})
        b->SetButtonState(TState::Up);
}

void FZORControlBar::PressSnapButton() { snapButton->SetButtonState(TState::Down); }
void FZORControlBar::ReleaseSnapButton() { snapButton->SetButtonState(TState::Up); }
// The button's own state is the setting; no separate flag has to be kept in step with it.
bool FZORControlBar::IsSnapOn() const { return snapButton->GetButtonState() == TState::Down; }
void FZORControlBar::ReleaseInterpolateZButton() { interpolateZButton->SetButtonState(TState::Up); }
bool FZORControlBar::IsInterpolateZOn() const {
    return interpolateZButton->GetButtonState() == TState::Down;
}

// --- status bar ---

FZORStatusBar::FZORStatusBar(TWindow* parent) : TStatusBar(parent, TBorderStyle::Recessed, 10) {}

FZORStatusBar::~FZORStatusBar() {
    // Indicators that are shown are taken out before they go.
    for (TBitmapGadget* g : AllIndicators())
        if (g) Remove(*g);
    // Walks over a copy of the list, because Remove changes the bar's own list during the loop.
    for (TGadget* g : std::vector<TGadget*>(Gadgets())) Remove(*g);
}

// The pointers are null until SetupWindow has run, so callers that may come earlier, the
// destructor among them, test each one.
std::vector<TBitmapGadget*> FZORStatusBar::AllIndicators() const {
    return {barrier_.get(),          building_.get(),        receiver_.get(),    roadway_.get(),
            treeZone_.get(),         terrainLine_.get(),     groundZone_.get(),  contourZone_.get(),
            analysisLocation_.get(), parallelRoadway_.get(), crossSection_.get()};
}

void FZORStatusBar::InsertOwn(TGadget& gadget, bool keepBorder) {
    // What the bar inserts gets its recessed border; some are set back to none.
    gadget.SetBorderStyle(keepBorder ? TBorderStyle::Recessed : TBorderStyle::None);
    Insert(gadget);
}

void FZORStatusBar::SetupWindow() {
    TStatusBar::SetupWindow();
    // Each indicator uses the same bitmap number as the matching creation button on the tool bar.
    auto indicator = [](uint32 bitmap) { return std::make_unique<TBitmapGadget>(bitmap); };
    barrier_ = indicator(kCmNewBarrier);
    building_ = indicator(kCmNewBuildingRow);
    receiver_ = indicator(kCmNewReceiver);
    roadway_ = indicator(kCmNewRoadway);
    treeZone_ = indicator(kCmNewTreeZone);
    terrainLine_ = indicator(kCmNewTerrainLine);
    groundZone_ = indicator(kCmNewGroundZone);
    contourZone_ = indicator(kCmNewContourZone);
    analysisLocation_ = indicator(kCmNewParallelLocation);
    parallelRoadway_ = indicator(kCmNewParallelRoadway);
    crossSection_ = indicator(kCmNewParallelCrossSection);
    // The indicators are only made here, not inserted. ShowObjectKinds inserts them without
    // InsertOwn, so their border has to be set now.
    for (TBitmapGadget* g : AllIndicators()) g->SetBorderStyle(TBorderStyle::Recessed);

    using A = TTextGadget::TAlign;
    label_ = std::make_unique<TTextGadget>(0, TBorderStyle::None, A::Left, 10, "Objects Shown:");
    // Eleven places are enough for a text such as "X: -12345.6".
    first_ = std::make_unique<TTextGadget>(0, TBorderStyle::Recessed, A::Left, 11, "X: ");
    second_ = std::make_unique<TTextGadget>(0, TBorderStyle::Recessed, A::Left, 11, "Y: ");
    unit_ = std::make_unique<TTextGadget>(0, TBorderStyle::None, A::Left, 2, "");
    status_ = std::make_unique<TTextGadget>(0, TBorderStyle::Recessed, A::Left, 40, "");
    for (int i = 0; i < 3; ++i) separators_.push_back(std::make_unique<TSeparatorGadget>(6));

    // The order of these calls is the order on the bar. The indicators later go between the label
    // and the second separator.
    InsertOwn(*separators_[0], false);
    InsertOwn(*label_, false);
    InsertOwn(*separators_[1], false);
    InsertOwn(*first_, true);
    InsertOwn(*second_, true);
    InsertOwn(*unit_, false);
    InsertOwn(*separators_[2], false);
    InsertOwn(*status_, true);
}

// Starts from a bar without indicators, so repeated calls neither show a kind twice nor leave one
// that is no longer shown.
void FZORStatusBar::ShowObjectKinds(const FObjectKindsShown& state) {
    for (TBitmapGadget* g : AllIndicators())
        if (g) Remove(*g);
    // SetupWindow makes the label after the indicators, so a label here means that the indicators
    // below exist too.
    if (!label_) return;
    // Each goes directly after the label, so the last inserted reads first.
    const bool parallel = state.IsParallelBarrierView() != 0;
    // With only roadways and barriers shown, the barrier goes in first and the roadway then pushes
    // in before it: the bar reads roadway, barrier. A parallel-barrier view swaps the pictures of
    // barriers, receivers and roadways; the other five kinds keep theirs.
    const std::pair<bool, TBitmapGadget*> order[] = {
        {state.ContourZonesShown() != 0, contourZone_.get()},
        {state.TreeZonesShown() != 0, treeZone_.get()},
        {state.GroundZonesShown() != 0, groundZone_.get()},
        {state.TerrainLinesShown() != 0, terrainLine_.get()},
        {state.BuildingRowsShown() != 0, building_.get()},
        {state.BarriersShown() != 0, parallel ? crossSection_.get() : barrier_.get()},
        {state.ReceiversShown() != 0, parallel ? analysisLocation_.get() : receiver_.get()},
        {state.RoadwaysShown() != 0, parallel ? parallelRoadway_.get() : roadway_.get()},
    };
    for (const auto& [shown, gadget] : order)
        if (shown) Insert(*gadget, TPlacement::After, label_.get());
    LayoutSession();
}

void FZORStatusBar::HideObjectKinds() {
    for (TBitmapGadget* g : AllIndicators())
        if (g) Remove(*g);
    LayoutSession();
}

// Reads the bar itself rather than a stored state. The label, the text fields and the separators
// are not bitmap gadgets and drop out at the cast.
std::vector<uint32> FZORStatusBar::ShownKinds() const {
    std::vector<uint32> kinds;
    for (TGadget* g : Gadgets())
        if (auto* b = dynamic_cast<TBitmapGadget*>(g)) kinds.push_back(b->GetBitmapId());
    return kinds;
}

// Also wipes the last coordinates and their unit, since the whole text is replaced by the bare
// label. Testing first_ is enough because SetupWindow makes the three fields together.
void FZORStatusBar::SetCoordinateLabels(bool planFlag) {
    if (!first_) return;
    first_->SetText(planFlag ? "X: " : "H: ");
    second_->SetText(planFlag ? "Y: " : "Z: ");
    unit_->SetText("");
}

std::string FZORStatusBar::FormatCoordinate(const char* label, double value) {
    char buffer[20];
    // NaN and both infinities end here, for example as "X: *****".
    if (!std::isfinite(value)) {
        std::snprintf(buffer, sizeof buffer, "%s: *****", label);
        return buffer;
    }
    // snprintf returns the length the full text needs, so 20 or more means it was cut. With the
    // label "X", 3.14159 gives "X:   3.1", while 1e20 would need 26 characters and becomes "X:
    // 1.000e+20".
    const int n = std::snprintf(buffer, sizeof buffer, "%s: %5.1f", label, value);
    if (n < 0 || n >= static_cast<int>(sizeof buffer))
        std::snprintf(buffer, sizeof buffer, "%s: %.3e", label, value);
    return buffer;
}

// Passes the bare letter, as FormatCoordinate adds the colon and the space that
// SetCoordinateLabels writes itself.
void FZORStatusBar::ShowFirstCoordinate(float32 value, bool planFlag) {
    if (first_) first_->SetText(FormatCoordinate(planFlag ? "X" : "H", value));
}

void FZORStatusBar::ShowSecondCoordinate(float32 value, bool planFlag) {
    if (second_) second_->SetText(FormatCoordinate(planFlag ? "Y" : "Z", value));
}

// Both coordinates are read in the same unit system, so the one unit field, filled from x_, holds
// for both. Outside the plan view y_ appears under the label Z.
void FZORStatusBar::ShowCursorPosition(FPoint point, bool planFlag, int16 unitSystem) {
    ShowFirstCoordinate(static_cast<float32>(point.x_.Get(unitSystem)), planFlag);
    ShowSecondCoordinate(static_cast<float32>(point.y_.Get(unitSystem)), planFlag);
    if (unit_) unit_->SetText(point.x_.UnitLabel(unitSystem));
}

void FZORStatusBar::SetStatusText(const std::string& text) {
    if (status_) status_->SetText(text);
}

}  // namespace vek
