/*
 * Switches between the listed panels and applies what each entry asks for: pause, VR placement,
 * selected button, sound, cursor, handlers and extra objects. Show requests, immediate or delayed,
 * by object or by name, all end in ProvedZobrazeniPanelu, which turns the other panels off and
 * hands the chosen entry to ZobrazVybranyPanel. soucasnyPanel and minulyPanel are indexes into
 * `panely` and tie switching, going back and the back key together. highlightExit, set when a
 * request starts, decides whose button gets selected. OnUpdate polls the back key every frame.
 */
#include "ui/panel_manager.h"

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/kurzor_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/cursor.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_events.h"
#include "ui/dialog_okno.h"
#include "vr/vr_kamera.h"
#include "vr/vr_kontroler.h"
#include "vr/vr_nastaveni.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
// Set but unusable: inactive itself or in the hierarchy, or not interactable.
bool Nepouzitelne(const pf::Button& tlacitko) {
    const pf::GameObject& objekt = tlacitko.GetGameObject();
    return !objekt.ActiveSelf() || !objekt.ActiveInHierarchy() || !tlacitko.IsInteractable();
}

// Without a joystick settings instance the answer is false, so in VR HighlightTlacitka then clears
// the selection instead of making one.
bool PouzivamGamepad() {
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    return schema && schema->PouzivamGamepadVR();
}

void NastavMetodu(pf::Callbacks& seznam, const std::function<void()>& metoda, bool pridejMetodu) {
    if (pridejMetodu) {
        seznam.Add(metoda);
    } else {
        seznam.Set(metoda);
    }
}
}  // namespace

void PanelManager::VyberGUI::Reflect(pf::Fields<VyberGUI>& f) {
    f.Add("vyber", &VyberGUI::vyber)
        .Add("vyberNahradni", &VyberGUI::vyberNahradni)
        .Add("vyberExit", &VyberGUI::vyberExit)
        .Add("vyberExitNahradni", &VyberGUI::vyberExitNahradni);
}

void PanelManager::ZvukPanelu::Reflect(pf::Fields<ZvukPanelu>& f) {
    f.Add("deaktivace", &ZvukPanelu::deaktivace)
        .Add("vyber", &ZvukPanelu::vyber)
        .Add("vyberExit", &ZvukPanelu::vyberExit);
}

void PanelManager::VRGUI::Reflect(pf::Fields<VRGUI>& f) {
    f.Add("schovejKurzor", &VRGUI::schovejKurzor)
        .Add("tlacitkoJeEscapeButton", &VRGUI::tlacitkoJeEscapeButton)
        .Add("GUITransformace", &VRGUI::GUITransformace);
}

void PanelManager::ZobrazSchovej::Reflect(pf::Fields<ZobrazSchovej>& f) {
    f.Add("zobraz", &ZobrazSchovej::zobraz)
        .Add("schovej", &ZobrazSchovej::schovej)
        .Add("ostatniSchovej", &ZobrazSchovej::ostatniSchovej);
}

// metodaZobrazPanel is not listed here: it is filled by code through NastavMetoduPriZobrazeni,
// unlike `metody`.
void PanelManager::Panely::Reflect(pf::Fields<Panely>& f) {
    f.Add("popis", &Panely::popis)
        .Add("panel", &Panely::panel)
        .Add("pauza", &Panely::pauza)
        .Add("schovejKurzor", &Panely::schovejKurzor)
        .Add("escapeButton", &Panely::escapeButton)
        .Add("escapeMetody", &Panely::escapeMetody)
        .Add("GUIVyber", &Panely::GUIVyber)
        .Add("zvuk", &Panely::zvuk)
        .Add("VR", &Panely::VR)
        .Add("zobrazSchovej", &Panely::zobrazSchovej)
        .Add("metody", &Panely::metody);
}

void PanelManager::Audio::Reflect(pf::Fields<Audio>& f) {
    f.Add("source", &Audio::source)
        .Add("highlight", &Audio::highlight)
        .Add("highlightExit", &Audio::highlightExit);
}

void PanelManager::Reflect(pf::Fields<PanelManager>& f) {
    f.Add("prvniPanel", &PanelManager::prvniPanel)
        .Add("panely", &PanelManager::panely)
        .Add("audio", &PanelManager::audio);
}

void PanelManager::Bind(pf::Methods<PanelManager>& m) {
    // The casts pick one overload, since the address of an overloaded method is ambiguous by
    // itself. Bound are the forms without a delay: ZobrazPanel by name and ZobrazPanelExit by
    // object.
    m.Add("ZobrazPanel", static_cast<void (PanelManager::*)(const std::string&)>(&PanelManager::ZobrazPanel))
        .Add("ZobrazPanelExit",
             static_cast<void (PanelManager::*)(pf::GameObject*)>(&PanelManager::ZobrazPanelExit))
        .Add("ZobrazMinulyPanel", &PanelManager::ZobrazMinulyPanel)
        .Add("ZobrazPrvniPanel", &PanelManager::ZobrazPrvniPanel)
        .Add("ZobrazEscapePanel", &PanelManager::ZobrazEscapePanel)
        .Add("SchovejPanely", &PanelManager::SchovejPanely)
        .Add("UkonciVRRezim", &PanelManager::UkonciVRRezim);
}

void PanelManager::OnCreate() {
    ClaimInstance(this);
}

void PanelManager::OnStart() {
    // Not forced, so a panel that other code has already shown by now stays current.
    ZobrazPrvniPanel(false);
}

void PanelManager::OnUpdate() {
    TestEscape();
}

// ---- Show requests -----------------------------------------------------------

void PanelManager::ZacniZobrazeni(bool exit) {
    // A new request cancels a delayed one still waiting; otherwise the older one would fire later
    // and replace the newer panel.
    StopRoutine(cekajiciZobrazeni);
    highlightExit = exit;
}

void PanelManager::ZobrazPanel(pf::GameObject* panel) {
    ZacniZobrazeni(false);
    ProvedZobrazeniPanelu(panel, true);
}

void PanelManager::ZobrazPanel(pf::GameObject* panel, float zaJakDlouhoZobrazit) {
    ZacniZobrazeni(false);
    // The handle is kept so that the next request can stop this wait.
    cekajiciZobrazeni = StartRoutine(ZobrazPanelCekej(panel, zaJakDlouhoZobrazit));
}

void PanelManager::ZobrazPanel(const std::string& jmeno) {
    ZobrazPanel(NajdiPanelPodleJmena(jmeno));
}

void PanelManager::ZobrazPanel(const std::string& jmeno, float zaJakDlouhoZobrazit) {
    ZobrazPanel(NajdiPanelPodleJmena(jmeno), zaJakDlouhoZobrazit);
}

void PanelManager::ZobrazPanelExit(pf::GameObject* panel) {
    ZacniZobrazeni(true);
    ProvedZobrazeniPanelu(panel, true);
}

void PanelManager::ZobrazPanelExit(pf::GameObject* panel, float zaJakDlouhoZobrazit) {
    ZacniZobrazeni(true);
    cekajiciZobrazeni = StartRoutine(ZobrazPanelCekej(panel, zaJakDlouhoZobrazit));
}

void PanelManager::ZobrazMinulyPanel(bool exit) {
    ZacniZobrazeni(exit);
    // Before any second panel was shown there is no valid index, and the null passed on leaves the
    // current panel as it is. Going back swaps the two indexes: after 0 and then 2, the first call
    // shows 0 and remembers 2, the next call shows 2 again.
    const bool existuje = minulyPanel >= 0 && minulyPanel < static_cast<int>(panely.size());
    ProvedZobrazeniPanelu(existuje ? panely[static_cast<size_t>(minulyPanel)].panel.Get() : nullptr, true);
}

void PanelManager::ZobrazPrvniPanel(bool vynut) {
    // Without `vynut` this acts only while no panel is current. The first panel appears without a
    // sound.
    if (prvniPanel && (soucasnyPanel < 0 || vynut)) {
        ProvedZobrazeniPanelu(prvniPanel.Get(), false);
    }
}

pf::Routine PanelManager::ZobrazPanelCekej(pf::Ref<pf::GameObject> panel, float zpozdeni) {
    // The delay runs on real time, so it also passes while a panel holds the time scale at 0. Zero
    // or a negative delay still waits for the end of the frame, so the switch never happens inside
    // the caller's own call.
    if (zpozdeni > 0.f) {
        co_await pf::WaitRealSeconds{zpozdeni};
    } else {
        co_await pf::EndOfFrame{};
    }
    ProvedZobrazeniPanelu(panel.Get(), true);
}

void PanelManager::SchovejPanely() {
    // Only the objects are turned off. soucasnyPanel keeps its value, so the back key still acts
    // for the last shown panel, and ZobrazPrvniPanel needs `vynut` to bring the first one up.
    for (const Panely& p : panely) {
        if (p.panel) {
            p.panel->SetActive(false);
        }
    }
}

// ---- Switching ---------------------------------------------------------------

void PanelManager::ProvedZobrazeniPanelu(pf::GameObject* panel, bool zvuk) {
    // Reached when a name was not found or there is no previous panel; everything stays as it was.
    if (!panel) {
        pf::Log("<color=red>PanelManager: Zadny panel nebyl prepnut</color>");
        return;
    }
    const std::string jmeno = panel->Name();
    // Entries are handled in list order. When 1 of 0, 1, 2 is chosen, panel 0 is already off while
    // the handlers of 1 run, and panel 2 is turned off after them.
    for (size_t i = 0; i < panely.size(); ++i) {
        pf::GameObject* objekt = panely[i].panel.Get();
        if (objekt == panel) {
            ZobrazVybranyPanel(i, zvuk);
        } else if (objekt) {
            objekt->SetActive(false);
        }
    }
    // Compared by name, not by object. The flag is only ever raised here, not cleared when another
    // panel follows.
    if (prvniPanel && prvniPanel->Name() == jmeno) {
        prvniPanelZobrazen = true;
    }
}

// The entry stays where it is while its handlers run: they may not resize `panely`.
void PanelManager::ZobrazVybranyPanel(size_t index, bool zvuk) {
    // The old index must be saved before it is overwritten: VyberAZvuk reads minulyPanel as the
    // panel being left.
    minulyPanel = soucasnyPanel;
    soucasnyPanel = static_cast<int>(index);
    Panely& entry = panely[index];
    entry.panel->SetActive(true);

    // The callbacks run before the time scale changes, so they still see the old one. With any
    // other setting the scale is left alone, and a panel opened from a paused one stays paused.
    if (entry.pauza == Pauza::Aktivace) {
        metodaPauzaAktivace.Invoke();
        pf::Time::SetTimeScale(0.f);
    } else if (entry.pauza == Pauza::Deaktivace) {
        metodaPauzaDeaktivace.Invoke();
        pf::Time::SetTimeScale(1.f);
    }

    if (VR_System::MamVR()) {
        if (VR_Kamera* kamera = VR_Kamera::instance.Get()) {
            kamera->ZobrazKurzor(!entry.VR.schovejKurzor);
        }
        // An empty name leaves the VR interface where the previous panel put it.
        if (!entry.VR.GUITransformace.empty()) {
            if (VR_Nastaveni* nastaveni = VR_Nastaveni::instance.Get()) {
                nastaveni->NastavVRGui(entry.VR.GUITransformace);
            }
        }
    }

    // Must come after the panel is activated: a button on a panel that is still inactive counts as
    // unusable and would lose the selection to its substitute.
    VyberAZvuk(index, zvuk);

    // The holder's flag is what the game reads; the window locks and hides the pointer.
    if (KurzorManager* kurzor = KurzorManager::instance.Get()) {
        kurzor->SetAktivace(!entry.schovejKurzor);
        pf::Cursor::SetLocked(entry.schovejKurzor);
        pf::Cursor::SetVisible(!entry.schovejKurzor);
    }

    if (entry.metody.HasEntries()) {
        entry.metody.Invoke();
    }
    // Runs after the entry's own `metody`, so methods added by code have the later word.
    entry.metodaZobrazPanel.Invoke();

    // Last on purpose of order: these lists override whatever the handlers above did to the same
    // objects.
    ZobrazSchovejObjekty(index);
}

void PanelManager::VyberAZvuk(size_t index, bool zvuk) {
    const Panely& entry = panely[index];
    // A panel without a button to select also plays no selection sound, whichever way it was
    // reached.
    if (!entry.GUIVyber.vyber) {
        ZrusVyber();
        return;
    }
    const bool hraj = zvuk && !entry.zvuk.deaktivace;
    // On an exit request the button comes from the panel being left, but the sound from the panel
    // being shown. Going from 2 back to 0 selects vyberExit of entry 2 and plays vyberExit of
    // entry 0, or the manager's default clip. With no panel to leave, nothing is selected or
    // played.
    if (highlightExit) {
        if (minulyPanel >= 0) {
            HighlightTlacitka(panely[static_cast<size_t>(minulyPanel)], true);
            if (hraj) {
                Zahraj(entry.zvuk.vyberExit, audio.highlightExit);
            }
        }
    } else {
        HighlightTlacitka(entry, false);
        if (hraj) {
            Zahraj(entry.zvuk.vyber, audio.highlight);
        }
    }
}

void PanelManager::HighlightTlacitka(const Panely& entry, bool exit) {
    // In VR a button is selected only for gamepad play; otherwise any old selection is removed.
    if (VR_System::MamVR() && !PouzivamGamepad()) {
        ZrusVyber();
        return;
    }
    pf::EventSystem* eventSystem = pf::EventSystem::Current();
    if (!eventSystem || !entry.GUIVyber.vyber) {
        return;
    }
    const std::string jmeno = entry.panel ? entry.panel->Name() : std::string();
    pf::Button* tlacitko = exit ? entry.GUIVyber.vyberExit.Get() : entry.GUIVyber.vyber.Get();
    // The substitute is used only when the preferred button is set but unusable. An exit button
    // that is not set at all skips this block, and the selection is cleared below without a
    // message.
    if (tlacitko && Nepouzitelne(*tlacitko)) {
        tlacitko = exit ? entry.GUIVyber.vyberExitNahradni.Get() : entry.GUIVyber.vyberNahradni.Get();
        if (!tlacitko) {
            const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
            // A missing exit substitute is always logged, a missing ordinary one only when the
            // joystick settings report button control.
            if (exit) {
                pf::Log("<color=red>Nahradni Exit tlacitko nebylo nastaveno, ale je volano! </color>" +
                        jmeno);
            } else if (schema && schema->MamTlacitkoveOvladani()) {
                pf::Log("<color=red>Nahradni tlacitko nebylo nastaveno, ale je volano! </color>" + jmeno);
            }
        }
    }
    eventSystem->SetSelectedGameObject(tlacitko ? &tlacitko->GetGameObject() : nullptr);
}

void PanelManager::ZrusVyber() {
    if (pf::EventSystem* eventSystem = pf::EventSystem::Current()) {
        eventSystem->SetSelectedGameObject(nullptr);
    }
    // The VR camera is told separately to drop its selection, besides the event system.
    if (VR_System::MamVR()) {
        if (VR_Kamera* kamera = VR_Kamera::instance.Get()) {
            kamera->ZrusSelectableVybrane();
        }
    }
}

// Plays `klip`, or `vychozi` when the panel sets none, on the manager's source.
void PanelManager::Zahraj(const pf::AssetRef& klip, const pf::AssetRef& vychozi) {
    const pf::AssetRef& hraj = klip ? klip : vychozi;
    pf::AudioSource* zdroj = audio.source.Get();
    if (hraj && zdroj) {
        zdroj->PlayOneShot(pf::LoadClip(hraj.path));
    }
}

void PanelManager::ZobrazSchovejObjekty(size_t index) {
    const auto nastav = [](const std::vector<pf::Ref<pf::GameObject>>& objekty, bool aktivni) {
        for (const pf::Ref<pf::GameObject>& objekt : objekty) {
            if (objekt) {
                objekt->SetActive(aktivni);
            }
        }
    };
    const ZobrazSchovej& tento = panely[index].zobrazSchovej;
    // The other panels' lists go off first, so an object they share with this panel ends as this
    // panel wants it. If this panel shows X and another shows X and Y, both are turned off here,
    // then X comes back on below.
    if (tento.ostatniSchovej) {
        for (size_t i = 0; i < panely.size(); ++i) {
            if (i != index) {
                nastav(panely[i].zobrazSchovej.zobraz, false);
                nastav(panely[i].zobrazSchovej.schovej, false);
            }
        }
    }
    nastav(tento.zobraz, true);
    // Hiding comes after showing, so an object in both lists ends hidden.
    nastav(tento.schovej, false);
}

// ---- Back key and leaving VR ---------------------------------------------------

void PanelManager::TestEscape() {
    // Outside VR the "Cancel" button is simply the back key, and the VR checks below are not
    // reached.
    if (!VR_System::MamVR()) {
        if (pf::Input::GetButtonDown("Cancel")) {
            ZobrazEscapePanel();
        }
        return;
    }
    const Panely* soucasny = VratSoucasnyPanel();
    const VR_Kamera* kamera = VR_Kamera::instance.Get();
    if (!soucasny || !kamera) {
        return;
    }
    // With VR that is not standalone the two inputs differ: the VR button goes back only on panels
    // that allow it, while "Cancel" leaves VR altogether.
    if (!VR_System::MamStandaloneVR()) {
        if (soucasny->VR.tlacitkoJeEscapeButton && kamera->StisknutiVRTlacitkaDolu()) {
            ZobrazEscapePanel();
        }
        if (pf::Input::GetButtonDown("Cancel")) {
            UkonciVRRezim();
        }
        return;
    }
    // Standalone VR listens only to the controller's back button; "Cancel" does not end VR here.
    const VR_Kontroler* kontroler = VR_Kontroler::instance.Get();
    if (kontroler && kontroler->StisknutiVRTlacitkaZpet()) {
        ZobrazEscapePanel();
    }
}

void PanelManager::ZobrazEscapePanel() {
    // While a dialog is open, the back key must not act on the panel behind it.
    if (DialogOkno::NejakeOtevreno()) {
        return;
    }
    const Panely* soucasny = VratSoucasnyPanel();
    if (!soucasny) {
        return;
    }
    // Both are taken first: the click may switch panels.
    const pf::Ref<pf::Button> tlacitko = soucasny->escapeButton;
    const pf::Ref<MetodyManager> metody = soucasny->escapeMetody;
    // The button's handlers are invoked directly, with no look at whether it is active or
    // interactable. If both are set, both run, the button first.
    if (tlacitko) {
        tlacitko->onClick.Invoke();
    }
    if (metody) {
        metody->Proved();
    }
}

void PanelManager::UkonciVRRezim() {
    // Exclusive Daydream has no mode outside VR to return to in this method: the application quits
    // and the stored VR choice is not touched.
    if (const VR_System* system = VR_System::instance.Get(); system && system->ExkluzivniDaydream()) {
        pf::RequestQuit();
        return;
    }
    // The running value and the stored one are both set before the scene is loaded again, so the
    // reloaded scene starts with VR already off.
    VR_System::vr = VR_System::VR::Vypnuto;
    pf::Prefs().SetInt("VRSystem", static_cast<int32_t>(VR_System::VR::Vypnuto));
    pf::SceneManager::LoadScene(pf::SceneManager::ActiveSceneName());
    pf::Log("Ukonciji VR rezim pres PM");
}

// ---- Lookups -------------------------------------------------------------------

PanelManager::Panely* PanelManager::VratSoucasnyPanel() {
    // Null before the first panel is shown. The pointer leads into `panely` and is valid only
    // until that list is resized.
    return soucasnyPanel >= 0 && soucasnyPanel < static_cast<int>(panely.size())
               ? &panely[static_cast<size_t>(soucasnyPanel)]
               : nullptr;
}

pf::GameObject* PanelManager::NajdiPanelPodleJmena(const std::string& jmeno) const {
    if (jmeno.empty()) {
        pf::Log("<color=red>PanelManager: Nebylo zadano jmeno panelu</color>");
    }
    // The first match in list order wins, so a later panel with the same name can't be reached by
    // name. The null returned on failure makes a show request keep the current panel.
    for (const Panely& p : panely) {
        if (p.panel && p.panel->Name() == jmeno) {
            return p.panel.Get();
        }
    }
    pf::Log("<color=red>PanelManager: Panel " + jmeno + " nebyl nalezen</color>");
    return nullptr;
}

void PanelManager::NastavMetoduPriZobrazeni(const std::function<void()>& metoda, bool pridejMetodu) {
    // Reaches the entries present now; one added to `panely` later does not get the method.
    for (Panely& p : panely) {
        NastavMetodu(p.metodaZobrazPanel, metoda, pridejMetodu);
    }
}

void PanelManager::NastavMetoduPriZobrazeni(const std::string& jmenoPanelu,
                                            const std::function<void()>& metoda, bool pridejMetodu) {
    for (Panely& p : panely) {
        // Only the first panel with this name gets the method; when none matches, nothing is
        // assigned and a message is logged.
        if (p.panel && p.panel->Name() == jmenoPanelu) {
            NastavMetodu(p.metodaZobrazPanel, metoda, pridejMetodu);
            return;
        }
    }
    pf::Log("<color=red>PanelManager: Panel " + jmenoPanelu + " nebyl nalezen. Metoda neprirazena</color>");
}

void PanelManager::NastavMetoduPriZobrazeni(pf::GameObject* panel, const std::function<void()>& metoda,
                                            bool pridejMetodu) {
    for (Panely& p : panely) {
        // The null check matters: an entry without a panel would otherwise match a null argument
        // and receive the method.
        if (panel && p.panel.Get() == panel) {
            NastavMetodu(p.metodaZobrazPanel, metoda, pridejMetodu);
            return;
        }
    }
    pf::Log("<color=red>PanelManager: Panel " + (panel ? panel->Name() : std::string()) +
            " nebyl nalezen. Metoda neprirazena</color>");
}

}  // namespace pondhop
