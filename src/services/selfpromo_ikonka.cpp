/*
 * Runs one promotion icon: OnCreate and OnStart adjust how its button reacts to the input method,
 * and OtevriWeb handles the click using the address and title stored in the icon. Both values must
 * be filled in before a click, because they are used as they stand.
 */
#include "services/selfpromo_ikonka.h"

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/log.h"
#include "services/analytics_manager.h"
#include "vr/vr_selectable_nastaveni.h"

namespace pondhop {

void SelfPromoIkonka::Reflect(pf::Fields<SelfPromoIkonka>& f) {
    f.Add("webAdresa", &SelfPromoIkonka::webAdresa)
        .Add("ikonka", &SelfPromoIkonka::ikonka)
        .Add("ikonkaVR", &SelfPromoIkonka::ikonkaVR)
        .Add("text", &SelfPromoIkonka::text)
        .Add("tlacitko", &SelfPromoIkonka::tlacitko);
}

void SelfPromoIkonka::Bind(pf::Methods<SelfPromoIkonka>& m) {
    m.Add("OtevriWeb", &SelfPromoIkonka::OtevriWeb);
}

void SelfPromoIkonka::OnCreate() {
    if (VR_SelectableNastaveni* vr = GetGameObject().GetComponentInChildren<VR_SelectableNastaveni>(true)) {
        vr->bezTlacitek.vynut = true;
    } else {
        pf::Log("<color=red>SPIkonka: Nemam VR_Selectable!</color>");
    }
}

// A missing settings instance counts as no button control, so the highlight is removed then too.
// Sprite, colour and animation trigger are all neutralised, whichever of them the button uses.
void SelfPromoIkonka::OnStart() {
    pf::Button* b = tlacitko.Get();
    const KonfigurujJoystickyNastaveni* ovladani = KonfigurujJoystickyNastaveni::instance.Get();
    if (!b || (ovladani && ovladani->MamTlacitkoveOvladani())) {
        return;
    }
    // Without button control nothing is selected, so a highlight would only linger under the pointer.
    b->spriteState.highlightedSprite = {};
    b->colors.highlightedColor = b->colors.normalColor;
    b->animationTriggers.highlightedTrigger = "Normal";
}

// The page opens whether or not an AnalyticsManager exists; only the event is skipped without one.
void SelfPromoIkonka::OtevriWeb() {
    pf::Web::OpenUrl(webAdresa);
    if (AnalyticsManager* analytika = AnalyticsManager::instance.Get()) {
        analytika->Udalost("Selfpromo", "Kliknuto", nazev);
    }
    pf::Log("SelfPromo: Oteviram " + webAdresa);
}

}  // namespace pondhop
