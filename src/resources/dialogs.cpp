// dialogs.cpp — the shell's dialog templates: the progress dialog and the
// About box.
#include "resources/ids.h"
#include "resources/inputdlgs.h"
#include "resources/resource.h"
#include "resources/tabletpl.h"

namespace vek {

// The roadway, traffic and user-defined vehicle dialogs (trafficdlgs.cpp).
void AddTrafficDialogs(std::vector<DialogResource>& dialogs);
// barrdlgs.cpp: the barrier and receiver dialogs (the shared frame is in inputdlgs.h).
void AddBarrierAndReceiverDialogs(std::vector<DialogResource>& dialogs);
// designtbls.cpp: the tables of a barrier design.
void AddDesignTableDialogs(std::vector<DialogResource>& dialogs);
// editdlgs.cpp: the small dialogs of the graphic edit commands.
void AddEditCommandDialogs(std::vector<DialogResource>& dialogs);
// tabledlgs.cpp: the templates of the input and traffic tables.
void AddTableDialogs(std::vector<DialogResource>& dialogs);
// viewdlgs.cpp: the design-name, contour-launch and registration dialogs.
void AddViewCommandDialogs(std::vector<DialogResource>& dialogs);

namespace {

using K = ControlKind;

// Define Contour Levels: the absolute and the relative levels, OK, Cancel and Help down the right.
DialogResource MakeContourLevelsDialog() {
    DialogResource d = CaptionedDialog(kContourLevelsDialog, "Define Contour Levels", 262, 160);
    const struct {
        const char* group;
        std::vector<const char*> usedFor;
        const char* unit;
        int top, firstId;
    } groups[] = {{" Absolute Contour Levels", {"Sound Level Contours"}, "dBA", 4, 101},
                  {" Relative Contour Levels",
                   {"Noise Reduction Contours", "Level Difference Contours"},
                   "dB",
                   80,
                   104}};
    for (const auto& g : groups) {
        d.controls.push_back({-1, K::GroupBox, g.group, 6, g.top, 200, 74});
        d.controls.push_back({-1, K::Static, "used for:", 14, g.top + 12, 40, 10});
        for (std::size_t i = 0; i < g.usedFor.size(); ++i)
            d.controls.push_back(
                {-1, K::Static, g.usedFor[i], 56, g.top + 12 + 10 * static_cast<int>(i), 140, 10});
        const std::string unit = std::string(" (") + g.unit + "):";
        const std::string labels[] = {"Range Minimum" + unit, "Range Maximum" + unit,
                                      "Step inside range" + unit};
        for (int i = 0; i < 3; ++i) {
            d.controls.push_back({-1, K::Static, labels[i], 14, g.top + 34 + 13 * i, 110, 10});
            d.controls.push_back({g.firstId + i, K::Edit, "", 130, g.top + 32 + 13 * i, 50, 12});
        }
    }
    AddControls(d, OkCancelHelp(212, 8));
    return d;
}

// Show/Hide: three columns of check boxes (objects, point names, point numbers).
DialogResource MakeShowHideDialog() {
    DialogResource d = CaptionedDialog(kShowHideDialog, "Show/Hide VEK Objects", 311, 178);
    d.controls.push_back({-1, K::GroupBox, "Show Objects", 5, 5, 80, 165});
    d.controls.push_back({-1, K::GroupBox, "Show Text", 90, 5, 80, 165});
    d.controls.push_back({-1, K::GroupBox, "Show Point Numbers", 177, 5, 80, 165});
    d.controls.push_back({-1, K::Shade, "", 262, 5, 1, 165});
    const int rows[] = {19, 30, 40, 50, 61, 72, 83, 93, 103, 113, 124, 144, 154};
    const char* names[] = {"Barriers",     "Roadways",       "Receivers",     "Terrain Lines",
                           "Ground Zones", "Tree Zones",     "Building Rows", "Contour Zones",
                           "DXF Objects",  "DXF Background", "Contour ",      "Set All",
                           "Clear All"};
    const int objects[] = {200, 224, 223, 221, 222, 203, 201, 202, 233, 234, 237, 229, 230};
    const int text[] = {208, 207, 206, 205, 204, 209, 219, 218, 235, 0, 0, 225, 226};
    const int numbers[] = {214, 213, 212, 211, 210, 215, 217, 216, 236, 0, 0, 227, 228};
    for (int i = 0; i < 13; ++i) {
        d.controls.push_back({objects[i], K::CheckBox, names[i], 11, rows[i], 70, 10});
        if (text[i]) d.controls.push_back({text[i], K::CheckBox, names[i], 96, rows[i], 70, 10});
        if (numbers[i])
            d.controls.push_back({numbers[i], K::CheckBox, names[i], 183, rows[i], 70, 10});
    }
    d.controls.push_back({1, K::DefPushButton, "OK", 270, 14, 37, 23});
    d.controls.push_back({2, K::PushButton, "Cancel", 270, 49, 37, 23});
    d.controls.push_back({998, K::PushButton, "Help", 270, 84, 37, 23});
    return d;
}

// The terrain line input dialog: the line's points with their ground elevations.
DialogResource MakeTerrainLineDialog() {
    return MakeInputDialogFrame(kTerrainLineDialog, "Terrain Line Input", PointColumns("Z"));
}

// The print-scale dialog: the scale of printed graphic views and the printer margins.
DialogResource MakePrintScaleDialog() {
    DialogResource d =
        CaptionedDialog(kPrintScaleDialog, "Set Print Scale", 236, 140, OkCancelHelp(184, 8));
    AddControls(
        d,
        {
            {-1, K::GroupBox, "Scale:", 6, 4, 170, 48},
            {302, K::RadioButton, "Fit to Page", 14, 16, 70, 10, 0, TextAlign::Left, kStyleGroup},
            {303, K::RadioButton, "1 inch = ", 14, 33, 44, 10},
            {304, K::Edit, "", 60, 31, 60, 12},
            {305, K::Static, "", 124, 33, 48, 9},
            {-1, K::GroupBox, "Printer Margins:", 6, 56, 222, 48},
            {-1, K::Static, "Total Left and Right Margin:", 14, 70, 104, 9},
            {306, K::Edit, "", 120, 68, 56, 12},
            {307, K::Static, "", 180, 70, 44, 9},
            {-1, K::Static, "Total Top and Bottom Margin:", 14, 87, 104, 9},
            {308, K::Edit, "", 120, 85, 56, 12},
            {309, K::Static, "", 180, 87, 44, 9},
            {-1, K::Static, "NOTE:", 6, 110, 24, 9},
            {-1, K::Static, "Defines printable region on page for this particular printer.", 32,
             110, 200, 9},
            {-1, K::Static, "This does not specify a page offset for the actual printout.", 32, 121,
             200, 9},
        });
    return d;
}

// The puck's z entry: the value in the run's units and what the puck's keys do here.
DialogResource MakeZPuckDialog() {
    DialogResource d = CaptionedDialog(kZPuckDialog, "Enter Object's Z Coordinate Using Puck", 224,
                                       129, OkCancelHelp(174, 6));
    AddControls(d, {
                       {318, K::Static, "Z Coordinate", 8, 10, 72, 9},
                       {317, K::Edit, "", 82, 8, 80, 12, 0, TextAlign::Right},
                       {-1, K::GroupBox, "Puck Key Functions:", 6, 28, 162, 96},
                   });
    const char* lines[] = {"0 - 9:  Alpha Input for this Dialog",
                           "B:  Backspace in Z Coordinate Edit Field",
                           "C:  Clear Z Coordinate Edit Field",
                           "E:  Enter/Ok - Ends Z Coordinate Input",
                           "A:  Brings you to this Dialog when Digitizing",
                           "D:  Delete/Undo Last Point when Digitizing",
                           "F:  Toggle Snap Mode when Digitizing"};
    int y = 40;
    for (const char* line : lines) {
        d.controls.push_back({-1, K::Static, line, 12, y, 152, 9});
        y += 11;
    }
    return d;
}

// The sound levels table: report header rows 1 to 9 (with the pavement note), a border row, the
// column titles over rows 11 to 16, the units row and a border row, over 13 columns.
DialogResource MakeSoundLevelsDialog() {
    std::vector<SpreadCellResource> texts =
        With(ReportRows(1, 10, 3), {{7, 1, " %B"},
                                    {7, 3, " %b"},
                                    {7, 9, " Average pavement type shall be used unless "},
                                    {8, 9, " a State highway agency substantiates the use "},
                                    {9, 9, " of a different type with approval of BREV."}});
    // Each column's title lines stand from row 12 down.
    const std::vector<std::vector<const char*>> titles = {
        {" Receiver", " Name"},
        {" No."},
        {" #DUs"},
        {" Existing", " %c"},
        {" No Barrier", " Calculated", " %c"},
        {" Crit'n"},
        {" Increase over", " existing", " Calculated"},
        {" Crit'n", " Sub'l Inc"},
        {" Impact", " Type"},
        {" With Barrier", " Calculated", " %c"},
        {" Noise", " Reduction", " Calculated"},
        {" Goal"},
        {" Calculated", " minus", " Goal"},
    };
    const char* units[13] = {"",    "", "",     " dBA", " dBA", " dBA", " dB",
                             " dB", "", " dBA", " dB",  " dB",  " dB"};
    for (int32 c = 1; c <= 13; ++c) {
        int32 row = 12;
        for (const char* line : titles[size_t(c - 1)]) texts.push_back({row++, c, line});
        texts.push_back({17, c, units[c - 1]});
    }
    return MakeFilledTableTemplate(kSoundLevelsDialog, "Sound Level Diagnostics", 560, 220,
                                   {14, 5, 5, 8, 9, 6, 9, 7, 8, 9, 9, 5, 9}, 18, 11,
                                   std::move(texts));
}

std::vector<DialogResource> MakeShellDialogs() {
    std::vector<DialogResource> dialogs;

    // The shaded frame comes first so that the lines lie on top of it.
    dialogs.push_back({kGaugeDialog,
                       "Generic Gauge Dialog",
                       true,
                       207,
                       107,
                       "Helv",
                       8,
                       {
                           {-1, K::Shade, "", 11, 9, 186, 40},
                           {kIdLine1, K::Static, "Line 1 Text Here", 19, 16, 170, 8},
                           {kIdLine2, K::Static, "Line 2 Text Here", 18, 29, 170, 17},
                           {kIdGauge, K::Gauge, "", 11, 59, 186, 20},
                           {1, K::DefPushButton, "OK", 11, 86, 50, 14},
                           {2, K::PushButton, "Cancel", 147, 86, 50, 14},
                       }});

    dialogs.push_back(
        {kAboutDialog,
         "",
         false,
         308,
         290,
         "Arial",
         8,
         {
             {-1, K::Shade, "", 6, 6, 296, 276},
             {kIdAboutPictureTop, K::Picture, "", 117, 11, 84, 37, kBitmapAboutTop},
             {-1, K::Static, "BREV  -  VEK, the Traffic Noise Model", 13, 54, 226, 9},
             {kIdVersionText, K::Static, "Version", 13, 63, 226, 12},
             {-1, K::Static, "Highway traffic noise prediction and barrier design", 13, 73, 226, 9},
             {-1, K::Static, "Noise Analysis Section", 14, 98, 226, 9},
             {-1, K::Static, "VEK Development Team", 13, 109, 226, 9},
             {-1, K::Static, "Acoustics engine, version:", 13, 140, 226, 9},
             {kIdEngineVersionText, K::Static, "Engine version", 13, 150, 225, 12},
             {-1, K::Static, "Sound levels in 24 one-third-octave bands", 13, 168, 226, 9},
             {-1, K::Static, "With thanks to everyone who measured roadside", 16, 209, 226, 9},
             {-1, K::Static, "noise, checked the predictions and reported", 16, 219, 226, 9},
             {-1, K::Static, "what they found.", 16, 229, 226, 9},
             {kIdAboutPictureSide, K::Picture, "", 258, 45, 32, 31, kBitmapAboutSide},
             {kIdAboutPictureSide, K::Picture, "", 258, 88, 32, 31, kBitmapAboutSide},
             {kIdAboutPictureBadge, K::Picture, "", 259, 137, 31, 11, kBitmapAboutBadge},
             {kIdAboutPictureSeal, K::Picture, "", 254, 154, 37, 37, kBitmapAboutSeal},
             {1, K::BitmapButton, "OK", 133, 251, 37, 23, 1001},
         }});
    dialogs.push_back(MakeShowHideDialog());
    dialogs.push_back(MakePrintScaleDialog());
    dialogs.push_back(MakeZPuckDialog());
    dialogs.push_back(MakeTerrainLineDialog());
    dialogs.push_back(MakeInputPage(kTerrainLineGeneralDialog, 200, {}));
    dialogs.push_back(MakeNotesPage(kTerrainLineNotesDialog, 200, 205));
    dialogs.push_back(MakeSoundLevelsDialog());
    AddTrafficDialogs(dialogs);
    AddBarrierAndReceiverDialogs(dialogs);
    AddDesignTableDialogs(dialogs);
    AddEditCommandDialogs(dialogs);
    AddOutlineAndSettingsDialogs(dialogs);
    AddTableDialogs(dialogs);
    dialogs.push_back(MakeContourLevelsDialog());
    AddViewCommandDialogs(dialogs);
    AddParallelDialogs(dialogs);
    return dialogs;
}

}  // namespace

const SpreadSheetResource* DialogResource::FindSpreadSheet(int controlId) const {
    for (const SpreadSheetResource& s : spreadSheets)
        if (s.id == controlId) return &s;
    return nullptr;
}

const TabCtlResource* DialogResource::FindTabCtl(int controlId) const {
    for (const TabCtlResource& t : tabCtls)
        if (t.id == controlId) return &t;
    return nullptr;
}

const DialogResource* FindDialogResource(uint32 id) {
    static const std::vector<DialogResource> shell = MakeShellDialogs();
    for (const DialogResource& d : shell)
        if (d.id == id) return &d;
    return nullptr;
}

}  // namespace vek
