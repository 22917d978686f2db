// The DXF reader over small files written by hand: groups and lines, section search, header
// variables, tables, entities with their children, the ENTITIES and BLOCKS sections.
#include "kxcad/kxdxf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxffile.h"

namespace vek {
namespace {

using test::Dxf;
using test::DxfScratch;

class KxDxf : public ::testing::Test {
protected:
    void SetUp() override { area_ = KX_CREATE_DATA_AREA(); }
    void TearDown() override { KX_PURGE_DATA_AREA(area_); }

    // Reads a whole file the way the program's import does.
    void ReadAll(const std::string& text) {
        std::FILE* f = scratch_.Open(text);
        ASSERT_NE(f, nullptr);
        KX_DXFI_READ_HEADER_SECTION(f, area_->header);
        KX_DXFI_READ_TABLES_SECTION(f, area_);
        KX_DXFI_READ_ENTITIES_SECTION(f, area_);
        KX_DXFI_READ_BLOCKS_SECTION(f, area_);
    }
    std::vector<KX_ENTITY*> Entities(const LL_LIST_HDR* list) const {
        std::vector<KX_ENTITY*> v;
        if (list == nullptr) return v;
        for (LL_LIST_ITEM* i = list->head; i != nullptr; i = i->next) {
            auto* e = static_cast<KX_ENTITY*>(i->data);
            EXPECT_EQ(i->dataType, e->type);
            v.push_back(e);
        }
        return v;
    }
    template <class T>
    std::vector<T*> Records(const LL_LIST_HDR* list, int16 type) const {
        std::vector<T*> v;
        for (LL_LIST_ITEM* i = list->head; i != nullptr; i = i->next) {
            EXPECT_EQ(i->dataType, type);
            v.push_back(static_cast<T*>(i->data));
        }
        return v;
    }

    DxfScratch scratch_;
    KX_DATA_AREA* area_ = nullptr;
};

// The area's bound of entities: a polyline weighs itself and its vertices, a block's entities
// count with the drawing's, and the reading stops at the first entity past the bound, keeping
// what it read and saying so.
TEST_F(KxDxf, ReadingStopsAtTheAreasBoundOfEntities) {
    Dxf d;
    d.Section("ENTITIES").Line(0, 0, 1, 1);
    d.g(0, "POLYLINE").g(8, "0").g(66, "1").g(70, "0");
    for (int v = 0; v < 3; ++v) d.g(0, "VERTEX").g(8, "0").g(10, std::to_string(v)).g(20, "0");
    d.g(0, "SEQEND").Line(2, 2, 3, 3).End();
    d.Section("BLOCKS").g(0, "BLOCK").g(8, "0").g(2, "B").g(70, "0").g(10, "0").g(20, "0");
    d.Line(0, 0, 1, 0).Line(0, 0, 0, 1).g(0, "ENDBLK").End().Eof();
    // line 1, polyline 4, line 1, then the block's two lines: 8 in all.
    const struct {
        int32 limit;
        int entities, blockEntities;
        int16 reached;
    } cases[] = {{0, 3, 2, 0}, {8, 3, 2, 0}, {7, 3, 0, 1}, {6, 3, 0, 1}, {5, 2, 0, 1}, {1, 1, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        KX_PURGE_DATA_AREA(area_);
        area_ = KX_CREATE_DATA_AREA();
        area_->entityLimit = c.limit;
        ReadAll(d.text);
        EXPECT_EQ(static_cast<int>(Entities(area_->entities).size()), c.entities);
        int inBlocks = 0;
        for (LL_LIST_ITEM* i = area_->blocks->head; i != nullptr; i = i->next)
            inBlocks += static_cast<int>(
                Entities(static_cast<KX_BLOCK_ENT*>(i->data)->entities).size());
        EXPECT_EQ(inBlocks, c.blockEntities);
        EXPECT_EQ(area_->limitReached, c.reached);
    }
}

TEST_F(KxDxf, GroupLines) {
    const std::string longValue(300, 'v');
    std::FILE* f =
        scratch_.Open("  8\r\nWALLS\r\n1\n\n1\n   \nABC\nx\n1\n" + longValue + "\n62\n7\n70\n");
    int16 code = -1;
    char value[KX_DXF_VALUE_SIZE];
    EXPECT_EQ(KX_DXFI_READ_GRPVAL(f, &code, value), 0);
    EXPECT_EQ(code, 8);
    EXPECT_STREQ(value, "WALLS");  // CR LF reads as LF
    EXPECT_EQ(KX_DXFI_READ_GRPVAL(f, &code, value), 0);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(KX_DXFI_READ_GRPVAL(f, &code, value), 0);
    EXPECT_STREQ(value, "   ");  // blanks stay
    EXPECT_EQ(KX_DXFI_READ_GRPVAL(f, &code, value), 0);
    EXPECT_EQ(code, 0);  // a code line of letters
    // A long value is consumed whole: it keeps 255 characters and the next group is intact.
    EXPECT_EQ(KX_DXFI_READ_GRPVAL(f, &code, value), 0);
    EXPECT_EQ(std::string(value), longValue.substr(0, 255));
    EXPECT_EQ(KX_DXFI_READ_GRPVAL(f, &code, value), 0);
    EXPECT_EQ(code, 62);
    EXPECT_STREQ(value, "7");
    EXPECT_EQ(KX_DXFI_READ_GRPVAL(f, &code, value), 1);  // ends after a code line
    EXPECT_EQ(code, 70);
    EXPECT_EQ(KX_DXFI_READ_GRPVAL(f, &code, value), 1);
}

TEST_F(KxDxf, ValueConversions) {
    const struct {
        const char* text;
        int16 i;
        double r;
    } cases[] = {
        {"  42", 42, 42}, {"-7x", -7, -7},     {"+3.5e2", 3, 350},      {"", 0, 0},
        {"abc", 0, 0},    {"1.5E-1", 1, 0.15}, {"99999", 32767, 99999}, {"-99999", -32768, -99999},
        {".5", 0, 0.5},   {"2e", 2, 2},        {"inf", 0, 0},           {"1e999", 1, HUGE_VAL},
        {"1e-999", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KX_DXF_INT(c.text), c.i) << c.text;
        EXPECT_EQ(KX_DXF_REAL(c.text), c.r) << c.text;
    }
}

TEST_F(KxDxf, OpenRefusesUnknownModesAndMissingFiles) {
    const std::string path = (scratch_.path() / "x.dxf").string();
    std::ofstream(path) << "0\nEOF\n";
    EXPECT_EQ(KX_DXF_OPEN(path.c_str(), 6), nullptr);
    EXPECT_EQ(KX_DXF_OPEN((scratch_.path() / "missing.dxf").c_str(), 0), nullptr);
    EXPECT_EQ(scratch_.Count("NOFILE"), 2);
    std::FILE* f = KX_DXF_OPEN(path.c_str(), 0);
    ASSERT_NE(f, nullptr);
    KX_CLOSE_FILE(f);
}

// A section starts only at 0 SECTION followed by 2 and its exact name.
TEST_F(KxDxf, SectionSearch) {
    Dxf d;
    d.Section("TABLES").g(0, "TABLE").g(2, "LAYER").g(0, "LAYER").g(2, "ENTITIES").g(0, "ENDTAB");
    d.End().Section("TABLESX").End().Section("BLOCKSX").End().Section("ENTITIES");
    d.Line(1, 2, 3, 4).End().Section("ENTITIES").End().Eof();
    std::FILE* f = scratch_.Open(d.text);
    EXPECT_EQ(KX_DXFI_FIND_ENTITY_SECTION(f, 0), 0);
    int16 code = -1;
    char value[KX_DXF_VALUE_SIZE];
    KX_DXFI_READ_GRPVAL(f, &code, value);
    EXPECT_STREQ(value, "LINE");                      // past the layer named ENTITIES
    EXPECT_EQ(KX_DXFI_FIND_ENTITY_SECTION(f, 1), 0);  // the next one
    EXPECT_EQ(KX_DXFI_FIND_ENTITY_SECTION(f, 1), 2);
    EXPECT_EQ(KX_DXFI_FIND_BLOCKS_SECTION(f, 0), 2);
    EXPECT_EQ(KX_DXFI_FIND_TABLE_SECTION(f, 0), 0);
    EXPECT_EQ(KX_DXFI_FIND_HEADER_SECTION(nullptr, 0), 1);
}

TEST_F(KxDxf, HeaderVariables) {
    Dxf d;
    d.Section("HEADER").g(9, "$ACADVER").g(1, "AC1009").g(9, "$EXTMIN").g(10, "1").g(20, "2");
    d.g(30, "3").g(9, "$LIMMIN").g(10, "4").g(20, "5").g(9, "$CLAYER").g(8, "0");
    d.g(9, "$TEXTSTYLE").g(7, "").g(9, "$LATERVERSION").g(70, "5").g(9, "$CECOLOR").g(62, "3");
    d.g(9, "$INSBASE").g(10, "7").g(9, "$DWGCODEPAGE").g(3, "ansi_1252").g(9, "$LTSCALE");
    d.g(40, "2.5").g(9, "$MENU").g(9, "$PDMODE").g(70, "3").End().Eof();
    std::FILE* f = scratch_.Open(d.text);
    KX_HEADER* h = area_->header;
    EXPECT_EQ(KX_DXFI_READ_HEADER_SECTION(f, h), 0);
    EXPECT_STREQ(h->ACADVER, "AC1009");
    EXPECT_EQ(h->EXTMIN.x, 1);
    EXPECT_EQ(h->EXTMIN.z, 3);
    EXPECT_EQ(h->LIMMIN.y, 5);
    EXPECT_STREQ(h->CLAYER, "0");
    EXPECT_STREQ(h->TEXTSTYLE, "STANDARD");  // an empty text changes nothing
    EXPECT_EQ(h->CECOLOR, 3);                // read after a variable nobody knows
    // A point given with one component: the others come from a clear working area.
    EXPECT_EQ(h->INSBASE.x, 7);
    EXPECT_EQ(h->INSBASE.y, 0);
    EXPECT_EQ(h->INSBASE.z, 0);
    EXPECT_EQ(h->DWGCODEPAGE, 0);  // given as text: no handler takes it
    EXPECT_EQ(h->LTSCALE, 2.5);
    EXPECT_STREQ(h->MENU, "acad");  // a variable without a value ends the reading here
    EXPECT_EQ(h->PDMODE, 0);

    std::FILE* none = scratch_.Open(Dxf().Section("ENTITIES").End().Eof().text);
    EXPECT_EQ(KX_DXFI_READ_HEADER_SECTION(none, h), 1);
}

Dxf& LayerTable(Dxf& d) {
    d.g(0, "TABLE").g(2, "LAYER").g(70, "2");
    d.g(0, "LAYER").g(2, "WALLS").g(70, "0").g(62, "1").g(6, "DASHED");
    d.g(0, "LAYER").g(2, "ROADS").g(70, "").g(62, "5").g(6, "");
    return d.g(0, "ENDTAB");
}

TEST_F(KxDxf, TablesWithDefaultsForAbsentOnes) {
    Dxf d;
    d.Section("TABLES").g(0, "TABLE").g(2, "LTYPE").g(70, "1");
    d.g(0, "LTYPE").g(2, "DASHDOT").g(3, "").g(72, "65").g(73, "2").g(40, "0.75");
    d.g(49, "0.5").g(49, "-0.25").g(49, "").g(0, "ENDTAB");
    LayerTable(d);
    d.g(0, "TABLE").g(2, "STYLE").g(0, "STYLE").g(2, "ROMANS").g(3, "").g(41, "").g(0, "ENDTAB");
    d.g(0, "TABLE").g(2, "DIMSTYLE").g(0, "DIMSTYLE").g(2, "STD").g(41, "0.2").g(173, "1");
    d.g(0, "ENDTAB").End().Eof();
    const int32 ltypesBefore = LL_GET_LIST_COUNT(area_->ltypes);
    const int32 vportsBefore = LL_GET_LIST_COUNT(area_->vports);
    ReadAll(d.text);

    const auto layers = Records<KX_LAYER_TBL>(area_->layers, KX_LAYER_TYPE);
    ASSERT_EQ(layers.size(), 3u);  // the area's own "0", then the file's in file order
    EXPECT_STREQ(layers[1]->name, "WALLS");
    EXPECT_EQ(layers[1]->colour, 1);
    EXPECT_STREQ(layers[1]->linetype, "DASHED");
    EXPECT_STREQ(layers[2]->name, "ROADS");
    EXPECT_EQ(layers[2]->linetype, nullptr);  // an empty group 6: no linetype name

    ASSERT_EQ(LL_GET_LIST_COUNT(area_->ltypes), ltypesBefore + 1);
    const auto* lt = static_cast<KX_LTYPE_TBL*>(area_->ltypes->tail->data);
    EXPECT_STREQ(lt->name, "DASHDOT");
    EXPECT_EQ(lt->description, nullptr);
    EXPECT_EQ(lt->patternLength, 0.75);
    std::vector<double> dashes;
    for (LL_LIST_ITEM* i = lt->dashes->head; i != nullptr; i = i->next)
        dashes.push_back(*static_cast<double*>(i->data));
    EXPECT_EQ(dashes, (std::vector<double>{0.5, -0.25}));

    const auto* style = static_cast<KX_STYLE_TBL*>(area_->styles->tail->data);
    EXPECT_STREQ(style->name, "ROMANS");
    EXPECT_EQ(style->font, nullptr);
    EXPECT_EQ(style->widthFactor, 0);  // table values convert even when empty
    const auto* dim = static_cast<KX_DIMSTYLE_TBL*>(area_->dimstyles->tail->data);
    EXPECT_EQ(dim->dimasz, 0.2);
    EXPECT_EQ(dim->dimsah, 1);

    // No VPORT table in the file: one default record is added.
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->vports), vportsBefore + 1);
    EXPECT_STREQ(static_cast<KX_VPORT_TBL*>(area_->vports->tail->data)->name, "*ACTIVE");
    EXPECT_EQ(scratch_.Count("UNKTABLE"), 0);
}

// A table of a later version: the passes that reach it report it; the tables before it are
// read all the same.
TEST_F(KxDxf, UnknownTableIsReported) {
    Dxf d;
    d.Section("TABLES");
    LayerTable(d);
    d.g(0, "TABLE").g(2, "BLOCK_RECORD").g(0, "BLOCK_RECORD").g(2, "*MODEL").g(0, "ENDTAB");
    d.End().Eof();
    const int32 layersBefore = LL_GET_LIST_COUNT(area_->layers);
    std::FILE* f = scratch_.Open(d.text);
    EXPECT_EQ(KX_DXFI_READ_TABLES_SECTION(f, area_), 0);
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->layers), layersBefore + 2);
    EXPECT_GE(scratch_.Count("UNKTABLE"), 1);
}

TEST_F(KxDxf, MissingLayerTableGivesOneDefaultLayer) {
    KX_DATA_AREA* area = area_;
    LL_LIST_HDR* before = area->layers;
    // Read into a list of its own, to see exactly what the reader adds.
    area->layers = LL_CREATE_LIST();
    Dxf d;
    d.Section("TABLES").g(0, "TABLE").g(2, "STYLE").g(0, "ENDTAB").End().Eof();
    std::FILE* f = scratch_.Open(d.text);
    EXPECT_EQ(KX_DXFI_READ_TABLES_SECTION(f, area), 0);
    const auto layers = Records<KX_LAYER_TBL>(area->layers, KX_LAYER_TYPE);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_STREQ(layers[0]->name, "0");
    EXPECT_EQ(layers[0]->colour, 7);
    KX_PURGE_TABLES(area->layers);
    area->layers = before;

    std::FILE* none = scratch_.Open(Dxf().Section("ENTITIES").End().Eof().text);
    const int32 n = LL_GET_LIST_COUNT(area->layers);
    EXPECT_EQ(KX_DXFI_READ_TABLES_SECTION(none, area), 1);
    EXPECT_EQ(LL_GET_LIST_COUNT(area->layers), n);  // no defaults without a TABLES section

    std::FILE* cut = scratch_.Open(Dxf().Section("TABLES").g(0, "TABLE").g(2, "VPORT").text);
    EXPECT_EQ(KX_DXFI_READ_TABLES_SECTION(cut, area), 1);
    EXPECT_EQ(scratch_.Count("ABEND"), 1);
}

TEST_F(KxDxf, LineAndCircleWithTheirExtents) {
    Dxf d;
    d.Section("ENTITIES").Line(0, 0, 10, 5, "WALLS").g(0, "CIRCLE").g(8, "0").g(10, "20");
    d.g(20, "20").g(40, "2").End().Eof();
    ReadAll(d.text);
    const auto e = Entities(area_->entities);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->type, KX_LINE);
    EXPECT_STREQ(e[0]->layer, "WALLS");
    const auto* l = static_cast<KX_LINE_ENT*>(e[0]->data);
    EXPECT_EQ(l->end.x, 10);
    EXPECT_EQ(l->end.z, 0);
    EXPECT_EQ(e[1]->type, KX_CIRCLE);
    const KX_DATA_AREA* s = area_;
    EXPECT_EQ(s->readMin.x, 0);
    EXPECT_EQ(s->readMin.y, 0);
    EXPECT_EQ(s->readMax.x, 22);  // 20 + radius 2
    EXPECT_EQ(s->readMax.y, 22);
    EXPECT_EQ(s->readMin.z, 1.7e200);
    EXPECT_EQ(s->readMax.z, -1.7e200);
}

TEST_F(KxDxf, EntitiesStartOnlyAtTheirExactNames) {
    Dxf d;
    d.Section("ENTITIES").g(0, "LINEAR").g(8, "TEXT").g(10, "5").g(0, "3DSOLID").g(1, "LINE");
    d.Line(1, 1, 2, 2).g(0, "ARC").g(10, "0").g(40, "1").g(0, "TEXT").g(10, "3").g(20, "4");
    d.g(7, "").g(1, "hello").g(0, "ATTDEF").g(7, "ROMANS").g(0, "CIRCLE").g(40, "");
    d.g(0, "POINTS").End().Eof();
    ReadAll(d.text);
    const auto e = Entities(area_->entities);
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0]->type, KX_LINE);
    EXPECT_EQ(e[1]->type, KX_ARC);
    EXPECT_EQ(e[2]->type, KX_TEXT);
    const auto* t = static_cast<KX_TEXT_ENT*>(e[2]->data);
    EXPECT_STREQ(t->style, "STANDARD");
    EXPECT_STREQ(t->text, "hello");
    EXPECT_STREQ(static_cast<KX_ATTDEF_ENT*>(e[3]->data)->style, "ROMANS");
    EXPECT_EQ(static_cast<KX_CIRCLE_ENT*>(e[4]->data)->radius, 0);  // empty value: unchanged
    // The extents follow the LINE, the TEXT and the CIRCLE (at the origin); the ARC does not
    // count.
    EXPECT_EQ(area_->readMin.x, 0);
    EXPECT_EQ(area_->readMax.x, 3);
    EXPECT_EQ(area_->readMax.y, 4);
}

// An ARC's centre, radius and its start and end angles (groups 50 and 51, in
// degrees, each into its own field).
TEST_F(KxDxf, ArcKeepsItsStartAndEndAngles) {
    Dxf d;
    d.Section("ENTITIES").g(0, "ARC").g(8, "EDGES").g(10, "1.5").g(20, "-2").g(30, "0.25");
    d.g(40, "4").g(50, "30").g(51, "275.5").End().Eof();
    ReadAll(d.text);
    const auto e = Entities(area_->entities);
    ASSERT_EQ(e.size(), 1u);
    ASSERT_EQ(e[0]->type, KX_ARC);
    const auto* a = static_cast<KX_ARC_ENT*>(e[0]->data);
    EXPECT_EQ(a->centre.x, 1.5);
    EXPECT_EQ(a->centre.y, -2);
    EXPECT_EQ(a->centre.z, 0.25);
    EXPECT_EQ(a->radius, 4);
    EXPECT_EQ(a->start, 30);
    EXPECT_EQ(a->end, 275.5);
}

TEST_F(KxDxf, InsertWithAttributesAndSeqend) {
    Dxf d;
    d.Section("ENTITIES").g(0, "INSERT").g(8, "DOORS").g(66, "1").g(2, "DOOR").g(10, "1");
    d.g(20, "2").g(41, "2").g(0, "ATTRIB").g(8, "A1").g(1, "12").g(2, "ROOM");
    d.g(0, "ATTRIB").g(1, "North").g(2, "WING").g(0, "SEQEND").g(8, "OTHER").g(5, "FF");
    d.g(0, "INSERT").g(2, "WINDOW").Line(0, 0, 1, 1).End().Eof();
    ReadAll(d.text);
    const auto e = Entities(area_->entities);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0]->type, KX_INSERT);
    EXPECT_STREQ(e[0]->layer, "DOORS");  // the SEQEND's layer stays with the SEQEND
    EXPECT_EQ(e[0]->handle, nullptr);
    const auto* ins = static_cast<KX_INSERT_ENT*>(e[0]->data);
    EXPECT_STREQ(ins->block, "DOOR");
    EXPECT_EQ(ins->xScale, 2);
    EXPECT_EQ(ins->yScale, 1);
    const auto atts = Entities(ins->attributes);
    ASSERT_EQ(atts.size(), 2u);
    EXPECT_EQ(atts[0]->type, KX_ATTRIB);
    EXPECT_STREQ(atts[0]->layer, "A1");
    EXPECT_STREQ(static_cast<KX_ATTRIB_ENT*>(atts[0]->data)->tag, "ROOM");
    EXPECT_STREQ(static_cast<KX_ATTRIB_ENT*>(atts[1]->data)->value, "North");
    EXPECT_EQ(static_cast<KX_INSERT_ENT*>(e[1]->data)->attributes, nullptr);
    EXPECT_EQ(e[2]->type, KX_LINE);
}

TEST_F(KxDxf, VertexWidthsDefaultToThePolylines) {
    Dxf d;
    d.Section("ENTITIES").g(0, "POLYLINE").g(8, "P").g(66, "1").g(40, "2.0");
    for (int i = 0; i < 3; ++i) d.g(0, "VERTEX").g(10, std::to_string(i)).g(20, "0");
    d.g(0, "SEQEND").g(8, "ELSEWHERE");
    d.g(0, "POLYLINE").g(66, "1");
    d.g(0, "VERTEX").g(10, "1").g(20, "1").g(40, "1.0");
    d.g(0, "VERTEX").g(10, "5").g(20, "-3");
    d.g(0, "VERTEX").g(10, "9").g(20, "2").g(41, "3.0");
    d.g(0, "VERTEX").g(10, "4").g(20, "0");
    d.g(0, "VERTEX").g(10, "4").g(20, "0").g(40, "5.0");
    d.g(0, "SEQEND").g(0, "LINE").g(67, "1").g(10, "0").g(20, "0").g(11, "0").g(21, "0");
    d.End().Eof();
    ReadAll(d.text);
    const auto e = Entities(area_->entities);
    ASSERT_EQ(e.size(), 3u);  // two POLYLINEs and the LINE; SEQEND leaves nothing
    EXPECT_STREQ(e[0]->layer, "P");
    auto widths = [this](const KX_ENTITY* p) {
        std::vector<std::pair<double, double>> w;
        for (const KX_ENTITY* v : Entities(static_cast<KX_POLYLINE_ENT*>(p->data)->vertices)) {
            const auto* vd = static_cast<KX_VERTEX_ENT*>(v->data);
            w.push_back({vd->startWidth, vd->endWidth});
        }
        return w;
    };
    using W = std::vector<std::pair<double, double>>;
    // A default start width without a default end width: the end width is 0, as the format
    // defines it.
    EXPECT_EQ(widths(e[0]), (W{{2, 0}, {2, 0}, {2, 0}}));
    // Only a start width: constant; nothing: the polyline's (zero) widths, never the previous
    // vertex's; only an end width: the polyline's start width with it.
    EXPECT_EQ(widths(e[1]), (W{{1, 1}, {0, 0}, {0, 3}, {0, 0}, {5, 5}}));
    EXPECT_EQ(e[2]->type, KX_LINE);
    EXPECT_EQ(e[2]->paperSpace, 1);  // kept, so that importers can leave a sheet's border out
    EXPECT_EQ(e[0]->paperSpace, 0);
    // The vertices of both polylines span the extents (the LINE at the origin too).
    EXPECT_EQ(area_->readMin.y, -3);
    EXPECT_EQ(area_->readMax.x, 9);
}

// The lightweight polyline of later drawings is the POLYLINE it stands for: one VERTEX per
// corner at its elevation, with the corner's widths (else the constant width) and bulge.
TEST_F(KxDxf, LightweightPolylineIsAPolyline) {
    Dxf d;
    d.Section("ENTITIES");
    d.g(0, "LWPOLYLINE").g(5, "2A").g(100, "AcDbEntity").g(8, "ROAD").g(100, "AcDbPolyline");
    d.g(90, "3").g(70, "129").g(43, "0.5").g(38, "12.5");
    d.g(10, "1").g(20, "2");
    d.g(10, "5").g(20, "-3").g(40, "1.5").g(41, "2.5").g(42, "0.414");
    d.g(10, "9").g(20, "2").g(91, "7");
    // Open, no widths, no elevation; a layer named LINE starts nothing inside it.
    d.g(0, "LWPOLYLINE").g(8, "LINE").g(90, "2").g(70, "0");
    d.g(10, "0").g(20, "0").g(10, "4").g(20, "0");
    // Without corners, and a LINE after it that must stay whole.
    d.g(0, "LWPOLYLINE").g(8, "EMPTY").g(90, "0");
    d.Line(20, 20, 30, 30).End();
    // In a block, as in a drawing's inserted symbol.
    d.Section("BLOCKS").g(0, "BLOCK").g(2, "SIGN").g(0, "LWPOLYLINE").g(8, "0");
    d.g(10, "0").g(20, "0").g(10, "1").g(20, "1").g(0, "ENDBLK").End().Eof();
    ReadAll(d.text);

    const auto e = Entities(area_->entities);
    ASSERT_EQ(e.size(), 4u);
    struct Corner {
        double x, y, z, start, end, bulge;
        bool operator==(const Corner&) const = default;
    };
    auto corners = [this](const KX_ENTITY* p) {
        std::vector<Corner> out;
        const auto* data = static_cast<const KX_POLYLINE_ENT*>(p->data);
        for (const KX_ENTITY* v : Entities(data->vertices)) {
            const auto* vd = static_cast<const KX_VERTEX_ENT*>(v->data);
            EXPECT_EQ(vd->flags, 0);
            out.push_back(
                {vd->point.x, vd->point.y, vd->point.z, vd->startWidth, vd->endWidth, vd->bulge});
        }
        return out;
    };
    ASSERT_EQ(e[0]->type, KX_POLYLINE);
    EXPECT_STREQ(e[0]->layer, "ROAD");
    EXPECT_STREQ(e[0]->handle, "2A");
    const auto* first = static_cast<const KX_POLYLINE_ENT*>(e[0]->data);
    EXPECT_EQ(first->flags, 1 | 128);  // closed, continuous pattern
    EXPECT_EQ(first->startWidth, 0.5);
    EXPECT_EQ(first->endWidth, 0.5);
    EXPECT_EQ(corners(e[0]), (std::vector<Corner>{{1, 2, 12.5, 0.5, 0.5, 0},
                                                  {5, -3, 12.5, 1.5, 2.5, 0.414},
                                                  {9, 2, 12.5, 0.5, 0.5, 0}}));
    ASSERT_EQ(e[1]->type, KX_POLYLINE);
    EXPECT_STREQ(e[1]->layer, "LINE");
    EXPECT_EQ(static_cast<const KX_POLYLINE_ENT*>(e[1]->data)->flags, 0);
    EXPECT_EQ(corners(e[1]), (std::vector<Corner>{{0, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 0, 0}}));
    ASSERT_EQ(e[2]->type, KX_POLYLINE);
    EXPECT_EQ(static_cast<const KX_POLYLINE_ENT*>(e[2]->data)->vertices, nullptr);
    ASSERT_EQ(e[3]->type, KX_LINE);
    EXPECT_EQ(static_cast<const KX_LINE_ENT*>(e[3]->data)->end.y, 30);
    // Its corners span the extents as a POLYLINE's vertices do.
    EXPECT_EQ(area_->readMin.y, -3);
    EXPECT_EQ(area_->readMax.x, 30);
    EXPECT_EQ(area_->unknownEntities, 0);

    const auto blocks = Records<KX_BLOCK_ENT>(area_->blocks, KX_BLOCK_TYPE);
    ASSERT_EQ(blocks.size(), 1u);
    const auto inside = Entities(blocks[0]->entities);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(corners(inside[0]).size(), 2u);
}

// Entities of kinds the reader does not know are passed over whole and counted, once each; the
// ends of vertex runs are not entities.
TEST_F(KxDxf, UnknownKindsAreCounted) {
    Dxf d;
    d.Section("ENTITIES").g(0, "SPLINE").g(8, "0").g(10, "1").g(20, "1").g(10, "2").g(20, "2");
    d.g(0, "HATCH").g(8, "0").g(2, "SOLID").g(0, "3DSOLID").g(8, "0").g(1, "LINE");
    d.g(0, "POLYLINE").g(66, "1").g(0, "VERTEX").g(10, "1").g(20, "1").g(0, "SEQEND");
    d.Line(0, 0, 1, 1).g(0, "MTEXT").g(8, "0").g(1, "note").End().Eof();
    ReadAll(d.text);
    const auto e = Entities(area_->entities);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->type, KX_POLYLINE);
    EXPECT_EQ(e[1]->type, KX_LINE);
    EXPECT_EQ(area_->unknownEntities, 4);  // SPLINE, HATCH, 3DSOLID, MTEXT
    // Read again, the count is that of the last reading.
    std::FILE* f = scratch_.Open(Dxf().Section("ENTITIES").Line(0, 0, 1, 1).End().Eof().text);
    KX_DXFI_READ_ENTITIES_SECTION(f, area_);
    EXPECT_EQ(area_->unknownEntities, 0);
}

TEST_F(KxDxf, ViewportExtendedData) {
    Dxf d;
    d.Section("ENTITIES").g(0, "VIEWPORT").g(10, "1").g(40, "8").g(68, "1").g(69, "2");
    d.g(1001, "ACADLONGNAME").g(1000, "MVIEW").g(1002, "{").g(1070, "16");
    d.g(1010, "").g(1010, "1").g(1020, "2").g(1030, "3").g(1010, "4");
    for (int i = 0; i < 16; ++i) d.g(1040, std::to_string(i + 1));
    d.g(1003, "A").g(1003, "B").g(1003, "").g(1003, "C").g(1002, "}}}}}}}").End().Eof();
    ReadAll(d.text);
    const auto e = Entities(area_->entities);
    ASSERT_EQ(e.size(), 1u);
    const auto* v = static_cast<KX_VIEWPORT_ENT*>(e[0]->data);
    EXPECT_STREQ(v->application, "ACAD");
    EXPECT_STREQ(v->control, "}}}}}");
    EXPECT_EQ(v->version, 16);
    EXPECT_EQ(v->viewTarget.x, 1);  // the empty 1010 did not count
    EXPECT_EQ(v->viewTarget.z, 3);
    EXPECT_EQ(v->viewDirection.x, 4);
    EXPECT_EQ(v->twist, 1);
    EXPECT_EQ(v->gridSpacingY, 14);  // the fourteenth; 15 and 16 dropped
    std::vector<std::string> names;
    for (LL_LIST_ITEM* i = v->frozenLayers->head; i != nullptr; i = i->next)
        names.push_back(static_cast<char*>(i->data));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(KxDxf, EntitySectionEdges) {
    // An empty section ends at its ENDSEC: the BLOCKS that follow stay out of the entity list.
    Dxf empty;
    empty.Section("ENTITIES").End().Section("BLOCKS").g(0, "BLOCK").g(2, "B").Line(0, 0, 1, 1);
    empty.g(0, "ENDBLK").End().Eof();
    ReadAll(empty.text);
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->entities), 0);
    EXPECT_EQ(area_->readMin.x, 1.7e200);
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->blocks), 1);

    // A file that ends inside the second LINE keeps the first and reports once.
    Dxf cut;
    cut.Section("ENTITIES").Line(0, 0, 1, 1).Line(2, 2, 3, 3);
    std::FILE* f = scratch_.Open(cut.text);
    KX_DXFI_READ_ENTITIES_SECTION(f, area_);
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->entities), 1);
    EXPECT_EQ(scratch_.Count("UNKENTITY"), 1);

    std::FILE* none = scratch_.Open(Dxf().Section("HEADER").End().Eof().text);
    EXPECT_EQ(KX_DXFI_READ_ENTITIES_SECTION(none, area_), 0);
    EXPECT_EQ(scratch_.Count("NOENTITIES"), 1);
}

TEST_F(KxDxf, BlocksSection) {
    Dxf d;
    d.Section("BLOCKS").g(0, "BLOCK").g(8, "0").g(2, "A").g(70, "0").g(10, "1").g(20, "2");
    d.Line(0, 0, 1, 0).g(0, "ENDBLK").g(8, "0");
    d.g(0, "BLOCK").g(2, "B").Line(0, 0, 2, 0).g(0, "ENDBLK");
    d.g(0, "BLOCK").g(2, "EMPTY").g(0, "ENDBLK");
    // A polyline whose SEQEND carries a layer, and an entity the reader does not know.
    d.g(0, "BLOCK").g(2, "C").g(8, "BASE").g(0, "POLYLINE").g(0, "VERTEX").g(10, "1");
    d.g(0, "SEQEND").g(8, "WALLS").g(0, "HATCH").g(2, "NOTME").g(8, "X").g(10, "99");
    d.Line(0, 0, 3, 0).g(0, "ENDBLK").End().Eof();
    ReadAll(d.text);
    const auto blocks = Records<KX_BLOCK_ENT>(area_->blocks, KX_BLOCK_TYPE);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_STREQ(blocks[0]->name, "A");
    EXPECT_EQ(blocks[0]->base.y, 2);
    EXPECT_EQ(Entities(blocks[0]->entities).size(), 1u);
    EXPECT_STREQ(blocks[1]->name, "B");
    EXPECT_EQ(blocks[2]->entities, nullptr);
    EXPECT_STREQ(blocks[3]->name, "C");
    EXPECT_STREQ(blocks[3]->layer, "BASE");
    EXPECT_EQ(blocks[3]->base.x, 0);
    const auto c = Entities(blocks[3]->entities);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0]->type, KX_POLYLINE);
    EXPECT_EQ(c[1]->type, KX_LINE);

    std::FILE* none = scratch_.Open(Dxf().Section("ENTITIES").End().Eof().text);
    EXPECT_EQ(KX_DXFI_READ_BLOCKS_SECTION(none, area_), 2);
    std::FILE* noBlocks = scratch_.Open(Dxf().Section("BLOCKS").End().Eof().text);
    EXPECT_EQ(KX_DXFI_READ_BLOCKS_SECTION(noBlocks, area_), 1);
}

// By name, a block is taken when one of its code-2 groups begins with the name.
TEST_F(KxDxf, BlockByNameMatchesAsPrefix) {
    Dxf d;
    d.Section("BLOCKS").g(0, "BLOCK").g(2, "DOOR2").Line(0, 0, 1, 0).g(0, "ENDBLK");
    d.g(0, "BLOCK").g(2, "DOOR").Line(0, 0, 2, 0).g(0, "ENDBLK");
    d.g(0, "BLOCK").g(2, "WINDOW").g(0, "ENDBLK").End().Eof();
    std::FILE* f = scratch_.Open(d.text);
    LL_LIST_HDR* list = LL_CREATE_LIST();
    ASSERT_EQ(KX_DXFI_FIND_BLOCKS_SECTION(f, 0), 0);
    EXPECT_EQ(KX_DXFI_LOAD_BLOCKS(f, list, "DOOR"), 0);
    ASSERT_EQ(LL_GET_LIST_COUNT(list), 1);
    EXPECT_STREQ(static_cast<KX_BLOCK_ENT*>(list->head->data)->name, "DOOR2");
    ASSERT_EQ(KX_DXFI_FIND_BLOCKS_SECTION(f, 0), 0);
    EXPECT_EQ(KX_DXFI_LOAD_BLOCKS(f, list, "WIN"), 0);
    EXPECT_STREQ(static_cast<KX_BLOCK_ENT*>(list->tail->data)->name, "WINDOW");
    ASSERT_EQ(KX_DXFI_FIND_BLOCKS_SECTION(f, 0), 0);
    EXPECT_EQ(KX_DXFI_LOAD_BLOCKS(f, list, "GATE"), 1);
    KX_PURGE_BLOCK_LIST(list);
}

// Damaged files: a run of vertices or attributes without its SEQEND ends where the next entity
// starts, and that entity is read whole; a table whose records follow TABLE directly keeps its
// first record.
TEST_F(KxDxf, RunsWithoutSeqendLeaveTheNextEntityIntact) {
    Dxf d;
    d.Section("ENTITIES").g(0, "POLYLINE").g(0, "VERTEX").g(10, "1").g(20, "1");
    d.Line(2, 2, 3, 3, "AFTER").g(0, "INSERT").g(2, "X").g(0, "ATTRIB").g(2, "T");
    d.g(0, "CIRCLE").g(8, "ROUND").g(40, "4").End().Eof();
    ReadAll(d.text);
    const auto e = Entities(area_->entities);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(Entities(static_cast<KX_POLYLINE_ENT*>(e[0]->data)->vertices).size(), 1u);
    EXPECT_EQ(e[1]->type, KX_LINE);
    EXPECT_STREQ(e[1]->layer, "AFTER");
    EXPECT_EQ(static_cast<KX_LINE_ENT*>(e[1]->data)->end.x, 3);
    EXPECT_EQ(Entities(static_cast<KX_INSERT_ENT*>(e[2]->data)->attributes).size(), 1u);
    EXPECT_EQ(e[3]->type, KX_CIRCLE);
    EXPECT_STREQ(e[3]->layer, "ROUND");

    Dxf t;
    t.Section("TABLES").g(0, "TABLE").g(2, "LAYER").g(0, "LAYER").g(2, "FIRST").g(0, "ENDTAB");
    t.End().Eof();
    std::FILE* f = scratch_.Open(t.text);
    const int32 before = LL_GET_LIST_COUNT(area_->layers);
    KX_DXFI_READ_TABLES_SECTION(f, area_);
    ASSERT_EQ(LL_GET_LIST_COUNT(area_->layers), before + 1);
    EXPECT_STREQ(static_cast<KX_LAYER_TBL*>(area_->layers->tail->data)->name, "FIRST");

    // Without a list the reader frees what it read (the leak check would see it otherwise).
    ASSERT_EQ(KX_DXFI_FIND_TABLE_SECTION(f, 0), 0);
    EXPECT_EQ(KX_DXFI_GET_LAYER_TBL(f, nullptr), 1);
}

TEST_F(KxDxf, CommonGroupsFromTheImport) {
    KX_ENTITY* e = KX_CREATE_ENTITY();
    KX_DXFI_GET_B_GROUPS(e, 8, "ROADS");
    KX_DXFI_GET_B_GROUPS(e, 6, "DASHED");
    KX_DXFI_GET_B_GROUPS(e, 62, "3");
    KX_DXFI_GET_B_GROUPS(e, 8, "");  // empty: unchanged
    KX_DXFI_GET_B_GROUPS(e, 40, "9");
    EXPECT_STREQ(e->layer, "ROADS");
    EXPECT_STREQ(e->linetype, "DASHED");
    EXPECT_EQ(e->colour, 3);
    KX_PURGE_ENTITY(e);
}

}  // namespace
}  // namespace vek
