// sndrtbl.h — the sound levels table: one row per receiver with results, for the whole run with
// its barriers at their input heights, or for the receivers of one barrier design with the
// heights chosen in the design, followed by the dwelling-unit summary. In a design the rows follow
// the design's step changes at once; a new calculation or a replaced design rebuilds them.
#pragma once
#include <vector>

#include "calcsnd/results.h"
#include "nobject/barrdesn.h"
#include "tables/dsgntbl.h"
#include "tables/pertcache.h"
#include "tables/sndrrows.h"

namespace vek {

class FSoundResultsByReceiverTable : public FDesignTableCore {
public:
    // design: the design shown (held by the table while it shows it), or null for the run.
    FSoundResultsByReceiverTable(FRun& run, FBarrierDesign* design)
        : FDesignTableCore(run, design,
                           {"Sound Levels", "RESULTS:", "SOUND LEVELS", "SNDRTBL", 0, 3}) {}

    const TableColumns* Columns() const override { return &SoundLevelsColumns(); }
    void FillRows() override;
    void AddObjectRows(PtObjectId receiver, bool created) override;
    // A changed receiver's rows show its new inputs and derived values; the summary follows.
    void ObjectChanged(PtObjectId receiver) override;
    void ObjectDeleted(PtObjectId receiver) override;

    FAfter PerturbChanged(const PerturbNotificationStruct& change) override;

private:
    // The energy with barriers of the design's choices (false: invalid).
    bool DesignEnergy(const FReceiverEnergies& results, double& energy) const;
};

// The receiver's values as its row shows them.
FReceiverRowInputs ReceiverRowInputs(const FReceiver& receiver);

}  // namespace vek
