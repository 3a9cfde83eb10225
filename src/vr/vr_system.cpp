/*
 * Settles the display mode at boot and turns it into the first scene to load. `Init` writes the
 * mode number to the preferences and reads it back into the static `vr`, which the mode queries
 * and the object switching use. `NactiInitVR` then collects the conditions, picks one rule and
 * either loads a scene directly or starts a routine that loads it after a wait. `Init` has to come
 * first: the decision reads `vr`, and `OmezOrientaci(false)` restores the orientation that `Init`
 * saved.
 */
#include "vr/vr_system.h"

#include <algorithm>

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/platformy_manager.h"
#include "levels/nacti_scenu_init.h"
#include "levels/system_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/services/xr.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"

namespace pondhop {

namespace {
constexpr const char* kKlicVR = "VRSystem";
constexpr const char* kKlicAR = "ARSystem";
// Two separate flags: this one is set by `UlozZobrazeniInitVR` and makes the boot decision pass
// over the introduction scene; the next is set on the first load of that scene and only selects
// the trouble dialog.
constexpr const char* kKlicUvodZobrazen = "InitVR_Zobrazeno";
constexpr const char* kKlicUvodJednou = "InitVR_ZobrazenoJednou";
constexpr const char* kKlicBezGyra = "vrNemamGyroHlaska";
constexpr float kDelkaDialogu = 10.f;           // s of real time
constexpr float kVyskaVarovaniTrouble = 500.f;  // px

void NactiPrvniScenu() {
    if (NactiScenuInit* nacteni = NactiScenuInit::instance.Get()) {
        nacteni->NactiScenu();
    } else {
        pf::Log("<color=red>VR System: chybi NactiScenuInit, prvni scenu nenacitam</color>");
    }
}

// A dialog for `delka` seconds, `vyska` pixels high, closing early on any input.
void ZobrazDialog(const std::string& text, float vyska) {
    if (DialogManager* dialogy = DialogManager::instance.Get()) {
        dialogy->ZobrazDialog(text, kDelkaDialogu, vyska, false, {}, true, {}, false);
    }
}
}  // namespace

// Searches the table instead of casting, because the mode numbers have gaps: 30 gives OculusGo, 2
// gives nullopt. A mode left out of `kVRNames` would not be recognised here.
std::optional<VR_System::VR> VRZCisla(int32_t cislo) {
    for (const auto& entry : kVRNames) {
        if (static_cast<int32_t>(entry.value) == cislo) {
            return entry.value;
        }
    }
    return std::nullopt;
}

void VR_System::Nastaveni::Reflect(pf::Fields<Nastaveni>& f) {
    f.Add("dialogBezVR", &Nastaveni::dialogBezVR)
        .Add("initVRScena", &Nastaveni::initVRScena)
        .Add("scena", &Nastaveni::scena);
}

void VR_System::ObjektyNastaveni::Reflect(pf::Fields<ObjektyNastaveni>& f) {
    f.Add("popis", &ObjektyNastaveni::popis)
        .Add("typVR", &ObjektyNastaveni::typVR)
        .Add("zobraz", &ObjektyNastaveni::zobraz)
        .Add("instance", &ObjektyNastaveni::instance);
}

void VR_System::Reflect(pf::Fields<VR_System>& f) {
    f.Add("nastaveni", &VR_System::nastaveni)
        .Add("objekty", &VR_System::objekty)
        .Add("autoOrientace", &VR_System::autoOrientace);
}

void VR_System::OnCreate() {
    ClaimInstance(this);
    pf::SceneManager::OnSceneLoaded(*this,
                                    [this](const pf::SceneInfo& scena) { PoNacteniSceny(scena.name); });
    if (!GetComponent<SystemManager>()) {
        Init();
    }
}

void VR_System::Init() {
    naklonVertikalniOffset = pf::Prefs().GetInt(naklonVertikalniOffsetKey, 0);
    // Only the form that `OmezOrientaci(false)` will restore is saved, so `autoOrientace` must
    // keep its value from here on. Saving after the landscape lock would record the locked state
    // as the original.
    if (autoOrientace) {
        puvodniAutoOrientace = {pf::Screen::autorotateToLandscapeLeft, pf::Screen::autorotateToLandscapeRight,
                                pf::Screen::autorotateToPortrait, pf::Screen::autorotateToPortraitUpsideDown};
    } else {
        puvodniOrientace = pf::Screen::Orientation();
    }

    pf::Log("VR System: Oculus Go vynuceno");
    pf::Prefs().SetInt(kKlicVR, static_cast<int32_t>(VR::OculusGo));
    if (RozsireniGearVR()) {
        pf::Log("VR System: Rozsireni o GearVR");
    }

    // The write above precedes this read, so the number is normally 30 whatever an earlier run
    // stored.
    const int32_t ulozeny = pf::Prefs().GetInt(kKlicVR, 0);
    if (std::optional<VR> mod = VRZCisla(ulozeny)) {
        vr = *mod;
    } else {
        pf::Log("VR System: \"VRSystem\" = " + std::to_string(ulozeny) +
                " neni zadny rezim, pouzivam Vypnuto");
        vr = VR::Vypnuto;
    }
    ar = pf::Prefs().GetInt(kKlicAR, 0) == 1 ? AR::Zapnuto : AR::Vypnuto;
    NastavVRLogo();
}

void VR_System::NastavVRLogo() {
    // Everything is hidden before anything is shown, because an object may be listed under several
    // entries; in a single pass a later entry could hide what the matching one had just shown.
    for (const ObjektyNastaveni& o : objekty) {
        for (const pf::Ref<pf::GameObject>& objekt : o.zobraz) {
            if (objekt) {
                objekt->SetActive(false);
            }
        }
    }
    // Only the first entry listing the current mode is applied, so the order of `objekty` matters
    // when two entries share a mode. With no match all listed objects stay hidden.
    const auto shoda = std::find_if(objekty.begin(), objekty.end(), [](const ObjektyNastaveni& o) {
        return std::find(o.typVR.begin(), o.typVR.end(), vr) != o.typVR.end();
    });
    if (shoda == objekty.end()) {
        return;
    }
    for (const pf::Ref<pf::GameObject>& objekt : shoda->zobraz) {
        if (objekt) {
            objekt->SetActive(true);
        }
    }
    // Each call creates the templates again; nothing here removes earlier copies.
    for (const pf::TemplateRef& sablona : shoda->instance) {
        if (sablona) {
            pf::Instantiate(sablona);
        }
    }
}

bool VR_System::MamStandaloneVR() {
    return MamOculus() || vr == VR::DaydreamVR || vr == VR::PicoVR || pf::Device().model == "Lenovo VR-1541F";
}

bool VR_System::RozsireniGearVR() const {
    return vr == VR::OculusGo &&
           pf::HeadsetTypeName(pf::Headset::Type()).find("GearVR") != std::string_view::npos;
}

bool VR_System::MamKontroler() const {
    return pf::Headset::ControllerConnected(pf::ControllerHand::Right) ||
           pf::Headset::ControllerConnected(pf::ControllerHand::Left);
}

bool VR_System::MamGamepad() const {
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    if (schema && schema->PouzivamGamepadVR()) {
        return true;
    }
    // A slot with an empty name does not count: {""} gives false, {"", "Pad"} gives true.
    const std::vector<std::string>& jmena = pf::Input::JoystickNames();
    return std::any_of(jmena.begin(), jmena.end(), [](const std::string& j) { return !j.empty(); });
}

bool VR_System::ExkluzivniDaydream() const {
    const std::vector<std::string>& zarizeni = pf::XR::SupportedDevices();
    const auto daydream = [](const std::string& jmeno) { return pf::ToUpperInvariant(jmeno) == "DAYDREAM"; };
    // The size test also rejects an empty list, for which `all_of` would return true. {"daydream",
    // "Daydream"} passes, {"Daydream", "Oculus"} does not.
    return (zarizeni.size() == 1 || zarizeni.size() == 2) &&
           std::all_of(zarizeni.begin(), zarizeni.end(), daydream);
}

VR_System::PodminkyInitVR VR_System::AktualniPodminky() {
    const pf::DeviceProfile& zarizeni = pf::Device();
    PodminkyInitVR p;
    p.standaloneNeboDaydream = MamStandaloneVR() || MamDaydreamVR();
    p.varovaniUzZobrazeno = pf::Prefs().GetInt(kKlicBezGyra, 0) == 1;
    p.gyroskop = pf::Input::GyroSupported();
    p.editor = zarizeni.isEditor;
    p.tv = PlatformyManager::MamTV();
    p.shield = PlatformyManager::MamShield();
    p.desktop = PlatformyManager::MamDesktop();
    p.windowsStore = zarizeni.platform == pf::RuntimePlatform::WindowsStore;
    p.uvodZobrazen = pf::Prefs().GetInt(kKlicUvodZobrazen, 0) == 1;
    p.mamVR = MamVR();
    return p;
}

// Depends on its arguments alone, and the order of the rules decides. A phone without a gyroscope
// and with `dialogBezVR` gets the warning once; at the next start `varovaniUzZobrazeno` skips that
// rule, the introduction rule fails for lack of a gyroscope, and `mamVR` picks between the last
// two results.
VR_System::VolbaInitVR VR_System::RozhodniInitVR(const PodminkyInitVR& p, const Nastaveni& nastaveni) {
    if (p.standaloneNeboDaydream) {
        return VolbaInitVR::PrvniScena;
    }
    if (!p.varovaniUzZobrazeno && !p.gyroskop && !p.editor && !p.tv && !p.shield && nastaveni.dialogBezVR) {
        return VolbaInitVR::VarovaniBezGyra;
    }
    // With the introduction scene switched off the orientation lock is skipped too, even in a VR
    // mode.
    if (!nastaveni.initVRScena) {
        return VolbaInitVR::PrvniScena;
    }
    if (!p.desktop && !p.tv && !p.shield && (p.gyroskop || p.editor) && !p.windowsStore && !p.uvodZobrazen) {
        return VolbaInitVR::UvodniScena;
    }
    return p.mamVR ? VolbaInitVR::OrientacePakScena : VolbaInitVR::PrvniScena;
}

void VR_System::NactiInitVR() {
    switch (RozhodniInitVR(AktualniPodminky(), nastaveni)) {
        case VolbaInitVR::PrvniScena:
            NactiPrvniScenu();
            break;
        case VolbaInitVR::VarovaniBezGyra:
            // Stored before the dialog appears, so quitting during the wait does not bring the
            // warning back at the next start.
            pf::Prefs().SetInt(kKlicBezGyra, 1);
            ZobrazDialog(GUILokalizaceManager::LokalizaceVarovaniBezGyra(),
                         static_cast<float>(pf::Screen::Height()));
            StartRoutine(VarovaniPakScena());
            break;
        case VolbaInitVR::UvodniScena:
            if (pf::Status nacteno = pf::SceneManager::LoadScene(nastaveni.scena); !nacteno) {
                pf::Log("VR System: scenu \"" + nastaveni.scena + "\" nelze nacist (" + nacteno.reason +
                        "), nacitam prvni scenu");
                NactiPrvniScenu();
            }
            break;
        case VolbaInitVR::OrientacePakScena:
            StartRoutine(OrientacePakScena());
            break;
    }
    // Logged at once; a routine started above is still waiting at this point.
    pf::Log("VR System [Loaded device name]: " + pf::XR::LoadedDeviceName());
}

pf::Routine VR_System::VarovaniPakScena() {
    // Outlasts the 10 s dialog by 2 s. Closing the dialog early does not shorten the wait.
    co_await pf::WaitRealSeconds{12.f};
    NactiPrvniScenu();
}

pf::Routine VR_System::OrientacePakScena() {
    if (pf::Device().isEditor) {
        co_await pf::NextFrame{};
    } else {
        co_await pf::WaitRealSeconds{1.f};
    }
    // The lock is requested 2 s before the scene load and is not released here; it holds until
    // `OmezOrientaci(false)` is called.
    OmezOrientaci(true);
    co_await pf::WaitRealSeconds{2.f};
    NactiPrvniScenu();
}

void VR_System::OmezOrientaci(bool stav) {
    if (stav) {
        if (autoOrientace) {
            pf::Screen::autorotateToLandscapeLeft = false;
            pf::Screen::autorotateToLandscapeRight = false;
            pf::Screen::autorotateToPortrait = false;
            pf::Screen::autorotateToPortraitUpsideDown = false;
        }
        pf::Screen::SetOrientation(pf::ScreenOrientation::LandscapeLeft);
        pf::Log("VRSystem: Landscape Left");
        return;
    }
    // The saved values are written only by `Init`, so repeated locking does not spoil them.
    // Without `Init` the defaults apply: portrait, or all four rotations allowed.
    if (!autoOrientace) {
        pf::Screen::SetOrientation(puvodniOrientace);
        return;
    }
    pf::Screen::SetOrientation(pf::ScreenOrientation::AutoRotation);
    pf::Screen::autorotateToLandscapeLeft = puvodniAutoOrientace.autorotateToLandscapeLeft;
    pf::Screen::autorotateToLandscapeRight = puvodniAutoOrientace.autorotateToLandscapeRight;
    pf::Screen::autorotateToPortrait = puvodniAutoOrientace.autorotateToPortrait;
    pf::Screen::autorotateToPortraitUpsideDown = puvodniAutoOrientace.autorotateToPortraitUpsideDown;
}

void VR_System::UlozZobrazeniInitVR() {
    pf::Prefs().SetInt(kKlicUvodZobrazen, 1);
}

void VR_System::PoNacteniSceny(const std::string& scena) {
    // Without a dialog manager this returns before the flag is touched, so such a visit does not
    // count as the first.
    if (!DialogManager::instance || !nastaveni.initVRScena || scena != nastaveni.scena) {
        return;
    }
    // The flag lives in the preferences, so visits count across runs: the first load only sets it,
    // and later loads show the trouble dialog.
    if (pf::Prefs().GetInt(kKlicUvodJednou, 0) == 1) {
        ZobrazDialog(GUILokalizaceManager::LokalizaceTroubleVR(), kVyskaVarovaniTrouble);
        pf::Log("Init VR neni poprve, zobrazuji varovani");
    } else {
        pf::Prefs().SetInt(kKlicUvodJednou, 1);
        pf::Log("Init VR poprve");
    }
}

}  // namespace pondhop
