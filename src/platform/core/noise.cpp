/*
 * Produces repeatable 2D gradient noise from a shuffled lookup table. A sample point is split into
 * a lattice cell and an offset inside it, the table hashes the four corners of the cell, each hash
 * picks a gradient, and the four dot products are blended. The table is built on the first finite
 * sample and only read afterwards.
 */
#include "platform/core/noise.h"

#include "platform/core/random.h"

#include <array>
#include <cmath>

namespace pf {

namespace {

// The lattice hash: a fixed shuffle of 0..255, stored twice so that a lookup
// of (value + 1) never needs wrapping.
const std::array<int, 512>& Permutation() {
    static const std::array<int, 512> table = [] {
        std::array<int, 512> result{};
        for (int i = 0; i < 256; ++i) {
            result[i] = i;
        }
        // The fixed seed keeps the shuffle the same on each run; changing it or the loop order
        // would change the noise pattern.
        RandomGenerator shuffle(0x5eed1e55u);
        for (int i = 255; i > 0; --i) {
            int j = shuffle.Range(0, i + 1);
            int swapped = result[i];
            result[i] = result[j];
            result[j] = swapped;
        }
        for (int i = 0; i < 256; ++i) {
            result[256 + i] = result[i];
        }
        return result;
    }();
    return table;
}

// The slope is zero at t = 0 and t = 1, so neighbouring cells join without creases; 0.25 gives
// about 0.104.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Dot product of the offset with one of eight gradient directions.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

// Lattice cell index wrapped into 0..255, safe for any finite coordinate.
int CellIndex(float cell) {
    // The mask brings negative cells round: -1 becomes 255, the neighbour of cell 0. The fmod
    // keeps the cast within int range.
    return static_cast<int>(std::fmod(cell, 256.0f)) & 255;
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return 0.5f;
    }
    float cellX = std::floor(x);
    float cellY = std::floor(y);
    float fx = x - cellX;
    float fy = y - cellY;
    int ix = CellIndex(cellX);
    int iy = CellIndex(cellY);
    const std::array<int, 512>& p = Permutation();
    // The largest index is 255 + 255 + 1 = 511, the last slot.
    int aa = p[p[ix] + iy];
    int ab = p[p[ix] + iy + 1];
    int ba = p[p[ix + 1] + iy];
    int bb = p[p[ix + 1] + iy + 1];
    float u = Fade(fx);
    float v = Fade(fy);
    float bottom = Mathf::LerpUnclamped(Gradient(aa, fx, fy), Gradient(ba, fx - 1.0f, fy), u);
    float top = Mathf::LerpUnclamped(Gradient(ab, fx, fy - 1.0f), Gradient(bb, fx - 1.0f, fy - 1.0f), u);
    float noise = Mathf::LerpUnclamped(bottom, top, v);
    return Mathf::Clamp01(0.5f + 0.5f * noise);
}

}  // namespace pf
