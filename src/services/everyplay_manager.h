#pragma once
// Gameplay recording and sharing. Recording is not available in this game:
// the manager only keeps the metadata it is handed as text and logs when it
// would record; the share button and the recording switch keep themselves
// hidden or disabled. Plain pref "everyplay" (1 = recording switched on).

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/render/audio.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class EveryplayManager : public pf::Component, public pf::Singleton<EveryplayManager> {
public:
    bool autoNahravani = true;
    std::string metadataKey = "level";
    std::vector<std::string> vylouceneLevely{"Init"};
    std::string stringPoslani;  // the value attached to a recording
    bool init = false;

    void NastavMetadata(const std::string& hodnota) { stringPoslani = hodnota; }
    void NastavMetadata(int hodnota) { stringPoslani = std::to_string(hodnota); }
    void NastavMetadata(float hodnota);
    const std::string& MetadataHodnota() const { return stringPoslani; }
    // True outside VR; in VR logs that nothing is done.
    bool NeniVRAktivni() const;
    void Nahravej() {}
    void Pauza() {}
    void Pokracuj() {}
    void Stop() {}

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<EveryplayManager>& f);
};

class EveryplaySdilej : public pf::Component {
public:
    enum class KdyzVypnuto : int32_t { Schovej = 0, Deaktivuj = 1, Hlaska = 2 };
    KdyzVypnuto kdyzVypnuto = KdyzVypnuto::Schovej;

    void Proved() {}
    void NastavMetadata() {}
    // Hides the button; with recording off it is also made non-interactive (`Deaktivuj`).
    void Skryj();

    void OnCreate() override { Skryj(); }
    static void Reflect(pf::Fields<EveryplaySdilej>& f);
    static void Bind(pf::Methods<EveryplaySdilej>& m);
};

class EveryplayToggle : public pf::Component {
public:
    enum class Chovani : int32_t { Schovej = 0, Deinteraktivuj = 1, NicNedelej = 2 };
    struct Nepodporovane {
        Chovani chovani = Chovani::Schovej;
        std::vector<pf::Ref<pf::GameObject>> schovejPomocne;
        static void Reflect(pf::Fields<Nepodporovane>& f);
    };

    Nepodporovane nepodporovane;
    bool toggleIsOnInverzne = false;
    bool zobrazDialog = false;
    bool zmenBarvu = true;
    pf::Color barvaNormalniho{1.f, 1.f, 1.f, 1.f};
    pf::Color barvaAktivovaneho{1.f, 0.f, 0.f, 1.f};
    bool zvukZmena = false;
    pf::AssetRef zvukAktivace;
    pf::AssetRef zvukDeaktivace;
    pf::Ref<EveryplaySdilej> everyplaySdilej;
    pf::Ref<pf::Toggle> toggleEveryplay;
    pf::Ref<pf::Button> buttonEveryplay;
    pf::Ref<pf::Image> imageEveryplay;
    pf::Ref<pf::AudioSource> audioSource;
    bool muzuToggle = false;

    // Shows the share button, which hides itself again at once.
    void Proved();
    // Recolours and plays the change sounds for `stav`.
    void Zmena(pf::Selectable* control, bool stav);
    void NastavNepodporovanou();

    void OnCreate() override { NastavNepodporovanou(); }
    static void Reflect(pf::Fields<EveryplayToggle>& f);
    static void Bind(pf::Methods<EveryplayToggle>& m);
};

// Web-portal services: they exist for the menu to call, and do nothing here.
class KongregateManager : public pf::Component, public pf::Singleton<KongregateManager> {
public:
    void PosliNaServer(const std::string&, int) {}
    void OnCreate() override;
};

class GameArterManager : public pf::Component {
public:
    std::vector<std::string> reklamaPanel;
    std::vector<std::string> vylouceneSceny{"Init", "Menu"};
    static void Reflect(pf::Fields<GameArterManager>& f);
};

// Holds the client identifiers of an outside service as scene settings; the
// game never reads, logs or shows them.
class OxylabsManager : public pf::Component {
public:
    std::string androidCID;
    std::string windowsCID;
    void OnCreate() override;
    static void Reflect(pf::Fields<OxylabsManager>& f);
};

inline constexpr pf::EnumEntry<EveryplaySdilej::KdyzVypnuto> kKdyzVypnutoNames[] = {
    {"Schovej", EveryplaySdilej::KdyzVypnuto::Schovej},
    {"Deaktivuj", EveryplaySdilej::KdyzVypnuto::Deaktivuj},
    {"Hlaska", EveryplaySdilej::KdyzVypnuto::Hlaska}};
constexpr std::span<const pf::EnumEntry<EveryplaySdilej::KdyzVypnuto>> EnumNames(
    EveryplaySdilej::KdyzVypnuto) {
    return kKdyzVypnutoNames;
}
inline constexpr pf::EnumEntry<EveryplayToggle::Chovani> kChovaniNames[] = {
    {"Schovej", EveryplayToggle::Chovani::Schovej},
    {"Deinteraktivuj", EveryplayToggle::Chovani::Deinteraktivuj},
    {"NicNedelej", EveryplayToggle::Chovani::NicNedelej}};
constexpr std::span<const pf::EnumEntry<EveryplayToggle::Chovani>> EnumNames(EveryplayToggle::Chovani) {
    return kChovaniNames;
}

}  // namespace pondhop
