#pragma once
// A simple water surface (a trigger with a renderer): its main texture
// scrolls, and the frog entering it splashes once per entry (a sound and a
// splash effect at the frog, removed after 2 s).

#include "platform/core/engine_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/render/audio.h"
#include "platform/render/render.h"

namespace pondhop {

class Voda : public pf::Component {
public:
    bool rychlostAnimaceAktivni = true;
    pf::Vector2 rychlostAnimace{0.06f, 0.016f};  // texture scroll (UV per second)
    pf::TemplateRef splouchance;                 // the splash effect
    pf::AssetRef zvukSplash;                     // the splash clip
    pf::Vector2 offsetAnimace;                   // current scroll

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(pf::Collider& other) override;
    static void Reflect(pf::Fields<Voda>& f);

private:
    pf::Ref<pf::AudioSource> au;
    pf::Ref<pf::GameObject> trPostavicka;
    pf::Ref<pf::MeshRenderer> renderer;
};

}  // namespace pondhop
