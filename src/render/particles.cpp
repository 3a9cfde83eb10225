/*
 * Simulates particles on the CPU and rebuilds a flat list of quads for drawing at every step. Step
 * turns the growth of each system's emitted count into births, then moves, ages and expires that
 * system's particles before writing instances. Emitter records persist between steps, and one
 * random state serves them all, so the order in which systems are visited affects the result.
 */
#include "render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/render/render.h"

namespace pf {

namespace {
constexpr float kRiseSpeed = 1.2f;    // (m/s) upward at birth
constexpr float kSpreadSpeed = 0.8f;  // (m/s) sideways at birth, at most
constexpr float kDrag = 1.5f;         // (1/s) velocity lost per second
constexpr float kGrowth = 1.5f;       // size gained over a lifetime, × the start size
}  // namespace

float ParticleField::Random() {
    // xorshift64*: small, fast and the same on every machine.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    // The top 24 bits of the product fit a float exactly, so the result stays below 1. A zero
    // state would stay zero, hence the nonzero seed.
    return static_cast<float>((state * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

void ParticleField::Step(float seconds, float budget) {
    for (auto& [id, e] : emitters) {
        e.seen = false;
    }
    instances.clear();
    for (ParticleSystem* system : FindObjectsOfType<ParticleSystem>()) {
        const uint64_t id = static_cast<uint64_t>(system->SlotIndex()) << 32 | system->Generation();
        Emitter& e = emitters[id];
        e.seen = true;
        const bool live = system->IsActiveAndEnabled();
        const float emitted = system->Emitted();
        if (emitted < e.emittedSeen) {
            e.emittedSeen = 0.f;  // restarted
        }
        // Flooring both running totals carries fractions over: at budget 0.5, going from 3 to 4
        // emitted gives 2 - 1 = 1 birth, and from 4 to 5 gives 2 - 2 = 0.
        const int fresh = static_cast<int>(std::floor(emitted * budget)) -
                          static_cast<int>(std::floor(e.emittedSeen * budget));
        // Updated even when the system is disabled or full, so skipped births are not made up
        // later.
        e.emittedSeen = emitted;
        const Vector3 origin = system->GetTransform().Position();
        for (int i = 0; live && i < fresh && static_cast<int>(e.particles.size()) < kMaxPerSystem; ++i) {
            const float angle = Random() * 6.2831853f, spread = Random() * kSpreadSpeed;
            Particle p;
            p.position = origin;
            p.velocity = {std::cos(angle) * spread, kRiseSpeed * (0.6f + 0.4f * Random()),
                          std::sin(angle) * spread};
            p.age = Random() * seconds;  // spread births over the frame
            p.color = system->color;
            e.particles.push_back(p);
        }
        for (Particle& p : e.particles) {
            p.age += seconds;
            p.position = p.position + p.velocity * seconds;
            // The lower limit of zero keeps a step longer than about 0.67 s from reversing the
            // velocity.
            p.velocity = p.velocity * std::max(0.f, 1.f - kDrag * seconds);
        }
        std::erase_if(e.particles, [](const Particle& p) { return p.age >= kLifetime; });
        // Particles of a disabled system still age above, but give no instances.
        if (!live) {
            continue;
        }
        for (const Particle& p : e.particles) {
            const float life = p.age / kLifetime;
            ParticleInstance inst{};
            inst.centre[0] = p.position.x;
            inst.centre[1] = p.position.y;
            inst.centre[2] = p.position.z;
            inst.size = kStartSize * (1.f + kGrowth * life);
            inst.color[0] = p.color.r;
            inst.color[1] = p.color.g;
            inst.color[2] = p.color.b;
            inst.color[3] = p.color.a * (1.f - life);
            instances.push_back(inst);
        }
    }
    std::erase_if(emitters, [](const auto& entry) { return !entry.second.seen; });
}

}  // namespace pf
