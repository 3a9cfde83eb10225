/*
 * Puts the process-wide state back to that of a first start, because static values and preferences
 * outlive a scenario. Tests call it before booting, and again between table rows, so no case sees
 * values left by another.
 */
#include "vr_test_support.h"

#include "levels/nacti_scenu_init.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/render/screen.h"
#include "platform/services/xr.h"
#include "support/game_types_once.h"
#include "vr/vr_nastaveni.h"
#include "vr/vr_ovladani.h"
#include "vr/vr_system.h"

namespace pondhop::test {

namespace {
void SmazPreference(pf::PrefStore& store) {
    for (const pf::PrefEntry& e : store.List()) {
        store.DeleteKey(e.key);
    }
}
}  // namespace

void NovyBehVR(const std::string& zarizeni) {
    RegisterGameTypesOnce();
    SmazPreference(pf::Prefs());
    SmazPreference(pf::SecurePrefs());
    pf::SetDevice(*pf::DeviceProfile::ByName(zarizeni));
    // Derives the XR profile from the current device, so it must follow SetDevice.
    pf::detail::ResetXr(pf::XrProfile::For(pf::Device()));
    pf::Screen::Reset();
    VR_System::vr = VR_System::VR::Vypnuto;
    VR_System::ar = VR_System::AR::Vypnuto;
    VR_System::naklonVertikalniOffset = 0;
    VR_Nastaveni::recenterProbehl = false;
    VR_Nastaveni::odlozenyDialog.clear();
    NactiScenuInit::init = false;
    VR_Ovladani::orientaceTestovana = false;
}

}  // namespace pondhop::test
