/*
 * Presents the switches of a display state as check boxes and writes them back on OK. The table
 * kTransfers ties control ids to flags and drives creating, filling and saving the boxes, while
 * the column arrays share one row order, so a single index finds a kind's availability and its
 * three boxes. Command handlers apply the receiver and contour rules and the set-all and clear-all
 * boxes. Until OK, changes live only in the boxes. Both states are held by reference and must
 * outlive the dialog.
 */
#include "views/filterdlg.h"

#include <QWidget>

#include "platform/owl/help.h"
#include "resources/ids.h"

namespace vek {

namespace {
using F = FDisplayState::Flag;

// The transfer table: a box and the switch it shows.
struct Transfer {
    int id;
    F flag;
};
// A switch needs an entry here to be shown and saved; SetupWindow and CmOk both walk this table.
constexpr Transfer kTransfers[] = {
    {200, F::kBarriers},
    {224, F::kRoadways},
    {223, F::kReceivers},
    {221, F::kTerrainLines},
    {222, F::kGroundZones},
    {203, F::kTreeZones},
    {201, F::kBuildingRows},
    {202, F::kContourZones},
    {233, F::kDXFObjects},
    {237, F::kContours},
    {234, F::kDXFBackground},
    {208, F::kBarrierText},
    {207, F::kRoadwayText},
    {206, F::kReceiverText},
    {205, F::kTerrainLineText},
    {204, F::kGroundZoneText},
    {209, F::kTreeZoneText},
    {219, F::kBuildingRowText},
    {218, F::kContourZoneText},
    {235, F::kDXFText},
    {214, F::kBarrierPointNumbers},
    {213, F::kRoadwayPointNumbers},
    {212, F::kReceiverPointNumbers},
    {211, F::kTerrainLinePointNumbers},
    {210, F::kGroundZonePointNumbers},
    {215, F::kTreeZonePointNumbers},
    {217, F::kBuildingRowPointNumbers},
    {216, F::kContourZonePointNumbers},
    {236, F::kDXFPointNumbers},
};

// The rows of the three columns, in the order of the kinds 1 to 9.
constexpr F kRowKinds[9] = {F::kBarriers,     F::kRoadways,     F::kReceivers,
                            F::kTerrainLines, F::kGroundZones,  F::kTreeZones,
                            F::kBuildingRows, F::kContourZones, F::kDXFObjects};
// These three arrays must keep the order of kRowKinds: index 2, the receivers, gives boxes 223,
// 206 and 212, the same ids as kReceiverBoxes.
constexpr int kObjects[9] = {200, 224, 223, 221, 222, 203, 201, 202, 233};
constexpr int kText[9] = {208, 207, 206, 205, 204, 209, 219, 218, 235};
constexpr int kNumbers[9] = {214, 213, 212, 211, 210, 215, 217, 216, 236};
constexpr int kReceiverBoxes[3] = {223, 206, 212};
constexpr int kContour = 237;
constexpr int kBackground = 234;
// The object column plus the background and contour boxes, which have no row of their own.
constexpr int kObjectsClear[11] = {200, 224, 223, 221, 222, 203, 201, 202, 233, 234, 237};
constexpr int kHelp = 998;
}  // namespace

FFilterDialog::FFilterDialog(TWindow* parent, FDisplayState& edited,
                             const FDisplayState& availability)
    : TDialog(parent, kShowHideDialog), edited_(edited), availability_(availability) {
    for (const Transfer& t : kTransfers) boxes_[t.id] = std::make_unique<TCheckBox>(this, t.id);
    // These boxes act as commands. They are missing from kTransfers, so their ticks are neither
    // loaded nor saved.
    for (int id : {229, 230, 225, 226, 227, 228})
        boxes_[id] = std::make_unique<TCheckBox>(this, id);
    for (int id : kReceiverBoxes) SetCommandHandler(id, [this] { ApplyReceiverRule(); });
    SetCommandHandler(kContour, [this] { ApplyContourRule(); });
    SetCommandHandler(229, [this] { SetAllObjects(); });
    SetCommandHandler(225, [this] { SetAllColumn(kText, 225, 226); });
    SetCommandHandler(227, [this] { SetAllColumn(kNumbers, 227, 228); });
    SetCommandHandler(230, [this] { ClearColumn(kObjectsClear, 11, 229, 230); });
    SetCommandHandler(226, [this] { ClearColumn(kText, 9, 225, 226); });
    SetCommandHandler(228, [this] { ClearColumn(kNumbers, 9, 227, 228); });
    SetCommandHandler(
        kHelp, [this] { helpOpened_ = WinHelp(this, "vek.hlp", HELP_CONTEXT, kShowHideDialog); });
}

FFilterDialog::~FFilterDialog() = default;

// The map keeps ownership. An unknown id gives null, which Ticked reads as not ticked and Tick and
// Enable ignore.
TCheckBox* FFilterDialog::Box(int id) const {
    const auto it = boxes_.find(id);
    return it == boxes_.end() ? nullptr : it->second.get();
}

bool FFilterDialog::Ticked(int id) const {
    const TCheckBox* box = Box(id);
    return box && box->GetCheck() != 0;
}

void FFilterDialog::Tick(int id, bool on) {
    if (TCheckBox* box = Box(id)) box->SetCheck(on ? 1 : 0);
}

void FFilterDialog::Enable(int id, bool on) {
    if (TCheckBox* box = Box(id)) box->EnableWindow(on);
}

// A tick in any of the three columns counts, so receiver text or numbers alone also hold the
// contour box closed.
bool FFilterDialog::ReceiverTicked() const {
    for (int id : kReceiverBoxes)
        if (Ticked(id)) return true;
    return false;
}

void FFilterDialog::SetupWindow() {
    TDialog::SetupWindow();
    for (int row = 0; row < 9; ++row) {
        const bool available = availability_.Get(kRowKinds[row]) != 0;
        for (int id : {kObjects[row], kText[row], kNumbers[row]}) Enable(id, available);
    }
    // Must follow the loop above, which enabled the receiver row by availability alone; here
    // contours already shown in the edited state close it again.
    const bool receivers = availability_.ReceiversShown() && !edited_.ContoursShown();
    for (int id : kReceiverBoxes) Enable(id, receivers);
    Enable(kBackground, availability_.DXFBackgroundShown() != 0);
    Enable(kContour, availability_.ContoursShown() && !edited_.ReceiversShown());
    // Disabled boxes are filled too, so that CmOk hands their switches back instead of clearing
    // them.
    for (const Transfer& t : kTransfers) Tick(t.id, edited_.Get(t.flag) != 0);
}

void FFilterDialog::ApplyReceiverRule() {
    if (ReceiverTicked())
        Enable(kContour, false);
    else
        Enable(kContour, availability_.ContoursShown() != 0);
}

// The counterpart of ApplyReceiverRule: it changes which boxes can be used, not their ticks.
void FFilterDialog::ApplyContourRule() {
    const bool receivers = !Ticked(kContour) && availability_.ReceiversShown();
    for (int id : kReceiverBoxes) Enable(id, receivers);
}

void FFilterDialog::SetAllObjects() {
    for (int row = 0; row < 9; ++row) {
        if (!availability_.Get(kRowKinds[row])) continue;
        // A ticked contour box keeps receivers out. With both available and neither ticked,
        // receivers win: 223 is ticked here, and the contour test after the loop then fails.
        if (kObjects[row] == 223 && Ticked(kContour)) continue;
        Tick(kObjects[row], true);
    }
    if (availability_.DXFBackgroundShown()) Tick(kBackground, true);
    if (availability_.ContoursShown() && !ReceiverTicked()) Tick(kContour, true);
    // Set and clear boxes work like buttons: both are unticked once the work is done.
    Tick(229, false);
    Tick(230, false);
}

void FFilterDialog::SetAllColumn(const int (&ids)[9], int setId, int clearId) {
    for (int row = 0; row < 9; ++row) {
        if (!availability_.Get(kRowKinds[row])) continue;
        // Row 2 is the receivers, whose text and numbers stay out while contours are ticked.
        if (row == 2 && Ticked(kContour)) continue;
        Tick(ids[row], true);
    }
    Tick(setId, false);
    Tick(clearId, false);
    // The column may just have ticked a receiver box, which has to close the contour box.
    ApplyReceiverRule();
}

void FFilterDialog::ClearColumn(const int* ids, int count, int setId, int clearId) {
    // Unlike the set-all methods, this ignores availability, so ticks in disabled boxes go too.
    for (int i = 0; i < count; ++i) Tick(ids[i], false);
    Tick(clearId, false);
    Tick(setId, false);
    // Clearing receiver text or numbers may remove the last receiver tick, which lets the contour
    // box open again.
    if (ids != kObjectsClear) ApplyReceiverRule();
}

bool FFilterDialog::CanClose() {
    if (helpOpened_) {
        WinHelp(this, "vek.hlp", HELP_QUIT, 0);
        // Reset so that a further call does not send HELP_QUIT again.
        helpOpened_ = false;
    }
    return TDialog::CanClose();
}

void FFilterDialog::CmOk() {
    // Asked before anything is written, so a refused close leaves the edited state as it was.
    if (!CanClose()) return;
    for (const Transfer& t : kTransfers) edited_.Set(t.flag, Ticked(t.id) ? 1 : 0);
    CloseWindow(1);
}

}  // namespace vek
