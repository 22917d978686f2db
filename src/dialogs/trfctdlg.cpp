#include "dialogs/trfctdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/zordoc.h"
#include "nobject/fobject.h"
#include "platform/db/dberror.h"
#include "platform/vbx/vbxspread.h"
#include "resources/ids.h"

namespace vek {

namespace {
// A cell's number: its text up to the next tab, thousands separators left out; no digits: 0.
std::string CellDigits(const char* s) {
    std::string digits;
    for (; *s && *s != '\t' && *s != '\r'; ++s)
        if (*s != ',') digits += *s;
    return digits;
}
long CellInteger(const char* s) { return std::strtol(CellDigits(s).c_str(), nullptr, 10); }
double CellDecimal(const char* s) { return std::atof(CellDigits(s).c_str()); }

int16 Percent(const char* s) {
    return static_cast<int16>(std::clamp<long>(CellInteger(s), 0, 100));
}

const char* NextCell(const char* s) {
    s = std::strchr(s, '\t');
    return s ? s + 1 : nullptr;
}

// Deletes a segment's own traffic choice with its flows; a shared one is left alone.
int16 DeleteIfOwn(const PtOnDemand<FTrafficChoice>& ref, TWindow* owner, const char* module) {
    if (ref.IsEmpty()) return PtOK;
    FTrafficChoice* old = nullptr;
    if (const int16 st = ref.Get(old); st != PtOK || !old) {
        ReportDBError(owner, st, module, __LINE__);
        return st != PtOK ? st : int16{PtErrNotFound};
    }
    int16 st = PtOK;
    if (old->segmentOwned_ == 1) {
        st = old->Delete(PtDEEP);
        if (st == PtOK && old->HoldCount() > 1)
            ReportDBWarning(owner, kStrLinkCountNotZero, 0, module, __LINE__);
        else if (st != PtOK)
            ReportDBError(owner, st, module, __LINE__);
    }
    old->Release();
    return st;
}
}  // namespace

const char* TrafficEntryTypeName(int16 type) {
    return kTrafficEntryTypeNames[type >= 0 && type < 4 ? type : 0];
}

int16 VehicleTypeOfName(const std::string& name) {
    for (int16 type = 0; type < kNoVehicleType; ++type)
        if (name == VehicleTypeName(type)) return type;
    return kNoVehicleType;
}

std::string FormatFlowRow(const FVehicleFlowStruct& f, int16 units) {
    const char* format = "%s\t%ld\t%.2f\t%d\t%.2f\t%d\t%d\t%.2f\t%d\t%d\t%d\t%.2f\r";
    char row[500];
    const int n = std::snprintf(
        row, sizeof row, format, VehicleTypeName(f.vehicleType_),
        static_cast<long>(f.hourlyVolume_), f.hourlySpeed_.Get(units), f.percentOfTotal_,
        f.percentSpeed_.Get(units), f.ldnDayPercent_, f.ldnNightPercent_, f.ldnSpeed_.Get(units),
        f.cnelDayPercent_, f.cnelEveningPercent_, f.cnelNightPercent_, f.cnelSpeed_.Get(units));
    // Numbers and a type name always fit; a cut row would be stored wrong, so none is shown.
    return n > 0 && n < static_cast<int>(sizeof row) ? std::string(row, static_cast<std::size_t>(n))
                                                     : std::string();
}

void ParseFlowRow(const std::string& text, FVehicleFlowStruct* f, int16 units) {
    if (!f || text.empty()) return;
    const char* s = text.c_str();
    const char* tab = std::strchr(s, '\t');
    if (!tab) return;
    f->vehicleType_ = VehicleTypeOfName(std::string(s, static_cast<std::size_t>(tab - s)));
    s = tab + 1;
    f->hourlyVolume_ = static_cast<int32>(std::clamp<long>(CellInteger(s), 0, kMaxHourlyVolume));
    // The cells after the volume, in row order: a speed or a percentage each.
    struct Cell {
        Float32KilometersMilesPerHour* speed;
        int16* percent;
    };
    const Cell cells[] = {{&f->hourlySpeed_, nullptr},      {nullptr, &f->percentOfTotal_},
                          {&f->percentSpeed_, nullptr},     {nullptr, &f->ldnDayPercent_},
                          {nullptr, &f->ldnNightPercent_},  {&f->ldnSpeed_, nullptr},
                          {nullptr, &f->cnelDayPercent_},   {nullptr, &f->cnelEveningPercent_},
                          {nullptr, &f->cnelNightPercent_}, {&f->cnelSpeed_, nullptr}};
    for (const Cell& cell : cells) {
        if (!(s = NextCell(s))) return;
        if (cell.speed)
            cell.speed->Set(units, static_cast<float>(CellDecimal(s)));
        else
            *cell.percent = Percent(s);
    }
}

std::string VehicleTypeChoices(FZORDocument& document) {
    std::string list;
    for (int16 type = kAutomobiles; type <= kMotorcycles; ++type)
        list += std::string(VehicleTypeName(type)) + "\t";
    bool defined[4] = {};
    if (FEmission* emission = document.GetEmission()) {
        PtOnDemandLSet<FEmissionElementStruct> walk = emission->elements_;
        for (long i = 0; i < walk.GetNum(); ++i) {
            FEmissionElementStruct* e = nullptr;
            if (walk.Get(e, i, PtSTART) != PtOK || !e) continue;
            if (e->vehicleType_ >= kUser1 && e->vehicleType_ <= kUser4 &&
                e->emission_.similarType_ != kNoVehicleType)
                defined[e->vehicleType_ - kUser1] = true;
            e->Release();
        }
        emission->Release();
    }
    for (int16 slot = 0; slot < 4; ++slot)
        if (defined[slot])
            list += std::string(VehicleTypeName(static_cast<int16>(kUser1 + slot))) + "\t";
    return list + VehicleTypeName(kNoVehicleType) + "\t";
}

void SetVehicleTypeChoices(TVbxSpreadSheet& sheet, const std::string& choices) {
    sheet.SetProp(kSsCol, int32{1});
    sheet.SetProp(kSsRow, int32{-1});
    sheet.SetProp(kSsComboList, choices);
}

bool GiveSegmentTraffic(FRoadway& roadway, FRoadPoint& point, const FTrafficChoice& source,
                        TWindow* owner, const char* module) {
    if (DeleteIfOwn(point.traffic_, owner, module) != PtOK) return false;
    point.traffic_.Clear();
    PtHolder<FTrafficChoice> copy(new FTrafficChoice(source));
    if (copy->CopyStatus() != PtOK) return false;  // shown
    int16 st = copy->Assign(point.GetBase());
    if (st != PtOK) {
        ReportDBError(owner, st, module, __LINE__);
        return false;
    }
    copy->segmentOwned_ = 1;
    copy->name_ = roadway.name_.str() + "::" + std::to_string(point.number_);
    point.traffic_ = copy.get();
    if ((st = copy->Store()) != PtOK) {
        ReportDBError(owner, st, module, __LINE__);
        return false;
    }
    if ((st = point.Store()) != PtOK) {
        ReportDBError(owner, st, module, __LINE__);
        return false;
    }
    return true;
}

int16 DeleteRoadwayOwned(FRoadway& roadway) {
    PtOnDemandLSet<FRoadPoint> walk = roadway.points_;
    for (long i = 0; i < walk.GetNum(); ++i) {
        FRoadPoint* p = nullptr;
        if (const int16 st = walk.Get(p, i, PtSTART); st != PtOK || !p) continue;  // gone already
        int16 st = DeleteIfOwn(p->traffic_, nullptr, "RODWYDLG");
        if (st == PtOK && p->IsStored()) st = p->Delete(PtFLAT);
        p->Release();
        if (st != PtOK) return st;
    }
    if (const int16 st = DeleteIfOwn(roadway.traffic_, nullptr, "RODWYDLG"); st != PtOK) return st;
    return roadway.Delete(PtFLAT);
}

}  // namespace vek
