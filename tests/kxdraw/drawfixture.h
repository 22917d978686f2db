// drawfixture.h — a drawing on a 640 x 480 recording device, viewed straight down on the world
// window (0, 0)-(64, 48), so that world (x, y) lands on device pixel (10 x, 480 - 10 y); with
// builders for entities, layers, linetypes and blocks.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "kxcad/kxalloc.h"
#include "kxcad/kxentity.h"
#include "kxcad/kxutil.h"
#include "kxdraw/kxdraw.h"
#include "kxdraw/kxdrwdim.h"
#include "kxdraw/kxdrwent.h"
#include "kxdraw/kxdrwpl.h"
#include "kxdraw/kxgraph.h"
#include "platform/gdi/recorddc.h"
#include "support/tempdir.h"

namespace vek::test {

// A device line as the recording context saw it.
struct DevLine {
    // Device pixels, with y growing downwards. Tests fill this with plain braces, so the member
    // order x1, y1, x2, y2, pen is part of how they are written.
    int x1, y1, x2, y2;
    gdi::COLORREF pen;
    // Direction counts: a line drawn from (0, 0) to (10, 0) is not equal to the same line drawn
    // back from (10, 0), so comparisons also check the drawing order of the ends.
    friend bool operator==(const DevLine& a, const DevLine& b) {
        return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.pen == b.pen;
    }
};

// Lets a failed EXPECT_EQ print readable coordinates. The stream goes back to decimal at the end,
// or the numbers printed after the pen would come out in hex.
inline std::ostream& operator<<(std::ostream& os, const DevLine& l) {
    return os << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ") #" << std::hex
              << l.pen << std::dec;
}

// A COLORREF holds red in its lowest byte, so kRed is 0x0000FF and kBlue is 0xFF0000; read the
// pens in failure messages that way round.
constexpr gdi::COLORREF kWhite = gdi::RGB(255, 255, 255);
constexpr gdi::COLORREF kRed = gdi::RGB(255, 0, 0);
constexpr gdi::COLORREF kGreen = gdi::RGB(0, 255, 0);
constexpr gdi::COLORREF kBlue = gdi::RGB(0, 0, 255);
constexpr gdi::COLORREF kYellow = gdi::RGB(255, 255, 0);
constexpr gdi::COLORREF kBlack = gdi::RGB(0, 0, 0);

// Each test gets its own directory, data area and recording device. Builders make entities, Add()
// or Block() puts them into the drawing, the library draws through s_ into dc_, and Lines() reads
// back what was recorded.
class DrawFixture : public ::testing::Test {
public:
    // A vertex of a polyline built by Polyline().
    struct V {
        // Tests name these members in designated initializers, which must follow the declaration
        // order. The defaults give a straight segment of no width, coloured by its layer (256).
        double x, y, bulge = 0, sw = 0, ew = 0;
        int16 colour = 256;
        int16 flags = 0;
        int16 index[4] = {0, 0, 0, 0};
    };

protected:
    void SetUp() override {
        // The directory is filled and KXLINK set before the first library call, so that lookups
        // through the variable find this test's files.
        std::filesystem::create_directories(link_.path() / "MSG");
        // The stream is a temporary, closed and flushed at the end of this statement, so the file
        // is complete before the library can read it.
        std::ofstream(link_.path() / "MSG" / "KXMSG.DAT")
            << "NOMEMORY out of memory\nBLOCKNEST a block includes itself or nests too deep\n";
#ifdef VEK_STROKE_FONT
        std::filesystem::copy_file(VEK_STROKE_FONT, link_.path() / "txt.dsc");
#endif
        ::setenv("KXLINK", link_.path().c_str(), 1);
        // A failed assertion here leaves SetUp early, but TearDown still runs; that is why the
        // pointers start out null and area_ is tested there.
        area_ = KX_CREATE_DATA_AREA();
        ASSERT_NE(area_, nullptr);
        s_ = KX_CREATE_SCRN_GLB(area_);
        ASSERT_NE(s_, nullptr);
        s_->dc = &dc_;
        s_->window = &window_;
        KX_INIT_GRAPHICS(s_, 0);
        // View() only fills in the table record; the KX_INIT_VPORT that follows must come after it
        // to work from these values.
        View(area_->vportSlots[0], 0, 0, 64, 48);
        KX_INIT_VPORT(s_, 0);
        // Drops whatever the set-up itself painted, so that a test sees just its own output.
        dc_.Clear();
    }
    void TearDown() override {
        // Ends any allocation failure a test has armed, so that it can't strike during the purge
        // or in the next test.
        kxalloc::FailAllocation(0);
        if (area_ != nullptr) KX_PURGE_DATA_AREA(area_);
        ::unsetenv("KXLINK");
    }

    // A plan view of the whole client area on the world rectangle.
    void View(KX_VPORT_TBL* v, double x1, double y1, double x2, double y2) {
        // Sets the boundary to the full area each time, so a caller that wants part of it must set
        // its own boundary after View().
        KX_SET_VPORT_BDRY(0, 0, 1, 1, v);
        KX_SET_VPORT_VIEW(0, 0, 1, 0, 0, 0, 50, v);
        // For (0, 0)-(64, 48) this gives height 48, aspect 1.333 and centre (32, 24): 480 pixels
        // over 48 units is 10 pixels a unit. The aspect has to match the shape of the viewport on
        // the device for x to have the same scale.
        v->height = y2 - y1;
        v->aspect = (x2 - x1) / (y2 - y1);
        v->centre = {(x1 + x2) / 2, (y1 + y2) / 2};
    }

    // Two side-by-side viewports, slot 0 on the left half and slot 1 on the right, each on the
    // world window (0, 0)-(32, 48): world (x, y) at (10 x, 480 - 10 y), plus 320 on the right.
    void SplitViewports() {
        View(area_->vportSlots[0], 0, 0, 32, 48);
        // Comes after View(), which has just put the boundary back to the full area. Half of 640
        // pixels for 32 units keeps the scale at 10.
        KX_SET_VPORT_BDRY(0, 0, 0.5, 1, area_->vportSlots[0]);
        KX_VPORT_TBL* v = KX_CREATE_VPORT_TBL();
        View(v, 0, 0, 32, 48);
        KX_SET_VPORT_BDRY(0.5, 0, 1, 1, v);
        v->status = 1;
        ASSERT_EQ(KX_UPDATE_VPORT_TABLE(area_, KX_ADD, 0, v), 1);
        // Both slots are reset: slot 0 has a new boundary and slot 1 is new.
        KX_RESET_VPORT(s_, 0);
        KX_RESET_VPORT(s_, 1);
        dc_.Clear();
    }

    // Gives an empty string when no KXERR.DAT has been written.
    std::string Messages() const {
        std::ifstream in(link_.path() / "MSG" / "KXERR.DAT");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Copies the lines out, so the result survives a later dc_.Clear(). Pixels and polygons are
    // left out; read those from dc_ itself.
    std::vector<DevLine> Lines() const {
        std::vector<DevLine> out;
        for (const auto& p : dc_.OfKind(gdi::TRecordedPrimitive::Kind::Line))
            out.push_back({p.points[0].x, p.points[0].y, p.points[1].x, p.points[1].y, p.pen});
        return out;
    }

    // ---- builders: the entity belongs to the caller until added ----

    static KX_ENTITY* Entity(int16 type, void* data, int16 colour = 256, const char* layer = "0",
                             const char* linetype = "BYLAYER") {
        // Colour 256 and linetype BYLAYER defer to the layer. The extrusion is (0, 0, 1), so the
        // entity lies in the plan view's plane.
        KX_ENTITY* e = KX_CREATE_ENTITY();
        KX_SET_ENTITY(type, nullptr, layer, linetype, 0, 0, colour, 0, 0, 0, 1, nullptr, nullptr,
                      data, e);
        return e;
    }
    static KX_ENTITY* Line(double x1, double y1, double x2, double y2, int16 colour = 256,
                           const char* layer = "0", const char* linetype = "BYLAYER") {
        KX_LINE_ENT* d = KX_CREATE_LINE_ENT();
        KX_SET_LINE_ENT(x1, y1, 0, x2, y2, 0, d);
        return Entity(KX_LINE, d, colour, layer, linetype);
    }
    static KX_ENTITY* Point(double x, double y, int16 colour = 256) {
        KX_PNT_ENT* d = KX_CREATE_PNT_ENT();
        KX_SET_PNT_ENT(x, y, 0, 0, d);
        return Entity(KX_POINT, d, colour);
    }
    static KX_ENTITY* Circle(double x, double y, double r, int16 colour = 256,
                             const char* linetype = "BYLAYER") {
        KX_CIRCLE_ENT* d = KX_CREATE_CIRCLE_ENT();
        KX_SET_CIRCLE_ENT(x, y, 0, r, d);
        return Entity(KX_CIRCLE, d, colour, "0", linetype);
    }
    static KX_ENTITY* Arc(double x, double y, double r, double a1, double a2, int16 colour = 256) {
        KX_ARC_ENT* d = KX_CREATE_ARC_ENT();
        KX_SET_ARC_ENT(x, y, 0, r, a1, a2, d);
        return Entity(KX_ARC, d, colour);
    }
    static KX_ENTITY* Text(double x, double y, double height, const char* text, double rotation = 0,
                           int16 colour = 256) {
        KX_TEXT_ENT* d = KX_CREATE_TEXT_ENT();
        const KX_PNT_3D at{x, y, 0};
        KX_SET_TEXT_ENT(&at, height, text, rotation, 1, 0, "STANDARD", 0, 0, 0, &at, d);
        return Entity(KX_TEXT, d, colour);
    }
    static KX_ENTITY* Quad(int16 type, std::initializer_list<KX_PNT_3D> corners,
                           int16 colour = 256) {
        // Any type other than KX_3DFACE gets a solid record, which is how KX_TRACE is built too.
        void* d = type == KX_3DFACE ? static_cast<void*>(KX_CREATE_3DFACE_ENT())
                                    : static_cast<void*>(KX_CREATE_SOLID_ENT());
        auto* c = static_cast<KX_PNT_3D*>(d);  // the corners lead both records
        int i = 0;
        // Corners are stored in the order given, four at most. Traces and solids list the second
        // edge in the same direction as the first, whereas a face goes round its outline.
        for (const KX_PNT_3D& p : corners) c[i++] = p;
        return Entity(type, d, colour);
    }
    static KX_ENTITY* Polyline(std::initializer_list<V> vertices, int16 flags = 0, int16 m = 0,
                               int16 n = 0, int16 colour = 256) {
        KX_POLYLINE_ENT* d = KX_CREATE_POLYLINE_ENT();
        d->flags = flags;
        d->meshM = m;
        d->meshN = n;
        // The list is made even when no vertices are given, so a caller can append its own
        // afterwards, as a mesh built in a loop does.
        d->vertices = LL_CREATE_LIST();
        for (const V& v : vertices) {
            KX_VERTEX_ENT* vd = KX_CREATE_VERTEX_ENT();
            vd->point = {v.x, v.y, 0};
            vd->bulge = v.bulge;
            vd->startWidth = v.sw;
            vd->endWidth = v.ew;
            vd->flags = v.flags;
            for (int i = 0; i < 4; ++i) vd->index[i] = v.index[i];
            KX_ENTITY* ve = Entity(KX_VERTEX, vd, v.colour);
            LL_ADD_LIST_ITEM(d->vertices, LL_TAIL, ve, KX_VERTEX);
        }
        return Entity(KX_POLYLINE, d, colour);
    }
    static KX_ENTITY* Insert(const char* block, double x, double y, double xs = 1, double ys = 1,
                             double rotation = 0, int16 colour = 256) {
        // Only the block's name is stored, so the insert can be built before the block exists, or
        // inside the block itself.
        KX_INSERT_ENT* d = KX_CREATE_INSERT_ENT();
        const KX_PNT_3D at{x, y, 0};
        KX_SET_INSERT_ENT(0, 1, 1, block, &at, xs, ys, 1, rotation, 0, 0, nullptr, d);
        return Entity(KX_INSERT, d, colour);
    }
    // A block of the given entities, added to the drawing.
    KX_BLOCK_ENT* Block(const char* name, std::initializer_list<KX_ENTITY*> entities,
                        KX_PNT_3D base = {}) {
        KX_BLOCK_ENT* b = KX_CREATE_BLOCK_ENT();
        LL_LIST_HDR* list = LL_CREATE_LIST();
        // The entities go into the block's own list, so they must not be passed to Add() as well.
        for (KX_ENTITY* e : entities) LL_ADD_LIST_ITEM(list, LL_TAIL, e, e->type);
        KX_SET_BLOCK_ENT(nullptr, name, nullptr, "0", 0, &base, nullptr, b);
        b->entities = list;  // a fresh block takes its list as it is
        KX_UPDATE_BLOCK_LIST(area_, KX_ADD, 0, b);
        return b;
    }
    // Hands back the same pointer, so a test can build, add and keep an entity in one expression
    // and alter it later.
    KX_ENTITY* Add(KX_ENTITY* e) {
        KX_UPDATE_ENTITY_LIST(area_, KX_ADD, 0, e);
        return e;
    }
    // Flag 1 freezes the layer, and a negative colour marks it as switched off. The returned
    // record can be changed between paints.
    KX_LAYER_TBL* Layer(const char* name, int16 colour, int16 flags = 0,
                        const char* linetype = "CONTINUOUS") {
        KX_LAYER_TBL* l = KX_CREATE_LAYER_TBL();
        KX_SET_LAYER_TBL(name, flags, colour, linetype, l);
        KX_UPDATE_LAYER_TABLE(area_, KX_ADD, 0, l);
        return l;
    }
    // A linetype of the given dashes (+ dash, - gap, 0 dot) with its total length.
    int16 Linetype(const char* name, std::initializer_list<double> dashes) {
        LL_LIST_HDR* list = LL_CREATE_LIST();
        double length = 0;
        for (double d : dashes) {
            double* r = KX_CREATE_RNUMBER();
            *r = d;
            LL_ADD_LIST_ITEM(list, LL_TAIL, r, KX_RNUMBER_TYPE);
            // Gaps count by their magnitude: {2, -1} has length 3, not 1.
            length += d < 0 ? -d : d;
        }
        KX_LTYPE_TBL* lt = KX_CREATE_LTYPE_TBL();
        KX_SET_LTYPE_TBL(name, 0, name, 65, static_cast<int16>(dashes.size()), length, list, lt);
        return static_cast<int16>(KX_UPDATE_LTYPE_TABLE(area_, KX_ADD, 0, lt) - 1);
    }

    TempDir link_;
    KX_DATA_AREA* area_ = nullptr;
    KX_SCRN_GLB* s_ = nullptr;
    // The size must agree with window_ and with the 64 x 48 view in SetUp, or the pixel positions
    // the tests expect will shift.
    gdi::TRecordingDC dc_{{640, 480}};
    gdi::TRecordingWindow window_{{0, 0, 640, 480}};
};

}  // namespace vek::test
