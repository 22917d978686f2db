// paraloc.h — the tables of one parallel-barrier design, and the first of
// them, the analysis locations with their positions in the cross section and
// the increase that the calculation found for each. A design's table keeps its
// data rows, then its note rows, in the order of the design's list; it closes
// when its design is deleted and follows a design replaced by its copy.
#pragma once
#include <string>

#include "nobject/tldesign.h"
#include "tables/inputtbl.h"

namespace vek {

class FParallelDesignTable : public FDesignHoldingTable<FSectionedTable, TLDesign> {
public:
    // Holds the design (none: an empty table) while it shows it. memberKind: the kind index of
    // the members listed (10, 11 or 12).
    FParallelDesignTable(FRun& run, TLDesign* design, const char* viewName, const char* heading,
                         const char* module, int16 memberKind);

    void FillRows() override;
    void AddObjectRows(PtObjectId member, bool created) override;

    FAfter ParallelDesignDeleted(const ParallelDesignNotificationStruct& s) override;
    FAfter ParallelDesignReplaced(const ParallelDesignReplacedStruct& s) override;

protected:
    int16 MemberKind() const { return Names().objectKind; }
    // The members' list in the design.
    virtual PtListBase& MemberList() const = 0;
    // The member's data rows (and segment-note rows); the member is loaded.
    virtual void AddMemberRows(FPolylineObject& member) = 0;
    // The members of the design, in its list's order.
    std::vector<PtObjectId> ObjectOrder() const override;
    // The member of the design with that id, loaded and held; null (reported when it
    // failed) when it cannot be had or is no member of the design.
    FPolylineObject* LoadMember(PtObjectId id);
};

// A point's place in the cross section: its horizontal distance and its height, in the stream's
// units.
void PutSectionPosition(FColumnCells& cells, const FPoint& point);

// An analysis location's row: its name, where it is and its computed increase while the
// design's results are valid. It writes nothing, quietly, when its objects cannot be read.
class FParallelReceiverRow : public FObjectPointRow {
public:
    FParallelReceiverRow(PtBase* db, PtObjectId location, PtObjectId point, TLDesign* design);
    ~FParallelReceiverRow() override;
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

private:
    TLDesign* design_;  // held
};

class FParallelLocationTable : public FParallelDesignTable {
public:
    FParallelLocationTable(FRun& run, TLDesign* design)
        : FParallelDesignTable(run, design, "Parallel Analysis Location Table",
                               "ANALYSIS LOCATIONS", "PARALOC", 10) {}
    const TableColumns* Columns() const override { return &ParallelLocationColumns(); }
    // The calculation of the design stored new increases, or left them invalid.
    FAfter ParallelDesignCalculated(const ParallelDesignNotificationStruct& s) override;

protected:
    PtListBase& MemberList() const override { return design_->receivers_; }
    void AddMemberRows(FPolylineObject& member) override;
};

}  // namespace vek
