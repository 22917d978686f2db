#include "views/dxfconv.h"

#include "document/zordoc.h"
#include "nobject/fobject.h"
#include "nobject/prefer.h"
#include "nobject/vncodes.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptbase.h"
#include "views/dxfpath.h"
#include "views/fobjview.h"

namespace vek {

namespace {

constexpr const char* kModule = "IOBJVIEW";

// A new point of the object with the DXF point's coordinates, appended to the object's list.
// False once a failure was told (the point's factory tells its own).
bool AddConvertedPoint(FPolylineObject* object, const FPointOnDemand& dxfPoint, PtBase* db,
                       FPreferences* preferences) {
    // A receiver holds one point: the rest of the chain has no place in it.
    FPointOnDemandLSet* points = object->GetPoints();
    if (!points || points->GetNum() >= object->GetMaxPoints()) return true;
    PtHolder<FPoint> source;
    int16 st = dxfPoint.Get(source.out());
    if (st == PtOK && !source) return true;
    PtHolder<FPoint> point;
    if (st == PtOK) {
        // A point its numbering could not be stored for was told of: the chain stops.
        point.reset(object->NewCheckedPoint(preferences, nullptr));
        if (!point) return false;
        // The new point keeps its own number (and name); it takes the coordinates.
        const int16 number = point->number_;
        static_cast<FPoint&>(*point) = *source;
        point->number_ = number;
        st = point->Assign(db);
    }
    if (st == PtOK) st = point->Store();
    if (st == PtOK) st = points->Append(point.get());
    if (st != PtOK) ReportDBError(nullptr, st, kModule, __LINE__);
    return st == PtOK;
}

FPolylineObject* NewObject(FPreferences* preferences, FDXFConversion kind) {
    switch (kind) {
        case FDXFConversion::Roadway:
            return preferences->NewRoadway(nullptr);
        case FDXFConversion::Barrier:
            return preferences->NewBarrier(nullptr);
        case FDXFConversion::BuildingRow:
            return preferences->NewBuilding(nullptr);
        case FDXFConversion::TerrainLine:
            return preferences->NewElevationLine(nullptr);
        case FDXFConversion::GroundZone:
            return preferences->NewGroundZone(nullptr);
        case FDXFConversion::TreeZone:
            return preferences->NewTreeZone(nullptr);
        case FDXFConversion::Receiver:
            return preferences->NewReceiver(nullptr);
    }
    return nullptr;
}

}  // namespace

bool IsClosedKind(FDXFConversion kind) {
    return kind == FDXFConversion::GroundZone || kind == FDXFConversion::TreeZone;
}

int16 CanBuildFromDXFPath(FObjectView* view, bool closed) {
    FZORDocument& document = view->GetZORDocument();
    if (TView* dialog = document.QueryUnappliedChanges(true, 25619, nullptr)) {
        Ui().BringToTop(dialog->GetWindow());
        return 0;
    }
    const FScreenEntityList& selection = view->GetSelection();
    if (selection.empty()) {
        MessageBox(view, ApplicationText(25008), kDXFConvertCaption, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // One segment cannot outline a zone.
    return closed && selection.size() == 1 ? 0 : 1;
}

int16 BuildFromDXFPath(FObjectView* view, FPolylineObject* object) {
    // The caller asked CanBuildFromDXFPath before it opened the edit: asked again here, the
    // question would commit the edit and what it holds.
    const bool closed = object->IsClosed() != 0;
    FZORDocument& document = view->GetZORDocument();
    const FScreenEntityList selection = view->GetSelection();
    PtBase* db = document.GetDatabase();
    PtHolder<FPreferences> preferences(document.GetPreferences());
    if (!preferences) return 0;
    TWaitCursor wait;
    FScreenEntity* s1 = selection.front();
    FPointOnDemand start = s1->FirstPointRef(), end = s1->SecondPointRef();
    bool added = true;
    auto add = [&](const FPointOnDemand& ref) {
        if (added) added = AddConvertedPoint(object, ref, db, preferences.get());
    };
    FPointOnDemand beginning, current;
    if (selection.size() == 1) {
        add(start);
        beginning = start;
        current = end;
    } else {
        const FScreenEntity* s2 = selection[1];
        // The first segment runs towards the second.
        if (PointsCoincide(start, s2->FirstPointRef())) {
            beginning = end, current = s2->SecondPointRef();
            add(end), add(start);
        } else if (PointsCoincide(start, s2->SecondPointRef())) {
            beginning = end, current = s2->FirstPointRef();
            add(end), add(start);
        } else if (PointsCoincide(end, s2->FirstPointRef())) {
            beginning = start, current = s2->SecondPointRef();
            add(start), add(end);
        } else {
            beginning = start, current = s2->FirstPointRef();
            add(start), add(end);
        }
        for (std::size_t i = 2; i < selection.size() && added; ++i) {
            const FScreenEntity* s = selection[i];
            if (PointsCoincide(current, s->FirstPointRef())) {
                add(current);
                current = s->SecondPointRef();
            } else if (PointsCoincide(current, s->SecondPointRef())) {
                add(current);
                current = s->FirstPointRef();
            } else {
                break;
            }
        }
    }
    // A closed outline ends where it began: that point is not repeated.
    if (!(closed && PointsCoincide(current, beginning))) add(current);
    if (!added) return 0;
    if (const int16 st = object->Store(); st != PtOK) {
        ReportDBError(view, st, kModule, __LINE__);
        return 0;
    }
    if (auto* drawing = dynamic_cast<FKXData*>(document.GetDrawingData()))
        drawing->UpdateObject(object, KX_ADD, 1, 0);
    view->NotifyObject(object, nullptr, vnObjectCreated, 1, 1);
    view->EraseSelection();
    view->ReplaceSelection({});
    view->SetDirty(1, 1);
    view->Invalidate();
    return 1;
}

int16 ConvertDXFSelection(FObjectView* view, FDXFConversion kind) {
    if (!view) return 0;
    FScreenEntityList selection = view->GetSelection();
    if (!ConvertDXFSegments(view, selection)) return 0;
    view->ReplaceSelection(selection);
    // A refusal comes before the kind's factory: it would number the object and attach it.
    if (!CanBuildFromDXFPath(view, IsClosedKind(kind))) return 0;
    FZORDocument& document = view->GetZORDocument();
    // The numbering, the object's own traffic, its points and the object are one edit: a
    // failure anywhere takes all of it back.
    if (!document.BeginUndoableEdit(view)) return 0;
    PtHolder<FPolylineObject> object;
    {
        PtHolder<FPreferences> preferences(document.GetPreferences());
        // Numbered, but its number could not be stored: told, and nothing is made.
        if (preferences)
            object.reset(preferences->NewChecked<FPolylineObject>(
                [&] { return NewObject(preferences.get(), kind); }));
    }
    int16 made = 0;
    if (object) {
        if (const int16 st = object->Assign(document.GetDatabase()); st != PtOK)
            ReportDBError(view, st, kModule, __LINE__);
        else
            made = BuildFromDXFPath(view, object.get());
    }
    if (!made) document.AbortUndoableEdit(view);
    return made;
}

}  // namespace vek
