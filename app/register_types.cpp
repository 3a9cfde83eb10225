/*
 * Fills pf::Types() with the game's types; main does this before running a command.
 */
#include "commands.h"
#include "game_types.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void RegisterAllTypes() {
    RegisterGameTypes(pf::Types());
}

}  // namespace pondhop
