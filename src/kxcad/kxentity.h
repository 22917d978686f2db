// kxentity.h — the data area of a drawing and its entity store: DXF-shaped entity records with
// their type data, blocks, and the operations that make, fill, add, replace, remove and free
// them.
//
// Records put into one of a data area's lists belong to it and are freed with it; records made
// but never added belong to the caller, which frees them with the matching purge.
#pragma once
#include "kxcad/kxheader.h"
#include "kxcad/kxlist.h"
#include "kxcad/kxrecord.h"
#include "kxcad/kxtable.h"

namespace vek {

// The drawing state of a window that shows a data area belongs to the drawing half of the
// library, which makes it (KX_CREATE_SCRN_GLB) and frees it through the area's purge hook; a data
// area that is only read, checked or imported has none.
struct KX_SCRN_GLB;

// Entity type codes, also their list data types.
constexpr int16 KX_POINT = 1;
constexpr int16 KX_LINE = 2;
constexpr int16 KX_CIRCLE = 3;
constexpr int16 KX_ARC = 4;
constexpr int16 KX_TRACE = 5;
constexpr int16 KX_SOLID = 6;
constexpr int16 KX_TEXT = 7;
constexpr int16 KX_SHAPE = 8;
constexpr int16 KX_ATTDEF = 11;
constexpr int16 KX_ATTRIB = 12;
constexpr int16 KX_POLYLINE = 13;
constexpr int16 KX_VERTEX = 14;
constexpr int16 KX_3DLINE = 16;
constexpr int16 KX_3DFACE = 17;
constexpr int16 KX_DIMENSION = 18;
constexpr int16 KX_INSERT = 23;
constexpr int16 KX_VIEWPORT = 26;
constexpr int16 KX_IMAGE = 27;
constexpr int16 KX_BLOCK_TYPE = 9;

struct KX_DATA_AREA {
    KX_HEADER* header;
    LL_LIST_HDR* appids;     // KX_APPID_TBL (11)
    LL_LIST_HDR* dimstyles;  // KX_DIMSTYLE_TBL (12)
    LL_LIST_HDR* styles;     // KX_STYLE_TBL (6)
    LL_LIST_HDR* ltypes;     // KX_LTYPE_TBL (4)
    LL_LIST_HDR* layers;     // KX_LAYER_TBL (5)
    LL_LIST_HDR* views;      // KX_VIEW_TBL (7)
    LL_LIST_HDR* ucs;        // KX_UCS_TBL (8)
    LL_LIST_HDR* vports;     // KX_VPORT_TBL (3)
    LL_LIST_HDR* blocks;     // KX_BLOCK_ENT (9)
    LL_LIST_HDR* spare;      // made and freed with the others; nothing fills it
    LL_LIST_HDR* entities;   // KX_ENTITY, tagged with their type codes
    // Index arrays of the layer, linetype and viewport tables: records by slot number, the same
    // records as in the table lists (freed once, through the lists).
    KX_VPORT_TBL* vportSlots[KX_MAX_VPORTS];
    KX_LAYER_TBL* layerSlots[KX_MAX_LAYERS];
    KX_LTYPE_TBL* ltypeSlots[KX_MAX_LTYPES];
    int16 layerCount, ltypeCount, vportCount;  // used slots
    // Raised whenever a layer slot is filled or emptied, so that a slot remembered for an
    // entity's layer name is known to be out of date.
    uint32 layerTableStamp;
    KX_PNT_3D readMin, readMax;                // drawing extents as the DXF reader found them
    int32 unknownEntities;  // entities of kinds the reader does not know, passed over in ENTITIES
    // The most entities (a polyline's vertices among them) the DXF readers take into the area,
    // its blocks' included; 0: no bound. A reader that meets one more stops, sets limitReached
    // and keeps what it had read.
    int32 entityLimit;
    int32 entitiesRead;
    int16 limitReached;
    KX_SCRN_GLB* screen;    // null until the drawing library makes it
    int16 (*purgeScreen)(KX_SCRN_GLB*);  // how the purge of the area frees the screen
};

struct KX_ENTITY {
    int16 type;
    char* handle;    // [5]
    char* layer;     // [8]
    char* linetype;  // [6]
    KX_RECT_3D extents;
    double elevation;       // [38]
    double thickness;       // [39]
    int16 colour;           // [62]; 256 BYLAYER
    int16 flags;            // passed through
    int16 paperSpace;       // [67]; 1 for an entity of paper space (a sheet's border, its notes)
    KX_PNT_3D extrusion;    // [210, 220, 230]
    void* data;             // the kind's type data
    LL_LIST_HDR* extended;  // items 81 (real), 82 or 101 (string)
    // The slot the layer name was last found in and the layer table's stamp then (0: not
    // looked up), so that a paint finds each entity's layer by name once per change of the
    // table, not every time. Whatever gives the entity another layer name clears the stamp.
    mutable int16 layerSlot;
    mutable uint32 layerSlotStamp;
};

struct KX_PNT_ENT {
    KX_PNT_3D point;
    double angle;  // [50] X-axis angle
};

struct KX_LINE_ENT {
    KX_PNT_3D start, end;
};
using KX_3DLINE_ENT = KX_LINE_ENT;

struct KX_CIRCLE_ENT {
    KX_PNT_3D centre;
    double radius;
};

struct KX_ARC_ENT {
    KX_PNT_3D centre;
    double radius;
    double start, end;  // [50], [51] degrees
};

struct KX_SOLID_ENT {
    KX_PNT_3D corner[4];
};
using KX_TRACE_ENT = KX_SOLID_ENT;

struct KX_3DFACE_ENT {
    KX_PNT_3D corner[4];
    int16 invisible;  // [70]
};

struct KX_TEXT_ENT {
    KX_PNT_3D insertion;
    double height;                       // [40]
    char* text;                          // [1]
    double rotation;                     // [50]
    double widthFactor;                  // [41]
    double obliquing;                    // [51]
    char* style;                         // [7]
    int16 generation, hJustify, vAlign;  // [71], [72], [73]
    KX_PNT_3D alignment;                 // [11, 21, 31]
};

struct KX_SHAPE_ENT {
    KX_PNT_3D insertion;
    double size;  // [40]
    char* name;   // [2]
    double rotation, widthFactor, obliquing;
};

struct KX_ATTDEF_ENT {
    KX_PNT_3D insertion;
    double height;
    char *value, *prompt, *tag;  // [1], [3], [2]
    int16 flags, fieldLength;    // [70], [73]
    double rotation, widthFactor, obliquing;
    char* style;
    int16 generation, hJustify, vAlign;  // [71], [72], [74]
    KX_PNT_3D alignment;
};

struct KX_ATTRIB_ENT {
    KX_PNT_3D insertion;
    double height;
    char *value, *tag;
    int16 flags, fieldLength;
    double rotation, widthFactor, obliquing;
    char* style;
    int16 generation, hJustify, vAlign;
    KX_PNT_3D alignment;
};

struct KX_POLYLINE_ENT {
    int16 follow;  // [66]
    KX_PNT_3D elevation;
    int16 flags;                                          // [70]
    double startWidth, endWidth;                          // [40], [41]
    int16 meshM, meshN, densityM, densityN, surfaceType;  // [71] .. [75]
    LL_LIST_HDR* vertices;                                // KX_ENTITY of type 14
};

struct KX_VERTEX_ENT {
    KX_PNT_3D point;
    double startWidth, endWidth, bulge;  // [40], [41], [42]
    int16 flags;                         // [70]
    double tangent;                      // [50]
    int16 index[4];                      // [71] .. [74]
};

struct KX_DIM_ENT {
    char *text, *block, *style;  // [1], [2], [3]
    KX_PNT_3D definition, textMiddle, clone, def13, def14, def15, def16;
    double leader;        // [40]
    double rotation;      // [50]
    double horizontal;    // [51]
    double obliquing;     // [52]
    double textRotation;  // [53]
    int16 dimType;        // [70]
};

struct KX_INSERT_ENT {
    int16 follow;  // [66]
    char* block;   // [2]
    KX_PNT_3D insertion;
    double xScale, yScale, zScale;     // [41], [42], [43]
    double rotation;                   // [50]
    int16 columns, rows;               // [70], [71]
    double columnSpacing, rowSpacing;  // [44], [45]
    LL_LIST_HDR* attributes;           // KX_ENTITY of type 12
};

struct KX_VIEWPORT_ENT {
    KX_PNT_3D centre;
    double width, height;  // [40], [41]
    int16 status, id;      // [68], [69]
    char application[5];   // [1001], at most 4 characters
    char control[6];       // [1002], at most 5 characters
    int16 version;         // the first 1070
    KX_PNT_3D viewTarget, viewDirection;
    double twist, viewHeight, viewCentreX, viewCentreY, lens, front, back;
    int16 viewMode, circleZoom, fastZoom, ucsIcon, snapOn, gridOn, snapStyle, snapIsopair;
    double snapAngle, snapBaseX, snapBaseY, snapSpacingX, snapSpacingY, gridSpacingX, gridSpacingY;
    int16 hiddenInPlot;
    LL_LIST_HDR* frozenLayers;  // strings (101)
};

struct KX_IMAGE_ENT {
    int16 kind;  // 100 to 103 carry a picture
    char fileName[128];
    double values[2];
    KX_RECT_3D box;
    KX_PCX_AREA* picture;
};

struct KX_BLOCK_ENT {
    char* path;   // [1]
    char* name;   // [2]
    char* name2;  // [3]
    char* layer;  // [8]
    int16 flags;  // [70]
    KX_PNT_3D base;
    LL_LIST_HDR* entities;
};

// Makers: the record with its defaults, or null after KX_MEMERR.
KX_DATA_AREA* KX_CREATE_DATA_AREA();
KX_ENTITY* KX_CREATE_ENTITY();
KX_PNT_ENT* KX_CREATE_PNT_ENT();
KX_LINE_ENT* KX_CREATE_LINE_ENT();
KX_CIRCLE_ENT* KX_CREATE_CIRCLE_ENT();
KX_ARC_ENT* KX_CREATE_ARC_ENT();
KX_TRACE_ENT* KX_CREATE_TRACE_ENT();
KX_SOLID_ENT* KX_CREATE_SOLID_ENT();
KX_TEXT_ENT* KX_CREATE_TEXT_ENT();
KX_SHAPE_ENT* KX_CREATE_SHAPE_ENT();
KX_ATTDEF_ENT* KX_CREATE_ATTDEF_ENT();
KX_ATTRIB_ENT* KX_CREATE_ATTRIB_ENT();
KX_POLYLINE_ENT* KX_CREATE_POLYLINE_ENT();
KX_VERTEX_ENT* KX_CREATE_VERTEX_ENT();
KX_3DLINE_ENT* KX_CREATE_3DLINE_ENT();
KX_3DFACE_ENT* KX_CREATE_3DFACE_ENT();
KX_DIM_ENT* KX_CREATE_DIM_ENT();
KX_INSERT_ENT* KX_CREATE_INSERT_ENT();
KX_VIEWPORT_ENT* KX_CREATE_VIEWPORT_ENT();
KX_IMAGE_ENT* KX_CREATE_IMAGE_ENT();
KX_BLOCK_ENT* KX_CREATE_BLOCK_ENT();
// The type data of an entity kind, or null (without a report) for a kind without type data.
void* KX_CREATE_ENTITY_DATA(int16 type);

// Setters: strings are copied and replace (and free) the previous ones.
void KX_SET_ENTITY(int16 type, const char* handle, const char* layer, const char* linetype,
                   double elevation, double thickness, int16 colour, int16 flags, double ex,
                   double ey, double ez, const KX_RECT_3D* extents, LL_LIST_HDR* extended,
                   void* data, KX_ENTITY* entity);
void KX_SET_PNT_ENT(double x, double y, double z, double angle, KX_PNT_ENT* p);
void KX_SET_LINE_ENT(double x1, double y1, double z1, double x2, double y2, double z2,
                     KX_LINE_ENT* l);
void KX_SET_CIRCLE_ENT(double x, double y, double z, double radius, KX_CIRCLE_ENT* c);
void KX_SET_ARC_ENT(double x, double y, double z, double radius, double start, double end,
                    KX_ARC_ENT* a);
void KX_SET_SOLID_ENT(const KX_PNT_3D* p1, const KX_PNT_3D* p2, const KX_PNT_3D* p3,
                      const KX_PNT_3D* p4, KX_SOLID_ENT* s);
void KX_SET_TEXT_ENT(const KX_PNT_3D* insertion, double height, const char* text, double rotation,
                     double widthFactor, double obliquing, const char* style, int16 generation,
                     int16 hJustify, int16 vAlign, const KX_PNT_3D* alignment, KX_TEXT_ENT* t);
void KX_SET_INSERT_ENT(int16 follow, int16 columns, int16 rows, const char* block,
                       const KX_PNT_3D* insertion, double xScale, double yScale, double zScale,
                       double rotation, double columnSpacing, double rowSpacing,
                       LL_LIST_HDR* attributes, KX_INSERT_ENT* insert);
void KX_SET_BLOCK_ENT(const char* path, const char* name, const char* name2, const char* layer,
                      int16 flags, const KX_PNT_3D* base, LL_LIST_HDR* entities,
                      KX_BLOCK_ENT* block);

int16 KX_GET_ENTITY_TYPE(const KX_ENTITY* entity);
void* KX_GET_ENTITY_DATA(const KX_ENTITY* entity);

// Add answers the new count; modify and delete the position (or index); 0 for a null area or
// another uflag; -1 without the list (or, for blocks, an index beyond the count).
int32 KX_UPDATE_ENTITY_LIST(KX_DATA_AREA* area, int16 uflag, int32 position, KX_ENTITY* entity);
int32 KX_UPDATE_BLOCK_LIST(KX_DATA_AREA* area, int16 uflag, int32 index, KX_BLOCK_ENT* block);

// Purges (0); each accepts null except the data area and screen globals, which need a record.
int16 KX_PURGE_DATA_AREA(KX_DATA_AREA* area);
int16 KX_PURGE_ENTITY_LIST(LL_LIST_HDR* list);
int16 KX_PURGE_ENTITY(KX_ENTITY* entity);
int16 KX_PURGE_ENTITY_DATA(KX_ENTITY* entity);
int16 KX_PURGE_EXTENDED_DATA(LL_LIST_HDR* list);
int16 KX_PURGE_BLOCK_LIST(LL_LIST_HDR* list);
int16 KX_PURGE_BLOCK(KX_BLOCK_ENT* block);

}  // namespace vek
