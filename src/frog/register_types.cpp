/*
 * Enters the frog components in the type registry, pairing each class with a name string.
 * RegisterGameTypes calls the function after the engine types and the core components are in, an
 * order that matters because some game types extend engine ones.
 */
#include "game_types.h"

#include "frog/kamera_auto.h"
#include "frog/kamera_run.h"
#include "frog/kamera_vor.h"
#include "frog/platform_kamera.h"
#include "frog/platform_kamera_zmena_omezeni.h"
#include "frog/platform_manager.h"
#include "frog/platform_modifikatory.h"
#include "frog/platform_ovladani.h"
#include "frog/platform_ovladani_aktivator.h"
#include "frog/platform_ovladani_zmena_gravitace.h"
#include "frog/platform_scena_omezeni.h"
#include "frog/platform_smrt.h"
#include "frog/platform_smrt_v2.h"
#include "frog/spinac.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void RegisterFrogComponents(pf::TypeRegistry& r) {
    // The name is a separate string and does not follow a class rename. A new component in this
    // folder needs its own line here and its header included above.
    r.Register<PlatformManager>("PlatformManager");
    r.Register<PlatformSmrt>("PlatformSmrt");
    // Both hazard versions have their own entry, so neither replaces the other.
    r.Register<PlatformSmrt_V2>("PlatformSmrt_V2");
    r.Register<PlatformScenaOmezeni>("PlatformScenaOmezeni");
    r.Register<PlatformOvladani>("PlatformOvladani");
    r.Register<PlatformOvladaniZmenaGravitace>("PlatformOvladaniZmenaGravitace");
    r.Register<PlatformOvladaniAktivator>("PlatformOvladaniAktivator");
    r.Register<VrtulkaVzhled>("VrtulkaVzhled");
    r.Register<PlatformZmenaRychlosti>("PlatformZmenaRychlosti");
    r.Register<PlatformOvladaniOrientace>("PlatformOvladaniOrientace");
    r.Register<PlatformSpojovaniObjektu>("PlatformSpojovaniObjektu");
    r.Register<PlatformKamera>("PlatformKamera");
    r.Register<PlatformKameraZmenaOmezeni>("PlatformKameraZmenaOmezeni");
    r.Register<KameraRun>("KameraRun");
    r.Register<KameraAuto>("KameraAuto");
    r.Register<KameraVor>("KameraVor");
    r.Register<Spinac>("Spinac");
}

}  // namespace pondhop
