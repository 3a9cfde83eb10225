#pragma once
// The boot scene's loader of the first real scene, on the system object
// "SYSTEM" next to SystemManager. `Init` (once per run) hands the boot
// decision to the VR registry, which either loads the VR introduction or
// calls `NactiScenu`: the benchmark scene when one is due, otherwise — two
// frames later — `scena.nactena` ("Menu"), or once per install
// `scena.nactenaJednou` when that is set (plain key "nactiScenuInit_jednou").

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace pondhop {

class NactiScenuInit : public pf::Component, public pf::Singleton<NactiScenuInit> {
public:
    struct Scena {
        std::string nactena = "Menu";  // the first real scene
        std::string nactenaJednou;     // loaded instead the very first time; "" = never
        static void Reflect(pf::Fields<Scena>& f);
    };

    Scena scena;
    // The boot decision was started (class-wide; resets only with the program).
    static inline bool init = false;

    // The scene chosen to be loaded after the boot decisions; "" until chosen.
    std::string nacitanaScena;

    // The boot decision, once per run.
    void Init();
    // Loads the first real scene (see the header comment).
    void NactiScenu();

    void OnCreate() override { ClaimInstance(this); }
    static void Reflect(pf::Fields<NactiScenuInit>& f);

private:
    pf::Routine NactiPoDvouSnimcich(std::string jmeno);
};

}  // namespace pondhop
