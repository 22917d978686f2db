#include "views/planview.h"

#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "views/viewnames.h"

namespace vek {

namespace {
// Plan views look straight down from far away.
constexpr double kPlanLens = 100000.0;
// The plan views' activations, counted: a new view or one given the focus takes the next.
uint32 theActivations = 0;
}  // namespace

FPlanView::FPlanView(FZORDocument& document, TWindow* parent)
    : FInputObjectView(document, parent, 0, 0, 1, kPlanLens) {
    displayState_.SetAllObjectsShown(1);
    availability_.SetAllObjectsShown(1);
    availability_.SetDXFObjectsShown(1);
    availability_.SetContoursShown(1);
    availability_.SetDXFBackgroundShown(1);
    AttachDrawingData();
    activeOrder_ = ++theActivations;
    Responses().On<vnQueryPlanSelection>(
        [this](const PlanSelectionQueryStruct& q) { return VnQueryPlanSelection(q); });
}

void FPlanView::EvSetFocus() {
    activeOrder_ = ++theActivations;
    FObjectView::EvSetFocus();
}

bool FPlanView::VnQueryPlanSelection(const PlanSelectionQueryStruct& query) {
    if (query.replyCode != vnPlanSelectionToBarrier &&
        query.replyCode != vnPlanSelectionToReceiver && query.replyCode != vnPlanSelectionToTraffic)
        return false;
    // A copy: the answer's handlers may change this view's selection.
    const FScreenEntityList entities = GetSelection();
    SelectionNotification reply;
    reply.entities = &entities;
    reply.redraw = 1;
    reply.requester = query.requester;
    reply.activeOrder = activeOrder_;
    GetDocument().NotifyViews(query.replyCode, TNotifyItem(reply), this);
    return true;
}

FPlanView::~FPlanView() {
    // The window lets go of the screen before the drawing data frees it.
    theZORKXData = nullptr;
    ResetViewport();
    drawingData_.reset();
}

const char* FPlanView::StaticName() { return kPlanViewName; }
const char* FPlanView::GetViewName() { return kPlanViewName; }

void FPlanView::AttachDrawingData() {
    theZORKXData = nullptr;
    ResetViewport();
    drawingData_.reset();
    auto* host = dynamic_cast<FKXData*>(GetZORDocument().GetDrawingData());
    if (!host) return;
    drawingData_ = std::make_unique<FKXDataParasite>(this, this, host);
    theZORKXData = drawingData_.get();
}

bool FPlanView::VnRevert(bool clear) {
    // The run rebuilt its drawing data: show the new one, at the same place.
    KeepView();
    AttachDrawingData();
    return FInputObjectView::VnRevert(clear);
}

bool FPlanView::VnCheckObject() {
    // The run's drawing data goes next; nothing may draw the old one meanwhile.
    theZORKXData = nullptr;
    ResetViewport();
    drawingData_.reset();
    return true;
}

void FPlanView::LoadRegistration() {
    FPreferences* preferences = GetZORDocument().GetPreferences();
    if (!preferences) return;
    SetRegistration(preferences->planRegistration_.m);
    preferences->Release();
}

int FPlanView::RunRegistrationDialog(const FPoint&, const FPoint&, const FPoint&) {
    return IDCANCEL;
}

}  // namespace vek
