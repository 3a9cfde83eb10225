#pragma once
// Whether the desktop pointer is shown and free. One for the whole run when
// it sits on a root object (kept across scene loads). The panel manager
// switches it per panel: false while a panel hides and locks the pointer.

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace pondhop {

class KurzorManager : public pf::Component, public pf::Singleton<KurzorManager> {
public:
    bool Aktivace() const { return aktivni; }
    void SetAktivace(bool value) { aktivni = value; }

    void OnCreate() override;

private:
    bool aktivni = true;
};

}  // namespace pondhop
