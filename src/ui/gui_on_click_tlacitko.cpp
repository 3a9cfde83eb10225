/*
 * Watches a key and an input button once per frame while the component is enabled and runs the
 * click action of the linked button on a press. OnEnable starts the watching routine and OnDisable
 * stops it, both through the handle hlidac. The setting aktivni is read only on enabling.
 */
#include "ui/gui_on_click_tlacitko.h"

#include "platform/core/type_registry.h"
#include "platform/input/input.h"

namespace pondhop {

void GUIOnClickTlacitko::VolaniKlavesou::Reflect(pf::Fields<VolaniKlavesou>& f) {
    f.Add("aktivni", &VolaniKlavesou::aktivni)
        .Add("klavesa", &VolaniKlavesou::klavesa)
        .Add("klavesaJmeno", &VolaniKlavesou::klavesaJmeno)
        .Add("tlacitko", &VolaniKlavesou::tlacitko);
}

void GUIOnClickTlacitko::Reflect(pf::Fields<GUIOnClickTlacitko>& f) {
    f.Add("volaniKlavesou", &GUIOnClickTlacitko::volaniKlavesou)
        .Replaced("volejKlavesou", "volaniKlavesou.aktivni")
        .Replaced("klavesaZavolani", "volaniKlavesou.klavesa")
        .Replaced("klavesaZavolaniJmeno", "volaniKlavesou.klavesaJmeno")
        .Replaced("tlacitko", "volaniKlavesou.tlacitko");
}

void GUIOnClickTlacitko::OnEnable() {
    if (volaniKlavesou.aktivni) {
        // Ends a watcher still held, so one press cannot run the action twice.
        StopRoutine(hlidac);
        hlidac = StartRoutine(Hlidej());
    }
}

void GUIOnClickTlacitko::OnDisable() {
    StopRoutine(hlidac);
}

void GUIOnClickTlacitko::Proved(pf::Button* button) {
    if (button) {
        button->onClick.Invoke();
    }
}

pf::Routine GUIOnClickTlacitko::Hlidej() {
    co_await pf::WaitRealSeconds{0.5f};
    while (true) {
        const bool klavesa = volaniKlavesou.klavesa && pf::Input::GetKeyDown(*volaniKlavesou.klavesa);
        const bool tlacitko =
            !volaniKlavesou.klavesaJmeno.empty() && pf::Input::GetButtonDown(volaniKlavesou.klavesaJmeno);
        // Key and button going down in the same frame give one click.
        if (klavesa || tlacitko) {
            Proved(volaniKlavesou.tlacitko.Get());
        }
        // Without this wait the loop would never give control back.
        co_await pf::NextFrame{};
    }
}

}  // namespace pondhop
