#include "game_types.h"

#include "vr/vr_kamera.h"
#include "vr/vr_nastaveni.h"
#include "vr/vr_ovladani_override.h"
#include "vr/vr_system.h"
#include "platform/type_registry.h"

namespace pondhop {

void RegisterVrComponents(pf::TypeRegistry& r) {
    r.Register<VR_System>("VR_System");
    r.Register<VR_Nastaveni>("VR_Nastaveni", VR_Nastaveni::kCreatePriority);
    r.Register<VR_Kamera>("VR_Kamera");
    r.Register<VR_OvladaniOverride>("VR_OvladaniOverride");
}

}  // namespace pondhop
