#include "platform/core/random.h"

#include <cmath>

namespace pf {

namespace {

// PCG32 (XSH RR output) on one fixed stream.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

constexpr uint32_t RotateRight(uint32_t value, uint32_t count) {
    return (value >> count) | (value << ((32u - count) & 31u));
}

}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
    state = 0;
    NextUInt();
    state += seed;
    NextUInt();
}

uint32_t RandomGenerator::NextUInt() {
    uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<uint32_t>(old >> 59u);
    return RotateRight(xorShifted, rotation);
}

float RandomGenerator::Value() {
    return Range(0.0f, 1.0f);
}

float RandomGenerator::Range(float min, float max) {
    // 0 and 2^32 - 1 map exactly onto min and max; the clamp catches the last
    // rounding step so the result never leaves the range.
    double unit = NextUInt() / 4294967295.0;
    auto result = static_cast<float>(min + (static_cast<double>(max) - min) * unit);
    float low = min < max ? min : max;
    float high = min < max ? max : min;
    return Mathf::Clamp(result, low, high);
}

int RandomGenerator::Range(int min, int max) {
    int64_t span = static_cast<int64_t>(max) - min;
    if (span == 0) {
        return min;
    }
    auto bound = static_cast<uint32_t>(span > 0 ? span : -span);
    // Rejecting the low remainder keeps every outcome equally likely.
    uint32_t threshold = (0u - bound) % bound;
    uint32_t draw = NextUInt();
    while (draw < threshold) {
        draw = NextUInt();
    }
    int64_t offset = draw % bound;
    return static_cast<int>(span > 0 ? min + offset : min - offset);
}

Vector3 RandomGenerator::InsideUnitSphere() {
    while (true) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        float z = Range(-1.0f, 1.0f);
        Vector3 point{x, y, z};
        if (point.SqrMagnitude() <= 1.0f) {
            return point;
        }
    }
}

Vector2 RandomGenerator::OnUnitCircle() {
    // A uniform point in the disc, pushed out to the rim; avoids sin/cos so
    // the result does not depend on the maths library.
    while (true) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        Vector2 point{x, y};
        float sqrLength = point.SqrMagnitude();
        if (sqrLength <= 1.0f && sqrLength > 1e-4f) {
            return point / std::sqrt(sqrLength);
        }
    }
}

namespace Random {

RandomGenerator& Global() {
    static RandomGenerator generator;
    return generator;
}

void Seed(uint32_t seed) {
    Global().Seed(seed);
}
float Value() {
    return Global().Value();
}
float Range(float min, float max) {
    return Global().Range(min, max);
}
int Range(int min, int max) {
    return Global().Range(min, max);
}
Vector3 InsideUnitSphere() {
    return Global().InsideUnitSphere();
}
Vector2 OnUnitCircle() {
    return Global().OnUnitCircle();
}

}  // namespace Random

}  // namespace pf
