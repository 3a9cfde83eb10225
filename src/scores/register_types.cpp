#include "game_types.h"

#include "scores/nejlepsi_skore_manager.h"
#include "scores/skore_manager.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void RegisterScoreComponents(pf::TypeRegistry& r) {
    r.Register<NejlepsiSkoreManager>("NejlepsiSkoreManager");
    r.Register<SkoreManager>("SkoreManager");
}

}  // namespace pondhop
