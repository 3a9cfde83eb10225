/*
 * Registers the music, sound, quality and preference components with the type registry, each under
 * a text name that matches its class name.
 */
#include "game_types.h"

#include "platform/core/type_registry.h"
#include "settings/audio_listener_nastaveni.h"
#include "settings/gui_slider_nastaveni.h"
#include "settings/gui_toggle_nastaveni.h"
#include "settings/hudba_manager.h"
#include "settings/hudba_ovladani.h"
#include "settings/hudba_spoustec.h"
#include "settings/kvalita_manager.h"
#include "settings/kvalita_objekt.h"
#include "settings/kvalita_ovladani.h"
#include "settings/kvalita_system.h"
#include "settings/nastav_uloziste.h"
#include "settings/zvuk.h"
#include "settings/zvuk_event.h"
#include "settings/zvuk_podle_rychlosti.h"

namespace pondhop {

// The names are string literals, so renaming a class does not change the name it is registered
// under; the two have to be kept in step by hand.
void RegisterSettingComponents(pf::TypeRegistry& r) {
    r.Register<HudbaManager>("HudbaManager");
    r.Register<HudbaSpoustec>("HudbaSpoustec");
    r.Register<HudbaOvladani>("HudbaOvladani");
    r.Register<Zvuk>("Zvuk");
    r.Register<ZvukEvent>("ZvukEvent");
    r.Register<ZvukPodleRychlosti>("ZvukPodleRychlosti");
    r.Register<AudioListenerNastaveni>("AudioListenerNastaveni");
    r.Register<KvalitaSystem>("KvalitaSystem");
    r.Register<KvalitaManager>("KvalitaManager");
    r.Register<KvalitaObjekt>("KvalitaObjekt");
    // No include above bears this class's name; its declaration arrives through one of the other
    // headers, so removing an include that looks unneeded can break this line.
    r.Register<KvalitaMaterial>("KvalitaMaterial");
    r.Register<KvalitaOvladani>("KvalitaOvladani");
    r.Register<GUISliderNastaveni>("GUISliderNastaveni");
    r.Register<GUIToggleNastaveni>("GUIToggleNastaveni");
    r.Register<NastavUloziste>("NastavUloziste");
}

}  // namespace pondhop
