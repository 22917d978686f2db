// kxscreen.h — the screen globals: the drawing state of the window that shows one data area,
// with its shape tables. The index arrays of the area's layers, linetypes and viewports and the
// drawing extents the DXF reader found are the data area's own.
#pragma once
#include <cstdint>

#include "kxcad/kxentity.h"
#include "kxcad/kxlist.h"
#include "kxcad/kxrecord.h"
#include "kxcad/kxtable.h"
#include "platform/gdi/gdi.h"

namespace vek {

// Block insertions nest at most this deep while drawn; a deeper or self-including insertion is
// not drawn.
constexpr int KX_MAX_BLOCK_DEPTH = 16;
// One drawing pass draws at most this many entities out of blocks (insertions and the blocks of
// dimensions): blocks nested both wide and deep (fifteen levels of ten insertions each) would
// otherwise keep a paint busy for years. The pass draws what fits and leaves the remaining block
// contents out.
constexpr std::int64_t KX_MAX_EXPANDED_ENTITIES = 10000000;

// Saved mapping of one viewport.
struct KX_VIEW_PARAMS {
    KX_PNT_3D cornerA, cornerB;
    double xScale, yScale, scale, xOffset, yOffset;
};

struct KX_SCRN_GLB {
    gdi::TDC* dc;             // device context all drawing goes to (set by the caller)
    gdi::TGdiWindow* window;  // window whose client area is the device
    std::uint32_t palette[256];
    gdi::HPEN currentPen;      // made for the current colour
    gdi::HGDIOBJ replacedPen;  // what the current pen replaced in its device context
    uint32 penDc;              // that device context's serial number (gdi::TDC::Id)
    KX_DATA_AREA* dataArea;
    int16 fontMetrics[3];
    int16 blockColour, blockLayer, blockLinetype;
    int16 penDown;
    int16 verticalText;
    int16 currentLayer;
    int16 forcedColour;  // 256: none
    int16 fillFlag;
    int16 fillStyle, fillColour;
    int16 chords;
    int16 currentColour;
    int16 currentLinetype;
    int16 currentViewport;
    int32 deviceWidth, deviceHeight;  // device coordinates are 32-bit throughout
    int32 deviceRect[4];
    int16 patternPen[13];
    int16 patternCount;
    int16 graphicsOn;
    int16 backgroundColour;
    int16 singleViewport;  // -1: every active viewport
    int16 screenSetUp;
    double verticalFactor;
    double textElevation, obliquing;
    double rotation;
    double worldScale;
    double vectorScale, characterScale;
    double patternLength;
    double patternElements[13];
    double worldWindow[4];
    double worldXScale, worldYScale;
    char textStyle[30];
    char* names[KX_MAX_SHAPES];
    void* currentText;
    LL_LIST_HDR* fontTable[KX_MAX_SHAPES];
    LL_LIST_HDR* shapeTable[KX_MAX_SHAPES];
    KX_MATRIX_2D textTransform;
    KX_PNT_2D positionStack[4];
    int16 polylineFlag;
    int16 textTransformOn;
    int16 skipNextRecord;
    int16 fontLoaded;
    int16 blockColourSet, blockLayerSet, blockLinetypeSet;
    int16 inBlock;
    int16 nestedInsertion;
    KX_MATRIX_3D blockMatrix;
    KX_PNT_3D blockBase, insertionPoint;
    KX_PNT_3D extentsMin, extentsMax;
    int16 polylineState;  // the polyline's flags (1, 4, 8, 16, 32, 64) while it is drawn
    // Insertions being drawn, outermost first, so that none draws itself again.
    int16 blockDepth;
    const KX_BLOCK_ENT* blockStack[KX_MAX_BLOCK_DEPTH];
    int16 blockGuardReported;  // the refused nesting has been reported once
    // Entities drawn out of blocks in the current pass (KX_DRAW_IT, or KX_DRAW_ENTITY outside a
    // block), and the most a pass draws: KX_MAX_EXPANDED_ENTITIES when made.
    std::int64_t expandedEntities;
    std::int64_t expansionLimit;
};

// The screen globals of the area with their creation values, made on the first call and kept as
// the area's screen (freed with the area); null after KX_MEMERR when out of memory.
KX_SCRN_GLB* KX_CREATE_SCRN_GLB(KX_DATA_AREA* area);
// Frees the record with the pen and the shape tables it made and takes it from its data area;
// 0. The device context is not touched: it may be gone.
int16 KX_PURGE_SCRN_GLB(KX_SCRN_GLB* screen);

}  // namespace vek
