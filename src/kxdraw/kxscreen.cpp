// kxscreen.cpp — the screen globals with their creation values.
#include "kxdraw/kxscreen.h"

#include <cstring>

#include "kxcad/kxalloc.h"
#include "kxcad/kxutil.h"

namespace vek {

KX_SCRN_GLB* KX_CREATE_SCRN_GLB(KX_DATA_AREA* area) {
    if (area == nullptr) return nullptr;
    if (area->screen != nullptr) return area->screen;
    auto* s = kxstr::Make<KX_SCRN_GLB>("kx_create_data_area");
    if (s == nullptr) return nullptr;
    s->dataArea = area;
    s->forcedColour = 256;
    s->chords = 64;
    s->currentColour = 7;
    s->singleViewport = -1;
    s->verticalFactor = 1;
    s->worldScale = 1;
    s->vectorScale = 1;
    s->worldWindow[2] = s->worldWindow[3] = 1;
    s->worldXScale = s->worldYScale = 1;
    std::memset(s->textStyle, ' ', sizeof(s->textStyle));
    for (int i = 0; i < 3; ++i) s->textTransform.m[i][i] = 1;
    for (int i = 0; i < 4; ++i) s->blockMatrix.m[i][i] = 1;
    s->extentsMin = {1e20, 1e20, 1e20};
    s->extentsMax = {-1e20, -1e20, -1e20};
    s->expansionLimit = KX_MAX_EXPANDED_ENTITIES;
    area->screen = s;
    area->purgeScreen = KX_PURGE_SCRN_GLB;
    return s;
}

int16 KX_PURGE_SCRN_GLB(KX_SCRN_GLB* screen) {
    if (screen == nullptr) return 0;
    // A device context keeps a copy of what is selected into it, so the pen can go whether or
    // not the context still exists.
    gdi::DeleteObject(screen->currentPen);
    KX_PURGE_SHAPE_TABLES(screen->fontTable, screen->names);
    KX_PURGE_SHAPE_TABLES(screen->shapeTable, nullptr);
    if (screen->dataArea != nullptr && screen->dataArea->screen == screen)
        screen->dataArea->screen = nullptr;
    kxalloc::Free(screen);
    return 0;
}

}  // namespace vek
