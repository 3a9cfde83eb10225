#pragma once
// The music volume control of a settings panel: a slider, a toggle (on =
// full volume) or plus/minus buttons, with an optional percentage text. It
// stores "hudbaHlasitost" and starts or stops the music to match.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class HudbaManager;
class HudbaSpoustec;

class HudbaOvladani : public pf::Component {
public:
    pf::Ref<HudbaSpoustec> hudbaSpoustec;  // the scene's music trigger (its collection restarts)
    int textHlasitostNasobic = 100;
    std::string textHlasitostPostfix = "%";
    pf::Ref<pf::Text> textHlasitost;  // optional
    bool sliderNastaveni = false;
    pf::Ref<pf::Slider> hudbaSlider;
    bool toggleNastaveni = false;
    bool toggleInvertne = false;  // the toggle reads "mute": on = silent
    pf::Ref<pf::Toggle> hudbaToggle;
    bool tlacitkoveNastaveni = false;
    float tlacitkoveNastaveniZmena = 0.1f;  // volume change per button press

    void ProvedSlider();
    void ProvedToggle();
    void ProvedTlacitkoNahoru() { ProvedTlacitko(1.f); }
    void ProvedTlacitkoDolu() { ProvedTlacitko(-1.f); }
    // Volume += `tlacitkoveNastaveniZmena` × `smerZmeny`, kept in 0…1 (32-bit float steps).
    void ProvedTlacitko(float smerZmeny);
    void SpustHudbu();
    // The stored volume × `textHlasitostNasobic`, truncated, + the postfix ("69%").
    void NastavHlasitostText();

    void OnCreate() override;
    void OnEnable() override;
    static void Reflect(pf::Fields<HudbaOvladani>& f);
    static void Bind(pf::Methods<HudbaOvladani>& m);

private:
    void ZastavHudbu();

    bool toggleMuzuNastavit = true;  // false while the control sets its own toggle
};

}  // namespace pondhop
