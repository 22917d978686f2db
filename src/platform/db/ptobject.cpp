/*
 * Implements class descriptors and the hold-counted base object. Assign ties an object to one
 * database; Store and Delete then forward to that database and refuse an unassigned object.
 */
#include "platform/db/ptobject.h"

#include "platform/db/ptarchive.h"
#include "platform/db/ptbase.h"

namespace vek {

bool PtClassInfo::IsA(const PtClassInfo& other) const {
    // Descriptors are compared by address, and a class counts as its own kind.
    for (const PtClassInfo* c = this; c; c = c->parent)
        if (c == &other) return true;
    return false;
}

void PtClassList::Add(const PtClassInfo& info) {
    if (byName_.count(info.name)) return;
    // Parents go in first, so Classes() lists each parent before its subclasses; a name already
    // present ends the recursion.
    if (info.parent) Add(*info.parent);
    byName_[info.name] = &info;
    classes_.push_back(&info);
}

const PtClassInfo* PtClassList::Find(const std::string& name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const PtClassInfo& PtObject::StaticClassInfo() {
    static const PtClassInfo info{"PtObject", nullptr, 1, nullptr, false};
    return info;
}

PtObject::~PtObject() {
    // Tells the database to drop its record of this object before the memory goes.
    if (base_) base_->Forget(this);
}

void PtObject::Persist(PtArchive&) {}

void PtObject::GetDisplayName(PtString& name) const {
    name = PtString(std::string(GetClassInfo().name) + "#" + std::to_string(id_));
}

int16 PtObject::Assign(PtBase* base) {
    if (!base) return PtErrBadArgument;
    if (base_ == base) return PtOK;
    if (base_) return PtErrBadArgument;  // already an object of another database
    return base->AssignObject(this);
}

int16 PtObject::Store(int16 depth) {
    if (!base_) return PtErrNotAssigned;
    return base_->StoreObject(this, depth);
}

int16 PtObject::Delete(int16 depth) {
    if (!base_) return PtErrNotAssigned;
    return base_->DeleteObject(this, depth);
}

int16 PtObject::Release() {
    if (holds_ <= 0) return PtErrBadArgument;
    // An object starts with one hold, so a Release without any Hold destroys it; callers must not
    // touch it afterwards.
    if (--holds_ == 0) delete this;
    return PtOK;
}

}  // namespace vek
