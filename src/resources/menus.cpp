// menus.cpp — menu 100 and accelerator table 100 of the main window.
#include "resources/ids.h"
#include "resources/resource.h"

namespace vek {
namespace {

using Item = MenuItemResource;

// Builds the main window's menu tree and the key tables of the main window and the print preview,
// and hands them out by id. I, S and P each make one node of the tree, and MakeMainMenu nests
// their calls the way the menus nest. The two Find functions keep the results in function statics,
// so each table is built once, on the first call, and callers share the same read-only object. A
// menu item and a key are tied together only by naming the same command, so a new command with a
// shortcut needs an entry in both tables.
Item I(uint32 id, const char* text, bool grayed = false) {
    Item item;
    item.kind = Item::Kind::Item;
    // The text is stored as given, with the "&" before the item's key letter and any "\t" before
    // its shortcut still in it.
    item.text = text;
    item.id = id;
    // This is only the state the item starts in; an item made without the third argument starts
    // enabled.
    item.grayed = grayed;
    return item;
}

// The text stays empty and the id stays 0 from the member defaults, so code that walks a menu must
// look at kind before it treats an entry as a command.
Item S() {
    Item item;
    item.kind = Item::Kind::Separator;
    return item;
}

// Takes its entries by value, so a call can list them in braces and put further P calls among them
// to any depth. The pop-up's own id stays 0, because it stands for no command, and its grayed flag
// stays false even where all its items start grayed, as in "Register Pro&file".
Item P(const char* text, std::vector<Item> items) {
    Item item;
    item.kind = Item::Kind::Popup;
    item.text = text;
    // items is this function's own copy, so it can be given away. Copying it again would duplicate
    // the whole subtree below this pop-up at every level of nesting.
    item.items = std::move(items);
    return item;
}

// Passed as the last argument of I. S and P have no such argument, so graying is set item by item.
constexpr bool G = true;  // grayed until an enabler allows it

// "All of One Type" of the Select and Deselect menus: one command per kind of object, in this
// order: roadways, receivers, barriers, building rows, terrain lines, ground, tree and contour
// zones, DXF objects.
Item OneTypePopup(const uint32 (&ids)[9]) {
    // Paired with ids by index alone: ids[3] becomes the command of "All B&uilding Rows". A change
    // of order here must be made in both calls in the Edit menu too, or an item would send another
    // kind's command. Each "&" marks a different letter within this pop-up, so a new caption needs
    // a letter not yet taken.
    static const char* const kKinds[9] = {
        "All &Roadways",      "All Recei&vers",     "All &Barriers",
        "All B&uilding Rows", "All Terrain &Lines", "All &Ground Zones",
        "All &Tree Zones",    "All &Contour Zones", "All &DXF Objects"};
    std::vector<Item> items;
    // A braced list with more than nine ids does not compile, but a shorter one does: the language
    // fills the rest with 0, and the last captions would then carry command 0. The bound 9 has to
    // change together with the size of ids and of kKinds.
    for (int i = 0; i < 9; ++i) items.push_back(I(ids[i], kKinds[i], G));
    // Select and Deselect use the same captions; only the commands passed in differ.
    return P("All of One &Type", std::move(items));
}

// Called once, to fill the static in FindMenuResource. Captions such as "&New", "&Open..." and
// "&Everything" occur in several menus, so an entry is identified by its command id and not by its
// text.
MenuResource MakeMainMenu() {
    MenuResource menu{kMainMenu, {}};
    // The order in the braces is the order of the entries. Shortcuts after "\t" are plain text and
    // are not derived from the key table: Alt+BkSp, Shift+Del, Ctrl+Ins and Shift+Ins repeat rows
    // of MakeMainAccelerators and must be changed along with them. Alt+F4 beside Exit has no row
    // there, and commands such as kCmFileSave have a key there but show none here.
    menu.popups = {
        P("&File",
          {I(kCmFileNew, "&New"), I(kCmFileOpen, "&Open..."), I(kCmFileSave, "&Save"),
           I(kCmFileSaveAs, "Save &As"), I(kCmFileClose, "&Close"), S(),
           P("&Import", {I(kCmImportKelvora, "Import &Kelvora-2.0 Input Files"),
                         I(kCmImportDxf, "Import &DXF File")}),
           S(), I(kCmFilePrintPreview, "Print Pre&view...", G), I(kCmFilePrint, "&Print...", G),
           I(kCmFilePrintSetup, "P&rint Setup...", G),
           I(kCmSetPrintScale, "S&et Print Scale...", G), S(), I(kCmExit, "E&xit\tAlt+F4")}),
        P("&Edit",
          {I(kCmEditUndo, "&Undo\tAlt+BkSp", G),
           S(),
           I(kCmEditCut, "Cu&t\tShift+Del", G),
           I(kCmEditCopy, "&Copy\tCtrl+Ins", G),
           I(kCmEditPaste, "&Paste\tShift+Ins", G),
           S(),
           P("&Select",
             {I(kCmSelectEverything, "&Everything", G), S(),
              I(kCmSelectInsideRect, "All &Inside Rectangle", G),
              I(kCmSelectOutsideRect, "All &Outside Rectangle", G),
              OneTypePopup({kCmSelectRoadways, kCmSelectReceivers, kCmSelectBarriers,
                            kCmSelectBuildingRows, kCmSelectTerrainLines, kCmSelectGroundZones,
                            kCmSelectTreeZones, kCmSelectContourZones, kCmSelectDxfObjects})}),
           P("&Deselect",
             {I(kCmDeselectEverything, "&Everything", G),
              OneTypePopup({kCmDeselectRoadways, kCmDeselectReceivers, kCmDeselectBarriers,
                            kCmDeselectBuildingRows, kCmDeselectTerrainLines,
                            kCmDeselectGroundZones, kCmDeselectTreeZones, kCmDeselectContourZones,
                            kCmDeselectDxfObjects})}),
           S(),
           I(kCmAddPointInSegment, "&Add Point within Segment", G),
           I(kCmSubdivideSegment, "Su&bdivide Segment...", G),
           I(kCmCombineObjects, "Co&mbine Two Objects...", G),
           I(kCmDivideObject, "Di&vide an Object in Two", G),
           I(kCmReverseDirection, "Reverse Direction", G),
           S(),
           I(kCmEditDelete, "Delete Entire &Object(s)", G),
           I(kCmDeleteStartPoint, "Delete Sta&rt Point", G),
           I(kCmDeleteEndPoint, "Delete E&nd Point", G),
           S(),
           I(kCmInsertRow, "&Insert Row"),
           I(kCmAppendRow, "&Append Row"),
           I(kCmDeleteRow, "De&lete Row"),
           I(kCmCollapseColumns, "Collapse/&Expand Spread Sheet Columns")}),
        P("&View",
          {P("&New View",
             {I(kCmNewPlanView, "&Plan"), S(), I(kCmNewProfileView, "&Roadway Profile"),
              I(kCmNewSkewView, "&Skew Section"), S(), I(kCmNewPerspectiveView, "P&erspective")}),
           S(), I(kCmShowHide, "&Show/Hide"), S(), I(kCmZoomIn, "Zoom &In"),
           I(kCmZoomOut, "Zoom &Out"), I(kCmCenterView, "&Center View by Item"),
           P("&Pan", {I(kCmPanLeft, "Pan &Left"), I(kCmPanRight, "Pan &Right"),
                      I(kCmPanUp, "Pan &Up"), I(kCmPanDown, "Pan &Down")}),
           P("&Rotate", {I(kCmRotateClockwise, "&Clockwise"),
                         I(kCmRotateCounterClockwise, "Coun&ter-clockwise"), I(kCmRotateUp, "&Up "),
                         I(kCmRotateDown, "&Down ")}),
           S(), I(kCmFullView, "Fu&ll View", G), I(kCmRedrawView, "Re&draw View", G),
           I(kCmRecalcFullView, "R&ecalculate Full View", G), S(),
           I(kCmMoveToolBar, "Move Tool &Bar")}),
        P("&Setup",
          {I(kCmRunIdentification, "&Run Identification"), I(kCmGeneralSetup, "&General"),
           I(kCmObjectDefaults, "&Defaults for Objects"), S(),
           P("Register &Plan", {I(kCmRegisterPlanTyped, "&Typed Coordinates", G),
                                I(kCmRegisterPlanExisting, "&Data Already Entered", G),
                                I(kCmRegisterPlanMatchLine, "&Match Line", G)}),
           P("Register DXF &Background", {I(kCmRegisterDxfTyped, "&Typed Coordinates", G)}),
           P("Register Pro&file", {I(kCmRegisterProfileExisting, "&Data Already Entered", G)})}),
        P("&Input",
          {I(kCmUserVehicles, "&User-defined Vehicles"),
           S(),
           I(kCmInputRoadways, "&Roadways", G),
           I(kCmInputReceivers, "Re&ceivers", G),
           I(kCmInputBarriers, "&Barriers", G),
           I(kCmInputBuildingRows, "Buil&ding Rows", G),
           I(kCmInputTerrainLines, "Terrain &Lines", G),
           I(kCmInputGroundZones, "Ground &Zones", G),
           I(kCmInputTreeZones, "Tr&ee Zones", G),
           I(kCmInputContourZones, "Co&ntour Zones", G),
           S(),
           I(kCmSetDefaultObject, "Set Default &Object", G),
           S(),
           I(kCmImportantReflections, "&Important Reflections"),
           I(kCmStructureBarriers, "&Structure Barriers"),
           I(kCmAdjustmentFactors, "&Adjustment Factors"),
           S(),
           I(kCmInputCheck, "In&put Check", G),
           S(),
           I(kCmFindDxfPath, "Find D&XF Path"),
           P("Con&vert DXF Segments to",
             {I(kCmConvertToRoadway, "&Roadway"), I(kCmConvertToBarrier, "&Barrier"),
              I(kCmConvertToBuildingRow, "B&uilding Row"),
              I(kCmConvertToTerrainLine, "Terrain &Line"),
              I(kCmConvertToGroundZone, "&Ground Zone"), I(kCmConvertToTreeZone, "&Tree Zone")}),
           S(),
           I(kCmRenumberPoints, "Re-nu&mber VEK points")}),
        P("&Calculate", {I(kCmCalculateSoundLevels, "&Sound Levels")}),
        P("&Barrier Analysis",
          {I(kCmDesignNew, "&New"), I(kCmDesignOpen, "&Open..."), I(kCmDesignRemember, "&Remember"),
           I(kCmDesignRememberAs, "Remember &As..."), I(kCmDesignDelete, "&Delete..."), S(),
           I(kCmNextSegment, "Ne&xt Segment"), I(kCmPreviousSegment, "Pre&vious Segment"),
           I(kCmPerturbUp, "Perturb &Up"), I(kCmPerturbDown, "Perturb Do&wn"), S(),
           I(kCmLineOfSight, "&Line of Sight")}),
        P("&Parallel Barriers",
          {I(kCmParallelNew, "&New"), I(kCmParallelOpen, "&Open..."),
           I(kCmParallelRemember, "&Remember"), I(kCmParallelRememberAs, "Remember &As..."),
           I(kCmParallelDelete, "&Delete..."), S(), I(kCmParallelRoadways, "Road&ways"),
           I(kCmParallelCrossSection, "Cross &Section"),
           I(kCmParallelLocations, "Analysis &Locations"), S(),
           I(kCmParallelCalculate, "&Calculate")}),
        P("Co&ntours",
          {I(kCmContourLevels, "&Define Contour Levels..."), S(),
           I(kCmSoundLevelContour, "Calculate Sound Le&vel Contour..."),
           I(kCmNoiseReductionContour, "Calculate &Noise Reduction Contour..."),
           I(kCmLevelDifferenceContour, "Calculate Level Di&ff. Contour..."),
           I(kCmRecalcContours, "&Recalculate Contours from Grid File..."), S(),
           I(kCmLoadGridFile, "Load &Grid File..."), I(kCmSaveGridFile, "S&ave Grid File..."),
           I(kCmDeleteGridFile, "D&elete Grid File..."), S(),
           I(kCmLoadContourSet, "&Load Contour Set..."),
           I(kCmSaveContourSet, "&Save Contour Set..."),
           I(kCmDeleteContourSet, "&Delete Contour Set...")}),
        P("&Tables",
          {P("Sound-level &Input",
             {I(kCmTableRoadways, "&Roadways"), I(kCmTableVekTraffic, "Traffic for &VEK Vehicles"),
              I(kCmTableUserTraffic, "Traffic for &User-defined Vehicles"),
              I(kCmTableReceivers, "Re&ceivers"), I(kCmTableBarriers, "&Barriers"),
              I(kCmTableBuildingRows, "Buil&ding Rows"), I(kCmTableTerrainLines, "Terrain &Lines"),
              I(kCmTableGroundZones, "Ground &Zone"), I(kCmTableTreeZones, "Tr&ee Zones"),
              I(kCmTableContourZones, "Co&ntour Zones"), S(),
              I(kCmTableAdjustments, "Receiver &Adjustment Factors"),
              I(kCmTableStructureBarriers, "&Structure Barriers"),
              I(kCmTableReflectorBarriers, "Barrier Noise Reduction Coe&fficients")}),
           P("Sound-level &Results",
             {I(kCmTableSoundLevels, "&Sound Levels"),
              I(kCmTableDiagnosisByBarrier, "Diagnosis by &Barrier Segment"),
              I(kCmTableDiagnosisByVehicle, "Diagnosis by &Vehicle Type")}),
           I(kCmTableBarrierDetails, "Barrier &Descriptions", G),
           I(kCmTableBarrierSegments, "Barrier &Segment Descriptions", G),
           P("&Parallel Barriers",
             {I(kCmTableParallelVekRoadways, "&Roadways for VEK Vehicles"),
              I(kCmTableParallelUserRoadways, "Roadways for &User-defined Vehicles"),
              I(kCmTableParallelCrossSection, "&Cross Section"),
              I(kCmTableParallelLocations, "&Analysis Locations")}),
           S(), I(kCmHideRows, "&Hide Rows"), I(kCmShowAllRows, "Show &All Rows"), S(),
           I(kCmExport, "E&xport")}),
        P("&Window",
          {I(kCmCascadeChildren, "&Cascade", G), I(kCmTileChildren, "&Tile Vertical", G),
           I(kCmTileChildrenHoriz, "Tile &Horizontal", G), I(kCmArrangeIcons, "Arrange &Icons", G),
           I(kCmCloseChildren, "C&lose All", G)}),
        P("&Help", {I(kCmHelpContents, "&Contents"), I(kCmHelpMenuItems, "&Menu Items"),
                    I(kCmHelpShortcuts, "&Keyboard Shortcuts"), I(kCmHelpPolicy, "&BREV Policy"),
                    S(), I(kCmHelpUsing, "&Using help"), I(kCmHelpIntroduction, "&Introducing VEK"),
                    I(kCmHelpAbout, "&About VEK")}),
    };
    return menu;
}

// Each row is a key, its modifier bits and the command. A command may have several keys, as
// kCmEditUndo has Alt+Backspace and Ctrl+Z, but each pair of key and modifiers occurs once and
// should stay unique, so that a keystroke means one command.
AcceleratorResource MakeMainAccelerators() {
    // Modifiers are the whole set for the row: 'S' with 2 (Ctrl) saves, 'S' with 2 | 4 = 6
    // (Ctrl+Alt) is kCmCtrlAltS, and F3 with 0 takes no modifier. Letters are written in upper
    // case, as AcceleratorEntry requires. kCmEditClear, kCmEditFindNext and the three kCmCtrl...
    // commands have no item in the main menu, so a row removed here takes away the way to them
    // that this file gives.
    return {kMainAccelerators,
            {
                {kVkDelete, kAccelShift, kCmEditCut},
                {kVkInsert, kAccelControl, kCmEditCopy},
                {kVkInsert, kAccelShift, kCmEditPaste},
                {kVkDelete, kAccelControl, kCmEditClear},
                {kVkBack, kAccelAlt, kCmEditUndo},
                // The keys of most desktop programs, beside the ones above.
                {'Z', kAccelControl, kCmEditUndo},
                {'N', kAccelControl, kCmFileNew},
                {'O', kAccelControl, kCmFileOpen},
                {'S', kAccelControl, kCmFileSave},
                {'P', kAccelControl, kCmFilePrint},
                {kVkF3, 0, kCmEditFindNext},
                {'S', kAccelControl | kAccelAlt, kCmCtrlAltS},
                {'M', kAccelControl | kAccelAlt, kCmCtrlAltM},
                {'D', kAccelControl | kAccelShift, kCmCtrlShiftD},
            }};
}

}  // namespace

// Returns null for any id but kMainMenu, so a caller must test the result. The menu stays owned
// here and the pointer holds until the program ends; it must not be deleted.
const MenuResource* FindMenuResource(uint32 id) {
    // Built when control first reaches this line, before the id is looked at, so even a call with
    // an unknown id builds the menu. It is const because all callers share it: the current state
    // of an item has to be kept elsewhere.
    static const MenuResource mainMenu = MakeMainMenu();
    return id == kMainMenu ? &mainMenu : nullptr;
}

// Works as FindMenuResource does, for two tables. Accelerator ids are looked up apart from menu
// ids, so a menu and a key table may have the same number.
const AcceleratorResource* FindAcceleratorResource(uint32 id) {
    // Both tables are built on the first call, whichever id is asked for.
    static const AcceleratorResource main = MakeMainAccelerators();
    // Esc closes the print preview, as it closes a dialog.
    static const AcceleratorResource preview{kPreviewAccelerators,
                                             {{kVkEscape, 0, kCmPreviewClose}}};
    // The addresses returned are those of the statics, so repeated calls with one id give the same
    // pointer.
    if (id == kMainAccelerators) return &main;
    return id == kPreviewAccelerators ? &preview : nullptr;
}

}  // namespace vek
