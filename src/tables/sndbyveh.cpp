// sndbyveh.cpp — the diagnosis by vehicle type.
#include "tables/sndbyveh.h"

#include <cmath>

#include "calcsnd/speedtrk.h"
#include "resources/ids.h"
#include "tables/colcells.h"

namespace vek {

namespace {
// Turns the vehicle energies of each receiver into rows of decibel levels, one row for each
// vehicle type the run lists. FillRows reads the type mask and then hands each receiver to
// AddObjectRows, which uses that mask, so the mask has to be set first. The rows hold finished
// levels; WriteCells loads only the labels of the receiver and the point when a row is written.
constexpr const char* kModule = "SNDBYVEH";
// An energy of 100 gives 20 dB. Zero or negative energy gives 0, because the logarithm would be
// infinite or undefined.
double LevelOf(double energy) { return energy > 0 ? 10.0 * std::log10(energy) : 0.0; }
}  // namespace

void FResultsByVehicleRow::WriteCells(tablestream& out) {
    std::string name, pointName;
    long number = 0, pointNumber = 0;
    if (!LoadObjectLabel(db_, object_, kModule, name, number) ||
        !LoadObjectLabel(db_, point_, kModule, pointName, pointNumber))
        return;
    FColumnCells cells(out, DiagnosisByVehicleColumns());
    if (continuation_) {
        // Three blanks stand in for name, number and total, so the vehicle type stays in its own
        // column.
        cells.Empty().Empty().Empty();
    } else {
        cells.Text(name).Int(number);
        if (valid_)
            cells.Number(total_);
        else
            cells.Figure(TableText(kTableInvalid));
    }
    cells.Cell([&](tablestream& o) { o.PadCell().PutVehicleType(vehicleType_); });
    if (valid_ && partial_ != 0)
        cells.Number(partial_);
    else
        cells.Empty();
}

void FResultsByVehicleRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    FormatColumns(grid, row, DiagnosisByVehicleColumns());
}

void FSoundResultsByVehicleTable::FillRows() {
    dataEnd_ = Rows().Count();
    if (!RunHasResultsToShow()) return;
    mask_ = 0;
    GetVehicleTypeMask(mask_, &GetRun());
    for (PtObjectId id : ReceiverIds()) AddObjectRows(id, false);
}

void FSoundResultsByVehicleTable::AddObjectRows(PtObjectId id, bool) {
    PtHolder<PtObject> object;
    PtHolder<FReceiverResults> results;
    FReceiver* receiver = LoadReceiver(id, object, &results);
    if (!receiver || !results) return;
    const bool valid = results->problem_ == 0;
    double sum = 0;
    // Energies are added before the logarithm, since decibels do not add: 100 and 100 make 200,
    // about 23 dB. Types outside the mask count too.
    for (float32 e : results->vehicleEnergy_) sum += e;
    for (long p = 0; p < receiver->points_.GetNum(); ++p) {
        const PtRefBase* point = receiver->points_.At(p);
        bool first = true;
        for (int16 t = 0; t < kVehicleTypeCount; ++t) {
            // Bit t stands for type t, so a mask of 5 gives rows for types 0 and 2.
            if (!(mask_ & (1 << t))) continue;
            const double partial = valid ? LevelOf(results->vehicleEnergy_[t]) : 0.0;
            InsertRow(dataEnd_++, std::make_unique<FResultsByVehicleRow>(
                                      GetDatabase(), id, point ? point->GetId() : kNoObject, t,
                                      !first, valid, partial, valid ? LevelOf(sum) : 0.0));
            first = false;
        }
    }
}

}  // namespace vek
