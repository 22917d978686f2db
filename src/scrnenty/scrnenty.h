// scrnenty.h — screen entities: one drawable piece of a noise object (a
// segment between two consecutive points, or a receiver's point) tied to the
// drawing-library entities that show it. The drawing data makes them, keeps
// them in a list and asks them to build and remove their entities, to report
// their extents, to measure their distance to a mouse position, to test a
// selection rectangle, to draw their handles and to cross a section line.
//
// Device positions come from the drawing window through FEntityView, which the
// window implements and tests fake.
#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "kxcad/kxentity.h"
#include "kxcad/kxrecord.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"
#include "platform/gdi/gdi.h"

namespace vek {

class FScreenEntity;
class FSkewSelectObject;

// The picked entities of a view, in the order picked.
using FScreenEntityList = std::vector<FScreenEntity*>;

// The module names the screen entities' boxes give, one a kind of entity.
inline constexpr const char* kBarrenty = "..\\SCRNENTY\\BARRENTY";
inline constexpr const char* kBldgenty = "..\\SCRNENTY\\BLDGENTY";
inline constexpr const char* kEleventy = "..\\SCRNENTY\\ELEVENTY";
inline constexpr const char* kGrndenty = "..\\SCRNENTY\\GRNDENTY";
inline constexpr const char* kLosenty = "..\\SCRNENTY\\LOSENTY";
inline constexpr const char* kRecventy = "..\\SCRNENTY\\RECVENTY";
inline constexpr const char* kRoadenty = "..\\SCRNENTY\\ROADENTY";
inline constexpr const char* kScrnenty = "..\\SCRNENTY\\SCRNENTY";
inline constexpr const char* kSkewenty = "..\\SCRNENTY\\SKEWENTY";
inline constexpr const char* kTreeenty = "..\\SCRNENTY\\TREEENTY";

// Screen-entity types: the object's kind index for 0 to 7 and 10 to 13.
enum : int16 {
    kEntityReceiver = 0,
    kEntityRoadway = 1,
    kEntityBarrier = 2,
    kEntityBuilding = 3,
    kEntityTerrainLine = 4,
    kEntityGroundZone = 5,
    kEntityTreeZone = 6,
    kEntityContourZone = 7,
    kEntityDXF = 8,
    kEntityLineOfSight = 9,
    kEntitySectionLine = -1,
};

// The drawing window, as the screen entities see it.
class FEntityView {
public:
    virtual ~FEntityView() = default;
    // World point to device pixels; false while the window has no viewport.
    virtual bool WorldToDevice(const KX_PNT_3D& point, int32& x, int32& y) = 0;
    bool ProjectPoint(const FPoint& point, int32& x, int32& y);
    // A device context on the client area for drawing at once (null: none), and its return.
    virtual gdi::TDC* GetClientDC() = 0;
    virtual void ReleaseClientDC(gdi::TDC* dc) = 0;
    // The outline of the square (x - 3, y - 3)-(x + 3, y + 3).
    virtual void DrawHandle(int32 x, int32 y, gdi::TDC* dc);
    // Takes the entity's selection mark off the screen before it leaves a list.
    virtual void RemoveSelectionMark(class FScreenEntity* /*entity*/) {}
    // The data area the view draws (its drawing data's), or null.
    virtual KX_DATA_AREA* GetDrawingArea() { return nullptr; }
    // A number that stays the same as long as the view maps world points to the same pixels,
    // for entities to keep their device positions; 0 (the default) keeps nothing.
    virtual uint32 GetMappingStamp() { return 0; }
    // Before a search over all entities: the stamp changes if the mapping did, whatever
    // changed it.
    virtual void CheckMappingStamp() {}
};

// A point of three floats with a number: extents and embedded corner copies.
struct FKXPoint {
    int16 number = 0;
    float32 x = 0, y = 0, z = 0;
};

class FScreenEntity {
public:
    explicit FScreenEntity(int16 type) : entityType_(type) {}
    virtual ~FScreenEntity() = default;
    FScreenEntity(const FScreenEntity&) = delete;
    FScreenEntity& operator=(const FScreenEntity&) = delete;

    int16 GetEntityType() const { return entityType_; }
    const FPointOnDemand& FirstPointRef() const { return firstPoint_; }
    const FPointOnDemand& SecondPointRef() const { return secondPoint_; }
    const FPolylineObjectOnDemand& ObjectRef() const { return object_; }

    virtual bool IsEqual(const FScreenEntity& other) const = 0;
    virtual FScreenEntity& Assign(const FScreenEntity& other) = 0;
    virtual double DistanceToPoint(FEntityView* view, int32 x, int32 y) = 0;
    virtual double DistanceToNearerCorner(FEntityView* view, int32 x, int32 y) = 0;
    // The device box (left, top, right, bottom) that both distances above measure to (to
    // within a pixel), for searches to pass over far entities; false when unknown.
    virtual bool GetDeviceBox(FEntityView*, int32 (&)[4]) { return false; }
    // Counts every change of any entity's corners (and every entity made or gone), so that
    // boxes kept outside the entities know when they are stale.
    static std::uint64_t CornerChanges();
    virtual bool IsInRectangle(FEntityView* view, int32 x1, int32 y1, int32 x2, int32 y2,
                               int16 whole) = 0;
    virtual bool IsOutsideRectangle(FEntityView* view, int32 x1, int32 y1, int32 x2, int32 y2) {
        return IsInRectangle(view, x1, y1, x2, y2, 0);
    }
    // uflag KX_ADD builds and appends the entities, KX_DELETE erases them;
    // KX_MODIFY is refused. With draw they are drawn at once into the view.
    virtual void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) = 0;
    virtual void ExtendExtents(FKXPoint& min, FKXPoint& max) = 0;
    virtual void GetExtents(FKXPoint& min, FKXPoint& max) = 0;
    virtual void DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) = 0;
    virtual void Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) = 0;
    virtual void GetLabelPosition(FEntityView* view, float32& x, float32& y) = 0;
    virtual bool RefersTo(const FScreenEntity& other) const = 0;
    // The crossing with a plan segment, or null; the caller owns the record.
    virtual FSkewSelectObject* IntersectLine(FEntityView* view, KX_LINE_2D segment) = 0;
    virtual double DistanceToCorner1(FEntityView*, int32, int32) { return 0.0; }
    virtual double DistanceToCorner2(FEntityView*, int32, int32) { return 0.0; }

    // Drawing-library entities, not yet in any list; null when out of memory.
    static KX_ENTITY* MakeLineEntity(const KX_PNT_3D& p1, const KX_PNT_3D& p2, int16 colour,
                                     const char* layer, const char* linetype);
    static KX_ENTITY* MakeTextEntity(const KX_PNT_3D& position, const char* text, int16 colour,
                                     const char* layer, const char* linetype, double height,
                                     double obliquing, double rotation);
    static KX_ENTITY* MakeSolidEntity(const KX_PNT_3D& p1, const KX_PNT_3D& p2, int16 colour,
                                      const char* layer, const char* linetype);
    static KX_ENTITY* MakeCircleEntity(const KX_PNT_3D& centre, int16 radius, int16 colour,
                                       const char* layer, const char* linetype);

protected:
    // What visits the drawing-library entities a screen entity keeps, with their list
    // positions.
    using FKeptVisitor = std::function<void(KX_ENTITY*& entity, int32& position)>;
    // Hands every kept entity to the visitor: each kind adds its own to its base's.
    virtual void ForEachKept(const FKeptVisitor& /*visit*/) {}
    // The start of every Update: a KX_MODIFY is refused and a null area does nothing; a
    // KX_DELETE over-draws (with draw) and erases every kept entity. True only for a KX_ADD,
    // which the caller builds.
    bool BeginUpdate(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw,
                     const char* module, int line);
    // True, after the assertion box, for a KX_MODIFY, which no entity takes.
    static bool RefusesModify(int16 uflag, const char* module, int line);
    // Appends an entity to the data area's list; its position, 0 for a null entity.
    static int32 Append(KX_DATA_AREA* area, KX_ENTITY* entity);
    // Appends an entity the entity keeps with its position; one the list does not take is
    // gone, and both are cleared.
    static void Append(KX_DATA_AREA* area, KX_ENTITY*& entity, int32& position);
    // Takes an entity out of the data area's list; both fields are cleared.
    static void Erase(KX_DATA_AREA* area, KX_ENTITY*& entity, int32& position);
    // Draws the entities into a client context of the view (null area: the view's).
    static void DrawNow(FEntityView* view, KX_DATA_AREA* area, KX_ENTITY* const* entities,
                        std::size_t count);
    static void DrawNow(FEntityView* view, KX_DATA_AREA* area,
                        std::initializer_list<KX_ENTITY*> entities) {
        DrawNow(view, area, entities.begin(), entities.size());
    }
    // Over-draws the entities in colour 7 through a client context of the view, as they go.
    static void OverdrawNow(FEntityView* view, KX_DATA_AREA* area, KX_ENTITY* const* entities,
                            std::size_t count);
    static void OverdrawNow(FEntityView* view, KX_DATA_AREA* area,
                            std::initializer_list<KX_ENTITY*> entities) {
        OverdrawNow(view, area, entities.begin(), entities.size());
    }

    int16 entityType_;
    FPointOnDemand firstPoint_;
    FPointOnDemand secondPoint_;
    FPolylineObjectOnDemand object_;
};

// Geometry the entities share.
void ExtendExtentsByPoint(const KX_PNT_3D& point, FKXPoint& min, FKXPoint& max);
double ScreenDistanceToSegment(int32 ax, int32 ay, int32 bx, int32 by, int32 px, int32 py);
bool PointInRect2D(const KX_PNT_2D& point, const KX_RECT_2D& rect);
bool PointInBox3D(const KX_PNT_3D& point, const KX_RECT_3D& box);
// The drawing library draws into this context from now on.
void SetKXDeviceContext(KX_DATA_AREA* area, gdi::TDC* dc);
// The box for a broken internal condition of a module; the caller refuses the call.
void ScreenEntityAssertion(const char* condition, const char* module, int line);
KX_PNT_3D ToKX(const FPoint& point);
// Loads the object the reference names as a T (held: the caller releases it); null, after the
// database box, when it cannot be loaded or is of another class. The status says why.
template <class T>
T* LoadObjectAs(const FPolylineObjectOnDemand& ref, TWindow* owner, const char* module, int line,
                int16* status = nullptr);
// Where s falls on the half-open span from s1 (included) to s2 (excluded), either way round,
// as the fraction t from s1; a span shorter than 1e-7 answers 1. False outside the span.
bool FractionOnSpan(double s1, double s2, double s, double& t);

// The base of every entity that shows a segment of an object.
class FZORObjectScreenEntity : public FScreenEntity {
public:
    explicit FZORObjectScreenEntity(int16 type) : FScreenEntity(type) { ForgetDeviceCorners(); }
    FZORObjectScreenEntity(int16 type, const FPointOnDemand& first, const FPointOnDemand& second,
                           FPolylineObject* object);
    ~FZORObjectScreenEntity() override { ForgetDeviceCorners(); }

    bool IsEqual(const FScreenEntity& other) const override;
    FScreenEntity& Assign(const FScreenEntity& other) override;
    double DistanceToPoint(FEntityView* view, int32 x, int32 y) override;
    double DistanceToNearerCorner(FEntityView* view, int32 x, int32 y) override;
    bool GetDeviceBox(FEntityView* view, int32 (&box)[4]) override;
    bool IsInRectangle(FEntityView* view, int32 x1, int32 y1, int32 x2, int32 y2,
                       int16 whole) override;
    void ExtendExtents(FKXPoint& min, FKXPoint& max) override;
    void GetExtents(FKXPoint& min, FKXPoint& max) override;
    void DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    void Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    void GetLabelPosition(FEntityView* view, float32& x, float32& y) override;
    bool RefersTo(const FScreenEntity& other) const override;
    FSkewSelectObject* IntersectLine(FEntityView* view, KX_LINE_2D segment) override;
    double DistanceToCorner1(FEntityView* view, int32 x, int32 y) override;
    double DistanceToCorner2(FEntityView* view, int32 x, int32 y) override;
    // The corners the entity is drawn, picked and measured at: its plan corners unless a
    // view draws it in another plane.
    virtual KX_PNT_3D Corner1() const { return corner1_; }
    virtual KX_PNT_3D Corner2() const { return corner2_; }
    // The device x lies under the segment: from the smaller device x (included) to the
    // larger (excluded).
    bool ContainsScreenX(FEntityView* view, int32 x, int32 y);

    KX_ENTITY* GetMainEntity() const { return main_; }
    KX_ENTITY* GetNameLabel() const { return nameLabel_; }
    KX_ENTITY* GetNumberLabel() const { return numberLabel_; }

protected:
    void ForEachKept(const FKeptVisitor& visit) override;
    // Builds (KX_ADD) or removes (KX_DELETE) the main line and the first point's labels.
    void UpdateSegmentEntities(FEntityView* view, KX_DATA_AREA* area, int16 colour,
                               const char* lineLayer, const char* nameLayer,
                               const char* numberLayer, const char* linetype, int16 uflag,
                               int16 draw, const char* module);
    // Loads the two points; false (reported, nothing loaded) on a database failure.
    bool LoadPoints(FPoint*& first, FPoint*& second, const char* module, int line);
    // Loads the entity's object as a T; null, reported, when it fails or is of another class.
    template <class T>
    T* LoadOwner(const char* module, int line) const;
    // Loads the two points once the entity's object is found to load as a T; false (reported,
    // nothing loaded) when either fails.
    template <class T>
    bool LoadPointsOf(FPoint*& first, FPoint*& second, const char* module, int line) {
        if (!LoadPoints(first, second, module, line)) return false;
        if (T* owner = LoadOwner<T>(module, line)) {
            owner->Release();
            return true;
        }
        first->Release();
        second->Release();
        first = second = nullptr;
        return false;
    }
    // Loads the two points into the corners (elevations scaled), which the device positions
    // kept no longer match; the points stay loaded for the caller, or are released by the
    // second form. False (reported, nothing changed) on a database failure.
    bool LoadCorners(FPoint*& first, FPoint*& second, const char* module, int line);
    bool LoadCorners(const char* module, int line);
    // A point's: its point into both corners (elevation scaled), as LoadCorners does a segment's.
    bool LoadPointCorners(const char* module, int line);
    // A point's handle: a tick halfWidth either side of the first corner, then the view's.
    void DrawPointHandle(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc, int32 halfWidth);
    // A point's labels beside the anchor: its name (when it has one) 1 across and 2 up, its
    // number 1 across and 12 down, in text 10 high.
    void AddPointLabels(KX_DATA_AREA* area, const KX_PNT_3D& anchor, const PtString& name,
                        int number, int16 colour, const char* nameLayer, const char* numberLayer,
                        const char* linetype);
    // The labels of a point of the entity's: its own name and number.
    void AddPointLabels(KX_DATA_AREA* area, const KX_PNT_3D& anchor, const FPoint& point,
                        int16 colour, const char* nameLayer, const char* numberLayer,
                        const char* linetype);
    // A drawing-library entity the screen entity keeps, with its list position.
    struct FKept {
        KX_ENTITY*& entity;
        int32& position;
    };
    // The outline a segment raises: the lines up from the corners to top1 and top2 and the
    // line across the tops, all three made before any is appended.
    void AddRaisedLines(KX_DATA_AREA* area, const KX_PNT_3D& top1, const KX_PNT_3D& top2,
                        int16 colour, const char* layer, const char* linetype, FKept up1, FKept up2,
                        FKept across);
    bool DevicePosition(FEntityView* view, const KX_PNT_3D& p, int32& x, int32& y) const;
    // A line from a to b in device units through the context; nothing without a context or a
    // viewport.
    void DrawDeviceLine(FEntityView* view, gdi::TDC* dc, const KX_PNT_3D& a,
                        const KX_PNT_3D& b) const;
    // The device positions of the two corners, kept while the view's mapping stamp stays;
    // false (all 0) while the view has no viewport.
    bool DeviceCorners(FEntityView* view, int32& ax, int32& ay, int32& bx, int32& by) const;
    // The corners moved: their kept device positions are stale.
    void ForgetDeviceCorners();
    // The corner whose device x lies within 4 pixels of x (the first when both do), or null.
    const FPointOnDemand* CornerAtScreenX(FEntityView* view, int32 x) const;

    int32 namePos_ = 0, numberPos_ = 0, mainPos_ = 0;
    KX_ENTITY* nameLabel_ = nullptr;
    KX_ENTITY* numberLabel_ = nullptr;
    KX_ENTITY* main_ = nullptr;
    KX_PNT_3D corner1_, corner2_;
    // What every elevation is multiplied by: a design's elevation view exaggerates them.
    double zScale_ = 1.0;

private:
    mutable const FEntityView* cachedView_ = nullptr;
    mutable uint32 cachedStamp_ = 0;
    mutable int32 cachedCorners_[4] = {0, 0, 0, 0};
};

// The record of a segment crossing a section line.
class FSkewSelectObject {
public:
    FSkewSelectObject() = default;
    FSkewSelectObject(const FPointOnDemand& first, const FPointOnDemand& second,
                      const FPolylineObjectOnDemand& object, const FKXPoint& crossing);
    FSkewSelectObject(const FScreenEntity& entity, const FKXPoint& crossing);
    bool IsEqual(const FSkewSelectObject& other) const;

    FPointOnDemand firstPoint;
    FPointOnDemand secondPoint;
    FPolylineObjectOnDemand object;
    FKXPoint crossing;
};

template <class T>
T* LoadObjectAs(const FPolylineObjectOnDemand& ref, TWindow* owner, const char* module, int line,
                int16* status) {
    FPolylineObject* object = nullptr;
    int16 st = ref.Get(object);
    if (st == PtOK && !dynamic_cast<T*>(object)) {
        object->Release();
        st = PtErrWrongClass;
    }
    if (status) *status = st;
    if (st != PtOK) {
        ReportDBError(owner, st, module, line);
        return nullptr;
    }
    return dynamic_cast<T*>(object);
}

template <class T>
T* FZORObjectScreenEntity::LoadOwner(const char* module, int line) const {
    return LoadObjectAs<T>(object_, nullptr, module, line);
}

}  // namespace vek
