/*
 * Turns steering into capsule motion once per frame. OnUpdate first reads the ground state, lets
 * KrokAktivni or KrokNeaktivni rewrite vystupLokalni, then rotates that velocity into world axes
 * and moves the capsule. The local velocity is the state the steps share, and its y carries over
 * from frame to frame, so the order of ground branch, jump and move matters. SetAktivni picks the
 * step and also drives the navigation obstacle, whose growth runs as a routine beside the frame.
 * Jumps arrive as a flag that Skok reads and KrokAktivni then clears.
 */
#include "frog/platform_ovladani.h"

#include <cmath>

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/ovladani_joystick.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "vr/vr_kontroler.h"

namespace pondhop {

namespace {
constexpr float kDoznivani = 6.f;             // fade rate (1/s) of the horizontal speed while inactive
constexpr float kPritlak = -1.f;              // m/s: the constant press onto the ground
constexpr float kMinRychlostOtoceni = 0.01f;  // m/s: slower horizontal motion does not turn the model
constexpr float kMinSmerTlaceni = -0.3f;  // a move pointing further down (landing on a body) pushes nothing

// Speed ÷ top speed of its direction; a top speed of 0 gives 0.
float Normalizuj(float rychlost, const PlatformOvladani::RychlostNastaveni& r) {
    return pf::Mathf::SafeDivide(rychlost, rychlost > 0.f ? r.pozitivni : r.negativni);
}
}  // namespace

// The strings are the names under which the settings are found; renaming one, here or in the
// Reflect functions below, detaches values stored under the old name.
void PlatformOvladani::Nastaveni::Reflect(pf::Fields<Nastaveni>& f) {
    f.Add("silaTlaceni", &Nastaveni::silaTlaceni);
}

void PlatformOvladani::NeaktivniNastaveni::Reflect(pf::Fields<NeaktivniNastaveni>& f) {
    f.Add("vystup", &NeaktivniNastaveni::vystup).Add("pozice", &NeaktivniNastaveni::pozice);
}

void PlatformOvladani::OverrideNastaveni::Reflect(pf::Fields<OverrideNastaveni>& f) {
    f.Add("aktivni", &OverrideNastaveni::aktivni).Add("hodnota", &OverrideNastaveni::hodnota);
}

void PlatformOvladani::VstupNastaveni::Reflect(pf::Fields<VstupNastaveni>& f) {
    f.Add("aktivni", &VstupNastaveni::aktivni)
        .Add("neaktivni", &VstupNastaveni::neaktivni)
        .Add("lerp", &VstupNastaveni::lerp)
        .Add("overrideVstup", &VstupNastaveni::overrideVstup);
}

void PlatformOvladani::RychlostNastaveni::Reflect(pf::Fields<RychlostNastaveni>& f) {
    f.Add("pozitivni", &RychlostNastaveni::pozitivni)
        .Add("negativni", &RychlostNastaveni::negativni)
        .Add("nabeh", &RychlostNastaveni::nabeh)
        .Add("dobeh", &RychlostNastaveni::dobeh);
}

void PlatformOvladani::SetFloatChuzeNastaveni::Reflect(pf::Fields<SetFloatChuzeNastaveni>& f) {
    f.Add("setFloat", &SetFloatChuzeNastaveni::setFloat);
}

void PlatformOvladani::Chuze::Reflect(pf::Fields<Chuze>& f) {
    f.Add("vstup", &Chuze::vstup).Add("rychlost", &Chuze::rychlost).Add("animator", &Chuze::animator);
}

void PlatformOvladani::VstupSkokuNastaveni::Reflect(pf::Fields<VstupSkokuNastaveni>& f) {
    f.Add("aktivni", &VstupSkokuNastaveni::aktivni)
        .Add("klavesa", &VstupSkokuNastaveni::klavesa)
        .Add("VRTlacitko", &VstupSkokuNastaveni::VRTlacitko);
}

void PlatformOvladani::SkokNastaveni::Reflect(pf::Fields<SkokNastaveni>& f) {
    f.Add("skok", &SkokNastaveni::skok).Add("setTrigger", &SkokNastaveni::setTrigger);
}

void PlatformOvladani::TestSkokuNastaveni::Reflect(pf::Fields<TestSkokuNastaveni>& f) {
    f.Add("vrstva", &TestSkokuNastaveni::vrstva)
        .Add("pozice", &TestSkokuNastaveni::pozice)
        .Add("radius", &TestSkokuNastaveni::radius);
}

void PlatformOvladani::Skakani::Reflect(pf::Fields<Skakani>& f) {
    f.Add("vstup", &Skakani::vstup)
        .Add("nastaveni", &Skakani::nastaveni)
        .Add("testSkoku", &Skakani::testSkoku)
        .Add("skacu", &Skakani::skacu);
}

void PlatformOvladani::DvojitySkokNastaveni::Reflect(pf::Fields<DvojitySkokNastaveni>& f) {
    f.Add("skok", &DvojitySkokNastaveni::skok)
        .Add("setTrigger", &DvojitySkokNastaveni::setTrigger)
        .Add("animator", &DvojitySkokNastaveni::animator);
}

void PlatformOvladani::AktivaceNastaveni::Reflect(pf::Fields<AktivaceNastaveni>& f) {
    f.Add("setTrigger", &AktivaceNastaveni::setTrigger)
        .Add("animator", &AktivaceNastaveni::animator)
        .Add("objekty", &AktivaceNastaveni::objekty);
}

void PlatformOvladani::DvojitySkok::Reflect(pf::Fields<DvojitySkok>& f) {
    f.Add("aktivni", &DvojitySkok::aktivni)
        .Add("nastaveni", &DvojitySkok::nastaveni)
        .Add("aktivace", &DvojitySkok::aktivace)
        .Add("muzuDvojitySkok", &DvojitySkok::muzuDvojitySkok);
}

void PlatformOvladani::PadNastaveni::Reflect(pf::Fields<PadNastaveni>& f) {
    f.Add("aktivni", &PadNastaveni::aktivni)
        .Add("rychlostSpusteni", &PadNastaveni::rychlostSpusteni)
        .Add("setBool", &PadNastaveni::setBool);
}

void PlatformOvladani::Gravitace::Reflect(pf::Fields<Gravitace>& f) {
    f.Add("gravitace", &Gravitace::gravitace).Add("pad", &Gravitace::pad);
}

void PlatformOvladani::VraceniNastaveni::Reflect(pf::Fields<VraceniNastaveni>& f) {
    f.Add("aktivni", &VraceniNastaveni::aktivni).Add("rychlost", &VraceniNastaveni::rychlost);
}

void PlatformOvladani::RotaceNastaveni::Reflect(pf::Fields<RotaceNastaveni>& f) {
    f.Add("aktivni", &RotaceNastaveni::aktivni)
        .Add("rychlost", &RotaceNastaveni::rychlost)
        .Add("vraceni", &RotaceNastaveni::vraceni)
        .Add("transform", &RotaceNastaveni::transform);
}

void PlatformOvladani::Komponenty::Reflect(pf::Fields<Komponenty>& f) {
    f.Add("controller", &Komponenty::controller)
        .Add("animator", &Komponenty::animator)
        .Add("platformOvladaniZmenaGravitace", &Komponenty::platformOvladaniZmenaGravitace)
        .Add("navMeshObstacle", &Komponenty::navMeshObstacle);
}

void PlatformOvladani::Reflect(pf::Fields<PlatformOvladani>& f) {
    f.Add("nastaveni", &PlatformOvladani::nastaveni)
        .Add("horizontalni", &PlatformOvladani::horizontalni)
        .Add("vertikalni", &PlatformOvladani::vertikalni)
        .Add("skakani", &PlatformOvladani::skakani)
        .Add("dvojitySkok", &PlatformOvladani::dvojitySkok)
        .Add("gravitace", &PlatformOvladani::gravitace)
        .Add("rotace", &PlatformOvladani::rotace)
        .Add("rychlostZvetsovaniObstaclu", &PlatformOvladani::rychlostZvetsovaniObstaclu)
        .Add("komponenty", &PlatformOvladani::komponenty)
        .Add("touchVstupHorizontalni", &PlatformOvladani::touchVstupHorizontalni)
        .Add("touchVstupVertikalni", &PlatformOvladani::touchVstupVertikalni);
}

void PlatformOvladani::Bind(pf::Methods<PlatformOvladani>& m) {
    m.Add("Vyskoc", &PlatformOvladani::Vyskoc).Add("NastavDvojitySkok", &PlatformOvladani::NastavDvojitySkok);
}

void PlatformOvladani::OnCreate() {
    ClaimInstance(this);
    // Overrides are reflected fields and may arrive switched on; clearing both makes the axes
    // start from joystick and touch input.
    horizontalni.vstup.overrideVstup = {};
    vertikalni.vstup.overrideVstup = {};
}

void PlatformOvladani::OnStart() {
    if (!komponenty.controller) {
        pf::Log("PO: \"" + Name() + "\" has no komponenty.controller; the frog does not move");
    }
    if (!skakani.testSkoku.pozice) {
        pf::Log("PO: \"" + Name() +
                "\" has no skakani.testSkoku.pozice; the ground sphere sits at the frog's position");
    }
}

// ---- properties and requests ----

void PlatformOvladani::SetVystup(pf::Vector3 value) {
    vystup = value;
    // The steps build on the local copy and OnUpdate recomputes vystup from it, so a write to
    // vystup alone would be lost on the next frame.
    vystupLokalni = GetTransform().InverseTransformDirection(value);
}

void PlatformOvladani::SetVstupPohybu(pf::Vector2 value) {
    // Limits the pair, not each axis, so diagonal steering is no faster: (1, 1) becomes about
    // (0.71, 0.71), or 3.5 m/s per axis at a top speed of 5.
    vstupPohybu = pf::Vector2::ClampMagnitude(value, 1.f);
}

void PlatformOvladani::Vyskoc() {
    skakani.skacu = true;
}

void PlatformOvladani::NastavDvojitySkok(bool stav) {
    // Removal only drops the ownership flag; objects shown by an earlier grant are not hidden
    // here. muzuDvojitySkok is left alone, so an ability gained in mid-air works at once if the
    // last ground jump armed it.
    if (stav) {
        for (const pf::Ref<pf::GameObject>& objekt : dvojitySkok.aktivace.objekty) {
            if (objekt) {
                objekt->SetActive(true);
            }
        }
        if (dvojitySkok.aktivace.animator) {
            dvojitySkok.aktivace.animator->SetTrigger(dvojitySkok.aktivace.setTrigger);
        }
    }
    dvojitySkok.aktivni = stav;
}

void PlatformOvladani::SetAktivni(bool value) {
    // Must come before the radius is zeroed below, or 0 would be remembered as the designed radius
    // and the growth loop would end at once.
    UlozObstacleRadius();
    aktivni = value;
    if (!value) {
        // KrokAktivni, which refreshes these animator values, does not run while inactive, so the
        // last walk and fall values would stay set.
        NastavChuzi(horizontalni, 0.f);
        NastavChuzi(vertikalni, 0.f);
        if (gravitace.pad.aktivni && komponenty.animator) {
            komponenty.animator->SetBool(gravitace.pad.setBool, false);
        }
        if (const PlatformOvladaniZmenaGravitace* slowFall =
                komponenty.platformOvladaniZmenaGravitace.Get()) {
            pf::Animator* animator =
                slowFall->animator ? slowFall->animator.Get() : komponenty.animator.Get();
            if (animator) {
                animator->SetBool(slowFall->setBoolZmeny, false);
            }
        }
    }
    pf::NavMeshObstacle* obstacle = komponenty.navMeshObstacle.Get();
    if (!obstacle) {
        return;
    }
    obstacle->radius = 0.f;
    if (value) {
        // A growth still running would write its radius over the zero just set.
        if (zvetsovani.Running()) {
            StopRoutine(zvetsovani);
        }
        obstacle->SetEnabled(false);
    } else {
        obstacle->SetEnabled(true);
        zvetsovani = StartRoutine(AnimaceZvetsovani());
    }
}

// ---- per-axis steps ----

float PlatformOvladani::NastavVstup(const Chuze& osa, float joystick, float touch) {
    const OverrideNastaveni& o = osa.vstup.overrideVstup;
    // An active override hides both sources. Otherwise they add up: stick 0.4 plus button 1 is cut
    // to 1, and opposite full inputs cancel to 0.
    return pf::Mathf::Clamp(o.aktivni ? o.hodnota : joystick + touch, -1.f, 1.f);
}

float PlatformOvladani::NastavVystup(Chuze& osa, float vstup) {
    const RychlostNastaveni& r = osa.rychlost;
    // Reversing counts as a non-zero input, so braking through 0 also uses nabeh. With nabeh 3 and
    // a 0.02 s frame, lerp moves by 0.06: from 0 to full input takes a third of a second, from 1
    // to -1 two thirds.
    const float rychlostZmeny = vstup != 0.f ? r.nabeh : r.dobeh;
    osa.vstup.lerp = pf::Mathf::MoveTowards(osa.vstup.lerp, vstup, pf::Time::DeltaTime() * rychlostZmeny);
    return osa.vstup.lerp > 0.f ? osa.vstup.lerp * r.pozitivni : osa.vstup.lerp * r.negativni;
}

void PlatformOvladani::NastavChuzi(const Chuze& osa, float hodnota) {
    if (komponenty.animator) {
        komponenty.animator->SetFloat(osa.animator.setFloat, hodnota);
    }
}

// ---- the frame ----

void PlatformOvladani::OnUpdate() {
    const float dt = pf::Time::DeltaTime();
    TestZeme();
    if (aktivni) {
        KrokAktivni(dt);
    } else {
        KrokNeaktivni(dt);
    }

    pf::Transform& tr = GetTransform();
    vystup = tr.TransformDirection(vystupLokalni);
    pf::CharacterController* kapsle = komponenty.controller.Get();
    if (!kapsle) {
        return;
    }
    kapsle->Move(vystup * dt);
    // The move may carry the frog off a disabled axis, so that world coordinate is put back
    // afterwards; the others keep the result of the move.
    if (!horizontalni.vstup.aktivni || !vertikalni.vstup.aktivni) {
        pf::Vector3 p = tr.Position();
        if (!horizontalni.vstup.aktivni) {
            p.x = horizontalni.vstup.neaktivni.pozice;
        }
        if (!vertikalni.vstup.aktivni) {
            p.z = vertikalni.vstup.neaktivni.pozice;
        }
        tr.SetPosition(p);
    }
}

void PlatformOvladani::TestZeme() {
    const pf::CharacterController* kapsle = komponenty.controller.Get();
    naZemi = kapsle && kapsle->IsGrounded();

    const pf::Transform* bod = skakani.testSkoku.pozice.Get();
    // The sphere sits close to the frog's own colliders, so the frog object is ignored; otherwise
    // it could count as its own ground. Triggers are skipped because they are nothing to stand on.
    pf::QueryOptions volby;
    volby.layers = skakani.testSkoku.vrstva;
    volby.triggers = pf::QueryTriggers::Ignore;
    volby.ignore = &GetGameObject();
    const pf::Vector3 stred = bod ? bod->Position() : GetTransform().Position();
    // A latch: touching ground sets naZemiRaycast once per contact, and a frame clear of ground
    // rearms it. If other code clears the flag during a contact, it stays false until the sphere
    // has left the ground.
    if (!pf::Physics::CheckSphere(stred, skakani.testSkoku.radius, volby)) {
        muzuAktivovatRaycast = true;
        naZemiRaycast = false;
    } else if (muzuAktivovatRaycast) {
        muzuAktivovatRaycast = false;
        naZemiRaycast = true;
    }
}

void PlatformOvladani::KrokAktivni(float dt) {
    pf::Vector2 joystick;
    if (const OvladaniJoystick* j = OvladaniJoystick::instance.Get()) {
        joystick = j->vysledekJoysticku;
    }
    const float h = NastavVstup(horizontalni, joystick.x, touchVstupHorizontalni);
    const float v = NastavVstup(vertikalni, joystick.y, touchVstupVertikalni);
    SetVstupPohybu({h, v});

    vystupLokalni.x = NastavVystup(horizontalni, vstupPohybu.x);
    vystupLokalni.z = NastavVystup(vertikalni, vstupPohybu.y);

    if (naZemi) {
        // Both axes default to the same animator float, so a disabled axis writes nothing and
        // cannot overwrite the other's walk value.
        if (horizontalni.vstup.aktivni) {
            NastavChuzi(horizontalni, Normalizuj(vystupLokalni.x, horizontalni.rychlost));
        }
        if (vertikalni.vstup.aktivni) {
            NastavChuzi(vertikalni, Normalizuj(vystupLokalni.z, vertikalni.rychlost));
        }
        // Replaces the fall speed gathered in the air and keeps the capsule pressed down, so that
        // its next move touches ground again. Walking off an edge therefore starts the fall from
        // -1 m/s.
        vystupLokalni.y = kPritlak;
    } else {
        vystupLokalni.y += gravitace.gravitace * dt;
        if (horizontalni.vstup.aktivni) {
            NastavChuzi(horizontalni, 0.f);
        }
        if (vertikalni.vstup.aktivni) {
            NastavChuzi(vertikalni, 0.f);
        }
    }

    const VR_Kontroler* kontroler = VR_Kontroler::instance.Get();
    if (skakani.vstup.aktivni && kontroler) {
        if (skakani.vstup.VRTlacitko &&
            (kontroler->StisknutiHlavniTlacitkoDolu() || kontroler->StisknutiPrimaryIndexDolu())) {
            skakani.skacu = true;
        }
        const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
        if (schema && schema->PouzivamGamepadVR() && pf::Input::GetButtonDown(skakani.vstup.klavesa)) {
            skakani.skacu = true;
        }
    }

    // Has to follow the ground branch, which would overwrite the jump speed with the press. The
    // flag is cleared even if no jump was possible, so a press in mid-air is not saved for the
    // landing.
    Skok();
    skakani.skacu = false;
    Otoceni(dt);

    const pf::CharacterController* kapsle = komponenty.controller.Get();
    if (gravitace.pad.aktivni && komponenty.animator && kapsle) {
        // Velocity() still belongs to the previous move. The press of -1 m/s stays above the
        // default threshold of -3, so standing does not set the bool.
        komponenty.animator->SetBool(gravitace.pad.setBool,
                                     kapsle->Velocity().y <= gravitace.pad.rychlostSpusteni);
    }
}

void PlatformOvladani::Skok() {
    if (!skakani.skacu) {
        return;
    }
    if (naZemi || naZemiRaycast) {
        // Sets the vertical speed instead of adding to it, so the height does not depend on
        // earlier motion: 12 m/s against -30 m/s² rises about 12² / 60 = 2.4 m.
        vystupLokalni.y = skakani.nastaveni.skok;
        dvojitySkok.muzuDvojitySkok = true;
        if (komponenty.animator) {
            komponenty.animator->SetTrigger(skakani.nastaveni.setTrigger);
        }
    } else if (dvojitySkok.aktivni && dvojitySkok.muzuDvojitySkok) {
        // Cancels the current fall, so the second jump has its full strength even late in the air;
        // disarming it below allows no further one until the next ground jump.
        vystupLokalni.y = dvojitySkok.nastaveni.skok;
        dvojitySkok.muzuDvojitySkok = false;
        if (dvojitySkok.nastaveni.animator) {
            dvojitySkok.nastaveni.animator->SetTrigger(dvojitySkok.nastaveni.setTrigger);
        }
    }
}

void PlatformOvladani::Otoceni(float dt) {
    pf::Transform* model = rotace.transform.Get();
    const pf::CharacterController* kapsle = komponenty.controller.Get();
    if (!rotace.aktivni || !model || !kapsle) {
        return;
    }
    const pf::Vector3 rychlost = kapsle->Velocity();
    const float vx = rychlost.x;
    const float vz = rychlost.z;
    if (std::sqrt(vx * vx + vz * vz) > kMinRychlostOtoceni) {
        pf::Vector3 smer;
        if (horizontalni.vstup.aktivni && vertikalni.vstup.aktivni) {
            smer = {vx, 0.f, vz};
        } else if (horizontalni.vstup.aktivni && vx != 0.f) {
            // With one axis disabled the other component is dropped, so the model faces exactly
            // along the remaining axis. The non-zero test keeps a zero vector away from
            // LookRotation.
            smer = {vx, 0.f, 0.f};
        } else if (vertikalni.vstup.aktivni && vz != 0.f) {
            smer = {0.f, 0.f, vz};
        } else {
            return;
        }
        // Set in world space because the velocity is in world axes. The factor is a share of the
        // remaining angle: 0.02 s × 8 closes 16 % per frame, quick at first and then slower.
        model->SetRotation(pf::Quaternion::Slerp(model->Rotation(), pf::Quaternion::LookRotation(smer),
                                                 dt * rotace.rychlost));
    } else if (rotace.vraceni.aktivni) {
        model->SetLocalRotation(pf::Quaternion::Slerp(model->LocalRotation(), pf::Quaternion::Identity,
                                                      dt * rotace.vraceni.rychlost));
    }
}

void PlatformOvladani::KrokNeaktivni(float dt) {
    // Takes a share of the remaining speed each frame: 0.02 s × 6 = 0.12, so 5 m/s drops to 4.4
    // and then to about 3.9.
    vystupLokalni.x = pf::Mathf::Lerp(vystupLokalni.x, 0.f, dt * kDoznivani);
    vystupLokalni.z = pf::Mathf::Lerp(vystupLokalni.z, 0.f, dt * kDoznivani);
    vystupLokalni.y = naZemi ? kPritlak : vystupLokalni.y + gravitace.gravitace * dt;
    if (!horizontalni.vstup.aktivni) {
        vystupLokalni.x = horizontalni.vstup.neaktivni.vystup;
    }
    if (!vertikalni.vstup.aktivni) {
        vystupLokalni.z = vertikalni.vstup.neaktivni.vystup;
    }
}

// ---- pushing and the obstacle ----

void PlatformOvladani::OnControllerColliderHit(const pf::ControllerColliderHit& hit) {
    pf::Rigidbody* telo = hit.rigidbody;
    if (!telo || telo->isKinematic || hit.moveDirection.y < kMinSmerTlaceni) {
        return;
    }
    // Assigns the velocity instead of adding to it, so repeated hits do not speed the body up; its
    // vertical speed becomes 0.
    telo->SetVelocity(pf::Vector3{hit.moveDirection.x, 0.f, hit.moveDirection.z} * nastaveni.silaTlaceni);
}

void PlatformOvladani::UlozObstacleRadius() {
    // SetAktivni zeroes the radius and the routine regrows it, so only the first reading is the
    // designed one; radiusUlozen blocks a second.
    if (komponenty.navMeshObstacle && !radiusUlozen) {
        puvodniRadius = komponenty.navMeshObstacle->radius;
        radiusUlozen = true;
    }
}

pf::Routine PlatformOvladani::AnimaceZvetsovani() {
    float radius = 0.f;
    // A designed radius of 0.5 m at 0.2 m/s takes 2.5 s; a radius of 0 ends the routine without a
    // step.
    while (radius < puvodniRadius) {
        radius += pf::Time::DeltaTime() * rychlostZvetsovaniObstaclu;
        // Looked up again on each pass because the obstacle can be gone after the wait for the
        // next frame.
        pf::NavMeshObstacle* obstacle = komponenty.navMeshObstacle.Get();
        if (!obstacle) {
            co_return;
        }
        obstacle->radius = radius;
        co_await pf::NextFrame{};
    }
}

}  // namespace pondhop
