// The graphic edit commands of the input views: a point added in a segment, a segment
// subdivided, an object divided in two, two objects combined, objects or end points deleted,
// and Undo of the last of these.
#include <algorithm>
#include <cmath>

#include "document/zordoc.h"
#include "nobject/fobject.h"
#include "nobject/prefer.h"
#include "nobject/vncodes.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptbase.h"
#include "resources/ids.h"
#include "scrnenty/fkxdata.h"
#include "scrnenty/skewenty.h"
#include "views/editgeom.h"
#include "views/iobjview.h"

namespace vek {

namespace {

// Goes with __LINE__ into the database error reports made here, so a report leads back to the
// statement that failed.
constexpr const char* kModule = "IOBJVIEW";
// Text id the delete commands hand to ConfirmNoPendingEdits; the other edit commands hand over
// kStrApplyBeforeEditing.
constexpr uint32 kApplyBeforeDeleting = 25627;
// Entity type codes compared with GetEntityType(). All three kinds refuse added points, division
// and combining; only kParallelDesign also refuses deletion.
constexpr int16 kParallelReceiver = 10;
constexpr int16 kParallelSource = 11;
constexpr int16 kParallelDesign = 13;

// Built on first use, so SetEditDialogs works however early it is called. Until then the dialog
// functions are empty, which keeps Subdivide and Combine disabled.
FEditDialogs& Dialogs() {
    static FEditDialogs dialogs;
    return dialogs;
}

// The entity's object, loaded into the holder, and its point list; null when the entity has no
// object, the load failed (reported) or the object has no point list.
FPointOnDemandLSet* LoadPointsOf(TWindow* owner, const FScreenEntity& entity,
                                 PtHolder<FPolylineObject>& object) {
    // Null covers both a silent case (no object) and one already reported, so callers just return
    // without a message of their own.
    if (entity.ObjectRef().IsEmpty()) return nullptr;
    if (const int16 st = entity.ObjectRef().Get(object.out()); st != PtOK) {
        ReportDBError(owner, st, kModule, __LINE__);
        return nullptr;
    }
    // The list is reached through the loaded object: keep the holder filled for as long as the
    // pointer is used.
    return object->GetPoints();
}

// Either test is enough: a section line is known by its type code, a skew view entity by its class
// whatever its type code says.
bool IsCutLine(const FScreenEntity* entity) {
    return entity->GetEntityType() == kEntitySectionLine ||
           dynamic_cast<const FSkewViewScreenEntity*>(entity) != nullptr;
}

// Receivers and the parallel-barrier objects take no points; zones are neither divided nor
// combined.
bool RefusedKind(const FScreenEntity* entity, bool zones) {
    // Cut lines are refused before the type is looked at, so the zones argument has no say over
    // them.
    if (IsCutLine(entity)) return true;
    switch (entity->GetEntityType()) {
        case kEntityReceiver:
        case kParallelReceiver:
        case kParallelSource:
        case kParallelDesign:
            return true;
        case kEntityGroundZone:
        case kEntityTreeZone:
        case kEntityContourZone:
            // Adding a point and subdividing pass false and so accept zones; dividing and
            // combining pass true and refuse them.
            return zones;
        default:
            return false;
    }
}

// Compares stored ids, not addresses, since a point loaded elsewhere is known here only by its id.
// With ids 5, 8, 9 the id 8 gives 1; an id not in the list gives -1, and null references are
// passed over.
long PositionOf(FPointOnDemandLSet* list, PtObjectId id) {
    for (long i = 0; i < list->GetNum(); ++i)
        if (const PtRefBase* ref = list->At(i); ref && ref->GetId() == id) return i;
    return -1;
}

// After a failure that was told: the open edit taken back, and the object's points in memory
// as they were before it.
void AbandonEdit(FZORDocument& run, TView* owner, FPointOnDemandLSet* list,
                 const std::vector<PtRefBase>& before) {
    // Aborting the edit concerns the run; the list in memory is put back by hand. The copy in
    // before must therefore be taken ahead of the first insertion or removal.
    list->Items() = before;
    run.AbortUndoableEdit(owner);
}

// Stores the new point in the run and inserts it into the list before the point of that id;
// false, told with the line, when the run refuses it.
bool StoreAndInsertBefore(TWindow* owner, PtBase* db, FPointOnDemandLSet* list, FPoint* point,
                          PtObjectId before, int line) {
    // The point gets its database and is stored before the list refers to it. Each step runs only
    // when the one before gave PtOK, so st holds the first failure.
    int16 st = point->Assign(db);
    if (st == PtOK) st = point->Store();
    // The position is looked up again on each call because earlier insertions shift it. Inserting
    // c1 and then c2 before P2 gives P1, c1, c2, P2, so repeated calls keep their order.
    if (st == PtOK) st = list->Insert(point, PositionOf(list, before));
    if (st == PtOK) return true;
    ReportDBError(owner, st, kModule, line);
    return false;
}

FEditXYZ Coordinates(const FPoint& p) { return {p.x_.Value(), p.y_.Value(), p.z_.Value()}; }

// Edit geometry is computed in double but stored as float32, about seven significant digits:
// 16777217 is stored as 16777216.
void SetCoordinates(FPoint& p, const FEditXYZ& c) {
    p.x_.SetValue(static_cast<float32>(c.x));
    p.y_.SetValue(static_cast<float32>(c.y));
    p.z_.SetValue(static_cast<float32>(c.z));
}

// The result is a copy of its own, so it stays valid after the PtString is gone.
std::string NameOf(const FPolylineObject* object) {
    PtString name;
    object->GetName(name);
    return std::string(name.c_str());
}

// The prompt with its "%s" marks replaced in turn.
std::string Format(std::string prompt, std::initializer_list<std::string> texts) {
    // The search resumes behind the text just inserted, so a "%s" inside an object's name is left
    // alone: "%s, point %s" with "A%s" and "4" gives "A%s, point 4". Texts without a mark are
    // dropped, and marks without a text stay.
    std::size_t from = 0;
    for (const std::string& text : texts) {
        const auto at = prompt.find("%s", from);
        if (at == std::string::npos) break;
        prompt.replace(at, 2, text);
        from = at + text.size();
    }
    return prompt;
}

// Second argument of SetDirty: 0 for a contour zone, 1 for every other object type.
int16 WarnFor(const FPolylineObject* object) {
    return object->GetTypeCode() == kTypeContourZone ? 0 : 1;
}


// The coordinates of every point of the list, in order.
int16 ListCoordinates(FPointOnDemandLSet* list, std::vector<FEditXYZ>& out) {
    // After a failure the vector holds only the points read so far, so the caller must test the
    // status before using it.
    out.clear();
    for (long i = 0; i < list->GetNum(); ++i) {
        FPoint* p = nullptr;
        if (const int16 st = list->Get(p, i, PtSTART); st != PtOK) return st;
        out.push_back(Coordinates(*p));
        // Each successful Get is paired with an Unget, since only the coordinates are kept.
        list->Unget(p);
    }
    return PtOK;
}

}  // namespace

// Replaces the whole set at once. The commands and their enablers read it anew each time, so a
// change takes effect without registering the commands again.
void SetEditDialogs(FEditDialogs dialogs) { Dialogs() = std::move(dialogs); }
const FEditDialogs& EditDialogs() { return Dialogs(); }

// Joins two objects' points in the target by handing over the stored points themselves, not
// copies. CombinedOrder decides the sequence from the coordinates. On a failure the target may be
// partly filled, so the caller has to take the whole edit back.
int16 MovePoints(FPolylineObject* target, FPolylineObject* first, int firstDirection,
                 FPolylineObject* second, int secondDirection) {
    FPointOnDemandLSet* to = target->GetPoints();
    FPointOnDemandLSet* lists[2] = {first->GetPoints(), second->GetPoints()};
    if (!to || !lists[0] || !lists[1]) return PtErrBadArgument;
    // Both lists are read completely before anything is deleted or appended, so a read failure
    // here leaves all three objects as they were.
    std::vector<FEditXYZ> coordinates[2];
    for (int i = 0; i < 2; ++i)
        if (const int16 st = ListCoordinates(lists[i], coordinates[i]); st != PtOK) return st;
    const std::vector<FMovedPoint> order =
        CombinedOrder(coordinates[0], firstDirection, coordinates[1], secondDirection);
    // The shared vertex the order left out goes from the database.
    const long firstTaken =
        std::count_if(order.begin(), order.end(), [](const FMovedPoint& m) { return m.from == 0; });
    // Fewer points taken from the first list than it holds means that its joining end coincides
    // with a point of the second and was left out.
    if (firstTaken < lists[0]->GetNum()) {
        // The joining end is the last point when the first object runs forward and point 0 when it
        // runs backward. With 4 points, 3 of them taken and a positive direction, point 3 is
        // deleted.
        const long dropped = firstDirection > 0 ? lists[0]->GetNum() - 1 : 0;
        FPoint* p = nullptr;
        if (const int16 st = lists[0]->Get(p, dropped, PtSTART); st != PtOK) return st;
        const int16 st = p->Delete();
        // The reference obtained from Get is given back before the status is tested, so a failed
        // deletion does not leak it.
        p->Release();
        if (st != PtOK) return st;
    }
    // The positions in order refer to the source lists as they were read, so neither list may be
    // changed until this loop is done.
    for (const FMovedPoint& m : order) {
        FPoint* p = nullptr;
        if (const int16 st = lists[m.from]->Get(p, m.pos, PtSTART); st != PtOK) return st;
        const int16 st = to->Append(p);
        p->Release();
        if (st != PtOK) return st;
    }
    // The target now refers to these points. Emptying the sources keeps two objects from naming
    // the same point when the caller stores and then deletes them.
    lists[0]->Clear();
    lists[1]->Clear();
    return PtOK;
}

void FInputObjectView::RegisterEditCommands() {
    const struct {
        uint32 id;
        void (FInputObjectView::*handler)();
    } commands[] = {
        {kCmAddPointInSegment, &FInputObjectView::CmAddPoint},
        {kCmSubdivideSegment, &FInputObjectView::CmSubdivideSegment},
        {kCmDivideObject, &FInputObjectView::CmDivideObject},
        {kCmCombineObjects, &FInputObjectView::CmCombineObjects},
        {kCmEditDelete, &FInputObjectView::CmDeleteObjects},
        {kCmDeleteStartPoint, &FInputObjectView::CmDeleteStartPoint},
        {kCmDeleteEndPoint, &FInputObjectView::CmDeleteEndPoint},
    };
    for (const auto& c : commands) {
        // The member pointer is copied into the lambda because the table is local and gone once
        // registration returns.
        SetCommandHandler(c.id, [this, handler = c.handler] { (this->*handler)(); });
        // While an object is being input, these commands are disabled.
        SetCommandEnabler(
            c.id, [this](TCommandEnabler& ce) { ce.Enable(m_nInputMode == FInputMode::None); });
    }
    // Set after the loop, which gave the command the general rule: Subdivide also needs its dialog
    // to be supplied.
    SetCommandEnabler(kCmSubdivideSegment, [this](TCommandEnabler& ce) {
        ce.Enable(m_nInputMode == FInputMode::None && static_cast<bool>(Dialogs().subdivide));
    });
    SetCommandEnabler(kCmCombineObjects, [this](TCommandEnabler& ce) {
        ce.Enable(m_nInputMode == FInputMode::None && static_cast<bool>(Dialogs().combine));
    });
    SetCommandHandler(kCmEditUndo, [this] { CmUndo(); });
    SetCommandEnabler(kCmEditUndo, [this](TCommandEnabler& ce) {
        // Only the view that made the last undoable edit offers to undo it.
        ce.Enable(GetZORDocument().GetUndoOwner() == this);
    });
}

void FInputObjectView::EditError(uint32 id, const char* caption) {
    MessageBox(this, ApplicationText(id), caption, MB_OK | MB_ICONEXCLAMATION);
}

// Common ending of an edit that changed one object. Storing comes first: when it fails, the
// drawing, the other views and the dirty flag are untouched, and false tells the caller to abandon
// the edit.
bool FInputObjectView::FinishObjectChange(FPolylineObject* object) {
    if (const int16 st = object->Store(); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return false;
    }
    // The drawing may be absent; the edit is then still stored and announced.
    if (theZORKXData) theZORKXData->UpdateObject(object, KX_MODIFY, 1, 1);
    NotifyObject(object, nullptr, vnObjectChanged, 1, 0);
    SetDirty(1, WarnFor(object));
    Invalidate();
    return true;
}

// Shared entry checks of adding a point and subdividing. True means that exactly one segment is
// selected, no edit is pending, and the object, both end points and a point list are loaded.
// Nothing has been changed by then, so a caller may still quit freely.
bool FInputObjectView::LoadSelectedSegment(const char* caption, PtHolder<FPolylineObject>& object,
                                           PtHolder<FPoint>& p1, PtHolder<FPoint>& p2) {
    if (selection_.size() != 1) {
        EditError(25626, caption);
        return false;
    }
    if (!ConfirmNoPendingEdits(kStrApplyBeforeEditing)) return false;
    FScreenEntity* entity = selection_.front();
    if (RefusedKind(entity, false)) {
        EditError(25629, "Add Point Error");
        return false;
    }
    // A segment without a stored object has nothing to edit and is passed over silently.
    if (entity->ObjectRef().IsEmpty()) return false;
    // The three loads are chained, so one report below covers whichever failed first.
    int16 st = entity->ObjectRef().Get(object.out());
    if (st == PtOK) st = entity->FirstPointRef().Get(p1.out());
    if (st == PtOK) st = entity->SecondPointRef().Get(p2.out());
    if (st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return false;
    }
    return object->GetPoints() != nullptr;
}

void FInputObjectView::CmAddPoint() {
    PtHolder<FPolylineObject> object;
    PtHolder<FPoint> p1, p2;
    if (!LoadSelectedSegment("Segment Add Point Error", object, p1, p2)) return;
    FPointOnDemandLSet* list = object->GetPoints();
    FZORDocument& run = GetZORDocument();
    // Fetched while the selection still stands: without preferences the command ends and the
    // segment stays selected.
    PtHolder<FPreferences> preferences(run.GetPreferences());
    if (!preferences) return;
    // The object and both points are in holders by now, so the entity is not needed again and the
    // selection can go before the drawing changes.
    EraseSelection();
    selection_.clear();
    // The point's number and its own traffic are part of the edit: a failure anywhere takes
    // all of it back.
    if (!run.BeginUndoableEdit(this)) return;
    const std::vector<PtRefBase> before = list->Items();
    PtHolder<FPoint> point(object->NewCheckedPoint(preferences.get(), p1.get()));
    preferences.reset();
    if (point) SetCoordinates(*point, SegmentMidpoint(Coordinates(*p1), Coordinates(*p2)));
    // The order of the tests is the order of the work: create, store and insert, then store the
    // object. The first failure skips the rest and leads to AbandonEdit, which puts back the list
    // copied above.
    if (!point ||
        !StoreAndInsertBefore(this, run.GetDatabase(), list, point.get(), p2->GetId(), __LINE__) ||
        !FinishObjectChange(object.get()))
        AbandonEdit(run, this, list, before);
}

void FInputObjectView::CmSubdivideSegment() {
    PtHolder<FPolylineObject> object;
    PtHolder<FPoint> p1, p2;
    if (!LoadSelectedSegment("Segment Subdivide Error", object, p1, p2)) return;
    FPointOnDemandLSet* list = object->GetPoints();
    const FEditXYZ a = Coordinates(*p1), b = Coordinates(*p2);
    // Length in space, height included: from (0, 0, 0) to (3, 4, 12) it is 13, not the 5 seen in
    // plan.
    const double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                                    (b.z - a.z) * (b.z - a.z));
    // -1 stands for a value not given. Both go to SubdivisionPoints as the dialog left them.
    int16 count = -1;
    float32 segmentLength = -1.0f;
    // Asked before anything is touched, so cancelling leaves the selection and the object as they
    // were.
    if (RunSubdivideDialog(object.get(), p1.get(), static_cast<float32>(length), count,
                           segmentLength) != IDOK)
        return;
    PtHolder<FPreferences> preferences(GetZORDocument().GetPreferences());
    if (!preferences) return;
    TWaitCursor wait;
    EraseSelection();
    selection_.clear();
    const std::vector<FEditXYZ> points = SubdivisionPoints(a, b, count, segmentLength);
    // With no points to add, the command ends before an undoable edit is begun.
    if (points.empty()) return;
    FZORDocument& run = GetZORDocument();
    if (!run.BeginUndoableEdit(this)) return;
    // Every new point or none: the first failure takes the whole edit back.
    const std::vector<PtRefBase> before = list->Items();
    for (const FEditXYZ& c : points) {
        PtHolder<FPoint> point(object->NewCheckedPoint(preferences.get(), p1.get()));
        if (point) SetCoordinates(*point, c);
        if (!point || !StoreAndInsertBefore(this, run.GetDatabase(), list, point.get(), p2->GetId(),
                                            __LINE__))
            return AbandonEdit(run, this, list, before);
    }
    if (!FinishObjectChange(object.get())) AbandonEdit(run, this, list, before);
}

// Splits an object at the start of the selected segment. A copy of the object takes over the end
// point P2 and all later points, and starts with a new point at P1's coordinates, so the two parts
// still meet there.
void FInputObjectView::CmDivideObject() {
    constexpr const char* kCaption = "Divide Object Error";
    // Without one segment selected the refusal is captioned as the other segment commands'.
    if (selection_.size() != 1) return EditError(25626, "Object Divide Error");
    if (!ConfirmNoPendingEdits(kStrApplyBeforeEditing)) return;
    FScreenEntity* entity = selection_.front();
    if (RefusedKind(entity, true)) return EditError(25634, kCaption);
    PtHolder<FPolylineObject> object;
    FPointOnDemandLSet* list = LoadPointsOf(this, *entity, object);
    if (!list) return;
    int16 st = PtOK;
    // Index of P2, the first point to move. Everything before it stays.
    const long at = PositionOf(list, entity->SecondPointRef().GetId());
    // CheckDivide is asked twice. Refusal 25636 is told here with the segment still selected; any
    // other refusal is told as 25635 further down, after the selection has been cleared.
    if (const uint32 refusal = CheckDivide(list->GetNum(), at); refusal == 25636)
        return EditError(refusal, kCaption);
    PtHolder<FPoint> p1;
    if (st = entity->FirstPointRef().Get(p1.out()); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    EraseSelection();
    selection_.clear();
    if (CheckDivide(list->GetNum(), at) != 0) return EditError(25635, kCaption);
    FZORDocument& run = GetZORDocument();
    PtHolder<FPreferences> preferences(run.GetPreferences());
    if (!preferences) return;
    // The new object's number and traffic and its first point's are part of the edit: a failure
    // anywhere takes all of it back.
    if (!run.BeginUndoableEdit(this)) return;
    const std::vector<PtRefBase> before = list->Items();
    // Called with PtOK when there is no database status to report; the edit is abandoned in either
    // case.
    const auto fail = [&](int16 failed, int line) {
        if (failed != PtOK) ReportDBError(this, failed, kModule, line);
        AbandonEdit(run, this, list, before);
    };
    PtHolder<FPolylineObject> divided(preferences->NewChecked<FPolylineObject>(
        [&] { return object->NewCopy(preferences.get()); }));
    if (!divided || !divided->GetPoints()) return fail(PtOK, __LINE__);
    // P1 cannot be shared by two objects, so the new one gets a point of its own, later given P1's
    // coordinates.
    PtHolder<FPoint> first(divided->NewCheckedPoint(preferences.get(), p1.get()));
    preferences.reset();
    if (!first) return fail(PtOK, __LINE__);
    SetCoordinates(*first, Coordinates(*p1));
    // Drops the point references that came with the copy, leaving the list to the new first point
    // and the points moved below.
    divided->GetPoints()->Clear();
    // An object named "Road" yields a second part named "Road-2".
    divided->SetName(PtString((NameOf(object.get()) + "-2").c_str()));
    PtBase* db = run.GetDatabase();
    st = first->Assign(db);
    if (st == PtOK) st = first->Store();
    if (st == PtOK) st = divided->Assign(db);
    if (st == PtOK) st = divided->GetPoints()->Append(first.get());
    // The object keeps its points up to P1; P2 and the later ones move.
    while (st == PtOK && list->GetNum() > at) {
        // The index stays at the same place because RemoveAt closes the gap. With five points and
        // at = 2, points 2, 3 and 4 move in turn: the object keeps two and the new one ends with
        // four, its copy of P1 included.
        FPoint* p = nullptr;
        if (st = list->Get(p, at, PtSTART); st != PtOK) break;
        st = divided->GetPoints()->Append(p);
        p->Release();
        if (st == PtOK) st = list->RemoveAt(at);
    }
    if (st == PtOK) st = object->Store();
    if (st == PtOK) st = divided->Store();
    if (st != PtOK) return fail(st, __LINE__);
    // The drawing and the other views hear of the split only after both objects are stored, so a
    // failure before this needs no repair there.
    if (theZORKXData) theZORKXData->UpdateObject(object.get(), KX_MODIFY, 1, 1);
    NotifyObject(object.get(), nullptr, vnObjectChanged, 0, 0);
    if (theZORKXData) theZORKXData->UpdateObject(divided.get(), KX_ADD, 1, 1);
    NotifyObject(divided.get(), nullptr, vnObjectCreated, 1, 0);
    SetDirty(1, WarnFor(divided.get()));
    Invalidate();
}

// Joins two objects into a new one copied from the one chosen in the dialog. PlanCombine decides
// which goes first and in which direction each is run through, MovePoints hands the points over,
// and both old objects are then deleted, all in one undoable edit.
void FInputObjectView::CmCombineObjects() {
    constexpr const char* kCombineCaption = "Object Combine Error";
    constexpr const char* kKindCaption = "Combine Objects Error";
    if (selection_.size() != 2) return EditError(25632, kCombineCaption);
    if (!ConfirmNoPendingEdits(kStrApplyBeforeEditing)) return;
    FScreenEntity* ea = selection_.front();
    FScreenEntity* eb = selection_.back();
    if (RefusedKind(ea, true) || RefusedKind(eb, true)) return EditError(25630, kKindCaption);
    if (ea->GetEntityType() != eb->GetEntityType()) return EditError(25631, kKindCaption);
    if (ea->ObjectRef().IsEmpty() || eb->ObjectRef().IsEmpty()) return;
    // Two segments of one object count as one object selected, hence the same message as for a
    // wrong number.
    if (ea->ObjectRef().GetId() == eb->ObjectRef().GetId())
        return EditError(25632, kCombineCaption);
    PtHolder<FPolylineObject> a, b;
    PtHolder<FPoint> a1, a2, b1, b2;
    int16 st = ea->ObjectRef().Get(a.out());
    if (st == PtOK) st = eb->ObjectRef().Get(b.out());
    if (st == PtOK) st = ea->FirstPointRef().Get(a1.out());
    if (st == PtOK) st = ea->SecondPointRef().Get(a2.out());
    if (st == PtOK) st = eb->FirstPointRef().Get(b1.out());
    if (st == PtOK) st = eb->SecondPointRef().Get(b2.out());
    if (st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    FPointOnDemandLSet* la = a->GetPoints();
    FPointOnDemandLSet* lb = b->GetPoints();
    if (!la || !lb) return;
    // Each side is described by its number of points and by the positions and coordinates of the
    // selected segment's two ends.
    const FCombineSide sa{la->GetNum(), PositionOf(la, a1->GetId()), PositionOf(la, a2->GetId()),
                          Coordinates(*a1), Coordinates(*a2)};
    const FCombineSide sb{lb->GetNum(), PositionOf(lb, b1->GetId()), PositionOf(lb, b2->GetId()),
                          Coordinates(*b1), Coordinates(*b2)};
    const FCombinePlan plan = PlanCombine(ea->GetEntityType(), sa, sb);
    if (plan.message) return EditError(plan.message, kCombineCaption);
    // Only Yes goes on; No and Cancel both leave everything as it was.
    if (plan.askHeight && MessageBox(this, ApplicationText(25668), "Warning",
                                     MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    FPolylineObject* chosen = nullptr;
    std::string name;
    // An answer of IDOK without a chosen object is treated like a cancel.
    if (RunCombineDialog(a.get(), b.get(), chosen, name) != IDOK || !chosen) return;
    EraseSelection();
    selection_.clear();
    FZORDocument& run = GetZORDocument();
    if (!run.BeginUndoableEdit(this)) return;
    // A failure after the copy was made (told) takes the edit back as Undo does: the run, both
    // objects' points and the drawing as they were.
    const std::vector<PtRefBase> beforeA = la->Items(), beforeB = lb->Items();
    const auto fail = [&](int16 failed, int line) {
        ReportDBError(this, failed, kModule, line);
        la->Items() = beforeA;
        lb->Items() = beforeB;
        run.UndoEdit(true);
    };
    PtHolder<FPolylineObject> combined;
    {
        // A copy whose number or traffic could not be stored (told) makes no combined object.
        PtHolder<FPreferences> preferences(run.GetPreferences());
        if (preferences)
            combined.reset(preferences->NewChecked<FPolylineObject>(
                [&] { return chosen->NewCopy(preferences.get()); }));
    }
    // Neither point list has been touched yet, so aborting the edit is enough. Later failures go
    // through fail, which also restores both lists.
    if (!combined || !combined->GetPoints()) return run.AbortUndoableEdit(this);
    combined->GetPoints()->Clear();
    combined->SetName(PtString(name.c_str()));
    if (st = combined->Assign(run.GetDatabase()); st != PtOK) return fail(st, __LINE__);
    // The plan's directions belong to the first and second place, not to a and b, so only the
    // objects change places between the two calls.
    st = plan.aFirst ? MovePoints(combined.get(), a.get(), plan.firstDirection, b.get(),
                                  plan.secondDirection)
                     : MovePoints(combined.get(), b.get(), plan.firstDirection, a.get(),
                                  plan.secondDirection);
    if (st != PtOK) return fail(st, __LINE__);
    for (FPolylineObject* old : {a.get(), b.get()}) {
        // Stored with its list already emptied, so the stored object no longer names the points
        // handed to the combined one when it is deleted.
        if (st = old->Store(); st != PtOK) return fail(st, __LINE__);
        if (theZORKXData) theZORKXData->UpdateObject(old, KX_DELETE, 1, 1);
        NotifyObject(old, nullptr, vnObjectDeleted, 0, 0);
        // Segment lists refer to a roadway by its id, so those entries are removed before the
        // roadway itself is deleted.
        if (dynamic_cast<FRoadway*>(old))
            if (st = RemoveRoadwayFromSegmentLists(*run.GetDatabase(), old->GetId()); st != PtOK)
                return fail(st, __LINE__);
        if (st = old->Delete(); st != PtOK) return fail(st, __LINE__);
    }
    if (st = combined->Store(); st != PtOK) return fail(st, __LINE__);
    if (theZORKXData) theZORKXData->UpdateObject(combined.get(), KX_ADD, 1, 1);
    NotifyObject(combined.get(), nullptr, vnObjectCreated, 1, 0);
    SetDirty(1, 1);
    combined.reset();
    // release() takes the pointer out of the holder, so the holder does not let go of the deleted
    // object a second time.
    ReleaseDeleted(this, a.release(), kModule, __LINE__);
    ReleaseDeleted(this, b.release(), kModule, __LINE__);
    Invalidate();
}

// Works through the selection object by object, asking for each. All confirmed deletions share one
// undoable edit.
void FInputObjectView::CmDeleteObjects() {
    if (selection_.empty()) return EditError(25007, "Object Delete Error");
    if (!ConfirmNoPendingEdits(kApplyBeforeDeleting)) return;
    EraseSelection();
    FZORDocument& run = GetZORDocument();
    // The edit is begun at the first Yes, so answering No to everything begins none.
    bool begun = false;
    const auto finish = [this] {
        selection_.clear();
        ViewNotificationStruct payload;
        payload.redraw = 1;
        GetZORDocument().Notify<vnRefresh>(payload);
    };
    while (!selection_.empty()) {
        FScreenEntity* entity = selection_.front();
        // Only the list entry is removed; the entity itself is still used below. Taking it out
        // first means every continue moves on to the next one.
        selection_.erase(selection_.begin());
        // The cut line lives in memory only and goes with its skew view.
        if (IsCutLine(entity)) {
            EditError(25669, "Delete Error");
            continue;
        }
        if (entity->ObjectRef().IsEmpty()) continue;
        const PtObjectId id = entity->ObjectRef().GetId();
        // The object's other selected segments are dropped too, so it is asked about once: three
        // segments of one object and one of another give two questions.
        std::erase_if(selection_,
                      [id](const FScreenEntity* e) { return e->ObjectRef().GetId() == id; });
        PtHolder<FPolylineObject> object;
        if (const int16 st = entity->ObjectRef().Get(object.out()); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            return;
        }
        if (entity->GetEntityType() == kParallelDesign) {
            EditError(25664, "Delete Error");
            continue;
        }
        const int answer = MessageBox(this, Format(ApplicationText(25049), {NameOf(object.get())}),
                                      "Delete VEK Object", MB_YESNOCANCEL | MB_ICONQUESTION);
        // Cancel stops the questions and drops what is left of the selection; objects already
        // confirmed stay deleted.
        if (answer == IDCANCEL) {
            selection_.clear();
            Invalidate();
            return;
        }
        if (answer != IDYES) continue;
        if (!begun) {
            if (!run.BeginUndoableEdit(this)) return;
            begun = true;
        }
        // Announced and taken out of the drawing while the object is still intact, since both
        // calls are given the object itself.
        NotifyObject(object.get(), nullptr, vnObjectDeleted, 0, 0);
        if (theZORKXData) theZORKXData->UpdateObject(object.get(), KX_DELETE, 1, 1);
        if (!object->IsAssigned()) continue;
        if (const int16 st = object->DeleteOwned(); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            return;
        }
        // WarnFor reads the object's type, so this must come before the object is released.
        SetDirty(1, WarnFor(object.get()));
        ReleaseDeleted(this, object.release(), kModule, __LINE__);
    }
    finish();
}

void FInputObjectView::CmDeleteStartPoint() { DeleteSegmentPoint(false); }
void FInputObjectView::CmDeleteEndPoint() { DeleteSegmentPoint(true); }

// Deletes one end point of the selected segment; second chooses the end. The neighbouring points
// are then joined directly, as the list simply closes up.
void FInputObjectView::DeleteSegmentPoint(bool second) {
    if (selection_.size() != 1) return EditError(25626, "Point Delete Error");
    if (!ConfirmNoPendingEdits(kApplyBeforeDeleting)) return;
    FScreenEntity* entity = selection_.front();
    if (IsCutLine(entity)) return EditError(25669, "Delete Error");
    PtHolder<FPolylineObject> object;
    FPointOnDemandLSet* list = LoadPointsOf(this, *entity, object);
    if (!list) return;
    int16 st = PtOK;
    const int16 kind = entity->GetEntityType();
    // These kinds are deleted whole, and so is an object with two points or fewer, because a
    // single remaining point would form no segment.
    if (kind == kEntityReceiver || kind == kParallelReceiver || kind == kParallelSource ||
        kind == kParallelDesign || list->GetNum() <= 2) {
        // Lets go of the object before CmDeleteObjects loads it again through the selection, which
        // is still in place; list must not be used after this. That command asks its own question.
        object.reset();
        return CmDeleteObjects();
    }
    PtHolder<FPoint> point;
    if (st = (second ? entity->SecondPointRef() : entity->FirstPointRef()).Get(point.out());
        st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    const int answer = MessageBox(
        this,
        Format(ApplicationText(25628), {NameOf(object.get()), std::to_string(point->number_)}),
        "Delete Point", MB_YESNOCANCEL | MB_ICONQUESTION);
    EraseSelection();
    selection_.clear();
    // The selection is already cleared here, so No and Cancel deselect the segment as well.
    if (answer != IDYES) {
        Invalidate();
        return;
    }
    FZORDocument& run = GetZORDocument();
    if (!run.BeginUndoableEdit(this)) return;
    // The point leaves the list before it is deleted, so the object does not name a deleted point
    // when FinishObjectChange stores it.
    st = list->Remove(point.get());
    if (st == PtOK) st = point->Delete();
    if (st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    ReleaseDeleted(this, point.release(), kModule, __LINE__);
    FinishObjectChange(object.get());
}

int FInputObjectView::RunSubdivideDialog(FPolylineObject* object, FPoint* first, float32 length,
                                         int16& count, float32& segmentLength) {
    // Reset here too, so that a cancel without a dialog leaves both values marked as not given.
    count = -1;
    segmentLength = -1.0f;
    if (!Dialogs().subdivide) return IDCANCEL;
    return Dialogs().subdivide(this, GetZORDocument(), object, first, length, count, segmentLength);
}

int FInputObjectView::RunCombineDialog(FPolylineObject* a, FPolylineObject* b,
                                       FPolylineObject*& chosen, std::string& name) {
    // Null unless the dialog sets it; CmCombineObjects relies on this to tell that nothing was
    // chosen.
    chosen = nullptr;
    if (!Dialogs().combine) return IDCANCEL;
    return Dialogs().combine(this, a, b, chosen, name);
}

void FInputObjectView::CmUndo() {
    FZORDocument& run = GetZORDocument();
    // Repeats the enabler's test, so the command does nothing when another view owns the last
    // edit.
    if (run.GetUndoOwner() != this) return;
    // Input still going on in this view is ended first, so that it does not run into the revert.
    EndObjectInput(1);
    run.AbortUndoableEdit(this);
    // The revert rebuilds the views: nothing of this one is touched after it.
    run.UndoEdit(true);
}

}  // namespace vek
