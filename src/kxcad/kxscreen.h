// kxscreen.h — the screen globals: the drawing state of the window that shows one data area,
// with the index arrays of its layers, linetypes and viewports, its shape tables and the
// drawing extents the DXF reader found.
#pragma once
#include <cstdint>

#include "kxcad/kxlist.h"
#include "kxcad/kxrecord.h"
#include "kxcad/kxtable.h"

namespace vek {

struct KX_DATA_AREA;

// Saved mapping of one viewport.
struct KX_VIEW_PARAMS {
    KX_PNT_3D cornerA, cornerB;
    double xScale, yScale, scale, xOffset, yOffset;
};

struct KX_SCRN_GLB {
    void* dc;      // device context all drawing goes to (set by the caller)
    void* window;  // window whose client area is the device
    std::uint32_t palette[256];
    void* currentPen;
    void* replacedPen;
    KX_DATA_AREA* dataArea;
    int16 fontMetrics[3];
    int16 blockColour, blockLayer, blockLinetype;
    int16 penDown;
    int16 verticalText;
    int16 currentLayer;
    int16 layerCount, ltypeCount;
    int16 forcedColour;  // 256: none
    int16 fillFlag;
    int16 fillStyle, fillColour;
    int16 chords;
    int16 currentColour;
    int16 currentLinetype;
    int16 currentViewport;
    int16 deviceWidth, deviceHeight;
    int16 deviceRect[4];
    int16 patternPen[13];
    int16 patternCount;
    int16 graphicsOn;
    int16 vportCount;
    int16 backgroundColour;
    int16 singleViewport;  // -1: every active viewport
    int16 screenSetUp;
    double verticalFactor;
    double textElevation, obliquing;
    KX_PNT_3D readMin, readMax;  // drawing extents as the DXF reader found them
    double rotation;
    double worldScale;
    double vectorScale, characterScale;
    double patternLength;
    double patternElements[13];
    double worldWindow[4];
    double worldXScale, worldYScale;
    char textStyle[30];
    char* names[KX_MAX_SHAPES];
    KX_VPORT_TBL* vports[KX_MAX_VPORTS];
    KX_LAYER_TBL* layers[KX_MAX_LAYERS];
    KX_LTYPE_TBL* ltypes[KX_MAX_LTYPES];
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
    int16 polylineState;
};

// The record with its creation values; null (without a report) when out of memory.
KX_SCRN_GLB* KX_CREATE_SCRN_GLB();
// Frees the record (the drawing code has given back its pens before); 0.
int16 KX_PURGE_SCRN_GLB(KX_SCRN_GLB* screen);

}  // namespace vek
