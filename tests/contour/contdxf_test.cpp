// A contour set written from the layer: its layout line by line, and numbers
// that keep their digits.
#include "contour/contdxf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "kxcad/kxdxf.h"
#include "kxcad/kxutil.h"
#include "support/tempdir.h"

#include "support/fulldisk.h"

namespace vek {
namespace {

// Small drawings are built in memory, one layer of them is written through WriteContourDXF, and
// the result is checked on disk. Entity() wraps type-specific data in an entity and appends it to
// the drawing, and AddPoint() builds on it. The first test compares the whole file text, the
// second passes the file through the library's reader and compares numbers, and the third covers a
// layer with no entities and writes that must fail. A drawing is purged only after the write that
// uses it, and the failure cases also check that an earlier file keeps its content.
KX_ENTITY* Entity(KX_DATA_AREA* area, int16 type, const char* layer, void* data) {
    KX_ENTITY* e = KX_CREATE_ENTITY();
    KX_SET_ENTITY(type, nullptr, layer, "BYLAYER", 0, 0, 256, 0, 0, 0, 1, nullptr, nullptr, data,
                  e);
    KX_UPDATE_ENTITY_LIST(area, KX_ADD, 0, e);
    return e;
}

void AddPoint(KX_DATA_AREA* area, const char* layer, double x, double y, double z) {
    KX_PNT_ENT* p = KX_CREATE_PNT_ENT();
    KX_SET_PNT_ENT(x, y, z, 0, p);
    Entity(area, KX_POINT, layer, p);
}

// Binary mode keeps each CR LF pair as written, so a wrong line end shows in the comparison. A
// file that cannot be opened reads as an empty string.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The last line gets its CR LF too, so an expected file must end with a line break after "EOF".
std::string Lines(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\r\n";
    return s;
}

TEST(ContourDXF, LayerEntitiesInTheirLayout) {
    KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
    ASSERT_NE(area, nullptr);
    AddPoint(area, "Roadways", 1, 2, 3);  // other layers are never written
    KX_POLYLINE_ENT* line = KX_CREATE_POLYLINE_ENT();
    line->vertices = LL_CREATE_LIST();
    // Vertices are entities of their own, held in the polyline's list and not in the drawing's.
    // Adding at the tail keeps them in the order x = 0, 10, 20, which the expected text repeats.
    for (int i = 0; i < 3; ++i) {
        KX_VERTEX_ENT* v = KX_CREATE_VERTEX_ENT();
        v->point = {10.0 * i, 5, 65};
        KX_ENTITY* ve = KX_CREATE_ENTITY();
        KX_SET_ENTITY(KX_VERTEX, nullptr, kContourLayer, "BYLAYER", 0, 0, 256, 0, 0, 0, 1, nullptr,
                      nullptr, v, ve);
        LL_ADD_LIST_ITEM(line->vertices, LL_TAIL, ve, KX_VERTEX);
    }
    Entity(area, KX_POLYLINE, kContourLayer, line);
    KX_TEXT_ENT* label = KX_CREATE_TEXT_ENT();
    const KX_PNT_3D at{1, 2, 0}, align{3, 4, 0};
    KX_SET_TEXT_ENT(&at, 2.5, "65", 0, 1, 0, nullptr, 0, 1, 0, &align, label);
    Entity(area, KX_TEXT, kContourLayer, label);
    // 0.1 has no exact binary form, so this also checks that it is written as "0.1" and not with a
    // tail of stray digits.
    AddPoint(area, kContourLayer, 2012345.5, 0.1, 57.25);

    test::TempDir dir;
    const auto file = dir / "set.slc";
    ASSERT_TRUE(WriteContourDXF(area, kContourLayer, file.string()));
    // Entities are expected in the order they were added to the drawing, whatever their type.
    EXPECT_EQ(Read(file),
              Lines({"  0", "SECTION", "  2", "ENTITIES", "  0", "POLYLINE", "  8", "Contr DXF",
                     " 66", "1", "  0", "VERTEX", "  8", "Contr DXF", " 10", "0", " 20", "5", " 30",
                     "65", "  0", "VERTEX", "  8", "Contr DXF", " 10", "10", " 20", "5", " 30",
                     "65", "  0", "VERTEX", "  8", "Contr DXF", " 10", "20", " 20", "5", " 30",
                     "65", "  0", "SEQEND", "  0", "TEXT", "  8", "Contr DXF", " 10", "1", " 20",
                     "2", " 40", "2.5", "  1", "65", " 72", "1", " 11", "3", " 21", "4",
                     // Six significant digits would write 2.01235e+06: 4.5 ft away.
                     "  0", "POINT", "  8", "Contr DXF", " 10", "2012345.5", " 20", "0.1", " 30",
                     "57.25", "  0", "ENDSEC", "  0", "EOF"}));
    KX_PURGE_DATA_AREA(area);
}

// The drawing library's reader takes a written set back: the same entities
// with the same numbers.
TEST(ContourDXF, ReadsBackThroughTheDrawingLibrary) {
    KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
    AddPoint(area, kContourLayer, 2012345.5, 0.1, 57.25);
    KX_POLYLINE_ENT* line = KX_CREATE_POLYLINE_ENT();
    line->vertices = LL_CREATE_LIST();
    for (int i = 0; i < 3; ++i) {
        KX_VERTEX_ENT* v = KX_CREATE_VERTEX_ENT();
        // Quarters are exact in a double, so the values 1000000.25 to 1000002.25 can be compared
        // for equality after the round trip, but only if nine significant digits reach the file.
        v->point = {1000000.25 + i, 5, 65};
        KX_ENTITY* ve = KX_CREATE_ENTITY();
        KX_SET_ENTITY(KX_VERTEX, nullptr, kContourLayer, "BYLAYER", 0, 0, 256, 0, 0, 0, 1, nullptr,
                      nullptr, v, ve);
        LL_ADD_LIST_ITEM(line->vertices, LL_TAIL, ve, KX_VERTEX);
    }
    Entity(area, KX_POLYLINE, kContourLayer, line);
    test::TempDir dir;
    const std::string file = (dir / "set.slc").string();
    ASSERT_TRUE(WriteContourDXF(area, kContourLayer, file));
    // With the source drawing gone, the checks below rest on the file alone.
    KX_PURGE_DATA_AREA(area);

    KX_DATA_AREA* back = KX_CREATE_DATA_AREA();
    std::FILE* f = KX_DXF_OPEN(file.c_str(), 0);
    ASSERT_NE(f, nullptr);
    KX_DXFI_READ_ENTITIES_SECTION(f, back);
    std::fclose(f);
    // Two and not five: the three vertices are counted in the polyline's own list.
    ASSERT_EQ(LL_GET_LIST_COUNT(back->entities), 2);
    // Position 0 goes to the head of the list, 2 to the next item and 1 to the tail.
    LL_SET_LIST_CURRPNTR(back->entities, 0);
    const auto* point = static_cast<const KX_ENTITY*>(LL_GET_LIST_DATA(back->entities));
    ASSERT_EQ(KX_GET_ENTITY_TYPE(point), KX_POINT);
    EXPECT_STREQ(point->layer, kContourLayer);
    const auto* pd = static_cast<const KX_PNT_ENT*>(KX_GET_ENTITY_DATA(point));
    EXPECT_EQ(pd->point.x, 2012345.5);
    EXPECT_EQ(pd->point.z, 57.25);
    LL_SET_LIST_CURRPNTR(back->entities, 2);
    const auto* poly = static_cast<const KX_ENTITY*>(LL_GET_LIST_DATA(back->entities));
    ASSERT_EQ(KX_GET_ENTITY_TYPE(poly), KX_POLYLINE);
    const auto* pl = static_cast<const KX_POLYLINE_ENT*>(KX_GET_ENTITY_DATA(poly));
    ASSERT_EQ(LL_GET_LIST_COUNT(pl->vertices), 3);
    // The tail is the third vertex, so its x is 1000000.25 + 2 = 1000002.25.
    LL_SET_LIST_CURRPNTR(pl->vertices, 1);
    const auto* last = static_cast<const KX_ENTITY*>(LL_GET_LIST_DATA(pl->vertices));
    const auto* vd = static_cast<const KX_VERTEX_ENT*>(KX_GET_ENTITY_DATA(last));
    EXPECT_EQ(vd->point.x, 1000002.25);
    EXPECT_EQ(vd->point.z, 65);
    KX_PURGE_DATA_AREA(back);
}

TEST(ContourDXF, EmptyLayerAndFailures) {
    test::TempDir dir;
    KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
    AddPoint(area, "Roadways", 1, 2, 3);
    // A layer without entities is no failure: the file is still written, with an empty section.
    ASSERT_TRUE(WriteContourDXF(area, kContourLayer, (dir / "a.slc").string()));
    EXPECT_EQ(Read(dir / "a.slc"),
              Lines({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
    // A directory that cannot be written: no, and the old file stays as it was.
    std::filesystem::create_directories(dir / "ro");
    // The temporary stream closes at the end of the statement, so "old" is in the file before the
    // directory loses its write permission.
    std::ofstream(dir / "ro" / "b.slc") << "old";
    ::chmod((dir / "ro").c_str(), 0555);
    // A superuser can write in spite of the mode, so the refusal is checked only where the
    // permission really holds.
    if (::access((dir / "ro").c_str(), W_OK) != 0) {
        EXPECT_FALSE(WriteContourDXF(area, kContourLayer, (dir / "ro" / "b.slc").string()));
        EXPECT_EQ(Read(dir / "ro" / "b.slc"), "old");
    }
    // The writer is expected to fail here, not to create the directory.
    EXPECT_FALSE(WriteContourDXF(area, kContourLayer, (dir / "missing" / "c.slc").string()));
    // A disk that fills part-way: the cause is named, the old set stays and nothing is left
    // half-written beside it.
    std::ofstream(dir / "d.slc") << "old";
    std::string error;
    // Starts as true so that the check below passes only if the call itself returned false.
    bool written = true;
    {
        // The empty set takes 52 bytes, so a limit of 20 cuts it inside the word "ENTITIES". The
        // block ends the limit before the results are checked.
        test::ScopedFileSizeLimit disk(20);
        written = WriteContourDXF(area, kContourLayer, (dir / "d.slc").string(), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, test::ScopedFileSizeLimit::Cause());
    EXPECT_EQ(Read(dir / "d.slc"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "d.slc.part"));
    KX_PURGE_DATA_AREA(area);
}

}  // namespace
}  // namespace vek
