/*
 * Carries an agent over off-mesh links with a move chosen by `typPrechodu`. `OnStart` finds the
 * agent, remembers the configured arc and starts `Prechody`, an endless routine that looks once
 * per frame whether the agent stands on a link. On a link it plays the move to its end and then
 * reports the link as completed.
 */
#include "characters/nav_mesh_off_mesh_link.h"

#include "platform/core/log.h"

namespace pondhop {

void NavMesh_OffMeshLinkOverride::Reflect(pf::Fields<NavMesh_OffMeshLinkOverride>& f) {
    f.Add("novaParabolaVyska", &NavMesh_OffMeshLinkOverride::novaParabolaVyska)
        .Add("novaParabolaDelkaTrvani", &NavMesh_OffMeshLinkOverride::novaParabolaDelkaTrvani);
}

void NavMesh_OffMeshLink::Reflect(pf::Fields<NavMesh_OffMeshLink>& f) {
    f.Add("typPrechodu", &NavMesh_OffMeshLink::typPrechodu)
        .Add("normalniRychlostNasobic", &NavMesh_OffMeshLink::normalniRychlostNasobic)
        .Add("parabolaVyska", &NavMesh_OffMeshLink::parabolaVyska)
        .Add("parabolaDelkaTrvani", &NavMesh_OffMeshLink::parabolaDelkaTrvani)
        .Add("krivka", &NavMesh_OffMeshLink::krivka)
        .Add("krivkaDelkaTrvani", &NavMesh_OffMeshLink::krivkaDelkaTrvani)
        .Add("animace", &NavMesh_OffMeshLink::animace)
        .Add("animaceTrigger", &NavMesh_OffMeshLink::animaceTrigger)
        .Add("navMeshAgent", &NavMesh_OffMeshLink::navMeshAgent)
        .Add("animator", &NavMesh_OffMeshLink::animator);
}

void NavMesh_OffMeshLink::OnStart() {
    if (!navMeshAgent) {
        navMeshAgent = GetComponent<pf::NavMeshAgent>();
    }
    // Without an agent the routine is never started, so `Prechody` may dereference the reference
    // on its first line.
    if (!navMeshAgent) {
        pf::Log("<color=red>NavMesh_OffMeshLink: \"" + Name() +
                "\" has no NavMeshAgent; no link is crossed</color>");
        return;
    }
    trAgent = &navMeshAgent->GetTransform();
    // The configured arc is saved before the routine starts, because a crossing with an override
    // writes over these fields.
    puvodniParabolaVyska = parabolaVyska;
    puvodniParabolaDelkaTrvani = parabolaDelkaTrvani;
    StartRoutine(Prechody());
}

pf::Routine NavMesh_OffMeshLink::Prechody() {
    // Automatic traversal is turned off so that the agent does not cross the link itself while
    // this routine moves its transform.
    navMeshAgent->autoTraverseOffMeshLink = false;
    while (true) {
        pf::NavMeshAgent* agent = navMeshAgent.Get();
        if (agent && agent->IsOnOffMeshLink()) {
            const pf::OffMeshLinkData link = agent->CurrentOffMeshLinkData();
            const NavMesh_OffMeshLinkOverride* prepis =
                link.link ? link.link->GetComponent<NavMesh_OffMeshLinkOverride>() : nullptr;
            if (animace && animator) {
                animator->SetTrigger(animaceTrigger);
            }
            // The end point is read before the move begins and stays fixed for the whole crossing.
            const pf::Vector3 konec = presun::KonecLinku(*agent);
            switch (typPrechodu) {
                case OffMeshLinkMoveMethod::Krivka:
                    co_await StartRoutine(presun::Oblouk(trAgent, konec, 0.f, &krivka, krivkaDelkaTrvani));
                    break;
                case OffMeshLinkMoveMethod::Parabola:
                    // With 2 m and 0.5 s set here and an override of 1 m and 0.7 s, this crossing
                    // uses the latter pair; the lines after the wait bring back 2 m and 0.5 s for
                    // the next link.
                    if (prepis) {
                        parabolaVyska = prepis->novaParabolaVyska;
                        parabolaDelkaTrvani = prepis->novaParabolaDelkaTrvani;
                    }
                    co_await StartRoutine(
                        presun::Oblouk(trAgent, konec, parabolaVyska, nullptr, parabolaDelkaTrvani));
                    parabolaVyska = puvodniParabolaVyska;
                    parabolaDelkaTrvani = puvodniParabolaDelkaTrvani;
                    break;
                case OffMeshLinkMoveMethod::NormalniRychlost:
                    co_await StartRoutine(
                        presun::Primo(trAgent, konec, navMeshAgent, normalniRychlostNasobic));
                    break;
                case OffMeshLinkMoveMethod::Teleport:
                    break;
            }
            // The move may have taken many frames, so the reference is resolved again instead of
            // reusing `agent`, which could be gone by now.
            if (pf::NavMeshAgent* a = navMeshAgent.Get()) {
                a->CompleteOffMeshLink();
            }
        }
        // This wait is outside the `if` on purpose: with no link underfoot it is the only point
        // where the endless loop gives up control.
        co_await pf::NextFrame{};
    }
}

}  // namespace pondhop
