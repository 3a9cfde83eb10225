#pragma once
// Shows or hides scene objects by the deep link the game was launched with:
// each entry applies `splneno` when its message equals the launch's deep link
// (compared whole, never as a name or address) and `nesplneno` otherwise.

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class OculusDeeplink : public pf::Component {
public:
    struct Metody {
        std::vector<pf::Ref<pf::Button>> tlacitka;  // their click actions run
        pf::SceneEvent metody;
        static void Reflect(pf::Fields<Metody>& f);
    };
    struct ZobrazSchovej {
        std::vector<pf::Ref<pf::GameObject>> zobraz;
        std::vector<pf::Ref<pf::GameObject>> schovej;
        std::vector<pf::Ref<pf::Selectable>> interaktivuj;
        std::vector<pf::Ref<pf::Selectable>> deinteraktivuj;
        Metody metody;
        static void Reflect(pf::Fields<ZobrazSchovej>& f);
    };
    struct DeeplinkNastaveni {
        std::string deepLinkMessage = "king_of_the_hill";
        ZobrazSchovej splneno;
        ZobrazSchovej nesplneno;
        static void Reflect(pf::Fields<DeeplinkNastaveni>& f);
    };

    std::vector<DeeplinkNastaveni> deeplink;

    // Applies every entry against the launch's deep link.
    void Proved();

    void OnStart() override;
    static void Reflect(pf::Fields<OculusDeeplink>& f);
    static void Bind(pf::Methods<OculusDeeplink>& m);

private:
    static void Proved(const ZobrazSchovej& zs);
    pf::Routine Cekej();
};

}  // namespace pondhop
