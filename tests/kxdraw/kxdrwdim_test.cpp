// Dimension drawing: the kinds by dimension type, anonymous blocks, linear and diameter lines
// broken at the text box, radius hooks, angular arcs, ordinate leaders and arrow heads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "drawfixture.h"
#include "kxcad/kxmat2d.h"

namespace vek {
namespace {

using test::DevLine;
using test::DrawFixture;

// Dimension variables chosen round: arrows and centre marks 1, extension 1 beyond and 0.5 off
// the origin, text 1 high in a margin of 0.5. Texts are empty unless a case needs one, so the
// text box is 1 wide and 2 high around the text middle point.
class KxDim : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        KX_HEADER* h = area_->header;
        h->DIMASZ = 1, h->DIMCEN = 1, h->DIMEXE = 1, h->DIMEXO = 0.5, h->DIMGAP = 0.5;
        h->DIMTXT = 1, h->DIMTAD = 0;
    }
    struct Points {
        KX_PNT_3D p10, p11, p13, p14, p15, p16;
    };
    KX_ENTITY* Dim(int16 type, const Points& p, const char* text = nullptr,
                   const char* block = nullptr) {
        KX_DIM_ENT* d = KX_CREATE_DIM_ENT();
        d->dimType = type;
        d->definition = p.p10, d->textMiddle = p.p11;
        d->def13 = p.p13, d->def14 = p.p14, d->def15 = p.p15, d->def16 = p.p16;
        d->leader = 2;
        kxstr::Store(&d->text, text);
        kxstr::Store(&d->block, block);
        return Add(Entity(KX_DIMENSION, d));
    }
    // Horizontal: extension line origins (0, 0) and (10, 0), dimension line through (10, 5),
    // text in the middle at (5, 5).
    const Points linear_{{10, 5, 0}, {5, 5, 0}, {0, 0, 0}, {10, 0, 0}, {}, {}};
};

constexpr gdi::COLORREF W = test::kWhite;

// Extension lines from 0.5 above the origins to 1 above the dimension line; the dimension line
// broken at the text box (x 4.5 to 5.5); arrows of size 1 pointing outwards: their base points
// 1 inwards and 0.17633 to either side (device 428 and 432).
TEST_F(KxDim, HorizontalLinear) {
    EXPECT_EQ(KX_DRAW_ENTITY(s_, Dim(0, linear_)), 0);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{
                           {100, 475, 100, 420, W},  // extension line 2
                           {0, 475, 0, 420, W},      // extension line 1
                           {45, 430, 0, 430, W},     // from the box to Q
                           {55, 430, 100, 430, W},   // from the box to P10
                           {0, 430, 10, 432, W},     // arrow at Q
                           {10, 432, 10, 428, W},
                           {10, 428, 0, 430, W},
                           {100, 430, 90, 428, W},  // arrow at P10
                           {90, 428, 90, 432, W},
                           {90, 432, 100, 430, W},
                       }));
}

TEST_F(KxDim, TextAboveKeepsTheLineWhole) {
    area_->header->DIMTAD = 1;
    KX_DRAW_ENTITY(s_, Dim(0, linear_));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[2], (DevLine{0, 430, 100, 430, W}));
    // Diameter (10, 10) to (20, 10) with its text in the middle.
    dc_.Clear();
    KX_DRAW_ENTITY(s_, Dim(3, {{20, 10, 0}, {15, 10, 0}, {}, {}, {10, 10, 0}, {}}));
    ASSERT_EQ(Lines().size(), 7u);
    EXPECT_EQ(Lines()[0], (DevLine{200, 380, 100, 380, W}));
}

// A text box the line does not reach leaves the line whole.
TEST_F(KxDim, TextAwayFromTheLine) {
    Points p = linear_;
    p.p11 = {5, 20, 0};
    KX_DRAW_ENTITY(s_, Dim(0, p));
    ASSERT_EQ(Lines().size(), 9u);
    EXPECT_EQ(Lines()[2], (DevLine{0, 430, 100, 430, W}));
}

TEST_F(KxDim, DiameterBrokenAtTheText) {
    KX_DRAW_ENTITY(s_, Dim(3, {{20, 10, 0}, {15, 10, 0}, {}, {}, {10, 10, 0}, {}}));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], (DevLine{155, 380, 200, 380, W}));  // from the box to P10
    EXPECT_EQ(lines[1], (DevLine{145, 380, 100, 380, W}));  // from the box to P15
    EXPECT_EQ(lines[2], (DevLine{200, 380, 190, 378, W}));  // arrow at P10, pointing +x
    EXPECT_EQ(lines[5], (DevLine{100, 380, 110, 382, W}));  // arrow at P15, pointing -x
}

// A radius at 45 degrees hooks to the right, at 135 to the left, at 90 not at all.
TEST_F(KxDim, RadiusHooks) {
    const struct {
        double angle;
        int hook;  // +1 right, -1 left, 0 none
    } cases[] = {{45, 1}, {135, -1}, {90, 0}, {225, -1}, {315, 1}, {0, 0}};
    for (const auto& c : cases) {
        dc_.Clear();
        const double a = c.angle * KX_RAD_PER_DEG;
        const KX_PNT_3D centre{30, 24, 0}, on{30 + 5 * std::cos(a), 24 + 5 * std::sin(a), 0};
        KX_DRAW_ENTITY(s_, Dim(4, {centre, {0, 0, 0}, {}, {}, on, {}}));
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), c.hook == 0 ? 7u : 8u) << c.angle;
        EXPECT_EQ(lines[0], (DevLine{300, 240, KX_GET_VPORT_X(s_, 10 * on.x),
                                     KX_GET_VPORT_Y(s_, 10 * on.y), W}));
        EXPECT_EQ(lines[1], (DevLine{290, 240, 310, 240, W}));  // the centre mark
        EXPECT_EQ(lines[2], (DevLine{300, 230, 300, 250, W}));
        if (c.hook != 0) {
            EXPECT_EQ(lines[4].x2 - lines[4].x1, 10 * c.hook) << c.angle;
        }
    }
}

TEST(KxDimPieces, ArrowHeadAndTextBox) {
    const KX_PNT_3D tip{0, 0, 7};
    KX_PNT_3D b1, b2;
    KX_GET_ARROW_HEAD(0, 1, &tip, &b1, &b2);
    EXPECT_NEAR(b1.x, -1, 1e-12);
    EXPECT_NEAR(b1.y, 0.17633, 1e-12);
    EXPECT_NEAR(b2.x, -1, 1e-12);
    EXPECT_NEAR(b2.y, -0.17633, 1e-12);
    EXPECT_EQ(b1.z, 7);
    // Beyond pi a turn comes off: 3 pi / 2 points down.
    KX_GET_ARROW_HEAD(KX_THREE_HALF_PI, 2, &tip, &b1, &b2);
    EXPECT_NEAR(b1.x, 2 * 0.17633, 1e-9);
    EXPECT_NEAR(b1.y, 2, 1e-9);
    KX_PNT_2D box[5];
    KX_BOX_TEXT(4, 0.5, 1, box);
    const KX_PNT_2D expected[5] = {{-2.5, -0.5}, {2.5, -0.5}, {2.5, 1.5}, {-2.5, 1.5}, {-2, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(box[i].x, expected[i].x) << i;
        EXPECT_EQ(box[i].y, expected[i].y) << i;
    }
    KX_MATRIX_2D m;
    const KX_PNT_2D mid{10, 20};
    KX_POSITION_TEXT_BOX(&mid, 90, &m);
    KX_PNT_2D out;
    KX_TRANSFORMPNT2D(&m, &box[4], &out);  // the text start, turned up
    EXPECT_NEAR(out.x, 10, 1e-9);
    EXPECT_NEAR(out.y, 18, 1e-9);
}

// Lines y = 10 and x = 10 meet at C (10, 10); the arc of radius 5 runs from 0 to 90 degrees.
TEST_F(KxDim, AngularBetweenTwoLines) {
    const Points p{{10, 20, 0}, {40, 40, 0}, {20, 10, 0}, {12, 10, 0}, {10, 12, 0}, {15, 10, 0}};
    KX_DRAW_ENTITY(s_, Dim(2, p));
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u + 6u + 64u);
    EXPECT_EQ(lines[0], (DevLine{120, 380, 200, 380, W}));
    EXPECT_EQ(lines[1], (DevLine{100, 360, 100, 280, W}));
    EXPECT_EQ((gdi::POINT{lines[8].x1, lines[8].y1}), (gdi::POINT{150, 380}));    // arc at P16
    EXPECT_EQ((gdi::POINT{lines[71].x2, lines[71].y2}), (gdi::POINT{100, 330}));  // ... at G
    // The arrow at G points along the arc's end (180 degrees), the one at P16 down.
    EXPECT_EQ((gdi::POINT{lines[2].x1, lines[2].y1}), (gdi::POINT{100, 330}));
    EXPECT_EQ(lines[2].x2, 110);
    EXPECT_EQ((gdi::POINT{lines[5].x1, lines[5].y1}), (gdi::POINT{150, 380}));
    EXPECT_EQ(lines[5].y2, 370);
    // The text on the arc at 45 degrees breaks it in two.
    dc_.Clear();
    Points q = p;
    q.p11 = {10 + 5 * std::cos(KX_PI / 4), 10 + 5 * std::sin(KX_PI / 4) - 0.5, 0};
    KX_DRAW_ENTITY(s_, Dim(130, q));
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u + 6u + 128u);
    const DevLine& firstEnd = lines[8 + 63];
    EXPECT_LT(firstEnd.y2, 380);
    EXPECT_GT(firstEnd.x2, 135);  // stops short of 45 degrees
    // Parallel lines have no vertex: the two lines alone.
    dc_.Clear();
    Points par = p;
    par.p15 = {0, 20, 0}, par.p10 = {10, 20, 0};
    KX_DRAW_ENTITY(s_, Dim(2, par));
    EXPECT_EQ(Lines().size(), 2u);
}

// Vertex (10, 10), legs through (20, 10) and (10, 20), the arc through (15, 10): extension lines
// from the leg points to 1 beyond the arc.
TEST_F(KxDim, ThreePointAngular) {
    KX_DRAW_ENTITY(s_,
                   Dim(5, {{15, 10, 0}, {40, 40, 0}, {20, 10, 0}, {10, 20, 0}, {10, 10, 0}, {}}));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u + 6u + 64u);
    EXPECT_EQ(lines[0], (DevLine{200, 380, 160, 380, W}));
    EXPECT_EQ(lines[1], (DevLine{100, 280, 100, 320, W}));
    EXPECT_EQ((gdi::POINT{lines[8].x1, lines[8].y1}), (gdi::POINT{150, 380}));
}

// The leader starts 0.5 off the feature point, in y for the X type, in x for the Y type; the
// X type's text is turned 90 degrees, so the long stroke of its "1" lies along x.
TEST_F(KxDim, OrdinateTypes) {
    const Points p{{}, {20, 30, 0}, {10, 10, 0}, {10, 20, 0}, {}, {}};
    const struct {
        int16 type;
        DevLine leader;
        bool turned;
    } cases[] = {
        {70, {100, 375, 100, 280, W}, true},
        {198, {100, 375, 100, 280, W}, true},
        {6, {105, 380, 100, 280, W}, false},
        {134, {105, 380, 100, 280, W}, false},
    };
    for (const auto& c : cases) {
        dc_.Clear();
        KX_DRAW_ENTITY(s_, Dim(c.type, p, "1"));
        const auto lines = Lines();
        ASSERT_GT(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.leader) << c.type;
        // The text's longest stroke: 21 font units at height 1, 10 pixels.
        int along = 0, across = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const int dx = std::abs(lines[i].x2 - lines[i].x1),
                      dy = std::abs(lines[i].y2 - lines[i].y1);
            along = std::max(along, c.turned ? dx : dy);
            across = std::max(across, c.turned ? dy : dx);
        }
        EXPECT_NEAR(along, 10, 1) << c.type;
        EXPECT_LT(across, 5) << c.type;
    }
}

// Each type is drawn as its kind: the same lines as that kind's own routine.
TEST_F(KxDim, KindByType) {
    const Points p{{20, 15, 0}, {40, 40, 0}, {10, 10, 0}, {20, 10, 0}, {10, 20, 0}, {25, 10, 0}};
    using Draw = void (*)(KX_SCRN_GLB*, KX_ENTITY*);
    const struct {
        int16 type;
        Draw kind;
    } cases[] = {
        {0, KX_DRAW_LINEAR_DIM},     {1, KX_DRAW_LINEAR_DIM},     {32, KX_DRAW_LINEAR_DIM},
        {128, KX_DRAW_LINEAR_DIM},   {129, KX_DRAW_LINEAR_DIM},   {2, KX_DRAW_ANGULAR_DIM},
        {130, KX_DRAW_ANGULAR_DIM},  {3, KX_DRAW_DIAMETER_DIM},   {131, KX_DRAW_DIAMETER_DIM},
        {4, KX_DRAW_RADIUS_DIM},     {132, KX_DRAW_RADIUS_DIM},   {5, KX_DRAW_ANGLE3P_DIM},
        {133, KX_DRAW_ANGLE3P_DIM},  {6, KX_DRAW_ORDINATE_DIM},   {70, KX_DRAW_ORDINATE_DIM},
        {134, KX_DRAW_ORDINATE_DIM}, {198, KX_DRAW_ORDINATE_DIM},
    };
    for (const auto& c : cases) {
        KX_ENTITY* d = Dim(c.type, p);
        dc_.Clear();
        c.kind(s_, d);
        const auto direct = Lines();
        dc_.Clear();
        KX_DRAW_ENTITY(s_, d);
        EXPECT_EQ(Lines(), direct) << c.type;
        EXPECT_FALSE(direct.empty()) << c.type;
    }
}

// A dimension naming a block is drawn from the block alone; BYBLOCK entities of the block take
// the dimension's colour and keep BYBLOCK afterwards.
TEST_F(KxDim, AnonymousBlock) {
    KX_ENTITY* byBlock = Line(0, 0, 10, 0, 0);
    Block("*D1", {byBlock, Line(0, 1, 10, 1, 3)});
    KX_ENTITY* d = Dim(0, linear_, nullptr, "*D1");
    d->colour = 1;
    EXPECT_EQ(KX_DRAW_ENTITY(s_, d), 0);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{0, 480, 100, 480, test::kRed},
                                             {0, 470, 100, 470, test::kGreen}}));
    EXPECT_EQ(byBlock->colour, 0);
    dc_.Clear();
    EXPECT_EQ(KX_DRAW_ENTITY(s_, Dim(0, linear_, nullptr, "*NONE")), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(KX_DRAW_PSUEDO_BLOCK(s_, nullptr, d), 3);
    EXPECT_EQ(KX_DRAW_PSUEDO_BLOCK(nullptr, "*D1", d), 2);
}

// Many dimensions drawing one large block share the pass's limit of entities out of blocks
// with the insertions.
TEST_F(KxDim, AnonymousBlocksCountTowardsThePassLimit) {
    Block("*D1", {Line(0, 0, 10, 0, 7), Line(0, 1, 10, 1, 7), Line(0, 2, 10, 2, 7),
                  Line(0, 3, 10, 3, 7), Line(0, 4, 10, 4, 7)});
    for (int i = 0; i < 100; ++i) Dim(0, linear_, nullptr, "*D1");
    s_->expansionLimit = 123;
    EXPECT_EQ(KX_DRAW_IT(area_), 0);
    EXPECT_EQ(Lines().size(), 123u);
    EXPECT_NE(Messages().find("BLOCKNEST"), std::string::npos);
    dc_.Clear();
    s_->expansionLimit = KX_MAX_EXPANDED_ENTITIES;
    EXPECT_EQ(KX_DRAW_IT(area_), 0);
    EXPECT_EQ(Lines().size(), 500u);
}

TEST_F(KxDim, Results) {
    Layer("ICE", 7, 1);
    KX_ENTITY* d = Dim(0, linear_);
    kxstr::Store(&d->layer, "ICE");
    EXPECT_EQ(KX_DRAW_DIM_ENTITY(s_, d), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(KX_DRAW_DIM_ENTITY(nullptr, d), 2);
    EXPECT_EQ(KX_DRAW_DIM_ENTITY(s_, nullptr), 2);
    EXPECT_EQ(KX_DRAW_DIM_ENTITY(s_, Add(Entity(KX_DIMENSION, nullptr))), 3);
}

}  // namespace
}  // namespace vek
