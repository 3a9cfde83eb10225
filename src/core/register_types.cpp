/*
 * Registers eight core components by name, among them EngineMenu, EngineStory and EventyAnimaci,
 * which RegisterGameTypes does not list.
 */
#include "game_types.h"

#include "core/engine.h"
#include "core/engine_level.h"
#include "core/engine_menu.h"
#include "core/engine_story.h"
#include "core/engine_ukazatel.h"
#include "core/eventy_animaci.h"
#include "core/moucha.h"
#include "core/zabka_holcicka.h"
#include "platform/core/type_registry.h"

namespace pondhop {

// The other five names also appear in RegisterCoreTypes; keep the strings the same in both.
void RegisterCoreComponents(pf::TypeRegistry& r) {
    r.Register<Engine>("Engine");
    r.Register<EngineLevel>("EngineLevel");
    r.Register<EngineMenu>("EngineMenu");
    r.Register<EngineStory>("EngineStory");
    r.Register<EngineUkazatel>("EngineUkazatel");
    r.Register<EventyAnimaci>("EventyAnimaci");
    r.Register<Moucha>("Moucha");
    r.Register<ZabkaHolcicka>("ZabkaHolcicka");
}

}  // namespace pondhop
