// zordoc.h — the open run: its sets of objects, its drawing data, its unit
// setting and the transaction bookkeeping (depth 1 the standing transaction,
// depth 2 one undoable graphic edit, depth 0 while a long operation runs).
#pragma once
#include <memory>
#include <string>

#include "document/drawingdata.h"
#include "document/poetdoc.h"
#include "nobject/fobject.h"
#include "nobject/frun.h"
#include "nobject/prefer.h"
#include "nobject/tldesign.h"
#include "nobject/trafic.h"
#include "platform/db/dberror.h"

namespace vek {

// A list control, as the document fills it with names.
class FNameList {
public:
    virtual ~FNameList() = default;
    virtual void Clear() = 0;
    virtual void Add(const std::string& name) = 0;
};

class FZORDocument : public FPoetDocument, public FRun {
public:
    explicit FZORDocument(TDocument* parent = nullptr);
    ~FZORDocument() override;

    bool Open(int mode, const char* path = nullptr) override;
    bool Close() override;
    bool Commit(bool force = false) override;
    bool Revert(bool clear = false) override;

    // FRun
    PtBase* GetDatabase() const override { return FPoetDocument::GetDatabase(); }
    FEmission* GetEmission() override;
    int16 GetUnits() const override { return units; }
    const std::string& GetRunTitle() const override { return GetTitle(); }
    bool SuspendTransaction(uint32 applyPromptId, uint32 savePromptId, unsigned buttons) override;
    void ResumeTransaction() override;
    void NotifyRunViews(int code) override { NotifyViews(code); }

protected:
    FPreferences* LoadPreferences() override;

public:
    // After every change of the run by a dialog, an edit or an importer.
    void MarkChanged(bool resultsAffected, bool checkNesting);

    // True while a calculation or another long operation has the run: then
    // nothing may change or close it.
    bool IsBusy() const;
    // Refused, with a message, while the run is busy.
    bool CanClose() override;

    // The undoable graphic edit (depth 2), owned by one view; false (and no
    // edit) while the run is busy.
    bool BeginUndoableEdit(TView* owner);
    void CommitUndoableEdit();
    void AbortUndoableEdit(TView* owner);
    TView* GetUndoOwner() const { return editOwner_; }
    // Undo of the edit: what it changed goes back in the run, and the entities of the objects
    // whose entities it changed are built again (all of them, when it cannot tell which).
    bool UndoEdit(bool clear);
    // The drawing data tells of an object whose entities change, so that an Undo of the open
    // edit builds those again; nothing is kept while no edit is open.
    void NoteEditedObject(PtObjectId id);

    // The view whose input dialog holds unapplied changes (asked with code 37), or null.
    TView* QueryUnappliedChanges(bool ask, uint32 promptId, TView* exclude);

    void BuildDrawingData();
    FDrawingData* GetDrawingData() const { return drawingData_.get(); }
    void PurgeDXFObjects();

    // The first object of a set, or the one at a position, loaded and held; null when none.
    template <class T>
    T* GetFirstMember(PtAllSet<T>* set) {
        return GetMemberAt(set, 0);
    }
    template <class T>
    T* GetMemberAt(PtAllSet<T>* set, long index);

    // The first object of the kind with that name, loaded and held, or null.
    FBarrier* FindBarrierByName(const PtString& name);
    FBuilding* FindBuildingByName(const PtString& name);
    FContourZone* FindContourZoneByName(const PtString& name);
    FGroundZone* FindGroundZoneByName(const PtString& name);
    FElevationLine* FindElevationLineByName(const PtString& name);
    TLDesign* FindTLDesignByName(const PtString& name);
    FReceiver* FindReceiverByName(const PtString& name);
    FRoadway* FindRoadwayByName(const PtString& name);
    FTreeZone* FindTreeZoneByName(const PtString& name);
    FEmission* FindEmissionByName(const PtString& name);
    FTrafficChoice* FindTrafficChoiceByName(const PtString& name);

    // Clears the list and adds the name of every object of the set that has one.
    template <class T>
    void FillNameList(PtAllSet<T>* set, FNameList& list);

    int16 GetNestingCount() const { return nestingCount_; }

    // Read directly by the views, tables, dialogs and the calculation.
    int16 units = 0;
    std::unique_ptr<FTrafficChoiceAllSet> trafficChoiceSet;
    std::unique_ptr<FEmissionAllSet> emissionSet;
    std::unique_ptr<FRoadwayAllSet> roadwaySet;
    std::unique_ptr<FBarrierAllSet> barrierSet;
    std::unique_ptr<FBuildingAllSet> buildingSet;
    std::unique_ptr<FElevationLineAllSet> elevationLineSet;
    std::unique_ptr<FGroundZoneAllSet> groundZoneSet;
    std::unique_ptr<FTreeZoneAllSet> treeZoneSet;
    std::unique_ptr<FContourZoneAllSet> contourZoneSet;
    std::unique_ptr<FPreferencesAllSet> preferencesSet;
    std::unique_ptr<FReceiverAllSet> receiverSet;
    std::unique_ptr<FDXFPolylineAllSet> dxfSet;
    std::unique_ptr<FAttenuatorAllSet> attenuatorSet;
    std::unique_ptr<TLDesignAllSet> tlDesignSet;

private:
    void CreateSets();
    void DeleteSets();
    // Units copied, both registration flags cleared, stored (line: of the error box).
    void LoadPreferencesIntoDocument(int line);
    void NestingError();
    TWindow* MainWindow() const;
    template <class T>
    T* QueryFirst(PtAllSet<T>* set, const PtString& name, int setupLine);
    template <class T>
    T* TakeAndHold(PtAllSet<T>* set, long index, int line);

    std::unique_ptr<FDrawingData> drawingData_;
    int16 nestingCount_ = 0;
    TView* editOwner_ = nullptr;
    // The objects whose entities changed since the undoable edit began (an object as often as
    // its entities changed).
    std::vector<PtObjectId> editedObjects_;
};

template <class T>
T* FZORDocument::TakeAndHold(PtAllSet<T>* set, long index, int line) {
    T* object = nullptr;
    const int16 st = set->Get(object, index, PtSTART);
    if (st == kEndOfSet) return nullptr;
    if (st != PtOK) {
        ReportDBError(nullptr, st, "ZORDOC", line);
        return nullptr;
    }
    return object;  // the set's hold is the caller's now
}

template <class T>
void FZORDocument::FillNameList(PtAllSet<T>* set, FNameList& list) {
    list.Clear();
    if (!set) return;
    const long count = set->GetNum();
    for (long i = 0; i < count; ++i) {
        T* object = TakeAndHold(set, i, 957);
        if (!object) continue;
        PtString name;
        object->GetDisplayName(name);
        if (!name.IsEmpty()) list.Add(name.str());
        object->Release();
    }
}

template <class T>
T* FZORDocument::GetMemberAt(PtAllSet<T>* set, long index) {
    if (!set || index < 0) return nullptr;
    return TakeAndHold(set, index, 957);
}

}  // namespace vek
