// sndbybar.cpp — the diagnosis by barrier segment.
#include "tables/sndbybar.h"

#include <cmath>

#include "resources/ids.h"

namespace vek {

namespace {
// Sums each receiver's stored energies by barrier segment, sorts the segments by falling energy
// and shows the strongest. The title row owns a receiver's elements, while the segment rows below
// it only point into them. Sum, SortElements and ComputeLevels run in that order, because the
// title takes its own element from the front of the sorted array. The energies read at fill time
// are kept by receiver, so a step change in the design sums them again without reading the results
// anew.
constexpr const char* kModule = "SNDBYBAR";
constexpr size_t kShownSegments = 10;

// The logarithm has no value at zero or below, so 0 is returned there. An energy of 1000 gives 30,
// and an energy of 1 also gives 0.
double LevelOf(double energy) { return energy > 0 ? 10.0 * std::log10(energy) : 0.0; }
}  // namespace

void BarrierSortElement::ComputeLevel() { level = LevelOf(energy); }

// A pair's energies lie in one flat array in which the second point's step runs fastest, so one
// step of the first point spans second.Count() entries. The answer is -1 when a point's range
// can't be read.
long InputHeightIndex(const FPerturbEnergies& r, FPointStepRanges& ranges) {
    FPointStepRanges::Range first;
    if (ranges.Get(r.point, first) != PtOK) return -1;
    const long k1 = long(first.down) + 1;
    if (!r.IsPair()) return k1;
    FPointStepRanges::Range second;
    if (ranges.Get(r.secondPoint, second) != PtOK) return -1;
    // With first.down 1, second.down 2 and a second count of 5, k1 is 2 and the index is 5 * 2 + 2
    // + 1 = 13.
    return second.Count() * k1 + second.down + 1;
}

// --- rows --------------------------------------------------------------------------

void FResultsByBarSegRow::ComputeLevels() {
    if (element_) element_->ComputeLevel();
}

void FResultsByBarSegRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    FormatColumns(grid, row, DiagnosisByBarrierColumns());
}

// The segment's four cells, the last of them ending the row.
void FResultsByBarSegRow::WriteSegment(FColumnCells& cells) {
    // Happens on the title of a receiver whose results name no segment.
    if (!element_) {
        cells.EmptyRest();
        return;
    }
    std::string name;
    long number = 0;
    if (LoadObjectLabel(db_, element_->barrier, kModule, name, number))
        cells.Text(name);
    else
        cells.Empty();
    if (LoadObjectLabel(db_, element_->point, kModule, name, number))
        cells.Text(name).Int(number);
    else
        cells.Empty().Empty();
    if (element_->invalid)
        cells.Figure(TableText(kTableInvalid));
    else
        cells.Number(element_->level);
}

void FResultsByBarSegRow::WriteCells(tablestream& out) {
    FColumnCells cells(out, DiagnosisByBarrierColumns());
    // The receiver's name, number and total stand on the title row, so these columns are left
    // empty here.
    cells.Empty().Empty().Empty();
    WriteSegment(cells);
}

void FGenericBarrierResultsTitle::ComputeLevels() {
    // The front is the strongest segment only after SortElements. Setting the element here also
    // moves the title to a new top segment after a step change.
    element_ = order_.empty() ? nullptr : order_.front();
    if (element_) element_->ComputeLevel();
    totalLevel_ = LevelOf(totalEnergy_);
}

void FGenericBarrierResultsTitle::WriteCells(tablestream& out) {
    std::string name;
    long number = 0;
    if (!LoadObjectLabel(db_, object_, kModule, name, number)) return;
    std::string pointName;
    long pointNumber = 0;
    if (!LoadObjectLabel(db_, point_, kModule, pointName, pointNumber)) return;
    FColumnCells cells(out, DiagnosisByBarrierColumns());
    cells.Text(name).Int(number);
    if (invalid_)
        cells.Figure(TableText(kTableInvalid));
    else
        cells.Number(totalLevel_);
    WriteSegment(cells);
}

void FGenericBarrierResultsTitle::AddSegmentEnergy(double value, PtObjectId barrier,
                                                   PtObjectId point, BarrierSortElement*& slot) {
    // The slot is used only if its element still belongs to this point; otherwise the map is
    // searched. Elements are told apart by point alone.
    BarrierSortElement* element = slot && slot->point == point ? slot : FindElement(point);
    if (!element) {
        // Each element is allocated on its own, so the pointers in order_, byPoint_, slots_ and
        // the segment rows stay valid when elements_ grows.
        elements_.push_back(std::make_unique<BarrierSortElement>());
        element = elements_.back().get();
        element->point = point;
        element->barrier = barrier;
        order_.push_back(element);
        byPoint_.emplace(point, element);
    }
    slot = element;
    // A negative value marks the segment invalid and is left out of its energy; the mark lasts
    // until the next Sum.
    if (value < 0)
        element->invalid = true;
    else
        element->energy += value;
}

BarrierSortElement* FGenericBarrierResultsTitle::FindElement(PtObjectId point) const {
    const auto it = byPoint_.find(point);
    return it == byPoint_.end() ? nullptr : it->second;
}

void FGenericBarrierResultsTitle::Sum(const FReceiverEnergies& results, FPointStepRanges& ranges) {
    // Old energies are saved in the present array order. Nothing is sorted within Sum and new
    // elements go to the end, so index i still means the same element in the comparison below.
    std::vector<double> before;
    before.reserve(order_.size());
    for (BarrierSortElement* e : order_) {
        before.push_back(e->energy);
        e->energy = 0;
        e->invalid = false;
    }
    invalid_ = results.problem != 0;
    totalEnergy_ = invalid_ ? 0.0 : BaseEnergy(results);
    if (!invalid_) {
        // Added slots start as null pointers, and those from an earlier Sum are kept for reuse.
        slots_.resize(results.perturbs.size());
        for (std::size_t i = 0; i < results.perturbs.size(); ++i) {
            const FPerturbEnergies& r = results.perturbs[i];
            float32 value = 0;
            if (!ValueOf(r, ranges, value)) continue;
            // A pair's value goes in full to both of its segments but at most once into the total:
            // a value of 3 adds 3 to each segment and 3 to the total. The partial energies may
            // therefore add up to more than the total.
            if (r.point != kNoObject) AddSegmentEnergy(value, r.barrier, r.point, slots_[i].first);
            if (r.IsPair())
                AddSegmentEnergy(value, r.secondBarrier, r.secondPoint, slots_[i].second);
            if (!ValuesInTotal()) continue;
            // One negative value makes the whole total invalid, yet the loop goes on so that the
            // remaining segments still get their energies.
            if (value < 0)
                invalid_ = true;
            else
                totalEnergy_ += value;
        }
    }
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i]->changed = i >= before.size() || order_[i]->energy != before[i];
}

void FGenericBarrierResultsTitle::SortElements() {
    const long n = static_cast<long>(order_.size());
    // Ten elements are sorted with gaps 5, 2 and 1; with fewer than two the gap starts at 0 and
    // nothing runs.
    for (long gap = n / 2; gap > 0; gap /= 2)
        for (long i = gap; i < n; ++i)
            for (long j = i - gap; j >= 0; j -= gap) {
                if (!(order_[size_t(j)]->energy < order_[size_t(j + gap)]->energy)) break;
                std::swap(order_[size_t(j)], order_[size_t(j + gap)]);
            }
}

std::vector<BarrierSortElement*> FGenericBarrierResultsTitle::ShownElements() const {
    const size_t m = std::min(order_.size(), kShownSegments);
    return {order_.begin(), order_.begin() + static_cast<long>(m)};
}

bool FFixedBarrierResultsTitle::ValueOf(const FPerturbEnergies& r, FPointStepRanges& ranges,
                                        float32& value) const {
    const long index = InputHeightIndex(r, ranges);
    value = 0;
    // An index of -1 or one past the stored levels means the result adds nothing to its segments.
    if (index < 0 || index >= static_cast<long>(r.levels.size())) return false;
    value = r.levels[size_t(index)];
    return true;
}

// --- the table ---------------------------------------------------------------------

void FSoundResultsByBarrierTable::FillRows() {
    if (!BeginResultsFill()) return;
    for (PtObjectId id : ReceiverIds()) AddObjectRows(id, false);
}

void FSoundResultsByBarrierTable::AddObjectRows(PtObjectId id, bool) {
    PtHolder<PtObject> object;
    PtHolder<FReceiverResults> results;
    FReceiver* receiver = LoadReceiver(id, object, &results);
    if (!receiver || !results) return;
    PtBase* db = GetDatabase();
    // Kept under the receiver's id because PerturbChanged sums from it again.
    FReceiverEnergies& energies = energies_[id];
    if (const int16 st = ReadReceiverEnergies(*results, ranges_, energies); st != PtOK)
        ReportError(st, __LINE__);
    const PtRefBase* pointRef = receiver->points_.GetNum() > 0 ? receiver->points_.At(0) : nullptr;
    const PtObjectId point = pointRef ? pointRef->GetId() : kNoObject;
    std::unique_ptr<FGenericBarrierResultsTitle> title;
    // The design's title holds a reference to steps_, not a copy, so it sees the steps that
    // ReadChosenSteps loads later.
    if (design_)
        title = std::make_unique<FPerturbableBarrierResultsTitle>(db, id, point, steps_);
    else
        title = std::make_unique<FFixedBarrierResultsTitle>(db, id, point);
    title->Sum(energies, ranges_);
    title->SortElements();
    title->ComputeLevels();
    // Taken before the title is moved into the table. The elements stay owned by the title, so
    // these pointers outlive the move.
    const std::vector<BarrierSortElement*> shown = title->ShownElements();
    InsertRow(dataEnd_++, std::move(title));
    for (size_t k = 1; k < shown.size(); ++k) {
        shown[k]->ComputeLevel();
        InsertRow(dataEnd_++, std::make_unique<FResultsByBarSegRow>(db, id, point, shown[k]));
    }
}

FRunTableCore::FAfter FSoundResultsByBarrierTable::PerturbChanged(
    const PerturbNotificationStruct& change) {
    PtObjectId changedPoint = kNoObject;
    int16 newStep = 0;
    if (!ChangedSegment(change, changedPoint, newStep)) return FAfter::kNothing;
    // The design holds the new step already: the sums are made again from the kept results at
    // the steps chosen now, so an invalid value met before never stays in a sum.
    ReadChosenSteps();
    // Titles that have no element for the changed point keep their sums and their order.
    for (int32 i = 0; i < Rows().Count(); ++i) {
        auto* title = dynamic_cast<FGenericBarrierResultsTitle*>(Rows().At(i));
        if (!title || !title->FindElement(changedPoint)) continue;
        const auto found = energies_.find(title->GetObjectRef());
        if (found == energies_.end()) continue;
        title->Sum(found->second, ranges_);
        title->SortElements();
        const std::vector<BarrierSortElement*> shown = title->ShownElements();
        // The title and the segment rows below it take the sorted elements in order.
        for (size_t k = 0; k < shown.size() && i + int32(k) < Rows().Count(); ++k) {
            auto* row = dynamic_cast<FResultsByBarSegRow*>(Rows().At(i + int32(k)));
            // Stops at the next receiver's title or at a row of another object, so that no element
            // lands on a foreign row.
            if (!row || row->GetObjectRef() != title->GetObjectRef() || (k > 0 && row->IsTitle()))
                break;
            const bool moved = row->GetElement() != shown[k];
            // A segment row is skipped when it keeps its element and that energy is unchanged. The
            // title is never skipped, since its total may change while its top segment does not.
            if (k > 0 && !moved && !shown[k]->changed) continue;
            // The title needs no new element here, because its ComputeLevels takes the front one
            // itself.
            if (k > 0) row->SetElement(shown[k]);
            row->ComputeLevels();
            if (row->Is(kRowResident)) row->Mark(kRowStale, true);
        }
    }
    return FAfter::kNothing;
}

}  // namespace vek
