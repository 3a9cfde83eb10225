/*
 * Chooses, stores and bounds the graphics level, and applies the resolution step and manual
 * anti-aliasing. OnCreate derives the highest level from the table, loads the stored level and
 * counts starts for the safe-quality check; OnStart applies the stored screen settings and any
 * headset override. Init may switch to the Apple table, runs the one-time hardware detection and
 * then has the KvalitaManager apply the result. Preferences carry the state between runs,
 * including markers that keep one-time steps from repeating, so the order of writing a value and
 * its marker matters.
 */
#include "settings/kvalita_system.h"

#include <algorithm>
#include <array>

#include "input/platformy_manager.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/render/screen.h"
#include "platform/scene/scene.h"
#include "platform/services/xr.h"
#include "settings/kvalita_manager.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {

// These three tables are indexed by the numeric values of the Pozadavky enums, so their order must
// match: MHZ_1400 is 1 and selects 1400.
constexpr std::array<int, 4> kMHz = {1000, 1400, 2000, 2400};
constexpr std::array<int, 4> kJadra = {1, 2, 4, 8};
constexpr std::array<int, 4> kRamMB = {900, 1400, 2000, 2400};

// Clamping keeps an index outside the enum from reading past the array; 7 is treated as 3, the
// strictest requirement.
int Pozadavek(const std::array<int, 4>& hodnoty, int32_t index) {
    return hodnoty[static_cast<size_t>(std::clamp(index, 0, 3))];
}

// MamOculusGo alone does not tell the two apart; the headset type splits it into this case and
// Gear, which never hold together.
bool GoBezGear() {
    return VR_System::MamOculusGo() && pf::Headset::Type() != pf::HeadsetType::GearVR;
}
bool Gear() {
    return VR_System::MamOculusGo() && pf::Headset::Type() == pf::HeadsetType::GearVR;
}

struct Rozliseni {
    int stupen;
    int sirka;
    int vyska;
    const char* procenta;
};
// Fixed 16:9 sizes, whatever the shape of the screen. Step 0 is absent because it restores the
// measured start size.
constexpr std::array<Rozliseni, 4> kRozliseni = {{
    {-1, 1920, 1080, "KS: 80%"},
    {-2, 1280, 720, "KS: 70%"},
    {-3, 1024, 576, "KS: 60%"},
    {-4, 800, 450, "KS: 50%"},
}};

}  // namespace

void KvalitaSystem::DefaultniGrafika::Reflect(pf::Fields<DefaultniGrafika>& f) {
    f.Add("popis", &DefaultniGrafika::popis)
        .Add("nedetekuj", &DefaultniGrafika::nedetekuj)
        .Add("pozadavkyCPU", &DefaultniGrafika::pozadavkyCPU)
        .Add("pozadavkyCPUJadra", &DefaultniGrafika::pozadavkyCPUJadra)
        .Add("pozadavkyRAM", &DefaultniGrafika::pozadavkyRAM)
        .Add("mobilniGrafika", &DefaultniGrafika::mobilniGrafika);
}

void KvalitaSystem::RozsahKvality::Reflect(pf::Fields<RozsahKvality>& f) {
    f.Add("desktop", &RozsahKvality::desktop)
        .Add("shield", &RozsahKvality::shield)
        .Add("androidTV", &RozsahKvality::androidTV)
        .Add("appleTV", &RozsahKvality::appleTV)
        .Add("oculusGO", &RozsahKvality::oculusGO)
        .Add("oculusRift", &RozsahKvality::oculusRift)
        .Add("picoVR", &RozsahKvality::picoVR)
        .Add("daydreamVR", &RozsahKvality::daydreamVR);
}

void KvalitaSystem::PocetStupnuNastaveni::Reflect(pf::Fields<PocetStupnuNastaveni>& f) {
    f.Add("oculusGO", &PocetStupnuNastaveni::oculusGO)
        .Add("oculusGear", &PocetStupnuNastaveni::oculusGear)
        .Add("oculusRift", &PocetStupnuNastaveni::oculusRift)
        .Add("picoVR", &PocetStupnuNastaveni::picoVR)
        .Add("daydreamVR", &PocetStupnuNastaveni::daydreamVR);
}

void KvalitaSystem::AntialiasingNastaveni::Reflect(pf::Fields<AntialiasingNastaveni>& f) {
    f.Add("aktivni", &AntialiasingNastaveni::aktivni)
        .Add("ostatni", &AntialiasingNastaveni::ostatni)
        .Add("oculusGo", &AntialiasingNastaveni::oculusGo)
        .Add("oculusGear", &AntialiasingNastaveni::oculusGear)
        .Add("oculusRift", &AntialiasingNastaveni::oculusRift)
        .Add("picoVR", &AntialiasingNastaveni::picoVR)
        .Add("daydreamVR", &AntialiasingNastaveni::daydreamVR);
}

void KvalitaSystem::BezpeznaKvalita::Reflect(pf::Fields<BezpeznaKvalita>& f) {
    f.Add("aktivni", &BezpeznaKvalita::aktivni).Add("pocetNezdaru", &BezpeznaKvalita::pocetNezdaru);
}

void KvalitaSystem::Benchmark::Reflect(pf::Fields<Benchmark>& f) {
    f.Add("aktivni", &Benchmark::aktivni).Add("VR", &Benchmark::VR).Add("scena", &Benchmark::scena);
}

void KvalitaSystem::Reflect(pf::Fields<KvalitaSystem>& f) {
    f.Add("defaultniGrafika", &KvalitaSystem::defaultniGrafika)
        .Add("defaultniGrafikaApple", &KvalitaSystem::defaultniGrafikaApple)
        .Add("minimum", &KvalitaSystem::minimum)
        .Add("maximum", &KvalitaSystem::maximum)
        .Add("antialiasing", &KvalitaSystem::antialiasing)
        .Add("bezpecnaKvalita", &KvalitaSystem::bezpecnaKvalita)
        .Add("benchmark", &KvalitaSystem::benchmark)
        .Add("presetQualitySettings", &KvalitaSystem::presetQualitySettings)
        .Add("pocetStupnuOverride", &KvalitaSystem::pocetStupnuOverride);
}

void KvalitaSystem::Bind(pf::Methods<KvalitaSystem>& m) {
    m.Add("BezpecnaKvalitaProsla", &KvalitaSystem::BezpecnaKvalitaProsla)
        .Add("NastavRozliseni", &KvalitaSystem::NastavRozliseni)
        .Add("NastavManualniAA", &KvalitaSystem::NastavManualniAA);
}

void KvalitaSystem::SetStupenGrafiky(int stupen) {
    // An empty table gives a highest level of -1; the inner max turns that into 0, as std::clamp
    // needs a lower bound no greater than the upper.
    grafika = std::clamp(stupen, 0, std::max(0, pocetStupnuGrafiky));
    pf::Prefs().SetInt("grafika", grafika);
}

void KvalitaSystem::OmezStupen() {
    // A stored level from another build or edited by hand is brought into range.
    const int ulozeny = pf::Prefs().GetInt("grafika", 0);
    // Also loads the level into the running instance, not just the preference. With a highest
    // level of 3, a stored 5 becomes 3 and is written back; a stored 2 is only loaded.
    grafika = std::clamp(ulozeny, 0, std::max(0, pocetStupnuGrafiky));
    if (grafika != ulozeny) {
        pf::Prefs().SetInt("grafika", grafika);
    }
}

void KvalitaSystem::OnCreate() {
    ClaimInstance(this);
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    // Levels count from 0, so four rows give a highest level of 3. This has to precede OmezStupen,
    // which uses it as the bound.
    pocetStupnuGrafiky = static_cast<int>(defaultniGrafika.size()) - 1;
    OmezStupen();
    rozliseniPuvodni[0] = pf::Screen::Width();
    rozliseniPuvodni[1] = pf::Screen::Height();
    // Only the presence of the key matters here; once BezpecnaKvalitaProsla has written it, starts
    // are no longer counted.
    if (bezpecnaKvalita.aktivni && !pf::Prefs().HasKey("bezpecnaKvalita_prosla")) {
        TestBezpecneKvality();
    }
}

// Counts a start before the rest of start-up has run, so one that breaks off later is already
// included. With pocetNezdaru = 1, the first start finds 0 and stores 1; if the success mark is
// still absent, the second finds 1 and drops to the minimum.
void KvalitaSystem::TestBezpecneKvality() {
    const int pocetSpusteni = pf::Prefs().GetInt("bezpecnaKvalita_pocetSpusteni", 0);
    if (pocetSpusteni >= bezpecnaKvalita.pocetNezdaru) {
        if (DialogManager* dialogy = DialogManager::instance.Get()) {
            dialogy->ZobrazDialog(GUILokalizaceManager::LokalizaceBezpecnaKvalitaSnizeno(), 4.f, 300.f, false,
                                  {}, true, pf::TemplateRef{}, false);
        } else {
            pf::Log("<color=red>KvalitaSystem: no DialogManager for the safe-quality message</color>");
        }
        SetStupenGrafiky(0);
        pf::Prefs().SetInt("grafika_manualniAA", 0);
        // Settles the check, so the lowered quality is set once and the player can raise it again
        // later.
        BezpecnaKvalitaProsla();
        pf::Log("KvalitaSystem: Nastal nejaky problem, snizuji kvalitu na minimum");
    }
    pf::Prefs().SetInt("bezpecnaKvalita_pocetSpusteni", pocetSpusteni + 1);
}

void KvalitaSystem::OnStart() {
    // The size must be read before NastavRozliseni changes it, because step 0 returns to these
    // numbers.
    rozliseniPuvodni[0] = pf::Screen::Width();
    rozliseniPuvodni[1] = pf::Screen::Height();
    const int rozliseni = pf::Prefs().GetInt("grafikaRozliseni", 0);
    if (rozliseni < 0) {
        NastavRozliseni(rozliseni);
    }
    if (antialiasing.aktivni) {
        // The device default is written only once; later starts keep whatever the player has
        // chosen since.
        if (pf::Prefs().GetInt("grafika_manualniAA_defaultNastaveno", 0) != 1) {
            pf::Prefs().SetInt("grafika_manualniAA_defaultNastaveno", 1);
            Antialiasing vychozi = antialiasing.ostatni;
            if (GoBezGear()) {
                vychozi = antialiasing.oculusGo;
            } else if (Gear()) {
                vychozi = antialiasing.oculusGear;
            } else if (VR_System::MamOculusRift()) {
                vychozi = antialiasing.oculusRift;
            } else if (VR_System::MamPicoVR()) {
                vychozi = antialiasing.picoVR;
            } else if (VR_System::MamDaydreamVR()) {
                vychozi = antialiasing.daydreamVR;
            }
            // The enum value is the stored step, not the sample count: x4 is stored as 2, which
            // NastavManualniAA turns into 4 samples.
            pf::Prefs().SetInt("grafika_manualniAA", static_cast<int>(vychozi));
        }
        NastavManualniAA();
    }
    const std::array<std::pair<bool, int>, 5> prepsani = {{
        {GoBezGear(), pocetStupnuOverride.oculusGO},
        {Gear(), pocetStupnuOverride.oculusGear},
        {VR_System::MamOculusRift(), pocetStupnuOverride.oculusRift},
        {VR_System::MamPicoVR(), pocetStupnuOverride.picoVR},
        {VR_System::MamDaydreamVR(), pocetStupnuOverride.daydreamVR},
    }};
    for (const auto& [zarizeni, pocet] : prepsani) {
        // A matching headset whose entry is 0 or less is passed over and the search goes on; the
        // first match with a positive number wins. An override of 2 makes levels 0 to 2
        // selectable.
        if (zarizeni && pocet > 0) {
            pocetStupnuGrafiky = pocet;
            break;
        }
    }
}

// The table has to be final before PrvniSpusteni, which picks a row from it, and the level has to
// be chosen before the manager applies it.
void KvalitaSystem::Init() {
    const pf::RuntimePlatform platforma = pf::Device().platform;
    if ((platforma == pf::RuntimePlatform::IPhone || platforma == pf::RuntimePlatform::TvOS) &&
        !defaultniGrafikaApple.empty()) {
        defaultniGrafika = defaultniGrafikaApple;
        pocetStupnuGrafiky = static_cast<int>(defaultniGrafika.size()) - 1;
        // The highest level has just changed with the table, so the stored level is checked again.
        OmezStupen();
    }
    PrvniSpusteni();
    // Set before NastavGrafiku, while init turns true only after it: code run by that call sees
    // the new preset flag but an unfinished initialisation.
    _presetQualitySettings = presetQualitySettings;
    if (KvalitaManager* manager = KvalitaManager::instance.Get()) {
        manager->NastavGrafiku(-1);
    }
    init = true;
}

// Take a device with 1500 MHz, 4 cores and 3000 MB. Row 0 (1000, 1, 900) is met and gives 0; row 1
// (1400, 2, 1400), marked nedetekuj, is met but leaves 0; row 2 (1400, 4, 2000) gives 2; row 3
// (2000, 4, 2000) fails on the clock, so the result is 2.
int KvalitaSystem::DetekujStupen(std::span<const DefaultniGrafika> tabulka, int mhz, int jadra, int ramMB,
                                 bool web) {
    int detekovany = 0;
    for (size_t i = 0; i < tabulka.size(); ++i) {
        const DefaultniGrafika& g = tabulka[i];
        // A clock of 0 counts as met, so a device that reports none is judged by cores and memory
        // alone.
        const bool cpu = mhz == 0 || mhz >= Pozadavek(kMHz, static_cast<int32_t>(g.pozadavkyCPU));
        const bool cpuJadra = jadra >= Pozadavek(kJadra, static_cast<int32_t>(g.pozadavkyCPUJadra));
        // In the web player the memory figure is not considered at all.
        const bool ram = web || ramMB >= Pozadavek(kRamMB, static_cast<int32_t>(g.pozadavkyRAM));
        // The first unmet row ends the walk, even if a later one would fit; that is why the table
        // must be ordered by rising requirements.
        if (!(cpu && cpuJadra && ram)) {
            break;
        }
        if (!g.nedetekuj) {
            detekovany = static_cast<int>(i);
        }
    }
    return detekovany;
}

int KvalitaSystem::ClampDosazenyStupen(int dosazenyStupen, int minimum, int maximum) {
    if (dosazenyStupen < minimum) {
        return minimum;
    }
    // Equal bounds pin the result and must be tested before the upper bound: with 2 and 2, a
    // reached 5 gives 2, whereas the test below would give 1, under the minimum.
    if (minimum == maximum) {
        return minimum;
    }
    if (dosazenyStupen > maximum) {
        return maximum - 1;
    }
    return dosazenyStupen;
}

// Runs its detection once per installation's preferences; afterwards the stored level stands, even
// if the table changes.
void KvalitaSystem::PrvniSpusteni() {
    if (pf::Prefs().GetInt("prvniSpusteni_grafika", 0) == 1) {
        return;
    }
    const pf::DeviceProfile& d = pf::Device();
    pf::Log("KvalitaSystem CPU: " + std::to_string(d.processorFrequencyMHz));
    pf::Log("KvalitaSystem CPU Jadra: " + std::to_string(d.processorCount));
    pf::Log("KvalitaSystem RAM: " + std::to_string(d.systemMemoryMB));
    int stupen = DetekujStupen(defaultniGrafika, d.processorFrequencyMHz, d.processorCount, d.systemMemoryMB,
                               d.platform == pf::RuntimePlatform::WebPlayer);
    // The member pointer selects the same device field in both minimum and maximum, so the two
    // bounds cannot come from different devices.
    const auto omez = [&](int RozsahKvality::*druh) {
        stupen = ClampDosazenyStupen(stupen, minimum.*druh, maximum.*druh);
    };
    // The first matching branch decides. Desktop comes before the headsets, so a Rift on a desktop
    // is picked out inside this branch and the later Rift branch serves other platforms. A device
    // matching no branch keeps the detected row.
    if (PlatformyManager::MamDesktop()) {
        omez(VR_System::MamOculusRift() ? &RozsahKvality::oculusRift : &RozsahKvality::desktop);
    } else if (PlatformyManager::MamShield()) {
        omez(&RozsahKvality::shield);
    } else if (PlatformyManager::MamTV()) {
        omez(d.platform == pf::RuntimePlatform::TvOS ? &RozsahKvality::appleTV : &RozsahKvality::androidTV);
    } else if (GoBezGear()) {
        omez(&RozsahKvality::oculusGO);
    } else if (VR_System::MamOculusRift()) {
        omez(&RozsahKvality::oculusRift);
    } else if (VR_System::MamPicoVR()) {
        omez(&RozsahKvality::picoVR);
    } else if (VR_System::MamDaydreamVR()) {
        omez(&RozsahKvality::daydreamVR);
    }
    // Bounds are scene data and may point past the table.
    stupen = std::clamp(stupen, 0, std::max(0, static_cast<int>(defaultniGrafika.size()) - 1));
    // Up to here stupen is a table row; the level stored is that row's mobilniGrafika. Row 3 with
    // mobilniGrafika 2 stores level 2, and SetStupenGrafiky bounds it once more.
    SetStupenGrafiky(defaultniGrafika.empty() ? 0
                                              : defaultniGrafika[static_cast<size_t>(stupen)].mobilniGrafika);
    pf::Log("KvalitaSystem: Nastavuji defaultni grafiku, stupen: " + std::to_string(stupen));
    // Written last, so a start interrupted during detection repeats it next time.
    pf::Prefs().SetInt("prvniSpusteni_grafika", 1);
}

// A step that is neither 0 nor in kRozliseni, such as -7, leaves the resolution alone and only
// logs the current size. Nothing is stored here; the caller keeps the preference.
void KvalitaSystem::NastavRozliseni(int stupen) {
    if (stupen == 0) {
        pf::Screen::SetResolution(rozliseniPuvodni[0], rozliseniPuvodni[1], true);
        pf::Screen::SetResolutionStep(0);
        pf::Log("KS: 100%");
    }
    for (const Rozliseni& r : kRozliseni) {
        if (r.stupen == stupen) {
            pf::Screen::SetResolution(r.sirka, r.vyska, true);
            pf::Screen::SetResolutionStep(stupen);
            pf::Log(r.procenta);
        }
    }
    pf::Log("KvalitaSystem: Rozliseni [ " + std::to_string(pf::Screen::Width()) + " x " +
            std::to_string(pf::Screen::Height()) + " ]");
}

// Takes no argument and reads the preference, so callers must store the new step first, as OnStart
// and the settings slider do.
void KvalitaSystem::NastavManualniAA() {
    const int stupen = pf::Prefs().GetInt("grafika_manualniAA", 0);
    pf::Screen::SetAntiAliasing(stupen <= 0 ? 0 : stupen == 1 ? 2 : stupen == 2 ? 4 : 8);
}

void KvalitaSystem::BezpecnaKvalitaProsla() {
    pf::Prefs().SetInt("bezpecnaKvalita_prosla", 1);
}

bool KvalitaSystem::TestProvadeniBenchmarku() const {
    if (!benchmark.aktivni || pf::Prefs().GetInt("benchmarkProveden", 0) == 1 ||
        PlatformyManager::MamShield() || PlatformyManager::MamTV()) {
        return false;
    }
    // A headset that is merely present counts as VR here, even when no VR mode is on; benchmark.VR
    // must then allow the run.
    const bool bezVR = !VR_System::MamVR() && !pf::XR::DevicePresent();
    if (!bezVR && !benchmark.VR) {
        return false;
    }
    return !GoBezGear();
}

void KvalitaSystem::ProvedBenchmark() {
    // Marked as done before the scene loads, so a benchmark that breaks off is not started again
    // at the next launch.
    pf::Prefs().SetInt("benchmarkProveden", 1);
    pf::SceneManager::LoadScene(benchmark.scena);
}

}  // namespace pondhop
