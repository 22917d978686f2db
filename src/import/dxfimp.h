// dxfimp.h — reading DXF drawings into a run: one reader framework that opens a file with the
// drawing library, reads it into a data area of its own, filters the entities in place and
// hands the survivors over by relinking the lists; and its three readers:
//
//   FDXFFileImport       lines, arcs, circles and plain polylines become DXF polylines of the
//                        run; texts and block references stay, as background on "DXF W";
//   FDXFWallpaperImport  the drawing stays a picture on "DXF W" (nothing stored in the run);
//   FDXFContourImport    a contour set: its lines keep their level in z, on "Contr DXF".
//
// Typical use, by the command (a reader lives for one command):
//
//     FDXFFileImport reader(window, fileName, db);
//     if (reader.IsUsable() && reader.ReadAndPurge(progress)) {
//         reader.MoveEntitiesTo(target);
//         reader.MoveBlocksTo(target);
//     }
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "kxcad/kxentity.h"
#include "platform/core/types.h"

namespace vek {

class FProgressDialog;
class FZonePolygon;
class PtBase;

constexpr const char* kDXFBackgroundLayer = "DXF W";
constexpr const char* kDXFContourLayer = "Contr DXF";
// The drawing library's message file; the DXF import needs it to be there.
constexpr const char* kDXFMessageFile = "DXFMSG.DAT";
// Where the drawing library's message file is: the current directory, else the program's;
// empty when neither has it.
std::string FindDXFMessageFile();

// What one import may store, whatever the drawing: a small file of huge circles would otherwise
// grow into millions of points. A drawing that needs more is refused and nothing is stored.
constexpr int32 kDXFImportMaxPoints = 1000000;
constexpr int32 kDXFImportMaxPolylines = 250000;
// What one background drawing or one contour set may hold, whatever its file: entities, each
// polyline's vertices counted. The reading stops at the bound, so that a huge file never fills
// the memory, and such a file is refused before anything of it is drawn or stored.
constexpr int32 kDXFBackgroundMaxEntities = 500000;
constexpr int32 kDXFContourMaxEntities = 1000000;

class FDXFInput {
public:
    // Opens the file and makes the data area; a failure is told at once (owner owns the box)
    // and leaves the reader unusable.
    FDXFInput(TWindow* owner, const std::string& fileName, PtBase* db);
    virtual ~FDXFInput();
    FDXFInput(const FDXFInput&) = delete;
    FDXFInput& operator=(const FDXFInput&) = delete;

    bool IsUsable() const { return usable_; }

    // Reads, closes the file and filters entities and block contents; 1 when done, 0 when the
    // user cancelled (or the reader is unusable). The progress dialog may be null.
    // A drawing that would store more than one import may is refused before anything is stored.
    int16 ReadAndPurge(FProgressDialog* progress);
    // Append the reader's entity (block) list to the target's; the reader's list is left empty.
    void MoveEntitiesTo(KX_DATA_AREA* target);
    void MoveBlocksTo(KX_DATA_AREA* target);
    // Cuts a contour reader's entities to the zone: a line loses the runs of segments that lie
    // wholly outside (a segment that crosses the outline stays whole), a label outside goes,
    // points stay. Nothing happens without a zone; an empty zone keeps no line or label.
    void ClipToZone(const FZonePolygon* zone);

    // What a background import does to the view's extents: when the file was read completely
    // and the run's drawing already had entities, min and max take the drawing's extents.
    virtual void UpdateExtents(KX_PNT_3D& min, KX_PNT_3D& max, int32 priorCount);

    KX_DATA_AREA* GetDataArea() const { return area_; }
    bool WasReadCompletely() const { return readComplete_ != 0; }
    // True when the user cancelled the last ReadAndPurge.
    bool WasCancelled() const { return cancelled_; }
    // True when the last ReadAndPurge was refused because the drawing needs more points or
    // polylines than one import may store (told to the user; nothing of it stored).
    bool WasRefused() const { return refused_; }
    // Entities the last ReadAndPurge left out for their kind (model space only, and the kinds
    // the reader does not know), and those left out for a coordinate that is not finite or
    // does not fit a 32-bit float.
    int32 SkippedUnsupported() const { return skippedUnsupported_; }
    int32 SkippedOutOfRange() const { return skippedOutOfRange_; }
    // Entities the last ReadAndPurge made DXF segments of, put on the DXF background layer, and
    // left out for lying on a layer that is off, frozen or locked, or in paper space.
    int32 ConvertedEntities() const { return convertedEntities_; }
    int32 BackgroundEntities() const { return backgroundEntities_; }
    int32 SkippedHiddenLayer() const { return skippedHiddenLayer_; }
    int32 SkippedPaperSpace() const { return skippedPaperSpace_; }

protected:
    virtual int16 Read();
    // The most entities (vertices counted) the reader reads; 0: no bound of its own.
    virtual int32 EntityLimit() const { return 0; }
    // The refusal of a file past EntityLimit, the bound filled in.
    virtual std::string EntityLimitText() const { return {}; }
    virtual void AssignLayer(KX_ENTITY* entity) = 0;
    // Nonzero when the entity was consumed (it then leaves the drawing).
    virtual int16 ConvertEntity(KX_ENTITY* entity) = 0;
    // Nonzero drops the entity.
    virtual int16 RejectEntity(const KX_ENTITY* entity) = 0;
    virtual int16 IsLayerVisible(const KX_ENTITY* entity);

    // Sets the three common groups of the entity (layer, linetype, colour).
    static void SetCommonGroups(KX_ENTITY* entity, const char* layer);
    // Stores one DXF polyline of the points (x, y, z) in the run; 1 when the entity was consumed
    // (0 without a run). A failed store is told and ends the import: nothing more is stored.
    int16 MakeDXFPolyline(const std::vector<KX_PNT_3D>& points, int16 closed);
    // Stores a chain of points as DXF polylines: one when a polyline holds it, else consecutive
    // open pieces that share their ends (and, for a closed chain, the piece that closes it).
    // Refuses the import when the chain would pass what one import may store.
    int16 StoreChain(const std::vector<KX_PNT_3D>& points, int16 closed);
    // The points one import may still store.
    std::size_t PointsLeft() const;

    TWindow* owner_;
    PtBase* db_;
    std::FILE* file_ = nullptr;
    KX_DATA_AREA* area_ = nullptr;
    int16 readComplete_ = 0;
    // While measuring, the conversion counts what it would store and stores nothing.
    bool dryRun_ = false;

private:
    void BuildLayerTable();
    // Steps the gauge (scaled to its 16-bit range); true when the user pressed Cancel.
    bool StepAndPollCancel(FProgressDialog* progress, int32 handled, int32 total);
    // Clears the last import's counts, reads the file and closes it; false (told) when the
    // reading stopped at EntityLimit.
    bool ReadWithinLimit(FProgressDialog* progress);
    // Converts the visible entities without storing, which refuses a drawing beyond what one
    // import may store.
    void MeasureStores();
    // Converts, drops or keeps as background each entity (each block's entities), stepping the
    // gauge through handled of total; stops at Cancel, a refusal or a failed store.
    void PurgeEntities(FProgressDialog* progress, int32& handled, int32 total);
    void PurgeBlocks(FProgressDialog* progress, int32& handled, int32 total);
    // Widens the read extents by the file header's, when the file was read completely.
    void WidenByHeaderExtents();
    // Takes out every entity (and block entity) with a coordinate a 32-bit float cannot hold,
    // counting them; the drawing extents are then those of what is left.
    void DropOutOfRange();
    bool cancelled_ = false;
    bool refused_ = false;
    uint32 refusal_ = 0;  // the message of the limit that refused the import
    int32 storedPoints_ = 0, storedPolylines_ = 0;
    int32 skippedUnsupported_ = 0, skippedOutOfRange_ = 0;
    int32 convertedEntities_ = 0, backgroundEntities_ = 0;
    int32 skippedHiddenLayer_ = 0, skippedPaperSpace_ = 0;
    bool usable_ = false;
    int16 storeFailure_ = 0;  // the status of the store that ended the import, told once
};

class FDXFFileImport : public FDXFInput {
public:
    using FDXFInput::FDXFInput;

protected:
    void AssignLayer(KX_ENTITY* entity) override;
    int16 ConvertEntity(KX_ENTITY* entity) override;
    int16 RejectEntity(const KX_ENTITY* entity) override;
};

class FDXFWallpaperImport : public FDXFInput {
public:
    using FDXFInput::FDXFInput;
    void UpdateExtents(KX_PNT_3D& min, KX_PNT_3D& max, int32 priorCount) override;

protected:
    int32 EntityLimit() const override { return kDXFBackgroundMaxEntities; }
    std::string EntityLimitText() const override;
    void AssignLayer(KX_ENTITY* entity) override;
    int16 ConvertEntity(KX_ENTITY*) override { return 0; }
    int16 RejectEntity(const KX_ENTITY* entity) override;
};

class FDXFContourImport : public FDXFInput {
public:
    using FDXFInput::FDXFInput;

    // After ReadAndPurge: whether the file ended before its ENTITIES section did; the contour
    // lines (and all entities) kept.
    bool EndedEarly() const { return endedEarly_; }
    int32 LineCount() const;
    int32 EntityCount() const;

protected:
    int16 Read() override;
    int32 EntityLimit() const override { return kDXFContourMaxEntities; }
    std::string EntityLimitText() const override;
    void AssignLayer(KX_ENTITY* entity) override;
    int16 ConvertEntity(KX_ENTITY* entity) override;
    int16 RejectEntity(const KX_ENTITY* entity) override;
    int16 IsLayerVisible(const KX_ENTITY*) override { return 1; }

private:
    bool endedEarly_ = false;
};

// A POLYLINE that is neither fitted nor a mesh, with a vertex list of plain vertices.
bool IsSimplePolyline(const KX_ENTITY* entity);
// The level of a contour layer name "Contour_<level>", a decimal; false for other names.
bool ContourLevelOfLayer(const char* layer, double& level);
// The points that replace an arc (or, with isCircle, a whole circle of that centre and radius)
// of the drawing: one for every 10 drawing units of its length, at most 10 degrees apart;
// closed tells whether the chain closes. A chain longer than most points stops at most + 1.
std::vector<KX_PNT_3D> ArcChainPoints(const KX_ARC_ENT& arc, bool isCircle, int16& closed,
                                      std::size_t most = kDXFImportMaxPoints);
// True when every coordinate (and radius, size or scale) of the entity is a finite number that
// a 32-bit float holds, so that it can be stored and drawn.
bool HasFloatCoordinates(const KX_ENTITY* entity);
// The message of a finished import: what it left out, one line per reason; empty when nothing.
std::string DXFImportSkippedText(const FDXFInput& reader);
// What a finished import did, one line each: the entities made DXF segments, those put on the
// DXF background layer (and, while the view hides that layer, where to show it), and what
// DXFImportSkippedText tells, with the entities left out for their layer or for paper space.
std::string DXFImportReportText(const FDXFInput& reader, bool backgroundShown);

// Unlink and purge every entity (block definition) of the area on the layer; true when any went.
bool PurgeEntitiesOnLayer(KX_DATA_AREA* area, const char* layer);
bool PurgeBlocksOnLayer(KX_DATA_AREA* area, const char* layer);
// Relinks the items of source after those of target; source is left empty.
void AppendEntityList(LL_LIST_HDR* target, LL_LIST_HDR* source);
// Deletes every DXF polyline of the run with its points; 0, or the database status that ended
// the walk. The progress dialog may be null.
int16 DeleteAllDXFObjects(TWindow* owner, PtBase* db, FProgressDialog* progress);
// The number of DXF polylines in the run.
int32 CountDXFObjects(PtBase* db);
// angle := angle + rotation, brought into [0, 360]; an angle of exactly 360 stays 360.
void AddAngleDegrees(double& angle, double rotation);

}  // namespace vek
