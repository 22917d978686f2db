/*
 * Fills, searches and edits lists of object names in which entry i of the control data and
 * Refs()[i] stand for the same object. The templates do the work once for combo boxes and list
 * boxes, and the public overloads only pick the list class. Adding, removing and clearing must
 * change names and references together, because lookups answer a position in Refs() that is then
 * used as a position in the control data.
 */
#include "dialogs/namelist.h"

#include "platform/core/messagebox.h"
#include "platform/db/setwalk.h"

namespace vek {
namespace {

constexpr const char* kModule = "SGCNTDLG";

std::string NameOf(PtObject* object) {
    PtString name;
    object->GetDisplayName(name);
    return name.str();
}

template <class List>
void Add(List& list, PtObject* object) {
    if (!object || !object->IsAssigned()) return;
    const std::string name = NameOf(object);
    if (name.empty()) return;
    auto ref = std::make_unique<FObjectRef>(object);
    VEK_ASSERT(ref != nullptr);
    list.AddString(name);
    // The item data is the reference's own address. Moving the unique_ptr into Refs() does not
    // move the FObjectRef, so the address stays good, even when the vector grows, until the entry
    // is removed or the list cleared.
    list.AddItemData(reinterpret_cast<std::uintptr_t>(ref.get()));
    list.Refs().push_back(std::move(ref));
}

template <class List>
int16 Fill(List& list, PtAllSetBase* set) {
    if (!set) return 0;
    list.Clear();
    VisitSetMembers(*set, nullptr, kModule, __LINE__, [&](PtObject* object) { Add(list, object); });
    // An empty set gives kEndOfSet as well; only a null set gives 0.
    return kEndOfSet;
}

template <class List>
int Find(const List& list, const FObjectRef& ref) {
    // An empty reference names no object, so it must not match an entry.
    if (ref.IsEmpty()) return -1;
    const auto& refs = list.Refs();
    for (std::size_t i = 0; i < refs.size(); ++i)
        if (*refs[i] == ref) return static_cast<int>(i);
    return -1;
}

template <class List>
int IndexOf(const List& list, PtObject* object) {
    if (!object || !object->IsAssigned()) return -1;
    // A temporary reference to the object is compared with the listed ones, so the object's name
    // plays no part.
    const FObjectRef ref(object);
    return Find(list, ref);
}

template <class List>
std::unique_ptr<FObjectRef> Remove(List& list, int index, bool deleteRef) {
    if (index < 0 || index >= static_cast<int>(list.Refs().size())) return nullptr;
    auto& refs = list.Refs();
    // Taken out of the vector before the erase, which would otherwise delete it. Removing index 1
    // of three entries moves entry 2 to index 1 in both the references and the names. With
    // deleteRef the answer is null even though an entry was removed.
    std::unique_ptr<FObjectRef> ref = std::move(refs[static_cast<std::size_t>(index)]);
    refs.erase(refs.begin() + index);
    list.RemoveAt(index);
    if (deleteRef) ref.reset();
    return ref;
}

// The entry becomes the selection: a list box's only one.
void SelectAt(FObjectSelectNameListComboData& list, int index) { list.Select(index); }
void SelectAt(FObjectSelectNameListData& list, int index) {
    list.ResetSelections();
    list.Select(index);
}

// An object that is not listed leaves the selection as it was.
template <class List>
int SelectIn(List& list, PtObject* object) {
    const int index = IndexOf(list, object);
    if (index >= 0) SelectAt(list, index);
    return index;
}

template <class List>
void Rename(List& list, PtObject* object, const std::string& name, bool select) {
    const int index = IndexOf(list, object);
    if (index < 0) {
        // An unlisted object is added under its own display name, not under the name argument, and
        // is selected whatever the select flag says. If Add skips it, SelectIn finds nothing and
        // the list is unchanged.
        Add(list, object);
        SelectIn(list, object);
        return;
    }
    list.SetString(index, name);
    if (select) SelectAt(list, index);
}

}  // namespace

FObjectSelectNameListComboData::~FObjectSelectNameListComboData() {
    FObjectSelectNameListComboData::Clear();
}

// The names go first, since their item data hold the addresses of the references deleted next.
void FObjectSelectNameListComboData::Clear() {
    TComboBoxData::Clear();
    Refs().clear();
}

FObjectSelectNameListData::~FObjectSelectNameListData() { FObjectSelectNameListData::Clear(); }

void FObjectSelectNameListData::Clear() {
    TListBoxData::Clear();
    Refs().clear();
}

void ClearObjectNameList(FObjectSelectNameListComboData& list) { list.Clear(); }
void ClearObjectNameList(FObjectSelectNameListData& list) { list.Clear(); }

int16 FillObjectNameList(FObjectSelectNameListComboData& list, PtAllSetBase* set) {
    return Fill(list, set);
}
int16 FillObjectNameList(FObjectSelectNameListData& list, PtAllSetBase* set) {
    return Fill(list, set);
}

void AddToObjectNameList(FObjectSelectNameListComboData& list, PtObject* object) {
    Add(list, object);
}
void AddToObjectNameList(FObjectSelectNameListData& list, PtObject* object) { Add(list, object); }

int FindInObjectNameList(const FObjectSelectNameListComboData& list, const FObjectRef& ref) {
    return Find(list, ref);
}
int FindInObjectNameList(const FObjectSelectNameListData& list, const FObjectRef& ref) {
    return Find(list, ref);
}

int IndexOfObjectInNameList(const FObjectSelectNameListComboData& list, PtObject* object) {
    return IndexOf(list, object);
}
int IndexOfObjectInNameList(const FObjectSelectNameListData& list, PtObject* object) {
    return IndexOf(list, object);
}

int SelectInObjectNameList(FObjectSelectNameListComboData& list, PtObject* object) {
    return SelectIn(list, object);
}
int SelectInObjectNameList(FObjectSelectNameListData& list, PtObject* object) {
    return SelectIn(list, object);
}

void RenameInObjectNameList(FObjectSelectNameListComboData& list, PtObject* object,
                            const std::string& name, bool select) {
    Rename(list, object, name, select);
}
void RenameInObjectNameList(FObjectSelectNameListData& list, PtObject* object,
                            const std::string& name, bool select) {
    Rename(list, object, name, select);
}

std::unique_ptr<FObjectRef> RemoveFromObjectNameList(FObjectSelectNameListComboData& list,
                                                     int index, bool deleteRef) {
    return Remove(list, index, deleteRef);
}
std::unique_ptr<FObjectRef> RemoveFromObjectNameList(FObjectSelectNameListData& list, int index,
                                                     bool deleteRef) {
    return Remove(list, index, deleteRef);
}

}  // namespace vek
