#pragma once
// The menu's view of the level progress. Each time it is first enabled (and
// after a reset or unlock-all) it recomputes: reads every level's stored
// state and best result, sets up the launcher buttons in list order (a
// locked level after a completed one shows as unlocked), counts completed
// levels, stars and the total time, stores those totals (directly or through
// the linked best-score keepers), runs the one-time all-completed action and
// then `metodaPoInitu`. Launcher i belongs to LevelSystem.level[i]; a longer
// launcher list is logged and only the matching part is used.
//
// Totals in the tamper-evident store: `EPP.celkoveSkore` (deleted while not
// every level is completed), `EPP.pocetSplnenychLevelu`, `EPP.ziskaneMety`.
// Plain "vseSplneno_volano" = 1 once the all-completed action has run.

#include <string>
#include <vector>

#include "levels/level_spousteni.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"
#include "scores/nejlepsi_skore_manager.h"
#include "ui/gui_zvetsuj_hodnotu.h"

namespace pondhop {

class GUILokalizaceText;

class LevelManager : public pf::Component, public pf::Singleton<LevelManager> {
public:
    enum class TypPromenne : int32_t { Int = 0, Float = 1 };
    enum class VseSplnenoEnum : int32_t { Nic = 0, ZobrazPanel = 1, ZobrazDialog = 2, NactiScenu = 3 };
    enum class DoMenuNastaveni : int32_t { Deaktivuj = 0, Nic = 10 };

    struct Level {
        std::string popis;                       // designer's label
        pf::Ref<LevelSpousteni> levelSpousteni;  // the launcher of LevelSystem.level[i]
        static void Reflect(pf::Fields<Level>& f);
    };
    struct EPPNastaveni {
        TypPromenne typPromenne = TypPromenne::Int;  // how the total time is stored
        std::string celkoveSkore = "celkovyCas";
        std::string pocetSplnenychLevelu = "pocetSplnenychLevelu";
        std::string ziskaneMety = "ziskaneMety";
        static void Reflect(pf::Fields<EPPNastaveni>& f);
    };
    // Optional keepers through which the totals are written and submitted.
    struct PosliSkoreNastaveni {
        pf::Ref<NejlepsiSkoreManager> celkoveSkore;
        pf::Ref<NejlepsiSkoreManager> pocetSplnenychLevelu;
        pf::Ref<NejlepsiSkoreManager> ziskaneMety;
        static void Reflect(pf::Fields<PosliSkoreNastaveni>& f);
    };
    struct TextMenu {
        bool aktivni = true;
        pf::Ref<pf::Text> textCelkoveSkore;  // the total-time text
        std::string barvaPrePostFixu = "#AAAAAA";
        std::string napisPrefix = "TOTAL TIME IS";
        std::string napisPostfix = "SECONDS";
        std::string barvaSkore = "#FFFFFF";
        // Translators of the prefix and postfix (each may be empty: the text as written).
        pf::Ref<GUILokalizaceText> lokalizacePrefix;
        pf::Ref<GUILokalizaceText> lokalizacePostfix;
        static void Reflect(pf::Fields<TextMenu>& f);
    };
    struct LevelySplneny {
        VseSplnenoEnum akce = VseSplnenoEnum::Nic;
        pf::Ref<pf::GameObject> panel;      // for ZobrazPanel
        std::string dialog;                 // for ZobrazDialog (an OK dialog)
        std::string scena = "Vse_Splneno";  // for NactiScenu
        static void Reflect(pf::Fields<LevelySplneny>& f);
    };
    struct VseOdemceno {
        std::vector<pf::Ref<pf::GameObject>> schovej;  // hidden once every level is unlocked
        std::vector<pf::Ref<pf::GameObject>> zobraz;   // shown once every level is unlocked
        static void Reflect(pf::Fields<VseOdemceno>& f);
    };
    struct PrvniNacteni {
        bool aktivni = false;
        std::string scena = "Story";
        bool AR = true;
        bool VR = true;
        static void Reflect(pf::Fields<PrvniNacteni>& f);
    };
    struct AutospustNastaveni {
        int32_t index = 0;  // launcher to press
        float cas = 0.f;    // s of real time before it
        pf::SceneEvent metody;
        static void Reflect(pf::Fields<AutospustNastaveni>& f);
    };
    struct DebugLM {
        bool provedLevelySplneny = false;  // lets the all-completed action run again (editor only)
        bool ignorujPrvniNacteniScena = false;
        AutospustNastaveni autoSpust;
        static void Reflect(pf::Fields<DebugLM>& f);
    };

    // Settings (from the scene).
    std::vector<Level> level;
    EPPNastaveni EPP;
    PosliSkoreNastaveni posliSkore;
    TextMenu textMenu;
    LevelySplneny levelySplneny;
    VseOdemceno vseOdemceno;
    DoMenuNastaveni doMenu = DoMenuNastaveni::Deaktivuj;
    PrvniNacteni prvniNacteni;
    pf::Ref<pf::GameObject> loadingPanel;
    pf::Ref<GUIZvetsujHodnotu> metyUkazatel;
    DebugLM debug;

    // Called at the end of every recomputation (others append at creation).
    pf::Callbacks metodaPoInitu;
    // The launcher whose level a rewarded advert is to unlock.
    static inline pf::Ref<LevelSpousteni> jakyLevelSpoustimRewardemSkript;

    // Run-time state of the last recomputation.
    float celkoveSkore = 0.f;  // total of best results (s)
    int pocetSplnenychLevelu = 0;
    int ziskaneMety = 0;
    int vsechnyMety = 0;  // stars obtainable
    bool vseSplneno = false;
    int predchoziStav = -2;

    int MetyZiskane() const { return ziskaneMety; }
    int MetyVsechny() const { return vsechnyMety; }
    bool VseSplneno() const { return vseSplneno; }
    void SetVseSplneno(bool value) { vseSplneno = value; }
    // True once the first recomputation has ended. Writing true runs `metodaPoInitu`.
    bool Init() const { return init; }
    void SetInit(bool value);

    // Erases every level's state and best result, recomputes, optionally
    // shows the reset message.
    void ProvedResetProgress();
    void ProvedResetProgress(bool dialog);
    // Shows the unlocked message, then unlocks every locked level.
    void ProvedOdemkniLevely();
    // After the first recomputation: stores -1 for every locked level, recomputes.
    void OdemkniLevely();
    // The locked-level message (asks to leave VR for an advert where that helps).
    static void LevelZamcenDialog();
    // Leaderboard `indexTabulky` once every level is completed; a message otherwise.
    void ZobrazSkore(int indexTabulky);
    // Writes a total through its keeper and submits every leaderboard whose key is `EPP`.
    void NastavSkore(NejlepsiSkoreManager& nsm, const std::string& EPP, float skore);
    // Designer aid: after `debug.autoSpust.cas` s runs its actions and presses its launcher.
    void DebugAutoSpust();

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<LevelManager>& f);
    static void Bind(pf::Methods<LevelManager>& m);

private:
    // `reset`: the counts are written as 0 directly, even with keepers linked
    // (a keeper stores only a better value).
    void Prepocitej(bool reset);
    void UlozSoucty(bool reset);
    void VseSplnenoZobraz();
    pf::Routine ZobrazPanelPoTrechSnimcich();
    pf::Routine OdemkniPoInitu();
    pf::Routine AutoSpust();

    bool init = false;
};

inline constexpr pf::EnumEntry<LevelManager::TypPromenne> kTypPromenneNames[] = {
    {"Int", LevelManager::TypPromenne::Int}, {"Float", LevelManager::TypPromenne::Float}};
constexpr std::span<const pf::EnumEntry<LevelManager::TypPromenne>> EnumNames(LevelManager::TypPromenne) {
    return kTypPromenneNames;
}
inline constexpr pf::EnumEntry<LevelManager::VseSplnenoEnum> kVseSplnenoNames[] = {
    {"Nic", LevelManager::VseSplnenoEnum::Nic},
    {"ZobrazPanel", LevelManager::VseSplnenoEnum::ZobrazPanel},
    {"ZobrazDialog", LevelManager::VseSplnenoEnum::ZobrazDialog},
    {"NactiScenu", LevelManager::VseSplnenoEnum::NactiScenu}};
constexpr std::span<const pf::EnumEntry<LevelManager::VseSplnenoEnum>> EnumNames(
    LevelManager::VseSplnenoEnum) {
    return kVseSplnenoNames;
}
inline constexpr pf::EnumEntry<LevelManager::DoMenuNastaveni> kDoMenuNames[] = {
    {"Deaktivuj", LevelManager::DoMenuNastaveni::Deaktivuj}, {"Nic", LevelManager::DoMenuNastaveni::Nic}};
constexpr std::span<const pf::EnumEntry<LevelManager::DoMenuNastaveni>> EnumNames(
    LevelManager::DoMenuNastaveni) {
    return kDoMenuNames;
}

}  // namespace pondhop
