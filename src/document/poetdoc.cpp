/*
 * Opens, creates and closes a run kept as an object database in its own directory, and carries out
 * the File commands around it. The document connects to its server in the constructor; creating
 * and opening both fetch the master dictionary, use it for a single database call and release it.
 * Creating ends in Open, which leaves a transaction running for the edits that follow. The manager
 * supplies the class list and picks directories, and to save under a new name it prepares, copies,
 * closes the old document and opens the copy. A self-renewing timer warns when disk space is low.
 */
#include "document/poetdoc.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/profile.h"
#include "platform/core/uiservices.h"
#include "platform/core/vekini.h"
#include "platform/db/dberror.h"
#include "platform/db/ptcopy.h"

namespace vek {
namespace {

constexpr const char* kModule = "POETDOC";
// The line numbers this module's database boxes show: users quote them and support knows a
// failure by them, so they are fixed numbers, never __LINE__, and stay as they are whatever
// this file's own lines become.
constexpr int kLineConnect = 828;
constexpr int kLineDisconnect = 842;
constexpr int kLineDictionary = 911;
constexpr int kLineCreate = 960;
constexpr int kLineOpen = 1043;
constexpr int kLineClose = 1174;
constexpr int kLineSaveAsPrepare = 304;

// Static, because ClassList hands out a reference that must outlive the call.
const PtClassList& NoClasses() {
    static const PtClassList none;
    return none;
}

}  // namespace

// --- FPoetDocument ---------------------------------------------------------------

FPoetDocument::FPoetDocument(TDocument* parent, const char* serverName)
    : TDocument(parent), database_(std::make_unique<PtBase>()) {
    // A null server name means "LOCAL"; a name longer than 99 characters is cut to fit the buffer.
    std::snprintf(serverName_, sizeof serverName_, "%s", serverName ? serverName : "LOCAL");
    if (const int16 st = database_->Connect(serverName_); st != PtOK)
        ReportDBError(nullptr, st, kModule, kLineConnect);
    SetDirty(false);
}

// The state is read afresh after Close, so a database that was open is also disconnected once
// closing has brought it back to the connected state.
FPoetDocument::~FPoetDocument() {
    if (database_->GetState() == PtBase::kOpen) database_->Close();
    if (database_->GetState() == PtBase::kConnected)
        if (const int16 st = database_->Disconnect(); st != PtOK)
            ReportDBError(nullptr, st, kModule, kLineDisconnect);
}

const PtClassList& FPoetDocument::ClassList() const {
    if (auto* manager = dynamic_cast<FPoetDocManager*>(GetDocManager()))
        return manager->GetClassList();
    return NoClasses();
}

// An unnamed dictionary and one that can't be fetched each show their own box here, so callers
// just return false on null.
PtDictionary* FPoetDocument::GetMasterDictionary() {
    char name[100] = "";
    GetMasterDictionaryName(name, sizeof name);
    TWindow* owner = GetDocManager() ? GetDocManager()->GetMainWindow() : nullptr;
    if (!*name) {
        MessageBox(owner, ApplicationText(25606, ResolveProfilePath(kVekIniFile).c_str()),
                   "Create Error", MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    PtDictionary* dictionary = nullptr;
    const int16 st = PtBase::GetDictionary("LOCAL", name, dictionary);
    if (st < 0 || !dictionary) {
        ReportDBError(owner, st, kModule, kLineDictionary);
        MessageBox(owner, ApplicationText(25607), "Create Error", MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    return dictionary;
}

// The mode is ignored. A null path means the path already stored in the document, which is how
// InitNewDoc opens the run it has just created.
bool FPoetDocument::Open(int, const char* path) {
    const std::string where = path ? path : GetDocPath();
    if (where.empty()) return false;
    int16 st;
    {
        TWaitCursor wait;
        PtDictionary* dictionary = GetMasterDictionary();
        if (!dictionary) return false;
        st = database_->Open(where, 2, dictionary, ClassList());
        // Released before the status is looked at, so that a failed open gives the dictionary back
        // too.
        PtBase::ReleaseDictionary(dictionary);
    }
    if (st != PtOK) {
        ReportDBError(GetDocManager() ? GetDocManager()->GetMainWindow() : nullptr, st, kModule,
                      kLineOpen);
        return false;
    }
    if (path) SetDocPath(path);
    SetDirty(false);
    SetOpen(true);
    // Changes made from here on collect in this transaction until a commit or abort ends it.
    database_->BeginTransaction();
    return true;
}

bool FPoetDocument::IsDirty() {
    if (IsDirtyFlag()) return true;
    for (TDocument* child : ChildDocs())
        if (child->IsDirty()) return true;
    return false;
}

// Views are asked first, and the first one that refuses ends the search; the base class decides
// only when they all agree.
bool FPoetDocument::CanClose() {
    for (TView* view : Views())
        if (!view->CanClose()) return false;
    return TDocument::CanClose();
}

bool FPoetDocument::Close() {
    TWindow* owner = GetDocManager() ? GetDocManager()->GetMainWindow() : nullptr;
    if (IsDirty()) {
        const int answer =
            MessageBox(owner, ApplicationText(32508), GetTitle(), MB_YESNO | MB_ICONQUESTION);
        // Any answer but Yes goes on closing without a commit.
        if (answer == IDYES) Commit(false);
    }
    TDocument::Close();
    if (database_->GetState() == PtBase::kOpen) {
        // A close the database refuses is a failure, not a success.
        if (const int16 st = database_->Close(); st != PtOK) {
            ReportDBError(owner, st, kModule, kLineClose);
            return false;
        }
    }
    return true;
}

// A document that already has a path is accepted as it is, with nothing created or opened here.
// Otherwise the user picks a directory, the database is created there, and Open makes it current.
bool FPoetDocument::InitNewDoc() {
    if (!GetDocPath().empty()) return true;
    auto* manager = GetDocManager();
    if (!GetTemplate() || !manager) return false;
    TDocTemplate* tpl = GetTemplate();
    char path[512] = "";
    if (manager->SelectDocPath(&tpl, 1, path, sizeof path, 0, true) <= 0 || !*path) return false;
    SetDocPath(path);
    TWaitCursor wait;
    PtDictionary* dictionary = GetMasterDictionary();
    if (!dictionary) return false;
    const int16 st = database_->Create(dictionary, path, 1, ClassList());
    PtBase::ReleaseDictionary(dictionary);
    if (st != PtOK) {
        ReportDBError(manager->GetMainWindow(), st, kModule, kLineCreate);
        char text[768];
        std::snprintf(text, sizeof text, ApplicationText(25608).c_str(), path);
        MessageBox(manager->GetMainWindow(), text, "Create Error", MB_OK | MB_ICONSTOP);
        return false;
    }
    return Open(3, nullptr);
}

// --- FPoetDocManager ---------------------------------------------------------------

FPoetDocManager::FPoetDocManager(const PtClassList& classes) : classes_(&classes) {}

FPoetDocManager::~FPoetDocManager() {
    // The timer's callback holds this manager's pointer, so it must not fire once the manager is
    // gone.
    if (diskSpaceTimer_) Ui().KillTimer(diskSpaceTimer_);
}

// Returns true once the document has nothing left to lose: it was clean, was saved, or its changes
// were dropped on purpose. An embedded document is saved without a question. Cancel, or any other
// answer not handled here, returns false and leaves the changes in place.
bool FPoetDocManager::FlushDoc(TDocument& doc) {
    while (doc.IsDirty()) {
        int answer = IDYES;
        if (!doc.IsEmbedded())
            answer = MessageBox(GetMainWindow(), ApplicationText(savePrompt_), doc.GetTitle(),
                                static_cast<unsigned>(saveButtons_) | MB_ICONQUESTION);
        // SetSavePrompt can choose a box with an OK button instead of Yes, so both answers mean
        // save.
        if (answer == IDYES || answer == IDOK) {
            if (doc.GetDocPath().empty()) {
                TDocTemplate* tpl = doc.GetTemplate();
                char path[512] = "";
                // Leaving the directory choice without a result returns to the save question
                // rather than giving up the flush.
                if (!tpl || SelectDocPath(&tpl, 1, path, sizeof path, 0, true) <= 0) continue;
                doc.SetDocPath(path);
            }
            if (doc.Commit(false)) return true;
            continue;  // a failed save asks again
        }
        if (answer == IDNO) {
            // Discarding needs a second Yes; any other answer here counts as a cancelled flush.
            const int sure = MessageBox(GetMainWindow(), ApplicationText(25670), doc.GetTitle(),
                                        MB_YESNO | MB_ICONQUESTION);
            return sure == IDYES && doc.Revert(true);
        }
        return false;
    }
    return true;
}

// Returns 1 with the directory in path, or 0 when the arguments are unusable or nothing was
// chosen. The first template is the one marked as selected, whatever the count.
int FPoetDocManager::SelectDocPath(TDocTemplate** templates, int count, char* path, int length,
                                   long, bool save) {
    if (count <= 0 || !path || length <= 0) return 0;
    std::string directory;
    if (!Ui().ChooseRunDirectory(GetMainWindow(), save, directory)) return 0;
    // "Open Run" may answer the preset "objects.dat" inside the chosen directory.
    std::filesystem::path chosen(directory);
    if (!save && chosen.filename() == kRunDataFile) chosen = chosen.parent_path();
    // Trailing slashes are dropped, but one character is kept: "/runs/a/" becomes "/runs/a", while
    // "/" stays "/".
    directory = chosen.string();
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    if (directory.empty()) return 0;
    for (int i = 0; i < count; ++i) templates[i]->SetSelected(i == 0);
    std::snprintf(path, static_cast<std::size_t>(length), "%s", directory.c_str());
    return 1;
}

// The answer is a position counted from one, so a match at index 2 gives 3, and 0 means no such
// template.
int FPoetDocManager::SelectViewType(TDocTemplate** templates, int count) {
    for (int i = 0; i < count; ++i)
        if (templates[i]->GetDescription() == "Plan View") return i + 1;
    return 0;
}

bool FPoetDocManager::CanSave() const {
    TDocument* doc = GetCurrentDoc();
    return doc && doc->IsDirty();
}

void FPoetDocManager::CmFileOpen() {
    TDocManager::CmFileOpen();
    if (IsDiskSpaceCheckEnabled()) StartDiskSpaceCheck();
}

void FPoetDocManager::CmFileNew() {
    TDocManager::CmFileNew();
    if (IsDiskSpaceCheckEnabled()) StartDiskSpaceCheck();
}

void FPoetDocManager::CmFileSave() {
    TDocument* doc = GetCurrentDoc();
    if (!doc) return;
    TWaitCursor wait;
    // One view that refuses stops the save before anything is committed.
    for (TView* view : doc->Views())
        if (!view->CanClose()) return;
    doc->Commit(false);
}

void FPoetDocManager::CmFileSaveAs() {
    auto* doc = dynamic_cast<FPoetDocument*>(GetCurrentDoc());
    if (!doc) return;
    if (doc->IsDirty()) {
        if (MessageBox(GetMainWindow(), ApplicationText(25609), "Save Changes",
                       MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return;
        // PtCopyRun works from the run's directory, so changes must be committed before the copy
        // or the new run would lack them.
        doc->Commit(false);
    }
    TDocTemplate* tpl = doc->GetTemplate();
    char path[512] = "";
    if (!tpl || SelectDocPath(&tpl, 1, path, sizeof path, 0, true) <= 0) return;

    // A copy of the path, taken while the document still exists; the document may be deleted
    // further down.
    const std::string oldDir = doc->GetDocPath();
    {
        TWaitCursor wait;
        // Prepare refuses a directory that already holds a run: no run is overwritten.
        if (const int16 st = doc->GetDatabase()->Prepare(path, 1); st != PtOK) {
            ReportDBError(GetMainWindow(), st, kModule, kLineSaveAsPrepare);
            return;
        }
        // Copy first, from the committed state: a failed copy leaves the old run
        // open and unchanged.
        if (PtCopyRun(oldDir, path) != PtOK) {
            MessageBox(GetMainWindow(), ApplicationText(25612), "Error",
                       MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // A document that may not close stays open, and the copy is opened all the same.
        if (doc->CanClose()) {
            if (!doc->Close()) return;
            delete doc;
        }
        CreateDoc(tpl, path);
    }
    if (IsDiskSpaceCheckEnabled()) StartDiskSpaceCheck();
}

std::uint64_t FPoetDocManager::FreeBytes(const std::string& directory) {
    std::error_code ec;
    const auto info = std::filesystem::space(directory, ec);
    // If the space can't be read, the largest value is returned, so an unreadable directory never
    // counts as low on space.
    return ec ? UINT64_MAX : static_cast<std::uint64_t>(info.available);
}

void FPoetDocManager::StartDiskSpaceCheck() {
    if (diskSpaceTimer_) Ui().KillTimer(diskSpaceTimer_);
    // With the stored id at 0, the call EvTimer(0) below passes that method's test for a matching
    // id.
    diskSpaceTimer_ = 0;
    // Checks at once, then every minute while a run is current.
    EvTimer(0);
}

void FPoetDocManager::EvTimer(uint16 timerId) {
    // A late call from a timer that has since been replaced carries an old id and is dropped.
    if (timerId != diskSpaceTimer_) return;
    // Stopped before the warning box, so no second warning can come up while the first waits for
    // an answer.
    if (diskSpaceTimer_) Ui().KillTimer(diskSpaceTimer_);
    diskSpaceTimer_ = 0;
    TDocument* doc = GetCurrentDoc();
    // Without a current document no new timer is set, so checking rests until StartDiskSpaceCheck
    // is called again.
    if (!doc) return;
    const std::string& dir = doc->GetDocPath();
    if (!dir.empty() && FreeBytes(dir) < kDiskSpaceThreshold) {
        // Runs live on mounted file systems, not lettered drives: a path that
        // starts with a drive letter names it, any other names its mount point.
        std::string text = ApplicationText(25610);
        // 10240000 / 1024000 gives 10, the figure shown to the user.
        const std::uint64_t megabytes = kDiskSpaceThreshold / 1024000;
        // Filled in place, never used as a format: a path may hold '%'.
        if (const auto n = text.find("%lu"); n != std::string::npos)
            text.replace(n, 3, std::to_string(megabytes));
        std::string drive = dir;
        // "c:/runs/a" is shown as "C:", while "/runs/a" is shown whole.
        if (dir.size() >= 2 && std::isalpha(static_cast<unsigned char>(dir[0])) && dir[1] == ':')
            drive = std::string(
                        1, static_cast<char>(std::toupper(static_cast<unsigned char>(dir[0])))) +
                    ":";
        if (const auto n = text.find("%c:"); n != std::string::npos) text.replace(n, 3, drive);
        const std::string& formatted = text;
        MessageBox(GetMainWindow(), formatted, "Disk Space Low", MB_OK | MB_ICONSTOP);
    }
    diskSpaceTimer_ = Ui().SetTimer(kDiskSpaceInterval, [this](uint16 id) { EvTimer(id); });
}

}  // namespace vek
