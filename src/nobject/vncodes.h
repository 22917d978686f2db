// vncodes.h — the notifications by which the views of one run keep in step,
// their payloads, and the one payload type of each code (sent and received
// through the typed helpers of platform/core/notify.h). A payload lives in
// the sender's frame for the length of the broadcast; receivers copy what they keep.
#pragma once
#include <string>
#include <vector>

#include "nobject/barrdesn.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "nobject/tldesign.h"
#include "nobject/trafic.h"
#include "platform/core/notify.h"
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

// Code 28: the perturbation step of one barrier segment changed.
struct PerturbNotificationStruct {
    PtOnDemand<FBarrierDesign> design;
    PtOnDemand<FBarrierWrapper> wrapper;
    PtOnDemand<FPerturb> perturb;  // its selected step already changed
    int16 spare = 0;               // senders pass 0
    int16 previousStep = 0;        // the step before the change
};

// Code 36: is there a view of this name?
struct ViewNameQueryStruct {
    std::string name;
};

class FScreenEntity;
// Codes 40 to 43: entities of the plan view.
struct SelectionNotification {
    const std::vector<FScreenEntity*>* entities = nullptr;
    int16 redraw = 1;
    // Replies 41 to 43: the requester named in the request, echoed, and when the answering
    // plan view was last active (higher: later), so that only the requester acts, on one reply.
    const void* requester = nullptr;
    uint32 activeOrder = 0;
};

// Code 45: the plan view sends its selection back under this code (41, 42 or 43).
struct PlanSelectionQueryStruct {
    int16 replyCode = 0;
    const void* requester = nullptr;  // echoed in the reply
};

// Code 47: a traffic choice was assigned to the roadway segment starting at the point.
struct TrafficChoiceNotificationStruct {
    PtOnDemand<FTrafficChoice> choice;
    FRoadway* roadway = nullptr;
    FRoadPoint* point = nullptr;
};

// Code 48: a traffic choice was assigned to a parallel-barrier source.
struct ParallelTrafficChoiceNotificationStruct {
    PtOnDemand<FTrafficChoice> choice;
    TLDesign* design = nullptr;
    TLSource* source = nullptr;
};

// Codes 61 and 66, 67: the design concerned.
struct BarrierDesignNotificationStruct {
    FBarrierDesign* design = nullptr;
};
struct ParallelDesignNotificationStruct {
    TLDesign* design = nullptr;
};
// Codes 62 and 68: one design object replaced another.
struct BarrierDesignReplacedStruct {
    FBarrierDesign* oldDesign = nullptr;
    FBarrierDesign* newDesign = nullptr;
};
struct ParallelDesignReplacedStruct {
    TLDesign* oldDesign = nullptr;
    TLDesign* newDesign = nullptr;
};

// The payload type of each code.
// clang-format off
template <> struct TNotifyPayload<vnObjectSelected> { using type = ViewNotificationStruct; };
template <> struct TNotifyPayload<vnIgnore> { using type = TNoPayload; };  // never sent
template <> struct TNotifyPayload<vnObjectCreated> { using type = ViewNotificationStruct; };
template <> struct TNotifyPayload<vnObjectDeleted> { using type = ViewNotificationStruct; };
template <> struct TNotifyPayload<vnObjectChanged> { using type = ViewNotificationStruct; };
template <> struct TNotifyPayload<vnRefresh> { using type = ViewNotificationStruct; };
template <> struct TNotifyPayload<vnCenterOnObject> { using type = ViewNotificationStruct; };
template <> struct TNotifyPayload<vnPerturbChanged> { using type = PerturbNotificationStruct; };
template <> struct TNotifyPayload<vnDesignStepsChanged> { using type = ViewNotificationStruct; };
template <> struct TNotifyPayload<vnResultsInvalidated> { using type = TNoPayload; };
template <> struct TNotifyPayload<vnCheckObjects> { using type = TNoPayload; };
template <> struct TNotifyPayload<vnQueryObjectEdit> { using type = ObjectEditQueryStruct; };
template <> struct TNotifyPayload<vnQueryViewName> { using type = ViewNameQueryStruct; };
template <> struct TNotifyPayload<vnQueryApply> { using type = ApplyQueryStruct; };
template <> struct TNotifyPayload<vnSelectInPlan> { using type = SelectionNotification; };
template <> struct TNotifyPayload<vnPlanSelectionToBarrier> { using type = SelectionNotification; };
template <> struct TNotifyPayload<vnPlanSelectionToReceiver> { using type = SelectionNotification; };
template <> struct TNotifyPayload<vnPlanSelectionToTraffic> { using type = SelectionNotification; };
template <> struct TNotifyPayload<vnQueryPlanSelection> { using type = PlanSelectionQueryStruct; };
template <> struct TNotifyPayload<vnUserVehiclesChanged> { using type = ViewNotificationStruct; };
template <> struct TNotifyPayload<vnTrafficChanged> { using type = TrafficChoiceNotificationStruct; };
template <> struct TNotifyPayload<vnParallelTrafficChanged> { using type = ParallelTrafficChoiceNotificationStruct; };
template <> struct TNotifyPayload<vnPreferencesChanged> { using type = TNoPayload; };
template <> struct TNotifyPayload<vnUnitsChanged> { using type = TNoPayload; };
template <> struct TNotifyPayload<vnUnitsChanging> { using type = TNoPayload; };
template <> struct TNotifyPayload<vnBarrierDesignDeleted> { using type = BarrierDesignNotificationStruct; };
template <> struct TNotifyPayload<vnBarrierDesignReplaced> { using type = BarrierDesignReplacedStruct; };
template <> struct TNotifyPayload<vnParallelDesignDeleted> { using type = ParallelDesignNotificationStruct; };
template <> struct TNotifyPayload<vnParallelDesignCalculated> { using type = ParallelDesignNotificationStruct; };
template <> struct TNotifyPayload<vnParallelDesignReplaced> { using type = ParallelDesignReplacedStruct; };
template <> struct TNotifyPayload<vnLevelsCalculated> { using type = TNoPayload; };
// clang-format on

}  // namespace vek
