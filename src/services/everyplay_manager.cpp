/*
 * Keeps the recording controls out of use while the manager holds the recording metadata as text.
 * On a scene load the manager checks the "everyplay" preference, its own switch and the excluded
 * scenes, and logs when recording would start. The share button and the recording switch apply
 * their hidden or disabled state in OnCreate; pressing the switch shows the share button and has
 * it hide again through Skryj.
 */
#include "services/everyplay_manager.h"

#include <algorithm>

#include "input/platformy_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
// Exactly 1 counts as on: an unset preference reads as 0 and is off, and so is a value such as 2.
// It is read anew at each call, so a change takes effect at the next check.
bool NahravaniZapnuto() {
    return pf::Prefs().GetInt("everyplay", 0) == 1;
}
}  // namespace

void EveryplayManager::Reflect(pf::Fields<EveryplayManager>& f) {
    f.Add("autoNahravani", &EveryplayManager::autoNahravani)
        .Add("metadataKey", &EveryplayManager::metadataKey)
        .Add("vylouceneLevely", &EveryplayManager::vylouceneLevely)
        .Add("stringPoslani", &EveryplayManager::stringPoslani);
}

void EveryplayManager::OnCreate() {
    ClaimInstance(this);
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    pf::SceneManager::OnSceneLoaded(*this, [this](const pf::SceneInfo& scena) {
        // Names are compared whole and case-sensitively. With the default list, loading "Init"
        // makes this true and nothing is logged, while "init" would not be excluded.
        const bool vyloucena =
            std::find(vylouceneLevely.begin(), vylouceneLevely.end(), scena.name) != vylouceneLevely.end();
        if (NahravaniZapnuto() && !vyloucena && autoNahravani) {
            pf::Log("EPManager: Autonahravani");
        }
    });
}

void EveryplayManager::OnStart() {
    // False until OnStart has run, and it stays false on a TV.
    init = !PlatformyManager::MamTV();
}

void EveryplayManager::NastavMetadata(float hodnota) {
    stringPoslani = pf::FloatToText(hodnota);
}

bool EveryplayManager::NeniVRAktivni() const {
    if (!VR_System::MamVR()) {
        return true;
    }
    pf::Log("EPManager: VR je aktivni, nic nedelam");
    return false;
}

void EveryplaySdilej::Reflect(pf::Fields<EveryplaySdilej>& f) {
    f.Add("kdyzVypnuto", &EveryplaySdilej::kdyzVypnuto);
}

void EveryplaySdilej::Bind(pf::Methods<EveryplaySdilej>& m) {
    m.Add("Proved", &EveryplaySdilej::Proved);
}

// Hiding is unconditional; `kdyzVypnuto` decides just whether the button is also disabled first.
// Hlaska therefore ends the same way as Schovej, and with recording on the button keeps whatever
// `interactable` it had.
void EveryplaySdilej::Skryj() {
    if (!NahravaniZapnuto() && kdyzVypnuto == KdyzVypnuto::Deaktivuj) {
        if (pf::Button* b = GetGameObject().GetComponent<pf::Button>()) {
            b->interactable = false;
        }
    }
    GetGameObject().SetActive(false);
}

void EveryplayToggle::Nepodporovane::Reflect(pf::Fields<Nepodporovane>& f) {
    f.Add("chovani", &Nepodporovane::chovani).Add("schovejPomocne", &Nepodporovane::schovejPomocne);
}

void EveryplayToggle::Reflect(pf::Fields<EveryplayToggle>& f) {
    f.Add("nepodporovane", &EveryplayToggle::nepodporovane)
        .Add("toggleIsOnInverzne", &EveryplayToggle::toggleIsOnInverzne)
        .Add("zobrazDialog", &EveryplayToggle::zobrazDialog)
        .Add("zmenBarvu", &EveryplayToggle::zmenBarvu)
        .Add("barvaNormalniho", &EveryplayToggle::barvaNormalniho)
        .Add("barvaAktivovaneho", &EveryplayToggle::barvaAktivovaneho)
        .Add("zvukZmena", &EveryplayToggle::zvukZmena)
        .Add("zvukAktivace", &EveryplayToggle::zvukAktivace)
        .Add("zvukDeaktivace", &EveryplayToggle::zvukDeaktivace)
        .Add("everyplaySdilej", &EveryplayToggle::everyplaySdilej)
        .Add("toggleEveryplay", &EveryplayToggle::toggleEveryplay)
        .Add("buttonEveryplay", &EveryplayToggle::buttonEveryplay)
        .Add("imageEveryplay", &EveryplayToggle::imageEveryplay)
        .Add("audioSource", &EveryplayToggle::audioSource);
}

void EveryplayToggle::Bind(pf::Methods<EveryplayToggle>& m) {
    m.Add("Proved", &EveryplayToggle::Proved);
}

// Called from OnCreate, so the switch is in its unsupported state from the start. Toggle and
// button are separate optional references, and whichever is set gets disabled.
void EveryplayToggle::NastavNepodporovanou() {
    switch (nepodporovane.chovani) {
        case Chovani::Schovej:
            GetGameObject().SetActive(false);
            break;
        case Chovani::Deinteraktivuj:
            if (pf::Toggle* t = toggleEveryplay.Get()) {
                t->interactable = false;
            }
            if (pf::Button* b = buttonEveryplay.Get()) {
                b->interactable = false;
            }
            break;
        case Chovani::NicNedelej:
            break;
    }
    // Outside the switch, so the helper objects are hidden for each behaviour, NicNedelej
    // included. References that resolve to nothing are skipped.
    for (const auto& o : nepodporovane.schovejPomocne) {
        if (pf::GameObject* g = o.Get()) {
            g->SetActive(false);
        }
    }
}

void EveryplayToggle::Proved() {
    if (EveryplaySdilej* sdilej = everyplaySdilej.Get()) {
        sdilej->GetGameObject().SetActive(true);
        if (pf::Button* b = sdilej->GetGameObject().GetComponent<pf::Button>()) {
            b->interactable = true;
        }
        // Undoes the activation above. What can remain is `interactable` = true, except with
        // recording off and Deaktivuj, where Skryj sets it back to false.
        sdilej->Skryj();
    }
}

void EveryplayToggle::Zmena(pf::Selectable* control, bool stav) {
    if (zmenBarvu) {
        const pf::Color barva = stav ? barvaAktivovaneho : barvaNormalniho;
        // The image takes precedence: `control` is recoloured just when no image is set, and it
        // may be null. With the default colours, `stav` = true gives red and false gives white.
        if (pf::Image* obrazek = imageEveryplay.Get()) {
            obrazek->color = barva;
        } else if (control) {
            control->colors.normalColor = barva;
        }
    }
    if (zvukZmena) {
        const pf::AssetRef& zvuk = stav ? zvukAktivace : zvukDeaktivace;
        // Sound is independent of the colour change. Both a source and a clip for the new state
        // are needed, and the clip is loaded after that check, so a missing one means silence.
        if (pf::AudioSource* zdroj = audioSource.Get(); zdroj && zvuk) {
            zdroj->PlayOneShot(pf::LoadClip(zvuk.path));
        }
    }
}

void KongregateManager::OnCreate() {
    ClaimInstance(this);
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
}

void GameArterManager::Reflect(pf::Fields<GameArterManager>& f) {
    f.Add("reklamaPanel", &GameArterManager::reklamaPanel)
        .Add("vylouceneSceny", &GameArterManager::vylouceneSceny);
}

void OxylabsManager::OnCreate() {
    // Just a parentless object is marked to outlive scene loads. No instance is claimed, as this
    // class is not a singleton.
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
}

void OxylabsManager::Reflect(pf::Fields<OxylabsManager>& f) {
    f.Add("androidCID", &OxylabsManager::androidCID).Add("windowsCID", &OxylabsManager::windowsCID);
}

}  // namespace pondhop
