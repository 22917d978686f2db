// The drawing driver: the colour table and palette, BYLAYER, layers, linetypes and the dash
// patterns of dashed lines, viewport selection, the entity walk, and pens made per colour.
#include <gtest/gtest.h>

#include <string>

#include "drawfixture.h"

namespace vek {
namespace {

using test::DevLine;
using test::DrawFixture;

class KxDraw : public DrawFixture {};

TEST(KxColour, Table) {
    const struct {
        int16 n;
        double r, g, b;
    } cases[] = {
        {0, 0, 0, 0},
        {1, 1, 0, 0},
        {2, 1, 1, 0},
        {3, 0, 1, 0},
        {4, 0, 1, 1},
        {5, 0, 0, 1},
        {6, 1, 0, 1},
        {7, 1, 1, 1},
        {8, 1, 1, 1},
        {9, 1, 1, 1},
        {10, 1, 0, 0},
        {11, 1, 0.5125, 0.5},
        {20, 1, 0.25, 0},
        // 60: h 5, sector 1, f 0.25, v 1, s 1: (q, v, p) = (0.75, 1, 0).
        {60, 0.75, 1, 0},
        // 100: h 9, sector 2, f 0.25, v 1, s 1: (p, v, t) = (0, 1, 0.25).
        {100, 0, 1, 0.25},
        // 135: h 12.5, sector 3, f 0.125, v 0.5, s 0.5: (p, q, v) = (0.25, 0.46875, 0.5).
        {135, 0.25, 0.46875, 0.5},
        // 180: h 17, sector 4, f 0.25, v 1, s 1: (t, p, v) = (0.25, 0, 1).
        {180, 0.25, 0, 1},
        // 249: h 23.9, sector 5, f 0.975, v 0.15, s 0.5: (v, p, q) = (0.15, 0.075, 0.076875).
        {249, 0.15, 0.075, 0.076875},
        {250, 1, 0.5, 0.35},
        {255, 1, 0.5, 0.35},
    };
    for (const auto& c : cases) {
        float32 r, g, b;
        KX_GET_RGB_COLOR(c.n, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-6) << c.n;
        EXPECT_NEAR(g, c.g, 1e-6) << c.n;
        EXPECT_NEAR(b, c.b, 1e-6) << c.n;
    }
    const int16 dos[16] = {0, 4, 14, 2, 3, 1, 5, 15, 8, 12, 6, 10, 11, 9, 13, 7};
    for (int16 c = 1; c <= 15; ++c) EXPECT_EQ(KX_GET_DOS_COLOR(c), dos[c]) << c;
    EXPECT_EQ(KX_GET_DOS_COLOR(0), 0);
    EXPECT_EQ(KX_GET_DOS_COLOR(16), 16);
    EXPECT_EQ(KX_GET_DOS_COLOR(256), 256);
}

// Palette entries are the fractions times 255, truncated: colour 11 is 255 + 256 x 130 +
// 65536 x 127. A non-black background swaps 0 and 7, so 7 then draws black.
TEST_F(KxDraw, PaletteAndBackground) {
    EXPECT_EQ(s_->palette[11], 255u + 256u * 130u + 65536u * 127u);
    EXPECT_EQ(s_->palette[7], test::kWhite);
    EXPECT_EQ(KX_COLOR_VALUE(s_, 30), gdi::RGB(255, 127, 0));  // h 2: (1, 0.5, 0)
    s_->backgroundColour = 1;
    s_->graphicsOn = 0;
    KX_INIT_GRAPHICS(s_, 0);
    EXPECT_EQ(s_->palette[0], test::kWhite);
    EXPECT_EQ(s_->palette[7], test::kBlack);
    KX_DRAW_ENTITY(s_, Add(Line(0, 0, 1, 0, 7)));
    KX_DRAW_ENTITY(s_, Add(Line(0, 0, 1, 0, 0)));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen, test::kBlack);
    EXPECT_EQ(lines[1].pen, test::kWhite);
    KX_SET_BKCOLOR(s_, 7);
    EXPECT_EQ(dc_.GetBkColor(), test::kBlack);
}

TEST_F(KxDraw, LayersDecideWhatIsDrawn) {
    Layer("GREEN", 3);
    Layer("FROZEN", 1, 1);
    KX_DRAW_ENTITY(s_, Add(Line(0, 0, 10, 0, 256, "GREEN")));
    KX_DRAW_ENTITY(s_, Add(Line(0, 0, 10, 0, 256, "FROZEN")));
    KX_DRAW_ENTITY(s_, Add(Line(0, 0, 10, 0, 256, "UNKNOWN")));
    KX_DRAW_ENTITY(s_, Add(Line(0, 0, 10, 0, 256, "green")));  // names are exact
    KX_DRAW_ENTITY(s_, Add(Line(0, 0, 10, 0, 1, "0")));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (DevLine{0, 480, 100, 480, test::kGreen}));
    EXPECT_EQ(lines[1].pen, test::kRed);
    EXPECT_EQ(KX_SET_CURRENT_LAYER(s_, "GREEN"), 1);
    EXPECT_EQ(KX_SET_CURRENT_LAYER(s_, "NONE"), -1);
    EXPECT_EQ(s_->currentLayer, 1);
}

// Each entity remembers the slot of its layer between paints; a change of the layer table, of
// a layer's flags or of the entity's layer name is seen at the next paint.
TEST_F(KxDraw, RememberedLayersFollowChanges) {
    KX_LAYER_TBL* a = Layer("A", 3);
    Layer("B", 1);
    KX_ENTITY* e = Add(Line(0, 0, 10, 0, 256, "A"));
    auto penOfOnePaint = [this]() -> gdi::COLORREF {
        dc_.Clear();
        KX_DRAW_IT(area_);
        const auto lines = Lines();
        return lines.size() == 1 ? lines[0].pen : gdi::COLORREF(-1);
    };
    EXPECT_EQ(penOfOnePaint(), test::kGreen);
    a->flags = 1;
    EXPECT_EQ(penOfOnePaint(), gdi::COLORREF(-1));  // frozen: nothing drawn
    a->flags = 0;
    EXPECT_EQ(penOfOnePaint(), test::kGreen);
    // The slot emptied and filled again with another layer of the same name.
    ASSERT_EQ(KX_UPDATE_LAYER_TABLE(area_, KX_DELETE, 1, nullptr), 1);
    EXPECT_EQ(penOfOnePaint(), gdi::COLORREF(-1));
    Layer("A", 5);
    EXPECT_EQ(penOfOnePaint(), test::kBlue);
    // The entity moved to another layer.
    const std::string handle = e->handle ? e->handle : "", linetype = e->linetype;
    KX_SET_ENTITY(e->type, handle.c_str(), "B", linetype.c_str(), e->elevation, e->thickness,
                  e->colour, e->flags, e->extrusion.x, e->extrusion.y, e->extrusion.z,
                  &e->extents, e->extended, e->data, e);
    EXPECT_EQ(penOfOnePaint(), test::kRed);
}

// A switched-off layer keeps its colour negated; it draws in the colour's magnitude rather
// than reading outside the palette.
TEST_F(KxDraw, NegativeLayerColourDrawsItsMagnitude) {
    Layer("OFF", -5);
    KX_DRAW_ENTITY(s_, Add(Line(0, 0, 10, 0, 256, "OFF")));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].pen, test::kBlue);
}

TEST_F(KxDraw, EntityWalk) {
    Block("B", {Line(0, 0, 10, 0, 1)});
    Add(Insert("B", 0, 10));
    Add(Line(0, 0, 0, 10, 3));
    KX_ENTITY* attrib = Entity(KX_ATTRIB, KX_CREATE_ATTRIB_ENT());
    Add(attrib);
    Add(Entity(99, nullptr));  // an unknown kind
    EXPECT_EQ(KX_DRAW_IT(area_), 0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (DevLine{0, 380, 100, 380, test::kRed}));  // the block, moved up 10
    EXPECT_EQ(lines[1], (DevLine{0, 480, 0, 380, test::kGreen}));
    EXPECT_EQ(KX_DRAW_ENTITY(nullptr, attrib), 2);
    EXPECT_EQ(KX_DRAW_ENTITY(s_, nullptr), 2);
    LL_LIST_HDR* entities = area_->entities;
    area_->entities = nullptr;
    EXPECT_EQ(KX_DRAW_IT(area_), 1);
    area_->entities = entities;
}

// One pen per colour change, not per line; a forced colour draws everything in itself.
TEST_F(KxDraw, PensAreMadePerColourNotPerLine) {
    const int64_t before = gdi::CreatedPenCount();
    for (int i = 0; i < 50; ++i) KX_DRAW_ENTITY(s_, Add(Line(0, i, 10, i, 2)));
    EXPECT_EQ(gdi::CreatedPenCount() - before, 1);
    for (int i = 0; i < 10; ++i) KX_DRAW_ENTITY(s_, Add(Line(0, i, 10, i, i % 2 == 0 ? 1 : 3)));
    EXPECT_EQ(gdi::CreatedPenCount() - before, 11);
    // A new device context (the next paint) needs its own pen.
    gdi::TRecordingDC next;
    s_->dc = &next;
    KX_DRAW_ENTITY(s_, Add(Line(0, 0, 10, 0, 3)));
    EXPECT_EQ(gdi::CreatedPenCount() - before, 12);
    ASSERT_EQ(next.Primitives().size(), 1u);
    EXPECT_EQ(next.Primitives()[0].pen, test::kGreen);
    s_->dc = &dc_;
    s_->forcedColour = 5;
    dc_.Clear();
    for (int i = 0; i < 5; ++i) KX_DRAW_ENTITY(s_, Add(Line(0, i, 10, i, i)));
    EXPECT_EQ(gdi::CreatedPenCount() - before, 13);
    for (const DevLine& l : Lines()) EXPECT_EQ(l.pen, test::kBlue);
    // While graphics are off the colour is recorded and no pen is made.
    s_->forcedColour = 256;
    s_->graphicsOn = 0;
    KX_SET_CURRENT_COLOR(s_, 4);
    EXPECT_EQ(s_->currentColour, 4);
    EXPECT_EQ(s_->currentPen, nullptr);
    EXPECT_EQ(gdi::CreatedPenCount() - before, 13);
}

TEST_F(KxDraw, LinetypeSelection) {
    EXPECT_STREQ(KX_SET_CURRENT_LINESTYLE(s_, "DASHED"), "CONTINUOUS");
    EXPECT_EQ(s_->currentLinetype, 7);
    // DASHED is 0.5, -0.25: elements 0.25, 0.25 (gap), 0.25.
    EXPECT_EQ(s_->patternLength, 0.75);
    ASSERT_EQ(s_->patternCount, 3);
    EXPECT_EQ(s_->patternElements[0], 0.25);
    EXPECT_EQ(s_->patternElements[1], 0.25);
    EXPECT_EQ(s_->patternElements[2], 0.25);
    EXPECT_EQ(s_->patternPen[0], 1);
    EXPECT_EQ(s_->patternPen[1], 0);
    EXPECT_EQ(s_->patternPen[2], 1);
    // The same name again: nothing is reloaded.
    s_->patternLength = 99;
    EXPECT_STREQ(KX_SET_CURRENT_LINESTYLE(s_, "DASHED"), "DASHED");
    EXPECT_EQ(s_->patternLength, 99);
    // An unknown name is continuous; BYLAYER takes the current layer's linetype.
    KX_SET_CURRENT_LINESTYLE(s_, "NOSUCH");
    EXPECT_EQ(s_->currentLinetype, 0);
    Layer("HID", 7, 0, "HIDDEN");
    KX_SET_CURRENT_LAYER(s_, "HID");
    KX_SET_CURRENT_LINESTYLE(s_, "BYLAYER");
    EXPECT_EQ(s_->currentLinetype, 11);
    KX_SET_CURRENT_LINESTYLE(s_, nullptr);
    EXPECT_EQ(s_->currentLinetype, 0);
    // More than 12 dashes: the first 12 and the element count 13.
    Linetype("LONG", {1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1});
    KX_SET_CURRENT_LINESTYLE(s_, "LONG");
    EXPECT_EQ(s_->patternCount, 13);
    EXPECT_EQ(s_->patternElements[12], 0.5);
}

// A line of length 10 from (0, 10) to (10, 10), device x = 10 x, y = 380.
class KxDashes : public DrawFixture {
protected:
    std::vector<std::pair<int, int>> Dashes(std::initializer_list<double> pattern,
                                            double ltscale = 1) {
        Linetype("T", pattern);
        area_->header->LTSCALE = ltscale;
        KX_DRAW_ENTITY(s_, Add(Line(0, 10, 10, 10, 7, "0", "T")));
        std::vector<std::pair<int, int>> out;
        for (const DevLine& l : Lines()) {
            EXPECT_EQ(l.y1, 380);
            EXPECT_EQ(l.y2, 380);
            out.push_back({l.x1, l.x2});
        }
        return out;
    }
};

using Runs = std::vector<std::pair<int, int>>;

// Pattern 3 (2, -1: elements 1, 1 gap, 1): n 3, r 1 > 0.5, so four patterns compressed by
// 10 / 12, each 25 pixels: dashes of 8.33 pixels on, 8.33 off, 8.33 on.
TEST_F(KxDashes, FourPatternsCompressed) {
    EXPECT_EQ(
        Dashes({2, -1}),
        (Runs{{0, 8}, {17, 25}, {25, 33}, {42, 50}, {50, 58}, {67, 75}, {75, 83}, {92, 100}}));
}

// Pattern 4 (3, -1): n 2, r 2, three patterns compressed by 10 / 12, 33.3 pixels each with
// elements of 12.5, 8.33 and 12.5 pixels (12.5 rounds down).
TEST_F(KxDashes, ThreePatternsCompressed) {
    EXPECT_EQ(Dashes({3, -1}), (Runs{{0, 12}, {21, 33}, {33, 46}, {54, 67}, {67, 79}, {87, 100}}));
}

// Pattern 3.2 (2.2, -1): n 3, r 0.4 <= 0.5, three patterns stretched by 10 / 9.6; elements of
// 11.46, 10.42 and 11.46 pixels.
TEST_F(KxDashes, ThreePatternsStretched) {
    EXPECT_EQ(Dashes({2.2, -1}),
              (Runs{{0, 11}, {22, 33}, {33, 45}, {55, 67}, {67, 78}, {89, 100}}));
}

// LTSCALE 2 makes pattern 3 into 6: n 1, r 4, two patterns of 50 pixels; 0 is taken as 1.
TEST_F(KxDashes, LinetypeScale) {
    EXPECT_EQ(Dashes({2, -1}, 2), (Runs{{0, 17}, {33, 50}, {50, 67}, {83, 100}}));
}

TEST_F(KxDashes, ZeroLinetypeScaleIsOne) { EXPECT_EQ(Dashes({2, -1}, 0).size(), 8u); }

TEST_F(KxDashes, ShorterThanOnePatternIsContinuous) {
    EXPECT_EQ(Dashes({20, -1}), (Runs{{0, 100}}));
}

// A dot (0) draws a line of no length.
TEST_F(KxDashes, DotsAreZeroLengthLines) {
    const Runs runs = Dashes({0, -2.5});  // elements 0, 2.5 gap, 0: four patterns of 25 px
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs[0], (std::pair<int, int>{0, 0}));
    EXPECT_EQ(runs[1], (std::pair<int, int>{25, 25}));
}

class KxViewports : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        SplitViewports();
        line_ = Add(Line(0, 0, 10, 10, 7));
    }
    KX_ENTITY* line_ = nullptr;
};

TEST_F(KxViewports, SingleViewportSelector) {
    const DevLine left{0, 480, 100, 380, test::kWhite}, right{320, 480, 420, 380, test::kWhite};
    KX_DRAW_ENTITY(s_, line_);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{left, right}));
    dc_.Clear();
    s_->singleViewport = 1;
    KX_DRAW_ENTITY(s_, line_);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{right}));
    dc_.Clear();
    s_->singleViewport = -1;
    area_->vportSlots[0]->status = 0;
    KX_DRAW_ENTITY(s_, line_);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{right}));
}

// Each viewport keeps its own previous point along a dashed line.
TEST_F(KxViewports, DashedLineInTwoViewports) {
    Linetype("T", {2, -1});
    KX_DRAW_ENTITY(s_, Add(Line(0, 10, 10, 10, 7, "0", "T")));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], (DevLine{0, 380, 8, 380, test::kWhite}));
    EXPECT_EQ(lines[1], (DevLine{320, 380, 328, 380, test::kWhite}));
    EXPECT_EQ(lines[15], (DevLine{412, 380, 420, 380, test::kWhite}));
}

TEST_F(KxDraw, ConicChordsStayAtLeastOne) {
    EXPECT_EQ(KX_SET_CONIC_CHORDS(s_, 0), 64);
    EXPECT_EQ(s_->chords, 1);
    EXPECT_EQ(KX_SET_CONIC_CHORDS(s_, -5), 1);
    EXPECT_EQ(s_->chords, 1);
    s_->chords = -3;  // set behind the library's back: a circle still draws
    KX_DRAW_ENTITY(s_, Add(Circle(10, 10, 1)));
    EXPECT_EQ(Lines().size(), 3u);  // the least polygon, closed
}

TEST_F(KxDraw, DevicePrimitives) {
    KX_DRAW_LINE(s_, 10.6, 20.4, 30, 40, 1, 1);
    KX_DRAW_LINE(s_, 1, 1, 50, 50, 1, 0);  // moves only
    KX_LINE_TO(s_, 60, 50);
    KX_DRAW_PNT(s_, 5, 5, 3);
    const auto& p = dc_.Primitives();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(Lines()[0], (DevLine{11, 460, 30, 440, test::kRed}));
    EXPECT_EQ(Lines()[1], (DevLine{50, 430, 60, 430, test::kRed}));
    EXPECT_EQ(p[2].kind, gdi::TRecordedPrimitive::Kind::Pixel);
    EXPECT_EQ(p[2].points[0], (gdi::POINT{5, 475}));
    EXPECT_EQ(p[2].pen, test::kGreen);
    // A filled polygon takes the current colour as its fill colour; mode alternate.
    KX_SETFILLSTYLE(s_, 1, 2);
    const KX_PNT_2D tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    KX_FILL_POLY(s_, tri, 3, 1);
    const auto polys = dc_.OfKind(gdi::TRecordedPrimitive::Kind::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].points, (std::vector<gdi::POINT>{{0, 480}, {10, 480}, {0, 470}}));
    EXPECT_EQ(polys[0].brush, test::kRed);
    EXPECT_EQ(s_->fillColour, 1);
    EXPECT_EQ(polys[0].fillMode, gdi::ALTERNATE);
    EXPECT_EQ(dc_.GetPolyFillMode(), gdi::ALTERNATE);
    kxalloc::FailAllocation(1);
    KX_FILL_POLY(s_, tri, 3, 1);
    EXPECT_EQ(dc_.OfKind(gdi::TRecordedPrimitive::Kind::Polygon).size(), 1u);
}

}  // namespace
}  // namespace vek
