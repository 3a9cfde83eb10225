/*
 * Pushes the frog back from a bound with a single coroutine. OnTriggerEnter starts Odstrceni,
 * which waits, switches the controller off and moves the capsule directly; OnTriggerExit only sets
 * `triggerOpusten`, which the coroutine reads after each push to choose between returning control
 * and pushing again.
 */
#include "frog/platform_scena_omezeni.h"

#include "core/engine.h"
#include "frog/platform_manager.h"
#include "frog/platform_ovladani.h"
#include "platform/core/time.h"

namespace pondhop {

namespace {
// A dead frog or an ended level keeps the frog where it is and inactive.
bool HraPokracuje() {
    // A missing manager or engine does not count as an end, so control can still come back without
    // them.
    const PlatformManager* pm = PlatformManager::instance.Get();
    const Engine* engine = Engine::instance.Get();
    return !(pm && pm->SmrtProbehla()) && !(engine && engine->KonecHry());
}
}  // namespace

void PlatformScenaOmezeni::Reflect(pf::Fields<PlatformScenaOmezeni>& f) {
    f.Add("odstrceniCekani", &PlatformScenaOmezeni::odstrceniCekani)
        .Add("odstrceniSila", &PlatformScenaOmezeni::odstrceniSila)
        .Add("odstrceniCas", &PlatformScenaOmezeni::odstrceniCas);
}

void PlatformScenaOmezeni::OnTriggerEnter(pf::Collider& other) {
    const PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    // The controller stays active during the first wait, so the Running check is what stops a
    // second entry from starting another push.
    if (!other.CompareTag("Player") || !zabka || !zabka->Aktivni() || odstrceni.Running()) {
        return;
    }
    odstrceni = StartRoutine(Odstrceni());
}

void PlatformScenaOmezeni::OnTriggerExit(pf::Collider& other) {
    if (other.CompareTag("Player")) {
        triggerOpusten = true;
    }
}

pf::Routine PlatformScenaOmezeni::Odstrceni() {
    while (true) {
        triggerOpusten = false;
        co_await pf::WaitSeconds{odstrceniCekani};
        pf::Ref<PlatformOvladani> zabka = PlatformOvladani::instance;
        if (!zabka) {
            co_return;
        }
        zabka->SetAktivni(false);
        co_await pf::EndOfFrame{};
        if (!zabka) {
            co_return;
        }
        zabka->horizontalni.vstup.overrideVstup = {true, 0.f};
        zabka->SetVystup(pf::Vector3::Zero);
        float uplynulo = 0.f;
        while (true) {
            const float dt = pf::Time::DeltaTime();
            uplynulo += dt;
            // The time is tested before the move: with 0.15 s frames and the defaults, 0.15 and
            // 0.30 each move 0.6 m, then 0.45 ends the push after 1.2 m.
            if (uplynulo >= odstrceniCas) {
                break;
            }
            if (pf::CharacterController* kapsle = zabka->komponenty.controller.Get()) {
                kapsle->Move(pf::Vector3{odstrceniSila, 0.f, 0.f} * dt);
            }
            co_await pf::NextFrame{};
            if (!zabka) {
                co_return;
            }
        }
        // Released before the checks below so that the zeroed input ends with the push on either
        // path.
        zabka->horizontalni.vstup.overrideVstup.aktivni = false;
        if (!HraPokracuje()) {
            co_return;
        }
        if (triggerOpusten) {
            zabka->SetAktivni(true);
            co_return;
        }
    }
}

}  // namespace pondhop
