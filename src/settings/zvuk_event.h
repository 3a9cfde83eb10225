#pragma once
// Named sound effects for animation events: an animation calls
// ProvedZvukEvent("Skok") and one clip of that entry is overlaid on the
// source at a volume drawn from the entry's range.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/render/audio.h"

namespace pondhop {

class ZvukEvent : public pf::Component {
public:
    struct Zvuky {
        std::string jmeno;               // the event name; unique within the component
        pf::Vector2 hlasitost{1, 1};     // volume drawn between x and y (0…1)
        std::vector<pf::AssetRef> zvuk;  // WAV clips; none = the event plays nothing
        static void Reflect(pf::Fields<Zvuky>& f);
    };

    std::vector<Zvuky> zvuky;
    pf::Ref<pf::AudioSource> audioSource;  // empty = the source on this object

    // Plays a clip of the entry named `jmeno`; an unknown name plays nothing.
    void ProvedZvukEvent(const std::string& jmeno);

    void OnCreate() override;
    static void Reflect(pf::Fields<ZvukEvent>& f);
    static void Bind(pf::Methods<ZvukEvent>& m);

private:
    std::unordered_map<std::string, size_t> zvukIndexy;  // name → entry index, built at creation
};

}  // namespace pondhop
