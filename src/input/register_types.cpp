#include "game_types.h"

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/ovladani_joystick.h"
#include "input/ovladani_joystick_klavesy.h"
#include "input/platformy_manager.h"
#include "platform/type_registry.h"

namespace pondhop {

void RegisterInputComponents(pf::TypeRegistry& r) {
    r.Register<PlatformyManager>("PlatformyManager");
    r.Register<OvladaniJoystick>("OvladaniJoystick");
    r.Register<OvladaniJoystickKlavesy>("OvladaniJoystickKlavesy");
    r.Register<KonfigurujJoystickyNastaveni>("KonfigurujJoystickyNastaveni");
}

}  // namespace pondhop
