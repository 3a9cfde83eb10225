/*
 * Keeps the list of achievements in step with the secure store and announces new unlocks. OnCreate
 * loads the stored flags; AchievementSplnen then looks an entry up by name and hands a locked one
 * to Odemkni, which shows, sounds and stores it. Klic makes the key for both lookup and store, so
 * the two agree. Opening the achievement screen is separate: a routine that asks for sign-in and
 * waits for the shared HerniSluzbyManager::prihlasen flag.
 */
#include "scores/achievementy_manager.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/services/social.h"
#include "platform/ui/ui_widgets.h"
#include "scores/herni_sluzby_manager.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
constexpr int kPokusuPrihlaseni = 40;  // 0.5 s apart
}  // namespace

// stav is left out on purpose of the store: OnCreate fills it from there, so it is not a
// registered setting.
void AchievementyManager::Achievement::Reflect(pf::Fields<Achievement>& f) {
    f.Add("nazev", &Achievement::nazev)
        .Add("zvukSplneni", &Achievement::zvukSplneni)
        .Add("androidId", &Achievement::androidId)
        .Add("appleId", &Achievement::appleId)
        .Add("idnetId", &Achievement::idnetId);
}

void AchievementyManager::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("audioVizual", &DebugNastaveni::audioVizual);
}

void AchievementyManager::Reflect(pf::Fields<AchievementyManager>& f) {
    f.Add("popis", &AchievementyManager::popis)
        .Add("achievement", &AchievementyManager::achievement)
        .Add("zvukObecnyAchievmentu", &AchievementyManager::zvukObecnyAchievmentu)
        .Add("audioSource", &AchievementyManager::audioSource)
        .Add("vizualProVR", &AchievementyManager::vizualProVR)
        .Add("autoDestroyGUI", &AchievementyManager::autoDestroyGUI)
        .Add("canvasAchievementu", &AchievementyManager::canvasAchievementu)
        .Add("instancovaneGUI", &AchievementyManager::instancovaneGUI)
        .Add("autoPoslani", &AchievementyManager::autoPoslani)
        .Add("autoPoslaniScena", &AchievementyManager::autoPoslaniScena)
        .Add("vynutPoslaniPriZobrazeni", &AchievementyManager::vynutPoslaniPriZobrazeni)
        .Add("debug", &AchievementyManager::debug);
}

void AchievementyManager::Bind(pf::Methods<AchievementyManager>& m) {
    // The name AchievementSplnen is bound to the variant without a result, not to the C++ method
    // of the same name.
    m.Add("AchievementSplnen", &AchievementyManager::AchievementSplnenAkce)
        .Add("ZobrazAchievementy", &AchievementyManager::ZobrazAchievementy);
}

// Stored unlocks are found only through this key, so changing how it is formed, or renaming an
// achievement beyond letter case, loses track of them.
std::string AchievementyManager::Klic(const std::string& nazev) {
    return pf::ToUpperInvariant(nazev);
}

void AchievementyManager::OnCreate() {
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    ClaimInstance(this);
    for (Achievement& a : achievement) {
        // A key that was never stored reads as 0, hence locked; only exactly 1 counts as unlocked.
        a.stav = pf::SecurePrefs().GetInt(Klic(a.nazev), 0) == 1;
        if (a.stav) {
            pf::Log("AM: Achievement " + a.nazev + " splnen drive");
        }
    }
}

// Goes on past unlocked entries, so a later locked one of the same name can still be reached.
// False has two meanings, told apart by nalezen: already unlocked, which stays quiet, or unknown,
// which is logged.
bool AchievementyManager::AchievementSplnen(const std::string& nazev) {
    const std::string hledany = Klic(nazev);
    bool nalezen = false;
    for (Achievement& a : achievement) {
        if (Klic(a.nazev) != hledany) {
            continue;
        }
        nalezen = true;
        if (!a.stav) {
            Odemkni(a);
            return true;
        }
    }
    if (!nalezen) {
        pf::Log("AchManager: Nebyl nalezen achievement: " + nazev);
    }
    return false;
}

void AchievementyManager::AchievementSplnenAkce(const std::string& nazev) {
    AchievementSplnen(nazev);
}

// Expects a locked entry; AchievementSplnen checks that, and without the check the pop-up and
// sounds would repeat. A missing template or VR without vizualProVR skips only the pop-up: the
// sounds and the storing follow regardless.
void AchievementyManager::Odemkni(Achievement& a) {
    if ((!VR_System::MamVR() || vizualProVR) && instancovaneGUI) {
        if (pf::GameObject* okno = pf::Instantiate(instancovaneGUI, canvasAchievementu.Get())) {
            okno->GetTransform().SetLocalScale(pf::Vector3{0.f, 0.f, 0.f});
            if (pf::Text* text = okno->GetComponentInChildren<pf::Text>(true)) {
                text->text = a.nazev;
            }
            pf::Destroy(okno, autoDestroyGUI);
        }
    }
    Zahraj(zvukObecnyAchievmentu);
    Zahraj(a.zvukSplneni);
    pf::SecurePrefs().SetInt(Klic(a.nazev), 1);
    a.stav = true;
    pf::Log("AM: Ukladam nove splneny achievment lokalne " + a.nazev);
}

// Sounds are optional: an empty reference, no audio source or a clip that fails to load means
// silence, and the unlock goes on.
void AchievementyManager::Zahraj(const pf::AssetRef& zvuk) {
    pf::AudioSource* zdroj = audioSource.Get();
    if (!zvuk || !zdroj) {
        return;
    }
    if (pf::ClipPtr klip = pf::LoadClip(zvuk.path)) {
        zdroj->PlayOneShot(klip);
    }
}

void AchievementyManager::ZobrazAchievementy() {
    pf::Log("AM: Zobrazuji Achievementy");
    StartRoutine(Zobraz());
}

// Asks for sign-in once, then polls the flag. The test comes before each wait, so a player already
// signed in waits for nothing; otherwise 40 waits of 0.5 s give up after about 20 s. Without a
// manager instance nobody is asked, but the wait still runs.
pf::Routine AchievementyManager::Zobraz() {
    if (!HerniSluzbyManager::prihlasen) {
        pf::Log("AM: Nebylo prihlaseno, prihlasuji");
        if (HerniSluzbyManager* sluzby = HerniSluzbyManager::instance.Get()) {
            sluzby->Prihlaseni();
        }
    }
    for (int kontroly = 0; !HerniSluzbyManager::prihlasen; ++kontroly) {
        if (kontroly >= kPokusuPrihlaseni) {
            pf::Log("AM: Nemohl jsem se dlouho prihlasit, prerusuji ...");
            co_return;
        }
        co_await pf::WaitRealSeconds{0.5f};
    }
    pf::Social::ShowAchievementsUI();
}

}  // namespace pondhop
