#pragma once
// The particles of every ParticleSystem, simulated on the window side from
// the emitter's state (rate, colour, how many it has emitted): each new
// particle starts at the emitter, rises and spreads, slows, grows and fades.
// Draws come from the renderer's own seeded generator, so a screenshot of a
// scripted run is the same every time.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/math.h"

namespace pf {

class ParticleSystem;

struct ParticleInstance {
    float centre[3];
    float size;  // (m) quad side
    float color[4];
};

class ParticleField {
public:
    static constexpr float kLifetime = 1.2f;    // (s)
    static constexpr int kMaxPerSystem = 400;   // live particles of one emitter
    static constexpr float kStartSize = 0.18f;  // (m)

    // Advances every active emitter of the loaded scenes by `seconds` (game
    // time) and emits what each has emitted since the last call; `budget`
    // 0…1 thins the particles out (lower quality levels).
    void Step(float seconds, float budget);
    // The live particles of every emitter, ready for the instance buffer.
    const std::vector<ParticleInstance>& Instances() const { return instances; }

private:
    struct Particle {
        Vector3 position, velocity;
        float age = 0.f;
        Color color;
    };
    struct Emitter {
        std::vector<Particle> particles;
        float emittedSeen = 0.f;  // the system's Emitted() at the last step
        bool seen = false;        // still in a loaded scene this step
    };
    float Random();                        // 0…1
    std::map<uint64_t, Emitter> emitters;  // by the emitter object's id
    std::vector<ParticleInstance> instances;
    uint64_t state = 0x9E3779B97F4A7C15ull;
};

}  // namespace pf
