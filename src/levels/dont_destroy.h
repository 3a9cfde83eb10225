#pragma once
// Keeps its object (a root object) alive across scene loads.

#include "platform/object.h"

namespace pondhop {

class DontDestroy : public pf::Component {
public:
    void OnCreate() override;
};

}  // namespace pondhop
