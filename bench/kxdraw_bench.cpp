// Drawing library, drawing half: 100,000 lines of a drawing painted by the driver, into an image
// through the QPainter back end and into a context that only records.
#include <benchmark/benchmark.h>

#include <QImage>
#include <string>

#include "kxcad/kxentity.h"
#include "kxdraw/kxdraw.h"
#include "kxdraw/kxgraph.h"
#include "platform/gdi/qtdc.h"
#include "platform/gdi/recorddc.h"

namespace vek {
namespace {

constexpr int kLines = 100000;

// 100,000 lines of a drawing painted by the driver into a 1920 x 1080 image, all in one colour
// (one pen for the whole drawing) or in a colour of their own each (a pen per line).
KX_DATA_AREA* LineDrawing(bool colourPerLine) {
    KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
    for (int i = 0; i < kLines; ++i) {
        const double x = (i % 1000) * 0.192, y = (i / 1000) * 1.08;
        KX_LINE_ENT* d = KX_CREATE_LINE_ENT();
        KX_SET_LINE_ENT(x, y, 0, x + 5.0, y + 2.5, 0, d);
        KX_ENTITY* e = KX_CREATE_ENTITY();
        const int16 colour = colourPerLine ? static_cast<int16>(1 + i % 254) : 3;
        KX_SET_ENTITY(KX_LINE, nullptr, "0", "BYLAYER", 0, 0, colour, 0, 0, 0, 1, nullptr, nullptr,
                      d, e);
        KX_UPDATE_ENTITY_LIST(area, KX_ADD, 0, e);
    }
    return area;
}

// One paint of the whole drawing, in plan on the world window (0, 0)-(192, 108), into the device
// context already in the screen globals.
void Paint(KX_DATA_AREA* area, KX_SCRN_GLB* s) {
    s->graphicsOn = 0;
    KX_INIT_GRAPHICS(s, 0);
    KX_VPORT_TBL* v = area->vportSlots[0];
    KX_SET_VPORT_BDRY(0, 0, 1, 1, v);
    KX_SET_VPORT_VIEW(0, 0, 1, 0, 0, 0, 50, v);
    const KX_RECT_2D world{0, 0, 192, 108};
    KX_ZOOM_VPORT(s, 0, &world);
    KX_INIT_VPORT(s, 0);
    KX_DRAW_IT(area);
    s->dc = nullptr;
}

void DrawLines(benchmark::State& state, bool colourPerLine, bool image) {
    KX_DATA_AREA* area = LineDrawing(colourPerLine);
    KX_SCRN_GLB* s = KX_CREATE_SCRN_GLB(area);
    QImage picture(1920, 1080, QImage::Format_RGB32);
    const int64_t pensBefore = gdi::CreatedPenCount();
    for (auto _ : state) {
        gdi::TQtImageDC imageDc(picture);
        gdi::TRecordingDC recordingDc({1920, 1080});
        s->dc = image ? static_cast<gdi::TDC*>(&imageDc) : &recordingDc;
        Paint(area, s);
    }
    state.counters["lines"] = kLines;
    state.counters["ns_per_line"] =
        benchmark::Counter(static_cast<double>(kLines) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pens_per_drawing"] =
        static_cast<double>(gdi::CreatedPenCount() - pensBefore) / state.iterations();
    KX_PURGE_DATA_AREA(area);
}

void BM_DrawLinesOneColourImage(benchmark::State& state) { DrawLines(state, false, true); }
void BM_DrawLinesColourPerLineImage(benchmark::State& state) { DrawLines(state, true, true); }
// The driver alone: the same walk into a context that only records the primitives.
void BM_DrawLinesOneColourRecorded(benchmark::State& state) { DrawLines(state, false, false); }
BENCHMARK(BM_DrawLinesOneColourImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLinesColourPerLineImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLinesOneColourRecorded)->Unit(benchmark::kMillisecond);

// A drawing of blocks nested wide and deep (fifteen levels, each inserting the next ten times)
// painted into the image: one pass draws its share of block entities and ends.
void BM_DrawWideAndDeepBlocks(benchmark::State& state) {
    KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
    for (int level = 15; level >= 0; --level) {
        LL_LIST_HDR* list = LL_CREATE_LIST();
        for (int i = 0; i < (level == 15 ? 1 : 10); ++i) {
            KX_ENTITY* e = KX_CREATE_ENTITY();
            if (level == 15) {
                KX_LINE_ENT* d = KX_CREATE_LINE_ENT();
                KX_SET_LINE_ENT(0, 0, 100, 50, 0, 0, d);
                KX_SET_ENTITY(KX_LINE, nullptr, "0", "BYLAYER", 0, 0, 3, 0, 0, 0, 1, nullptr,
                              nullptr, d, e);
            } else {
                KX_INSERT_ENT* d = KX_CREATE_INSERT_ENT();
                const KX_PNT_3D at{static_cast<double>(i), 0, 0};
                const std::string next = "B" + std::to_string(level + 1);
                KX_SET_INSERT_ENT(0, 1, 1, next.c_str(), &at, 1, 1, 1, 0, 0, 0, nullptr, d);
                KX_SET_ENTITY(KX_INSERT, nullptr, "0", "BYLAYER", 0, 0, 3, 0, 0, 0, 1, nullptr,
                              nullptr, d, e);
            }
            LL_ADD_LIST_ITEM(list, LL_TAIL, e, e->type);
        }
        KX_BLOCK_ENT* b = KX_CREATE_BLOCK_ENT();
        const KX_PNT_3D base{};
        const std::string name = "B" + std::to_string(level);
        KX_SET_BLOCK_ENT(nullptr, name.c_str(), nullptr, "0", 0, &base, nullptr, b);
        b->entities = list;
        KX_UPDATE_BLOCK_LIST(area, KX_ADD, 0, b);
    }
    KX_INSERT_ENT* d = KX_CREATE_INSERT_ENT();
    const KX_PNT_3D at{};
    KX_SET_INSERT_ENT(0, 1, 1, "B0", &at, 1, 1, 1, 0, 0, 0, nullptr, d);
    KX_ENTITY* top = KX_CREATE_ENTITY();
    KX_SET_ENTITY(KX_INSERT, nullptr, "0", "BYLAYER", 0, 0, 3, 0, 0, 0, 1, nullptr, nullptr, d,
                  top);
    KX_UPDATE_ENTITY_LIST(area, KX_ADD, 0, top);

    KX_SCRN_GLB* s = KX_CREATE_SCRN_GLB(area);
    QImage picture(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        gdi::TQtImageDC imageDc(picture);
        s->dc = &imageDc;
        Paint(area, s);
    }
    state.counters["block_entities"] = static_cast<double>(s->expandedEntities);
    KX_PURGE_DATA_AREA(area);
}
BENCHMARK(BM_DrawWideAndDeepBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
