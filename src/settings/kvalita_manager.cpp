/*
 * Brings a scene to the run's quality level by changing shared render settings and switching the
 * scene's effect components. Scene loading and OnStart both lead to PoNacteni, which applies the
 * current level once the quality system is ready, unless one was applied here before. A forced
 * level is first stored in the system and then takes the same path. Effects of all levels are
 * switched off before the chosen groups are switched on, so the result does not depend on the
 * level shown earlier.
 */
#include "settings/kvalita_manager.h"

#include <algorithm>

#include "input/platformy_manager.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/render/screen.h"
#include "platform/scene/scene.h"
#include "settings/kvalita_ovladani.h"
#include "settings/kvalita_system.h"

namespace pondhop {

void KvalitaManager::Efekty::Reflect(pf::Fields<Efekty>& f) {
    f.Add("typGrafiky", &Efekty::typGrafiky).Add("aktivniEfekty", &Efekty::aktivniEfekty);
}

void KvalitaManager::Stupne::Reflect(pf::Fields<Stupne>& f) {
    f.Add("popis", &Stupne::popis)
        .Add("presetStupen", &Stupne::presetStupen)
        .Add("antialiasingOverride", &Stupne::antialiasingOverride)
        .Add("fogDeaktivni", &Stupne::fogDeaktivni)
        .Add("efekty", &Stupne::efekty);
}

void KvalitaManager::Reflect(pf::Fields<KvalitaManager>& f) {
    f.Add("stupne", &KvalitaManager::stupne);
}

void KvalitaManager::Bind(pf::Methods<KvalitaManager>& m) {
    m.Add("NastavGrafiku", &KvalitaManager::NastavGrafiku)
        .Add("BezpecnaKvalitaProsla", &KvalitaManager::BezpecnaKvalitaProsla);
}

void KvalitaManager::OnCreate() {
    ClaimInstance(this);
    extreme = pf::Prefs().GetInt("grafikaExtreme", 0) == 1;
    pf::SceneManager::OnSceneLoaded(*this, [this](const pf::SceneInfo&) { PoNacteni(); });
}

void KvalitaManager::OnStart() {
    PoNacteni();
}

// Called from two places because the system may become ready before or after either of them. The
// first call that finds it ready does the work, and `init` turns later ones into no-ops.
void KvalitaManager::PoNacteni() {
    if (KvalitaSystem::init && !init) {
        NastavGrafiku(-1);
    }
}

void KvalitaManager::BezpecnaKvalitaProsla() {
    if (KvalitaSystem* system = KvalitaSystem::instance.Get()) {
        system->BezpecnaKvalitaProsla();
    } else {
        pf::Log(
            "<color=red>KvalitaManager: no KvalitaSystem in the run; the success mark is not stored</color>");
    }
}

// With three entries, a system cap of 5 and level 4, the cap leaves 4 and the clamp gives index 2,
// the last entry. A negative level gives entry 0. The pointer leads into `stupne`, so it must not
// be kept across changes to that vector.
const KvalitaManager::Stupne* KvalitaManager::Stupen(int stupen) const {
    if (stupne.empty()) {
        return nullptr;
    }
    const KvalitaSystem* system = KvalitaSystem::instance.Get();
    if (system) {
        stupen = std::min(stupen, system->PocetStupnuGrafiky());
    }
    return &stupne[static_cast<size_t>(std::clamp(stupen, 0, static_cast<int>(stupne.size()) - 1))];
}

void KvalitaManager::ZapniSkupinu(const Efekty& skupina) {
    for (const auto& efekt : skupina.aktivniEfekty) {
        if (!efekt) {
            pf::Log("<color=red>KM: Efekt je null!</color>");
            continue;
        }
        efekt->SetEnabled(true);
        pf::Log("KvalitaManager: Zapinam " + efekt->TypeName());
    }
}

void KvalitaManager::NastavGrafiku(int vynucena) {
    KvalitaSystem* system = KvalitaSystem::instance.Get();
    // The level is read back from the system further down, so it has to be stored before that, and
    // also before the settings control refreshes itself. Without a system nothing is stored and
    // entry 0 applies.
    if (vynucena >= 0) {
        if (system) {
            system->SetStupenGrafiky(vynucena);
        }
        if (KvalitaOvladani* ovladani = pf::FindObjectOfType<KvalitaOvladani>()) {
            ovladani->Obnov();
        }
    }
    if (!fogZjisten) {
        puvodniNastaveniFog = pf::RenderSettings::Current().fog;
        fogZjisten = true;
    }
    const Stupne* s = Stupen(system ? system->StupenGrafiky() : 0);
    if (s) {
        if (KvalitaSystem::_presetQualitySettings) {
            pf::Screen::SetQualityLevel(std::max(0, s->presetStupen));
        }
        // Needs its own full pass: one effect may be listed under several levels, and disabling
        // while enabling could switch off something the new level has just turned on.
        for (const Stupne& kazdy : stupne) {
            for (const Efekty& skupina : kazdy.efekty) {
                for (const auto& efekt : skupina.aktivniEfekty) {
                    if (efekt) {
                        efekt->SetEnabled(false);
                    }
                }
            }
        }
        pf::Log("KvalitaManager: Stupen [" + s->popis + "]");
        // Anti-aliasing the player set by hand wins over the level's override.
        const bool rucniAA = system && system->antialiasing.aktivni;
        if (!rucniAA && s->antialiasingOverride != AntialiasingOverride::Vypnuto) {
            // Indexed by the enum's value, so the order must match it: x4 has the value 3 and
            // kVzorky[3] is 4 samples. x0 sets 0 samples, while Vypnuto never gets here.
            constexpr int kVzorky[] = {0, 0, 2, 4, 8};
            const int vzorky = kVzorky[static_cast<int>(s->antialiasingOverride)];
            pf::Screen::SetAntiAliasing(vzorky);
            pf::Log("KVALITA: AA " + std::to_string(vzorky));
        }
        // A level that allows fog restores the scene's own setting, which may itself be off.
        pf::RenderSettings::Current().fog = s->fogDeaktivni ? false : puvodniNastaveniFog;

        const std::string& api = pf::Device().graphicsApi;
        bool zapnuto = false;
        // Groups do not exclude each other: with the extreme option on an OpenGL ES 3 device, both
        // the Desktop and the OpenGLES3 group are enabled. The API is matched by substring, so
        // "OpenGL ES 3.2" fits "ES 3" but not "ES 2".
        for (const Efekty& skupina : s->efekty) {
            switch (skupina.typGrafiky) {
                case TypGrafiky::Desktop:
                    if (extreme || PlatformyManager::MamDesktop()) {
                        pf::Log("KvalitaManager: Pouzivam efekty Desktop");
                        ZapniSkupinu(skupina);
                        zapnuto = true;
                    }
                    break;
                case TypGrafiky::OpenGLES2:
                    if (api.find("ES 2") != std::string::npos) {
                        pf::Log("KvalitaManager: Pouzivam efekty OpenGLES2 [" + api + "]");
                        ZapniSkupinu(skupina);
                        zapnuto = true;
                    }
                    break;
                case TypGrafiky::OpenGLES3:
                    if (api.find("ES 3") != std::string::npos) {
                        pf::Log("KvalitaManager: Pouzivam efekty OpenGLES3 [" + api + "]");
                        ZapniSkupinu(skupina);
                        zapnuto = true;
                    }
                    break;
                case TypGrafiky::Zakladni:
                    break;
            }
        }
        // The basic group is a fallback wherever it stands in the list. A matching group counts
        // even if it is empty, so an empty OpenGLES3 group gives such devices no effects at all.
        // Only the first basic group is used.
        if (!zapnuto) {
            const auto zakladni = std::find_if(s->efekty.begin(), s->efekty.end(), [](const Efekty& e) {
                return e.typGrafiky == TypGrafiky::Zakladni;
            });
            if (zakladni != s->efekty.end()) {
                pf::Log("KvalitaManager: Pouzivam zakladni efekty");
                ZapniSkupinu(*zakladni);
            }
        }
    }
    // Set even when the scene has no entries, so PoNacteni does not try again.
    init = true;
}

}  // namespace pondhop
