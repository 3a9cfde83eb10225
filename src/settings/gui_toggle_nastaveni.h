#pragma once
// A settings toggle bound to one int preference `klic` (1 = on), with a
// first-run default, an optional graphic shown while off, and other toggles
// to refresh after a change (toggles listed in each other's `synchronizace`
// settle: refreshing never stores and a toggle only reports real changes).

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"
#include "settings/klic_nastaveni.h"

namespace pondhop {

class GUIToggleNastaveni : public pf::Component {
public:
    KlicNastaveni klic;  // the int preference; required in scenes
    bool nastavDefault = true;
    bool defaultniHodnota = false;  // the first-run state
    pf::Ref<pf::Toggle> toggle;
    pf::Ref<pf::Graphic> deaktivniCheckmark;  // shown while off, optional
    std::vector<pf::Ref<GUIToggleNastaveni>> synchronizace;

    // The toggle's change handler: stores its state (not while refreshing),
    // then refreshes the synchronised toggles.
    void Proved();
    // Sets the toggle and the off mark from the store, without storing.
    void AktualizujStavTogglu();
    void NastavStav(bool stav);
    bool VratToggleNastaveni() const;

    void OnCreate() override;
    void OnEnable() override;
    static void Reflect(pf::Fields<GUIToggleNastaveni>& f);
    static void Bind(pf::Methods<GUIToggleNastaveni>& m);

private:
    void ZobrazOznaceniVypnuto(bool vypnuto);

    bool muzuToggle = true;
};

}  // namespace pondhop
