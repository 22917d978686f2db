#include "views/skewview.h"

#include <cstdio>

#include "platform/db/dberror.h"
#include "scrnenty/skewenty.h"
#include "views/viewnames.h"

namespace vek {

namespace {
constexpr const char* kModule = "SKEWVIEW";
// Sections are seen from far above their plane, as profiles are.
constexpr double kSkewLens = 1000000.0;

void CopyPoint(const FPoint& from, FPoint& to) {
    to.number_ = from.number_;
    to.CopyCoordinates(from);
}

// A run-time object of the run: assigned and stored in the run's memory.
void KeepInRun(PtObject* object, PtBase* db, TWindow* owner, int line) {
    if (!object->IsAssigned())
        if (const int16 st = object->Assign(db); st != PtOK)
            ReportDBError(owner, st, kModule, line);
    if (!object->IsStored())
        if (const int16 st = object->Store(); st != PtOK) ReportDBError(owner, st, kModule, line);
}

// Out of the run's memory, and let go.
template <class T>
void Drop(T*& object) {
    if (!object) return;
    if (object->IsStored() && object->GetBase()) object->Delete();
    object->Release();
    object = nullptr;
}
}  // namespace

// ---- the cut line's object -----------------------------------------------------------------

void FSkewViewLine::GetName(PtString& name) const {
    if (!view_) {
        name = kSkewSectionName;
        return;
    }
    char text[256];
    const std::string title = view_->HasDocument() ? view_->GetDocument().GetTitle() : "";
    std::snprintf(text, sizeof text, "%s : %s : %d", kSkewSectionName, title.c_str(),
                  view_->GetTitleIndex());
    name = text;
}

// ---- the view ------------------------------------------------------------------------------

FSkewView::FSkewView(FZORDocument& document, TWindow* parent)
    : FObjectView(document, parent, 0, 0, 1, kSkewLens) {
    displayState_.SetAllObjectsShown(1);
    availability_ = displayState_;
    coordinateStyle_ = 0;
    // Nothing is selected, centred on or snapped to in a section; contour zones, which a
    // section never shows, keep their entries.
    const auto off = [](TCommandEnabler& ce) { ce.Enable(false); };
    for (const uint32 id : {kCmCenterView,
                            kCmSnap,
                            kCmSelectEverything,
                            kCmSelectInsideRect,
                            kCmSelectOutsideRect,
                            kCmSelectRoadways,
                            kCmSelectReceivers,
                            kCmSelectBarriers,
                            kCmSelectBuildingRows,
                            kCmSelectTerrainLines,
                            kCmSelectGroundZones,
                            kCmSelectTreeZones,
                            kCmSelectDxfObjects,
                            kCmDeselectEverything,
                            uint32{199},
                            uint32{201},
                            kCmDeselectRoadways,
                            kCmDeselectReceivers,
                            kCmDeselectBarriers,
                            kCmDeselectBuildingRows,
                            kCmDeselectTerrainLines,
                            kCmDeselectGroundZones,
                            kCmDeselectTreeZones,
                            kCmDeselectDxfObjects})
        SetCommandEnabler(id, off);
    // A left press pans at once; the rest of the idle mode stays the window's.
    MouseTool(FMouseMode::Idle).press = [this](uint32 keys, const TPoint& point) {
        PanAtOnce(keys, point);
    };
    SetCommandHandler(kCmRecalcFullView, [this] {
        if (section_) section_->RecomputeSkewExtents();
        FullView();
    });
}

FSkewView::~FSkewView() {
    DropDrawingData(section_);
    // While the run closes, its drawing data is gone already and nobody is told.
    RemoveLine(HasDocument());
    crossings_.reset();
}

const char* FSkewView::StaticName() { return kSkewSectionName; }
const char* FSkewView::GetViewName() { return kSkewSectionName; }

void FSkewView::SetSkewSection(std::unique_ptr<FSkewCrossingList> crossings, const FPoint& start,
                               const FPoint& end, int16 makeLine) {
    crossings_ = std::move(crossings);
    CopyPoint(start, start_);
    CopyPoint(end, end_);
    if (makeLine) MakeLine();
    BuildSection();
}

void FSkewView::MakeLine() {
    FZORDocument& run = GetZORDocument();
    PtBase* db = run.GetDatabase();
    lineStart_ = new FSkewViewPoint;
    CopyPoint(start_, *lineStart_);
    KeepInRun(lineStart_, db, this, __LINE__);
    lineEnd_ = new FSkewViewPoint;
    CopyPoint(end_, *lineEnd_);
    KeepInRun(lineEnd_, db, this, __LINE__);
    planData_ = dynamic_cast<FKXData*>(run.GetDrawingData());
    line_ = new FSkewViewLine(this);
    KeepInRun(line_, db, this, __LINE__);
    if (!planData_) return;
    FPointOnDemand from, to;
    from.SetReference(lineStart_);
    to.SetReference(lineEnd_);
    auto* entity = new FSkewViewScreenEntity(from, to, line_);
    if (!planData_->AddEntity(entity, 0)) {
        delete entity;
        return;
    }
    lineEntity_ = entity;
    entity->Update(this, planData_->GetDataArea(), KX_ADD, 0);
    NotifyObject(line_, nullptr, vnObjectCreated, 1, 1);
}

void FSkewView::RemoveLine(bool announce) {
    // Without its document the run's drawing data has gone already, and with it the entity.
    if (HasDocument() && planData_ && lineEntity_ && line_) {
        planData_->UpdateObject(line_, KX_DELETE, 0, 0);
        if (announce) NotifyObject(line_, nullptr, vnObjectDeleted, 1, 1);
    }
    lineEntity_ = nullptr;
    planData_ = nullptr;
    Drop(line_);
    Drop(lineStart_);
    Drop(lineEnd_);
}

void FSkewView::BuildSection() {
    DropDrawingData(section_);
    section_ = std::make_unique<FKXDataSkew>(&GetZORDocument(), this, this, crossings_.get(),
                                             start_, end_);
    // Built at the next paint, which fits the view to it.
    theZORKXData = section_.get();
}

void FSkewView::PanAtOnce(uint32, const TPoint&) {
    mouseMode_ = FMouseMode::Panning;
    SetPanCursor();
}

bool FSkewView::VnCheckObject() {
    // The run's drawing data may be made anew or kept with some objects built again: the cut
    // line's entity leaves it now, and the revert that follows makes the line again.
    if (planData_ && lineEntity_ && line_) planData_->UpdateObject(line_, KX_DELETE, 0, 0);
    lineEntity_ = nullptr;
    planData_ = nullptr;
    return FObjectView::VnCheckObject();
}

bool FSkewView::VnRevert(bool) {
    SetDirty(0, 1);
    selection_.clear();
    // The old cut line leaves the plan (when its drawing data was kept) and the run; the
    // section is built again from the same crossings, which may now lead to objects that
    // are gone.
    RemoveLine(false);
    const FPoint start(start_), end(end_);
    SetSkewSection(std::move(crossings_), start, end, 1);
    KeepView();
    Invalidate();
    return true;
}

FSkewView* NewSkewView(FZORDocument& document) {
    return InitNewView(document, new FSkewView(document));
}

}  // namespace vek
