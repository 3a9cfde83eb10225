#include "commands.h"
#include "game_types.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void RegisterAllTypes() {
    // The engine layer registers its own types on first use; game subsystems
    // add theirs here as they are built.
    RegisterGameTypes(pf::Types());
}

}  // namespace pondhop
