/*
 * Walks, sorts and queries the stored objects of a class through a cached list of ids. Counting,
 * seeking, sorting and querying go through Refresh first, which re-reads the ids when the
 * database's generation has moved or a new sort cleared loaded_, sorts them again and finds the
 * place by the id in current_. Sorting and querying load each object in turn and let its Persist
 * fill a capture archive, so both compare the members that Persist hands over, in that order.
 */
#include "platform/db/ptset.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace vek {
namespace {

// The member values of one stored object, as queries and sorting compare them.
int16 CaptureMembers(PtBase* base, PtObjectId id, std::vector<PtArchive::Member>& members) {
    members.clear();
    PtObject* o = nullptr;
    if (const int16 st = base->Load(id, o); st != PtOK) return st;
    PtArchive ar = PtArchive::Capture(members);
    o->Persist(ar);
    o->Release();
    return PtOK;
}

// A number of 0 or more wins and the name is then ignored; -1 means search by name, where the
// first match counts. The pointer goes into members, so it is good only until that vector is next
// filled.
const PtArchive::Member* FindMember(const std::vector<PtArchive::Member>& members, int number,
                                    const std::string& name) {
    if (number >= 0)
        return static_cast<std::size_t>(number) < members.size() ? &members[number] : nullptr;
    for (const auto& m : members)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace

int16 PtQuery::SetCondition(int memberNumber, int16 type, int16 mode, const PtString& value) {
    if (memberNumber < 0 || mode < PtEQ || mode > PtGE) return PtErrBadArgument;
    conditions_.push_back({memberNumber, "", type, mode, value.str()});
    return PtOK;
}

int16 PtQuery::SetCondition(const std::string& memberName, int16 type, int16 mode,
                            const PtString& value) {
    if (memberName.empty() || mode < PtEQ || mode > PtGE) return PtErrBadArgument;
    conditions_.push_back({-1, memberName, type, mode, value.str()});
    return PtOK;
}

// All conditions must hold, and a query without conditions matches every object. Status is written
// only when a member is missing, so the caller sets it to PtOK beforehand. A condition that fails
// earlier ends the test before a later missing member is noticed.
bool PtQuery::Matches(const std::vector<PtArchive::Member>& members, int16* status) const {
    for (const auto& c : conditions_) {
        const PtArchive::Member* m = FindMember(members, c.number, c.name);
        if (!m) {
            if (status) *status = PtErrNoMember;
            return false;
        }
        int cmp;
        // A text member is compared as text even under a numeric condition, character by
        // character, so "10" comes before "9". As numbers, 10 comes after 9.
        if (c.type == PtQueryString || m->isText) {
            cmp = m->text.compare(c.value);
        } else {
            const double v = std::strtod(c.value.c_str(), nullptr);
            cmp = m->number < v ? -1 : (m->number > v ? 1 : 0);
        }
        bool ok = false;
        switch (c.mode) {
            case PtEQ:
                ok = cmp == 0;
                break;
            case PtNE:
                ok = cmp != 0;
                break;
            case PtLT:
                ok = cmp < 0;
                break;
            case PtLE:
                ok = cmp <= 0;
                break;
            case PtGT:
                ok = cmp > 0;
                break;
            case PtGE:
                ok = cmp >= 0;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

int16 PtAllSetBase::Refresh() {
    if (!base_ || base_->GetState() != PtBase::kOpen) return PtErrNotOpen;
    const std::uint64_t gen = base_->Generation(*cls_);
    if (loaded_ && gen == generation_) return PtOK;
    // The old order is kept aside because the members that followed a deleted one can only be
    // found there.
    std::vector<PtObjectId> old = std::move(ids_);
    if (const int16 st = base_->ListIds(*cls_, ids_); st != PtOK) return st;
    loaded_ = true;
    generation_ = gen;
    if (sorted_)
        if (const int16 st = ApplySort(); st != PtOK) return st;
    // Keep the place: on the current member, or just before the one that
    // followed it when it is gone.
    if (pos_ >= 0 && current_ != kNoObject) {
        const auto it = std::find(ids_.begin(), ids_.end(), current_);
        if (it != ids_.end()) {
            pos_ = static_cast<long>(it - ids_.begin());
        } else {
            // Nothing after it survived: stand on the last member, so that the
            // next step ends the walk.
            long before = static_cast<long>(ids_.size()) - 1;
            const auto was = std::find(old.begin(), old.end(), current_);
            // Looks for the nearest old follower that still exists. With old ids {3, 5, 8, 9}, the
            // place on 5, and 5 and 8 deleted, the new list is {3, 9}: 9 is found at 1, so the
            // place becomes 0 and a step of +1 reaches 9. If the first member was deleted, the
            // place becomes -1 and +1 reaches the new first one.
            for (auto o = was == old.end() ? old.end() : was + 1; o != old.end(); ++o) {
                const auto now = std::find(ids_.begin(), ids_.end(), *o);
                if (now != ids_.end()) {
                    before = static_cast<long>(now - ids_.begin()) - 1;
                    break;
                }
            }
            // Seeking +1 from here reaches the member after the deleted one.
            pos_ = before;
            current_ = pos_ >= 0 ? ids_[static_cast<std::size_t>(pos_)] : kNoObject;
        }
    }
    return PtOK;
}

long PtAllSetBase::GetNum() {
    // A failed refresh also counts as 0, so the status has to come from a call such as Seek.
    if (Refresh() != PtOK) return 0;
    return static_cast<long>(ids_.size());
}

int16 PtAllSetBase::Seek(long pos, PtSeekMode mode) {
    // Refreshing comes before the target is worked out, since it may move pos_, from which
    // PtCURRENT counts.
    if (const int16 st = Refresh(); st != PtOK) return st;
    long target = pos;
    if (mode == PtCURRENT)
        target = pos_ + pos;
    else if (mode == PtEND)
        target = static_cast<long>(ids_.size()) - 1 + pos;
    if (target < 0 || target >= static_cast<long>(ids_.size())) {
        pos_ = -1;
        current_ = kNoObject;
        return kEndOfSet;
    }
    pos_ = target;
    current_ = ids_[static_cast<std::size_t>(pos_)];
    return PtOK;
}

int16 PtAllSetBase::LoadAt(long pos, PtSeekMode mode, PtObject*& out) {
    out = nullptr;
    // The seek has already moved the position when Load fails, so a caller can still step on from
    // that member.
    if (const int16 st = Seek(pos, mode); st != PtOK) return st;
    return base_->Load(current_, out);
}

int16 PtAllSetBase::Sort(const std::string& memberName, bool ascending) {
    sortName_ = memberName;
    sortNumber_ = -1;
    sortAscending_ = ascending;
    sorted_ = true;
    // The generation has not changed, so without this Refresh would return early and leave the old
    // order. Re-reading also starts the stable sort from the order of ListIds rather than from the
    // previous sort.
    loaded_ = false;
    return Refresh();
}

int16 PtAllSetBase::Sort(int memberNumber, bool ascending) {
    if (memberNumber < 0) return PtErrBadArgument;
    sortName_.clear();
    sortNumber_ = memberNumber;
    sortAscending_ = ascending;
    sorted_ = true;
    loaded_ = false;
    return Refresh();
}

int16 PtAllSetBase::ApplySort() {
    struct Key {
        std::string text;
        double number = 0;
        bool isText = false;
    };
    // Keys are captured once per object before sorting, so the comparison itself loads nothing and
    // a load error or missing member can still be returned as a status.
    std::unordered_map<PtObjectId, Key> keys;
    std::vector<PtArchive::Member> members;
    for (const PtObjectId id : ids_) {
        if (const int16 st = CaptureMembers(base_, id, members); st != PtOK) return st;
        const PtArchive::Member* m = FindMember(members, sortNumber_, sortName_);
        if (!m) return PtErrNoMember;
        keys[id] = {m->text, m->number, m->isText};
    }
    std::stable_sort(ids_.begin(), ids_.end(), [&](PtObjectId a, PtObjectId b) {
        const Key& x = keys[a];
        const Key& y = keys[b];
        const bool less = x.isText ? x.text < y.text : x.number < y.number;
        const bool greater = x.isText ? y.text < x.text : y.number < x.number;
        // Descending uses its own strict comparison, because negating less would make equal keys
        // each come before the other, which std::stable_sort does not allow. Equal keys therefore
        // keep their order both ways: values 3, 1, 3 for ids 1, 2, 3 give 1, 3, 2 descending.
        return sortAscending_ ? less : greater;
    });
    return PtOK;
}

int16 PtAllSetBase::RunQuery(const PtQuery& query, PtListBase& result) {
    result.Clear();
    if (const int16 st = Refresh(); st != PtOK) return st;
    std::vector<PtArchive::Member> members;
    for (const PtObjectId id : ids_) {
        if (const int16 st = CaptureMembers(base_, id, members); st != PtOK) return st;
        int16 status = PtOK;
        if (query.Matches(members, &status)) {
            result.Items().emplace_back();
            // Matches are bound by id and not held, in the set's current order. An error part way
            // leaves the matches found so far in result.
            result.Items().back().Bind(base_, id);
        }
        if (status != PtOK) return status;
    }
    return PtOK;
}

}  // namespace vek
