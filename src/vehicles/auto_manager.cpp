/*
 * Drives a wheeled vehicle from the inputs `horizontal` and `vertikal`. Each update smooths them
 * into `vystup`, turns that into steering angle and throttle through curves, and hands the result
 * to every wheel, where suspension and the visual model are also updated. Routines started at
 * OnStart run beside this: waiting for the first input, wheel dust and the stuck check. Turbo
 * works only by changing `motor.vykon`, which the wheels read in each update, and it relies on the
 * base value stored in OnCreate. `aktivni` gates driving, turbo and the stuck timer.
 */
#include "vehicles/auto_manager.h"

#include <cmath>

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/ovladani_joystick.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "vr/vr_kamera.h"

namespace pondhop {

namespace {

constexpr float kStojiRychlost = 0.5f;  // m/s: slower than this at full throttle counts as stuck
constexpr float kPlnyPlyn = 0.9f;       // |vertikal| from which the throttle counts as full

}  // namespace

void AutoManager::HorizontalniNastaveni::Reflect(pf::Fields<HorizontalniNastaveni>& f) {
    f.Add("nabeh", &HorizontalniNastaveni::nabeh).Add("rychlost", &HorizontalniNastaveni::rychlost);
}
void AutoManager::Nastaveni::Reflect(pf::Fields<Nastaveni>& f) {
    f.Add("uhelZataceni", &Nastaveni::uhelZataceni).Add("brzda", &Nastaveni::brzda);
}
void AutoManager::CasticeNastaveni::Reflect(pf::Fields<CasticeNastaveni>& f) {
    f.Add("aktivni", &CasticeNastaveni::aktivni)
        .Add("minimalniRychlost", &CasticeNastaveni::minimalniRychlost)
        .Add("castice", &CasticeNastaveni::castice);
}
void AutoManager::Kolo::Reflect(pf::Fields<Kolo>& f) {
    f.Add("popis", &Kolo::popis)
        .Add("zataceni", &Kolo::zataceni)
        .Add("motor", &Kolo::motor)
        .Add("brzda", &Kolo::brzda)
        .Add("castice", &Kolo::castice)
        .Add("collider", &Kolo::collider)
        .Add("objekt", &Kolo::objekt);
}
void AutoManager::StojiNastaveni::Reflect(pf::Fields<StojiNastaveni>& f) {
    f.Add("aktivni", &StojiNastaveni::aktivni)
        .Add("cas", &StojiNastaveni::cas)
        .Add("metody", &StojiNastaveni::metody);
}
void AutoManager::PrevraceniNastaveni::Reflect(pf::Fields<PrevraceniNastaveni>& f) {
    f.Add("aktivni", &PrevraceniNastaveni::aktivni)
        .Add("cas", &PrevraceniNastaveni::cas)
        .Add("uhel", &PrevraceniNastaveni::uhel)
        .Add("metody", &PrevraceniNastaveni::metody);
}
void AutoManager::ZaseknutiNastaveni::Reflect(pf::Fields<ZaseknutiNastaveni>& f) {
    f.Add("stoji", &ZaseknutiNastaveni::stoji).Add("prevraceni", &ZaseknutiNastaveni::prevraceni);
}
void AutoManager::ZvukNastaveni::Reflect(pf::Fields<ZvukNastaveni>& f) {
    f.Add("aktivni", &ZvukNastaveni::aktivni)
        .Add("pitch", &ZvukNastaveni::pitch)
        .Add("hlasitost", &ZvukNastaveni::hlasitost)
        .Add("audioSource", &ZvukNastaveni::audioSource);
}
void AutoManager::MotorNastaveni::Reflect(pf::Fields<MotorNastaveni>& f) {
    f.Add("vykon", &MotorNastaveni::vykon).Add("zvuk", &MotorNastaveni::zvuk);
}
void AutoManager::PouzitiNastaveni::Reflect(pf::Fields<PouzitiNastaveni>& f) {
    f.Add("aktivni", &PouzitiNastaveni::aktivni).Add("pocet", &PouzitiNastaveni::pocet);
}
void AutoManager::TurboNastaveni::Reflect(pf::Fields<TurboNastaveni>& f) {
    f.Add("aktivni", &TurboNastaveni::aktivni)
        .Add("pouziti", &TurboNastaveni::pouziti)
        .Add("nasobic", &TurboNastaveni::nasobic)
        .Add("castice", &TurboNastaveni::castice)
        .Add("audioSource", &TurboNastaveni::audioSource);
}
void AutoManager::COMNastaveni::Reflect(pf::Fields<COMNastaveni>& f) {
    f.Add("pozice", &COMNastaveni::pozice);
}
void AutoManager::Simulace::Reflect(pf::Fields<Simulace>& f) {
    f.Add("rychlost", &Simulace::rychlost)
        .Add("substepPodRychlosti", &Simulace::substepPodRychlosti)
        .Add("substepNadRychlosti", &Simulace::substepNadRychlosti);
}
void AutoManager::Zaveseni::Reflect(pf::Fields<Zaveseni>& f) {
    f.Add("aktivni", &Zaveseni::aktivni)
        .Add("naturalFrequency", &Zaveseni::naturalFrequency)
        .Add("dampingRatio", &Zaveseni::dampingRatio)
        .Add("forceShift", &Zaveseni::forceShift)
        .Add("setSuspensionDistance", &Zaveseni::setSuspensionDistance);
}
void AutoManager::Komponenty::Reflect(pf::Fields<Komponenty>& f) {
    f.Add("rigidBody", &Komponenty::rigidBody);
}

void AutoManager::Reflect(pf::Fields<AutoManager>& f) {
    f.Add("aktivace", &AutoManager::aktivace)
        .Add("horizontalni", &AutoManager::horizontalni)
        .Add("vertikalni", &AutoManager::vertikalni)
        .Add("nastaveni", &AutoManager::nastaveni)
        .Add("kolo", &AutoManager::kolo)
        .Add("zaseknuti", &AutoManager::zaseknuti)
        .Add("motor", &AutoManager::motor)
        .Add("turbo", &AutoManager::turbo)
        .Add("COM", &AutoManager::COM)
        .Add("simulace", &AutoManager::simulace)
        .Add("zaveseni", &AutoManager::zaveseni)
        .Add("komponenty", &AutoManager::komponenty)
        .Add("aktivni", &AutoManager::aktivni)
        .Add("brzda", &AutoManager::brzda);
}

void AutoManager::Bind(pf::Methods<AutoManager>& m) {
    m.Add("Turbo", &AutoManager::Turbo).Add("SetBrzda", &AutoManager::SetBrzda);
}

// Length of the whole velocity vector, so reversing and falling count as speed too. It is 0
// without a body.
float AutoManager::Rychlost() const {
    const pf::Rigidbody* body = Body();
    return body ? body->Velocity().Magnitude() : 0.f;
}

// Spring from mass and natural frequency (k = m * f * f), damper from the damping ratio (2 * ratio
// * sqrt(k * m)). For m 300, frequency 10 and ratio 0.8 that is 30000 and 1.6 * 3000 = 4800. The
// lower bound of 0 keeps the square root defined.
pf::JointSpring AutoManager::Pruzina(float m, const Zaveseni& z, float targetPosition) {
    pf::JointSpring s;
    s.spring = m * z.naturalFrequency * z.naturalFrequency;
    s.damper = 2.f * z.dampingRatio * std::sqrt(std::max(s.spring * m, 0.f));
    s.targetPosition = targetPosition;
    return s;
}

void AutoManager::OnCreate() {
    ClaimInstance(this);
    if (!komponenty.rigidBody) {
        komponenty.rigidBody = GetComponent<pf::Rigidbody>();
    }
    // The base power must be stored before any turbo changes `motor.vykon`: the boost multiplies
    // this value and returns to it at the end.
    puvodniRychlost = motor.vykon;
    // The length of the multiplier curve is the duration of the boost in seconds. It is read once,
    // so a curve replaced later keeps the old duration.
    turboDelka = turbo.nasobic.Length();
}

void AutoManager::OnStart() {
    // Any other activation type leaves `aktivni` as it was set in the scene or by other code.
    if (aktivace == TypAktivace::AktivniInterakci) {
        StartRoutine(PrvniVstup());
    } else if (aktivace == TypAktivace::Aktivni) {
        aktivni = true;
    }
    if (pf::Rigidbody* body = Body()) {
        body->centerOfMass = COM.pozice;
    } else {
        pf::Log("<color=red>AM: \"" + Name() + "\" has no Rigidbody to drive</color>");
    }
    for (size_t i = 0; i < kolo.size(); ++i) {
        if (pf::WheelCollider* w = kolo[i].collider.Get()) {
            w->ConfigureVehicleSubsteps(simulace.rychlost, simulace.substepPodRychlosti,
                                        simulace.substepNadRychlosti);
        } else {
            pf::Log("<color=red>AM: wheel " + std::to_string(i) + " \"" + kolo[i].popis +
                    "\" has no collider</color>");
        }
        // Each dusty wheel gets a routine of its own. The flag is read only here, so switching it
        // on later starts none.
        if (kolo[i].castice.aktivni) {
            StartRoutine(Prach(static_cast<int>(i)));
        }
    }
    if (zaseknuti.stoji.aktivni) {
        StartRoutine(HlidaniZaseknuti());
    }
}

pf::Routine AutoManager::PrvniVstup() {
    for (;;) {
        const VR_Kamera* kamera = VR_Kamera::instance.Get();
        const KonfigurujJoystickyNastaveni* k = KonfigurujJoystickyNastaveni::instance.Get();
        const OvladaniJoystick* j = OvladaniJoystick::instance.Get();
        // One source is enough, and a missing holder simply does not count. The stick is measured
        // by length: (0.4, 0.4) gives about 0.57 and passes, although neither axis exceeds 0.5.
        if ((kamera && kamera->StisknutiVRTlacitkaDolu()) || (k && k->TestStiskuTlacitka(true)) ||
            (j && j->vysledekJoysticku.Magnitude() > 0.5f)) {
            aktivni = true;
            co_return;
        }
        co_await pf::NextFrame{};
    }
}

void AutoManager::OnUpdate() {
    const float dt = pf::Time::DeltaTime();
    // Only the inputs are zeroed; the smoothing below still runs, so steering and throttle return
    // to 0 at their usual rate instead of jumping.
    if (!aktivni) {
        horizontal = 0.f;
        vertikal = 0.f;
    }
    // Moves by at most dt * speed and stops at the target. With speed 2 and a step of 0.02 s,
    // going from 0 to 1 takes 25 updates of 0.04.
    vystup.x = pf::Mathf::MoveTowards(vystup.x, horizontal, dt * horizontalni.rychlost);
    vystup.y = pf::Mathf::MoveTowards(vystup.y, vertikal, dt * vertikalni.rychlost);

    // The curves receive the signed value, so they have to cover negative input as well as
    // positive.
    const float uhel = nastaveni.uhelZataceni * horizontalni.nabeh.Evaluate(vystup.x);
    const float tah = vertikalni.nabeh.Evaluate(vystup.y);
    // The brake has two states, full torque or 0. The 0 must be passed on too, because that is
    // what releases the wheels.
    Kola(uhel, tah, brzda ? nastaveni.brzda : 0.f);

    if (motor.zvuk.aktivni) {
        if (pf::AudioSource* zdroj = motor.zvuk.audioSource.Get()) {
            const float s = Rychlost();
            zdroj->SetPitch(motor.zvuk.pitch.Evaluate(s));
            zdroj->SetVolume(motor.zvuk.hlasitost.Evaluate(s));
        }
    }
}

void AutoManager::Kola(float uhel, float tah, float brzdaMoment) {
    for (Kolo& k : kolo) {
        pf::WheelCollider* w = k.collider.Get();
        if (!w) {
            continue;
        }
        // A wheel with neither of these two settings keeps its steering angle; the opposite one
        // turns by the same angle the other way.
        if (k.zataceni == TypZataceni::Zapnuto) {
            w->SetSteerAngle(uhel);
        } else if (k.zataceni == TypZataceni::ZapnutoOpacne) {
            w->SetSteerAngle(-uhel);
        }
        if (k.brzda) {
            w->SetBrakeTorque(brzdaMoment);
        }
        if (k.motor) {
            w->SetMotorTorque(motor.vykon * tah);
        }
        if (pf::Transform* model = k.objekt.Get()) {
            pf::Vector3 pozice;
            pf::Quaternion rotace;
            // The collider's world pose, which includes suspension travel, steering and roll, is
            // copied to the visible wheel.
            w->GetWorldPose(pozice, rotace);
            model->SetPositionAndRotation(pozice, rotace);
        }
        // Retuned in every update because the mass resting on a wheel can change as the load
        // shifts.
        if (zaveseni.aktivni) {
            NaladZaveseni(*w);
        }
    }
}

// Derives the spring, the height at which the suspension force acts and, if wanted, the suspension
// length from the mass this wheel carries. The target position is passed through unchanged.
void AutoManager::NaladZaveseni(pf::WheelCollider& w) const {
    const float m = w.SprungMass();
    const pf::JointSpring s = Pruzina(m, zaveseni, w.suspensionSpring.targetPosition);
    w.suspensionSpring = s;

    // Heights in body space: the centre of mass and the wheel's hanging point.
    const pf::Transform& tr = GetTransform();
    const float vyskaKola = tr.InverseTransformPoint(w.GetTransform().TransformPoint(w.center)).y;
    const float vyskaCOM = Body() ? Body()->centerOfMass.y : COM.pozice.y;
    // Height of the centre of mass above the bottom of the hanging wheel, lowered by `forceShift`.
    // With the centre of mass at 0.2, the wheel at 0.3, radius 0.35 and shift 0.1, the result is
    // 0.15.
    w.forceAppPointDistance = vyskaCOM - vyskaKola + w.radius - zaveseni.forceShift;

    // Sprung mass 0 (a wheel not yet placed) gives no spring: the distance stays.
    if (s.targetPosition > 0.f && zaveseni.setSuspensionDistance && s.spring > 0.f) {
        // The length at which the spring, compressed by the target share, carries the wheel's
        // weight. For m 300, gravity 9.81, target 0.5 and spring 30000 it is 2943 / 15000, about
        // 0.2 m. The condition above also rules out a division by 0.
        w.suspensionDistance = m * pf::Physics::Gravity().Magnitude() / (s.targetPosition * s.spring);
    }
}

pf::Routine AutoManager::Prach(int index) {
    for (;;) {
        // The wheel is looked up again by index after each wait, so no earlier reference into
        // `kolo` is used. The list must not shrink while the routine runs.
        const Kolo& k = kolo[static_cast<size_t>(index)];
        pf::ParticleSystem* prach = k.castice.castice.Get();
        const pf::WheelCollider* w = k.collider.Get();
        if (prach && w) {
            // The speed is that of the vehicle, not of the wheel. Checking IsPlaying on both sides
            // limits Play and Stop to the moments when the state changes.
            if (w->IsGrounded() && Rychlost() >= k.castice.minimalniRychlost) {
                if (!prach->IsPlaying()) {
                    prach->Play();
                }
            } else if (prach->IsPlaying()) {
                prach->Stop();
            }
        }
        co_await pf::NextFrame{};
    }
}

void AutoManager::Turbo() {
    // Refused before a use is taken, so a call while paused or inactive costs nothing.
    if (!turbo.aktivni || !aktivni || pf::Time::TimeScale() <= 0.f) {
        return;
    }
    // With the limit on, a count of 1 allows this call and drops to 0, and the next call returns.
    // With the limit off the count is neither checked nor changed.
    if (turbo.pouziti.aktivni) {
        if (turbo.pouziti.pocet <= 0) {
            return;
        }
        --turbo.pouziti.pocet;
    }
    pf::Log("AM: Turbo" +
            (turbo.pouziti.aktivni ? " (zbyva " + std::to_string(turbo.pouziti.pocet) + ")" : std::string()));
    // A second turbo restarts the boost from the beginning of the curve. Two running routines
    // would both write `motor.vykon`, and the older one would end the boost early.
    StopRoutine(turboRutina);
    turboRutina = StartRoutine(TurboRutina());
    if (pf::AudioSource* zvuk = turbo.audioSource.Get()) {
        zvuk->Play();
    }
}

pf::Routine AutoManager::TurboRutina() {
    float ubehlo = 0.f;
    if (pf::ParticleSystem* castice = turbo.castice.Get()) {
        castice->Play(true);
    }
    for (;;) {
        // Multiplies the stored base, not the current power, so repeated boosts do not build up:
        // base 1000 and a curve value of 1.5 give 1500 in every run.
        motor.vykon = turbo.nasobic.Evaluate(ubehlo) * puvodniRychlost;
        ubehlo += pf::Time::DeltaTime();
        // Tested after the first value is written; a curve of length 0 therefore leaves in the
        // first pass, and the base power is back at once.
        if (ubehlo >= turboDelka) {
            break;
        }
        co_await pf::NextFrame{};
    }
    if (pf::ParticleSystem* castice = turbo.castice.Get()) {
        castice->Stop(true);
    }
    // Puts the exact base back, whatever value the curve ends on.
    motor.vykon = puvodniRychlost;
}

pf::Routine AutoManager::HlidaniZaseknuti() {
    for (;;) {
        // Uses the raw input, not the smoothed `vystup`, and its absolute value, so full reverse
        // counts like full throttle.
        const bool stoji =
            zaseknuti.stoji.aktivni && Rychlost() <= kStojiRychlost && std::fabs(vertikal) >= kPlnyPlyn;
        // The angle is measured from straight down: 180 when upright, 0 on the roof. A limit of 60
        // therefore means a tilt of at least 120 degrees from upright.
        const bool prevraceno =
            zaseknuti.prevraceni.aktivni &&
            pf::Vector3::Angle(GetTransform().Up(), pf::Vector3::Down) <= zaseknuti.prevraceni.uhel;
        if (aktivni && (stoji || prevraceno)) {
            // Both conditions share one count. Two seconds stuck followed directly by one second
            // overturned make 3 s.
            zaseknutiCas += pf::Time::DeltaTime();
            // The flag lets one event fire per episode. If both limits are reached in the same
            // frame, only the methods for standing still are called.
            if (!zaseknutiVolano) {
                if (stoji && zaseknutiCas >= zaseknuti.stoji.cas) {
                    zaseknutiVolano = true;
                    zaseknuti.stoji.metody.Invoke();
                } else if (prevraceno && zaseknutiCas >= zaseknuti.prevraceni.cas) {
                    zaseknutiVolano = true;
                    zaseknuti.prevraceni.metody.Invoke();
                }
            }
        } else {
            // A single frame without either condition, or with the vehicle inactive, starts the
            // count afresh and allows the next call.
            zaseknutiCas = 0.f;
            zaseknutiVolano = false;
        }
        debugZaseknutiCas = zaseknutiCas;
        co_await pf::NextFrame{};
    }
}

}  // namespace pondhop
