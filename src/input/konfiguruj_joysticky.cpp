/*
 * Strips or restores the highlighted look of a list of controls to suit the input scheme.
 * NastavHighlight is the entry point: it saves the originals through UlozHighlight, asks
 * MamZrusitHighlight which look applies, and uses `highlightZrusen` to restore only what was
 * stripped.
 */
#include "input/konfiguruj_joysticky.h"

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/log.h"
#include "ui/panel_manager.h"
#include "vr/vr_nastaveni.h"
#include "vr/vr_system.h"

namespace pondhop {

void KonfigurujJoysticky::OnCreate() {
    ClaimInstance(this);
}

void KonfigurujJoysticky::UlozHighlight() {
    spriteState.clear();
    colorBlock.clear();
    animationTrigger.clear();
    ulozene.clear();
    // The four lists stay parallel because an empty reference is skipped in all of them: A, empty,
    // B is saved as A at 0 and B at 1.
    for (const pf::Ref<pf::Selectable>& selectable : schovaneSelectable) {
        if (!selectable) {
            continue;
        }
        spriteState.push_back(selectable->spriteState);
        colorBlock.push_back(selectable->colors);
        animationTrigger.push_back(selectable->animationTriggers.highlightedTrigger);
        ulozene.push_back(selectable);
    }
    higlightUlozen = true;
}

bool KonfigurujJoysticky::MamZrusitHighlight() const {
    const bool vrScena = VR_System::MamVR() && VR_Nastaveni::instance;
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    // With no settings instance, the highlight is removed outside VR.
    return !vrScena && !(schema && schema->MamTlacitkoveOvladani());
}

void KonfigurujJoysticky::NastavHighlight() {
    // Saved once, before the first overwrite; saving again after a removal would record the
    // stripped look as the original.
    if (!higlightUlozen) {
        UlozHighlight();
    }
    if (MamZrusitHighlight()) {
        for (const pf::Ref<pf::Selectable>& selectable : schovaneSelectable) {
            if (!selectable) {
                continue;
            }
            selectable->spriteState.highlightedSprite = {};
            selectable->colors.highlightedColor = selectable->colors.normalColor;
            selectable->animationTriggers.highlightedTrigger = "Normal";
        }
        highlightZrusen = true;
        pf::Log("KJoys: Vypinam highlight");
        return;
    }
    if (!highlightZrusen) {
        return;
    }
    // Goes by `ulozene`, whose indexes match the saved values; those of `schovaneSelectable` shift
    // after an empty entry.
    for (size_t i = 0; i < ulozene.size(); ++i) {
        if (pf::Selectable* selectable = ulozene[i].Get()) {
            selectable->spriteState = spriteState[i];
            selectable->colors = colorBlock[i];
            selectable->animationTriggers.highlightedTrigger = animationTrigger[i];
        }
    }
    if (PanelManager* panely = PanelManager::instance.Get()) {
        if (PanelManager::Panely* panel = panely->VratSoucasnyPanel()) {
            panely->ZobrazPanel(panel->panel.Get());
        }
    }
    highlightZrusen = false;
    pf::Log("KJoys: Zapinam highlight");
}

void KonfigurujJoysticky::Reflect(pf::Fields<KonfigurujJoysticky>& f) {
    f.Add("dotykoveGUI", &KonfigurujJoysticky::dotykoveGUI)
        .Add("tlacitkoveGUI", &KonfigurujJoysticky::tlacitkoveGUI)
        .Add("schovaneSelectable", &KonfigurujJoysticky::schovaneSelectable);
}

}  // namespace pondhop
