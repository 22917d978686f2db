// trfcrows.cpp — the traffic input rows.
#include "tables/trfcrows.h"

namespace vek {

int16 FPredefinedVehicleInterface::VehicleOfCode(char code) const {
    return code >= '1' && code <= '5' ? int16(code - '1') : kNoVehicleType;
}

int16 FPredefinedVehicleInterface::SlotOfVehicle(int16 type) const {
    return type >= kAutomobiles && type <= kMotorcycles ? type : int16(-1);
}

int16 FUserDefinedVehicleInterface::VehicleOfCode(char code) const {
    return code >= '1' && code <= '4' ? int16(kUser1 + (code - '1')) : kNoVehicleType;
}

int16 FUserDefinedVehicleInterface::SlotOfVehicle(int16 type) const {
    return type >= kUser1 && type <= kUser4 ? int16(type - kUser1) : int16(-1);
}

const FVehicleInterface& VehiclesOf(bool userDefined) {
    static const FPredefinedVehicleInterface predefined;
    static const FUserDefinedVehicleInterface user;
    return userDefined ? static_cast<const FVehicleInterface&>(user) : predefined;
}

int16 CellsPerGroup(int16 trafficType) {
    switch (trafficType) {
        case kTrafficLdn:
            return 3;
        case kTrafficLden:
            return 4;
        default:
            return 2;
    }
}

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
        if (slot < 0 || slot > 4 || infos[slot].valid) continue;
        infos[slot].Load(trafficType_, *flow, units);
        ++loaded;
    }
    return true;
}

int32 FTrafficInputRow::LastColumn() const {
    return 4 + (trafficType_ != kTrafficLeq ? 1 : 0) + 5 * CellsPerGroup(trafficType_);
}

void FTrafficInputRow::WriteCells(tablestream& out) {
    out.SetPrecision(0);
    PtHolder<PtObject> held, heldPoint;
    FRoadway* roadway = nullptr;
    FRoadPoint* point = nullptr;
    if (!LoadAs(held, heldPoint, roadway, point)) return;
    BaseVehicleInfo infos[5];
    bool haveTotal = false;
    int32 total = 0;
    const bool segment = GetPosition() != kLastPoint;
    if (segment && !Collect(*point, out.GetUnits(), infos, haveTotal, total)) return;
    // Every cell but the last ends with the separator, the last one ends the row; the last
    // point's row has no traffic and leaves the traffic columns empty.
    const int last = LastColumn();
    int column = 0;
    auto end = [&] { out.EndCellOf(column, last); };
    if (GetPosition() == kFirstPoint) out.PadCell().PutName(roadway->name_.str());
    end();
    out.PadCell();
    end();
    out.PadCell().PutName(point->name_.str());
    end();
    out.Int(point->number_).PadCell();
    end();
    if (segment) {
        // A point without traffic has no total either.
        if (trafficType_ != kTrafficLeq) {
            if (haveTotal) out.Int(total).PadCell();
            end();
        }
        for (const BaseVehicleInfo& info : infos) {
            if (!info.valid) {
                for (int16 c = 0; c < CellsPerGroup(trafficType_); ++c) end();
                continue;
            }
            for (int16 v = 0; v < info.count; ++v) {
                out.Int(info.values[v]).PadCell();
                end();
            }
            out.Float(info.speed).PadCell();
            end();
        }
    }
    while (column < last) end();
}

void FTrafficInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 4; c <= LastColumn(); ++c) grid.SetCellNumeric(c, row, true);
}

}  // namespace vek
