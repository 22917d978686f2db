// dragpt.h — what a point drag holds: the points of each object taken into it
// (the ones that move and their fixed neighbours, whose segments stretch), and
// the identities of the selected segments, which outlive the rebuild of their
// screen entities after the drop.
#pragma once
#include <memory>
#include <vector>

#include "scrnenty/fkxdata.h"
#include "scrnenty/scrnenty.h"

namespace vek {

// One point of a drag. A fixed neighbour of a closed object may carry -1 or the
// point count as its index, so that the item's order follows the outline.
struct FDragPoint {
    FDragPoint(const FPointOnDemand& point, int16 index, int16 neighbour);

    int16 m_nIndex = 0;
    FPointOnDemand m_pPoint;
    int16 m_bNeighbour = 0;
    int16 m_bStays = 1;       // 0 when the point moves with the drag
    double m_x = 0, m_y = 0;  // where the point was when the drag began
    double m_z = 0;
};

// The drag points of one object, in ascending index order.
class FDragItem {
public:
    explicit FDragItem(const FPolylineObjectOnDemand& object);

    FDragPoint* FindPoint(const FPointOnDemand& point);
    FDragPoint* FindIndex(int16 index);
    int16 WrapIndex(int16 index) const;
    void ReleasePoint(const FPointOnDemand& point);
    int16 HasIndex(int16 index) const;
    // A reference to the object's point at that position; false outside the list.
    bool MakeDragPoint(int16 index, FPointOnDemand& point) const;
    int16 IndexOfPoint(const FPointOnDemand& point) const;
    void AddPoint(const FPointOnDemand& point, int16 index);
    void AddNeighbour(int16 index);
    // Moves and stores every moving point of the object; elevations stay.
    void Offset(double dx, double dy);

    const FPolylineObjectOnDemand& Object() const { return m_pObject; }
    const std::vector<std::unique_ptr<FDragPoint>>& Points() const { return points_; }
    int16 PointCount() const { return m_nPoints; }
    int16 IsClosed() const { return m_bClosed; }

private:
    FDragPoint* Insert(std::unique_ptr<FDragPoint> point);

    FPolylineObjectOnDemand m_pObject;
    int16 m_nPoints = 0;
    int16 m_bClosed = 0;
    std::vector<std::unique_ptr<FDragPoint>> points_;
};

// One item per object that takes part in the drag.
class FDragList {
public:
    FDragItem* FindItem(const FPolylineObjectOnDemand& object);
    // The point moves; its neighbours enter as fixed points.
    void AddEntityPoint(const FScreenEntity& entity, const FPointOnDemand& point);
    // Both ends of every entity move.
    void AddEntities(const FScreenEntityList& entities);
    void Offset(double dx, double dy);
    void Flush() { items_.clear(); }

    bool IsEmpty() const { return items_.empty(); }
    const std::vector<std::unique_ptr<FDragItem>>& Items() const { return items_; }

private:
    std::vector<std::unique_ptr<FDragItem>> items_;
};

// The identity of one selected segment: its object and its first point.
struct FSegStoreElement {
    PtObjectId m_objectId = kNoObject;
    PtObjectId m_pointId = kNoObject;
};

class FScreenSegStore {
public:
    explicit FScreenSegStore(const FScreenEntityList& entities);
    // The list becomes the drawing data's entities of the stored segments.
    void FindEntities(FKXData& data, FScreenEntityList& entities) const;
    std::size_t Size() const { return elements_.size(); }

private:
    std::vector<FSegStoreElement> elements_;
};

// Takes the drag's points: one vertex when the press is within 5 pixels of
// exactly one end of the entity, otherwise every point of the selection.
void StartDrag(FEntityView* view, const FScreenEntityList& selection, int32 x, int32 y,
               FScreenEntity& entity, FDragList& list);
// The segments touching a moving point, with the moving points shifted by
// (current - anchor) device units, in the inverting mode: drawing the same
// lines twice restores the screen.
void DrawDragLines(FEntityView* view, gdi::TDC& dc, const FDragList& list, int32 anchorX,
                   int32 anchorY, int32 currentX, int32 currentY);

}  // namespace vek
