#pragma once
// Keeps its object (a root object) alive across scene loads.

#include "platform/core/object.h"

namespace pondhop {

class DontDestroy : public pf::Component {
public:
    void OnCreate() override;
};

}  // namespace pondhop
