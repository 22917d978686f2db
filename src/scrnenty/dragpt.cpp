/*
 * Turns a press on a screen entity into a set of drag points, draws their stretched segments while
 * the drag lasts, and shifts the stored points. StartDrag fills an FDragList, which keeps one
 * FDragItem per object; an item holds the moving points and the fixed neighbours their segments
 * run to. DrawDragLines works from coordinates copied when the points were taken, whereas Offset
 * loads the points afresh and stores them. FScreenSegStore remembers segments by identity, so that
 * a selection can be found again among new screen entities.
 */
#include "scrnenty/dragpt.h"

#include <algorithm>

namespace vek {

namespace {

// Loads the object for the length of a scope.
struct LoadedObject {
    explicit LoadedObject(const FPolylineObjectOnDemand& ref) {
        if (ref.Get(object) != PtOK) object = nullptr;
    }
    ~LoadedObject() {
        if (object) object->Release();
    }
    LoadedObject(const LoadedObject&) = delete;
    LoadedObject& operator=(const LoadedObject&) = delete;
    FPolylineObject* object = nullptr;
};

bool SamePoint(const FPointOnDemand& a, const FPointOnDemand& b) {
    return !a.IsEmpty() && a.GetId() == b.GetId();
}

}  // namespace

FDragPoint::FDragPoint(const FPointOnDemand& point, int16 index, int16 neighbour)
    : m_nIndex(index), m_pPoint(point), m_bNeighbour(neighbour) {
    FPoint* p = nullptr;
    // Copied now, so that redrawing during the drag needs no load and still starts from the old
    // position. An unreadable point leaves the coordinates at 0.
    if (m_pPoint.Get(p) == PtOK) {
        m_x = p->x_.Value();
        m_y = p->y_.Value();
        p->Release();
    }
}

FDragItem::FDragItem(const FPolylineObjectOnDemand& object) : m_pObject(object) {
    LoadedObject loaded(m_pObject);
    // An object that can't be loaded keeps a point count of 0, so AddNeighbour, MakeDragPoint and
    // Offset turn down every index.
    if (!loaded.object) return;
    if (FPointOnDemandLSet* points = loaded.object->GetPoints())
        m_nPoints = static_cast<int16>(points->GetNum());
    m_bClosed = loaded.object->IsClosed();
}

FDragPoint* FDragItem::FindPoint(const FPointOnDemand& point) {
    for (auto& p : points_)
        if (SamePoint(p->m_pPoint, point)) return p.get();
    return nullptr;
}

FDragPoint* FDragItem::FindIndex(int16 index) {
    for (auto& p : points_)
        if (p->m_nIndex == index) return p.get();
    return nullptr;
}

// In a closed outline of 5 points, -1 becomes 4 and 5 becomes 0. One turn is enough, as
// AddEntityPoint goes at most one step past either end; an open outline leaves such an index for
// AddNeighbour to drop.
int16 FDragItem::WrapIndex(int16 index) const {
    if (!m_bClosed) return index;
    if (index < 0) return static_cast<int16>(index + m_nPoints);
    if (index >= m_nPoints) return static_cast<int16>(index - m_nPoints);
    return index;
}

void FDragItem::ReleasePoint(const FPointOnDemand& point) {
    for (auto& p : points_)
        if (SamePoint(p->m_pPoint, point)) p->m_bStays = 0;
}

// Gives 1 if the vertex already moves; a fixed point gives 0, like an absent one. With 4 points
// and index 3 the search starts at -1, and a point at 0 raises it to 3, so it relies on the
// ascending order.
int16 FDragItem::HasIndex(int16 index) const {
    // Indices n apart name one vertex of a closed outline: the first drag point
    // met at any of them decides.
    int32 wanted = index - m_nPoints;
    for (const auto& p : points_) {
        if (p->m_nIndex > wanted) wanted += m_nPoints;
        if (p->m_nIndex == wanted) return p->m_bStays ? 0 : 1;
    }
    return 0;
}

bool FDragItem::MakeDragPoint(int16 index, FPointOnDemand& point) const {
    if (index < 0 || index >= m_nPoints) return false;
    LoadedObject loaded(m_pObject);
    if (!loaded.object) return false;
    FPointOnDemandLSet* points = loaded.object->GetPoints();
    const PtRefBase* at = points ? points->At(index) : nullptr;
    if (!at || at->IsEmpty()) return false;
    static_cast<PtRefBase&>(point) = *at;
    return true;
}

int16 FDragItem::IndexOfPoint(const FPointOnDemand& point) const {
    LoadedObject loaded(m_pObject);
    if (!loaded.object) return -1;
    FPointOnDemandLSet* points = loaded.object->GetPoints();
    if (!points) return -1;
    for (long i = 0; i < points->GetNum(); ++i) {
        const PtRefBase* at = points->At(i);
        if (at && at->GetId() == point.GetId()) return static_cast<int16>(i);
    }
    return -1;
}

FDragPoint* FDragItem::Insert(std::unique_ptr<FDragPoint> point) {
    // Stopping at the first index not below the new one keeps the order that HasIndex and
    // DrawDragLines depend on.
    const auto at = std::find_if(points_.begin(), points_.end(),
                                 [&](const auto& p) { return p->m_nIndex >= point->m_nIndex; });
    return points_.insert(at, std::move(point))->get();
}

// Makes the point move. If it is known so far just as a neighbour at -1 or at the point count, it
// also gets an entry at its true index, because Offset skips entries outside the list.
// ReleasePoint then frees both entries, so both ends of the outline follow in the picture.
void FDragItem::AddPoint(const FPointOnDemand& point, int16 index) {
    FDragPoint* taken = FindPoint(point);
    if (!taken || !FindIndex(index))
        taken = Insert(std::make_unique<FDragPoint>(point, index, int16{0}));
    ReleasePoint(point);
    if (taken->m_bNeighbour) {
        taken->m_pPoint = point;
        taken->m_bNeighbour = 0;
    }
}

void FDragItem::AddNeighbour(int16 index) {
    const int16 wrapped = WrapIndex(index);
    if (wrapped < 0 || wrapped >= m_nPoints) return;
    // A vertex that already moves has brought in its own neighbours. Entering it again at -1 or at
    // the count would draw the closing segment twice, which the inverting mode wipes out.
    if (HasIndex(wrapped) || FindIndex(index)) return;
    FPointOnDemand point;
    if (!MakeDragPoint(wrapped, point)) return;
    Insert(std::make_unique<FDragPoint>(point, index, int16{1}));
}

void FDragItem::Offset(double dx, double dy) {
    for (const auto& p : points_) {
        // An entry at -1 or at the point count repeats a vertex that has its own entry inside the
        // list; moving both would shift that vertex twice.
        if (p->m_bStays || p->m_nIndex < 0 || p->m_nIndex >= m_nPoints) continue;
        FPoint* point = nullptr;
        if (p->m_pPoint.Get(point) != PtOK) continue;
        point->x_.SetValue(point->x_.Value() + static_cast<float32>(dx));
        point->y_.SetValue(point->y_.Value() + static_cast<float32>(dy));
        point->Store(PtDEEP);
        point->Release();
    }
}

FDragItem* FDragList::FindItem(const FPolylineObjectOnDemand& object) {
    for (auto& item : items_)
        if (item->Object().GetId() == object.GetId()) return item.get();
    return nullptr;
}

void FDragList::AddEntityPoint(const FScreenEntity& entity, const FPointOnDemand& point) {
    if (entity.ObjectRef().IsEmpty() || point.IsEmpty()) return;
    FDragItem* item = FindItem(entity.ObjectRef());
    if (!item) {
        items_.push_back(std::make_unique<FDragItem>(entity.ObjectRef()));
        item = items_.back().get();
    }
    const int16 c = item->IndexOfPoint(point);
    if (c < 0) return;
    item->AddNeighbour(static_cast<int16>(c - 1));
    item->AddPoint(point, c);
    item->AddNeighbour(static_cast<int16>(c + 1));
}

void FDragList::AddEntities(const FScreenEntityList& entities) {
    for (const FScreenEntity* entity : entities) {
        AddEntityPoint(*entity, entity->FirstPointRef());
        AddEntityPoint(*entity, entity->SecondPointRef());
    }
}

void FDragList::Offset(double dx, double dy) {
    for (auto& item : items_) item->Offset(dx, dy);
}

FScreenSegStore::FScreenSegStore(const FScreenEntityList& entities) {
    for (const FScreenEntity* entity : entities)
        if (!entity->ObjectRef().IsEmpty() && !entity->FirstPointRef().IsEmpty())
            elements_.push_back({entity->ObjectRef().GetId(), entity->FirstPointRef().GetId()});
}

void FScreenSegStore::FindEntities(FKXData& data, FScreenEntityList& entities) const {
    entities.clear();
    for (const FSegStoreElement& element : elements_)
        data.FindEntityOfObjectPointId(entities, element.m_objectId, element.m_pointId);
}

void StartDrag(FEntityView* view, const FScreenEntityList& selection, int32 x, int32 y,
               FScreenEntity& entity, FDragList& list) {
    list.Flush();
    // A segment 4 pixels long pressed in its middle is 2 pixels from both ends, so neither is
    // singled out and the whole selection is dragged.
    const bool nearFirst = entity.DistanceToCorner1(view, x, y) < 5.0;
    const bool nearSecond = entity.DistanceToCorner2(view, x, y) < 5.0;
    if (nearFirst != nearSecond)
        list.AddEntityPoint(entity, nearFirst ? entity.FirstPointRef() : entity.SecondPointRef());
    else
        list.AddEntities(selection);
}

void DrawDragLines(FEntityView* view, gdi::TDC& dc, const FDragList& list, int32 anchorX,
                   int32 anchorY, int32 currentX, int32 currentY) {
    const int previous = dc.SetROP2(gdi::R2_NOT);
    for (const auto& item : list.Items()) {
        bool first = true;
        bool previousStays = true;
        for (const auto& p : item->Points()) {
            int32 x = 0, y = 0;
            if (!view->WorldToDevice({p->m_x, p->m_y, p->m_z}, x, y)) continue;
            if (!p->m_bStays) {
                x += currentX - anchorX;
                y += currentY - anchorY;
            }
            // Two fixed points in a row have no stretched segment between them, so the pen jumps.
            // With points 1 and 5 moving, the entries 0, 1, 2, 4, 5, 6 draw 0-1-2 and 4-5-6 and
            // leave out 2-4.
            if (first || (previousStays && p->m_bStays))
                dc.MoveTo(x, y);
            else
                dc.LineTo(x, y);
            first = false;
            previousStays = p->m_bStays != 0;
        }
    }
    if (previous) dc.SetROP2(previous);
}

}  // namespace vek
