// Every object kind's copy constructor against its stored fields: a copy made
// from an object whose every field has a value of its own stores the same
// fields, except those a copy is meant to leave (its name, its points, its
// results ...), so that a field added to Persist but not to the copy shows here.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "calcsnd/energy.h"
#include "calcsnd/intersct.h"
#include "calcsnd/legs.h"
#include "calcsnd/results.h"
#include "calcsnd/runtime.h"
#include "calcsnd/speeds.h"
#include "document/programclasses.h"
#include "nobject/barrdesn.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "nobject/prefer.h"
#include "nobject/tldesign.h"
#include "nobject/trafic.h"
#include "platform/core/messagebox.h"
#include "platform/db/ptarchive.h"

namespace vek {
namespace {

// The stored form of an object with each scalar and text replaced by a value
// of its own (the n-th field gets n), so that no field keeps its default.
// References, lists and counts stay: they are the object's links, not values.
std::string WithOwnValues(const std::string& stored) {
    std::string out;
    std::size_t pos = 0;
    int n = 0;
    auto raw = [&](std::size_t size) {
        out.append(stored, pos, size);
        pos += size;
    };
    auto value = [&](const auto& v) {
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
        pos += sizeof v;
    };
    while (pos < stored.size()) {
        const char tag = stored[pos];
        out.push_back(tag);
        ++pos;
        ++n;
        switch (tag) {
            case 'b':
                value(static_cast<bool>(stored[pos] == 0));
                break;
            case 'c':
                value(static_cast<char>('A' + n % 26));
                break;
            case 'y':
                value(static_cast<std::int8_t>(n % 100 + 1));
                break;
            case 'Y':
                value(static_cast<std::uint8_t>(n % 100 + 1));
                break;
            case 'h':
                value(static_cast<std::int16_t>(n + 100));
                break;
            case 'H':
                value(static_cast<std::uint16_t>(n + 100));
                break;
            case 'i':
                value(static_cast<std::int32_t>(n + 10000));
                break;
            case 'I':
                value(static_cast<std::uint32_t>(n + 10000));
                break;
            case 'l':
                value(static_cast<std::int64_t>(n + 10000));
                break;
            case 'L':
                value(static_cast<std::uint64_t>(n + 10000));
                break;
            case 'f':
                value(static_cast<float>(n) + 0.25f);
                break;
            case 'd':
                value(static_cast<double>(n) + 0.125);
                break;
            case 's': {
                std::uint32_t size = 0;
                std::memcpy(&size, stored.data() + pos, sizeof size);
                pos += sizeof size + size;
                const std::string text = "text " + std::to_string(n);
                const auto length = static_cast<std::uint32_t>(text.size());
                out.append(reinterpret_cast<const char*>(&length), sizeof length);
                out += text;
                break;
            }
            case 'r':
                raw(sizeof(std::int64_t));
                break;
            case 'R': {
                std::uint32_t count = 0;
                std::memcpy(&count, stored.data() + pos, sizeof count);
                raw(sizeof count + count * sizeof(std::int64_t));
                break;
            }
            case '#':
                raw(sizeof(std::uint32_t));
                break;
            default:
                --n;
                break;  // the brackets of arrays, vectors and nested values
        }
    }
    return out;
}

std::map<std::string, PtArchive::Member> Fields(PtObject& object) {
    std::vector<PtArchive::Member> members;
    PtArchive capture = PtArchive::Capture(members);
    object.Persist(capture);
    std::map<std::string, PtArchive::Member> byName;
    for (auto& m : members) byName[m.name] = m;
    return byName;
}

// A copy through the kind's copy constructor; null for a kind that has none.
template <class T>
PtObject* CopyOf(PtObject& source) {
    if constexpr (std::is_copy_constructible_v<T>)
        return new T(static_cast<T&>(source));
    else
        return nullptr;
}

struct Kind {
    const char* name;
    PtObject* (*copy)(PtObject&);
    std::set<std::string> notCopied;
};

// What a copy leaves, as each kind's copy is meant to: a placed object's copy
// is a new object of its kind (the class's default name, no notes, and no
// point walk under way), a point's copy gets a number of its own, a copied
// receiver no sequence number, a copied barrier no costs, and a copied
// parallel-barrier receiver no result.
const Kind kKinds[] = {
    {"FVehicleFlowStruct", CopyOf<FVehicleFlowStruct>, {}},
    {"FTrafficChoice", CopyOf<FTrafficChoice>, {"name", "notes"}},
    {"FEmissionElementStruct", CopyOf<FEmissionElementStruct>, {}},
    {"FUserDefinedVehicleStruct", CopyOf<FUserDefinedVehicleStruct>, {}},
    {"FEmission", CopyOf<FEmission>, {"name", "notes"}},
    {"FPoint", CopyOf<FPoint>, {}},
    {"FNamedPoint", CopyOf<FNamedPoint>, {}},
    {"FStructurePoint", CopyOf<FStructurePoint>, {}},
    {"FRoadPoint", CopyOf<FRoadPoint>, {}},
    {"FRoadPortion", CopyOf<FRoadPortion>, {}},
    {"FRoadAdjustment", CopyOf<FRoadAdjustment>, {}},
    {"FBarrierPoint", CopyOf<FBarrierPoint>, {"name", "notes", "number"}},
    {"FImageRoadPoint", CopyOf<FImageRoadPoint>, {}},
    {"FObject", CopyOf<FObject>, {}},
    {"FPolylineObject", CopyOf<FPolylineObject>, {"walkFlag"}},
    {"FAttenuator", CopyOf<FAttenuator>, {"walkFlag"}},
    {"FReceiver", CopyOf<FReceiver>, {"name", "notes", "walkFlag", "sequenceNumber"}},
    {"FRoadway", CopyOf<FRoadway>, {"name", "notes", "walkFlag"}},
    {"FBarrier",
     CopyOf<FBarrier>,
     {"name", "notes", "walkFlag", "wallCost.value", "bermCost.value", "additionalCost.value"}},
    {"FBuilding", CopyOf<FBuilding>, {"name", "notes", "walkFlag"}},
    {"FElevationLine", CopyOf<FElevationLine>, {"name", "notes", "walkFlag"}},
    {"FGroundZone", CopyOf<FGroundZone>, {"name", "notes", "walkFlag"}},
    {"FTreeZone", CopyOf<FTreeZone>, {"name", "notes", "walkFlag"}},
    {"FContourZone", CopyOf<FContourZone>, {"name", "notes", "walkFlag"}},
    {"FImageRoadway", CopyOf<FImageRoadway>, {"walkFlag"}},
    {"FDXFPolyline", CopyOf<FDXFPolyline>, {"walkFlag"}},
    {"FPreferences", CopyOf<FPreferences>, {}},
    {"FPerturb", CopyOf<FPerturb>, {}},
    {"FBarrierWrapper", CopyOf<FBarrierWrapper>, {}},
    {"FLosLine", CopyOf<FLosLine>, {}},
    {"FBarrierDesign", CopyOf<FBarrierDesign>, {}},
    {"TLSurfacePoint", CopyOf<TLSurfacePoint>, {}},
    {"TLReceiver", CopyOf<TLReceiver>, {"walkFlag", "result"}},
    {"TLSource", CopyOf<TLSource>, {"walkFlag"}},
    {"TLSurface", CopyOf<TLSurface>, {"walkFlag"}},
    {"TLDesign", CopyOf<TLDesign>, {"walkFlag"}},
    {"FReceiverResults", CopyOf<FReceiverResults>, {}},
    {"FPerturbVectorResult", CopyOf<FPerturbVectorResult>, {}},
    {"FPerturbMatrixResult", CopyOf<FPerturbMatrixResult>, {}},
    {"FRunTime", CopyOf<FRunTime>, {}},
    {"FSegment", CopyOf<FSegment>, {}},
    {"FLeg", CopyOf<FLeg>, {}},
    {"FIntersect", CopyOf<FIntersect>, {}},
    {"FIntersectPackage", CopyOf<FIntersectPackage>, {}},
    {"FVehicleOverride", CopyOf<FVehicleOverride>, {}},
    {"FTrafficOverride", CopyOf<FTrafficOverride>, {}},
    {"FRoadSegment", CopyOf<FRoadSegment>, {}},
    {"FImageSegment", CopyOf<FImageSegment>, {}},
    {"FFreeEnergy", CopyOf<FFreeEnergy>, {}},
};

// The stored fields that a copy of an object with values of its own does not
// take from it although it should, or takes although it should leave them.
std::vector<std::string> CopyDifferences(PtObject* (*make)(), PtObject* (*copyOf)(PtObject&),
                                         const std::set<std::string>& notCopied) {
    std::vector<std::string> differences;
    PtObject* blank = make();
    std::string stored;
    PtArchive writer = PtArchive::Writer(stored);
    blank->Persist(writer);
    const std::string filled = WithOwnValues(stored);
    PtObject* source = make();
    PtArchive reader = PtArchive::Reader(filled.data(), filled.size(), nullptr);
    source->Persist(reader);
    if (!reader.complete()) differences.push_back("(its stored form does not read back)");
    if (PtObject* copy = copyOf(*source)) {
        const auto original = Fields(*source);
        for (const auto& [name, member] : Fields(*copy)) {
            const auto o = original.find(name);
            const bool taken = o != original.end() && o->second.text == member.text &&
                               o->second.number == member.number;
            if (taken == (notCopied.count(name) != 0))
                differences.push_back(name + " = " + member.text);
        }
        for (const std::string& name : notCopied)
            if (!original.count(name)) differences.push_back("(stores no " + name + ")");
        copy->Release();
    }
    source->Release();
    blank->Release();
    return differences;
}

TEST(Copies, EveryKindCopiesItsStoredFields) {
    // A copied roadway copies its traffic choice into the source's database;
    // these sources belong to none, which the error box says.
    ScopedScriptedMessageBoxes boxes;
    std::map<std::string, const Kind*> kinds;
    for (const Kind& k : kKinds) kinds[k.name] = &k;
    for (const PtClassInfo* info : ProgramClassList().Classes()) {
        if (!info->factory) continue;  // abstract
        const auto found = kinds.find(info->name);
        if (found == kinds.end()) {
            ADD_FAILURE() << info->name << " has no row: add it to the table";
            continue;
        }
        const Kind& kind = *found->second;
        EXPECT_EQ(CopyDifferences(info->factory, kind.copy, kind.notCopied),
                  std::vector<std::string>{})
            << kind.name;
    }
}

// A field stored but forgotten by the copy constructor, and one the copy
// should leave but takes, are both found.
struct Planted : PtObject {
    Planted() = default;
    Planted(const Planted& other) : PtObject(other), copied(other.copied), left(other.left) {}
    void Persist(PtArchive& ar) override {
        ar.Field("copied", copied);
        ar.Field("forgotten", forgotten);
        ar.Field("left", left);
        ar.Field("name", name);
    }
    int16 copied = 0, forgotten = 0, left = 0;
    PtString name;
};

TEST(Copies, ForgottenAndWronglyCopiedFieldsAreFound) {
    EXPECT_EQ(CopyDifferences(PtFactory<Planted>, CopyOf<Planted>, {"left", "name"}),
              (std::vector<std::string>{"forgotten = 0", "left = 103"}));
}

}  // namespace
}  // namespace vek
