/*
 * Slows the frog's fall from whichever input asks for it. Buttons, VR controls and the bound
 * methods all write one shared flag, `zmenaGravitace`; OnUpdate then weighs it against ownership
 * and ground contact, adjusts the frog's output vector and hands the outcome to AnimaceZmeny.
 * NastavZmenuGravitace grants or removes the ability itself.
 */
#include "frog/platform_ovladani_zmena_gravitace.h"

#include "frog/platform_kamera.h"
#include "frog/platform_ovladani.h"
#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "vr/vr_kontroler.h"

namespace pondhop {

namespace {

constexpr float kDrzeniProPad = 0.1f;  // s the VR button must be held while falling

}  // namespace

void PlatformOvladaniZmenaGravitace::OnCreate() {
    ClaimInstance(this);
}

void PlatformOvladaniZmenaGravitace::Reflect(pf::Fields<PlatformOvladaniZmenaGravitace>& f) {
    f.Add("aktivni", &PlatformOvladaniZmenaGravitace::aktivni)
        .Add("deaktivujNaZemi", &PlatformOvladaniZmenaGravitace::deaktivujNaZemi)
        .Add("klavesa", &PlatformOvladaniZmenaGravitace::klavesa)
        .Add("novaGravitace", &PlatformOvladaniZmenaGravitace::novaGravitace)
        .Add("rychlostZmeny", &PlatformOvladaniZmenaGravitace::rychlostZmeny)
        .Add("setBoolZmeny", &PlatformOvladaniZmenaGravitace::setBoolZmeny)
        .Add("animator", &PlatformOvladaniZmenaGravitace::animator)
        .Add("zmenaGravitace", &PlatformOvladaniZmenaGravitace::zmenaGravitace)
        .Add("objektyAktivace", &PlatformOvladaniZmenaGravitace::objektyAktivace)
        .Add("setTriggerAktivace", &PlatformOvladaniZmenaGravitace::setTriggerAktivace)
        .Add("animatorAktivace", &PlatformOvladaniZmenaGravitace::animatorAktivace);
}

void PlatformOvladaniZmenaGravitace::Bind(pf::Methods<PlatformOvladaniZmenaGravitace>& m) {
    m.Add("ZmenaGravitaceAktivace", &PlatformOvladaniZmenaGravitace::ZmenaGravitaceAktivace)
        .Add("ZmenaGravitaceDeaktivace", &PlatformOvladaniZmenaGravitace::ZmenaGravitaceDeaktivace)
        .Add("NastavZmenuGravitace", &PlatformOvladaniZmenaGravitace::NastavZmenuGravitace);
}

void PlatformOvladaniZmenaGravitace::NastavZmenuGravitace(bool stav) {
    if (stav) {
        for (const pf::Ref<pf::GameObject>& o : objektyAktivace) {
            if (o) {
                o->SetActive(true);
            }
        }
        if (pf::Animator* a = animatorAktivace.Get()) {
            a->SetTrigger(setTriggerAktivace);
        }
    } else {
        // Removal clears the request and the pose here because OnUpdate returns before its own
        // AnimaceZmeny call once `aktivni` is false; without this the pose and camera offset would
        // stay on.
        zmenaGravitace = false;
        AnimaceZmeny(false);
    }
    aktivni = stav;
}

void PlatformOvladaniZmenaGravitace::AnimaceZmeny(bool stav) {
    if (pf::Animator* a = animator.Get()) {
        a->SetBool(setBoolZmeny, stav);
    }
    if (PlatformKamera* kamera = PlatformKamera::instance.Get()) {
        kamera->offset.SetGravitacniOffset(stav);
    }
}

void PlatformOvladaniZmenaGravitace::OnUpdate() {
    PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    if (!zabka || !zabka->Aktivni()) {
        return;
    }
    const pf::CharacterController* kapsle = zabka->komponenty.controller.Get();
    if (VR_Kontroler* vr = VR_Kontroler::instance.Get()) {
        const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
        if (schema && schema->PouzivamGamepadVR()) {
            if (VR_Kontroler::GamepadX(VR_Kamera::TypStisknuti::Dolu)) {
                zmenaGravitace = true;
            } else if (VR_Kontroler::GamepadX(VR_Kamera::TypStisknuti::Nahoru)) {
                zmenaGravitace = false;
            }
        } else {
            vr->Vzorkuj();
            // The timer also runs on the ground and while rising, so a button held early acts on
            // the first falling update. With 0.03 s updates, three give 0.09 and do not pass the
            // limit; the fourth gives 0.12 and does. Once set, the request lasts until release,
            // even if the fall stops.
            if (vr->StisknutiHlavniTlacitkoDrzeni() || vr->StisknutiPrimaryIndexDrzeni()) {
                pocitaniDrzeni += pf::Time::DeltaTime();
            } else {
                zmenaGravitace = false;
                pocitaniDrzeni = 0.f;
            }
            if (kapsle && kapsle->Velocity().y < 0.f && pocitaniDrzeni > kDrzeniProPad) {
                zmenaGravitace = true;
            }
        }
    }
    if (pf::Input::GetButtonDown(klavesa)) {
        zmenaGravitace = true;
    } else if (pf::Input::GetButtonUp(klavesa)) {
        zmenaGravitace = false;
    }
    // Input is handled above this check, so a request made before the ability is granted is
    // remembered and acts from the first update after the grant.
    if (!aktivni) {
        return;
    }
    // A missing capsule counts as airborne, so `deaktivujNaZemi` then blocks nothing.
    const bool naZemi = kapsle && kapsle->IsGrounded();
    const bool pusobi = zmenaGravitace && (!deaktivujNaZemi || !naZemi);
    if (pusobi) {
        // Only y changes; x and z go back as read. The pull works from both sides without
        // overshoot: at 50 m/s² and 0.02 s the step is 1, so -10 becomes -9, 3 becomes 2 and -2.5
        // stops at -2.
        pf::Vector3 v = zabka->Vystup();
        v.y = pf::Mathf::MoveTowards(v.y, novaGravitace, rychlostZmeny * pf::Time::DeltaTime());
        zabka->SetVystup(v);
    }
    // Called with false as well, so landing or releasing the button takes the pose off.
    AnimaceZmeny(pusobi);
}

}  // namespace pondhop
