/*
 * Computes scalar, vector, rotation and color math in functions that share no changing state, so
 * calls need no order. Angles are degrees at the interface and radians only inside. Degenerate
 * input, such as a zero-length vector or a zero divisor, mostly yields a neutral result (zero, the
 * identity or the input) instead of NaN. Rotations are built in double and pass through ToFloat,
 * which normalizes them; quaternion products and inverses skip that step.
 */
#include "platform/core/math.h"

#include <cmath>

namespace pf {

namespace Mathf {

// The lower bound is tested first, so it wins if min exceeds max. NaN fails both tests and comes
// back unchanged.
float Clamp(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Works for descending ranges too: (20, 10, 15) gives -5 / -10 = 0.5. Equal ends would divide by
// zero.
float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

// Snapping when the gap fits in the step prevents overshoot: 2 toward 10 by 3 goes 5, 8, 10.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    // The negated test also catches a NaN length.
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    // Floor rounds down for negative t as well, so Repeat(-1, 360) is -1 + 360 = 359, where fmod
    // would give -1.
    float wrapped = t - std::floor(t / length) * length;
    // Rounding can land exactly on `length` for tiny negative t.
    return wrapped >= length ? 0.0f : Clamp(wrapped, 0.0f, length);
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    // A full swing is twice the length, folded about its middle: PingPong(5, 3) gives 3 - |5 - 3|
    // = 1.
    float wrapped = Repeat(t, length * 2.0f);
    return length - std::fabs(wrapped - length);
}

// Shortest signed turn, in (-180, 180]: 350 to 10 wraps -340 to 20, while 10 to 350 gives 340 and
// so -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

// The result is not wrapped: 350 toward 10 by 15 gives 365. The next such call is within reach and
// returns target as passed, 10.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger input. The fixed floor is needed near zero: without it,
    // two zeros would test 0 < 0 and count as different.
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
}

// Zero counts as positive, so the SignedAngle methods give +180, not 0, for exactly opposite
// vectors.
float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

float RoundHalfEven(float value) {
    if (!std::isfinite(value)) {
        return value;
    }
    // Floor keeps the fraction non-negative for negative input: -2.5 splits into -3 and 0.5, and
    // as -3 is odd the tie goes up to -2.
    float below = std::floor(value);
    float fraction = value - below;  // exact for floats
    if (fraction > 0.5f) {
        return below + 1.0f;
    }
    if (fraction < 0.5f) {
        return below;
    }
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

float SafeDivide(float a, float b) {
    if (b == 0.0f) {
        return 0.0f;
    }
    // A tiny divisor can still overflow the quotient, so the result is checked as well.
    float quotient = a / b;
    return std::isfinite(quotient) ? quotient : 0.0f;
}

}  // namespace Mathf

namespace {

// Vectors of this length or less normalize to exactly zero, which LookRotation and FromToRotation
// test for.
constexpr float kNormalizeEpsilon = 1e-5f;

// Unsigned angle in degrees from the dot product and the length of the cross
// product; atan2 stays accurate for nearly parallel vectors where acos does not.
float AngleFromDotCross(double dot, double crossLength) {
    return static_cast<float>(std::atan2(crossLength, dot) * (180.0 / 3.14159265358979323846));
}

}  // namespace

// ---- Vector2 ---------------------------------------------------------------

float Vector2::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector2 Vector2::Normalized() const {
    float length = Magnitude();
    return length > kNormalizeEpsilon ? *this / length : Zero;
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    if (maxLength <= 0.0f) {
        return Zero;
    }
    if (v.SqrMagnitude() > maxLength * maxLength) {
        return v.Normalized() * maxLength;
    }
    return v;
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 delta = target - current;
    float distance = delta.Magnitude();
    // With a negative step the first test fails even for coincident points; the zero check then
    // prevents 0 / 0.
    if (distance <= maxDistanceDelta || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    if (from.SqrMagnitude() < 1e-15f || to.SqrMagnitude() < 1e-15f) {
        return 0.0f;
    }
    // Products of two floats are exact in double, so nearly parallel vectors lose no digits before
    // the subtraction.
    double cross = static_cast<double>(from.x) * to.y - static_cast<double>(from.y) * to.x;
    double dot = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y;
    return AngleFromDotCross(dot, std::fabs(cross));
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // Positive from +x toward +y: (1, 0) to (0, 1) gives 90, the reverse -90.
    float cross = from.x * to.y - from.y * to.x;
    return Angle(from, to) * Mathf::Sign(cross);
}

// ---- Vector3 ---------------------------------------------------------------

float Vector3::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector3 Vector3::Normalized() const {
    float length = Magnitude();
    return length > kNormalizeEpsilon ? *this / length : Zero;
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    if (maxLength <= 0.0f) {
        return Zero;
    }
    if (v.SqrMagnitude() > maxLength * maxLength) {
        return v.Normalized() * maxLength;
    }
    return v;
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float distance = delta.Magnitude();
    if (distance <= maxDistanceDelta || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    if (from.SqrMagnitude() < 1e-15f || to.SqrMagnitude() < 1e-15f) {
        return 0.0f;
    }
    double cx = static_cast<double>(from.y) * to.z - static_cast<double>(from.z) * to.y;
    double cy = static_cast<double>(from.z) * to.x - static_cast<double>(from.x) * to.z;
    double cz = static_cast<double>(from.x) * to.y - static_cast<double>(from.y) * to.x;
    double dot = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y +
                 static_cast<double>(from.z) * to.z;
    return AngleFromDotCross(dot, std::sqrt(cx * cx + cy * cy + cz * cz));
}

// The sign tells whether the cross product points along the axis or against it; a dot product of 0
// leaves the angle positive.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqrLength = onNormal.SqrMagnitude();
    if (sqrLength < 1e-15f) {
        return Zero;
    }
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) is 6 / 4 times (2, 0, 0), or (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    float sqrLength = planeNormal.SqrMagnitude();
    // No usable normal means no plane, so nothing is removed, whereas Project returns zero.
    if (sqrLength < 1e-15f) {
        return v;
    }
    return v - planeNormal * (Dot(v, planeNormal) / sqrLength);
}

// ---- Quaternion ------------------------------------------------------------

namespace {

constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;
constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

struct QuatD {
    double x, y, z, w;
};

// Scales to unit length, so callers may pass unnormalized sums. A length near zero holds no
// rotation and becomes the identity.
Quaternion ToFloat(QuatD q) {
    double length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length < 1e-12) {
        return Quaternion::Identity;
    }
    return {static_cast<float>(q.x / length), static_cast<float>(q.y / length),
            static_cast<float>(q.z / length), static_cast<float>(q.w / length)};
}

// Wraps degrees into [0, 360) after the conversion to float, which can round
// a value just below 360 up to 360.
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input: -10 stays -10 until 360 is added to make 350.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

// Rotation from an orthonormal basis (the images of +x, +y, +z).
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    double m00 = right.x, m01 = up.x, m02 = forward.x;
    double m10 = right.y, m11 = up.y, m12 = forward.y;
    double m20 = right.z, m21 = up.z, m22 = forward.z;
    // For a rotation the trace is 4w² - 1, so a positive one means w is large enough to divide by.
    // Otherwise the largest diagonal entry picks the largest of x, y and z. In each branch s is
    // four times the chosen component; dividing by a small one would magnify rounding errors.
    double trace = m00 + m11 + m22;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        return ToFloat({(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s});
    }
    if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        return ToFloat({0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s});
    }
    if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        return ToFloat({(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s});
    }
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    return ToFloat({(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s});
}

}  // namespace

// Roll about z acts on a vector first, then pitch about x, then yaw about y. EulerAngles undoes
// this same order, so the two must change together.
Quaternion Quaternion::Euler(float x, float y, float z) {
    double hx = x * kDegToRadD * 0.5;
    double hy = y * kDegToRadD * 0.5;
    double hz = z * kDegToRadD * 0.5;
    double cx = std::cos(hx), sx = std::sin(hx);
    double cy = std::cos(hy), sy = std::sin(hy);
    double cz = std::cos(hz), sz = std::sin(hz);
    // qYaw * qPitch * qRoll multiplied out.
    return ToFloat({cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                    cy * cx * cz + sy * sx * sz});
}

Vector3 Quaternion::EulerAngles() const {
    double length = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                              static_cast<double>(z) * z + static_cast<double>(w) * w);
    if (length < 1e-12) {
        return Vector3::Zero;
    }
    double qx = x / length, qy = y / length, qz = z / length, qw = w / length;
    // Rotation matrix R = Ry(yaw) * Rx(pitch) * Rz(roll); names are row/column.
    double sinPitch = 2.0 * (qw * qx - qy * qz);  // -R12
    double r02 = 2.0 * (qx * qz + qw * qy);
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double cosPitch = std::sqrt(r02 * r02 + r22 * r22);
    // cosPitch is a square root, so pitch lies within -90..90 before wrapping; -10 is returned as
    // 350.
    double pitch = std::atan2(sinPitch, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    // Near a pitch of 90 or -90 both arguments of this yaw formula vanish and only a combination
    // of yaw and roll survives: Euler(90, 30, 10) reads back as about (90, 20, 0), the same
    // rotation.
    if (cosPitch > 1e-6) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));
    } else {
        // Looking straight up or down: yaw and roll share one axis; keep roll 0.
        yaw = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz));
    }
    return {WrapDegrees(pitch * kRadToDegD), WrapDegrees(yaw * kRadToDegD), WrapDegrees(roll * kRadToDegD)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    double length = std::sqrt(static_cast<double>(axis.x) * axis.x + static_cast<double>(axis.y) * axis.y +
                              static_cast<double>(axis.z) * axis.z);
    if (length < 1e-12) {
        return Identity;
    }
    double half = angle * kDegToRadD * 0.5;
    // Dividing by the length here normalizes the axis in the same step.
    double s = std::sin(half) / length;
    return ToFloat({axis.x * s, axis.y * s, axis.z * s, std::cos(half)});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero) {
        return Identity;
    }
    // Up need not be perpendicular to forward: the two cross products build a perpendicular basis
    // around f.
    Vector3 right = Vector3::Cross(up, f).Normalized();
    // Up is zero or parallel to forward, so it cannot fix the roll; the shortest turn from Forward
    // is used.
    if (right == Vector3::Zero) {
        return FromToRotation(Vector3::Forward, f);
    }
    return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a == Vector3::Zero || b == Vector3::Zero) {
        return Identity;
    }
    float dot = Vector3::Dot(a, b);
    // For opposite directions the cross product vanishes and any perpendicular axis gives the half
    // turn. Crossing with Right fails when a lies along it, hence the second try with Up.
    if (dot < -0.999999f) {
        Vector3 axis = Vector3::Cross(a, Vector3::Right);
        if (axis.SqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(a, Vector3::Up);
        }
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + dot is 1 + cos(angle). Both are
    // 2cos(angle/2) times the half-angle sine and cosine, so normalizing gives the rotation
    // without trigonometry.
    return ToFloat({c.x, c.y, c.z, 1.0 + dot});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    double cosHalf = Dot(a, b);
    double sign = 1.0;
    // q and -q are the same rotation; flipping b's weight takes the shorter arc.
    if (cosHalf < 0.0) {
        cosHalf = -cosHalf;
        sign = -1.0;
    }
    double wa = 1.0 - t;
    double wb = t;
    // Nearly equal rotations would divide by a sine close to zero, so they keep the linear
    // weights. The test also keeps acos within its domain.
    if (cosHalf < 0.9999) {
        double half = std::acos(cosHalf);
        double sinHalf = std::sin(half);
        wa = std::sin((1.0 - t) * half) / sinHalf;
        wb = std::sin(t * half) / sinHalf;
    }
    wb *= sign;
    return ToFloat({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

// Follows the same arc as Slerp with cheaper weights, but the turning speed is not constant.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    double wa = 1.0 - t;
    double wb = Dot(a, b) < 0.0f ? -t : t;
    return ToFloat({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    if (!(maxDegreesDelta > 0.0f)) {
        return from;
    }
    float angle = Angle(from, to);
    if (angle <= maxDegreesDelta) {
        return to;
    }
    // The angle exceeds the positive step here, so the fraction is below 1: a step of 30 across 90
    // degrees gives a third.
    return Slerp(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float sqrLength = Dot(q, q);
    if (sqrLength == 0.0f) {
        return Identity;
    }
    // Dividing the conjugate by the squared length inverts non-unit quaternions too.
    return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

float Quaternion::Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Half the angle of the relative rotation conj(a) * b, via atan2 so that
    // nearly equal rotations still give an accurate small angle.
    double ax = a.x, ay = a.y, az = a.z, aw = a.w;
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    double rx = aw * bx - ax * bw - ay * bz + az * by;
    double ry = aw * by + ax * bz - ay * bw - az * bx;
    double rz = aw * bz - ax * by + ay * bx - az * bw;
    double rw = aw * bw + ax * bx + ay * by + az * bz;
    // The absolute value treats q and -q as one rotation, which limits the result to 0..180.
    double half = std::atan2(std::sqrt(rx * rx + ry * ry + rz * rz), std::fabs(rw));
    return static_cast<float>(2.0 * half * kRadToDegD);
}

Quaternion Quaternion::Normalized() const {
    return ToFloat({x, y, z, w});
}

// The product applies b first, then a. Rounding can make long chains drift from unit length;
// Normalized restores it.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expands q * v * inverse(q) into two cross products, which holds only for a unit q.
Vector3 operator*(Quaternion q, Vector3 v) {
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// Scales, rotates, then translates; InverseTransformPoint undoes these steps in reverse.
Vector3 TransformPoint(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 localPoint) {
    return position + rotation * Vector3::Scale(scale, localPoint);
}

Vector3 InverseTransformPoint(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 worldPoint) {
    Vector3 unrotated = Quaternion::Inverse(rotation) * (worldPoint - position);
    // An axis with scale 0 has lost its coordinate, so it comes back as 0.
    return {Mathf::SafeDivide(unrotated.x, scale.x), Mathf::SafeDivide(unrotated.y, scale.y),
            Mathf::SafeDivide(unrotated.z, scale.z)};
}

// ---- Color -----------------------------------------------------------------

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    // Checking the size first keeps text[0] and the digit pairs below in range.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    // Alpha stays 1 when only six digits follow: "#FF8000" gives 1, 128 / 255 (about 0.502), 0 and
    // 1.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int high = HexDigit(text[1 + i * 2]);
        int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace pf
