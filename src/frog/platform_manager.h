#pragma once
// The level's platform manager (one per level scene, next to the frog
// controller): activates the frog at start or on the first input, receives
// the on-screen control buttons, writes the in-play score text, shows the
// pick-up icons and runs the player's death.

#include <string>

#include "frog/typ_aktivace.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"
#include "ui/panel_manager.h"

namespace pondhop {

class PlatformManager : public pf::Component, public pf::Singleton<PlatformManager> {
public:
    struct Nastaveni {
        TypAktivace aktivace = TypAktivace::Aktivni;
        std::string tagHrace = "Player";  // the tag hazards know the frog by
        static void Reflect(pf::Fields<Nastaveni>& f);
    };
    struct SkoreNastaveni {
        std::string prefix = "CURRENT SCORE<br>";  // "<br>" becomes a line break
        int32_t desetinnychMist = 2;               // decimals shown, 0 = whole numbers
        pf::Ref<pf::Text> text;
        static void Reflect(pf::Fields<SkoreNastaveni>& f);
    };
    struct InstanceNastaveni {
        pf::TemplateRef efekt;  // death effect, may be empty
        float cas = 1.f;        // delay (s, real time)
        static void Reflect(pf::Fields<InstanceNastaveni>& f);
    };
    struct PanelNastaveni {
        std::string panel = "Umrel Panel";  // the death panel's name
        float cas = 0.5f;                   // delay (s, real time)
        static void Reflect(pf::Fields<PanelNastaveni>& f);
    };
    struct Smrt {
        std::string setTrigger = "Smrt";  // frog animator trigger
        InstanceNastaveni instance;
        PanelNastaveni panel;
        static void Reflect(pf::Fields<Smrt>& f);
    };
    struct GUINastaveni {
        pf::Ref<pf::GameObject> dvojitySkok;  // pick-up icons
        pf::Ref<pf::GameObject> zmenaGravitace;
        static void Reflect(pf::Fields<GUINastaveni>& f);
    };

    Nastaveni nastaveni;
    SkoreNastaveni skore;
    Smrt smrt;
    GUINastaveni GUI;
    bool aktivovano = false;        // the first-input activation has happened
    bool startTouchem = false;      // an on-screen control has been pressed
    bool deaktivaceVolana = false;  // held buttons were released for the current pause
    pf::Ref<PanelManager> panelManager;

    // The score text: prefix, then `skore` rounded half to even and shown
    // with exactly `desetinnychMist` decimals. The second form sets the
    // colour first.
    void NastavTextSkore(float skoreHodnota);
    void NastavTextSkore(float skoreHodnota, pf::Color barva);

    // On-screen controls (`smer` -1 or 1). Presses count as the first input; releases do not.
    void ChuzeAktivace(float smer);
    void ChuzeDeaktivace();
    void ChuzeVertikalniAktivace(float smer);
    void ChuzeVertikalniDeaktivace();
    void Vyskoc();
    void ZmenaGravitaceAktivace();
    void ZmenaGravitaceDeaktivace();

    void DvojitySkokSebranoGUI(bool stav);
    void ZmenaGravitaceSebranoGUI(bool stav);

    // The player dies: at most once per level, and not once the level has ended.
    void SmrtHrace();
    bool SmrtProbehla() const { return smrtProbehla; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<PlatformManager>& f);
    static void Bind(pf::Methods<PlatformManager>& m);

private:
    pf::Routine ZamkniEscape();
    pf::Routine VytvorEfekt();

    bool smrtProbehla = false;
};

}  // namespace pondhop
