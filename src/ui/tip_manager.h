#pragma once
// Tips, one per scene start: once `panelZobrazeniTipu` is the current panel
// (and `casCekani` seconds of real time have passed) the first tip not seen
// yet is written into the tip text and remembered under the plain preference
// key "tipZobrazen_" + its index + "_" + the length of its text (int 1), so a
// tip whose text changes length counts as new.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/ui/ui_widgets.h"
#include "ui/panel_manager.h"

namespace pondhop {

class TipManager : public pf::Component {
public:
    struct TipNastaveni {
        std::string tip;
        static void Reflect(pf::Fields<TipNastaveni>& f);
    };
    struct KomponentyNastaveni {
        pf::Ref<pf::GameObject> panel;  // frames the tip, may be empty
        pf::Ref<pf::Text> text;         // the tip's text
        static void Reflect(pf::Fields<KomponentyNastaveni>& f);
    };
    // Editor aids; never read at run time.
    struct DebugNastaveni {
        bool autoReset = false;
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    std::string popis;
    bool aktivni = true;
    float casCekani = 1.f;  // s of real time before a tip may appear
    pf::Ref<pf::GameObject> panelZobrazeniTipu;
    std::vector<TipNastaveni> tip;
    KomponentyNastaveni komponenty;
    DebugNastaveni debug;

    // The key of tip `index` (its text's length in UTF-16 code units).
    std::string Klic(size_t index) const;
    // The index of the tip shown at this scene start, -1 while none.
    int ZobrazenyTip() const { return zobrazenyTip; }

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<TipManager>& f);

private:
    pf::Routine Zobraz();
    bool NaPaneluTipu() const;

    pf::Ref<PanelManager> panelManager;
    int zobrazenyTip = -1;
};

}  // namespace pondhop
