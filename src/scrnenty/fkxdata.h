// fkxdata.h — the drawing data of a run or of one view: a drawing-library data
// area with its 30 layers and two dashed line types, the screen entities that
// put the run's objects into its entity list, and the extents of everything
// drawn; with the searches the views use for picking and selection.
//
// The run document owns one, built from all objects when the run opens; the
// plan view draws the same entities through a parasite with layers of its own.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/drawingdata.h"
#include "kxcad/kxentity.h"
#include "platform/db/ptobject.h"
#include "scrnenty/dispstat.h"
#include "scrnenty/scrnenty.h"

namespace vek {

class FZORDocument;
class PtAllSetBase;

class FKXData : public FDrawingData {
public:
    static constexpr int kLayerCount = 30;

    // The view is where changes are drawn at once (null: nowhere); the owner
    // window owns the error boxes.
    FKXData(FZORDocument* document, TWindow* owner, FEntityView* view = nullptr);
    ~FKXData() override;
    FKXData(const FKXData&) = delete;
    FKXData& operator=(const FKXData&) = delete;

    // FDrawingData
    void DefineLayers() override;
    void BuildAll() override;
    bool RebuildObjects(const std::vector<PtObjectId>& ids) override;
    // The entities on the DXF background and contour layers, and the blocks other than the
    // attitude indicator's, move over from the previous drawing data, whose extents then
    // widen these.
    void TakeReadDrawing(FDrawingData& previous) override;

    virtual void BuildAll(FKXPoint& min, FKXPoint& max);
    // KX_ADD builds, KX_MODIFY rebuilds, KX_DELETE removes the entities of one object.
    void UpdateObject(FPolylineObject* object, int16 uflag, int16 onlyIfAbsent,
                      int16 draw) override;
    virtual void DefineLineTypes();
    void SetupLayers(const FDisplayState& state, TWindow* window, int16 uflag);
    int16 DefineLayer(int16 position, int16 uflag, const char* name, int16 flags, int16 colour,
                      const char* linetype);
    void DefineLineType(double dash, double gap, const char* name);
    void BuildAttitudeIndicator();
    void MoveAttitudeIndicator(const KX_PNT_3D& point);
    void AddObjectsOfSet(PtAllSetBase* set);
    void RecomputeExtents();
    // The extents of everything drawn, as an import that knows them better sets them.
    void SetExtents(const FKXPoint& min, const FKXPoint& max) {
        if (min_) *min_ = min;
        if (max_) *max_ = max;
    }

    KX_ENTITY* MakeLineEntity(const KX_PNT_3D& p1, const KX_PNT_3D& p2, int16 colour,
                              const char* layer, const char* linetype, int line);
    KX_ENTITY* MakeTextEntity(const KX_PNT_3D& p, const char* text, int16 colour, const char* layer,
                              const char* linetype, double height, int line);
    KX_ENTITY* MakeInsertEntity(const KX_PNT_3D& p, const char* block, int16 colour,
                                const char* layer, const char* linetype);
    KX_BLOCK_ENT* MakeBlock(const KX_PNT_3D& base, const char* name, const char* layer,
                            LL_LIST_HDR* entities);

    // Searches over the screen entities (device coordinates in the points).
    FScreenEntity* FindNearestEntity(FEntityView* view, const FKXPoint& point,
                                     const FDisplayState& state, float32 tolerance, int16 byCorner,
                                     int16 typeFilter);
    void FindEntitiesInRect(FEntityView* view, FScreenEntityList& result, const FKXPoint& p1,
                            const FKXPoint& p2, const FDisplayState& state, int16 inside,
                            int16 typeFilter);
    void FindEntitiesOfType(FScreenEntityList& result, int16 type);
    static void RemoveEntitiesOfType(FScreenEntityList& list, int16 type);
    void FindEntitiesOfObject(FScreenEntityList& result, const FPolylineObjectOnDemand& object);
    void FindEntityOfObjectPoint(FScreenEntityList& result, const FPolylineObjectOnDemand& object,
                                 const FPointOnDemand& point);
    void FindEntityOfObjectPointId(FScreenEntityList& result, PtObjectId object, PtObjectId point);
    void RemoveEntitiesOfObject(FEntityView* view, FScreenEntityList& list,
                                const FPolylineObjectOnDemand& object);
    static void FlushList(FScreenEntityList& list) { list.clear(); }
    bool AddEntityToList(FScreenEntityList& list, FScreenEntity* entity, int16 onlyIfAbsent);
    // The entity joins the drawing data's own list (the host's, for a parasite).
    bool AddEntity(FScreenEntity* entity, int16 onlyIfAbsent) {
        return AddEntityToList(*entities_, entity, onlyIfAbsent);
    }
    void EraseEntities(FScreenEntityList& list, int16 draw);
    // Does nothing: a view calls it when its printing ends.
    void EndPrinting() {}

    KX_DATA_AREA* GetDataArea() const { return dataArea_; }
    FZORDocument* GetDocument() const { return document_; }
    TWindow* GetOwner() const { return owner_; }
    FEntityView* GetView() const { return view_; }
    void SetView(FEntityView* view) { view_ = view; }
    const FScreenEntityList& Entities() const { return *entities_; }
    const FKXPoint& GetMin() const { return *min_; }
    const FKXPoint& GetMax() const { return *max_; }
    int16 GetLayerPosition(int index) const { return layerPositions_[index]; }
    KX_INSERT_ENT* GetAttitudeInsert() const { return attitude_; }

protected:
    // Makes the screen entities of one segment of an object of the type code.
    virtual FScreenEntity* NewEntity(FPolylineObject* object, const FPointOnDemand& previous,
                                     const FPointOnDemand& current, bool firstSegment);
    // Hands each segment of the object to make, in order, with whether it is the first (an
    // object of one point gives one segment, the point at both ends); make answers false to
    // stop. The walk is reset at the end, and one that ends on a database failure is
    // reported with the module and line.
    template <class Make>
    void WalkSegments(FPolylineObject* object, bool onePoint, const char* module, int line,
                      Make&& make);
    // The entity joins the list; one already there (with onlyIfAbsent) is deleted: false.
    bool Admit(FScreenEntity* entity, int16 onlyIfAbsent);
    // The extents take in the entity; the list's first sets them.
    void TakeInExtents(FScreenEntity* entity);
    // Admits the entity, builds it and takes in its extents.
    void PlaceEntity(FScreenEntity* entity, int16 onlyIfAbsent, int16 draw);
    // The data's own hold on the object it shows (none for null), given back with the data.
    template <class T>
    static PtHolder<T> HoldShown(T* object) {
        if (object) object->Hold();
        return PtHolder<T>(object);
    }
    // After a build: nothing drawn spans 0..640 by 0..480, and no width or no height gets 10.
    void RepairExtents();

    FZORDocument* document_;
    TWindow* owner_;
    FEntityView* view_;
    KX_INSERT_ENT* attitude_ = nullptr;
    int16 layerPositions_[kLayerCount] = {};
    KX_DATA_AREA* dataArea_ = nullptr;
    // Shared with parasites: the host owns them.
    FKXPoint* min_ = nullptr;
    FKXPoint* max_ = nullptr;
    FScreenEntityList* entities_ = nullptr;
    bool ownsShared_ = true;

private:
    friend class FKXDataParasite;
    // Deletes the entities and the lists and extents the host shares with its parasites.
    void DeleteShared();
    // The entity's identity for the only-if-absent test; false when it has none yet.
    static bool KeyOf(const FScreenEntity& entity, std::string& key);
    // Takes the entity out of the lookups (not out of the list).
    void Unindex(FScreenEntity* entity);
    // True when this drawing data shows the run's own entities (it is the run's, or a
    // parasite of it).
    bool ShowsRunEntities() const;
    // The object's entities by the index; null when there is none to ask.
    const std::vector<FScreenEntity*>* EntitiesOf(PtObjectId object) const;
    // Only-if-absent lookups of the host's list: entities by their identity.
    std::unordered_multimap<std::string, FScreenEntity*>* index_ = nullptr;
    // The entities of each object, in list order: an object's update finds its own without
    // walking the whole list.
    std::unordered_map<PtObjectId, std::vector<FScreenEntity*>>* byObject_ = nullptr;
    // The device boxes of the entities in list order, kept while the view's mapping, the
    // list and every entity's corners stay, so that a search reads one array and measures
    // only the entities near enough.
    struct TDeviceBox {
        int32 box[4];
        int16 type;
        bool known;
    };
    // The boxes for the view, made afresh when stale; false when the view keeps nothing.
    bool UpdateDeviceBoxes(FEntityView* view);
    std::vector<TDeviceBox> boxes_;
    FScreenEntityList boxEntities_;  // the list the boxes were made for
    const FEntityView* boxView_ = nullptr;
    uint32 boxStamp_ = 0;
    std::uint64_t boxCorners_ = 0;
};

template <class Make>
void FKXData::WalkSegments(FPolylineObject* object, bool onePoint, const char* module, int line,
                           Make&& make) {
    FPointOnDemand previous, current;
    int16 st = object->GetFirstPointRef(current);
    previous = current;
    if (st == PtOK && !onePoint) st = object->GetNextPointRef(current);
    for (bool first = true; st == PtOK; first = false) {
        if (!make(previous, current, first)) break;
        previous = current;
        st = object->GetNextPointRef(current);
    }
    object->ResetPointWalk();
    if (st != PtOK && st != kEndOfSet) ReportDBError(owner_, st, module, line);
}

// A view's drawing data that shows its host's entities with layers, viewport
// and screen of its own. The host must outlive it.
class FKXDataParasite : public FKXData {
public:
    FKXDataParasite(FEntityView* view, TWindow* owner, FKXData* host);
    ~FKXDataParasite() override;
    void BuildAll(FKXPoint& min, FKXPoint& max) override;
    using FKXData::BuildAll;
    FKXData* GetHost() const { return host_; }

private:
    // The data area takes the host's lists of entities and blocks in place of its own.
    void ShareHostLists();
    FKXData* host_;
    bool sharing_ = false;  // the data area holds the host's lists
};

// Predicates over two screen entities, for list searches.
bool MatchesEntity(const FScreenEntity& a, const FScreenEntity& b);
bool SameObject(const FScreenEntity& a, const FScreenEntity& b);
bool OtherObject(const FScreenEntity& a, const FScreenEntity& b);
bool OtherEntityType(const FScreenEntity& a, const FScreenEntity& b);
bool ConnectsTo(const FScreenEntity& a, const FScreenEntity& b);
bool SharesPoint(const FScreenEntity& a, const FScreenEntity& b);

// "KXCAD Error (%d) at line: %d of %s \n", captioned "KXCAD Error".
void ShowKXCADError(TWindow* owner, int code, const char* module, int line);
void CopyMatrix4x4(const double source[4][4], double target[4][4]);
void TransformFPoint(const KX_MATRIX_3D& matrix, const FKXPoint& point, FKXPoint& result);
// The drawing library paints into the context of the current paint.
void SetKXPaintContext(KX_DATA_AREA* area, gdi::TDC* paintDc);

// Makes every run's drawing data an FKXData (installed with SetDrawingDataMaker).
void InstallKXDrawingData();

}  // namespace vek
