// tbltpl.cpp — the table openers and commands.
#include "tables/tbltpl.h"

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

FTableView* ShowSoundLevelsTable(FZORDocument& document, FBarrierDesign* design) {
    return OpenTableView(document, kSoundLevelsDialog,
                         std::make_unique<FSoundResultsByReceiverTable>(document, design));
}

FTableView* ShowDiagnosisByBarrierTable(FZORDocument& document, FBarrierDesign* design) {
    return OpenTableView(document, kDiagnosisByBarrierDialog,
                         std::make_unique<FSoundResultsByBarrierTable>(document, design));
}

FTableView* ShowBarrierDetailsTable(FZORDocument& document, FBarrierDesign* design) {
    return OpenTableView(document, kBarrierDetailsDialog,
                         std::make_unique<FBarrierDetailsTable>(document, design));
}

FTableView* ShowDiagnosisByVehicleTable(FZORDocument& document, FBarrierDesign* design) {
    return OpenTableView(document, kDiagnosisByVehicleDialog,
                         std::make_unique<FSoundResultsByVehicleTable>(document, design));
}

FTableView* ShowBarrierSegmentDetailsTable(FZORDocument& document, FBarrierDesign* design) {
    return OpenTableView(document, kBarrierSegmentsDialog,
                         std::make_unique<FBarrierSegmentDetailsTable>(document, design));
}

FTableView* ShowReflectorBarrierTable(FZORDocument& document) {
    return OpenTableView(document, kReflectorBarrierDialog,
                         std::make_unique<FReflectorBarrierTable>(document));
}

FTableView* ShowStructureBarrierTable(FZORDocument& document) {
    return OpenTableView(document, kStructureBarrierDialog,
                         std::make_unique<FStructureBarrierTable>(document));
}

namespace {
template <class Table>
FTableView* OpenInputTable(FZORDocument& document, uint32 dialog) {
    return OpenTableView(document, dialog, std::make_unique<Table>(document));
}
}  // namespace

FTableView* ShowRoadwayInputTable(FZORDocument& d) {
    return OpenInputTable<FRoadwayInputTable>(d, kRoadwayTableDialog);
}
FTableView* ShowReceiverInputTable(FZORDocument& d) {
    return OpenInputTable<FReceiverInputTable>(d, kReceiverTableDialog);
}
FTableView* ShowReceiverAdjustmentTable(FZORDocument& d) {
    return OpenInputTable<FReceiverAdjustmentTable>(d, kAdjustmentTableDialog);
}
FTableView* ShowBarrierInputTable(FZORDocument& d) {
    return OpenInputTable<FBarrierInputTable>(d, kBarrierTableDialog);
}
FTableView* ShowBuildingRowInputTable(FZORDocument& d) {
    return OpenInputTable<FBuildingLineInputTable>(d, kBuildingTableDialog);
}
FTableView* ShowTerrainLineInputTable(FZORDocument& d) {
    return OpenInputTable<FElevationLineInputTable>(d, kTerrainLineTableDialog);
}
FTableView* ShowGroundZoneInputTable(FZORDocument& d) {
    return OpenInputTable<FGroundZoneInputTable>(d, kGroundZoneTableDialog);
}
FTableView* ShowTreeZoneInputTable(FZORDocument& d) {
    return OpenInputTable<FTreeZoneInputTable>(d, kTreeZoneTableDialog);
}
FTableView* ShowContourZoneInputTable(FZORDocument& d) {
    return OpenInputTable<FContourZoneInputTable>(d, kContourZoneTableDialog);
}

FTableView* ShowTrafficTable(FZORDocument& document, int16 trafficType, bool userDefined) {
    const uint32 dialog = FTrafficInputTable::DialogOf(trafficType);
    if (dialog == 0) return nullptr;
    return OpenTableView(document, dialog,
                         std::make_unique<FTrafficInputTable>(document, trafficType, userDefined));
}

namespace {
// A menu command that opens the table for the run, without a design.
template <FTableView* (*Open)(FZORDocument&, FBarrierDesign*)>
void RegisterRunTable(FCommandRegistry& registry, uint32 id, FCommandRegistry::Enabler enabler) {
    registry.Register(
        id,
        [](TWindow*, FRun& run) {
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
    RegisterRunTable<ShowBarrierDetailsTable>(registry, kCmTableBarrierDetails, {});
    RegisterRunTable<ShowBarrierSegmentDetailsTable>(registry, kCmTableBarrierSegments, {});
    using Opener = FTableView* (*)(FZORDocument&);
    const std::pair<uint32, Opener> inputTables[] = {
        {kCmTableRoadways, ShowRoadwayInputTable},
        {kCmTableReceivers, ShowReceiverInputTable},
        {kCmTableAdjustments, ShowReceiverAdjustmentTable},
        {kCmTableBarriers, ShowBarrierInputTable},
        {kCmTableBuildingRows, ShowBuildingRowInputTable},
        {kCmTableTerrainLines, ShowTerrainLineInputTable},
        {kCmTableGroundZones, ShowGroundZoneInputTable},
        {kCmTableTreeZones, ShowTreeZoneInputTable},
        {kCmTableContourZones, ShowContourZoneInputTable},
        {kCmTableReflectorBarriers, ShowReflectorBarrierTable},
        {kCmTableStructureBarriers, ShowStructureBarrierTable},
    };
    for (const auto& [id, opener] : inputTables)
        registry.Register(id, [opener = opener](TWindow*, FRun& run) {
            if (auto* document = dynamic_cast<FZORDocument*>(&run)) opener(*document);
        });
    for (const auto& [id, user] :
         {std::pair{kCmTableVekTraffic, false}, std::pair{kCmTableUserTraffic, true}})
        registry.Register(id, [user = user](TWindow*, FRun& run) {
            auto* document = dynamic_cast<FZORDocument*>(&run);
            PtHolder<FPreferences> preferences(run.GetPreferences());
            if (document && preferences)
                ShowTrafficTable(*document, preferences->trafficEntryType_, user);
        });
}

}  // namespace vek
