// kxheader.h — the drawing header: one typed field per DXF header variable, with defaults.
#pragma once
#include <cstddef>

#include "kxcad/kxrecord.h"

namespace vek {

// Fields are named after their variables, in the DXF format's alphabetical order; strings are
// heap character arrays owned by the header, or null.
struct KX_HEADER {
    // Each field here has one row in kVariables, which records its position with offsetof. Fields
    // may therefore move, but renaming, removing or retyping one means changing its row as well.
    // The struct must also stay a plain standard-layout type for offsetof to hold.
    char* ACADVER;
    double ANGBASE;
    int16 ANGDIR;
    int16 ATTDIA;
    int16 ATTMODE;
    int16 ATTREQ;
    int16 AUNITS;
    int16 AUPREC;
    int16 AXISMODE;
    KX_PNT_2D AXISUNIT;
    int16 BLIPMODE;
    // A colour number, not an index into a table of this library; the default 256 lies outside a
    // byte, hence a wider type is needed.
    int16 CECOLOR;
    char* CELTYPE;
    double CHAMFERA;
    double CHAMFERB;
    char* CLAYER;
    int16 COORDS;
    int16 DIMALT;
    int16 DIMALTD;
    double DIMALTF;
    char* DIMAPOST;
    int16 DIMASO;
    double DIMASZ;
    char* DIMBLK;
    char* DIMBLK1;
    char* DIMBLK2;
    double DIMCEN;
    int16 DIMCLRD;
    int16 DIMCLRE;
    int16 DIMCLRT;
    double DIMDLE;
    double DIMDLI;
    double DIMEXE;
    double DIMEXO;
    double DIMGAP;
    double DIMLFAC;
    int16 DIMLIM;
    char* DIMPOST;
    double DIMRND;
    int16 DIMSAH;
    double DIMSCALE;
    int16 DIMSE1;
    int16 DIMSE2;
    int16 DIMSHO;
    int16 DIMSOXD;
    char* DIMSTYLE;
    int16 DIMTAD;
    double DIMTFAC;
    int16 DIMTIH;
    int16 DIMTIX;
    double DIMTM;
    int16 DIMTOFL;
    int16 DIMTOH;
    int16 DIMTOL;
    double DIMTP;
    double DIMTSZ;
    double DIMTVP;
    double DIMTXT;
    int16 DIMZIN;
    int16 DRAGMODE;
    int16 DWGCODEPAGE;
    double ELEVATION;
    // Before any geometry is counted this lies below EXTMIN (-1e20 against 1e20), so compare the
    // two before computing a size from them.
    KX_PNT_3D EXTMAX;
    KX_PNT_3D EXTMIN;
    int16 FASTZOOM;
    double FILLETRAD;
    int16 FILLMODE;
    int16 GRIDMODE;
    KX_PNT_2D GRIDUNIT;
    int16 HANDLING;
    char* HANDSEED;
    KX_PNT_3D INSBASE;
    int16 LIMCHECK;
    KX_PNT_2D LIMMAX;
    KX_PNT_2D LIMMIN;
    double LTSCALE;
    int16 LUNITS;
    int16 LUPREC;
    int16 MAXACTVP;
    char* MENU;
    int16 MIRRTEXT;
    int16 ORTHOMODE;
    int16 OSMODE;
    int16 PDMODE;
    double PDSIZE;
    double PELEVATION;
    KX_PNT_3D PEXTMAX;
    KX_PNT_3D PEXTMIN;
    int16 PLIMCHECK;
    KX_PNT_2D PLIMMAX;
    KX_PNT_2D PLIMMIN;
    int16 PLINEGEN;
    double PLINEWID;
    int16 PSLTSCALE;
    char* PUCSNAME;
    KX_PNT_3D PUCSORG;
    KX_PNT_3D PUCSXDIR;
    KX_PNT_3D PUCSYDIR;
    int16 QTEXTMODE;
    int16 REGENMODE;
    int16 SHADEDGE;
    int16 SHADEDIF;
    double SKETCHINC;
    int16 SKPOLY;
    double SNAPANG;
    KX_PNT_2D SNAPBASE;
    int16 SNAPISOPAIR;
    int16 SNAPMODE;
    int16 SNAPSTYLE;
    KX_PNT_2D SNAPUNIT;
    int16 SPLFRAME;
    int16 SPLINESEGS;
    int16 SPLINETYPE;
    int16 SURFTAB1;
    int16 SURFTAB2;
    int16 SURFTYPE;
    int16 SURFU;
    int16 SURFV;
    // DXF times are Julian dates counted in days, with the time of day as the fraction: 0.25 is
    // six hours.
    double TDCREATE;
    double TDINDWG;
    double TDUPDATE;
    double TDUSRTIMER;
    double TEXTSIZE;
    char* TEXTSTYLE;
    double THICKNESS;
    int16 TILEMODE;
    double TRACEWID;
    char* UCSNAME;
    KX_PNT_3D UCSORG;
    KX_PNT_3D UCSXDIR;
    KX_PNT_3D UCSYDIR;
    int16 UNITMODE;
    int16 USERI1;
    int16 USERI2;
    int16 USERI3;
    int16 USERI4;
    int16 USERI5;
    double USERR1;
    double USERR2;
    double USERR3;
    double USERR4;
    double USERR5;
    int16 USRTIMER;
    KX_PNT_2D VIEWCTR;
    KX_PNT_3D VIEWDIR;
    double VIEWSIZE;
    int16 VISRETAIN;
    int16 WORLDVIEW;
};

// The caller owns the result and gives it back through KX_PURGE_HEADER.
KX_HEADER* KX_CREATE_HEADER();             // null after KX_MEMERR("kx_create_header")
// A string stored in a field must come from the allocator behind kxalloc::Free, and the string it
// replaces must be freed first.
int16 KX_PURGE_HEADER(KX_HEADER* header);  // frees its strings and the record; 0

// The header variables by name, for the DXF header reader.
struct KX_HEADER_VAR {
    // The kind fixes the C++ type at the offset: char*, int16, double, KX_PNT_2D and KX_PNT_3D in
    // this order. Writing through another type would overrun or corrupt neighbouring fields.
    enum Kind { kText, kInteger, kReal, kPoint2, kPoint3 };
    const char* name;  // without the leading "$"
    Kind kind;
    // In bytes from the start of KX_HEADER, so it is added to a char pointer to the record before
    // casting to the type of the kind.
    std::size_t offset;
};
const KX_HEADER_VAR* KX_FIND_HEADER_VAR(const char* name);  // null for an unknown name

}  // namespace vek
