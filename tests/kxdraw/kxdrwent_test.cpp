// Entity drawing: points, circles and arcs (continuous and dashed), traces and solids, 3-D
// faces, texts and shapes through the shape-record interpreter, and block insertions with their
// matrices, colours and the guard against blocks that include themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "drawfixture.h"
#include "kxcad/dxffile.h"
#include "kxcad/kxdxf.h"

namespace vek {
namespace {

using test::DevLine;
using test::DrawFixture;

// A shape file written record by record (71 bytes each, little-endian).
class ShapeFile {
public:
    ShapeFile& Header(int number, const char* name, int v0 = 0, int v1 = 0, int v2 = 0) {
        unsigned char r[71] = {};
        Word(r, 2, number);
        std::strncpy(reinterpret_cast<char*>(r + 4), name, 60);
        Word(r, 65, v0);
        Word(r, 67, v1);
        Word(r, 69, v2);
        return Put(r);
    }
    ShapeFile& Record(int kind, std::initializer_list<int> bytes) {
        unsigned char r[71] = {};
        Word(r, 0, kind);
        int i = 2;
        for (int b : bytes) r[i++] = static_cast<unsigned char>(b & 0xff);
        return Put(r);
    }
    ShapeFile& Pen(bool down) { return Record(5, {down ? 1 : 0}); }
    ShapeFile& Move(int dx, int dy) { return Record(8, {dx, dy}); }
    // A glyph that draws a vertical stroke of the given height and advances 10 units.
    ShapeFile& Bar(int code, int height) {
        return Header(code, "").Pen(true).Move(0, height).Pen(false).Move(10, -height);
    }
    void Write(const std::filesystem::path& path) const {
        std::ofstream(path, std::ios::binary).write(bytes_.data(), bytes_.size());
    }

private:
    static void Word(unsigned char* r, int at, int v) {
        r[at] = static_cast<unsigned char>(v & 0xff);
        r[at + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
    }
    ShapeFile& Put(const unsigned char* r) {
        bytes_.append(reinterpret_cast<const char*>(r), 71);
        return *this;
    }
    std::string bytes_;
};

class KxEntity : public DrawFixture {};

TEST_F(KxEntity, PointIsOnePixel) {
    KX_DRAW_ENTITY(s_, Add(Point(10, 20, 1)));
    ASSERT_EQ(dc_.Primitives().size(), 1u);
    EXPECT_EQ(dc_.Primitives()[0].kind, gdi::TRecordedPrimitive::Kind::Pixel);
    EXPECT_EQ(dc_.Primitives()[0].points[0], (gdi::POINT{100, 280}));
    EXPECT_EQ(dc_.Primitives()[0].pen, test::kRed);
    EXPECT_EQ(KX_DRAW_PNT_ENTITY(nullptr, nullptr), 3);
    EXPECT_EQ(KX_DRAW_PNT_ENTITY(s_, Add(Entity(KX_POINT, nullptr))), 2);
}

// Invisible edges: 1 for 1-2, 2 for 2-3, 4 for 3-4, 8 for 4-1.
TEST_F(KxEntity, FaceEdgeFlags) {
    const struct {
        int16 flags;
        std::vector<DevLine> lines;
    } cases[] = {
        {5, {{100, 480, 100, 380, test::kWhite}, {0, 380, 0, 480, test::kWhite}}},
        {8,
         {{0, 480, 100, 480, test::kWhite},
          {100, 480, 100, 380, test::kWhite},
          {100, 380, 0, 380, test::kWhite}}},
        {15, {}},
    };
    for (const auto& c : cases) {
        dc_.Clear();
        KX_ENTITY* f = Add(Quad(KX_3DFACE, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 7));
        static_cast<KX_3DFACE_ENT*>(f->data)->invisible = c.flags;
        EXPECT_EQ(KX_DRAW_ENTITY(s_, f), 0);
        EXPECT_EQ(Lines(), c.lines) << c.flags;
    }
}

// A solid's corners 3 and 4 cross: the outline goes 1, 2, 4, 3.
TEST_F(KxEntity, SolidOutlineAndFill) {
    KX_ENTITY* solid = Add(Quad(KX_SOLID, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}}, 1));
    KX_DRAW_ENTITY(s_, solid);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{0, 480, 100, 480, test::kRed},
                                             {100, 480, 100, 380, test::kRed},
                                             {100, 380, 0, 380, test::kRed},
                                             {0, 380, 0, 480, test::kRed}}));
    dc_.Clear();
    s_->fillFlag = 1;
    KX_DRAW_ENTITY(s_, solid);
    const auto polys = dc_.OfKind(gdi::TRecordedPrimitive::Kind::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].points,
              (std::vector<gdi::POINT>{{0, 480}, {100, 480}, {100, 380}, {0, 380}}));
    EXPECT_EQ(polys[0].brush, test::kRed);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(KxEntity, CircleAndArcChords) {
    KX_DRAW_ENTITY(s_, Add(Circle(32, 24, 10, 7)));
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 64u);
    EXPECT_EQ(lines.front().x1, 420);
    EXPECT_EQ(lines.front().y1, 240);
    EXPECT_EQ(lines.back().x2, 420);  // closed
    EXPECT_EQ(lines.back().y2, 240);
    dc_.Clear();
    KX_DRAW_ENTITY(s_, Add(Arc(32, 24, 10, 0, 90, 7)));
    lines = Lines();
    ASSERT_EQ(lines.size(), 64u);
    EXPECT_EQ((gdi::POINT{lines.front().x1, lines.front().y1}), (gdi::POINT{420, 240}));
    EXPECT_EQ((gdi::POINT{lines.back().x2, lines.back().y2}), (gdi::POINT{320, 140}));
    EXPECT_EQ(KX_DRAW_CIRCLE_ENTITY(nullptr, nullptr), 2);
    EXPECT_EQ(KX_DRAW_ARC_ENTITY(s_, Add(Entity(KX_ARC, nullptr))), 2);
}

TEST_F(KxEntity, DashedCircles) {
    Linetype("LONG", {6, -4});  // pattern 10
    KX_DRAW_ENTITY(s_, Add(Circle(32, 24, 1, 7, "LONG")));
    EXPECT_EQ(Lines().size(), 64u);  // circumference 6.28 < 10: continuous
    dc_.Clear();
    // Pattern 2 (1, -1: elements 0.5, 1 gap, 0.5) on a circumference of 20: ten whole patterns,
    // no correction, two drawn dashes per pattern, four chords each.
    Linetype("TWO", {1, -1});
    KX_DRAW_ENTITY(s_, Add(Circle(32, 24, 20 / 6.2831853072, 7, "TWO")));
    const auto lines = Lines();
    EXPECT_EQ(lines.size(), 80u);
    EXPECT_EQ(s_->chords, 64);  // restored
    // The first dash starts at angle 0: x = 320 + 10 r = 351.8 -> 352.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ((gdi::POINT{lines[0].x1, lines[0].y1}), (gdi::POINT{352, 240}));
    dc_.Clear();
    // An arc of length pi x 10 / 2 = 15.7 with pattern 2: n 7, r 1.7 > 0.5, so 8 patterns.
    KX_ENTITY* arc = Add(Arc(32, 24, 10, 0, 90, 7));
    kxstr::Store(&arc->linetype, "TWO");
    KX_DRAW_ENTITY(s_, arc);
    EXPECT_EQ(Lines().size(), 8u * 2 * 4);
}

TEST_F(KxEntity, ExtrusionCarriesThePoints) {
    // Extrusion (0, 1, 0): entity x runs along world -x, entity y along world z, so (3, 4, 0)
    // is world (-3, 0, 4), seen from above at (-30, 480).
    KX_ENTITY* l = Add(Line(3, 4, 5, 4, 7));
    l->extrusion = {0, 1, 0};
    KX_DRAW_ENTITY(s_, l);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{-30, 480, -50, 480, test::kWhite}}));
    // (0, 0, 1) leaves the points as they are.
    dc_.Clear();
    KX_ENTITY* m = Add(Line(3, 4, 5, 4, 7));
    m->extrusion = {0, 0, 1};
    KX_DRAW_ENTITY(s_, m);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{30, 440, 50, 440, test::kWhite}}));
}

// ---- texts ---------------------------------------------------------------------------------

// A font of bars: each character draws one vertical stroke of its own height, so the lines
// tell which characters were drawn. Height 10: a text of height 10 draws in drawing units.
class KxText : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        WriteBars(10);
    }
    void WriteBars(int height) {
        ShapeFile f;
        f.Header(0, "BARS", height, 3, 0);
        for (const auto& [code, h] : bars_) f.Bar(code, h);
        f.Write(link_.path() / "txt.dsc");
    }
    // (x, height) in world units of every vertical stroke drawn.
    std::vector<std::pair<double, double>> Bars() const {
        std::vector<std::pair<double, double>> out;
        for (const DevLine& l : Lines()) out.push_back({l.x1 / 10.0, (l.y1 - l.y2) / 10.0});
        return out;
    }
    std::map<int, int> bars_{{'2', 2}, {'5', 5}, {'%', 3}, {'d', 4}, {'x', 7}, {256, 9}};
};

using BarList = std::vector<std::pair<double, double>>;

TEST_F(KxText, PercentCodes) {
    const struct {
        const char* text;
        BarList bars;
    } cases[] = {
        {"25%%d", {{0, 2}, {10, 5}, {20, 9}}},
        {"%%x", {{0, 3}, {10, 3}, {20, 7}}},
        {"2%%", {{0, 2}, {10, 3}, {20, 3}}},
        {"%d", {{0, 3}, {10, 4}}},
        {"2q5", {{0, 2}, {10, 5}}},  // no definition: nothing drawn, no advance
    };
    for (const auto& c : cases) {
        dc_.Clear();
        EXPECT_EQ(KX_DRAW_ENTITY(s_, Add(Text(0, 0, 10, c.text))), 0);
        EXPECT_EQ(Bars(), c.bars) << c.text;
    }
}

// A rotation turns the text about its insertion point, a negative one clockwise.
TEST_F(KxText, RotationEitherWay) {
    const struct {
        double rotation;
        DevLine stroke;
    } cases[] = {
        {0, {100, 380, 100, 360, test::kWhite}},
        {90, {100, 380, 80, 380, test::kWhite}},
        {-90, {100, 380, 120, 380, test::kWhite}},
    };
    for (const auto& c : cases) {
        dc_.Clear();
        KX_DRAW_ENTITY(s_, Add(Text(10, 10, 10, "2", c.rotation, 7)));
        EXPECT_EQ(Lines(), (std::vector<DevLine>{c.stroke})) << c.rotation;
    }
}

// Upside down mirrors the strokes below the base line, backward runs the text to the left, an
// obliquing angle of 45 degrees slants a stroke by its own height.
TEST_F(KxText, GenerationFlagsAndObliquing) {
    KX_ENTITY* t = Add(Text(10, 10, 10, "25", 0, 7));
    auto* d = static_cast<KX_TEXT_ENT*>(t->data);
    d->generation = 4;
    KX_DRAW_ENTITY(s_, t);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{100, 380, 100, 400, test::kWhite},
                                             {200, 380, 200, 430, test::kWhite}}));
    dc_.Clear();
    d->generation = 2;
    KX_DRAW_ENTITY(s_, t);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{100, 380, 100, 360, test::kWhite},
                                             {0, 380, 0, 330, test::kWhite}}));
    dc_.Clear();
    d->generation = 0;
    d->obliquing = 45;
    KX_DRAW_ENTITY(s_, t);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{100, 380, 120, 360, test::kWhite},
                                             {200, 380, 250, 330, test::kWhite}}));
}

TEST_F(KxText, HeightScalesTheFont) {
    // Height 20 on a font 10 high: twice the size, advancing 20 per character.
    KX_DRAW_ENTITY(s_, Add(Text(0, 0, 20, "25")));
    EXPECT_EQ(Bars(), (BarList{{0, 4}, {20, 10}}));
    EXPECT_STREQ(s_->textStyle, "STANDARD");
    EXPECT_EQ(s_->fontMetrics[0], 10);
    EXPECT_EQ(s_->fontMetrics[1], 3);
}

TEST_F(KxText, MissingOrFlatFont) {
    std::filesystem::remove(link_.path() / "txt.dsc");
    KX_ENTITY* t = Add(Text(0, 0, 10, "2"));
    EXPECT_EQ(KX_DRAW_ENTITY(s_, t), 0);  // the driver ignores the result
    EXPECT_EQ(KX_DRAW_TEXT_ENTITY(s_, t), 4);
    EXPECT_TRUE(Lines().empty());
    // The load is tried again at the next text.
    WriteBars(0);
    EXPECT_EQ(KX_DRAW_TEXT_ENTITY(s_, t), 4);  // a font without height cannot be scaled
    EXPECT_EQ(s_->fontLoaded, 1);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(KX_DRAW_TEXT_ENTITY(nullptr, t), 2);
    EXPECT_EQ(KX_DRAW_TEXT_ENTITY(s_, Add(Entity(KX_TEXT, nullptr))), 3);
}

TEST_F(KxText, StartsAtTheInsertionPointInEachViewport) {
    SplitViewports();
    KX_DRAW_ENTITY(s_, Add(Text(10, 10, 10, "25", 90, 7)));
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{100, 380, 80, 380, test::kWhite},
                                             {100, 280, 50, 280, test::kWhite},
                                             {420, 380, 400, 380, test::kWhite},
                                             {420, 280, 370, 280, test::kWhite}}));
}

// The shape records: the 16 directions, the position stack, scale, pen and skip records.
TEST_F(KxText, ShapeRecords) {
    ShapeFile f;
    f.Header(0, "RECORDS", 10);
    f.Header('A', "")
        .Record(2, {0, 2})   // direction 0 (1, 0) x 2
        .Record(4, {5})      // push (2, 0)
        .Record(2, {4, 3})   // direction 4 (0, 1) x 3: to (2, 3)
        .Record(4, {6})      // pop: back at (2, 0), pen still down
        .Record(6, {3, 2})   // vector scale / 2
        .Record(2, {14, 4})  // direction 14 (1, -1) x 4 x 0.5: to (4, -2)
        .Record(6, {4, 2})   // vector scale x 2
        .Record(15, {})      // vertical only: the next record is skipped
        .Record(2, {8, 9})
        .Record(5, {0})
        .Record(3, {-4, 2})  // pen up to (0, 0)
        .Record(5, {1})
        .Record(2, {5, 2});  // direction 5 (-0.5, 1) x 2: to (-1, 2)
    f.Write(link_.path() / "txt.dsc");
    KX_DRAW_ENTITY(s_, Add(Text(10, 10, 10, "A", 0, 7)));
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{100, 380, 120, 380, test::kWhite},
                                             {120, 380, 120, 350, test::kWhite},
                                             {120, 380, 140, 400, test::kWhite},
                                             {100, 380, 90, 360, test::kWhite}}));
}

// Arc records: an octant arc of radius 2 from octant 0 over 2 octants (a quarter turn, counter
// clockwise, the centre 2 to the left of the pen); a bulge arc over the chord (0, 4) bulging 2
// to the right (a half circle).
TEST_F(KxText, ShapeArcRecords) {
    ShapeFile f;
    f.Header(0, "ARCS", 10);
    f.Header('A', "").Record(1, {2, 0, 2, 0});
    f.Header('B', "").Record(9, {0, 4, 2});
    f.Header('C', "").Record(1, {2, 0, 2, 1});  // clockwise from the pen
    f.Write(link_.path() / "txt.dsc");
    KX_DRAW_ENTITY(s_, Add(Text(10, 10, 10, "A", 0, 7)));
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ((gdi::POINT{lines[0].x1, lines[0].y1}), (gdi::POINT{100, 380}));
    EXPECT_EQ((gdi::POINT{lines[7].x2, lines[7].y2}), (gdi::POINT{80, 360}));
    dc_.Clear();
    KX_DRAW_ENTITY(s_, Add(Text(10, 10, 10, "B", 0, 7)));
    lines = Lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ((gdi::POINT{lines[0].x1, lines[0].y1}), (gdi::POINT{100, 380}));
    EXPECT_EQ((gdi::POINT{lines[3].x2, lines[3].y2}), (gdi::POINT{120, 360}));  // rightmost
    EXPECT_EQ((gdi::POINT{lines[7].x2, lines[7].y2}), (gdi::POINT{100, 340}));
    dc_.Clear();
    KX_DRAW_ENTITY(s_, Add(Text(10, 10, 10, "C", 0, 7)));
    lines = Lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ((gdi::POINT{lines[0].x1, lines[0].y1}), (gdi::POINT{100, 380}));
    EXPECT_EQ((gdi::POINT{lines[7].x2, lines[7].y2}), (gdi::POINT{80, 400}));
}

// A subshape that includes itself stops instead of recursing for ever.
TEST_F(KxText, SelfIncludingSubshape) {
    ShapeFile f;
    f.Header(0, "SUB", 10);
    f.Header('A', "").Record(2, {0, 1}).Record(11, {'A'});
    f.Write(link_.path() / "txt.dsc");
    KX_DRAW_ENTITY(s_, Add(Text(0, 0, 10, "A", 0, 7)));
    EXPECT_EQ(Lines().size(), 9u);  // the shape and its eight nested calls
}

TEST_F(KxText, ShapeEntities) {
    ShapeFile f;
    f.Header(1, "TICK").Record(2, {2, 1});  // (1, 1)
    f.Header(2, "lower").Record(2, {0, 1});
    f.Write(link_.path() / "shapes.shx");
    ASSERT_EQ(
        KX_GET_SHAPE_TABLE((link_.path() / "shapes.shx").c_str(), s_->shapeTable, s_->names, 1), 0);
    auto shape = [&](const char* name) {
        KX_SHAPE_ENT* d = KX_CREATE_SHAPE_ENT();
        d->insertion = {10, 10, 0};
        d->size = 5;
        d->widthFactor = 1;
        kxstr::Store(&d->name, name);
        return Add(Entity(KX_SHAPE, d, 7));
    };
    // Size 5 scales the record: (1, 1) becomes (5, 5), 50 pixels.
    EXPECT_EQ(KX_DRAW_ENTITY(s_, shape("TICK")), 0);
    EXPECT_EQ(KX_DRAW_SHAPE_ENTITY(s_, shape("TICK")), 0);
    EXPECT_EQ(Lines()[0], (DevLine{100, 380, 150, 330, test::kWhite}));
    EXPECT_EQ(KX_DRAW_SHAPE_ENTITY(s_, shape("lower")), 5);  // names with lower case are not kept
    EXPECT_EQ(KX_DRAW_SHAPE_ENTITY(s_, shape("NONE")), 5);
    EXPECT_EQ(KX_DRAW_SHAPE_ENTITY(nullptr, shape("TICK")), 3);
    EXPECT_EQ(KX_DRAW_SHAPE_ENTITY(s_, nullptr), 2);
    EXPECT_EQ(KX_DRAW_SHAPE_ENTITY(s_, shape(nullptr)), 3);
}

// The shipped font: its header and the three special characters.
TEST_F(DrawFixture, ShippedStrokeFont) {
    KX_ENTITY* t = Add(Text(0, 0, 2.1, "A%%d%%p%%c"));
    EXPECT_EQ(KX_DRAW_TEXT_ENTITY(s_, t), 0);
    EXPECT_EQ(s_->fontMetrics[0], 21);
    EXPECT_EQ(s_->fontMetrics[1], 7);
    EXPECT_EQ(s_->fontMetrics[2], 0);
    for (int code : {int{'A'}, int{'z'}, int{'0'}, int{'~'}, 256, 257, 258})
        EXPECT_NE(s_->fontTable[code], nullptr) << code;
    EXPECT_EQ(s_->fontTable[127], nullptr);
    EXPECT_EQ(s_->fontTable[255], nullptr);
    // Height 2.1 on capitals of 21 units: "A" spans 16 units, 1.6 drawing units, 16 pixels.
    int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30;
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {  // the three strokes of the A
        minX = std::min({minX, lines[i].x1, lines[i].x2});
        maxX = std::max({maxX, lines[i].x1, lines[i].x2});
        minY = std::min({minY, lines[i].y1, lines[i].y2});
    }
    EXPECT_EQ(minX, 1);
    EXPECT_EQ(maxX, 17);
    EXPECT_EQ(minY, 480 - 21);
}

// ---- blocks --------------------------------------------------------------------------------

class KxBlock : public DrawFixture {};

TEST_F(KxBlock, InsertionMatrix) {
    // A block with its base at (1, 1): a line from the base 2 to the right.
    Block("ARM", {Line(1, 1, 3, 1, 7)}, {1, 1, 0});
    const struct {
        double xs, ys, rotation;
        DevLine line;
    } cases[] = {
        {1, 1, 0, {100, 380, 120, 380, test::kWhite}},
        {2, 1, 0, {100, 380, 140, 380, test::kWhite}},
        {-1, 1, 0, {100, 380, 80, 380, test::kWhite}},  // mirrored in x through the insertion
        {1, 1, 90, {100, 380, 100, 360, test::kWhite}},
        {-2, 1, 90, {100, 380, 100, 420, test::kWhite}},
    };
    for (const auto& c : cases) {
        dc_.Clear();
        EXPECT_EQ(KX_DRAW_BLOCK_ENTITY(area_, Add(Insert("ARM", 10, 10, c.xs, c.ys, c.rotation))),
                  0);
        EXPECT_EQ(Lines(), (std::vector<DevLine>{c.line})) << c.xs << " " << c.rotation;
        EXPECT_EQ(s_->inBlock, 0);
    }
    // A negative Z scale is not mirrored.
    KX_ENTITY* up = Add(Insert("ARM", 0, 0));
    static_cast<KX_INSERT_ENT*>(up->data)->zScale = -1;
    KX_SET_BLOCK_MATRIX(s_, up);
    EXPECT_EQ(s_->blockMatrix.m[2][2], 1);
}

// The inner block goes through both insertions, and the outer insertion's layer and colour are
// current again for the entities after it.
TEST_F(KxBlock, NestedInsertion) {
    Layer("OUTER", 3);
    Block("INNER", {Line(0, 0, 1, 0, 256)});
    Block("OUTER", {Insert("INNER", 2, 0, 1, 1, 0, 1), Line(0, 0, 0, 1, 0)});
    KX_ENTITY* outer = Insert("OUTER", 10, 10, 2, 2, 0, 5);
    kxstr::Store(&outer->layer, "OUTER");
    KX_DRAW_ENTITY(s_, Add(outer));
    // Inner line: (0..1, 0) -> inner insertion at (2, 0) -> outer scale 2 at (10, 10): 14..16.
    // The BYLAYER line inside draws in its own layer "0" (white); the BYBLOCK line after the
    // nested insertion takes the outer insertion's colour again (blue).
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{140, 380, 160, 380, test::kWhite},
                                             {100, 380, 100, 360, test::kBlue}}));
    EXPECT_EQ(s_->nestedInsertion, 0);
}

// BYBLOCK in a block inserted at the top takes the insertion's colour; in a nested block it is
// the remembered block colour, 7 while none was remembered. A BYBLOCK linetype draws
// continuous in a top-level block.
TEST_F(KxBlock, ByBlockColourAndLinetype) {
    Block("LEAF", {Line(0, 0, 1, 0, 0)});
    Block("TREE", {Line(0, 0, 0, 1, 0, "0", "BYBLOCK"), Insert("LEAF", 0, 2, 1, 1, 0, 1)});
    KX_ENTITY* tree = Add(Insert("TREE", 10, 10, 1, 1, 0, 3));
    kxstr::Store(&tree->linetype, "DASHED");
    KX_DRAW_ENTITY(s_, tree);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{100, 380, 100, 370, test::kGreen},
                                             {100, 360, 110, 360, test::kWhite}}));
}

TEST_F(KxBlock, BlocksThatIncludeThemselvesAreNotDrawnAgain) {
    Block("SELF", {Line(0, 0, 1, 0, 7), Insert("SELF", 5, 0)});
    Block("A", {Line(0, 0, 0, 1, 7), Insert("B", 1, 0)});
    Block("B", {Line(0, 0, 0, 2, 7), Insert("A", 1, 0)});
    KX_DRAW_IT(area_);  // nothing to draw yet
    KX_DRAW_ENTITY(s_, Add(Insert("SELF", 0, 0)));
    EXPECT_EQ(Lines().size(), 1u);
    dc_.Clear();
    KX_DRAW_ENTITY(s_, Add(Insert("A", 0, 0)));
    EXPECT_EQ(Lines().size(), 2u);  // A, then B inside it; B's A is A again
    EXPECT_EQ(s_->blockDepth, 0);
    EXPECT_EQ(s_->inBlock, 0);
    // Reported once, not at every paint.
    const std::string messages = Messages();
    EXPECT_NE(messages.find("BLOCKNEST"), std::string::npos);
    EXPECT_EQ(messages.find("BLOCKNEST"), messages.rfind("BLOCKNEST"));
}

TEST_F(KxBlock, DeepNestingStops) {
    // N0 includes N1 includes ... N39, each with one line: only 16 levels are drawn.
    for (int i = 39; i >= 0; --i) {
        const std::string name = "N" + std::to_string(i), next = "N" + std::to_string(i + 1);
        Block(name.c_str(), {Line(0, 0, 1, 0, 7), Insert(next.c_str(), 0, 1)});
    }
    KX_DRAW_ENTITY(s_, Add(Insert("N0", 0, 0)));
    EXPECT_EQ(Lines().size(), static_cast<std::size_t>(KX_MAX_BLOCK_DEPTH));
}

// Levels of blocks, each inserting the next ten times, the last holding one line: 10^levels
// lines when drawn whole.
void WideAndDeep(test::Dxf& d, int levels) {
    for (int level = 0; level <= levels; ++level) {
        d.g(0, "BLOCK").g(2, "B" + std::to_string(level)).g(70, "0");
        d.g(10, "0").g(20, "0").g(30, "0");
        if (level == levels) d.Line(0, 0, 1, 0);
        for (int i = 0; level < levels && i < 10; ++i)
            d.g(0, "INSERT").g(8, "0").g(2, "B" + std::to_string(level + 1));
        d.g(0, "ENDBLK");
    }
}

// A pass draws at most its limit of entities out of blocks, reports that once, and draws the
// plain entities after the insertion; the next pass gets the same share again.
TEST_F(KxBlock, WideAndDeepBlocksDrawOnlyTheirShareOfAPass) {
    EXPECT_EQ(s_->expansionLimit, KX_MAX_EXPANDED_ENTITIES);
    Block("W4", {Line(0, 0, 1, 0, 7)});
    for (int level = 3; level >= 0; --level) {
        const std::string name = "W" + std::to_string(level);
        const std::string next = "W" + std::to_string(level + 1);
        const char* n = next.c_str();
        Block(name.c_str(), {Insert(n, 0, 0), Insert(n, 0, 0), Insert(n, 0, 0), Insert(n, 0, 0),
                             Insert(n, 0, 0), Insert(n, 0, 0), Insert(n, 0, 0), Insert(n, 0, 0),
                             Insert(n, 0, 0), Insert(n, 0, 0)});
    }
    Add(Insert("W0", 0, 0));  // 10^4 lines and 1,110 insertions inside
    Add(Line(0, 5, 2, 5, 1));
    s_->expansionLimit = 500;
    KX_DRAW_IT(area_);
    const std::vector<DevLine> first = Lines();
    // Depth first, each line of the innermost block comes right after its insertion, so the 500
    // entities hold a little under 250 lines.
    ASSERT_GT(first.size(), 200u);
    EXPECT_LT(first.size(), 250u);
    EXPECT_EQ(first.back(), (DevLine{0, 430, 20, 430, test::kRed}));  // after the insertion
    EXPECT_EQ(s_->blockDepth, 0);
    EXPECT_EQ(s_->inBlock, 0);
    dc_.Clear();
    KX_DRAW_IT(area_);
    EXPECT_EQ(Lines(), first);
    const std::string messages = Messages();
    EXPECT_NE(messages.find("BLOCKNEST"), std::string::npos);
    EXPECT_EQ(messages.find("BLOCKNEST"), messages.rfind("BLOCKNEST"));

    // Under the program's own limit every line is drawn.
    dc_.Clear();
    s_->expansionLimit = KX_MAX_EXPANDED_ENTITIES;
    KX_DRAW_IT(area_);
    EXPECT_EQ(Lines().size(), 10001u);
}

// The hostile drawing as a file: fifteen levels of ten insertions (10^15 lines) in a few KB,
// read and drawn in one pass that ends.
TEST_F(KxBlock, FifteenLevelsOfTenInsertionsFromAFileDrawPartly) {
    test::Dxf d;
    d.Section("BLOCKS");
    WideAndDeep(d, 15);
    d.End().Section("ENTITIES").g(0, "INSERT").g(8, "0").g(2, "B0").End().Eof();
    EXPECT_LT(d.text.size(), 8000u);
    const auto path = link_.path() / "nested.dxf";
    std::ofstream(path, std::ios::binary) << d.text;
    std::FILE* f = KX_DXF_OPEN(path.c_str(), 0);
    ASSERT_NE(f, nullptr);
    KX_DXFI_READ_ENTITIES_SECTION(f, area_);
    KX_DXFI_READ_BLOCKS_SECTION(f, area_);
    KX_CLOSE_FILE(f);
    ASSERT_EQ(LL_GET_LIST_COUNT(area_->blocks), 16);
    s_->expansionLimit = 20000;
    EXPECT_EQ(KX_DRAW_IT(area_), 0);
    EXPECT_GT(Lines().size(), 0u);
    EXPECT_LE(Lines().size(), 20000u);
    EXPECT_EQ(s_->expandedEntities, 20000);
    EXPECT_NE(Messages().find("BLOCKNEST"), std::string::npos);
}

TEST_F(KxBlock, ResultsAndMissingBlocks) {
    EXPECT_EQ(KX_DRAW_BLOCK_ENTITY(area_, Add(Insert("NONE", 0, 0))), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(KX_DRAW_BLOCK_ENTITY(nullptr, nullptr), 2);
    EXPECT_EQ(KX_DRAW_BLOCK_ENTITY(area_, Add(Entity(KX_INSERT, nullptr))), 2);
    EXPECT_EQ(KX_DRAW_BLOCK_ENTITY(area_, Add(Insert(nullptr, 0, 0))), 3);
}

TEST(KxTextWidth, EstimatedWidth) {
    KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
    ASSERT_NE(area, nullptr);
    ASSERT_NE(KX_CREATE_SCRN_GLB(area), nullptr);
    area->header->DIMTXT = 0.18;
    EXPECT_NEAR(KX_TEXT_ULEN(area->screen, "Wi"), 0.18 * (1.3 + 0.33), 1e-12);
    EXPECT_NEAR(KX_TEXT_ULEN(area->screen, "A 1."), 0.18 * (1 + 1.45 + 0.65 + 0.35), 1e-12);
    EXPECT_EQ(KX_TEXT_ULEN(area->screen, ""), 0);
    EXPECT_EQ(KX_TEXT_ULEN(nullptr, "W"), 0);
    KX_PURGE_DATA_AREA(area);
}

}  // namespace
}  // namespace vek
