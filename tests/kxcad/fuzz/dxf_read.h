// dxf_read.h — reads bytes as a DXF file through every section reader; shared by the fuzz
// target and the regression test that replays its corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "kxcad/kxdxf.h"

namespace vek::fuzz {

inline void ReadDxfBytes(const std::uint8_t* data, std::size_t size) {
    // fmemopen refuses a zero-length buffer; an empty file is one byte that is no group.
    static const std::uint8_t empty = '\n';
    std::FILE* f =
        fmemopen(const_cast<std::uint8_t*>(size > 0 ? data : &empty), size > 0 ? size : 1, "r");
    if (f == nullptr) return;
    KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
    if (area != nullptr) {
        KX_DXFI_READ_HEADER_SECTION(f, area->header);
        KX_DXFI_READ_TABLES_SECTION(f, area);
        KX_DXFI_READ_ENTITIES_SECTION(f, area);
        KX_DXFI_READ_BLOCKS_SECTION(f, area);
        // A named block load walks the section twice.
        if (KX_DXFI_FIND_BLOCKS_SECTION(f, 0) == 0) KX_DXFI_LOAD_BLOCKS(f, area->blocks, "A");
        KX_PURGE_DATA_AREA(area);
    }
    std::fclose(f);
}

}  // namespace vek::fuzz
