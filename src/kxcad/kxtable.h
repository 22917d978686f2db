// kxtable.h — the named tables of a drawing (layers, linetypes, text styles, views, UCS,
// viewports, dimension styles, application ids), the built-in linetypes, shape tables and the
// raster image area.
//
// Table records live in their data area's table lists; layers, linetypes and viewports are also
// reachable by slot number through the data area's index arrays.
#pragma once
#include <cstdint>

#include "kxcad/kxlist.h"
#include "kxcad/kxrecord.h"

namespace vek {

struct KX_DATA_AREA;

// List data types of the table records.
constexpr int16 KX_VPORT_TYPE = 3;
constexpr int16 KX_LTYPE_TYPE = 4;
constexpr int16 KX_LAYER_TYPE = 5;
constexpr int16 KX_STYLE_TYPE = 6;
constexpr int16 KX_VIEW_TYPE = 7;
constexpr int16 KX_UCS_TYPE = 8;
constexpr int16 KX_APPID_TYPE = 11;
constexpr int16 KX_DIMSTYLE_TYPE = 12;
constexpr int16 KX_SPARE_TYPE = 28;
constexpr int16 KX_STRING_TYPE = 101;

// Sizes of the data area's index arrays and of the shape tables.
constexpr int KX_MAX_VPORTS = 16;
constexpr int KX_MAX_LAYERS = 256;
constexpr int KX_MAX_LTYPES = 48;
constexpr int KX_MAX_SHAPES = 260;

struct KX_LAYER_TBL {
    char* name;  // [2]
    int16 flags;
    int16 colour;    // [62]
    char* linetype;  // [6]
};

struct KX_LTYPE_TBL {
    char* name;
    int16 flags;
    char* description;     // [3]
    int16 alignment;       // [72]
    int16 dashCount;       // [73]
    double patternLength;  // [40]
    LL_LIST_HDR* dashes;   // [49] real numbers (81): + dash, - gap, 0 dot
};

struct KX_STYLE_TBL {
    char* name;
    int16 flags;
    double height;       // [40] fixed text height
    double widthFactor;  // [41]
    double obliquing;    // [50]
    int16 generation;    // [71]
    double lastHeight;   // [42]
    char* font;          // [3]
    char* bigFont;       // [4]
};

struct KX_VIEW_TBL {
    char* name;
    int16 flags;
    double height, width;      // [40], [41]
    KX_PNT_2D centre;          // [10, 20]
    KX_PNT_3D direction;       // [11, 21, 31]
    KX_PNT_3D target;          // [12, 22, 32]
    double lens, front, back;  // [42], [43], [44]
    double twist;              // [50]
    int16 viewMode;            // [71]
};

struct KX_UCS_TBL {
    char* name;
    int16 flags;
    KX_PNT_3D origin, xAxis, yAxis;  // [10..30], [11..31], [12..32]
};

// The drawing state a viewport carries after its DXF groups; the viewport set-up fills it.
struct KX_VPORT_STATE {
    KX_MATRIX_3D viewMatrix;
    KX_PNT_3D target, projectedTarget;
    KX_PNT_3D cornerA, cornerB;
    double xOffset, yOffset;
    double scale;
    double window[4];  // min x, min y, max x, max y
    double xScale, yScale;
    int32 left, top, right, bottom, width, height;  // device pixels, 32-bit
};

struct KX_VPORT_TBL {
    char* name;
    int16 flags;
    KX_PNT_2D lowerLeft;                            // [10, 20]
    KX_PNT_2D upperRight;                           // [11, 21]
    KX_PNT_2D centre;                               // [12, 22]
    KX_PNT_2D snapBase;                             // [13, 23]
    KX_PNT_2D snapSpacing;                          // [14, 24]
    KX_PNT_2D gridSpacing;                          // [15, 25]
    KX_PNT_3D direction;                            // [16, 26, 36]
    KX_PNT_3D target;                               // [17, 27, 37]
    double height, aspect, lens, front, back;       // [40] .. [44]
    double snapAngle, twist;                        // [50], [51]
    int16 status, id;                               // [68], [69]
    int16 viewMode, circleZoom, fastZoom, ucsIcon;  // [71] .. [74]
    int16 snapOn, gridOn, snapStyle, snapIsopair;   // [75] .. [78]
    KX_VPORT_STATE state;
};

struct KX_DIMSTYLE_TBL {
    char* name;
    int16 flags;
    char *dimpost, *dimapost, *dimblk, *dimblk1, *dimblk2;                          // [3] .. [7]
    double dimscale, dimasz, dimexo, dimdli, dimexe, dimrnd, dimdle, dimtp, dimtm;  // [40..48]
    double dimtxt, dimcen, dimtsz, dimaltf, dimlfac, dimtvp, dimtfac, dimgap;       // [140..147]
    int16 dimtol, dimlim, dimtih, dimtoh, dimse1, dimse2, dimtad, dimzin;           // [71..78]
    int16 dimalt, dimaltd, dimtofl, dimsah, dimtix, dimsoxd, dimclrd, dimclre, dimclrt;  // [170..]
};

struct KX_APPID_TBL {
    char* name;
    int16 flags;
};

// First item (data type 0) of a shape definition list.
struct KX_SHAPE_HDR {
    int16 number;
    void* unused;
    int16 values[3];
};

// The 128-byte header of a PCX picture file.
struct KX_PCX_HEADER {
    std::uint8_t manufacturer, version, encoding, bitsPerPixel;
    int16 xmin, ymin, xmax, ymax;
    int16 hres, vres;
    std::uint8_t colourMap[48];
    std::uint8_t reserved;
    std::uint8_t planes;
    int16 bytesPerLine;
    int16 paletteType;
    std::uint8_t filler[58];
};

constexpr int KX_PCX_ROWS = 800;

// The picture of an image entity.
struct KX_PCX_AREA {
    int16 values[2];
    int16 runs[3][8];
    std::uint8_t palette[768];
    std::uint8_t** rowTable;  // the rows below once a picture is loaded
    void* further;
    std::uint8_t* rows[KX_PCX_ROWS];
    int16 counts[5];  // the first is the row count
    KX_PCX_HEADER header;
};

// Makers: the record with its defaults, or null after KX_MEMERR.
KX_LAYER_TBL* KX_CREATE_LAYER_TBL();
KX_LTYPE_TBL* KX_CREATE_LTYPE_TBL();
KX_STYLE_TBL* KX_CREATE_STYLE_TBL();
KX_VIEW_TBL* KX_CREATE_VIEW_TBL();
KX_UCS_TBL* KX_CREATE_UCS_TBL();
KX_VPORT_TBL* KX_CREATE_VPORT_TBL();
KX_DIMSTYLE_TBL* KX_CREATE_DIMSTYLE_TBL();
KX_APPID_TBL* KX_CREATE_APPID_TBL();
KX_PCX_AREA* KX_CREATE_PCX_AREA();
// The data block of a shape item: 69 bytes for kind 0, the kept bytes of kinds 1..15, a
// KX_SHAPE_HDR for kind 16; null for any other kind.
void* KX_CREATE_SHAPE_TYPE(int16 kind);

void KX_SET_LAYER_TBL(const char* name, int16 flags, int16 colour, const char* linetype,
                      KX_LAYER_TBL* layer);
void KX_SET_LTYPE_TBL(const char* name, int16 flags, const char* description, int16 alignment,
                      int16 dashCount, double patternLength, LL_LIST_HDR* dashes,
                      KX_LTYPE_TBL* ltype);

// uflag KX_ADD, KX_MODIFY or KX_DELETE; index is a slot number. See the store's rules: adds
// answer the slot (layers, viewports) or the new count (linetypes), -1 when the array is full;
// modify and delete answer the index, or -1 (layers, linetypes) / 0 (viewports) when refused.
int16 KX_UPDATE_LAYER_TABLE(KX_DATA_AREA* area, int16 uflag, int16 index, KX_LAYER_TBL* layer);
// Gives the area's layer table a stamp no table had before (after any change of its slots).
void KX_NEW_LAYER_TABLE_STAMP(KX_DATA_AREA* area);
int16 KX_UPDATE_LTYPE_TABLE(KX_DATA_AREA* area, int16 uflag, int16 index, KX_LTYPE_TBL* ltype);
int16 KX_UPDATE_VPORT_TABLE(KX_DATA_AREA* area, int16 uflag, int16 index, KX_VPORT_TBL* vport);

// Frees every record of a table list with its strings and lists, then the header: 0, or 1.
int16 KX_PURGE_TABLES(LL_LIST_HDR* list);
// Frees one table record of the given list data type.
void KX_PURGE_TABLE_RECORD(int16 dataType, void* record);

// The built-in linetypes of a new drawing: "CONTINUOUS" then fourteen dash patterns.
void KX_LOAD_BUILTIN_LTYPES(KX_DATA_AREA* area);

// Shape files of 71-byte records: 0, or 1 when the file cannot be opened.
int16 KX_GET_SHAPE_TABLE(const char* path, LL_LIST_HDR* shapes[KX_MAX_SHAPES],
                         char* names[KX_MAX_SHAPES], int16 keepNames);
int16 KX_PURGE_SHAPE_TABLES(LL_LIST_HDR* shapes[KX_MAX_SHAPES], char* names[KX_MAX_SHAPES]);
void KX_PURGE_SHAPE(int16 dataType, LL_LIST_HDR* list);
void KX_PURGE_PCX_IMAGE(KX_PCX_AREA* area);

}  // namespace vek
