#pragma once
// The translator of one scene text: a list of translations, each for a set
// of languages (code 42 = any language), applied to its UI text and 3-D text.
//
// A pass (`Proved`) applies the first translation for the current language
// and stops; an any-language translation met on the way is applied too and
// the pass goes on, so a later exact one replaces it. A lookup
// (`VratLokalizaci`) takes the first translation that holds the current
// language or any language.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/render/render.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class GUILokalizaceText : public pf::Component {
public:
    struct Lokalizace {
        std::string popis;
        bool automatickyPreklad = false;  // a machine translation (informational)
        std::vector<int32_t> jazyk;       // language codes; 42 = any language
        std::string lokalizovanyText;
        int32_t velikostOverride = 0;          // font size when > 0
        float lineSpaceOverride = 0.f;         // line spacing when > 0.01
        pf::AssetRef fontOverride;             // empty = keep the font
        pf::Ref<pf::GameObject> lokalizovany;  // shown with this translation
        pf::Ref<pf::GameObject> puvodni;       // hidden with it (the untranslated artwork)
        pf::Ref<pf::GameObject> schovej;       // another object hidden
        static void Reflect(pf::Fields<Lokalizace>& f);
    };
    struct DebugNastaveni {
        std::string zdrojPrekladu;
        bool automatickyPreklad = false;
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    bool autoProved = true;  // translate at creation
    std::vector<Lokalizace> lokalizace;
    pf::Ref<pf::Text> text;
    pf::Ref<pf::TextMesh> textMesh;
    DebugNastaveni debug;

    bool Prelozeno() const { return prelozeno; }

    // Translates now (see the header comment).
    void Proved();
    // This translator's text for the current language, or `puvodni`.
    std::string VratLokalizaci(const std::string& puvodni) const;
    // The font size of that translation; 0 when none or it keeps the size.
    int VratVelikost() const;
    // Writes one translation's text into `text` and `textMesh`.
    void PrelozText(const Lokalizace& l);
    // Applies one translation's font settings and shown / hidden objects.
    void NastavTextOverride(const Lokalizace& l);

    void OnCreate() override;
    static void Reflect(pf::Fields<GUILokalizaceText>& f);
    static void Bind(pf::Methods<GUILokalizaceText>& m);

private:
    const Lokalizace* Najdi() const;
    bool prelozeno = false;
};

}  // namespace pondhop
