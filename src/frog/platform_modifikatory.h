#pragma once
// Small movement modifiers placed in platform levels: the propeller's look
// by what its pick-up grants, a zone of another sideways top speed, the
// model's tilt to the slope under it, and a crate that joins its bottom part.

#include <string>

#include "frog/platform_ovladani_aktivator.h"
#include "platform/core/engine_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "settings/zvuk.h"

namespace pondhop {

// Colours the two propeller blades by the abilities of its pick-up and restarts its particles.
class VrtulkaVzhled : public pf::Component {
public:
    pf::Color barvaDvojitySkok{1.f, 0.f, 0.f, 1.f};
    pf::Color barvaZmenaGravitace{0.f, 0.f, 1.f, 1.f};
    pf::Ref<pf::MeshRenderer> vrtulka1;  // the blades (their own material copies are coloured)
    pf::Ref<pf::MeshRenderer> vrtulka2;
    pf::Ref<pf::GameObject> partikly;
    pf::Ref<PlatformOvladaniAktivator> platformOvladaniAktivator;

    void OnStart() override;
    static void Reflect(pf::Fields<VrtulkaVzhled>& f);
};

// While the frog is inside this trigger its sideways top speeds are `novaRychlost`.
class PlatformZmenaRychlosti : public pf::Component {
public:
    float novaRychlost = 2.f;  // m/s
    float puvodniRychlostPozitivni = 0.f;
    float puvodniRychlostNegativni = 0.f;

    void OnStart() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;
    static void Reflect(pf::Fields<PlatformZmenaRychlosti>& f);
};

// Tilts `objektOrientace` (pitch only) to the ground normal found by a short
// line cast straight down; without ground it levels out.
class PlatformOvladaniOrientace : public pf::Component {
public:
    pf::LayerMask vrstva = pf::LayerMask::Everything();
    float delkaLinecastu = 0.2f;   // m below the own position
    float orientaceNabeh = 30.f;   // tilt-in easing per second
    float orientaceVraceni = 3.f;  // return easing per second
    pf::Ref<pf::Transform> objektOrientace;

    void OnUpdate() override;
    static void Reflect(pf::Fields<PlatformOvladaniOrientace>& f);
};

// A loose crate that, hitting the object named `hledanyObjekt`, joins it:
// shows and hides its parts, takes the joined shape and pops up by
// `popEfekt` newtons over one physics step. Once.
class PlatformSpojovaniObjektu : public pf::Component {
public:
    std::string hledanyObjekt = "Bedna_Spodek";
    float popEfekt = 300.f;  // N, applied for one fixed step
    pf::MeshShape novyMesh;
    pf::Ref<pf::GameObject> zobraz;
    pf::Ref<pf::GameObject> schovej;
    pf::Ref<pf::MeshRenderer> meshFilter;  // empty = the own renderer
    pf::Ref<pf::Rigidbody> rigidBody;      // empty = the own body
    pf::Ref<Zvuk> zvuk;
    bool spojeno = false;

    void OnCollisionEnter(const pf::Collision& collision) override;
    static void Reflect(pf::Fields<PlatformSpojovaniObjektu>& f);
};

}  // namespace pondhop
