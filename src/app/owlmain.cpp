/*
 * Starts the program, runs it and takes it down again, joining parts that otherwise know each
 * other through registered makers, services and commands. OwlMain first settles the environment
 * and the settings, then installs the user-interface handlers, then builds the document manager
 * and the application object, which takes ownership of it. The views, dialogs and tables are
 * hooked in through setters outside the application object, so they are installed before it exists
 * and released after it is gone. Commands go into the registry the application owns, so they are
 * registered between its construction and Run.
 */
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/dxfimpcmd.h"
#include "app/gaugedlg.h"
#include "app/kelvimp.h"
#include "app/newprapp.h"
#include "app/scaledlg.h"
#include "app/zorrunaccess.h"
#include "calcsnd/calcsnd.h"
#include "calcsnd/interfac.h"
#include "contour/contcmd.h"
#include "contour/contlvl.h"
#include "dialogs/dlgtpl.h"
#include "dialogs/editdlgs.h"
#include "dialogs/plandlgs.h"
#include "document/poetdoc.h"
#include "document/programclasses.h"
#include "document/zordoc.h"
#include "parallel/pbarview.h"
#include "parallel/precvdlg.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/core/vekini.h"
#include "platform/owl/msgbox.h"
#include "platform/owl/qtuiservices.h"
#include "platform/tablet/qttablet.h"
#include "resources/resource.h"
#include "scrnenty/fkxdata.h"
#include "tables/tbltpl.h"
#include "views/barrview.h"
#include "views/bdopndlg.h"
#include "views/listview.h"
#include "views/pbaropen.h"
#include "views/planview.h"
#include "views/printscale.h"
#include "views/rgstrdlg.h"
#include "views/viewtpl.h"

namespace vek {

#ifndef VEK_DEFAULT_KXLINK
// Used when the build defines no directory of its own; being relative, it is resolved against the
// working directory.
#define VEK_DEFAULT_KXLINK "kxlink"
#endif

// The manager is only borrowed here and receives the templates; the remaining installs take no
// argument and so do not depend on it.
void InstallProgramParts(TDocManager& manager) {
    RegisterViewTemplates(manager, MakeParallelBarrierViewTemplate());
    RegisterDialogTemplates(manager);
    RegisterParallelDialogTemplates(manager);
    InstallInputDialogs();
    InstallEditCommandDialogs();
    InstallRegistrationDialogs();
    {
        // The design's tables, and its names asked in the design-name dialogs.
        FBarrierViewServices services = BarrierViewServices();
        // The table functions return a pointer, while the service reports only whether a table was
        // shown: null becomes false.
        services.soundLevels = [](FZORDocument& run, FBarrierDesign* design) {
            return ShowSoundLevelsTable(run, design) != nullptr;
        };
        services.diagnosisByBarrier = [](FZORDocument& run, FBarrierDesign* design) {
            return ShowDiagnosisByBarrierTable(run, design) != nullptr;
        };
        services.diagnosisByVehicle = [](FZORDocument& run, FBarrierDesign* design) {
            return ShowDiagnosisByVehicleTable(run, design) != nullptr;
        };
        services.barrierDetails = [](FZORDocument& run, FBarrierDesign* design) {
            return ShowBarrierDetailsTable(run, design) != nullptr;
        };
        services.barrierSegmentDetails = [](FZORDocument& run, FBarrierDesign* design) {
            return ShowBarrierSegmentDetailsTable(run, design) != nullptr;
        };
        services.askDesignName = AskBarrierDesignName;
        services.chooseDesign = ChooseBarrierDesign;
        // The set was fetched, changed and is now put back whole, so entries not assigned above
        // keep the values they were fetched with.
        SetBarrierViewServices(std::move(services));
    }
    InstallKXDrawingData();
    InstallListViews();
    InstallPrintScaleDialog();
    InstallParallelBarrierViews();
    InstallContourCommands();
}

void RegisterProgramCommands(FCommandRegistry& registry) {
    RegisterCalculationCommands(registry);
    RegisterViewCommands(registry);
    RegisterImportCommands(registry);
    RegisterDXFImportCommand(registry);
    RegisterContourLevelsCommand(registry);
    RegisterDialogCommands(registry);
    RegisterPlanViewCommands(registry);
    RegisterTableCommands(registry);
}

// Call this once the application object is destroyed, since its windows may use these makers while
// they live.
void UninstallProgramParts() {
    SetDefaultProfile(kVekIniFile, {});
    SetPrintScaleDialogRunner({});
    SetParallelBarrierViewMaker({});
    SetContourPartMaker({});
    SetListViewMaker({});
    SetDrawingDataMaker({});
}

std::string DefaultSettingsPath() {
    const std::string installed = ProgramDataPath(kVekIniFile);
    std::error_code error;
    // With the error_code overload a missing or unreadable path gives false instead of throwing,
    // so the build's settings path is the answer then.
    return std::filesystem::is_regular_file(installed, error) ? installed : VEK_DEFAULT_SETTINGS;
}

void InstallProgramSettings() {
    // The defaults must be named first: the merge is given only the name of the settings file, not
    // where its defaults are.
    SetDefaultProfile(kVekIniFile, DefaultSettingsPath());
    MergeDefaultProfile(kVekIniFile);
}

int OwlMain(int argc, char* argv[]) {
    // The plan view's point names and numbers need the drawing library's font: an installed
    // program's own, else the build's.
    const std::string installedLink = ProgramDataPath("kxlink");
    // The closing 0 tells setenv not to overwrite, so a KXLINK already set in the environment wins
    // over both directories.
    std::error_code error;
    ::setenv("KXLINK",
             std::filesystem::is_directory(installedLink, error) ? installedLink.c_str()
                                                                 : VEK_DEFAULT_KXLINK,
             0);
    InstallProgramSettings();
    LoadApplicationResources();
    InstallQtMessageBoxes();
    InstallQtUiServices();
    InstallGaugeDialogs();
    // Declared outside the block so that the exit code outlives the application object.
    int result = 0;
    {
        // The inner block ends the application's life before the handlers below are cleared. The
        // parts are installed through *manager before the move, after which this pointer is null.
        auto manager = std::make_unique<FPoetDocManager>(ProgramClassList());
        InstallProgramParts(*manager);
        newproApp app(std::move(manager));
        // A puck is heard once the application exists; without one nothing opens.
        InstallQtTablet();
        // Runs named on the command line open once the main window is up.
        for (int i = 1; i < argc; ++i) app.AddStartupRun(argv[i]);
        // Run access, version text and commands are all handed over before Run, which returns only
        // when the program ends.
        app.SetRunAccess(std::make_unique<FZORRunAccess>());
        app.SetAcousticsEngineVersion(GetAcousticsEngineVersion());
        RegisterProgramCommands(app.Commands());
        result = app.Run();
    }
    UninstallProgramParts();
    SetProgressDialogFactory({});
    SetUiServices(nullptr);
    SetMessageBoxHandler(nullptr);
    return result;
}

}  // namespace vek
