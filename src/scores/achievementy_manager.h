#pragma once
// The game's achievements: which are unlocked (tamper-evident store, the
// ASCII upper-cased name as key, int 1 = unlocked), the unlock pop-up with its
// sounds, and the request to open the game service's achievement screen.
// Names compare without regard to ASCII letter case. Achievements are not
// submitted to an online service.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/render/audio.h"

namespace pondhop {

class AchievementyManager : public pf::Component, public pf::Singleton<AchievementyManager> {
public:
    struct Achievement {
        std::string nazev;
        pf::AssetRef zvukSplneni;  // played on its unlock
        std::string androidId;
        std::string appleId;
        std::string idnetId;
        bool stav = false;  // unlocked
        static void Reflect(pf::Fields<Achievement>& f);
    };
    struct DebugNastaveni {
        bool audioVizual = false;  // not consulted
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    std::string popis;
    std::vector<Achievement> achievement;
    pf::AssetRef zvukObecnyAchievmentu;  // played for every unlock
    pf::Ref<pf::AudioSource> audioSource;
    bool vizualProVR = false;    // show the pop-up in VR too
    float autoDestroyGUI = 5.f;  // s before a pop-up is removed
    pf::Ref<pf::Transform> canvasAchievementu;
    pf::TemplateRef instancovaneGUI;  // the pop-up, copied per unlock at zero scale
    bool autoPoslani = true;
    std::vector<std::string> autoPoslaniScena{"Menu"};
    bool vynutPoslaniPriZobrazeni = true;  // not consulted
    DebugNastaveni debug;

    // Unlocks the first still locked achievement of that name; true when one
    // was newly unlocked. An unknown name is logged.
    bool AchievementSplnen(const std::string& nazev);
    // Opens the service's achievement screen once signed in (0.5 s checks, 40 at most).
    void ZobrazAchievementy();
    // Achievements are kept on the device only.
    void PosliAchievementyNaServer() {}

    // A scene action: unlocks without an answer.
    void AchievementSplnenAkce(const std::string& nazev);

    // The stored key of a name: ASCII upper case, whatever the locale.
    static std::string Klic(const std::string& nazev);

    void OnCreate() override;
    static void Reflect(pf::Fields<AchievementyManager>& f);
    static void Bind(pf::Methods<AchievementyManager>& m);

private:
    void Odemkni(Achievement& a);
    void Zahraj(const pf::AssetRef& zvuk);
    pf::Routine Zobraz();
};

}  // namespace pondhop
