// ids.h — numbers of the program's menus, commands, dialogs, bitmaps, icons
// and string-table texts. Code names a resource only through these.
#pragma once
#include "platform/core/types.h"

namespace vek {

// Menu and accelerator table of the main window.
constexpr uint32 kMainMenu = 100;
constexpr uint32 kMainAccelerators = 100;

// File.
constexpr uint32 kCmFileNew = 24331;
constexpr uint32 kCmFileOpen = 24332;
constexpr uint32 kCmFileSave = 24333;
constexpr uint32 kCmFileSaveAs = 24334;
constexpr uint32 kCmFileClose = 24339;
constexpr uint32 kCmImportKelvora = 52;
constexpr uint32 kCmImportDxf = 51;
constexpr uint32 kCmFilePrintPreview = 24340;
constexpr uint32 kCmFilePrint = 24337;
constexpr uint32 kCmFilePrintSetup = 24338;
constexpr uint32 kCmSetPrintScale = 297;
constexpr uint32 kCmExit = 24310;

// Edit.
constexpr uint32 kCmEditUndo = 24321;
constexpr uint32 kCmEditCut = 24322;
constexpr uint32 kCmEditCopy = 24323;
constexpr uint32 kCmEditPaste = 24324;
constexpr uint32 kCmEditDelete = 24325;
constexpr uint32 kCmEditClear = 24326;     // Ctrl+Delete: swallowed by the list view, no shortcut
constexpr uint32 kCmEditFindNext = 24353;  // F3, answered nowhere
// The block of standard edit commands, Undo first; a view that edits nothing
// ignores the whole block.
constexpr uint32 kCmEditFirst = kCmEditUndo;
constexpr uint32 kCmEditLast = kCmEditFirst + 7;
constexpr uint32 kCmSelectEverything = 189;
constexpr uint32 kCmSelectInsideRect = 190;
constexpr uint32 kCmSelectOutsideRect = 191;
constexpr uint32 kCmSelectRoadways = 192;
constexpr uint32 kCmSelectReceivers = 193;
constexpr uint32 kCmSelectBarriers = 194;
constexpr uint32 kCmSelectBuildingRows = 195;
constexpr uint32 kCmSelectTerrainLines = 196;
constexpr uint32 kCmSelectGroundZones = 197;
constexpr uint32 kCmSelectTreeZones = 198;
constexpr uint32 kCmSelectContourZones = 290;
constexpr uint32 kCmSelectDxfObjects = 216;
constexpr uint32 kCmDeselectEverything = 200;
constexpr uint32 kCmDeselectRoadways = 202;
constexpr uint32 kCmDeselectReceivers = 203;
constexpr uint32 kCmDeselectBarriers = 204;
constexpr uint32 kCmDeselectBuildingRows = 205;
constexpr uint32 kCmDeselectTerrainLines = 206;
constexpr uint32 kCmDeselectGroundZones = 207;
constexpr uint32 kCmDeselectTreeZones = 208;
constexpr uint32 kCmDeselectContourZones = 289;
constexpr uint32 kCmDeselectDxfObjects = 217;
constexpr uint32 kCmAddPointInSegment = 209;
constexpr uint32 kCmSubdivideSegment = 210;
constexpr uint32 kCmCombineObjects = 211;
constexpr uint32 kCmDivideObject = 296;
constexpr uint32 kCmReverseDirection = 298;
constexpr uint32 kCmDeleteStartPoint = 294;
constexpr uint32 kCmDeleteEndPoint = 295;
constexpr uint32 kCmInsertRow = 153;
constexpr uint32 kCmAppendRow = 293;
constexpr uint32 kCmDeleteRow = 152;
constexpr uint32 kCmCollapseColumns = 164;

// View.
constexpr uint32 kCmNewPlanView = 60;
constexpr uint32 kCmNewProfileView = 59;
constexpr uint32 kCmNewSkewView = 62;
constexpr uint32 kCmNewPerspectiveView = 58;
constexpr uint32 kCmShowHide = 119;
constexpr uint32 kCmZoomIn = 54;
constexpr uint32 kCmZoomOut = 55;
constexpr uint32 kCmCenterView = 57;
constexpr uint32 kCmPanLeft = 241;
constexpr uint32 kCmPanRight = 239;
constexpr uint32 kCmPanUp = 240;
constexpr uint32 kCmPanDown = 238;
constexpr uint32 kCmRotateClockwise = 245;
constexpr uint32 kCmRotateCounterClockwise = 243;
constexpr uint32 kCmRotateUp = 244;
constexpr uint32 kCmRotateDown = 242;
constexpr uint32 kCmFullView = 214;
constexpr uint32 kCmRedrawView = 268;
constexpr uint32 kCmRecalcFullView = 312;
constexpr uint32 kCmMoveToolBar = 24343;

// Setup.
constexpr uint32 kCmRunIdentification = 172;
constexpr uint32 kCmGeneralSetup = 150;
constexpr uint32 kCmObjectDefaults = 149;
constexpr uint32 kCmRegisterPlanTyped = 145;
constexpr uint32 kCmRegisterPlanExisting = 144;
constexpr uint32 kCmRegisterPlanMatchLine = 143;
constexpr uint32 kCmRegisterDxfTyped = 142;
constexpr uint32 kCmRegisterProfileExisting = 138;
constexpr uint32 kCmRegisterProfileTyped = 139;  // no menu item
constexpr uint32 kCmRegisterProfileMatch = 182;  // no menu item

// Input.
constexpr uint32 kCmUserVehicles = 77;
constexpr uint32 kCmInputRoadways = 65;
constexpr uint32 kCmInputReceivers = 66;
constexpr uint32 kCmInputBarriers = 67;
constexpr uint32 kCmInputBuildingRows = 68;
constexpr uint32 kCmInputTerrainLines = 69;
constexpr uint32 kCmInputGroundZones = 70;
constexpr uint32 kCmInputTreeZones = 71;
constexpr uint32 kCmInputContourZones = 72;
constexpr uint32 kCmInputTraffic = 64;  // no menu item
constexpr uint32 kCmSetDefaultObject = 299;
constexpr uint32 kCmImportantReflections = 288;  // answered nowhere
constexpr uint32 kCmStructureBarriers = 287;
constexpr uint32 kCmAdjustmentFactors = 300;
constexpr uint32 kCmInputCheck = 74;
constexpr uint32 kCmFindDxfPath = 218;
constexpr uint32 kCmConvertToRoadway = 221;
constexpr uint32 kCmConvertToBarrier = 219;
constexpr uint32 kCmConvertToBuildingRow = 222;
constexpr uint32 kCmConvertToTerrainLine = 223;
constexpr uint32 kCmConvertToGroundZone = 224;
constexpr uint32 kCmConvertToTreeZone = 225;
constexpr uint32 kCmConvertToReceiver = 220;  // no menu item: a selected DXF point
constexpr uint32 kCmRenumberPoints = 286;

// Calculate.
constexpr uint32 kCmCalculateSoundLevels = 137;

// Barrier Analysis.
constexpr uint32 kCmDesignNew = 226;
constexpr uint32 kCmDesignOpen = 227;
constexpr uint32 kCmDesignRemember = 228;
constexpr uint32 kCmDesignRememberAs = 229;
constexpr uint32 kCmDesignDelete = 230;
constexpr uint32 kCmNextSegment = 246;
constexpr uint32 kCmPreviousSegment = 247;
constexpr uint32 kCmPerturbUp = 248;
constexpr uint32 kCmPerturbDown = 249;
constexpr uint32 kCmLineOfSight = 187;

// Parallel Barriers.
constexpr uint32 kCmParallelNew = 261;
constexpr uint32 kCmParallelOpen = 260;
constexpr uint32 kCmParallelRemember = 259;
constexpr uint32 kCmParallelRememberAs = 258;
constexpr uint32 kCmParallelDelete = 257;
constexpr uint32 kCmParallelRoadways = 255;
constexpr uint32 kCmParallelCrossSection = 254;
constexpr uint32 kCmParallelLocations = 253;
constexpr uint32 kCmParallelCalculate = 252;

// Contours.
constexpr uint32 kCmContourLevels = 101;
constexpr uint32 kCmSoundLevelContour = 234;
constexpr uint32 kCmNoiseReductionContour = 235;
constexpr uint32 kCmLevelDifferenceContour = 236;
constexpr uint32 kCmRecalcContours = 109;
constexpr uint32 kCmLoadGridFile = 110;
constexpr uint32 kCmSaveGridFile = 115;
constexpr uint32 kCmDeleteGridFile = 111;
constexpr uint32 kCmLoadContourSet = 232;
constexpr uint32 kCmSaveContourSet = 266;
constexpr uint32 kCmDeleteContourSet = 233;

// Tables.
constexpr uint32 kCmTableRoadways = 76;
constexpr uint32 kCmTableVekTraffic = 276;
constexpr uint32 kCmTableUserTraffic = 277;
constexpr uint32 kCmTableReceivers = 154;
constexpr uint32 kCmTableBarriers = 156;
constexpr uint32 kCmTableBuildingRows = 157;
constexpr uint32 kCmTableTerrainLines = 158;
constexpr uint32 kCmTableGroundZones = 159;
constexpr uint32 kCmTableTreeZones = 160;
constexpr uint32 kCmTableContourZones = 285;
constexpr uint32 kCmTableAdjustments = 155;
constexpr uint32 kCmTableStructureBarriers = 270;
constexpr uint32 kCmTableReflectorBarriers = 271;
constexpr uint32 kCmTableSoundLevels = 131;
constexpr uint32 kCmTableDiagnosisByBarrier = 274;
constexpr uint32 kCmTableDiagnosisByVehicle = 275;
constexpr uint32 kCmTableBarrierDetails = 134;
constexpr uint32 kCmTableBarrierSegments = 128;
constexpr uint32 kCmTableParallelVekRoadways = 282;
constexpr uint32 kCmTableParallelUserRoadways = 306;
constexpr uint32 kCmTableParallelCrossSection = 272;
constexpr uint32 kCmTableParallelLocations = 273;
constexpr uint32 kCmHideRows = 292;
constexpr uint32 kCmShowAllRows = 291;
constexpr uint32 kCmExport = 127;

// Window.
constexpr uint32 kCmCascadeChildren = 24361;
constexpr uint32 kCmTileChildren = 24362;
constexpr uint32 kCmTileChildrenHoriz = 24363;
constexpr uint32 kCmArrangeIcons = 24364;
constexpr uint32 kCmCloseChildren = 24365;

// Help.
constexpr uint32 kCmHelpContents = 24381;
constexpr uint32 kCmHelpUsing = 24382;
constexpr uint32 kCmHelpIntroduction = 24383;
constexpr uint32 kCmHelpMenuItems = 24384;
constexpr uint32 kCmHelpShortcuts = 24385;
constexpr uint32 kCmHelpPolicy = 24388;
constexpr uint32 kCmHelpAbout = 24389;

// The print preview's Close command and its keys.
constexpr uint32 kCmPreviewClose = 24509;
constexpr uint32 kPreviewAccelerators = 24500;
constexpr uint32 kPreviewPrintCaption = 24507;
constexpr uint32 kPreviewCloseCaption = 24508;

// Texts of the list of keyboard shortcuts: what a key does, and where.
constexpr uint32 kKeyZoomIn = 24540;
constexpr uint32 kKeyZoomOut = 24541;
constexpr uint32 kKeyPanLeft = 24542;
constexpr uint32 kKeyPanRight = 24543;
constexpr uint32 kKeyPanUp = 24544;
constexpr uint32 kKeyPanDown = 24545;
constexpr uint32 kKeyDeleteObjects = 24546;
constexpr uint32 kKeyUndoLastPoint = 24547;
constexpr uint32 kKeyTurnClockwise = 24548;
constexpr uint32 kKeyTurnCounterClockwise = 24549;
constexpr uint32 kKeyRotateUp = 24550;
constexpr uint32 kKeyRotateDown = 24551;
constexpr uint32 kKeyPreviousSegment = 24552;
constexpr uint32 kKeyNextSegment = 24553;
constexpr uint32 kKeyPerturbUp = 24554;
constexpr uint32 kKeyPerturbDown = 24555;
constexpr uint32 kKeyWheel = 24556;
constexpr uint32 kKeyWheelText = 24557;
constexpr uint32 kKeyMiddleDrag = 24558;
constexpr uint32 kKeyMiddleDragText = 24559;
constexpr uint32 kKeysMainWindow = 24560;
constexpr uint32 kKeysGraphicViews = 24561;
constexpr uint32 kKeysObjectEntry = 24562;
constexpr uint32 kKeysPlanView = 24563;
constexpr uint32 kKeysPerspectiveViews = 24564;
constexpr uint32 kKeysBarrierView = 24565;
constexpr uint32 kKeysPrintPreview = 24566;
constexpr uint32 kKeyHelp = 24567;
constexpr uint32 kKeysHeading = 24569;
constexpr uint32 kKeysWhatHeading = 24570;
constexpr uint32 kKeyMenuLetters = 24571;
constexpr uint32 kKeyMenuLettersText = 24572;
constexpr uint32 kKeyNextWindow = 24573;
constexpr uint32 kKeyPreviousWindow = 24574;
constexpr uint32 kKeyCloseWindow = 24575;
constexpr uint32 kKeyWindowBefore = 24576;
constexpr uint32 kCmHelpTopic = 262;  // tool button
// The Help button of every dialog that has one.
constexpr uint32 kHelpButton = 998;

// Keys consumed without an action.
constexpr uint32 kCmCtrlAltS = 309;
constexpr uint32 kCmCtrlAltM = 310;
constexpr uint32 kCmCtrlShiftD = 311;

// Tool-bar creation and toggle buttons (their bitmaps have the same numbers).
constexpr uint32 kCmNewRoadway = 181;
constexpr uint32 kCmNewReceiver = 180;
constexpr uint32 kCmNewBarrier = 179;
constexpr uint32 kCmNewBuildingRow = 178;
constexpr uint32 kCmNewTerrainLine = 177;
constexpr uint32 kCmNewGroundZone = 176;
constexpr uint32 kCmNewTreeZone = 175;
constexpr uint32 kCmNewContourZone = 237;
constexpr uint32 kCmNewParallelRoadway = 302;
constexpr uint32 kCmNewParallelLocation = 301;
constexpr uint32 kCmNewParallelCrossSection = 303;
constexpr uint32 kCmSnap = 215;
constexpr uint32 kCmInterpolateZ = 269;

// Dialogs.
constexpr uint32 kGaugeDialog = 1333;
constexpr uint32 kAboutDialog = 22000;
constexpr uint32 kShowHideDialog = 26800;
constexpr uint32 kUserPreferencesDialog = 27800;
constexpr uint32 kGeneralPreferencesDialog = 27600;
constexpr uint32 kInputDefaultsDialog = 27700;
constexpr uint32 kContourLevelsDialog = 19500;
constexpr uint32 kPrintScaleDialog = 25793;
constexpr uint32 kZPuckDialog = 25794;
constexpr uint32 kSubDivideSegmentDialog = 25791;
constexpr uint32 kCombineObjectsDialog = 25792;
constexpr uint32 kSetAdjustmentFactorDialog = 25795;
constexpr uint32 kFileOpenDialog = 1536;
constexpr uint32 kTerrainLineDialog = 26000;
constexpr uint32 kTerrainLineGeneralDialog = 26200;
constexpr uint32 kTerrainLineNotesDialog = 26400;
constexpr uint32 kRoadwayDialog = 29000;
constexpr uint32 kRoadwayGeneralDialog = 29200;
constexpr uint32 kRoadwayFlowControlDialog = 29300;
constexpr uint32 kRoadwayLeqVolumeDialog = 29501;
constexpr uint32 kRoadwayLeqPercentDialog = 29502;
constexpr uint32 kRoadwayLdnDialog = 29503;
constexpr uint32 kRoadwayLdenDialog = 29504;
constexpr uint32 kRoadwayNotesDialog = 29600;
constexpr uint32 kBarrierDialog = 25600;
constexpr uint32 kBarrierGeneralDialog = 25690;
constexpr uint32 kBarrierMoreWallDialog = 25670;
constexpr uint32 kBarrierMoreBermDialog = 25650;
constexpr uint32 kBarrierShieldedDialog = 25710;
constexpr uint32 kBarrierReflectedDialog = 25700;
constexpr uint32 kBarrierNotesDialog = 25680;
constexpr uint32 kReceiverDialog = 23000;
constexpr uint32 kReceiverGeneralDialog = 23100;
constexpr uint32 kReceiverLevelsDialog = 23450;
constexpr uint32 kReceiverFactorsDialog = 23200;
constexpr uint32 kReceiverNotesDialog = 23400;
constexpr uint32 kRoadwaySegmentListDialog = 25790;
constexpr uint32 kBuildingRowDialog = 25000;
constexpr uint32 kBuildingRowGeneralDialog = 25100;
constexpr uint32 kBuildingRowNotesDialog = 25200;
constexpr uint32 kTreeZoneDialog = 27000;
constexpr uint32 kTreeZoneGeneralDialog = 27100;
constexpr uint32 kTreeZoneNotesDialog = 27200;
constexpr uint32 kGroundZoneDialog = 19000;
constexpr uint32 kGroundZoneGeneralDialog = 19100;
constexpr uint32 kGroundZoneNotesDialog = 19300;
constexpr uint32 kContourZoneDialog = 19600;
constexpr uint32 kContourZoneGeneralDialog = 19700;
constexpr uint32 kContourZoneNotesDialog = 19900;
constexpr uint32 kTrafficDialog = 31000;
constexpr uint32 kTrafficLeqVolumeDialog = 31200;
constexpr uint32 kTrafficAssignmentDialog = 31300;
constexpr uint32 kTrafficLeqPercentDialog = 31400;
constexpr uint32 kTrafficLdnDialog = 31500;
constexpr uint32 kTrafficLdenDialog = 31550;
constexpr uint32 kTrafficNotesDialog = 31600;
constexpr uint32 kEmissionDialog = 31700;
constexpr uint32 kEmissionNotesDialog = 31770;

// Controls of the gauge dialog.
constexpr int kIdGauge = 221;
constexpr int kIdLine1 = 200;
constexpr int kIdLine2 = 201;
// Controls of the About box.
constexpr int kIdVersionText = 210;
constexpr int kIdEngineVersionText = 202;
constexpr int kIdAboutPictureTop = 204;
constexpr int kIdAboutPictureSide = 203;
constexpr int kIdAboutPictureBadge = 201;
constexpr int kIdAboutPictureSeal = 200;

// Icons and pictures.
constexpr uint32 kMainIcon = 1008;
constexpr uint32 kDefaultViewIcon = 1002;
constexpr uint32 kBitmapAboutSeal = 1200;
constexpr uint32 kBitmapAboutBadge = 1201;
constexpr uint32 kBitmapAboutSide = 1203;
constexpr uint32 kBitmapAboutTop = 1204;
constexpr uint32 kBitmapAssignTraffic = 1066;  // the face of the traffic dialog's Traffic button
constexpr uint32 kBitmapCopyTraffic = 1068;    // the face of the roadway dialog's Copy All

// The range reports of numeric fields and cells.
constexpr uint32 kStrFloatNotInRange = 24520;  // "Value not in range %f to %f"
constexpr uint32 kStrInt16NotInRange = 24523;  // "Value not in range %d to %d"
constexpr uint32 kStrInt32NotInRange = 24524;  // "Value not in range %ld to %ld"
// A refusal named after its field ("%s: %s") or its cell's column and row ("%s in row %s: %s"),
// and a key a number field does not take ("\"%s\" cannot be typed here: ...").
constexpr uint32 kStrFieldRefusal = 24525;
constexpr uint32 kStrCellRefusal = 24526;
constexpr uint32 kStrKeyRefused = 24527;

// String-table texts of the roadway and traffic dialogs.
constexpr uint32 kStrLinkCountNotZero = 25622;
constexpr uint32 kStrUnknownPavement = 25639;
constexpr uint32 kStrCopyTrafficQuestion = 25665;
constexpr uint32 kStrSelectSegmentFirst = 25666;
constexpr uint32 kStrApplyParallelTraffic = 25048;
constexpr uint32 kStrAssignTrafficQuestion = 25076;
constexpr uint32 kStrApplyBeforeAssign = 25618;

// String-table texts of the graphic views.
constexpr uint32 kStrApplyBeforeEditing = 25617;  // apply the input dialog before a graphic edit

// String-table texts of the shell.
constexpr uint32 kStrNMPlotRunning = 25073;
constexpr uint32 kStrRenumberQuestion = 25094;
constexpr uint32 kStrRenumberDone = 25095;

// The tables' dialogs and their grid.
constexpr uint32 kSoundLevelsDialog = 12600;
constexpr uint32 kParallelRoadwayTableDialog = 13100;
constexpr uint32 kParallelCrossTableDialog = 13200;
constexpr uint32 kParallelLocationTableDialog = 13300;
// The analysis-location dialog of a parallel-barrier design and its pages.
constexpr uint32 kParallelReceiverDialog = 23452;
constexpr uint32 kParallelReceiverGeneralDialog = 23453;
constexpr uint32 kParallelReceiverNotesDialog = 23454;
// The roadway (source) dialog of a parallel-barrier design, its General and Notes pages and its
// traffic pages by entry type (LAeq1h hourly, LAeq1h percent, Ldn, Lden).
constexpr uint32 kParallelSourceDialog = 29750;
constexpr uint32 kParallelSourceGeneralDialog = 29751;
constexpr uint32 kParallelSourceNotesDialog = 29752;
constexpr uint32 kParallelSourceLeqVolumeDialog = 29754;
constexpr uint32 kParallelSourceLeqPercentDialog = 29755;
constexpr uint32 kParallelSourceLdnDialog = 29756;
constexpr uint32 kParallelSourceLdenDialog = 29757;
// The cross-section dialog of a parallel-barrier design and its pages.
constexpr uint32 kParallelSurfaceDialog = 25695;
constexpr uint32 kParallelSurfaceNotesDialog = 25696;
constexpr uint32 kParallelSurfaceGeneralDialog = 25697;
constexpr int kIdTableGrid = 102;
// The tables of a barrier design.
constexpr uint32 kDiagnosisByBarrierDialog = 12800;
constexpr uint32 kBarrierDetailsDialog = 12900;
constexpr uint32 kDiagnosisByVehicleDialog = 12700;
constexpr uint32 kBarrierSegmentsDialog = 13000;
// The input tables over the barriers' segments.
constexpr uint32 kStructureBarrierDialog = 11500;
constexpr uint32 kReflectorBarrierDialog = 11600;

// The input and traffic tables' dialogs (the grid 102 holds the table's template).
constexpr uint32 kReceiverTableDialog = 11100;
constexpr uint32 kAdjustmentTableDialog = 11200;
constexpr uint32 kRoadwayTableDialog = 11300;
constexpr uint32 kBarrierTableDialog = 11400;
constexpr uint32 kTerrainLineTableDialog = 11700;
constexpr uint32 kBuildingTableDialog = 11800;
constexpr uint32 kGroundZoneTableDialog = 11900;
constexpr uint32 kTreeZoneTableDialog = 12000;
constexpr uint32 kContourZoneTableDialog = 12100;
constexpr uint32 kTrafficLeqTableDialog = 12200;
constexpr uint32 kTrafficLdnTableDialog = 12300;
constexpr uint32 kTrafficLdenTableDialog = 12400;
constexpr uint32 kTrafficLeqPercentTableDialog = 12500;

// String-table texts of the tables.
constexpr uint32 kTableNoOrganization = 28600;
constexpr uint32 kTableNoAnalyst = 28601;
constexpr uint32 kTableNoProject = 28602;
constexpr uint32 kTableNoRunTitle = 28603;
constexpr uint32 kTableProjectLabel = 28604;
constexpr uint32 kTableRunLabel = 28605;
constexpr uint32 kTableBarrierDesignLabel = 28606;
constexpr uint32 kTableParallelDesignLabel = 28607;
constexpr uint32 kTableAtmosphericsLabel = 28608;
constexpr uint32 kTableVersionText = 28609;
constexpr uint32 kTableInputHeights = 28610;
constexpr uint32 kTableEmptyLine = 28611;
constexpr uint32 kTableExportCaption = 28612;
constexpr uint32 kTableExportFilter = 28613;
constexpr uint32 kTableExportCannotOpen = 28614;
constexpr uint32 kTableExportNotWritten = 28616;
constexpr uint32 kTablePrintCancelText = 28615;
constexpr uint32 kTableInvalid = 28620;
constexpr uint32 kTableImpactNone = 28621;  // 28621 to 28624: impact types 0 to 3
constexpr uint32 kTableImpactUnknown = 28625;
constexpr uint32 kTableDwellingTitle1 = 28626;
constexpr uint32 kTableDwellingTitle2 = 28627;
constexpr uint32 kTableDwellingTitle3 = 28628;

// The design-name, contour-launch and registration dialogs of the graphic views, and their texts.
constexpr uint32 kDesignNameDialog = 26900;
constexpr uint32 kContourLaunchDialog = 26910;
constexpr uint32 kMultiContourLaunchDialog = 26911;
constexpr uint32 kRegisterTypedDialog = 30500;
constexpr uint32 kRegisterExistingDialog = 30700;
constexpr uint32 kRegisterMatchDialog = 30800;
constexpr uint32 kBarrierDesignNotFound = 25013;
// A contour dialog over a run without barrier designs: how to make one.
constexpr uint32 kNoBarrierDesignForContours = 26185;
constexpr uint32 kBarrierDesignNameTaken = 25014;
constexpr uint32 kParallelDesignNotFound = 25660;
constexpr uint32 kParallelDesignNameTaken = 25661;
constexpr uint32 kRegistrationChanged = 25044;
constexpr uint32 kRegistrationMisfit = 30590;
constexpr uint32 kRegistrationCoincident = 30591;

}  // namespace vek
