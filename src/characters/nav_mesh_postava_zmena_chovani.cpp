/*
 * Switches a NavMesh_Postava to a second set of behaviour, speed, animation and sound, and back
 * again. At start it records the agent's speeds and resolves what a return goes back to, then in
 * distance mode launches a polling routine. That routine, the trigger callbacks and the two bound
 * methods all end in Proved, which handles both directions and takes its values from the matching
 * half of the settings. The stored speeds must therefore be filled in before the first change,
 * because a return writes them straight back to the agent.
 */
#include "characters/nav_mesh_postava_zmena_chovani.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"

namespace pondhop {

namespace {
constexpr float kCekaniNaCil = 0.3f;  // s between looks for a missing target
}  // namespace

void NavMesh_PostavaZmenaChovani::VzdalenostNastaveni::Reflect(pf::Fields<VzdalenostNastaveni>& f) {
    f.Add("tag", &VzdalenostNastaveni::tag)
        .Add("opakovaniTestu", &VzdalenostNastaveni::opakovaniTestu)
        .Add("porovnani", &VzdalenostNastaveni::porovnani)
        .Add("vzdalenost", &VzdalenostNastaveni::vzdalenost);
}

void NavMesh_PostavaZmenaChovani::TriggerNastaveni::Reflect(pf::Fields<TriggerNastaveni>& f) {
    f.Add("tag", &TriggerNastaveni::tag);
}

void NavMesh_PostavaZmenaChovani::Nastaveni::Reflect(pf::Fields<Nastaveni>& f) {
    f.Add("testovani", &Nastaveni::testovani)
        .Add("vzdalenost", &Nastaveni::vzdalenost)
        .Add("trigger", &Nastaveni::trigger);
}

void NavMesh_PostavaZmenaChovani::ChovaniNastaveni::Reflect(pf::Fields<ChovaniNastaveni>& f) {
    f.Add("nove", &ChovaniNastaveni::nove).Add("zpet", &ChovaniNastaveni::zpet);
}

void NavMesh_PostavaZmenaChovani::ManagerNastaveni::Reflect(pf::Fields<ManagerNastaveni>& f) {
    f.Add("aktivni", &ManagerNastaveni::aktivni)
        .Add("novy", &ManagerNastaveni::novy)
        .Add("zpet", &ManagerNastaveni::zpet);
}

void NavMesh_PostavaZmenaChovani::StavNastaveni::Reflect(pf::Fields<StavNastaveni>& f) {
    f.Add("pocet", &StavNastaveni::pocet).Add("parameter", &StavNastaveni::parameter);
}

void NavMesh_PostavaZmenaChovani::AnimaceNastaveni::Reflect(pf::Fields<AnimaceNastaveni>& f) {
    f.Add("aktivni", &AnimaceNastaveni::aktivni)
        .Add("trigger", &AnimaceNastaveni::trigger)
        .Add("triggerZpet", &AnimaceNastaveni::triggerZpet)
        .Add("stav", &AnimaceNastaveni::stav);
}

void NavMesh_PostavaZmenaChovani::RychlostNastaveni::Reflect(pf::Fields<RychlostNastaveni>& f) {
    f.Add("aktivni", &RychlostNastaveni::aktivni).Add("nasobic", &RychlostNastaveni::nasobic);
}

void NavMesh_PostavaZmenaChovani::ZvukNastaveni::Reflect(pf::Fields<ZvukNastaveni>& f) {
    f.Add("zvuk", &ZvukNastaveni::zvuk).Add("zvukZpet", &ZvukNastaveni::zvukZpet);
}

void NavMesh_PostavaZmenaChovani::KomponentyNastaveni::Reflect(pf::Fields<KomponentyNastaveni>& f) {
    f.Add("postava", &KomponentyNastaveni::postava);
}

void NavMesh_PostavaZmenaChovani::Reflect(pf::Fields<NavMesh_PostavaZmenaChovani>& f) {
    f.Add("popis", &NavMesh_PostavaZmenaChovani::popis)
        .Add("nastaveni", &NavMesh_PostavaZmenaChovani::nastaveni)
        .Add("chovani", &NavMesh_PostavaZmenaChovani::chovani)
        .Add("manager", &NavMesh_PostavaZmenaChovani::manager)
        .Add("animace", &NavMesh_PostavaZmenaChovani::animace)
        .Add("rychlost", &NavMesh_PostavaZmenaChovani::rychlost)
        .Add("zvuk", &NavMesh_PostavaZmenaChovani::zvuk)
        .Add("komponenty", &NavMesh_PostavaZmenaChovani::komponenty);
}

// With Testovani::Externe neither the routine nor the trigger callbacks act, so a switch then
// happens through a call to one of these two.
void NavMesh_PostavaZmenaChovani::Bind(pf::Methods<NavMesh_PostavaZmenaChovani>& m) {
    m.Add("Zmena", &NavMesh_PostavaZmenaChovani::Zmena)
        .Add("ZmenaZpet", &NavMesh_PostavaZmenaChovani::ZmenaZpet);
}

// A reference set in the settings wins; the search of this object and its parents runs for an
// empty one. Finding nothing is tolerated, as OnStart and Proved both return early without a
// creature.
void NavMesh_PostavaZmenaChovani::OnCreate() {
    if (!komponenty.postava) {
        komponenty.postava = GetGameObject().GetComponentInParent<NavMesh_Postava>();
    }
    if (!komponenty.postava) {
        pf::Log("<color=red>NavMesh_PostavaZmenaChovani: \"" + Name() +
                "\" has no NavMesh_Postava (komponenty.postava); its changes do nothing</color>");
    }
}

void NavMesh_PostavaZmenaChovani::OnStart() {
    tr = &GetTransform();
    NavMesh_Postava* postava = komponenty.postava.Get();
    if (!postava) {
        return;
    }
    // Changes multiply these stored values rather than the agent's current ones, so repeated
    // changes do not compound: from 3.5, two changes by a factor of 2 give 7 both times, not 14.
    if (const pf::NavMeshAgent* agent = postava->Agent()) {
        puvodniSpeed = agent->speed;
        puvodniAngularSpeed = agent->angularSpeed;
    }
    // Defaultni is turned into a concrete type here, while the creature still has its starting
    // manager. Resolved during the return, it would follow whichever manager the creature has by
    // then. Without a manager it stays Defaultni and is resolved at the return after all.
    if (chovani.nove != TypChovaniZmena::Vypnuto && chovani.zpet == TypChovaniZmena::Defaultni &&
        postava->Manager()) {
        chovani.zpet = ChovaniKonverze(postava->Manager()->typChovani);
    }
    // Taken now because after a change Manager() may already give the new one.
    if (manager.aktivni && !manager.zpet) {
        manager.zpet = postava->Manager();
    }
    if (nastaveni.testovani == Testovani::Vzdalenost) {
        pf::GameObject* o = pf::FindWithTag(nastaveni.vzdalenost.tag);
        objektZmeny = o ? &o->GetTransform() : nullptr;
        // The threshold is drawn once and kept, so change and return share the same distance. A
        // target not found above is no obstacle; Mereni keeps looking for it.
        vzdalenostVysledek =
            pf::Random::Range(nastaveni.vzdalenost.vzdalenost.x, nastaveni.vzdalenost.vzdalenost.y);
        StartRoutine(Mereni());
    }
}

// Unlike Mereni, the trigger path remembers no state: each matching entry applies the change
// again, drawing new speed factors.
void NavMesh_PostavaZmenaChovani::OnTriggerEnter(pf::Collider& other) {
    if (nastaveni.testovani == Testovani::Trigger && other.CompareTag(nastaveni.trigger.tag)) {
        Zmena();
    }
}

void NavMesh_PostavaZmenaChovani::OnTriggerExit(pf::Collider& other) {
    if (nastaveni.testovani == Testovani::Trigger && other.CompareTag(nastaveni.trigger.tag)) {
        ZmenaZpet();
    }
}

TypChovani NavMesh_PostavaZmenaChovani::ChovaniKonverze(TypChovaniZmena typ) const {
    switch (typ) {
        case TypChovaniZmena::Trasa:
            return TypChovani::Trasa;
        case TypChovaniZmena::NahodneChozeni:
            return TypChovani::NahodneChozeni;
        // Reached by Defaultni, which takes the type of the creature's current manager, or Trasa
        // when there is no creature or manager.
        default: {
            const NavMesh_Postava* postava = komponenty.postava.Get();
            const NavMesh_Manager* m = postava ? postava->Manager() : nullptr;
            return m ? m->typChovani : TypChovani::Trasa;
        }
    }
}

// Every type other than NahodneChozeni becomes Trasa, so the result is never Vypnuto or Defaultni.
TypChovaniZmena NavMesh_PostavaZmenaChovani::ChovaniKonverze(TypChovani typ) {
    return typ == TypChovani::NahodneChozeni ? TypChovaniZmena::NahodneChozeni : TypChovaniZmena::Trasa;
}

void NavMesh_PostavaZmenaChovani::Zmena() {
    Proved(true);
}

void NavMesh_PostavaZmenaChovani::ZmenaZpet() {
    Proved(false);
}

void NavMesh_PostavaZmenaChovani::Proved(bool zmena) {
    NavMesh_Postava* postava = komponenty.postava.Get();
    if (!postava) {
        return;
    }
    const std::string& trigger = zmena ? animace.trigger : animace.triggerZpet;
    if (pf::Animator* animator = postava->VratAnimator();
        animator && animace.aktivni && trigger != kVypnuto) {
        // The variant goes in before the trigger is set, so that the transition it starts already
        // sees the new value.
        if (animace.stav.pocet > 1) {
            animator->SetFloat(animace.stav.parameter,
                               static_cast<float>(pf::Random::Range(0, animace.stav.pocet)));
        }
        animator->SetTrigger(trigger);
    }
    if (const pf::Ref<Zvuk>& z = zmena ? zvuk.zvuk : zvuk.zvukZpet) {
        z->Proved();
    }
    if (pf::NavMeshAgent* agent = postava->Agent()) {
        if (zmena && rychlost.aktivni) {
            // Two separate draws, so walking and turning scale differently: factors 2.0 and 1.9
            // turn speeds of 3.5 and 120 into 7 and 228.
            const float k1 = pf::Random::Range(rychlost.nasobic.x, rychlost.nasobic.y);
            const float k2 = pf::Random::Range(rychlost.nasobic.x, rychlost.nasobic.y);
            agent->speed = k1 * puvodniSpeed;
            agent->angularSpeed = k2 * puvodniAngularSpeed;
        } else {
            // Also taken by a change with rychlost.aktivni off, so such a change still resets the
            // agent to its starting speeds.
            agent->speed = puvodniSpeed;
            agent->angularSpeed = puvodniAngularSpeed;
        }
    }
    const TypChovaniZmena typ = zmena ? chovani.nove : chovani.zpet;
    NavMesh_Manager* m = zmena ? manager.novy.Get() : manager.zpet.Get();
    if (typ != TypChovaniZmena::Vypnuto) {
        if (manager.aktivni) {
            // The type is converted before the manager is replaced, so Defaultni here means the
            // type of the outgoing manager, not of m.
            postava->NastavChovani(ChovaniKonverze(typ), m);
        } else {
            postava->NastavChovani(ChovaniKonverze(typ));
        }
    } else if (manager.aktivni) {
        postava->NastavChovani(m);
    }
}

// Acts on crossings of the threshold, not on every test. With a threshold of 7 and a less-than
// comparison, distances of 9, 6.5, 5 and 7.5 give nothing, Zmena, nothing and ZmenaZpet;
// vzdalenostBlizko holds the side last seen.
pf::Routine NavMesh_PostavaZmenaChovani::Mereni() {
    vzdalenostBlizko = false;
    while (true) {
        const NavMesh_Postava* postava = komponenty.postava.Get();
        if (!postava || postava->PohybUkoncen()) {
            co_return;
        }
        // Besides pacing the tests, this wait suspends the routine on every pass; without it the
        // loop would never give control back while a target exists.
        co_await pf::WaitSeconds{nastaveni.vzdalenost.opakovaniTestu};
        // The pause follows a successful search too, so the condition checks the reference once
        // more before its position is read.
        while (!objektZmeny) {
            pf::GameObject* nalezeny = pf::FindWithTag(nastaveni.vzdalenost.tag);
            objektZmeny = nalezeny ? &nalezeny->GetTransform() : nullptr;
            co_await pf::WaitSeconds{kCekaniNaCil};
        }
        const float d = pf::Vector3::Distance(GetTransform().Position(), objektZmeny->Position());
        const bool plati = PlatiVzdalenost(nastaveni.vzdalenost.porovnani, d, vzdalenostVysledek);
        if (plati && !vzdalenostBlizko) {
            vzdalenostBlizko = true;
            Zmena();
        } else if (!plati && vzdalenostBlizko) {
            vzdalenostBlizko = false;
            ZmenaZpet();
        }
    }
}

}  // namespace pondhop
