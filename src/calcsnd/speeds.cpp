/*
 * Passes the speed overrides to the archive, each class handling its base part first and a traffic
 * override its two type masks before its list.
 */
#include "calcsnd/speeds.h"

#include "platform/db/ptarchive.h"

namespace vek {

void FVehicleOverride::Persist(PtArchive& ar) {
    FRunTime::Persist(ar);
    ar.Field("type", type_);
    ar.Field("speed", speed_);
    ar.Field("kind", kind_);
}

FTrafficOverride::~FTrafficOverride() = default;

void FTrafficOverride::Persist(PtArchive& ar) {
    FRunTime::Persist(ar);
    ar.Field("controlMask", controlMask_);
    ar.Field("upgradeMask", upgradeMask_);
    ar.Field("theOverrides", theOverrides);
}

}  // namespace vek
