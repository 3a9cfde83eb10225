/*
 * Fills a type registry with the game's component classes, each under a text name.
 * RegisterGameTypes is the sole entry point: it passes one registry through seven helpers, grouped
 * by area, that are local to this file. The helpers keep no state of their own; what they produce
 * is the set of entries in the registry. Each Register call names the class as a template
 * argument, which is why the headers of all these areas are included here.
 */
#include "game_types.h"

#include "characters/nav_mesh_postava.h"
#include "characters/nav_mesh_postava_v2.h"
#include "characters/nav_mesh_zmena_chovani.h"
#include "core/engine.h"
#include "core/engine_level.h"
#include "core/engine_ukazatel.h"
#include "core/moucha.h"
#include "core/zabka_holcicka.h"
#include "frog/platform_kamera.h"
#include "frog/platform_manager.h"
#include "frog/platform_ovladani.h"
#include "frog/platform_ovladani_aktivator.h"
#include "frog/platform_ovladani_zmena_gravitace.h"
#include "frog/platform_scena_omezeni.h"
#include "frog/platform_smrt.h"
#include "frog/platform_smrt_v2.h"
#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/ovladani_joystick.h"
#include "input/ovladani_joystick_klavesy.h"
#include "input/platformy_manager.h"
#include "levels/level_spousteni_ingame.h"
#include "platform/type_registry.h"
#include "scores/nejlepsi_skore_manager.h"
#include "services/analytics_manager.h"
#include "services/everyplay_manager.h"
#include "settings/hudba_spoustec.h"
#include "settings/zvuk.h"
#include "ui/panel_manager.h"
#include "ui/tutorial_manager.h"
#include "vehicles/animace_transform.h"
#include "vehicles/animace_transform_v2.h"
#include "vehicles/auto_manager.h"
#include "vehicles/orientace_transform.h"
#include "vehicles/vor_manager.h"
#include "vr/vr_kamera.h"
#include "vr/vr_nastaveni.h"
#include "vr/vr_ovladani_override.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {

// These five classes are also registered, under the same strings, by RegisterCoreComponents, so a
// renamed class or string has to be changed in both places.
void RegisterCoreTypes(pf::TypeRegistry& r) {
    r.Register<Engine>("Engine");
    r.Register<EngineLevel>("EngineLevel");
    r.Register<EngineUkazatel>("EngineUkazatel");
    r.Register<Moucha>("Moucha");
    r.Register<ZabkaHolcicka>("ZabkaHolcicka");
}

// PlatformSmrt and PlatformSmrt_V2 are separate classes with separate names; data naming one does
// not get the other. The same holds for the other _V2 pairs below.
void RegisterFrogTypes(pf::TypeRegistry& r) {
    r.Register<PlatformManager>("PlatformManager");
    r.Register<PlatformSmrt>("PlatformSmrt");
    r.Register<PlatformSmrt_V2>("PlatformSmrt_V2");
    r.Register<PlatformScenaOmezeni>("PlatformScenaOmezeni");
    r.Register<PlatformOvladani>("PlatformOvladani");
    r.Register<PlatformOvladaniZmenaGravitace>("PlatformOvladaniZmenaGravitace");
    r.Register<PlatformOvladaniAktivator>("PlatformOvladaniAktivator");
    r.Register<PlatformKamera>("PlatformKamera");
}

// The strings repeat the class names exactly, underscores included. They are plain text, so
// renaming a class does not change its string, and data that uses the old name depends on the
// string staying as it is.
void RegisterVehicleTypes(pf::TypeRegistry& r) {
    r.Register<AutoManager>("AutoManager");
    r.Register<VorManager>("VorManager");
    r.Register<AnimaceTransform>("AnimaceTransform");
    r.Register<AnimaceTransform_V2>("AnimaceTransform_V2");
    r.Register<OrientaceTransform>("OrientaceTransform");
}

// The class names carry an underscore after NavMesh although their header file names are written
// differently; the string follows the class.
void RegisterCharacterTypes(pf::TypeRegistry& r) {
    r.Register<NavMesh_Postava>("NavMesh_Postava");
    r.Register<NavMesh_Postava_V2>("NavMesh_Postava_V2");
    r.Register<NavMesh_ZmenaChovani>("NavMesh_ZmenaChovani");
}

// Panels, tutorials and touch or key input share this group. The grouping is only for reading: the
// entries end up in the same registry as the others.
void RegisterInterfaceTypes(pf::TypeRegistry& r) {
    r.Register<LevelSpousteniIngame>("LevelSpousteniIngame");
    r.Register<PanelManager>("PanelManager");
    r.Register<TutorialManager>("TutorialManager");
    r.Register<PlatformyManager>("PlatformyManager");
    r.Register<OvladaniJoystick>("OvladaniJoystick");
    r.Register<OvladaniJoystickKlavesy>("OvladaniJoystickKlavesy");
    r.Register<KonfigurujJoystickyNastaveni>("KonfigurujJoystickyNastaveni");
}

void RegisterVrTypes(pf::TypeRegistry& r) {
    r.Register<VR_System>("VR_System");
    // The one entry in this file with an explicit create priority. The value lives in the class,
    // so the creation order is changed there and not here; dropping the argument would put
    // VR_Nastaveni on the default priority like its neighbours.
    r.Register<VR_Nastaveni>("VR_Nastaveni", VR_Nastaveni::kCreatePriority);
    r.Register<VR_Kamera>("VR_Kamera");
    r.Register<VR_OvladaniOverride>("VR_OvladaniOverride");
}

void RegisterServiceTypes(pf::TypeRegistry& r) {
    r.Register<NejlepsiSkoreManager>("NejlepsiSkoreManager");
    r.Register<HudbaSpoustec>("HudbaSpoustec");
    r.Register<Zvuk>("Zvuk");
    r.Register<EveryplayManager>("EveryplayManager");
    r.Register<AnalyticsManager>("AnalyticsManager");
}

}  // namespace

// A new helper has to be called here, or its types stay unregistered. A new class in an existing
// group needs only its include and one Register line in that group's helper.
void RegisterGameTypes(pf::TypeRegistry& registry) {
    RegisterCoreTypes(registry);
    RegisterFrogTypes(registry);
    RegisterVehicleTypes(registry);
    RegisterCharacterTypes(registry);
    RegisterInterfaceTypes(registry);
    RegisterVrTypes(registry);
    RegisterServiceTypes(registry);
}

}  // namespace pondhop
