#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The scene's music trigger; `kolekce` names the collection it plays once it starts.

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class HudbaSpoustec : public pf::Component {
public:
    std::string kolekce;  // collection name, e.g. a game mode name

    static void Reflect(pf::Fields<HudbaSpoustec>& f);
};

}  // namespace pondhop
