// Reading DXF drawings: what becomes DXF polylines of the run, what stays as background, how a
// contour set keeps its levels and is cut to a zone, and what Cancel and bad files leave.
#include "import/dxfimp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "calcsnd/zonepoly.h"
#include "import/kelvfixture.h"
#include "kxcad/dxffile.h"
#include "platform/db/ptset.h"

namespace vek::test {
namespace {

std::string Num(double v) { return Dxf::Num(v); }

// A LAYER table of (name, flags, colour).
void Layers(Dxf& d, const std::vector<std::tuple<std::string, int, int>>& layers) {
    d.Section("TABLES").g(0, "TABLE").g(2, "LAYER").g(70, std::to_string(layers.size()));
    for (const auto& [name, flags, colour] : layers)
        d.g(0, "LAYER").g(2, name).g(70, std::to_string(flags)).g(62, std::to_string(colour));
    d.g(0, "ENDTAB").End();
}

void Polyline(Dxf& d, const std::string& layer, int flags,
              const std::vector<std::pair<double, double>>& points, int vertexFlags = 0) {
    d.g(0, "POLYLINE").g(8, layer).g(66, "1").g(70, std::to_string(flags));
    for (const auto& [x, y] : points) {
        d.g(0, "VERTEX").g(8, layer).g(10, Num(x)).g(20, Num(y)).g(30, "0");
        if (vertexFlags) d.g(70, std::to_string(vertexFlags));
    }
    d.g(0, "SEQEND");
}

std::vector<std::string> Kinds(const KX_DATA_AREA* area) {
    std::vector<std::string> out;
    for (const LL_LIST_ITEM* i = area->entities->head; i != nullptr; i = i->next) {
        const auto* e = static_cast<const KX_ENTITY*>(i->data);
        out.push_back(std::to_string(e->type) + "@" + e->layer);
    }
    return out;
}

class DxfImport : public KelvImportTest {
protected:
    // The DXF polylines of the run as (point count, closed), in no particular order.
    std::multimap<int, int> Polylines() {
        std::multimap<int, int> out;
        for (FDXFPolyline* p : All<FDXFPolyline>()) {
            EXPECT_EQ(static_cast<int>(Members(p->points_).size()), p->pointCount_);
            out.emplace(p->pointCount_, p->closed_);
        }
        return out;
    }
    // Reads with a headless progress dialog; cancelAt presses Cancel once that line shows.
    template <class Reader>
    int16 ReadFile(Reader& reader, const std::string& cancelAt = "") {
        CancellingProgress progress(cancelAt.empty() ? "\x01never" : cancelAt);
        return reader.ReadAndPurge(&progress);
    }
    DxfScratch scratch_;
};

TEST_F(DxfImport, DrawingBecomesDXFPolylinesAndBackgroundText) {
    Dxf d;
    Layers(d, {{"0", 0, 7}, {"ROAD", 64, 1}, {"FROZEN", 1, 1}, {"OFF", 0, -3}, {"LOCKED", 4, 2}});
    d.Section("ENTITIES");
    d.Line(0, 0, 10, 0, "ROAD");
    d.g(0, "3DLINE").g(8, "0").g(10, "1").g(20, "1").g(30, "2").g(11, "4").g(21, "5").g(31, "6");
    d.g(0, "CIRCLE").g(8, "0").g(10, "0").g(20, "0").g(30, "3").g(40, "100");
    d.g(0, "CIRCLE").g(8, "0").g(10, "0").g(20, "0").g(40, "0.5");
    d.g(0, "ARC").g(8, "0").g(10, "0").g(20, "0").g(40, "1").g(50, "350").g(51, "10");
    d.g(0, "ARC").g(8, "0").g(10, "0").g(20, "0").g(40, "1000").g(50, "0").g(51, "0.1");
    Polyline(d, "0", 1, {{0, 0}, {1, 0}});                // closed with 2 vertices: stays open
    Polyline(d, "0", 1, {{0, 0}, {1, 0}, {1, 1}});        // closed with 3 vertices
    Polyline(d, "0", 4, {{0, 0}, {1, 0}, {1, 1}});        // spline-fit: dropped
    Polyline(d, "0", 64, {{0, 0}, {1, 0}, {1, 1}}, 128);  // polyface: dropped
    d.g(0, "TEXT").g(8, "0").g(10, "1").g(20, "1").g(40, "2").g(1, "North");
    d.g(0, "INSERT").g(8, "0").g(2, "TREE").g(10, "5").g(20, "5");
    d.g(0, "POINT").g(8, "0").g(10, "1").g(20, "1");
    d.g(0, "LINE").g(8, "0").g(67, "1").g(10, "0").g(20, "0").g(11, "9").g(21, "9");  // paper
    d.Line(0, 0, 1, 1, "FROZEN").Line(0, 0, 1, 1, "OFF").Line(0, 0, 1, 1, "LOCKED");
    d.Line(5, 5, 6, 6, "UNRECORDED");  // a layer the table does not hold is on
    d.End().Eof();
    const std::string path = Write("site.dxf", d.text);

    FDXFFileImport reader(nullptr, path, &db_);
    ASSERT_TRUE(reader.IsUsable());
    ASSERT_EQ(ReadFile(reader), 1);
    EXPECT_EQ(Kinds(reader.GetDataArea()), (std::vector<std::string>{"7@DXF W", "23@DXF W"}));
    EXPECT_EQ(Polylines(), (std::multimap<int, int>{{2, 0},    // LINE
                                                    {2, 0},    // 3DLINE
                                                    {63, 1},   // circle of radius 100
                                                    {36, 1},   // circle of radius 0.5
                                                    {3, 0},    // ARC 350 -> 10
                                                    {2, 0},    // ARC within one step
                                                    {2, 0},    // closed bit, 2 vertices
                                                    {3, 1},    // closed, 3 vertices
                                                    {2, 0}}))  // unrecorded layer
        << "frozen, off and locked layers, paper space, fitted and mesh polylines drop";
    EXPECT_TRUE(boxes_->Boxes().empty());

    // The 3DLINE keeps its z; coordinates are the drawing's, unregistered.
    bool found3d = false;
    for (FDXFPolyline* p : All<FDXFPolyline>())
        for (FPoint* point : Members(p->points_))
            if (point->z_.Value() == 6.0f) found3d = point->x_.Value() == 4.0f;
    EXPECT_TRUE(found3d);
}

TEST_F(DxfImport, ArcChains) {
    struct Case {
        const char* what;
        KX_ARC_ENT arc;
        bool circle;
        std::size_t points;
        int16 closed;
        double lastAngle;  // of the last point, degrees
    };
    const Case cases[] = {
        {"circle r 100", {{0, 0, 0}, 100, 0, 0}, true, 63, 1, 360 - 360 * 10 / 628.3185307179586},
        {"circle r 0.5", {{0, 0, 0}, 0.5, 0, 0}, true, 36, 1, 350},
        {"arc wrapping 350 -> 10", {{0, 0, 0}, 1, 350, 10}, false, 3, 0, 10},
        {"arc within one step", {{5, 5, 0}, 1, 0, 5}, false, 2, 0, 5},
        {"zero radius", {{0, 0, 0}, 0, 0, 90}, false, 10, 0, 90},
        {"negative radius does not loop", {{0, 0, 0}, -3, 0, 90}, false, 10, 0, 90},
    };
    for (const Case& c : cases) {
        int16 closed = -1;
        const auto points = ArcChainPoints(c.arc, c.circle, closed);
        EXPECT_EQ(points.size(), c.points) << c.what;
        EXPECT_EQ(closed, c.closed) << c.what;
        if (points.empty() || c.arc.radius <= 0) continue;
        const KX_PNT_3D& last = points.back();
        const double angle =
            std::atan2(last.y - c.arc.centre.y, last.x - c.arc.centre.x) * 180 / M_PI;
        EXPECT_NEAR(std::fmod(angle + 360, 360), std::fmod(c.lastAngle, 360), 1e-6) << c.what;
    }
    // A circle longer than one polyline holds keeps the 10-unit step: radius 1e5 is
    // 2 pi 1e5 / 10 = 62831.85 steps; points at 0, step, ..., below 360 - step, and the end
    // point at 360 - step: 62830 rotated points between the two ends.
    int16 closed = 0;
    const auto big = ArcChainPoints({{0, 0, 0}, 1e5, 0, 0}, true, closed);
    EXPECT_EQ(big.size(), 62832u);
    for (std::size_t i = 1; i < big.size(); i += 997)
        EXPECT_NEAR(std::hypot(big[i].x - big[i - 1].x, big[i].y - big[i - 1].y), 10, 1e-3) << i;
    // A chain beyond what the caller may store stops right after it, however long it would be.
    EXPECT_LE(ArcChainPoints({{0, 0, 0}, 1e7, 0, 0}, true, closed, 1000).size(), 1002u);
    EXPECT_LE(ArcChainPoints({{0, 0, 0}, 1, 0, 1e300}, false, closed, 1000).size(), 1002u);
}

// A lightweight polyline becomes the DXF polyline a POLYLINE of the same corners becomes; its
// corners stand at its elevation.
TEST_F(DxfImport, LightweightPolylinesBecomeDXFPolylines) {
    Dxf d;
    d.Section("ENTITIES");
    d.g(0, "LWPOLYLINE").g(8, "0").g(90, "3").g(70, "0").g(43, "2");
    d.g(10, "0").g(20, "0").g(10, "10").g(20, "0").g(42, "1").g(10, "10").g(20, "10");
    d.g(0, "LWPOLYLINE").g(8, "0").g(90, "4").g(70, "1").g(38, "105.5");
    d.g(10, "0").g(20, "0").g(10, "5").g(20, "0").g(10, "5").g(20, "5").g(10, "0").g(20, "5");
    d.g(0, "LWPOLYLINE").g(8, "0").g(70, "1").g(10, "0").g(20, "0").g(10, "1").g(20, "1");
    d.End().Eof();
    FDXFFileImport reader(nullptr, Write("lw.dxf", d.text), &db_);
    ASSERT_EQ(ReadFile(reader), 1);
    EXPECT_EQ(Polylines(), (std::multimap<int, int>{{3, 0}, {4, 1}, {2, 0}}))
        << "closed with 2 corners stays open, as a POLYLINE does";
    int atElevation = 0;
    for (FDXFPolyline* p : All<FDXFPolyline>())
        for (FPoint* point : Members(p->points_)) atElevation += point->z_.Value() == 105.5f;
    EXPECT_EQ(atElevation, 4);
    EXPECT_EQ(reader.SkippedUnsupported(), 0);
    EXPECT_TRUE(DXFImportSkippedText(reader).empty());

    // As background the picture keeps it, with its widths and bulges for drawing.
    FDXFWallpaperImport background(nullptr, Write("lw.dxf", d.text), &db_);
    ASSERT_EQ(ReadFile(background), 1);
    EXPECT_EQ(Kinds(background.GetDataArea()),
              (std::vector<std::string>{"13@DXF W", "13@DXF W", "13@DXF W"}));
}

// One drawing saved as R12 and as R2000: its 2-D polyline at elevation 7.5 (the POLYLINE
// header's z in R12, group 38 of the LWPOLYLINE in R2000) has every point at z 7.5 in both; a
// 3-D polyline keeps its vertices' own z.
TEST_F(DxfImport, ATwoDPolylineLiesAtItsElevationInR12AndInR2000) {
    const std::vector<std::pair<double, double>> corners{{0, 0}, {100, 0}, {100, 50}};
    Dxf r12;
    r12.Section("HEADER").g(9, "$ACADVER").g(1, "AC1009").End().Section("ENTITIES");
    r12.g(0, "POLYLINE").g(8, "0").g(66, "1").g(70, "0");
    r12.g(10, "0").g(20, "0").g(30, "7.5");
    for (const auto& [x, y] : corners)
        r12.g(0, "VERTEX").g(8, "0").g(10, Num(x)).g(20, Num(y)).g(30, "0");
    r12.g(0, "SEQEND");
    r12.g(0, "POLYLINE").g(8, "0").g(66, "1").g(70, "8").g(10, "0").g(20, "0").g(30, "7.5");
    for (int k = 0; k < 3; ++k)  // at z 1, 2 and 3
        r12.g(0, "VERTEX")
            .g(8, "0")
            .g(10, Num(corners[k].first))
            .g(20, Num(corners[k].second + 500))
            .g(30, Num(k + 1))
            .g(70, "32");
    r12.g(0, "SEQEND").End().Eof();
    Dxf r2000;
    r2000.Section("HEADER").g(9, "$ACADVER").g(1, "AC1015").End().Section("ENTITIES");
    r2000.g(0, "LWPOLYLINE").g(8, "0").g(90, "3").g(70, "0").g(38, "7.5");
    for (const auto& [x, y] : corners) r2000.g(10, Num(x)).g(20, Num(y));
    r2000.End().Eof();
    for (const auto& [name, text] : {std::pair{"r12.dxf", r12.text}, {"r2000.dxf", r2000.text}}) {
        SCOPED_TRACE(name);
        DeleteAllDXFObjects(nullptr, &db_, nullptr);
        FDXFFileImport reader(nullptr, Write(name, text), &db_);
        ASSERT_EQ(ReadFile(reader), 1);
        int flat = 0;
        for (FDXFPolyline* p : All<FDXFPolyline>())
            for (FPoint* point : Members(p->points_)) {
                if (point->y_.Value() >= 500) {
                    const float own = point->x_.Value() == 0 ? 1 : point->y_.Value() == 500 ? 2 : 3;
                    EXPECT_EQ(point->z_.Value(), own);
                    continue;
                }
                EXPECT_EQ(point->z_.Value(), 7.5f) << point->x_.Value() << "," << point->y_.Value();
                ++flat;
            }
        EXPECT_EQ(flat, 3);
    }
}

// What an import leaves out for its kind is counted and told, by import: entities of kinds the
// reader does not know, and those the import does not take; not what a hidden layer or paper
// space leaves out.
TEST_F(DxfImport, EntitiesOfUnsupportedKindsAreCounted) {
    Dxf d;
    Layers(d, {{"0", 0, 7}, {"FROZEN", 1, 7}});
    d.Section("ENTITIES").Line(0, 0, 1, 0);
    d.g(0, "SPLINE").g(8, "0").g(10, "0").g(20, "0");
    d.g(0, "ELLIPSE").g(8, "0").g(10, "0").g(20, "0");
    d.g(0, "POINT").g(8, "0").g(10, "1").g(20, "1");
    d.g(0, "3DFACE").g(8, "0").g(10, "0").g(20, "0").g(11, "1").g(21, "0").g(12, "1");
    Polyline(d, "0", 4, {{0, 0}, {1, 0}, {1, 1}});  // spline-fit
    d.g(0, "POINT").g(8, "FROZEN").g(10, "1").g(20, "1");
    d.g(0, "POINT").g(8, "0").g(67, "1").g(10, "1").g(20, "1");
    d.g(0, "TEXT").g(8, "0").g(10, "1").g(20, "1").g(40, "2").g(1, "kept");
    d.End().Eof();
    const std::string path = Write("kinds.dxf", d.text);
    const std::string leftOut =
        "1 entity on a layer that is off, frozen or locked was left out.\n1 entity in paper space "
        "(a sheet's border or notes) was left out.\n5 entities of unsupported kinds were "
        "skipped.";
    const struct {
        const char* what;
        bool background;
        int32 skipped;
        std::string report;
    } cases[] = {
        // SPLINE, ELLIPSE, POINT, 3DFACE and the fitted polyline; the background layer, which
        // holds the text, is hidden.
        {"segments", false, 5,
         "1 entity became DXF segments.\n1 entity went to the DXF background layer. That layer "
         "is hidden: View > Show/Hide shows it (DXF Background).\n" +
             leftOut},
        // The same: a background keeps lines and texts, drops points, faces, fitted lines.
        {"background", true, 5, "2 entities went to the DXF background layer.\n" + leftOut},
    };
    for (const auto& c : cases) {
        std::unique_ptr<FDXFInput> reader;
        if (c.background)
            reader = std::make_unique<FDXFWallpaperImport>(nullptr, path, &db_);
        else
            reader = std::make_unique<FDXFFileImport>(nullptr, path, &db_);
        ASSERT_EQ(ReadFile(*reader), 1) << c.what;
        EXPECT_EQ(reader->SkippedUnsupported(), c.skipped) << c.what;
        EXPECT_EQ(reader->SkippedOutOfRange(), 0) << c.what;
        EXPECT_EQ(DXFImportSkippedText(*reader), "5 entities of unsupported kinds were skipped.")
            << c.what;
        // The whole report: what became DXF segments and went to the background, the frozen
        // layer's point and the paper-space point left out, and the kinds.
        EXPECT_EQ(DXFImportReportText(*reader, c.background), c.report) << c.what;
        DeleteAllDXFObjects(nullptr, &db_, nullptr);
    }
}

// A coordinate that is not finite, or that a 32-bit float cannot hold, never reaches the run or
// the picture: its entity is left out and counted.
TEST_F(DxfImport, CoordinatesBeyondAFloatAreSkipped) {
    Dxf d;
    d.Section("HEADER").g(9, "$EXTMIN").g(10, "-1e400").g(20, "-10").g(30, "0");
    d.g(9, "$EXTMAX").g(10, "1e39").g(20, "100").g(30, "0").End();
    d.Section("ENTITIES").Line(0, 0, 50, 50);
    d.g(0, "LINE").g(8, "0").g(10, "1e400").g(20, "0").g(11, "1").g(21, "1");
    d.g(0, "LINE").g(8, "0").g(10, "0").g(20, "1e39").g(11, "1").g(21, "1");
    d.g(0, "LINE").g(8, "0").g(10, "0").g(20, "0").g(30, "-1e308").g(11, "1").g(21, "1");
    d.g(0, "CIRCLE").g(8, "0").g(10, "0").g(20, "0").g(40, "1e39");
    d.g(0, "CIRCLE").g(8, "0").g(10, "3e38").g(20, "0").g(40, "1e38");  // reaches 4e38
    Polyline(d, "0", 0, {{0, 0}, {1e300, 0}});
    d.g(0, "LWPOLYLINE").g(8, "0").g(10, "0").g(20, "0").g(10, "1").g(20, "-1e39");
    d.g(0, "TEXT").g(8, "0").g(10, "1e39").g(20, "1").g(40, "2").g(1, "far");
    d.g(0, "TEXT").g(8, "0").g(10, "5").g(20, "5").g(40, "2").g(1, "near");
    d.End().Eof();
    const std::string path = Write("far.dxf", d.text);

    FDXFFileImport reader(nullptr, path, &db_);
    ASSERT_EQ(ReadFile(reader), 1);
    EXPECT_EQ(Polylines(), (std::multimap<int, int>{{2, 0}}));
    for (FPoint* p : All<FPoint>()) {
        EXPECT_TRUE(std::isfinite(p->x_.Value()) && std::isfinite(p->y_.Value()) &&
                    std::isfinite(p->z_.Value()));
    }
    EXPECT_EQ(reader.SkippedOutOfRange(), 8);
    EXPECT_EQ(DXFImportSkippedText(reader),
              "8 entities with a coordinate that is not a finite number or is too large were "
              "skipped.");
    EXPECT_EQ(Kinds(reader.GetDataArea()), (std::vector<std::string>{"7@DXF W"}));

    // One of each is told in the singular, one line each.
    Dxf one;
    one.Section("ENTITIES").Line(0, 0, 1, 1).g(0, "SPLINE").g(8, "0");
    one.g(0, "LINE").g(8, "0").g(10, "1e400").g(20, "0").g(11, "1").g(21, "1").End().Eof();
    FDXFFileImport single(nullptr, Write("one.dxf", one.text), &db_);
    ASSERT_EQ(ReadFile(single), 1);
    EXPECT_EQ(DXFImportSkippedText(single),
              "1 entity of an unsupported kind was skipped.\n1 entity with a coordinate that is "
              "not a finite number or is too large was skipped.");

    // The picture's extents are those of what it keeps; the header's values a float cannot
    // hold widen nothing.
    FDXFWallpaperImport background(nullptr, path, &db_);
    ASSERT_EQ(ReadFile(background), 1);
    KX_PNT_3D min{1, 2, 3}, max{4, 5, 6};
    background.UpdateExtents(min, max, 1);
    EXPECT_EQ(min.x, 0);
    EXPECT_EQ(min.y, -10);
    EXPECT_EQ(max.x, 50);
    EXPECT_EQ(max.y, 100);
}

// One import stores a bounded number of points and polylines: a small file of huge circles is
// refused with the limit named and leaves nothing; a drawing within the bound keeps the
// 10-unit step of its arcs, split into polylines that share their ends.
TEST_F(DxfImport, ImportIsBoundedAndKeepsTheArcStepWithinTheBound) {
    Dxf huge;
    huge.Section("ENTITIES");
    for (int i = 0; i < 100; ++i)
        huge.g(0, "CIRCLE").g(8, "0").g(10, std::to_string(i * 10)).g(20, "0").g(40, "1e6");
    huge.End().Eof();
    FDXFFileImport refused(nullptr, Write("huge.dxf", huge.text), &db_);
    EXPECT_EQ(ReadFile(refused), 0);
    EXPECT_TRUE(refused.WasRefused());
    EXPECT_FALSE(refused.WasCancelled());
    EXPECT_EQ(CountDXFObjects(&db_), 0);
    EXPECT_EQ(PtAllSet<FPoint>(&db_).GetNum(), 0);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text,
              "This drawing would make more than 1000000 points of DXF segments, the most one DXF "
              "import may make. Nothing was imported.");
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DXF Import Error");
    boxes_->Clear();

    // More lines than polylines one import may make (each line is one).
    Dxf many;
    many.Section("ENTITIES");
    for (int i = 0; i <= kDXFImportMaxPolylines; ++i) many.Line(i, 0, i, 1);
    many.End().Eof();
    FDXFFileImport tooMany(nullptr, Write("many.dxf", many.text), &db_);
    EXPECT_EQ(ReadFile(tooMany), 0);
    EXPECT_TRUE(tooMany.WasRefused());
    EXPECT_EQ(CountDXFObjects(&db_), 0);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text,
              "This drawing would make more than 250000 DXF polylines, the most one DXF import "
              "may make. Nothing was imported.");
    boxes_->Clear();

    // A circle of radius 1e5: its 62832 points (ArcChains) in a piece of 32767, one of the
    // remaining 62832 - 32766 = 30066 that starts where the first ends, and the closing piece.
    Dxf big;
    big.Section("ENTITIES").g(0, "CIRCLE").g(8, "0").g(10, "0").g(20, "0").g(40, "1e5");
    big.End().Eof();
    FDXFFileImport within(nullptr, Write("big.dxf", big.text), &db_);
    ASSERT_EQ(ReadFile(within), 1);
    EXPECT_FALSE(within.WasRefused());
    EXPECT_EQ(Polylines(), (std::multimap<int, int>{{32767, 0}, {30066, 0}, {2, 0}}));
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// A store that fails part-way (a full disk) ends the import at its first failure, told once:
// nothing of the drawing is kept, whichever write fails and whether the engine kept its
// transaction or lost it, and what the run held before stays, an unsaved change included.
TEST_F(DxfImport, FailedStoreEndsTheImportAndKeepsNothingOfIt) {
    auto lines = [&](const std::string& name, int count) {
        Dxf d;
        d.Section("ENTITIES");
        for (int i = 0; i < count; ++i) d.Line(i, 0, i, 1);
        d.End().Eof();
        return Write(name, d.text);
    };
    const std::string drawing = lines("site.dxf", 20);
    {
        FDXFFileImport saved(nullptr, lines("saved.dxf", 1), &db_);
        ASSERT_EQ(ReadFile(saved), 1);
        ASSERT_EQ(db_.CommitTransaction(), PtOK);
        ASSERT_EQ(db_.BeginTransaction(), PtOK);
        FDXFFileImport unsaved(nullptr, lines("unsaved.dxf", 2), &db_);
        ASSERT_EQ(ReadFile(unsaved), 1);
    }
    const std::size_t unsavedPolylines = CountDXFObjects(&db_);
    const long unsavedPoints = PtAllSet<FPoint>(&db_).GetNum();
    ASSERT_EQ(unsavedPolylines, 3u);
    // 20 lines of 2 points: at least 60 row writes, every one of the first 40 failing once.
    for (const bool lose : {false, true}) {
        if (lose) {
            // As the command runs it: the run saved first, the import at depth 0.
            ASSERT_EQ(db_.CommitTransaction(), PtOK);
        }
        for (long at = 0; at < 40; ++at) {
            SCOPED_TRACE(std::string(lose ? "lost" : "kept") + " at write " + std::to_string(at));
            boxes_->Clear();
            db_.FailWritesAfter(at, PtErrDiskFull, lose);
            FDXFFileImport reader(nullptr, drawing, &db_);
            EXPECT_EQ(ReadFile(reader), 0);
            db_.FailWritesAfter(-1);
            ASSERT_EQ(boxes_->Boxes().size(), 1u);
            EXPECT_NE(boxes_->Boxes()[0].text.find("disk is full"), std::string::npos)
                << boxes_->Boxes()[0].text;
            EXPECT_EQ(db_.GetTransactionDepth(), lose ? 0 : 1);
            EXPECT_EQ(CountDXFObjects(&db_), static_cast<int32>(unsavedPolylines));
            EXPECT_EQ(PtAllSet<FPoint>(&db_).GetNum(), unsavedPoints);
        }
    }
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
}

TEST_F(DxfImport, FileWithoutLayerTableImports) {
    Dxf d;
    d.Section("ENTITIES").Line(0, 0, 1, 0, "ANY").Line(1, 0, 2, 0).End().Eof();
    FDXFFileImport reader(nullptr, Write("plain.dxf", d.text), &db_);
    ASSERT_EQ(ReadFile(reader), 1);
    EXPECT_EQ(Polylines().size(), 2u);
}

TEST_F(DxfImport, VerticesWithoutWidthsAreNotWideAndPolylinesAreSplitOnlyWhenHuge) {
    // Every corner becomes a point, in order; a polyline of more corners than one DXF polyline
    // holds becomes pieces that share their ends.
    Dxf d;
    d.Section("ENTITIES");
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < 40000; ++i) corners.push_back({i * 1.0, 0});
    Polyline(d, "0", 0, corners);
    d.End().Eof();
    FDXFFileImport reader(nullptr, Write("long.dxf", d.text), &db_);
    ASSERT_EQ(ReadFile(reader), 1);
    EXPECT_EQ(Polylines(), (std::multimap<int, int>{{32767, 0}, {7234, 0}}));
}

// A background drawing and a contour set are read no further than their bound of entities,
// each vertex counted and a block's entities among them: one at the bound is read whole, one
// past it is refused with the bound named, and nothing of it is drawn or stored.
TEST_F(DxfImport, BackgroundIsBoundedByEntities) {
    auto background = [&](int blockEntities, int extra) {
        Dxf d;
        d.Section("ENTITIES");
        for (int i = 0; i < kDXFBackgroundMaxEntities - blockEntities + extra; ++i)
            d.Line(i, 0, i, 1);
        d.End().Section("BLOCKS").g(0, "BLOCK").g(8, "0").g(2, "TREE").g(70, "0");
        d.g(10, "0").g(20, "0");
        for (int i = 0; i < blockEntities; ++i) d.Line(i, 0, i, 2);
        d.g(0, "ENDBLK").End().Eof();
        return Write("background.dxf", d.text);
    };
    {
        FDXFWallpaperImport whole(nullptr, background(1000, 0), &db_);
        ASSERT_EQ(ReadFile(whole), 1);
        EXPECT_FALSE(whole.WasRefused());
        EXPECT_EQ(whole.GetDataArea()->entities->count, kDXFBackgroundMaxEntities - 1000);
        EXPECT_TRUE(boxes_->Boxes().empty());
    }
    {
        FDXFWallpaperImport past(nullptr, background(1000, 1), &db_);
        EXPECT_EQ(ReadFile(past), 0);
        EXPECT_TRUE(past.WasRefused());
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_EQ(boxes_->Boxes()[0].text,
                  "This drawing has more than 500000 entities (each vertex counted), the most one "
                  "DXF background may hold. Nothing was imported.");
    }
}

TEST_F(DxfImport, ContourSetIsBoundedByEntities) {
    // 1,000 lines of 999 vertices: 1,000,000 entities, and one point more.
    Dxf set;
    set.Section("ENTITIES");
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < 999; ++i) corners.push_back({i * 1.0, 0});
    for (int k = 0; k < kDXFContourMaxEntities / 1000; ++k) Polyline(set, "Contour_60", 0, corners);
    set.g(0, "POINT").g(8, "0").g(10, "1").g(20, "1");
    set.End().Eof();
    FDXFContourImport contours(nullptr, Write("set.slc", set.text), &db_);
    EXPECT_EQ(ReadFile(contours), 0);
    EXPECT_TRUE(contours.WasRefused());
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text,
              "This contour set has more than 1000000 entities (each vertex counted), the most one "
              "contour set may hold. Nothing of it was read.");
    EXPECT_EQ(CountDXFObjects(&db_), 0);
}

TEST_F(DxfImport, CancelLeavesNoDXFPolylines) {
    Dxf d;
    d.Section("ENTITIES");
    for (int i = 0; i < 50; ++i) d.Line(i, 0, i + 1, 0);
    d.End().Eof();
    FDXFFileImport reader(nullptr, Write("lines.dxf", d.text), &db_);
    ASSERT_EQ(ReadFile(reader, "Compressing Layers..."), 0);
    EXPECT_TRUE(reader.WasCancelled());
    EXPECT_TRUE(Polylines().empty());
    EXPECT_EQ(PtAllSet<FPoint>(&db_).GetNum(), 0);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "You Have Aborted the DXF Import.");
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DXF Import Error");
}

TEST_F(DxfImport, DeleteAllTakesThePointsAlong) {
    Dxf d;
    d.Section("ENTITIES").Line(0, 0, 1, 0).Line(1, 0, 2, 0).End().Eof();
    FDXFFileImport reader(nullptr, Write("two.dxf", d.text), &db_);
    ASSERT_EQ(ReadFile(reader), 1);
    ASSERT_EQ(CountDXFObjects(&db_), 2);
    EXPECT_EQ(DeleteAllDXFObjects(nullptr, &db_, nullptr), 0);
    EXPECT_EQ(CountDXFObjects(&db_), 0);
    EXPECT_EQ(PtAllSet<FPoint>(&db_).GetNum(), 0);
}

// A polyline something else still holds is deleted all the same, with the warning that a
// deleted object is still held, once for each such polyline.
TEST_F(DxfImport, DeleteAllWarnsOfEachPolylineStillHeld) {
    Dxf d;
    d.Section("ENTITIES").Line(0, 0, 1, 0).Line(1, 0, 2, 0).Line(2, 0, 3, 0).End().Eof();
    FDXFFileImport reader(nullptr, Write("three.dxf", d.text), &db_);
    ASSERT_EQ(ReadFile(reader), 1);
    ASSERT_EQ(All<FDXFPolyline>().size(), 3u);  // held until the test ends
    boxes_->Clear();
    EXPECT_EQ(DeleteAllDXFObjects(nullptr, &db_, nullptr), 0);
    EXPECT_EQ(CountDXFObjects(&db_), 0);
    ASSERT_EQ(boxes_->Boxes().size(), 3u);
    for (const auto& box : boxes_->Boxes()) {
        EXPECT_EQ(box.caption, "VEK DB Warning");
        EXPECT_EQ(box.text.rfind("VEK DB Warning (25622, 1) at line: ", 0), 0u) << box.text;
        EXPECT_NE(box.text.find(" of DXFIMP."), std::string::npos) << box.text;
    }
}

TEST_F(DxfImport, UnreadableFileIsToldAndNothingIsRead) {
    FDXFFileImport reader(nullptr, (dir_.path() / "missing.dxf").string(), &db_);
    EXPECT_FALSE(reader.IsUsable());
    EXPECT_EQ(ReadFile(reader), 0);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "Error Opening DXF File for Import.");
}

TEST_F(DxfImport, BackgroundKeepsThePicture) {
    Dxf d;
    Layers(d, {{"0", 0, 7}, {"HIDDEN", 1, 7}});
    d.Section("HEADER").g(9, "$EXTMIN").g(10, "-50").g(20, "-60").g(30, "0");
    d.g(9, "$EXTMAX").g(10, "500").g(20, "400").g(30, "0").End();
    d.Section("ENTITIES").Line(0, 0, 10, 0);
    d.g(0, "ARC").g(8, "0").g(10, "0").g(20, "0").g(40, "5").g(50, "0").g(51, "90");
    d.g(0, "CIRCLE").g(8, "0").g(10, "0").g(20, "0").g(40, "5");
    d.g(0, "TEXT").g(8, "0").g(10, "1").g(20, "1").g(40, "2").g(1, "A");
    d.g(0, "INSERT").g(8, "0").g(2, "B").g(10, "5").g(20, "5");
    d.g(0, "POINT").g(8, "0").g(10, "1").g(20, "1");
    d.g(0, "3DFACE").g(8, "0").g(10, "0").g(20, "0").g(11, "1").g(21, "0").g(12, "1");
    Polyline(d, "0", 0, {{0, 0}, {3, 4}});
    Polyline(d, "0", 4, {{0, 0}, {3, 4}, {5, 5}});
    d.Line(0, 0, 1, 1, "HIDDEN");
    d.End().Eof();

    FDXFWallpaperImport reader(nullptr, Write("picture.dxf", d.text), &db_);
    ASSERT_EQ(ReadFile(reader), 1);
    EXPECT_EQ(Kinds(reader.GetDataArea()),
              (std::vector<std::string>{"2@DXF W", "4@DXF W", "3@DXF W", "7@DXF W", "23@DXF W",
                                        "13@DXF W"}));
    EXPECT_TRUE(Polylines().empty()) << "a background stores nothing in the run";

    // Into an empty drawing the view keeps its extents; else it takes the drawing's, widened
    // by the header's.
    KX_PNT_3D min{1, 2, 3}, max{4, 5, 6};
    reader.UpdateExtents(min, max, 0);
    EXPECT_EQ(min.x, 1);
    EXPECT_EQ(max.y, 5);
    reader.UpdateExtents(min, max, 12);
    EXPECT_EQ(min.x, -50);
    EXPECT_EQ(min.y, -60);
    EXPECT_EQ(max.x, 500);
    EXPECT_EQ(max.y, 400);

    // The kept entities are relinked, not copied.
    KX_DATA_AREA* target = KX_CREATE_DATA_AREA();
    reader.MoveEntitiesTo(target);
    EXPECT_EQ(target->entities->count, 6);
    EXPECT_EQ(reader.GetDataArea()->entities->head, nullptr);
    EXPECT_TRUE(PurgeEntitiesOnLayer(target, kDXFBackgroundLayer));
    EXPECT_EQ(target->entities->count, 0);
    EXPECT_FALSE(PurgeEntitiesOnLayer(target, kDXFBackgroundLayer));
    KX_PURGE_DATA_AREA(target);
}

// A block keeps what its layers show and a float can hold, on the background's layer; the rest
// is taken out of the block (the out-of-range line counted), the block itself stays.
TEST_F(DxfImport, BackgroundBlocksKeepTheirShownEntities) {
    Dxf d;
    Layers(d, {{"0", 0, 7}, {"HIDDEN", 1, 7}});
    d.Section("BLOCKS").g(0, "BLOCK").g(8, "0").g(2, "SIGN").g(70, "0").g(10, "0").g(20, "0");
    d.Line(0, 0, 1, 1).Line(0, 0, 2, 2, "HIDDEN");
    d.g(0, "LINE").g(8, "0").g(10, "1e39").g(20, "0").g(11, "1").g(21, "1");
    d.Line(0, 0, 3, 3, "UNRECORDED").g(0, "ENDBLK").End();
    d.Section("ENTITIES").g(0, "INSERT").g(8, "0").g(2, "SIGN").g(10, "5").g(20, "5");
    d.End().Eof();

    FDXFWallpaperImport reader(nullptr, Write("sign.dxf", d.text), &db_);
    ASSERT_EQ(ReadFile(reader), 1);
    EXPECT_EQ(reader.SkippedOutOfRange(), 1);
    const LL_LIST_HDR* blocks = reader.GetDataArea()->blocks;
    ASSERT_NE(blocks, nullptr);
    ASSERT_EQ(blocks->count, 1);
    const auto* block = static_cast<const KX_BLOCK_ENT*>(blocks->head->data);
    ASSERT_NE(block->entities, nullptr);
    std::vector<std::string> kept;
    for (const LL_LIST_ITEM* i = block->entities->head; i != nullptr; i = i->next) {
        const auto* e = static_cast<const KX_ENTITY*>(i->data);
        kept.push_back(std::to_string(e->type) + "@" + e->layer);
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"2@DXF W", "2@DXF W"}))
        << "the shown line and the one on a layer the table does not hold";
    EXPECT_EQ(block->entities->count, 2);
}

TEST(ContourLevel, FromTheLayerName) {
    struct Case {
        const char* layer;
        bool recognised;
        double level;
    } cases[] = {
        {"Contour_65", true, 65}, {"Contour_62.5", true, 62.5},
        {"Contour_", true, 0},    {"Contour_ -3x", true, -3},
        {"Contour_1e5", true, 1}, {"contour_65", false, 0},
        {"Contr DXF", false, 0},  {"Contour_9999999999999999999999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        double level = -1;
        EXPECT_EQ(ContourLevelOfLayer(c.layer, level), c.recognised) << c.layer;
        if (c.recognised) {
            EXPECT_EQ(level, c.level) << c.layer;
        }
    }
}

class ContourImport : public DxfImport {
protected:
    // Reads the contour set and answers its entities as (type, vertex count).
    std::vector<std::pair<int, int>> ReadClipped(const Dxf& d, const FZonePolygon* zone) {
        FDXFContourImport reader(nullptr, Write("set.slc", d.text), &db_);
        EXPECT_EQ(ReadFile(reader), 1);
        reader.ClipToZone(zone);
        std::vector<std::pair<int, int>> out;
        for (const LL_LIST_ITEM* i = reader.GetDataArea()->entities->head; i; i = i->next) {
            const auto* e = static_cast<const KX_ENTITY*>(i->data);
            EXPECT_STREQ(e->layer, kDXFContourLayer);
            int vertices = 0;
            if (e->type == KX_POLYLINE) {
                const auto* p = static_cast<const KX_POLYLINE_ENT*>(e->data);
                vertices = p->vertices->count;
                flags.push_back(p->flags);
                for (const LL_LIST_ITEM* v = p->vertices->head; v; v = v->next)
                    levels.push_back(static_cast<const KX_VERTEX_ENT*>(
                                         static_cast<const KX_ENTITY*>(v->data)->data)
                                         ->point.z);
            }
            out.push_back({e->type, vertices});
        }
        return out;
    }
    std::vector<int> flags;
    std::vector<double> levels;
};

TEST_F(ContourImport, LevelsAndZoneCut) {
    const float32 x[] = {0, 100, 100, 0}, y[] = {0, 0, 100, 100};
    FZonePolygon zone(4, x, y);
    Dxf d;
    d.Section("ENTITIES");
    // Leaves the zone for two vertices and comes back: split there.
    Polyline(d, "Contour_65", 0, {{10, 50}, {50, 50}, {150, 40}, {160, 60}, {60, 60}, {20, 60}});
    // Leaves it for one vertex only: kept whole.
    Polyline(d, "Contour_62.5", 0, {{10, 10}, {150, 10}, {20, 20}});
    // Wholly outside: gone.
    Polyline(d, "Contour_70", 0, {{200, 200}, {300, 200}, {300, 300}});
    // Across a corner with both ends outside: kept whole.
    Polyline(d, "Contour_75", 0, {{-10, 50}, {50, -10}});
    // A closed line cut by the zone: open afterwards.
    Polyline(d, "Contour_80", 1, {{50, 50}, {150, 150}, {200, 150}});
    d.g(0, "TEXT").g(8, "Contour_65").g(10, "500").g(20, "500").g(40, "2").g(1, "65");
    d.g(0, "TEXT").g(8, "Contour_65").g(10, "50").g(20, "50").g(40, "2").g(1, "65");
    d.g(0, "POINT").g(8, "Contr DXF").g(10, "500").g(20, "500").g(30, "61.2");
    d.End().Eof();

    const auto entities = ReadClipped(d, &zone);
    EXPECT_EQ(entities, (std::vector<std::pair<int, int>>{{13, 3},    // first piece
                                                          {13, 3},    // after the gap
                                                          {13, 3},    // one vertex out
                                                          {13, 2},    // across the corner
                                                          {13, 2},    // closed line, cut open
                                                          {7, 0},     // text inside
                                                          {1, 0}}));  // points stay
    EXPECT_EQ(flags, (std::vector<int>{8, 8, 0, 0, 8}));
    EXPECT_EQ(levels.front(), 65);
    EXPECT_EQ(levels[6], 62.5);
}

// One contour line at a time against the square (0, 0)-(100, 100), an empty outline (a grid
// file without a usable zone) and no outline at all: the pieces left, vertex by vertex, and
// their flags.
TEST_F(ContourImport, ZoneCutCases) {
    using Points = std::vector<std::pair<double, double>>;
    enum class Zone { Square, Empty, None };
    struct Case {
        const char* what;
        Zone zone;
        int closed;
        Points line;
        std::vector<Points> pieces;
        std::vector<int> flags;
    } cases[] = {
        {"inside", Zone::Square, 0, {{10, 10}, {90, 90}}, {{{10, 10}, {90, 90}}}, {0}},
        {"crossing the outline keeps its outer vertex",
         Zone::Square,
         0,
         {{50, 50}, {150, 50}},
         {{{50, 50}, {150, 50}}},
         {0}},
        {"across a corner, both ends outside",
         Zone::Square,
         0,
         {{-10, 50}, {50, -10}},
         {{{-10, 50}, {50, -10}}},
         {0}},
        {"wholly outside", Zone::Square, 0, {{200, 200}, {300, 200}, {300, 300}}, {}, {}},
        {"first segment outside",
         Zone::Square,
         0,
         {{200, 50}, {150, 50}, {50, 50}, {20, 20}},
         {{{150, 50}, {50, 50}, {20, 20}}},
         {8}},
        {"last two segments outside",
         Zone::Square,
         0,
         {{20, 20}, {50, 50}, {150, 50}, {200, 50}, {250, 50}},
         {{{20, 20}, {50, 50}, {150, 50}}},
         {8}},
        {"out for a single vertex: whole",
         Zone::Square,
         0,
         {{10, 10}, {150, 10}, {20, 20}},
         {{{10, 10}, {150, 10}, {20, 20}}},
         {0}},
        {"two gaps: three pieces",
         Zone::Square,
         0,
         {{10, 50}, {150, 50}, {160, 60}, {50, 60}, {150, 70}, {160, 70}, {50, 70}},
         {{{10, 50}, {150, 50}}, {{160, 60}, {50, 60}, {150, 70}}, {{160, 70}, {50, 70}}},
         {8, 8, 8}},
        {"from a vertex on the outline outwards: touches, kept",
         Zone::Square,
         0,
         {{50, 50}, {100, 50}, {200, 50}, {300, 50}},
         {{{50, 50}, {100, 50}, {200, 50}}},
         {8}},
        {"closed and cut: open",
         Zone::Square,
         1,
         {{50, 50}, {150, 150}, {200, 150}},
         {{{50, 50}, {150, 150}}},
         {8}},
        {"closed inside: stays closed",
         Zone::Square,
         1,
         {{10, 10}, {90, 10}, {90, 90}},
         {{{10, 10}, {90, 10}, {90, 90}}},
         {1}},
        {"empty outline keeps no line", Zone::Empty, 0, {{10, 10}, {50, 50}, {90, 90}}, {}, {}},
        {"empty outline, closed line", Zone::Empty, 1, {{10, 10}, {90, 10}, {90, 90}}, {}, {}},
        {"no outline keeps all",
         Zone::None,
         0,
         {{200, 200}, {300, 200}},
         {{{200, 200}, {300, 200}}},
         {0}},
    };
    const float32 x[] = {0, 100, 100, 0}, y[] = {0, 0, 100, 100};
    FZonePolygon square(4, x, y), empty(0, nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dxf d;
        d.Section("ENTITIES");
        Polyline(d, "Contour_65", c.closed, c.line);
        d.End().Eof();
        FDXFContourImport reader(nullptr, Write("case.slc", d.text), &db_);
        ASSERT_EQ(ReadFile(reader), 1);
        reader.ClipToZone(c.zone == Zone::Square  ? &square
                          : c.zone == Zone::Empty ? &empty
                                                  : nullptr);
        std::vector<Points> pieces;
        std::vector<int> flags;
        for (const LL_LIST_ITEM* i = reader.GetDataArea()->entities->head; i; i = i->next) {
            const auto* e = static_cast<const KX_ENTITY*>(i->data);
            ASSERT_EQ(e->type, KX_POLYLINE);
            EXPECT_STREQ(e->layer, kDXFContourLayer);
            const auto* p = static_cast<const KX_POLYLINE_ENT*>(e->data);
            Points piece;
            for (const LL_LIST_ITEM* v = p->vertices->head; v; v = v->next) {
                const auto* vertex =
                    static_cast<const KX_VERTEX_ENT*>(static_cast<const KX_ENTITY*>(v->data)->data);
                piece.emplace_back(vertex->point.x, vertex->point.y);
                EXPECT_EQ(vertex->point.z, 65);
            }
            EXPECT_EQ(p->vertices->count, static_cast<int>(piece.size()));
            pieces.push_back(piece);
            flags.push_back(p->flags);
        }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(flags, c.flags);
    }
}

// An empty outline drops the labels too; the grid's points are no contour and stay.
TEST_F(ContourImport, EmptyZoneKeepsOnlyThePoints) {
    Dxf d;
    d.Section("ENTITIES");
    Polyline(d, "Contour_65", 0, {{10, 10}, {90, 90}});
    d.g(0, "TEXT").g(8, "Contour_65").g(10, "50").g(20, "50").g(40, "2").g(1, "65");
    d.g(0, "POINT").g(8, "Contr DXF").g(10, "50").g(20, "50").g(30, "61.2");
    d.End().Eof();
    FZonePolygon empty(0, nullptr, nullptr);
    EXPECT_EQ(ReadClipped(d, &empty), (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST_F(ContourImport, EveryLayerCountsAsVisible) {
    Dxf d;
    Layers(d, {{"Contour_65", 1, -7}});
    d.Section("ENTITIES");
    Polyline(d, "Contour_65", 0, {{0, 0}, {1, 1}});
    d.End().Eof();
    const auto entities = ReadClipped(d, nullptr);
    EXPECT_EQ(entities.size(), 1u);
    EXPECT_EQ(levels, (std::vector<double>{65, 65}));
}

TEST(AddAngleDegrees, WrapsIntoOneTurn) {
    struct Case {
        double angle, rotation, expected;
    } cases[] = {{340, 30, 10},  {20, 30, 50}, {330, 30, 360},
                 {10, -30, 340}, {0, 0, 0},    {1e12, 0, std::fmod(1e12, 360.0)}};
    for (const Case& c : cases) {
        double angle = c.angle;
        AddAngleDegrees(angle, c.rotation);
        EXPECT_DOUBLE_EQ(angle, c.expected) << c.angle << " + " << c.rotation;
    }
}

}  // namespace
}  // namespace vek::test
