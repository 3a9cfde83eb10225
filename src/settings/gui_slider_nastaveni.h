#pragma once
// A settings slider bound to one float preference `klic`, with an optional
// percentage text and a first-run default (its own value on a TV). Setting
// the slider from the store never writes back.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"
#include "settings/klic_nastaveni.h"

namespace pondhop {

class GUISliderNastaveni : public pf::Component {
public:
    struct Override {
        bool aktivni = false;
        float hodnota = 1.f;
        static void Reflect(pf::Fields<Override>& f);
    };
    struct DefaultniHodnotaOverride {
        Override TV;          // the first-run value on a TV device
        Override OculusRift;  // kept for scenes that carry it; the Rift is not a target of this build
        static void Reflect(pf::Fields<DefaultniHodnotaOverride>& f);
    };

    bool nastavDefault = true;
    float defaultniHodnota = 1.f;
    DefaultniHodnotaOverride defaultniHodnotaOverride;
    KlicNastaveni klic;  // the float preference; required in scenes
    pf::Ref<pf::Slider> slider;
    float textNasobic = 100.f;
    std::string textPostfix = "%";
    pf::Ref<pf::Text> text;  // optional

    // The slider's change handler: stores its value (not while the widget sets itself).
    void Proved();
    float VratHodnotu() const;
    // Sets the slider and the text from the store, without storing.
    void NactiGUI();

    void OnCreate() override;
    void OnEnable() override;
    static void Reflect(pf::Fields<GUISliderNastaveni>& f);
    static void Bind(pf::Methods<GUISliderNastaveni>& m);

private:
    void NastavText(float hodnota);

    bool provadej = true;
};

}  // namespace pondhop
