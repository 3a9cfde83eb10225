#pragma once
// Eye-buffer resolution setting of the VR settings panel: a slider sets the
// XR layer's eye-texture scale (values within 2 % of 1 snap to exactly 1)
// and a text shows it in per cent. The stored scale is applied again when
// the panel first starts; the slider is hidden outside VR and on Pico.
//
// Plain preference key: `vrRenderScaleKey` ("VRRenderScale_Nastaveni",
// float, 1 = native). A stored value that is not finite or not above 0 is
// ignored (logged); one outside the slider's range is clamped to it.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class VR_RenderScaleNastaveni : public pf::Component {
public:
    std::string postfix = "%";
    pf::Ref<pf::Slider> slider;  // its range comes from the scene
    pf::Ref<pf::Text> text;
    bool muzuZmenit = true;  // false while the code moves the slider
    std::string vrRenderScaleKey = "VRRenderScale_Nastaveni";

    // Bound to the slider's change event.
    void ProvedSlider();

    void OnStart() override;
    static void Reflect(pf::Fields<VR_RenderScaleNastaveni>& f);
    static void Bind(pf::Methods<VR_RenderScaleNastaveni>& m);

private:
    void ZobrazHodnotu() const;
};

}  // namespace pondhop
