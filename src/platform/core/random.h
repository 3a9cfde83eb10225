#pragma once
// Seedable pseudo-random numbers that repeat exactly for a seed on every run,
// compiler and machine (PCG32 with our own mappings to ranges; no standard
// distributions, whose output differs between standard libraries).

#include "platform/core/math.h"

#include <cstdint>

namespace pf {

// One independent stream, for systems that need their own reproducible
// sequence (level generation, a replay). Not thread-safe; one owner.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed);  // restarts the sequence

    uint32_t NextUInt();  // all 32 bits uniform
    float Value();        // [0, 1], both ends included
    // Uniform in [min, max], both ends included; min > max is the same range.
    float Range(float min, float max);
    // Uniform whole number from min (included) toward max (excluded):
    // [min, max) or, when min > max, (max, min]. min == max returns min.
    int Range(int min, int max);
    Vector3 InsideUnitSphere();  // uniform in the ball's volume
    Vector2 OnUnitCircle();      // uniform direction, length 1

private:
    uint64_t state = 0;
};

// The game-wide stream. It starts from seed 0, so runs repeat until the game
// seeds it (for example from the clock). Main thread only.
namespace Random {

void Seed(uint32_t seed);
float Value();
float Range(float min, float max);
int Range(int min, int max);
Vector3 InsideUnitSphere();
Vector2 OnUnitCircle();
RandomGenerator& Global();

}  // namespace Random

}  // namespace pf
