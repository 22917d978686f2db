/*
 * Builds and keeps the KXCAD drawing of a document: its layers, line types, attitude indicator and
 * one screen entity per drawn segment. An object's segments pass through NewEntity, Admit and the
 * entity's own Update into the data area, and then widen the extents. The entity list owns the
 * entities, while two indexes, by segment key and by object, hold borrowed pointers and must
 * change together with it. The find methods search that list for picking and selection. A parasite
 * draws in another window from its host's entities, extents and drawing lists, so the host must
 * outlive its use.
 */
#include "scrnenty/fkxdata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "document/zordoc.h"
#include "kxcad/kxgeom3d.h"
#include "kxdraw/kxdraw.h"
#include "kxdraw/kxscreen.h"
#include "nobject/tldesign.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"
#include "platform/db/setwalk.h"
#include "scrnenty/pbarenty.h"
#include "scrnenty/planenty.h"

namespace vek {

namespace {
constexpr const char* kModule = "FKXDATA";
// Start value of the minimum, above any expected coordinate. While the maximum is still 0, it also
// lets RepairExtents see that nothing was drawn.
constexpr float32 kFarAway = 9.0e9f;
constexpr uint32 kNoCadMemory = 25033;  // "Cant Allocate CAD Memory for this Window."

// The layers by their stored positions, with the display switch that shows each.
struct LayerDef {
    const char* name;
    int16 colour;
    FDisplayState::Flag flag;
};
// A row's position is its identity: layerPositions_ and kSetupOrder use the same index, and
// OnReadLayer picks rows 9 and 10 by number. Moving a row means changing those places as well.
constexpr LayerDef kLayers[FKXData::kLayerCount] = {
    {"Recv", 0, FDisplayState::kReceivers},
    {"GZ", 0, FDisplayState::kGroundZones},
    {"TZ", 3, FDisplayState::kTreeZones},
    {"EL", 3, FDisplayState::kTerrainLines},
    {"Bldng", 1, FDisplayState::kBuildingRows},
    {"Brrr", 1, FDisplayState::kBarriers},
    {"Road", 0, FDisplayState::kRoadways},
    {"Contr", 6, FDisplayState::kContourZones},
    {"DXF", 0, FDisplayState::kDXFObjects},
    {"Contr DXF", 0, FDisplayState::kContours},
    {"DXF W", 256, FDisplayState::kDXFBackground},
    {"Attitude", 0, FDisplayState::kAttitude},
    {"Recv T", 0, FDisplayState::kReceiverText},
    {"GZ T", 0, FDisplayState::kGroundZoneText},
    {"TZ T", 3, FDisplayState::kTreeZoneText},
    {"EL T", 3, FDisplayState::kTerrainLineText},
    {"Bldng T", 1, FDisplayState::kBuildingRowText},
    {"Brrr T", 1, FDisplayState::kBarrierText},
    {"Road T", 0, FDisplayState::kRoadwayText},
    {"Contr T", 6, FDisplayState::kContourZoneText},
    {"DXF T", 0, FDisplayState::kDXFText},
    {"Recv N", 0, FDisplayState::kReceiverPointNumbers},
    {"GZ N", 0, FDisplayState::kGroundZonePointNumbers},
    {"TZ N", 3, FDisplayState::kTreeZonePointNumbers},
    {"EL N", 3, FDisplayState::kTerrainLinePointNumbers},
    {"Bldng N", 1, FDisplayState::kBuildingRowPointNumbers},
    {"Brrr N", 1, FDisplayState::kBarrierPointNumbers},
    {"Road N", 0, FDisplayState::kRoadwayPointNumbers},
    {"Contr N", 6, FDisplayState::kContourZonePointNumbers},
    {"DXF N", 0, FDisplayState::kDXFPointNumbers},
};
// The order in which SetupLayers defines them: objects, then names, then numbers.
constexpr int kSetupOrder[FKXData::kLayerCount] = {
    0,  1,  3,  4,  5,  6,  2,  7,  8,  10, 11, 9,  12, 13, 15,
    16, 17, 18, 14, 19, 20, 21, 22, 24, 25, 26, 27, 23, 28, 29,
};

}  // namespace

// ---- construction --------------------------------------------------------------------------

FKXData::FKXData(FZORDocument* document, TWindow* owner, FEntityView* view)
    : document_(document), owner_(owner), view_(view) {
    // The containers and extents live behind plain pointers so that a parasite can drop its own
    // and point at its host's.
    entities_ = new FScreenEntityList;
    index_ = new std::unordered_multimap<std::string, FScreenEntity*>;
    byObject_ = new std::unordered_map<PtObjectId, std::vector<FScreenEntity*>>;
    min_ = new FKXPoint{0, kFarAway, kFarAway, kFarAway};
    max_ = new FKXPoint{};
    dataArea_ = KX_CREATE_DATA_AREA();
    // A data area without its screen globals is given back at once, so the rest of the class has a
    // single test to make: whether dataArea_ is null.
    if (dataArea_ && !KX_CREATE_SCRN_GLB(dataArea_)) {
        KX_PURGE_DATA_AREA(dataArea_);
        dataArea_ = nullptr;
    }
    // Without a data area every operation does nothing.
    if (!dataArea_) MessageBox(nullptr, ApplicationText(kNoCadMemory), "KXCAD Memory Error", MB_OK);
}

// A parasite's destructor has run by now and taken the host's lists out of the data area, so the
// purge frees nothing that belongs to the host.
FKXData::~FKXData() {
    if (ownsShared_) DeleteShared();
    if (dataArea_) KX_PURGE_DATA_AREA(dataArea_);
}

// Frees the entities before the list that owns them; the two indexes merely point at them. The
// members are left dangling, so whoever calls this outside the destructor must assign new ones
// right away.
void FKXData::DeleteShared() {
    for (FScreenEntity* entity : *entities_) delete entity;
    delete entities_;
    delete index_;
    delete byObject_;
    delete min_;
    delete max_;
}

void FKXData::DefineLayers() {
    // A default display state decides which layers start switched on.
    const FDisplayState none;
    SetupLayers(none, owner_, KX_ADD);
}

void FKXData::BuildAll() {
    FKXPoint min, max;
    BuildAll(min, max);
}

// Replaces the entities of the given objects without building the whole drawing again. False means
// the job was refused or broke off part way, with earlier objects already rebuilt, so the caller
// can't treat the drawing as up to date. The extents can grow here but don't shrink;
// RecomputeExtents does that.
bool FKXData::RebuildObjects(const std::vector<PtObjectId>& ids) {
    if (!dataArea_ || !document_ || !document_->GetDatabase() || !ownsShared_) return false;
    PtBase* db = document_->GetDatabase();
    for (const PtObjectId id : ids) {
        const auto* own = EntitiesOf(id);
        // Null means the lookup can't be made at all. An object without entities gives an empty
        // list instead, and goes on to be loaded and added.
        if (!own) return false;
        // A copy is needed, because EraseEntities calls Unindex, which shrinks the object's own
        // vector and may remove it while the loop is still running.
        FScreenEntityList old(*own);
        EraseEntities(old, 0);
        PtObject* object = nullptr;
        const int16 st = db->Load(id, object);
        if (st == PtErrNotFound) continue;  // it came with the edit and went with it
        if (st != PtOK) return false;
        // An object the edit made stays in memory while held, but the run no longer has it.
        if (object->IsStored() && !object->IsDeleted())
            if (auto* polyline = dynamic_cast<FPolylineObject*>(object))
                UpdateObject(polyline, KX_ADD, 1, 0);
        object->Release();
    }
    return true;
}

namespace {
// Moves the items whose data the test picks from one list to the end of the other.
template <class Picks>
bool MoveItems(LL_LIST_HDR* from, LL_LIST_HDR* to, Picks picks) {
    if (!from || !to) return false;
    bool moved = false;
    for (LL_LIST_ITEM* item = from->head; item;) {
        // Taken before the deletion, which leaves the item unusable.
        LL_LIST_ITEM* next = item->next;
        if (item->data && picks(item->data)) {
            const int16 type = item->dataType;
            // The deletion below works on the list's current item, so that has to be set to this
            // one first.
            from->current = item;
            void* data = LL_DELETE_LIST_ITEM(from, LL_CURRENT, LL_HEAD);
            // Without room for it in the new list it stays in the old one, and goes with it.
            if (data && !LL_ADD_LIST_ITEM(to, LL_TAIL, data, type)) {
                LL_ADD_LIST_ITEM(from, LL_TAIL, data, type);
                return moved;
            }
            moved = moved || data;
        }
        item = next;
    }
    return moved;
}

// Picks entities by layer name. Those on other layers, or with no layer, stay behind, as the new
// drawing makes its own from the document's objects.
bool OnReadLayer(const void* data) {
    const char* layer = static_cast<const KX_ENTITY*>(data)->layer;
    return layer && (std::strcmp(layer, kLayers[10].name) == 0 ||  // "DXF W"
                     std::strcmp(layer, kLayers[9].name) == 0);    // "Contr DXF"
}
}  // namespace

// Takes over the entities and blocks that can't be rebuilt from the document's objects. They are
// moved and not copied, so the previous drawing no longer has them afterwards and nothing is freed
// twice.
void FKXData::TakeReadDrawing(FDrawingData& previous) {
    auto* old = dynamic_cast<FKXData*>(&previous);
    if (!old || old == this || !dataArea_ || !old->dataArea_) return;
    const bool entities = MoveItems(old->dataArea_->entities, dataArea_->entities, OnReadLayer);
    // The attitude indicator's block is left out because BuildAttitudeIndicator makes one for each
    // drawing. A block without a name is moved.
    const bool blocks = MoveItems(old->dataArea_->blocks, dataArea_->blocks, [](const void* data) {
        const char* name = static_cast<const KX_BLOCK_ENT*>(data)->name;
        return !name || std::strcmp(name, "AttitudeIndicator") != 0;
    });
    // The extents are merged when something was moved, since the moved items have no screen entity
    // here that could widen them. The old extents count in full, not just the part covered by
    // those items.
    if (!(entities || blocks) || !min_ || !max_ || !old->min_ || !old->max_) return;
    min_->x = std::min(min_->x, old->min_->x);
    min_->y = std::min(min_->y, old->min_->y);
    min_->z = std::min(min_->z, old->min_->z);
    max_->x = std::max(max_->x, old->max_->x);
    max_->y = std::max(max_->y, old->max_->y);
    max_->z = std::max(max_->z, old->max_->z);
}

// A positive length is drawn and a negative one is a gap, as in DXF line types.
void FKXData::DefineLineTypes() {
    DefineLineType(7.0, -3.0, "VEKDASH");
    DefineLineType(0.5, -0.5, "ABSDASH");
}

// ---- building ------------------------------------------------------------------------------

void FKXData::BuildAll(FKXPoint& min, FKXPoint& max) {
    // Without a data area or document the caller's min and max stay as they were.
    if (!dataArea_ || !document_) return;
    TWaitCursor wait;
    FZORDocument& d = *document_;
    // The order of the sets becomes the order of the entity list, and FindNearestEntity lets the
    // later of two equally near entities win. Objects drawn already are not doubled, as
    // AddObjectsOfSet asks for absent ones.
    for (PtAllSetBase* set : std::initializer_list<PtAllSetBase*>{
             d.barrierSet.get(), d.buildingSet.get(), d.roadwaySet.get(), d.elevationLineSet.get(),
             d.groundZoneSet.get(), d.treeZoneSet.get(), d.receiverSet.get(), d.dxfSet.get(),
             d.contourZoneSet.get(), d.tlDesignSet.get()})
        AddObjectsOfSet(set);
    BuildAttitudeIndicator();
    // Has to follow all additions, because it may replace the start values with a default area,
    // and the results are copied out right after it.
    RepairExtents();
    min = *min_;
    max = *max_;
}

void FKXData::AddObjectsOfSet(PtAllSetBase* set) {
    if (!set || !dataArea_) return;
    VisitSetMembers(*set, owner_, kModule, 256, [this](PtObject* object) {
        // A member that is no polyline object becomes null in the cast, and UpdateObject ignores
        // it.
        UpdateObject(dynamic_cast<FPolylineObject*>(object), KX_ADD, 1, 0);
    });
}

// Makes the screen entity that suits the object's type, owned by the caller until PlaceEntity
// takes it. A receiver is a single point and uses just the first reference; a roadway is also told
// whether this is its first segment. Null means the type isn't drawn here.
FScreenEntity* FKXData::NewEntity(FPolylineObject* object, const FPointOnDemand& previous,
                                  const FPointOnDemand& current, bool firstSegment) {
    switch (object->GetTypeCode()) {
        case kTypeReceiver:
            return new FReceiverScreenEntity(static_cast<FReceiver*>(object), previous);
        case kTypeRoadway:
            return new FRoadwayScreenEntity(previous, current, static_cast<FRoadway*>(object),
                                            firstSegment ? 1 : 0);
        case kTypeBarrier:
            return new FBarrierScreenEntity(previous, current, object);
        case kTypeBuilding:
            return new FBuildingScreenEntity(previous, current, object);
        case kTypeElevationLine:
            return new FElevationLineScreenEntity(previous, current, object);
        case kTypeGroundZone:
            return new FGroundZoneScreenEntity(previous, current, object);
        case kTypeTreeZone:
            return new FTreeZoneScreenEntity(previous, current, object);
        case kTypeContourZone:
            return new FContourZoneScreenEntity(previous, current, object);
        case kTypeDXFPolyline:
            return new FDXFScreenEntity(previous, current, object);
        case kTypeTLDesign:
            // Its cross-section line; the members draw in the design's own views.
            return new FPBDesignScreenEntity(previous, current, static_cast<TLDesign*>(object));
        default:
            return nullptr;
    }
}

// Compares the list pointers and not the objects, so it holds for the document's own drawing data
// and also for a parasite sharing its list. A drawing still being built beside the current one has
// its own list and gets false.
bool FKXData::ShowsRunEntities() const {
    const auto* run =
        document_ ? dynamic_cast<const FKXData*>(document_->GetDrawingData()) : nullptr;
    return run && run->entities_ == entities_;
}

// Brings an object's segments in line with the object. A modification erases the old entities and
// then goes on as an addition, so a changed number of points needs no special case. Edits to the
// drawing the document shows are noted in the document; those to a separate one are not.
void FKXData::UpdateObject(FPolylineObject* object, int16 uflag, int16 onlyIfAbsent, int16 draw) {
    if (!object || !dataArea_) return;
    if (ShowsRunEntities()) document_->NoteEditedObject(object->GetId());
    if (uflag == KX_DELETE || uflag == KX_MODIFY) {
        FScreenEntityList old;
        FindEntitiesOfObject(old, FPolylineObjectOnDemand(object));
        EraseEntities(old, draw);
        if (uflag == KX_DELETE) return;
        uflag = KX_ADD;
    }
    if (uflag != KX_ADD) return;
    WalkSegments(object, object->GetTypeCode() == kTypeReceiver, kModule, 440,
                 [&](const FPointOnDemand& previous, const FPointOnDemand& current, bool first) {
                     FScreenEntity* entity = NewEntity(object, previous, current, first);
                     if (!entity) return false;
                     PlaceEntity(entity, onlyIfAbsent, draw);
                     return true;
                 });
}

// Takes ownership of the entity either way: it goes into the list, or is deleted as a duplicate.
// After false the pointer must not be used.
bool FKXData::Admit(FScreenEntity* entity, int16 onlyIfAbsent) {
    if (AddEntityToList(*entities_, entity, onlyIfAbsent)) return true;
    delete entity;
    return false;
}

void FKXData::TakeInExtents(FScreenEntity* entity) {
    // The entity is already in the list, so a size of 1 means it is the first. It replaces the
    // start values; merely extending them would keep the initial maximum of 0 for a drawing wholly
    // at negative coordinates.
    if (entities_->size() == 1)
        entity->GetExtents(*min_, *max_);
    else
        entity->ExtendExtents(*min_, *max_);
}

// Admission comes first, so a duplicate is dropped before it reaches the data area or the extents.
void FKXData::PlaceEntity(FScreenEntity* entity, int16 onlyIfAbsent, int16 draw) {
    if (!Admit(entity, onlyIfAbsent)) return;
    entity->Update(view_, dataArea_, KX_ADD, draw);
    TakeInExtents(entity);
}

void FKXData::RepairExtents() {
    FKXPoint& min = *min_;
    FKXPoint& max = *max_;
    // With untouched start values the test compares about 0 with 9.0e9 and fails, so the empty
    // drawing gets an area of 640 by 480.
    if (!(max.x + KX_TOL(max.x) >= min.x)) {  // nothing was drawn
        min = {min.number, 0, 0, 0};
        max = {max.number, 640, 480, 0};
    }
    // Keeps width and height above zero. A single receiver at x = 50 has equal limits, and its
    // maximum becomes 60.
    if (max.x - KX_TOL(max.x) <= min.x) max.x = min.x + 10.0f;
    if (max.y - KX_TOL(max.y) <= min.y) max.y = min.y + 10.0f;
}

// Measures the extents again from the entities that are left, which is the way to shrink them
// after a deletion. With no entities the limits stay crossed, the state RepairExtents recognises.
void FKXData::RecomputeExtents() {
    if (!min_ || !max_) return;
    *min_ = FKXPoint{min_->number, kFarAway, kFarAway, kFarAway};
    // The maximum starts as far below as the minimum starts above, so that a
    // run wholly at negative coordinates gets its true extents.
    *max_ = FKXPoint{max_->number, -kFarAway, -kFarAway, -kFarAway};
    for (FScreenEntity* entity : *entities_) entity->ExtendExtents(*min_, *max_);
}

// ---- layers and line types -----------------------------------------------------------------

void FKXData::SetupLayers(const FDisplayState& state, TWindow*, int16 uflag) {
    if (!dataArea_) return;
    TWaitCursor wait;
    for (int index : kSetupOrder) {
        const LayerDef& layer = kLayers[index];
        // The position returned by an addition is kept, since a later modification must name the
        // same row. An enabled switch gives flag 0 and a disabled one flag 1.
        layerPositions_[index] =
            DefineLayer(layerPositions_[index], uflag, layer.name, state.Get(layer.flag) ? 0 : 1,
                        layer.colour, "CONTINUOUS");
    }
}

// Returns the row the layer now has, or the position passed in when nothing was stored, so the
// caller can assign the result without checking it.
int16 FKXData::DefineLayer(int16 position, int16 uflag, const char* name, int16 flags, int16 colour,
                           const char* linetype) {
    if (!dataArea_) return position;
    KX_LAYER_TBL* layer = KX_CREATE_LAYER_TBL();
    if (!layer) {
        ShowKXCADError(owner_, 0, kModule, 456);
        return position;
    }
    KX_SET_LAYER_TBL(name, flags, colour, linetype, layer);
    const int16 result = KX_UPDATE_LAYER_TABLE(dataArea_, uflag, position, layer);
    // A modification has to come back with the row it was aimed at; any other answer counts as a
    // refusal. An accepted record belongs to the table and must not be purged here.
    if (result < 0 || (uflag == KX_MODIFY && result != position)) {
        // Refused: the table did not take the record.
        KX_PURGE_TABLE_RECORD(KX_LAYER_TYPE, layer);
        return position;
    }
    return result;
}

void FKXData::DefineLineType(double dash, double gap, const char* name) {
    if (!dataArea_) return;
    KX_LTYPE_TBL* ltype = KX_CREATE_LTYPE_TBL();
    LL_LIST_HDR* dashes = LL_CREATE_LIST();
    auto* a = static_cast<double*>(std::malloc(sizeof(double)));
    auto* b = static_cast<double*>(std::malloc(sizeof(double)));
    // The four allocations succeed together or are all given back. The two numbers are not in the
    // list yet, so purging the list would not free them.
    if (!ltype || !dashes || !a || !b) {
        std::free(a);
        std::free(b);
        if (dashes) LL_PURGE_LIST(dashes);
        if (ltype) KX_PURGE_TABLE_RECORD(KX_LTYPE_TYPE, ltype);
        ShowKXCADError(owner_, 0, kModule, 1220);
        return;
    }
    *a = dash;
    *b = gap;
    LL_ADD_LIST_ITEM(dashes, LL_TAIL, a, KX_RNUMBER_TYPE);
    LL_ADD_LIST_ITEM(dashes, LL_TAIL, b, KX_RNUMBER_TYPE);
    // The pattern length is the sum of both parts without signs: 7.0 and -3.0 give 10.0. The 2 is
    // the number of parts in the list.
    KX_SET_LTYPE_TBL(name, 0, name, 0, 2, std::fabs(dash) + std::fabs(gap), dashes, ltype);
    if (KX_UPDATE_LTYPE_TABLE(dataArea_, KX_ADD, 0, ltype) < 0)
        KX_PURGE_TABLE_RECORD(KX_LTYPE_TYPE, ltype);
}

// ---- attitude indicator --------------------------------------------------------------------

KX_ENTITY* FKXData::MakeLineEntity(const KX_PNT_3D& p1, const KX_PNT_3D& p2, int16 colour,
                                   const char* layer, const char* linetype, int line) {
    KX_ENTITY* e = FScreenEntity::MakeLineEntity(p1, p2, colour, layer, linetype);
    // The caller passes the number to report, so the message tells which use of this shared helper
    // failed.
    if (!e) ShowKXCADError(owner_, 0, kModule, line);
    return e;
}

KX_ENTITY* FKXData::MakeTextEntity(const KX_PNT_3D& p, const char* text, int16 colour,
                                   const char* layer, const char* linetype, double height,
                                   int line) {
    // A missing text is no error and is passed over without a message.
    if (!text) return nullptr;
    KX_ENTITY* e = FScreenEntity::MakeTextEntity(p, text, colour, layer, linetype, height, 0, 0);
    if (!e) ShowKXCADError(owner_, 0, kModule, line);
    return e;
}

KX_ENTITY* FKXData::MakeInsertEntity(const KX_PNT_3D& p, const char* block, int16 colour,
                                     const char* layer, const char* linetype) {
    KX_ENTITY* entity = KX_CREATE_ENTITY();
    KX_INSERT_ENT* insert = entity ? KX_CREATE_INSERT_ENT() : nullptr;
    if (!insert) {
        KX_PURGE_ENTITY(entity);
        ShowKXCADError(owner_, 0, kModule, entity ? 568 : 562);
        return nullptr;
    }
    // The record's own columns, rows and scales are handed back to it, so the values it was
    // created with stay in force and just the block name and position are new.
    KX_SET_INSERT_ENT(0, insert->columns, insert->rows, block, &p, insert->xScale, insert->yScale,
                      insert->zScale, 0.0, 0.0, 0.0, nullptr, insert);
    // From here the entity carries the insert as its data, which is how BuildAttitudeIndicator
    // gets back to it.
    KX_SET_ENTITY(KX_INSERT, "", layer, linetype, 0.0, 0.0, colour, 0, 0.0, 0.0, 1.0, nullptr,
                  nullptr, insert, entity);
    return entity;
}

KX_BLOCK_ENT* FKXData::MakeBlock(const KX_PNT_3D& base, const char* name, const char* layer,
                                 LL_LIST_HDR* entities) {
    // On failure the list of entities still belongs to the caller, who has to purge it.
    KX_BLOCK_ENT* block = KX_CREATE_BLOCK_ENT();
    if (!block) {
        ShowKXCADError(owner_, 0, kModule, 598);
        return nullptr;
    }
    KX_SET_BLOCK_ENT("", name, name, layer, 0, &base, nullptr, block);
    // The block owns the list from now on and frees it with its entities.
    block->entities = entities;
    return block;
}

// Draws three axes, 20 units long and labelled at their ends, as a block, and places it with one
// insert. Moving the whole indicator later means changing a single insertion point.
void FKXData::BuildAttitudeIndicator() {
    if (!dataArea_) return;
    LL_LIST_HDR* list = LL_CREATE_LIST();
    if (!list) return;
    const KX_PNT_3D o{};
    struct Axis {
        KX_PNT_3D end;
        const char* label;
        int16 colour;
    };
    for (const Axis& axis :
         {Axis{{20, 0, 0}, "X", 0}, Axis{{0, 20, 0}, "Y", 5}, Axis{{0, 0, 20}, "Z", 1}}) {
        // A piece that couldn't be made is left out and the others are still added; the helper has
        // already reported it.
        if (KX_ENTITY* l = MakeLineEntity(o, axis.end, axis.colour, "Attitude", "BYLAYER", 480))
            LL_ADD_LIST_ITEM(list, LL_TAIL, l, KX_LINE);
        if (KX_ENTITY* t =
                MakeTextEntity(axis.end, axis.label, axis.colour, "Attitude", "BYLAYER", 12.0, 524))
            LL_ADD_LIST_ITEM(list, LL_TAIL, t, KX_TEXT);
    }
    KX_BLOCK_ENT* block = MakeBlock(o, "AttitudeIndicator", "Attitude", list);
    if (!block) {
        KX_PURGE_ENTITY_LIST(list);
        return;
    }
    // The block is entered before the insert, which refers to it by name.
    KX_UPDATE_BLOCK_LIST(dataArea_, KX_ADD, 0, block);
    KX_ENTITY* insert = MakeInsertEntity(o, "AttitudeIndicator", 0, "Attitude", "BYLAYER");
    if (!insert) return;
    if (KX_UPDATE_ENTITY_LIST(dataArea_, KX_ADD, 0, insert) <= 0) {
        KX_PURGE_ENTITY(insert);
        return;
    }
    // Borrowed from the entity list, which owns the insert, and kept so that MoveAttitudeIndicator
    // can reach it without a search.
    attitude_ = static_cast<KX_INSERT_ENT*>(insert->data);
}

void FKXData::MoveAttitudeIndicator(const KX_PNT_3D& point) {
    // Does nothing before the indicator is built. A parasite holds the same pointer as its host,
    // so a move through either shows in both.
    if (attitude_) attitude_->insertion = point;
}

// ---- the list of screen entities -----------------------------------------------------------

bool FKXData::KeyOf(const FScreenEntity& e, std::string& key) {
    const PtObjectId ids[] = {e.ObjectRef().GetId(), e.SecondPointRef().GetId(),
                              e.FirstPointRef().GetId()};
    if (ids[0] == kNoObject) return false;
    key.assign(reinterpret_cast<const char*>(ids), sizeof ids);
    key.push_back(static_cast<char>(e.GetEntityType()));
    return true;
}

// Adds the entity unless the caller wants it refused as a duplicate. False leaves it with the
// caller. Just the drawing's own list is indexed; for another list, such as a selection, or for an
// entity without a key, the duplicates are sought one by one.
bool FKXData::AddEntityToList(FScreenEntityList& list, FScreenEntity* entity, int16 onlyIfAbsent) {
    if (!entity) return false;
    const bool own = &list == entities_ && index_;
    std::string key;
    const bool keyed = own && KeyOf(*entity, key);
    if (onlyIfAbsent) {
        if (keyed) {
            const auto [from, to] = index_->equal_range(key);
            for (auto it = from; it != to; ++it)
                if (it->second->IsEqual(*entity)) return false;
        } else {
            for (FScreenEntity* e : list)
                if (e->IsEqual(*entity)) return false;
        }
    }
    list.push_back(entity);
    if (keyed) index_->emplace(key, entity);
    // Entered here for each entity of the drawing that has an object, because EntitiesOf gives an
    // empty answer, not a full search, for an object missing from this index.
    if (own && byObject_ && entity->ObjectRef().GetId() != kNoObject)
        (*byObject_)[entity->ObjectRef().GetId()].push_back(entity);
    return true;
}

// Works out the key from the entity again, so it must run before the entity is deleted and while
// its references are the ones it was added with.
void FKXData::Unindex(FScreenEntity* entity) {
    std::string key;
    if (index_ && KeyOf(*entity, key)) {
        // Several entities may share a key, so the entry is chosen by its pointer.
        const auto [from, to] = index_->equal_range(key);
        for (auto i = from; i != to; ++i)
            if (i->second == entity) {
                index_->erase(i);
                break;
            }
    }
    if (!byObject_) return;
    const auto it = byObject_->find(entity->ObjectRef().GetId());
    if (it == byObject_->end()) return;
    std::erase(it->second, entity);
    // An emptied vector goes too, which ends the life of any pointer EntitiesOf gave out for this
    // object.
    if (it->second.empty()) byObject_->erase(it);
}

// Takes entities out of the data area, the indexes and the list, then deletes them and empties the
// caller's list. Other lists that still hold them, such as a selection, must be cleared by their
// owners first.
void FKXData::EraseEntities(FScreenEntityList& list, int16 draw) {
    if (list.empty()) return;
    for (FScreenEntity* entity : list) {
        entity->Update(view_, dataArea_, KX_DELETE, draw);
        Unindex(entity);
    }
    // One pass over the drawing's list takes them all out, in place of a search for each.
    const std::unordered_set<FScreenEntity*> gone(list.begin(), list.end());
    std::erase_if(*entities_, [&gone](FScreenEntity* e) { return gone.count(e) != 0; });
    // Comes last, because Update and Unindex read the entity. Going through the set deletes an
    // entity named twice in the list just once.
    for (FScreenEntity* entity : gone) delete entity;
    list.clear();
}

FScreenEntity* FKXData::FindNearestEntity(FEntityView* view, const FKXPoint& point,
                                          const FDisplayState& state, float32 tolerance,
                                          int16 byCorner, int16 typeFilter) {
    if (!dataArea_ || entities_->empty()) return nullptr;
    TWaitCursor wait;
    // A search by corner has no limit and finds the nearest corner however far away; otherwise
    // nothing beyond the tolerance counts.
    double best = byCorner ? KX_RBIG : tolerance;
    const int32 x = static_cast<int32>(point.x), y = static_cast<int32>(point.y);
    FScreenEntity* result = nullptr;
    auto measure = [&](FScreenEntity* e) {
        const double d =
            byCorner ? e->DistanceToNearerCorner(view, x, y) : e->DistanceToPoint(view, x, y);
        // Equal distances are accepted too, so of two entities lying on each other the later in
        // the list is found.
        if (d <= best + KX_TOL(best)) {
            best = d;
            result = e;
        }
    };
    // Without usable boxes each shown entity is measured. The result is the same, since the boxes
    // merely spare measurements that can't win.
    if (!UpdateDeviceBoxes(view)) {
        for (FScreenEntity* e : *entities_) {
            if (typeFilter != -1 && e->GetEntityType() != typeFilter) continue;
            if (!state.IsKindShown(e->GetEntityType())) continue;
            measure(e);
        }
        return result;
    }
    // How far along x or y a box may lie from the point and still hold something nearer
    // than the best so far (a pixel's slack for the rounding of the foot of the
    // perpendicular); taken again whenever the best improves.
    auto reach = [&best] {
        // With a best distance of 5 and a small positive tolerance this gives 7.
        const double r = std::ceil(best + KX_TOL(best) + 1);
        // The cap of 2 to the power of 32 keeps the huge start value of a corner search from
        // overflowing the conversion, and still exceeds the distance between any two int32
        // coordinates.
        return r < 4294967296.0 ? static_cast<std::int64_t>(r) : std::int64_t{4294967296};
    };
    std::int64_t far = reach();
    const std::int64_t px = x, py = y;
    // Runs of one kind follow each other: its answer is asked once per run.
    int16 lastType = -2;
    bool lastShown = false;
    const FScreenEntityList& list = *entities_;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const TDeviceBox& b = boxes_[i];
        if (typeFilter != -1 && b.type != typeFilter) continue;
        if (b.type != lastType) {
            lastType = b.type;
            lastShown = state.IsKindShown(b.type) != 0;
        }
        if (!lastShown) continue;
        // The box is held as left, top, right and bottom, and the sums are made in 64 bits so that
        // adding the reach can't overflow. An entity whose box is unknown is measured in any case.
        if (b.known && (px < b.box[0] - far || px > b.box[2] + far || py < b.box[1] - far ||
                        py > b.box[3] + far))
            continue;
        FScreenEntity* const before = result;
        measure(list[i]);
        if (result != before) far = reach();
    }
    return result;
}

// Keeps a device box for each entity, in the order of the list, so that boxes_[i] belongs to
// list[i]. They hold while the view, its mapping stamp, the corner counter and the list itself are
// unchanged; otherwise all are made again. False means there is no view or the mapping has no
// stamp to compare.
bool FKXData::UpdateDeviceBoxes(FEntityView* view) {
    if (!view) return false;
    view->CheckMappingStamp();
    const uint32 stamp = view->GetMappingStamp();
    if (stamp == 0) return false;
    const std::uint64_t corners = FScreenEntity::CornerChanges();
    const FScreenEntityList& list = *entities_;
    if (boxView_ == view && boxStamp_ == stamp && boxCorners_ == corners && boxEntities_ == list)
        return true;
    boxes_.clear();
    boxes_.reserve(list.size());
    for (FScreenEntity* e : list) {
        TDeviceBox b{{0, 0, 0, 0}, e->GetEntityType(), false};
        b.known = e->GetDeviceBox(view, b.box);
        boxes_.push_back(b);
    }
    boxEntities_ = list;
    boxView_ = view;
    boxStamp_ = stamp;
    // Making the boxes may itself have taken device positions, never corners.
    boxCorners_ = FScreenEntity::CornerChanges();
    return true;
}

void FKXData::FindEntitiesInRect(FEntityView* view, FScreenEntityList& result, const FKXPoint& p1,
                                 const FKXPoint& p2, const FDisplayState& state, int16 inside,
                                 int16 typeFilter) {
    if (!dataArea_ || entities_->empty()) return;
    result.clear();
    TWaitCursor wait;
    if (view) view->CheckMappingStamp();
    const int32 x1 = static_cast<int32>(p1.x), y1 = static_cast<int32>(p1.y);
    const int32 x2 = static_cast<int32>(p2.x), y2 = static_cast<int32>(p2.y);
    for (FScreenEntity* e : *entities_) {
        if (typeFilter != -1 && e->GetEntityType() != typeFilter) continue;
        if (!state.IsKindShown(e->GetEntityType())) continue;
        // A nonzero inside collects the entities in the rectangle, and zero those outside it. The
        // rectangle is in device units.
        if (inside ? e->IsInRectangle(view, x1, y1, x2, y2, 1)
                   : e->IsOutsideRectangle(view, x1, y1, x2, y2))
            result.push_back(e);
    }
}

// Adds to the result without clearing it, so several types can be gathered by repeated calls.
void FKXData::FindEntitiesOfType(FScreenEntityList& result, int16 type) {
    for (FScreenEntity* e : *entities_)
        if (e->GetEntityType() == type) result.push_back(e);
}

// Takes entries out of the caller's list; the entities themselves live on in the drawing.
void FKXData::RemoveEntitiesOfType(FScreenEntityList& list, int16 type) {
    std::erase_if(list, [type](FScreenEntity* e) { return e->GetEntityType() == type; });
}

// Null tells the caller to search the full list, while an empty vector says for certain that the
// object has no entities. The vector is the index's own and changes with the next addition or
// removal.
const std::vector<FScreenEntity*>* FKXData::EntitiesOf(PtObjectId object) const {
    if (!byObject_ || object == kNoObject) return nullptr;
    const auto it = byObject_->find(object);
    static const std::vector<FScreenEntity*> none;
    return it == byObject_->end() ? &none : &it->second;
}

void FKXData::FindEntitiesOfObject(FScreenEntityList& result,
                                   const FPolylineObjectOnDemand& object) {
    if (const auto* own = EntitiesOf(object.GetId())) {
        result.insert(result.end(), own->begin(), own->end());
        return;
    }
    for (FScreenEntity* e : *entities_)
        if (e->ObjectRef() == object) result.push_back(e);
}

// Adds at most one entity, the first whose segment starts at the point. Nothing is added if there
// is none.
void FKXData::FindEntityOfObjectPoint(FScreenEntityList& result,
                                      const FPolylineObjectOnDemand& object,
                                      const FPointOnDemand& point) {
    const auto* own = EntitiesOf(object.GetId());
    for (FScreenEntity* e : own ? *own : *entities_)
        if (e->ObjectRef() == object && e->FirstPointRef() == point) {
            result.push_back(e);
            return;
        }
}

// Works from identities alone, so FScreenSegStore can use it after the entities it was made from
// are gone.
void FKXData::FindEntityOfObjectPointId(FScreenEntityList& result, PtObjectId object,
                                        PtObjectId point) {
    const auto* own = EntitiesOf(object);
    for (FScreenEntity* e : own ? *own : *entities_)
        if (e->ObjectRef().GetId() == object && e->FirstPointRef().GetId() == point) {
            result.push_back(e);
            return;
        }
}

// Takes the object's entities out of a list such as the selection, and clears their marks in the
// view. The entities are not deleted, so this can run ahead of an erasure that would leave the
// list with dead pointers.
void FKXData::RemoveEntitiesOfObject(FEntityView* view, FScreenEntityList& list,
                                     const FPolylineObjectOnDemand& object) {
    for (FScreenEntity* e : *entities_) {
        if (e->ObjectRef() != object) continue;
        const auto it = std::find(list.begin(), list.end(), e);
        if (it == list.end()) continue;
        if (view) view->RemoveSelectionMark(e);
        list.erase(it);
    }
}

// ---- parasite ------------------------------------------------------------------------------

FKXDataParasite::FKXDataParasite(FEntityView* view, TWindow* owner, FKXData* host)
    : FKXData(host ? host->GetDocument() : nullptr, owner, view), host_(host) {
    // Without a host the parasite keeps the containers its base made and works as a drawing of its
    // own.
    if (!host_) return;
    DeleteShared();
    entities_ = host_->entities_;
    index_ = host_->index_;
    byObject_ = host_->byObject_;
    min_ = host_->min_;
    max_ = host_->max_;
    // Keeps the base destructor from deleting the host's entities, and makes RebuildObjects refuse
    // to work through a parasite.
    ownsShared_ = false;
    // The host's drawing lists are this one's from the start: an object changed through the
    // parasite before its first paint changes what the host draws, not a list of its own.
    ShareHostLists();
}

// Puts the host's blocks and entities in place of the parasite's own, which are purged first.
// Layers and line types are not shared, so each window can show a different choice of layers.
// Calling it again is harmless, as the same block list means the swap is done.
void FKXDataParasite::ShareHostLists() {
    if (!host_ || !dataArea_ || !host_->GetDataArea()) return;
    // Taken on each call, even when the lists are shared already, because the host may have built
    // its indicator since.
    attitude_ = host_->attitude_;
    if (dataArea_->blocks == host_->GetDataArea()->blocks) return;
    KX_PURGE_BLOCK_LIST(dataArea_->blocks);
    KX_PURGE_ENTITY_LIST(dataArea_->entities);
    dataArea_->blocks = host_->GetDataArea()->blocks;
    dataArea_->entities = host_->GetDataArea()->entities;
    sharing_ = true;
}

// Runs before the base destructor, which purges the data area with whatever lists it still holds.
FKXDataParasite::~FKXDataParasite() {
    if (dataArea_ && sharing_) {
        // The lists are the host's: they leave with it.
        dataArea_->blocks = nullptr;
        dataArea_->entities = nullptr;
    }
}

// Builds nothing itself: it joins the host's lists and reports the host's extents, so the host has
// to be built first.
void FKXDataParasite::BuildAll(FKXPoint& min, FKXPoint& max) {
    if (!host_ || !dataArea_ || !host_->GetDataArea()) return;
    ShareHostLists();
    if (min_) min = *min_;
    if (max_) max = *max_;
}

// ---- predicates ----------------------------------------------------------------------------

bool MatchesEntity(const FScreenEntity& a, const FScreenEntity& b) { return a.IsEqual(b); }
bool SameObject(const FScreenEntity& a, const FScreenEntity& b) {
    return a.ObjectRef() == b.ObjectRef();
}
bool OtherObject(const FScreenEntity& a, const FScreenEntity& b) { return !SameObject(a, b); }
bool OtherEntityType(const FScreenEntity& a, const FScreenEntity& b) {
    return a.GetEntityType() != b.GetEntityType();
}

namespace {
// Compares two points by position, in x and y within a tolerance; elevations don't count. A point
// that can't be loaded is reported and makes the answer false.
bool Coincide(const FPointOnDemand& p, const FPointOnDemand& second, int line) {
    FPoint* a = nullptr;
    FPoint* b = nullptr;
    if (const int16 st = p.Get(a); st != PtOK) {
        ReportDBError(nullptr, st, kModule, line);
        return false;
    }
    if (const int16 st = second.Get(b); st != PtOK) {
        // The first point is already held here and must be let go before leaving.
        a->Release();
        ReportDBError(nullptr, st, kModule, line + 7);
        return false;
    }
    const double bx = b->x_.Value(), by = b->y_.Value();
    const bool same =
        std::fabs(a->x_.Value() - bx) <= KX_TOL(bx) && std::fabs(a->y_.Value() - by) <= KX_TOL(by);
    a->Release();
    b->Release();
    return same;
}
}  // namespace

// True when one segment starts where the other ends, in either direction. Two segments that merely
// start at the same place don't connect, nor does an entity with itself.
bool ConnectsTo(const FScreenEntity& a, const FScreenEntity& b) {
    if (&a == &b) return false;
    return Coincide(a.FirstPointRef(), b.SecondPointRef(), 2594) ||
           Coincide(b.FirstPointRef(), a.SecondPointRef(), 2622);
}

// Compares references and not positions, so nothing is loaded and two separate points at one place
// don't count. Empty references match nothing, but an entity shares its points with itself.
bool SharesPoint(const FScreenEntity& a, const FScreenEntity& b) {
    if (&a == &b) return true;
    for (const FPointOnDemand* p : {&a.FirstPointRef(), &a.SecondPointRef()})
        if (!p->IsEmpty() && (*p == b.FirstPointRef() || *p == b.SecondPointRef())) return true;
    return false;
}

// ---- shared functions ----------------------------------------------------------------------

void ShowKXCADError(TWindow* owner, int code, const char* module, int line) {
    char text[251];
    // A longer message is cut at 250 characters and still ends properly.
    std::snprintf(text, sizeof text, "KXCAD Error (%d) at line: %d of %s \n", code, line, module);
    MessageBox(owner, text, "KXCAD Error", MB_OK | MB_ICONSTOP);
}

void CopyMatrix4x4(const double source[4][4], double target[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) target[r][c] = source[r][c];
}

void TransformFPoint(const KX_MATRIX_3D& matrix, const FKXPoint& point, FKXPoint& result) {
    const KX_PNT_3D p{point.x, point.y, point.z};
    // The separate result lets the caller pass one point as both source and target. Just x, y and
    // z are written; the target keeps its number.
    KX_PNT_3D out;
    KX_TRANSFORMPNT3D(&matrix, &p, &out);
    result.x = static_cast<float32>(out.x);
    result.y = static_cast<float32>(out.y);
    result.z = static_cast<float32>(out.z);
}

void SetKXPaintContext(KX_DATA_AREA* area, gdi::TDC* paintDc) {
    // The screen borrows the device context, so it has to be replaced or cleared before that
    // context goes away.
    if (area && area->screen) area->screen->dc = paintDc;
}

void InstallKXDrawingData() {
    SetDrawingDataMaker([](FZORDocument& document, TWindow* owner) {
        auto data = std::make_unique<FKXData>(&document, owner);
        // The line types are defined as soon as the data exists. Layers and entities are left to
        // later calls of DefineLayers and BuildAll.
        data->DefineLineTypes();
        return std::unique_ptr<FDrawingData>(std::move(data));
    });
}

}  // namespace vek
