/*
 * Registers the vehicle components with the type registry in one call, each under a string that
 * matches its class name.
 */
#include "game_types.h"

#include "platform/core/type_registry.h"
#include "vehicles/animace_transform.h"
#include "vehicles/animace_transform_v2.h"
#include "vehicles/auto_manager.h"
#include "vehicles/dekorace.h"
#include "vehicles/engine_auto.h"
#include "vehicles/engine_vor.h"
#include "vehicles/orientace_transform.h"
#include "vehicles/voda.h"
#include "vehicles/voda_manager.h"
#include "vehicles/vor_manager.h"
#include "vehicles/vor_omezeni.h"

namespace pondhop {

void RegisterVehicleComponents(pf::TypeRegistry& r) {
    // The string is written out by hand, so the compiler cannot notice when it and the class name
    // part; a new component needs its header above and a line here.
    r.Register<AutoManager>("AutoManager");
    r.Register<EngineAuto>("EngineAuto");
    r.Register<VorManager>("VorManager");
    r.Register<EngineVor>("EngineVor");
    r.Register<VorOmezeni>("VorOmezeni");
    r.Register<Voda>("Voda");
    r.Register<VodaManager>("VodaManager");
    r.Register<AnimaceTransform>("AnimaceTransform");
    r.Register<AnimaceTransform_V2>("AnimaceTransform_V2");
    r.Register<OrientaceTransform>("OrientaceTransform");
    // This type and those below have no header named after them in the list above; their
    // declarations come in through the headers that are there.
    r.Register<KopirujTransform>("KopirujTransform");
    r.Register<NahodnaTransformace>("NahodnaTransformace");
    r.Register<NahodnaBarva>("NahodnaBarva");
    r.Register<NahodnaTextura>("NahodnaTextura");
    r.Register<SvetloAnimace>("SvetloAnimace");
    r.Register<Ptaci>("Ptaci");
    r.Register<TimescaleManager>("TimescaleManager");
    r.Register<SynchronizujObjekty>("SynchronizujObjekty");
}

}  // namespace pondhop
