// WAV files: a clip that reads must describe exactly the samples it holds,
// and the mixer plays it (looped, at an odd pitch) without reading outside it.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/audio.h"
#include "render/audio_mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pf::AudioClip clip;
    const pf::Status status = pf::ParseWav(std::span<const uint8_t>(data, size), clip);
    if (!status) {
        if (!clip.samples.empty() || clip.length != 0 || status.reason.empty()) {
            std::abort();  // a failure leaves the clip empty and says why
        }
        return 0;
    }
    if (clip.channels <= 0 || clip.sampleRate <= 0 || clip.bitsPerSample <= 0 ||
        clip.bitsPerSample % 8 != 0) {
        std::abort();
    }
    const size_t frameBytes =
        static_cast<size_t>(clip.channels) * static_cast<size_t>(clip.bitsPerSample / 8);
    if (clip.samples.size() % frameBytes != 0 || clip.samples.size() > size) {
        std::abort();
    }
    pf::AudioVoice voice;
    voice.id = 1;
    voice.clip = std::make_shared<const pf::AudioClip>(std::move(clip));
    voice.loop = true;
    voice.pitch = 1.37f;
    pf::AudioMixer mixer(48000);
    mixer.Start(voice);
    std::vector<float> out(2 * 512);
    for (int block = 0; block < 4; ++block) {
        mixer.Mix(out.data(), 512);
    }
    return 0;
}
