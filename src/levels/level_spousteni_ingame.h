#pragma once
// The level scene's end-of-level and navigation controller, on the level's
// control object next to Engine. At completion it stores the level as
// completed (1) and the next one as unlocked (-1) in the tamper-evident
// store, shows the stars, reports the first completion with the number of
// attempts and shows the level-done panel after its delay. Its moves are
// bound to the panels' buttons: next, previous, restart, menu; a next level
// that cannot be loaded falls back to the menu.
//
// Plain keys per level name N: "LevelSplnenPocitadloAnalytika_" + N
// (attempts until the first completion), "LevelSplnenAnalytika_" + N
// (1 once reported).

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "ui/panel_manager.h"

namespace pondhop {

class LevelManager;
class LevelSystem;

class LevelSpousteniIngame : public pf::Component, public pf::Singleton<LevelSpousteniIngame> {
public:
    enum class TypSpousteni : int32_t { JinaScena = 0, StejnaScena = 1 };
    enum class TypDohrani : int32_t { ZmenScenu = 0, ZmenPanel = 1, NedelejNic = 2 };

    struct MetaZobrazeni {
        int32_t meta = 0;                // star count
        pf::Ref<pf::GameObject> zobraz;  // shown when the stars earned equal `meta`
        static void Reflect(pf::Fields<MetaZobrazeni>& f);
    };
    // The next-level hint objects of the level-done panel.
    struct PreskoceniPopisek {
        std::vector<pf::Ref<pf::GameObject>> dalsi;
        std::vector<pf::Ref<pf::GameObject>> posledni;
        std::vector<pf::Ref<pf::GameObject>> odemkniReklamou;
        std::vector<pf::Ref<pf::GameObject>> zamek;
        static void Reflect(pf::Fields<PreskoceniPopisek>& f);
    };
    struct DalsiPredchoziLevel {
        TypSpousteni akce = TypSpousteni::JinaScena;
        bool loadingGUIJinaScena = true;  // show the loading panel before another scene
        bool okDialogOdemceni = true;     // the reward-unlock message has an OK that starts the level
        PreskoceniPopisek preskoceniPopisek;
        static void Reflect(pf::Fields<DalsiPredchoziLevel>& f);
    };
    struct RestartLevel {
        bool provedRestart = true;  // reload the active scene
        bool loadingGUI = true;
        pf::SceneEvent metoda;
        static void Reflect(pf::Fields<RestartLevel>& f);
    };
    struct Menu {
        TypDohrani akce = TypDohrani::ZmenScenu;
        std::string scena = "Menu";
        std::string panel;  // panel name for ZmenPanel
        bool loadingGUI = true;
        pf::SceneEvent metoda;
        static void Reflect(pf::Fields<Menu>& f);
    };
    struct Panely {
        pf::Ref<pf::GameObject> dohranoPanel;  // the level-done panel
        float dohranoPanelCas = 0.5f;          // delay before it shows (s, real time)
        pf::Ref<pf::GameObject> loadingPanel;
        pf::Ref<PanelManager> panelManager;  // found in the scene when empty
        static void Reflect(pf::Fields<Panely>& f);
    };

    std::vector<MetaZobrazeni> metaZobrazeni;
    pf::SceneEvent metodaSpusteni;  // run once when the level scene is set up
    DalsiPredchoziLevel dalsiPredchoziLevel;
    RestartLevel restartLevel;
    Menu menu;
    Panely panely;

    // Run-time state.
    pf::Ref<LevelManager> levelManager;  // the scene's level manager, if any
    std::string analytikaPocitadloKlic;
    std::string analytikaLevelSplnenKlic;
    // Set when this controller reloads or moves to another level (class-wide).
    static inline bool restartDalsiVolej = false;

    // The level is completed with the result `skoreProMetu` (seconds).
    void LevelSplnen(float skoreProMetu);
    // The same without showing stars.
    void LevelSplnen();
    void DalsiLevel();
    // With `bezReklamy` a locked next level is unlocked instead of refused.
    void DalsiLevel(bool bezReklamy);
    void PredchoziLevel();
    // An older name of PredchoziLevel kept for buttons; logs that.
    void PrechoziLevel();
    // Restart (a panel button): reloads the active scene by its name.
    void RestartLevelu();
    void DoMenu();
    void RewardOdemknutiLevelu();
    void SpustLevelPoRewardu();
    void NastavStavMety(int dosazenaMeta);
    void NastavPopisekPreskoceni();
    void LoadingGUI();
    // Runs the set-up routine with `lm` (nullptr: no level manager).
    void Init(LevelManager* lm);

    // The next level's stored state is 0.
    bool DalsiLevelZamcen() const;
    int VratOdmenuPlatidlo() const;
    std::string VratOdmenaPP() const;

    void OnCreate() override;
    static void Reflect(pf::Fields<LevelSpousteniIngame>& f);
    static void Bind(pf::Methods<LevelSpousteniIngame>& m);

private:
    // Points the level index at the active scene when it is a level of the registry.
    void UkazNaSoucasnouScenu(LevelSystem& ls);
    pf::Routine InitCoroutine(pf::Ref<LevelManager> lm);
    pf::Routine PopisekPoInitu(pf::Ref<LevelManager> lm);
    void LevelSplnenBezMety();
    void SpustDalsiLevel();
    void NactiLevel();
    void OdemkniDalsi();
    void SchovejDialogy();
};

inline constexpr pf::EnumEntry<LevelSpousteniIngame::TypSpousteni> kTypSpousteniNames[] = {
    {"JinaScena", LevelSpousteniIngame::TypSpousteni::JinaScena},
    {"StejnaScena", LevelSpousteniIngame::TypSpousteni::StejnaScena}};
constexpr std::span<const pf::EnumEntry<LevelSpousteniIngame::TypSpousteni>> EnumNames(
    LevelSpousteniIngame::TypSpousteni) {
    return kTypSpousteniNames;
}
inline constexpr pf::EnumEntry<LevelSpousteniIngame::TypDohrani> kTypDohraniNames[] = {
    {"ZmenScenu", LevelSpousteniIngame::TypDohrani::ZmenScenu},
    {"ZmenPanel", LevelSpousteniIngame::TypDohrani::ZmenPanel},
    {"NedelejNic", LevelSpousteniIngame::TypDohrani::NedelejNic}};
constexpr std::span<const pf::EnumEntry<LevelSpousteniIngame::TypDohrani>> EnumNames(
    LevelSpousteniIngame::TypDohrani) {
    return kTypDohraniNames;
}

}  // namespace pondhop
