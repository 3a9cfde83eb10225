#pragma once
// A scene component that shows one fixed, translatable message (bound to
// buttons and action lists): its text, translated by `lokalizace` when set,
// for `delkaTrvaniOverride` seconds (0: until the player closes it), closing
// on any input, shown at once.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class GUILokalizaceText;

class DialogZprava : public pf::Component {
public:
    std::string text;
    float delkaTrvaniOverride = 0.f;        // s; 0 = no automatic closing
    pf::Ref<GUILokalizaceText> lokalizace;  // used only to look up the translation of `text`

    // Shows the message.
    void Proved();

    static void Reflect(pf::Fields<DialogZprava>& f);
    static void Bind(pf::Methods<DialogZprava>& m);
};

}  // namespace pondhop
