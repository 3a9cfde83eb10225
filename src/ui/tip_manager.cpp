/*
 * Shows at most one unseen tip per scene start. OnCreate hides the tip objects, and OnStart
 * launches the Zobraz routine, which waits out the delay, then polls NaPaneluTipu until the wanted
 * panel is current. It then walks the tips in list order and uses the preference keys built by
 * Klic to skip those already seen.
 */
#include "ui/tip_manager.h"

#include "platform/core/type_registry.h"
#include "platform/prefs/prefs.h"

namespace pondhop {

namespace {
// Text length as the original tables counted it: UTF-16 code units (a
// character beyond the basic plane counts twice), not bytes.
size_t DelkaTextu(const std::string& text) {
    size_t delka = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0u) == 0x80u) {
            continue;  // continuation byte
        }
        // Lead bytes of two and three byte sequences give one unit, those of four byte sequences
        // two. For example C3 A9 counts 1 and F0 9F 98 80 counts 2.
        delka += c >= 0xF0u ? 2 : 1;
    }
    return delka;
}
}  // namespace

void TipManager::TipNastaveni::Reflect(pf::Fields<TipNastaveni>& f) {
    f.Add("tip", &TipNastaveni::tip);
}

void TipManager::KomponentyNastaveni::Reflect(pf::Fields<KomponentyNastaveni>& f) {
    f.Add("panel", &KomponentyNastaveni::panel).Add("text", &KomponentyNastaveni::text);
}

void TipManager::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("autoReset", &DebugNastaveni::autoReset);
}

void TipManager::Reflect(pf::Fields<TipManager>& f) {
    f.Add("popis", &TipManager::popis)
        .Add("aktivni", &TipManager::aktivni)
        .Add("casCekani", &TipManager::casCekani)
        .Add("panelZobrazeniTipu", &TipManager::panelZobrazeniTipu)
        .Add("tip", &TipManager::tip)
        .Add("komponenty", &TipManager::komponenty)
        .Add("debug", &TipManager::debug)
        .Replaced("tipPanel", "komponenty.panel")
        .Replaced("text", "komponenty.text");
}

// The text "Ahoj" at index 2 gives "tipZobrazen_2_4". Moving a tip within the list changes its key
// too, while an edit that keeps the length does not.
std::string TipManager::Klic(size_t index) const {
    return "tipZobrazen_" + std::to_string(index) + "_" + std::to_string(DelkaTextu(tip[index].tip));
}

void TipManager::OnCreate() {
    if (komponenty.text) {
        komponenty.text->GetGameObject().SetActive(false);
    }
    if (komponenty.panel) {
        komponenty.panel->SetActive(false);
    }
}

void TipManager::OnStart() {
    debug = {};
    if (aktivni) {
        StartRoutine(Zobraz());
    }
}

// Condition polled by Zobraz. It stays false before the first panel switch, and an unset
// panelZobrazeniTipu never matches, because the current entry's panel must be set.
bool TipManager::NaPaneluTipu() const {
    PanelManager* pm = panelManager.Get();
    if (!pm) {
        return true;  // the manager went away: stop waiting
    }
    const PanelManager::Panely* soucasny = pm->VratSoucasnyPanel();
    return soucasny && soucasny->panel && soucasny->panel.Get() == panelZobrazeniTipu.Get();
}

pf::Routine TipManager::Zobraz() {
    panelManager = PanelManager::instance.Get();
    co_await pf::WaitRealSeconds{casCekani};
    if (!panelManager) {
        co_return;
    }
    co_await pf::WaitUntil{[this] { return NaPaneluTipu(); }};
    // Both objects may have gone during the waits, so they are checked again. No further wait
    // follows, so the raw pointer is not held across a suspension.
    pf::Text* text = komponenty.text.Get();
    if (!panelManager || !text) {
        co_return;
    }
    for (size_t i = 0; i < tip.size(); ++i) {
        const std::string klic = Klic(i);
        if (pf::Prefs().GetInt(klic, 0) == 1) {
            continue;
        }
        text->GetGameObject().SetActive(true);
        if (komponenty.panel) {
            komponenty.panel->SetActive(true);
        }
        text->text = tip[i].tip;
        pf::Prefs().SetInt(klic, 1);
        zobrazenyTip = static_cast<int>(i);
        break;
    }
}

}  // namespace pondhop
