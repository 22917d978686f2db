/*
 * Links a window on a run to the run's notification traffic in both directions. Incoming codes
 * pass through the response table filled in the constructor to virtual handlers, which a derived
 * view overrides without registering anything itself. Outgoing changes are packed into a payload
 * by NotifyObject or NotifyViews and sent through the document, which can leave the sender out.
 * The rest answers questions about the view: its numbered properties, its name, its dirty state,
 * and whether unapplied edits elsewhere block an immediate write.
 */
#include "views/zorview.h"

#include <algorithm>
#include <cstring>

#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"

namespace vek {

namespace {
constexpr const char* kPropertyNames[] = {"View Type", "Shrink To View", "Icon ID"};
constexpr int kPropertyFlags[] = {5, 6, 6};  // text, constant; value, constant
}  // namespace

// The run is asked for a dialog with unapplied changes, and null means the caller may go on. The
// prompt comes from the same id that is passed to the query; its first "%s" takes the caption, and
// a text without one is shown unchanged.
bool FZORView::ConfirmNoPendingEdits(uint32 promptId) {
    FZORDocument& run = GetZORDocument();
    TView* dialog = run.QueryUnappliedChanges(false, promptId, this);
    if (!dialog) return true;
    const std::string caption = WindowCaption(dialog->GetViewName(), run.GetTitle());
    std::string text = ApplicationText(promptId);
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, caption);
    MessageBox(GetWindow(), text, caption, MB_OK | MB_ICONSTOP);
    Ui().BringToTop(dialog->GetWindow());
    return false;
}

FZORView::FZORView(FZORDocument& document) : TView(document) {
    // Within the constructor this virtual call reaches FZORView's own version, not an override in
    // a derived view.
    SetDirty(0, 1);
    // The response table: each code to its handler, whose overrides it reaches.
    TNotifyTable& r = Responses();
    // The lambdas capture this and make the virtual call only when a code arrives. No code may be
    // dispatched before the derived constructor has finished, since VnCommit, VnRevert and
    // VnIsDirty have no body here.
    r.On<vnCommit>([this](const bool& force) { return VnCommit(force); });
    r.On<vnRevert>([this](const bool& clear) { return VnRevert(clear); });
    r.On<vnIsDirty>([this] { return VnIsDirty(); });
    r.On<vnObjectSelected>([this](const ViewNotificationStruct& s) { return VnObjectSelected(s); });
    r.On<vnIgnore>([this] { return VnIgnore(); });
    r.On<vnObjectCreated>([this](const ViewNotificationStruct& s) { return VnObjectCreated(s); });
    r.On<vnObjectDeleted>([this](const ViewNotificationStruct& s) { return VnObjectDeleted(s); });
    r.On<vnObjectChanged>([this](const ViewNotificationStruct& s) { return VnObjectChanged(s); });
    r.On<vnRefresh>([this](const ViewNotificationStruct& s) { return VnRefresh(s); });
    r.On<vnPerturbChanged>(
        [this](const PerturbNotificationStruct& s) { return VnPerturbChanged(s); });
    r.On<vnResultsInvalidated>([this] { return VnResultsInvalidated(); });
    r.On<vnCheckObjects>([this] { return VnCheckObject(); });
    r.On<vnQueryObjectEdit>(
        [this](const ObjectEditQueryStruct& q) { return VnQueryObjectEdit(q); });
    r.On<vnQueryViewName>([this](const ViewNameQueryStruct& q) { return IsNamed(q); });
    r.On<vnPreferencesChanged>([this] { return VnPreferencesChanged(); });
    r.On<vnUnitsChanged>([this] { return VnUnitsChanged(); });
    r.On<vnUnitsChanging>([this] { return VnUnitsChanging(); });
}

bool FZORView::SetDocTitle(const char*, int index) {
    // The title text is ignored; only the index is kept, narrowed to 16 bits.
    titleIndex_ = static_cast<int16>(index);
    return false;
}

// Numbering starts at 3, so "Icon ID", the third name, answers 5. An unknown name answers 0, which
// PropertyFlags, PropertyName and GetProperty treat as no property.
int FZORView::FindProperty(const std::string& name) {
    for (int i = 0; i < 3; ++i)
        if (name == kPropertyNames[i]) return i + 3;
    return 0;
}

int FZORView::PropertyFlags(int index) {
    return index >= 3 && index <= 5 ? kPropertyFlags[index - 3] : 0;
}

const char* FZORView::PropertyName(int index) {
    return index >= 3 && index <= 5 ? kPropertyNames[index - 3] : nullptr;
}

int FZORView::GetProperty(int index, void* destination, int length) {
    if (index == 3) {
        if (length == 0 || !destination) return 0;
        const char* text = GetViewType();
        const int full = static_cast<int>(std::strlen(text));
        // The zero is written after the copied characters, so a 9-character type read with length
        // 4 fills five bytes and still answers 9, which tells the caller that the text was cut.
        const int n = std::min(full, length);
        std::memcpy(destination, text, static_cast<size_t>(n));
        static_cast<char*>(destination)[n] = '\0';
        return full;
    }
    if (index == 4 || index == 5) {
        if (length != 0 || !destination) return 0;
        // The destination must have room for an int16. The answer is 0 for a copied value as well
        // as for a refused request.
        const int16 value = index == 4 ? shrinkToView_ : iconId_;
        std::memcpy(destination, &value, sizeof value);
        return 0;
    }
    return 0;
}

// The second argument has no effect in this base version.
void FZORView::SetDirty(int16 dirty, int16) { dirty_ = dirty; }

// This is the answer ShowOrCreateView relies on to find an open view by name.
bool FZORView::IsNamed(const ViewNameQueryStruct& query) { return query.name == GetViewName(); }

void FZORView::NotifyObject(FObject* object, FPoint* point, int code, int16 redraw,
                            int16 includeSelf) {
    ViewNotificationStruct payload;
    // Without an object, kind and reference keep the payload's defaults; the point is set
    // independently of it.
    if (object) {
        payload.kind = object->GetKindIndex();
        payload.object.SetReference(object);
    }
    if (point) payload.point.SetReference(point);
    payload.redraw = redraw;
    // The last argument names the view to leave out, so null means that the sender is told too.
    GetDocument().NotifyViews(code, TNotifyItem(payload), includeSelf ? nullptr : this);
}

void FZORView::NotifyViews(int code, int16 redraw, int16 includeSelf) {
    ViewNotificationStruct payload;
    payload.redraw = redraw;
    GetDocument().NotifyViews(code, TNotifyItem(payload), includeSelf ? nullptr : this);
}

}  // namespace vek
