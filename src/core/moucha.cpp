#include "core/moucha.h"

#include "core/engine.h"
#include "frog/platform_ovladani.h"

namespace pondhop {

namespace {
constexpr float kOdstraneni = 2.f;  // seconds of game time before the caught fly is removed
}

void Moucha::OnTriggerEnter(pf::Collider& other) {
    PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    if (sebrano || !other.CompareTag("Player") || !zabka || !zabka->Aktivni()) {
        return;
    }
    sebrano = true;
    if (Engine* engine = Engine::instance.Get()) {
        engine->SetPocetMuch(engine->PocetMuch() - 1);
    }
    pf::Destroy(&GetGameObject(), kOdstraneni);
}

void Moucha::Reflect(pf::Fields<Moucha>& f) { f.Add("sebrano", &Moucha::sebrano); }

}  // namespace pondhop
