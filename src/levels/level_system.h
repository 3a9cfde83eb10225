#pragma once
// The registry of every level in play order (scene name, storage key, star
// grades, reward) and the index of the level being played. One per run,
// created before the menu; as a root object it survives scene loads, so the
// menu and the level scenes read the same registry.
//
// A level's state lives in the tamper-evident store under its `EPP`:
// 0 (or absent) locked, -1 unlocked, 1 completed. Its best result (s, or
// points when higher is better) under `EPP` + "_skore"; 0 = none.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

// How a result reaches a star grade.
enum class Porovnani : int32_t {
    MensiRovno = 0,  // at or below the threshold (times)
    VetsiRovno = 1,  // at or above the threshold (points)
};
inline constexpr pf::EnumEntry<Porovnani> kPorovnaniNames[] = {{"MensiRovno", Porovnani::MensiRovno},
                                                               {"VetsiRovno", Porovnani::VetsiRovno}};
constexpr std::span<const pf::EnumEntry<Porovnani>> EnumNames(Porovnani) {
    return kPorovnaniNames;
}

class LevelSystem : public pf::Component, public pf::Singleton<LevelSystem> {
public:
    // One star grade.
    struct Stupne {
        int32_t meta = 1;           // stars this grade awards
        bool dosazenaVzdy = false;  // awarded for any non-zero result
        float skore = 0.f;          // threshold (s or points)
        static void Reflect(pf::Fields<Stupne>& f);
    };
    struct Mety {
        Porovnani porovnani = Porovnani::MensiRovno;
        std::vector<Stupne> stupne;
        static void Reflect(pf::Fields<Mety>& f);
    };
    struct Odmena {
        int32_t platidlo = 0;  // reward amount of the level
        static void Reflect(pf::Fields<Odmena>& f);
    };
    struct Level {
        std::string jmeno;  // scene name, display name and analytics label
        std::string EPP;    // storage key of the state; prefix of the best-result key
        Mety mety;
        Odmena odmena;
        float dosazeneSkore = 0.f;  // best result read from the store (not a setting)
        float DosazeneSkore() const { return dosazeneSkore; }
        static void Reflect(pf::Fields<Level>& f);
    };

    static inline const std::string EPPpostfixSkore = "_skore";

    std::vector<Level> level;  // all levels in play order
    int32_t soucasnyLevelIndex = 0;

    int SoucasnyLevelIndex() const { return soucasnyLevelIndex; }
    // Clamped to 0 … count − 1 (0 with no levels).
    void SetSoucasnyLevelIndex(int index);
    // nullptr while the array is empty.
    Level* SoucasnyLevel();
    Level* DalsiLevel();      // the next one; the last level's next is itself
    Level* PredchoziLevel();  // the previous one; the first level's previous is itself
    bool PosledniLevel() const { return static_cast<int>(level.size()) == soucasnyLevelIndex + 1; }
    // True while the menu is being entered from a level (read by the
    // all-completed action of the menu).
    std::optional<bool> DoMenu() const { return doMenu; }
    void SetDoMenu(std::optional<bool> value) { doMenu = value; }

    // Stars a result earns on `l`; 0 for a result of exactly 0.
    static int VratMetu(const Level& l, float testovaneSkore);
    // Stores `skore` as the current level's best result when it is better
    // (or there is none yet), as a float under EPP + "_skore".
    void UlozSkore(float skore);

    // The stored state of a level (0 locked, -1 unlocked, 1 completed).
    static int VratStav(const Level& l);
    static void UlozStav(const Level& l, int stav);

    void OnCreate() override;
    static void Reflect(pf::Fields<LevelSystem>& f);
    static void Bind(pf::Methods<LevelSystem>& m);

private:
    Level* NaIndexu(int index);

    std::optional<bool> doMenu = false;
};

}  // namespace pondhop
