#pragma once
// Holds the operations the boot sequence uses; the rest of the component comes with its own subsystem.
//
// The graphics quality system of the run. At boot it decides whether the
// quality benchmark scene is due (it only loads in this build).

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class KvalitaSystem : public pf::Component, public pf::Singleton<KvalitaSystem> {
public:
    struct Benchmark {
        bool aktivni = false;              // the benchmark is used at all
        bool VR = false;                   // also run it in VR
        std::string scena = "Benchmark";   // the benchmark scene
        static void Reflect(pf::Fields<Benchmark>& f);
    };

    Benchmark benchmark;
    static inline bool init = false;  // initialisation is complete (resets only with the program)

    // Start-up of the quality system, called once by the boot system object;
    // marks the initialisation complete ("KS: Init").
    void Init();
    // The benchmark is due: on, not yet run ("benchmarkProveden" not 1), not on
    // a Shield or a TV; and either no VR mode with no headset present, or `benchmark.VR`
    // on — but never on an Oculus Go without the Gear VR extension.
    bool TestProvadeniBenchmarku() const;
    // Stores "benchmarkProveden" = 1 and loads `benchmark.scena`.
    void ProvedBenchmark();

    // Registers as `instance`; as a root object it survives scene loads.
    void OnCreate() override;
    static void Reflect(pf::Fields<KvalitaSystem>& f);
};

}  // namespace pondhop
