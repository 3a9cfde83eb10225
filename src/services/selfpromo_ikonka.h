#pragma once
// One icon of the promoted-games list: the game's picture, title and
// description, and the store page its click opens.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/services/web.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class SelfPromoIkonka : public pf::Component {
public:
    std::string webAdresa;  // the store page (checked by the manager: absolute https)
    pf::Ref<pf::RawImage> ikonka;
    pf::Ref<pf::GameObject> ikonkaVR;  // the VR badge
    pf::Ref<pf::Text> text;
    pf::Ref<pf::Button> tlacitko;

    std::string nazev;       // the game's title as the feed gives it
    pf::WebTexture obrazek;  // the downloaded picture

    // The click: opens the store page and sends "Selfpromo" with "Kliknuto" = the title.
    void OtevriWeb();

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<SelfPromoIkonka>& f);
    static void Bind(pf::Methods<SelfPromoIkonka>& m);
};

}  // namespace pondhop
