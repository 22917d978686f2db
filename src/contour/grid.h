// grid.h — the grids of a contour calculation: a regular top grid over the
// zone's mesh window, refined where its values are not close to linear by
// 5 x 5 subgrids of half the spacing, recursively down to a minimum spacing.
// Each grid is written to the grid file as soon as it is complete, the top
// grid first, then every subgrid depth first.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/types.h"

namespace vek {

class ContourCalculator;
class FContourZone;
class FProgressDialog;
class FSurfaceMesh;
class PtBase;
class gridofstream;
struct KX_DATA_AREA;
struct KX_POLY_3D;

// Progress texts of the grid.
enum : uint32 {
    kCollectingSurfacePoints = 26061,
    kCalculatingPrimaryGrid = 26062,
    kWritingPrimaryGrid = 26063,
    kSubdividingGrids = 26064,
};

// A plan segment of the run, for the checks of a grid point against roadways and zone edges.
// A roadway's segment reaches over its pavement: half the roadway's width (at least a foot)
// across it, and twice the width beyond its ends.
struct FPlanSegment {
    double ax, ay, bx, by;
    double reach = 0;
};

// A point of a grid that needs the calculator: its indexes, its place on the
// ground, and how many of the grid's own points come up to it (the gauge).
struct FGridPoint {
    int32 i = 0, j = 0;
    double x = 0, y = 0, z = 0;
    int64_t done = 0;
};

// The gauge holds 16-bit positions: a larger count is scaled into them.
class FGaugeScale {
public:
    explicit FGaugeScale(int64_t count) : last_(count > 0 ? count - 1 : 0) {}
    int16 Maximum() const { return static_cast<int16>(std::min<int64_t>(last_, INT16_MAX)); }
    int16 Position(int64_t done) const {
        if (last_ <= INT16_MAX) return static_cast<int16>(std::min(done, last_));
        return static_cast<int16>(std::min(done, last_) * INT16_MAX / last_);
    }

private:
    int64_t last_;
};

class FAbstractGrid;

// Where the values of a grid's points come from.
class FGridValueSource {
public:
    virtual ~FGridValueSource() = default;
    // The values of the grid's points, in their order; false when the user cancelled.
    virtual bool Calculate(const FAbstractGrid& grid, const std::vector<FGridPoint>& points,
                           std::vector<float>& values) = 0;
    // A source that calculates the points of every grid of one level at once
    // asks for them before the top grid is calculated: the grids each level
    // of values known ahead calls for, down to the last level. The grids are
    // told by their level and lower corner.
    virtual bool WantsLevels() const { return false; }
    // The values of a level's grids, each grid's in its points' order; false
    // when the user cancelled.
    virtual bool CalculateLevel(const std::vector<const FAbstractGrid*>&,
                                const std::vector<std::vector<FGridPoint>>&,
                                std::vector<std::vector<float>>&) {
        return true;
    }
};

class FAbstractGrid {
public:
    // What the top grid and all its subgrids share in one calculation.
    struct GridCommon {
        FSurfaceMesh* mesh = nullptr;
        gridofstream* writer = nullptr;
        FGridValueSource* source = nullptr;
        FProgressDialog* progress = nullptr;
        KX_DATA_AREA* drawing = nullptr;  // receives every written value as a point
        PtBase* db = nullptr;
        float tolerance = 1;
        int16 levelLimit = 0;
        int16 cancelled = 0;
        int32 subgridCount = 0;
        // The next subgrid name of this calculation: "0000", "0001", ... "000z", "0010" ...
        std::array<char, 5> nextName{'0', '0', '0', '0', '\0'};
        std::vector<FPlanSegment> roadways, treeZoneEdges, groundZoneEdges;
    };

    FAbstractGrid(GridCommon* common, int16 level, double lowerX, double lowerY, float spacing,
                  int32 rows, int32 columns);
    virtual ~FAbstractGrid() = default;
    FAbstractGrid(const FAbstractGrid&) = delete;
    FAbstractGrid& operator=(const FAbstractGrid&) = delete;

    virtual void MakeName() = 0;
    virtual float GetValue(int32 i, int32 j) const = 0;
    virtual void SetValue(int32 i, int32 j, float value) = 0;

    // Computes the values of the points that are the grid's own.
    void Evaluate();
    // The values of the own points that need no calculation, and the points that do.
    void PlanPoints(std::vector<FGridPoint>& points);
    // Refines every 2 x 2 block that needs it, writing each refinement.
    void Subdivide();
    // The parent indexes (i, j) of every 2 x 2 block, in the order they are refined.
    std::vector<std::pair<int32, int32>> Blocks() const;
    int64_t OwnPointCount() const;
    // 1 on a roadway (its pavement too); 2 on a tree or ground zone edge, the point moved off
    // it; else 0.
    int16 CheckReceiverGeometry(KX_POLY_3D& p) const;

    int16 Level() const { return level_; }
    const char* Name() const { return name_; }
    double LowerX() const { return lowerX_; }
    double LowerY() const { return lowerY_; }
    float Spacing() const { return spacing_; }
    int32 Rows() const { return rows_; }
    int32 Columns() const { return columns_; }

protected:
    // The points a grid computes itself: all of a top grid's, a subgrid's with an odd index.
    virtual bool IsOwnPoint(int32 i, int32 j) const = 0;
    // Before the values are planned: a top grid makes room for all of them.
    virtual void PrepareValues() {}
    void AddPointEntity(double x, double y, float value) const;

    GridCommon* common_;
    int16 level_;
    char name_[5] = {};
    double lowerX_, lowerY_;
    float spacing_;
    int32 rows_, columns_;
};

class FGrid : public FAbstractGrid {
public:
    using FAbstractGrid::FAbstractGrid;

    void MakeName() override;
    float GetValue(int32 i, int32 j) const override;
    void SetValue(int32 i, int32 j, float value) override;
    // The header and the top grid.
    void Write(int16 kind, const FSurfaceMesh& mesh);

protected:
    bool IsOwnPoint(int32, int32) const override { return true; }
    void PrepareValues() override;

private:
    std::vector<float> values_;  // (i, j) at i x rows + j
};

class FSubGrid : public FAbstractGrid {
public:
    FSubGrid(GridCommon* common, const FAbstractGrid& parent);

    void MakeName() override;
    float GetValue(int32 i, int32 j) const override { return values_[i][j]; }
    void SetValue(int32 i, int32 j, float value) override { values_[i][j] = value; }

    // Takes the block whose point (0, 0) is the parent's (i, j): corners and
    // the nine values the two share.
    void InitFromParent(int32 i, int32 j);
    bool NeedsSubdivision() const;
    void Write();

protected:
    bool IsOwnPoint(int32 i, int32 j) const override { return i % 2 == 1 || j % 2 == 1; }

private:
    int32 blockI_ = 0, blockJ_ = 0;
    const FAbstractGrid& parent_;
    float values_[5][5] = {};
};

// True when one of the six midpoint tests of the block's nine even points
// (values[2a][2b]) deviates from the mean of its ends by more than the tolerance.
bool DeviatesFromLinear(const float values[5][5], float tolerance);

// The number of halvings (at most 10) that keep the spacing at or above the minimum.
int16 ContourLevelLimit(double step, double minimumSpacing);

// Advances a subgrid name: "0009" -> "000:", "000z" -> "0010", "zzzz" -> "0000".
void AdvanceSubgridName(std::array<char, 5>& name);

bool PointOnSegment(const KX_POLY_3D& p, const FPlanSegment& s);
// On the segment or on its pavement, where the engine can place no receiver.
bool PointOnRoadway(const KX_POLY_3D& p, const FPlanSegment& s);
// Moves p 0.01 ft off the segment, perpendicular to it; a segment without length moves nothing.
void ShiftPointOffSegment(KX_POLY_3D& p, const FPlanSegment& s);

// The whole grid of a zone into the grid file: false when the mesh could not
// be made, the user cancelled or the file could not be written (writeError, when
// given, then names the cause and the cut file is gone). The calculator values one
// point after the other; the source, as it calculates, the grid of the kind given.
bool BuildContourGrid(FContourZone* zone, PtBase* db, const std::string& gridPath,
                      ContourCalculator* calculator, FProgressDialog* progress,
                      KX_DATA_AREA* drawing, std::string* writeError = nullptr);
bool BuildContourGrid(FContourZone* zone, PtBase* db, const std::string& gridPath, int16 kind,
                      FGridValueSource& source, FProgressDialog* progress, KX_DATA_AREA* drawing,
                      std::string* writeError = nullptr);

}  // namespace vek
