/*
 * Probes PerlinNoise(x, y) as a black box: range and mean over a grid, repeatability, small steps
 * and period, and input that is not finite. The tests share no state, so they can run in any
 * order.
 */
#include "platform/core/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pf {
namespace {

TEST(NoiseTest, StaysInRangeAndAveragesOneHalf) {
    double sum = 0.0;
    float lowest = 1.0f;
    float highest = 0.0f;
    int count = 0;
    // Neither 0.173 nor 0.191 divides 1, so the roughly 48,000 samples fall at varied offsets
    // within the cells instead of repeating a few.
    for (float x = -20.0f; x < 20.0f; x += 0.173f) {
        for (float y = -20.0f; y < 20.0f; y += 0.191f) {
            float value = PerlinNoise(x, y);
            lowest = std::fmin(lowest, value);
            highest = std::fmax(highest, value);
            sum += value;
            ++count;
        }
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_NEAR(sum / count, 0.5, 0.02);
    // It uses most of the range, not a narrow band around the middle.
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
}

TEST(NoiseTest, IsDeterministicAndContinuous) {
    EXPECT_EQ(PerlinNoise(3.7f, -1.2f), PerlinNoise(3.7f, -1.2f));
    EXPECT_EQ(PerlinNoise(0.0f, 0.0f), 0.5f);  // lattice points are neutral
    for (float x = -3.0f; x < 3.0f; x += 0.37f) {
        EXPECT_NEAR(PerlinNoise(x, 1.3f), PerlinNoise(x + 1e-3f, 1.3f), 1e-2f) << x;
    }
    // 256 and 512 are both multiples of 256, so this pins a 256 period on each axis.
    EXPECT_EQ(PerlinNoise(1.25f, 2.5f), PerlinNoise(1.25f + 256.0f, 2.5f - 512.0f));  // exact floats
    EXPECT_NE(PerlinNoise(0.5f, 0.5f), PerlinNoise(1.5f, 0.5f));
}

TEST(NoiseTest, NonFiniteInputIsNeutral) {
    EXPECT_EQ(PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.5f);
    EXPECT_EQ(PerlinNoise(1.0f, std::numeric_limits<float>::infinity()), 0.5f);
    // 1e30 is finite, so it need not give 0.5; it only has to stay in range.
    float far = PerlinNoise(1e30f, -1e30f);
    EXPECT_GE(far, 0.0f);
    EXPECT_LE(far, 1.0f);
}

}  // namespace
}  // namespace pf
