/*
 * Carries an agent over off-mesh links, with the settings grouped by kind of move. `OnStart`
 * settles which agent to use, saves the configured arc and starts `Prechody`, which sleeps until
 * the agent is on a link, performs the chosen move, completes the link and waits again. The arc
 * goes through `ObloukSNavratem`, which also undoes the values an override has put into
 * `parabola`.
 */
#include "characters/nav_mesh_off_mesh_link_v2.h"

#include "platform/core/log.h"

namespace pondhop {

void NavMesh_OffMeshLinkOverride_V2::ParabolaNastaveni::Reflect(pf::Fields<ParabolaNastaveni>& f) {
    f.Add("vyska", &ParabolaNastaveni::vyska).Add("trvani", &ParabolaNastaveni::trvani);
}

void NavMesh_OffMeshLinkOverride_V2::Reflect(pf::Fields<NavMesh_OffMeshLinkOverride_V2>& f) {
    f.Add("parabola", &NavMesh_OffMeshLinkOverride_V2::parabola);
}

void NavMesh_OffMeshLink_V2::LinearniNastaveni::Reflect(pf::Fields<LinearniNastaveni>& f) {
    f.Add("rychlost", &LinearniNastaveni::rychlost);
}

void NavMesh_OffMeshLink_V2::ParabolaNastaveni::Reflect(pf::Fields<ParabolaNastaveni>& f) {
    f.Add("vyska", &ParabolaNastaveni::vyska).Add("trvani", &ParabolaNastaveni::trvani);
}

void NavMesh_OffMeshLink_V2::KrivkaNastaveni::Reflect(pf::Fields<KrivkaNastaveni>& f) {
    f.Add("prubeh", &KrivkaNastaveni::prubeh).Add("trvani", &KrivkaNastaveni::trvani);
}

void NavMesh_OffMeshLink_V2::AnimaceNastaveni::Reflect(pf::Fields<AnimaceNastaveni>& f) {
    f.Add("aktivni", &AnimaceNastaveni::aktivni)
        .Add("trigger", &AnimaceNastaveni::trigger)
        .Add("animator", &AnimaceNastaveni::animator);
}

void NavMesh_OffMeshLink_V2::KomponentyNastaveni::Reflect(pf::Fields<KomponentyNastaveni>& f) {
    f.Add("navMeshAgent", &KomponentyNastaveni::navMeshAgent);
}

void NavMesh_OffMeshLink_V2::Reflect(pf::Fields<NavMesh_OffMeshLink_V2>& f) {
    f.Add("typPrechodu", &NavMesh_OffMeshLink_V2::typPrechodu)
        .Add("linearni", &NavMesh_OffMeshLink_V2::linearni)
        .Add("parabola", &NavMesh_OffMeshLink_V2::parabola)
        .Add("krivka", &NavMesh_OffMeshLink_V2::krivka)
        .Add("animace", &NavMesh_OffMeshLink_V2::animace)
        .Add("komponenty", &NavMesh_OffMeshLink_V2::komponenty);
}

void NavMesh_OffMeshLink_V2::OnStart() {
    if (!komponenty.navMeshAgent) {
        komponenty.navMeshAgent = GetComponent<pf::NavMeshAgent>();
    }
    // A missing agent is logged and ends the set-up here, since `Prechody` uses the reference
    // unchecked when it starts.
    if (!komponenty.navMeshAgent) {
        pf::Log("<color=red>NavMesh_OffMeshLink_V2: \"" + Name() +
                "\" has no NavMeshAgent (komponenty.navMeshAgent); no link is crossed</color>");
        return;
    }
    trAgent = &komponenty.navMeshAgent->GetTransform();
    // These copies are what every arc crossing returns to, so a change made to `parabola` later
    // lasts only until the next arc has finished.
    puvodniParabolaVyska = parabola.vyska;
    puvodniParabolaDelkaTrvani = parabola.trvani;
    StartRoutine(Prechody());
}

pf::Routine NavMesh_OffMeshLink_V2::Prechody() {
    // The agent must not traverse links by itself, or it would compete with the moves below for
    // the same transform.
    komponenty.navMeshAgent->autoTraverseOffMeshLink = false;
    while (true) {
        // The condition also covers a lost agent: it then stays false and the routine keeps
        // waiting, which is why the reference can be dereferenced right after.
        co_await pf::WaitUntil{[this] {
            const pf::NavMeshAgent* agent = komponenty.navMeshAgent.Get();
            return agent && agent->IsOnOffMeshLink();
        }};
        pf::NavMeshAgent& agent = *komponenty.navMeshAgent;
        const pf::OffMeshLinkData link = agent.CurrentOffMeshLinkData();
        // A link without an object of its own, or whose object lacks the override component, gives
        // null and keeps the configured arc. The pointer is read only before the move starts, not
        // after a wait.
        const NavMesh_OffMeshLinkOverride_V2* prepis =
            link.link ? link.link->GetComponent<NavMesh_OffMeshLinkOverride_V2>() : nullptr;
        if (animace.aktivni && animace.animator) {
            animace.animator->SetTrigger(animace.trigger);
        }
        const pf::Vector3 konec = presun::KonecLinku(agent);
        switch (typPrechodu) {
            case MetodaPresunu::Krivka:
                // The height argument is 0 here and the curve is passed instead; the parabola does
                // the reverse, with a height and a null curve.
                co_await StartRoutine(presun::Oblouk(trAgent, konec, 0.f, &krivka.prubeh, krivka.trvani));
                break;
            case MetodaPresunu::Parabola:
                // The override is copied into the shared `parabola` fields because
                // `ObloukSNavratem` takes its height and duration from there, not from an
                // argument.
                if (prepis) {
                    parabola.vyska = prepis->parabola.vyska;
                    parabola.trvani = prepis->parabola.trvani;
                }
                co_await StartRoutine(ObloukSNavratem(konec));
                break;
            case MetodaPresunu::Linearni:
                co_await StartRoutine(
                    presun::Primo(trAgent, konec, komponenty.navMeshAgent, linearni.rychlost));
                break;
            // No move is played; control goes straight on to completing the link.
            case MetodaPresunu::Teleport:
                break;
        }
        // The agent may have disappeared during the awaited move, so it is looked up afresh and
        // the completion is skipped if it is gone.
        if (pf::NavMeshAgent* a = komponenty.navMeshAgent.Get()) {
            a->CompleteOffMeshLink();
        }
    }
}

// `konec` is taken by value, so the routine keeps its own copy while it is suspended. The reset
// comes after the wait and runs for every arc, overridden or not; without an override it normally
// writes back equal values.
pf::Routine NavMesh_OffMeshLink_V2::ObloukSNavratem(pf::Vector3 konec) {
    co_await StartRoutine(presun::Oblouk(trAgent, konec, parabola.vyska, nullptr, parabola.trvani));
    // An override lasts one crossing.
    parabola.vyska = puvodniParabolaVyska;
    parabola.trvani = puvodniParabolaDelkaTrvani;
}

}  // namespace pondhop
