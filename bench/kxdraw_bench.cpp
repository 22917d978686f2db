// Drawing library, drawing half: 100,000 lines of a drawing painted by the driver, into an image
// through the QPainter back end and into a context that only records.
#include <benchmark/benchmark.h>

#include <QImage>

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

void DrawLines(benchmark::State& state, bool colourPerLine, bool image) {
    KX_DATA_AREA* area = LineDrawing(colourPerLine);
    KX_SCRN_GLB* s = KX_CREATE_SCRN_GLB(area);
    QImage picture(1920, 1080, QImage::Format_RGB32);
    const int64_t pensBefore = gdi::CreatedPenCount();
    for (auto _ : state) {
        gdi::TQtImageDC imageDc(picture);
        gdi::TRecordingDC recordingDc({1920, 1080});
        s->dc = image ? static_cast<gdi::TDC*>(&imageDc) : &recordingDc;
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

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
