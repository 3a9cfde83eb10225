/*
 * Checks whether a requested VR mode can be taken, records it and brings the scene up in it. The
 * viewer modes pass through NastavPoTestu and TestVR, while switching off and MergeCube go
 * straight to NastavVR. NastavVR first writes the mode to VR_System and the preferences, then
 * either leaves the VR introduction, starts the NactiPoVarovani routine, or just tints the icon
 * and shows the warning. The tint and the warning are chosen by asking VR_System for the current
 * mode, so the mode has to be written before them. AR takes a shorter path that reloads the active
 * scene at once.
 */
#include "vr/vr_menu.h"

#include <algorithm>

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/platformy_manager.h"
#include "levels/nacti_scenu_init.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/screen.h"
#include "platform/scene/scene.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"
#include "ui/panel_manager.h"

namespace pondhop {

namespace {
using VR = VR_System::VR;

// The mode is stored under this key as its enum number, so renumbering VR_System::VR would change
// the meaning of values already saved.
constexpr const char* kKlicVR = "VRSystem";
constexpr const char* kKlicAR = "ARSystem";
constexpr float kDelkaDialogu = 6.f;  // s of real time

// A gamepad is listed: the control scheme's check, or a named joystick slot without one.
bool MamOvladac() {
    if (const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get()) {
        return schema->MamOvladac();
    }
    const std::vector<std::string>& jmena = pf::Input::JoystickNames();
    return std::any_of(jmena.begin(), jmena.end(), [](const std::string& j) { return !j.empty(); });
}

// A 6 s dialog closing on input, in `okno` when given; false: no dialog service.
void Dialog(const std::string& text, const pf::TemplateRef& okno = {}) {
    if (DialogManager* dialogy = DialogManager::instance.Get()) {
        dialogy->ZobrazDialog(text, kDelkaDialogu, 0.f, false, {}, true, okno, true);
    }
}

// An unset or vanished reference is skipped, so a scene may leave out the panels and markers it
// does not use.
void Zobraz(const pf::Ref<pf::GameObject>& objekt, bool stav) {
    if (pf::GameObject* o = objekt.Get()) {
        o->SetActive(stav);
    }
}
}  // namespace

void VR_Menu::OS::Reflect(pf::Fields<OS>& f) {
    f.Add("casZobrazeni", &OS::casZobrazeni)
        .Add("aktivniAndroid", &OS::aktivniAndroid)
        .Add("android", &OS::android)
        .Add("aktivniIOS", &OS::aktivniIOS)
        .Add("iOS", &OS::iOS);
}

void VR_Menu::Varovani::Reflect(pf::Fields<Varovani>& f) {
    f.Add("GoogleVR", &Varovani::GoogleVR).Add("MergeCube", &Varovani::MergeCube);
}

void VR_Menu::VlastniDialog::Reflect(pf::Fields<VlastniDialog>& f) {
    f.Add("potrebujiLandscape", &VlastniDialog::potrebujiLandscape)
        .Add("potrebujiLandscapeOpacny", &VlastniDialog::potrebujiLandscapeOpacny);
}

// barvaNeaktivniho is not registered, because OnStart takes it from the icon itself.
void VR_Menu::Reflect(pf::Fields<VR_Menu>& f) {
    f.Add("nactiScenu", &VR_Menu::nactiScenu)
        .Add("jmenoSceny", &VR_Menu::jmenoSceny)
        .Add("varovani", &VR_Menu::varovani)
        .Add("vlastniDialog", &VR_Menu::vlastniDialog)
        .Add("vyzadujeOvladac", &VR_Menu::vyzadujeOvladac)
        .Add("defaultniVR", &VR_Menu::defaultniVR)
        .Add("loadingPanel", &VR_Menu::loadingPanel)
        .Add("typyVRPanel", &VR_Menu::typyVRPanel)
        .Add("VRMenuTlacitko", &VR_Menu::VRMenuTlacitko)
        .Add("VRIkonka", &VR_Menu::VRIkonka)
        .Add("barvaAktivniho", &VR_Menu::barvaAktivniho)
        .Add("VRAktivni", &VR_Menu::VRAktivni)
        .Add("VRNeaktivni", &VR_Menu::VRNeaktivni)
        .Add("ARAktivni", &VR_Menu::ARAktivni)
        .Add("vrOrientace", &VR_Menu::vrOrientace);
}

void VR_Menu::Bind(pf::Methods<VR_Menu>& m) {
    m.Add("ProvedZobrazPanelVRsVypinacem", &VR_Menu::ProvedZobrazPanelVRsVypinacem)
        .Add("ProvedVypnutiVR", &VR_Menu::ProvedVypnutiVR)
        .Add("ProvedNastavDefaultniVRsVypinacem", &VR_Menu::ProvedNastavDefaultniVRsVypinacem)
        .Add("ProvedGoogleVRBezTlacitek", &VR_Menu::ProvedGoogleVRBezTlacitek)
        .Add("ProvedGoogleVRTlacitkove", &VR_Menu::ProvedGoogleVRTlacitkove)
        .Add("ProvedOrvinVRBezTlacitek", &VR_Menu::ProvedOrvinVRBezTlacitek)
        .Add("ProvedOrvinVRTlacitkove", &VR_Menu::ProvedOrvinVRTlacitkove)
        .Add("ProvedDaydreamVR", &VR_Menu::ProvedDaydreamVR)
        .Add("ProvedMergeCube", &VR_Menu::ProvedMergeCube)
        .Add("ProvedBezTlacitekVR", &VR_Menu::ProvedBezTlacitekVR)
        .Add("ProvedCardboardVR", &VR_Menu::ProvedCardboardVR)
        .Add("ProvedARPrepnuti", &VR_Menu::ProvedARPrepnuti)
        .Add("ProvedARZapnuti", &VR_Menu::ProvedARZapnuti)
        .Add("ProvedARVypnuti", &VR_Menu::ProvedARVypnuti);
}

void VR_Menu::OnStart() {
    // The placeholder must be resolved before a load, since NactiPoVarovani passes `jmenoSceny` on
    // as it stands.
    if (jmenoSceny == kAktualniScena) {
        jmenoSceny = pf::SceneManager::ActiveSceneName();
    }
    const bool mamVR = VR_System::MamVR();
    // The button is hidden on Shield, desktop, TV and standalone headsets, and while VR runs in a
    // mode other than OrvinVR; with OrvinVR running on a phone it stays visible.
    if (PlatformyManager::MamShield() || PlatformyManager::MamDesktop() || PlatformyManager::MamTV() ||
        (mamVR && !VR_System::MamOrvinVR()) || VR_System::MamStandaloneVR()) {
        Zobraz(VRMenuTlacitko, false);
    }
    if (!VR_System::MamStandaloneVR()) {
        // The icon's own colour is read before ObarviIkonku overwrites it. In the other order, a
        // start with VR on would save the active colour as the inactive one.
        if (const pf::Image* ikonka = VRIkonka.Get()) {
            barvaNeaktivniho = ikonka->color;
        }
        ObarviIkonku();
        Zobraz(VRAktivni, mamVR);
        Zobraz(VRNeaktivni, !mamVR);
        // Covers a VR mode that is already on when the scene starts without the required gamepad.
        // The mamVR test matters: without it, a scene with VR off would store the mode and load
        // again at each start.
        if (mamVR && vyzadujeOvladac && !MamOvladac()) {
            pf::Log("Nemam ovladac, vypinam VR");
            NastavVR(VR::Vypnuto);
        }
    }
    Zobraz(ARAktivni, VR_System::MamAR());
}

// Reads the mode at the time of the call, so it has to run after VR_System::vr has changed.
void VR_Menu::ObarviIkonku() const {
    if (pf::Image* ikonka = VRIkonka.Get()) {
        ikonka->color = VR_System::MamVR() ? barvaAktivniho : barvaNeaktivniho;
    }
}

// With VR on, the button switches it off without showing the panel. Otherwise the panel goes
// through PanelManager, or is activated directly when there is no manager.
void VR_Menu::ProvedZobrazPanelVRsVypinacem() {
    if (VR_System::MamVR()) {
        NastavVR(VR::Vypnuto);
    } else if (PanelManager* panely = PanelManager::instance.Get(); panely && typyVRPanel) {
        panely->ZobrazPanel(typyVRPanel.Get());
    } else {
        Zobraz(typyVRPanel, true);
    }
}

void VR_Menu::ProvedVypnutiVR() {
    NastavVR(VR::Vypnuto);
}

void VR_Menu::ProvedNastavDefaultniVRsVypinacem() {
    if (VR_System::MamVR()) {
        NastavVR(VR::Vypnuto);
    } else if (defaultniVR == VR::MergeCube) {
        // MergeCube skips TestVR here as in ProvedMergeCube, so neither a gamepad, a gyroscope nor
        // an orientation is asked for.
        NastavVR(VR::MergeCube);
    } else {
        NastavPoTestu(defaultniVR);
    }
}

// A failed test leaves the running mode and the stored one untouched.
void VR_Menu::NastavPoTestu(VR typVR) {
    // This build locks VR to landscape left (VR_System), so that is the orientation tested.
    if (TestVR(VROrientace::LandscapeLeft)) {
        NastavVR(typVR);
    }
}

void VR_Menu::ProvedGoogleVRBezTlacitek() {
    NastavPoTestu(VR::GoogleVRBezTlacitek);
}
void VR_Menu::ProvedGoogleVRTlacitkove() {
    NastavPoTestu(VR::GoogleVRTlacitkove);
}
void VR_Menu::ProvedOrvinVRBezTlacitek() {
    NastavPoTestu(VR::OrvinVRBezTlacitek);
}
void VR_Menu::ProvedOrvinVRTlacitkove() {
    NastavPoTestu(VR::OrvinVRTlacitkove);
}
void VR_Menu::ProvedDaydreamVR() {
    NastavPoTestu(VR::DaydreamVR);
}
void VR_Menu::ProvedMergeCube() {
    NastavVR(VR::MergeCube);
}

// Takes the same path as ProvedGoogleVRBezTlacitek, test included, after logging that the old
// entry was used.
void VR_Menu::ProvedBezTlacitekVR() {
    pf::Log("<color=red>STARE</color>");
    ProvedGoogleVRBezTlacitek();
}

void VR_Menu::ProvedCardboardVR() {
    pf::Log("<color=red>STARE</color>");
    ProvedGoogleVRTlacitkove();
}

void VR_Menu::ProvedARPrepnuti() {
    NastavAR(VR_System::MamAR() ? VR_System::AR::Vypnuto : VR_System::AR::Zapnuto);
}
void VR_Menu::ProvedARZapnuti() {
    NastavAR(VR_System::AR::Zapnuto);
}
void VR_Menu::ProvedARVypnuti() {
    NastavAR(VR_System::AR::Vypnuto);
}

// The state and the preference are written before the load, so the reloaded scene's OnStart
// already sets ARAktivni from the new value. The active scene is loaded whatever `nactiScenu` and
// `jmenoSceny` say.
void VR_Menu::NastavAR(VR_System::AR stav) {
    const bool zapnout = stav == VR_System::AR::Zapnuto;
    VR_System::ar = stav;
    pf::Prefs().SetInt(kKlicAR, zapnout ? 1 : 0);
    pf::SceneManager::LoadScene(pf::SceneManager::ActiveSceneName());
    pf::Log(zapnout ? "VR Menu: Zapinam AR" : "VR Menu: Vypinam AR");
}

bool VR_Menu::TestVR(VROrientace orientace) {
    const bool vpravo = orientace == VROrientace::LandscapeRight;
    if (vyzadujeOvladac && !MamOvladac()) {
        Dialog(GUILokalizaceManager::LokalizacePotrebujesGamepad());
        return false;
    }
    // The editor is let through without a gyroscope, but the orientation rules below still apply
    // to it.
    if (!pf::Input::GyroSupported() && !pf::Device().isEditor) {
        Dialog(GUILokalizaceManager::LokalizacePotrebujesGyroscope());
        return false;
    }
    switch (pf::Input::GetDeviceOrientation()) {
        case pf::DeviceOrientation::Portrait:
        case pf::DeviceOrientation::PortraitUpsideDown:
            // Portrait is a quarter turn away from either landscape, hence "90"; the opposite
            // landscape below needs "180". The text names the side to turn to, taken from
            // `orientace`.
            Dialog(vpravo ? GUILokalizaceManager::LokalizaceLandscapeRight("90")
                          : GUILokalizaceManager::LokalizaceLandscapeLeft("90"),
                   vlastniDialog.potrebujiLandscape);
            return false;
        case pf::DeviceOrientation::LandscapeRight:
            // With LandscapeLeft wanted and the phone held in LandscapeRight, vpravo is false, so
            // this is passed over and the 180 degree message is shown.
            if (vpravo) {
                return true;
            }
            Dialog(GUILokalizaceManager::LokalizaceLandscapeLeft("180"),
                   vlastniDialog.potrebujiLandscapeOpacny);
            return false;
        case pf::DeviceOrientation::LandscapeLeft:
            if (!vpravo) {
                return true;
            }
            Dialog(GUILokalizaceManager::LokalizaceLandscapeRight("180"),
                   vlastniDialog.potrebujiLandscapeOpacny);
            return false;
        // Any other reading refuses the mode without a dialog.
        default:
            return false;
    }
}

void VR_Menu::NastavVR(VR typVR) {
    Zobraz(loadingPanel, true);
    VR_System::vr = typVR;
    pf::Prefs().SetInt(kKlicVR, static_cast<int32_t>(typVR));

    const VR_System* system = VR_System::instance.Get();
    // Applies to every mode, Vypnuto included, so declining VR also completes the introduction.
    // The return below means that neither the warning nor `jmenoSceny` is used on this path.
    if (system && system->nastaveni.initVRScena &&
        pf::SceneManager::ActiveSceneName() == system->nastaveni.scena) {
        // A choice completes the introduction: later starts skip it.
        VR_System::UlozZobrazeniInitVR();
        if (NactiScenuInit* nacteni = NactiScenuInit::instance.Get()) {
            nacteni->NactiScenu();
        } else {
            pf::Log("<color=red>VR Menu: chybi NactiScenuInit, prvni scenu nenacitam</color>");
        }
        return;
    }
    if (nactiScenu) {
        // The load happens later, inside the routine; NastavVR returns to its caller while the
        // current scene is still running.
        StartRoutine(NactiPoVarovani());
    } else {
        ObarviIkonku();
        ZobrazVarovani();
    }
}

float VR_Menu::ZobrazVarovani() const {
    const OS* os = nullptr;
    // MergeCube is asked first and so wins if both checks hold. Modes that match neither check
    // have no warning.
    if (VR_System::MamMergeCube()) {
        os = &varovani.MergeCube;
    } else if (VR_System::MamGoogleVR()) {
        os = &varovani.GoogleVR;
    }
    if (!os) {
        return 0.f;
    }
    const pf::RuntimePlatform platforma = pf::Device().platform;
    std::string text;
    // The text is taken only for the running platform and only when its flag is set. Another
    // platform, a cleared flag or an empty text all end in 0, which means no wait.
    if (platforma == pf::RuntimePlatform::Android && os->aktivniAndroid) {
        text = os->android;
    } else if (platforma == pf::RuntimePlatform::IPhone && os->aktivniIOS) {
        text = os->iOS;
    }
    if (text.empty()) {
        return 0.f;
    }
    if (DialogManager* dialogy = DialogManager::instance.Get()) {
        dialogy->ZobrazDialog(text, os->casZobrazeni, static_cast<float>(pf::Screen::Height()), false, {},
                              false, {}, true);
    }
    // NactiPoVarovani waits for this time before loading: with the default of 10, the load starts
    // 10 s after the warning.
    return os->casZobrazeni;
}

pf::Routine VR_Menu::NactiPoVarovani() {
    // Lets the current frame finish first, so the loading panel activated in NastavVR can appear
    // before the load begins.
    co_await pf::EndOfFrame{};
    if (const float cas = ZobrazVarovani(); cas > 0.f) {
        co_await pf::WaitRealSeconds{cas};
    }
    // A failed load is only logged. The mode was already stored by NastavVR and is not taken back,
    // so it stays in force in the current scene.
    if (pf::Status nacteno = pf::SceneManager::LoadScene(jmenoSceny); !nacteno) {
        pf::Log("VR Menu: scenu \"" + jmenoSceny + "\" nelze nacist (" + nacteno.reason + ")");
    }
}

}  // namespace pondhop
