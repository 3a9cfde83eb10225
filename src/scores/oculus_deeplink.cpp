/*
 * Waits for the headset runtime, then switches scene objects according to the deep link that
 * OculusManager obtains. An empty link means that no answer has arrived yet; a launch without a
 * link is reported as "NONE", which ends the waiting as well. Until an answer comes, Cekej puts
 * the entries into their nesplneno state, and the first answer it sees makes Proved judge each
 * entry.
 */
#include "scores/oculus_deeplink.h"

#include "platform/services/xr.h"
#include "scores/oculus_manager.h"

namespace pondhop {

namespace {
constexpr int kKontrol = 5;  // 1 s of real time apart

const std::string& DeepLink() {
    // Static, so the returned reference stays valid after the call when there is no manager.
    static const std::string prazdny;
    const OculusManager* om = OculusManager::instance.Get();
    return om ? om->DeepLinkHodnota() : prazdny;
}
}  // namespace

void OculusDeeplink::Metody::Reflect(pf::Fields<Metody>& f) {
    f.Add("tlacitka", &Metody::tlacitka).Add("metody", &Metody::metody);
}

void OculusDeeplink::ZobrazSchovej::Reflect(pf::Fields<ZobrazSchovej>& f) {
    f.Add("zobraz", &ZobrazSchovej::zobraz)
        .Add("schovej", &ZobrazSchovej::schovej)
        .Add("interaktivuj", &ZobrazSchovej::interaktivuj)
        .Add("deinteraktivuj", &ZobrazSchovej::deinteraktivuj)
        .Add("metody", &ZobrazSchovej::metody);
}

void OculusDeeplink::DeeplinkNastaveni::Reflect(pf::Fields<DeeplinkNastaveni>& f) {
    f.Add("deepLinkMessage", &DeeplinkNastaveni::deepLinkMessage)
        .Add("splneno", &DeeplinkNastaveni::splneno)
        .Add("nesplneno", &DeeplinkNastaveni::nesplneno);
}

void OculusDeeplink::Reflect(pf::Fields<OculusDeeplink>& f) {
    f.Add("deeplink", &OculusDeeplink::deeplink);
}

void OculusDeeplink::Bind(pf::Methods<OculusDeeplink>& m) {
    // Proved is overloaded, so the cast is needed to select the version without parameters.
    m.Add("Proved", static_cast<void (OculusDeeplink::*)()>(&OculusDeeplink::Proved));
}

void OculusDeeplink::OnStart() {
    StartRoutine(Cekej());
}

pf::Routine OculusDeeplink::Cekej() {
    while (!pf::Headset::RuntimeReady()) {
        co_await pf::NextFrame{};
    }
    // Gives the scene a defined state while the answer is pending. An entry that does not match
    // later runs its nesplneno actions a second time through Proved().
    if (DeepLink().empty()) {
        for (const DeeplinkNastaveni& d : deeplink) {
            Proved(d.nesplneno);
        }
    }
    // The checks fall at about 0, 1, 2, 3 and 4 seconds; a link that arrives after the last one is
    // not applied by this routine.
    for (int i = 0; i < kKontrol; ++i) {
        if (!DeepLink().empty()) {
            Proved();
            co_return;
        }
        co_await pf::WaitRealSeconds{1.f};
    }
}

void OculusDeeplink::Proved() {
    const std::string& hodnota = DeepLink();
    for (const DeeplinkNastaveni& d : deeplink) {
        Proved(d.deepLinkMessage == hodnota ? d.splneno : d.nesplneno);
    }
}

// Empty references are skipped. Hiding follows showing and disabling follows enabling, so an
// object named in both lists ends up hidden, and a control in both ends up not interactable.
void OculusDeeplink::Proved(const ZobrazSchovej& zs) {
    for (const auto& o : zs.zobraz) {
        if (pf::GameObject* g = o.Get()) {
            g->SetActive(true);
        }
    }
    for (const auto& o : zs.schovej) {
        if (pf::GameObject* g = o.Get()) {
            g->SetActive(false);
        }
    }
    for (const auto& s : zs.interaktivuj) {
        if (pf::Selectable* c = s.Get()) {
            c->interactable = true;
        }
    }
    for (const auto& s : zs.deinteraktivuj) {
        if (pf::Selectable* c = s.Get()) {
            c->interactable = false;
        }
    }
    // The event and then the button clicks run last, so their handlers find the objects above
    // already switched.
    if (zs.metody.metody.HasEntries()) {
        zs.metody.metody.Invoke();
    }
    for (const auto& b : zs.metody.tlacitka) {
        if (pf::Button* tlacitko = b.Get()) {
            tlacitko->onClick.Invoke();
        }
    }
}

}  // namespace pondhop
