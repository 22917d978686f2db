// contcmd.h — the contour commands of the plan view: Calculate Sound Level, Noise Reduction
// and Level Difference Contour lay a refined grid of levels over the selected contour zone,
// write it as the grid file, let the contour plotter draw its lines and read them back onto
// the layer "Contr DXF", cut to the zone; Recalculate Contours repeats the plotter run and the
// read-back for the grid attached to the view (after the contour levels changed, say). The
// file commands of the Contours menu are the contour-file manager's (contfile.h).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "nobject/barrdesn.h"
#include "nobject/fobject.h"
#include "platform/core/module.h"
#include "platform/core/types.h"
#include "platform/db/ptobject.h"

namespace vek {

class FContourFileManager;
class FPlanView;
class FPlanViewExtension;
class FZORDocument;

// Texts of the contour commands.
enum : uint32 {
    kSelectContourZone = 26059,
    kPrecisionNotPositive = 26060,
    kReadingContourFile = 26065,
    kContourFileRead = 26066,
    kTrimmingContours = 26067,
    kUnsavedContourPresent = 26068,
    kLoadContourFilter = 26069,
    kNoContourToSave = 26070,
    kCannotChangeExtension = 26071,
    kDXFMessageFileMissing = 25020,
    kCannotCalculateContours = 26150,
    kCannotRecalculateContours = 26151,
    kOverwriteUnsavedGrid = 26152,
    kNoContourData = 26153,
    kNoGridAttached = 26154,
    kUnsavedGridAttached = 26155,
    kCouldNotSaveFile = 26156,
    kContourCannotDelete = 26157,
    kContourSetNotWritten = 26158,
    kRecalculateFromGrid = 26159,
    kRecalculateContoursText = 26160,
    kSaveContourBeforeClosing = 26162,
    kGridZoneNotFinite = 26174,
    kContourEntitiesSkipped = 26175,
    kContourSetEndsEarly = 26176,
    kContourSetEndsEarlyEmpty = 26177,
    kGridFileNotWritten = 26190,
    kContourSetWriteFailed = 26191,
    kConfigurationNotWritten = 26192,
};

// The string-table text with its "%s" (and "%d") filled in.
template <class... Args>
std::string ContourText(uint32 id, Args... args) {
    return ApplicationText(id, args...);
}

// Commands 234, 235 and 236: kind 0 sound level, 1 noise reduction, 2 level difference.
void CalculateContours(FPlanView* view, int16 kind);
// Command 109.
void RecalculateContours(FPlanView* view);

// Asks for the barrier design of a contour of the kind over the zone (for kind 2 the primary
// design into first and the other into second); true on OK with the designs loaded.
using FContourLaunch =
    std::function<bool(TWindow* parent, int16 kind, FContourZone& zone, FZORDocument& document,
                       PtHolder<FBarrierDesign>& first, PtHolder<FBarrierDesign>& second)>;
// Installs the dialogs that ask; answers the ones replaced. Empty: the launch dialogs.
FContourLaunch SetContourLaunch(FContourLaunch launch);

// The contour-file manager of a plan view and the Contours menu's commands (but 101, the
// application's) with their enablers, set in the view's response table.
std::unique_ptr<FPlanViewExtension> MakeContourCommands(FPlanView& view);
// Has every plan view made from now on make them (SetContourPartMaker of the plan view).
void InstallContourCommands();
// The view's manager; null when the commands were not installed.
FContourFileManager* ContourFileManagerOf(const FPlanView& view);

}  // namespace vek
