#include "calcsnd/linerel.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

FLineRelation Rel(double t, double u) {
    FLineRelation r;
    r.Classify(t, u);
    return r;
}

// Crossing code by u first (above 1, in (0, 1], not above 0), then the end-point
// bits by t. Expected flags worked out from the two rules by hand.
TEST(LineRelation, ClassifyCodesAndEndBits) {
    const struct {
        double t, u;
        uint16 flags;
    } cases[] = {
        {0.5, 0.5, 0x0000},   // a proper crossing inside both
        {0.0, 0.5, 0x00C1},   // through the segment's start
        {1.0, 0.0, 0x0026},   // the segment's end lies on the vertex
        {1.5, 0.0, 0x0806},   // the line meets the vertex beyond the segment's end
        {-1.0, 0.0, 0x0405},  // ... before its start
        {0.5, 0.0, 0x0C04},   // ... inside it
        {0.0, 0.0, 0x0015},  {2.0, 2.0, 0x0001},  // behind the viewpoint, past the end
        {-1.0, 2.0, 0x0002}, {0.5, 2.0, 0x0003},  {1.0, 2.0, 0x0103},
        {0.0, 2.0, 0x0043},  {2.0, 0.5, 0x0002},  {-1.0, 0.5, 0x0001},
        {1.0, 0.5, 0x0302},  {2.0, -1.0, 0x0006},  // between viewpoint and vertex
        {1.0, -1.0, 0x0206}, {0.0, -1.0, 0x0085}, {-1.0, -1.0, 0x0005},
        {0.5, -1.0, 0x0004}, {0.5, 1.0, 0x0000},  // u = 1 is not above 1
    };
    for (const auto& c : cases) {
        const FLineRelation r = Rel(c.t, c.u);
        EXPECT_EQ(r.flags, c.flags) << "t=" << c.t << " u=" << c.u;
        EXPECT_FLOAT_EQ(r.segmentFraction, static_cast<float>(c.t));
        EXPECT_FLOAT_EQ(r.lineFraction, static_cast<float>(c.u));
    }
}

// tol(0) = 1e-7 and tol(1) = 2e-7: a value exactly at the tolerance is still
// "at" its bound, one just outside is not.
TEST(LineRelation, ToleranceAtInsideAndOutside) {
    const struct {
        double t, u;
        uint16 flags;
    } cases[] = {
        {1 + 1.5e-7, 0.5, 0x0302},                           // at 1: end bits
        {1 + 3e-7, 0.5, 0x0002},                             // beyond 1: no end bits
        {1 - 1.5e-7, 0.5, 0x0302}, {1 - 3e-7, 0.5, 0x0000},  // inside the segment
        {1e-7, 0.5, 0x00C1},                                 // exactly at the tolerance of 0
        {0.9e-7, 0.5, 0x00C1},     {1.1e-7, 0.5, 0x0000},
        {-1e-7, 0.5, 0x00C1},      {-1.1e-7, 0.5, 0x0001},  // before the start: no start bits
        {0.5, 1e-7, 0x0C04},  // u exactly at the tolerance: on the segment's line
        {0.5, -1e-7, 0x0C04},      {0.5, 1.1e-7, 0x0000},  // u above 0: a crossing
        {0.5, -1.1e-7, 0x0004},                            // u below 0: no line bits
        {0.5, 1 + 2e-7, 0x0000},                           // u at 1 (tol 2e-7) is not above it
        {0.5, 1 + 3e-7, 0x0003},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rel(c.t, c.u).flags, c.flags) << "t=" << c.t << " u=" << c.u;
}

TEST(LineRelation, ParallelOffsets) {
    const struct {
        double offset;
        uint16 flags;
    } cases[] = {
        {0.0, 0x100B},     {1e-7, 0x100B}, {-1e-7, 0x100B}, {1.1e-7, 0x1002},
        {-1.1e-7, 0x1001}, {5.0, 0x1002},  {-5.0, 0x1001},
    };
    for (const auto& c : cases) {
        FLineRelation r;
        r.SetParallel(c.offset);
        EXPECT_EQ(r.flags, c.flags) << c.offset;
        EXPECT_FLOAT_EQ(r.segmentFraction, static_cast<float>(c.offset));
        EXPECT_FLOAT_EQ(r.lineFraction, 1.0f);
    }
}

// The range moves t's bounds (with their own tolerances); u stays against [0, 1].
TEST(LineRelation, ClassifyInRange) {
    const float range[2] = {0.25f, 0.75f};
    const struct {
        double t, u;
        uint16 flags;
    } cases[] = {
        {0.5, 0.5, 0x0000}, {0.25, 0.5, 0x00C1}, {0.75, 0.0, 0x0026},
        {0.1, 0.5, 0x0001}, {0.9, 0.0, 0x0806},  {0.5, 0.9, 0x0000},
    };
    for (const auto& c : cases) {
        FLineRelation r;
        r.ClassifyInRange(c.t, c.u, range);
        EXPECT_EQ(r.flags, c.flags) << "t=" << c.t << " u=" << c.u;
    }
}

// With u = 1 - 1/s the complement is 1 - s; at u = 1 it is 0.
TEST(LineRelation, LineComplement) {
    EXPECT_DOUBLE_EQ(Rel(0.5, -3.0).GetLineComplement(), 0.75);  // s = 0.25
    EXPECT_DOUBLE_EQ(Rel(0.5, 0.5).GetLineComplement(), -1.0);   // s = 2
    EXPECT_DOUBLE_EQ(Rel(0.5, 1.0).GetLineComplement(), 0.0);
    EXPECT_DOUBLE_EQ(Rel(0.5, 1.0 + 1.5e-7).GetLineComplement(), 0.0);
}

// Each row is one rule of the combination, with the flags of both relations
// written out (from the classification above) and the code the rule gives.
TEST(LineRelation, CombineRelations) {
    FLineRelation coincident;
    coincident.SetParallel(0);  // 0x100B
    const struct {
        const char* why;
        FLineRelation a, b;
        uint16 code;
    } cases[] = {
        {"coincident start, end meets the origin", coincident, Rel(0.5, 0.0), 0x0100},
        {"coincident start, end does not", coincident, Rel(0.5, 0.5), 0x0000},
        {"coincident end, start meets the origin (code 4)", Rel(0.5, -1.0), coincident, 0x0100},
        {"both cross, different t", Rel(0.2, 0.5), Rel(0.7, 0.5), 0x0007},
        {"both cross at the same t", Rel(0.5, 0.5), Rel(0.5, 0.5), 0x0000},
        {"start crosses, end behind at the same t", Rel(0.5, 0.5), Rel(0.5, 2.0), 0x0100},
        {"start crosses, end code 4 off the line", Rel(0.3, 0.5), Rel(0.6, -1.0), 0x000B},
        {"start crosses, end code 3", Rel(0.3, 0.5), Rel(0.6, 2.0), 0x0003},
        {"start crosses, end code 4 on the line", Rel(0.3, 0.5), Rel(0.6, 0.0), 0x0003},
        {"end crosses, start code 5 off the line", Rel(0.0, -1.0), Rel(0.5, 0.5), 0x000D},
        {"end crosses, start code 1", Rel(-1.0, 0.5), Rel(0.5, 0.5), 0x0005},
        {"end crosses at the same t", Rel(0.5, 2.0), Rel(0.5, 0.5), 0x0100},
        {"same t, start 3, end meets the origin", Rel(0.5, 2.0), Rel(0.5, -1.0), 0x0100},
        {"codes 3 and 4 share no bit", Rel(0.3, 2.0), Rel(0.6, -1.0), 0x0018},
        {"start not on the line", Rel(0.3, 2.0), Rel(1.0, 0.5), 0x0000},
        {"both on the line, same low bits", Rel(-1.0, 0.0), Rel(0.0, 0.0), 0x0000},
        {"both on the line, different low bits", Rel(0.0, 0.0), Rel(1.0, 0.0), 0x0081},
        {"start meets the line inside", Rel(0.5, 0.0), Rel(2.0, 0.0), 0x00A1},
        {"end meets the line inside", Rel(2.0, 0.0), Rel(0.5, 0.0), 0x00C1},
        {"both meet it inside", Rel(0.3, 0.0), Rel(0.7, 0.0), 0x00E1},
    };
    for (const auto& c : cases) {
        uint16 code = 0xFFFF;
        CombineRelations(code, c.a, c.b);
        EXPECT_EQ(code, c.code) << c.why << " (" << std::hex << c.a.flags << ", " << c.b.flags
                                << ")";
    }
}

TEST(LineRelation, MergeRelationCodes) {
    const struct {
        uint16 p, q, result;
    } cases[] = {
        {0x0003, 0x0000, 0x0003},  // no neighbour code
        {0x0000, 0x0007, 0x0000}, {0x0100, 0x0007, 0x0100},
        {0x0081, 0x0007, 0x0081},  // P has bit 7
        {0x0003, 0x0081, 0x0000},  // Q has bit 7
        {0x0003, 0x0005, 0x0000},  // neither has bit 3
        {0x000B, 0x0018, 0x000B},  // Q has bits 4 and 3
        {0x000B, 0x0007, 0x0009},  // shared 0x02 goes
        {0x006E, 0x000D, 0x006A},  // shared 0x04 goes, 0x60 stays
    };
    for (const auto& c : cases) {
        uint16 p = c.p;
        MergeRelationCodes(p, c.q);
        EXPECT_EQ(p, c.result) << std::hex << c.p << " " << c.q;
    }
}

}  // namespace
}  // namespace vek
