/*
 * Turns a selected contour zone into contour lines on the drawing: a grid of levels is built and
 * written, the plotter draws its lines from it, and these are read back onto the contour layer. A
 * calculation walks the whole chain. A recalculation enters it at the plotter, using the grid
 * path, kind and zone polygon kept by the view's FContourFileManager. Both go through
 * PreparePlotter, RemovePlotterOutput, StartContourRun and PlotAndReadBack in that order, and
 * purge the old contours once the long run has started. The manager lives in an FContourExtension,
 * and the command handlers look it up each time they run.
 */
#include "contour/contcmd.h"

#include <filesystem>
#include <memory>

#include "calcsnd/longrun.h"
#include "contour/contdxf.h"
#include "contour/contfile.h"
#include "contour/contpool.h"
#include "contour/gridfile.h"
#include "contour/nmplot.h"
#include "document/zordoc.h"
#include "import/dxfimp.h"
#include "nobject/prefer.h"
#include "nobject/vncodes.h"
#include "platform/core/longop.h"
#include "platform/core/messagebox.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "resources/ids.h"
#include "scrnenty/fkxdata.h"
#include "views/bdopndlg.h"
#include "views/planview.h"

namespace vek {

namespace {

constexpr const char* kModule = "CONTOUR";
constexpr const char* kContourError = "Contour Error";
constexpr const char* kProgressCaption = "Contour Calculation";

// The launch dialogs: the design (for a level difference the two designs) chosen by name and
// loaded into the holders.
bool AskForContourDesigns(TWindow* parent, int16 kind, FContourZone& zone, FZORDocument& document,
                          PtHolder<FBarrierDesign>& first, PtHolder<FBarrierDesign>& second) {
    // The dialogs fill these on-demand references by name; the designs themselves are loaded
    // further down, so a cancelled dialog loads nothing into first or second.
    FBarrierDesignOnDemand primary, other;
    if (kind == 2) {
        FMultiContourLaunchDialog dialog(parent, kind, &zone, primary, other, &document);
        if (dialog.Execute() != IDOK || primary.IsEmpty() || other.IsEmpty()) return false;
    } else {
        FContourLaunchDialog dialog(parent, kind, &zone, primary, &document);
        if (dialog.Execute() != IDOK || primary.IsEmpty()) return false;
    }
    // A failed load is reported here, so the caller just returns on false and shows no second box.
    if (const int16 st = primary.Get(first.out()); st != PtOK) {
        ReportDBError(parent, st, kModule, __LINE__);
        return false;
    }
    if (kind == 2) {
        if (const int16 st = other.Get(second.out()); st != PtOK) {
            ReportDBError(parent, st, kModule, __LINE__);
            // On failure the caller gets neither design: the first was already loaded and has to
            // be let go again.
            first.reset();
            return false;
        }
    }
    return true;
}

FContourLaunch& LaunchSlot() {
    // A function-local static, so the slot exists with the launch dialogs in it from its first
    // use, whether that is a calculation or SetContourLaunch.
    static FContourLaunch launch = AskForContourDesigns;
    return launch;
}

// Keeps a second contour calculation from starting while the first lets messages through.
bool theCalculationRunning = false;

// Holds the flag for the length of a scope, so that each early return of CalculateContours clears
// it. Copying is forbidden because a destroyed copy would clear the flag while the calculation
// still runs.
struct FRunningFlag {
    FRunningFlag() { theCalculationRunning = true; }
    ~FRunningFlag() { theCalculationRunning = false; }
    FRunningFlag(const FRunningFlag&) = delete;
    FRunningFlag& operator=(const FRunningFlag&) = delete;
};

bool Ask(TWindow* owner, uint32 id) {
    // MB_DEFBUTTON2 makes No the default answer, so a hasty Enter keeps the unsaved grid or
    // contours.
    return MessageBox(owner, ApplicationText(id), kContourError,
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

KX_DATA_AREA* RunDrawing(FPlanView* view) {
    // Null when there is no drawing data or it is of another class; PlotAndReadBack tests for that
    // before it moves entities.
    auto* drawing = dynamic_cast<FKXData*>(view->GetZORDocument().GetDrawingData());
    return drawing ? drawing->GetDataArea() : nullptr;
}

// The plotter's interface with its configuration written, or null after the box that says why.
std::unique_ptr<FNMPlotInterface> PreparePlotter(FPlanView* view, const std::string& gridPath,
                                                 int16 kind) {
    FZORDocument& document = view->GetZORDocument();
    auto plot = std::make_unique<FNMPlotInterface>(&document, gridPath);
    // Prefers the cause of a failed configuration write and falls back on the status text when
    // there is none. The nullptr it returns converts to the empty unique_ptr of the function.
    auto fail = [&] {
        MessageBox(view,
                   plot->WriteError().empty()
                       ? plot->StatusText()
                       : ContourText(kConfigurationNotWritten, plot->ConfigurationPath().c_str(),
                                     plot->WriteError().c_str()),
                   "Error", MB_OK | MB_ICONSTOP);
        return nullptr;
    };
    if (plot->GetStatus() != 0) return fail();
    PtHolder<FPreferences> preferences(document.GetPreferences());
    if (!preferences) {
        ScreenEntityAssertion("thePrefs != NULL", kModule, __LINE__);
        return nullptr;
    }
    // Kinds 1 and 2 both plot differences between levels and share one set of contour steps; any
    // other kind takes the sound level set. The reference points into preferences, which therefore
    // has to stay held until the configuration is written.
    const FContourLevels& levels = kind == 1 || kind == 2 ? preferences->levelDifferenceContours_
                                                          : preferences->soundLevelContours_;
    if (!plot->WriteConfiguration(levels)) return fail();
    return plot;
}

// Both output files go before the plotter starts, so that only its new output can be taken.
void RemovePlotterOutput(const FNMPlotInterface& plot) {
    std::error_code error;
    // The error_code overloads do not throw for a file system error, and the result is ignored: on
    // a first run there is nothing to remove.
    std::filesystem::remove(plot.PlotterOutputPath(), error);
    std::filesystem::remove(plot.FinalOutputPath(), error);
}

// Steps 18 to 20 of both commands: the plotter run and the read-back of its contours onto the
// run's drawing, cut to the manager's zone. True when contours were read.
bool PlotAndReadBack(FPlanView* view, FContourFileManager& manager, const FNMPlotInterface& plot,
                     FTimerProgressDialog& progress, int16 kind) {
    // The checks run from cheap to costly: the number of levels and grid cells before the plotter
    // is started, the size of its output before that is parsed. Each failure ends the run with the
    // manager's contour state untouched.
    if (!CheckPlotterBounds(view, plot.LevelCount(), GridCellCount(plot.GridPath()))) return false;
    if (RunNMPlot(view, plot, progress) != FPlotterResult::Done) return false;
    if (!CheckContourFileSize(view, plot.FinalOutputPath())) return false;
    progress.LoadLine1Text(kReadingContourFile);
    FZORDocument& document = view->GetZORDocument();
    FDXFContourImport reader(view, plot.FinalOutputPath(), document.GetDatabase());
    // The order of the conditions matters: an unusable reader is not asked to read, and
    // AcceptContourRead, which judges what was read, comes after a read that answered 1.
    if (!reader.IsUsable() || reader.ReadAndPurge(&progress) != 1 ||
        !AcceptContourRead(view, reader, plot.FinalOutputPath()))
        return false;
    progress.LoadLine1Text(kContourFileRead);
    progress.LoadLine2Text(kTrimmingContours);
    // Clipping works on the entities while the reader still has them, so it must come before
    // MoveEntitiesTo puts them on the drawing.
    reader.ClipToZone(manager.GetZonePolygon());
    KX_DATA_AREA* area = RunDrawing(view);
    if (!area) return false;
    reader.MoveEntitiesTo(area);
    // Set last, when the contours are on the drawing: it marks them unsaved and records the kind,
    // from which SaveContourSet takes the file extension.
    manager.SetContourSet(kind);
    return true;
}

bool CanLaunch() { return static_cast<bool>(LaunchSlot()); }

// What a plan view keeps for its contours: it lives as long as the view.
class FContourExtension : public FPlanViewExtension {
public:
    explicit FContourExtension(FPlanView& view) : manager(&view) {}
    // Lets the manager ask about unsaved contours; false when the user cancels or the save does
    // not go through.
    bool CanClose() override { return manager.QuerySaveOnClose(); }
    FContourFileManager manager;
};

// One long operation with the waiting progress dialog; a calculation also suspends the run's
// transaction, a recalculation touches no object of the run.
FLongRunSteps ContourSteps(bool calculation) {
    FLongRunSteps steps;
    steps.kind = FLongOperationKind::Contour;
    // Without a calculation both prompt ids keep the defaults of FLongRunSteps.
    if (calculation) {
        steps.applyPromptId = kApplyBeforeCalculating;
        steps.savePromptId = kSaveBeforeCalculating;
    }
    steps.progressCaption = kProgressCaption;
    steps.timedProgress = true;
    steps.deleteRunTimeObjects = calculation;
    steps.makeRunRecords = calculation;
    return steps;
}

// The dialog shown with both lines empty; null when the operation was refused.
FTimerProgressDialog* StartContourRun(FLongRun& op) {
    // Both callers return on null, after which op goes out of scope with them.
    if (!op.Start()) return nullptr;
    FTimerProgressDialog* progress = op.TimerProgress();
    progress->ClearLine1();
    progress->ClearLine2();
    progress->Show();
    return progress;
}

}  // namespace

FContourLaunch SetContourLaunch(FContourLaunch launch) {
    // An empty function stands for the launch dialogs, so the slot is filled again and CanLaunch
    // stays true.
    if (!launch) launch = AskForContourDesigns;
    // Hands back the function that was in the slot, so a caller can install its own for a while
    // and put the earlier one back.
    return std::exchange(LaunchSlot(), std::move(launch));
}

// Works in three stages. First come the checks and questions, each of which may return; then the
// grid is built under a long operation; last the plotter draws and its lines are read back. The
// old contours stay on the drawing through the first stage and are purged after the long operation
// has started.
void CalculateContours(FPlanView* view, int16 kind) {
    if (!view) return;
    FContourFileManager* manager = ContourFileManagerOf(*view);
    if (!manager) {
        MessageBox(view, ApplicationText(kCannotCalculateContours), "Application Error", MB_OK);
        return;
    }
    // Tested before the guard is made: a second call that set up its own FRunningFlag would clear
    // the flag of the first on its way out.
    if (theCalculationRunning) return;
    FRunningFlag running;

    const FScreenEntityList& selection = view->GetSelection();
    // The last entity of the selection counts. With a zone selected first and a barrier after it,
    // the barrier is current and the command asks for a zone.
    FScreenEntity* current = selection.empty() ? nullptr : selection.back();
    if (!current || current->GetEntityType() != kEntityContourZone ||
        current->ObjectRef().IsEmpty()) {
        MessageBox(view, ApplicationText(kSelectContourZone), "Contour error", MB_OK);
        return;
    }
    if (manager->IsGridUnsaved() && !Ask(view, kOverwriteUnsavedGrid)) return;
    // From here no grid is attached until SetGridPath below, so a calculation that stops in
    // between leaves Recalculate disabled.
    manager->ResetGrid();
    if (manager->IsContourSetUnsaved()) {
        if (!Ask(view, kUnsavedContourPresent)) return;
        manager->ClearContourSetUnsaved();
    }
    PtHolder<FPolylineObject> object;
    if (const int16 st = current->ObjectRef().Get(object.out()); st != PtOK) {
        ReportDBError(view, st, kModule, __LINE__);
        return;
    }
    // Points into the object held above and is valid until object.reset(). The entity type was
    // checked already, but the stored object is checked too, since the code below relies on its
    // zone members.
    auto* zone = dynamic_cast<FContourZone*>(object.get());
    if (!zone) {
        MessageBox(view, ApplicationText(kSelectContourZone), "Contour error", MB_OK);
        return;
    }
    if (zone->tolerance_ == 0) {
        MessageBox(view, ApplicationText(kPrecisionNotPositive), "Contour error", MB_OK);
        return;
    }
    FZORDocument& document = view->GetZORDocument();
    PtHolder<FBarrierDesign> first, second;
    if (!CanLaunch() || !LaunchSlot()(view, kind, *zone, document, first, second)) return;
    // Taken while the zone is loaded, and after the launch was confirmed, so a cancelled dialog
    // leaves the manager's polygon as it was. PlotAndReadBack clips to it later.
    manager->SetZonePolygonFromZone(zone);

    // No grid exists yet, hence the empty path; the path to write is then asked of the interface
    // through GridPath().
    std::unique_ptr<FNMPlotInterface> plot = PreparePlotter(view, "", kind);
    if (!plot) return;
    RemovePlotterOutput(*plot);

    FLongRun op(view, &document, ContourSteps(true));
    FTimerProgressDialog* started = StartContourRun(op);
    if (!started) return;
    FTimerProgressDialog& progress = *started;

    // The old contours go once the calculation can no longer be refused.
    KX_DATA_AREA* area = RunDrawing(view);
    // Remembers whether the drawing lost anything, so that the view is refreshed even if no new
    // contours follow.
    bool changed = PurgeEntitiesOnLayer(area, kContourLayer);
    bool completed = false;
    std::string writeError;
    {
        // Carries plain pointers to the designs, so its scope closes before the holders are reset.
        // For kinds 0 and 1 the launch dialogs leave second unfilled.
        const FContourKind what{kind, zone->gridHeight_.Value(), first.get(), second.get()};
        completed = BuildContourGridOnWorkers(zone, document, plot->GridPath(), what, op.Context(),
                                              &progress, area, view, &writeError);
    }
    // The designs and the zone are done with before the plotter runs. Nothing below may use zone;
    // clipping goes by the manager's polygon.
    first.reset();
    second.reset();
    object.reset();

    bool read = false;
    if (!completed) {
        // The grid points written so far belong to no grid.
        changed = PurgeEntitiesOnLayer(area, kContourLayer) || changed;
        op.CloseProgress();
        // A database failure that stopped it was told already, with its cause.
        if (!writeError.empty() || !FOneDBErrorBox::Told())
            MessageBox(view,
                       writeError.empty()
                           ? ApplicationText(kNoContourData)
                           : ContourText(kGridFileNotWritten, plot->GridPath().c_str(),
                                         writeError.c_str()),
                       kContourError, MB_OK);
    } else {
        // Attached before the plotter runs, so if the plotter or the read-back fails, the finished
        // grid can still be recalculated or saved.
        manager->SetGridPath(plot->GridPath());
        changed = true;  // the grid's points are on the layer
        read = PlotAndReadBack(view, *manager, *plot, progress, kind);
        op.CloseProgress();
    }
    if (changed || read) view->ShowContours();
}

// Repeats the plotter run for the attached grid, with the kind and zone polygon that came from the
// last calculation or from the header AttachGrid read. No design or zone object is loaded. The
// grid stays attached whatever the outcome.
void RecalculateContours(FPlanView* view) {
    if (!view) return;
    FContourFileManager* manager = ContourFileManagerOf(*view);
    if (!manager) {
        MessageBox(view, ApplicationText(kCannotRecalculateContours), "Application Error", MB_OK);
        return;
    }
    if (manager->IsGridPathEmpty()) {
        MessageBox(view, ApplicationText(kNoGridAttached), kContourError, MB_OK);
        return;
    }
    if (manager->IsContourSetUnsaved()) {
        if (!Ask(view, kUnsavedContourPresent)) return;
        manager->ClearContourSetUnsaved();
    }
    const int16 kind = manager->GetKind();
    std::unique_ptr<FNMPlotInterface> plot = PreparePlotter(view, manager->GetGridPath(), kind);
    if (!plot) return;
    RemovePlotterOutput(*plot);

    FLongRun op(view, &view->GetZORDocument(), ContourSteps(false));
    FTimerProgressDialog* progress = StartContourRun(op);
    if (!progress) return;
    // Purged after the run was granted, so a refused operation leaves the old contours in view.
    const bool changed = PurgeEntitiesOnLayer(RunDrawing(view), kContourLayer);
    const bool read = PlotAndReadBack(view, *manager, *plot, *progress, kind);
    op.CloseProgress();
    if (changed || read) view->ShowContours();
}

FContourFileManager* ContourFileManagerOf(const FPlanView& view) {
    auto* extension = view.GetExtension<FContourExtension>();
    return extension ? &extension->manager : nullptr;
}

namespace {

// The calculations, the file commands and the recalculation of one view.
void RegisterContourCommands(FPlanView& view) {
    // The lambdas copy this pointer, so the view has to outlive the handlers and enablers
    // registered on it.
    FPlanView* v = &view;
    // The calculations, never while a calculation or another long operation has the run.
    const struct {
        uint32 id;
        int16 kind;
    } calculations[] = {
        {kCmSoundLevelContour, 0}, {kCmNoiseReductionContour, 1}, {kCmLevelDifferenceContour, 2}};
    for (const auto& c : calculations) {
        // The kind is copied into the handler because the table is a local that is gone when
        // registration returns.
        v->SetCommandHandler(c.id, [v, kind = c.kind] { CalculateContours(v, kind); });
        v->SetCommandEnabler(c.id,
                             [](TCommandEnabler& ce) { ce.Enable(!IsLongOperationRunning()); });
    }
    v->SetCommandHandler(kCmRecalcContours, [v] { RecalculateContours(v); });
    v->SetCommandEnabler(kCmRecalcContours, [v](TCommandEnabler& ce) {
        const FContourFileManager* m = ContourFileManagerOf(*v);
        const bool attached = m && !m->IsGridPathEmpty();
        ce.Enable(attached && !IsLongOperationRunning());
        // With a grid attached the menu text names its file, so the user sees what would be
        // recalculated; otherwise the plain text returns.
        ce.SetText(attached ? ContourText(kRecalculateFromGrid, m->GetGridName().c_str())
                            : ApplicationText(kRecalculateContoursText));
    });

    using Operation = std::function<void(FContourFileManager&)>;
    using State = bool (FContourFileManager::*)() const;
    // Pairs each file command with a manager method and an optional condition. SaveContourSet
    // answers a bool, which std::function with a void result drops, so it fits in the same column
    // as the others.
    const struct {
        uint32 id;
        Operation operation;
        State enabled;  // null: always
    } files[] = {
        {kCmLoadContourSet, &FContourFileManager::LoadContourSet, nullptr},
        {kCmSaveContourSet, &FContourFileManager::SaveContourSet,
         &FContourFileManager::IsContourSetUnsaved},
        {kCmDeleteContourSet, &FContourFileManager::DeleteContourSet, nullptr},
        {kCmLoadGridFile, &FContourFileManager::AttachGrid, nullptr},
        {kCmSaveGridFile, &FContourFileManager::SaveGridFile, &FContourFileManager::IsGridUnsaved},
        {kCmDeleteGridFile, &FContourFileManager::DeleteGridFile, nullptr},
    };
    for (const auto& f : files) {
        v->SetCommandHandler(f.id, [v, op = f.operation] {
            if (FContourFileManager* m = ContourFileManagerOf(*v)) op(*m);
        });
        v->SetCommandEnabler(f.id, [v, state = f.enabled](TCommandEnabler& ce) {
            const FContourFileManager* m = ContourFileManagerOf(*v);
            // Loading a set replaces the layer: not while a long operation draws on it.
            ce.Enable(m && !IsLongOperationRunning() && (!state || (m->*state)()));
        });
    }
}

}  // namespace

std::unique_ptr<FPlanViewExtension> MakeContourCommands(FPlanView& view) {
    auto extension = std::make_unique<FContourExtension>(view);
    // The extension is not yet attached to the view at this point. That works because the handlers
    // call ContourFileManagerOf when a command runs and capture no manager here.
    RegisterContourCommands(view);
    return extension;
}

void InstallContourCommands() { SetContourPartMaker(MakeContourCommands); }

}  // namespace vek
