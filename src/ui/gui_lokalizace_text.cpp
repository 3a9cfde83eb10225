/*
 * Applies translations of one scene text to its UI text, its 3-D text and the objects tied to it.
 * Proved does the writing, going through lokalizace in order with the manager's current language,
 * which must be chosen before the pass. The Vrat lookups only read, through Najdi, and change
 * nothing in the scene.
 */
#include "ui/gui_lokalizace_text.h"

#include <algorithm>

#include "ui/gui_lokalizace_manager.h"

namespace pondhop {

namespace {
bool Obsahuje(const std::vector<int32_t>& jazyky, int32_t jazyk) {
    return std::find(jazyky.begin(), jazyky.end(), jazyk) != jazyky.end();
}
}  // namespace

void GUILokalizaceText::Lokalizace::Reflect(pf::Fields<Lokalizace>& f) {
    f.Add("popis", &Lokalizace::popis)
        .Add("automatickyPreklad", &Lokalizace::automatickyPreklad)
        .Add("jazyk", &Lokalizace::jazyk)
        .Add("lokalizovanyText", &Lokalizace::lokalizovanyText)
        .Add("velikostOverride", &Lokalizace::velikostOverride)
        .Add("lineSpaceOverride", &Lokalizace::lineSpaceOverride)
        .Add("fontOverride", &Lokalizace::fontOverride)
        .Add("lokalizovany", &Lokalizace::lokalizovany)
        .Add("puvodni", &Lokalizace::puvodni)
        .Add("schovej", &Lokalizace::schovej);
}

void GUILokalizaceText::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("zdrojPrekladu", &DebugNastaveni::zdrojPrekladu)
        .Add("automatickyPreklad", &DebugNastaveni::automatickyPreklad);
}

void GUILokalizaceText::Reflect(pf::Fields<GUILokalizaceText>& f) {
    f.Add("autoProved", &GUILokalizaceText::autoProved)
        .Add("lokalizace", &GUILokalizaceText::lokalizace)
        .Add("text", &GUILokalizaceText::text)
        .Add("textMesh", &GUILokalizaceText::textMesh)
        .Add("debug", &GUILokalizaceText::debug);
}

void GUILokalizaceText::Bind(pf::Methods<GUILokalizaceText>& m) {
    m.Add("Proved", &GUILokalizaceText::Proved);
}

void GUILokalizaceText::OnCreate() {
    // Only the UI text is looked up here; textMesh stays empty unless it was assigned.
    if (!text) {
        text = GetComponent<pf::Text>();
    }
    if (autoProved) {
        Proved();
    }
}

void GUILokalizaceText::Proved() {
    const int32_t jazyk = GUILokalizaceManager::soucasnyJazyk;
    // With entries for {42} and then {10} and language 10, both are applied and the second ends
    // the loop; in the other order only {10} is applied. Overrides the exact entry leaves unset
    // keep what the {42} entry wrote.
    for (const Lokalizace& l : lokalizace) {
        const bool presny = Obsahuje(l.jazyk, jazyk);
        if (presny || Obsahuje(l.jazyk, GUILokalizaceManager::kLibovolnyJazyk)) {
            NastavTextOverride(l);
            PrelozText(l);
            if (presny) {
                break;
            }
        }
    }
    prelozeno = true;
}

// Exact and any-language entries count alike, so {42} ahead of {10} is returned for language 10.
// The pointer goes into lokalizace and is valid only until that vector changes.
const GUILokalizaceText::Lokalizace* GUILokalizaceText::Najdi() const {
    const int32_t jazyk = GUILokalizaceManager::soucasnyJazyk;
    for (const Lokalizace& l : lokalizace) {
        if (Obsahuje(l.jazyk, jazyk) || Obsahuje(l.jazyk, GUILokalizaceManager::kLibovolnyJazyk)) {
            return &l;
        }
    }
    return nullptr;
}

std::string GUILokalizaceText::VratLokalizaci(const std::string& puvodni) const {
    const Lokalizace* l = Najdi();
    // An entry with an empty text still counts as found and gives "", not puvodni.
    return l ? l->lokalizovanyText : puvodni;
}

int GUILokalizaceText::VratVelikost() const {
    const Lokalizace* l = Najdi();
    return l ? l->velikostOverride : 0;
}

void GUILokalizaceText::PrelozText(const Lokalizace& l) {
    if (pf::Text* t = text.Get()) {
        t->text = l.lokalizovanyText;
    }
    if (pf::TextMesh* t = textMesh.Get()) {
        t->text = l.lokalizovanyText;
    }
}

// Size, spacing and font are applied to the UI text only; textMesh keeps its own.
void GUILokalizaceText::NastavTextOverride(const Lokalizace& l) {
    if (pf::Text* t = text.Get()) {
        if (l.velikostOverride > 0) {
            t->fontSize = l.velikostOverride;
        }
        if (l.lineSpaceOverride > 0.01f) {
            t->lineSpacing = l.lineSpaceOverride;
        }
        if (l.fontOverride) {
            t->SetFont(l.fontOverride);
        }
    }
    // Hiding comes before showing, so an object named both as hidden and as lokalizovany ends up
    // active.
    if (pf::GameObject* o = l.schovej.Get()) {
        o->SetActive(false);
    }
    if (pf::GameObject* o = l.puvodni.Get()) {
        o->SetActive(false);
    }
    if (pf::GameObject* o = l.lokalizovany.Get()) {
        o->SetActive(true);
    }
}

}  // namespace pondhop
