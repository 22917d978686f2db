// kxdxf.h — the DXF reader: file access and group reading, the HEADER and TABLES sections, the
// entity readers and the ENTITIES and BLOCKS sections.
//
// A DXF file is outside input. Whatever it holds, reading it never writes outside a buffer,
// never loops for ever and keeps what was read before a fault; unknown groups are passed over.
// The section readers rewind the stream and find their own section, so sections may be read in
// any order. Readers hand the pending group (code and a 256-byte value buffer) from call to
// call; a negative code means that no group is pending.
#pragma once
#include <cstdio>

#include "kxcad/kxentity.h"
#include "kxcad/kxutil.h"

namespace vek {

constexpr int KX_DXF_VALUE_SIZE = 256;  // a value holds at most 255 characters

// ---- file access and groups ----------------------------------------------------------------

// Mode 0 "rt" (the program's), 1 "wt", 2 "at", 3 "r+t", 4 "w+t", 5 "a+t"; null after NOFILE.
std::FILE* KX_DXF_OPEN(const char* path, int16 mode);
int16 KX_DXF_BOF(std::FILE* stream);  // 0 when rewound
// 0 for a whole group, 1 when the file ended first. A line longer than the buffer is read to
// its end and its value keeps the first 255 characters.
int16 KX_DXFI_READ_GRPVAL(std::FILE* stream, int16* code, char* value);
// 0 found (the next group read is the section's first), 1 bad stream, 2 not found. A section
// starts only at a group 0 "SECTION" followed by a group 2 naming it.
int16 KX_DXFI_FIND_HEADER_SECTION(std::FILE* stream, int16 continueFlag);
int16 KX_DXFI_FIND_TABLE_SECTION(std::FILE* stream, int16 continueFlag);
int16 KX_DXFI_FIND_BLOCKS_SECTION(std::FILE* stream, int16 continueFlag);
int16 KX_DXFI_FIND_ENTITY_SECTION(std::FILE* stream, int16 continueFlag);

// Value conversions shared by the readers.
int16 KX_DXF_INT(const char* value);    // clamped to the 16-bit range
double KX_DXF_REAL(const char* value);  // 0.0 when nothing converts

// ---- HEADER and TABLES ---------------------------------------------------------------------

int16 KX_DXFI_READ_HEADER_SECTION(std::FILE* stream, KX_HEADER* header);  // 0 read, 1 not
int16 KX_DXFI_GET_HEADER(std::FILE* stream, KX_HEADER* header);           // variables handed on
// The number of value groups of the variable at the pending position (0: none starts here).
int16 KX_DXFI_GETNXT_HEADER_VAR(std::FILE* stream, char* name, char* text, int16* integer,
                                double reals[3], int16* kind, int16* code);
int16 KX_DXFI_READ_TABLES_SECTION(std::FILE* stream, KX_DATA_AREA* area);
int16 KX_DXFI_LOAD_TABLES(std::FILE* stream, LL_LIST_HDR* list, int16 kind);
int16 KX_DXFI_GET_VPORT_TBL(std::FILE* stream, LL_LIST_HDR* list);
int16 KX_DXFI_GET_LTYPE_TBL(std::FILE* stream, LL_LIST_HDR* list);
int16 KX_DXFI_GET_LAYER_TBL(std::FILE* stream, LL_LIST_HDR* list);
int16 KX_DXFI_GET_STYLE_TBL(std::FILE* stream, LL_LIST_HDR* list);
int16 KX_DXFI_GET_VIEW_TBL(std::FILE* stream, LL_LIST_HDR* list);
int16 KX_DXFI_GET_UCS_TBL(std::FILE* stream, LL_LIST_HDR* list);
int16 KX_DXFI_GET_APPID_TBL(std::FILE* stream, LL_LIST_HDR* list);
int16 KX_DXFI_GET_DIMSTYLE_TBL(std::FILE* stream, LL_LIST_HDR* list);

// ---- entities ------------------------------------------------------------------------------

// The type code of the entity read into the caller's record; 0 when the pending group starts
// no entity (one group consumed); -1 null stream; -2 end of file before a group was pending;
// -3 the file ended before the entity was complete.
int16 KX_DXFI_GETNXT_ENTITY(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
// Stores a common group (5, 6, 8, 38, 39, 62, 210, 220, 230) into the record.
void KX_DXFI_GET_B_GROUPS(KX_ENTITY* entity, int16 code, const char* value);
// The readers: 0 with the next entity's group 0 pending; -1 null record; -2 end of file.
int16 KX_DXFI_GET_LINE(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_POINT(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_CIRCLE(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_ARC(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_TRACE(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_SOLID(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_TEXT(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_SHAPE(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_INSERT(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_ATTDEF(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_ATTRIB(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_POLYLINE(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
// The lightweight polyline of later drawings, read as the POLYLINE it is (type 13): its corners
// become VERTEX children at its elevation, with their widths (the constant width where a corner
// gives none) and bulges; flag 1 closes it.
int16 KX_DXFI_GET_LWPOLYLINE(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_VERTEX(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_3DLINE(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_3DFACE(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_DIM(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);
int16 KX_DXFI_GET_VIEWPORT(std::FILE* stream, KX_ENTITY* entity, int16* code, char* value);

// ---- ENTITIES and BLOCKS -------------------------------------------------------------------

// 0. Counts the entities of kinds it does not know in the area's unknownEntities.
int16 KX_DXFI_READ_ENTITIES_SECTION(std::FILE* stream, KX_DATA_AREA* area);
// Widens the area's read extents by the entity, as the ENTITIES reader does for each entity.
void KX_DXFI_GROW_EXTENTS(KX_DATA_AREA* area, const KX_ENTITY* entity);
// 0 a block was loaded; 1 none (or the file ended, or a bad stream); 2 no BLOCKS section.
int16 KX_DXFI_READ_BLOCKS_SECTION(std::FILE* stream, KX_DATA_AREA* area);
// From the current position: every block, or (with a name) the first block one of whose code-2
// groups begins with the name. 0 when a block was loaded, else 1.
int16 KX_DXFI_LOAD_BLOCKS(std::FILE* stream, LL_LIST_HDR* list, const char* name);

}  // namespace vek
