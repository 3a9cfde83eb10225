#pragma once
// The graphics quality level of the run (one instance on the boot scene's
// system object; it survives scene loads). On the first start it measures the
// device against an ordered table of levels with hardware requirements and
// picks the highest one met, bounded per device kind; later starts reuse the
// stored level. It also keeps the render-resolution step and the manual
// anti-aliasing, lowers the quality for good after a number of starts that
// never reached the success mark (the safe-quality check), and decides whether
// the benchmark scene is shown (it only loads in this build).
//
// Preferences (plain store): "grafika", "prvniSpusteni_grafika",
// "grafikaRozliseni", "grafika_manualniAA", "grafika_manualniAA_defaultNastaveno",
// "bezpecnaKvalita_pocetSpusteni", "bezpecnaKvalita_prosla", "benchmarkProveden".

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class KvalitaSystem : public pf::Component, public pf::Singleton<KvalitaSystem> {
public:
    enum class PozadavkyCpu : int32_t { MHZ_1000 = 0, MHZ_1400 = 1, MHZ_2000 = 2, MHZ_2400 = 3 };
    enum class PozadavkyJadra : int32_t { _1 = 0, _2 = 1, _4 = 2, _8 = 3 };
    enum class PozadavkyRam : int32_t { MB_900 = 0, MB_1400 = 1, MB_2000 = 2, MB_2400 = 3 };
    enum class Antialiasing : int32_t { x0 = 0, x2 = 1, x4 = 2, x8 = 3 };

    // One row of the quality table.
    struct DefaultniGrafika {
        std::string popis;
        bool nedetekuj = false;  // never picked by the detection (it may pass over it)
        PozadavkyCpu pozadavkyCPU = PozadavkyCpu::MHZ_1000;
        PozadavkyJadra pozadavkyCPUJadra = PozadavkyJadra::_1;
        PozadavkyRam pozadavkyRAM = PozadavkyRam::MB_900;
        int mobilniGrafika = 0;  // the quality level this row sets
        static void Reflect(pf::Fields<DefaultniGrafika>& f);
    };
    // Per device kind, a table index.
    struct RozsahKvality {
        int desktop = 0, shield = 0, androidTV = 0, appleTV = 0, oculusGO = 0, oculusRift = 0, picoVR = 0,
            daydreamVR = 0;
        static void Reflect(pf::Fields<RozsahKvality>& f);
    };
    // Per headset, the highest selectable level (0 or less: no override).
    struct PocetStupnuNastaveni {
        int oculusGO = 0, oculusGear = 0, oculusRift = 0, picoVR = 0, daydreamVR = 0;
        static void Reflect(pf::Fields<PocetStupnuNastaveni>& f);
    };
    struct AntialiasingNastaveni {
        bool aktivni = false;  // the player sets anti-aliasing by hand; otherwise each level sets it
        Antialiasing ostatni = Antialiasing::x0;
        Antialiasing oculusGo = Antialiasing::x0;
        Antialiasing oculusGear = Antialiasing::x0;
        Antialiasing oculusRift = Antialiasing::x0;
        Antialiasing picoVR = Antialiasing::x0;
        Antialiasing daydreamVR = Antialiasing::x0;
        static void Reflect(pf::Fields<AntialiasingNastaveni>& f);
    };
    struct BezpeznaKvalita {
        bool aktivni = false;
        int pocetNezdaru = 1;  // starts without the success mark that trigger the fall-back
        static void Reflect(pf::Fields<BezpeznaKvalita>& f);
    };
    struct Benchmark {
        bool aktivni = false;             // the benchmark is used at all
        bool VR = false;                  // also run it in VR
        std::string scena = "Benchmark";  // the benchmark scene
        static void Reflect(pf::Fields<Benchmark>& f);
    };

    std::vector<DefaultniGrafika> defaultniGrafika;  // ordered by rising requirements
    std::vector<DefaultniGrafika>
        defaultniGrafikaApple;  // used instead on iPhone and Apple TV when not empty
    RozsahKvality minimum;
    RozsahKvality maximum;
    AntialiasingNastaveni antialiasing;
    BezpeznaKvalita bezpecnaKvalita;
    Benchmark benchmark;
    bool presetQualitySettings = true;  // a level also switches the engine's quality preset
    PocetStupnuNastaveni pocetStupnuOverride;
    int rozliseniPuvodni[2] = {0, 0};  // the screen size when the game started

    static inline bool init = false;                   // initialisation is complete (resets with the program)
    static inline bool _presetQualitySettings = true;  // copied from `presetQualitySettings` by Init

    // The current level; setting it keeps it in 0…PocetStupnuGrafiky and stores "grafika".
    int StupenGrafiky() const { return grafika; }
    void SetStupenGrafiky(int stupen);
    // The highest selectable level (table length − 1 unless a headset overrides it).
    int PocetStupnuGrafiky() const { return pocetStupnuGrafiky; }
    void SetPocetStupnuGrafiky(int pocet) { pocetStupnuGrafiky = pocet; }

    // Start-up, called once by the boot system object: the first-start
    // detection, then the current level is applied to the scene's manager.
    void Init();
    // The benchmark is due: on, not yet run ("benchmarkProveden" not 1), not on
    // a Shield or a TV; and either no VR mode with no headset present, or `benchmark.VR`
    // on — but never on an Oculus Go without the Gear VR extension.
    bool TestProvadeniBenchmarku() const;
    // Stores "benchmarkProveden" = 1 and loads `benchmark.scena`.
    void ProvedBenchmark();
    // Resolution step 0 (the start size), −1 (1920 × 1080) … −4 (800 × 450), full screen.
    void NastavRozliseni(int stupen);
    // Multisampling from "grafika_manualniAA": ≤ 0 off, 1 → 2, 2 → 4, more → 8 samples.
    void NastavManualniAA();
    // The run got far enough: the safe-quality check is settled for good.
    void BezpecnaKvalitaProsla();
    // A detected or measured table index bounded to minimum…maximum: below →
    // minimum, minimum = maximum → minimum, above → maximum − 1.
    static int ClampDosazenyStupen(int dosazenyStupen, int minimum, int maximum);
    // The detection's pick for a device: walks `tabulka` while the device
    // meets each row, keeping the last row not marked `nedetekuj` (0 when none).
    static int DetekujStupen(std::span<const DefaultniGrafika> tabulka, int mhz, int jadra, int ramMB,
                             bool web);

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<KvalitaSystem>& f);
    static void Bind(pf::Methods<KvalitaSystem>& m);

private:
    void TestBezpecneKvality();
    void PrvniSpusteni();
    void OmezStupen();

    int pocetStupnuGrafiky = 0;
    int grafika = 0;
};

inline constexpr pf::EnumEntry<KvalitaSystem::PozadavkyCpu> kPozadavkyCpuNames[] = {
    {"MHZ_1000", KvalitaSystem::PozadavkyCpu::MHZ_1000},
    {"MHZ_1400", KvalitaSystem::PozadavkyCpu::MHZ_1400},
    {"MHZ_2000", KvalitaSystem::PozadavkyCpu::MHZ_2000},
    {"MHZ_2400", KvalitaSystem::PozadavkyCpu::MHZ_2400}};
constexpr std::span<const pf::EnumEntry<KvalitaSystem::PozadavkyCpu>> EnumNames(KvalitaSystem::PozadavkyCpu) {
    return kPozadavkyCpuNames;
}
inline constexpr pf::EnumEntry<KvalitaSystem::PozadavkyJadra> kPozadavkyJadraNames[] = {
    {"_1", KvalitaSystem::PozadavkyJadra::_1},
    {"_2", KvalitaSystem::PozadavkyJadra::_2},
    {"_4", KvalitaSystem::PozadavkyJadra::_4},
    {"_8", KvalitaSystem::PozadavkyJadra::_8}};
constexpr std::span<const pf::EnumEntry<KvalitaSystem::PozadavkyJadra>> EnumNames(
    KvalitaSystem::PozadavkyJadra) {
    return kPozadavkyJadraNames;
}
inline constexpr pf::EnumEntry<KvalitaSystem::PozadavkyRam> kPozadavkyRamNames[] = {
    {"MB_900", KvalitaSystem::PozadavkyRam::MB_900},
    {"MB_1400", KvalitaSystem::PozadavkyRam::MB_1400},
    {"MB_2000", KvalitaSystem::PozadavkyRam::MB_2000},
    {"MB_2400", KvalitaSystem::PozadavkyRam::MB_2400}};
constexpr std::span<const pf::EnumEntry<KvalitaSystem::PozadavkyRam>> EnumNames(KvalitaSystem::PozadavkyRam) {
    return kPozadavkyRamNames;
}
inline constexpr pf::EnumEntry<KvalitaSystem::Antialiasing> kAntialiasingNames[] = {
    {"x0", KvalitaSystem::Antialiasing::x0},
    {"x2", KvalitaSystem::Antialiasing::x2},
    {"x4", KvalitaSystem::Antialiasing::x4},
    {"x8", KvalitaSystem::Antialiasing::x8}};
constexpr std::span<const pf::EnumEntry<KvalitaSystem::Antialiasing>> EnumNames(KvalitaSystem::Antialiasing) {
    return kAntialiasingNames;
}

}  // namespace pondhop
