/*
 * Enters the UI component classes in the type registry, each under a string equal to its class
 * name. RegisterUiComponents is one flat list that keeps no state of its own. One entry passes an
 * explicit order, the language manager with -10, and the others take the registry's default.
 */
#include "game_types.h"

#include "platform/core/type_registry.h"
#include "ui/dialog_manager.h"
#include "ui/dialog_okno.h"
#include "ui/dialog_zprava.h"
#include "ui/gui_animace_transform.h"
#include "ui/gui_animace_zobrazeni.h"
#include "ui/gui_animator.h"
#include "ui/gui_highlight.h"
#include "ui/gui_jazyk_vyber.h"
#include "ui/gui_lokalizace_manager.h"
#include "ui/gui_lokalizace_text.h"
#include "ui/gui_on_click_tlacitko.h"
#include "ui/gui_scroll_rect_indikator.h"
#include "ui/gui_scroll_rect_ovladani.h"
#include "ui/gui_subpanel.h"
#include "ui/gui_transform.h"
#include "ui/gui_zobraz_jednou.h"
#include "ui/gui_zobraz_schovej.h"
#include "ui/gui_zvetsuj_hodnotu.h"
#include "ui/panel_manager.h"
#include "ui/proved_jednou_manager.h"
#include "ui/tip_manager.h"
#include "ui/tutorial_manager.h"
#include "ui/tutorial_pouzivam_gamepad.h"
#include "ui/tutorial_spust.h"
#include "ui/tutorial_vypnuti.h"
#include "ui/vypnuti_manager.h"

namespace pondhop {

void RegisterUiComponents(pf::TypeRegistry& r) {
    r.Register<DialogOkno>("DialogOkno");
    // TutorialManager and ProvedJednouManager reach this component through reference fields, while
    // TipManager looks up its singleton instance when its routine begins. No explicit order is
    // given between them here.
    r.Register<PanelManager>("PanelManager");
    r.Register<TutorialManager>("TutorialManager");
    r.Register<DialogManager>("DialogManager");
    r.Register<DialogZprava>("DialogZprava");
    // The language is chosen before any scene text of the same load translates itself.
    r.Register<GUILokalizaceManager>("GUILokalizaceManager", -10);
    // Keeps the default order, which the -10 above relies on; giving the text a lower number than
    // the manager would break that rule.
    r.Register<GUILokalizaceText>("GUILokalizaceText");
    r.Register<GUIJazykVyber>("GUIJazykVyber");
    r.Register<GUIZvetsujHodnotu>("GUIZvetsujHodnotu");
    r.Register<GUIAnimaceZobrazeni>("GUIAnimaceZobrazeni");
    r.Register<GUIAnimator>("GUIAnimator");
    r.Register<GUIAnimaceTransform>("GUIAnimaceTransform");
    r.Register<GUIHighlight>("GUIHighlight");
    r.Register<GUITransform>("GUITransform");
    r.Register<GUIOnClickTlacitko>("GUIOnClickTlacitko");
    r.Register<GUISubpanel>("GUISubpanel");
    r.Register<GUIZobrazSchovej>("GUIZobrazSchovej");
    r.Register<GUIZobrazJednou>("GUIZobrazJednou");
    // The string is a literal, independent of the C++ identifier, so renaming the class in code
    // does not change the name registered here.
    r.Register<ProvedJednouManager>("ProvedJednouManager");
    r.Register<GUIScrollRectOvladani>("GUIScrollRectOvladani");
    r.Register<GUIScrollRectIndikator>("GUIScrollRectIndikator");
    r.Register<TutorialVypnuti>("TutorialVypnuti");
    r.Register<TutorialSpust>("TutorialSpust");
    r.Register<TutorialPouzivamGamepad>("TutorialPouzivamGamepad");
    r.Register<TipManager>("TipManager");
    r.Register<VypnutiManager>("VypnutiManager");
}

}  // namespace pondhop
