#include "calcsnd/results.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// An entry once invalid (-1) stays invalid; sums stop at 3.37e38.
TEST(ClampedSums, AddOrInvalidate) {
    const struct {
        float value;
        double x;
        float result;
    } cases[] = {
        {-1.0f, 4.0, -1.0f}, {-1.0f, -1.0, -1.0f},      {5.0f, -1.0, -1.0f},
        {5.0f, 2.5, 7.5f},   {3.37e38f, 2.0, 3.37e38f}, {3.0e38f, 1.0e38, 3.37e38f},
        {0.0f, 0.0, 0.0f},
    };
    for (const auto& c : cases) {
        float v = c.value;
        AddOrInvalidate(v, c.x);
        EXPECT_FLOAT_EQ(v, c.result) << c.value << " + " << c.x;
    }
}

TEST(ClampedSums, AddClamped) {
    float v = 1.0f;
    AddClamped(v, 2.0);
    EXPECT_FLOAT_EQ(v, 3.0f);
    AddClamped(v, 1e39);
    EXPECT_FLOAT_EQ(v, 3.37e38f);
    const float other = 4.0f;
    float w = 1.0f;
    AddClampedFrom(w, &other);
    EXPECT_FLOAT_EQ(w, 5.0f);
    AddClampedFrom(w, nullptr);
    EXPECT_FLOAT_EQ(w, 5.0f);
}

}  // namespace
}  // namespace vek
