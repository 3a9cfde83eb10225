#pragma once
// The SDL2 sound output: a stereo float device at 48 kHz fed by an
// AudioMixer from SDL's audio thread.

#include <memory>
#include <string>

#include "platform/render/audio.h"

namespace pf {

struct SdlAudioResult {
    std::unique_ptr<AudioOutput> output;  // null when no sound device opened
    std::string error;                    // why, when null
};

SdlAudioResult OpenSdlAudio();

}  // namespace pf
