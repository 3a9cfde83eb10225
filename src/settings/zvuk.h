#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// A sound effect: one of its clips, picked at random, overlaid on its source.

#include <vector>

#include "platform/render/audio.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class Zvuk : public pf::Component {
public:
    std::vector<pf::AssetRef> zvuk;        // WAV clips
    pf::Ref<pf::AudioSource> audioSource;  // empty = the source on this object

    // Overlays one clip on the source; with no clips it stops the source.
    void Proved();

    static void Reflect(pf::Fields<Zvuk>& f);
};

}  // namespace pondhop
