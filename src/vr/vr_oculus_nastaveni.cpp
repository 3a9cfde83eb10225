/*
 * Applies the stored display-rate choice to the headset and keeps the toggle and the rate text in
 * step with it. OnCreate stores the default choice before OnEnable reads it for the toggle, and
 * Init waits for the headset before NastavFrekvenci touches the display. The static
 * defaultniFrekvence keeps the original rate across scenes, so switching the choice off can
 * restore it.
 */
#include "vr/vr_oculus_nastaveni.h"

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services/xr.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"
#include "vr/vr_kamera.h"

namespace pondhop {

namespace {
constexpr float kDelkaDialogu = 4.f;  // s of real time
}

void VR_OculusNastaveni::FrekvenceNastaveni::Reflect(pf::Fields<FrekvenceNastaveni>& f) {
    f.Add("defaultneNejvyssi", &FrekvenceNastaveni::defaultneNejvyssi)
        .Add("postfix", &FrekvenceNastaveni::postfix)
        .Add("toggle", &FrekvenceNastaveni::toggle)
        .Add("hodnota", &FrekvenceNastaveni::hodnota);
}

void VR_OculusNastaveni::Reflect(pf::Fields<VR_OculusNastaveni>& f) {
    f.Add("frekvence", &VR_OculusNastaveni::frekvence)
        .Add("keyNejvyssiFrekvence", &VR_OculusNastaveni::keyNejvyssiFrekvence);
}

void VR_OculusNastaveni::Bind(pf::Methods<VR_OculusNastaveni>& m) {
    m.Add("ProvedNejvyssiFrekvenciToggle", &VR_OculusNastaveni::ProvedNejvyssiFrekvenciToggle);
}

// The marker makes the default a one-time write. On the first run the choice becomes 1 and the
// marker 1; if the player later stores 0, the next start finds the marker and leaves the 0 alone.
void VR_OculusNastaveni::OnCreate() {
    ClaimInstance(this);
    const std::string marker = keyNejvyssiFrekvence + "_defaultNastavena";
    if (frekvence.defaultneNejvyssi && pf::Prefs().GetInt(marker, 0) == 0) {
        pf::Prefs().SetInt(keyNejvyssiFrekvence, 1);
        pf::Prefs().SetInt(marker, 1);
    }
}

void VR_OculusNastaveni::OnEnable() {
    if (pf::Toggle* t = frekvence.toggle.Get()) {
        // The bound method flips the stored choice instead of reading the toggle, so a callback
        // caused by this refresh would invert the setting.
        toggleMuzuNastavit = false;
        t->SetIsOnWithoutNotify(NejvyssiZvolena());
        toggleMuzuNastavit = true;
    }
}

void VR_OculusNastaveni::OnStart() {
    StartRoutine(Init());
}

// Both waits have no time limit: without a VR_Kamera or a ready runtime the rate is left
// untouched.
pf::Routine VR_OculusNastaveni::Init() {
    while (!VR_Kamera::instance) {
        co_await pf::NextFrame{};
    }
    while (!pf::Headset::RuntimeReady()) {
        co_await pf::NextFrame{};
    }
    pf::Log("VR Oculus Init");
    // A value up to 1 means not measured yet. Measuring again in a later scene could record the
    // raised rate as the original.
    if (defaultniFrekvence <= 1.f) {
        defaultniFrekvence = pf::Headset::DisplayFrequency();
    }
    NastavFrekvenci();
}

bool VR_OculusNastaveni::NejvyssiZvolena() const {
    return pf::Prefs().GetInt(keyNejvyssiFrekvence, 0) == 1;
}

// With rates 72, 80 and 90 and an original of 72, choosing the highest sets 90, and switching it
// off sees a difference of 18 and returns to 72. The 0.01 tolerance avoids setting a rate that
// already matches.
void VR_OculusNastaveni::NastavFrekvenci() {
    const std::vector<float>& nabidka = pf::Headset::DisplayRefreshRates();
    const float soucasna = pf::Headset::DisplayFrequency();
    if (NejvyssiZvolena() && nabidka.size() > 1) {
        const float nejvyssi = *std::max_element(nabidka.begin(), nabidka.end());
        if (nejvyssi > soucasna) {
            pf::Headset::SetDisplayFrequency(nejvyssi);
            pf::Log("Frekvence nejvyssi: " + pf::FloatToText(nejvyssi));
        }
    } else if (defaultniFrekvence > 1.f && std::abs(soucasna - defaultniFrekvence) > 0.01f) {
        pf::Headset::SetDisplayFrequency(defaultniFrekvence);
        pf::Log("Frekvence puvodni: " + pf::FloatToText(defaultniFrekvence));
    }
    // Reads the rate back from the headset, so the text shows what it reports rather than what was
    // requested, rounded to whole hertz.
    if (pf::Text* text = frekvence.hodnota.Get()) {
        text->text = std::to_string(std::lround(pf::Headset::DisplayFrequency())) + frekvence.postfix;
    }
}

void VR_OculusNastaveni::ProvedNejvyssiFrekvenciToggle() {
    if (!toggleMuzuNastavit) {
        return;
    }
    // The choice is stored even when the headset offers a single rate or none.
    pf::Prefs().SetInt(keyNejvyssiFrekvence, NejvyssiZvolena() ? 0 : 1);
    if (pf::Headset::DisplayRefreshRates().size() <= 1) {
        // The headset keeps its only rate; the player learns why nothing changed.
        if (DialogManager* dialogy = DialogManager::instance.Get()) {
            dialogy->ZobrazDialog(GUILokalizaceManager::LokalizaceZarizeniNeniPodporovano(), kDelkaDialogu,
                                  0.f, false, {}, true, {}, true);
        }
    }
    NastavFrekvenci();
}

}  // namespace pondhop
