#pragma once
// The game's language and the messages code shows. The current language is
// class-wide (it survives scene loads); the manager chooses it at creation
// from the stored choice ("JazykNastaven", an index into `systemovyJazyk`)
// or the device language, then translates the texts of `autoProvedInit`.
//
// Every message is fetched in the current language: a variant other than
// English is used only for a language in `systemovyJazyk` (of the current
// manager; without one, English). Messages about stages come in a level
// and a mission form chosen by `levelJmeno`.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class GUILokalizaceText;

// The eight variants of one message, in this order.
struct Preklady {
    std::string EN, SK, CZ, CN, SP, PT, JP, RU;
};

class GUILokalizaceManager : public pf::Component, public pf::Singleton<GUILokalizaceManager> {
public:
    // What the game calls its stages in messages.
    enum class LevelJmeno : int32_t { Level = 0, Mission = 1 };

    struct DebugNastaveni {
        bool nahodny = false;  // editor only: a random offered language
        int32_t jazyk = 10;    // editor only: the language otherwise (English)
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    static inline const std::string kKlicJazyk = "JazykNastaven";
    static constexpr int32_t kAnglictina = 10;
    static constexpr int32_t kLibovolnyJazyk = 42;  // in a scene translation: any language

    // The current language (a system-language code); English at program start.
    static inline int32_t soucasnyJazyk = kAnglictina;

    std::vector<int32_t> systemovyJazyk;  // offered languages, in drop-down order
    LevelJmeno levelJmeno = LevelJmeno::Level;
    bool diakritikaFont = false;  // the font has accented Latin letters (Spanish, Portuguese with accents)
    std::vector<pf::Ref<GUILokalizaceText>> autoProvedInit;  // translated right at creation
    std::string poznamky;
    DebugNastaveni debug;

    // The current language is Chinese (6, 40 or 41).
    static bool CinskyJazyk();
    // The variant of `p` for the current language.
    static std::string VratPreklad(const Preklady& p);
    // The language chosen from the stored index, or the device's when none is stored.
    static int32_t VyberJazyk(const std::vector<int32_t>& nabidka, int32_t jazykZarizeni);

    static std::string LokalizaceRestart();
    static std::string LokalizaceSelfpromoLoading();
    static std::string LokalizaceSelfpromoNoInternet();
    static std::string LokalizaceSelfpromoServerUnavailable();
    static std::string LokalizaceZarizeniNeniPodporovano();
    static std::string LokalizaceNeniPodporovanVRMode(const std::string& vrJmeno);
    static std::string LokalizaceTroubleVR();
    static std::string LokalizacePotrebujesGamepad();
    static std::string LokalizacePotrebujesGyroscope();
    static std::string LokalizaceLandscapeLeft(const std::string& uhel);
    static std::string LokalizaceLandscapeRight(const std::string& uhel);
    static std::string LokalizaceVarovaniBezGyra();
    static std::string LokalizaceHrac();
    static std::string LokalizaceLMVseMusiBytDohrano();
    static std::string LokalizaceLMRewardOdemknuti();
    static std::string LokalizaceLMLevelZamcen();
    static std::string LokalizaceLMLevelZamcenVR();
    static std::string LokalizaceProgressReset();
    static std::string LokalizaceOdemceno();
    static std::string LokalizaceEPAktivni();
    static std::string LokalizaceEPDeaktivni();
    static std::string LokalizaceEPMusisZapnout();
    static std::string LokalizaceEPNeniKompatibilni();
    static std::string LokalizaceExtreme();
    static std::string LokalizaceRewardNeniDustupny();
    static std::string LokalizaceRewardVRNemam();
    static std::string LokalizaceBezpecnaKvalitaSnizeno();

    void OnCreate() override;
    static void Reflect(pf::Fields<GUILokalizaceManager>& f);
};

inline constexpr pf::EnumEntry<GUILokalizaceManager::LevelJmeno> kLevelJmenoNames[] = {
    {"Level", GUILokalizaceManager::LevelJmeno::Level},
    {"Mission", GUILokalizaceManager::LevelJmeno::Mission}};
constexpr std::span<const pf::EnumEntry<GUILokalizaceManager::LevelJmeno>> EnumNames(
    GUILokalizaceManager::LevelJmeno) {
    return kLevelJmenoNames;
}

}  // namespace pondhop
