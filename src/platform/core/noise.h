#pragma once
// Smooth value noise for wobble, wind and terrain detail.

namespace pf {

// 2D gradient (Perlin) noise in roughly [0, 1], 0.5 on average, with one
// feature per unit. The same input gives the same output on every run and
// machine; the pattern repeats every 256 units. Non-finite input gives 0.5.
float PerlinNoise(float x, float y);

}  // namespace pf
