#pragma once
// Vectors, rotations, colours and scalar helpers for game code.
//
// World frame: left-handed, +x right, +y up, +z forward. Angles are degrees
// unless a name says otherwise. A positive rotation about an axis is clockwise
// when looking from the axis' positive end toward the origin, so
// Euler(0, 90, 0) turns +z onto +x, Euler(90, 0, 0) turns +z onto -y (looks
// down) and Euler(0, 0, 90) turns +x onto +y.
//
// Nothing here logs or throws: degenerate input (zero vectors, zero axes,
// zero divisors) gives the documented fallback instead.

#include <optional>
#include <string_view>

namespace pf {

namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.401298464e-45f;  // smallest positive float

float Clamp(float value, float min, float max);  // expects min <= max
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
// Where `value` lies between a and b, clamped to [0, 1]; a > b is fine; a == b gives 0.
float InverseLerp(float a, float b, float value);
// Steps current toward target by at most maxDelta; never overshoots.
// A negative maxDelta moves away from target.
float MoveTowards(float current, float target, float maxDelta);
// Wraps t into [0, length); length <= 0 gives 0.
float Repeat(float t, float length);
// Bounces t between 0 and length; length <= 0 gives 0.
float PingPong(float t, float length);
float DeltaAngle(float current, float target);  // shortest difference, in (-180, 180]
float MoveTowardsAngle(float current, float target, float maxDelta);
float LerpAngle(float a, float b, float t);  // along the shortest way, t clamped
// True when a and b differ by less than a millionth of the larger magnitude
// (or a few smallest floats near zero).
bool Approximately(float a, float b);
float Sign(float value);  // 1 for value >= 0 (0 included), else -1
// Nearest whole number; exact halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
float RoundHalfEven(float value);
// a / b, or 0 when b == 0 or the quotient is not finite.
float SafeDivide(float a, float b);

}  // namespace Mathf

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static const Vector2 Zero, One, Up, Down, Left, Right;

    float Magnitude() const;
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const;  // magnitudes up to 1e-5 give Zero

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);  // keeps direction; maxLength <= 0 gives Zero
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);         // t clamped
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static float Angle(Vector2 from, Vector2 to);        // unsigned, [0, 180]
    static float SignedAngle(Vector2 from, Vector2 to);  // counter-clockwise positive
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    friend constexpr bool operator==(Vector2, Vector2) = default;  // exact
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}

inline constexpr Vector2 Vector2::Zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::One{1.0f, 1.0f};
inline constexpr Vector2 Vector2::Up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::Down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::Left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::Right{1.0f, 0.0f};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const Vector3 Zero, One, Up, Down, Forward, Back, Right, Left;

    float Magnitude() const;
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const;  // magnitudes up to 1e-5 give Zero

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Same formula in either handedness: Cross(Right, Up) == Forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);  // keeps direction; maxLength <= 0 gives Zero
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);         // t clamped
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static float Angle(Vector3 from, Vector3 to);  // unsigned, [0, 180]; 0 if either is zero
    // Angle from `from` to `to`, positive when the turn is clockwise seen from
    // the tip of `axis` (SignedAngle(Forward, Right, Up) == 90).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 Project(Vector3 v, Vector3 onNormal);            // zero normal gives Zero
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);  // zero normal gives v
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    friend constexpr bool operator==(Vector3, Vector3) = default;  // exact
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(Vector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, Vector3 v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(Vector3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}

inline constexpr Vector3 Vector3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::Back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Left{-1.0f, 0.0f, 0.0f};

// A rotation as a unit quaternion. Default-constructed it is the identity.
// Functions that build rotations return unit quaternions; q and -q are the
// same rotation.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static const Quaternion Identity;

    // Pitch x about +x, yaw y about +y, roll z about +z, in degrees; roll is
    // applied first, then pitch, then yaw (qYaw * qPitch * qRoll).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    // Reads back the Euler angles, each in [0, 360). Round-trips with Euler for
    // pitch in (-90, 90); at pitch +-90 the roll is folded into the yaw.
    Vector3 EulerAngles() const;

    static Quaternion AngleAxis(float angle, Vector3 axis);  // zero axis gives Identity
    // Rotation whose +z looks along `forward` with +y as close to `up` as
    // possible. Zero forward gives Identity; forward parallel to up gives the
    // shortest turn from +z onto forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
    // Shortest rotation turning `from` onto `to`; opposite vectors give a half
    // turn about an axis perpendicular to `from`; a zero vector gives Identity.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // Both interpolate along the shorter way, t clamped to [0, 1]. Slerp turns
    // at a constant rate; Lerp is the cheaper normalised blend.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // Turns `from` toward `to` by at most maxDegreesDelta; never overshoots.
    // A negative delta does not move.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    static Quaternion Inverse(Quaternion q);  // a zero quaternion gives Identity
    static float Dot(Quaternion a, Quaternion b);
    static float Angle(Quaternion a, Quaternion b);  // degrees between rotations, [0, 180]
    Quaternion Normalized() const;                   // a zero quaternion gives Identity

    friend constexpr bool operator==(Quaternion, Quaternion) = default;  // exact components
};

inline constexpr Quaternion Quaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

// Rotation composition: (a * b) * v == a * (b * v).
Quaternion operator*(Quaternion a, Quaternion b);
// Rotates v by q (q is assumed unit).
Vector3 operator*(Quaternion q, Vector3 v);

// Point in a parent frame from a point in a child frame placed at `position`
// with `rotation` and per-axis `scale` (scale applied first, then rotation,
// then translation).
Vector3 TransformPoint(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 localPoint);
// Inverse of TransformPoint; an axis with zero scale maps to 0.
Vector3 InverseTransformPoint(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 worldPoint);

// RGBA, each channel nominally in [0, 1]. Hex text maps 00..FF straight onto
// 0..1, with no gamma conversion.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static const Color White, Black, Clear, Red, Green, Blue, Yellow;

    // "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); anything else is
    // nullopt. The caller reports the file and key of a bad value.
    static std::optional<Color> Parse(std::string_view text);
    static Color Lerp(Color a, Color b, float t);  // per channel, t clamped

    friend constexpr bool operator==(Color, Color) = default;  // exact
};

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 1.0f, 0.0f, 1.0f};

}  // namespace pf
