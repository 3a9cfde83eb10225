#include "vr/vr_system.h"

#include "platform/log.h"
#include "platform/prefs.h"

namespace pondhop {

void VR_System::OnCreate() {
    instance = this;
    Init();
}

void VR_System::Init() {
    pf::Log("VR System: Oculus Go vynuceno");
    pf::Prefs().SetInt("VRSystem", static_cast<int32_t>(VR::OculusGo));
    vr = static_cast<VR>(pf::Prefs().GetInt("VRSystem", 0));
    ar = pf::Prefs().GetInt("ARSystem", 0) == 1 ? AR::Zapnuto : AR::Vypnuto;
}

}  // namespace pondhop
