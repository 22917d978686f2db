// dsgntbl.h — what the tables of a barrier design share: the design they show (held while they
// show it, or none for the whole run), the receivers or barriers they walk, the row position
// where their next data row goes, and their answers when the design is deleted or replaced or
// the levels are calculated again.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "calcsnd/results.h"
#include "nobject/barrdesn.h"
#include "platform/db/dberror.h"
#include "tables/pertcache.h"
#include "tables/runtable.h"

namespace vek {

class FDesignTableCore : public FDesignHoldingTable<FRunTableCore, FBarrierDesign> {
public:
    // design: the design shown (the table holds it), or null for the run.
    FDesignTableCore(FRun& run, FBarrierDesign* design, const FTableNames& names)
        : FDesignHoldingTable(run, design, names) {}

    bool ShowsPerturbedHeights() const override { return design_ != nullptr; }
    // 61: the table's design deleted: the table closes.
    FAfter DesignDeleted(const BarrierDesignNotificationStruct& s) override;
    // 62: the table shows the new design, rebuilt.
    FAfter DesignReplaced(const BarrierDesignReplacedStruct& s) override;
    // 70: the rows are rebuilt.
    FAfter LevelsCalculated() override;

    // Where the next data row goes.
    int32 GetDataEnd() const { return dataEnd_; }

protected:
    // The design's receivers, or every receiver of the run (errors reported).
    std::vector<PtObjectId> ReceiverIds();
    // From the current row count on: the rows of the design's wrappers, or of every barrier of
    // the run without a design.
    void AddBarrierRows();
    // Every barrier of the run (errors reported).
    std::vector<PtObjectId> BarrierIds();
    // Whether the run holds results to show (a complete or a cancelled calculation's).
    bool RunHasResultsToShow();
    // The object's rows removed (24); the data end moves up with them. Answers how many went.
    int32 DeleteObjectRows(PtObjectId object);
    // Loads the receiver (held in object) and, when asked and it has them, its results; errors
    // go to the error box. Null when it is no receiver or cannot be loaded.
    FReceiver* LoadReceiver(PtObjectId id, PtHolder<PtObject>& object,
                            PtHolder<FReceiverResults>* results);

    // The start of a fill of a results table: the data end, the kept results dropped, the
    // design's steps read again; false when the run has no results to show.
    bool BeginResultsFill();
    // The point that starts the segment a notification 28 changed, and its new step; false
    // when the notification is not about this table's design or names no segment.
    bool ChangedSegment(const PerturbNotificationStruct& change, PtObjectId& point,
                        int16& step) const;
    // The design's chosen steps read again (errors reported).
    void ReadChosenSteps();

    int32 dataEnd_ = 0;
    // For the results tables: the design's steps and each shown receiver's results, read once
    // per fill, so that a step change walks these instead of the database.
    FChosenSteps steps_;
    FPointStepRanges ranges_;
    std::unordered_map<PtObjectId, FReceiverEnergies> energies_;
};

// A diagnosis table over the receivers with results: a new or changed receiver shows after the
// next calculation; a deleted one's rows and kept results go at once.
class FDiagnosisTable : public FDesignTableCore {
public:
    using FDesignTableCore::FDesignTableCore;
    void ObjectCreated(PtObjectId) override {}
    void ObjectChanged(PtObjectId) override {}
    void ObjectDeleted(PtObjectId receiver) override;
};

// The object's name and number as a table row shows them (a barrier: its name; a point: its
// name and number; a receiver: its name and sequence number). False when it cannot be loaded;
// the error goes to the box under the module's name.
bool LoadObjectLabel(PtBase* db, PtObjectId id, const char* module, std::string& name,
                     long& number);

// Loads the object as a T (held in held); false when it is none or cannot be loaded, the
// database's error going to the box under the module's name.
template <class T>
bool LoadObjectAs(PtBase* db, PtObjectId id, const char* module, PtHolder<PtObject>& held,
                  T*& out) {
    out = nullptr;
    if (!db || id == kNoObject) return false;
    if (const int16 st = db->Load(id, held.out()); st != PtOK) {
        ReportDBError(nullptr, st, module, __LINE__);
        return false;
    }
    out = dynamic_cast<T*>(held.get());
    return out != nullptr;
}

}  // namespace vek
