#pragma once
// Applies the stored master volume (the float preference `klic`) to the
// listener when first enabled and whenever its slider moves.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class GUISliderNastaveni;

class AudioListenerNastaveni : public pf::Component {
public:
    pf::Ref<pondhop::GUISliderNastaveni>
        GUISliderNastaveni;  // the master-volume slider on the same key, optional
    std::string klic = "globalniZvukHlasitost";

    // The slider's change handler: the slider stores, then the volume applies.
    void Proved();
    // Master volume = the stored value, when the key exists.
    void NastavHlasitost();

    void OnStart() override;
    static void Reflect(pf::Fields<AudioListenerNastaveni>& f);
    static void Bind(pf::Methods<AudioListenerNastaveni>& m);
};

}  // namespace pondhop
