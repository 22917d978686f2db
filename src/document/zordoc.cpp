/*
 * Keeps a run's object sets, drawing data and edits in step with nested database transactions.
 * Opening leaves one standing transaction, at depth 1, that gathers unsaved changes; an undoable
 * edit adds a second, at depth 2, that is either folded into the first or thrown away alone.
 * Commit and Revert end the standing transaction and begin the next. A long operation can suspend
 * it after saving, and must resume it when done. Views hear of these steps through notifications,
 * and the drawing data is rebuilt after a revert, or where possible only in part after an undo.
 */
#include "document/zordoc.h"

#include <algorithm>
#include <utility>

#include "calcsnd/calcsnd.h"
#include "nobject/vncodes.h"
#include "platform/core/hook.h"
#include "platform/core/longop.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/progress.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptset.h"

namespace vek {
namespace {

constexpr const char* kModule = "ZORDOC";
// The line numbers this module's database boxes show: users quote them and support knows a
// failure by them, so they are fixed numbers, never __LINE__, and stay as they are whatever
// this file's own lines become.
constexpr int kLineResultsInvalidStore = 593;
constexpr int kLinePreferencesAssign = 735;
constexpr int kLinePreferencesStore = 742;
constexpr int kLineDXFPolylineLoad = 667;
constexpr int kLineDXFPolylineDelete = 674;
constexpr int kLineDXFPolylineRelease = 683;
constexpr int kLineNameQuery = 886;
constexpr int kLineNameQueryFirst = 897;

using Maker = THook<struct DrawingDataHook, FDrawingDataMaker>;

}  // namespace

FDrawingDataMaker SetDrawingDataMaker(FDrawingDataMaker maker) {
    return Maker::Install(std::move(maker));
}

// Without an installed maker the result is null, so code that uses the drawing data has to test
// for it.
std::unique_ptr<FDrawingData> MakeDrawingData(FZORDocument& document, TWindow* owner) {
    const FDrawingDataMaker& maker = Maker::Installed();
    return maker ? maker(document, owner) : nullptr;
}

FZORDocument::FZORDocument(TDocument* parent) : FPoetDocument(parent) {}

// The sets were built on the database that the base class owns, so they must go before the base
// destructor closes and destroys it.
FZORDocument::~FZORDocument() {
    drawingData_.reset();
    DeleteSets();
}

// Called from Open once the database is open. Until then, and again after DeleteSets, the set
// pointers are null, which the lookups and getters test for.
void FZORDocument::CreateSets() {
    PtBase* db = GetDatabase();
    trafficChoiceSet = std::make_unique<FTrafficChoiceAllSet>(db);
    emissionSet = std::make_unique<FEmissionAllSet>(db);
    roadwaySet = std::make_unique<FRoadwayAllSet>(db);
    barrierSet = std::make_unique<FBarrierAllSet>(db);
    buildingSet = std::make_unique<FBuildingAllSet>(db);
    elevationLineSet = std::make_unique<FElevationLineAllSet>(db);
    groundZoneSet = std::make_unique<FGroundZoneAllSet>(db);
    treeZoneSet = std::make_unique<FTreeZoneAllSet>(db);
    contourZoneSet = std::make_unique<FContourZoneAllSet>(db);
    preferencesSet = std::make_unique<FPreferencesAllSet>(db);
    receiverSet = std::make_unique<FReceiverAllSet>(db);
    dxfSet = std::make_unique<FDXFPolylineAllSet>(db);
    tlDesignSet = std::make_unique<TLDesignAllSet>(db);
    attenuatorSet = std::make_unique<FAttenuatorAllSet>(db);
}

// Resetting an empty pointer does nothing, so this may run in Close and again in the destructor.
void FZORDocument::DeleteSets() {
    trafficChoiceSet.reset();
    emissionSet.reset();
    roadwaySet.reset();
    barrierSet.reset();
    buildingSet.reset();
    elevationLineSet.reset();
    groundZoneSet.reset();
    treeZoneSet.reset();
    contourZoneSet.reset();
    tlDesignSet.reset();
    preferencesSet.reset();
    receiverSet.reset();
    dxfSet.reset();
    attenuatorSet.reset();
}

TWindow* FZORDocument::MainWindow() const {
    return GetDocManager() ? GetDocManager()->GetMainWindow() : nullptr;
}

// Only tells the user that the transaction depth is not what was expected; each caller decides how
// to go on.
void FZORDocument::NestingError() {
    MessageBox(MainWindow(), ApplicationText(25611), "Error", MB_OK | MB_ICONEXCLAMATION);
}

// --- open, close, commit, revert -----------------------------------------------------

bool FZORDocument::Open(int mode, const char* path) {
    // The base class begins the standing transaction, so the preference and emission work below
    // already runs inside it.
    if (!FPoetDocument::Open(mode, path)) return false;
    GetDatabase()->flags = 1;
    CreateSets();
    // Called for its effect: with an empty emission set, GetEmission goes on to NewForRun. The
    // returned reference isn't needed here and is released at once.
    if (FEmission* emission = GetEmission()) emission->Release();
    LoadPreferencesIntoDocument(211);
    // Purged before the drawing data is built, so that leftover DXF objects are not drawn.
    PurgeDXFObjects();
    BuildDrawingData();
    editOwner_ = nullptr;
    return true;
}

// Also called by Revert, which is why the number shown in the error box comes in as a parameter:
// 211 from Open, 280 from Revert.
void FZORDocument::LoadPreferencesIntoDocument(int line) {
    PtHolder<FPreferences> preferences = GetPreferences();
    if (!preferences) return;
    units = preferences->units_;
    // The digitizer must be registered again each time the run is opened.
    preferences->planRegistered_ = 0;
    preferences->profileRegistered_ = 0;
    if (const int16 st = preferences->Store(); st != PtOK)
        ReportDBError(nullptr, st, kModule, line);
}

bool FZORDocument::Close() {
    drawingData_.reset();
    // The purge needs both the sets and an open database, so it comes before either is given up. A
    // document that was never opened has no set and skips it.
    if (dxfSet) PurgeDXFObjects();
    DeleteSets();
    return FPoetDocument::Close();
}

bool FZORDocument::Commit(bool force) {
    // Without force and with the changed flag clear, the standing transaction is aborted instead
    // of committed. The choice is fixed before the views are notified.
    const bool keep = force || IsDirtyFlag();
    Notify<vnCommit>(force);
    PtBase* db = GetDatabase();
    if (db->GetTransactionDepth() != 0) {
        // An edit still open at depth 2 is folded in first, so that the call below ends the
        // standing transaction and not just the edit.
        CommitUndoableEdit();
        if (db->GetTransactionDepth() > 1) NestingError();
        // Nothing worth keeping: the empty standing transaction is abandoned.
        const int16 st = keep ? db->CommitTransaction() : db->AbortTransaction();
        if (st != PtOK) {
            ReportDBError(MainWindow(), st, kModule, __LINE__);
            // After a failure the document stays marked as changed, and a standing transaction is
            // made sure of so that work and a later save can go on.
            if (db->GetTransactionDepth() == 0) db->BeginTransaction();
            return false;
        }
        db->BeginTransaction();
    }
    SetDirty(false);
    return true;
}

// Drops everything since the last commit, both the open edit and the standing transaction. While
// the transaction is suspended the depth is 0, and only the flag is cleared and the views told.
bool FZORDocument::Revert(bool clear) {
    PtBase* db = GetDatabase();
    if (db->GetTransactionDepth() != 0) {
        AbortUndoableEdit(GetUndoOwner());
        if (db->GetTransactionDepth() > 1) NestingError();
        db->AbortTransaction();
        Notify<vnCheckObjects>();
        SetDirty(false);
        // Begun before the preferences are loaded, because loading them also stores the cleared
        // digitizer flags, and that write belongs in the new transaction.
        db->BeginTransaction();
        LoadPreferencesIntoDocument(280);
        BuildDrawingData();
    } else {
        SetDirty(false);
    }
    Notify<vnRevert>(clear);
    return true;
}

// Undoes just the open edit. Unlike Revert it keeps the standing transaction, and leaves the
// changed flag as it is, since earlier edits may still be waiting there to be saved.
bool FZORDocument::UndoEdit(bool clear) {
    PtBase* db = GetDatabase();
    if (db->GetTransactionDepth() != 0) {
        AbortUndoableEdit(GetUndoOwner());
        if (db->GetTransactionDepth() > 1) NestingError();
        // Taken out of the member, which is left empty for the next edit. Sorting and removing
        // repeats turns 7, 3, 7 into 3, 7, so each object is redrawn once. If a partial rebuild
        // isn't possible, everything is built anew.
        std::vector<PtObjectId> edited = std::exchange(editedObjects_, {});
        std::sort(edited.begin(), edited.end());
        edited.erase(std::unique(edited.begin(), edited.end()), edited.end());
        Notify<vnCheckObjects>();
        // The aborted transaction reloaded the objects it touched: only those the edit drew
        // anew need their entities again.
        if (!drawingData_ || !drawingData_->RebuildObjects(edited)) BuildDrawingData();
    } else {
        SetDirty(false);
    }
    Notify<vnRevert>(clear);
    return true;
}

void FZORDocument::NoteEditedObject(PtObjectId id) {
    // Run-time objects are not the run's: a rebuild never draws them.
    if (!editOwner_ || id == kNoObject || IsRuntimeId(id)) return;
    // An object edited twice is listed twice; UndoEdit removes the repeats.
    editedObjects_.push_back(id);
}

// --- undoable edits -------------------------------------------------------------------

bool FZORDocument::IsBusy() const { return IsLongOperationRunning(); }

namespace {
// What the user is told, by the kind of the operation running (in the order of
// FLongOperationKind). The progress dialog holds a guard of its own under the
// operation that shows it, so its plain text is told only when nothing more
// particular runs.
constexpr uint32 kBusyTexts[kLongOperationKinds] = {26103, 26104, 26105, 26106,
                                                    26107, 26108, 26109};

void TellBusy(TWindow* owner) {
    // Progress is the fallback. The loop stops at the lowest other kind that is running, so with
    // several at once that one gives the text.
    uint32 text = kBusyTexts[static_cast<int>(FLongOperationKind::Progress)];
    for (int k = 0; k < kLongOperationKinds; ++k)
        if (k != static_cast<int>(FLongOperationKind::Progress) &&
            IsLongOperationRunning(static_cast<FLongOperationKind>(k))) {
            text = kBusyTexts[k];
            break;
        }
    MessageBox(owner, ApplicationText(text), "VEK", MB_OK | MB_ICONEXCLAMATION);
}
}  // namespace

// Closing during a long operation would take the sets and database away from under it, so it is
// refused before any view is asked.
bool FZORDocument::CanClose() {
    if (IsBusy()) {
        TellBusy(MainWindow());
        return false;
    }
    return FPoetDocument::CanClose();
}

// Allows one edit at a time: an edit still open is committed first, then a new transaction raises
// the depth from 1 to 2. On false no edit is open, and the caller must not start changing objects.
bool FZORDocument::BeginUndoableEdit(TView* owner) {
    if (IsBusy()) {
        TellBusy(MainWindow());
        return false;
    }
    CommitUndoableEdit();
    editedObjects_.clear();
    editOwner_ = owner;
    if (const int16 st = GetDatabase()->BeginTransaction(); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        // The owner marks an edit as open, so it is cleared when no transaction was begun;
        // otherwise a later commit or abort would look for one.
        editOwner_ = nullptr;
        return false;
    }
    return true;
}

// Folds the edit into the standing transaction, taking the depth from 2 to 1; the run itself is
// saved only by Commit. Without an open edit it does nothing, so callers may call it freely.
void FZORDocument::CommitUndoableEdit() {
    if (!editOwner_) return;
    PtBase* db = GetDatabase();
    if (db->GetTransactionDepth() != 2) NestingError();
    // At depth 1 only the standing transaction is left, and it must not be ended here.
    if (db->GetTransactionDepth() >= 2)
        if (const int16 st = db->CommitTransaction(); st != PtOK)
            ReportDBError(nullptr, st, kModule, __LINE__);
    editOwner_ = nullptr;
    editedObjects_.clear();
}

// A wrong owner or depth is reported, but the edit is still dropped. The list of edited objects is
// left alone because UndoEdit reads it after this call.
void FZORDocument::AbortUndoableEdit(TView* owner) {
    if (!editOwner_) return;
    PtBase* db = GetDatabase();
    if (owner != editOwner_ || db->GetTransactionDepth() != 2) NestingError();
    editOwner_ = nullptr;
    if (db->GetTransactionDepth() >= 2) db->AbortTransaction();
}

void FZORDocument::MarkChanged(bool resultsAffected, bool checkNesting) {
    SetDirty(true);
    if (checkNesting) {
        const int16 depth = GetDatabase()->GetTransactionDepth();
        // Depth 0 or 1 is accepted with or without an edit, depth 2 only while an edit is open,
        // and depth 3 not at all.
        const bool valid = depth <= 1 || (editOwner_ && depth <= 2);
        if (!valid) {
            NestingError();
            return;
        }
    }
    if (!resultsAffected) return;
    PtHolder<FPreferences> preferences = GetPreferences();
    if (!preferences) return;
    // Once the results are marked invalid, further changes pass silently, so the user is warned
    // once and not at every edit.
    if (preferences->resultsValid_ == 0) {
        return;
    }
    MessageBox(MainWindow(), ApplicationText(25616), GetTitle(), MB_OK | MB_ICONEXCLAMATION);
    preferences->resultsValid_ = 0;
    if (const int16 st = preferences->Store(); st != PtOK)
        ReportDBError(nullptr, st, kModule, kLineResultsInvalidStore);
    preferences.reset();
    Notify<vnResultsInvalidated>();
}

// --- long operations ---------------------------------------------------------------------

TView* FZORDocument::QueryUnappliedChanges(bool ask, uint32 promptId, TView* exclude) {
    // The open edit is committed first, so the views are asked about changes that lie outside it.
    // A view returned here still has unapplied changes, and callers stop and bring it to the
    // front; null means they may go on.
    CommitUndoableEdit();
    ApplyQueryStruct query;
    query.ask = ask ? 1 : 0;
    query.prompt = static_cast<int32>(promptId);
    return Query<vnQueryApply>(query, exclude);
}

// Prepares for a long operation by settling unapplied changes, saving or discarding the rest, and
// ending the standing transaction. Each true result must be matched by one ResumeTransaction;
// after false nothing was suspended and no resume is due.
bool FZORDocument::SuspendTransaction(uint32 applyPromptId, uint32 savePromptId, unsigned buttons) {
    if (TView* view = QueryUnappliedChanges(true, applyPromptId, nullptr)) {
        Ui().BringToTop(view->GetWindow());
        return false;
    }
    auto* manager = dynamic_cast<FPoetDocManager*>(GetDocManager());
    if (!manager) return false;
    manager->SetSavePrompt(savePromptId, static_cast<int16>(buttons));
    const bool flushed = manager->FlushDoc(*this);
    // The manager serves other documents and commands too, so the default question is put back
    // whether or not the flush succeeded.
    manager->SetSavePrompt(FPoetDocManager::kDefaultSavePrompt,
                           FPoetDocManager::kDefaultSaveButtons);
    if (!flushed) return false;
    // Suspensions nest, and only the outermost ends the transaction.
    if (++nestingCount_ == 1) {
        // The run was just saved, so the standing transaction is empty.
        PtBase* db = GetDatabase();
        while (db->GetTransactionDepth() > 0) db->AbortTransaction();
    }
    return true;
}

// After two suspensions the first call only lowers the count from 2 to 1; the second begins the
// transaction again and brings it to 0. A call without a suspension does nothing.
void FZORDocument::ResumeTransaction() {
    if (nestingCount_ == 1)
        if (const int16 st = GetDatabase()->BeginTransaction(); st != PtOK)
            ReportDBError(nullptr, st, kModule, __LINE__);
    if (nestingCount_ > 0) --nestingCount_;
}

// --- preferences and emission -----------------------------------------------------------

FPreferences* FZORDocument::LoadPreferences() {
    if (!preferencesSet) return nullptr;
    // A run normally has its preferences already, and the first in the set is used. The code below
    // runs only for a set that is still empty.
    if (preferencesSet->GetNum() > 0) return TakeAndHold(preferencesSet.get(), 0, 754);
    auto* preferences = new FPreferences();
    if (const int16 st = preferences->Assign(GetDatabase()); st != PtOK) {
        ReportDBError(nullptr, st, kModule, kLinePreferencesAssign);
        // The new object is held by this method alone until it is returned, so each failure path
        // has to release it.
        preferences->Release();
        return nullptr;
    }
    if (const int16 st = preferences->Store(); st != PtOK) {
        ReportDBError(nullptr, st, kModule, kLinePreferencesStore);
        preferences->Release();
        return nullptr;
    }
    return preferences;
}

FEmission* FZORDocument::GetEmission() {
    if (!emissionSet) return nullptr;
    if (emissionSet->GetNum() > 0) return TakeAndHold(emissionSet.get(), 0, 836);
    // The numbers that NewForRun gets for its error boxes, fixed like those at the top.
    static const int kLines[5] = {781, 800, 807, 814, 824};
    return FEmission::NewForRun(GetDatabase(), kModule, kLines);
}

// --- drawing data and DXF objects ------------------------------------------------------

void FZORDocument::BuildDrawingData() {
    // A revert or an undo rebuilds what the run holds; a DXF background or contours read
    // from files stay as the user had them.
    std::unique_ptr<FDrawingData> previous = std::move(drawingData_);
    // The member is already empty while the new data is made. If no maker is installed it stays
    // empty, and the previous data is dropped at the end of the method.
    drawingData_ = MakeDrawingData(*this, MainWindow());
    if (drawingData_) {
        drawingData_->DefineLayers();
        drawingData_->BuildAll();
        if (previous) drawingData_->TakeReadDrawing(*previous);
    }
}

void FZORDocument::PurgeDXFObjects() {
    if (!dxfSet || dxfSet->GetNum() == 0) return;
    // The purge goes on whatever the answer; without the suspension the
    // deletions stay in the standing transaction.
    const bool suspended =
        SuspendTransaction(kApplyBeforeDXFPurge, kSaveBeforeDXFPurge, MB_YESNOCANCEL);
    MessageBox(MainWindow(), ApplicationText(25053), GetTitle(), MB_OK);
    std::unique_ptr<FProgressDialog> progress;
    // Without a main window there is nothing to own the dialog, so the purge runs without
    // progress.
    if (MainWindow()) {
        progress = CreateProgressDialog(MainWindow(), 0, static_cast<int16>(dxfSet->GetNum()),
                                        "Purging DXF Objects");
        progress->Show();
        progress->LoadLine1Text(25055);
        progress->SetLine2Text("");
        progress->EnableOk(false);
        progress->EnableCancel(false);
    }
    {
        TWaitCursor wait;
        // The members taken once, then deleted one by one: a walk that deletes
        // as it advances would skip every second object.
        std::vector<PtObjectId> ids;
        if (const int16 st = GetDatabase()->ListIds(FDXFPolyline::StaticClassInfo(), ids);
            st != PtOK)
            ReportDBError(nullptr, st, kModule, kLineDXFPolylineLoad);
        int16 count = 0;
        for (const PtObjectId id : ids) {
            PtObject* object = nullptr;
            int16 st = GetDatabase()->Load(id, object);
            if (st != PtOK) {
                ReportDBError(nullptr, st, kModule, kLineDXFPolylineLoad);
                break;
            }
            auto* polyline = dynamic_cast<FPolylineObject*>(object);
            // Polylines are deleted through their own DeleteOwned, any other object by a deep
            // delete.
            st = polyline ? polyline->DeleteOwned() : object->Delete(PtDEEP);
            if (st != PtOK) {
                ReportDBError(nullptr, st, kModule, kLineDXFPolylineDelete);
                // Load gave a reference that must be returned on failure too; after a successful
                // delete ReleaseDeleted takes care of it.
                object->Release();
                break;
            }
            ReleaseDeleted(MainWindow(), object, kModule, kLineDXFPolylineRelease);
            ++count;
            // The dialog is polled after every fifth deletion, at 5, 10, 15 and so on. A cancel
            // keeps the deletions already made and leaves the other objects in the run.
            if (progress && count % 5 == 0 &&
                progress->StepAndPoll(count, 1, false) == kProgressCancel) {
                MessageBox(MainWindow(), ApplicationText(25054), "DXF Purge Error",
                           MB_OK | MB_ICONEXCLAMATION);
                break;
            }
        }
    }
    progress.reset();
    // Resumed only if the suspension succeeded; otherwise the count could end an outer suspension
    // too early.
    if (suspended) ResumeTransaction();
}

// --- lookups by name -----------------------------------------------------------------------

template <class T>
T* FZORDocument::QueryFirst(PtAllSet<T>* set, const PtString& name, int setupLine) {
    // Shared by the lookups below: it looks for an exact match on "name" and answers the first
    // object found, even if several share the name.
    if (!set) return nullptr;
    PtQuery query;
    if (const int16 st = query.SetCondition("name", PtQuery::PtQueryString, PtQuery::PtEQ, name);
        st != PtOK) {
        ReportDBError(nullptr, st, kModule, setupLine);
        return nullptr;
    }
    PtOnDemandLSet<T> found;
    if (const int16 st = set->Query(query, found); st != PtOK) {
        ReportDBError(nullptr, st, kModule, kLineNameQuery);
        return nullptr;
    }
    // An unknown name is an ordinary result and returns null without an error box.
    if (found.GetNum() == 0) return nullptr;
    T* object = nullptr;
    if (const int16 st = found.Get(object, 0, PtSTART); st != PtOK) {
        ReportDBError(nullptr, st, kModule, kLineNameQueryFirst);
        return nullptr;
    }
    return object;
}

// Each lookup passes its own number, so the box for a condition that can't be set tells which kind
// of object was sought: 983 for barriers, 1191 for traffic choices.
FBarrier* FZORDocument::FindBarrierByName(const PtString& n) {
    return QueryFirst(barrierSet.get(), n, 983);
}
FBuilding* FZORDocument::FindBuildingByName(const PtString& n) {
    return QueryFirst(buildingSet.get(), n, 1003);
}
FContourZone* FZORDocument::FindContourZoneByName(const PtString& n) {
    return QueryFirst(contourZoneSet.get(), n, 1023);
}
FGroundZone* FZORDocument::FindGroundZoneByName(const PtString& n) {
    return QueryFirst(groundZoneSet.get(), n, 1043);
}
FElevationLine* FZORDocument::FindElevationLineByName(const PtString& n) {
    return QueryFirst(elevationLineSet.get(), n, 1083);
}
TLDesign* FZORDocument::FindTLDesignByName(const PtString& n) {
    return QueryFirst(tlDesignSet.get(), n, 1063);
}
FReceiver* FZORDocument::FindReceiverByName(const PtString& n) {
    return QueryFirst(receiverSet.get(), n, 1103);
}
FRoadway* FZORDocument::FindRoadwayByName(const PtString& n) {
    return QueryFirst(roadwaySet.get(), n, 1123);
}
FTreeZone* FZORDocument::FindTreeZoneByName(const PtString& n) {
    return QueryFirst(treeZoneSet.get(), n, 1143);
}
FEmission* FZORDocument::FindEmissionByName(const PtString& n) {
    return QueryFirst(emissionSet.get(), n, 1171);
}
// Like the others, this answers null before the run is opened and after it is closed, when the set
// pointer is empty.
FTrafficChoice* FZORDocument::FindTrafficChoiceByName(const PtString& n) {
    return QueryFirst(trafficChoiceSet.get(), n, 1191);
}

}  // namespace vek
