/*
 * Connects a slider, a stored preference and the XR layer's eye-texture scale. OnStart applies the
 * stored scale first and then sets the slider and text from what the layer reports; ProvedSlider
 * goes the other way and stores the result.
 */
#include "vr/vr_render_scale_nastaveni.h"

#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services/xr.h"
#include "vr/vr_system.h"

namespace pondhop {

void VR_RenderScaleNastaveni::Reflect(pf::Fields<VR_RenderScaleNastaveni>& f) {
    f.Add("postfix", &VR_RenderScaleNastaveni::postfix)
        .Add("slider", &VR_RenderScaleNastaveni::slider)
        .Add("text", &VR_RenderScaleNastaveni::text)
        .Add("vrRenderScaleKey", &VR_RenderScaleNastaveni::vrRenderScaleKey);
}

void VR_RenderScaleNastaveni::Bind(pf::Methods<VR_RenderScaleNastaveni>& m) {
    m.Add("ProvedSlider", &VR_RenderScaleNastaveni::ProvedSlider);
}

void VR_RenderScaleNastaveni::OnStart() {
    pf::Slider* s = slider.Get();
    if (!VR_System::MamVR() || VR_System::MamPicoVR()) {
        if (s) {
            s->GetGameObject().SetActive(false);
        }
        return;
    }
    // With no stored value the layer's current scale is left untouched.
    if (pf::Prefs().HasKey(vrRenderScaleKey)) {
        float ulozena = pf::Prefs().GetFloat(vrRenderScaleKey, 1.f);
        if (!std::isfinite(ulozena) || ulozena <= 0.f) {
            pf::Log("VR RenderScale: ulozene meritko \"" + vrRenderScaleKey +
                    "\" = " + pf::FloatToText(ulozena) + " neplati, nechavam 1");
        } else {
            if (s) {
                ulozena = pf::Mathf::Clamp(ulozena, s->MinValue(), s->MaxValue());
            }
            pf::XR::SetEyeTextureResolutionScale(ulozena);
        }
    }
    if (s) {
        s->GetGameObject().SetActive(true);
        // ProvedSlider ignores events while this is false, so showing the scale does not store it
        // again.
        muzuZmenit = false;
        s->SetValueWithoutNotify(pf::XR::EyeTextureResolutionScale());
        muzuZmenit = true;
    }
    ZobrazHodnotu();
}

void VR_RenderScaleNastaveni::ProvedSlider() {
    const pf::Slider* s = slider.Get();
    if (!muzuZmenit || !s) {
        return;
    }
    float hodnota = s->Value();
    // Both bounds are exclusive: 0.985 becomes 1, while 0.98 stays.
    if (hodnota > 0.98f && hodnota < 1.02f) {
        hodnota = 1.f;
    }
    pf::XR::SetEyeTextureResolutionScale(hodnota);
    // Stores the scale read back from the layer, so the preference matches the text shown.
    pf::Prefs().SetFloat(vrRenderScaleKey, pf::XR::EyeTextureResolutionScale());
    ZobrazHodnotu();
}

void VR_RenderScaleNastaveni::ZobrazHodnotu() const {
    if (pf::Text* t = text.Get()) {
        // A scale of 1.25 with the default postfix reads "125%".
        t->text = std::to_string(std::lround(pf::XR::EyeTextureResolutionScale() * 100.f)) + postfix;
    }
}

}  // namespace pondhop
