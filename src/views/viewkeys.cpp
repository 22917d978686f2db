/*
 * Scans a key table in order, runs the first fitting entry's action on the window, and gathers the
 * views' tables under headings.
 */
#include "views/viewkeys.h"

#include "resources/ids.h"
#include "views/barrview.h"
#include "views/fkxcdwin.h"
#include "views/iobjview.h"
#include "views/persview.h"
#include "views/planview.h"

namespace vek {

const FViewKey* FindViewKey(const FViewKeys& keys, uint32 key, uint32 modKeys) {
    for (const FViewKey& k : keys) {
        if (k.key != key) continue;
        if ((modKeys & MK_CONTROL) != (k.held & MK_CONTROL)) continue;
        // Shift is checked one way only: a plain VK_LEFT entry also answers Shift+Left, so a Shift
        // entry for the same key must stand before it.
        if ((k.held & MK_SHIFT) && !(modKeys & MK_SHIFT)) continue;
        return &k;
    }
    return nullptr;
}

bool RunViewKey(const FViewKeys& keys, FKXCADWindow& window, uint32 key, uint32 modKeys) {
    const FViewKey* k = FindViewKey(keys, key, modKeys);
    if (!k) return false;
    k->action(window);
    return true;
}

std::vector<FViewKeyGroup> GraphicViewKeyGroups() {
    // The groups point at the views' own tables, which must outlive the returned list.
    return {
        {kKeysGraphicViews,
         &FKXCADWindow::Keys(),
         {{kKeyWheel, kKeyWheelText}, {kKeyMiddleDrag, kKeyMiddleDragText}}},
        {kKeysObjectEntry, &FInputObjectView::Keys()},
        {kKeysPlanView, &FPlanView::Keys()},
        {kKeysPerspectiveViews, &FPerspectiveView::Keys()},
        {kKeysBarrierView, &FBarrierElevationView::Keys()},
    };
}

}  // namespace vek
