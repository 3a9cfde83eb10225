/*
 * Runs the quit confirmation and the ways out of the game. Creation wires the immediate-quit
 * buttons, start hides and styles the dialog, and a routine that lives while the component is
 * enabled polls the back key and passes it to Vypinani. The active state of the dialog object is
 * the only record of whether the confirmation is open, so the same call opens or closes it. Every
 * quit ends in Quit.
 */
#include "ui/vypnuti_manager.h"

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/ui/ui_events.h"
#include "ui/panel_manager.h"
#include "vr/vr_kontroler.h"
#include "vr/vr_system.h"

namespace pondhop {

void VypnutiManager::Reflect(pf::Fields<VypnutiManager>& f) {
    f.Add("velikostFontConfirm", &VypnutiManager::velikostFontConfirm)
        .Add("velikostFontTlacitka", &VypnutiManager::velikostFontTlacitka)
        .Add("font", &VypnutiManager::font)
        .Add("fontBarva", &VypnutiManager::fontBarva)
        .Add("dialog", &VypnutiManager::dialog)
        .Add("buttonZrusit", &VypnutiManager::buttonZrusit)
        .Add("buttonky", &VypnutiManager::buttonky)
        .Add("texty", &VypnutiManager::texty)
        .Add("vypnutiOkamzite", &VypnutiManager::vypnutiOkamzite);
}

void VypnutiManager::Bind(pf::Methods<VypnutiManager>& m) {
    m.Add("Vypinani", &VypnutiManager::VypinaniBound)
        .Add("ProvedVypnuti", &VypnutiManager::ProvedVypnuti)
        .Add("ZrusVypnuti", &VypnutiManager::ZrusVypnuti)
        .Add("Vypnuti", &VypnutiManager::Vypnuti)
        .Add("Quit", &VypnutiManager::Quit);
}

void VypnutiManager::OnCreate() {
    const bool daydream = VR_System::MamDaydreamVR();
    // The listeners capture this handle and resolve it at click time instead of holding a raw
    // `this`, so a click does nothing once the handle no longer resolves.
    const pf::Ref<VypnutiManager> ja(this);
    for (const pf::Ref<pf::Button>& tlacitko : vypnutiOkamzite) {
        if (!tlacitko) {
            continue;
        }
        if (daydream) {
            tlacitko->GetGameObject().SetActive(false);
        }
        // A button with its own action in the scene keeps only that.
        if (!tlacitko->onClick.HasEntries()) {
            tlacitko->onClick.AddListener([ja] {
                if (VypnutiManager* m = ja.Get()) {
                    m->ProvedVypnuti();
                }
            });
        }
    }
}

void VypnutiManager::OnStart() {
    if (dialog) {
        dialog->SetActive(false);
    }
    // Only the first three entries are styled, and a shorter list or an empty entry is accepted.
    // Index 0 takes the question's size, the others the label size.
    for (size_t i = 0; i < texty.size() && i < 3; ++i) {
        pf::Text* text = texty[i].Get();
        if (!text) {
            continue;
        }
        if (font) {
            text->SetFont(font);
        }
        text->color = fontBarva;
        text->fontSize = i == 0 ? velikostFontConfirm : velikostFontTlacitka;
    }
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    // With touch control outside VR, the highlighted state is made to look like the normal one: no
    // sprite of its own and the same colour.
    if (schema && schema->MamDotykoveOvladani() && !VR_System::MamVR()) {
        for (const pf::Ref<pf::Selectable>& s : buttonky) {
            if (s) {
                s->spriteState.highlightedSprite = {};
                s->colors.highlightedColor = s->colors.normalColor;
            }
        }
    }
}

void VypnutiManager::OnEnable() {
    if (!VR_System::MamDaydreamVR() && !VR_System::MamMobilniVR()) {
        // Stopping the old routine first keeps a single watcher. Two of them would both see one
        // press, and the second would close the dialog the first had just opened.
        StopRoutine(hlidac);
        hlidac = StartRoutine(HlidejZpet());
    }
}

void VypnutiManager::OnDisable() {
    StopRoutine(hlidac);
}

// Four frames pass first, so the back press that led into the menu does not
// open the confirmation.
pf::Routine VypnutiManager::HlidejZpet() {
    for (int i = 0; i < 4; ++i) {
        co_await pf::EndOfFrame{};
    }
    while (true) {
        // The wait gives one poll per frame. Without it this endless loop would never hand control
        // back.
        co_await pf::NextFrame{};
        bool zpet = false;
        if (VR_System::MamVR()) {
            const VR_Kontroler* kontroler = VR_Kontroler::instance.Get();
            zpet = kontroler && kontroler->StisknutiVRTlacitkaZpet();
        } else {
            zpet = pf::Input::GetButtonDown("Cancel");
        }
        if (zpet) {
            Vypinani(true);
        }
    }
}

void VypnutiManager::Vypinani(bool zobrazDialog) {
    if (!zobrazDialog) {
        Vypnuti();
        return;
    }
    // Checked after the immediate quit, so a component without a dialog can still quit through
    // ProvedVypnuti.
    if (!dialog) {
        pf::Log("<color=red>VypnutiManager: \"" + Name() + "\" has no dialog to open</color>");
        return;
    }
    if (dialog->ActiveSelf()) {
        ZrusVypnuti();
        return;
    }
    dialog->SetActive(true);
    // The cancel button takes the selection, so a submit press right after opening lands on it and
    // not on the confirm button.
    if (pf::EventSystem* es = pf::EventSystem::Current()) {
        es->SetSelectedGameObject(buttonZrusit.Get());
    }
}

void VypnutiManager::ZrusVypnuti() {
    if (dialog) {
        dialog->SetActive(false);
    }
    if (PanelManager* pm = PanelManager::instance.Get()) {
        pm->ZobrazPanel(pm->prvniPanel.Get());
    }
}

void VypnutiManager::Vypnuti() {
    pf::Log("Vypinam hru");
    Quit();
}

void VypnutiManager::Quit() {
    pf::RequestQuit();
}

}  // namespace pondhop
