#pragma once
// One level button of the menu's level list. The level manager tells it the
// level's state and stars in list order; it shows them (lock or completed
// badge, star displays, best result, translated level name). A press
// launches the level when it is unlocked or completed — it makes the level
// current in the registry and loads its scene (on the very first launch the
// story instead), shows a panel or only makes it current, after an optional
// delay of real time — and shows the locked-level message otherwise.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class GUILokalizaceText;

class LevelSpousteni : public pf::Component {
public:
    enum class Akce : int32_t { NactiLevel = 0, ZobrazPanel = 1, Nic = 2 };

    // The plain key set once the first launch has played the story.
    static inline const std::string kKlicPrvniNacteni = "prvniNacteniLM";

    struct MetaZobrazeni {
        int32_t meta = 1;                // star count this display stands for
        pf::Ref<pf::GameObject> zobraz;  // shown exactly when the level's stars equal `meta`
        static void Reflect(pf::Fields<MetaZobrazeni>& f);
    };
    struct LevelJmeno {
        bool aktivni = false;
        pf::Ref<pf::Text> text;                 // the name label
        pf::Ref<GUILokalizaceText> lokalizace;  // translator of the record's name
        static void Reflect(pf::Fields<LevelJmeno>& f);
    };

    Akce akce = Akce::NactiLevel;
    float casNacteni = 0.f;         // s of real time before the action; below 0.01 at once
    pf::Ref<pf::GameObject> panel;  // for ZobrazPanel
    std::vector<MetaZobrazeni> metaZobrazeni;
    pf::AssetRef zamek;  // lock badge texture
    float zamekVelikost = 1.f;
    pf::Vector2 zamekPozice;  // used only when longer than 0.1
    pf::AssetRef splnen;      // completed badge texture
    float splnenVelikost = 1.f;
    pf::Vector2 splnenPozice;  // used only when longer than 0.1
    LevelJmeno levelJmeno;
    pf::Ref<pf::Text> cisloLevelu;      // level number label (written by the level manager)
    pf::Ref<pf::Text> skoreText;        // best-result label
    pf::Ref<pf::RawImage> statusImage;  // the badge

    // Set by the state display, cleared only by the progress reset.
    bool levelSplnen = false;
    bool levelOdemcen = false;

    // The press: the action (after `casNacteni`) when unlocked or completed,
    // the locked-level message otherwise.
    void Proved();
    // The action itself, without the lock test or delay.
    void ProvedAkci();
    // Shows the level's state and result; a stored 0 after a completed
    // previous level (`predchoziStav` 1) shows as -1. Returns the shown state.
    int NastavStavTlacitka(int predchoziStav);
    // Shows the star display whose `meta` equals `dosazenaMeta`.
    void NastavStavMety(int dosazenaMeta);
    // The locked-level message.
    void LevelZamcenDialog();
    // Unlocks this level after a rewarded advert and offers to start it.
    void RewardOdemknutiLevelu();
    // The OK callback of that offer: closes every dialog and presses the launcher.
    void SpustLevelPoRewardu();
    // The index of this launcher in the level manager's list (the last entry
    // holding it); 0 when none.
    int LevelSystemIndex() const;
    // The `jmeno` of that record; "" without one.
    std::string LevelSystemJmeno() const;

    void OnStart() override;
    static void Reflect(pf::Fields<LevelSpousteni>& f);
    static void Bind(pf::Methods<LevelSpousteni>& m);

private:
    pf::Routine ProvedSeZpozdenim();
    void NactiLevel(const std::string& jmeno);
    void ZobrazOdznak(const pf::AssetRef& textura, float velikost, pf::Vector2 pozice);

    bool ceka = false;  // a delayed action is pending
};

inline constexpr pf::EnumEntry<LevelSpousteni::Akce> kAkceSpousteniNames[] = {
    {"NactiLevel", LevelSpousteni::Akce::NactiLevel},
    {"ZobrazPanel", LevelSpousteni::Akce::ZobrazPanel},
    {"Nic", LevelSpousteni::Akce::Nic}};
constexpr std::span<const pf::EnumEntry<LevelSpousteni::Akce>> EnumNames(LevelSpousteni::Akce) {
    return kAkceSpousteniNames;
}

}  // namespace pondhop
