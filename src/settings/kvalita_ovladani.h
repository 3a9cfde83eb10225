#pragma once
// The quality settings of a panel: level buttons with a value text, a
// two-state toggle or a level slider, the extreme-effects option, the
// resolution-step slider and the manual anti-aliasing slider. After each
// change the objects in `schovej.UI` hide for `schovej.cas` seconds of real
// time (and until the finger or mouse button lifts) so the player sees the
// scene at the new quality. Put it on an object that is not hidden itself.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class KvalitaManager;
class KvalitaObjekt;
class KvalitaMaterial;

class KvalitaOvladani : public pf::Component {
public:
    struct ManualniAntialiasing {
        pf::Ref<pf::Slider> slider;  // 0…3
        pf::Ref<pf::Text> hodnota;   // "", "2x", "4x", "8x"
        std::string postfix = "x";
        static void Reflect(pf::Fields<ManualniAntialiasing>& f);
    };
    struct Schovej {
        bool aktivni = false;
        float cas = 3.f;  // (s, real time)
        std::vector<pf::Ref<pf::GameObject>> UI;
        static void Reflect(pf::Fields<Schovej>& f);
    };

    bool tlacitkoveNastaveni = false;
    pf::Ref<pf::Text> textHodnoty;
    bool toggleNastaveni = false;
    pf::Ref<pf::Toggle> kvalitaToggle;
    bool sliderNastaveni = false;
    pf::Ref<pf::Slider> kvalitaSlider;
    pf::Ref<pf::Toggle> extreme;
    pf::Ref<pf::Slider> nasobicRozliseni;  // −4…0
    pf::Ref<pf::Text> textRozliseni;
    ManualniAntialiasing manualniAntialiasing;
    Schovej schovej;
    pf::Ref<KvalitaManager> kvalitaManager;  // empty = the scene's

    void ProvedTlacitkoNahoru() { ZmenStupen(StupenUlozeny() + 1); }
    void ProvedTlacitkoDolu() { ZmenStupen(StupenUlozeny() - 1); }
    void ProvedToggle();
    void ProvedSlider();
    void ProvedExtreme();
    void ProvedSliderRozliseni();
    void ProvedSliderManualniAntialiasing();
    // Sets every control from the stored values without applying anything.
    void Obnov();

    void OnCreate() override;
    void OnEnable() override;
    static void Reflect(pf::Fields<KvalitaOvladani>& f);
    static void Bind(pf::Methods<KvalitaOvladani>& m);

private:
    static int StupenUlozeny();
    void NajdiKomponenty();
    void ZmenStupen(int stupen);
    void ProvedObjekty();
    void TestExtreme();
    void NastavTextAA();
    void SpustSchovani();
    pf::Routine NastaveniSchovej();

    bool muzuNastavit = true;
    bool muzuExtreme = true;
    bool muzuNastavitAA = true;
    std::vector<pf::Ref<KvalitaObjekt>> kObjekty;
    std::vector<pf::Ref<KvalitaMaterial>> mObjekty;
    std::vector<pf::Ref<pf::GameObject>> zobrazeneUI;
    bool initUI = false;
    pf::RoutineHandle schovani;
};

}  // namespace pondhop
