#pragma once
// The mouse source of the steering joystick, on the joystick's object. A
// mouse movement above `aktivacniPosun` takes over steering: the pointer's
// place on the screen is the target (centre (0, 0), edges ±1, times
// `nasobic`); after `casDeaktivace` seconds without such movement, or at a
// key press, it lets go and eases back to zero. Runs on desktop targets only;
// elsewhere its value stays (0, 0).

#include <string>

#include "input/lerp_rychlost.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class OvladaniJoystickMys : public pf::Component {
public:
    std::string horizontal = "Mouse X";  // input axis of the sideways mouse motion
    std::string vertical = "Mouse Y";    // input axis of the forward mouse motion
    pf::Vector2 nasobic{1.f, 1.f};       // multiplier of the pointer-position value per axis
    float aktivacniPosun = 0.1f;         // motion needed to take over steering
    float casDeaktivace = 2.f;           // seconds without motion before letting go; <= 0 = never
    LerpRychlost lerpRychlost;

    pf::Vector2 vysledekJoysticku;
    pf::Vector2 hledanyVysledekJoysticku;
    float pocitadloPosunuMysi = 0.f;  // seconds left before letting go
    float posunMysi = 0.f;            // last measured motion
    bool mysOvladani = false;         // the mouse steers
    bool nastavJoystick = false;
    bool vratJoystick = false;
    int sirkaObrazu = 0;  // pixels, read when first enabled
    int vyskaObrazu = 0;
    float x = 0.f;  // last computed target components
    float y = 0.f;

    // Motion test and target (one frame of `dt` seconds).
    void MysOvladani(float dt);
    // Eases the value toward the target or back to zero.
    void NastaveniHodnotJoysticku(float dt);

    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<OvladaniJoystickMys>& f);
};

}  // namespace pondhop
