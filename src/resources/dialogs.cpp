// dialogs.cpp — every dialog template, gathered from the families' files for the lookup by
// number, and the shell's own two: the progress dialog and the About box.
#include "resources/ids.h"
#include "resources/inputdlgs.h"
#include "resources/resource.h"

namespace vek {

// The roadway, traffic and user-defined vehicle dialogs (trafficdlgs.cpp).
void AddTrafficDialogs(std::vector<DialogResource>& dialogs);
// barrdlgs.cpp: the barrier and receiver dialogs (the shared frame is in inputdlgs.h).
void AddBarrierAndReceiverDialogs(std::vector<DialogResource>& dialogs);
// designtbls.cpp: the Sound Levels table and the tables of a barrier design.
void AddDesignTableDialogs(std::vector<DialogResource>& dialogs);
// editdlgs.cpp: the small dialogs of the graphic edit commands.
void AddEditCommandDialogs(std::vector<DialogResource>& dialogs);
// tabledlgs.cpp: the templates of the input and traffic tables.
void AddTableDialogs(std::vector<DialogResource>& dialogs);
// viewdlgs.cpp: the graphic views' dialogs (Show/Hide, print scale, the puck's z, design
// names, contour levels and launch, registration).
void AddViewCommandDialogs(std::vector<DialogResource>& dialogs);

namespace {

using K = ControlKind;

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
    AddTrafficDialogs(dialogs);
    AddBarrierAndReceiverDialogs(dialogs);
    AddDesignTableDialogs(dialogs);
    AddEditCommandDialogs(dialogs);
    AddOutlineAndSettingsDialogs(dialogs);
    AddTableDialogs(dialogs);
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
