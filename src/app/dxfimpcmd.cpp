#include "app/dxfimpcmd.h"

#include <filesystem>
#include <fstream>

#include "app/fopendlg.h"
#include "calcsnd/longrun.h"
#include "document/zordoc.h"
#include "import/dxfimp.h"
#include "nobject/fobject.h"
#include "nobject/storegroup.h"
#include "nobject/vncodes.h"
#include "platform/core/longop.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/progress.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptbase.h"
#include "resources/ids.h"
#include "scrnenty/fkxdata.h"
#include "views/dxfconv.h"
#include "views/dxfpath.h"
#include "views/fobjview.h"

namespace vek {

namespace {

constexpr const char* kModule = "DXFIMP";
constexpr const char* kImportCaption = "DXF Import Error";
constexpr uint32 kDXFImportCaption = 25042;

// Takes the screen entities of every DXF polyline out of the drawing data; 0, or the status of
// the load that ended the walk.
int16 RemoveDXFObjectEntities(TWindow* owner, PtBase* db, FKXData* drawing,
                              FProgressDialog* progress) {
    std::vector<PtObjectId> ids;
    if (const int16 st = db->ListIds(FDXFPolyline::StaticClassInfo(), ids); st != PtOK) {
        ReportDBError(owner, st, kModule, __LINE__);
        return st;
    }
    int16 done = 0;
    for (const PtObjectId id : ids) {
        PtObject* object = nullptr;
        if (const int16 st = db->Load(id, object); st != PtOK) {
            ReportDBError(owner, st, kModule, __LINE__);
            return st;
        }
        if (drawing) drawing->UpdateObject(static_cast<FPolylineObject*>(object), KX_DELETE, 0, 0);
        object->Release();
        if (progress && done < INT16_MAX) progress->StepAndPoll(++done, 5, true);
    }
    return 0;
}

// Gives every DXF polyline of the run its screen entities.
void BuildDXFObjectEntities(TWindow* owner, PtBase* db, FKXData* drawing,
                            FProgressDialog& progress) {
    std::vector<PtObjectId> ids;
    if (const int16 st = db->ListIds(FDXFPolyline::StaticClassInfo(), ids); st != PtOK) {
        ReportDBError(owner, st, kModule, __LINE__);
        return;
    }
    progress.LoadLine1Text(25031);
    progress.SetRange(0, static_cast<int16>(std::min<std::size_t>(ids.size(), INT16_MAX)));
    std::size_t done = 0;
    bool told = false;
    for (const PtObjectId id : ids) {
        PtObject* object = nullptr;
        if (const int16 st = db->Load(id, object); st != PtOK) {
            if (!told) ReportDBError(owner, st, kModule, __LINE__);
            told = true;
            continue;
        }
        drawing->UpdateObject(static_cast<FPolylineObject*>(object), KX_ADD, 0, 0);
        object->Release();
        ++done;
        const auto position = ids.size() > INT16_MAX ? done * INT16_MAX / ids.size() : done;
        progress.StepAndPoll(static_cast<int16>(position), 5, true);
    }
}

// Code 26 to every view of the run: redraw now.
void RedrawAllViews(FZORDocument& document) {
    ViewNotificationStruct payload;
    payload.redraw = 1;
    document.Notify<vnRefresh>(payload);
}

// The graphic view the command came from, or null when it came from another window.
FObjectView* SourceView(TWindow* source) { return dynamic_cast<FObjectView*>(source); }

// The DXF commands: not inside a long operation, and only while the run holds DXF polylines.
bool DXFCommandAvailable(FRun& run) {
    return !IsLongOperationRunning() && CountDXFObjects(run.GetDatabase()) > 0;
}

}  // namespace

int16 ImportDXFFile(FObjectView* view, FZORDocument& document, bool& background,
                    std::string& report) {
    report.clear();
    TWindow* owner = view ? static_cast<TWindow*>(view) : nullptr;
    auto* drawing = dynamic_cast<FKXData*>(document.GetDrawingData());
    PtBase* db = document.GetDatabase();
    if (!drawing || !db) return 0;

    TOpenSaveData data(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                       "DXF File (*.dxf)|*.dxf|", nullptr, nullptr, "dxf");
    // The drawing library reports a damaged file through its message file.
    const std::string messages = FindDXFMessageFile();
    if (messages.empty()) {
        MessageBox(owner, ApplicationText(25020), kImportCaption, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    FFileOpenDialog dialog(owner, data, "Import As Background", kFileOpenDialog, "Import DXF File");
    if (dialog.Execute() != IDOK) return 0;
    background = dialog.IsChecked() != 0;

    auto progress = CreateProgressDialog(owner, 0, 100, "Importing DXF");
    progress->SetLine1Text("Wiping background off...");
    progress->ClearLine2();
    progress->EnableOk(false);
    progress->EnableCancel(false);
    progress->Show();

    // The earlier DXF polylines go for good only with an import that finished or was
    // cancelled; one that was refused or failed leaves the run's DXF data as it was.
    FStoreGroup whole(db);
    if (whole.Status() != PtOK) {
        progress.reset();
        ReportDBError(owner, whole.Status(), kModule, __LINE__);
        return 0;
    }

    KX_DATA_AREA* area = drawing->GetDataArea();
    const bool wipedEntities = PurgeEntitiesOnLayer(area, kDXFBackgroundLayer);
    const bool wipedBlocks = PurgeBlocksOnLayer(area, kDXFBackgroundLayer);
    const bool wiped = wipedEntities || wipedBlocks;

    const bool hadDXFObjects = CountDXFObjects(db) > 0;
    if (hadDXFObjects) {
        if (MessageBox(owner, ApplicationText(25021), kImportCaption, MB_YESNO | MB_ICONQUESTION) !=
            IDYES) {
            progress.reset();
            if (wiped) RedrawAllViews(document);
            return 0;
        }
        TWaitCursor wait;
        progress->LoadLine1Text(25030);
        RemoveDXFObjectEntities(owner, db, drawing, progress.get());
        progress->LoadLine1Text(25030);
        if (DeleteAllDXFObjects(owner, db, progress.get()) != 0) {
            // Told; the earlier DXF polylines stay, with their entities.
            whole.Abort();
            BuildDXFObjectEntities(owner, db, drawing, *progress);
            progress.reset();
            RedrawAllViews(document);
            return 0;
        }
        RedrawAllViews(document);
    }

    TWaitCursor wait;
    const int32 prior = area && area->entities ? area->entities->count : 0;
    int16 result = 0;
    bool keep = false;  // whether what this command did to the run's DXF data stands
    {
        std::unique_ptr<FDXFInput> reader;
        if (background)
            reader = std::make_unique<FDXFWallpaperImport>(owner, data.FileName, db);
        else
            reader = std::make_unique<FDXFFileImport>(owner, data.FileName, db);
        if (reader->IsUsable() && reader->ReadAndPurge(progress.get()) == 1) {
            reader->MoveEntitiesTo(area);
            reader->MoveBlocksTo(area);
            FKXData* target = view && view->theZORKXData ? view->theZORKXData : drawing;
            const FKXPoint& lo = target->GetMin();
            const FKXPoint& hi = target->GetMax();
            KX_PNT_3D min{lo.x, lo.y, lo.z}, max{hi.x, hi.y, hi.z};
            reader->UpdateExtents(min, max, prior);
            target->SetExtents(FKXPoint{lo.number, static_cast<float32>(min.x),
                                        static_cast<float32>(min.y), static_cast<float32>(min.z)},
                               FKXPoint{hi.number, static_cast<float32>(max.x),
                                        static_cast<float32>(max.y), static_cast<float32>(max.z)});
            result = 1;
            // A background import shows its layer; one of DXF segments leaves it as the view had
            // it.
            report = DXFImportReportText(
                *reader, background || (view && view->GetDisplayState().DXFBackgroundShown()));
        }
        keep = result == 1 || reader->WasCancelled();
    }
    bool restored = false;
    if (keep) {
        if (const int16 st = whole.Commit(); st != PtOK) {
            ReportDBError(owner, st, kModule, __LINE__);
            result = 0;
            restored = hadDXFObjects;
        }
    } else {
        whole.Abort();
        restored = hadDXFObjects;
    }
    // Back again after a refusal or failure: the earlier DXF polylines get their entities back.
    if ((result == 1 || restored) && CountDXFObjects(db) > 0)
        BuildDXFObjectEntities(owner, db, drawing, *progress);
    progress.reset();
    if (wiped || result == 1 || restored) {
        RedrawAllViews(document);
        if (view) view->FullView();
    }
    return result;
}

void CmImportDXF(TWindow* parent, FZORDocument& document) {
    FObjectView* view = SourceView(parent);
    // The import commits what it stores itself: the run's own changes are saved first.
    FLongRun op(view ? static_cast<TWindow*>(view) : parent, &document,
                {.kind = FLongOperationKind::Import,
                 .applyPromptId = kApplyBeforeDXFImport,
                 .savePromptId = kSaveBeforeDXFImport,
                 .buttons = 3,
                 .progressCaption = {},
                 .deleteRunTimeObjects = false,
                 .ready = {}});
    if (!op.Start()) return;
    bool background = false;
    std::string report;
    if (ImportDXFFile(view, document, background, report) != 1) return;
    if (view) view->ShowImportedDXF(background);
    // Told once the drawing shows, so that the user sees what came in beside what did not.
    if (!report.empty())
        MessageBox(view ? static_cast<TWindow*>(view) : parent, report,
                   ApplicationText(kDXFImportCaption), MB_OK | MB_ICONINFORMATION);
}

void RegisterDXFImportCommand(FCommandRegistry& registry) {
    registry.Register(
        kCmImportDxf,
        [](TWindow* parent, FRun& run) {
            if (auto* document = dynamic_cast<FZORDocument*>(&run)) CmImportDXF(parent, *document);
        },
        [](FRun&) { return !IsLongOperationRunning(); });
    registry.Register(
        kCmFindDxfPath,
        [](TWindow* source, FRun&) {
            if (FObjectView* view = SourceView(source)) FindDXFPath(view);
        },
        [](TWindow* source, FRun& run) { return SourceView(source) && DXFCommandAvailable(run); });
    const struct {
        uint32 command;
        FDXFConversion kind;
    } conversions[] = {{kCmConvertToRoadway, FDXFConversion::Roadway},
                       {kCmConvertToBarrier, FDXFConversion::Barrier},
                       {kCmConvertToBuildingRow, FDXFConversion::BuildingRow},
                       {kCmConvertToTerrainLine, FDXFConversion::TerrainLine},
                       {kCmConvertToGroundZone, FDXFConversion::GroundZone},
                       {kCmConvertToTreeZone, FDXFConversion::TreeZone},
                       {kCmConvertToReceiver, FDXFConversion::Receiver}};
    for (const auto& c : conversions)
        registry.Register(
            c.command,
            [kind = c.kind](TWindow* source, FRun&) {
                if (FObjectView* view = SourceView(source)) ConvertDXFSelection(view, kind);
            },
            // The selection of the view the command comes from is not empty.
            [](TWindow* source, FRun& run) {
                const FObjectView* view = SourceView(source);
                return view && !view->GetSelection().empty() && DXFCommandAvailable(run);
            });
}

}  // namespace vek
