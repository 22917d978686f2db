/*
 * Writes traffic and emission records to the archive field by field and makes deep, stored copies
 * of them. The copy constructors of the traffic choice and the emission both go through one list
 * copier, which stores the new members inside a store group; a constructor cannot return a status,
 * so it keeps one that the caller must read before using the copy. The two factory functions open
 * a group of their own before anything is stored and commit it only after the owning object is
 * stored, so owner and members appear together.
 */
#include "nobject/trafic.h"

#include "nobject/storegroup.h"
#include "platform/db/dberror.h"
#include "platform/db/ptarchive.h"
#include "platform/db/ptbase.h"

namespace vek {

namespace {
constexpr const char* kModule = "TRAFIC";

// Indexed by vehicle type code; the last entry, index 9, is also the fallback of VehicleTypeName.
constexpr const char* kVehicleTypeNames[10] = {"Auto",       "Medium Truck", "Heavy Truck", "Buses",
                                               "Motorcycle", "User1",        "User2",       "User3",
                                               "User4",      "Unknown"};

// The database of a list's members: the owner's, or else that of the first member.
PtBase* BaseOfList(const PtObject& owner, const PtListBase& list) {
    // An owner not yet assigned to a database can still refer to members that are in one, hence
    // the second lookup.
    if (owner.GetBase()) return owner.GetBase();
    const PtRefBase* first = list.At(0);
    return first ? first->GetBase() : nullptr;
}

// Copies every member of source into dest as new stored objects, in list order,
// all or nothing: on the first failure the failure is shown, the stores made so
// far are undone and dest is left empty. Answers 0 or the failed status.
template <class T>
int16 CopyMembers(const PtObject& owner, const PtOnDemandLSet<T>& source, PtOnDemandLSet<T>& dest) {
    // dest is emptied even when there is nothing to copy. The group is opened only for a list with
    // members, so BaseOfList has a first one to ask.
    dest.Clear();
    if (source.GetNum() == 0) return PtOK;
    PtOnDemandLSet<T> walk = source;  // the source keeps its own position
    FStoreGroup group(BaseOfList(owner, source));
    int16 st = group.Status();
    if (st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }
    for (long i = 0; i < walk.GetNum(); ++i) {
        T* from = nullptr;
        if ((st = walk.Get(from, i, PtSTART)) != PtOK) {
            ReportDBError(nullptr, st, kModule, __LINE__);
            break;
        }
        PtHolder<T> copy(new T(*from));
        // The copy goes to the database of the member it was made from. That is read before Unget
        // gives the member back, and the status is tested only afterwards, so a failed Assign does
        // not leave the member held.
        st = copy->Assign(from->GetBase());
        walk.Unget(from);
        if (st != PtOK) {
            ReportDBError(nullptr, st, kModule, __LINE__);
            break;
        }
        if ((st = copy->Store()) != PtOK) {
            ReportDBError(nullptr, st, kModule, __LINE__);
            break;
        }
        if ((st = dest.Append(copy.get())) != PtOK) {
            ReportDBError(nullptr, st, kModule, __LINE__);
            break;
        }
    }
    // Commit is reached only when the loop copied every member. A failed commit is treated like a
    // failed store: it is shown and dest is emptied.
    if (st == PtOK && (st = group.Commit()) != PtOK) ReportDBError(nullptr, st, kModule, __LINE__);
    if (st != PtOK) dest.Clear();  // the group's abort took the stored copies
    return st;
}
}  // namespace

const char* VehicleTypeName(int16 type) {
    // Codes outside 0 to 8 all go to index 9: -1, 9 and 12 each give "Unknown".
    return kVehicleTypeNames[type >= 0 && type < kNoVehicleType ? type : kNoVehicleType];
}

// --- flows -----------------------------------------------------------------------

void FVehicleFlowStruct::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("vehicleType", vehicleType_);
    ar.Field("hourlyVolume", hourlyVolume_);
    ar.Field("hourlySpeed", hourlySpeed_);
    ar.Field("percentOfTotal", percentOfTotal_);
    ar.Field("percentSpeed", percentSpeed_);
    ar.Field("ldnDayPercent", ldnDayPercent_);
    ar.Field("ldnNightPercent", ldnNightPercent_);
    ar.Field("ldnSpeed", ldnSpeed_);
    ar.Field("cnelDayPercent", cnelDayPercent_);
    ar.Field("cnelEveningPercent", cnelEveningPercent_);
    ar.Field("cnelNightPercent", cnelNightPercent_);
    ar.Field("cnelSpeed", cnelSpeed_);
}

// --- traffic choices ---------------------------------------------------------------

FTrafficChoice::FTrafficChoice(const FTrafficChoice& other) : PtObject(other) { CopyFrom(other); }

FTrafficChoice::FTrafficChoice(const PtOnDemand<FTrafficChoice>& source) {
    // An empty reference is no failure: the defaults stand and the copy status stays 0.
    if (source.IsEmpty()) return;
    FTrafficChoice* from = nullptr;
    if (const int16 st = source.Get(from); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        copyStatus_ = st;
        return;
    }
    CopyFrom(*from);
    from->Release();
}

// The name and notes are left out, so a copy keeps the default name "traffic" and empty notes.
// After a failure the totals are already copied while the flow list is empty; only copyStatus_
// tells this from a choice that has no flows.
void FTrafficChoice::CopyFrom(const FTrafficChoice& other) {
    segmentOwned_ = other.segmentOwned_;
    totalHourlyVolume_ = other.totalHourlyVolume_;
    ldnAdt_ = other.ldnAdt_;
    cnelAdt_ = other.cnelAdt_;
    copyStatus_ = CopyMembers(other, other.flows_, flows_);
}

FTrafficChoice* FTrafficChoice::NewStoredCopy(const PtOnDemand<FTrafficChoice>& source,
                                              PtBase* base, int16 segmentOwned, const char* module,
                                              int line) {
    // Opened before the copy is constructed, because the constructor already stores the flows. A
    // later failure to assign or store the choice then takes those flows back too.
    FStoreGroup group(base);
    if (const int16 st = group.Status(); st != PtOK) {
        ReportDBError(nullptr, st, module, line);
        return nullptr;
    }
    PtHolder<FTrafficChoice> choice(new FTrafficChoice(source));
    if (choice->CopyStatus() != PtOK) return nullptr;  // already shown
    // 0 is a real flag value, so a negative argument is what means "keep the copied flag".
    if (segmentOwned >= 0) choice->segmentOwned_ = segmentOwned;
    // Each step runs only if the one before succeeded, so the status shown is that of the first
    // failure.
    int16 st = choice->Assign(base);
    if (st == PtOK) st = choice->Store();
    if (st == PtOK) st = group.Commit();
    if (st != PtOK) {
        ReportDBError(nullptr, st, module, line);
        return nullptr;
    }
    // Passes the holder's reference to the caller; on the earlier returns the holder drops the
    // choice itself.
    return choice.release();
}

void FTrafficChoice::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("segmentOwned", segmentOwned_);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
    ar.Field("flows", flows_);
    ar.Field("totalHourlyVolume", totalHourlyVolume_);
    ar.Field("ldnAdt", ldnAdt_);
    ar.Field("cnelAdt", cnelAdt_);
}

// --- emission ----------------------------------------------------------------------

void FEmissionRecord::Persist(PtArchive& ar) {
    // A plain struct with no stored identity of its own: it is written as a part of its element,
    // so there is no base part to write first.
    ar.Field("similarType", similarType_);
    ar.Field("slope", slope_);
    ar.Field("referenceLevel", referenceLevel_);
    ar.Field("minimumLevel", minimumLevel_);
}

void FEmissionElementStruct::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("vehicleType", vehicleType_);
    ar.Field("emission", emission_);
}

void FUserDefinedVehicleStruct::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("vehicleType", vehicleType_);
    ar.Field("similarType", similarType_);
    ar.Field("slope", slope_);
    ar.Field("referenceLevel", referenceLevel_);
    ar.Field("minimumLevel", minimumLevel_);
}

// The explicit empty initialisers override the member default "emission"; without them the copy
// would take that name.
FEmission::FEmission(const FEmission& other) : PtObject(other), name_(), notes_() {
    copyStatus_ = CopyMembers(other, other.elements_, elements_);
}

void FEmission::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
    ar.Field("elements", elements_);
}

FEmission* FEmission::NewForRun(PtBase* base, const char* module, const int (&lines)[5]) {
    // The emission and its elements go in together or not at all: outside a transaction
    // each store would go in on its own, and a failure part-way would leave elements that
    // belong to no emission.
    FStoreGroup group(base);
    if (const int16 st = group.Status(); st != PtOK) {
        ReportDBError(nullptr, st, module, lines[0]);
        return nullptr;
    }
    auto* emission = new FEmission();
    // Serves each step once the emission exists. It releases the emission, which no holder owns,
    // and the return leaves the group uncommitted, so elements stored in earlier rounds are
    // undone.
    auto fail = [&](int16 st, int line) -> FEmission* {
        ReportDBError(nullptr, st, module, line);
        emission->Release();
        return nullptr;
    };
    if (const int16 st = emission->Assign(base); st != PtOK) return fail(st, lines[0]);
    for (int16 i = 0; i < 4; ++i) {
        PtHolder<FEmissionElementStruct> element(new FEmissionElementStruct());
        // i runs from 0 to 3, giving types 5 to 8, which are kUser1 to kUser4.
        element->vehicleType_ = static_cast<int16>(kUser1 + i);
        // A new record starts with similar type 0, the code for automobiles, so "none" has to be
        // set.
        element->emission_.similarType_ = kNoVehicleType;
        if (const int16 st = element->Assign(base); st != PtOK) return fail(st, lines[1]);
        if (const int16 st = element->Store(); st != PtOK) return fail(st, lines[2]);
        if (const int16 st = emission->elements_.Append(element.get()); st != PtOK)
            return fail(st, lines[3]);
    }
    // Stored after the loop, so that the stored list already refers to all four elements.
    if (const int16 st = emission->Store(); st != PtOK) return fail(st, lines[4]);
    // A failed commit is shown under the line of the final store, since lines has no entry for it.
    if (const int16 st = group.Commit(); st != PtOK) return fail(st, lines[4]);
    return emission;
}

}  // namespace vek
