/*
 * Carries out a requested change on a navigation character: behaviour, agent speeds, animation and
 * sound. Zmena and ZmenaZpet both go through SpustZmenu, which starts one ZmenaRutina per request;
 * the routines share `muzuZmenit` as a gate, so a later one waits until the running one has
 * finished. Speeds are computed from the base values that Inicializace stored, which therefore has
 * to run before the first change.
 */
#include "characters/nav_mesh_zmena_chovani.h"

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace pondhop {

void NavMesh_ZmenaChovani::ChovaniNastaveni::Reflect(pf::Fields<ChovaniNastaveni>& f) {
    f.Add("nemenit", &ChovaniNastaveni::nemenit)
        .Add("aktivni", &ChovaniNastaveni::aktivni)
        .Add("chovani", &ChovaniNastaveni::chovani);
}

void NavMesh_ZmenaChovani::RychlostNastaveni::Reflect(pf::Fields<RychlostNastaveni>& f) {
    f.Add("nemenit", &RychlostNastaveni::nemenit)
        .Add("aktivni", &RychlostNastaveni::aktivni)
        .Add("nasobic", &RychlostNastaveni::nasobic);
}

void NavMesh_ZmenaChovani::CasNastaveni::Reflect(pf::Fields<CasNastaveni>& f) {
    f.Add("aktivni", &CasNastaveni::aktivni).Add("aktivace", &CasNastaveni::aktivace);
}

void NavMesh_ZmenaChovani::VariantyNastaveni::Reflect(pf::Fields<VariantyNastaveni>& f) {
    f.Add("aktivni", &VariantyNastaveni::aktivni)
        .Add("pocet", &VariantyNastaveni::pocet)
        .Add("intParameter", &VariantyNastaveni::intParameter);
}

void NavMesh_ZmenaChovani::AnimatorNastaveni::Reflect(pf::Fields<AnimatorNastaveni>& f) {
    f.Add("aktivni", &AnimatorNastaveni::aktivni)
        .Add("trigger", &AnimatorNastaveni::trigger)
        .Add("varianty", &AnimatorNastaveni::varianty);
}

void NavMesh_ZmenaChovani::AnimaceRychlostNastaveni::Reflect(pf::Fields<AnimaceRychlostNastaveni>& f) {
    f.Add("nemenit", &AnimaceRychlostNastaveni::nemenit)
        .Add("aktivni", &AnimaceRychlostNastaveni::aktivni)
        .Add("nasobic", &AnimaceRychlostNastaveni::nasobic);
}

void NavMesh_ZmenaChovani::AnimaceNastaveni::Reflect(pf::Fields<AnimaceNastaveni>& f) {
    f.Add("animator", &AnimaceNastaveni::animator).Add("rychlost", &AnimaceNastaveni::rychlost);
}

void NavMesh_ZmenaChovani::ZvukNastaveni::Reflect(pf::Fields<ZvukNastaveni>& f) {
    f.Add("aktivni", &ZvukNastaveni::aktivni).Add("zvuk", &ZvukNastaveni::zvuk);
}

void NavMesh_ZmenaChovani::ZmenaNastaveni::Reflect(pf::Fields<ZmenaNastaveni>& f) {
    f.Add("chovani", &ZmenaNastaveni::chovani)
        .Add("rychlost", &ZmenaNastaveni::rychlost)
        .Add("cas", &ZmenaNastaveni::cas)
        .Add("animace", &ZmenaNastaveni::animace)
        .Add("zvuk", &ZmenaNastaveni::zvuk);
}

void NavMesh_ZmenaChovani::KomponentyNastaveni::Reflect(pf::Fields<KomponentyNastaveni>& f) {
    f.Add("postava", &KomponentyNastaveni::postava);
}

// A character set in the scene is kept; an empty reference is filled from this object or its
// parents. If neither gives one, the switch stays alive and its changes end early.
void NavMesh_ZmenaChovani::OnCreate() {
    if (!komponenty.postava) {
        komponenty.postava = GetGameObject().GetComponentInParent<NavMesh_Postava_V2>();
    }
    if (!komponenty.postava) {
        pf::Log("<color=red>" + TypeName() + ": \"" + Name() +
                "\" has no NavMesh_Postava_V2 (komponenty.postava); its changes do nothing</color>");
    }
}

// Call this while the character still moves at its normal speeds: a second call after a change of
// factor 2 would store the doubled speeds as the base. Without a character `init` stays false, so
// the derived switches request nothing.
void NavMesh_ZmenaChovani::Inicializace() {
    NavMesh_Postava_V2* postava = Postava();
    if (!postava) {
        return;
    }
    if (const pf::NavMeshAgent* agent = postava->Agent()) {
        puvodniAgentSpeed = agent->speed;
        puvodniAgentAngularSpeed = agent->angularSpeed;
        puvodniAgentAcceleration = agent->acceleration;
    }
    if (const pf::Animator* animator = postava->VratAnimator()) {
        puvodniAnimatorSpeed = animator->speed;
    }
    init = true;
}

void NavMesh_ZmenaChovani::Zmena() {
    SpustZmenu(true);
}

void NavMesh_ZmenaChovani::ZmenaZpet() {
    SpustZmenu(false);
}

// Requests are neither merged nor cancelled. An `aktivni` request followed at once by a
// `neaktivni` one runs both.
void NavMesh_ZmenaChovani::SpustZmenu(bool naAktivni) {
    StartRoutine(ZmenaRutina(naAktivni));
}

pf::Routine NavMesh_ZmenaChovani::ZmenaRutina(bool naAktivni) {
    co_await pf::WaitUntil{[this] { return zapnuto; }};
    co_await pf::WaitUntil{[this] { return muzuZmenit; }};
    // Closed before the random delay, so a request made during the delay waits for this change to
    // end.
    muzuZmenit = false;
    const ZmenaNastaveni& z = naAktivni ? aktivni : neaktivni;
    if (z.cas.aktivni) {
        // With `aktivace` (1, 3) the change comes 1 to 3 s later. `zapnuto` is not looked at again
        // after this wait.
        co_await pf::WaitSeconds{pf::Random::Range(z.cas.aktivace.x, z.cas.aktivace.y)};
    }
    // Fetched after the waits because the character may be gone by then. The early exit has to
    // reopen the gate, or every later change would wait forever.
    NavMesh_Postava_V2* postava = Postava();
    if (!postava) {
        muzuZmenit = true;
        co_return;
    }
    if (pf::Animator* animator = postava->VratAnimator()) {
        const AnimatorNastaveni& a = z.animace.animator;
        if (a.aktivni) {
            if (a.varianty.aktivni) {
                // Set before the trigger, so the transition it fires can already read the new
                // variant. A `pocet` of 2 draws 0 or 1.
                animator->SetInt(a.varianty.intParameter, pf::Random::Range(0, a.varianty.pocet));
            }
            animator->SetTrigger(a.trigger);
        }
        if (!z.animace.rychlost.nemenit) {
            // Scaled from the stored base, not the current speed, so repeated changes do not
            // multiply: a factor of 1.5 applied twice is still 1.5.
            animator->speed =
                puvodniAnimatorSpeed * (z.animace.rychlost.aktivni ? z.animace.rychlost.nasobic : 1.f);
        }
    }
    if (z.zvuk.aktivni && z.zvuk.zvuk) {
        z.zvuk.zvuk->Proved();
    }
    if (!z.rychlost.nemenit) {
        if (pf::NavMeshAgent* agent = postava->Agent()) {
            // One factor is drawn for all three values, which keeps turning and acceleration in
            // proportion to speed. A base speed of 3 with k = 2 gives 6, and a change with
            // `aktivni` off restores 3.
            const float k =
                z.rychlost.aktivni ? pf::Random::Range(z.rychlost.nasobic.x, z.rychlost.nasobic.y) : 1.f;
            agent->speed = k * puvodniAgentSpeed;
            agent->angularSpeed = k * puvodniAgentAngularSpeed;
            agent->acceleration = k * puvodniAgentAcceleration;
        }
    }
    if (!z.chovani.nemenit) {
        if (z.chovani.aktivni) {
            postava->NastavChovani(z.chovani.chovani.Get());
        } else {
            postava->NastavChovani();
        }
    }
    muzuZmenit = true;
}

}  // namespace pondhop
