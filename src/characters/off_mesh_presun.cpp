/*
 * Moves an object over an off-mesh link frame by frame, either along an arc timed by duration or
 * straight at the agent's speed.
 */
#include "characters/off_mesh_presun.h"

#include "platform/core/time.h"

namespace pondhop::presun {

pf::Vector3 KonecLinku(const pf::NavMeshAgent& agent) {
    return agent.CurrentOffMeshLinkData().endPos + pf::Vector3::Up * agent.baseOffset;
}

// `krivka` is a plain pointer read on each frame, so the curve must outlive the routine. With
// `trvani` 0.4 and frames of 0.1 s, positions are written at t = 0, 0.25, 0.5 and 0.75.
pf::Routine Oblouk(pf::Ref<pf::Transform> tr, pf::Vector3 konec, float vyska, const pf::Curve* krivka,
                   float trvani) {
    if (!tr) {
        co_return;
    }
    const pf::Vector3 start = tr->Position();
    float t = 0.f;
    do {
        if (!tr) {
            co_return;
        }
        const float zdvih = krivka ? krivka->Evaluate(t) : VyskaParaboly(vyska, t);
        tr->SetPosition(start + (konec - start) * t + pf::Vector3::Up * zdvih);
        t = trvani > 0.f ? t + pf::Time::DeltaTime() / trvani : 1.f;
        co_await pf::NextFrame{};
    } while (t < 1.f);
    co_await pf::NextFrame{};
}

pf::Routine Primo(pf::Ref<pf::Transform> tr, pf::Vector3 konec, pf::Ref<pf::NavMeshAgent> agent,
                  float nasobic) {
    // MoveTowards does not overshoot, so the last step lands on `konec` and the equality ends the
    // loop.
    while (tr && agent && !(tr->Position() == konec)) {
        tr->SetPosition(
            pf::Vector3::MoveTowards(tr->Position(), konec, agent->speed * pf::Time::DeltaTime() * nasobic));
        co_await pf::NextFrame{};
    }
}

}  // namespace pondhop::presun
