/*
 * Fills a drop-down with the languages the localisation manager offers and turns a choice into a
 * stored index, a new current language and a reload of the active scene. OnStart has to succeed
 * first, because it sets muzuZmenit, without which ProvedZmenu does nothing. The flag restart
 * marks a reload still owed, which is carried out by the wait routine or by OnDisable, whichever
 * comes first.
 */
#include "ui/gui_jazyk_vyber.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"

namespace pondhop {

namespace {
bool Cinstina(int32_t jazyk) {
    return jazyk == static_cast<int32_t>(pf::SystemLanguage::Chinese) ||
           jazyk == static_cast<int32_t>(pf::SystemLanguage::ChineseSimplified) ||
           jazyk == static_cast<int32_t>(pf::SystemLanguage::ChineseTraditional);
}

std::string Velkymi(std::string s) {
    // The byte goes in as unsigned char because std::toupper is undefined for negative values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
}  // namespace

void GUIJazykVyber::Reflect(pf::Fields<GUIJazykVyber>& f) {
    f.Add("toUpper", &GUIJazykVyber::toUpper).Add("dropdown", &GUIJazykVyber::dropdown);
}

void GUIJazykVyber::Bind(pf::Methods<GUIJazykVyber>& m) {
    m.Add("ProvedZmenu", &GUIJazykVyber::ProvedZmenu);
}

void GUIJazykVyber::OnStart() {
    if (!dropdown) {
        dropdown = GetComponent<pf::Dropdown>();
    }
    pf::Dropdown* d = dropdown.Get();
    const GUILokalizaceManager* m = GUILokalizaceManager::instance.Get();
    if (!d || !m) {
        pf::Log(std::string("<color=red>GUIJazykVyber: ") + Name() + " nema " +
                (d ? "GUILokalizaceManager" : "dropdown") + ", jazyky nenabizim</color>");
        return;
    }
    d->options.clear();
    bool cinstinaPridana = false;
    int vybrany = 0;
    for (size_t i = 0; i < m->systemovyJazyk.size(); ++i) {
        const int32_t jazyk = m->systemovyJazyk[i];
        if (jazyk == GUILokalizaceManager::soucasnyJazyk ||
            (Cinstina(jazyk) && GUILokalizaceManager::CinskyJazyk())) {
            vybrany = static_cast<int>(i);
        }
        std::string jmeno;
        if (Cinstina(jazyk)) {
            if (cinstinaPridana) {
                continue;
            }
            cinstinaPridana = true;
            jmeno = "Chinese";
        } else {
            jmeno = std::string(pf::SystemLanguageName(static_cast<pf::SystemLanguage>(jazyk)));
        }
        d->options.push_back(toUpper ? Velkymi(jmeno) : jmeno);
    }
    // Set without notification, and before muzuZmenit goes true, so filling the list cannot count
    // as a change.
    d->SetValueWithoutNotify(vybrany);
    d->RefreshShownValue();
    muzuZmenit = true;
}

void GUIJazykVyber::ProvedZmenu() {
    const pf::Dropdown* d = dropdown.Get();
    const GUILokalizaceManager* m = GUILokalizaceManager::instance.Get();
    if (!muzuZmenit || !d || !m) {
        return;
    }
    const int index = d->Value();
    if (index < 0 || index >= static_cast<int>(m->systemovyJazyk.size())) {
        pf::Log("<color=red>GUIJazykVyber: volba " + std::to_string(index) +
                " neni v seznamu jazyku</color>");
        return;
    }
    // The position in the list is stored, not the language code, so reordering systemovyJazyk
    // changes what a stored choice means.
    pf::Prefs().SetInt(GUILokalizaceManager::kKlicJazyk, index);
    // Switched before the dialog text is fetched, so the message appears in the new language.
    GUILokalizaceManager::soucasnyJazyk = m->systemovyJazyk[static_cast<size_t>(index)];
    pf::Log("GUIJazykVyber: jazyk " + std::to_string(GUILokalizaceManager::soucasnyJazyk));
    if (DialogManager* dm = DialogManager::instance.Get()) {
        dm->ZobrazDialog(GUILokalizaceManager::LokalizaceRestart());
    }
    restart = true;
    // A further change starts the wait over: changes at 0 s and 1.5 s give one reload at about 3.5
    // s.
    StopRoutine(cekani);
    cekani = StartRoutine(RestartujPoCekani());
}

pf::Routine GUIJazykVyber::RestartujPoCekani() {
    co_await pf::WaitRealSeconds{kCekaniNaRestart};
    // Cleared before loading, so that an OnDisable caused by the reload does not ask for it a
    // second time.
    restart = false;
    NactiZnovu();
}

void GUIJazykVyber::OnDisable() {
    if (restart) {
        restart = false;
        NactiZnovu();
    }
}

void GUIJazykVyber::NactiZnovu() {
    pf::SceneManager::LoadScene(pf::SceneManager::ActiveSceneName());
}

}  // namespace pondhop
