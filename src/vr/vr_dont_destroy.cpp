/*
 * Keeps its object across scene loads and, through a scene-loaded callback set up in OnCreate,
 * writes the reset position and rotation after each load.
 */
#include "vr/vr_dont_destroy.h"

#include "platform/scene/scene.h"

namespace pondhop {

void VR_DontDestroy::Reflect(pf::Fields<VR_DontDestroy>& f) {
    f.Add("dontDestroyAktivni", &VR_DontDestroy::dontDestroyAktivni)
        .Add("resetujPozici", &VR_DontDestroy::resetujPozici)
        .Add("resetPozice", &VR_DontDestroy::resetPozice)
        .Add("resetujRotaci", &VR_DontDestroy::resetujRotaci)
        .Add("resetRotace", &VR_DontDestroy::resetRotace);
}

void VR_DontDestroy::OnCreate() {
    if (dontDestroyAktivni) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    pf::SceneManager::OnSceneLoaded(*this, [this](const pf::SceneInfo&) {
        if (resetujPozici) {
            GetTransform().SetPosition(resetPozice);
        }
        if (resetujRotaci) {
            GetTransform().SetEulerAngles(resetRotace);
        }
    });
}

// An object without dontDestroyAktivni is not carried between scenes by this class, so it is left
// alone here.
void VR_DontDestroy::Deaktivuj() {
    if (dontDestroyAktivni) {
        pf::Destroy(&GetGameObject());
    }
}

}  // namespace pondhop
