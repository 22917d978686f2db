#include "views/zorview.h"

#include <algorithm>
#include <cstring>

#include "nobject/fobject.h"
#include "nobject/fpoint.h"

namespace vek {

namespace {
constexpr const char* kPropertyNames[] = {"View Type", "Shrink To View", "Icon ID"};
constexpr int kPropertyFlags[] = {5, 6, 6};  // text, constant; value, constant
}  // namespace

FZORView::FZORView(FZORDocument& document) : TView(document) { SetDirty(0, 1); }

bool FZORView::SetDocTitle(const char*, int index) {
    titleIndex_ = static_cast<int16>(index);
    return false;
}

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
        const int n = std::min(full, length);
        std::memcpy(destination, text, static_cast<size_t>(n));
        static_cast<char*>(destination)[n] = '\0';
        return full;
    }
    if (index == 4 || index == 5) {
        if (length != 0 || !destination) return 0;
        const int16 value = index == 4 ? shrinkToView_ : iconId_;
        std::memcpy(destination, &value, sizeof value);
        return 0;
    }
    return 0;
}

void FZORView::SetDirty(int16 dirty, int16) { dirty_ = dirty; }

bool FZORView::IsNamed(const char* name) { return name && std::strcmp(name, GetViewName()) == 0; }

std::optional<bool> FZORView::Notify(int code, const void* item) {
    const auto* view = static_cast<const ViewNotificationStruct*>(item);
    switch (code) {
        case vnCommit:
            return VnCommit(item && *static_cast<const bool*>(item));
        case vnRevert:
            return VnRevert(item && *static_cast<const bool*>(item));
        case vnIsDirty:
            return VnIsDirty();
        case vnObjectSelected:
            return VnObjectSelected(view);
        case vnIgnore:
            return VnIgnore();
        case vnObjectCreated:
            return VnObjectCreated(view);
        case vnObjectDeleted:
            return VnObjectDeleted(view);
        case vnObjectChanged:
            return VnObjectChanged(view);
        case vnRefresh:
            return VnRefresh(view);
        case vnPerturbChanged:
            return VnPerturbChanged(item);
        case vnResultsInvalidated:
            return VnResultsInvalidated();
        case vnCheckObjects:
            return VnCheckObject();
        case vnQueryObjectEdit:
            return VnQueryObjectEdit(static_cast<const ObjectEditQueryStruct*>(item));
        case vnQueryViewName:
            return IsNamed(static_cast<const char*>(item));
        case vnPreferencesChanged:
            return VnPreferencesChanged();
        case vnUnitsChanged:
            return VnUnitsChanged();
        case vnUnitsChanging:
            return VnUnitsChanging();
        default:
            return std::nullopt;
    }
}

void FZORView::NotifyObject(FObject* object, FPoint* point, int code, int16 redraw,
                            int16 includeSelf) {
    ViewNotificationStruct payload;
    if (object) {
        payload.kind = object->GetKindIndex();
        payload.object.SetReference(object);
    }
    if (point) payload.point.SetReference(point);
    payload.redraw = redraw;
    GetDocument().NotifyViews(code, &payload, includeSelf ? nullptr : this);
}

void FZORView::NotifyViews(int code, int16 redraw, int16 includeSelf) {
    ViewNotificationStruct payload;
    payload.redraw = redraw;
    GetDocument().NotifyViews(code, &payload, includeSelf ? nullptr : this);
}

}  // namespace vek
