#pragma once
// Mixes the playing voices into interleaved stereo float frames at a fixed
// output rate. Not thread-safe: the SDL output locks around every call.

#include <cstdint>
#include <map>

#include "platform/render/audio.h"

namespace pf {

class AudioMixer {
public:
    explicit AudioMixer(int outputRate);  // frames per second, > 0

    // Same meaning as AudioOutput's calls; a voice with an empty clip is ignored.
    void Start(const AudioVoice& voice);
    void Change(const AudioVoice& voice);
    void Stop(uint64_t voiceId);
    void SetMasterVolume(float volume);

    // Adds `frames` stereo frames to `out` (2 floats per frame) after clearing it.
    // Voices that reach their clip's end without looping are dropped.
    void Mix(float* out, int frames);
    int VoiceCount() const { return static_cast<int>(voices.size()); }

private:
    struct Playing {
        AudioVoice voice;
        double frame = 0;  // read position in clip frames
    };
    void Place(Playing& p, const AudioVoice& voice);

    int outputRate;
    float master = 1.f;
    std::map<uint64_t, Playing> voices;
};

// Sample `frame` of channel `channel` of the clip as -1…1 (0 outside the clip).
float ClipSample(const AudioClip& clip, int64_t frame, int channel);

}  // namespace pf
