#pragma once
// The menu scene's controller. It makes the peeking frogs peek out or hide as
// panels change, lights the star effect when every star is earned, opens the
// outro when every level is done (a message otherwise), warns a VR player
// without a controller, enlarges the level preview, and carries the colour
// of each game mode for the level icons.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/render/animator.h"
#include "platform/render/render.h"

namespace pondhop {

class DialogZprava;
class LevelManager;
class NactiScenu;
class PanelManager;

class EngineMenu : public pf::Component, public pf::Singleton<EngineMenu> {
public:
    // The message when a VR player has neither a pointing controller nor a gamepad.
    static inline const std::string kPotrebujesOvladac = "YOU NEED A CONTROLLER TO PLAY";

    struct BarvyModu {
        pf::Color auticko = pf::Color::White;
        pf::Color vor = pf::Color::White;
        pf::Color bludiste = pf::Color::White;
        pf::Color run = pf::Color::White;
        pf::Color platform = pf::Color::White;
        static void Reflect(pf::Fields<BarvyModu>& f);
    };
    struct OutroNastaveni {
        pf::Ref<NactiScenu> nactiScenu;  // opens the outro
        pf::Ref<DialogZprava> dialog;    // shown instead while not every level is done
        static void Reflect(pf::Fields<OutroNastaveni>& f);
    };

    BarvyModu barvyModu;
    OutroNastaveni outro;
    pf::Ref<PanelManager> panelManager;
    pf::Ref<LevelManager> levelManager;
    std::vector<pf::Ref<pf::Animator>> animator;   // the peeking frogs
    pf::Ref<pf::ImageEffect> dofEfekt;             // the menu camera's depth of field
    pf::Ref<pf::ParticleSystem> hvezdickyCastice;  // the all-stars celebration

    // The story scene was opened from the menu (class-wide; consumed by the story).
    static inline bool introZMenu = false;

    void Intro();
    // The outro when every level is completed, the message otherwise.
    void Outro();
    // In VR without a pointing controller and without a gamepad: a message.
    void VRKontrolerTest();
    void PanelZobrazen();
    void PanelSchovan();
    void PanelLevel();
    // The frogs peek out (true) or hide again (false).
    void Vykukuji(bool stav);
    void Skakani(bool stav);
    // Moves the level preview forward and up / back to its place.
    void ZvetsiNahled(pf::GameObject* rect);
    void ZmensiNahled(pf::GameObject* rect);
    // Run by the level manager after every recomputation of the progress.
    void LevelManagerPoInitu();

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<EngineMenu>& f);
    static void Bind(pf::Methods<EngineMenu>& m);
};

}  // namespace pondhop
