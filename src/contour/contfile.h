// contfile.h — what the contour commands of one plan view keep between calls: the grid file
// attached to the view (the last calculated grid, or one loaded from disk), the kind of the
// current contours and whether they or the grid are unsaved, and the zone outline the read
// contours are cut to. It also carries out the file commands of the Contours menu: load, save
// and delete contour sets, attach, save and delete grid files.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/types.h"

namespace vek {

class FContourZone;
class FPlanView;
class FZonePolygon;
struct TOpenSaveData;

class FContourFileManager {
public:
    explicit FContourFileManager(FPlanView* view);
    ~FContourFileManager();
    FContourFileManager(const FContourFileManager&) = delete;
    FContourFileManager& operator=(const FContourFileManager&) = delete;

    bool IsContourSetUnsaved() const { return contourSetUnsaved_ != 0; }
    bool IsGridUnsaved() const { return gridUnsaved_ != 0; }
    bool IsGridPathEmpty() const { return gridPath_.empty(); }
    const std::string& GetGridPath() const { return gridPath_; }
    const std::string& GetGridName() const { return gridName_; }
    // -1 none, 0 sound level, 1 noise reduction, 2 level difference.
    int16 GetKind() const { return kind_; }

    void ClearContourSetUnsaved() { contourSetUnsaved_ = 0; }
    // A new, unsaved contour set of the kind is drawn.
    void SetContourSet(int16 kind);
    // No grid attached.
    void ResetGrid();
    // The grid at the path is attached, unsaved.
    void SetGridPath(const std::string& path);

    // Null when there is none.
    const FZonePolygon* GetZonePolygon() const { return zone_.get(); }
    void SetZonePolygonFromZone(FContourZone* zone);
    // Fewer than 3 points give an empty outline.
    void SetZonePolygonFromPoints(int16 count, const float* x, const float* y);
    void ClearZonePolygon();

    // The file commands: 232, 266, 233, 110, 115, 111.
    void LoadContourSet();
    // True when the set was written.
    bool SaveContourSet();
    void DeleteContourSet();
    void AttachGrid();
    void SaveGridFile();
    void DeleteGridFile();

    // Before the view closes: an unsaved contour set is saved (Yes), discarded (No) or kept
    // with the view open (Cancel, or a save that did not happen). True when the view may close.
    bool QuerySaveOnClose();

    // The file dialogs: the open or save dialog of the title on the data; true on OK with the
    // chosen name in the data. Tests replace them; an empty chooser restores the dialogs.
    using FileChooser =
        std::function<bool(TWindow* owner, TOpenSaveData& data, const char* title, bool save)>;
    static FileChooser SetFileChooser(FileChooser chooser);

private:
    bool Choose(TOpenSaveData& data, const char* title, bool save) const;
    // The save dialog until it gives a name with the extension (a changed one is refused with
    // a box of the caption); false on Cancel.
    bool ChooseSaveName(TOpenSaveData& data, const char* title, const char* extension,
                        const char* caption) const;
    // Removes the file; a failure is told. True when it went.
    bool RemoveFile(const std::string& file) const;
    // The directory the run is kept in.
    std::string RunDirectory() const;

    FPlanView* view_;
    int16 contourSetUnsaved_ = 0;
    int16 kind_ = -1;
    int16 gridUnsaved_ = 0;
    std::string gridPath_;
    std::string gridName_;
    std::unique_ptr<FZonePolygon> zone_;
};

class FDXFContourImport;

// After a contour file was read: tells how many entities were skipped for their coordinates,
// and for a file that ends early asks whether what was read is kept (a file that ended before
// anything was read is told and refused). True when the read entities are to be kept.
bool AcceptContourRead(TWindow* owner, const FDXFContourImport& reader, const std::string& file);

// The extension (without its dot) and the save dialog's filter of a contour set of the kind;
// null for a kind without contour sets.
const char* ContourSetExtension(int16 kind);
const char* ContourSetFilter(int16 kind);
// Whether the file name ends in "." and the extension, letters in any case.
bool HasExtension(const std::string& fileName, const char* extension);

}  // namespace vek
