#pragma once
// Shows, hides, enables or disables sets of controls by the platform, the
// controls in use and the VR/AR mode. The conditions are combinations
// (alternatives) of entries that must all hold, each optionally negated.
// With `testujNacteni` the conditions apply only from the `pocetNacteni`-th
// run on; the run counter lives in the plain preference store under
// <object name>["_" <first zobraz object>]["_" <first schovej object>].

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class GUIZobrazSchovej : public pf::Component {
public:
    enum class AutoProvadeni : int32_t {
        Vypnuto = 0,
        PriVytvoreni = 1,
        PriSpusteni = 2,
        PriZapnuti = 3,
        PriVypnuti = 4
    };

    enum class Podminky : int32_t {
        TlacitkoveOvladani = 0,
        DotykoveOvladani = 1,
        Gamepad = 50,
        Shield = 60,
        TV = 100,
        AndroidTV = 200,
        AppleTV = 300,
        AR = 350,
        VR = 400,
        StandaloneVR = 410,
        DaydreamVR = 450,
        PicoVR = 455,
        OculusRift = 460,
        OculusGoVR = 470,
        OculusGearVR = 485,
        OrvinVR = 490,
        GoogleVR = 495,
        MergeVR = 500,
        MergeCube = 550,
        MergeCubeMojeSymbol = 575,
        Gyroscope = 600,
        Desktop = 700,
        WebGL = 800,
        IDNet = 900,
        Kongregate = 1000,
        SuperHry = 1050,
        Mobil = 1100,
        Android = 1200,
        iOS = 1300,
        WindowsStore = 1350,
        Premium = 1375,
        Editor = 1400
    };

    struct PodminkyNegace {
        bool negace = false;  // the entry holds when the condition does not
        Podminky podminka = Podminky::TlacitkoveOvladani;
        static void Reflect(pf::Fields<PodminkyNegace>& f);
    };
    struct PodminkyKombinace {
        std::string popis;
        std::vector<PodminkyNegace> podminky;  // all must hold; none = never holds
        static void Reflect(pf::Fields<PodminkyKombinace>& f);
    };

    AutoProvadeni autoProvadeni = AutoProvadeni::Vypnuto;
    bool testujNacteni = false;
    int32_t pocetNacteni = 5;
    std::vector<PodminkyKombinace> podminky;  // none at all = met
    std::vector<pf::Ref<pf::GameObject>> zobraz;
    std::vector<pf::Ref<pf::GameObject>> schovej;
    std::vector<pf::Ref<pf::Selectable>> interaktivuj;
    std::vector<pf::Ref<pf::Selectable>> deinteraktivuj;
    std::vector<pf::Ref<pf::GameObject>> zobrazNesplneno;
    std::vector<pf::Ref<pf::GameObject>> schovejNesplneno;
    std::vector<pf::Ref<pf::Selectable>> interaktivujNesplneno;
    std::vector<pf::Ref<pf::Selectable>> deinteraktivujNesplneno;

    // Applies the met or the not-met lists; returns whether the conditions were met.
    bool Proved();
    static bool TestPodminky(Podminky podminka);
    // The plain preference key of the run counter.
    std::string KlicNacteni() const;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(pf::Fields<GUIZobrazSchovej>& f);
    static void Bind(pf::Methods<GUIZobrazSchovej>& m);

private:
    bool Vyhodnot() const;
    void ProvedBound() { Proved(); }
};

inline constexpr pf::EnumEntry<GUIZobrazSchovej::AutoProvadeni> kAutoProvadeniZobrazSchovejNames[] = {
    {"Vypnuto", GUIZobrazSchovej::AutoProvadeni::Vypnuto},
    {"PriVytvoreni", GUIZobrazSchovej::AutoProvadeni::PriVytvoreni},
    {"PriSpusteni", GUIZobrazSchovej::AutoProvadeni::PriSpusteni},
    {"PriZapnuti", GUIZobrazSchovej::AutoProvadeni::PriZapnuti},
    {"PriVypnuti", GUIZobrazSchovej::AutoProvadeni::PriVypnuti}};
constexpr std::span<const pf::EnumEntry<GUIZobrazSchovej::AutoProvadeni>> EnumNames(
    GUIZobrazSchovej::AutoProvadeni) {
    return kAutoProvadeniZobrazSchovejNames;
}

using PodminkyZS = GUIZobrazSchovej::Podminky;
inline constexpr pf::EnumEntry<PodminkyZS> kPodminkyNames[] = {
    {"TlacitkoveOvladani", PodminkyZS::TlacitkoveOvladani},
    {"DotykoveOvladani", PodminkyZS::DotykoveOvladani},
    {"Gamepad", PodminkyZS::Gamepad},
    {"Shield", PodminkyZS::Shield},
    {"TV", PodminkyZS::TV},
    {"AndroidTV", PodminkyZS::AndroidTV},
    {"AppleTV", PodminkyZS::AppleTV},
    {"AR", PodminkyZS::AR},
    {"VR", PodminkyZS::VR},
    {"StandaloneVR", PodminkyZS::StandaloneVR},
    {"DaydreamVR", PodminkyZS::DaydreamVR},
    {"PicoVR", PodminkyZS::PicoVR},
    {"OculusRift", PodminkyZS::OculusRift},
    {"OculusGoVR", PodminkyZS::OculusGoVR},
    {"OculusGearVR", PodminkyZS::OculusGearVR},
    {"OrvinVR", PodminkyZS::OrvinVR},
    {"GoogleVR", PodminkyZS::GoogleVR},
    {"MergeVR", PodminkyZS::MergeVR},
    {"MergeCube", PodminkyZS::MergeCube},
    {"MergeCubeMojeSymbol", PodminkyZS::MergeCubeMojeSymbol},
    {"Gyroscope", PodminkyZS::Gyroscope},
    {"Desktop", PodminkyZS::Desktop},
    {"WebGL", PodminkyZS::WebGL},
    {"IDNet", PodminkyZS::IDNet},
    {"Kongregate", PodminkyZS::Kongregate},
    {"SuperHry", PodminkyZS::SuperHry},
    {"Mobil", PodminkyZS::Mobil},
    {"Android", PodminkyZS::Android},
    {"iOS", PodminkyZS::iOS},
    {"WindowsStore", PodminkyZS::WindowsStore},
    {"Premium", PodminkyZS::Premium},
    {"Editor", PodminkyZS::Editor}};
constexpr std::span<const pf::EnumEntry<PodminkyZS>> EnumNames(PodminkyZS) {
    return kPodminkyNames;
}

}  // namespace pondhop
