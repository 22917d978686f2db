// dsgntbl.h — what the tables of a barrier design share: the design they show (held while they
// show it, or none for the whole run), the receivers or barriers they walk, the row position
// where their next data row goes, and their answers when the design is deleted or replaced or
// the levels are calculated again.
#pragma once
#include <string>
#include <vector>

#include "nobject/barrdesn.h"
#include "tables/runtable.h"

namespace vek {

class FDesignTableCore : public FRunTableCore {
public:
    // design: the design shown (the table holds it), or null for the run.
    FDesignTableCore(FRun& run, FBarrierDesign* design);
    ~FDesignTableCore() override;

    std::string GetDesignName() const override;
    bool ShowsPerturbedHeights() const override { return design_ != nullptr; }
    // 61: the table's design deleted: the table closes.
    FAfter DesignDeleted(const BarrierDesignNotificationStruct& s) override;
    // 62: the table shows the new design, rebuilt.
    FAfter DesignReplaced(const BarrierDesignReplacedStruct& s) override;
    // 70: the rows are rebuilt.
    FAfter LevelsCalculated() override;

    FBarrierDesign* GetDesign() const { return design_; }
    // Where the next data row goes.
    int32 GetDataEnd() const { return dataEnd_; }

protected:
    // The design's receivers, or every receiver of the run (errors reported).
    std::vector<PtObjectId> ReceiverIds();
    // Every barrier of the run (errors reported).
    std::vector<PtObjectId> BarrierIds();
    // Every object of the class in the run's database (errors reported).
    std::vector<PtObjectId> RunIds(const PtClassInfo& cls);
    // Whether the run holds results to show (a complete or a cancelled calculation's).
    bool RunHasResultsToShow();
    void HoldDesign(FBarrierDesign* design);

    FBarrierDesign* design_ = nullptr;
    int32 dataEnd_ = 0;
};

// The object's name and number as a table row shows them (a barrier: its name; a point: its
// name and number; a receiver: its name and sequence number). False when it cannot be loaded;
// the error goes to the box under the module's name.
bool LoadObjectLabel(PtBase* db, PtObjectId id, const char* module, std::string& name,
                     long& number);

}  // namespace vek
