/*
 * Checks scalar, vector, quaternion and color arithmetic against results worked out by hand. Each
 * test stands alone and shares no state, so order does not matter. Results that should be exact,
 * such as a reached target or the fallback for a zero vector, are compared with EXPECT_EQ, while
 * rounded results get a tolerance. Vectors are compared component by component, but rotations
 * mostly by the angle between them, because q and -q describe the same rotation. The expected
 * values fix a left-handed system with x right, y up and z forward.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace pf {
namespace {

// std::to_string prints six decimals, so smaller differences do not show in a failure message.
std::string Text(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// The tolerance is absolute and applies to each component separately. A NaN fails too, since every
// comparison with it is false.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_TRUE(std::fabs(actual.x - expected.x) <= tolerance &&
                std::fabs(actual.y - expected.y) <= tolerance &&
                std::fabs(actual.z - expected.z) <= tolerance)
        << "actual " << Text(actual) << ", expected " << Text(expected);
}

// Measures the turn between the two rotations in degrees, so a quaternion and its negation count
// as equal where a component comparison would fail.
void ExpectSameRotation(Quaternion actual, Quaternion expected, float toleranceDegrees = 1e-3f) {
    EXPECT_LE(Quaternion::Angle(actual, expected), toleranceDegrees)
        << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

// The dot product of q with itself is its squared length; a proper rotation gives 1.
float QuaternionLength(Quaternion q) {
    return std::sqrt(Quaternion::Dot(q, q));
}

// ---- Mathf -----------------------------------------------------------------

TEST(MathfTest, InverseLerpClampsAndHandlesEqualAndReversedEnds) {
    struct Case {
        float a, b, value, expected;
    };
    // With reversed ends, 10..0 at 2.5 gives (2.5 - 10) / (0 - 10) = 0.75. Equal ends would divide
    // by zero, so they give 0 even for a value beyond them, as in the last case.
    const Case cases[] = {
        {0.0f, 10.0f, 5.0f, 0.5f},  {10.0f, 0.0f, 2.5f, 0.75f}, {0.0f, 10.0f, -5.0f, 0.0f},
        {0.0f, 10.0f, 20.0f, 1.0f}, {5.0f, 5.0f, 5.0f, 0.0f},   {5.0f, 5.0f, 9.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.value), c.expected)
            << c.a << ".." << c.b << " at " << c.value;
    }
}

TEST(MathfTest, LerpClampsOnlyWhenAsked) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    // 2 + (4 - 2) * 2 = 6, where the clamped version above stops at 4.
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
}

TEST(MathfTest, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    float value = 0.0f;
    // The values run 0.3, 0.6, 0.9, then the remaining 0.1 is less than a step and the result
    // becomes the target. The other six calls must stay there, so the final check can be exact.
    for (int i = 0; i < 10; ++i) {
        value = Mathf::MoveTowards(value, 1.0f, 0.3f);
        EXPECT_LE(value, 1.0f);
    }
    EXPECT_EQ(value, 1.0f);
}

TEST(MathfTest, SafeDivideGivesZeroForZeroDivisorOrNonFiniteResult) {
    EXPECT_FLOAT_EQ(Mathf::SafeDivide(6.0f, 3.0f), 2.0f);
    EXPECT_EQ(Mathf::SafeDivide(1.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::SafeDivide(-1.0f, -0.0f), 0.0f);
    EXPECT_EQ(Mathf::SafeDivide(0.0f, 0.0f), 0.0f);
    // The divisor is not zero here, but 1e60 is beyond the float range and becomes infinity, so
    // checking the divisor alone would not be enough.
    EXPECT_EQ(Mathf::SafeDivide(1e30f, 1e-30f), 0.0f);
    EXPECT_EQ(Mathf::SafeDivide(std::numeric_limits<float>::quiet_NaN(), 2.0f), 0.0f);
}

TEST(MathfTest, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive; reading the sign bit would
    // give -1.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(MathfTest, RoundHalfEvenSendsExactHalvesToEven) {
    struct Case {
        float value, expected;
    };
    // Exact halves go to the even neighbor: 0.5 to 0, 1.5 to 2, 2.5 to 2. For -0.5 a result of -0
    // also passes, as it equals 0. 16777215 is 2^24 - 1, where adding 0.5 in float already rounds
    // up to 16777216, so a floor(x + 0.5) approach would fail.
    const Case cases[] = {
        {0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},    {3.5f, 4.0f},    {-0.5f, 0.0f},
        {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4999f, 2.0f}, {2.5001f, 3.0f}, {16777215.0f, 16777215.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundHalfEven(c.value), c.expected) << c.value;
    }
}

TEST(MathfTest, RepeatAndPingPongWrap) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_EQ(Mathf::Repeat(720.0f, 360.0f), 0.0f);
    // 360 - 1e-6 rounds to 360 in float, so simply adding the length would return the excluded
    // upper end.
    EXPECT_LT(Mathf::Repeat(-1e-6f, 360.0f), 360.0f);
    // A length of zero has no range to wrap into and gives 0.
    EXPECT_EQ(Mathf::Repeat(5.0f, 0.0f), 0.0f);
    // The result climbs from 0 to 2 and falls back over a period of 4, so 3 is one past the peak
    // and gives 1. Negative input mirrors: -1 sits at the same place as 3.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1.0f, 2.0f), 1.0f);
}

TEST(MathfTest, AnglesTakeTheShortWayAcrossZero) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // 540 is the same heading as 180, an exact half turn that could go either way; the positive
    // sign is expected.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    // The result is not wrapped: 350 + 20 * 0.5 = 360, which Repeat brings back to 0.
    EXPECT_NEAR(Mathf::Repeat(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f), 0.0f, 1e-4f);
    // t is clamped to 1, giving 350 + 20 = 370. Callers that need 0 to 360 must wrap it
    // themselves.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // A gap of 0.5 is only 5e-7 of the value, so it passes, while the much smaller gap of 1e-6
    // next to zero is rejected below.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

// ---- Vectors ---------------------------------------------------------------

TEST(VectorTest, CrossOfRightAndUpIsForward) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right, Vector3::Up), Vector3::Forward);
    EXPECT_EQ(Vector3::Cross(Vector3::Up, Vector3::Forward), Vector3::Right);
    // Repeats the first check in plain coordinates, so that it does not depend on the direction
    // constants.
    EXPECT_EQ(Vector3::Cross((Vector3{1, 0, 0}), (Vector3{0, 1, 0})), (Vector3{0, 0, 1}));
}

TEST(VectorTest, NormalizedKeepsZeroAtZero) {
    EXPECT_EQ(Vector3::Zero.Normalized(), Vector3::Zero);
    // A length this small is treated as zero instead of being blown up into a unit vector.
    EXPECT_EQ((Vector3{1e-7f, 0, 0}).Normalized(), Vector3::Zero);
    EXPECT_EQ(Vector2::Zero.Normalized(), Vector2::Zero);
    ExpectNear((Vector3{0, 3, 4}).Normalized(), {0, 0.6f, 0.8f});
    EXPECT_FLOAT_EQ((Vector3{-2, 5, 7}).Normalized().Magnitude(), 1.0f);
}

TEST(VectorTest, ClampMagnitudeShortensAndKeepsDirection) {
    ExpectNear(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2.0f, 0});
    // Its length of 0.5 is already below the limit, so it must come back untouched, without
    // rounding from a rescale.
    EXPECT_EQ(Vector3::ClampMagnitude({0.3f, 0.4f, 0}, 2.5f), (Vector3{0.3f, 0.4f, 0}));
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 0.0f), Vector3::Zero);
    // The length is 10 and the limit 5, so both components are halved.
    Vector2 clamped = Vector2::ClampMagnitude({-6, 8}, 5.0f);
    EXPECT_FLOAT_EQ(clamped.x, -3.0f);
    EXPECT_FLOAT_EQ(clamped.y, 4.0f);
}

TEST(VectorTest, MoveTowardsStopsExactlyAtTarget) {
    Vector3 target{3, 0, 4};
    ExpectNear(Vector3::MoveTowards(Vector3::Zero, target, 1.0f), {0.6f, 0, 0.8f});
    // The target is exactly 5 away, so a step equal to the distance must already return the target
    // itself.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero, target, 5.0f), target);
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero, target, 100.0f), target);
    Vector3 position = Vector3::Zero;
    // Three steps of 1.3 cover 3.9 of the distance 5, the fourth lands on the target and the fifth
    // must not move away from it.
    for (int i = 0; i < 5; ++i) {
        position = Vector3::MoveTowards(position, target, 1.3f);
        EXPECT_LE(Vector3::Distance(Vector3::Zero, position), 5.0f + 1e-5f);
    }
    EXPECT_EQ(position, target);
}

TEST(VectorTest, LerpClampsT) {
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), (Vector3{1, 2, 3}));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 3.0f), (Vector3{2, 4, 6}));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 2.0f), (Vector3{4, 8, 12}));
}

TEST(VectorTest, AngleIsUnsignedAndSignedAngleFollowsTheAxis) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Right, Vector3::Up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Right, Vector3::Left), 180.0f);
    EXPECT_EQ(Vector3::Angle(Vector3::Right, {5, 0, 0}), 0.0f);
    // A zero vector has no direction, so the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero, Vector3::Up), 0.0f);
    // Nearly parallel vectors keep their small angle.
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 0.0057296f, 1e-6f);
    // Turning from forward to right around up is positive, the same sense as a yaw of +90 in the
    // Euler cases below.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward, Vector3::Right, Vector3::Up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward, Vector3::Left, Vector3::Up), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right, Vector2::Up), 90.0f);
    // (-1, -1) lies at -135 degrees from right; Angle drops the sign.
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::Right, {-1, -1}), 135.0f);
}

TEST(VectorTest, ProjectionsHandleZeroNormals) {
    // The normal has length 2, so neither function may assume a unit normal. The two parts add up
    // to v: (0, 2, 0) + (1, 0, 3). That still holds for a zero normal, where the projection is
    // zero and the plane part is v itself.
    Vector3 v{1, 2, 3};
    ExpectNear(Vector3::Project(v, {0, 2, 0}), {0, 2, 0});
    ExpectNear(Vector3::ProjectOnPlane(v, {0, 2, 0}), {1, 0, 3});
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero), Vector3::Zero);
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero), v);
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), (Vector3{4, 10, 18}));
}

// ---- Quaternion ------------------------------------------------------------

TEST(QuaternionTest, EulerFollowsTheLeftHandedConventions) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // The combined cases tell the orders apart. For (0, 90, 90), roll takes right to up and the
    // yaw around up leaves it there; yaw first would turn right to back, which roll does not
    // change.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward, Vector3::Right},
        {{90, 0, 0}, Vector3::Forward, Vector3::Down},
        {{0, 0, 90}, Vector3::Right, Vector3::Up},
        {{0, 180, 0}, Vector3::Forward, Vector3::Back},
        {{0, -90, 0}, Vector3::Forward, Vector3::Left},
        // Order: roll first, then pitch, then yaw.
        {{0, 90, 90}, Vector3::Right, Vector3::Up},
        {{90, 0, 90}, Vector3::Right, Vector3::Forward},
        {{90, 90, 0}, Vector3::Forward, Vector3::Down},
        {{-90, 0, 0}, Vector3::Forward, Vector3::Up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Euler" + Text(c.euler) + " * " + Text(c.input));
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(QuaternionTest, EulerIsYawTimesPitchTimesRoll) {
    // The rightmost factor acts first on a vector, so this product rolls, then pitches, then yaws.
    // Swapping factors gives another rotation.
    Quaternion composed = Quaternion::AngleAxis(45, Vector3::Up) * Quaternion::AngleAxis(30, Vector3::Right) *
                          Quaternion::AngleAxis(60, Vector3::Forward);
    ExpectSameRotation(Quaternion::Euler(30, 45, 60), composed);
    ExpectSameRotation(Quaternion::AngleAxis(90, Vector3::Up), Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(QuaternionLength(Quaternion::Euler(123, -45, 400)), 1.0f, 1e-6f);
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 input, expected;
    };
    // Each pitch lies strictly between -90 and 90, so the same three angles come back, only
    // shifted by full turns: -30 reads as 330 and 720.5 as 0.5.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, 200, -45}, {330, 200, 315}},
        {{89, 359, 1}, {89, 359, 1}},
        {{-89, 0, 0}, {271, 0, 0}},
        {{45, -90, 180}, {45, 270, 180}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 720.5f, 0}, {0, 0.5f, 0}},
        {{60, 135, -170}, {60, 135, 190}},
        {{0, -0.001f, 0}, {0, 359.999f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Euler" + Text(c.input));
        Quaternion q = Quaternion::Euler(c.input);
        Vector3 angles = q.EulerAngles();
        for (float component : {angles.x, angles.y, angles.z}) {
            EXPECT_GE(component, 0.0f);
            EXPECT_LT(component, 360.0f);
        }
        // Compared as a wrapped difference, because rounding may turn an expected 0 into 359.9999,
        // which is just as right but far off as a plain number.
        EXPECT_NEAR(Mathf::DeltaAngle(angles.x, c.expected.x), 0.0f, 2e-3f) << Text(angles);
        EXPECT_NEAR(Mathf::DeltaAngle(angles.y, c.expected.y), 0.0f, 2e-3f) << Text(angles);
        EXPECT_NEAR(Mathf::DeltaAngle(angles.z, c.expected.z), 0.0f, 2e-3f) << Text(angles);
        ExpectSameRotation(Quaternion::Euler(angles), q);
    }
}

TEST(QuaternionTest, EulerAnglesLookingStraightDownFoldsRollIntoYaw) {
    // At a pitch of 90 or -90, yaw and roll turn around the same line, so only their combination
    // can be read back. With yaw 30 and roll 20 that is a yaw of 10 looking down and 50 looking
    // up, with roll reported as exactly 0.
    for (float pitch : {90.0f, -90.0f}) {
        Quaternion q = Quaternion::Euler(pitch, 30, 20);
        Vector3 angles = q.EulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(angles.x, pitch), 0.0f, 1e-2f);
        EXPECT_EQ(angles.z, 0.0f);
        ExpectSameRotation(Quaternion::Euler(angles), q, 1e-2f);
    }
}

TEST(QuaternionTest, LookRotationFacesTheDirection) {
    Vector3 angles = Quaternion::LookRotation(Vector3::Right).EulerAngles();
    EXPECT_NEAR(angles.x, 0.0f, 1e-4f);
    EXPECT_NEAR(angles.y, 90.0f, 1e-4f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-4f);
    EXPECT_NEAR(Quaternion::LookRotation(Vector3::Back).EulerAngles().y, 180.0f, 1e-4f);

    // One right and one down gives a yaw of 90 and a pitch of 45, as positive pitch looks down.
    // The up check below rules out a result that faces the right way but is upside down.
    Vector3 downRight{1, -1, 0};
    Quaternion q = Quaternion::LookRotation(downRight);
    ExpectNear(q.EulerAngles(), {45, 90, 0}, 1e-3f);
    ExpectNear(q * Vector3::Forward, downRight.Normalized());
    EXPECT_GT(Vector3::Dot(q * Vector3::Up, Vector3::Up), 0.0f);

    // A custom up rolls the rotation: up along +x while looking forward.
    Quaternion rolled = Quaternion::LookRotation(Vector3::Forward, Vector3::Right);
    ExpectNear(rolled * Vector3::Up, Vector3::Right);
    ExpectNear(rolled * Vector3::Forward, Vector3::Forward);
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero), Quaternion::Identity);
    // Looking along the default up direction leaves no sideways axis to derive from the two. Only
    // the facing and unit length are checked, so the roll is left open.
    Quaternion up = Quaternion::LookRotation(Vector3::Up);
    ExpectNear(up * Vector3::Forward, Vector3::Up);
    EXPECT_NEAR(QuaternionLength(up), 1.0f, 1e-6f);
}

TEST(QuaternionTest, FromToRotationTurnsFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    // Includes parallel pairs and vectors of different lengths. For opposite pairs the cross
    // product is zero, so the rotation needs some other perpendicular axis for its half turn.
    const Case cases[] = {
        {Vector3::Forward, Vector3::Right}, {{1, 2, 3}, {-1, 0.5f, 2}},   {Vector3::Up, {0, 5, 0}},
        {Vector3::Forward, Vector3::Back},  {Vector3::Up, Vector3::Down}, {Vector3::Right, Vector3::Left},
        {{1, 1, 0}, {-2, -2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + Text(c.from) + " to " + Text(c.to));
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(QuaternionLength(q), 1.0f, 1e-6f);
        ExpectNear(q * c.from.Normalized(), c.to.Normalized());
        // The turn is no larger than the angle between the vectors, so the result is the shortest
        // rotation, with no added twist around the target.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, q), Vector3::Angle(c.from, c.to), 1e-3f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero, Vector3::Up), Quaternion::Identity);
}

TEST(QuaternionTest, SlerpTurnsEvenlyWhileLerpOnlyMatchesAtTheMiddle) {
    Quaternion a = Quaternion::Identity;
    Quaternion b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 22.5f, 1e-3f);
    // Normalizing the straight blend gives about 21.6 degrees here instead of 22.5. The two checks
    // below require that gap to be present, yet small.
    float lerpQuarter = Quaternion::Angle(a, Quaternion::Lerp(a, b, 0.25f));
    EXPECT_GT(std::fabs(lerpQuarter - 22.5f), 0.5f);
    EXPECT_NEAR(lerpQuarter, 22.5f, 2.0f);
    EXPECT_NEAR(QuaternionLength(Quaternion::Lerp(a, b, 0.3f)), 1.0f, 1e-6f);
    // t is clamped.
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, -1.0f), a);
    ExpectSameRotation(Quaternion::Lerp(a, b, 2.0f), b);
}

TEST(QuaternionTest, InterpolationTakesTheShortWay) {
    Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 350, 0);
    // The same rotation as b with the opposite sign. One of the two has a negative dot product
    // with a, so both signs must lead from 10 to 350 through 0 and not through 180.
    Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    for (Quaternion target : {b, negatedB}) {
        ExpectSameRotation(Quaternion::Slerp(a, target, 0.5f), Quaternion::Identity);
        ExpectSameRotation(Quaternion::Lerp(a, target, 0.5f), Quaternion::Identity);
    }
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershoot) {
    Quaternion from = Quaternion::Identity;
    Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30)), 30.0f, 1e-3f);
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 100), to);
    // A negative step stays put instead of turning away from the target.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, -10), from);
    Quaternion current = from;
    // Three steps reach 75 degrees and the fourth has only 15 left, so it must return the target
    // exactly.
    for (int i = 0; i < 4; ++i) {
        current = Quaternion::RotateTowards(current, to, 25);
    }
    EXPECT_EQ(current, to);
}

TEST(QuaternionTest, InverseAndAngle) {
    Quaternion q = Quaternion::Euler(20, -70, 35);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::Identity);
    Vector3 v{1, 2, 3};
    ExpectNear(Quaternion::Inverse(q) * (q * v), v);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 40, 0)), 30.0f, 1e-4f);
    EXPECT_EQ(Quaternion::Angle(q, {-q.x, -q.y, -q.z, -q.w}), 0.0f);
    // The cosine of so small a half angle rounds to 1 in float, so an arccosine of the dot product
    // would give 0 here.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-5f);
    // Neither a zero axis nor a zero quaternion defines a turn; both fall back to identity.
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::Zero), Quaternion::Identity);
    EXPECT_EQ((Quaternion{0, 0, 0, 0}).Normalized(), Quaternion::Identity);
}

TEST(QuaternionTest, TransformPointRoundTrips) {
    Vector3 position{10, 2, -3};
    Quaternion rotation = Quaternion::Euler(0, 90, 0);
    Vector3 scale{2, 1, 0.5f};
    // Scale comes first, then rotation, then position: (1, 1, 4) scales to (2, 1, 2), the yaw of
    // 90 turns that to (2, 1, -2), and adding the position gives (12, 3, -5).
    Vector3 world = TransformPoint(position, rotation, scale, {1, 1, 4});
    ExpectNear(world, {12, 3, -5});
    ExpectNear(InverseTransformPoint(position, rotation, scale, world), {1, 1, 4});
    // A squashed axis cannot be recovered and reads as 0.
    ExpectNear(InverseTransformPoint(position, rotation, {2, 0, 0.5f}, world), {1, 0, 4});
}

// ---- Color -----------------------------------------------------------------

TEST(ColorTest, ParsesHexWithOptionalAlpha) {
    std::optional<Color> orange = Color::Parse("#FF8000");
    ASSERT_TRUE(orange.has_value());
    // Hex 80 is 128, so the channel is 128/255 and not exactly 0.5. Without alpha digits the color
    // is opaque.
    EXPECT_EQ(*orange, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    std::optional<Color> translucent = Color::Parse("#ff800080");
    ASSERT_TRUE(translucent.has_value());
    EXPECT_FLOAT_EQ(translucent->a, 128.0f / 255.0f);
    // Only six or eight hex digits after the "#" are accepted, so the short, seven and ten digit
    // forms fail. The last entry has a space that a lenient number parser would skip.
    for (const char* bad : {"", "FF8000", "#FF80", "#GG0000", "#FF8000F", "#FF8000FF00", "# FF8000"}) {
        EXPECT_FALSE(Color::Parse(bad).has_value()) << bad;
    }
}

TEST(ColorTest, LerpClampsT) {
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // t = 4 counts as 1, so the end color comes back exactly, alpha included.
    EXPECT_EQ(Color::Lerp(Color::Clear, Color::Red, 4.0f), Color::Red);
}

}  // namespace
}  // namespace pf
