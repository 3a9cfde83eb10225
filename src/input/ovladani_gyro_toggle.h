#pragma once
// The settings switch of gyro steering, stored across runs. Hidden on a
// desktop, a TV and in any VR mode. A change switches the scene's
// `OvladaniGyro` at once when one is given (menus have none: the next level
// reads the stored choice with its `nactiAktivaci`).
//
// Plain preference keys: "ovladanigyro" (1 = on) and
// "ovladaniGyro_defaultniNastaven" (1 = the first-start default was stored).

#include "input/ovladani_gyro.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class OvladaniGyroToggle : public pf::Component {
public:
    static inline const char* const kKlicDefault = "ovladaniGyro_defaultniNastaven";

    bool defaultniHodnota = true;        // gyro steering on at the first start
    pf::Ref<pf::Toggle> toggle;          // default: the toggle on this object
    pf::Ref<OvladaniGyro> ovladaniGyro;  // may be empty (menus)
    bool toggleMuzuNastavit = true;      // false while the code sets the toggle

    // Bound to the toggle's change event.
    void Proved();

    void OnCreate() override;
    void OnEnable() override;
    static void Reflect(pf::Fields<OvladaniGyroToggle>& f);
    static void Bind(pf::Methods<OvladaniGyroToggle>& m);

private:
    void NastavBezAplikace(bool stav);
};

}  // namespace pondhop
