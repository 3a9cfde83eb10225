#pragma once
// A key that presses a button: while enabled, from 0.5 s of real time after
// enabling on, the key `klavesa` (a key name such as "space" or "joystick
// button 1"; an unknown name is a scene error) or the input button `klavesaJmeno` going down runs the click
// action of `tlacitko`. The half second keeps the press that opened the
// panel from also pressing its button.

#include <optional>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/input/input_map.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class GUIOnClickTlacitko : public pf::Component {
public:
    struct VolaniKlavesou {
        bool aktivni = false;
        std::optional<pf::KeyCode> klavesa;  // key name (see input_map.h); null = none
        std::string klavesaJmeno;            // input-map button name; "" = none
        pf::Ref<pf::Button> tlacitko;
        static void Reflect(pf::Fields<VolaniKlavesou>& f);
    };

    VolaniKlavesou volaniKlavesou;

    // Runs the click action of `button` (nothing without one).
    void Proved(pf::Button* button);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(pf::Fields<GUIOnClickTlacitko>& f);

private:
    pf::Routine Hlidej();
    pf::RoutineHandle hlidac;
};

}  // namespace pondhop
