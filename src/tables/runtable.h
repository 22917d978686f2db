// runtable.h — a table over a run: FTableCore with the run's identity, units and database, the
// table's names, and the notifications of result tables (perturbation changes, design steps,
// designs deleted or replaced, levels calculated) as virtual operations with do-nothing defaults.
// Every concrete table of the program derives from it (a design's table through the design
// holding table below); the table window (tblview.h) forwards the run's notifications here.
#pragma once
#include <string>
#include <vector>

#include "nobject/frun.h"
#include "nobject/vncodes.h"
#include "tables/tblcore.h"

namespace vek {

// What names a table and which objects it follows: one constant for each table class.
struct FTableNames {
    const char* viewName = "";            // the window's caption, before the run's title
    const char* sectionLabel = "<type>";  // "INPUT:", "RESULTS:", "PARALLEL BARRIER:"
    const char* heading = "<unnamed>";    // beside the label in the header and on every page
    const char* module = "GENTBL";        // database errors are reported under this name
    int16 objectKind = -1;                // kind index of the objects it shows; -1 none
    int32 blankRows = 0;                  // report lines of the template beyond the first six
};

class FRunTableCore : public FTableCore {
public:
    explicit FRunTableCore(FRun& run, const FTableNames& names = {}) : run_(run), names_(names) {}

    FRun& GetRun() const { return run_; }
    PtBase* GetDatabase() const { return run_.GetDatabase(); }
    int16 GetUnits() const override { return run_.GetUnits(); }
    bool GetRunIdentity(RunIdentity& out) const override;

    std::string GetViewName() const override { return names_.viewName; }
    std::string GetSectionLabel() const override { return names_.sectionLabel; }
    std::string GetTableHeading() const override { return names_.heading; }
    int32 BlankRows() const override { return names_.blankRows; }
    // Whether the notified object (by its kind index) belongs to this table.
    virtual bool IsTableObject(int16 kind) const {
        return names_.objectKind >= 0 && kind == names_.objectKind;
    }

    // What the window does after a result notification.
    enum class FAfter { kNothing, kRefreshStale, kClose };
    virtual FAfter PerturbChanged(const PerturbNotificationStruct&) { return FAfter::kNothing; }
    // 29: the design view finished a change; stale rows are refilled.
    virtual FAfter DesignStepsChanged() { return FAfter::kRefreshStale; }
    virtual FAfter DesignDeleted(const BarrierDesignNotificationStruct&) {
        return FAfter::kNothing;
    }
    virtual FAfter DesignReplaced(const BarrierDesignReplacedStruct&) { return FAfter::kNothing; }
    virtual FAfter LevelsCalculated() { return FAfter::kNothing; }
    // 50: the run's settings changed. Unless the table closes, the header is composed again
    // after the answer.
    virtual FAfter PreferencesChanged() { return FAfter::kNothing; }
    // 47: the traffic of the roadway segment that starts at the point changed.
    virtual FAfter TrafficChanged(PtObjectId /*roadway*/, PtObjectId /*point*/) {
        return FAfter::kNothing;
    }
    // The parallel-barrier designs' notifications: 66 deleted, 67 calculated, 68 replaced by
    // a copy, 48 a roadway's traffic applied.
    virtual FAfter ParallelDesignDeleted(const ParallelDesignNotificationStruct&) {
        return FAfter::kNothing;
    }
    virtual FAfter ParallelDesignCalculated(const ParallelDesignNotificationStruct&) {
        return FAfter::kNothing;
    }
    virtual FAfter ParallelDesignReplaced(const ParallelDesignReplacedStruct&) {
        return FAfter::kNothing;
    }
    virtual FAfter ParallelTrafficChanged(const ParallelTrafficChoiceNotificationStruct&) {
        return FAfter::kNothing;
    }

    // A database error in the database error box under the table's module name.
    void ReportError(int16 status, int line) const;
    // Every object of the class in the run's database (errors reported).
    std::vector<PtObjectId> RunIds(const PtClassInfo& cls) const;
    virtual const char* GetModuleName() const { return names_.module; }
    const FTableNames& Names() const { return names_; }

private:
    FRun& run_;
    FTableNames names_;
};

// A table of one design (a barrier design, a parallel-barrier design), which it holds while it
// shows it; none: the table of the whole run, or an empty one. Deleted, the design closes the
// table; replaced by its copy, the table shows the copy, rebuilt.
template <class Base, class Design>
class FDesignHoldingTable : public Base {
public:
    FDesignHoldingTable(FRun& run, Design* design, const FTableNames& names) : Base(run, names) {
        HoldDesign(design);
    }
    ~FDesignHoldingTable() override { HoldDesign(nullptr); }

    std::string GetDesignName() const override {
        return design_ ? design_->name_.str() : std::string();
    }
    Design* GetDesign() const { return design_; }

protected:
    using FAfter = FRunTableCore::FAfter;
    // The new design is held before the old one is let go, so the same one may be given again.
    void HoldDesign(Design* design) {
        if (design) design->Hold();
        if (design_) design_->Release();
        design_ = design;
    }
    FAfter DesignGone(const Design* deleted) {
        if (!design_ || !deleted || deleted->GetId() != design_->GetId()) return FAfter::kNothing;
        HoldDesign(nullptr);
        return FAfter::kClose;
    }
    FAfter DesignCopied(const Design* old, Design* copy) {
        if (!design_ || !old || !copy || old->GetId() != design_->GetId()) return FAfter::kNothing;
        HoldDesign(copy);
        this->Revert();
        return FAfter::kNothing;
    }

    Design* design_ = nullptr;
};

}  // namespace vek
