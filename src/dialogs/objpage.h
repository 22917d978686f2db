// objpage.h — what the pages of every input dialog share: the dialog they belong to, the object
// they show, the name combo box on each of them and the edits whose typing marks the dialog
// changed; and the page of notes, which is the same for every kind.
#pragma once
#include <vector>

#include "dialogs/sgcntdlg.h"
#include "platform/owl/edit.h"

namespace vek {

// The base of a kind's pages. Dialog is the kind's input dialog, T the class of its objects.
template <class Dialog, class T>
class FObjectTabDialog : public FChildTabDialog {
public:
    using Owner = Dialog;
    using Object = T;

    FObjectTabDialog(Dialog* parent, uint32 resId, T* object, int nameId = kIdNameCombo,
                     unsigned nameLength = 50)
        : FChildTabDialog(parent, resId),
          dialog_(parent),
          object_(object),
          nameCombo_(this, nameId, nameLength) {
        nameCombo_.OnSelChange([this] { dialog_->SelectObjectAt(nameCombo_.GetSelIndex(), true); });
        nameCombo_.OnEditChange([this] { dialog_->SetDirty(true, true); });
    }

    // Another object is shown at the next transfer; the same one selects its name's line.
    void SetCurrentObject(PtObject* object, int nameIndex) override {
        auto* o = dynamic_cast<T*>(object);
        if (o != object_)
            object_ = o;
        else if (nameIndex >= 0)
            nameCombo_.SetSelIndex(nameIndex);
    }
    int TransferObject(void*, TTransferDirection direction) override {
        return object_ ? TransferNameCombo(this, object_, object_->name_, &nameCombo_, direction)
                       : 0;
    }
    TComboBox& GetNameCombo() { return nameCombo_; }
    Dialog* GetOwner() const { return dialog_; }

protected:
    // The page's edits: a user's change of one marks the dialog changed (and, with
    // affectsResults, the computed levels out of date).
    void WatchEdit(TEdit& edit, bool affectsResults = true) {
        edits_.push_back(&edit);
        edit.OnChange([this, &edit, affectsResults] {
            if (edit.IsModified()) dialog_->SetDirty(true, affectsResults);
        });
    }
    // The watched edits count as unchanged again (after a transfer).
    void ClearEditsModified() {
        for (TEdit* e : edits_) e->ClearModify();
    }

    Dialog* dialog_;
    T* object_;
    TComboBox nameCombo_;
    std::vector<TEdit*> edits_;
};

// A kind's page of notes over its page base (whose constructor takes the dialog, the template and
// the object), from the page's template and its notes edit: the whole stored text is shown, and
// written back only when the user edited it.
template <class Base, uint32 ResId, int NotesId>
class FObjectNotesDialog : public Base {
public:
    using Object = typename Base::Object;

    FObjectNotesDialog(typename Base::Owner* parent, Object* object)
        : Base(parent, ResId, object), notes_(this, NotesId, 200) {
        notes_.OnChange([this] {
            if (notes_.IsModified()) this->dialog_->SetDirty(true, true);
        });
    }
    int TransferObject(void* buffer, TTransferDirection direction) override {
        if (Object* o = this->object_) TransferNotes(notes_, o->notes_, direction);
        return Base::TransferObject(buffer, direction);
    }
    TMultiLineEdit& GetNotesEdit() { return notes_; }

private:
    TMultiLineEdit notes_;
};

}  // namespace vek
