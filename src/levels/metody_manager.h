#pragma once
// A list of actions set in the scene, run on request (for example a panel's
// back action).

#include <string>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class MetodyManager : public pf::Component {
public:
    std::string popis;  // designer's label
    pf::SceneEvent metoda;

    // Runs `metoda` when it holds entries.
    void Proved();

    static void Reflect(pf::Fields<MetodyManager>& f);
    static void Bind(pf::Methods<MetodyManager>& m);
};

}  // namespace pondhop
