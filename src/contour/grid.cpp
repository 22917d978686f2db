/*
 * Calculates levels on a regular grid over a contour zone and refines it where linear
 * interpolation would be too coarse, writing a grid file and, if asked, points on a drawing. A
 * grid plans its points, gets their values from a value source, is written, and then splits its
 * blocks into subgrids of half the spacing, recursively. Mesh, writer, source, tolerance, name
 * counter and cancel flag are shared through one common record. A source that works ahead is first
 * led through the same refinement level by level, with nothing written.
 */
#include "contour/grid.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "calcsnd/planegeo.h"
#include "contour/contcalc.h"
#include "contour/contdxf.h"
#include "contour/gridfile.h"
#include "contour/surfmesh.h"
#include "kxcad/kxentity.h"
#include "kxcad/kxgeom2d.h"
#include "nobject/fobject.h"
#include "platform/core/progress.h"
#include "platform/db/ptbase.h"
#include "nobject/setiter.h"
#include "platform/core/filewrite.h"
#include "platform/db/dberror.h"
#include "resources/version.h"

namespace vek {

namespace {

constexpr const char* kModule = "CONTOUR";
// A subgrid covers a block of 3 by 3 parent points; at half the spacing that makes 5 points a
// side.
constexpr int32 kSubgridSize = 5;

// The least reach of a roadway's segment: the distance within which the input check finds a
// receiver too close to a roadway.
constexpr double kLeastRoadwayReach = 1.0;

// Flattens the set into plain plan segments, so that the checks made at each grid point need no
// database objects. Reach stays 0 except for roadways: a width of 12 gives 6, a width of 1.5 gives
// the least reach of 1.
void Collect(PtAllSetBase* set, std::vector<FPlanSegment>& out, int line) {
    GASSegIter walk(set);
    int16 st = walk.First();
    for (; st == PtOK; st = walk.Next()) {
        const FPoint* a = walk.GetFirstPoint();
        const FPoint* b = walk.GetSecondPoint();
        double reach = 0;
        if (const auto* roadway = dynamic_cast<const FRoadway*>(walk.GetObject()))
            reach = std::max(roadway->width_.Value() / 2.0, kLeastRoadwayReach);
        if (a && b)
            out.push_back({a->x_.Value(), a->y_.Value(), b->x_.Value(), b->y_.Value(), reach});
    }
    if (st != PtOK && st != kEndOfSet) ReportDBError(nullptr, st, kModule, line);
}

}  // namespace

// Counts how often the step can be halved without going below the minimum spacing, at most 10
// times. Step 100 and minimum 10: 50 is compared with 10, 20, 40 and then 80, so the limit is 3,
// and the finest spacing is 12.5.
int16 ContourLevelLimit(double step, double minimumSpacing) {
    int16 limit = 0;
    double m = minimumSpacing;
    if (!(m > 0)) return 10;  // no minimum: as deep as the grid may go
    while (step / 2.0 >= m && limit < 10) {
        ++limit;
        m *= 2;
    }
    return limit;
}

// Counts like an odometer over the character codes from '0' to 'z', the punctuation between them
// included: "000z" is followed by "0010". After "zzzz" the count is back at "0000".
void AdvanceSubgridName(std::array<char, 5>& name) {
    for (int k = 3; k >= 0; --k) {
        if (name[k] < 'z') {
            ++name[k];
            return;
        }
        name[k] = '0';  // and the carry goes left
    }
}

bool PointOnSegment(const KX_POLY_3D& p, const FPlanSegment& s) {
    KX_LINE_2D line;
    line.start = {s.ax, s.ay};
    line.end = {s.bx, s.by};
    const KX_PNT_2D q{p.x, p.y};
    return KX_POINTONLINE(&line, &q) != 0;
}

bool PointOnRoadway(const KX_POLY_3D& p, const FPlanSegment& s) {
    if (PointOnSegment(p, s)) return true;
    const double dx = s.bx - s.ax, dy = s.by - s.ay, len = std::hypot(dx, dy);
    // A segment without length has no direction to measure across, so it is treated as a disc of
    // radius reach.
    if (!(len > 0)) return std::hypot(p.x - s.ax, p.y - s.ay) < s.reach;
    // A path from the segment crosses pavement for half the width across it, and for at most
    // twice the width along it: beyond an end the pavement runs on that far for the paths that
    // leave the segment at a small angle, and a point there is on it too.
    const double across = std::fabs((p.x - s.ax) * dy - (p.y - s.ay) * dx) / len;
    // The position of the nearest point on the segment, 0 at its start and 1 at its end. For a
    // segment from (0,0) to (100,0) with reach 6, the point (120,5) is 5 across and about 20.6
    // away, under 24, and so on the roadway; (125,0) is 25 away and is not.
    const double t = std::clamp(((p.x - s.ax) * dx + (p.y - s.ay) * dy) / (len * len), 0.0, 1.0);
    const double away = std::hypot(p.x - (s.ax + t * dx), p.y - (s.ay + t * dy));
    return across < s.reach && away < 4 * s.reach;
}

// Moves the point a hundredth of a unit at right angles to the segment, to the right when looking
// from its first end to its second. A segment without length leaves the point where it is.
void ShiftPointOffSegment(KX_POLY_3D& p, const FPlanSegment& s) {
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double len = std::hypot(dx, dy);
    if (len <= 0) return;
    p.x += dy / len / 100.0;
    p.y += -dx / len / 100.0;
}

// Reads just the even positions, the nine values taken from the parent, so a block can be judged
// before any new point is calculated. Both diagonals are compared with the centre and the four
// sides with their midpoints. Ends 60 and 64 with 63 between them are off by 1, which exceeds a
// tolerance of 0.5; a difference equal to the tolerance does not count.
bool DeviatesFromLinear(const float v[5][5], float t) {
    auto off = [&](float a, float b, float mid) { return std::fabs((a + b) / 2 - mid) > t; };
    return off(v[0][0], v[4][4], v[2][2]) || off(v[0][4], v[4][0], v[2][2]) ||
           off(v[0][0], v[0][4], v[0][2]) || off(v[0][0], v[4][0], v[2][0]) ||
           off(v[4][4], v[0][4], v[2][4]) || off(v[4][4], v[4][0], v[4][2]);
}

// --- the abstract grid -----------------------------------------------------------------

FAbstractGrid::FAbstractGrid(GridCommon* common, int16 level, double lowerX, double lowerY,
                             float spacing, int32 rows, int32 columns)
    : common_(common),
      level_(level),
      lowerX_(lowerX),
      lowerY_(lowerY),
      spacing_(spacing),
      rows_(rows),
      columns_(columns) {}

// The top grid owns all its points. A subgrid leaves out those at even positions, which its parent
// has already: for 5 by 5 that is (75 - 5 - 5 - 1) / 4 = 16, or 25 less 9.
int64_t FAbstractGrid::OwnPointCount() const {
    const int64_t n = rows_, m = columns_;
    return level_ == 0 ? n * m : (3 * n * m - n - m - 1) / 4;
}

// Returns 1 for a point on a roadway, 2 for one that lay on a zone edge and has been moved, 0 for
// one that is clear. Roadways are asked first, and the search ends at the first edge hit, so after
// a 2 the new place has not been checked against anything.
int16 FAbstractGrid::CheckReceiverGeometry(KX_POLY_3D& p) const {
    // The engine cannot place a receiver on the pavement, where the input check finds one too
    // close to the roadway: such a point is on the roadway.
    for (const FPlanSegment& s : common_->roadways)
        if (PointOnRoadway(p, s)) return 1;
    for (const auto* edges : {&common_->treeZoneEdges, &common_->groundZoneEdges})
        for (const FPlanSegment& s : *edges)
            if (PointOnSegment(p, s)) {
                ShiftPointOffSegment(p, s);
                return 2;
            }
    return 0;
}

void FAbstractGrid::PlanPoints(std::vector<FGridPoint>& points) {
    FProgressDialog* progress = common_->progress;
    PrepareValues();
    int64_t done = 0;
    for (int32 i = 0; i < columns_; ++i) {
        for (int32 j = 0; j < rows_; ++j) {
            if (!IsOwnPoint(i, j)) continue;
            // Counted before the point is sorted out, so that the gauge also moves past points
            // that need no calculation and its position fits the range made from OwnPointCount.
            ++done;
            KX_POLY_3D p;
            p.x = lowerX_ + static_cast<double>(spacing_) * i;
            p.y = lowerY_ + static_cast<double>(spacing_) * j;
            float value = kGridNoValue;
            if (common_->mesh->IsInsideOrNear(p)) {
                common_->mesh->HeightAt(p);
                if (progress) progress->SetLine2Text("Checking receiver geometry");
                int16 r = CheckReceiverGeometry(p);
                // The shift may have put the point on a roadway or another edge, hence one more
                // check. A point that is still on an edge after it is given up and keeps the
                // no-value marker.
                if (r == 2) r = CheckReceiverGeometry(p);
                if (progress) progress->ClearLine2();
                if (r == 1) {
                    value = kGridOnRoadway;
                } else if (r == 0) {
                    points.push_back({i, j, p.x, p.y, p.z, done});
                    continue;
                }
            }
            SetValue(i, j, value);
        }
    }
}

void FAbstractGrid::Evaluate() {
    FProgressDialog* progress = common_->progress;
    if (progress) progress->SetRange(0, FGaugeScale(OwnPointCount()).Maximum());
    std::vector<FGridPoint> points;
    PlanPoints(points);
    std::vector<float> values;
    // After a Cancel no value is stored and the shared flag is set; as nothing is returned,
    // callers must test the flag before they write or subdivide this grid.
    if (!common_->source->Calculate(*this, points, values)) {
        common_->cancelled = 1;
        return;
    }
    for (std::size_t k = 0; k < points.size() && k < values.size(); ++k)
        SetValue(points[k].i, points[k].j, values[k]);
    if (progress) {
        progress->ClearLine2();
        progress->StepAndPoll(0, 1, false);
    }
}

// Lower corners of the 3 by 3 point blocks; neighbours share their border points. A 5 by 5 grid
// gives (0,0), (0,2), (2,0) and (2,2). With odd row and column counts the blocks cover the whole
// grid.
std::vector<std::pair<int32, int32>> FAbstractGrid::Blocks() const {
    std::vector<std::pair<int32, int32>> blocks;
    for (int32 i = 0; i < columns_ - 2; i += 2)
        for (int32 j = 0; j < rows_ - 2; j += 2) blocks.emplace_back(i, j);
    return blocks;
}

void FAbstractGrid::Subdivide() {
    if (level_ >= common_->levelLimit) return;
    // One child object is used again for each block, so a block must be evaluated, written and
    // subdivided to the end before InitFromParent overwrites it.
    FSubGrid child(common_, *this);
    for (const auto& [i, j] : Blocks()) {
        child.InitFromParent(i, j);
        if (!child.NeedsSubdivision()) continue;
        ++common_->subgridCount;
        if (FProgressDialog* progress = common_->progress) {
            progress->SetLine1Text("Subdividing grid #" + std::to_string(common_->subgridCount));
            progress->SetLine2Text("Performing subdivision");
        }
        child.Evaluate();
        if (common_->cancelled) return;
        // Must come before the child's own Subdivide: Write gives the child its name, and the
        // headers of the grids below it refer to that name.
        child.Write();
        child.Subdivide();
        if (common_->cancelled) return;
    }
}

void FAbstractGrid::AddPointEntity(double x, double y, float value) const {
    if (!common_->drawing || value == kGridNoValue) return;
    FPoint point;
    point.x_.SetValue(static_cast<float32>(x));
    point.y_.SetValue(static_cast<float32>(y));
    point.z_.SetValue(value);
    vek::AddPointEntity(common_->drawing, kContourLayer, "BYLAYER", point);
}

// --- the top grid ----------------------------------------------------------------------

void FGrid::MakeName() {
    // Also restarts the counter the subgrids take their names from, so the first subgrid written
    // is "0000".
    std::strcpy(name_, "GRID");
    common_->nextName = {'0', '0', '0', '0', '\0'};
}

float FGrid::GetValue(int32 i, int32 j) const {
    // Values lie column by column: with 7 rows, column 2 and row 3 are at 17. The check covers the
    // end of the array alone; a row number beyond rows_ would land in the next column.
    const std::size_t k = static_cast<std::size_t>(i) * rows_ + j;
    return k < values_.size() ? values_[k] : -1.0f;
}

void FGrid::SetValue(int32 i, int32 j, float value) {
    const std::size_t k = static_cast<std::size_t>(i) * rows_ + j;
    if (k < values_.size()) values_[k] = value;
}

// Also gives the array its size. Until this has run, SetValue finds no room and drops what it is
// given.
void FGrid::PrepareValues() {
    values_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_),
                   kGridNoValue);
}

void FGrid::Write(int16 kind, const FSurfaceMesh& mesh) {
    MakeName();
    gridofstream& w = *common_->writer;
    w.SetValueMode(1, 1, 1.0);
    w.WriteTitle();
    w.WriteCase(kProgramVersion);
    const char* kindText = ContourKindText(kind);
    w.WriteText(kindText ? kindText : "VEK=None");
    std::vector<double> xs, ys;
    const KX_POLY_3D* vertices = mesh.Polygon().GetVertices();
    for (int16 k = 0; vertices && k < mesh.Polygon().GetCount(); ++k) {
        xs.push_back(vertices[k].x);
        ys.push_back(vertices[k].y);
    }
    w.WriteText(ZoneText(xs, ys));
    w.WriteDecimalMode();
    w.WriteMetric();
    w.WriteSpacing(spacing_, spacing_);
    w.WriteCounts(columns_, rows_);
    w.WriteReference(1, 1);
    w.WriteOrigin(lowerX_, lowerY_);
    w.WriteGridHeader(columns_, rows_);
    // The row index runs fastest, the same order in which the values are stored. Markers are
    // written too, so the file has a value for each of the counted points.
    for (int32 i = 0; i < columns_; ++i)
        for (int32 j = 0; j < rows_; ++j) {
            const float v = GetValue(i, j);
            w.WriteValue(v);
            AddPointEntity(lowerX_ + static_cast<double>(spacing_) * i,
                           lowerY_ + static_cast<double>(spacing_) * j, v);
        }
}

// --- subgrids --------------------------------------------------------------------------

FSubGrid::FSubGrid(GridCommon* common, const FAbstractGrid& parent)
    : FAbstractGrid(common, static_cast<int16>(parent.Level() + 1), 0, 0, parent.Spacing() / 2,
                    kSubgridSize, kSubgridSize),
      parent_(parent) {}

// Called from Write, so blocks that are not subdivided, and the grids of the pass ahead, use up no
// names. The five bytes include the closing zero.
void FSubGrid::MakeName() {
    std::memcpy(name_, common_->nextName.data(), 5);
    AdvanceSubgridName(common_->nextName);
}

// Spreads the nine parent values over the even positions: parent point (i+1, j+2) goes to [2][4].
// The odd rows and columns between them are left for Evaluate.
void FSubGrid::InitFromParent(int32 i, int32 j) {
    blockI_ = i;
    blockJ_ = j;
    // Stored corners are single precision, as the parent's points are.
    lowerX_ = static_cast<float32>(parent_.LowerX() + static_cast<double>(parent_.Spacing()) * i);
    // The pool looks up values calculated ahead by level and exact corner, so the pass ahead and
    // the final walk must both get their corners from this same calculation.
    lowerY_ = static_cast<float32>(parent_.LowerY() + static_cast<double>(parent_.Spacing()) * j);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) values_[2 * a][2 * b] = parent_.GetValue(i + a, j + b);
}

bool FSubGrid::NeedsSubdivision() const {
    bool anyInside = false;
    for (int a = 0; a < 5; a += 2)
        for (int b = 0; b < 5; b += 2) {
            // One missing value is enough to leave the block coarse, since interpolation against a
            // marker means nothing. At least one of the nine points must also lie in the zone
            // itself, as the grid has values for points merely near it.
            if (values_[a][b] == kGridNoValue) return false;
            KX_POLY_3D p;
            p.x = lowerX_ + static_cast<double>(spacing_) * a;
            p.y = lowerY_ + static_cast<double>(spacing_) * b;
            if (common_->mesh->Contains(p)) anyInside = true;
        }
    return anyInside && DeviatesFromLinear(values_, common_->tolerance);
}

void FSubGrid::Write() {
    MakeName();
    gridofstream& w = *common_->writer;
    // Blocks are counted from 0 here and from 1 in the file: block (2,4) is written as 3, 5. The
    // 16 new points follow; the other nine stand in the grids above.
    w.WriteSubgridHeader(name_, parent_.Name(), blockI_ + 1, blockJ_ + 1, columns_, rows_);
    for (int32 i = 0; i < kSubgridSize; ++i)
        for (int32 j = 0; j < kSubgridSize; ++j) {
            if (!IsOwnPoint(i, j)) continue;
            w.WriteValue(values_[i][j]);
            AddPointEntity(lowerX_ + static_cast<double>(spacing_) * i,
                           lowerY_ + static_cast<double>(spacing_) * j, values_[i][j]);
        }
}

// --- the whole grid --------------------------------------------------------------------

namespace {

// One calculator, one point after the other, on this thread.
class FCalculatorSource : public FGridValueSource {
public:
    FCalculatorSource(ContourCalculator& calculator, FProgressDialog* progress)
        : calculator_(calculator), progress_(progress) {}
    bool Calculate(const FAbstractGrid& grid, const std::vector<FGridPoint>& points,
                   std::vector<float>& values) override {
        const FGaugeScale gauge(grid.OwnPointCount());
        for (const FGridPoint& p : points) {
            // The value is added before the poll, so a Cancel leaves a partial list; Evaluate
            // discards it.
            values.push_back(calculator_.CalculateAt(p.x, p.y, p.z, progress_));
            if (progress_ &&
                progress_->StepAndPoll(gauge.Position(p.done), 1, false) == kProgressCancel)
                return false;
        }
        return true;
    }

private:
    ContourCalculator& calculator_;
    FProgressDialog* progress_;
};

// The grids of every level, as far as the values the source gives ahead call
// for them, handed to the source a level at a time; false on a Cancel.
bool CalculateLevels(FAbstractGrid::GridCommon& common, const FSurfaceMesh& mesh) {
    FGridValueSource& source = *common.source;
    // Every grid made, kept: a subgrid refers to its parent.
    std::vector<std::unique_ptr<FAbstractGrid>> grids;
    grids.push_back(std::make_unique<FGrid>(&common, 0, mesh.LowerX(), mesh.LowerY(),
                                            mesh.GetStep(), mesh.Rows(), mesh.Columns()));
    std::vector<FAbstractGrid*> level{grids.back().get()};
    while (!level.empty()) {
        std::vector<std::vector<FGridPoint>> points(level.size());
        for (std::size_t k = 0; k < level.size(); ++k) level[k]->PlanPoints(points[k]);
        std::vector<std::vector<float>> values;
        if (!source.CalculateLevel({level.begin(), level.end()}, points, values)) return false;
        // Values must be in place before the children are made below, because each child copies
        // its parent's values and decides from them whether it is needed.
        for (std::size_t k = 0; k < level.size() && k < values.size(); ++k)
            for (std::size_t m = 0; m < points[k].size() && m < values[k].size(); ++m)
                level[k]->SetValue(points[k][m].i, points[k][m].j, values[k][m]);
        std::vector<FAbstractGrid*> next;
        for (const FAbstractGrid* parent : level) {
            if (parent->Level() >= common.levelLimit) continue;
            for (const auto& [i, j] : parent->Blocks()) {
                auto child = std::make_unique<FSubGrid>(&common, *parent);
                child->InitFromParent(i, j);
                if (!child->NeedsSubdivision()) continue;
                next.push_back(child.get());
                grids.push_back(std::move(child));
            }
        }
        // Goes breadth first, while the final walk goes depth first. The loop ends when no block
        // of a level needs refining or the level limit is reached.
        level = std::move(next);
    }
    return true;
}

}  // namespace

bool BuildContourGrid(FContourZone* zone, PtBase* db, const std::string& gridPath,
                      ContourCalculator* calculator, FProgressDialog* progress,
                      KX_DATA_AREA* drawing, std::string* writeError) {
    if (!calculator) return false;
    FCalculatorSource source(*calculator, progress);
    return BuildContourGrid(zone, db, gridPath, calculator->GetKind(), source, progress, drawing,
                            writeError);
}

bool BuildContourGrid(FContourZone* zone, PtBase* db, const std::string& gridPath, int16 kind,
                      FGridValueSource& source, FProgressDialog* progress, KX_DATA_AREA* drawing,
                      std::string* writeError) {
    FSurfaceMesh mesh(zone);
    gridofstream writer(gridPath);
    if (!mesh.IsReady() || !db) return false;
    if (progress) progress->LoadLine1Text(kCollectingSurfacePoints);
    mesh.Build(db);

    // Holds pointers to the mesh and writer of this call, so no grid made on it may outlive the
    // call.
    FAbstractGrid::GridCommon common;
    common.mesh = &mesh;
    common.writer = &writer;
    common.source = &source;
    common.progress = progress;
    common.drawing = drawing;
    common.db = db;
    common.tolerance = static_cast<float>(zone->tolerance_);
    common.levelLimit = ContourLevelLimit(mesh.GetStep(), zone->minimumGridSpacing_.Value());
    // The roadways and zone edges are asked about at every point: taken once.
    {
        FRoadwayAllSet roadways(db);
        Collect(&roadways, common.roadways, __LINE__);
        FTreeZoneAllSet trees(db);
        Collect(&trees, common.treeZoneEdges, __LINE__);
        FGroundZoneAllSet grounds(db);
        Collect(&grounds, common.groundZoneEdges, __LINE__);
    }
    FGrid top(&common, 0, mesh.LowerX(), mesh.LowerY(), mesh.GetStep(), mesh.Rows(),
              mesh.Columns());
    if (progress) {
        progress->EnableCancel(true);
        progress->LoadLine1Text(kCalculatingPrimaryGrid);
    }
    // A source that calculates a level at once has the values ahead; the
    // grids below are then made and written from them, as they would be
    // without.
    if (source.WantsLevels()) {
        if (!CalculateLevels(common, mesh)) return false;
        if (progress) progress->LoadLine1Text(kCalculatingPrimaryGrid);
    }
    // The order is fixed: Write needs the values, and Subdivide needs both the values and the name
    // and counter that Write sets. Where values were calculated ahead, Evaluate still asks the
    // source, which hands them over or calculates again.
    top.Evaluate();
    if (common.cancelled) return false;
    if (progress) progress->LoadLine1Text(kWritingPrimaryGrid);
    top.Write(kind, mesh);
    if (progress) progress->LoadLine1Text(kSubdividingGrids);
    top.Subdivide();
    writer.WriteEnd();
    // Subdivide returns nothing, so a Cancel during refinement shows up in the flag alone.
    if (common.cancelled != 0) return false;
    // A full disk cuts the file short: the plotter must never be handed a part of a grid.
    if (const std::string error = CloseWrittenFile(writer); !error.empty()) {
        std::error_code ec;
        // Just a regular file is removed, not a device the path may name. The error code overloads
        // do not throw on a failed removal, and the caller still gets the write error as the
        // cause.
        if (std::filesystem::is_regular_file(gridPath, ec)) std::filesystem::remove(gridPath, ec);
        if (writeError) *writeError = error;
        return false;
    }
    return true;
}

}  // namespace vek
