#pragma once
// A fly. The frog ("Player") touching its trigger while the frog controller
// is active eats it, once: the fly's and the frog's animations play, the
// level's fly counter goes down by one, a scripted carrier stops, and the fly
// is removed 2 seconds (game time) later. At first enable the flap starts at
// a random point and the fly may turn by a random angle.

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/render/animator.h"
#include "platform/render/audio.h"
#include "vehicles/animace_transform.h"

namespace pondhop {

class Moucha : public pf::Component {
public:
    struct RotaceNastaveni {
        bool aktivni = false;
        pf::Vector2 rozsah;  // minimum and maximum turn (degrees) about the vertical axis
        static void Reflect(pf::Fields<RotaceNastaveni>& f);
    };

    RotaceNastaveni rotace;
    pf::Ref<pf::Animator> animator;              // has the trigger "Sebrani" (caught)
    pf::Ref<pf::AudioSource> audioSource;        // the buzzing
    bool sebrano = false;                        // already caught
    pf::Ref<AnimaceTransform> animaceTransform;  // the motion carrying the fly (own or a parent's), if any

    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(pf::Collider& other) override;
    static void Reflect(pf::Fields<Moucha>& f);
};

}  // namespace pondhop
