#pragma once
// Sets or clears the selected control for gamepad and key navigation, at
// once or after `cekani` seconds of real time; with `provedJednou` only the
// first request acts.

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class GUIHighlight : public pf::Component {
public:
    bool provedJednou = false;
    bool highlightSoucasnemuObjektu = false;  // select this object when enabled
    float cekani = 0.f;                       // s of real time for the delayed forms

    void ZrusHighlightOkamzite();
    void ZmenHighlightOkamzite(pf::GameObject* objekt);
    void ZmenHighlightCekej(pf::GameObject* objekt);
    bool Provedeno() const { return provedeno; }

    void OnEnable() override;
    static void Reflect(pf::Fields<GUIHighlight>& f);
    static void Bind(pf::Methods<GUIHighlight>& m);

private:
    pf::Routine Cekej(pf::Ref<pf::GameObject> objekt);
    static void Vyber(pf::GameObject* objekt);

    bool provedeno = false;
};

}  // namespace pondhop
