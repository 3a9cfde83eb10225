#pragma once
// A wave-deformed water surface on a grid mesh: each frame every vertex
// height follows a sine of the game time and its own position (plus the
// surface's world position, so separate surfaces wave out of phase) and a
// Perlin ripple; normals are recomputed. The material's main and normal-map
// textures scroll, and the tagged object entering the trigger splashes.
//
// The grid lies in its local xz plane (y up): the wave moves vertices along
// local y; the sine and noise read the plane coordinates (x, z).

#include <string>
#include <vector>

#include "platform/core/engine_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/render/audio.h"
#include "platform/render/render.h"

namespace pondhop {

class VodaManager : public pf::Component {
public:
    struct AnimaceNastaveni {
        bool aktivni = false;
        pf::Vector2 rychlost{0.06f, 0.016f};  // UV per second
        pf::Ref<pf::MeshRenderer> renderer;   // empty = the own renderer
        static void Reflect(pf::Fields<AnimaceNastaveni>& f);
    };
    struct DeformaceNastaveni {
        bool aktivni = false;
        float scale = 0.1f;  // sine amplitude (local units)
        float speed = 1.f;   // sine rate (rad per second)
        float noiseStrength = 1.f;
        float noiseWalk = 1.f;
        static void Reflect(pf::Fields<DeformaceNastaveni>& f);
    };
    struct InstanceNastaveni {
        bool aktivni = false;
        pf::TemplateRef instance;  // the splash effect
        pf::Vector3 pozice;        // offset from the tagged object
        pf::Vector3 rotace;        // Euler degrees
        static void Reflect(pf::Fields<InstanceNastaveni>& f);
    };
    struct ZvukNastaveni {
        bool aktivni = false;
        pf::AssetRef klip;
        pf::Ref<pf::AudioSource> audioSource;
        static void Reflect(pf::Fields<ZvukNastaveni>& f);
    };
    struct SplouchutiNastaveni {
        bool aktivni = false;
        std::string tag = "Player";
        InstanceNastaveni instance;
        ZvukNastaveni zvuk;
        static void Reflect(pf::Fields<SplouchutiNastaveni>& f);
    };

    AnimaceNastaveni animace;
    DeformaceNastaveni deformace;
    SplouchutiNastaveni splouchnuti;
    std::vector<pf::Vector3> baseHeight;  // the undeformed vertices (taken at start unless set)

    // One wave step at game time `t` (the routine calls it every frame).
    void Deformuj(double t);

    void OnStart() override;
    void OnTriggerEnter(pf::Collider& other) override;
    static void Reflect(pf::Fields<VodaManager>& f);

private:
    pf::Routine Vlny();
    pf::Routine Posun();

    pf::Ref<pf::EditableMesh> mesh;
    std::vector<pf::Vector3> vertices;
    pf::Ref<pf::GameObject> spoustec;
};

}  // namespace pondhop
