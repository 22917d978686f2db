// tbltpl.cpp — the table openers and commands.
#include "tables/tbltpl.h"

#include "nobject/commands.h"
#include "resources/ids.h"
#include "tables/bardtbl.h"
#include "tables/barreflc.h"
#include "tables/barsegd.h"
#include "tables/sndbybar.h"
#include "tables/sndbyveh.h"
#include "tables/sndrtbl.h"
#include "tables/tblview.h"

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
    for (const auto& [id, open] :
         {std::pair{kCmTableReflectorBarriers, &ShowReflectorBarrierTable},
          std::pair{kCmTableStructureBarriers, &ShowStructureBarrierTable}})
        registry.Register(id, [open](TWindow*, FRun& run) {
            if (auto* document = dynamic_cast<FZORDocument*>(&run)) open(*document);
        });
    RegisterRunTable<ShowSoundLevelsTable>(registry, kCmTableSoundLevels, RunHasResults);
    RegisterRunTable<ShowDiagnosisByBarrierTable>(registry, kCmTableDiagnosisByBarrier,
                                                  RunHasResults);
    RegisterRunTable<ShowDiagnosisByVehicleTable>(registry, kCmTableDiagnosisByVehicle,
                                                  RunHasResults);
    RegisterRunTable<ShowBarrierDetailsTable>(registry, kCmTableBarrierDetails, {});
    RegisterRunTable<ShowBarrierSegmentDetailsTable>(registry, kCmTableBarrierSegments, {});
}

}  // namespace vek
