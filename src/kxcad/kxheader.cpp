// kxheader.cpp — the drawing header record and its variable table.
#include "kxcad/kxheader.h"

#include <cstring>
#include <initializer_list>

#include "kxcad/kxalloc.h"
#include "kxcad/kxutil.h"

namespace vek {

namespace {

// The variables in alphabetical order (searched by bisection).
const KX_HEADER_VAR kVariables[] = {
    {"ACADVER", KX_HEADER_VAR::kText, offsetof(KX_HEADER, ACADVER)},
    {"ANGBASE", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, ANGBASE)},
    {"ANGDIR", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, ANGDIR)},
    {"ATTDIA", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, ATTDIA)},
    {"ATTMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, ATTMODE)},
    {"ATTREQ", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, ATTREQ)},
    {"AUNITS", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, AUNITS)},
    {"AUPREC", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, AUPREC)},
    {"AXISMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, AXISMODE)},
    {"AXISUNIT", KX_HEADER_VAR::kPoint2, offsetof(KX_HEADER, AXISUNIT)},
    {"BLIPMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, BLIPMODE)},
    {"CECOLOR", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, CECOLOR)},
    {"CELTYPE", KX_HEADER_VAR::kText, offsetof(KX_HEADER, CELTYPE)},
    {"CHAMFERA", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, CHAMFERA)},
    {"CHAMFERB", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, CHAMFERB)},
    {"CLAYER", KX_HEADER_VAR::kText, offsetof(KX_HEADER, CLAYER)},
    {"COORDS", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, COORDS)},
    {"DIMALT", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMALT)},
    {"DIMALTD", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMALTD)},
    {"DIMALTF", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMALTF)},
    {"DIMAPOST", KX_HEADER_VAR::kText, offsetof(KX_HEADER, DIMAPOST)},
    {"DIMASO", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMASO)},
    {"DIMASZ", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMASZ)},
    {"DIMBLK", KX_HEADER_VAR::kText, offsetof(KX_HEADER, DIMBLK)},
    {"DIMBLK1", KX_HEADER_VAR::kText, offsetof(KX_HEADER, DIMBLK1)},
    {"DIMBLK2", KX_HEADER_VAR::kText, offsetof(KX_HEADER, DIMBLK2)},
    {"DIMCEN", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMCEN)},
    {"DIMCLRD", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMCLRD)},
    {"DIMCLRE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMCLRE)},
    {"DIMCLRT", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMCLRT)},
    {"DIMDLE", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMDLE)},
    {"DIMDLI", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMDLI)},
    {"DIMEXE", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMEXE)},
    {"DIMEXO", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMEXO)},
    {"DIMGAP", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMGAP)},
    {"DIMLFAC", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMLFAC)},
    {"DIMLIM", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMLIM)},
    {"DIMPOST", KX_HEADER_VAR::kText, offsetof(KX_HEADER, DIMPOST)},
    {"DIMRND", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMRND)},
    {"DIMSAH", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMSAH)},
    {"DIMSCALE", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMSCALE)},
    {"DIMSE1", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMSE1)},
    {"DIMSE2", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMSE2)},
    {"DIMSHO", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMSHO)},
    {"DIMSOXD", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMSOXD)},
    {"DIMSTYLE", KX_HEADER_VAR::kText, offsetof(KX_HEADER, DIMSTYLE)},
    {"DIMTAD", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMTAD)},
    {"DIMTFAC", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMTFAC)},
    {"DIMTIH", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMTIH)},
    {"DIMTIX", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMTIX)},
    {"DIMTM", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMTM)},
    {"DIMTOFL", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMTOFL)},
    {"DIMTOH", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMTOH)},
    {"DIMTOL", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMTOL)},
    {"DIMTP", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMTP)},
    {"DIMTSZ", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMTSZ)},
    {"DIMTVP", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMTVP)},
    {"DIMTXT", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, DIMTXT)},
    {"DIMZIN", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DIMZIN)},
    {"DRAGMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DRAGMODE)},
    {"DWGCODEPAGE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, DWGCODEPAGE)},
    {"ELEVATION", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, ELEVATION)},
    {"EXTMAX", KX_HEADER_VAR::kPoint3, offsetof(KX_HEADER, EXTMAX)},
    {"EXTMIN", KX_HEADER_VAR::kPoint3, offsetof(KX_HEADER, EXTMIN)},
    {"FASTZOOM", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, FASTZOOM)},
    {"FILLETRAD", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, FILLETRAD)},
    {"FILLMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, FILLMODE)},
    {"GRIDMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, GRIDMODE)},
    {"GRIDUNIT", KX_HEADER_VAR::kPoint2, offsetof(KX_HEADER, GRIDUNIT)},
    {"HANDLING", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, HANDLING)},
    {"HANDSEED", KX_HEADER_VAR::kText, offsetof(KX_HEADER, HANDSEED)},
    {"INSBASE", KX_HEADER_VAR::kPoint3, offsetof(KX_HEADER, INSBASE)},
    {"LIMCHECK", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, LIMCHECK)},
    {"LIMMAX", KX_HEADER_VAR::kPoint2, offsetof(KX_HEADER, LIMMAX)},
    {"LIMMIN", KX_HEADER_VAR::kPoint2, offsetof(KX_HEADER, LIMMIN)},
    {"LTSCALE", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, LTSCALE)},
    {"LUNITS", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, LUNITS)},
    {"LUPREC", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, LUPREC)},
    {"MAXACTVP", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, MAXACTVP)},
    {"MENU", KX_HEADER_VAR::kText, offsetof(KX_HEADER, MENU)},
    {"MIRRTEXT", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, MIRRTEXT)},
    {"ORTHOMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, ORTHOMODE)},
    {"OSMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, OSMODE)},
    {"PDMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, PDMODE)},
    {"PDSIZE", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, PDSIZE)},
    {"PELEVATION", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, PELEVATION)},
    {"PEXTMAX", KX_HEADER_VAR::kPoint3, offsetof(KX_HEADER, PEXTMAX)},
    {"PEXTMIN", KX_HEADER_VAR::kPoint3, offsetof(KX_HEADER, PEXTMIN)},
    {"PLIMCHECK", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, PLIMCHECK)},
    {"PLIMMAX", KX_HEADER_VAR::kPoint2, offsetof(KX_HEADER, PLIMMAX)},
    {"PLIMMIN", KX_HEADER_VAR::kPoint2, offsetof(KX_HEADER, PLIMMIN)},
    {"PLINEGEN", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, PLINEGEN)},
    {"PLINEWID", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, PLINEWID)},
    {"PSLTSCALE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, PSLTSCALE)},
    {"PUCSNAME", KX_HEADER_VAR::kText, offsetof(KX_HEADER, PUCSNAME)},
    {"PUCSORG", KX_HEADER_VAR::kPoint3, offsetof(KX_HEADER, PUCSORG)},
    {"PUCSXDIR", KX_HEADER_VAR::kPoint3, offsetof(KX_HEADER, PUCSXDIR)},
    {"PUCSYDIR", KX_HEADER_VAR::kPoint3, offsetof(KX_HEADER, PUCSYDIR)},
    {"QTEXTMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, QTEXTMODE)},
    {"REGENMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, REGENMODE)},
    {"SHADEDGE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SHADEDGE)},
    {"SHADEDIF", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SHADEDIF)},
    {"SKETCHINC", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, SKETCHINC)},
    {"SKPOLY", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SKPOLY)},
    {"SNAPANG", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, SNAPANG)},
    {"SNAPBASE", KX_HEADER_VAR::kPoint2, offsetof(KX_HEADER, SNAPBASE)},
    {"SNAPISOPAIR", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SNAPISOPAIR)},
    {"SNAPMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SNAPMODE)},
    {"SNAPSTYLE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SNAPSTYLE)},
    {"SNAPUNIT", KX_HEADER_VAR::kPoint2, offsetof(KX_HEADER, SNAPUNIT)},
    {"SPLFRAME", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SPLFRAME)},
    {"SPLINESEGS", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SPLINESEGS)},
    {"SPLINETYPE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SPLINETYPE)},
    {"SURFTAB1", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SURFTAB1)},
    {"SURFTAB2", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SURFTAB2)},
    {"SURFTYPE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SURFTYPE)},
    {"SURFU", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SURFU)},
    {"SURFV", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, SURFV)},
    {"TDCREATE", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, TDCREATE)},
    {"TDINDWG", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, TDINDWG)},
    {"TDUPDATE", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, TDUPDATE)},
    {"TDUSRTIMER", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, TDUSRTIMER)},
    {"TEXTSIZE", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, TEXTSIZE)},
    {"TEXTSTYLE", KX_HEADER_VAR::kText, offsetof(KX_HEADER, TEXTSTYLE)},
    {"THICKNESS", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, THICKNESS)},
    {"TILEMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, TILEMODE)},
    {"TRACEWID", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, TRACEWID)},
    {"UCSNAME", KX_HEADER_VAR::kText, offsetof(KX_HEADER, UCSNAME)},
    {"UCSORG", KX_HEADER_VAR::kPoint3, offsetof(KX_HEADER, UCSORG)},
    {"UCSXDIR", KX_HEADER_VAR::kPoint3, offsetof(KX_HEADER, UCSXDIR)},
    {"UCSYDIR", KX_HEADER_VAR::kPoint3, offsetof(KX_HEADER, UCSYDIR)},
    {"UNITMODE", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, UNITMODE)},
    {"USERI1", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, USERI1)},
    {"USERI2", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, USERI2)},
    {"USERI3", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, USERI3)},
    {"USERI4", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, USERI4)},
    {"USERI5", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, USERI5)},
    {"USERR1", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, USERR1)},
    {"USERR2", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, USERR2)},
    {"USERR3", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, USERR3)},
    {"USERR4", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, USERR4)},
    {"USERR5", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, USERR5)},
    {"USRTIMER", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, USRTIMER)},
    {"VIEWCTR", KX_HEADER_VAR::kPoint2, offsetof(KX_HEADER, VIEWCTR)},
    {"VIEWDIR", KX_HEADER_VAR::kPoint3, offsetof(KX_HEADER, VIEWDIR)},
    {"VIEWSIZE", KX_HEADER_VAR::kReal, offsetof(KX_HEADER, VIEWSIZE)},
    {"VISRETAIN", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, VISRETAIN)},
    {"WORLDVIEW", KX_HEADER_VAR::kInteger, offsetof(KX_HEADER, WORLDVIEW)},
};

}  // namespace

// Bisects kVariables, so the rows must stay in strcmp order: byte by byte, with a shorter name
// before its extensions, as in DIMBLK, DIMBLK1, DIMBLK2. A row added out of place can hide itself
// and its neighbours from the search. The match is exact and case-sensitive, and a name still
// carrying its "$" is not found.
const KX_HEADER_VAR* KX_FIND_HEADER_VAR(const char* name) {
    // Answered here because strcmp must not be given a null pointer; the caller sees the same
    // result as for an unknown name.
    if (name == nullptr) return nullptr;
    // The candidates are the half-open range [lo, hi), and hi starts one past the last row. The
    // count comes from the array itself, so a new variable needs no second change here.
    std::size_t lo = 0, hi = sizeof(kVariables) / sizeof(kVariables[0]);
    // Ends when the range is empty. With 148 rows, MENU at index 79 is reached by probing 74
    // (LIMMIN), 111 (SPLINESEGS), 93 (PSLTSCALE), 84 (PDSIZE) and then 79; no name takes more than
    // eight probes.
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const int c = std::strcmp(name, kVariables[mid].name);
        // The pointer leads into the static constant table, so it stays valid for the whole run
        // and must not be freed.
        if (c == 0) return &kVariables[mid];
        // The probed row is dropped on either side: hi is exclusive, so mid itself will do, while
        // lo is inclusive and needs mid + 1. With lo = mid a range of one row would never shrink
        // and the loop would not end.
        if (c < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return nullptr;
}

// Builds a header holding the defaults of a new drawing; a reader can then overwrite just the
// variables it finds. Fields without an assignment below keep what kxstr::Make put there. Among
// them are strings such as ACADVER and DIMBLK, which KX_PURGE_HEADER later hands to Free, so this
// depends on Make delivering them as null.
KX_HEADER* KX_CREATE_HEADER() {
    auto* h = kxstr::Make<KX_HEADER>("kx_create_header");
    // Nothing has been allocated besides the record at this point, so there is nothing to release
    // before leaving.
    if (h == nullptr) return nullptr;
    h->ATTMODE = 1;
    h->ATTREQ = 1;
    h->BLIPMODE = 1;
    // 256 is the DXF colour number for BYLAYER, so new entities take both their colour and,
    // through CELTYPE below, their linetype from their layer.
    h->CECOLOR = 256;
    // String defaults are heap copies, never bare literals, because KX_PURGE_HEADER frees each
    // string field and a reader may replace it.
    h->CELTYPE = kxstr::Copy("BYLAYER");
    // Layer "0" is the one that exists in every DXF drawing, so the current layer is valid even
    // before a layer table has been read.
    h->CLAYER = kxstr::Copy("0");
    h->COORDS = 1;
    h->DIMALTD = 2;
    // Millimetres per inch: a length of 2 gets the alternate dimension text 50.8, shown with the
    // two decimals of DIMALTD.
    h->DIMALTF = 25.4;
    h->DIMASO = 1;
    // The dimension sizes here, from arrow length to text height, are in drawing units for a plot
    // at 1:1. DIMSCALE multiplies them, and its default of 1 leaves them as written; a DIMSCALE of
    // 10 would turn 0.18 into 1.8.
    h->DIMASZ = 0.18;
    h->DIMCEN = 0.09;
    h->DIMDLI = 0.38;
    h->DIMEXE = 0.18;
    h->DIMEXO = 0.0625;
    h->DIMGAP = 0.09;
    // A factor on measured lengths, not on sizes. It has to be 1 and not 0 by default, otherwise
    // each measured length would come out as zero.
    h->DIMLFAC = 1;
    h->DIMSCALE = 1;
    h->DIMSHO = 1;
    h->DIMSTYLE = kxstr::Copy("*UNNAMED");
    h->DIMTFAC = 1;
    h->DIMTIH = 1;
    h->DIMTOH = 1;
    h->DIMTXT = 0.18;
    h->DRAGMODE = 2;
    // The extents start inside out, with the maximum far below the minimum, which marks a drawing
    // without content. Growing them by min and max then needs no special first case: a first point
    // (3, 4, 0) becomes both corners at once. Starting from zero would wrongly keep the origin
    // inside the box.
    h->EXTMAX = {-1e20, -1e20, -1e20};
    h->EXTMIN = {1e20, 1e20, 1e20};
    h->FILLMODE = 1;
    // Only the upper right corner is assigned; together with a lower left corner at the origin it
    // gives a sheet 12 wide and 9 high.
    h->LIMMAX = {12, 9};
    // A multiplier for linetype patterns, so the neutral value is 1; zero would shrink each dash
    // to nothing.
    h->LTSCALE = 1;
    // Linear unit format 2 is decimal, and LUPREC below gives it four places, so 1.5 is displayed
    // as 1.5000.
    h->LUNITS = 2;
    h->LUPREC = 4;
    h->MAXACTVP = 16;
    h->MENU = kxstr::Copy("acad");
    h->MIRRTEXT = 1;
    // Paper space keeps its own extents and limits, set up in the same way as those of model space
    // above, with the same inverted start.
    h->PEXTMAX = {-1e20, -1e20, -1e20};
    h->PEXTMIN = {1e20, 1e20, 1e20};
    h->PLIMMAX = {12, 9};
    h->PSLTSCALE = 1;
    // The paper space axes must be two perpendicular unit vectors. Their cross product gives the
    // third axis, here (0, 0, 1), and zero vectors would define no plane at all.
    h->PUCSXDIR = {1, 0, 0};
    h->PUCSYDIR = {0, 1, 0};
    h->REGENMODE = 1;
    h->SHADEDGE = 1;
    h->SHADEDIF = 70;
    h->SKETCHINC = 0.1;
    h->SPLINESEGS = 8;
    // Type 6 is the cubic B-spline in DXF, 5 being the quadratic one; SURFTYPE below uses the same
    // code for surfaces.
    h->SPLINETYPE = 6;
    h->SURFTAB1 = 6;
    h->SURFTAB2 = 6;
    h->SURFTYPE = 6;
    h->SURFU = 6;
    h->SURFV = 6;
    h->TEXTSIZE = 0.2;
    h->TEXTSTYLE = kxstr::Copy("STANDARD");
    // 1 makes model space the current space; the paper space values above are then only kept
    // ready.
    h->TILEMODE = 1;
    h->TRACEWID = 0.05;
    // As for the paper space axes, the model space pair starts as the world X and Y directions, so
    // user and world coordinates agree as long as UCSORG is the origin.
    h->UCSXDIR = {1, 0, 0};
    h->UCSYDIR = {0, 1, 0};
    h->USRTIMER = 1;
    h->WORLDVIEW = 1;
    return h;
}

// Releases the strings first and then the record that holds them. The pointer is passed by value,
// so the caller's copy dangles afterwards and must be dropped; a second call with it would free
// everything twice.
int16 KX_PURGE_HEADER(KX_HEADER* h) {
    // A null header counts as already purged, so cleanup code can call this without a check of its
    // own.
    if (h == nullptr) return 0;
    // The list has to name each char* field, the same fourteen that kVariables marks as kText; a
    // string field added to the struct but not here would leak. Fields may be null and are passed
    // on unchecked, so this relies on kxalloc::Free accepting null.
    for (char* s :
         {h->ACADVER, h->CELTYPE, h->CLAYER, h->DIMAPOST, h->DIMBLK, h->DIMBLK1, h->DIMBLK2,
          h->DIMPOST, h->DIMSTYLE, h->HANDSEED, h->MENU, h->PUCSNAME, h->TEXTSTYLE, h->UCSNAME})
        kxalloc::Free(s);
    // Must come after the loop, since the string pointers are read out of this record.
    kxalloc::Free(h);
    return 0;
}

}  // namespace vek
