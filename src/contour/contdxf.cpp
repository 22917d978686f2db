/*
 * Saves the entities of one layer as a DXF text file that replaces an older one only when
 * complete. WriteContourDXF walks the drawing's entity list, OnLayer picks the entities, and
 * WriteEntity sends each through Writer as pairs of group code and value. The text goes to a
 * temporary file that is closed and checked before it is renamed to the final name. The walks use
 * a current position stored in the lists themselves, so no other code may step through the same
 * list meanwhile.
 */
#include "contour/contdxf.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/filewrite.h"

namespace vek {

namespace {

// The shortest text that reads back as the same double: six significant
// digits would move x = 2,012,345.5 ft by 4.5 ft.
std::string Number(double v) {
    // The shortest form of a double takes at most 24 characters, so 64 are ample. to_chars adds no
    // terminating zero, hence the string is built up to r.ptr; it also ignores the locale, so the
    // decimal sign stays a point.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// Each group is two lines, the code and then its value, both ended by CR LF. The stream is only
// referred to and must outlive the writer.
class Writer {
public:
    explicit Writer(std::ofstream& out) : out_(out) {}
    void Group(const char* code, const std::string& value) {
        out_ << code << "\r\n" << value << "\r\n";
    }
    void Group(const char* code, double value) { Group(code, Number(value)); }
    void Point(const KX_PNT_3D& p, bool withZ) {
        Group(" 10", p.x);
        Group(" 20", p.y);
        if (withZ) Group(" 30", p.z);
    }

private:
    std::ofstream& out_;
};

// The layer name must match exactly, case included; an entity without a layer name is left out.
bool OnLayer(const KX_ENTITY* entity, const char* layer) {
    return entity && entity->layer && layer && std::strcmp(entity->layer, layer) == 0;
}

void WriteEntity(Writer& w, const KX_ENTITY* entity, const char* layer) {
    const void* data = KX_GET_ENTITY_DATA(entity);
    if (!data) return;
    switch (KX_GET_ENTITY_TYPE(entity)) {
        case KX_POLYLINE: {
            const auto* polyline = static_cast<const KX_POLYLINE_ENT*>(data);
            w.Group("  0", "POLYLINE");
            w.Group("  8", layer);
            w.Group(" 66", "1");
            LL_LIST_HDR* vertices = polyline->vertices;
            // The do loop handles an entry before it tests for the next, so an empty list has to
            // be kept out here.
            if (vertices && LL_GET_LIST_COUNT(vertices) > 0) {
                LL_SET_LIST_CURRPNTR(vertices, 0);
                do {
                    const auto* v = static_cast<const KX_ENTITY*>(LL_GET_LIST_DATA(vertices));
                    const auto* vd =
                        v ? static_cast<const KX_VERTEX_ENT*>(KX_GET_ENTITY_DATA(v)) : nullptr;
                    // In a do loop, continue jumps to the condition, which steps the list on; a
                    // vertex without data is skipped and the walk still moves forward.
                    if (!vd) continue;
                    w.Group("  0", "VERTEX");
                    w.Group("  8", layer);
                    w.Point(vd->point, true);
                } while (LL_SET_LIST_CURRPNTR(vertices, 2) == 2);
            }
            // Written even for a polyline without vertices, because SEQEND closes the vertex
            // sequence opened by the 66 group.
            w.Group("  0", "SEQEND");
            break;
        }
        case KX_TEXT: {
            const auto* text = static_cast<const KX_TEXT_ENT*>(data);
            w.Group("  0", "TEXT");
            w.Group("  8", layer);
            w.Point(text->insertion, false);
            w.Group(" 40", text->height);
            w.Group("  1", text->text ? text->text : "");
            w.Group(" 72", std::to_string(text->hJustify));
            w.Group(" 11", text->alignment.x);
            w.Group(" 21", text->alignment.y);
            break;
        }
        case KX_POINT: {
            const auto* point = static_cast<const KX_PNT_ENT*>(data);
            w.Group("  0", "POINT");
            w.Group("  8", layer);
            w.Point(point->point, true);
            break;
        }
        default:
            break;
    }
}

}  // namespace

bool WriteContourDXF(const KX_DATA_AREA* data, const char* layer, const std::string& fileName,
                     std::string* writeError) {
    namespace fs = std::filesystem;
    // Lies in the same directory as the target, so the final rename has no other file system to
    // cross: "a.slc" is first written as "a.slc.part".
    const std::string temporary = fileName + ".part";
    auto fail = [&](const std::string& cause) {
        if (writeError) *writeError = cause;
        return false;
    };
    {
        // Binary mode keeps the explicit CR LF pairs as written. The enclosing block ends the
        // stream's life before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return fail(WriteErrorName(errno));
        Writer w(out);
        LL_LIST_HDR* entities = data ? data->entities : nullptr;
        if (entities) {
            w.Group("  0", "SECTION");
            w.Group("  2", "ENTITIES");
            if (LL_GET_LIST_COUNT(entities) > 0) {
                LL_SET_LIST_CURRPNTR(entities, 0);
                do {
                    const auto* e = static_cast<const KX_ENTITY*>(LL_GET_LIST_DATA(entities));
                    if (OnLayer(e, layer)) WriteEntity(w, e, layer);
                } while (LL_SET_LIST_CURRPNTR(entities, 2) == 2);
            }
            w.Group("  0", "ENDSEC");
            w.Group("  0", "EOF");
        }
        // Buffered text may fail to reach the disk as late as the close, so the file counts as
        // written only after this check.
        if (const std::string error = CloseWrittenFile(out); !error.empty()) {
            std::error_code ec;
            fs::remove(temporary, ec);
            return fail(error);
        }
    }
    std::error_code ec;
    fs::rename(temporary, fileName, ec);
    if (ec) {
        // The cause is copied first, because the removal below reuses ec and would overwrite it.
        const std::string cause = ec.message();
        fs::remove(temporary, ec);
        return fail(cause);
    }
    return true;
}

}  // namespace vek
