#pragma once
// A scene loader placed in scenes and on buttons. `Proved` loads the scenes
// of `scenaNactena` one after the other (each replacing the loaded scenes),
// then adds those of `scenaPridana`; or the next scene in build order; or,
// once per install, `nactiJednou.scena`. Conditions: once per run
// (`provedPouzeJednou`), only while no object named `hledanyObjekt` exists,
// only in or outside the development editor; optionally after a delay of
// real time.
//
// "<current>" in the lists stands for the active scene's name (replaced at
// the first run and kept); "<level>" in `scenaNactena` for the level
// registry's current level at each load; "<automatic>" as the once-per-run key asks for a
// key made from the lists, the searched object, this object's name and the
// active scene. Loads take effect at the end of the frame, in request order.
//
// With the defaults, a scene opened on its own (no "SYSTEM" object) loads
// "InitMenu", "InitLevel" and itself again.

#include <map>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class NactiScenu : public pf::Component {
public:
    enum class AutoProvadeni : int32_t { Vypnuto = 0, PriVytvoreni = 1, PriSpusteni = 2 };
    enum class Provadeni : int32_t { GameplayAEditor = 0, Gameplay = 1, JenEditor = 2 };

    struct NactiJednou {
        bool debug = false;  // editor only: store the key and skip the loads; forced off outside it
        bool aktivni = false;
        std::string scena = "Tutorial";
        static void Reflect(pf::Fields<NactiJednou>& f);
    };

    std::string popis;  // designer's label
    AutoProvadeni autoProvadeni = AutoProvadeni::Vypnuto;
    Provadeni provadeni = Provadeni::GameplayAEditor;
    bool provedPouzeJednou = false;
    std::string klicProvedeniJednou = "<automatic>";
    bool provedPouzeKdyzChybi = false;
    std::string hledanyObjekt = "SYSTEM";
    bool provedSeSpozdenim = false;
    float casSpozdeni = 0.f;        // s of real time; 0 = the end of the current frame
    pf::Ref<pf::GameObject> panel;  // shown through the scene's PanelManager before loading
    NactiJednou nactiJednou;
    bool nactiDalsiScenu = false;
    std::string posledniScena = "Menu";  // instead of the next scene in the last scene of the build
    std::vector<std::string> scenaNactena = {"InitMenu", "InitLevel", "<current>"};
    std::vector<std::string> scenaPridana;

    // Once-per-run keys already run (class-wide; empty at program start).
    static inline std::map<std::string, bool> provedPouzeJednouProvedeno;

    // Runs the loader (see the header comment).
    void Proved();
    // Replaces `scenaNactena` by the single name `jmenoSceny`, then runs.
    void Proved(const std::string& jmenoSceny);

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<NactiScenu>& f);
    static void Bind(pf::Methods<NactiScenu>& m);

private:
    void Nacti();
    pf::Routine NactiSeSpozdenim();
};

inline constexpr pf::EnumEntry<NactiScenu::AutoProvadeni> kAutoProvadeniNames[] = {
    {"Vypnuto", NactiScenu::AutoProvadeni::Vypnuto},
    {"PriVytvoreni", NactiScenu::AutoProvadeni::PriVytvoreni},
    {"PriSpusteni", NactiScenu::AutoProvadeni::PriSpusteni}};
constexpr std::span<const pf::EnumEntry<NactiScenu::AutoProvadeni>> EnumNames(NactiScenu::AutoProvadeni) {
    return kAutoProvadeniNames;
}
inline constexpr pf::EnumEntry<NactiScenu::Provadeni> kProvadeniNames[] = {
    {"GameplayAEditor", NactiScenu::Provadeni::GameplayAEditor},
    {"Gameplay", NactiScenu::Provadeni::Gameplay},
    {"JenEditor", NactiScenu::Provadeni::JenEditor}};
constexpr std::span<const pf::EnumEntry<NactiScenu::Provadeni>> EnumNames(NactiScenu::Provadeni) {
    return kProvadeniNames;
}

}  // namespace pondhop
