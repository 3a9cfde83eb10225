#include "game_types.h"

#include "platform/core/type_registry.h"
#include "ui/dialog_manager.h"
#include "ui/dialog_okno.h"
#include "ui/dialog_zprava.h"
#include "ui/gui_jazyk_vyber.h"
#include "ui/gui_lokalizace_manager.h"
#include "ui/gui_lokalizace_text.h"
#include "ui/gui_zvetsuj_hodnotu.h"
#include "ui/panel_manager.h"
#include "ui/tutorial_manager.h"

namespace pondhop {

void RegisterUiComponents(pf::TypeRegistry& r) {
    r.Register<DialogOkno>("DialogOkno");
    r.Register<PanelManager>("PanelManager");
    r.Register<TutorialManager>("TutorialManager");
    r.Register<DialogManager>("DialogManager");
    r.Register<DialogZprava>("DialogZprava");
    // The language is chosen before any scene text of the same load translates itself.
    r.Register<GUILokalizaceManager>("GUILokalizaceManager", -10);
    r.Register<GUILokalizaceText>("GUILokalizaceText");
    r.Register<GUIJazykVyber>("GUIJazykVyber");
    r.Register<GUIZvetsujHodnotu>("GUIZvetsujHodnotu");
}

}  // namespace pondhop
