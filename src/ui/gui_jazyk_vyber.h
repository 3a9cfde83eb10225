#pragma once
// The language drop-down. When first enabled it lists the languages of the
// localisation manager (all Chinese codes as one "Chinese" entry, at the
// place of the first) and selects the current one. A change stores the
// index under "JazykNastaven", switches the language, shows the restart
// message in it and reloads the active scene 2 s of real time later (at once
// when the drop-down is disabled before then), so every text is translated again.

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class GUIJazykVyber : public pf::Component {
public:
    static constexpr float kCekaniNaRestart = 2.f;  // s of real time before the reload

    bool toUpper = false;  // option labels in capitals
    pf::Ref<pf::Dropdown> dropdown;
    bool muzuZmenit = false;  // the options are built and changes count
    bool restart = false;     // a reload is pending

    // Bound to the drop-down's value change.
    void ProvedZmenu();

    void OnStart() override;
    void OnDisable() override;
    static void Reflect(pf::Fields<GUIJazykVyber>& f);
    static void Bind(pf::Methods<GUIJazykVyber>& m);

private:
    pf::Routine RestartujPoCekani();
    static void NactiZnovu();

    pf::RoutineHandle cekani;
};

}  // namespace pondhop
