#pragma once
// An image inside a level launcher tinted with the colour of the level's
// game mode (the menu's `barvyModu`), found from the level's scene name:
// the first of "Auticko", "Vor", "Bludiste", "Run", "Platform" it contains.

#include "platform/core/object.h"

namespace pondhop {

class TypLeveluIkonka : public pf::Component {
public:
    void OnStart() override;
};

}  // namespace pondhop
