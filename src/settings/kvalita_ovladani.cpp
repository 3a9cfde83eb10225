/*
 * Connects the graphics settings panel to the stored preferences and the systems that apply them.
 * Obnov fills the widgets from the current values with the guard flags down, while the Proved…
 * handlers take a player's change the other way. A level change passes through ZmenStupen, which
 * stores the level, hands it to the KvalitaManager, reapplies the scene's quality-dependent
 * objects and then hides the panel for a while. The extreme option follows a similar path but is
 * available only at levels with a Desktop effect. The resolution and anti-aliasing sliders store
 * their preference and go straight to KvalitaSystem.
 */
#include "settings/kvalita_ovladani.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/screen.h"
#include "settings/kvalita_manager.h"
#include "settings/kvalita_objekt.h"
#include "settings/kvalita_system.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"

namespace pondhop {

void KvalitaOvladani::ManualniAntialiasing::Reflect(pf::Fields<ManualniAntialiasing>& f) {
    f.Add("slider", &ManualniAntialiasing::slider)
        .Add("hodnota", &ManualniAntialiasing::hodnota)
        .Add("postfix", &ManualniAntialiasing::postfix);
}

void KvalitaOvladani::Schovej::Reflect(pf::Fields<Schovej>& f) {
    f.Add("aktivni", &Schovej::aktivni).Add("cas", &Schovej::cas).Add("UI", &Schovej::UI);
}

void KvalitaOvladani::Reflect(pf::Fields<KvalitaOvladani>& f) {
    // The strings are the names under which the fields are exposed; they are separate from the C++
    // identifiers, so renaming a member leaves its exposed name as it was.
    f.Add("tlacitkoveNastaveni", &KvalitaOvladani::tlacitkoveNastaveni)
        .Add("textHodnoty", &KvalitaOvladani::textHodnoty)
        .Add("toggleNastaveni", &KvalitaOvladani::toggleNastaveni)
        .Add("kvalitaToggle", &KvalitaOvladani::kvalitaToggle)
        .Add("sliderNastaveni", &KvalitaOvladani::sliderNastaveni)
        .Add("kvalitaSlider", &KvalitaOvladani::kvalitaSlider)
        .Add("extreme", &KvalitaOvladani::extreme)
        .Add("nasobicRozliseni", &KvalitaOvladani::nasobicRozliseni)
        .Add("textRozliseni", &KvalitaOvladani::textRozliseni)
        .Add("manualniAntialiasing", &KvalitaOvladani::manualniAntialiasing)
        .Add("schovej", &KvalitaOvladani::schovej)
        .Add("kvalitaManager", &KvalitaOvladani::kvalitaManager);
}

void KvalitaOvladani::Bind(pf::Methods<KvalitaOvladani>& m) {
    m.Add("ProvedTlacitkoNahoru", &KvalitaOvladani::ProvedTlacitkoNahoru)
        .Add("ProvedTlacitkoDolu", &KvalitaOvladani::ProvedTlacitkoDolu)
        .Add("ProvedToggle", &KvalitaOvladani::ProvedToggle)
        .Add("ProvedSlider", &KvalitaOvladani::ProvedSlider)
        .Add("ProvedExtreme", &KvalitaOvladani::ProvedExtreme)
        .Add("ProvedSliderRozliseni", &KvalitaOvladani::ProvedSliderRozliseni)
        .Add("ProvedSliderManualniAntialiasing", &KvalitaOvladani::ProvedSliderManualniAntialiasing)
        .Add("Obnov", &KvalitaOvladani::Obnov);
}

// The level buttons step from this stored value, not from the shown text, so they work on a panel
// without a text or slider.
int KvalitaOvladani::StupenUlozeny() {
    return pf::Prefs().GetInt("grafika", 0);
}

void KvalitaOvladani::OnCreate() {
    NajdiKomponenty();
}

// Obnov comes first because it sets the extreme toggle from the preference; TestExtreme may then
// switch it off again if the current level has no Desktop effect.
void KvalitaOvladani::OnEnable() {
    Obnov();
    TestExtreme();
}

// A manager assigned beforehand is kept; otherwise the singleton is looked up on each call until
// one is found. Runs again before every level or extreme change, so objects that appeared since
// the last change are included.
void KvalitaOvladani::NajdiKomponenty() {
    if (!kvalitaManager) {
        kvalitaManager = KvalitaManager::instance.Get();
    }
    // Keeps the components found earlier (destroyed ones drop out) and adds new ones once.
    const auto pridej = [](auto& seznam, const auto& nalezene) {
        // Empty references go first, so the set below holds only live pointers.
        std::erase_if(seznam, [](const auto& r) { return !r; });
        std::unordered_set<const void*> uz;
        for (const auto& r : seznam) {
            uz.insert(r.Get());
        }
        for (auto* k : nalezene) {
            // insert reports false for a pointer already in the set, which keeps an object from
            // being listed, and later applied, twice.
            if (uz.insert(k).second) {
                seznam.emplace_back(k);
            }
        }
    };
    pridej(kObjekty, pf::FindObjectsOfType<KvalitaObjekt>(true));
    pridej(mObjekty, pf::FindObjectsOfType<KvalitaMaterial>(true));
}

void KvalitaOvladani::Obnov() {
    const KvalitaSystem* system = KvalitaSystem::instance.Get();
    const int stupen = AktualniStupenGrafiky();
    const int nejvyssi = std::max(0, system ? system->PocetStupnuGrafiky() : 0);
    // With the flags down, a handler reached through a widget's change callback returns at once.
    // Otherwise filling the slider could run ZmenStupen, store values and hide the panel just
    // because it was opened.
    muzuNastavit = false;
    muzuExtreme = false;
    muzuNastavitAA = false;
    if (textHodnoty) {
        textHodnoty->text = std::to_string(stupen);
    }
    if (kvalitaToggle) {
        kvalitaToggle->SetIsOn(stupen == 1);
    }
    if (kvalitaSlider) {
        // The limits are set before the value so that the value meets the new range. A table of
        // four rows without an override gives 0 to 3.
        kvalitaSlider->SetMinValue(0.f);
        kvalitaSlider->SetMaxValue(static_cast<float>(nejvyssi));
        kvalitaSlider->SetWholeNumbers(true);
        kvalitaSlider->SetValue(static_cast<float>(stupen));
    }
    if (extreme) {
        extreme->SetIsOn(pf::Prefs().GetInt("grafikaExtreme", 0) == 1);
    }
    if (nasobicRozliseni) {
        nasobicRozliseni->SetMinValue(-4.f);
        nasobicRozliseni->SetMaxValue(0.f);
        nasobicRozliseni->SetWholeNumbers(true);
        nasobicRozliseni->SetValue(static_cast<float>(pf::Prefs().GetInt("grafikaRozliseni", 0)));
    }
    if (textRozliseni) {
        textRozliseni->text =
            std::to_string(pf::Screen::Width()) + " x " + std::to_string(pf::Screen::Height());
    }
    if (system && system->antialiasing.aktivni && manualniAntialiasing.slider) {
        manualniAntialiasing.slider->SetValue(
            static_cast<float>(pf::Prefs().GetInt("grafika_manualniAA", 0)));
        // The slider's own handler is blocked here by muzuNastavitAA, so the text has to be
        // refreshed directly.
        NastavTextAA();
    }
    muzuNastavit = true;
    muzuExtreme = true;
    muzuNastavitAA = true;
}

// Common path of the buttons, toggle and level slider. There is no early exit for an unchanged
// level: pressing up at the top still reapplies everything and hides the panel.
void KvalitaOvladani::ZmenStupen(int stupen) {
    NajdiKomponenty();
    KvalitaSystem* system = KvalitaSystem::instance.Get();
    const int nejvyssi = std::max(0, system ? system->PocetStupnuGrafiky() : 0);
    // The buttons pass the stored level plus or minus one unchecked. With a highest level of 3,
    // going up from 3 asks for 4 and gets 3; going down from 0 asks for -1 and gets 0.
    stupen = std::clamp(stupen, 0, nejvyssi);
    if (system) {
        // The level must be stored before the steps below, since Proved and TestExtreme work from
        // the current level and take no argument.
        system->SetStupenGrafiky(stupen);
    } else {
        pf::Prefs().SetInt("grafika", stupen);
    }
    if (textHodnoty) {
        textHodnoty->text = std::to_string(stupen);
    }
    if (kvalitaManager) {
        kvalitaManager->NastavGrafiku(stupen);
    } else {
        pf::Log("<color=red>KvalitaManager nebyl nalezen!</color>");
    }
    ProvedObjekty();
    TestExtreme();
    SpustSchovani();
}

// Objects may have been destroyed since the lists were built, hence the test of each reference.
void KvalitaOvladani::ProvedObjekty() {
    for (const auto& k : kObjekty) {
        if (k) {
            k->Proved();
        }
    }
    for (const auto& m : mObjekty) {
        if (m) {
            m->Proved();
        }
    }
}

void KvalitaOvladani::ProvedToggle() {
    if (!muzuNastavit || !kvalitaToggle) {
        return;
    }
    const KvalitaSystem* system = KvalitaSystem::instance.Get();
    // On asks for the highest level and off for 0; without a KvalitaSystem both end at 0.
    ZmenStupen(kvalitaToggle->IsOn() ? (system ? system->PocetStupnuGrafiky() : 0) : 0);
}

void KvalitaOvladani::ProvedSlider() {
    if (!muzuNastavit || !kvalitaSlider) {
        return;
    }
    ZmenStupen(static_cast<int>(kvalitaSlider->Value()));
}

void KvalitaOvladani::ProvedExtreme() {
    if (!muzuExtreme || !extreme) {
        return;
    }
    NajdiKomponenty();
    const bool zapnuto = extreme->IsOn();
    pf::Prefs().SetInt("grafikaExtreme", zapnuto ? 1 : 0);
    // The shared flag is set before the manager and the objects are reapplied, so they run with
    // the new choice.
    KvalitaManager::extreme = zapnuto;
    if (zapnuto) {
        if (DialogManager* dialogy = DialogManager::instance.Get()) {
            dialogy->ZobrazDialog(GUILokalizaceManager::LokalizaceExtreme(), 3.f, 0.f, false, {}, false,
                                  pf::TemplateRef{}, false);
        }
    }
    if (kvalitaManager) {
        // -1 names no level of its own; KvalitaSystem::Init passes the same value to apply the
        // current one.
        kvalitaManager->NastavGrafiku(-1);
    } else {
        pf::Log("<color=red>KvalitaManager nebyl nalezen!</color>");
    }
    ProvedObjekty();
    SpustSchovani();
}

// Makes the extreme toggle usable only if the current level has at least one effect of type
// Desktop. A missing manager or an unknown level counts as having none.
void KvalitaOvladani::TestExtreme() {
    if (!extreme) {
        return;
    }
    const KvalitaManager* manager = kvalitaManager.Get();
    const KvalitaManager::Stupne* s = manager ? manager->Stupen(AktualniStupenGrafiky()) : nullptr;
    const bool maDesktop =
        s && std::any_of(s->efekty.begin(), s->efekty.end(), [](const KvalitaManager::Efekty& e) {
            return e.typGrafiky == KvalitaManager::TypGrafiky::Desktop;
        });
    extreme->interactable = maDesktop;
    if (!maDesktop) {
        // Callers arrive with the flag up, so it is lowered around this change to keep
        // ProvedExtreme from running and hiding the panel.
        muzuExtreme = false;
        extreme->SetIsOn(false);
        muzuExtreme = true;
        // The choice is dropped for good, not suspended: after a return to a level with Desktop
        // effects the player has to switch it on again.
        if (KvalitaManager::extreme) {
            KvalitaManager::extreme = false;
            pf::Prefs().SetInt("grafikaExtreme", 0);
        }
    }
}

void KvalitaOvladani::ProvedSliderRozliseni() {
    if (!muzuNastavit || !nasobicRozliseni) {
        return;
    }
    const int stupen = static_cast<int>(nasobicRozliseni->Value());
    // Stored even without a KvalitaSystem; its OnStart applies a negative step at the next start.
    pf::Prefs().SetInt("grafikaRozliseni", stupen);
    if (KvalitaSystem* system = KvalitaSystem::instance.Get()) {
        system->NastavRozliseni(stupen);
    }
    if (textRozliseni) {
        textRozliseni->text =
            std::to_string(pf::Screen::Width()) + " x " + std::to_string(pf::Screen::Height());
    }
}

void KvalitaOvladani::ProvedSliderManualniAntialiasing() {
    KvalitaSystem* system = KvalitaSystem::instance.Get();
    if (!muzuNastavitAA || !system || !system->antialiasing.aktivni || !manualniAntialiasing.slider) {
        return;
    }
    // NastavManualniAA takes its value from this preference, so storing has to come first.
    pf::Prefs().SetInt("grafika_manualniAA", static_cast<int>(manualniAntialiasing.slider->Value()));
    system->NastavManualniAA();
    NastavTextAA();
}

void KvalitaOvladani::NastavTextAA() {
    if (!manualniAntialiasing.hodnota || !manualniAntialiasing.slider) {
        return;
    }
    const int stupen = static_cast<int>(manualniAntialiasing.slider->Value());
    // The step is an exponent: 1 gives 2, 2 gives 4 and 3 gives 8, each followed by the postfix.
    // Steps above 3 also show 8, and 0 or less shows an empty text.
    manualniAntialiasing.hodnota->text =
        stupen <= 0 ? std::string() : std::to_string(1 << std::min(stupen, 3)) + manualniAntialiasing.postfix;
}

void KvalitaOvladani::SpustSchovani() {
    if (!schovej.aktivni) {
        return;
    }
    // A new change restarts the delay. With 3 seconds set and a second change after 1 second, the
    // panel stays hidden for about 4 seconds in all.
    if (schovani) {
        StopRoutine(schovani);
    }
    schovani = StartRoutine(NastaveniSchovej());
}

pf::Routine KvalitaOvladani::NastaveniSchovej() {
    // initUI stays true when a running pass is stopped halfway. The restarted pass then keeps the
    // first list; a new one would find the objects already hidden and never show them again.
    if (!initUI) {
        zobrazeneUI.clear();
        for (const auto& o : schovej.UI) {
            // Only objects active now are remembered, so those hidden for another reason are not
            // switched on at the end.
            if (o && o->ActiveSelf()) {
                zobrazeneUI.push_back(o);
            }
        }
        initUI = true;
    }
    for (const auto& o : zobrazeneUI) {
        if (o) {
            o->SetActive(false);
        }
    }
    co_await pf::WaitRealSeconds{schovej.cas};
    // A finger or mouse button still held after the delay keeps the panel hidden, so a slider does
    // not reappear under a drag in progress.
    co_await pf::WaitWhile([] { return pf::Input::TouchCount() > 0; });
    co_await pf::WaitWhile([] { return pf::Input::GetMouseButton(0); });
    for (const auto& o : zobrazeneUI) {
        if (o) {
            o->SetActive(true);
        }
    }
    // Forgetting the list lets the next change record afresh what is visible then.
    zobrazeneUI.clear();
    initUI = false;
}

}  // namespace pondhop
