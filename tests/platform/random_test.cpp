/*
 * Pins down the seeded generator and the global stream: replayed sequences, range ends, and the
 * spread of points in a sphere and on a circle. The generator tests build their own
 * RandomGenerator from a fixed seed, so the statistical checks come out the same on each run.
 * Draws move the generator's state on, which makes the order of calls in a test part of its
 * expectations. The global stream is shared by the process, so its test seeds it before both
 * passes.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace pf {
namespace {

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    RandomGenerator a(1234);
    RandomGenerator b(1234);
    RandomGenerator other(1235);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        uint32_t value = a.NextUInt();
        EXPECT_EQ(value, b.NextUInt());
        differences += value != other.NextUInt() ? 1 : 0;
    }
    // Two 32-bit streams may agree now and then, so up to 9 equal draws in 100 are accepted.
    EXPECT_GT(differences, 90);

    a.Seed(7);
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) {
        first.push_back(a.Range(-5.0f, 5.0f));
    }
    a.Seed(7);
    for (float expected : first) {
        EXPECT_EQ(a.Range(-5.0f, 5.0f), expected);
    }
}

TEST(RandomTest, SequenceIsPinnedAcrossBuilds) {
    // Saved levels and replays rely on these exact numbers; changing the
    // generator or its mappings must be a deliberate decision.
    RandomGenerator generator(42);
    const uint32_t expected[] = {0xc2f57bd6u, 0x6b07c4a9u, 0x72b7b29bu, 0x44215383u};
    for (uint32_t value : expected) {
        EXPECT_EQ(generator.NextUInt(), value);
    }
    // These draws follow the four above on the same state, so adding or removing one there changes
    // both results.
    EXPECT_EQ(generator.Range(0, 1000), 957);
    EXPECT_EQ(generator.Range(0.0f, 1.0f), 0x1.a2fad8p-2f);
}

TEST(RandomTest, GlobalStreamIsSeedable) {
    Random::Seed(99);
    float first = Random::Value();
    int second = Random::Range(0, 100);
    Random::Seed(99);
    EXPECT_EQ(Random::Value(), first);
    EXPECT_EQ(Random::Range(0, 100), second);
    EXPECT_EQ(&Random::Global(), &Random::Global());
}

TEST(RandomTest, IntRangeExcludesMax) {
    RandomGenerator generator(5);
    std::set<int> seen;
    std::set<int> seenReversed;
    for (int i = 0; i < 1000; ++i) {
        seen.insert(generator.Range(-2, 2));
        // With the ends reversed the second argument is still the one left out: 3, 2 and 1 can
        // come, 0 cannot.
        seenReversed.insert(generator.Range(3, 0));
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
    EXPECT_EQ(seenReversed, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(generator.Range(5, 5), 5);
    EXPECT_EQ(generator.Range(5, 6), 5);
    for (int i = 0; i < 100; ++i) {
        // The span here is 4294967295, too wide for an int, so a plain max - min in int would
        // overflow.
        int wide = generator.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        int wideReversed = generator.Range(INT_MAX, INT_MIN);
        EXPECT_GT(wideReversed, INT_MIN);
    }
}

TEST(RandomTest, FloatRangeIncludesBothEndsInEitherOrder) {
    RandomGenerator generator(11);
    const float low = 1.0f;
    // The next float after 1 leaves nothing in between, so each draw must land on an end.
    const float high = std::nextafter(1.0f, 2.0f);
    std::set<float> seen;
    std::set<float> seenReversed;
    for (int i = 0; i < 200; ++i) {
        seen.insert(generator.Range(low, high));
        seenReversed.insert(generator.Range(high, low));
    }
    EXPECT_EQ(seen, (std::set<float>{low, high}));
    EXPECT_EQ(seenReversed, (std::set<float>{low, high}));

    for (int i = 0; i < 1000; ++i) {
        float value = generator.Range(5.0f, 2.0f);
        EXPECT_GE(value, 2.0f);
        EXPECT_LE(value, 5.0f);
        float unit = generator.Value();
        EXPECT_GE(unit, 0.0f);
        EXPECT_LE(unit, 1.0f);
    }
    EXPECT_EQ(generator.Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, InsideUnitSphereFillsTheVolume) {
    RandomGenerator generator(3);
    const int count = 20000;
    int innerHalf = 0;
    Vector3 sum;
    for (int i = 0; i < count; ++i) {
        Vector3 point = generator.InsideUnitSphere();
        ASSERT_LE(point.SqrMagnitude(), 1.0f);
        innerHalf += point.Magnitude() < 0.5f ? 1 : 0;
        sum += point;
    }
    // Uniform in volume: an eighth of the points lie within radius 0.5.
    EXPECT_NEAR(static_cast<float>(innerHalf) / count, 0.125f, 0.01f);
    EXPECT_LT((sum / static_cast<float>(count)).Magnitude(), 0.02f);
}

TEST(RandomTest, OnUnitCircleHasLengthOne) {
    RandomGenerator generator(8);
    int rightHalf = 0;
    for (int i = 0; i < 1000; ++i) {
        Vector2 point = generator.OnUnitCircle();
        EXPECT_NEAR(point.Magnitude(), 1.0f, 1e-5f);
        rightHalf += point.x > 0.0f ? 1 : 0;
    }
    // The standard deviation is about 16 for 1000 even draws, so 60 allows nearly four of them.
    EXPECT_NEAR(rightHalf, 500, 60);
}

}  // namespace
}  // namespace pf
