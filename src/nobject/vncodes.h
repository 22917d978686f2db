// vncodes.h — the notifications by which the views of one run keep in step,
// and their payloads. A payload lives in the sender's frame for the length of
// the broadcast; receivers copy what they keep.
#pragma once
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "platform/core/types.h"

namespace vek {

enum : int {
    vnObjectSelected = 21,
    vnIgnore = 22,
    vnObjectCreated = 23,
    vnObjectDeleted = 24,
    vnObjectChanged = 25,
    vnRefresh = 26,
    vnCenterOnObject = 27,
    vnPerturbChanged = 28,
    vnDesignStepsChanged = 29,
    vnResultsInvalidated = 30,
    vnCheckObjects = 31,
    vnQueryObjectEdit = 35,
    vnQueryViewName = 36,
    vnQueryApply = 37,
    vnSelectInPlan = 40,
    vnPlanSelectionToBarrier = 41,
    vnPlanSelectionToReceiver = 42,
    vnPlanSelectionToTraffic = 43,
    vnQueryPlanSelection = 45,
    vnUserVehiclesChanged = 46,
    vnTrafficChanged = 47,
    vnParallelTrafficChanged = 48,
    vnPreferencesChanged = 50,
    vnUnitsChanged = 51,
    vnUnitsChanging = 52,
    vnBarrierDesignDeleted = 61,
    vnBarrierDesignReplaced = 62,
    vnParallelDesignDeleted = 66,
    vnParallelDesignCalculated = 67,
    vnParallelDesignReplaced = 68,
    vnLevelsCalculated = 70,
};

// Codes 21, 23 to 27, 29 and 46.
struct ViewNotificationStruct {
    int16 kind = 0;  // FObject::GetKindIndex of the object
    FObjectOnDemand object;
    FPointOnDemand point;  // empty when the notification is about the whole object
    int16 redraw = 1;      // 0 inside a compound change
};

// Codes 35 and 37: does an input dialog hold unapplied changes?
struct ApplyQueryStruct {
    int16 kind = 0;  // not used by the query of code 37
    FObjectOnDemand object;
    int32 prompt = 0;  // string-table number of the question, with one "%s" for the dialog's title
    int16 ask = 0;     // 1: a dialog with unapplied changes asks the user first
};
using ObjectEditQueryStruct = ApplyQueryStruct;

}  // namespace vek
