/*
 * Reads a drawing through the KX_ library into a data area and sorts its entities: some become
 * polylines stored in the database, some stay in the area as background or contours, the rest are
 * purged and counted. ReadAndPurge drives the import, and the derived classes decide through
 * ConvertEntity, RejectEntity and AssignLayer, called in that order. Both the measuring pass and
 * the storing pass run the same ConvertEntity, told apart by dryRun_. The flags refused_,
 * cancelled_ and storeFailure_ stop the loops, and ReadAndPurge then undoes the transaction. What
 * survives is handed over with MoveEntitiesTo and MoveBlocksTo, after any ClipToZone.
 */
#include "import/dxfimp.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>

#include "calcsnd/calcdebg.h"
#include "calcsnd/zonepoly.h"
#include "kxcad/kxarc.h"
#include "kxcad/kxdxf.h"
#include "kxcad/kxmat2d.h"
#include "kxcad/kxutil.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "nobject/storegroup.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/progress.h"
#include "platform/db/dberror.h"
#include "platform/db/ptbase.h"

namespace vek {

// Tries the bare name first, so a message file in the current directory wins over the one in the
// program's data path. An empty string means that neither could be opened.
std::string FindDXFMessageFile() {
    namespace fs = std::filesystem;
    // Passing an error code keeps is_regular_file from throwing on a path it cannot examine; such
    // a path simply counts as not readable.
    std::error_code error;
    auto readable = [&error](const fs::path& path) {
        return fs::is_regular_file(path, error) && std::ifstream(path).good();
    };
    if (readable(kDXFMessageFile)) return kDXFMessageFile;
    const fs::path own = ProgramDataPath(kDXFMessageFile);
    if (readable(own)) return own.string();
    return {};
}

namespace {

constexpr const char* kModule = "DXFIMP";
constexpr const char* kImportCaption = "DXF Import Error";

// A DXF polyline counts its points in 16 bits.
constexpr int32 kMaxPolylinePoints = std::numeric_limits<int16>::max();

// Vertex flags that make a vertex something other than a plain corner: curve-fit extra vertex,
// tangent, spline vertex, spline frame point, mesh vertex, polyface vertex.
constexpr int16 kSpecialVertexFlags = 1 | 2 | 8 | 16 | 64 | 128;
// Polyline flags of fitted curves and meshes.
constexpr int16 kFittedOrMeshFlags = 2 | 4 | 16 | 64;
// Tells a polyline whose vertices have their own z from one lying flat at its elevation;
// ConvertEntity of the file import depends on it.
constexpr int16 k3DPolylineFlag = 8;
// Masked out wherever layer flags are judged: flags of 64 leave a layer visible, while 65 still
// has bit 1 set and hides it.
constexpr int16 kLayerReferencedFlag = 64;

void TellImportError(TWindow* owner, uint32 id) {
    MessageBox(owner, ApplicationText(id), kImportCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Texts of our own with one "%ld" for a count or a limit.
constexpr uint32 kTooManyPoints = 25038;
// One of these two ids ends up in refusal_, and ReadAndPurge picks the limit to print by comparing
// with kTooManyPoints. A third kind of refusal needs a case there too.
constexpr uint32 kTooManyPolylines = 25039;
constexpr uint32 kSkippedUnsupported = 25040;
constexpr uint32 kSkippedOutOfRange = 25041;
constexpr uint32 kSkippedOneUnsupported = 25043;
constexpr uint32 kSkippedOneOutOfRange = 25072;
constexpr uint32 kTooManyBackgroundEntities = 25096;
constexpr uint32 kTooManyContourEntities = 25097;
// What an import did, each with a text for one entity and one with "%ld" for more.
constexpr uint32 kOneConverted = 26240, kConverted = 26241;
constexpr uint32 kOneOnBackground = 26242, kOnBackground = 26243;
constexpr uint32 kBackgroundHidden = 26244;
constexpr uint32 kOneOnHiddenLayer = 26245, kOnHiddenLayer = 26246;
constexpr uint32 kOneInPaperSpace = 26247, kInPaperSpace = 26248;

// The number is put in by hand rather than by printf, so a loaded text with other percent signs
// does no harm. The first "%ld" is replaced, and a text without one comes back unchanged: "%ld
// lines" with 12 gives "12 lines".
std::string TextWithNumber(uint32 id, long number) {
    const std::string format = ApplicationText(id);
    const std::size_t at = format.find("%ld");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + std::to_string(number) + format.substr(at + 3);
}

// Coordinates are read as double but stored as float32, and converting a double beyond the float
// range is undefined. NaN, infinities and magnitudes above about 3.4e38 are therefore refused
// here, before any cast.
bool FitsFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

bool FitsFloat(const KX_PNT_3D& p) { return FitsFloat(p.x) && FitsFloat(p.y) && FitsFloat(p.z); }

bool FitsFloat(std::initializer_list<KX_PNT_3D> points) {
    return std::all_of(points.begin(), points.end(),
                       [](const KX_PNT_3D& p) { return FitsFloat(p); });
}

// Takes the item out of the list and answers its data; the list's current item is lost.
void* Unlink(LL_LIST_HDR* list, LL_LIST_ITEM* item) {
    // LL_CURRENT makes the deletion work on the list's current item, so that has to be pointed at
    // the wanted item first.
    list->current = item;
    return LL_DELETE_LIST_ITEM(list, LL_CURRENT, LL_HEAD);
}

// The item is gone afterwards, so a loop has to read item->next before calling this.
void PurgeItem(LL_LIST_HDR* list, LL_LIST_ITEM* item) {
    KX_PURGE_ENTITY(static_cast<KX_ENTITY*>(Unlink(list, item)));
}

// Purges every entity of the list that drop picks (drop is also asked about an item without
// data); the walk reads the next item before it purges one.
template <class Drop>
void PurgeEntitiesWhere(LL_LIST_HDR* list, Drop drop) {
    for (LL_LIST_ITEM* item = list->head; item != nullptr;) {
        LL_LIST_ITEM* next = item->next;
        if (drop(static_cast<KX_ENTITY*>(item->data))) PurgeItem(list, item);
        item = next;
    }
}

// Walks the list instead of using its count field, because the callers relink items by hand and
// then set the count from this result.
int32 Recount(const LL_LIST_HDR* list) {
    int32 n = 0;
    for (const LL_LIST_ITEM* i = list->head; i != nullptr; i = i->next) ++n;
    return n;
}

// A vertex list holds entities whose data is the vertex, so there are two pointers to follow; null
// when either is missing. The entity's type is not checked, so pass items of a vertex list.
const KX_VERTEX_ENT* VertexData(const LL_LIST_ITEM* item) {
    const auto* vertex = static_cast<const KX_ENTITY*>(item->data);
    return vertex != nullptr ? static_cast<const KX_VERTEX_ENT*>(vertex->data) : nullptr;
}

bool StartsWith(const char* text, const char* prefix) {
    return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

// ---- the framework ---------------------------------------------------------------------------

FDXFInput::FDXFInput(TWindow* owner, const std::string& fileName, PtBase* db)
    : owner_(owner), db_(db) {
    // A failure to open is told here and leaves usable_ unset; a constructor has no result, so
    // ReadAndPurge checks that flag and returns 0.
    file_ = KX_DXF_OPEN(fileName.c_str(), 0);
    if (file_ == nullptr) {
        TellImportError(owner_, 25017);
        return;
    }
    area_ = KX_CREATE_DATA_AREA();
    if (area_ == nullptr) {
        KX_CLOSE_FILE(file_);
        // Set to null so that the destructor does not close the same file a second time.
        file_ = nullptr;
        TellImportError(owner_, 25018);
        return;
    }
    usable_ = true;
}

// Purges what is still in the area. Lists given away by MoveEntitiesTo or MoveBlocksTo are no
// longer reachable from it, so they outlive this object.
FDXFInput::~FDXFInput() {
    if (file_ != nullptr) KX_CLOSE_FILE(file_);
    if (area_ != nullptr) KX_PURGE_DATA_AREA(area_);
}

// The tables have to be read before BuildLayerTable can go through the layers. ReadWithinLimit
// ignores the result and looks at limitReached instead.
int16 FDXFInput::Read() {
    KX_DXFI_READ_HEADER_SECTION(file_, area_->header);
    KX_DXFI_READ_TABLES_SECTION(file_, area_);
    KX_DXFI_READ_ENTITIES_SECTION(file_, area_);
    KX_DXFI_READ_BLOCKS_SECTION(file_, area_);
    BuildLayerTable();
    // Says that the header was read as well; WidenByHeaderExtents and the background's
    // UpdateExtents do nothing without it. The contour import's Read does not set it.
    readComplete_ = 1;
    return 1;
}

void FDXFInput::BuildLayerTable() {
    // Every layer the file records counts, however many there are; the referenced bit is the
    // reader's own and says nothing about visibility.
    if (area_->layers == nullptr) return;
    for (LL_LIST_ITEM* i = area_->layers->head; i != nullptr; i = i->next)
        if (auto* layer = static_cast<KX_LAYER_TBL*>(i->data))
            layer->flags &= ~kLayerReferencedFlag;
}

// Searches the layer table by exact, case-sensitive name, and the first record that matches
// decides. An entity without a layer name is taken to lie on layer "0", the DXF default. For
// example, flags 64 with colour 7 is visible, while flags 4 or colour -7 is hidden.
int16 FDXFInput::IsLayerVisible(const KX_ENTITY* entity) {
    const char* name = entity->layer != nullptr ? entity->layer : "0";
    if (area_->layers != nullptr)
        for (const LL_LIST_ITEM* i = area_->layers->head; i != nullptr; i = i->next) {
            const auto* layer = static_cast<const KX_LAYER_TBL*>(i->data);
            if (layer == nullptr || layer->name == nullptr || std::strcmp(layer->name, name) != 0)
                continue;
            // Off (negative colour), frozen, locked or from an outside drawing: not shown.
            return (layer->flags & ~kLayerReferencedFlag) == 0 && layer->colour >= 0;
        }
    // A layer the file does not describe has the default state: on.
    return 1;
}

// Feeds the values in as if they had been read from a DXF file: group 8 is the layer, 6 the line
// type and 62 the colour, where 256 means by layer. The entity's own look is replaced by that of
// the layer.
void FDXFInput::SetCommonGroups(KX_ENTITY* entity, const char* layer) {
    KX_DXFI_GET_B_GROUPS(entity, 8, layer);
    KX_DXFI_GET_B_GROUPS(entity, 6, "BYLAYER");
    KX_DXFI_GET_B_GROUPS(entity, 62, "256");
}

// Answers true when the user cancelled. With a total of 100000, entity 50000 shows as 50000 *
// 32767 / 100000 = 16383. The product is formed in 64 bits because it passes the 32-bit range from
// about 65500 entities on.
bool FDXFInput::StepAndPollCancel(FProgressDialog* progress, int32 handled, int32 total) {
    if (progress == nullptr) return false;
    // The gauge counts in 16 bits; a larger drawing is shown in proportion.
    const int32 position =
        total > kMaxPolylinePoints
            ? static_cast<int32>(static_cast<int64_t>(handled) * kMaxPolylinePoints / total)
            : handled;
    // Polled every 5th entity, in the drawing's own count.
    if (handled % 5 != 0) return false;
    return progress->StepAndPoll(static_cast<int16>(position), 1, false) == kProgressCancel;
}

// Reads the whole file into the area and closes it, so one object serves one import. The counters
// are cleared first, since the later steps add to them. False means that the entity limit was hit
// and the user has been told.
bool FDXFInput::ReadWithinLimit(FProgressDialog* progress) {
    if (progress) {
        progress->LoadLine1Text(25028);
        progress->ClearLine2();
        progress->Show();
    }
    refused_ = false;
    storeFailure_ = PtOK;
    storedPoints_ = storedPolylines_ = 0;
    skippedUnsupported_ = skippedOutOfRange_ = 0;
    // The limit and its two counters have to be set before Read, as the section readers work
    // against them while they run.
    area_->entityLimit = EntityLimit();
    area_->entitiesRead = 0;
    area_->limitReached = 0;
    convertedEntities_ = backgroundEntities_ = skippedHiddenLayer_ = skippedPaperSpace_ = 0;
    Read();
    // The entities now live in the area, so the file is not needed any more. Anything that has to
    // be asked of the open file, such as endedEarly_ of the contour import, must be settled inside
    // Read.
    KX_CLOSE_FILE(file_);
    file_ = nullptr;
    if (area_->limitReached != 0) {
        // The reading stopped at the bound: what it read is only a part, and none of it is used.
        refused_ = true;
        MessageBox(owner_, EntityLimitText(), kImportCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// Runs the same ConvertEntity as the real pass, but StoreChain then adds up points and polylines
// without storing. If a limit is passed, refused_ stays set and the loops of PurgeEntities and
// PurgeBlocks do not start.
void FDXFInput::MeasureStores() {
    if (area_->entities == nullptr) return;
    dryRun_ = true;
    for (LL_LIST_ITEM* item = area_->entities->head; item != nullptr && !refused_;
         item = item->next)
        if (auto* entity = static_cast<KX_ENTITY*>(item->data);
            entity != nullptr && IsLayerVisible(entity))
            ConvertEntity(entity);
    dryRun_ = false;
    // The storing pass counts from zero again; without this reset the measured amounts would be
    // added to the real ones and a drawing half the limit in size could be refused.
    storedPoints_ = storedPolylines_ = 0;
}

// Gives each entity one of four fates: purged for a hidden layer, purged after conversion, purged
// as rejected, or kept on the import's own layer. The loop ends early on cancel, refusal or a
// failed store, leaving the remaining entities untouched.
void FDXFInput::PurgeEntities(FProgressDialog* progress, int32& handled, int32 total) {
    LL_LIST_HDR* entities = area_->entities;
    if (entities == nullptr) return;
    for (LL_LIST_ITEM* item = entities->head;
         item != nullptr && !cancelled_ && !refused_ && storeFailure_ == PtOK;) {
        LL_LIST_ITEM* next = item->next;
        auto* entity = static_cast<KX_ENTITY*>(item->data);
        // ConvertEntity also answers 1 for a chain it dropped as out of range, so its result does
        // not prove that something was stored. Comparing the polyline count does, and an entity
        // split into several pieces still counts once.
        const int32 polylinesBefore = storedPolylines_;
        // Has to come before AssignLayer, which overwrites the layer name that visibility depends
        // on.
        if (entity != nullptr && !IsLayerVisible(entity)) {
            ++skippedHiddenLayer_;
            PurgeItem(entities, item);
        } else if (entity == nullptr || ConvertEntity(entity) != 0) {
            if (storedPolylines_ > polylinesBefore) ++convertedEntities_;
            PurgeItem(entities, item);
        } else if (RejectEntity(entity) != 0) {
            // A sheet's border and notes in paper space are left out on purpose.
            ++(entity->paperSpace == 0 ? skippedUnsupported_ : skippedPaperSpace_);
            PurgeItem(entities, item);
        } else {
            // Must follow ConvertEntity, because the contour import reads the level from the
            // original layer name.
            AssignLayer(entity);
            ++backgroundEntities_;
        }
        item = next;
        // The count goes on by reference into PurgeBlocks, so the gauge runs once over entities
        // and blocks together.
        cancelled_ = StepAndPollCancel(progress, ++handled, total);
    }
}

// Block contents are filtered by layer but neither converted nor offered to RejectEntity, and what
// is dropped here is not in the skipped counts. A block stays in the list even when nothing is
// left in it. Progress moves by whole blocks, matching the total in ReadAndPurge.
void FDXFInput::PurgeBlocks(FProgressDialog* progress, int32& handled, int32 total) {
    LL_LIST_HDR* blocks = area_->blocks;
    if (blocks == nullptr) return;
    for (LL_LIST_ITEM* item = blocks->head; item != nullptr && !cancelled_ && !refused_;
         item = item->next) {
        auto* block = static_cast<KX_BLOCK_ENT*>(item->data);
        if (block != nullptr && block->entities != nullptr)
            PurgeEntitiesWhere(block->entities, [this](KX_ENTITY* entity) {
                if (entity == nullptr || !IsLayerVisible(entity)) return true;
                AssignLayer(entity);
                return false;
            });
        cancelled_ = StepAndPollCancel(progress, ++handled, total);
    }
}

// The header can enlarge the extents but not shrink them. The tolerance ignores rounding
// differences: at a maximum of 1000 it is about 0.0001, so a header value of 1000.00005 changes
// nothing and 1000.5 is taken over.
void FDXFInput::WidenByHeaderExtents() {
    if (!readComplete_ || area_->header == nullptr) return;
    auto tol = [](double v) { return 1e-7 + 1e-7 * std::fabs(v); };
    const KX_PNT_3D& hmax = area_->header->EXTMAX;
    const KX_PNT_3D& hmin = area_->header->EXTMIN;
    double* maxima[3] = {&area_->readMax.x, &area_->readMax.y, &area_->readMax.z};
    double* minima[3] = {&area_->readMin.x, &area_->readMin.y, &area_->readMin.z};
    const double headerMax[3] = {hmax.x, hmax.y, hmax.z};
    const double headerMin[3] = {hmin.x, hmin.y, hmin.z};
    // A header value no coordinate could hold widens nothing.
    for (int k = 0; k < 3; ++k) {
        if (FitsFloat(headerMax[k]) && *maxima[k] + tol(*maxima[k]) < headerMax[k])
            *maxima[k] = headerMax[k];
        if (FitsFloat(headerMin[k]) && *minima[k] - tol(*minima[k]) > headerMin[k])
            *minima[k] = headerMin[k];
    }
}

// Returns 1 when the import is complete and committed, and 0 otherwise. Entities whose coordinates
// do not fit a float go first, then the stores are measured, and only then does the transaction
// begin. Both loops run inside it, so one Abort takes back everything they stored.
int16 FDXFInput::ReadAndPurge(FProgressDialog* progress) {
    if (!usable_) return 0;
    cancelled_ = false;
    if (!ReadWithinLimit(progress)) return 0;
    DropOutOfRange();
    // Starts the count with the entities the reader itself did not know; PurgeEntities adds the
    // rejected ones. It has to come after ReadWithinLimit, which sets the count to zero.
    skippedUnsupported_ = area_->unknownEntities;
    // What the drawing would store is measured first, so that one beyond the limit is refused
    // before anything is stored.
    MeasureStores();

    // What this import stores is one transaction: Cancel, a failure or a crash leaves none of it.
    FStoreGroup group(db_);
    // Without a database nothing can be stored, so the group's status matters only when there is
    // one.
    if (db_ != nullptr && group.Status() != PtOK) {
        ReportDBError(owner_, group.Status(), kModule, __LINE__);
        return 0;
    }

    // Taken before the loops, because purging changes the list counts. Each block counts as one
    // step, however many entities it holds.
    const int32 total = (area_->entities != nullptr ? area_->entities->count : 0) +
                        (area_->blocks != nullptr ? area_->blocks->count : 0);
    if (progress) {
        // Capped at 32767 like the position in StepAndPollCancel; the two have to use the same cap
        // for the gauge to end at its full length.
        progress->SetRange(0, static_cast<int16>(std::min(total, kMaxPolylinePoints)));
        progress->LoadLine1Text(25029);
        progress->ClearLine2();
        progress->EnableCancel(true);
        progress->Show();
    }
    int32 handled = 0;
    PurgeEntities(progress, handled, total);
    PurgeBlocks(progress, handled, total);

    // Tested before refusal and cancel: PurgeBlocks still runs after a failed store and may be
    // cancelled there, and the user should not get a second message for one import.
    if (storeFailure_ != PtOK) {
        // The import stopped at its first failed store, which was told: none of it is kept.
        group.Abort();
        return 0;
    }
    if (refused_) {
        // Nothing of a drawing beyond the limit is stored: the run stays as it was.
        group.Abort();
        const long limit =
            refusal_ == kTooManyPoints ? kDXFImportMaxPoints : kDXFImportMaxPolylines;
        MessageBox(owner_, TextWithNumber(refusal_, limit), kImportCaption,
                   MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (cancelled_) {
        group.Abort();
        // Told after the Abort, when this import's polylines are already gone. What the count
        // below still finds was stored earlier, and DeleteAllDXFObjects removes it in a
        // transaction of its own.
        TellImportError(owner_, 25019);
        // The transaction took this import's polylines with it; whatever else is left goes too.
        if (db_ != nullptr && CountDXFObjects(db_) > 0) {
            auto purging = CreateProgressDialog(owner_, 0, 100, "Purging DXF");
            if (purging) {
                // Both buttons are off because the deletion runs to its end once it has begun.
                purging->EnableOk(false);
                purging->EnableCancel(false);
                purging->LoadLine1Text(25030);
                purging->Show();
            }
            DeleteAllDXFObjects(owner_, db_, purging.get());
        }
        return 0;
    }
    if (db_ != nullptr)
        if (const int16 st = group.Commit(); st != PtOK) {
            ReportDBError(owner_, st, kModule, __LINE__);
            return 0;
        }
    // The header's extents widen what the entities spanned.
    WidenByHeaderExtents();
    return 1;
}

// Goes through the entities and the contents of the blocks, counting what it drops. Items without
// data are left for the later loops. It has to run before MeasureStores, so that dropped entities
// use up none of the limits.
void FDXFInput::DropOutOfRange() {
    bool dropped = false;
    auto drop = [this, &dropped](LL_LIST_HDR* list) {
        if (list == nullptr) return;
        PurgeEntitiesWhere(list, [&](const KX_ENTITY* entity) {
            if (entity == nullptr || HasFloatCoordinates(entity)) return false;
            ++skippedOutOfRange_;
            dropped = true;
            return true;
        });
    };
    drop(area_->entities);
    if (area_->blocks != nullptr)
        for (LL_LIST_ITEM* item = area_->blocks->head; item != nullptr; item = item->next)
            if (auto* block = static_cast<KX_BLOCK_ENT*>(item->data)) drop(block->entities);
    // The extents need measuring again only when something went. They come from the drawing's own
    // entities; block contents are not added.
    if (!dropped || area_->entities == nullptr) return;
    // The extents the reader grew by them are measured again without them.
    area_->readMin = {KX_RBIG, KX_RBIG, KX_RBIG};
    // With the minimum above the maximum the box is empty, and the first entity sets both ends. If
    // no entity grows it, UpdateExtents recognises the empty box by this order.
    area_->readMax = {-KX_RBIG, -KX_RBIG, -KX_RBIG};
    for (const LL_LIST_ITEM* i = area_->entities->head; i != nullptr; i = i->next)
        KX_DXFI_GROW_EXTENTS(area_, static_cast<const KX_ENTITY*>(i->data));
}

// Hands the entities over together with their ownership. LineCount and EntityCount give 0
// afterwards, so ask them first.
void FDXFInput::MoveEntitiesTo(KX_DATA_AREA* target) {
    if (area_ != nullptr && target != nullptr) AppendEntityList(target->entities, area_->entities);
}

void FDXFInput::MoveBlocksTo(KX_DATA_AREA* target) {
    if (area_ != nullptr && target != nullptr) AppendEntityList(target->blocks, area_->blocks);
}

// By default an import leaves the given extents as they are; the background import overrides this.
void FDXFInput::UpdateExtents(KX_PNT_3D&, KX_PNT_3D&, int32) {}

// Held at zero, since a negative rest turned into size_t would become an enormous allowance.
// ArcChainPoints gets it as its bound.
std::size_t FDXFInput::PointsLeft() const {
    return static_cast<std::size_t>(std::max<int32>(kDXFImportMaxPoints - storedPoints_, 0));
}

// Stores a chain as one polyline, or as several when it has more points than 16 bits can count.
// The answer 1 means that the entity is dealt with and can be purged, even if its chain was
// dropped or refused. Both limits are checked for the whole chain before its first piece is
// stored.
int16 FDXFInput::StoreChain(const std::vector<KX_PNT_3D>& points, int16 closed) {
    if (refused_) return 1;
    if (!std::all_of(points.begin(), points.end(),
                     [](const KX_PNT_3D& p) { return FitsFloat(p); })) {
        // Counted in the storing pass only, as both passes come through here.
        if (!dryRun_) ++skippedOutOfRange_;
        return 1;
    }
    // The pieces as [first, last) of the chain; a closed chain in pieces gets its closing one.
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    const auto most = static_cast<std::size_t>(kMaxPolylinePoints);
    if (points.size() <= most) {
        pieces.push_back({0, points.size()});
    } else {
        // Neighbouring pieces share a point so that no segment is lost: 40000 points become [0,
        // 32767) and [32766, 40000). The condition first + 1 < size prevents a last piece of a
        // single point, for instance with 65533 points.
        for (std::size_t first = 0; first + 1 < points.size(); first += most - 1)
            pieces.push_back({first, std::min(points.size(), first + most)});
    }
    const bool split = pieces.size() > 1;
    std::size_t total = 0;
    for (const auto& [first, last] : pieces) total += last - first;
    // The pieces are stored open, so the segment from the last point back to the first becomes an
    // extra polyline of two points. A closed chain of 40000 points thus takes 40001 + 2 points and
    // 3 polylines.
    if (split && closed) total += 2;
    const std::size_t objects = pieces.size() + (split && closed ? 1 : 0);
    if (total > PointsLeft()) {
        refused_ = true;
        refusal_ = kTooManyPoints;
        return 1;
    }
    if (static_cast<std::size_t>(storedPolylines_) + objects >
        static_cast<std::size_t>(kDXFImportMaxPolylines)) {
        refused_ = true;
        refusal_ = kTooManyPolylines;
        return 1;
    }
    // Adds the same amounts that MakeDXFPolyline adds piece by piece in the storing pass, so both
    // passes meet the limits at the same place.
    if (dryRun_) {
        storedPoints_ += static_cast<int32>(total);
        storedPolylines_ += static_cast<int32>(objects);
        return 1;
    }
    if (!split) return MakeDXFPolyline(points, closed);
    for (const auto& [first, last] : pieces)
        if (storeFailure_ == PtOK)
            MakeDXFPolyline(
                std::vector<KX_PNT_3D>(points.begin() + static_cast<std::ptrdiff_t>(first),
                                       points.begin() + static_cast<std::ptrdiff_t>(last)),
                0);
    // This is the closing segment counted above; the open pieces have no other way to show that
    // the chain returns to its start.
    if (closed && storeFailure_ == PtOK) MakeDXFPolyline({points.back(), points.front()}, 0);
    return 1;
}

// Answers 0 only when there is no database, which leaves the entity to RejectEntity. A failed
// store still answers 1: the error is in storeFailure_, which ends the loop in PurgeEntities.
int16 FDXFInput::MakeDXFPolyline(const std::vector<KX_PNT_3D>& points, int16 closed) {
    if (db_ == nullptr) return 0;
    ++storedPolylines_;
    storedPoints_ += static_cast<int32>(points.size());
    if (storeFailure_ != PtOK) return 1;
    // The first failed store ends the import; it is the one told.
    auto tell = [this](int16 status, int line) {
        storeFailure_ = status;
        ReportDBError(owner_, status, kModule, line);
    };
    PtHolder<FDXFPolyline> polyline(new FDXFPolyline());
    if (const int16 st = polyline->Assign(db_); st != PtOK) {
        tell(st, __LINE__);
        return 1;
    }
    polyline->closed_ = closed;
    polyline->pointCount_ = 0;
    // The casts to float32 rely on the range check in StoreChain. Precision falls to about seven
    // digits, so 1234567.89 is stored as 1234567.875.
    for (const KX_PNT_3D& p : points) {
        PtHolder<FPoint> point(new FPoint());
        point->number_ = 0;
        // Drawing coordinates as they are: registration moves them later.
        point->x_.SetValue(static_cast<float32>(p.x));
        point->y_.SetValue(static_cast<float32>(p.y));
        point->z_.SetValue(static_cast<float32>(p.z));
        // Each step needs the one before it: the point is assigned to the database, then stored,
        // then appended to the polyline. The first status that is not PtOK is the one reported.
        int16 st = point->Assign(db_);
        if (st == PtOK) st = point->Store();
        if (st == PtOK) st = polyline->points_.Append(point.get());
        if (st != PtOK) {
            tell(st, __LINE__);
            return 1;
        }
        ++polyline->pointCount_;
    }
    // Stored last, when the closed flag, the count and the points are final. An empty chain stores
    // nothing.
    if (polyline->pointCount_ > 0)
        if (const int16 st = polyline->Store(); st != PtOK) tell(st, __LINE__);
    return 1;
}

// ---- the file import -------------------------------------------------------------------------

void FDXFFileImport::AssignLayer(KX_ENTITY* entity) {
    // The original layer name is lost here; PurgeEntities has used it for visibility by then.
    SetCommonGroups(entity, kDXFBackgroundLayer);
}

// Asked about what ConvertEntity declined: texts and inserts cannot become polylines and stay as
// background, while other types are purged.
int16 FDXFFileImport::RejectEntity(const KX_ENTITY* entity) {
    return entity->type == KX_TEXT || entity->type == KX_INSERT ? 0 : 1;
}

// Turns lines, arcs, circles and simple polylines into point chains for StoreChain. A return of 0
// passes the entity on to RejectEntity, and 1 means it has been used up.
int16 FDXFFileImport::ConvertEntity(KX_ENTITY* entity) {
    // A sheet's border and notes in paper space are not part of the site.
    if (entity->paperSpace != 0) return 0;
    const int16 type = entity->type;
    const bool convertible = type == KX_LINE || type == KX_3DLINE || type == KX_ARC ||
                             type == KX_CIRCLE || type == KX_POLYLINE;
    if (!convertible) return 0;
    if (entity->data == nullptr) {
        // Stays silent while measuring, so that the message appears once, in the storing pass.
        if (dryRun_) return 0;
        CalcBreak(owner_, "No Data", __FILE__, __LINE__);
        return 0;
    }
    switch (type) {
        case KX_LINE:
        case KX_3DLINE: {
            const auto* line = static_cast<const KX_LINE_ENT*>(entity->data);
            return StoreChain({line->start, line->end}, 0);
        }
        case KX_ARC: {
            int16 closed = 0;
            const auto points = ArcChainPoints(*static_cast<const KX_ARC_ENT*>(entity->data), false,
                                               closed, PointsLeft());
            return StoreChain(points, closed);
        }
        case KX_CIRCLE: {
            const auto* circle = static_cast<const KX_CIRCLE_ENT*>(entity->data);
            // The two angles are placeholders, as ArcChainPoints sets its own for a circle. The
            // chain comes back closed and does not repeat its first point.
            KX_ARC_ENT arc{circle->centre, circle->radius, 0.0, 0.0};
            int16 closed = 0;
            const auto points = ArcChainPoints(arc, true, closed, PointsLeft());
            return StoreChain(points, closed);
        }
        default:
            break;
    }
    // Fitted curves and meshes go on to RejectEntity, which refuses them. The check also makes
    // sure that the vertex list exists, on which the walk below relies.
    if (!IsSimplePolyline(entity)) return 0;
    const auto* polyline = static_cast<const KX_POLYLINE_ENT*>(entity->data);
    // A 2-D polyline lies at its elevation (the header's z; a lightweight polyline's vertices
    // carry it already); only a 3-D polyline's vertices have a z of their own.
    const bool flat = (polyline->flags & k3DPolylineFlag) == 0;
    std::vector<KX_PNT_3D> points;
    for (const LL_LIST_ITEM* i = polyline->vertices->head; i != nullptr; i = i->next)
        if (const KX_VERTEX_ENT* v = VertexData(i); v && (v->flags & kSpecialVertexFlags) == 0) {
            points.push_back(v->point);
            if (flat) points.back().z = polyline->elevation.z;
        }
    // Fewer than three points cannot enclose anything, and closing two would draw the same segment
    // twice. Flags 9 with four points gives a closed chain, with two points an open one.
    const int16 closed =
        points.size() > 2 && (polyline->flags & (1 | 32)) != 0 ? int16{1} : int16{0};
    return StoreChain(points, closed);
}

// ---- the background --------------------------------------------------------------------------

std::string FDXFWallpaperImport::EntityLimitText() const {
    return TextWithNumber(kTooManyBackgroundEntities, kDXFBackgroundMaxEntities);
}

std::string FDXFContourImport::EntityLimitText() const {
    return TextWithNumber(kTooManyContourEntities, kDXFContourMaxEntities);
}

void FDXFWallpaperImport::AssignLayer(KX_ENTITY* entity) {
    SetCommonGroups(entity, kDXFBackgroundLayer);
}

// Answers 0 for what can stay in the background and 1 for what is purged. Lines, arcs and circles
// are kept as they are here, not turned into chains; of the polylines only the simple ones remain.
int16 FDXFWallpaperImport::RejectEntity(const KX_ENTITY* entity) {
    switch (entity->type) {
        case KX_LINE:
        case KX_CIRCLE:
        case KX_ARC:
        case KX_TEXT:
        case KX_3DLINE:
        case KX_INSERT:
            return 0;
        case KX_POLYLINE:
            return IsSimplePolyline(entity) ? 0 : 1;
        default:
            return 1;
    }
}

// Replaces the given extents with those of the drawing rather than widening them. A priorCount of
// 0 leaves them alone. The z range is judged by itself, so a drawing with no z range keeps the old
// one.
void FDXFWallpaperImport::UpdateExtents(KX_PNT_3D& min, KX_PNT_3D& max, int32 priorCount) {
    if (!readComplete_ || priorCount == 0) return;
    const KX_PNT_3D& lo = area_->readMin;
    const KX_PNT_3D& hi = area_->readMax;
    // A drawing that spanned nothing (no entities, no header extents) leaves the view alone.
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return;
    min.x = lo.x;
    min.y = lo.y;
    max.x = hi.x;
    max.y = hi.y;
    if (lo.z <= hi.z) {
        min.z = lo.z;
        max.z = hi.z;
    }
}

// ---- contour sets ----------------------------------------------------------------------------

int16 FDXFContourImport::Read() {
    // Only this section is read, so no layer table is available from the file and the header's
    // extents play no part. The end-of-file test below needs the file while it is open, and
    // ReadWithinLimit closes it right after this returns.
    KX_DXFI_READ_ENTITIES_SECTION(file_, area_);
    // The section reader stops at its ENDSEC, or at the end of the file (or a read error) when
    // the file was cut short: the lines read so far are then only a part of the set.
    endedEarly_ = file_ == nullptr || std::feof(file_) != 0 || std::ferror(file_) != 0;
    return 1;
}

// Counts the polylines, leaving out labels and points.
int32 FDXFContourImport::LineCount() const {
    int32 lines = 0;
    if (area_ != nullptr && area_->entities != nullptr)
        for (const LL_LIST_ITEM* i = area_->entities->head; i != nullptr; i = i->next)
            if (const auto* e = static_cast<const KX_ENTITY*>(i->data); e && e->type == KX_POLYLINE)
                ++lines;
    return lines;
}

int32 FDXFContourImport::EntityCount() const {
    return area_ != nullptr && area_->entities != nullptr ? Recount(area_->entities) : 0;
}

// Brings the entity to the same state as SetCommonGroups, but sets only the values that differ.
// Afterwards the layer no longer tells the level, so ConvertEntity has to come first.
void FDXFContourImport::AssignLayer(KX_ENTITY* entity) {
    if (entity->layer == nullptr || std::strcmp(entity->layer, kDXFContourLayer) != 0)
        KX_DXFI_GET_B_GROUPS(entity, 8, kDXFContourLayer);
    if (entity->linetype == nullptr || std::strcmp(entity->linetype, "BYLAYER") != 0)
        KX_DXFI_GET_B_GROUPS(entity, 6, "BYLAYER");
    if (entity->colour != 256) KX_DXFI_GET_B_GROUPS(entity, 62, "256");
}

// Stores nothing and returns 0 on every path; its work is to set the z of the vertices from the
// layer name, so "Contour_12.5" puts the whole line at 12.5. It runs in the measuring pass too,
// where setting the same level twice does no harm.
int16 FDXFContourImport::ConvertEntity(KX_ENTITY* entity) {
    double level = 0;
    if (entity->type != KX_POLYLINE || entity->data == nullptr ||
        !ContourLevelOfLayer(entity->layer, level))
        return 0;
    const auto* polyline = static_cast<const KX_POLYLINE_ENT*>(entity->data);
    if (polyline->vertices != nullptr)
        for (LL_LIST_ITEM* i = polyline->vertices->head; i != nullptr; i = i->next)
            if (auto* vertex = static_cast<KX_ENTITY*>(i->data); vertex && vertex->data)
                static_cast<KX_VERTEX_ENT*>(vertex->data)->point.z = level;
    return 0;
}

// Keeps points, labels and simple polylines; other types are purged and counted as skipped.
int16 FDXFContourImport::RejectEntity(const KX_ENTITY* entity) {
    switch (entity->type) {
        case KX_POINT:
        case KX_TEXT:
            return 0;
        case KX_POLYLINE:
            return IsSimplePolyline(entity) ? 0 : 1;
        default:
            return 1;
    }
}

// Works segment by segment: one goes when both its ends are outside and it does not cross the
// outline. With A outside, B inside, C and D outside and E inside, segment CD goes, leaving the
// lines A-B-C and D-E. Lines therefore reach slightly beyond the zone instead of being cut at its
// edge. A label is judged by its insertion point alone.
void FDXFInput::ClipToZone(const FZonePolygon* zone) {
    // An empty outline (a grid file without a usable zone) holds no point: nothing of a line
    // or label survives it, the grid's points do.
    if (zone == nullptr || area_ == nullptr || area_->entities == nullptr) return;
    LL_LIST_HDR* entities = area_->entities;
    auto inside = [zone](const KX_VERTEX_ENT* v) {
        return v != nullptr && zone->ContainsXY(v->point.x, v->point.y);
    };
    for (LL_LIST_ITEM* item = entities->head; item != nullptr;) {
        auto* entity = static_cast<KX_ENTITY*>(item->data);
        if (entity == nullptr) {
            item = item->next;
            continue;
        }
        if (entity->type == KX_TEXT) {
            LL_LIST_ITEM* next = item->next;
            const auto* text = static_cast<const KX_TEXT_ENT*>(entity->data);
            if (text == nullptr || !zone->ContainsXY(text->insertion.x, text->insertion.y))
                PurgeItem(entities, item);
            item = next;
            continue;
        }
        if (entity->type != KX_POLYLINE || entity->data == nullptr) {
            item = item->next;
            continue;
        }
        auto* polyline = static_cast<KX_POLYLINE_ENT*>(entity->data);
        LL_LIST_HDR* vertices = polyline->vertices;
        if (vertices != nullptr && vertices->head != nullptr) {
            bool previousInside = inside(VertexData(vertices->head));
            for (LL_LIST_ITEM* v = vertices->head->next; v != nullptr;) {
                const KX_VERTEX_ENT* current = VertexData(v);
                const KX_VERTEX_ENT* previous = VertexData(v->previous);
                const bool currentInside = inside(current);
                // Two outside ends do not settle it, as a long segment can pass right through the
                // zone; CrossesLine is asked in just that case.
                bool outside = !previousInside && !currentInside;
                if (outside && current != nullptr && previous != nullptr) {
                    const KX_PNT_2D a{previous->point.x, previous->point.y};
                    const KX_PNT_2D b{current->point.x, current->point.y};
                    outside = !zone->CrossesLine(a, b);
                }
                if (!outside) {
                    previousInside = currentInside;
                    v = v->next;
                    continue;
                }
                // Once a segment is missing the line must not be closed any more, so its flags are
                // replaced. The 8 marks a 3-D polyline, whose vertices have their own z.
                polyline->flags = 8;
                if (v->previous == vertices->head) {
                    // The first segment goes: the second vertex becomes the first.
                    PurgeItem(vertices, vertices->head);
                    // The vertex v is now the head, so the next segment starts at v and takes over
                    // its state. A line entirely outside loses its head again and again until one
                    // vertex is left, and is purged below.
                    previousInside = currentInside;
                    v = v->next;
                    continue;
                }
                if (v->next == nullptr) {
                    // The segment before this one was kept, so the previous vertex stays as the
                    // end of the line.
                    PurgeItem(vertices, v);
                    break;
                }
                // A gap in the middle: the rest becomes a polyline of its own, walked next.
                KX_ENTITY* piece = KX_CREATE_ENTITY();
                auto* pieceData = piece ? KX_CREATE_POLYLINE_ENT() : nullptr;
                if (pieceData) {
                    *pieceData = *polyline;
                    // The copied structure still points at the original line's vertices. It needs
                    // its own list before anything can purge the piece, or those vertices would be
                    // freed with it; if the creation fails, the null pointer protects them as
                    // well.
                    pieceData->vertices = LL_CREATE_LIST();
                    piece->type = KX_POLYLINE;
                    piece->data = pieceData;
                }
                if (pieceData == nullptr || pieceData->vertices == nullptr) {
                    // Out of memory: the line stays whole rather than losing its rest.
                    KX_PURGE_ENTITY(piece);
                    break;
                }
                LL_LIST_HDR* pieceVertices = pieceData->vertices;
                pieceData->flags = 8;
                piece->extents = entity->extents;
                // Relink the vertices from v to the end.
                LL_LIST_ITEM* last = vertices->tail;
                // The order matters: v->previous supplies the new tail and has its next pointer
                // cleared before the link back from v is cut.
                vertices->tail = v->previous;
                v->previous->next = nullptr;
                v->previous = nullptr;
                pieceVertices->head = v;
                pieceVertices->tail = last;
                pieceVertices->count = Recount(pieceVertices);
                vertices->count = Recount(vertices);
                // The current item may be one that has just moved to the other list.
                vertices->current = nullptr;
                AssignLayer(piece);
                // The piece goes in directly behind the line being clipped. The outer loop reads
                // item->next after this, so it visits the piece next and clips the rest in the
                // same way.
                entities->current = item;
                if (!LL_ADD_LIST_ITEM(entities, LL_NEXT, piece, KX_POLYLINE))
                    KX_PURGE_ENTITY(piece);
                break;
            }
        }
        LL_LIST_ITEM* next = item->next;
        // One vertex draws nothing, so such a remnant is removed. This also applies to a polyline
        // that had a single vertex to begin with.
        if (vertices == nullptr || vertices->count <= 1) PurgeItem(entities, item);
        item = next;
    }
}

// ---- shared helpers --------------------------------------------------------------------------

bool IsSimplePolyline(const KX_ENTITY* entity) {
    // Simple means that the vertices alone describe the line: no fitted curve, mesh or special
    // vertex. True also guarantees an existing vertex list, though it may be empty, and vertices
    // without data are passed over.
    if (entity == nullptr || entity->type != KX_POLYLINE || entity->data == nullptr) return false;
    const auto* polyline = static_cast<const KX_POLYLINE_ENT*>(entity->data);
    if ((polyline->flags & kFittedOrMeshFlags) != 0 || polyline->vertices == nullptr) return false;
    for (const LL_LIST_ITEM* i = polyline->vertices->head; i != nullptr; i = i->next)
        if (const KX_VERTEX_ENT* v = VertexData(i); v && (v->flags & kSpecialVertexFlags) != 0)
            return false;
    return true;
}

// Decides in DropOutOfRange whether an entity stays. One bad vertex or attribute condemns the
// whole entity, through the recursion for polylines and inserts. Missing data and types not listed
// count as fitting, because there is nothing here to check.
bool HasFloatCoordinates(const KX_ENTITY* entity) {
    if (entity == nullptr || entity->data == nullptr) return true;
    const void* d = entity->data;
    switch (entity->type) {
        case KX_POINT:
            return FitsFloat(static_cast<const KX_PNT_ENT*>(d)->point);
        case KX_LINE:
        case KX_3DLINE: {
            const auto* l = static_cast<const KX_LINE_ENT*>(d);
            return FitsFloat({l->start, l->end});
        }
        case KX_CIRCLE:
        case KX_ARC: {
            // The chain of an arc and the extents of a circle reach centre plus radius.
            const KX_PNT_3D c = entity->type == KX_CIRCLE
                                    ? static_cast<const KX_CIRCLE_ENT*>(d)->centre
                                    : static_cast<const KX_ARC_ENT*>(d)->centre;
            const double r = entity->type == KX_CIRCLE
                                 ? static_cast<const KX_CIRCLE_ENT*>(d)->radius
                                 : static_cast<const KX_ARC_ENT*>(d)->radius;
            if (entity->type == KX_ARC) {
                const auto* a = static_cast<const KX_ARC_ENT*>(d);
                // ArcChainPoints cannot build a chain from such angles and would return no points.
                if (!std::isfinite(a->start) || !std::isfinite(a->end)) return false;
            }
            // The sums matter as well: a centre at 3e38 and a radius of 1e38 each fit, but the arc
            // reaches 4e38, which does not.
            return FitsFloat(c) && FitsFloat(r) && FitsFloat(std::fabs(c.x) + std::fabs(r)) &&
                   FitsFloat(std::fabs(c.y) + std::fabs(r));
        }
        case KX_TRACE:
        case KX_SOLID: {
            const auto* k = static_cast<const KX_SOLID_ENT*>(d)->corner;
            return FitsFloat({k[0], k[1], k[2], k[3]});
        }
        case KX_3DFACE: {
            const auto* k = static_cast<const KX_3DFACE_ENT*>(d)->corner;
            return FitsFloat({k[0], k[1], k[2], k[3]});
        }
        case KX_TEXT: {
            const auto* t = static_cast<const KX_TEXT_ENT*>(d);
            return FitsFloat({t->insertion, t->alignment}) && FitsFloat(t->height);
        }
        case KX_SHAPE: {
            const auto* t = static_cast<const KX_SHAPE_ENT*>(d);
            return FitsFloat(t->insertion) && FitsFloat(t->size);
        }
        case KX_ATTDEF: {
            const auto* t = static_cast<const KX_ATTDEF_ENT*>(d);
            return FitsFloat({t->insertion, t->alignment}) && FitsFloat(t->height);
        }
        case KX_ATTRIB: {
            const auto* t = static_cast<const KX_ATTRIB_ENT*>(d);
            return FitsFloat({t->insertion, t->alignment}) && FitsFloat(t->height);
        }
        case KX_INSERT: {
            const auto* i = static_cast<const KX_INSERT_ENT*>(d);
            if (i->attributes != nullptr)
                for (const LL_LIST_ITEM* a = i->attributes->head; a != nullptr; a = a->next)
                    if (!HasFloatCoordinates(static_cast<const KX_ENTITY*>(a->data))) return false;
            return FitsFloat(i->insertion) && FitsFloat(i->xScale) && FitsFloat(i->yScale) &&
                   FitsFloat(i->zScale) && FitsFloat(i->columnSpacing) && FitsFloat(i->rowSpacing);
        }
        case KX_POLYLINE: {
            const auto* p = static_cast<const KX_POLYLINE_ENT*>(d);
            if (!FitsFloat(p->elevation)) return false;
            if (p->vertices != nullptr)
                for (const LL_LIST_ITEM* v = p->vertices->head; v != nullptr; v = v->next)
                    if (!HasFloatCoordinates(static_cast<const KX_ENTITY*>(v->data))) return false;
            return true;
        }
        case KX_VERTEX: {
            const auto* v = static_cast<const KX_VERTEX_ENT*>(d);
            return FitsFloat(v->point) && FitsFloat(v->bulge) && FitsFloat(v->startWidth) &&
                   FitsFloat(v->endWidth);
        }
        case KX_DIMENSION: {
            const auto* m = static_cast<const KX_DIM_ENT*>(d);
            return FitsFloat(
                {m->definition, m->textMiddle, m->clone, m->def13, m->def14, m->def15, m->def16});
        }
        case KX_VIEWPORT:
            return FitsFloat(static_cast<const KX_VIEWPORT_ENT*>(d)->centre);
        default:
            return true;
    }
}

// Empty when nothing was skipped, which DXFImportReportText uses to leave the line out. A count of
// one has a text of its own, without a number.
std::string DXFImportSkippedText(const FDXFInput& reader) {
    std::string text;
    const int32 unsupported = reader.SkippedUnsupported();
    if (unsupported > 0)
        text += unsupported == 1 ? ApplicationText(kSkippedOneUnsupported)
                                 : TextWithNumber(kSkippedUnsupported, unsupported);
    if (const int32 outOfRange = reader.SkippedOutOfRange(); outOfRange > 0) {
        if (!text.empty()) text += "\n";
        text += outOfRange == 1 ? ApplicationText(kSkippedOneOutOfRange)
                                : TextWithNumber(kSkippedOutOfRange, outOfRange);
    }
    return text;
}

// One line for each count above zero, joined without a trailing line break. The remark about the
// hidden background must directly follow its count, since it continues that line after a space.
std::string DXFImportReportText(const FDXFInput& reader, bool backgroundShown) {
    std::string text;
    auto line = [&text](int32 count, uint32 one, uint32 many) {
        if (count <= 0) return;
        if (!text.empty()) text += "\n";
        text += count == 1 ? ApplicationText(one) : TextWithNumber(many, count);
    };
    line(reader.ConvertedEntities(), kOneConverted, kConverted);
    line(reader.BackgroundEntities(), kOneOnBackground, kOnBackground);
    if (reader.BackgroundEntities() > 0 && !backgroundShown)
        text += " " + ApplicationText(kBackgroundHidden);
    line(reader.SkippedHiddenLayer(), kOneOnHiddenLayer, kOnHiddenLayer);
    line(reader.SkippedPaperSpace(), kOneInPaperSpace, kInPaperSpace);
    if (const std::string skipped = DXFImportSkippedText(reader); !skipped.empty())
        text += (text.empty() ? "" : "\n") + skipped;
    return text;
}

// False means that the layer names no usable level, and level is then unchanged. What follows the
// number is ignored: "Contour_ -12.50m" gives -12.5 and "Contour_1e5" gives 1.
bool ContourLevelOfLayer(const char* layer, double& level) {
    constexpr const char* kPrefix = "Contour_";
    if (!StartsWith(layer, kPrefix)) return false;
    const char* p = layer + std::strlen(kPrefix);
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    // A plain decimal: sign, digits, a point and digits; no exponent, no words.
    std::string number;
    if (*p == '+' || *p == '-') number += *p++;
    bool digits = false;
    while (std::isdigit(static_cast<unsigned char>(*p))) number += *p++, digits = true;
    if (*p == '.') {
        number += *p++;
        while (std::isdigit(static_cast<unsigned char>(*p))) number += *p++, digits = true;
    }
    // A layer with the prefix but no number, such as "Contour_abc", still counts as a contour
    // layer, at level 0.
    if (!digits) {
        level = 0;
        return true;
    }
    const double value = std::strtod(number.c_str(), nullptr);
    // A level no vertex could hold leaves the line as it is.
    if (!FitsFloat(value)) return false;
    level = value;
    return true;
}

// Approximates an arc by a chain of points, found by turning the previous point around the centre
// step by step. Angles are in degrees. The z of the centre is used throughout, and angles that are
// not finite give an empty chain.
std::vector<KX_PNT_3D> ArcChainPoints(const KX_ARC_ENT& arc, bool isCircle, int16& closed,
                                      std::size_t most) {
    std::vector<KX_PNT_3D> points;
    const double radius = arc.radius;
    // The angle that spans 10 drawing units of the arc, at most 10 degrees.
    double step = 10.0 / (radius * 6.283185307179586) * 360.0;
    // A radius of 100 gives 10 / 628.3 * 360, about 5.73 degrees; a radius of 20 would give 28.6
    // and is held at 10. A zero radius divides to infinity, a negative one gives a negative step,
    // and NaN fails the first test, so these end at 10 as well.
    if (!(step > 0.0) || step > 10.0 || !std::isfinite(step)) step = 10.0;
    double start = isCircle ? 0.0 : arc.start;
    // A circle stops one step before 360 because the closed flag supplies the last segment; going
    // on to 360 would repeat the first point.
    const double end = isCircle ? 360.0 - step : arc.end;
    closed = isCircle ? int16{1} : int16{0};
    if (!std::isfinite(start) || !std::isfinite(end)) return points;
    double sweep, limit;
    if (end >= start) {
        sweep = end - start;
        limit = end;
    } else {
        // The arc passes through 0 degrees: from 350 to 20 the sweep is 360 - 330 = 30 and the
        // limit 380. With a step of 10 the loop adds the points at 360 and 370, between the two
        // ends.
        sweep = 360.0 - (start - end);
        limit = end + 360.0;
    }
    KX_ARC_2D flat;
    KX_SET_ARC_2D(arc.centre.x, arc.centre.y, radius, KX_UNIT_DEGREES, start, end, &flat);
    KX_PNT_2D first, last;
    KX_ARC_END_PNTS(&flat, &first, &last);
    const double z = arc.centre.z;
    points.push_back({first.x, first.y, z});
    // An arc no longer than one step becomes the single segment between its ends.
    if (sweep > step) {
        KX_MATRIX_2D rotation;
        KX_GETIDMATRIX2D(&rotation);
        const KX_PNT_2D centre{arc.centre.x, arc.centre.y};
        KX_ROTATIONMATRIX2D(step, &centre, &rotation);
        KX_PNT_2D previous = first;
        // Counted as well, so that an angle too large to grow by the step cannot loop, and a
        // chain beyond what the caller may store stops as soon as it is.
        for (double angle = start + step; angle < limit && points.size() <= most; angle += step) {
            KX_PNT_2D next;
            KX_TRANSFORMPNT2D(&rotation, &previous, &next);
            points.push_back({next.x, next.y, z});
            previous = next;
        }
    }
    // The end point comes from the arc itself, not from the repeated rotation, so rounding errors
    // do not move it. If the loop stopped at its bound, the chain now has more than the allowed
    // points and StoreChain refuses it.
    points.push_back({last.x, last.y, z});
    return points;
}

namespace {
// Takes every record of the list that lies on the layer out of it and hands it to purge; true
// when any did.
template <class Record, class Purge>
bool PurgeOnLayer(LL_LIST_HDR* list, const char* layer, Purge purge) {
    // A record without a layer name is not matched, even when layer is "0"; IsLayerVisible treats
    // such an entity differently.
    if (list == nullptr) return false;
    bool any = false;
    for (LL_LIST_ITEM* item = list->head; item != nullptr;) {
        LL_LIST_ITEM* next = item->next;
        const auto* record = static_cast<const Record*>(item->data);
        if (record && record->layer && std::strcmp(record->layer, layer) == 0) {
            purge(static_cast<Record*>(Unlink(list, item)));
            any = true;
        }
        item = next;
    }
    return any;
}
}  // namespace

bool PurgeEntitiesOnLayer(KX_DATA_AREA* area, const char* layer) {
    if (area == nullptr) return false;
    return PurgeOnLayer<KX_ENTITY>(area->entities, layer, KX_PURGE_ENTITY);
}

// Goes by the layer of the block itself; the layers of the entities inside it are not looked at.
bool PurgeBlocksOnLayer(KX_DATA_AREA* area, const char* layer) {
    if (area == nullptr) return false;
    return PurgeOnLayer<KX_BLOCK_ENT>(area->blocks, layer, KX_PURGE_BLOCK);
}

// Links the source's items behind those of the target without copying them. Empty or missing lists
// change nothing, so with a null target the source keeps its items.
void AppendEntityList(LL_LIST_HDR* target, LL_LIST_HDR* source) {
    if (target == nullptr || source == nullptr || source->head == nullptr) return;
    if (target->head == nullptr) {
        target->head = source->head;
    } else {
        target->tail->next = source->head;
        source->head->previous = target->tail;
    }
    target->tail = source->tail;
    target->count = Recount(target);
    // The items now belong to the target; a source still pointing at them would lead to a second
    // purge.
    LL_INIT_LIST_HDR(source);
}

// A failed query also gives 0, so this is no proof that there are none. The ids are listed without
// loading the objects.
int32 CountDXFObjects(PtBase* db) {
    std::vector<PtObjectId> ids;
    if (db == nullptr || db->ListIds(FDXFPolyline::StaticClassInfo(), ids) != PtOK) return 0;
    return static_cast<int32>(ids.size());
}

// Returns 0 when everything is deleted or there was nothing to do, and otherwise the database
// status, which has been reported already. It opens its own transaction, so an import must have
// ended its group first, as ReadAndPurge does with Abort.
int16 DeleteAllDXFObjects(TWindow* owner, PtBase* db, FProgressDialog* progress) {
    if (db == nullptr) return 0;
    // Taken once, then deleted one by one: a walk that deletes as it advances skips objects.
    std::vector<PtObjectId> ids;
    if (const int16 st = db->ListIds(FDXFPolyline::StaticClassInfo(), ids); st != PtOK) {
        ReportDBError(owner, st, kModule, __LINE__);
        return st;
    }
    if (ids.empty()) return 0;
    // One transaction of its own, committed before anything new is stored.
    FStoreGroup group(db);
    if (group.Status() != PtOK) {
        ReportDBError(owner, group.Status(), kModule, __LINE__);
        return group.Status();
    }
    if (progress) progress->SetRange(0, static_cast<int16>(std::min<std::size_t>(ids.size(), 100)));
    std::size_t done = 0;
    for (const PtObjectId id : ids) {
        PtObject* object = nullptr;
        int16 st = db->Load(id, object);
        if (st != PtOK) {
            ReportDBError(owner, st, kModule, __LINE__);
            return st;
        }
        auto* polyline = dynamic_cast<FPolylineObject*>(object);
        // Polylines are deleted through their own DeleteOwned, anything else by a deep delete.
        // After a failure the object that Load gave out still has to be released, as done below.
        st = polyline ? polyline->DeleteOwned() : object->Delete(PtDEEP);
        if (st != PtOK) {
            object->Release();
            ReportDBError(owner, st, kModule, __LINE__);
            return st;
        }
        ReleaseDeleted(owner, object, kModule, __LINE__);
        ++done;
        // The answer of the poll is not used, so a Cancel does not stop the deletion halfway.
        if (progress && done % 5 == 0)
            progress->StepAndPoll(static_cast<int16>(done * 100 / ids.size()), 1, true);
    }
    if (const int16 st = group.Commit(); st != PtOK) {
        ReportDBError(owner, st, kModule, __LINE__);
        return st;
    }
    return 0;
}

// Brings the sum into the range 0 to 360, where 360 itself is left as it is: 350 + 20 gives 10 and
// 0 - 90 gives 270. A sum of 1000 goes through fmod to 280, and -1000 to -280 and then 80.
void AddAngleDegrees(double& angle, double rotation) {
    angle += rotation;
    // Infinity minus 360 is still infinity, so the loops below would not end.
    if (!std::isfinite(angle)) return;
    // fmod first, so that a huge angle does not take forever.
    if (std::fabs(angle) > 720.0) angle = std::fmod(angle, 360.0);
    while (angle > 360.0) angle -= 360.0;
    while (angle < 0.0) angle += 360.0;
}

}  // namespace vek
