// namelist.h — the names an input dialog offers in its combo boxes and list
// boxes, each kept with a reference to its object, so that choosing a name
// loads that very object. Lookups go by reference, never by name: two objects
// may bear one name.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/db/ptref.h"
#include "platform/db/ptset.h"
#include "platform/owl/controls.h"

namespace vek {

using FObjectRef = PtOnDemand<PtObject>;

// The references of a name list, one per name, owned by the list.
class FObjectNameRefs {
public:
    long Count() const { return static_cast<long>(refs_.size()); }
    // The reference at a position (0-based), or null.
    const FObjectRef* At(int index) const {
        return index >= 0 && index < static_cast<int>(refs_.size())
                   ? refs_[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }
    std::vector<std::unique_ptr<FObjectRef>>& Refs() { return refs_; }
    const std::vector<std::unique_ptr<FObjectRef>>& Refs() const { return refs_; }

private:
    std::vector<std::unique_ptr<FObjectRef>> refs_;
};

// The name list of a combo box.
class FObjectSelectNameListComboData : public TComboBoxData, public FObjectNameRefs {
public:
    ~FObjectSelectNameListComboData() override;
    // Deletes every reference too.
    void Clear() override;
};

// The name list of a list box.
class FObjectSelectNameListData : public TListBoxData, public FObjectNameRefs {
public:
    ~FObjectSelectNameListData() override;
    void Clear() override;
};

// The operations, for both kinds of list. Only objects with a non-empty name
// that belong to a database (have been attached) are listed.
void ClearObjectNameList(FObjectSelectNameListComboData& list);
void ClearObjectNameList(FObjectSelectNameListData& list);
// Clears the list, then adds every object of the set in set order; answers
// the set's status at its end (kEndOfSet), or 0 without a set, which leaves
// the list as it was. An object that cannot be loaded is reported and skipped.
int16 FillObjectNameList(FObjectSelectNameListComboData& list, PtAllSetBase* set);
int16 FillObjectNameList(FObjectSelectNameListData& list, PtAllSetBase* set);
// Appends the object's name with a new reference, without selecting it.
void AddToObjectNameList(FObjectSelectNameListComboData& list, PtObject* object);
void AddToObjectNameList(FObjectSelectNameListData& list, PtObject* object);
// Position of the first entry whose reference is the given one, or -1.
int FindInObjectNameList(const FObjectSelectNameListComboData& list, const FObjectRef& ref);
int FindInObjectNameList(const FObjectSelectNameListData& list, const FObjectRef& ref);
// -1 for an object without a database identity.
int IndexOfObjectInNameList(const FObjectSelectNameListComboData& list, PtObject* object);
int IndexOfObjectInNameList(const FObjectSelectNameListData& list, PtObject* object);
// Selects the object's entry when it is listed; answers its position or -1.
int SelectInObjectNameList(FObjectSelectNameListComboData& list, PtObject* object);
int SelectInObjectNameList(FObjectSelectNameListData& list, PtObject* object);
// Gives the object's entry the name (adding and selecting it when the object
// is not listed); with select the entry becomes the selection.
void RenameInObjectNameList(FObjectSelectNameListComboData& list, PtObject* object,
                            const std::string& name, bool select);
void RenameInObjectNameList(FObjectSelectNameListData& list, PtObject* object,
                            const std::string& name, bool select);
// Removes the name and its reference at the position; without the delete
// flag the reference is handed to the caller (null when there is none).
std::unique_ptr<FObjectRef> RemoveFromObjectNameList(FObjectSelectNameListComboData& list,
                                                     int index, bool deleteRef);
std::unique_ptr<FObjectRef> RemoveFromObjectNameList(FObjectSelectNameListData& list, int index,
                                                     bool deleteRef);

}  // namespace vek
