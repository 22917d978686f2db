// trafic.h — traffic per roadway segment (a traffic choice holding one flow per
// vehicle type) and the run's user-defined vehicles (the emission).
#pragma once
#include "nobject/converter.h"
#include "platform/db/ptobject.h"
#include "platform/db/ptref.h"
#include "platform/db/ptset.h"

namespace vek {

// Vehicle type codes.
constexpr int16 kAutomobiles = 0;
constexpr int16 kMediumTrucks = 1;
constexpr int16 kHeavyTrucks = 2;
constexpr int16 kBuses = 3;
constexpr int16 kMotorcycles = 4;
constexpr int16 kUser1 = 5;
constexpr int16 kUser4 = 8;
constexpr int16 kNoVehicleType = 9;
constexpr int16 kVehicleTypeCount = 9;  // the types that carry traffic, 0 to 8

// "Auto" ... "User4", "Unknown" for 9 and anything else.
const char* VehicleTypeName(int16 type);

class FVehicleFlowStruct : public PtObject {
    PT_CLASS(FVehicleFlowStruct, PtObject, 1)
public:
    FVehicleFlowStruct() = default;
    explicit FVehicleFlowStruct(int16 vehicleType) : vehicleType_(vehicleType) {}
    FVehicleFlowStruct(const FVehicleFlowStruct& other) = default;

    void Persist(PtArchive& ar) override;

    int16 vehicleType_ = kNoVehicleType;
    // Hourly volumes (Leq(h)).
    int32 hourlyVolume_ = 0;
    Float32KilometersMilesPerHour hourlySpeed_;
    // Percentages of the total hourly volume (Leq(h)).
    int16 percentOfTotal_ = 0;
    Float32KilometersMilesPerHour percentSpeed_;
    // Ldn: day 7am-10pm and night 10pm-7am.
    int16 ldnDayPercent_ = 0;
    int16 ldnNightPercent_ = 0;
    Float32KilometersMilesPerHour ldnSpeed_;
    // CNEL: day 7am-7pm, evening 7pm-10pm and night 10pm-7am.
    int16 cnelDayPercent_ = 0;
    int16 cnelEveningPercent_ = 0;
    int16 cnelNightPercent_ = 0;
    Float32KilometersMilesPerHour cnelSpeed_;
};
PT_DECLARE_SETS(FVehicleFlowStruct);

class FTrafficChoice : public PtObject {
    PT_CLASS(FTrafficChoice, PtObject, 1)
public:
    FTrafficChoice() = default;
    // Named "traffic", then a copy of the other's flag, totals and flows.
    FTrafficChoice(const FTrafficChoice& other);
    // The defaults; a copy of the referenced choice when the reference names one.
    explicit FTrafficChoice(const PtOnDemand<FTrafficChoice>& source);
    FTrafficChoice& operator=(const FTrafficChoice&) = delete;

    void Persist(PtArchive& ar) override;
    void GetDisplayName(PtString& name) const override { name = name_; }

    // 0 when the constructor's copy of the flows is whole. Otherwise the copy
    // was undone: the flows it had stored are gone again and the list is empty.
    int16 CopyStatus() const { return copyStatus_; }

    // A new stored choice copied from the referenced one (a default choice when
    // the reference is empty), assigned to the database; segmentOwned >= 0
    // replaces the copy's flag. Null, with nothing new left in the database,
    // when a step fails; the failure is shown naming module and line.
    static FTrafficChoice* NewStoredCopy(const PtOnDemand<FTrafficChoice>& source, PtBase* base,
                                         int16 segmentOwned, const char* module, int line);

    int16 segmentOwned_ = 0;  // 1: the private traffic of one roadway segment
    PtString name_ = "traffic";
    PtString notes_;
    PtOnDemandLSet<FVehicleFlowStruct> flows_;
    int32 totalHourlyVolume_ = 0;  // vehicles per hour, for entry by percentages
    int32 ldnAdt_ = 0;             // vehicles per 24 hours, Ldn entry
    int32 cnelAdt_ = 0;            // vehicles per 24 hours, CNEL entry

private:
    void CopyFrom(const FTrafficChoice& other);

    int16 copyStatus_ = 0;  // not stored
};
PT_DECLARE_SETS(FTrafficChoice);

// How a user-defined vehicle behaves: like a standard type with its own levels.
struct FEmissionRecord {
    int16 similarType_ = 0;  // 0 to 4, or 9 for none
    float32 slope_ = 0;
    float32 referenceLevel_ = 0;
    float32 minimumLevel_ = 0;

    void Persist(PtArchive& ar);
};

class FEmissionElementStruct : public PtObject {
    PT_CLASS(FEmissionElementStruct, PtObject, 1)
public:
    FEmissionElementStruct() = default;
    FEmissionElementStruct(const FEmissionElementStruct& other) = default;

    void Persist(PtArchive& ar) override;

    int16 vehicleType_ = kUser1;  // 5 to 8
    FEmissionRecord emission_;
};
PT_DECLARE_SETS(FEmissionElementStruct);

// Part of the stored schema; nothing makes one.
class FUserDefinedVehicleStruct : public PtObject {
    PT_CLASS(FUserDefinedVehicleStruct, PtObject, 1)
public:
    FUserDefinedVehicleStruct() = default;
    FUserDefinedVehicleStruct(const FUserDefinedVehicleStruct& other) = default;

    void Persist(PtArchive& ar) override;

    int16 vehicleType_ = kUser1;
    int16 similarType_ = 0;
    float32 slope_ = 0;
    float32 referenceLevel_ = 0;
    float32 minimumLevel_ = 0;
};
PT_DECLARE_SETS(FUserDefinedVehicleStruct);

// The run's user-defined vehicles.
class FEmission : public PtObject {
    PT_CLASS(FEmission, PtObject, 1)
public:
    FEmission() = default;
    // Name and notes stay empty; the elements are copied (see CopyStatus).
    FEmission(const FEmission& other);
    FEmission& operator=(const FEmission&) = delete;

    void Persist(PtArchive& ar) override;
    void GetDisplayName(PtString& name) const override { name = name_; }

    // A run's first emission: assigned to the database with one element per
    // user-defined vehicle slot (types 5 to 8, similar to none), all stored.
    // Null after a failure, shown with the module and the line of the failing
    // step: lines[0] assign, [1] element assign, [2] element store, [3]
    // append, [4] store.
    static FEmission* NewForRun(PtBase* base, const char* module, const int (&lines)[5]);

    // As for a traffic choice: 0 when the copy of the elements is whole.
    int16 CopyStatus() const { return copyStatus_; }

    PtString name_ = "emission";
    PtString notes_;
    PtOnDemandLSet<FEmissionElementStruct> elements_;

private:
    int16 copyStatus_ = 0;  // not stored
};
PT_DECLARE_SETS(FEmission);

}  // namespace vek
