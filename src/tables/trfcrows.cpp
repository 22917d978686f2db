// trfcrows.cpp — the traffic input rows.
#include "tables/trfcrows.h"

namespace vek {

// Digits '1' to '5' map to vehicle types 0 to 4, so '3' gives 2. Other characters give
// kNoVehicleType.
int16 FPredefinedVehicleInterface::VehicleOfCode(char code) const {
    return code >= '1' && code <= '5' ? int16(code - '1') : kNoVehicleType;
}

// The type number is itself the slot here, with no offset to subtract as for the user vehicles.
int16 FPredefinedVehicleInterface::SlotOfVehicle(int16 type) const {
    return type >= kAutomobiles && type <= kMotorcycles ? type : int16(-1);
}

int16 FUserDefinedVehicleInterface::VehicleOfCode(char code) const {
    return code >= '1' && code <= '4' ? int16(kUser1 + (code - '1')) : kNoVehicleType;
}

// This undoes VehicleOfCode: '3' becomes kUser1 + 2, and that type comes back as slot 2.
int16 FUserDefinedVehicleInterface::SlotOfVehicle(int16 type) const {
    return type >= kUser1 && type <= kUser4 ? int16(type - kUser1) : int16(-1);
}

// Both objects are function statics, so the tables and rows that keep the returned reference do
// not have to own it. The cast gives the two arms of the conditional a common type.
const FVehicleInterface& VehiclesOf(bool userDefined) {
    static const FPredefinedVehicleInterface predefined;
    static const FUserDefinedVehicleInterface user;
    return userDefined ? static_cast<const FVehicleInterface&>(user) : predefined;
}

// Types other than the first three are read as Lden. The count tells WriteCells how many entries
// of values to print before the speed, and valid is set last to mark the slot as taken.
void BaseVehicleInfo::Load(int16 trafficType, const FVehicleFlowStruct& flow, int16 units) {
    switch (trafficType) {
        case kTrafficLeq:
            values[0] = flow.hourlyVolume_;
            speed = flow.hourlySpeed_.Shown(units);
            count = 1;
            break;
        case kTrafficLeqPercent:
            values[0] = flow.percentOfTotal_;
            speed = flow.percentSpeed_.Shown(units);
            count = 1;
            break;
        case kTrafficLdn:
            values[0] = flow.ldnDayPercent_;
            values[1] = flow.ldnNightPercent_;
            speed = flow.ldnSpeed_.Shown(units);
            count = 2;
            break;
        default:
            values[0] = flow.cnelDayPercent_;
            values[1] = flow.cnelEveningPercent_;
            values[2] = flow.cnelNightPercent_;
            speed = flow.cnelSpeed_.Shown(units);
            count = 3;
            break;
    }
    valid = true;
}

// True with untouched infos means a segment without traffic, whose row is still written. False
// comes from a flow that could not be read, and WriteCells then writes nothing.
bool FTrafficInputRow::Collect(const FRoadPoint& point, int16 units, BaseVehicleInfo (&infos)[5],
                               bool& haveTotal, int32& total) const {
    if (point.traffic_.IsEmpty()) return true;
    FTrafficChoice* choice = nullptr;
    if (const int16 st = point.traffic_.Get(choice); st != PtOK) {
        if (st != PtErrNotFound) ReportError(st, __LINE__);
        return true;  // the groups stay empty
    }
    PtHolder<FTrafficChoice> held(choice);
    haveTotal = true;
    // For kTrafficLeq this falls through to the Lden total, which does no harm because WriteCells
    // prints no total for that type.
    total = trafficType_ == kTrafficLeqPercent ? choice->totalHourlyVolume_
            : trafficType_ == kTrafficLdn      ? choice->ldnAdt_
                                               : choice->cnelAdt_;
    int loaded = 0;
    for (long i = 0; i < choice->flows_.GetNum() && loaded < 5; ++i) {
        FVehicleFlowStruct* flow = nullptr;
        if (const int16 st = choice->flows_.Get(flow, i, PtSTART); st != PtOK) {
            if (st == PtErrEndOfSet) break;
            ReportError(st, __LINE__);
            return false;
        }
        PtHolder<FVehicleFlowStruct> heldFlow(flow);
        // The first flow of a type is the one shown.
        const int16 slot = vehicles_.SlotOfVehicle(flow->vehicleType_);
        // The range test also guards the index into the five infos. Flows of the other vehicle
        // family get slot -1 and are passed over.
        if (slot < 0 || slot > 4 || infos[slot].valid) continue;
        infos[slot].Load(trafficType_, *flow, units);
        ++loaded;
    }
    return true;
}

void FTrafficInputRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> held, heldPoint;
    FRoadway* roadway = nullptr;
    FRoadPoint* point = nullptr;
    if (!LoadAs(held, heldPoint, roadway, point)) return;
    BaseVehicleInfo infos[5];
    bool haveTotal = false;
    int32 total = 0;
    const bool segment = GetPosition() != kLastPoint;
    // Collecting comes before the first cell is written, so a failed read cannot leave half a row
    // behind.
    if (segment && !Collect(*point, out.GetUnits(), infos, haveTotal, total)) return;
    const TableColumns& columns = TrafficColumns(trafficType_);
    FColumnCells cells(out, columns);
    if (GetPosition() == kFirstPoint)
        cells.Text(roadway->name_.str());
    else
        cells.Empty();
    cells.Text("");  // the empty column holds a blank
    cells.Text(point->name_.str()).Int(point->number_);
    // The last point's row has no traffic and leaves the traffic columns empty.
    if (segment) {
        // A point without traffic has no total either.
        if (trafficType_ != kTrafficLeq) {
            if (haveTotal)
                cells.Int(total);
            else
                cells.Empty();
        }
        // The five vehicle groups end the table's columns, each of as many cells.
        const int groupCells = (static_cast<int>(columns.size()) - cells.Written()) / 5;
        for (const BaseVehicleInfo& info : infos) {
            if (!info.valid) {
                // A missing vehicle type still fills its group, or the later groups would move
                // left into its columns. With 20 columns and 5 cells written, each group has (20 -
                // 5) / 5 = 3 cells.
                for (int c = 0; c < groupCells; ++c) cells.Empty();
                continue;
            }
            for (int16 v = 0; v < info.count; ++v) cells.Int(info.values[v]);
            cells.Number(info.speed);
        }
    }
    cells.EmptyRest();
}

void FTrafficInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    FormatColumns(grid, row, TrafficColumns(trafficType_));
}

}  // namespace vek
