#include "game_types.h"

#include "ui/dialog_okno.h"
#include "ui/panel_manager.h"
#include "ui/tutorial_manager.h"
#include "ui/dialog_manager.h"
#include "ui/gui_zvetsuj_hodnotu.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void RegisterUiComponents(pf::TypeRegistry& r) {
    r.Register<DialogOkno>("DialogOkno");
    r.Register<PanelManager>("PanelManager");
    r.Register<TutorialManager>("TutorialManager");
    r.Register<DialogManager>("DialogManager");
    r.Register<GUIZvetsujHodnotu>("GUIZvetsujHodnotu");
}

}  // namespace pondhop
