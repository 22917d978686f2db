/*
 * Keeps the contour state of one plan view and carries out the file commands on contour sets and
 * grids. The state is the attached grid's path and name, the contour kind, the zone polygon and
 * two unsaved flags. Calculations set it through SetGridPath, SetContourSet and
 * SetZonePolygonFromZone, and AttachGrid fills it from a grid file. Commands that would discard
 * unsaved work ask first, then choose a file, and change the state after the choice is made.
 * Choose is the single way to a file name, so an installed chooser replaces the dialogs for all
 * commands.
 */
#include "contour/contfile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "calcsnd/zonepoly.h"
#include "contour/contcmd.h"
#include "contour/contdxf.h"
#include "contour/gridfile.h"
#include "contour/nmplot.h"
#include "document/zordoc.h"
#include "import/dxfimp.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/progress.h"
#include "platform/core/uiservices.h"
#include "platform/db/ptbase.h"
#include "platform/owl/filedlg.h"
#include "scrnenty/fkxdata.h"
#include "views/planview.h"

namespace vek {

namespace {

constexpr const char* kContourError = "Contour Error";
constexpr const char* kGridFilter = "Noise Map Grid (*.grd)|*.grd|";
constexpr const char* kDeleteSetFilter =
    "Sound Level (*.slc)|*.slc|Noise Reduction (*.nrc)|*.nrc|Level Difference (*.ldc)|*.ldc|";
// Opening insists on an existing file; saving instead asks before an existing one is overwritten.
constexpr uint32 kOpenFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr uint32 kSaveFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;

// One chooser for all managers. It starts empty, which Choose takes to mean the real file dialogs.
FContourFileManager::FileChooser& ChooserSlot() {
    static FContourFileManager::FileChooser chooser;
    return chooser;
}

// The name after the last "/" of the path.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The dialog of a file command that cannot be cancelled, with both lines empty.
std::unique_ptr<FProgressDialog> QuietProgress(TWindow* owner, const char* caption) {
    // The callers keep the result in an inner block, so the dialog is gone before a message box or
    // question follows.
    auto progress = CreateProgressDialog(owner, 0, 100, caption);
    progress->ClearLine1();
    progress->ClearLine2();
    progress->EnableOk(false);
    progress->EnableCancel(false);
    progress->Show();
    return progress;
}

}  // namespace

// Null for a kind outside 0 to 2; SaveContourSet gives up on that before it asks ContourSetFilter,
// which answers null for the same kinds.
const char* ContourSetExtension(int16 kind) {
    switch (kind) {
        case 0:
            return "slc";
        case 1:
            return "nrc";
        case 2:
            return "ldc";
        default:
            return nullptr;
    }
}

const char* ContourSetFilter(int16 kind) {
    switch (kind) {
        case 0:
            return "Sound Level (*.slc)|*.slc|";
        case 1:
            return "Noise Reduction (*.nrc)|*.nrc|";
        case 2:
            return "Level Difference (*.ldc)|*.ldc|";
        default:
            return nullptr;
    }
}

bool HasExtension(const std::string& fileName, const char* extension) {
    // The directory is cut off first so that a dot in it does not count: "run.v2/map" has no
    // extension, while "run.v2/map.SLC" matches "slc".
    const std::string name = FileNameOf(fileName);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string ext = name.substr(dot + 1);
    const std::string want = extension;
    // Equal sizes are tested first because std::equal gets no end for the second range and would
    // otherwise read past it.
    return ext.size() == want.size() &&
           std::equal(ext.begin(), ext.end(), want.begin(), [](char a, char b) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 127 may be; hence the cast.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Decides whether what the reader has may go onto the drawing, for loaded sets and fresh plotter
// output alike. Skipped entities bring a warning but no refusal. A file that ends early is refused
// if it gave no entity; otherwise the user decides, with No as the default.
bool AcceptContourRead(TWindow* owner, const FDXFContourImport& reader, const std::string& file) {
    if (const int32 skipped = reader.SkippedOutOfRange(); skipped > 0)
        MessageBox(owner,
                   ContourText(kContourEntitiesSkipped, static_cast<long>(skipped), file.c_str()),
                   kContourError, MB_OK | MB_ICONEXCLAMATION);
    if (!reader.EndedEarly()) return true;
    if (reader.EntityCount() == 0) {
        MessageBox(owner, ContourText(kContourSetEndsEarlyEmpty, file.c_str()), kContourError,
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return MessageBox(owner,
                      ContourText(kContourSetEndsEarly, file.c_str(),
                                  static_cast<long>(reader.LineCount())),
                      kContourError, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

FContourFileManager::FContourFileManager(FPlanView* view) : view_(view) {}

// Defaulted here, where zonepoly.h is included, since deleting the zone polygon needs its complete
// type.
FContourFileManager::~FContourFileManager() = default;

FContourFileManager::FileChooser FContourFileManager::SetFileChooser(FileChooser chooser) {
    // Answers the chooser that was installed before; passing an empty one brings the file dialogs
    // back.
    return std::exchange(ChooserSlot(), std::move(chooser));
}

bool FContourFileManager::Choose(TOpenSaveData& data, const char* title, bool save) const {
    if (ChooserSlot()) return ChooserSlot()(view_, data, title, save);
    if (save) return TFileSaveDialog(view_, data, 0, title).Execute() == IDOK;
    return TFileOpenDialog(view_, data, 0, title).Execute() == IDOK;
}

bool FContourFileManager::ChooseSaveName(TOpenSaveData& data, const char* title,
                                         const char* extension, const char* caption) const {
    // Asks again until the extension fits the kind or the user cancels. With "nrc" wanted,
    // "map.slc" brings the message and then the dialog once more.
    while (Choose(data, title, true)) {
        if (HasExtension(data.FileName, extension)) return true;
        MessageBox(view_, ApplicationText(kCannotChangeExtension), caption, MB_OK);
    }
    return false;
}

std::string FContourFileManager::RunDirectory() const {
    PtBase* db = view_ ? view_->GetZORDocument().GetDatabase() : nullptr;
    // An empty string without a view or database; the dialogs then get no starting directory from
    // the run.
    return db ? db->GetDirectory().string() : std::string();
}

bool FContourFileManager::RemoveFile(const std::string& file) const {
    std::error_code error;
    if (std::filesystem::remove(file, error)) return true;
    // remove answers false without setting an error when the file did not exist. The code is
    // filled in so that the message still names a cause.
    if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
    MessageBox(view_, ContourText(kContourCannotDelete, file.c_str(), error.message().c_str()),
               kContourError, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void FContourFileManager::SetContourSet(int16 kind) {
    contourSetUnsaved_ = 1;
    kind_ = kind;
}

// Forgets the grid but keeps kind_ and the zone polygon, which also serve the contour set on the
// drawing.
void FContourFileManager::ResetGrid() {
    gridUnsaved_ = 0;
    gridPath_.clear();
    gridName_.clear();
}

void FContourFileManager::SetGridPath(const std::string& path) {
    // Counts the grid as unsaved, as it is after a calculation. AttachGrid and SaveGridFile, whose
    // path is a file the user chose, clear the flag right after the call.
    gridUnsaved_ = 1;
    gridPath_ = path;
    gridName_ = FileNameOf(path);
}

void FContourFileManager::SetZonePolygonFromZone(FContourZone* zone) {
    zone_ = std::make_unique<FZonePolygon>(zone);
}

void FContourFileManager::SetZonePolygonFromPoints(int16 count, const float* x, const float* y) {
    // Fewer than three points enclose no area, so a count of 2 is passed on as 0 points.
    zone_ = std::make_unique<FZonePolygon>(count < 3 ? int16{0} : count, x, y);
}

void FContourFileManager::ClearZonePolygon() { zone_.reset(); }

// Replaces the contours on the layer by those of a chosen file. Everything that can refuse comes
// first: the unsaved question, the import's message file, the file dialog and the size check.
// After that the old contours are purged, and they do not come back if the new file proves
// unreadable or is declined.
void FContourFileManager::LoadContourSet() {
    if (!view_) return;
    if (IsContourSetUnsaved() &&
        MessageBox(view_, ApplicationText(kUnsavedContourPresent), kContourError,
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (FindDXFMessageFile().empty()) {
        MessageBox(view_, ApplicationText(kDXFMessageFileMissing), "NMPlot Import Error",
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::string filter = ApplicationText(kLoadContourFilter);
    const std::string directory = RunDirectory();
    TOpenSaveData data(kOpenFlags, filter.c_str(), nullptr, directory.c_str(), "slc");
    if (!Choose(data, "Load Contour", false)) return;
    if (!CheckContourFileSize(view_, data.FileName)) return;
    // The user has agreed to lose the old set, and the loaded one already is a file, so nothing is
    // left to save.
    ClearContourSetUnsaved();
    bool changed = false;
    FZORDocument& document = view_->GetZORDocument();
    auto* drawing = dynamic_cast<FKXData*>(document.GetDrawingData());
    KX_DATA_AREA* area = drawing ? drawing->GetDataArea() : nullptr;
    std::unique_ptr<FDXFContourImport> reader;
    bool read = false;
    {
        TWaitCursor wait;
        auto progress = QuietProgress(view_, "Loading Contour");
        // Runs before the reader is made, and its result is kept so that the view is redrawn even
        // when nothing gets loaded.
        changed = PurgeEntitiesOnLayer(area, kContourLayer);
        reader = std::make_unique<FDXFContourImport>(view_, data.FileName, document.GetDatabase());
        // Without a data area there is nowhere to put the entities, so the read then counts as
        // failed.
        read = reader->IsUsable() && reader->ReadAndPurge(progress.get()) == 1 && area;
    }
    // Asked with the progress dialog gone, so the question stands alone.
    if (read && AcceptContourRead(view_, *reader, data.FileName)) {
        reader->MoveEntitiesTo(area);
        changed = true;
    }
    if (changed) view_->ShowContours();
}

// True only when the set was written; QuerySaveOnClose passes that on as its permission to close.
bool FContourFileManager::SaveContourSet() {
    if (!view_) return false;
    // A kind of -1 means none was set, and without a kind there is no extension to save under.
    if (!IsContourSetUnsaved() || kind_ == -1) {
        MessageBox(view_, ApplicationText(kNoContourToSave), kContourError, MB_OK);
        return false;
    }
    const char* extension = ContourSetExtension(kind_);
    if (!extension) return false;
    const std::string directory = RunDirectory();
    TOpenSaveData data(kSaveFlags, ContourSetFilter(kind_), nullptr, directory.c_str(), extension);
    if (ChooseSaveName(data, "Save Contour Set", extension, "Contour Save Error")) {
        bool written = false;
        std::string writeError;
        {
            TWaitCursor wait;
            auto progress = QuietProgress(view_, "Saving Contour");
            auto* drawing = dynamic_cast<FKXData*>(view_->GetZORDocument().GetDrawingData());
            // With no drawing the write is not tried and writeError stays empty, which selects the
            // message without a cause below.
            written =
                drawing && WriteContourDXF(drawing->GetDataArea(), kContourLayer, data.FileName,
                                           &writeError);
        }
        if (!written) {
            // The set stays unsaved, so nothing is lost by a full disk or a closed directory.
            MessageBox(view_,
                       writeError.empty()
                           ? ContourText(kContourSetNotWritten, data.FileName.c_str())
                           : ContourText(kContourSetWriteFailed, data.FileName.c_str(),
                                         writeError.c_str()),
                       kContourError, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // Cleared after the write has succeeded, so the flag still guards the set if the user
        // cancels or the write fails.
        ClearContourSetUnsaved();
        return true;
    }
    return false;
}

bool FContourFileManager::QuerySaveOnClose() {
    if (!view_ || !IsContourSetUnsaved()) return true;
    const std::string caption =
        std::string(view_->GetViewName()) + ":" + view_->GetDocument().GetTitle();
    switch (MessageBox(view_, ApplicationText(kSaveContourBeforeClosing), caption,
                       MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            // A cancelled or failed save answers false, which keeps the view from closing over
            // unsaved contours.
            return SaveContourSet();
        case IDNO:
            // The user gave the set up, so a later query does not ask about it again.
            ClearContourSetUnsaved();
            return true;
        default:
            return false;
    }
}

// Deletes a file only; the contours on the drawing and the manager's flags stay as they are.
void FContourFileManager::DeleteContourSet() {
    if (!view_) return;
    TOpenSaveData data(kOpenFlags, kDeleteSetFilter, nullptr, nullptr, "slc");
    if (!Choose(data, "Delete Contour Set", false) || data.FileName.empty()) return;
    TWaitCursor wait;
    RemoveFile(data.FileName);
}

// Makes a grid file the source for Recalculate Contours. Its header supplies the kind and the zone
// outline that a calculation would have set, so the plotter gets the right levels and the lines
// are clipped to the right area.
void FContourFileManager::AttachGrid() {
    if (!view_) return;
    if (IsGridUnsaved() && MessageBox(view_, ApplicationText(kUnsavedGridAttached), kContourError,
                                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    const std::string directory = RunDirectory();
    TOpenSaveData data(kOpenFlags, kGridFilter, nullptr, directory.c_str(), "grd");
    if (!Choose(data, "Attach Grid", false)) return;
    VEKGridReader reader(data.FileName);
    reader.ReadHeaderText();
    // Only a warning: the grid is attached all the same, with the zone points the reader delivers.
    if (reader.UnusableZonePoints() > 0)
        MessageBox(
            view_,
            ContourText(kGridZoneNotFinite, data.FileName.c_str(), reader.UnusableZonePoints()),
            kContourError, MB_OK | MB_ICONEXCLAMATION);
    kind_ = reader.Kind();
    SetZonePolygonFromPoints(reader.ZoneCount(), reader.ZoneX().data(), reader.ZoneY().data());
    SetGridPath(data.FileName);
    // Must follow SetGridPath, which sets the flag; the chosen grid already is a file of the
    // user's.
    gridUnsaved_ = 0;
}

void FContourFileManager::SaveGridFile() {
    if (!view_) return;
    if (IsGridPathEmpty() || kind_ == -1) {
        MessageBox(view_, ApplicationText(kNoContourToSave), kContourError, MB_OK);
        return;
    }
    const std::string directory = RunDirectory();
    TOpenSaveData data(kSaveFlags, kGridFilter, nullptr, directory.c_str(), "grd");
    if (ChooseSaveName(data, "Save Grid File", "grd", "Grid Save Error")) {
        std::error_code error;
        // The grid is moved, not copied, so the old path is void afterwards and the manager has to
        // take over the new one. If the rename fails, path and flag stay unchanged.
        std::filesystem::rename(gridPath_, data.FileName, error);
        if (error) {
            MessageBox(view_, ApplicationText(kCouldNotSaveFile), kContourError, MB_OK);
            return;
        }
        SetGridPath(data.FileName);
        gridUnsaved_ = 0;
    }
}

void FContourFileManager::DeleteGridFile() {
    if (!view_) return;
    TOpenSaveData data(kOpenFlags, kGridFilter, nullptr, nullptr, "grd");
    if (!Choose(data, "Delete Grid File", false) || data.FileName.empty()) return;
    TWaitCursor wait;
    std::error_code error;
    // Compared before the deletion, since equivalent needs the file to exist. It recognises the
    // same file under different spellings of its path; an error counts as not attached.
    const bool attached =
        !gridPath_.empty() && std::filesystem::equivalent(gridPath_, data.FileName, error);
    // A recalculation from the file just deleted could only fail: the grid goes with it.
    if (RemoveFile(data.FileName) && attached) ResetGrid();
}

}  // namespace vek
