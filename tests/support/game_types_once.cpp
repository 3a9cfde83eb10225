/*
 * Fills the type registry once per process, through the initialiser of a function-local static.
 */
#include "support/game_types_once.h"

#include "game_types.h"
#include "platform/core/type_registry.h"

namespace pondhop::test {

void RegisterGameTypesOnce() {
    static const bool done = [] {
        RegisterGameTypes(pf::Types());
        return true;
    }();
    (void)done;
}

}  // namespace pondhop::test
