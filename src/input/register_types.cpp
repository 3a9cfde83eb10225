#include "game_types.h"

#include "input/konfiguruj_joysticky.h"
#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/kurzor_manager.h"
#include "input/ovladani_gyro.h"
#include "input/ovladani_gyro_system.h"
#include "input/ovladani_gyro_toggle.h"
#include "input/ovladani_joystick.h"
#include "input/ovladani_joystick_klavesy.h"
#include "input/ovladani_joystick_mys.h"
#include "input/ovladani_joystick_touch.h"
#include "input/platformy_manager.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void RegisterInputComponents(pf::TypeRegistry& r) {
    r.Register<PlatformyManager>("PlatformyManager");
    r.Register<OvladaniJoystick>("OvladaniJoystick");
    r.Register<OvladaniJoystickKlavesy>("OvladaniJoystickKlavesy");
    r.Register<OvladaniJoystickMys>("OvladaniJoystickMys");
    r.Register<OvladaniJoystickTouch>("OvladaniJoystickTouch");
    r.Register<OvladaniGyro>("OvladaniGyro");
    r.Register<OvladaniGyroSystem>("OvladaniGyroSystem");
    r.Register<OvladaniGyroToggle>("OvladaniGyroToggle");
    r.Register<KonfigurujJoystickyNastaveni>("KonfigurujJoystickyNastaveni");
    r.Register<KonfigurujJoysticky>("KonfigurujJoysticky");
    r.Register<KurzorManager>("KurzorManager");
}

}  // namespace pondhop
