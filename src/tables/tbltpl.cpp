// tbltpl.cpp — the table openers and commands.
#include "tables/tbltpl.h"

#include <tuple>

#include "nobject/commands.h"
#include "nobject/prefer.h"
#include "resources/ids.h"
#include "tables/bardtbl.h"
#include "tables/barreflc.h"
#include "tables/barrtbl.h"
#include "tables/barsegd.h"
#include "tables/bldltbl.h"
#include "tables/cntrtbl.h"
#include "tables/elevltbl.h"
#include "tables/gndztbl.h"
#include "tables/paracros.h"
#include "tables/paraloc.h"
#include "tables/pararoad.h"
#include "tables/rcvatbl.h"
#include "tables/rcvrtbl.h"
#include "tables/rdwytbl.h"
#include "tables/sndbybar.h"
#include "tables/sndbyveh.h"
#include "tables/sndrtbl.h"
#include "tables/tblview.h"
#include "tables/treztbl.h"
#include "tables/trfctbl.h"

namespace vek {

// Pairs table classes with the dialog resources of their windows and hands both to OpenTable,
// along with a design or the traffic settings where the table takes them. RegisterTableCommands
// then puts openers behind menu commands. The result tables and barrier descriptions go through
// RegisterRunTable with a null design, the input tables through a list of command, dialog and
// opener, and the traffic tables through ShowTrafficTable with the entry type from the run's
// preferences. A command handler gets an FRun and opens nothing unless that run is an
// FZORDocument.
FTableView* ShowSoundLevelsTable(FZORDocument& document, FBarrierDesign* design) {
    return OpenTable<FSoundResultsByReceiverTable>(document, kSoundLevelsDialog, design);
}
FTableView* ShowDiagnosisByBarrierTable(FZORDocument& document, FBarrierDesign* design) {
    return OpenTable<FSoundResultsByBarrierTable>(document, kDiagnosisByBarrierDialog, design);
}
FTableView* ShowBarrierDetailsTable(FZORDocument& document, FBarrierDesign* design) {
    return OpenTable<FBarrierDetailsTable>(document, kBarrierDetailsDialog, design);
}
FTableView* ShowDiagnosisByVehicleTable(FZORDocument& document, FBarrierDesign* design) {
    return OpenTable<FSoundResultsByVehicleTable>(document, kDiagnosisByVehicleDialog, design);
}
FTableView* ShowBarrierSegmentDetailsTable(FZORDocument& document, FBarrierDesign* design) {
    return OpenTable<FBarrierSegmentDetailsTable>(document, kBarrierSegmentsDialog, design);
}

FTableView* ShowParallelLocationTable(FZORDocument& document, TLDesign* design) {
    return OpenTable<FParallelLocationTable>(document, kParallelLocationTableDialog, design);
}
FTableView* ShowParallelCrossTable(FZORDocument& document, TLDesign* design) {
    return OpenTable<FParallelCrossInputTable>(document, kParallelCrossTableDialog, design);
}
FTableView* ShowPredefinedParallelRoadwayTable(FZORDocument& document, TLDesign* design) {
    return OpenTable<FPredefinedParallelRoadwayTable>(document, kParallelRoadwayTableDialog,
                                                      design);
}
// Shares its dialog resource with the predefined roadway table above; only the table class
// differs, so a change to that dialog affects both windows.
FTableView* ShowUserDefinedParallelRoadwayTable(FZORDocument& document, TLDesign* design) {
    return OpenTable<FUserDefinedParallelRoadwayTable>(document, kParallelRoadwayTableDialog,
                                                       design);
}

FTableView* ShowTrafficTable(FZORDocument& document, int16 trafficType, bool userDefined) {
    // DialogOf answers 0 for an entry type that has no table. The check comes before OpenTable so
    // that no window is built for it, and callers have to allow for the null result.
    const uint32 dialog = FTrafficInputTable::DialogOf(trafficType);
    if (dialog == 0) return nullptr;
    return OpenTable<FTrafficInputTable>(document, dialog, trafficType, userDefined);
}

namespace {
// A menu command that opens the table for the run, without a design.
template <FTableView* (*Open)(FZORDocument&, FBarrierDesign*)>
void RegisterRunTable(FCommandRegistry& registry, uint32 id, FCommandRegistry::RunEnabler enabler) {
    // Open is a template argument, so the stored handler needs no capture and each command gets
    // its own instance. Only openers that take a document and an FBarrierDesign fit here.
    registry.Register(
        id,
        [](TWindow*, FRun& run) {
            // The cast gives null for a run of another class, and the command then does nothing.
            if (auto* document = dynamic_cast<FZORDocument*>(&run)) Open(*document, nullptr);
        },
        std::move(enabler));
}
}  // namespace

void RegisterTableCommands(FCommandRegistry& registry) {
    RegisterRunTable<ShowSoundLevelsTable>(registry, kCmTableSoundLevels, RunHasResults);
    RegisterRunTable<ShowDiagnosisByBarrierTable>(registry, kCmTableDiagnosisByBarrier,
                                                  RunHasResults);
    RegisterRunTable<ShowDiagnosisByVehicleTable>(registry, kCmTableDiagnosisByVehicle,
                                                  RunHasResults);
    // The empty enabler sets no condition of its own, so these two descriptions do not wait for
    // results as the three tables above do.
    RegisterRunTable<ShowBarrierDetailsTable>(registry, kCmTableBarrierDetails, {});
    RegisterRunTable<ShowBarrierSegmentDetailsTable>(registry, kCmTableBarrierSegments, {});
    // The input tables: the command, the table's dialog template and its opener.
    using Opener = FTableView* (*)(FZORDocument&, uint32);
    // The Opener type selects the form of OpenTable that takes just the document and the dialog. A
    // table that needs a design or another argument at opening cannot stand in this list and needs
    // its own registration, as the traffic tables have.
    const std::tuple<uint32, uint32, Opener> inputTables[] = {
        {kCmTableRoadways, kRoadwayTableDialog, OpenTable<FRoadwayInputTable>},
        {kCmTableReceivers, kReceiverTableDialog, OpenTable<FReceiverInputTable>},
        {kCmTableAdjustments, kAdjustmentTableDialog, OpenTable<FReceiverAdjustmentTable>},
        {kCmTableBarriers, kBarrierTableDialog, OpenTable<FBarrierInputTable>},
        {kCmTableBuildingRows, kBuildingTableDialog, OpenTable<FBuildingLineInputTable>},
        {kCmTableTerrainLines, kTerrainLineTableDialog, OpenTable<FElevationLineInputTable>},
        {kCmTableGroundZones, kGroundZoneTableDialog, OpenTable<FGroundZoneInputTable>},
        {kCmTableTreeZones, kTreeZoneTableDialog, OpenTable<FTreeZoneInputTable>},
        {kCmTableContourZones, kContourZoneTableDialog, OpenTable<FContourZoneInputTable>},
        {kCmTableReflectorBarriers, kReflectorBarrierDialog, OpenTable<FReflectorBarrierTable>},
        {kCmTableStructureBarriers, kStructureBarrierDialog, OpenTable<FStructureBarrierTable>},
    };
    // The handler keeps its own copies of the dialog and the opener, because inputTables is local
    // and gone by the time a command runs. References to it would dangle.
    for (const auto& [id, dialog, opener] : inputTables)
        registry.Register(id, [dialog = dialog, opener = opener](TWindow*, FRun& run) {
            if (auto* document = dynamic_cast<FZORDocument*>(&run)) opener(*document, dialog);
        });
    // One handler serves both traffic commands; the flag copied into it tells the user-defined
    // vehicles from the standard ones.
    for (const auto& [id, user] :
         {std::pair{kCmTableVekTraffic, false}, std::pair{kCmTableUserTraffic, true}})
        registry.Register(id, [user = user](TWindow*, FRun& run) {
            auto* document = dynamic_cast<FZORDocument*>(&run);
            // The preferences are read when the command runs, not when it is registered, so a
            // changed entry type counts for the next table opened. Without a document or
            // preferences nothing opens, and an entry type without a table ends in
            // ShowTrafficTable's null, which is ignored here.
            PtHolder<FPreferences> preferences(run.GetPreferences());
            if (document && preferences)
                ShowTrafficTable(*document, preferences->trafficEntryType_, user);
        });
}

}  // namespace vek
