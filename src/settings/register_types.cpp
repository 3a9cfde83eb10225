#include "game_types.h"

#include "settings/hudba_spoustec.h"
#include "settings/zvuk.h"
#include "settings/kvalita_system.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void RegisterSettingComponents(pf::TypeRegistry& r) {
    r.Register<HudbaSpoustec>("HudbaSpoustec");
    r.Register<Zvuk>("Zvuk");
    r.Register<KvalitaSystem>("KvalitaSystem");
}

}  // namespace pondhop
