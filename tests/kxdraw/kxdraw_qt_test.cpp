// A test drawing of every entity kind, painted through the QPainter back end into an 800 x 600
// image (kept as kxdraw_render.png in the test's build directory for a person to look at), with
// a few pixels checked: world (x, y) is pixel (10 x, 600 - 10 y).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>

#include "drawfixture.h"
#include "platform/gdi/qtdc.h"

namespace vek {
namespace {

using test::DrawFixture;

class KxRender : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "kxdraw-qt-test";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }

    // Paints the drawing into a fresh image on the world window (0, 0)-(80, 60).
    QImage Render() {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::gray);  // the viewport's clearing must paint over this
        {
            gdi::TQtImageDC dc(image);
            s_->dc = &dc;
            s_->window = nullptr;
            s_->graphicsOn = 0;
            KX_INIT_GRAPHICS(s_, 0);
            View(area_->vportSlots[0], 0, 0, 80, 60);
            KX_INIT_VPORT(s_, 0);
            KX_DRAW_IT(area_);
            s_->dc = nullptr;
        }
        return image;
    }

    void BuildDrawing() {
        Layer("ROADS", 1);
        Layer("WALLS", 5, 0, "DASHED");
        Layer("HIDDEN", 3, 1);
        // Points and lines: a red road, a dashed blue wall, a green 3-D line.
        for (int i = 0; i < 5; ++i) Add(Point(2 + i, 58, 2));
        Add(Line(2, 55, 30, 55, 256, "ROADS"));
        Add(Line(2, 52, 30, 52, 256, "WALLS", "BYLAYER"));
        KX_ENTITY* l3 = Add(Line(2, 49, 30, 49, 3));
        l3->type = KX_3DLINE;
        Add(Line(0, 0, 80, 60, 256, "HIDDEN"));  // frozen: never drawn
        // Circles and arcs.
        Add(Circle(40, 50, 6, 4));
        Add(Circle(40, 50, 3, 6, "DASHDOT"));
        Add(Arc(55, 50, 6, 30, 210, 2));
        // Trace, filled solid and a 3-D face with one hidden edge.
        Add(Quad(KX_TRACE, {{65, 44, 0}, {78, 44, 0}, {65, 47, 0}, {78, 47, 0}}, 30));
        Add(Quad(KX_SOLID, {{65, 50, 0}, {75, 50, 0}, {65, 58, 0}, {75, 58, 0}}, 150));
        KX_ENTITY* face =
            Add(Quad(KX_3DFACE, {{2, 38, 0}, {12, 38, 0}, {14, 46, 0}, {4, 46, 0}}, 7));
        static_cast<KX_3DFACE_ENT*>(face->data)->invisible = 4;
        // Texts in the stroke font, one turned.
        Add(Text(16, 42, 2.5, "VEK 25%%d %%p1 %%c3", 0, 7));
        Add(Text(16, 36, 1.5, "Barrier 1", 15, 40));
        // A symbol block (a cross in a square), inserted plain, scaled and turned, and inside
        // another block.
        Block("SYM", {Line(-1, -1, 1, -1, 0), Line(1, -1, 1, 1, 0), Line(1, 1, -1, 1, 0),
                      Line(-1, 1, -1, -1, 0), Line(-1, -1, 1, 1, 0), Line(-1, 1, 1, -1, 0)});
        Block("PAIR", {Insert("SYM", 0, 0), Insert("SYM", 4, 0, 1, 1, 45)});
        Add(Insert("SYM", 5, 30, 1, 1, 0, 1));
        Add(Insert("SYM", 10, 30, 2, 1, 30, 3));
        Add(Insert("PAIR", 18, 30, 1, 1, 0, 6));
        Add(Insert("SELF", 0, 0));  // a block that includes itself
        Block("SELF", {Line(30, 28, 34, 28, 7), Insert("SELF", 1, 1)});
        // Polylines: thin closed, wide with a bulge (filled), tapered, a mesh and a polyface.
        Add(Polyline(
            {{.x = 40, .y = 28}, {.x = 50, .y = 28}, {.x = 50, .y = 34}, {.x = 40, .y = 34}}, 1, 0,
            0, 7));
        Add(Polyline({{.x = 54, .y = 28, .sw = 1.5, .ew = 1.5, .colour = 210},
                      {.x = 62, .y = 28, .bulge = 1, .sw = 1.5, .ew = 1.5, .colour = 210},
                      {.x = 62, .y = 34, .sw = 1.5, .ew = 1.5, .colour = 210},
                      {.x = 56, .y = 34, .colour = 210}}));
        Add(Polyline({{.x = 66, .y = 22, .bulge = 0.6, .sw = 0.2, .ew = 3}, {.x = 78, .y = 22}}, 0,
                     0, 0, 90));
        std::vector<V> grid;
        KX_ENTITY* mesh = Polyline({}, KX_PLINE_MESH, 3, 4, 4);
        for (int m = 0; m < 3; ++m)
            for (int n = 0; n < 4; ++n) {
                KX_VERTEX_ENT* vd = KX_CREATE_VERTEX_ENT();
                vd->point = {2.0 + 3 * n, 14.0 + 3 * m, 0};
                LL_ADD_LIST_ITEM(static_cast<KX_POLYLINE_ENT*>(mesh->data)->vertices, LL_TAIL,
                                 Entity(KX_VERTEX, vd, 4), KX_VERTEX);
            }
        Add(mesh);
        V f1{.x = 0, .y = 0, .flags = 128}, f2{.x = 0, .y = 0, .flags = 128};
        f1.index[0] = 1, f1.index[1] = 2, f1.index[2] = 3;
        f2.index[0] = 1, f2.index[1] = -3, f2.index[2] = 4;
        Add(Polyline({{.x = 18, .y = 14, .colour = 6, .flags = 192},
                      {.x = 26, .y = 14, .colour = 6, .flags = 192},
                      {.x = 26, .y = 20, .colour = 6, .flags = 192},
                      {.x = 18, .y = 20, .colour = 6, .flags = 192},
                      f1,
                      f2},
                     KX_PLINE_POLYFACE));
        // Dimensions.
        KX_HEADER* h = area_->header;
        h->DIMASZ = 0.8, h->DIMEXE = 0.6, h->DIMEXO = 0.3, h->DIMGAP = 0.3, h->DIMTXT = 1.2;
        h->DIMCEN = 0.5;
        auto dim = [&](int16 type, KX_PNT_3D p10, KX_PNT_3D p11, KX_PNT_3D p13, KX_PNT_3D p14,
                       KX_PNT_3D p15, KX_PNT_3D p16, const char* text) {
            KX_DIM_ENT* d = KX_CREATE_DIM_ENT();
            d->dimType = type;
            d->definition = p10, d->textMiddle = p11, d->def13 = p13, d->def14 = p14;
            d->def15 = p15, d->def16 = p16, d->leader = 2;
            kxstr::Store(&d->text, text);
            Add(Entity(KX_DIMENSION, d, 2));
        };
        dim(0, {42, 10, 0}, {37, 10, 0}, {32, 4, 0}, {42, 4, 0}, {}, {}, "10.0");
        dim(3, {58, 10, 0}, {54, 10, 0}, {}, {}, {48, 10, 0}, {}, "%%c10");
        dim(4, {66, 6, 0}, {72, 12, 0}, {}, {}, {69.5, 9.5, 0}, {}, "R5");
        dim(2, {32, 24, 0}, {40, 22, 0}, {40, 14, 0}, {34, 14, 0}, {32, 16, 0}, {38, 20, 0}, "90");
        dim(70, {}, {76, 19, 0}, {76, 14, 0}, {76, 17, 0}, {}, {}, "76");
    }
};

TEST_F(KxRender, EveryEntityKind) {
    BuildDrawing();
    const QImage image = Render();
#ifdef VEK_RENDER_PNG
    image.save(VEK_RENDER_PNG);
#endif
    auto at = [&](double x, double y) {
        return image.pixel(static_cast<int>(x * 10), 600 - static_cast<int>(y * 10));
    };
    // The background the viewport was cleared to, where nothing is drawn.
    EXPECT_EQ(image.pixel(790, 5), qRgb(0, 0, 0));
    // The red road and the frozen diagonal that is not there.
    EXPECT_EQ(at(20, 55), qRgb(255, 0, 0));
    EXPECT_EQ(at(60, 45), qRgb(0, 0, 0));
    // The cyan circle's rightmost point, the filled solid (colour 150) and the wide polyline
    // (colour 210) inside its width.
    EXPECT_EQ(at(46, 50), qRgb(0, 255, 255));
    EXPECT_EQ(at(70, 54), qRgb(0, 0, 0));  // outlined only
    s_->fillFlag = 1;                      // traces, solids and widths filled
    const QImage filled = Render();
    auto colour = [](int16 n) {
        float32 r, g, b;
        KX_GET_RGB_COLOR(n, &r, &g, &b);
        return qRgb(int(r * 255.0), int(g * 255.0), int(b * 255.0));
    };
    EXPECT_EQ(filled.pixel(700, 600 - 540), colour(150));
    EXPECT_EQ(filled.pixel(580, 600 - 283), colour(210));
#ifdef VEK_RENDER_PNG
    filled.save(QString(VEK_RENDER_PNG).replace(".png", "_filled.png"));
#endif
}

}  // namespace
}  // namespace vek
