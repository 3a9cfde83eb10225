/*
 * Builds curves from keys, from the ready-made constructors and from JSON, then samples them with
 * `Evaluate` and compares against values worked out by hand. The first tests fix the shape of a
 * curve: empty, constant, clamped at the ends, cubic between keys. The later ones fix how keys are
 * ordered and how `FromJson` reports success or failure through its error string. Each test builds
 * its own curves, so the tests can run in any order.
 */
#include "platform/core/curve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace pf {
namespace {

TEST(CurveTest, EmptyCurveIsZeroWithZeroLength) {
    Curve curve;
    EXPECT_EQ(curve.KeyCount(), 0);
    EXPECT_EQ(curve.Length(), 0.0f);
    for (float t : {-1.0f, 0.0f, 0.5f, 100.0f}) {
        EXPECT_EQ(curve.Evaluate(t), 0.0f) << t;
    }
}

// The length of a curve is the time of its last key counted from zero, not the span between keys:
// one key at time 2 gives length 2.
TEST(CurveTest, OneKeyIsConstant) {
    Curve curve;
    curve.AddKey(2.0f, 7.0f);
    EXPECT_EQ(curve.Length(), 2.0f);
    for (float t : {-5.0f, 2.0f, 9.0f}) {
        EXPECT_EQ(curve.Evaluate(t), 7.0f) << t;
    }
}

TEST(CurveTest, ClampsToTheEndKeysOutsideTheRange) {
    // The keys span 2 units of time, yet the length is 3, the last key's time. Before time 1 the
    // first value holds, and after time 3 the last one.
    Curve curve({{1.0f, 2.0f}, {3.0f, 5.0f}});
    EXPECT_EQ(curve.Length(), 3.0f);
    EXPECT_EQ(curve.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(curve.Evaluate(-100.0f), 2.0f);
    EXPECT_EQ(curve.Evaluate(3.5f), 5.0f);
    EXPECT_EQ(curve.Evaluate(1e9f), 5.0f);
}

TEST(CurveTest, HermiteUsesTheGivenTangents) {
    Curve flat;
    flat.AddKey(0.0f, 0.0f, 0.0f, 0.0f);
    flat.AddKey(1.0f, 1.0f, 0.0f, 0.0f);
    // With both slopes 0 the cubic is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);  // smoothstep
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);

    // The outgoing slope is per unit of time, so a 2-long segment scales it.
    Curve bump({{0.0f, 0.0f, 0.0f, 2.0f, true}, {2.0f, 0.0f, 0.0f, 0.0f, true}});
    // Both values are 0, so only the outgoing slope counts. Its Hermite weight at the midpoint is
    // 0.125, times slope 2, times segment length 2, gives 0.5.
    EXPECT_FLOAT_EQ(bump.Evaluate(1.0f), 0.5f);

    Curve linear = Curve::Linear01();
    for (float t : {0.0f, 0.1f, 0.3f, 0.75f, 1.0f}) {
        EXPECT_NEAR(linear.Evaluate(t), t, 1e-6f) << t;
    }
    EXPECT_EQ(linear.Length(), 1.0f);
    EXPECT_EQ(Curve::Constant1().Evaluate(0.4f), 1.0f);
    EXPECT_EQ(Curve::Constant1().Evaluate(50.0f), 1.0f);
}

TEST(CurveTest, AutoTangentsPassThroughTheKeysSmoothly) {
    Curve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(1.0f, 3.0f);
    curve.AddKey(2.0f, 1.0f);
    curve.AddKey(4.0f, 4.0f);
    // Automatic slopes may bend the curve between keys but must not move it off a key, even where
    // spacing is uneven, as from 2 to 4.
    for (const CurveKey& key : curve.Keys()) {
        EXPECT_FLOAT_EQ(curve.Evaluate(key.time), key.value) << key.time;
    }

    // Evenly rising keys: the middle key takes its neighbours' slope, the ends are flat.
    Curve ramp;
    ramp.AddKey(0.0f, 0.0f);
    ramp.AddKey(1.0f, 1.0f);
    ramp.AddKey(2.0f, 2.0f);
    const float h = 1e-3f;
    // A central difference estimates the slope at the middle key. With slopes 0, 1, 0 at the three
    // keys it comes to about 1.001, and the one-sided differences at the ends to about 0.002, so a
    // tolerance of 0.01 is enough.
    EXPECT_NEAR((ramp.Evaluate(1.0f + h) - ramp.Evaluate(1.0f - h)) / (2 * h), 1.0f, 1e-2f);
    EXPECT_NEAR((ramp.Evaluate(h) - ramp.Evaluate(0.0f)) / h, 0.0f, 1e-2f);
    EXPECT_NEAR((ramp.Evaluate(2.0f) - ramp.Evaluate(2.0f - h)) / h, 0.0f, 1e-2f);
}

TEST(CurveTest, KeysAreSortedAndSharedTimesMakeAStep) {
    Curve curve({{2.0f, 20.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}});
    ASSERT_EQ(curve.KeyCount(), 3);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[2].time, 2.0f);

    Curve step;
    step.AddKey(0.0f, 0.0f);
    step.AddKey(1.0f, 0.0f);
    step.AddKey(1.0f, 5.0f);
    step.AddKey(2.0f, 5.0f);
    // Two keys at time 1 make a jump from 0 to 5. Just before it the old value still holds, and at
    // exactly 1 the later added key wins.
    EXPECT_NEAR(step.Evaluate(0.999f), 0.0f, 1e-2f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(step.Evaluate(1.5f), 5.0f);
}

TEST(CurveTest, FromJsonReadsKeysAndNames) {
    // The string starts out filled, so the check below proves that a successful read clears an old
    // error.
    std::string error = "stale";
    Curve curve = Curve::FromJson(
        nlohmann::json::parse(R"({"keys": [[0, 1], [2, 3, 0.5, -0.5]], "wrap": "clamp"})"), error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(curve.KeyCount(), 2);
    EXPECT_FALSE(curve.Keys()[0].hasTangents);
    EXPECT_TRUE(curve.Keys()[1].hasTangents);
    EXPECT_EQ(curve.Keys()[1].inTangent, 0.5f);
    EXPECT_EQ(curve.Keys()[1].outTangent, -0.5f);
    EXPECT_EQ(curve.Length(), 2.0f);

    // A JSON string instead of an object picks a built-in curve by name.
    EXPECT_FLOAT_EQ(Curve::FromJson("linear01", error).Evaluate(0.25f), 0.25f);
    EXPECT_EQ(Curve::FromJson("constant1", error).Evaluate(3.0f), 1.0f);
    // An empty key list is valid and differs from a missing "keys" field, which is an error.
    EXPECT_EQ(Curve::FromJson(nlohmann::json::parse(R"({"keys": []})"), error).KeyCount(), 0);
    EXPECT_EQ(error, "");
}

TEST(CurveTest, FromJsonNamesWhatIsWrong) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Indexes in the messages count from zero, so keys[0][1] is the value of the first key. JSON
    // input must have strictly rising times: a repeated time is refused here, although `AddKey`
    // accepts one to make a step.
    const Case cases[] = {
        {"42", "expected an object with \"keys\" or a curve name, got number"},
        {"\"cubic\"", "unknown curve name \"cubic\""},
        {"{}", "missing \"keys\""},
        {R"({"keys": 3})", "keys: expected an array, got number"},
        {R"({"keys": [[0]]})", "keys[0]: expected [time, value] or [time, value, inTangent, outTangent]"},
        {R"({"keys": [[0, 0], [1, 1, 2]]})", "keys[1]: expected [time, value]"},
        {R"({"keys": [[0, "a"]]})", "keys[0][1]: expected a number, got string"},
        {R"({"keys": [[1, 0], [0.5, 1]]})", "keys[1]: time 0.5 is not after the previous key's time 1"},
        {R"({"keys": [[1, 0], [1, 1]]})", "keys[1]: time 1 is not after"},
        {R"({"keys": [[0, 1e300]]})", "keys[0][1]: 1E+300 does not fit a float"},
        {R"({"keys": [[0, 0]], "wrap": "loop"})", "wrap: only \"clamp\" is supported, got \"loop\""},
        {R"({"keys": [[0, 0]], "key": []})", "unknown field \"key\""},
    };
    for (const Case& c : cases) {
        std::string error;
        Curve curve = Curve::FromJson(nlohmann::json::parse(c.json), error);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " gave: " << error;
        // A failed read returns an empty curve, with no keys kept from before the bad entry.
        EXPECT_EQ(curve.KeyCount(), 0) << c.json;
    }
}

}  // namespace
}  // namespace pf
