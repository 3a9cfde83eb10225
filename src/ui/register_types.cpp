#include "game_types.h"

#include "ui/panel_manager.h"
#include "ui/tutorial_manager.h"
#include "platform/type_registry.h"

namespace pondhop {

void RegisterUiComponents(pf::TypeRegistry& r) {
    r.Register<PanelManager>("PanelManager");
    r.Register<TutorialManager>("TutorialManager");
}

}  // namespace pondhop
