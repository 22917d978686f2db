// pararoad.h — the roadway tables of a parallel-barrier design: each roadway
// with its position, pavement and hourly traffic (volume and speed) in five
// vehicle columns, for the program's vehicles or for the user-defined ones.
#pragma once
#include "tables/paraloc.h"

namespace vek {

// A roadway's row; it writes nothing, quietly, when its objects cannot be read.
class FParallelRoadwayRow : public FObjectPointRow {
public:
    FParallelRoadwayRow(PtBase* db, PtObjectId roadway, PtObjectId point)
        : FObjectPointRow(db, nullptr, roadway, point, kFirstPoint) {}
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
    // The vehicle column 0 to 4 that shows the type, or -1.
    virtual int VehicleColumn(int16 type) const = 0;
};

class FPredefinedParallelRoadwayRow : public FParallelRoadwayRow {
public:
    using FParallelRoadwayRow::FParallelRoadwayRow;
    int VehicleColumn(int16 type) const override { return type >= 0 && type <= 4 ? type : -1; }
};

class FUserDefinedParallelRoadwayRow : public FParallelRoadwayRow {
public:
    using FParallelRoadwayRow::FParallelRoadwayRow;
    int VehicleColumn(int16 type) const override { return type >= 5 && type <= 8 ? type - 5 : -1; }
};

class FParallelRoadwayInputTable : public FParallelDesignTable {
public:
    FParallelRoadwayInputTable(FRun& run, TLDesign* design, const char* viewName)
        : FParallelDesignTable(run, design, viewName, "ROADWAYS", "PARAROAD", 11) {}
    const TableColumns* Columns() const override { return &ParallelRoadwayColumns(); }
    // The traffic of one roadway was applied: its row, while the grid holds it, is refilled.
    FAfter ParallelTrafficChanged(const ParallelTrafficChoiceNotificationStruct& s) override;

protected:
    PtListBase& MemberList() const override { return design_->sources_; }
    void AddMemberRows(FPolylineObject& member) override;
    virtual std::unique_ptr<FParallelRoadwayRow> CreateRoadwayRow(PtObjectId roadway,
                                                                  PtObjectId point) = 0;
};

class FPredefinedParallelRoadwayTable : public FParallelRoadwayInputTable {
public:
    FPredefinedParallelRoadwayTable(FRun& run, TLDesign* design)
        : FParallelRoadwayInputTable(run, design, "Parallel Roadway Input Table, VEK Vehicles") {}
    int16 GetHeaderValue(char digit) const override {
        return digit >= '1' && digit <= '5' ? static_cast<int16>(digit - '1') : int16{9};
    }

protected:
    std::unique_ptr<FParallelRoadwayRow> CreateRoadwayRow(PtObjectId roadway,
                                                          PtObjectId point) override {
        return std::make_unique<FPredefinedParallelRoadwayRow>(GetDatabase(), roadway, point);
    }
};

class FUserDefinedParallelRoadwayTable : public FParallelRoadwayInputTable {
public:
    FUserDefinedParallelRoadwayTable(FRun& run, TLDesign* design)
        : FParallelRoadwayInputTable(run, design,
                                     "Parallel Roadway Input Table, User-defined Vehicles") {}
    int16 GetHeaderValue(char digit) const override {
        return digit >= '1' && digit <= '4' ? static_cast<int16>(digit - '1' + 5) : int16{9};
    }

protected:
    std::unique_ptr<FParallelRoadwayRow> CreateRoadwayRow(PtObjectId roadway,
                                                          PtObjectId point) override {
        return std::make_unique<FUserDefinedParallelRoadwayRow>(GetDatabase(), roadway, point);
    }
};

}  // namespace vek
