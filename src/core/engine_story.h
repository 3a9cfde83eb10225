#pragma once
// The story scene's controller (the intro, or the outro in "Vse_Splneno"):
// after `cekani` seconds of real time it plays the story timeline, whose end
// loads the next scene through the scene's loaders. Opened from the menu,
// the loaders of `nactiScenu.nastavMenu` end in "Menu" instead. In VR the
// camera ring is fixed to the VR camera, the panels are hidden, and the
// controller's back button skips the story.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/render/timeline.h"

namespace pondhop {

class NactiScenu;
class PanelManager;

class EngineStory : public pf::Component {
public:
    struct NactiScenuNastaveni {
        pf::Ref<NactiScenu> preskoceniVR;             // run when a VR player skips
        std::vector<pf::Ref<NactiScenu>> nastavMenu;  // their target becomes "Menu" when opened from the menu
        std::vector<pf::Ref<NactiScenu>> zrusLoadingVR;  // their loading panel is dropped in VR
        static void Reflect(pf::Fields<NactiScenuNastaveni>& f);
    };

    float cekani = 1.f;  // s of real time before the sequence plays
    pf::Ref<PanelManager> panelManager;
    pf::Ref<pf::Timeline> playableDirector;
    pf::Ref<pf::GameObject> kameraKruh;  // the camera ring used in VR
    NactiScenuNastaveni nactiScenu;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<EngineStory>& f);

private:
    pf::Routine Spust();
    bool preskoceno = false;
};

}  // namespace pondhop
