#pragma once
// The menu component reserved for asking the player to rate the game. It
// waits for the menu's first panel and the level progress, then asks its
// decision, which in this game never prompts. The rate-later button resets
// "rate_zobrazen" (plain prefs, 1 = the rate panel was shown) to 0.

#include <optional>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class LevelManager;
class PanelManager;

class OtravnyManager : public pf::Component, public pf::Singleton<OtravnyManager> {
public:
    enum class TypTestu : int32_t { LevelManager = 0, PocetNacteni = 1 };
    enum class TypPanelu : int32_t { Rate = 0 };

    struct DebugNastaveni {
        bool vynutZobrazeni = false;  // development only; cleared outside the editor
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    bool aktivni = true;  // not used
    bool autoProvadeni = true;
    TypTestu typTestu = TypTestu::LevelManager;
    std::vector<TypPanelu> typPanelu;
    int32_t ratePocet = 3;
    pf::Ref<PanelManager> panelManager;
    pf::Ref<LevelManager> levelManager;
    pf::Ref<pf::GameObject> ratePanel;
    DebugNastaveni debug;

    int pocetNacteni = 0;
    bool necoZobrazeno = false;
    static inline bool ratePozdeji = false;  // the player chose later in this run

    // The decision whether to prompt: never in this game.
    std::optional<bool> ProvedOtravnyManager() { return false; }
    void ProvedRatePozdeji();
    void LevelManagerZobrazPanelyCoroutine() { ProvedOtravnyManager(); }

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<OtravnyManager>& f);
    static void Bind(pf::Methods<OtravnyManager>& m);

private:
    pf::Routine Start();
};

inline constexpr pf::EnumEntry<OtravnyManager::TypTestu> kTypTestuNames[] = {
    {"LevelManager", OtravnyManager::TypTestu::LevelManager},
    {"PocetNacteni", OtravnyManager::TypTestu::PocetNacteni}};
constexpr std::span<const pf::EnumEntry<OtravnyManager::TypTestu>> EnumNames(OtravnyManager::TypTestu) {
    return kTypTestuNames;
}
inline constexpr pf::EnumEntry<OtravnyManager::TypPanelu> kTypPaneluNames[] = {
    {"Rate", OtravnyManager::TypPanelu::Rate}};
constexpr std::span<const pf::EnumEntry<OtravnyManager::TypPanelu>> EnumNames(OtravnyManager::TypPanelu) {
    return kTypPaneluNames;
}

}  // namespace pondhop
