/*
 * Registers the component types of the VR and AR part, and the camera mover, with the type
 * registry in a single function. Each entry pairs a class with a text name that is spelled like
 * the class but is a separate string, so renaming a class does not change it. A new component
 * needs its header included above and one more Register line.
 */
#include "game_types.h"

#include "platform/core/type_registry.h"
#include "vr/ar_meritko.h"
#include "vr/ar_nastaveni.h"
#include "vr/ar_point_cloud.h"
#include "vr/posun_vr_kamery.h"
#include "vr/vr_canvas.h"
#include "vr/vr_dont_destroy.h"
#include "vr/vr_kamera.h"
#include "vr/vr_kontroler.h"
#include "vr/vr_menu.h"
#include "vr/vr_nastaveni.h"
#include "vr/vr_oculus_nastaveni.h"
#include "vr/vr_ovladani.h"
#include "vr/vr_ovladani_kontroler_nastaveni.h"
#include "vr/vr_ovladani_override.h"
#include "vr/vr_ovladani_pozicovani.h"
#include "vr/vr_render_scale_nastaveni.h"
#include "vr/vr_selectable_nastaveni.h"
#include "vr/vr_sledovani_ovladace.h"
#include "vr/vr_system.h"

namespace pondhop {

void RegisterVrComponents(pf::TypeRegistry& r) {
    r.Register<VR_System>("VR_System");
    // VR_Nastaveni and, further down, VR_SledovaniOvladace pass a kCreatePriority of their own
    // class; the other types leave that argument to Register's default.
    r.Register<VR_Nastaveni>("VR_Nastaveni", VR_Nastaveni::kCreatePriority);
    r.Register<VR_Kamera>("VR_Kamera");
    r.Register<VR_Kontroler>("VR_Kontroler");
    r.Register<VR_SledovaniOvladace>("VR_SledovaniOvladace", VR_SledovaniOvladace::kCreatePriority);
    r.Register<VR_Ovladani>("VR_Ovladani");
    r.Register<VR_OvladaniOverride>("VR_OvladaniOverride");
    r.Register<VR_OvladaniPozicovani>("VR_OvladaniPozicovani");
    r.Register<VR_SelectableNastaveni>("VR_SelectableNastaveni");
    r.Register<VR_DontDestroy>("VR_DontDestroy");
    r.Register<VR_Canvas>("VR_Canvas");
    r.Register<VR_Menu>("VR_Menu");
    r.Register<PosunVRKamery>("PosunVRKamery");
    r.Register<VR_OvladaniKontrolerNastaveni>("VR_OvladaniKontrolerNastaveni");
    r.Register<AR_Nastaveni>("AR_Nastaveni");
    r.Register<AR_Meritko>("AR_Meritko");
    r.Register<AR_PointCloud>("AR_PointCloud");
    r.Register<VR_OculusNastaveni>("VR_OculusNastaveni");
    r.Register<VR_RenderScaleNastaveni>("VR_RenderScaleNastaveni");
}

}  // namespace pondhop
