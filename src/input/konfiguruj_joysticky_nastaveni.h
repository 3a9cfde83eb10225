#pragma once
// The control scheme, one for the whole run: touch
// or buttons (keys, gamepad, remote), switched live by the player's input,
// the matching set of on-screen controls, and in the headsets that take a
// gamepad whether the gamepad or the headset's own controller is in use.
//
// Its object is kept across scene loads by the scene that holds it (a
// DontDestroy next to it), not by this component, so it may share an object
// with scene-bound components in a level opened on its own.
//
// At every scene load it re-derives the scheme from the platform: desktops,
// TVs, VR and devices with a mouse are fixed at button control; elsewhere a
// watcher switches on the first touch or key.

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace pondhop {

class KonfigurujJoystickyNastaveni : public pf::Component,
                                     public pf::Singleton<KonfigurujJoystickyNastaveni> {
public:
    enum class TypOvladani : int32_t { Nezjisteno = 0, Dotykove = 1, Tlacitkove = 2 };

    TypOvladani typOvladani = TypOvladani::Nezjisteno;
    bool pouzivamGamepadVR = false;  // a gamepad is in use (in VR: instead of the headset's controller)

    TypOvladani Ovladani() const { return typOvladani; }
    void SetOvladani(TypOvladani value) { typOvladani = value; }
    // Keys, gamepad or remote (the panels then select buttons for navigation).
    bool MamTlacitkoveOvladani() const { return typOvladani == TypOvladani::Tlacitkove; }
    bool MamDotykoveOvladani() const { return typOvladani == TypOvladani::Dotykove; }
    // Touch control and at least one finger on the screen.
    bool TestDotyku() const;
    // Touch control, a finger on the screen, and the first touch began this frame.
    bool TestDotykuBegan() const;
    // With `testAxis`: the raw "Horizontal" or "Vertical" axis beyond 0.1 in
    // magnitude; in any case: the "Submit" or "Cancel" button held.
    bool TestStiskuTlacitka(bool testAxis) const;
    // At least one connected controller name; logs each. Empty names are
    // unplugged slots and count for nothing.
    bool MamOvladac() const;

    bool PouzivamGamepadVR() const { return pouzivamGamepadVR; }
    // true: selects the current panel's default button and hides the gaze
    // cursor; false: clears the selection and shows the cursor again unless
    // the panel hides it. Logs either way.
    void SetPouzivamGamepadVR(bool value);

    // Stops the running watcher and fixes or watches the scheme for this platform.
    void NastavPodlePlatformy();
    // Shows the button controls (`tlacitkove`) or the touch controls of the
    // scene's KonfigurujJoysticky; nothing without one.
    void NastavGUI(bool tlacitkove);

    // A second instance while one lives removes itself (logged) and keeps the first.
    void OnCreate() override;

private:
    pf::Routine PrepinejTlacitkoveDotykove();
    pf::Routine PrepinejPouzitiGamepaduVR();
    // The headset's own controller (or the screen) was used this frame.
    static bool PouzivaSeHeadset();

    pf::RoutineHandle hlidac;  // the running watcher
};

}  // namespace pondhop
