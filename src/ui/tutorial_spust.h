#pragma once
// A trigger zone that starts a tutorial: once the frog (a collider tagged
// `tagHrace`) has stayed inside for `cekani` seconds of game time, and its
// controller is active, the tutorial starts. Leaving before that cancels it
// unless `spoustejPoOpusteni`. The zone acts only once.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "ui/tutorial_manager.h"

namespace pondhop {

class TutorialSpust : public pf::Component {
public:
    float cekani = 10.f;  // s of game time (stands still while paused)
    bool spoustejPoOpusteni = false;
    std::string tagHrace = "Player";
    bool vynutZobrazeni = true;  // show even if seen before
    pf::Ref<TutorialManager> tutorialManager;

    bool Volano() const { return volano; }
    bool Opusteno() const { return opusteno; }

    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;
    static void Reflect(pf::Fields<TutorialSpust>& f);

private:
    pf::Routine Spust();

    bool volano = false;
    bool opusteno = false;
    pf::RoutineHandle cekaniRutina;
};

}  // namespace pondhop
