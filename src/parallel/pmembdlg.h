// pmembdlg.h — what the input dialogs of a parallel-barrier design's members
// (its roadways and analysis locations) share: the binding to one design from
// the moment the dialog is made, so that nothing it creates or applies
// belongs to no design; the member's name list from the design; its one point
// (Horiz, Z) on the General page, never a row of the points sheet; and the
// pages' name and shown (never entered) sequence number.
#pragma once
#include <QWidget>
#include <memory>
#include <string>

#include "dialogs/namelist.h"
#include "dialogs/sgcntdlg.h"
#include "dialogs/validtrs.h"
#include "nobject/prefer.h"
#include "nobject/tldesign.h"
#include "platform/db/dberror.h"
#include "platform/owl/edit.h"

namespace vek {

// The binding to a design: the design (held while bound), the view name with the design's
// name, and the design's list kept with what is applied or deleted.
class FParallelMemberBinding {
public:
    explicit FParallelMemberBinding(TLDesign* design);
    ~FParallelMemberBinding();
    TLDesign* GetDesign() const { return design_; }
    void Bind(TLDesign* design);
    // "base" or "base-name".
    std::string ViewName(const char* base) const;

    // An applied member listed in its design's list once (the design stored with it), also
    // when no view of the design is open.
    template <class T>
    int16 ListMember(PtOnDemandLSet<T>& list, T* member) {
        if (!design_ || !member || !member->IsStored() || list.Find(member) == PtOK) return PtOK;
        const int16 st = list.Append(member);
        return st == PtOK && design_->IsAssigned() ? design_->Store(PtFLAT) : st;
    }
    // Delete: the member leaves its design's list, then goes with its points (and what else
    // the kind owns alone); the design and its other members stay. The stored design is written
    // again also when a view of it took the member out first, so that it never names a deleted
    // member.
    template <class T>
    int16 DeleteMember(PtOnDemandLSet<T>& list, T& member) {
        if (design_) {
            if (list.Find(&member) == PtOK)
                if (const int16 st = list.Remove(&member); st != PtOK) return st;
            if (design_->IsStored())
                if (const int16 st = design_->Store(PtFLAT); st != PtOK) return st;
        }
        return DeleteWithPoints(member, *member.GetPoints());
    }

protected:
    // A member's references include its design: a deep delete would take the design and every
    // other member with it.
    static int16 DeleteWithPoints(PtObject& member, FPointOnDemandLSet& points);

private:
    TLDesign* design_ = nullptr;
};

// A member's one point between the page's Horiz and Z edits (x and y, in the run's units). Set
// data gives a member without its point one at 0, 0 (stored at once when the member is);
// get data stores an edited point at once. 0 after a database failure, which is shown.
int TransferMemberPoint(TDialog* page, FPolylineObject& member, FPointOnDemandLSet& points,
                        FFloat32EditConverter& horiz, FFloat32EditConverter& z, int16 units,
                        PtBase* base, TTransferDirection direction, const char* module);

// The member dialog of the design named `name` (with the design's name) brought to the front,
// or a new one made bound to it: the design waits in `pending` while the dialog is made.
TView* ShowParallelMemberDialog(FZORDocument& document, const char* name, TLDesign* design,
                                TLDesign*& pending);
// The same for the member dialog class D, by its name; null when none could be made.
template <class D>
D* ShowParallelMemberDialog(FZORDocument& document, TLDesign* design, TLDesign*& pending) {
    return dynamic_cast<D*>(ShowParallelMemberDialog(document, D::StaticName(), design, pending));
}

// The dialog of the members of type T (TLReceiver, TLSource) of one design.
template <class T>
class FParallelMemberDialog : public FSegContDialog, public FParallelMemberBinding {
public:
    FParallelMemberDialog(FZORDocument& document, TWindow* parent, uint32 resId, TLDesign* design)
        : TDialog(parent, resId),
          FSegContDialog(document, parent, resId),
          FParallelMemberBinding(design) {
        // A member has exactly one point: no point rows are inserted, appended or deleted.
        for (uint32 id : {kCmDeleteRow, kCmInsertRow, kCmAppendRow})
            SetCommandEnabler(id, [this](TCommandEnabler& ce) { ce.Enable(RowCommandsOn()); });
    }
    ~FParallelMemberDialog() override { ReleaseCurrentObject(); }

    // The dialog's name before the design's; the design's list of the kind; a new member of the
    // design from the run's preferences; the module its failures are shown under.
    virtual const char* GetBaseName() const = 0;
    virtual PtOnDemandLSet<T>& MemberList(TLDesign& design) = 0;
    virtual T* NewMember(FPreferences& preferences, TLDesign& design) = 0;
    virtual const char* GetModule() const = 0;
    // Whether the row commands are on (the points sheet has none).
    virtual bool RowCommandsOn() { return false; }

    const char* GetViewName() override {
        viewName_ = ViewName(GetBaseName());
        return viewName_.c_str();
    }

    // Binds the dialog to the design (after asking to apply pending changes) and shows its
    // first member, or a new one of the design: never one of another design. False when the
    // user cancelled.
    bool OpenForDesign(TLDesign* design) {
        if (!QueryApplyChanges(25048)) return false;
        Bind(design);
        ShowFirstObject();  // the design's first member, or a new one of it
        if (GetHandle()) {
            Transfer(nullptr, tdSetData);
            UpdateButtons();
        }
        SetDocTitle(GetZORDocument()->GetTitle().c_str(), GetTitleIndex());
        return true;
    }

    PtObject* GetCurrentObject() override { return member_; }
    FObject* GetCurrentAsFObject() override { return member_; }
    std::string GetObjectName() override { return member_ ? member_->name_.str() : std::string(); }
    void SetCurrentObject(PtObject* object) override { member_ = dynamic_cast<T*>(object); }
    bool HasRowElements() override { return true; }

    PtObject* LoadNameList(FObjectSelectNameListComboData& list) override {
        ClearObjectNameList(list);
        TLDesign* design = GetDesign();
        if (!design) return nullptr;
        PtOnDemandLSet<T>& members = MemberList(*design);
        PtObject* first = nullptr;
        for (long i = 0; i < members.GetNum(); ++i) {
            T* member = nullptr;
            if (const int16 st = members.Get(member, i, PtSTART); st != PtOK) {
                ReportDBError(this, st, GetModule(), __LINE__);
                break;
            }
            AddToObjectNameList(list, member);
            if (!first)
                first = member;
            else
                member->Release();
        }
        return first;
    }

    // Without a design there is no member: one made then would belong to no design.
    void CreateDefaultObject() override {
        ReleaseCurrentObject();
        TLDesign* design = GetDesign();
        if (!design) return;
        FZORDocument& doc = *GetZORDocument();
        PtHolder<FPreferences> preferences = doc.GetPreferences();
        // Its numbering and its own traffic go in with it or not at all.
        T* member = preferences ? static_cast<T*>(preferences->NewWhole([&]() -> PtObject* {
            return NewMember(*preferences, *design);
        }))
                                : nullptr;
        preferences.reset();
        if (!member) return;  // shown
        if (PtBase* base = doc.GetDatabase())
            if (const int16 st = member->Assign(base); st != PtOK)
                ReportDBError(this, st, GetModule(), __LINE__);
        member_ = member;
    }

    // After the run's changes were dropped: a design they took out of the run (one never
    // remembered) leaves the dialog nothing to show, so it lets its member go and closes
    // without a word; its lists name what is no longer there.
    bool VnCheckObject() override {
        TLDesign* design = GetDesign();
        if (!design || !design->IsAssigned() || design->IsStored())
            return FSegContDialog::VnCheckObject();
        designGone_ = true;
        ReleaseCurrentObject();
        SetDirty(false, true);
        CmClose();
        return true;
    }
    bool VnRevert(bool clear) override { return designGone_ || FSegContDialog::VnRevert(clear); }

    // Apply: the member listed in its design.
    bool VnCommit(bool force) override {
        if (!FSegContDialog::VnCommit(force)) return false;
        if (GetDesign())
            if (const int16 st = ListMember(MemberList(*GetDesign()), member_); st != PtOK)
                ReportDBError(this, st, GetModule(), __LINE__);
        return true;
    }
    int16 DeleteStoredObject(PtObject& object) override {
        auto* member = dynamic_cast<T*>(&object);
        if (!member) return object.Delete();
        if (!GetDesign()) return DeleteWithPoints(*member, member->points_);
        return DeleteMember(MemberList(*GetDesign()), *member);
    }

    // The points sheet holds no data: the one point is edited on the General page.
    std::string FormatRow(PtObject*, int32) override { return {}; }
    void ParseRow(const std::string&, PtObject*) override {}
    FRowElementList* GetRowElementSet() override { return member_ ? &member_->points_ : nullptr; }
    PtObject* CreateRowElement() override {
        if (FChildTabDialog* page = GetCurrentPage()) page->TransferObject(nullptr, tdGetData);
        if (!member_) return new FPoint();
        PtHolder<FPreferences> preferences = GetZORDocument()->GetPreferences();
        FPoint* point = member_->NewPoint(preferences.get(), nullptr);
        return point;
    }
    void InsertRow() override {}
    void AppendRow() override {}
    void DeleteRow() override {}

    T* GetMember() const { return member_; }

protected:
    void SetupWindow() override {
        ShowFirstObject();  // the design's first member, or a new one of it
        FSegContDialog::SetupWindow();
    }

    T* member_ = nullptr;

private:
    std::string viewName_;
    bool designGone_ = false;  // the run's changes dropped took the design out of the run
};

// A page of a member dialog (D, for members of type T) with the member's name.
template <class T, class D>
class FParallelMemberPage : public FChildTabDialog {
public:
    FParallelMemberPage(D* parent, uint32 resId, T* member)
        : FChildTabDialog(parent, resId),
          dialog_(parent),
          member_(member),
          nameCombo_(this, kIdNameCombo, 50) {
        nameCombo_.OnSelChange([this] { dialog_->SelectObjectAt(nameCombo_.GetSelIndex(), true); });
        nameCombo_.OnEditChange([this] { dialog_->SetDirty(true, false); });
    }
    void SetCurrentObject(PtObject* object, int nameIndex) override {
        auto* member = dynamic_cast<T*>(object);
        if (member != member_)
            member_ = member;
        else if (nameIndex >= 0)
            nameCombo_.SetSelIndex(nameIndex);
    }
    int TransferObject(void*, TTransferDirection direction) override {
        if (!member_) return 0;
        return TransferNameCombo(this, member_, member_->name_, &nameCombo_, direction);
    }

protected:
    // An edit the user changed marks the dialog changed; a parallel-barrier design keeps its
    // own results, so the run's stay valid.
    template <class E>
    void Watch(E& edit) {
        edit.OnChange([this, &edit] {
            if (edit.IsModified()) dialog_->SetDirty(true, false);
        });
    }

    D* dialog_;
    T* member_;
    TComboBox nameCombo_;
};

// A page with the name and the sequence number, shown and never entered.
template <class T, class D>
class FParallelMemberTabDialog : public FParallelMemberPage<T, D> {
public:
    FParallelMemberTabDialog(D* parent, uint32 resId, T* member)
        : FParallelMemberPage<T, D>(parent, resId, member), sequence_(this, 203, 7) {
        sequence_.SetValidator(TransferValidator<FInt16RangeValidator>(0, 30000, 7));
        this->Watch(sequence_);
    }
    int TransferObject(void* buffer, TTransferDirection direction) override {
        if (!this->member_) return 0;
        const int name = FParallelMemberPage<T, D>::TransferObject(buffer, direction);
        const unsigned sequence = sequence_.Transfer(&this->member_->sequenceNumber_, direction);
        sequence_.ClearModify();
        return name + static_cast<int>(sequence);
    }

protected:
    void SetupWindow() override {
        FChildTabDialog::SetupWindow();
        if (QWidget* w = sequence_.GetHandle()) w->setEnabled(false);
    }

    TEdit sequence_;
};

// A page with the member's one point in its Horiz and Z edits (each with its unit label).
template <class T, class D>
class FParallelMemberPointPage : public FParallelMemberTabDialog<T, D> {
public:
    FParallelMemberPointPage(D* parent, uint32 resId, T* member, int horizId, int horizLabelId,
                             int zId, int zLabelId)
        : FParallelMemberTabDialog<T, D>(parent, resId, member),
          horiz_(this, horizId, 11, horizLabelId, Coordinate().release()),
          z_(this, zId, 11, zLabelId, Coordinate().release()) {
        this->Watch(horiz_);
        this->Watch(z_);
    }
    // A member without its point gets one at 0, 0.
    int TransferObject(void* buffer, TTransferDirection direction) override {
        if (!this->member_) return 0;
        FZORDocument* doc = this->dialog_->GetZORDocument();
        const int moved = TransferMemberPoint(this, *this->member_, this->member_->points_, horiz_,
                                              z_, doc->units, doc->GetDatabase(), direction,
                                              this->dialog_->GetModule());
        if (moved == 0) return 0;
        return moved + FParallelMemberTabDialog<T, D>::TransferObject(buffer, direction);
    }

private:
    static std::unique_ptr<FFloat32RangeValidator> Coordinate() {
        return TransferValidator<FFloat32RangeValidator>(-99999, 999999, 11);
    }

    FFloat32EditConverter horiz_, z_;
};

// The notes page over the member's page base (with the sequence number unless given another):
// the whole stored text shown, written back only when it was edited.
template <class T, class D, class Base = FParallelMemberTabDialog<T, D>>
class FParallelMemberNotesPage : public Base {
public:
    FParallelMemberNotesPage(D* parent, uint32 resId, T* member, int notesId)
        : Base(parent, resId, member), notes_(this, notesId, 200) {
        this->Watch(notes_);
    }
    int TransferObject(void* buffer, TTransferDirection direction) override {
        if (this->member_) TransferNotes(notes_, this->member_->notes_, direction);
        return Base::TransferObject(buffer, direction);
    }

private:
    TMultiLineEdit notes_;
};

}  // namespace vek
