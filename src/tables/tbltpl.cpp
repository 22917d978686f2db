// tbltpl.cpp — the table openers and commands.
#include "tables/tbltpl.h"

#include "nobject/commands.h"
#include "resources/ids.h"
#include "tables/sndrtbl.h"
#include "tables/tblview.h"

namespace vek {

FTableView* ShowSoundLevelsTable(FZORDocument& document, FBarrierDesign* design) {
    return OpenTableView(document, kSoundLevelsDialog,
                         std::make_unique<FSoundResultsByReceiverTable>(document, design));
}

void RegisterTableCommands(FCommandRegistry& registry) {
    registry.Register(
        kCmTableSoundLevels,
        [](TWindow*, FRun& run) {
            if (auto* document = dynamic_cast<FZORDocument*>(&run))
                ShowSoundLevelsTable(*document, nullptr);
        },
        RunHasResults);
}

}  // namespace vek
